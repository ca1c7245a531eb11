// A stage of several areas in the running game (GameRun.h): stage files "<name>-1", "<name>-2", …
// written through the stage writer, each area's player clearing it with ステージクリア "次のステージへ".
// In a story, free play and a challenge course the clear of an area leads to the next one; only
// after the last does the story count the world cleared, free play return to the title and the
// challenge record the course's total. A next area whose file is missing ends the chain there.
#include "tests/game/app/GameRun.h"
#include "game/app/GameApp.h"
#include "game/data/GameGlobals.h"
#include "game/data/Ranking.h"
#include "game/data/StageLoad.h"
#include "game/play/Flow.h"
#include "game/play/ValueSource.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "core/Cursor.h"
#include "tests/support/GameProject.h"
#include "tests/support/PlayRecords.h"
#include "tests/support/TestFolder.h"
#include <functional>

namespace {

// The areas are course 5 of the challenge (the sample has four), and the other modes play the
// same files.
const char* const CHAIN = "data\\stg4\\c05";
const int COURSE = 5;
const int FIRST_WORLD = 1;

// How a run of each mode starts on the chain's first area and what the player sees once the
// chain is over.
struct Mode {
    const char* name;
    std::function<bool()> start;
    std::function<bool()> over;
    std::function<void(int total)> expectRecorded;   // the chain's result where the mode keeps it
};

// The sample's first world leads to another stage file while the test runs.
class FirstWorldLeadsTo {
public:
    explicit FirstWorldLeadsTo(const std::string& stage) : m_lpEvent(g_WorldMap.FindEvent(6, 10))
    {
        if (!m_lpEvent) return;
        m_Saved = *m_lpEvent;
        for (cEdWorldEventPage& page : m_lpEvent->m_Pages) page.m_strStartStage = stage;
    }
    ~FirstWorldLeadsTo()
    {
        if (m_lpEvent) *m_lpEvent = m_Saved;
    }
    bool Ready() const { return m_lpEvent != nullptr; }

private:
    cEdWorldEvent* m_lpEvent;
    cEdWorldEvent m_Saved;
};

bool CourseOnChain()
{
    g_SceneManager.m_nChallengeCursor[0] = COURSE - 1;
    g_SceneManager.m_nChallengeCursor[1] = 0;
    if (!OpenCourseList()) return false;
    Tap('Z');
    return true;
}

const Mode MODES[] = {
    { "a story's world", ChooseFirstWorld, OnMap,
      [](int total) {
          EXPECT_EQ(g_PlayData.m_vClearFlags[FIRST_WORLD], 1);
          EXPECT_EQ(g_PlayData.FindStageResult((std::string(CHAIN) + ".").c_str()), total);
      } },
    { "free play", [] { return PlayStage(AreaPath(CHAIN, 1).c_str()); }, InTitleMenu, [](int) {} },
    { "a challenge course", CourseOnChain, InCourseList,
      [](int total) {
          ASSERT_GE(g_PlayData.m_vWorlds.Count(), COURSE);
          EXPECT_EQ(g_PlayData.m_vWorlds[COURSE - 1].m_bCleared, 1);
          EXPECT_EQ(g_PlayData.m_vWorlds[COURSE - 1].m_nBestTotal, total);
      } },
};

const Mode& ModeNamed(const char* name)
{
    for (const Mode& mode : MODES)
        if (std::string(mode.name) == name) return mode;
    return MODES[0];
}

// Everything a test of the chain changes, given back when it ends.
class ChainRun {
public:
    ChainRun() : world(std::string(CHAIN) + "-1.stg4"), m_System(g_System)
    {
        g_System.m_nWorldCount = COURSE;                // the course is in the list, open
        g_System.m_bAllWorlds = 1;
        DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
        RemoveAreas();
    }
    ~ChainRun()
    {
        RemoveAreas();
        g_System = m_System;
        DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
        g_SceneManager.m_nChallengeCursor[0] = g_SceneManager.m_nChallengeCursor[1] = 0;
        g_SceneManager.DeleteScenes();
    }
    static void RemoveAreas()
    {
        for (int area = 1; area <= 4; ++area) DeleteFileA(AreaPath(CHAIN, area).c_str());
    }
    FirstWorldLeadsTo world;

private:
    cEdSystem m_System;
};

bool Playing() { return InStage(STAGE_PLAY); }

// The area in play is area n of the chain: its name, its width, the area the play data counts.
void ExpectArea(int area)
{
    EXPECT_EQ(g_PlayingStage.m_strName, "Area " + std::to_string(area));
    EXPECT_EQ(Stage()->m_ScrollX.m_nCells, 40 + area + 20);
    EXPECT_EQ(g_PlayData.m_nArea, area);
}

// The area in play scores 100 × its number and is cleared by its player's flow; its stage-end
// screen is left with button 1 once the clear banner is in. The scene that follows.
int ClearArea(int area)
{
    g_PlayData.m_nScore = 100 * area;
    if (!FramesUntil([] { return InStage(STAGE_END); }, 200)) return -1;
    if (!FramesUntil([] { return Stage()->m_nBanner >= 200; }, 300)) return -1;
    Tap('Z');
    return InStage(STAGE_LEAVE) ? g_SceneManager.m_nNext : -1;
}

} // namespace

