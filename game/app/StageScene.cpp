// The stage scene object, its entry and sub-states other than play, and the scroll axis.
#include "game/app/StageScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/ReplayKeys.h"
#include "game/app/Input.h"
#include "game/app/Rankings.h"
#include "game/play/StagePictures.h"
#include "game/app/TitleScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/GameRandom.h"
#include "game/data/MenuText.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "game/engine/Draw.h"
#include "game/engine/Effects.h"
#include "game/engine/Font.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "game/play/CharaDrawing.h"
#include "game/play/SpriteSource.h"
#include "game/play/StageRules.h"
#include "core/Report.h"
#include "core/SjisText.h"

namespace {

// The slots of the system bitmap table a stage loads on entry from another scene: 2 to 47, 49
// to 51 and 55 to 70.
bool IsStageSlot(int slot) { return (slot >= 2 && slot <= 47) || (slot >= 49 && slot <= 51) || (slot >= 55 && slot <= 70); }
bool IsBackgroundSlot(int slot) { return slot >= SYSBMP_BACKGROUND1 && slot < SYSBMP_BACKGROUND1 + BACKGROUND_SLOTS; }

// Creates the listed slots; a background slot without a picture stays blank (a stage has fewer
// than eight picture layers as a rule).
bool CreateSlots(bool (*lpWhich)(int))
{
    int slots[SYSTEM_BITMAP_COUNT];
    int n = 0;
    for (int slot = 0; slot < SYSTEM_BITMAP_COUNT; ++slot) {
        if (!lpWhich(slot)) continue;
        if (IsBackgroundSlot(slot) && !g_SystemBitmapTable[slot].szFileName[0]) {
            // A stage with fewer picture layers than the last one would otherwise keep an old
            // picture in this slot. The test reads the file name, so NameBackgroundSlots has to
            // run before this function.
            DDReleaseSurface(&g_SystemSurfaces[slot]);
            continue;
        }
        slots[n++] = slot;
    }
    // The slot numbers are gathered first and handed over in one call. False comes back to Enter,
    // which then gives up the scene.
    return DDCreateTableSurfaces(g_SystemSurfaces, slots, n) != FALSE;
}

DDSURFACEDATA& WordSheet() { return g_SystemSurfaces[SYSBMP_WORD]; }
DDSURFACEDATA& AccessorySheet() { return g_SystemSurfaces[SYSBMP_ACCESSORY]; }

} // namespace

cStageScene::cStageScene()
{
    // Each handler sits at the index of its StageSubState value, from the shared fade-in at 0 to
    // the shared leave at 7. The assertion below checks only the number of enum values, so a new
    // or moved sub-state needs the same change here by hand.
    m_vHandlers = { cScene::FadeInState, BannerState, PlayState, PauseState, EndState, MissState, GameOverState,
                    cScene::LeaveState };
    static_assert(STAGE_SUBSTATE_COUNT == 8, "one handler per stage sub-state");
    m_dwSeed = NewAttemptSeed();
    m_cScreenColor.nOpacity = 255;
    g_PlayData.m_nBgm = 0;
}

cStageScene::~cStageScene()
{
    // Slots that IsStageSlot does not name, such as 48 and 52 to 54, are left as they are.
    for (int slot = 0; slot < SYSTEM_BITMAP_COUNT; ++slot)
        if (IsStageSlot(slot)) DDReleaseSurface(&g_SystemSurfaces[slot]);
    ReleaseStageBitmaps();
    DDReleaseSurface(&m_cSightMask);
    DDReleaseSurface(&m_cSightCircle);
    // The window procedure and the pause thread must not reach a deleted scene.
    if (g_lpCurrentStage == this) g_lpCurrentStage = nullptr;
}

