// Message windows and the message command: variables put into the text (double-byte characters
// never taken apart), the window's size and place, keeping it on the screen, its countdown while
// the game is held, the command's IDs that replace or erase a window, and the waits of a pausing
// message with the chain of key-wait messages; on each renderer, the icons that rise above the
// player: a taken item's picture and the extra life of a stage clear.
#include "tests/game/play/PlayWorld.h"
#include "tests/game/engine/EngineTestSupport.h"
#include "game/data/GameGlobals.h"
#include "game/engine/PixelLoops.h"
#include "game/engine/SurfaceLock.h"
#include "game/play/CommandKinds.h"
#include "game/play/StageRules.h"
#include "game/data/PlayData.h"
#include "model/CommandTable.h"
#include "tests/support/TestFolder.h"
#include "core/Report.h"
#include "model/EntryChoices.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {
enum {
    P_POSITION, P_CELL_X, P_CELL_Y, P_OFFSET_X, P_OFFSET_Y, P_KEEP_ON_SCREEN, P_TIME_MODE, P_TIME, P_PAUSE,
    P_SUBSTITUTE, P_FOLLOW_SCREEN, P_AUTO_UPDATE, P_HAS_ID, P_ID, P_SHOW_FRAME, P_ERASE, P_INTERVAL
};

// The message font on a grid of 16 x 16 cells, as the game's cached font measures.
struct GridFont {
    int pitch = g_Fonts[FONT_SYSTEM].m_nCharPitch, line = g_Fonts[FONT_SYSTEM].m_nLinePitch;
    GridFont()
    {
        g_Fonts[FONT_SYSTEM].m_nCharPitch = 16;
        g_Fonts[FONT_SYSTEM].m_nLinePitch = 16;
    }
    ~GridFont()
    {
        g_Fonts[FONT_SYSTEM].m_nCharPitch = pitch;
        g_Fonts[FONT_SYSTEM].m_nLinePitch = line;
    }
};

struct Stage {
    GridFont font;
    PlayWorld world{ 40, 15 };
    cPlayer* lpPlayer = nullptr;
    cComChara* lpChara = nullptr;
    Stage()
    {
        world.AddFloor(10, 0, 39);
        lpPlayer = &world.AddPlayer(MakeChara(3, 9, 0));
        lpChara = &world.AddChara(MakeChara(8, 9));
        world.Finish();
        world.Frame();
    }
};

cEdCommand Message(const char* text, std::vector<std::pair<int, int>> params)
{
    cEdCommand command = MakeCommand(CMD_MESSAGE);
    command.m_strText = text;
    command.m_vParam.At(P_SHOW_FRAME) = 1;
    command.m_vParam.At(P_TIME) = 30;
    for (auto& p : params) command.m_vParam.At(p.first) = p.second;
    return command;
}
} // namespace

TEST(MessageWindowTest, VariablesArePutIntoTheText)
{
    Stage stage;
    stage.world.play.CommonVariable(1) = 5;
    stage.world.play.CommonVariable(2) = 1234;
    stage.world.play.CommonVariable(3) = 0;
    stage.world.play.CommonVariable(4) = -42;
    stage.world.play.CommonVariable(255) = 7;
    stage.world.play.m_vStageVariables.At(9) = -5;
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        { "#C1.", "5" },
        { "HP #C1_3z.", "HP 005" },
        { "#C1_3zp.", "+005" },
        { "#C2_3.", "1234" },
        { "#C3_3.", "  0" },
        { "#C3_3z.", "000" },
        { "#C4_5.", "-   42" },
        { "#S9_3p.", "-  5" },
        { "#s9.", "-5" },                           // the letters and options in either case
        { "#C1_3PZ.", "+005" },
        { "#C1 left", "5 left" },                   // ended by a space: the space stays
        { "#c1", "5" },                             // lower case at the very end
        { "#C0. #C256. #C. #S.", "#C0. #C256. #C. #S." },
        { "#5C1.", "0" },                           // digits on either side of the letter: variable 51
        { "#C255.", "7" },
        { "##C1.#", "#5#" },
        // A trail byte that looks like "#" (0x23 cannot be one, but 0x43 "C" can) stays with its lead.
        { "\x83\x43#C1.", "\x83\x43" "5" },
        { "\x82\xa0#C1.\x82\xa2", "\x82\xa0" "5\x82\xa2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SubstituteVariables(c.text), c.shown);
    }
}

