// A character's statuses and values, its flags, its graphic and its animations. The change of the
// basic animation set is the character's own; the others come with the status commands of the
// engine.
#include "game/play/CommandKinds.h"

void CmdStatus(cChara&, const cEdCommand&, int) {}
void CmdStatus2(cChara&, const cEdCommand&, int) {}
void CmdChangeGraphic(cChara&, const cEdCommand&, int) {}

void CmdChangeAnimeSet(cChara& chara, const cEdCommand& def, int)
{
    chara.SetAnimeSet(def.m_vParam.At(0), 0);
}

void CmdAnime(cChara&, const cEdCommand&, int) {}