// Entry has two paths. From another scene it creates all stage surfaces and starts a new run; from
// the stage itself (a repeat or a next area) it creates only the backgrounds and keeps lives and
// score. Both then meet in SetStage.
void cStageScene::Enter()
{
    m_vRanksReached.Reset(5);
    m_vRankingValues.Reset(5);
    // This comes before either CreateSlots call, because those read the file names written here to
    // decide which background slots stay blank.
    NameBackgroundSlots(g_PlayingStage.m_vBgLayer);
    bool bRestart = g_SceneManager.m_nPrevious == SCENE_STAGE;
    if (!bRestart) {
        if (!CreateSlots(IsStageSlot)) {
            PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
            // PostMessageA only queues the close request and returns, so the exception is what
            // stops the set-up from going on without its surfaces.
            throw SceneFailure{ "stage surfaces" };
        }
        BuildShotCellSheets();
        LoadExclusiveBitmaps();
        LoadSwordBitmaps();
        LoadEffectBitmaps();
        ChooseWorkSurfaces(g_SystemIni.VideoStretch());
        ResetRun();
        // The life for the first attempt is taken at once, so the count shows the lives in
        // reserve: 3 initial lives read 2 while the first attempt runs. With 0 initial lives the
        // count stays 0 and the stage still starts, since the result is not used here.
        LoseLife(g_PlayData);
    } else if (!CreateSlots(IsBackgroundSlot)) {
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        throw SceneFailure{ "stage backgrounds" };
    }
    // Entry passes 1 for bMusic, while the retries in PauseMenu and MissMenu pass 0.
    SetStage(bRestart, 1);
    g_CursorStack.Reset();
    m_nSubSubState = 0;
}

void NameBackgroundSlots(const cVector<cEdBgLayer>& layers)
{
    // The loop covers all eight slots and not just the existing layers, so names left by a stage
    // with more layers are overwritten with an empty one.
    for (int i = 0; i < BACKGROUND_SLOTS; ++i) {
        DDBITMAPDATA& entry = g_SystemBitmapTable[SYSBMP_BACKGROUND1 + i];
        bool picture = i < layers.Count() && !layers[i].m_bUseColor && !layers[i].m_strPicture.empty();
        snprintf(entry.szFileName, sizeof(entry.szFileName), "%s", picture ? layers[i].m_strPicture.c_str() : "");
        // DirectDraw keeps a picture larger than the screen in system memory: video memory need
        // not take a surface larger than the display.
        int large = 0;
        if (picture) DDBitmapTooLarge(&large, entry.szFileName, 640, 480);
        entry.bSystemMemory = large;
    }
}

// Puts the run back to its beginning: lives, score, totals, scroll position, banner counters and
// messages. Enter calls it only when coming from another scene, so a retry or a next area does not
// pass through here.
void cStageScene::ResetRun()
{
    g_PlayData.m_nLives = g_PlayData.m_nInitialLives;
    g_PlayData.m_nScore = 0;
    g_PlayData.ClearRunTotals();
    m_ScrollX.m_dPos = m_ScrollY.m_dPos = 0;
    m_nSubSubState = 0;
    m_nBanner = m_nBanner2 = 0;
    m_bButtonHold = 0;
    m_nRemainingTime = 0;
    m_bRankingRegistered = 0;
    m_lMessages.clear();
    // Both replay objects are reset except in replay mode, which leaves their contents in place.
    if (g_SceneManager.m_nPlayMode != PLAYMODE_REPLAY) {
        g_Replay1.Reset();
        g_Replay2.Reset();
    }
    if (g_bSingleStageTest) g_PlayData.m_nStage = 1;
    if (g_SceneManager.m_bRankings)
        LoadStageRankings(g_SceneManager.m_nGameType, g_PlayData.m_strStageName.c_str(), true);
}

// Takes one life for an attempt and tells whether the attempt may start. With 1 life left it
// returns 1 and leaves 0; the next call returns 0 and the count stays at 0, never below.
int cStageScene::LoseLife(cPlayData& play)
{
    // The unlimited marker is tested before any arithmetic, so it is never counted down and
    // mistaken for a real number of lives.
    if (g_bSingleStageTest || play.m_nLives == UNLIMITED_LIVES) return 1;
    if (play.m_nLives <= 0) return 0;
    --play.m_nLives;
    return 1;
}

void cStageScene::FadeIn()
{
    Draw(0, 1, 0, FOOTER_NO_PAUSE_KEY);
    if (StepFadeIn()) m_nSubState = STAGE_BANNER;
}