// A variable's number is its value, however many zeros lead it: the window the message command
// opens shows the variable, at the size of what it shows.
TEST(MessageWindowTest, ANumberWrittenWithLeadingZerosNamesItsVariable)
{
    Stage stage;
    stage.world.play.CommonVariable(1) = 5;
    stage.world.play.CommonVariable(12) = 34;
    stage.world.play.m_vStageVariables.At(7) = -8;
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        { "#C0001.", "5" },
        { "#C00000000000000000001_3z.", "005" },
        { "HP #S0007.", "HP -8" },
        { "#c0012 left", "34 left" },
        { "#C0000. #C0256. #C1000.", "#C0000. #C0256. #C1000." },   // still 0, 256 and 1000
        { "#C010.", "0" },                                          // variable 10, not 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::list<cMessageWindow>& windows = stage.world.play.m_lMessages;
        windows.clear();
        CmdMessage(*stage.lpChara, Message(c.text, { { P_SUBSTITUTE, 1 }, { P_TIME_MODE, SHOW_UNTIL_STAGE_END } }), 0);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows.back().m_strText, c.shown);
        EXPECT_EQ(windows.back().m_nWidth, (int)strlen(c.shown) * 16 + 2);
    }
}

// The stage has no variable 255: its directive stays as written and the report log tells why; the
// game goes on.
TEST(MessageWindowTest, AStageVariableOutsideStaysAsWrittenAndIsReported)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport((folder.Path() + "\\Report.txt").c_str()));
    Stage stage;
    stage.world.play.m_vStageVariables.At(254) = 8;
    EXPECT_EQ(SubstituteVariables("#S254. #S255_3z."), "8 #S255_3z.");
    std::string report = ReadFileText(GetReportPath());
    EXPECT_NE(report.find("変数 #S255. はありません"), std::string::npos) << report;
    EXPECT_EQ(report.find("err V"), std::string::npos) << report;
}