TEST_F(GameRun, EachAreaOfAChainLeadsToTheNextAndOnlyTheLastEndsTheRun)
{
    struct Case { const char* mode; int areas; } cases[] = {
        { "a story's world", 3 }, { "free play", 3 }, { "a challenge course", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ChainRun run;
        ASSERT_TRUE(run.world.Ready());
        for (int area = 1; area <= c.areas; ++area) ASSERT_TRUE(WriteArea(CHAIN, area));
        const Mode& mode = ModeNamed(c.mode);
        ASSERT_TRUE(mode.start());
        int total = 0;
        for (int area = 1; area <= c.areas; ++area) {
            SCOPED_TRACE(area);
            ASSERT_TRUE(FramesUntil(Playing, 600));
            ExpectArea(area);
            EXPECT_EQ(g_PlayData.m_vClearFlags[FIRST_WORLD], 0);     // no world is cleared on the way
            total += 100 * area;
            int next = ClearArea(area);
            if (area < c.areas) {
                EXPECT_EQ(next, SCENE_STAGE) << "the next area, not the end of the run";
                EXPECT_FALSE(Stage()->m_bRankReached);              // results count at the chain's end
            } else {
                EXPECT_NE(next, SCENE_STAGE);
                if (g_SceneManager.m_bRankings) {
                    EXPECT_EQ(Stage()->m_vRankingValues[RANKING_SCORE], total);
                }
            }
        }
        ASSERT_TRUE(FramesUntil(mode.over, 600));
        EXPECT_EQ(g_PlayData.m_nTotalScore, total);
        mode.expectRecorded(total);
        EXPECT_EQ(s_nCloseRequests, 0);
    }
}

// Area 2 is missing, or there but unreadable (area 3 is there): the clear of area 1 ends the chain
// as its last area's would, and the run counts area 1 alone. An unreadable one is chosen at the
// stage's end, refused with its message once the stage has faded out, and the chain ends then.
TEST_F(GameRun, AChainWhoseNextAreaIsMissingOrUnreadableEndsWithTheAreaCleared)
{
    for (bool unreadable : { false, true }) {
        for (const Mode& mode : MODES) {
            SCOPED_TRACE(testing::Message() << mode.name << (unreadable ? ", area 2 unreadable" : ", area 2 missing"));
            ChainRun run;
            ASSERT_TRUE(run.world.Ready());
            ASSERT_TRUE(WriteArea(CHAIN, 1));
            ASSERT_TRUE(WriteArea(CHAIN, 3));
            // The head of an old version, then bytes no stage file holds.
            if (unreadable) {
                ASSERT_TRUE(WriteFileText(AreaPath(CHAIN, 2).c_str(), std::string("\x01\0\0\0broken", 10)));
            }
            ASSERT_TRUE(mode.start());
            ASSERT_TRUE(FramesUntil(Playing, 600));
            ExpectArea(1);
            size_t logged = ReadFileText("Report_Game.txt").size();
            int next = ClearArea(1);
            EXPECT_EQ(next == SCENE_STAGE, unreadable);
            ASSERT_TRUE(FramesUntil(mode.over, 600));
            std::string log = ReadFileText("Report_Game.txt").substr(logged);
            EXPECT_EQ(log.find(AreaPath(CHAIN, 2)) != std::string::npos, unreadable) << log;
            EXPECT_EQ(g_PlayData.m_nArea, 1);               // no area was entered
            EXPECT_EQ(g_PlayData.m_nTotalScore, 100);
            mode.expectRecorded(100);
            EXPECT_EQ(s_nCloseRequests, 0);
        }
    }
}

// Area 2's background picture is missing: its stage cannot be set up as area 1's clear enters it
// (the stage scene following itself keeps its other surfaces and makes only the backgrounds), so
// the picture's message is shown and written to the report log with what could not be set up,
// area 2 is never played, and the game is asked to close.
TEST_F(GameRun, ANextAreaWhoseBackgroundPictureIsMissingShowsItsMessageAndClosesTheGame)
{
    ChainRun run;
    ASSERT_TRUE(WriteArea(CHAIN, 1));
    ASSERT_TRUE(WriteArea(CHAIN, 2, "bmp\\Missing.bmp"));
    ASSERT_TRUE(ModeNamed("free play").start());
    ASSERT_TRUE(FramesUntil(Playing, 600));
    size_t logged = ReadFileText("Report_Game.txt").size();
    EXPECT_EQ(ClearArea(1), SCENE_STAGE);
    EXPECT_TRUE(FramesUntil([] { return s_nCloseRequests > 0; }, 600));
    std::string log = "\n" + ReadFileText("Report_Game.txt").substr(logged);
    const std::string message = "bmp\\Missing.bmp の読み込みに失敗！";
    EXPECT_NE(log.find("MessageBox [エラー] " + message), std::string::npos) << log;
    EXPECT_NE(log.find("\n" + message), std::string::npos) << log;
    EXPECT_NE(log.find("\nstage backgrounds\r\n"), std::string::npos) << log;
    int frames = Stage()->m_nPlayFrames;           // area 1's: the scene stays the same object
    Frames(5);
    EXPECT_EQ(Stage()->GetSubState(), 0);           // set up no further: no handler runs
    EXPECT_EQ(Stage()->m_nPlayFrames, frames);
}

namespace {

const char* const ROUTE_STAGE = "data\\stg4\\Route.stg4_616";
const int DEADLY_ITEM = 1, GOAL_ITEM = 2;             // the stage palette's entries after "none"

// An item command of a kind shared with the characters' commands, its first parameters given.
cEdCommand ItemCommand(int kind, std::vector<int32_t> params)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_ITEM;
    command.m_nKind = (uint8_t)(kind - ITEM_CMD_KIND_OFFSET);
    command.m_vParam.Reset(GetCommandRow(COMMAND_SET_ITEM, command.m_nKind).nParams);
    for (size_t i = 0; i < params.size(); ++i) command.m_vParam.At((int)i) = params[i];
    return command;
}

// ステータスの操作 on the character itself: HP = 0.
const std::vector<int32_t> OWN_HP_TO_ZERO = { 0, 0, 0, 0, STATUS_HP, 0, 0, 0 };

cEdItem PaletteItem(const cEdCommand& effect)
{
    cEdItem item;
    item.m_nGraphic = 1;
    item.m_vCommand.push_back(effect);
    return item;
}

// アイテムの取得 of a stage palette entry: the player takes it, whoever runs the command.
cEdCommand GetItem(int entry) { return CommandWith(CMD_GET_ITEM, { 1, entry }); }
cEdCommand OwnHPToZero() { return CommandWith(CMD_STATUS, OWN_HP_TO_ZERO); }
// Half a second into play, then the commands, then a long wait.
cEdFlow Soon(std::vector<cEdCommand> commands)
{
    commands.insert(commands.begin(), MakeCommand(CMD_WAIT, 5));
    commands.push_back(MakeCommand(CMD_WAIT, 100));
    return MakeFlow(TRIG_ALWAYS, commands);
}
// A character far from the player (they are of one faction besides), with its flows.
cEdChara Bystander(int x, std::vector<cEdFlow> flows)
{
    cEdChara chara = MakeChara(x, 12);
    for (const cEdFlow& flow : flows) chara.m_vFlow.push_back(flow);
    return chara;
}

// The test stage with a stage palette of a deadly item (the taker's HP to 0) and a goal (stage
// clear), where the route puts its flows and characters.
bool WriteRouteStage(const std::function<void(cPlayStage&)>& route)
{
    cPlayStage stage = MakeTestStage();
    stage.m_vItems.push_back(PaletteItem(ItemCommand(CMD_STATUS, OWN_HP_TO_ZERO)));
    stage.m_vItems.push_back(PaletteItem(ItemCommand(CMD_STAGE_CLEAR, {})));
    route(stage);
    return stage.SaveToFile(ROUTE_STAGE);
}

} // namespace