// Called once a frame until the captions are over. Starting from zero counters, a stage with both
// captions shows the stage number for calls 1 to 79 and the ready caption for calls 80 to 158;
// call 159 shows neither and moves to play. A stage without captions moves on at the first call.
void cStageScene::StartBanner()
{
    Draw(0, 1, 0, FOOTER_NO_PAUSE_KEY);
    bool showing = false;
    // A test play of a single stage skips the captions and goes straight into play.
    if (!(g_bTestPlay && g_bSingleStageTest)) {
        if (g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY) {
            if (++m_nBanner < 80) {
                DDBltFast(&BackBuffer, 256, 224, 128, 32, &WordSheet(), 0, 32, DDBLT_KEYED);
                showing = true;
            }
        } else {
            // The counter advances only if the caption is wanted, because the flag is tested
            // first. In the frame where it reaches 80 the ready caption takes over, so no frame
            // between the two is empty.
            if (g_PlayingStage.m_bStageCaption && ++m_nBanner < 80) {
                DDBltFast(&BackBuffer, 256, 224, 128, 32, &WordSheet(), 0, 0, DDBLT_KEYED);
                // The lower bound of 0 matters because of the cast: a negative stage number would
                // turn into a huge unsigned one.
                DDDrawNumber(&BackBuffer, 384, 224, 32, 32, &WordSheet(), 0, 128, DDBLT_KEYED,
                             (DWORD)std::max(0, (int)g_PlayData.m_nStage), 1, FALSE);
                showing = true;
            }
            if (!showing && g_PlayingStage.m_bReadyCaption && ++m_nBanner2 < 80) {
                DDBltFast(&BackBuffer, 280, 224, 80, 32, &WordSheet(), 160, 0, DDBLT_KEYED);
                showing = true;
            }
        }
    }
    if (showing) return;
    // The player starts in the standing animation of its state, as the set-up left it.
    if (cPlayer* lpPlayer = PlayerOrNull()) lpPlayer->m_Anime.Change(lpPlayer->BasicAnimation(), 1);
    m_nBanner = 0;
    m_nSubState = STAGE_PLAY;
    // The log tells when the player took control, when the stage ended and how.
    WriteReport("Stage : play");
}

// Decides whether the pause menu offers its third entry. Story and challenge games need both the
// project's setting and an earlier clear, a free game needs nothing, and any other game type gets
// no retry.
bool cStageScene::RetryAllowed() const
{
    switch (g_SceneManager.m_nGameType) {
    case GAME_STORY:
        return g_System.m_bStoryRetry && g_PlayData.m_vClearFlags.At(g_PlayData.m_nStage) != 0;
    case GAME_CHALLENGE: {
        // Stage numbers count from 1 and the worlds from 0, so stage 1 looks at world 0. Stage 0
        // would give -1, which the range test below turns into a refusal.
        int world = g_PlayData.m_nStage - 1;
        return g_System.m_bChallengeRetry && world >= 0 && world < g_PlayData.m_vWorlds.Count() &&
               g_PlayData.m_vWorlds[world].m_bCleared;
    }
    case GAME_FREE:
        return true;
    }
    return false;
}

// Draws the entries and the cursor of the pause and miss menus. The cursor position comes from the
// top of the cursor stack, so MoveGrid has to run earlier in the same frame for it to match the
// chosen row.
void cStageScene::DrawMenuCursor(int nFirstTerm, int nEntries)
{
    int left = MenuTextLeft(320, nFirstTerm, nEntries, 1);
    DrawMenuItems(left, 272, nFirstTerm, nEntries, 1);
    CursorEntry* lpCursor = g_CursorStack.Top();
    if (lpCursor) DDBltFast(&BackBuffer, lpCursor->nX, lpCursor->nY, 16, 16, &AccessorySheet(), 64, 0, DDBLT_KEYED);
}

void cStageScene::PauseMenu()
{
    if (CheckReplayKeys(g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY)) return;
    // Without the right to retry the grid has two rows, and the default branch below, which
    // restarts the stage, is out of reach.
    int entries = RetryAllowed() ? 3 : 2;
    CursorEntry* lpCursor = g_CursorStack.Top();
    if (m_nSubSubState == 0) {
        // The menu opens on row 1, the entry that resumes, so pressing button 1 at once does not
        // leave or restart the stage.
        lpCursor->nRow = 1;
        m_nSubSubState = 1;
    }
    cInput& input = g_vInput.At(0);
    input.AutoRepeat();
    // The mask 3 covers bits 1 and 2, the confirm and cancel buttons tested below.
    input.PressEdge(3);
    int left = MenuTextLeft(320, 19, 3, 1);
    g_CursorStack.MoveGrid(input.m_wDirection, left, 272, 0, 16, 1, entries);
    DS_PlayOnKeys(&input, 2, 0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        switch (lpCursor->nRow) {
        case 0:
            m_nSubState = STAGE_LEAVE;
            if (g_bSingleStageTest) {
                PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
            } else {
                g_SceneManager.m_nNext = SCENE_TITLE;
                lpCursor->nRow = g_SceneManager.m_nPlayMode;
                m_nSubSubState = 0;
            }
            return;
        case 1:
            // Sub-state and step return together. If StageEnd were resumed at step 0, it would
            // clear its counter and play its caption again.
            m_nSubState = m_nSavedSubState;
            m_nSubSubState = m_nSavedSubSubState;
            m_bButtonHold = 1;
            return;
        default:
            m_bButtonHold = 1;
            // The variables are restored before SetStage builds the stage anew. The retry then
            // goes through the banner without a fade-in, and LoseLife is not called here.
            g_PlayData.RestoreVariables(1, g_SceneManager.m_nGameType, g_bSingleStageTest);
            SetStage(1, 0);
            m_nSubSubState = 0;
            m_nSubState = STAGE_BANNER;
            return;
        }
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        m_nSubState = m_nSavedSubState;
        m_nSubSubState = m_nSavedSubSubState;
        m_bButtonHold = 1;
        return;
    }
    // Reached only while the menu stays open: the branches above return first, so the frame in
    // which an entry is chosen draws nothing here.
    Draw(0, 1, 0, FOOTER_NO_PAUSE_KEY);
    DrawMenuCursor(19, entries);
}

