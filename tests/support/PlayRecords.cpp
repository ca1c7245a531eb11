// Records that tests place on their stages.
#include "tests/support/PlayRecords.h"
#include "model/CommandTable.h"

cEdChara MakeChara(int x, int y, int control)
{
    cEdChara def;
    def.m_nX = (int16_t)x;
    def.m_nY = (int16_t)y;
    def.m_nGraphic = 1;
    def.m_nControl = (uint8_t)control;
    def.m_nHoldItem = -1;                   // on no item, as a stage's loader leaves it
    def.m_nGiant = 1;
    def.m_bFixDir = 0;                      // turns as it moves: tests choose otherwise
    def.m_nActRange = 3;                    // 全範囲: tests choose otherwise
    return def;
}

cEdFlow MakeFlow(int trigger, std::vector<cEdCommand> commands)
{
    cEdFlow flow;
    flow.m_nTrigger = (uint8_t)trigger;
    for (cEdCommand& command : commands) flow.m_vCommand.push_back(command);
    return flow;
}

cEdCommand MakeCommand(int kind, int time, bool parallel)
{
    cEdCommand command;
    command.m_nKind = (uint8_t)kind;
    command.m_vParam.Reset(GetCommandRow(COMMAND_SET_CHARA, kind).nParams);
    command.m_nTime = (int16_t)time;
    command.m_bParallel = parallel ? 1 : 0;
    return command;
}

cEdCommand CommandWith(int kind, std::vector<int32_t> params)
{
    cEdCommand command = MakeCommand(kind);
    for (size_t i = 0; i < params.size(); ++i) command.m_vParam.At((int)i) = params[i];
    return command;
}
