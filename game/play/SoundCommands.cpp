// Sound and music: the database sound of parameter 0 (silent while the character is off screen
// when the command says so), and the stage's music (parameter 0) with its loop switch (1).
#include "game/play/CommandKinds.h"

void CmdSound(cChara& chara, const cEdCommand& def, int)
{
    if (def.m_bMuteOffScreen && !chara.m_bOnScreen) return;
    CurrentStage().PlayDatabaseSE(def.m_vParam.At(0));
}

void CmdBgm(cChara&, const cEdCommand& def, int)
{
    CurrentStage().RequestMusic(def.m_vParam.At(0), def.m_vParam.At(1));
}