// m_nBanner is the clock of this screen. With the clear caption it grows by 4 a frame and reaches
// 200 after 50 frames; without the caption it is set to 200 in the first frame. From the next
// frame on the screen can be left, by button 1 or by itself when the stage skips the wait.
void cStageScene::StageEnd()
{
    bool automatic = g_PlayingStage.m_bSkipClearWait != 0;
    int mode = g_Option.m_nRankingReg;
    if (!automatic) {
        if (CheckPauseKey()) {
            // PauseMenu takes step 0 as its first frame and places the cursor then, so the step is
            // cleared before changing over.
            m_nSubSubState = 0;
            m_nSubState = STAGE_PAUSE;
            return;
        }
        CheckReplayKeys(g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY);
        // Registration modes 0 and 1 use F3 while the screen is up. Modes 2 and 3 register below,
        // as button 1 leaves the screen, and only if a rank was reached.
        if ((mode == 0 || mode == 1) && IsKeyDown(VK_F3)) RegisterStageRanking(*this);
    }
    if (m_nSubSubState == 0) {
        m_nBanner = 0;
        m_nSubSubState = 1;
    }
    // Taken before the counter advances, so that the report at the end is written once, in the
    // frame that passes 200.
    bool resultsShown = m_nBanner >= 200;
    cInput& input = g_vInput.At(0);
    input.AutoRepeat();
    input.PressEdge(3);
    bool leave = false;
    if (automatic) {
        leave = m_nBanner >= 200;
    } else if ((input.m_wButton & 1) && m_nBanner >= 200) {
        if (m_bRankReached && (mode == 2 || mode == 3)) RegisterStageRanking(*this);
        else PlaySE(1);
        leave = true;
    }
    if (leave) {
        // This call comes first because it also chooses m_strNextAreaFile, which the next test
        // reads.
        g_SceneManager.m_nNext = NextSceneAtStageEnd();
        // The stage starts again (no next area): its results start from where they began.
        if (g_SceneManager.m_nNext == SCENE_STAGE && m_strNextAreaFile.empty()) g_PlayData.RestoreRunTotals();
        m_nBanner = 0;
        m_nSubSubState = 0;
        m_nSubState = STAGE_LEAVE;
        return;
    }
    // The registration prompt stands at the same height as the footer text, 456, so Draw is called
    // here with the footer off.
    if (!automatic && !m_bRankingRegistered && m_bRankReached && (mode == 0 || mode == 1)) {
        Draw(0, 1, 0, 0);
        const std::string& text = g_System.m_strTerms.At(27);
        g_Fonts[FONT_SYSTEM].DrawText(&BackBuffer, 320 - CountChars(text.c_str()) * 8, 456, text.c_str());
    } else {
        Draw(0, 1, 0, 1);
    }
    if (g_PlayingStage.m_bClearCaption) {
        int old = m_nBanner;
        m_nBanner += 4;
        // The gap between the pieces shrinks by 4 a frame, from 96 to 4 over 24 frames. At 96 the
        // plain blit takes over with the caption closed.
        if (old < 96) DDSplit(&BackBuffer, 256, 192, 128, 32, 8, 96 - old, &WordSheet(), 0, 64, DDBLT_KEYED, FALSE);
        else DDBltFast(&BackBuffer, 256, 192, 128, 32, &WordSheet(), 0, 64, DDBLT_KEYED);
    } else {
        m_nBanner = 200;
    }
    if (m_nBanner >= 200 && g_SceneManager.m_bRankings && !automatic) DrawStageResults(336, 224);
    // From here on button 1 leaves the stage-end screen.
    if (!resultsShown && m_nBanner >= 200) WriteReport("Stage : results");
}

