// The one-line summary of a command in a command list: when it ends (its time, "P-" for a
// parallel command, an estimate with "?"), " ◆ " and its name, " ◆" and its main parameters,
// as "P-5 ◆ 向き変更 ◆ 右を向く".
#pragma once
#include "model/EdCommand.h"
#include <string>

// The summary of a command of either set; a kind outside its set's table gives an empty line.
void FormatCommandLine(std::string& text, const cEdCommand& command);
// The row text of a command list (the row index is not shown).
void FormatCommandRow(std::string& text, int nIndex, cEdCommand* lpCommand);
