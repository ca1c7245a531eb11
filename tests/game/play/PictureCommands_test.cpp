// Pictures and sprite effects with their surfaces, on each renderer: the picture command loads its
// file, places, scales and replaces pictures, erases them, holds the game; a picture that ends
// gives its surface back; pictures and effects are drawn with the pixels of their files, a
// picture that follows the screen keeps its place while the stage scrolls.
#include "tests/game/play/PlayWorld.h"
#include "tests/game/engine/EngineTestSupport.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameGlobals.h"
#include "game/play/CommandKinds.h"
#include "game/play/StagePictures.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <gtest/gtest.h>
#include <memory>

namespace {
// Second value of the picture command, next to the cell pair; every picture built here uses it.
enum { AT_STAGE_CELLS = 4 };
// Time modes in the order of their numbers, 0 to 2. The time value counts in FOR_TIME, in tenths
// of a second.
enum { UNTIL_KEY, UNTIL_STAGE_END, FOR_TIME };

// ピクチャーの表示 with its fourteen values: picture, place at stage cells (2, 3), in front, scale,
// time mode and time, pause, follow, ID.
cEdCommand Picture(int picture, int scale = 100, int timeMode = UNTIL_STAGE_END, int time = 10, int pause = 0,
                   int follow = 0, int hasId = 0, int id = 0)
{
    cEdCommand command = MakeCommand(CMD_PICTURE, 0, !pause);
    // The order of this list is the command's parameter order. hasId must be 1 for the ID to
    // count, so a plain Picture(1) carries ID 0 without being a picture of that ID.
    int values[] = { picture, AT_STAGE_CELLS, 2, 3, 0, 0, 1, scale, timeMode, time, pause, follow, hasId, id };
    // The bound repeats the length of the list above; a fifteenth value needs both changed.
    for (int i = 0; i < 14; ++i) command.m_vParam.At(i) = values[i];
    return command;
}

// A 16 x 8 picture: red on the left, blue on the right, the key colour in its top-left pixel.
// Effect record 1: two 32 x 16 cells, red then blue, shown a tenth each.
class PictureCommands : public ::testing::TestWithParam<Renderer> {
protected:
    // The display opens first because the bitmaps loaded at the end need a renderer. The database
    // records are saved before they are overwritten, and the frame tables are built once the
    // effect record is complete, since they are derived from it.
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam()));
        ASSERT_TRUE(m_lpDisplay->Opened());
        m_vPictures = g_Database.m_vPicture;
        m_vEffects = g_Database.m_vEffect;
        ASSERT_TRUE(WriteBitmap24("picture.bmp", 16, 8, [](int x, int y) {
            return x == 0 && y == 0 ? KEY_RGB : x < 8 ? RED_RGB : BLUE_RGB;
        }));
        ASSERT_TRUE(WriteBitmap24("effect.bmp", 64, 16, [](int x, int) { return x < 32 ? RED_RGB : BLUE_RGB; }));
        // Two records, so that number 1 is valid. Record 0 stays blank: picture number 0 in a
        // command means erase.
        g_Database.m_vPicture.Reset(2);
        g_Database.m_vPicture[1].m_strPath = "picture.bmp";
        g_Database.m_vEffect.Reset(2);
        cEdEffect& effect = g_Database.m_vEffect[1];
        effect.m_strPath = "effect.bmp";
        effect.m_nWidth = 32;
        effect.m_nHeight = 16;
        effect.m_vFrame.Reset(2);
        effect.m_vFrame[0] = MakeFrame(0, 1);
        effect.m_vFrame[1] = MakeFrame(1, 1);
        BuildEffectFrameTables(g_vEffectFrames, g_Database);
        LoadEffectBitmaps();
    }
    // Undoes SetUp from the inside out: the stage with its pictures goes first, then the surfaces,
    // and the display last. The frame tables are built again after the records are restored, or
    // they would still describe the test's effect.
    void TearDown() override
    {
        m_lpStage.reset();
        ReleasePictureSurfaces();
        ReleaseStageBitmaps();
        g_Database.m_vPicture = m_vPictures;
        g_Database.m_vEffect = m_vEffects;
        BuildEffectFrameTables(g_vEffectFrames, g_Database);
        m_lpDisplay.reset();
    }
    static cEdEffectFrame MakeFrame(int cell, int time)
    {
        cEdEffectFrame frame;
        frame.m_nFrame = cell;
        frame.m_nTime = time;
        return frame;
    }

    // A computer character at cell 10 running the commands once, beside the player.
    PlayWorld& Run(std::vector<cEdCommand> commands)
    {
        // The new world is built before the old one is destroyed, and a reference from an earlier
        // Run dies here. Tests that call Run in a loop must take the new reference each time.
        m_lpStage.reset(new PlayWorld(30, 15));
        PlayWorld& world = *m_lpStage;
        world.AddFloor(10, 0, 29);
        world.AddPlayer(MakeChara(3, 9, 0));
        cEdChara def = MakeChara(10, 9);
        // The flow's trigger always holds, so this long wait after the commands keeps it from
        // starting over and showing the pictures again during the few frames a test runs.
        commands.push_back(MakeCommand(CMD_WAIT, 9999));
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, commands));
        world.AddChara(def);
        world.Finish();
        return world;
    }
    // A screen position of a stage position.
    int ScreenX(double x) const { return (int)x - (int)m_lpStage->play.m_ScrollX.m_dPos; }
    // Position and scroll are cut to whole pixels separately, as for x. With a position of 384 and
    // a scroll of 10.5 this gives 374, where cutting the difference would give 373.
    int ScreenY(double y) const { return (int)y - (int)m_lpStage->play.m_ScrollY.m_dPos; }

    // Declared before the stage, so that the display outlives it if the members are destroyed
    // without TearDown having cleared them.
    std::unique_ptr<TestDisplay> m_lpDisplay;
    std::unique_ptr<PlayWorld>   m_lpStage;
    // The database's own records, held here while the test's records stand in their place.
    cVector<cEdPicture>          m_vPictures;
    cVector<cEdEffect>           m_vEffects;
};
} // namespace

