// The game started in this process on a project made from the sample (GameRun.h): title, free
// play, the stage's set-up, play step, drawing, scrolling, pause and leaving, a stage of the
// command line, and last the closing order, which ends the shared game.
#include "tests/game/app/GameRun.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/data/GameGlobals.h"
#include "game/data/PlayData.h"
#include "game/data/ReplayData.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "game/play/StagePictures.h"
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include "game/play/SpriteSource.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "tests/support/GameProject.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"
#include <commctrl.h>
#include <dlgs.h>

namespace {

TEST_F(GameRun, TheTitleComesFirstAndItsFirstFrameIsReported)
{
    g_SceneManager.DeleteScenes();
    g_SceneManager.m_nCurrent = g_SceneManager.m_nNext = SCENE_TITLE;
    ASSERT_TRUE(FramesUntil(InTitleMenu, 200));
    EXPECT_EQ(Stage(), nullptr);
    EXPECT_NE(ReadFileText("Report_Game.txt").find("First frame : "), std::string::npos);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, FreePlayOfTheTitleAsksForAStageFileAndTheStageFollowsTheTitle)
{
    g_SceneManager.DeleteScenes();
    g_SceneManager.m_nCurrent = g_SceneManager.m_nNext = SCENE_TITLE;
    g_SceneManager.m_nPlayMode = PLAYMODE_NEW_STORY;
    ASSERT_TRUE(FramesUntil(InTitleMenu, 200));
    int row = -1;
    for (int i = 0; i < Title()->GetItemCount(); ++i)
        if (Title()->GetItemId(i) == PLAYMODE_FREE) row = i;
    ASSERT_GE(row, 0) << "the sample's title offers free play";
    for (int i = 0; i < row; ++i) Tap(VK_DOWN);
    // Button 1 on free play: the stage file dialog of the window thread, answered with a stage.
    s_Keys.insert('Z');
    static int s_nListed;
    s_nListed = -1;
    RunWithModalAction([](HWND hDlg) {
        // The file list shows the stage files of data\stg4\ besides its folder.
        EnumChildWindows(hDlg, [](HWND hChild, LPARAM) -> BOOL {
            char cls[32];
            GetClassNameA(hChild, cls, sizeof(cls));
            if (strcmp(cls, "SysListView32") != 0) return TRUE;
            s_nListed = (int)SendMessageA(hChild, LVM_GETITEMCOUNT, 0, 0);
            return FALSE;
        }, 0);
        SetDlgItemTextA(hDlg, cmb13, "Stage1.stg4_616");
        SetDlgItemTextA(hDlg, edt1, "Stage1.stg4_616");
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    }, [] { Frames(1); }, "ステージファイルの選択");
    s_Keys.erase('Z');
    EXPECT_GE(s_nListed, 2);
    EXPECT_EQ(g_SceneManager.m_nPlayMode, PLAYMODE_FREE);
    EXPECT_EQ(g_PlayData.m_strStageName, ".\\data\\stg4\\Stage1.");   // the path relative to the game, to its last dot
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    EXPECT_EQ(Title(), nullptr);                    // the title scene was deleted
    EXPECT_EQ(g_lpCurrentStage, Stage());
    EXPECT_EQ(g_SceneManager.m_nPrevious, SCENE_TITLE);
    EXPECT_EQ(g_bSingleStageTest, 0);
    int expected = g_System.m_bbInfiniteLives.At(MODE_FREE) ? UNLIMITED_LIVES : g_System.m_nnLives.At(MODE_FREE) - 1;
    EXPECT_EQ(g_PlayData.m_nLives, expected);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, TheStageIsSetUpFromThePlayStage)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    EXPECT_EQ(stage.m_ScrollX.m_nCells, 60 + 20);
    EXPECT_EQ(stage.m_ScrollY.m_nCells, 15 + 20);
    EXPECT_EQ(stage.m_ScrollX.m_dPos, 320);         // the view rests on the stage's left edge
    EXPECT_EQ(stage.m_ScrollY.m_dPos, 320);
    EXPECT_EQ(stage.SubSteps(), 3);
    EXPECT_EQ(stage.m_vShotHitSteps, (cVector<int>{ 1, 1, 0 }));
    EXPECT_FALSE(stage.m_bNoTimeLimit);
    EXPECT_EQ(stage.m_nRemainingTime, 300);
    const cPlayer& player = stage.Player();
    EXPECT_GE(player.m_dX, (10 + 3) * 32);          // in the cell it was placed in
    EXPECT_LT(player.m_dX, (10 + 4) * 32);
    EXPECT_GE(player.m_dBottom, (10 + 12) * 32);
    EXPECT_LE(player.m_dBottom, (10 + 13) * 32);
    EXPECT_FALSE(player.m_bDead);
    EXPECT_EQ(stage.m_vBgOffsetX.Count(), 2);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, APlayFrameCountsTheClocksThenRunsEverySubStepWithItsItems)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    cItem shortLived, longerLived;
    shortLived.m_nLife = 2;                         // gone in the third sub-step
    longerLived.m_nLife = 3;
    stage.m_lItems.push_back(shortLived);
    stage.m_lItems.push_back(longerLived);
    int frames = stage.m_nFrameCount, playFrames = stage.m_nPlayFrames, subSteps = stage.m_nSubStepTotal;
    Frames(1);
    EXPECT_EQ(stage.m_nFrameCount, frames + 1);
    EXPECT_EQ(stage.m_nPlayFrames, playFrames + 1);
    EXPECT_EQ(stage.m_nSubStepTotal, subSteps + 3);
    EXPECT_EQ(stage.m_nSubStep, 3);
    ASSERT_EQ(stage.m_lItems.size(), 1u);
    EXPECT_EQ(stage.m_lItems.front().m_nLife, 0);

    // The time limit counts down once a second, in the frames of play only.
    int time = stage.m_nRemainingTime;
    Frames(120);
    EXPECT_EQ(stage.m_nRemainingTime, time - 2);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, TheFrameShowsTheBackgroundTheBlocksTheStatusWindowAndTheTime)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    stage.Draw(0, 1, 0, 0);
    // The floor's first cell, row 13 of the stage, from the block sheet.
    SpriteSource source = {};
    FillSpriteSource(source, SPRITE_PLAIN, 0, 1, 0, nullptr, 0);
    ASSERT_NE(source.lpImage, nullptr);
    int compared = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (IsTransparent(source.lpImage, source.nSourceX + x, source.nSourceY + y)) continue;
            ASSERT_EQ(Pixel(&BackBuffer, x, 13 * 32 + y), Pixel(source.lpImage, source.nSourceX + x, source.nSourceY + y))
                << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 0);
    // Away from the blocks and the time: the upper picture layer where it is not transparent, else
    // the one behind (both at the stage's left edge in the view).
    DDSURFACEDATA* lpSky = &g_SystemSurfaces[SYSBMP_BACKGROUND1];
    DDSURFACEDATA* lpHills = &g_SystemSurfaces[SYSBMP_BACKGROUND1 + 1];
    ASSERT_GT(lpSky->nWidth, 0);
    ASSERT_GT(lpHills->nWidth, 0);
    for (int y : { 60, 140, 220, 300 }) {
        int hx = 100 % lpHills->nWidth, hy = y % lpHills->nHeight;
        DDSURFACEDATA* lpShown = IsTransparent(lpHills, hx, hy) ? lpSky : lpHills;
        EXPECT_EQ(Pixel(&BackBuffer, 100, y), Pixel(lpShown, 100 % lpShown->nWidth, y % lpShown->nHeight)) << y;
    }
    // The status window across the top, left of its first item.
    DDSURFACEDATA* lpStatus = &g_SystemSurfaces[SYSBMP_STATUS_WINDOW];
    for (int y = 0; y < 20; ++y) EXPECT_EQ(Pixel(&BackBuffer, 0, y), Pixel(lpStatus, 0, y)) << y;
    // The time: its digits are what changes when the stage has no time limit.
    std::vector<DWORD> withTime = Region(&BackBuffer, 272, 24, 96, 32);
    stage.m_bNoTimeLimit = 1;
    stage.Draw(0, 1, 0, 0);
    std::vector<DWORD> withoutTime = Region(&BackBuffer, 272, 24, 96, 32);
    stage.m_bNoTimeLimit = 0;
    EXPECT_NE(withTime, withoutTime);
}

