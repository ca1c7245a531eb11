// Story mode in the running game (GameRun.h): the world map of the sample (start at (3, 10), the
// first world at (6, 10), the second at (6, 6) once the first is cleared, a gate at (8, 6) that
// opens after the second), its menu with the story slots, continue, and the scene switches; the
// map's rules on pages of our own. A stage is cleared as a stage clear command clears it.
#include "tests/game/app/GameRun.h"
#include "game/app/GameApp.h"
#include "game/app/WorldMapMenuScene.h"
#include "game/app/WorldMapScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/MenuText.h"
#include "game/data/Ranking.h"
#include "game/data/StageLoad.h"
#include "game/engine/Display.h"
#include "game/play/CommandKinds.h"
#include "model/CommandTable.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "tests/support/TestFolder.h"

namespace {

cWorldMapScene* Map() { return SceneOf<cWorldMapScene>(SCENE_WORLD_MAP); }
cWorldMapMenuScene* MapMenu() { return SceneOf<cWorldMapMenuScene>(SCENE_WORLD_MAP_MENU); }
bool Confirming() { return InScene(SCENE_WORLD_MAP, 2); }
bool InMapMenu() { return InScene(SCENE_WORLD_MAP_MENU, MAPMENU_MENU); }

void RemoveStorySlots()
{
    for (int slot = 0; slot < 5; ++slot) {
        std::string path;
        MakeStorySlotPath(path, slot);
        DeleteFileA(path.c_str());
    }
}

// The frames of one switch: the scene that leaves stays until the frame after it has left, and
// the next scene is made and entered only then. Fails the test when the order differs.
void ExpectSwitch(int from, int to)
{
    SCOPED_TRACE(GetSceneKind(from).lpName + std::string(" -> ") + GetSceneKind(to).lpName);
    ASSERT_TRUE(FramesUntil([from] { return g_SceneManager.m_nCurrent != from; }, 300));
    EXPECT_EQ(g_SceneManager.m_nCurrent, to);
    EXPECT_EQ(g_SceneManager.m_nPrevious, from);
    EXPECT_NE(g_SceneManager.GetScene(from), nullptr);     // left, not yet deleted
    EXPECT_EQ(g_SceneManager.GetScene(to), nullptr);
    Frames(1);
    EXPECT_EQ(g_SceneManager.GetScene(from), nullptr);
    ASSERT_NE(g_SceneManager.GetScene(to), nullptr);
    EXPECT_GE(g_SceneManager.GetScene(to)->GetSubState(), 0);   // entered on its first update
}

// Walks the cursor with one tap per step.
void Walk(std::initializer_list<int> keys)
{
    for (int key : keys) Tap(key);
}

// The stage the map started leaves for the scene given, as the miss menu leaves it.
void EndStageWith(int nextScene)
{
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    g_SceneManager.m_nNext = nextScene;
    Stage()->SetSubState(STAGE_LEAVE);
}

// Into the first world's stage through its confirmation.
void EnterFirstWorld()
{
    ASSERT_TRUE(ChooseFirstWorld());
    ExpectSwitch(SCENE_WORLD_MAP, SCENE_STAGE);
}

} // namespace

