// Messages, sprite effects, character and screen effects, pictures, the screen colour and the
// background layers.
#include "game/play/CommandKinds.h"
#include "game/play/SpriteSource.h"
#include "game/play/ValueSource.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Display.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <algorithm>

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
    // The new window takes the place of the one it replaces in the list; set up anew, it is
    // placed anew on the screen.
    auto window = windows.emplace(found != windows.end() ? std::next(found) : windows.end());
    window->Init(spec);
    if (found != windows.end()) windows.erase(found);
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

void EffectPosition(double& x, double& y, int w, int h, cChara& chara, int type, int cx, int cy, int ox, int oy)
{
    cStagePlay& stage = CurrentStage();
    double sx = stage.m_ScrollX.m_dPos, sy = stage.m_ScrollY.m_dPos;
    auto centreOf = [&](const cChara& c) {
        x = sx + c.ScreenCentreX() - w / 2 + ox;
        y = sy + c.ScreenCentreY() - h / 2 + oy;
    };
    switch (type) {
    case EFFECT_AT_SCREEN_CENTRE:
        x = sx + SCREEN_WIDTH / 2 - w / 2 + ox;
        y = sy + SCREEN_HEIGHT / 2 - h / 2 + oy;
        break;
    case EFFECT_AT_CHARA:
        centreOf(chara);
        break;
    case EFFECT_AT_PLAYER:
        centreOf(stage.m_vPlayers.empty() ? chara : stage.Player());
        break;
    case EFFECT_AT_SCREEN_CELLS:
        x = sx + cx * CELL_SIZE + ox;
        y = sy + cy * CELL_SIZE + oy;
        break;
    default:
        x = (cx + FIELD_MARGIN_CELLS) * CELL_SIZE + ox;
        y = (cy + FIELD_MARGIN_CELLS) * CELL_SIZE + oy;
        break;
    }
}

namespace {
enum { E_EFFECT, E_POSITION, E_CELL_X, E_CELL_Y, E_OFFSET_X, E_OFFSET_Y, E_SCALE, E_PAUSE };
enum {
    PIC_PICTURE, PIC_POSITION, PIC_CELL_X, PIC_CELL_Y, PIC_OFFSET_X, PIC_OFFSET_Y, PIC_FRONT, PIC_SCALE, PIC_TIME_MODE,
    PIC_TIME, PIC_PAUSE, PIC_FOLLOW, PIC_HAS_ID, PIC_ID
};
enum { EFFECT_PARAM_RECORD, EFFECT_PARAM_RUN_TYPE, EFFECT_PARAM_LOOP };

// The picture file in a surface of its own among the picture surfaces; null, reported in a box and
// the report log, when it cannot be loaded: the command then ends and the stage goes on. (A close
// asked for here met the game starting its next hold, a message's or a picture's, and left it
// standing half closed.) DirectDraw keeps it in system memory when video memory is scarce, and
// always when it is stretched without the video stretch.
DDSURFACEDATA* LoadPictureSurface(const std::string& path, int scale)
{
    BOOL bSystem = FALSE;
    if (lpDDCon) {
        DWORD freeMB = 0, totalMB = 0;
        DDGetVideoMemory(&freeMB, &totalMB);
        bSystem = (scale != 100 && !g_WorkSurfaces.bVideoStretch) || freeMB * 5 < totalMB;
    }
    g_lPictureSurfaces.emplace_back();
    DDSURFACEDATA* lpSurface = &g_lPictureSurfaces.back();
    DDBITMAPDATA entry = {};
    snprintf(entry.szFileName, sizeof(entry.szFileName), "%s", path.c_str());
    entry.bColorKey = 1;
    entry.bSystemMemory = bSystem;
    g_lPictureEntries.push_back(entry);
    int result = DDCreateSurfaceFromFile(lpSurface, entry.szFileName, 1, g_Display.nBpp, bSystem, 0, nullptr, 0, 0, 0,
                                         FALSE);
    if (result == 0) return lpSurface;
    DDRemoveSurfaceFromList(g_lPictureSurfaces, g_lPictureEntries, lpSurface);
    ReportError("%s 読み込み失敗！", path.c_str());
    return nullptr;
}
} // namespace

// エフェクトの実行: a sprite effect of the database at its place and scale, or every effect erased
// (effect 0). A pausing one holds the game for the length of its animation and stays after.
void CmdEffect(cChara& chara, const cEdCommand& def, int)
{
    cStagePlay& stage = CurrentStage();
    if (stage.m_bClose) return;
    const cVector<int32_t>& p = def.m_vParam;
    if (p.At(E_EFFECT) == 0) {
        stage.m_lEffects.clear();
        return;
    }
    const cEdEffect& record = g_Database.m_vEffect.At(p.At(E_EFFECT));
    int w = PercentOf(record.m_nWidth, p.At(E_SCALE)), h = PercentOf(record.m_nHeight, p.At(E_SCALE));
    double x, y;
    EffectPosition(x, y, w, h, chara, p.At(E_POSITION), p.At(E_CELL_X), p.At(E_CELL_Y), p.At(E_OFFSET_X),
                   p.At(E_OFFSET_Y));
    stage.m_lEffects.emplace_back(p.At(E_EFFECT), x, y, w, h, p.At(E_PAUSE));
    if (!p.At(E_PAUSE)) return;
    stage.m_cWait.Set(WAIT_EFFECT, 0, stage.m_lEffects.back().TotalTicks(), 0);
    stage.HoldGame();
}

// キャラエフェクト: the character's effect starts (0: none) with its run type and loop switch.
void CmdCharaEffect(cChara& chara, const cEdCommand& def, int)
{
    const cVector<int32_t>& p = def.m_vParam;
    StartCharaEffect(chara.m_Effect, p.At(EFFECT_PARAM_RECORD), p.At(EFFECT_PARAM_RUN_TYPE), p.At(EFFECT_PARAM_LOOP));
}

// 画面エフェクト: the stage's one screen effect starts (0: none, which also ends the redirected
// screen the effects draw through).
void CmdScrEffect(cChara&, const cEdCommand& def, int)
{
    cStagePlay& stage = CurrentStage();
    const cVector<int32_t>& p = def.m_vParam;
    StartScrEffect(stage.m_cScreenEffect, p.At(EFFECT_PARAM_RECORD), p.At(EFFECT_PARAM_RUN_TYPE), p.At(EFFECT_PARAM_LOOP));
    if (!stage.m_cScreenEffect.nNumber && lpDTCon && lpDTCon->bVirBackBuffer) DDSetVirBackBuffer(FALSE);
}

// ピクチャーの表示: a picture of the database at its place and scale, for its time; one with a
// picture ID replaces the picture of that ID in its place. Picture 0 erases the picture of the ID,
// or every picture. A pausing picture holds the game, then goes.
void CmdPicture(cChara& chara, const cEdCommand& def, int)
{
    cStagePlay& stage = CurrentStage();
    if (stage.m_bClose) return;
    const cVector<int32_t>& p = def.m_vParam;
    std::list<cPicture>& pictures = stage.m_lPictures;
    if (p.At(PIC_PICTURE) == 0 && !p.At(PIC_HAS_ID)) {
        stage.ClearPictureAssets();
        return;
    }
    auto place = pictures.end();
    if (p.At(PIC_HAS_ID)) {
        auto found = std::find_if(pictures.begin(), pictures.end(), [&](const cPicture& picture) {
            return picture.m_Spec.bHasId && picture.m_Spec.nPictureId == p.At(PIC_ID);
        });
        if (found != pictures.end()) place = stage.RemovePicture(found);
        if (p.At(PIC_PICTURE) == 0) return;
    }
    const cEdPicture& record = g_Database.m_vPicture.At(p.At(PIC_PICTURE));
    DDSURFACEDATA* lpSurface = LoadPictureSurface(record.m_strPath, p.At(PIC_SCALE));
    if (!lpSurface) return;
    cPictureSpec spec;
    spec.nId = p.At(PIC_PICTURE);
    spec.nWidth = PercentOf(lpSurface->nWidth, p.At(PIC_SCALE));
    spec.nHeight = PercentOf(lpSurface->nHeight, p.At(PIC_SCALE));
    EffectPosition(spec.dX, spec.dY, spec.nWidth, spec.nHeight, chara, p.At(PIC_POSITION), p.At(PIC_CELL_X),
                   p.At(PIC_CELL_Y), p.At(PIC_OFFSET_X), p.At(PIC_OFFSET_Y));
    spec.bFollowScreen = p.At(PIC_FOLLOW);
    spec.nDepth = p.At(PIC_FRONT);
    spec.nScale = p.At(PIC_SCALE);
    spec.nTimeMode = p.At(PIC_TIME_MODE);
    spec.nFrames = p.At(PIC_TIME) * 6;
    spec.bWaiting = p.At(PIC_PAUSE);
    spec.bHasId = p.At(PIC_HAS_ID);
    spec.nPictureId = p.At(PIC_ID);
    auto picture = pictures.emplace(place);
    picture->Init(spec, lpSurface);
    if (!spec.bWaiting) return;
    switch (spec.nTimeMode) {
    case SHOW_UNTIL_KEY:
        stage.m_cWait.Set(WAIT_PICTURE, 1, 0, 0);
        break;
    case SHOW_FOR_TIME:
        stage.m_cWait.Set(WAIT_PICTURE, 0, spec.nFrames, 0);
        break;
    default:
        // Shown until the stage ends: it does not hold the game.
        return;
    }
    stage.HoldGame();
    stage.RemovePicture(picture);
}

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
