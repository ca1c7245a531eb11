// Records that tests place on their stages, in memory or in stage files: a character at a cell,
// a flow of a trigger with its commands, and a command of a kind.
#pragma once
#include "model/EdChara.h"
#include "model/EdCommand.h"
#include "model/EdFlow.h"
#include <vector>

// A character record at a cell, with a graphic, acting anywhere and turning as it moves;
// control 1 (computer) unless set.
cEdChara MakeChara(int x, int y, int control = 1);
// A flow of a trigger with its commands.
cEdFlow MakeFlow(int trigger, std::vector<cEdCommand> commands = {});
cEdCommand MakeCommand(int kind, int time = 0, bool parallel = false);
// A command of a kind with its first parameters given, the others as a new command has them.
cEdCommand CommandWith(int kind, std::vector<int32_t> params);