// What a frame of play leaves of the stage world: the player's and every character's position,
// velocity and HP, the items, the score and the clocks.
std::vector<double> WorldState(cStageScene& stage)
{
    std::vector<double> state;
    auto add = [&](const cChara& c) {
        for (double v : { c.m_dX, c.m_dY, c.m_dVX, c.m_dVY, (double)c.m_nHP, (double)c.m_bDead }) state.push_back(v);
    };
    add(stage.Player());
    for (const cComChara& c : stage.m_lCharas) add(c);
    for (const cItem& item : stage.m_lItems) {
        state.push_back(item.m_dX);
        state.push_back(item.m_Anime.GetFrame());
    }
    for (double v : { (double)g_PlayData.m_nScore, (double)stage.m_nRemainingTime, (double)stage.m_nPlayTime,
                      (double)stage.m_nFrameCount, (double)stage.m_nSubStepTotal })
        state.push_back(v);
    return state;
}

TEST_F(GameRun, DrawingChangesNothingOfTheStageWorld)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    cStageScene& stage = *Stage();
    s_Keys.insert(VK_RIGHT);
    Frames(30);
    s_Keys.clear();
    std::vector<double> before = WorldState(stage);
    for (int i = 0; i < 40; ++i) stage.Draw(i & 1, !(i & 1), i & 1, 1);
    EXPECT_EQ(WorldState(stage), before);
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The display lost under the game (on DirectDraw a change of the display mode loses every surface
// in video memory, and with it what it showed) is restored on the next frame: a picture of the
// stage comes back from its file, the digits are drawn again with their font, and the stage
// plays on.
TEST_F(GameRun, SurfacesLostWithTheDisplayShowTheirPicturesAgainOnTheNextFrame)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    ASSERT_NE(g_lpDD, nullptr) << "the game of these tests runs on DirectDraw";
    DDSURFACEDATA* lpPicture = nullptr;
    for (DDSURFACEDATA& sd : g_vEffectSurfaces)
        if (sd.lpDD && !sd.bSystemMemory && sd.szFileName[0] && strcmp(sd.szFileName, "E") != 0) {
            lpPicture = &sd;
            break;
        }
    ASSERT_NE(lpPicture, nullptr) << "an effect picture in video memory";
    DDSURFACEDATA& digits = g_DigitSurfaces[0];
    const std::vector<DWORD> picture = Region(lpPicture, 0, 0, lpPicture->nWidth, lpPicture->nHeight);
    const std::vector<DWORD> digitRow = Region(&digits, 0, 0, digits.nWidth, digits.nHeight);
    // What a lost surface keeps of its picture: nothing.
    DDClear(lpPicture, 0);
    DDClear(&digits, 0);
    ASSERT_NE(Region(lpPicture, 0, 0, lpPicture->nWidth, lpPicture->nHeight), picture);
    ASSERT_NE(Region(&digits, 0, 0, digits.nWidth, digits.nHeight), digitRow);
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    ASSERT_EQ(g_lpDD->SetDisplayMode(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel, 0, 0), DD_OK);
    ASSERT_EQ(g_PrimarySD.lpDD->lpSurface->IsLost(), DDERR_SURFACELOST);
    int frames = Stage()->m_nPlayFrames;
    Frames(1);
    EXPECT_EQ(g_PrimarySD.lpDD->lpSurface->IsLost(), DD_OK);
    EXPECT_EQ(Region(lpPicture, 0, 0, lpPicture->nWidth, lpPicture->nHeight), picture);
    EXPECT_EQ(Region(&digits, 0, 0, digits.nWidth, digits.nHeight), digitRow);
    Frames(2);
    EXPECT_TRUE(InStage(STAGE_PLAY));
    EXPECT_EQ(Stage()->m_nPlayFrames, frames + 3);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, ARecordedAttemptPlaysBackToTheSameEndState)
{
    int replayKeys = g_System.m_bReplayKeys;
    g_System.m_bReplayKeys = 1;                     // the attempt is recorded
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    const int FRAMES = 300;
    for (int frame = 0; frame < FRAMES; ++frame) {
        s_Keys.clear();
        if (frame < 200 || frame >= 260) s_Keys.insert(frame < 200 ? VK_RIGHT : VK_LEFT);
        if ((frame >= 40 && frame < 60) || (frame >= 120 && frame < 125) || frame >= 280) s_Keys.insert('Z');
        Frames(1);
        ASSERT_TRUE(InStage(STAGE_PLAY)) << "frame " << frame;
    }
    s_Keys.clear();
    std::vector<double> recorded = WorldState(*Stage());
    EXPECT_EQ(Stage()->m_nFrameCount, FRAMES);
    EXPECT_GT(Stage()->Player().m_dX, Stage()->Player().m_dInitX + 100);    // it went somewhere
    ASSERT_TRUE(SaveReplay(g_Replay1, "attempt.rpl4_616", g_LoadedStage, g_PlayingStage, g_ReplaySnapshot1));
    g_System.m_bReplayKeys = replayKeys;

    // Viewed as the title's replay entry starts it: the file read, the stage entered in replay mode.
    g_SceneManager.DeleteScenes();
    ASSERT_TRUE(LoadReplay(g_Replay1, "attempt.rpl4_616", g_LoadedStage, g_PlayingStage, g_PlayData));
    g_StageLoad.strPath = "attempt.rpl4_616";
    g_SceneManager.m_nPlayMode = PLAYMODE_REPLAY;
    g_SceneManager.m_nGameType = GAME_REPLAY;
    g_SceneManager.m_nCurrent = g_SceneManager.m_nNext = SCENE_STAGE;
    g_SceneManager.m_nPrevious = SCENE_TITLE;
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    s_Keys.insert(VK_LEFT);                         // the player's keys have no say in a replay
    for (int frame = 0; frame < FRAMES; ++frame) Frames(1);
    s_Keys.clear();
    ASSERT_TRUE(InStage(STAGE_PLAY));
    EXPECT_EQ(WorldState(*Stage()), recorded);
    g_SceneManager.DeleteScenes();
    g_SceneManager.m_nPlayMode = PLAYMODE_FREE;
    g_SceneManager.m_nGameType = GAME_FREE;
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The sample's first stage played for a second, walking right, as the project lets F1 save it.
bool RecordAnAttempt()
{
    int replayKeys = g_System.m_bReplayKeys;
    g_System.m_bReplayKeys = 1;
    bool playing = PlayStage(SAMPLE_STAGE);
    if (playing) {
        s_Keys.insert(VK_RIGHT);
        Frames(60);
        s_Keys.clear();
    }
    g_System.m_bReplayKeys = replayKeys;
    return playing;
}

// The name the file dialog offers (its name box).
std::string OfferedName(HWND hDlg)
{
    char text[MAX_PATH] = "";
    if (!GetDlgItemTextA(hDlg, cmb13, text, sizeof(text)) || !text[0]) GetDlgItemTextA(hDlg, edt1, text, sizeof(text));
    return text;
}

void ChooseName(HWND hDlg, const char* lpName)
{
    SetDlgItemTextA(hDlg, cmb13, lpName);
    SetDlgItemTextA(hDlg, edt1, lpName);
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
}

void Cancel(HWND hDlg) { PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDCANCEL)); }