// The menu after a miss opens on row 0, which restarts the stage; row 1 goes back to the world
// map. Only button 1 is acted on, so unlike the pause menu it cannot be cancelled.
void cStageScene::MissMenu()
{
    if (CheckReplayKeys(g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY)) return;
    CursorEntry* lpCursor = g_CursorStack.Top();
    if (m_nSubSubState == 0) {
        lpCursor->nRow = 0;
        m_nSubSubState = 1;
    }
    cInput& input = g_vInput.At(0);
    input.AutoRepeat();
    input.PressEdge(3);
    g_CursorStack.MoveGrid(input.m_wDirection, MenuTextLeft(320, 22, 2, 1), 272, 0, 16, 1, 2);
    DS_PlayOnKeys(&input, 2, 0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        if (lpCursor->nRow == 0) {
            SetStage(1, 0);
            m_nSubState = STAGE_BANNER;
        } else {
            g_PlayData.m_bReturnToMap = 1;
            g_SceneManager.m_nNext = SCENE_WORLD_MAP;
            lpCursor->nRow = g_SceneManager.m_nPlayMode;
            m_nSubSubState = 0;
            m_nSubState = STAGE_LEAVE;
        }
        return;
    }
    Draw(0, 1, 0, FOOTER_NO_PAUSE_KEY);
    DrawMenuCursor(22, 2);
}

// Waits without a time limit until button 1 leads to the title scene. The pause menu stays
// available meanwhile.
void cStageScene::GameOver()
{
    if (CheckPauseKey()) {
        m_nSubSubState = 0;
        m_nSubState = STAGE_PAUSE;
        return;
    }
    CheckReplayKeys(g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY);
    cInput& input = g_vInput.At(0);
    input.PressEdge(3);
    if (input.m_wButton & 1) {
        PlaySE(1);
        g_SceneManager.m_nNext = SCENE_TITLE;
        m_nSubState = STAGE_LEAVE;
        return;
    }
    Draw(0, 1, 0, 1);
    if (g_PlayingStage.m_bGameOverCaption) DDBltFast(&BackBuffer, 248, 224, 144, 32, &WordSheet(), 0, 96, DDBLT_KEYED);
}

// Draws the stage under the fade until StepFadeOut reports its end; the rest runs only in that
// last frame. The next area is entered here and not at the stage end, so the old stage stays
// intact while it is still being drawn.
void cStageScene::Leave()
{
    Draw(0, 1, 0, FOOTER_NO_PAUSE_KEY);
    if (!StepFadeOut()) return;
    DDClear(&BackBuffer, 16);
    EnterChosenArea();
    // StartStagePlay is called by the condition itself, only in free play mode with m_bFirstArea
    // at 0. If it fails the window is asked to close, but the lines below still run.
    if (g_SceneManager.m_nPlayMode == PLAYMODE_FREE && g_PlayData.m_bFirstArea == 0 &&
        !StartStagePlay(g_StageLoad.strPath.c_str(), 0))
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
    g_SceneManager.m_nFrameRate = 60;
    g_SceneManager.RequestSwitch();
    // -1 is no StageSubState value: the stage has no sub-state left while the switch is pending.
    m_nSubState = -1;
}

// A dead player is drawn with its effect alone, without gauges or hit ranges. Without any player
// nothing is drawn.
void cStageScene::DrawPlayer()
{
    cPlayer* lpPlayer = PlayerOrNull();
    if (!lpPlayer) return;
    cPlayer& player = *lpPlayer;
    player.UpdatePlayerScreenRect();
    if (player.m_bDead) {
        DrawCharaWithEffect(player, &BackBuffer);
        return;
    }
    DrawWithHitRanges(player, &BackBuffer);
    DrawHPGauge(player, &BackBuffer);
    DrawSPGauge(player, &BackBuffer);
}

void cStageScene::DrawComChara(cComChara& chara)
{
    chara.UpdateScreenRect();
    // Death is tested before activity, so a character that is both dead and inactive still gets
    // its effect drawn.
    if (chara.m_bDead) {
        DrawCharaWithEffect(chara, &BackBuffer);
        return;
    }
    if (!chara.m_bActive) return;
    // Transparency hides only the body; the gauges and the held item are still drawn.
    if (!chara.m_Def.m_bTransparent) DrawChara(chara, &BackBuffer);
    DrawHPGauge(chara, &BackBuffer);
    DrawSPGauge(chara, &BackBuffer);
    if (chara.HoldsItem()) DrawHeldItemIcon(chara, &BackBuffer);
}