TEST_F(GameRun, ANewStoryStartsOnTheMapAndTheWalkerKeepsToTheOpenCells)
{
    ASSERT_TRUE(StartAtTitle());
    ASSERT_TRUE(ChooseTitleItem(PLAYMODE_NEW_STORY));
    ExpectSwitch(SCENE_TITLE, SCENE_WORLD_MAP);
    ASSERT_TRUE(FramesUntil(OnMap, 300));
    EXPECT_EQ(Map()->CursorX(), g_WorldMap.m_nStartX);
    EXPECT_EQ(Map()->CursorY(), g_WorldMap.m_nStartY);
    EXPECT_EQ(g_SceneManager.m_nGameType, GAME_STORY);

    struct Step { int key; int x, y; int facing; const char* what; } steps[] = {
        { VK_LEFT, 2, 10, FACING_LEFT, "sand" },
        { VK_LEFT, 2, 10, FACING_LEFT, "water: the walker only turns" },
        { VK_DOWN, 2, 11, FACING_DOWN, "sand" },
        { VK_UP, 2, 10, FACING_UP, "back" },
        { VK_RIGHT, 3, 10, FACING_RIGHT, "the house, a road" },
        { VK_RIGHT, 4, 10, FACING_RIGHT, "road" },
        { VK_UP, 4, 10, FACING_UP, "a tree" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Tap(step.key);
        EXPECT_EQ(Map()->CursorX(), step.x);
        EXPECT_EQ(Map()->CursorY(), step.y);
        EXPECT_EQ(Map()->Facing(), step.facing);
        EXPECT_EQ(Map()->ViewX(), step.x - 9);
        EXPECT_EQ(Map()->ViewY(), step.y - 7);
        EXPECT_EQ(g_PlayData.m_nMapX, step.x);
        EXPECT_EQ(g_PlayData.m_nMapY, step.y);
    }
    // The second world is not there before the first is cleared: its cell is a road.
    Walk({ VK_RIGHT, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT });
    EXPECT_EQ(Map()->CursorX(), 6);
    EXPECT_EQ(Map()->CursorY(), 6);
    EXPECT_TRUE(OnMap());
    EXPECT_EQ(Map()->CurrentPage(), nullptr);
    // The gate is a wall until the second world is cleared.
    Walk({ VK_RIGHT, VK_RIGHT });
    EXPECT_EQ(Map()->CursorX(), 7);
    EXPECT_EQ(Map()->Facing(), FACING_RIGHT);
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The walker stays in the screen's middle, so at the start, near the island's south-west corner,
// the view reaches past the map's left and bottom edges: the map stands where the view puts it,
// and past its edges the background colour goes on from the deep sea of its edge cells.
TEST_F(GameRun, TheViewPastTheMapsEdgesGoesOnInItsEdgesSea)
{
    ASSERT_TRUE(NewStoryOnMap());
    Frames(1);
    ASSERT_EQ(Map()->ViewX(), g_WorldMap.m_nStartX - 9);
    ASSERT_LT(Map()->ViewX(), 0);
    ASSERT_GT(Map()->ViewY() + 15, g_WorldMap.m_nHeight);
    const int left = -Map()->ViewX() * 32, bottom = (g_WorldMap.m_nHeight - Map()->ViewY()) * 32;
    const DWORD sea = Pixel(&BackBuffer, left, 0);      // the map's first column: deep sea
    EXPECT_NE(Pixel(&BackBuffer, left + 32 + 16, 16), sea);     // its second: the shallow water
    int shown = 0, beyond = 0;
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 640; x += 8) {
            if (x >= left && y < bottom) continue;
            ++beyond;
            shown += Pixel(&BackBuffer, x, y) == sea;
        }
    EXPECT_EQ(shown, beyond);
}

// The runs that drive the game with X key events wait on its input report: with it on, each change
// of the keys read, each move of the menu cursor (its level and row) and each step of the walker is
// written in the frame that read or made it, the keys first; with it off, nothing is.
TEST_F(GameRun, TheInputReportTellsTheKeysReadAndWhatTheyMoved)
{
    ASSERT_TRUE(NewStoryOnMap());
    size_t mark = ReportLength();
    Tap(VK_RIGHT);                                      // off: to (4, 10), nothing told
    EXPECT_EQ(ReportAfter(mark), "");
    _putenv("VORNELDA_INPUT_REPORT=1");
    Walk({ VK_RIGHT, VK_RIGHT });                       // onto the first world
    ASSERT_TRUE(Confirming());
    Tap(VK_UP);                                         // "ステージに挑む"
    _putenv("VORNELDA_INPUT_REPORT=");
    Tap(VK_DOWN);
    Tap('X');
    EXPECT_TRUE(OnMap());
    EXPECT_EQ(ReportAfter(mark),
              "Keys : Right\r\nCursor : 1 0\r\nWalker : 5 10\r\nKeys : none\r\n"
              "Keys : Right\r\nCursor : 2 0\r\nWalker : 6 10\r\n"
              "Keys : none\r\nCursor : 2 1\r\n"             // the confirmation opens on its second row
              "Keys : Up\r\nCursor : 2 0\r\nKeys : none\r\n");
}

TEST_F(GameRun, AWorldNotYetClearedAsksAtOnceAndCancellingStepsBack)
{
    ASSERT_TRUE(NewStoryOnMap());
    Walk({ VK_RIGHT, VK_RIGHT, VK_RIGHT });
    ASSERT_TRUE(Confirming());                          // as soon as the walker stands on it
    EXPECT_EQ(Map()->CursorX(), 6);
    EXPECT_EQ(g_PlayData.m_strStageName, "data\\stg4\\Stage1.");   // the world was noted
    EXPECT_EQ(g_CursorStack.Top()->nRow, 1);            // on "やっぱりやめる"
    Tap('X');
    EXPECT_TRUE(OnMap());
    EXPECT_EQ(Map()->CursorX(), 5);                     // the cell it came from
    EXPECT_EQ(Map()->CursorY(), 10);
    // "やっぱりやめる" with button 1 as well.
    Tap(VK_RIGHT);
    ASSERT_TRUE(Confirming());
    Tap('Z');
    EXPECT_TRUE(OnMap());
    EXPECT_EQ(Map()->CursorX(), 5);
    EXPECT_EQ(s_nCloseRequests, 0);
}

// Over a world, button 3 shows or hides the story's ranking of the world's stage beside the map
// and button 4 turns to its next kind; with the story's rankings off, button 3 shows nothing.
TEST_F(GameRun, OverAWorldButton3ShowsItsRankingAndButton4TurnsToTheNextKind)
{
    cEdSystem system = g_System;
    g_System.m_Rankings[GAME_STORY].m_bOn = 1;
    g_System.m_Rankings[GAME_STORY].m_bbItems.assign(RANKING_GENRE_COUNT, 1);
    cRankingSet set;
    set.m_vRankings[RANKING_SCORE].Insert("ann", 900);
    set.m_vRankings[RANKING_TIME_LEFT].Insert("bob", 4500);
    ASSERT_TRUE(SaveRanking(set, GAME_STORY, "data\\stg4\\Stage1."));
    ASSERT_TRUE(NewStoryOnMap());
    g_PlayData.m_bRankingView = 0;
    Walk({ VK_RIGHT, VK_RIGHT, VK_RIGHT });
    ASSERT_TRUE(Confirming());
    auto view = [] { return Region(&BackBuffer, 367, 64, 272, 352); };
    std::vector<DWORD> hidden = view();
    Tap('C');
    EXPECT_EQ(g_PlayData.m_bRankingView, 1);
    std::vector<DWORD> scores = view();
    EXPECT_NE(scores, hidden);
    int kind = g_PlayData.m_nRankingGenre;
    Tap('V');
    EXPECT_NE(g_PlayData.m_nRankingGenre, kind);
    EXPECT_NE(view(), scores);                          // another kind, other names and values
    Tap('C');
    EXPECT_EQ(g_PlayData.m_bRankingView, 0);
    EXPECT_EQ(view(), hidden);
    g_System.m_Rankings[GAME_STORY].m_bOn = 0;
    Tap('C');
    EXPECT_EQ(g_PlayData.m_bRankingView, 0);
    EXPECT_EQ(view(), hidden);
    EXPECT_TRUE(Confirming());
    g_System = system;
    std::string path;
    ASSERT_TRUE(MakeRankingPath(path, GAME_STORY, "data\\stg4\\Stage1."));
    DeleteFileA(path.c_str());
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, ClearingAWorldReturnsToTheMapWithTheNextWorldOpenAndAutosaves)
{
    RemoveStorySlots();
    std::string rankingPath;
    ASSERT_TRUE(MakeRankingPath(rankingPath, GAME_STORY, "data\\stg4\\Stage1."));
    DeleteFileA(rankingPath.c_str());                   // any result of the clear ranks
    EnterFirstWorld();
    EXPECT_EQ(g_StageLoad.strPath, "data\\stg4\\Stage1.stg4_616");
    EXPECT_EQ(g_PlayData.m_nStage, 1);                  // the world's number
    EXPECT_EQ(g_PlayData.m_nArea, 1);
    EXPECT_EQ(g_PlayData.m_strStageName, "data\\stg4\\Stage1.");
    const cEdWorldEventPage* lpPage = CurrentWorldPage(g_PlayData);
    ASSERT_NE(lpPage, nullptr);
    EXPECT_EQ(lpPage->m_nWorldNo, 1);
    g_PlayData.m_nSaveSlot = 2;
    g_PlayData.m_bAutoSave = 1;
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    g_PlayData.m_nScore = 1200;
    ASSERT_TRUE(ClearStageAndLeave());
    // The clear's results reached the story's rankings; the player registers them with F3.
    EXPECT_EQ(Stage()->m_vRankingValues[RANKING_SCORE], 1200);
    EXPECT_TRUE(Stage()->m_bRankReached);
    EXPECT_EQ(Stage()->m_vRanksReached[RANKING_SCORE], 0);
    EXPECT_EQ(Stage()->m_bRankingRegistered, 0);
    ExpectSwitch(SCENE_STAGE, SCENE_WORLD_MAP);
    ASSERT_TRUE(FramesUntil(OnMap, 300));
    EXPECT_EQ(g_PlayData.m_vClearFlags[1], 1);
    EXPECT_EQ(g_PlayData.FindStageResult("data\\stg4\\Stage1."), 1200);
    EXPECT_EQ(g_PlayData.m_nWorldScore, 1200);
    // The autosave wrote the slot before the map was shown.
    cPlayData saved;
    std::string path;
    MakeStorySlotPath(path, 2);
    ASSERT_TRUE(saved.LoadFromFile(path.c_str()));
    EXPECT_EQ(saved.m_vClearFlags[1], 1);
    // The cleared world can be walked over; the second world has appeared and asks at once.
    EXPECT_EQ(Map()->CursorX(), 6);
    EXPECT_TRUE(OnMap());
    Walk({ VK_UP, VK_UP, VK_UP });
    EXPECT_TRUE(OnMap());
    Tap(VK_UP);
    ASSERT_TRUE(Confirming());
    EXPECT_EQ(g_PlayData.m_strStageName, "data\\stg4\\Stage2.");
    EXPECT_EQ(s_nCloseRequests, 0);
}

// Whether the walker's cell of the screen shows one of the two frames of its step on the accessory
// sheet's row given (64: facing down, 96: facing right): every pixel the frame does not leave
// transparent is the frame's.
bool WalkerShows(int row)
{
    DDSURFACEDATA* lpSheet = &g_SystemSurfaces[SYSBMP_ACCESSORY];
    for (int step = 0; step < 2; ++step) {
        int left = step * 32;
        bool all = true;
        for (int y = 0; y < 32 && all; ++y)
            for (int x = 0; x < 32 && all; ++x)
                if (!IsTransparent(lpSheet, left + x, row + y))
                    all = Pixel(&BackBuffer, cWorldMapScene::WALKER_X + x, cWorldMapScene::WALKER_Y + y) == Pixel(lpSheet, left + x, row + y);
        if (all) return true;
    }
    return false;
}

// A stage cleared by ステージの移行 with a new place on the world map brings the story back to the
// map at that place, and the player sees the walker there facing down, whichever way it faced.
TEST_F(GameRun, AStageClearThatMovesTheWalkerShowsItFacingDownAtItsNewPlace)
{
    RemoveStorySlots();
    EnterFirstWorld();                                  // the walker walked right
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    cEdCommand command;
    command.m_nKind = CMD_STAGE_CLEAR;
    command.m_vParam.Reset(GetCommandRow(COMMAND_SET_CHARA, CMD_STAGE_CLEAR).nParams);
    command.m_vParam.At(0) = 2;                         // the world cleared
    command.m_vParam.At(2) = 1;                         // the walker moved to (4, 10), a road
    command.m_vParam.At(3) = 4;
    command.m_vParam.At(4) = 10;
    GetCommandKindRow(CMD_STAGE_CLEAR).lpBody(*Stage()->PlayerOrNull(), command, 0);
    ASSERT_TRUE(ClearStageAndLeave());
    ExpectSwitch(SCENE_STAGE, SCENE_WORLD_MAP);
    ASSERT_TRUE(FramesUntil(OnMap, 300));
    EXPECT_EQ(Map()->CursorX(), 4);
    EXPECT_EQ(Map()->CursorY(), 10);
    Frames(1);
    EXPECT_TRUE(WalkerShows(64)) << "the walker is not drawn facing down";
    EXPECT_FALSE(WalkerShows(96)) << "the walker is drawn facing sideways";
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, BackToTheMapFromAMissStandsBesideTheWorld)
{
    EnterFirstWorld();
    g_PlayData.m_bReturnToMap = 1;                      // the miss menu's "マップへ戻る"
    EndStageWith(SCENE_WORLD_MAP);
    ASSERT_TRUE(FramesUntil(OnMap, 300));
    EXPECT_EQ(g_PlayData.m_bReturnToMap, 0);
    EXPECT_EQ(Map()->CursorX(), 5);
    EXPECT_EQ(Map()->CursorY(), 10);
    // A game over leads to the title.
    Walk({ VK_RIGHT });
    ASSERT_TRUE(Confirming());
    Tap(VK_UP);
    Tap('Z');
    ExpectSwitch(SCENE_WORLD_MAP, SCENE_STAGE);
    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    Stage()->SetSubState(STAGE_GAME_OVER);
    Tap('Z');
    ExpectSwitch(SCENE_STAGE, SCENE_TITLE);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, AStoryStartingOnAWorldPlaysItAtOnce)
{
    int startX = g_WorldMap.m_nStartX;
    g_WorldMap.m_nStartX = 6;
    bool started = StartAtTitle() && ChooseTitleItem(PLAYMODE_NEW_STORY);
    g_WorldMap.m_nStartX = startX;
    ASSERT_TRUE(started);
    ExpectSwitch(SCENE_TITLE, SCENE_WORLD_MAP);
    ExpectSwitch(SCENE_WORLD_MAP, SCENE_STAGE);
    EXPECT_EQ(g_PlayData.m_nStage, 1);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, TheMenuSavesIntoASlotAndContinueResumesThere)
{
    RemoveStorySlots();
    ASSERT_TRUE(NewStoryOnMap());
    Walk({ VK_RIGHT, VK_RIGHT });                       // (5, 10)
    Tap('X');
    ExpectSwitch(SCENE_WORLD_MAP, SCENE_WORLD_MAP_MENU);
    ASSERT_TRUE(FramesUntil(InMapMenu, 300));
    ASSERT_EQ(MapMenu()->GetItemCount(), 4);

    // Autosave before any save: the message, and nothing changes.
    Tap(VK_DOWN);
    Tap('Z');
    EXPECT_TRUE(InScene(SCENE_WORLD_MAP_MENU, MAPMENU_AUTOSAVE));
    EXPECT_EQ(MapMenu()->GetSubSubState(), 2);
    Tap('Z');
    EXPECT_TRUE(InMapMenu());
    EXPECT_EQ(g_PlayData.m_bAutoSave, 0);

    // Save into the second slot: the confirmation opens on "やっぱりやめる", which saves nothing.
    Tap(VK_UP);
    Tap('Z');
    ASSERT_TRUE(InScene(SCENE_WORLD_MAP_MENU, MAPMENU_SAVE));
    Tap(VK_DOWN);
    Tap('Z');
    EXPECT_EQ(g_CursorStack.Top()->nRow, 1);
    Tap('Z');
    std::string path;
    MakeStorySlotPath(path, 1);
    EXPECT_FALSE(FileExists(path.c_str()));
    Tap('Z');
    Tap(VK_UP);
    Tap('Z');
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_EQ(g_PlayData.m_nSaveSlot, 1);
    EXPECT_TRUE(g_vStorySlots[1].m_bUsed);
    Tap('X');                                           // the list, then the menu
    EXPECT_TRUE(InMapMenu());

    // Autosave on: the slot is written at once, holding the switch.
    DeleteFileA(path.c_str());
    Tap(VK_DOWN);
    Tap('Z');
    EXPECT_EQ(g_CursorStack.Top()->nRow, 1);            // autosave is off
    Tap(VK_UP);
    Tap('Z');
    EXPECT_EQ(g_PlayData.m_bAutoSave, 1);
    cPlayData saved;
    ASSERT_TRUE(saved.LoadFromFile(path.c_str()));
    EXPECT_EQ(saved.m_bAutoSave, 1);
    EXPECT_EQ(saved.m_nMapX, 5);

    // Back to the map, then to the title through its confirmation.
    Tap(VK_DOWN);
    Tap('Z');
    ExpectSwitch(SCENE_WORLD_MAP_MENU, SCENE_WORLD_MAP);
    ASSERT_TRUE(FramesUntil(OnMap, 300));
    EXPECT_EQ(Map()->CursorX(), 5);
    Tap('X');
    ASSERT_TRUE(FramesUntil(InMapMenu, 300));
    for (int i = 0; i < 3; ++i) Tap(VK_DOWN);
    Tap('Z');
    EXPECT_EQ(g_CursorStack.Top()->nRow, 1);
    Tap('Z');                                           // "やっぱりやめる"
    EXPECT_TRUE(InMapMenu());
    Tap('Z');
    Tap(VK_UP);
    Tap('Z');
    ExpectSwitch(SCENE_WORLD_MAP_MENU, SCENE_TITLE);

    // Continue: an empty slot refuses, the saved one resumes on the map where it was saved.
    g_PlayData.SetDefault();
    ASSERT_TRUE(FramesUntil(InTitleMenu, 300));
    ASSERT_TRUE(ChooseTitleItem(PLAYMODE_CONTINUE));
    Tap('Z');                                           // slot 1 is empty
    EXPECT_EQ(Title()->GetSubState(), 2);
    Tap(VK_DOWN);
    Tap('Z');
    ExpectSwitch(SCENE_TITLE, SCENE_WORLD_MAP);
    ASSERT_TRUE(FramesUntil(OnMap, 300));
    EXPECT_EQ(Map()->CursorX(), 5);
    EXPECT_EQ(Map()->CursorY(), 10);
    EXPECT_EQ(g_PlayData.m_nSaveSlot, 1);
    EXPECT_EQ(g_PlayData.m_bAutoSave, 1);
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The map's save list offers no save over the slot of a newer program: the list tells it apart
// from a damaged one, and choosing it says at once that its file stays and another slot is to be
// chosen (the buzzer, no confirmation). A damaged slot is offered: its save keeps the file aside.
TEST_F(GameRun, TheSaveListOffersNoSaveOverASlotOfANewerProgram)
{
    RemoveStorySlots();
    std::string damaged, newer;
    ASSERT_TRUE(MakeStorySlotPath(damaged, 0));
    ASSERT_TRUE(MakeStorySlotPath(newer, 1));
    const std::string newerBytes("\x69\x02\0\0", 4);                     // version 617
    ASSERT_TRUE(WriteFileText(damaged.c_str(), std::string("\x68\x02\0\0broken", 10)));   // 616, then no record
    ASSERT_TRUE(WriteFileText(newer.c_str(), newerBytes));
    ASSERT_TRUE(NewStoryOnMap());
    Tap('X');
    ASSERT_TRUE(FramesUntil(InMapMenu, 300));
    Tap('Z');                                           // セーブ: the list opens on the first slot
    ASSERT_TRUE(InScene(SCENE_WORLD_MAP_MENU, MAPMENU_SAVE));
    EXPECT_EQ(StorySlotDateString(g_vStorySlots[0]), "----/--/-- --:--\n");
    EXPECT_EQ(StorySlotDateString(g_vStorySlots[1]), "新しいバージョンのデータ\n");

    Tap(VK_DOWN);
    size_t mark = ReportLength();
    s_vSoundRequests.clear();
    Tap('Z');
    EXPECT_EQ(MapMenu()->GetSubSubState(), 1);          // still the list
    std::string report = ReportAfter(mark);
    EXPECT_EQ(CountText(report, "MessageBox [エラー] " + newer + " はこのプログラムより新しいバージョン"), 1) << report;
    EXPECT_NE(report.find("別のスロットを選んでください。"), std::string::npos);
    EXPECT_EQ(s_vSoundRequests, std::vector<int>{ 3 });
    EXPECT_EQ(ReadFileText(newer.c_str()), newerBytes);

    Tap(VK_UP);
    Tap('Z');
    EXPECT_EQ(MapMenu()->GetSubSubState(), 2);          // the damaged slot's confirmation
    Tap('Z');                                           // "やっぱりやめる"
    EXPECT_EQ(MapMenu()->GetSubSubState(), 1);
    Tap('X');
    EXPECT_TRUE(InMapMenu());
    RemoveStorySlots();
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST(WorldMapRules, APageShowsWhenAllItsConditionsHold)
{
    cPlayData play;
    play.m_vClearFlags[3] = 1;
    play.m_vVariables[7] = 10;
    play.m_nWorldScore = 500;
    struct Case { int world, var, value, compare, score; bool holds; } cases[] = {
        { 0, 0, 0, 0, 0, true },
        { 3, 0, 0, 0, 0, true },
        { 4, 0, 0, 0, 0, false },
        { 1000, 0, 0, 0, 0, false },        // beyond the clear flags
        { 0, 7, 10, 0, 0, true },   { 0, 7, 11, 0, 0, false },     // equal
        { 0, 7, 11, 1, 0, true },   { 0, 7, 10, 1, 0, false },     // not equal
        { 0, 7, 10, 2, 0, true },   { 0, 7, 11, 2, 0, false },     // at least
        { 0, 7, 10, 3, 0, true },   { 0, 7, 9, 3, 0, false },      // at most
        { 0, 7, 9, 4, 0, true },    { 0, 7, 10, 4, 0, false },     // above
        { 0, 7, 11, 5, 0, true },   { 0, 7, 10, 5, 0, false },     // below
        { 0, 7, 10, 6, 0, false },          // an unknown comparison
        { 0, 256, 0, 0, 0, false },         // beyond the common variables
        { 0, 0, 0, 0, 500, true },  { 0, 0, 0, 0, 501, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world << " " << c.var << " " << c.value << " " << c.compare << " " << c.score);
        cEdWorldEvent event;
        event.m_Pages.Reset(2);
        event.m_Pages[0].m_nCondWorld = c.world;
        event.m_Pages[0].m_nCondVar = c.var;
        event.m_Pages[0].m_nCondValue = c.value;
        event.m_Pages[0].m_nCondCompare = c.compare;
        event.m_Pages[0].m_nCondScore = c.score;
        event.m_Pages[1].m_nCondWorld = 999;   // the next page stands in only when its own conditions hold
        EXPECT_EQ(ActivePage(&event, play), c.holds ? &event.m_Pages[0] : nullptr);
        event.m_Pages[1].m_nCondWorld = 0;
        EXPECT_EQ(ActivePage(&event, play), c.holds ? &event.m_Pages[0] : &event.m_Pages[1]);
    }
    EXPECT_EQ(ActivePage(nullptr, play), nullptr);
}

TEST_F(GameRun, AStoryStageTakesItsLivesAndItsClearLeadsWhereThePageSays)
{
    cEdSystem system = g_System;
    struct LivesCase { int share, unlimited, lives, expected; } lives[] = {
        { 1, 1, 4, UNLIMITED_LIVES },
        { 1, 0, 4, 5 },
        { 0, 1, 4, 3 },                     // without carrying lives over, the story's start lives
        { 0, 0, 4, 3 },
    };
    g_System.m_nnLives[MODE_STORY] = 3;
    for (const LivesCase& c : lives) {
        g_System.m_bShareLives = c.share;
        g_System.m_bbInfiniteLives[MODE_STORY] = c.unlimited;
        cPlayData play;
        play.m_nLives = c.lives;
        StartWorldStage(play, 1, 0);
        EXPECT_EQ(play.m_nInitialLives, c.expected) << c.share << c.unlimited;
        EXPECT_EQ(play.m_nStage, g_WorldMap.m_Events[1].m_Pages[0].m_nWorldNo);
        EXPECT_EQ(CurrentWorldPage(play), &g_WorldMap.m_Events[1].m_Pages[0]);
    }
    g_System = system;

    cEdWorldEvent event;
    event.m_Pages.Reset(1);
    event.m_Pages[0].m_nWorldNo = 9;
    g_WorldMap.m_Events.push_back(event);
    int index = g_WorldMap.m_Events.Count() - 1;
    struct After { int kind, scene, lap; } afters[] = {
        { 0, SCENE_WORLD_MAP, 0 }, { 1, SCENE_WORLD_MAP, 1 }, { 2, SCENE_TITLE, 0 },
    };
    for (const After& a : afters) {
        g_WorldMap.m_Events[index].m_Pages[0].m_nAfterGameClear = a.kind;
        cPlayData play;
        play.m_nMapEvent = index;
        play.m_nMapPage = 0;
        play.m_nStage = 9;
        play.m_nMapX = 11;
        play.m_strStageName = "data\\stg4\\W9.";
        play.m_nTotalScore = 70;
        EXPECT_EQ(NextSceneAfterWorldClear(play), a.scene) << a.kind;
        EXPECT_EQ(play.m_nLap, a.lap);
        EXPECT_EQ(play.m_vClearFlags[9], a.lap ? 0 : 1);           // a new lap clears every world again
        EXPECT_EQ(play.m_nMapX, a.lap ? g_WorldMap.m_nStartX : 11);
        EXPECT_EQ(play.FindStageResult("data\\stg4\\W9."), 70);
    }
    g_WorldMap.m_Events.pop_back();
    cPlayData outside;
    outside.m_nMapEvent = 500;
    EXPECT_EQ(CurrentWorldPage(outside), nullptr);
    outside.m_nStage = 5000;                            // beyond the clear flags: nothing is set
    EXPECT_EQ(NextSceneAfterWorldClear(outside), SCENE_WORLD_MAP);
}

// The player's most valuable file: つづきから on a slot whose file is damaged shows its message,
// naming the file and what the player may do, and does not start a fresh story in its place; a
// save into the slot keeps the damaged file under a name of its own, which its box names, and the
// slot reads again. An empty file is a free slot: nothing to show.
TEST_F(GameRun, AStorySlotThatDoesNotReadIsNotLoadedAndASaveKeepsItAside)
{
    RemoveStorySlots();
    std::string path;
    ASSERT_TRUE(MakeStorySlotPath(path, 0));
    const std::string kept = path + ".damaged";
    DeleteFileA(kept.c_str());
    ASSERT_TRUE(WriteFileText(path.c_str(), std::string("\x68\x02\0\0broken", 10)));   // version 616, then no record
    std::vector<uint8_t> bytes = ReadFileBytes(path.c_str());
    const std::string box = "MessageBox [エラー] " + path + " が破損しているため読み込めません！";
    const std::string hint = "別のスロットを選ぶか、このスロットにセーブしてください。";
    size_t mark = ReportLength();
    g_PlayData.SetDefault();
    g_PlayData.m_nScore = 42;                           // the game in memory, not a fresh one
    ASSERT_TRUE(StartAtTitle());
    ASSERT_TRUE(ChooseTitleItem(PLAYMODE_CONTINUE));
    Frames(1);
    EXPECT_EQ(g_vStorySlots[0].m_bUsed, 1);
    EXPECT_EQ(g_vStorySlots[0].m_eFile, FileLoad::DAMAGED);
    Tap('Z');
    EXPECT_EQ(Title()->GetSubState(), 2);               // the list stays
    EXPECT_EQ(CountText(ReportAfter(mark), box), 1);
    EXPECT_NE(ReportAfter(mark).find(hint), std::string::npos);
    EXPECT_EQ(g_PlayData.m_nScore, 42);

    mark = ReportLength();
    g_PlayData.m_nSaveSlot = -1;
    EXPECT_TRUE(SaveStoryInto(0));
    EXPECT_EQ(CountText(ReportAfter(mark), "MessageBox [お知らせ] " + KeptAsideText(path, kept)), 1);
    EXPECT_EQ(ReadFileBytes(kept.c_str()), bytes);
    EXPECT_EQ(CheckStorySlot(0), FileLoad::OK);
    EXPECT_EQ(g_PlayData.m_nSaveSlot, 0);
    EXPECT_EQ(g_vStorySlots[0].m_eFile, FileLoad::OK);

    // A slot that could not be written (another program holds its file) is not the game's slot:
    // the autosave keeps to the one before.
    g_PlayData.m_nSaveSlot = 2;
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    mark = ReportLength();
    EXPECT_FALSE(SaveStoryInto(0));
    CloseHandle(held);
    EXPECT_EQ(CountText(ReportAfter(mark), "MessageBox [エラー] " + SaveFailedText(path)), 1);
    EXPECT_EQ(g_PlayData.m_nSaveSlot, 2);

    // A folder at a slot's name is no damaged file: its box says what is there, and nothing is
    // written or kept aside.
    std::string folder;
    ASSERT_TRUE(MakeStorySlotPath(folder, 1));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    LoadAllStorySlots(g_vStorySlots);
    EXPECT_EQ(g_vStorySlots[1].m_eFile, FileLoad::UNREADABLE);
    mark = ReportLength();
    EXPECT_FALSE(SaveStoryInto(1));
    EXPECT_EQ(CountText(ReportAfter(mark), "MessageBox [エラー] " + folder + " はファイルではなくフォルダのため"), 1)
        << ReportAfter(mark);
    EXPECT_EQ(g_PlayData.m_nSaveSlot, 2);
    EXPECT_FALSE(FileExists((folder + ".damaged").c_str()));
    RemoveDirectoryA(folder.c_str());

    // An empty file: a free slot, which つづきから refuses without a box.
    ASSERT_TRUE(WriteFileText(path.c_str(), ""));
    mark = ReportLength();
    ASSERT_TRUE(StartAtTitle());
    ASSERT_TRUE(ChooseTitleItem(PLAYMODE_CONTINUE));
    Frames(1);
    EXPECT_EQ(g_vStorySlots[0].m_bUsed, 0);
    Tap('Z');
    EXPECT_EQ(Title()->GetSubState(), 2);
    EXPECT_EQ(CountText(ReportAfter(mark), "MessageBox"), 0);
    DeleteFileA(kept.c_str());
    RemoveStorySlots();
    EXPECT_EQ(s_nCloseRequests, 0);
}