// A replay request as the game thread sends it, its file dialog answered by the action; true when
// the window answered that it produced its result.
bool AnswerReplayRequest(UINT request, const char* lpTitle, const std::function<void(HWND)>& action)
{
    g_nRequestDone = 0;
    g_nRequestSucceeded = 0;
    RunWithModalAction(action, [request] { SendMessageA(s_hWnd, request, 0, 0); }, lpTitle);
    EXPECT_EQ(g_nRequestDone, 1);
    return g_nRequestSucceeded != 0;
}

// F1's save dialog offers a free name after the stage's in user_data\rpl4\ and saves the attempt
// there; the open dialog of the title's replay entry reads it back; a cancelled dialog does
// nothing; a damaged file is reported and closes the game.
TEST_F(GameRun, TheReplayDialogsSaveTheAttemptUnderTheOfferedNameAndOpenIt)
{
    ASSERT_TRUE(RecordAnAttempt());
    const std::string proposed = ProposeReplayName(g_PlayData.m_strStageName.c_str());
    ASSERT_EQ(proposed, "Stage1_00.rpl4_616");
    const std::string path = "user_data\\rpl4\\" + proposed;
    const char* SAVE_TITLE = "保存先のファイル選択";
    const char* OPEN_TITLE = "リプレイファイルの選択";

    EXPECT_FALSE(AnswerReplayRequest(REQUEST_SAVE_REPLAY, SAVE_TITLE, Cancel));
    EXPECT_FALSE(FileExists(path.c_str()));
    static std::string s_strOffered;
    EXPECT_TRUE(AnswerReplayRequest(REQUEST_SAVE_REPLAY, SAVE_TITLE, [](HWND hDlg) {
        s_strOffered = OfferedName(hDlg);
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    }));
    EXPECT_EQ(s_strOffered, proposed);
    ASSERT_TRUE(FileExists(path.c_str()));
    EXPECT_EQ(ProposeReplayName(g_PlayData.m_strStageName.c_str()), "Stage1_01.rpl4_616");   // the next is free

    cReplayData recorded = g_Replay1;
    g_Replay1.Reset();
    g_StageLoad.strPath.clear();
    EXPECT_FALSE(AnswerReplayRequest(REQUEST_OPEN_REPLAY, OPEN_TITLE, Cancel));
    EXPECT_TRUE(g_Replay1.IsEmpty());
    static const std::string* s_lpName;
    s_lpName = &proposed;
    EXPECT_TRUE(AnswerReplayRequest(REQUEST_OPEN_REPLAY, OPEN_TITLE, [](HWND hDlg) { ChooseName(hDlg, s_lpName->c_str()); }));
    EXPECT_EQ(g_Replay1.m_vDirections, recorded.m_vDirections);
    EXPECT_EQ(g_Replay1.m_nDirectionFrames, recorded.m_nDirectionFrames);
    EXPECT_NE(g_StageLoad.strPath.find(proposed), std::string::npos) << g_StageLoad.strPath;
    EXPECT_EQ(s_nCloseRequests, 0);

    WriteFileText("user_data\\rpl4\\damaged.rpl4_616", "not a replay");
    EXPECT_FALSE(AnswerReplayRequest(REQUEST_OPEN_REPLAY, OPEN_TITLE, [](HWND hDlg) { ChooseName(hDlg, "damaged.rpl4_616"); }));
    Pump();
    EXPECT_EQ(s_nCloseRequests, 1);
    EXPECT_NE(ReadFileText("Report_Game.txt").find("damaged.rpl4_616"), std::string::npos);
    DeleteFileA("user_data\\rpl4\\damaged.rpl4_616");
    DeleteFileA(path.c_str());
    g_SceneManager.DeleteScenes();
}