TEST_P(PictureCommands, APictureIsDrawnFromItsFileAtItsPlaceAndScale)
{
    for (int scale : { 100, 200 }) {
        SCOPED_TRACE(scale);
        PlayWorld& world = Run({ Picture(1, scale) });
        // The command runs within a frame, so the list of pictures is filled after this call.
        world.Frame();
        ASSERT_EQ(world.play.m_lPictures.size(), 1u);
        cPicture& picture = world.play.m_lPictures.front();
        int z = scale / 100;
        // The command's cells (2, 3) come out ten cells further on both axes: 2 + 10 = 12 and 3 +
        // 10 = 13, at 32 pixels a cell. The scale changes the size but not this corner.
        EXPECT_EQ(picture.m_Spec.dX, 12 * 32);
        EXPECT_EQ(picture.m_Spec.dY, 13 * 32);
        EXPECT_EQ(picture.m_Spec.nWidth, 16 * z);
        EXPECT_EQ(picture.m_Spec.nHeight, 8 * z);
        EXPECT_EQ(picture.m_Spec.nDepth, 1);
        // Grey occurs nowhere in the picture file, so a grey pixel after drawing is one the
        // picture left alone.
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        picture.Draw(&BackBuffer);
        int x = ScreenX(picture.m_Spec.dX), y = ScreenY(picture.m_Spec.dY);
        EXPECT_EQ(ReadRGB(&BackBuffer, x, y), GREY_RGB) << "the key colour shows what lies behind";
        // Samples are file pixels times the scale: file pixel (2, 5) is red and lies at offset (4,
        // 10) when z is 2. Pixel (12, 5) is in the blue half, and the last two samples lie just
        // past the right and bottom edges.
        EXPECT_EQ(ReadRGB(&BackBuffer, x + 2 * z, y + 5 * z), RED_RGB);
        EXPECT_EQ(ReadRGB(&BackBuffer, x + 12 * z, y + 5 * z), BLUE_RGB);
        EXPECT_EQ(ReadRGB(&BackBuffer, x + 16 * z + 1, y + 5 * z), GREY_RGB);
        EXPECT_EQ(ReadRGB(&BackBuffer, x + 4, y + 8 * z + 1), GREY_RGB);
    }
}