// A pending miss (the player took an item that cost its last HP) ends the stage as a miss, by
// whichever death the frame comes to first: the player's own, another character's before the
// player's next step, or the death of the character whose death flow handed the item over. Only a
// pending clear, or a carried item that clears, ends it as a clear. What the player sees: a life
// lost and the stage again, or the clear; the world is not cleared by a miss.
TEST_F(GameRun, APendingMissEndsTheStageAsAMissAndOnlyAClearAsAClear)
{
    struct Case {
        const char* name;
        std::function<void(cPlayStage&)> route;
        bool cleared;
    } cases[] = {
        { "the player's flow takes a deadly item",
          [](cPlayStage& s) { s.m_vPlacedCharas[0].m_vFlow.push_back(Soon({ GetItem(DEADLY_ITEM) })); }, false },
        { "a character's flow hands the player a deadly item",
          [](cPlayStage& s) { s.m_vPlacedCharas.push_back(Bystander(30, { Soon({ GetItem(DEADLY_ITEM) }) })); }, false },
        { "another character dies before the player's next step",
          [](cPlayStage& s) {
              s.m_vPlacedCharas.push_back(Bystander(30, { Soon({ GetItem(DEADLY_ITEM) }) }));
              s.m_vPlacedCharas.push_back(Bystander(34, { Soon({ OwnHPToZero() }) }));
          }, false },
        { "a dying character's death flow hands over a deadly item",
          [](cPlayStage& s) {
              s.m_vPlacedCharas.push_back(
                  Bystander(30, { Soon({ OwnHPToZero() }), MakeFlow(TRIG_DEATH, { GetItem(DEADLY_ITEM) }) }));
          }, false },
        { "the player's flow clears the stage",
          [](cPlayStage& s) { s.m_vPlacedCharas[0].m_vFlow.push_back(Soon({ CommandWith(CMD_STAGE_CLEAR, { 2 }) })); },
          true },
        { "a character dies carrying an item that clears",
          [](cPlayStage& s) {
              cEdItem goal = s.m_vItems[GOAL_ITEM];
              goal.m_nX = 30;
              goal.m_nY = 12;
              s.m_vPlacedItems.push_back(goal);
              cEdChara carrier = Bystander(30, { Soon({ OwnHPToZero() }) });
              carrier.m_nHoldItem = 0;
              s.m_vPlacedCharas.push_back(carrier);
          }, true },
    };
    cEdSystem system = g_System;
    g_System.m_bShareLives = 0;
    g_System.m_bbInfiniteLives[MODE_STORY] = 0;
    g_System.m_nnLives[MODE_STORY] = 3;
    g_System.m_bMapOnDeath = 0;
    FirstWorldLeadsTo world("data\\stg4\\Route.stg4");
    ASSERT_TRUE(world.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteRouteStage(c.route));
        ASSERT_TRUE(ChooseFirstWorld());
        ASSERT_TRUE(FramesUntil(Playing, 600));
        int lives = g_PlayData.m_nLives;
        ASSERT_EQ(lives, 2);                            // one of the three is the attempt's
        size_t logged = ReadFileText("Report_Game.txt").size();
        ASSERT_TRUE(FramesUntil([] { return !Playing(); }, 600));
        std::string log = ReadFileText("Report_Game.txt").substr(logged);
        if (c.cleared) {
            EXPECT_TRUE(InStage(STAGE_END));
            EXPECT_NE(log.find("Stage : cleared"), std::string::npos) << log;
            EXPECT_EQ(g_PlayData.m_nLives, lives);
            continue;
        }
        EXPECT_TRUE(InStage(STAGE_BANNER)) << "in " << Stage()->GetSubState();   // the stage again
        EXPECT_NE(log.find("Stage : miss"), std::string::npos) << log;
        EXPECT_EQ(log.find("Stage : cleared"), std::string::npos) << log;
        EXPECT_EQ(g_PlayData.m_nLives, lives - 1);
        EXPECT_EQ(g_PlayData.m_nTotalScore, 0);           // no clear was tallied
        EXPECT_EQ(g_PlayData.m_nTotalClearTime, 0);
        EXPECT_EQ(g_PlayData.m_vClearFlags[FIRST_WORLD], 0);
    }
    g_SceneManager.DeleteScenes();
    DeleteFileA(ROUTE_STAGE);
    g_System = system;
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The results screen's pause menu offers a retry: the stage starts again from where it began,
// so its second clear counts each result once, as the first did (the tallies went into every
// running total, not only into the score's).
TEST_F(GameRun, ARetryFromTheResultsScreenCountsEveryResultOnce)
{
    ChainRun run;
    ASSERT_TRUE(WriteArea(CHAIN, 1));                   // one area: its clear ends the run
    ASSERT_TRUE(PlayStage(AreaPath(CHAIN, 1).c_str()));
    int rankings = g_SceneManager.m_bRankings;
    g_SceneManager.m_bRankings = 1;
    cVector<int> first;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(FramesUntil(Playing, 600));
        g_PlayData.m_nScore = 100;
        ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_END); }, 200));
        ASSERT_TRUE(FramesUntil([] { return Stage()->m_nBanner >= 200; }, 300));
        if (attempt == 1) break;
        first = Stage()->m_vRankingValues;
        EXPECT_EQ(first[RANKING_SCORE], 100);
        EXPECT_GT(first[RANKING_CLEAR_TIME], 0);
        Tap(VK_SPACE);
        ASSERT_TRUE(InStage(STAGE_PAUSE));
        for (int i = 0; i < 3 && g_CursorStack.Top()->nRow != 2; ++i) Tap(VK_DOWN);
        ASSERT_EQ(g_CursorStack.Top()->nRow, 2);        // リトライ
        Tap('Z');
    }
    EXPECT_EQ(Stage()->m_vRankingValues, first);
    EXPECT_EQ(g_PlayData.m_nTotalScore, 100);
    g_SceneManager.m_bRankings = rankings;
    EXPECT_EQ(s_nCloseRequests, 0);
}

// A stage file named on the command line (a chain's first area here) starts again after each
// clear; each time its results start from the same values, so the world score the status window
// shows does not grow by the area's score at every round.
TEST_F(GameRun, AStageThatStartsAgainAfterItsClearStartsItsResultsAgain)
{
    ChainRun run;
    ASSERT_TRUE(WriteArea(CHAIN, 1));
    ASSERT_TRUE(WriteArea(CHAIN, 2));
    ASSERT_TRUE(PlayStage(AreaPath(CHAIN, 1).c_str()));
    g_bSingleStageTest = 1;                             // as the program started with the stage file
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(FramesUntil(Playing, 600));
        ExpectArea(1);
        EXPECT_EQ(g_PlayData.m_nTotalScore, 0);
        EXPECT_EQ(g_PlayData.m_nTotalClearTime, 0);
        EXPECT_EQ(ClearArea(1), SCENE_STAGE);
    }
    g_bSingleStageTest = 0;
    EXPECT_EQ(s_nCloseRequests, 0);
}