// F1 held with the keys of the play: the save dialog offers its name untouched by them, the keys
// typed ahead of it (Z) and those held as it opens (F1, X) alike.
TEST_F(GameRun, TheReplaySaveDialogTakesNoKeyOfThePlayAsItsName)
{
    ASSERT_TRUE(RecordAnAttempt());
    SetForegroundWindow(s_hWnd);
    PressKey('Z', true);
    PressKey('Z', false);
    PressKey('X', true);
    PressKey(VK_F1, true);
    static std::string s_strOffered;
    EXPECT_FALSE(AnswerReplayRequest(REQUEST_SAVE_REPLAY, "保存先のファイル選択", [](HWND hDlg) {
        s_strOffered = OfferedName(hDlg);
        Cancel(hDlg);
    }));
    PressKey(VK_F1, false);
    PressKey('X', false);
    EXPECT_EQ(s_strOffered, ProposeReplayName(g_PlayData.m_strStageName.c_str()));
    g_SceneManager.DeleteScenes();
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, AtTheEndOfTheBannerTheStandingAnimationOfThePlayersStateStarts)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    cPlayer& player = stage.Player();
    const struct { int facing; int fly; int anime; } cases[] = {
        { 1, 0, ANIME_STAND }, { 0, 0, ANIME_STAND }, { 1, 1, ANIME_FLY }, { 0, 1, ANIME_FLY },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << ", flying " << c.fly);
        player.m_nFacing = c.facing;
        player.SetFlightMode(c.fly);
        player.m_Anime.Change(ANIME_WALK, 1);
        stage.SetSubState(STAGE_BANNER);
        stage.m_nBanner = stage.m_nBanner2 = 100;   // every banner has been shown
        stage.StartBanner();
        EXPECT_TRUE(InStage(STAGE_PLAY));
        EXPECT_EQ(player.m_Anime.GetAnime(), c.anime);
    }
    player.SetFlightMode(0);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, TheViewFollowsThePlayerWalkingRight)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    cStageScene& stage = *Stage();
    double x = stage.Player().m_dX, view = stage.m_ScrollX.m_dPos;
    s_Keys.insert(VK_RIGHT);
    Frames(180);
    s_Keys.clear();
    EXPECT_GT(stage.Player().m_dX, x + 200);
    EXPECT_GT(stage.m_ScrollX.m_dPos, view + 100);
    double onScreen = stage.Player().m_dX - stage.m_ScrollX.m_dPos;
    EXPECT_GT(onScreen, 0);
    EXPECT_LT(onScreen, 640);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, SpacePausesThePlayAndButton2GoesOn)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    Tap(VK_SPACE);
    ASSERT_TRUE(InStage(STAGE_PAUSE));
    int frames = stage.m_nFrameCount, time = stage.m_nRemainingTime, subSteps = stage.m_nSubStepTotal;
    Frames(90);
    EXPECT_TRUE(InStage(STAGE_PAUSE));
    EXPECT_EQ(stage.m_nFrameCount, frames);
    EXPECT_EQ(stage.m_nRemainingTime, time);
    EXPECT_EQ(stage.m_nSubStepTotal, subSteps);
    Tap('X');
    EXPECT_TRUE(InStage(STAGE_PLAY));
    EXPECT_GT(stage.m_nFrameCount, frames);
    // Button 1 of the pause menu's "go on" (the row it opens on) goes on as well.
    Tap(VK_SPACE);
    ASSERT_TRUE(InStage(STAGE_PAUSE));
    Tap('Z');
    EXPECT_TRUE(InStage(STAGE_PLAY));
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, LeavingTheStageFromThePauseMenuReturnsToTheTitle)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    Tap(VK_SPACE);
    ASSERT_TRUE(InStage(STAGE_PAUSE));
    Tap(VK_UP);
    Tap('Z');
    EXPECT_TRUE(InStage(STAGE_LEAVE));
    ASSERT_TRUE(FramesUntil(InTitleMenu, 200));
    EXPECT_EQ(Stage(), nullptr);
    EXPECT_EQ(g_lpCurrentStage, nullptr);
    EXPECT_EQ(g_SceneManager.m_nPrevious, SCENE_STAGE);
    EXPECT_EQ(Title()->GetItemId(g_CursorStack.Top()->nRow), PLAYMODE_FREE);   // the cursor on the mode played
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, AStageOfTheCommandLinePlaysWithUnlimitedLivesAndLeavingItEndsTheGame)
{
    g_SceneManager.DeleteScenes();
    g_SystemIni.strFreeStage = "data\\stg4\\Test.stg4";
    ASSERT_TRUE(StartFreeStage());
    g_SystemIni.strFreeStage.clear();
    EXPECT_EQ(g_bSingleStageTest, 1);
    EXPECT_EQ(g_SceneManager.m_nCurrent, SCENE_STAGE);
    EXPECT_EQ(g_PlayData.m_nLives, UNLIMITED_LIVES);
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    EXPECT_EQ(g_PlayData.m_nLives, UNLIMITED_LIVES);
    Tap(VK_SPACE);
    Tap(VK_UP);
    Tap('Z');
    Pump();
    EXPECT_EQ(s_nCloseRequests, 1);
    g_bSingleStageTest = 0;
}

// The player's HP run out in the running stage, as a status command leaves it; true once its
// death effect is over and the miss has taken its course.
bool LoseThePlayer()
{
    Stage()->Player().m_nHP = 0;
    Stage()->m_bCommandDeath = 1;
    return FramesUntil([] { return !InStage(STAGE_PLAY); }, 600);
}

TEST_F(GameRun, AMissTakesALifeAndRestartsTheStageOpensTheStorysMissMenuOrEndsTheGame)
{
    cEdSystem system = g_System;
    struct Case {
        const char* name;
        int         gameType, bMapOnDeath, lives;
        int         subState, livesAfter;
    } cases[] = {
        { "free play with lives left", GAME_FREE, 1, 2, STAGE_BANNER, 1 },
        { "unlimited lives", GAME_FREE, 1, UNLIMITED_LIVES, STAGE_BANNER, UNLIMITED_LIVES },
        { "the last life", GAME_FREE, 1, 0, STAGE_GAME_OVER, 0 },
        { "a story that goes back to its map", GAME_STORY, 1, 2, STAGE_MISS_MENU, 1 },
        { "a story that does not", GAME_STORY, 0, 2, STAGE_BANNER, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
        g_SceneManager.m_nGameType = c.gameType;
        g_System.m_bMapOnDeath = c.bMapOnDeath;
        g_PlayData.m_nLives = c.lives;
        ASSERT_TRUE(LoseThePlayer());
        EXPECT_TRUE(InStage(c.subState)) << "in " << Stage()->GetSubState();
        EXPECT_EQ(g_PlayData.m_nLives, c.livesAfter);
        if (c.subState == STAGE_BANNER) {
            // The stage starts again with a living player.
            ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
            EXPECT_FALSE(Stage()->Player().m_bDead);
        }
    }
    // Game over: button 1 goes to the title.
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    g_PlayData.m_nLives = 0;
    ASSERT_TRUE(LoseThePlayer());
    ASSERT_TRUE(InStage(STAGE_GAME_OVER));
    Frames(30);
    EXPECT_TRUE(InStage(STAGE_GAME_OVER));              // it waits for the button
    Tap('Z');
    EXPECT_TRUE(InStage(STAGE_LEAVE));
    EXPECT_EQ(g_SceneManager.m_nNext, SCENE_TITLE);
    ASSERT_TRUE(FramesUntil(InTitleMenu, 300));
    // The story's miss menu: "リトライ" (the row it opens on) starts the stage again; "マップへ戻る"
    // leaves for the world map.
    for (int row = 0; row <= 1; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
        g_SceneManager.m_nGameType = GAME_STORY;
        g_System.m_bMapOnDeath = 1;
        g_PlayData.m_nLives = 3;
        g_PlayData.m_bReturnToMap = 0;
        ASSERT_TRUE(LoseThePlayer());
        ASSERT_TRUE(InStage(STAGE_MISS_MENU));
        Frames(1);
        EXPECT_EQ(g_CursorStack.Top()->nRow, 0);
        if (row) Tap(VK_DOWN);
        Tap('Z');
        if (row == 0) {
            EXPECT_TRUE(InStage(STAGE_BANNER));
            ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
            EXPECT_FALSE(Stage()->Player().m_bDead);
        } else {
            EXPECT_TRUE(InStage(STAGE_LEAVE));
            EXPECT_EQ(g_SceneManager.m_nNext, SCENE_WORLD_MAP);
            EXPECT_EQ(g_PlayData.m_bReturnToMap, 1);
        }
        EXPECT_EQ(g_PlayData.m_nLives, 2);
    }
    g_SceneManager.DeleteScenes();
    g_PlayData.m_bReturnToMap = 0;
    g_SceneManager.m_nGameType = GAME_FREE;
    g_System = system;
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The pause menu offers "リトライ" as its third entry in free play, and in a story or a challenge
// only where the System allows it for a world or course already cleared.
TEST_F(GameRun, ThePauseMenuOffersARetryByGameType)
{
    cEdSystem system = g_System;
    cVector<int32_t> clearFlags = g_PlayData.m_vClearFlags;
    cVector<cWorldRecord> worlds = g_PlayData.m_vWorlds;
    struct Case {
        const char* name;
        int         gameType, bRetrySwitch, bCleared;
        bool        retry;
    } cases[] = {
        { "free play", GAME_FREE, 0, 0, true },
        { "a cleared world", GAME_STORY, 1, 1, true },
        { "a world not cleared", GAME_STORY, 1, 0, false },
        { "a story without the switch", GAME_STORY, 0, 1, false },
        { "a cleared course", GAME_CHALLENGE, 1, 1, true },
        { "a course not cleared", GAME_CHALLENGE, 1, 0, false },
        { "a challenge without the switch", GAME_CHALLENGE, 0, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
        g_SceneManager.m_nGameType = c.gameType;
        g_System.m_bStoryRetry = g_System.m_bChallengeRetry = c.bRetrySwitch;
        g_PlayData.m_nStage = 1;
        if (g_PlayData.m_vClearFlags.Count() < 2) g_PlayData.m_vClearFlags.Reset(2);
        g_PlayData.m_vClearFlags[1] = c.bCleared;
        if (g_PlayData.m_vWorlds.Count() < 1) g_PlayData.m_vWorlds.Reset(1);
        g_PlayData.m_vWorlds[0].m_bCleared = c.bCleared;
        int lives = g_PlayData.m_nLives;
        Frames(30);
        Tap(VK_SPACE);
        ASSERT_TRUE(InStage(STAGE_PAUSE));
        EXPECT_EQ(g_CursorStack.Top()->nRow, 1);     // it opens on "go on"
        // Up twice from "go on" wraps round to the last entry.
        Tap(VK_UP);
        Tap(VK_UP);
        EXPECT_EQ(g_CursorStack.Top()->nRow, c.retry ? 2 : 1);
        int frames = Stage()->m_nPlayFrames;
        Tap('Z');
        if (c.retry) {
            // The stage starts again, the lives as they were at its start.
            EXPECT_TRUE(InStage(STAGE_BANNER));
            EXPECT_LT(Stage()->m_nPlayFrames, frames);
        } else {
            EXPECT_TRUE(InStage(STAGE_PLAY));
        }
        EXPECT_EQ(g_PlayData.m_nLives, lives);
    }
    g_SceneManager.DeleteScenes();
    g_SceneManager.m_nGameType = GAME_FREE;
    g_PlayData.m_vClearFlags = clearFlags;
    g_PlayData.m_vWorlds = worlds;
    g_System = system;
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, ACharacterEffectCarriedToTheNextStageKeepsItsRunTypeAndLoop)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    ASSERT_GT(g_Database.m_vCharaEffect.Count(), 1) << "the sample has a character effect";
    cEdSystem system = g_System;
    int stockOut = g_LoadedStage.m_bStockOut, stockIn = g_LoadedStage.m_bStockIn;
    g_LoadedStage.m_bStockOut = g_PlayingStage.m_bStockOut = 1;
    g_LoadedStage.m_bStockIn = g_PlayingStage.m_bStockIn = 1;
    g_System.m_bbStock[STOCK_CHARA_EFFECT] = 1;
    StartCharaEffect(Stage()->Player().m_Effect, 1, EFFECT_RUN_THERE_AND_BACK, 1);
    ASSERT_TRUE(ClearStageAndLeave());
    // The stock keeps the player's effect for the next stage to start it as it ran.
    ASSERT_GE(g_PlayData.m_vPlayers.Count(), 1);
    const cEdChara& stocked = g_PlayData.m_vPlayers[0].m_cChara;
    EXPECT_EQ(stocked.m_nStartEffect, 1);
    EXPECT_EQ(stocked.m_nStartEffectMode, EFFECT_RUN_THERE_AND_BACK);
    EXPECT_EQ(stocked.m_bStartEffectLoop, 1);
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    g_System = system;
    g_LoadedStage.m_bStockOut = g_PlayingStage.m_bStockOut = stockOut;
    g_LoadedStage.m_bStockIn = g_PlayingStage.m_bStockIn = stockIn;
    g_PlayData.m_bPlayerSaved = 0;
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, ASoundRequestOutsideTheTableIsReportedAndClosesTheGame)
{
    SendMessageA(s_hWnd, REQUEST_SOUND, 0, 0);
    Pump();
    EXPECT_EQ(s_nCloseRequests, 0);
    std::string bad = FormatText("err V[%d]", g_vSoundData.Count() + 5);
    EXPECT_EQ(ReadFileText("Report_Game.txt").find(bad), std::string::npos);
    SendMessageA(s_hWnd, REQUEST_SOUND, g_vSoundData.Count() + 5, 0);
    Pump();
    EXPECT_NE(ReadFileText("Report_Game.txt").find(bad), std::string::npos);
    EXPECT_EQ(s_nCloseRequests, 1);
    // A database sound number goes the same way; a negative one never reaches the system sounds.
    const int NONE = INT_MIN;
    struct Case { int n; int index; } cases[] = {
        { 65536, NONE },                        // low 16 bits 0: nothing
        { g_vSoundData.Count(), g_vSoundData.Count() + 16 },
        { -3, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        s_nCloseRequests = 0;
        CreateReport(std::string(GetReportPath()).c_str());
        PlayDatabaseSE(c.n);
        Pump();
        std::string report = ReadFileText("Report_Game.txt");
        EXPECT_EQ(s_nCloseRequests, c.index != NONE ? 1 : 0);
        if (c.index != NONE) {
            EXPECT_NE(report.find(FormatText("err V[%d]", c.index)), std::string::npos) << report;
        }
    }
}

// A close that the window thread takes up just before a command holds the game (a message shown
// until a key) finds no hold to end; the window thread then waits for the game thread, which must
// not sit in the hold waiting for a key nobody will press.
TEST_F(GameRun, AHoldThatBeginsAfterTheCloseBeganEndsWithoutAKey)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    Stage()->m_cWait.Set(WAIT_MESSAGE, 1, 0, 1);
    InterlockedExchange(&g_bClosing, 1);    // as the window's close sets it before it waits for the game thread
    HANDLE hThread = CreateThread(nullptr, 0, [](void*) -> DWORD {
        Stage()->HoldGame();
        return 0;
    }, nullptr, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    bool ended = false;
    for (int i = 0; i < 10000 && !ended; ++i) {
        Pump();
        ended = WaitForSingleObject(hThread, 1) == WAIT_OBJECT_0;
    }
    // A hold left waiting is let go by button 1, so that the shared game goes on.
    for (int i = 0; i < 20000 && WaitForSingleObject(hThread, 1) == WAIT_TIMEOUT; ++i) {
        Pump();
        s_nOtherThreadKey = (i / 50) % 2 ? 'Z' : 0;
    }
    s_nOtherThreadKey = 0;
    InterlockedExchange(&g_bClosing, 0);
    CloseHandle(hThread);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(thPause.IsRunning());
}

// With the input report on, a hold that waits for button 1 tells when it begins to look at the keys
// (a message's ten frames later) and when button 1 ended it: the runs that drive the game with X
// key events press only then, and know that the press was taken.
TEST_F(GameRun, TheInputReportTellsWhenAHoldWaitsForButton1AndWhenButton1EndedIt)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    size_t mark = ReportLength();
    _putenv("VORNELDA_INPUT_REPORT=1");
    Stage()->m_cWait.Set(WAIT_MESSAGE, 1, 0, 0);
    HANDLE hThread = CreateThread(nullptr, 0, [](void*) -> DWORD {
        Stage()->HoldGame();
        return 0;
    }, nullptr, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    const std::string waiting = "Stage : waiting for button 1\r\n", taken = "Stage : button 1 taken\r\n";
    for (int i = 0; i < 20000 && ReportAfter(mark).find(waiting) == std::string::npos; ++i) {
        Pump();
        Sleep(1);
    }
    for (int i = 0; i < 20000 && WaitForSingleObject(hThread, 1) == WAIT_TIMEOUT; ++i) {
        Pump();
        s_nOtherThreadKey = 'Z';
    }
    s_nOtherThreadKey = 0;
    _putenv("VORNELDA_INPUT_REPORT=");
    EXPECT_EQ(WaitForSingleObject(hThread, 0), WAIT_OBJECT_0);
    CloseHandle(hThread);
    std::string report = ReportAfter(mark);
    size_t at = report.find(waiting);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_EQ(report.substr(at + waiting.size()), "Keys : B1\r\n" + taken) << report;
    Tap('Z');                                           // let go, as a player does
}

// Closing ends the shared game: main registers this test after every other one of the suite.
class ClosingTheWindow final : public GameRun {
    void TestBody() override
    {
        g_SceneManager.DeleteScenes();
        g_SceneManager.m_nCurrent = g_SceneManager.m_nNext = SCENE_TITLE;
        SetECLog(1, "EC_Game.txt");
        ASSERT_TRUE(thGame.Start(GameLoop, nullptr));
        while (!PostThreadMessageA(thGame.GetId(), WM_APP, 0, 0)) Sleep(0);
        for (int i = 0; i < 500; ++i) {                 // the game runs on its own thread a while
            Pump();
            Sleep(1);
        }
        ASSERT_TRUE(g_lpDevice || g_lpDD);
        s_bAllowClose = true;
        PostMessageA(s_hWnd, WM_CLOSE, 0, 0);
        for (int i = 0; i < 10000 && !s_bQuit; ++i) {
            Pump();
            Sleep(1);
        }
        EXPECT_TRUE(s_bQuit);
        EXPECT_FALSE(IsWindow(s_hWnd));
        EXPECT_FALSE(thGame.IsRunning());
        // The devices set up on the window go before it: a display device released after its
        // window draws on a window that no longer exists while it is taken down.
        EXPECT_TRUE(s_OpenAtDestroy.bWindowDestroyed);
        EXPECT_FALSE(s_OpenAtDestroy.bDisplay);
        EXPECT_FALSE(s_OpenAtDestroy.bSoundEffects);
        EXPECT_FALSE(s_OpenAtDestroy.bMusic);
        std::string ec = ReadFileText("EC_Game.txt");
        size_t closing = ec.find("WM_CLOSE 成功！"), loopEnd = ec.find("GameLoop WM_QUIT!"), joined = ec.find("thGame.Exit()"),
               destroyed = ec.find("WM_DESTROY");
        ASSERT_NE(closing, std::string::npos) << ec;
        EXPECT_LT(closing, loopEnd) << ec;
        EXPECT_LT(loopEnd, joined) << ec;
        EXPECT_LT(joined, destroyed) << ec;
        EXPECT_NE(destroyed, std::string::npos) << ec;
        SetECLog(0, "");
        EXPECT_EQ(ReadFileText("Report_Game.txt").find("terminated"), std::string::npos);
    }
};

} // namespace

void RegisterClosingTest()
{
    testing::RegisterTest("GameRun", "ClosingTheWindowEndsTheGameThreadInOrder", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> GameRun* { return new ClosingTheWindow; });
}


// The footer of a play of one stage file invites the pause key ("スペースキーで終了"); while a
// picture holds the game (the pause thread draws, the pause key waits for the hold to end) it does
// not invite it. The hold's last frame stays on the back buffer.
TEST_F(GameRun, AHoldOfTheGameDrawsNoFooterInvitingThePauseKey)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    g_bSingleStageTest = 1;
    auto footer = [] { return Region(&BackBuffer, 0, 448, 640, 32); };
    Stage()->Draw(0, 1, 0, cStageScene::FOOTER_NONE);
    std::vector<DWORD> without = footer();
    Stage()->Draw(0, 1, 0, cStageScene::FOOTER_SHOWN);
    EXPECT_NE(footer(), without);                       // where the key is read, it is invited

    Stage()->m_cWait.Set(WAIT_PICTURE, 0, 3, 1);        // a picture holds the game three frames
    HANDLE hThread = CreateThread(nullptr, 0, [](void*) -> DWORD {
        Stage()->HoldGame();
        return 0;
    }, nullptr, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    for (int i = 0; i < 20000 && WaitForSingleObject(hThread, 1) == WAIT_TIMEOUT; ++i) Pump();
    EXPECT_EQ(WaitForSingleObject(hThread, 0), WAIT_OBJECT_0);
    CloseHandle(hThread);
    EXPECT_EQ(footer(), without);
    g_bSingleStageTest = 0;
    EXPECT_EQ(s_nCloseRequests, 0);
}