TEST(MessageWindowTest, TheSizeCountsCharactersAndLines)
{
    GridFont font;
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        { "abc", 3 * 16 + 2, 16 + 2 },
        { "\x82\xa0\x82\xa2", 2 * 16 + 2, 16 + 2 },          // a double-byte pair is one character
        { "ab\n\x82\xa0\x82\xa2\x82\xa4", 3 * 16 + 2, 2 * 16 + 2 },
        { "\x83\x5c\x83\x5c", 2 * 16 + 2, 16 + 2 },          // trail bytes that look like a backslash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w, h;
        MeasureMessage(c.text, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(MessageWindowTest, PlacesByPositionAndKeptOnTheScreen)
{
    Stage stage;
    cComChara& chara = *stage.lpChara;
    int left = chara.m_nScrLeft, top = chara.m_nScrTop;
    struct Case {
        const char* name;
        int position, cellX, cellY, offsetX, offsetY, keep;
        int width;                              // characters of the text
        int x, y;
    } cases[] = {
        { "screen centre", MSG_SCREEN_CENTRE, 0, 0, 0, 0, 0, 3, 320 - 25, 240 - 9 },
        { "screen centre with an offset", MSG_SCREEN_CENTRE, 0, 0, 10, -20, 0, 3, 320 - 25 + 10, 240 - 9 - 20 },
        { "above its character", MSG_ABOVE_SELF, 0, 0, 0, 0, 0, 1, left + 16 - 9, top - 18 },
        { "below its character", MSG_BELOW_SELF, 0, 0, 0, 0, 0, 1, left + 16 - 9, top + 32 + 1 },
        { "on its character's centre", MSG_CENTRE_SELF, 0, 0, 0, 0, 0, 1, left + 16 - 9, top + 16 - 9 },
        { "at screen cells", MSG_SCREEN_CELLS, 2, 3, 1, 1, 0, 1, 65, 97 },
        { "kept off the status strip", MSG_SCREEN_CELLS, 2, 0, 0, 5, 1, 1, 64, 20 },
        { "kept inside on the right", MSG_SCREEN_CELLS, 19, 3, 0, 0, 1, 4, 640 - 66, 96 },
        { "wider than the screen: at the left", MSG_SCREEN_CELLS, 5, 3, 0, 0, 1, 50, 0, 96 },
        { "kept inside at the bottom", MSG_SCREEN_CELLS, 0, 14, 0, 20, 1, 1, 0, 480 - 18 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMessageSpec spec;
        spec.nKind = MESSAGE_TEXT;
        spec.strText = std::string(c.width, 'x');
        spec.nPosition = c.position;
        spec.nCellX = c.cellX;
        spec.nCellY = c.cellY;
        spec.nOffsetX = c.offsetX;
        spec.nOffsetY = c.offsetY;
        spec.bKeepOnScreen = c.keep;
        spec.bFollowScreen = 1;
        spec.nTimeMode = SHOW_UNTIL_STAGE_END;
        spec.nAnchorId = chara.m_nId;
        cMessageWindow window;
        window.Init(spec);
        EXPECT_FALSE(window.Advance());
        EXPECT_EQ(window.m_nX, c.x);
        EXPECT_EQ(window.m_nY, c.y);
    }
}

// The command's 自分 positions stand by the character that runs it, the 主人公 ones by the player.
TEST(MessageWindowTest, TheCommandPlacesTheWindowByItsCharacterOrThePlayer)
{
    Stage stage;
    std::list<cMessageWindow>& windows = stage.world.play.m_lMessages;
    stage.lpChara->UpdateScreenRect();
    stage.lpPlayer->UpdatePlayerScreenRect();
    const cChara& self = *stage.lpChara;
    const cChara& player = *stage.lpPlayer;
    const struct {
        const char* name;
        int position;
        const cChara& by;
        int dy;                                 // from the top of the one it stands by
    } cases[] = {
        { "above itself", MSG_ABOVE_SELF, self, -18 },
        { "above the player", MSG_ABOVE_PLAYER, player, -18 },
        { "below the player", MSG_BELOW_PLAYER, player, 32 + 1 },
        { "on the player's centre", MSG_CENTRE_PLAYER, player, 16 - 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        CmdMessage(*stage.lpChara, Message("x", { { P_POSITION, c.position }, { P_TIME_MODE, SHOW_UNTIL_STAGE_END } }), 0);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_FALSE(windows.back().Advance());
        EXPECT_EQ(windows.back().m_nX, c.by.m_nScrLeft + 16 - 9);
        EXPECT_EQ(windows.back().m_nY, c.by.m_nScrTop + c.dy);
    }
}

TEST(MessageWindowTest, AWindowOfACharacterThatIsGoneEnds)
{
    Stage stage;
    cMessageSpec spec;
    spec.nKind = MESSAGE_TEXT;
    spec.strText = "hi";
    spec.nPosition = MSG_ABOVE_SELF;
    spec.nTimeMode = SHOW_UNTIL_STAGE_END;
    spec.nAnchorId = stage.lpChara->m_nId;
    stage.world.play.m_lMessages.emplace_back();
    stage.world.play.m_lMessages.back().Init(spec);
    stage.world.Frame();
    EXPECT_EQ(stage.world.play.m_lMessages.size(), 1u);
    stage.world.play.DeleteChara(*stage.lpChara);
    stage.world.Frame();
    EXPECT_TRUE(stage.world.play.m_lMessages.empty());
}

// An item's icon over a character that is gone stays where it stood and still rises a pixel
// every 4 frames until its half second is over.
TEST(MessageWindowTest, AnIconOfACharacterThatIsGoneKeepsRisingWhereItWas)
{
    Stage stage;
    cTestStagePlay& play = stage.world.play;
    play.m_lMessages.clear();
    play.ShowItemMessage(*stage.lpChara, 0, 1, 0);
    stage.world.Frame();
    ASSERT_EQ(play.m_lMessages.size(), 1u);
    const cMessageWindow& icon = play.m_lMessages.front();
    int x = icon.m_nX, y = icon.m_nY;       // its first frame: not risen yet
    play.DeleteChara(*stage.lpChara);
    for (int frame = 2; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        stage.world.Frame();
        ASSERT_EQ(play.m_lMessages.size(), 1u);
        EXPECT_EQ(icon.m_nX, x);
        EXPECT_EQ(icon.m_nY, y - frame / 4);
    }
    stage.world.Frame();
    EXPECT_TRUE(play.m_lMessages.empty());
}

// Screen positions without 画面に追従 stay on the stage and scroll with it; stage cells with it
// stay where they first appeared on the screen; the others are measured anew each frame.
TEST(MessageWindowTest, WindowsScrollWithTheStageOrStayOnTheScreenByTheirPosition)
{
    Stage stage;
    cTestStagePlay& play = stage.world.play;
    const struct {
        const char* name;
        int position, follow;
        int x, y;                               // before the scroll, on the screen
        bool scrolls;
    } cases[] = {
        { "stage cells", MSG_STAGE_CELLS, 0, -1, -1, true },
        { "stage cells, following the screen", MSG_STAGE_CELLS, 1, -1, -1, false },
        { "screen cells", MSG_SCREEN_CELLS, 0, 2 * 32 + 1, 3 * 32 + 1, true },
        { "screen cells, following the screen", MSG_SCREEN_CELLS, 1, 2 * 32 + 1, 3 * 32 + 1, false },
        { "screen centre", MSG_SCREEN_CENTRE, 0, 320 - 9 + 1, 240 - 9 + 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.m_ScrollX.m_dPos = 400;
        play.m_ScrollY.m_dPos = 330;
        cMessageSpec spec;
        spec.nKind = MESSAGE_TEXT;
        spec.strText = "x";
        spec.nPosition = c.position;
        spec.nCellX = 2;
        spec.nCellY = 3;
        spec.nOffsetX = spec.nOffsetY = 1;
        spec.bFollowScreen = c.follow;
        spec.nTimeMode = SHOW_UNTIL_STAGE_END;
        cMessageWindow window;
        window.Init(spec);
        EXPECT_FALSE(window.Advance());
        int x = c.x, y = c.y;
        if (c.position == MSG_STAGE_CELLS) x = 12 * 32 + 1 - 400, y = 13 * 32 + 1 - 330;
        EXPECT_EQ(window.m_nX, x);
        EXPECT_EQ(window.m_nY, y);
        play.m_ScrollX.m_dPos += 40;
        play.m_ScrollY.m_dPos += 8;
        EXPECT_FALSE(window.Advance());
        EXPECT_EQ(window.m_nX, c.scrolls ? x - 40 : x);
        EXPECT_EQ(window.m_nY, c.scrolls ? y - 8 : y);
    }
}

// 自動で更新 with its interval: the window shows the variable's value of each frame whose number
// is a multiple of the interval, and grows with the text; without it, or without variables, the
// text stays as it first was.
TEST(MessageWindowTest, AnUpdatingWindowShowsTheVariableAtItsInterval)
{
    Stage stage;
    cTestStagePlay& play = stage.world.play;
    const struct {
        const char* name;
        int update, substitute;
    } cases[] = { { "updating", 1, 1 }, { "not updating", 0, 1 }, { "without variables", 1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.m_lMessages.clear();
        play.CommonVariable(1) = 7;
        CmdMessage(*stage.lpChara, Message("#C1.", { { P_TIME_MODE, SHOW_UNTIL_STAGE_END }, { P_SUBSTITUTE, c.substitute },
                                                     { P_AUTO_UPDATE, c.update }, { P_INTERVAL, 3 } }), 0);
        ASSERT_EQ(play.m_lMessages.size(), 1u);
        const cMessageWindow& window = play.m_lMessages.back();
        std::string first = window.m_strText, shown = first;
        int refreshes = 0;
        for (int i = 0; i < 6; ++i) {
            play.CommonVariable(1) = 1000 + play.m_nFrameCount + 1;    // the value during the frame
            stage.world.Frame();
            if (c.update && c.substitute && play.m_nFrameCount % 3 == 0) {
                shown = std::to_string(play.CommonVariable(1));
                ++refreshes;
            }
            EXPECT_EQ(window.m_strText, shown) << "frame " << play.m_nFrameCount;
            EXPECT_EQ(window.m_nWidth, (int)shown.size() * 16 + 2);
        }
        EXPECT_EQ(refreshes, c.update && c.substitute ? 2 : 0);
    }
}

TEST(MessageWindowTest, ATimedWindowCountsDownOnlyWhileTheGameRunsUnlessItHoldsIt)
{
    Stage stage;
    struct Case {
        int pause;
        bool held;
        int framesToEnd;
    } cases[] = { { 0, false, 13 }, { 1, true, 13 }, { 0, true, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pause " << c.pause << " held " << c.held);
        cMessageSpec spec;
        spec.nKind = MESSAGE_TEXT;
        spec.strText = "x";
        spec.nTimeMode = SHOW_FOR_TIME;
        spec.nFrames = 12;
        spec.bPause = c.pause;
        cMessageWindow window;
        window.Init(spec);
        int frames = 0;
        while (frames < 100 && !window.Advance(c.held)) ++frames;
        EXPECT_EQ(frames < 100 ? frames + 1 : -1, c.framesToEnd);
    }
}

TEST(MessageWindowTest, TheCommandReplacesAndErasesWindowsByTheirId)
{
    Stage stage;
    std::list<cMessageWindow>& windows = stage.world.play.m_lMessages;
    cComChara& chara = *stage.lpChara;
    auto run = [&](const cEdCommand& command) { CmdMessage(chara, command, 0); };
    auto texts = [&]() {
        std::vector<std::string> list;
        for (const cMessageWindow& w : windows) list.push_back(w.m_strText);
        return list;
    };
    std::vector<std::pair<int, int>> stay = { { P_TIME_MODE, SHOW_UNTIL_STAGE_END } };
    auto withId = [&](int id) {
        auto params = stay;
        params.push_back({ P_HAS_ID, 1 });
        params.push_back({ P_ID, id });
        return params;
    };
    run(Message("one", withId(1)));
    run(Message("two", withId(2)));
    run(Message("three", stay));
    stage.world.Frame();
    int x = windows.front().m_nX, x3 = windows.back().m_nX;
    // The stage scrolls by itself: the windows stay where they first stood on the stage.
    stage.world.play.m_ScrollX.SetSpeed(1, 20, stage.world.play.TimeBase());    // 2 pixels a frame
    stage.world.Frames(10);
    ASSERT_EQ(windows.back().m_nX, x3 - 20);
    run(Message("ONE", withId(1)));
    EXPECT_EQ(texts(), (std::vector<std::string>{ "ONE", "two", "three" })) << "same size: in its place";
    stage.world.Frame();
    EXPECT_EQ(windows.front().m_nX, x) << "set up again, it is placed anew on the screen";
    run(Message("longer", withId(2)));
    EXPECT_EQ(texts(), (std::vector<std::string>{ "ONE", "longer", "three" })) << "another size: its place in the list";
    auto erase = withId(1);
    erase.push_back({ P_ERASE, 1 });
    run(Message("", erase));
    EXPECT_EQ(texts(), (std::vector<std::string>{ "longer", "three" }));
    erase = withId(7);
    erase.push_back({ P_ERASE, 1 });
    run(Message("", erase));
    run(Message("", { { P_ERASE, 1 } }));
    EXPECT_EQ(texts(), (std::vector<std::string>{ "longer", "three" })) << "an erase of no shown ID changes nothing";
    stage.world.play.m_bClose = 1;
    run(Message("late", stay));
    EXPECT_EQ(windows.size(), 2u) << "nothing while the window closes";
}

TEST(MessageWindowTest, PausingMessagesWaitForTheButtonOrTheirTimeAndChain)
{
    Stage stage;
    cTestStagePlay& play = stage.world.play;
    struct Hold {
        int keyWait, frames, countdown;
        size_t windows;
        std::string text;
        int zoom;
    };
    std::vector<Hold> holds;
    play.fnOnHold = [&](cTestStagePlay& p) {
        holds.push_back({ p.m_cWait.bKeyWait, p.m_cWait.nFrames, p.m_cWait.nCountdown, p.m_lMessages.size(),
                          p.m_lMessages.back().m_strText, p.m_lMessages.back().m_bZoom });
    };
    // A page of text for the button, a second page that continues it, then a timed one.
    cEdFlow flow = MakeFlow(TRIG_ALWAYS, { Message("page 1", { { P_PAUSE, 1 } }),
                                           Message("page 2", { { P_PAUSE, 1 } }),
                                           Message("timed", { { P_PAUSE, 1 }, { P_TIME_MODE, SHOW_FOR_TIME }, { P_TIME, 5 } }),
                                           MakeCommand(CMD_WAIT, 100) });
    cVector<cEdFlow> flows;
    flows.push_back(flow);
    stage.lpChara->BuildFlows(flows, 0, 1, -1);
    play.vSystemSounds.clear();
    stage.world.Frames(3);
    ASSERT_EQ(holds.size(), 3u);
    EXPECT_EQ(holds[0].text, "page 1");
    EXPECT_EQ(holds[0].keyWait, 1);
    EXPECT_EQ(holds[0].countdown, 10) << "the first page ignores the keys for a moment";
    EXPECT_EQ(holds[0].zoom, 1) << "and opens from its centre";
    EXPECT_EQ(holds[1].text, "page 2");
    EXPECT_EQ(holds[1].countdown, 0) << "a page that continues the chain takes the key at once";
    EXPECT_EQ(holds[1].zoom, 0);
    EXPECT_EQ(holds[2].keyWait, 0);
    EXPECT_EQ(holds[2].frames, 30);
    for (const Hold& h : holds) EXPECT_EQ(h.windows, 1u);
    EXPECT_TRUE(play.m_lMessages.empty()) << "each goes when its wait is over";
    EXPECT_EQ(std::count(play.vSystemSounds.begin(), play.vSystemSounds.end(), 11), 1) << "one key-wait sound";

    // Shown until the stage ends, a pausing message does not hold the game: it stays.
    holds.clear();
    CmdMessage(*stage.lpChara, Message("stays", { { P_PAUSE, 1 }, { P_TIME_MODE, SHOW_UNTIL_STAGE_END } }), 0);
    EXPECT_TRUE(holds.empty());
    ASSERT_EQ(play.m_lMessages.size(), 1u);
    EXPECT_EQ(play.m_lMessages.back().m_strText, "stays");
}

namespace {
const DWORD ITEM_ICON_RGB = 0x30C050;     // the 16 x 16 icon of item 17 in the small item sheet
const DWORD EXTRA_LIFE_RGB = 0xE0A020;    // the extra-life icon of the accessory picture
const int ITEM_NO = 17;                   // column 1, row 2 of the small item sheet

// The small item sheet (slot 42) and the accessory picture (slot 49) in a display of each
// renderer; a player standing in a small stage.
class RisingIcons : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam(), g_SystemSurfaces, g_SystemBitmapTable, SYSTEM_BITMAP_COUNT));
        ASSERT_TRUE(m_lpDisplay->Opened());
        MakeFolders("bmp");
        ASSERT_TRUE(WriteBitmap24("bmp\\Item_Mini.bmp", 128, 240, [](int x, int y) {
            return x / 32 == ITEM_NO / 15 && y / 16 == ITEM_NO % 15 && x % 32 < 16 ? ITEM_ICON_RGB : GREEN_RGB;
        }));
        ASSERT_TRUE(WriteBitmap24("bmp\\Accessory.bmp", 128, 128, [](int x, int y) {
            return x < 16 && y >= 48 && y < 64 ? EXTRA_LIFE_RGB : BLUE_RGB;
        }));
        ASSERT_TRUE(DDCreateTableSurfaces(g_SystemSurfaces, SLOTS, 2));
        m_lpWorld.reset(new PlayWorld(20, 15));
        m_lpWorld->AddFloor(10, 0, 19);
        m_lpPlayer = &m_lpWorld->AddPlayer(MakeChara(8, 9, 0));
        m_lpWorld->Finish();
        m_lpWorld->Frame();
    }
    void TearDown() override
    {
        m_lpWorld.reset();
        for (int slot : SLOTS) DDReleaseSurface(&g_SystemSurfaces[slot]);
        m_lpDisplay.reset();
    }
    // The stage's message windows drawn on a grey screen; the box of the pixels of the colour
    // (left, top, right, bottom; left -1 when none).
    RECT DrawnBox(DWORD rgb)
    {
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        for (cMessageWindow& window : m_lpWorld->play.m_lMessages) window.Draw(&BackBuffer);
        RECT box = { -1, -1, -1, -1 };
        cSurfaceLock lock;
        if (!lock.Lock(&BackBuffer)) return box;
        PixelSurface screen = PixelSurfaceOf(lock);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if ((*screen.P32(x, y) & 0xFFFFFF) != rgb) continue;
                if (box.left < 0 || x < box.left) box.left = x;
                if (box.top < 0) box.top = y;
                box.right = std::max<LONG>(box.right, x);
                box.bottom = y;
            }
        }
        return box;
    }
    // Frame by frame (advance moves the world one frame on), the icon of the colour stands
    // centred over the player and rises a pixel every 4 frames from just above its head, for
    // half a second; then it is gone.
    void ExpectRisingOverThePlayer(DWORD rgb, const std::function<void()>& advance)
    {
        m_lpPlayer->UpdatePlayerScreenRect();
        int centre = m_lpPlayer->ScreenCentreX(), head = m_lpPlayer->m_nScrTop;
        for (int frame = 0; frame < 30; ++frame) {
            SCOPED_TRACE(frame);
            advance();
            RECT box = DrawnBox(rgb);
            ASSERT_GE(box.left, 0) << "no icon";
            EXPECT_EQ(box.right - box.left + 1, 16);
            EXPECT_EQ(box.bottom - box.top + 1, 16);
            EXPECT_EQ(box.left, centre - 8);
            EXPECT_EQ(box.bottom, head - 1 - (frame + 1) / 4);
        }
        advance();
        EXPECT_LT(DrawnBox(rgb).left, 0);
    }

    static constexpr int SLOTS[2] = { 42, SYSBMP_ACCESSORY };
    std::unique_ptr<TestDisplay> m_lpDisplay;
    std::unique_ptr<PlayWorld>   m_lpWorld;
    cPlayer*                     m_lpPlayer = nullptr;
};
constexpr int RisingIcons::SLOTS[];
} // namespace

TEST_P(RisingIcons, ATakenItemShowsItsPictureRisingOverThePlayer)
{
    cEdItem def;
    def.m_nGraphicKind = GRAPHIC_KIND_ITEM;
    def.m_nGraphic = ITEM_NO;
    def.m_bShowOverHead = 1;
    cItem item;
    item.SetupTemporary(def);
    m_lpWorld->play.GiveItem(item, *m_lpPlayer);
    ExpectRisingOverThePlayer(ITEM_ICON_RGB, [&] { m_lpWorld->Frame(); });
    // Without its display the item shows nothing.
    def.m_bShowOverHead = 0;
    item.SetupTemporary(def);
    m_lpWorld->play.GiveItem(item, *m_lpPlayer);
    EXPECT_TRUE(m_lpWorld->play.m_lMessages.empty());
}

TEST_P(RisingIcons, AnExtraLifeAtTheClearRisesOverThePlayerWhileTheGameIsHeld)
{
    cTestStagePlay& play = m_lpWorld->play;
    g_System.m_bClear1UP = 1;
    g_System.m_nScorePer1UP = 10000;
    g_PlayData.m_nTotalScore = 9000;
    g_PlayData.m_nScore = 12000;              // two steps: two extra lives, each shown in turn
    g_PlayData.m_nLives = 3;
    int holds = 0;
    play.fnOnHold = [&](cTestStagePlay& held) {
        SCOPED_TRACE(holds);
        ++holds;
        // The held game's frames, as the pause loop draws them.
        ExpectRisingOverThePlayer(EXTRA_LIFE_RGB, [&] { held.AdvanceHeld(); });
    };
    StageClear(play);
    g_System.m_bClear1UP = 0;
    EXPECT_EQ(holds, 2);
    EXPECT_EQ(g_PlayData.m_nLives, 5);
    EXPECT_TRUE(play.m_lMessages.empty());
}

INSTANTIATE_TEST_SUITE_P(Renderers, RisingIcons, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });
