// Messages, sprite effects, character and screen effects, pictures, the screen colour and the
// background layers.
#include "game/play/CommandKinds.h"
#include "game/data/GameGlobals.h"

namespace {
enum {
    P_POSITION, P_CELL_X, P_CELL_Y, P_OFFSET_X, P_OFFSET_Y, P_KEEP_ON_SCREEN, P_TIME_MODE, P_TIME, P_PAUSE,
    P_SUBSTITUTE, P_FOLLOW_SCREEN, P_AUTO_UPDATE, P_HAS_ID, P_ID, P_SHOW_FRAME, P_ERASE, P_INTERVAL
};
const int SE_MESSAGE_KEY_WAIT = 11;
} // namespace

// メッセージ: a window of the command's text; one with a message ID replaces the window of that ID
// (in place when it keeps its size) or erases it. A pausing message holds the game until its
// button or its time, then goes.
void CmdMessage(cChara& chara, const cEdCommand& def, int nMessageChain)
{
    cStagePlay& stage = CurrentStage();
    if (stage.m_bClose) return;
    const cVector<int32_t>& p = def.m_vParam;
    std::list<cMessageWindow>& windows = stage.m_lMessages;
    auto found = windows.end();
    if (p.At(P_HAS_ID)) {
        for (auto it = windows.begin(); it != windows.end(); ++it) {
            if (it->m_Spec.bHasId && it->m_Spec.nId == p.At(P_ID)) {
                found = it;
                break;
            }
        }
    }
    if (p.At(P_ERASE)) {
        if (found != windows.end()) windows.erase(found);
        return;
    }
    cMessageSpec spec;
    spec.nKind = MESSAGE_TEXT;
    spec.strText = def.m_strText;
    spec.nPosition = p.At(P_POSITION);
    spec.nCellX = p.At(P_CELL_X);
    spec.nCellY = p.At(P_CELL_Y);
    spec.nOffsetX = p.At(P_OFFSET_X);
    spec.nOffsetY = p.At(P_OFFSET_Y);
    spec.bKeepOnScreen = p.At(P_KEEP_ON_SCREEN);
    spec.bFollowScreen = p.At(P_FOLLOW_SCREEN);
    spec.nTimeMode = p.At(P_TIME_MODE);
    spec.nFrames = p.At(P_TIME) * 6;
    spec.bPause = p.At(P_PAUSE);
    if (spec.nPosition >= MSG_ABOVE_SELF && spec.nPosition <= MSG_CENTRE_SELF) spec.nAnchorId = chara.m_nId;
    else if (spec.nPosition >= MSG_ABOVE_PLAYER && spec.nPosition <= MSG_CENTRE_PLAYER && !stage.m_vPlayers.empty())
        spec.nAnchorId = stage.Player().m_nId;
    spec.bChained = nMessageChain;
    spec.bSubstitute = p.At(P_SUBSTITUTE);
    spec.bAutoUpdate = p.At(P_AUTO_UPDATE);
    spec.nInterval = p.At(P_INTERVAL);
    spec.bShowFrame = p.At(P_SHOW_FRAME);
    spec.bHasId = p.At(P_HAS_ID);
    spec.nId = p.At(P_ID);
    // The new window takes the place of the one it replaces.
    auto window = windows.emplace(found != windows.end() ? std::next(found) : windows.end());
    window->Init(spec);
    if (found != windows.end()) {
        // One of the same size stays where it stood on the screen.
        if (found->m_nWidth == window->m_nWidth && found->m_nHeight == window->m_nHeight) {
            window->m_bLatched = found->m_bLatched;
            window->m_nLatchedX = found->m_nLatchedX;
            window->m_nLatchedY = found->m_nLatchedY;
        }
        windows.erase(found);
    }
    if (!spec.bPause) return;
    switch (spec.nTimeMode) {
    case SHOW_UNTIL_KEY:
        stage.m_cWait.Set(WAIT_MESSAGE, 1, 0, nMessageChain);
        if (!nMessageChain) stage.PlaySE(SE_MESSAGE_KEY_WAIT);
        break;
    case SHOW_FOR_TIME:
        stage.m_cWait.Set(WAIT_MESSAGE, 0, spec.nFrames, nMessageChain);
        break;
    default:
        // Shown until the stage ends: it does not hold the game.
        return;
    }
    window->Advance(true);
    stage.HoldGame();
    windows.erase(window);
}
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

// 背景の変更: background layer n (from 1) shown, hidden or toggled; a layer the stage lacks stays.
void CmdBackground(cChara&, const cEdCommand& def, int)
{
    cVector<cEdBgLayer>& layers = CurrentStage().m_lpStage->m_vBgLayer;
    int n = def.m_vParam.At(0);
    if (n < 1 || n > layers.Count()) return;
    int32_t& shown = layers[n - 1].m_bShow;
    switch (def.m_vParam.At(1)) {
    case 0: shown = 1; break;
    case 1: shown = 0; break;
    case 2: shown = !shown; break;
    default: break;
    }
}