TEST_P(PictureCommands, PicturesOfAnIdReplaceAndErasesRemoveThemWithTheirSurfaces)
{
    struct Case {
        const char*             name;
        std::vector<cEdCommand> commands;
        // The width tells the pictures apart, as they share a file 16 pixels wide: scale 100 gives
        // 16, 200 gives 32 and 300 gives 48. The order matters too: { 48, 16 } shows the
        // replacement in the old picture's slot, not at the end.
        std::vector<int>        widths;     // of the pictures left, in their order
    } cases[] = {
        { "two pictures", { Picture(1), Picture(1, 200, UNTIL_STAGE_END, 10, 0, 0, 1, 7) }, { 16, 32 } },
        { "a picture of the same ID takes the old one's place",
          { Picture(1, 100, UNTIL_STAGE_END, 10, 0, 0, 1, 7), Picture(1), Picture(1, 300, UNTIL_STAGE_END, 10, 0, 0, 1, 7) },
          { 48, 16 } },
        { "erased by its ID", { Picture(1, 100, UNTIL_STAGE_END, 10, 0, 0, 1, 7), Picture(1, 200), Picture(0, 100, UNTIL_STAGE_END, 10, 0, 0, 1, 7) },
          { 32 } },
        { "an ID not shown erases nothing", { Picture(1, 100, UNTIL_STAGE_END, 10, 0, 0, 1, 7), Picture(0, 100, UNTIL_STAGE_END, 10, 0, 0, 1, 8) },
          { 16 } },
        { "picture 0 without an ID erases them all", { Picture(1), Picture(1, 100, UNTIL_STAGE_END, 10, 0, 0, 1, 7), Picture(0) },
          {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld& world = Run(c.commands);
        world.Frame();
        std::vector<int> widths;
        for (const cPicture& picture : world.play.m_lPictures) widths.push_back(picture.m_Spec.nWidth);
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(g_lPictureSurfaces.size(), c.widths.size()) << "each picture has one surface, no more";
        EXPECT_EQ(g_lPictureEntries.size(), c.widths.size());
        for (const cPicture& picture : world.play.m_lPictures)
            EXPECT_EQ(picture.m_lpSurface->nWidth, 16) << "its own surface";
        // The surface lists are global and outlast a world, so they are emptied here for the next
        // case to count from zero.
        ReleasePictureSurfaces();
    }
}

TEST_P(PictureCommands, AFinishedPictureGivesBackItsSurface)
{
    PlayWorld& world = Run({ Picture(1, 100, FOR_TIME, 1) });
    // Counts the frames after which the picture is still there: 6 means the seventh call finds it
    // gone. The limit of 20 ends the loop if the picture never finishes.
    int frames = 0;
    while (frames < 20 && (world.Frame(), !world.play.m_lPictures.empty())) ++frames;
    EXPECT_EQ(frames, 6) << "shown a tenth of a second";
    EXPECT_TRUE(g_lPictureSurfaces.empty());
    EXPECT_TRUE(g_lPictureEntries.empty());
}

TEST_P(PictureCommands, APausingPictureHoldsTheGameThenGoesWithItsSurface)
{
    struct Case {
        int timeMode, keyWait, frames;
    } cases[] = { { UNTIL_KEY, 1, 0 }, { FOR_TIME, 0, 12 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeMode);
        PlayWorld& world = Run({ Picture(1, 100, c.timeMode, 2, 1) });
        int holds = 0;
        // The hold happens inside Frame, so the picture and its surface can be seen only from this
        // callback; they are gone when Frame returns. It refers to the local counter, so this
        // world must run no frames after the loop body ends.
        world.play.fnOnHold = [&](cTestStagePlay& play) {
            ++holds;
            EXPECT_EQ(play.m_cWait.nKind, WAIT_PICTURE);
            EXPECT_EQ(play.m_cWait.bKeyWait, c.keyWait);
            EXPECT_EQ(play.m_cWait.nFrames, c.frames);
            EXPECT_EQ(play.m_lPictures.size(), 1u);
            EXPECT_EQ(g_lPictureSurfaces.size(), 1u);
        };
        world.Frame();
        EXPECT_EQ(holds, 1);
        EXPECT_TRUE(world.play.m_lPictures.empty());
        EXPECT_TRUE(g_lPictureSurfaces.empty());
    }
    // Shown until the stage ends, a pausing picture does not hold the game: it stays.
    PlayWorld& world = Run({ Picture(1, 100, UNTIL_STAGE_END, 2, 1) });
    int holds = 0;
    world.play.fnOnHold = [&](cTestStagePlay&) { ++holds; };
    world.Frames(3);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(world.play.m_lPictures.size(), 1u);
}

// 専用bmp: each record loads as its picture and as its picture turned round cell by cell, the cells
// 32 pixels wide or, for a huge character, 32 times its size. A record whose file cannot be read
// is named in the debug log (when it is on) and leaves its surfaces blank; the records after it
// load.
TEST_P(PictureCommands, ExclusivePicturesTurnRoundByTheirCellsAndAMissingOneIsLogged)
{
    // The fixture does not save this table, so the test keeps its own copy and puts it back at the
    // end.
    cVector<cEdBmpCharaExc> saved = g_Database.m_vBmpCharaExc;
    ASSERT_TRUE(WriteBitmap24("exclusive.bmp", 64, 32, [](int x, int) { return x < 8 ? RED_RGB : BLUE_RGB; }));
    cVector<cEdBmpCharaExc>& records = g_Database.m_vBmpCharaExc;
    records.Reset(4);
    records[1].m_strPath = "exclusive.bmp";
    records[2].m_strPath = "missing.bmp";
    records[3].m_strPath = "exclusive.bmp";
    records[3].m_bHuge = 1;
    records[3].m_nHugeSize = 2;
    // The log is on just for the load, so that the message about the missing file is written, and
    // is off again before the file is read.
    SetECLog(1, "EC_Game.txt");
    LoadExclusiveBitmaps();
    SetECLog(0, "EC_Game.txt");
    // Records 1 to 3 have four surfaces each: record 1 starts at 0, record 2 at 4 and record 3 at
    // 8. The turned picture is the second of its four, hence surfaces 1 and 9 below.
    ASSERT_EQ(g_vExclusiveSurfaces.size(), 12u) << "the plain picture, the turned one and a copy of each";
    auto drawn = [&](int surface, int x) {
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        DDBltFast(&BackBuffer, 0, 0, 64, 32, &g_vExclusiveSurfaces[surface], 0, 0, DDBLT_OPAQUE);
        return ReadRGB(&BackBuffer, x, 4);
    };
    // Turning sends column x to 31 - x within a 32-pixel cell, so the red columns 0 to 7 land on
    // 24 to 31. Column 62 then comes from column 33 and is blue; turned as one 64-pixel cell it
    // comes from column 1 and is red. That column tells the two cell sizes apart.
    const struct {
        const char* name;
        int surface, x;
        DWORD rgb;
    } cases[] = {
        { "as drawn", 0, 2, RED_RGB },
        { "as drawn", 0, 30, BLUE_RGB },
        { "turned in cells of 32", 1, 2, BLUE_RGB },
        { "turned in cells of 32", 1, 30, RED_RGB },
        { "turned in cells of 32", 1, 62, BLUE_RGB },
        { "huge, turned in cells of 64", 9, 30, BLUE_RGB },
        { "huge, turned in cells of 64", 9, 62, RED_RGB },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.x);
        EXPECT_EQ(drawn(c.surface, c.x), c.rgb);
    }
    for (int i = 4; i < 8; ++i) EXPECT_EQ(g_vExclusiveSurfaces[i].nWidth, 0) << "the missing record's surface " << i;
    EXPECT_NE(ReadFileText("EC_Game.txt").find("専用bmp missing.bmp 読み込み失敗！"), std::string::npos);
    records = saved;
}

TEST_P(PictureCommands, APictureThatFollowsTheScreenKeepsItsPlaceWhileTheStageScrolls)
{
    for (int follow : { 0, 1 }) {
        SCOPED_TRACE(follow ? "follows the screen" : "moves with the stage");
        PlayWorld& world = Run({ Picture(1, 100, UNTIL_STAGE_END, 10, 0, follow) });
        world.Frame();
        cPicture& picture = world.play.m_lPictures.front();
        // Taken before the scroll moves, so x and y are the old screen place that both cases are
        // measured from.
        int x = ScreenX(picture.m_Spec.dX), y = ScreenY(picture.m_Spec.dY);
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        picture.Draw(&BackBuffer);
        // The scroll is moved directly, without running a frame, so the second draw alone has to
        // account for it. 40 pixels is more than the picture's width of 16, so the old and new
        // places do not overlap.
        world.play.m_ScrollX.m_dPos += 40;
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        picture.Draw(&BackBuffer);
        int shift = follow ? 0 : -40;
        EXPECT_EQ(ReadRGB(&BackBuffer, x + 2 + shift, y + 4), RED_RGB);
        EXPECT_EQ(ReadRGB(&BackBuffer, x + 12 + shift, y + 4), BLUE_RGB);
        // The place where the other kind of picture would now be must be empty.
        EXPECT_EQ(ReadRGB(&BackBuffer, x + 2 + (follow ? -40 : 0), y + 4), GREY_RGB);
    }
}

TEST_P(PictureCommands, ASpriteEffectShowsTheCellsOfItsFrames)
{
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        PlayWorld& world = Run({});
        // Measured from the current scroll, which puts the effect at (200, 300) on the screen
        // wherever the stage starts.
        double stageX = world.play.m_ScrollX.m_dPos + 200, stageY = world.play.m_ScrollY.m_dPos + 300;
        cEffect effect(1, stageX, stageY, 32 * scale, 16 * scale, 0);
        std::vector<DWORD> colours;
        int x = ScreenX(stageX), y = ScreenY(stageY);
        // Advance comes before each draw and returns true when the effect is over, so that last
        // step is not drawn.
        for (int frame = 0; frame < 12 && !effect.Advance(); ++frame) {
            DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
            effect.Draw(&BackBuffer);
            // The cells are of one colour, so equal corners show that a single cell fills the
            // scaled area; the grey pixel past the right edge shows that the next cell does not
            // spill over.
            EXPECT_EQ(ReadRGB(&BackBuffer, x + 32 * scale - 1, y + 16 * scale - 1),
                      ReadRGB(&BackBuffer, x, y)) << "the whole cell, scaled";
            EXPECT_EQ(ReadRGB(&BackBuffer, x + 32 * scale, y), GREY_RGB);
            colours.push_back(ReadRGB(&BackBuffer, x + 3, y + 3));
        }
        // Two cells of 6 frames make 12 steps. The first Advance is spent before anything is
        // drawn, leaving 5 red frames, then 6 blue, and the twelfth step ends the effect. The
        // resize keeps the 5 reds and fills up to 11 with blue.
        std::vector<DWORD> expected(5, RED_RGB);
        expected.resize(11, BLUE_RGB);
        EXPECT_EQ(colours, expected);
    }
}

// Runs each test above once per renderer, with the renderer's name as the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Renderers, PictureCommands, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });
