// Shots, swords and summons (kinds 11 to 15): the command's sound and the firing pattern on the
// command's first step (the interpreter runs them on that step only).
#include "game/play/CommandKinds.h"
#include "game/play/FirePatterns.h"
#include "game/play/Interpreter.h"
#include "model/CommandTable.h"

namespace {
// The command's shot record; a stored command of these kinds always has one, the empty record
// stands in for a damaged one.
const cEdShot& ShotOf(const cCommand& command)
{
    static const cEdShot s_Empty;
    const cEdCommand& def = *command.m_lpDef;
    return def.m_spShot ? *def.m_spShot : s_Empty;
}

void Summon(cChara& chara, cCommand& command, int kind)
{
    PlayCommandSound(chara, *command.m_lpDef);
    FireSummons(chara, kind, ShotOf(command));
}
} // namespace

void CmdShot(cChara& chara, cCommand& command)
{
    PlayCommandSound(chara, *command.m_lpDef);
    FireShots(chara, ShotOf(command));
}

void CmdSword(cChara& chara, cCommand& command)
{
    PlayCommandSound(chara, *command.m_lpDef);
    SwingSword(chara, ShotOf(command));
}

void CmdSummonBlock(cChara& chara, cCommand& command) { Summon(chara, command, CMD_SUMMON_BLOCK); }
void CmdSummonChara(cChara& chara, cCommand& command) { Summon(chara, command, CMD_SUMMON_CHARA); }
void CmdSummonItem(cChara& chara, cCommand& command) { Summon(chara, command, CMD_SUMMON_ITEM); }
