// Messages, sprite effects, character and screen effects, pictures, the screen colour and the
// background layers. The screen colour takes the command's eight values; the others come with the
// message windows, effects and pictures of the engine.
#include "game/play/CommandKinds.h"

void CmdMessage(cChara&, const cEdCommand&, int) {}
void CmdEffect(cChara&, const cEdCommand&, int) {}
void CmdCharaEffect(cChara&, const cEdCommand&, int) {}
void CmdScrEffect(cChara&, const cEdCommand&, int) {}
void CmdPicture(cChara&, const cEdCommand&, int) {}

void CmdScreenColor(cChara&, const cEdCommand& def, int)
{
    int values[8];
    for (int i = 0; i < 8; ++i) values[i] = def.m_vParam.At(i);
    CurrentStage().SetScreenColor(values);
}

void CmdBackground(cChara&, const cEdCommand&, int) {}
