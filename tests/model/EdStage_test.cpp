/*
 * Checks a whole stage: its grids of blocks, characters and items, its palettes, its file format
 * in old and current versions, and the loading of stage files over an open stage. The fixture
 * registers the global stage, common palette and project options, which reading, writing and
 * normalising consult when they resolve references and inheritance. Small builders make placed
 * records, and another lays out the bytes of an old file. A typical test fills a stage, writes it
 * to bytes or a file, reads it into another stage and compares cells. Since the documents are
 * global, they are reset before and after a test.
 */
#include "model/EdStage.h"
#include "core/Path.h"
#include "model/EditorGlobals.h"
#include "model/StageFile.h"
#include "tests/model/RecordTesting.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// The editor's documents registered for the checks, reset after each test.
class StageTest : public ::testing::Test {
protected:
    // The member folder is constructed before this runs and destroyed after TearDown, so the files
    // made here and in the tests live within its lifetime. Registration precedes the resets, and
    // the report file has to exist for tests that read it back.
    void SetUp() override
    {
        CreateReport("Report_Test.txt");
        MakeFolders("data\\stg4");
        MakeFolders("data\\work");
        UseEditorDocuments();
        Stage.SetDefault();
        CommonPalette.SetDefault();
        PrjOption.SetDefault();
    }
    void TearDown() override
    {
        // The checks hold references to documents, so these are unregistered before the documents
        // are reset. Otherwise a later test in the same process could be checked against what this
        // one left.
        ClearCheckPalettes();
        SetCheckDatabase(nullptr);
        g_lpPrjOption = nullptr;
        Stage.SetDefault();
        CommonPalette.SetDefault();
        // An empty value removes the variable on Windows, so an answer set by one test does not
        // reach the next.
        _putenv("VORNELDA_BOX_ANSWER=");
    }
    TestFolder m_Folder;
};

cEdBlock Block(int graphic)
{
    // Graphic 0 marks an empty cell in all three grids, so Block(0) builds a record that counts as
    // nothing placed.
    cEdBlock block;
    block.m_nGraphic = (int16_t)graphic;
    return block;
}

cEdChara Chara(int graphic, int control)
{
    // Control 0 makes the character a player and other values do not, which is what CountPlayers
    // relies on.
    cEdChara chara;
    chara.m_nGraphic = (int16_t)graphic;
    chara.m_nControl = (uint8_t)control;
    return chara;
}

cEdItem Item(int graphic)
{
    cEdItem item;
    item.m_nGraphic = (int16_t)graphic;
    return item;
}

int CountPlayers(const cEdStage& stage)
{
    // Goes over the whole storage, including the cells between the width and the pitch, so a
    // player lost there would be counted too. The graphic is tested first because an empty cell
    // may also have control 0.
    return (int)std::count_if(stage.m_vChara.begin(), stage.m_vChara.end(),
                              [](const cEdChara& c) { return c.m_nGraphic != 0 && c.m_nControl == 0; });
}

// A stage file written by an older version, as that version laid out its head; palettes and
// cells empty.
ByteWriter OldStageBytes(int v, int width, int height, int level)
{
    // Entries give the first version that stores the field, its size and its value, and their
    // order is the file layout. The list has 98 entries in the current version; an older version
    // gets fewer, so inserting or moving one here changes what is read after it.
    std::vector<FieldValue> fields = {
        { 0, 4, (double)width }, { 0, 4, 0 }, { 0, 4, 0 }, { 0, 4, (double)height } };
    for (int i = 0; i < 16; ++i) fields.push_back({ 0, 4, i == 8 ? 60.0 : 0 });   // limits … auto speeds
    fields.push_back({ 0, 8, 0.5 });                                               // gravity
    for (double value : { (double)level, 0.0, 0.0 }) fields.push_back({ 0, 4, value });
    fields.push_back({ 166, 4, 0 });
    fields.push_back({ 199, 4, 1 });
    for (int i = 0; i < 3; ++i) fields.push_back({ 0, 4, 1 });
    fields.push_back({ 183, 4, 0 });
    fields.push_back({ 184, 4, 1 });
    fields.push_back({ 0, 4, 1 });
    fields.push_back({ 225, 4, 1 });
    fields.push_back({ 0, 4, 1 });
    fields.push_back({ 0, 4, 1 });
    for (int i = 0; i < 4; ++i) fields.push_back({ 200, 4, 8 });                   // rectangles against blocks
    fields.push_back({ 0, 4, 20 });                                                // player walking vs characters
    // Walking widths are 20 and 26 while the flying ones are 10, so a test can tell a stored
    // flying width from one copied from the walking width.
    fields.push_back({ 0, 4, 26 });
    fields.push_back({ 155, 4, 10 });
    fields.push_back({ 155, 4, 10 });
    for (int i = 0; i < 4; ++i) fields.push_back({ 0, 4, 6 });
    fields.push_back({ 200, 4, 1 });
    fields.push_back({ 200, 4, 1 });
    fields.push_back({ 155, 4, 1 });
    fields.push_back({ 155, 4, 1 });
    fields.push_back({ 200, 4, 2 });
    for (int i = 0; i < 3; ++i) fields.push_back({ 0, 4, 0 });
    fields.push_back({ 200, 4, 2 });
    for (int i = 0; i < 3; ++i) fields.push_back({ 0, 4, 0 });
    for (int i = 0; i < 4; ++i) fields.push_back({ 200, 4, 8 });
    fields.push_back({ 0, 4, 14 });
    fields.push_back({ 0, 4, 22 });
    fields.push_back({ 155, 4, 9 });
    fields.push_back({ 155, 4, 9 });
    fields.push_back({ 0, 4, 30 });
    fields.push_back({ 0, 4, 30 });
    for (int i = 0; i < 2; ++i) fields.push_back({ 200, 4, 0 });
    for (int i = 0; i < 2; ++i) fields.push_back({ 155, 4, 1 });
    // The sub-steps are stored as 16 on purpose of contrast: a file with level 13 must read back
    // as 3, which shows that the derived numbers come from the level and not from the file.
    for (int i = 0; i < 14; ++i) fields.push_back({ 0, 4, 16 });                   // item … sub-steps
    for (int i = 0; i < 5; ++i) fields.push_back({ 0, 8, 1 });
    for (int i = 0; i < 6; ++i) fields.push_back({ 0, 4, 0 });
    ByteWriter w;
    // The version stands once at the start, ahead of the field count that begins the base part.
    w.U32(v).Append(BasePart(fields, v, { "old" }));
    // The list of rankings has its own length in front. Files before 181 hold three, and the
    // upgrade adds the other two as 0.
    w.U32(v < 181 ? 3 : 5);
    for (int i = 0; i < (v < 181 ? 3 : 5); ++i) w.S32(1);
    // From 125 on an area has four side switches and four margins; before that it has one switch
    // and the margins. The closing 0 is the number of strings.
    for (int area = 0; area < 5; ++area) {
        if (v >= 125) w.U32(8).S32(1).S32(1).S32(1).S32(1).S32(2).S32(2).S32(2).S32(2).U32(0);
        else w.U32(5).S32(1).S32(2).S32(2).S32(2).S32(2).U32(0);
    }
    for (int list = 0; list < 8; ++list) w.U32(0);          // three palettes, three grids, layers, names
    if (v >= 173) w.U32(STAGE_TRAILER);
    return w;
}

} // namespace

TEST_F(StageTest, ANewStageAndItsCells)
{
    cEdStage stage;
    EXPECT_EQ(stage.m_nPitch, 32);
    // Two rows of pitch 32 plus column 3 give 2 * 32 + 3 = 67. The width of 20 plays no part in
    // the index.
    EXPECT_EQ(stage.CellIndex(3, 2), 67);
    EXPECT_EQ(stage.m_vBlock.size(), 32u * 15);
    EXPECT_EQ(stage.m_vPalChara.size(), 1u);
    EXPECT_FALSE(stage.HasPlayer());
    EXPECT_EQ(stage.FindPlayer().x, -1);
    // Index 20 exists in the storage, which has 480 cells, but belongs to no column. A bounds
    // check against the size of the grid alone would accept it.
    EXPECT_FALSE(stage.IsInside(20));                       // beyond the width in row 0
    EXPECT_TRUE(stage.IsInside(stage.CellIndex(19, 14)));
}

TEST_F(StageTest, AWrittenStageCountsItsCellsAndEndsWithTheTrailer)
{
    Stage.m_vBlock[Stage.CellIndex(3, 2)] = Block(5);
    std::vector<uint8_t> bytes = WriteRecordBytes(Stage);
    ASSERT_GE(bytes.size(), 8u);
    // The trailer is stored with its lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), std::vector<uint8_t>({ 0x15, 0xCD, 0x5B, 0x07 }));
    // Block sets no position; writing fills it in from the cell. The copy is therefore taken after
    // the write, or the search below would look for a record with other coordinates.
    cEdBlock written = Stage.m_vBlock[Stage.CellIndex(3, 2)];
    EXPECT_EQ(written.m_nX, 3);
    EXPECT_EQ(written.m_nY, 2);
    // A grid section is a count followed by pairs of cell index and record, so one block at column
    // 3 of row 2 appears as 1, 67 and its record.
    ByteWriter section;
    section.U32(1).U32(67).Append(WriteRecord(written));
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), section.Bytes().begin(), section.Bytes().end()), bytes.end());

    cEdStage back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_EQ(back.m_vBlock[67].m_nGraphic, 5);
    EXPECT_EQ(std::count_if(back.m_vBlock.begin(), back.m_vBlock.end(), [](const cEdBlock& b) { return b.m_nGraphic; }), 1);

    // Read again over a stage of the same size whose every cell is taken: only the file's cell is.
    for (size_t i = 0; i < back.m_vBlock.size(); ++i) {
        back.m_vBlock[i] = Block(7);
        back.m_vChara[i] = Chara(3, 1);
        // A condition on the character shows whether emptying a cell also clears the lists inside
        // the record and not just its graphic.
        back.m_vChara[i].m_vCondition.resize(1);
        back.m_vItem[i] = Item(2);
    }
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    auto placed = [](const auto& grid) {
        return std::count_if(grid.begin(), grid.end(), [](const auto& r) { return r.m_nGraphic != 0; });
    };
    EXPECT_EQ(placed(back.m_vBlock), 1);
    EXPECT_EQ(back.m_vBlock[67].m_nGraphic, 5);
    EXPECT_EQ(placed(back.m_vChara), 0);
    EXPECT_EQ(placed(back.m_vItem), 0);
    EXPECT_TRUE(back.m_vChara[67].m_vCondition.empty());
}

// A cell whose palette entry gives it a graphic of 0 (a hand-made palette file) is empty once it
// takes its inherited groups: it is neither counted nor written, and the stage reads back.
TEST_F(StageTest, ACellTakingNoGraphicFromItsEntryIsNotWritten)
{
    // Two entries are needed for parent number 1 to exist. The cell starts with graphic 4 and has
    // it replaced by the 0 of the entry.
    Stage.m_vPalBlock.resize(2);
    Stage.m_vPalBlock[1] = Block(0);
    cEdBlock cell = Block(4);
    cell.m_nParentPalette = PALETTE_STAGE;
    cell.m_nParentNo = 1;
    cell.m_bbInherit[2] = 1;                                // グラフィック
    Stage.m_vBlock[Stage.CellIndex(3, 2)] = cell;
    // This block comes after the emptied one in cell order, so a count that still included the
    // emptied cell would put the reader out of step before reaching the next section.
    Stage.m_vBlock[Stage.CellIndex(5, 2)] = Block(6);
    cEdStage back;
    ASSERT_TRUE(ReadRecordBytes(back, WriteRecordBytes(Stage)));
    EXPECT_EQ(back.m_vBlock[back.CellIndex(3, 2)].m_nGraphic, 0);
    EXPECT_EQ(back.m_vBlock[back.CellIndex(5, 2)].m_nGraphic, 6);
}

// Items are numbered from 0 in cell order: (1, 0), (5, 0), (2, 3), (4, 4) become 0, 1, 2, 3. The
// character at (2, 3) therefore refers to item 2.
TEST_F(StageTest, HeldItemsNameTheirPlaceInTheItemSection)
{
    Stage.m_vItem[Stage.CellIndex(1, 0)] = Item(1);
    Stage.m_vItem[Stage.CellIndex(5, 0)] = Item(1);
    Stage.m_vItem[Stage.CellIndex(2, 3)] = Item(1);         // the third item cell
    Stage.m_vItem[Stage.CellIndex(4, 4)] = Item(1);
    cEdChara holder = Chara(3, 1);
    holder.m_bTakeItem = 1;
    Stage.m_vChara[Stage.CellIndex(2, 3)] = holder;
    Stage.m_vChara[Stage.CellIndex(4, 4)] = Chara(3, 0);    // a player on an item holds nothing
    Stage.m_vChara[Stage.CellIndex(6, 6)] = holder;         // no item in its cell
    // Writing stores the item numbers in the characters of the stage itself, so the checks on
    // Stage are valid only after this call.
    std::vector<uint8_t> bytes = WriteRecordBytes(Stage);
    EXPECT_EQ(Stage.m_vChara[Stage.CellIndex(2, 3)].m_nHoldItem, 2);
    EXPECT_EQ(Stage.m_vChara[Stage.CellIndex(4, 4)].m_nHoldItem, -1);
    EXPECT_EQ(Stage.m_vChara[Stage.CellIndex(6, 6)].m_nHoldItem, -1);
    cEdStage back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_EQ(back.m_vChara[back.CellIndex(2, 3)].m_nHoldItem, 2);
}

TEST_F(StageTest, StageFilesOfEveryVersionRead)
{
    _putenv("VORNELDA_BOX_ANSWER=yes");
    // The versions sit on the sides of format changes, such as 172 and 173 for the trailer, 199
    // and 200 for the block rectangles, or 224 for the caption added in 225.
    struct Case { int version; } cases[] = { { 120 }, { 150 }, { 172 }, { 173 }, { 180 }, { 199 }, { 200 }, { 224 }, { 616 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        cEdStage stage;
        ASSERT_TRUE(ReadRecordBytes(stage, OldStageBytes(c.version, 25, 16, 13).Bytes()));
        EXPECT_EQ(stage.m_strName, "old");
        EXPECT_EQ(stage.m_nWidth, 25);
        EXPECT_EQ(stage.m_nPitch, 32);
        // Width 25 still fits the pitch of 32, so 16 rows need 32 * 16 cells.
        EXPECT_EQ(stage.m_vChara.size(), 32u * 16);
        EXPECT_DOUBLE_EQ(stage.m_dGravity, 0.5);
        EXPECT_EQ(stage.m_nSubSteps, 3);
        // Level 13 means 3 sub-steps, and the stored gravity of 0.5 is divided by their square, 9.
        EXPECT_DOUBLE_EQ(stage.m_dStepGravity, 0.5 / 9);
        EXPECT_EQ(stage.m_nPlayerFlyCharaW, c.version < 155 ? 20 : 10);
        EXPECT_EQ(stage.m_nPlayerWalkCharaPos, c.version < 155 ? 0 : 1);
        EXPECT_EQ(stage.m_nnRanking, c.version < 181 ? cVector<int32_t>({ 1, 1, 1, 0, 0 }) : cVector<int32_t>(5, 1));
        EXPECT_EQ(stage.m_bBgmLoop, c.version < 166 ? 1 : 0);
        EXPECT_EQ(stage.m_bStatusWindow, c.version < 183 ? 1 : 0);
        EXPECT_EQ(stage.m_bSkipClearWait, c.version < 184 ? 0 : 1);
        EXPECT_EQ(stage.m_bBgmKeep, c.version < 199 ? 0 : 1);
        EXPECT_EQ(stage.m_nEnemyFlyBlockH, c.version < 200 ? 30 : 8);
        EXPECT_EQ(stage.m_nPlayerBlockColor, c.version < 200 ? 5 : 2);
        EXPECT_EQ(stage.m_bReadyCaption, c.version < 225 ? 0 : 1);
        // Before 125 the right side is not in the file, so the default of a new item area, 0,
        // remains.
        EXPECT_EQ(stage.m_VanishArea[VANISH_ITEM].m_bRight, c.version < 125 ? 0 : 1);
        EXPECT_EQ(stage.m_vPalBlock.size(), 2u);             // short palettes are padded
        // The wheel direction is the editor's: opening a stage keeps it, unless the file is older
        // than the setting.
        ASSERT_TRUE(OldStageBytes(c.version, 25, 16, 13).SaveTo("data\\stg4\\old.stg4_616"));
        // Set to a value that neither default nor file is relied on to supply, so finding 1
        // afterwards means the load carried it over from the open stage.
        Stage.m_nWheel = 1;
        // The name ends in 616 in all cases, while the bytes start with the version of the case.
        // The expected result follows the bytes.
        ASSERT_EQ(LoadStageThreaded("data\\stg4\\old.stg4_616", 0, nullptr), 1);
        EXPECT_EQ(Stage.m_nWheel, c.version < 208 ? 0 : 1);
    }
}

TEST_F(StageTest, ATrailerOfAnyValueReadsAndOutOfRangeSettingsAreClamped)
{
    std::vector<uint8_t> wrongTrailer = OldStageBytes(173, 25, 16, 13).Bytes();
    // Only the value of the trailer is altered here. Its absence is another matter: a file cut
    // four bytes short is reported as damaged in a later test.
    wrongTrailer.back() = 0;
    cEdStage stage;
    EXPECT_TRUE(ReadRecordBytes(stage, wrongTrailer));

    // Width is held between 20 and 512, height between 15 and 512 and level between 1 and 19. The
    // last case lies just below the lower bounds.
    struct Case { int width, height, level, wantWidth, wantHeight, wantLevel; } cases[] = {
        { 5000, 3, 40, 512, 15, 19 }, { -7, 100000, 0, 20, 512, 1 }, { 19, 14, -5, 20, 15, 1 },
    };
    for (const Case& c : cases) {
        cEdStage big;
        ASSERT_TRUE(ReadRecordBytes(big, OldStageBytes(616, c.width, c.height, c.level).Bytes()));
        EXPECT_EQ(big.m_nWidth, c.wantWidth);
        EXPECT_EQ(big.m_nHeight, c.wantHeight);
        EXPECT_EQ(big.m_nHitLevel, c.wantLevel);
        // The grids must be sized from the corrected dimensions. With the raw width of 5000 or a
        // negative one the allocation would not match CellIndex.
        EXPECT_EQ(big.m_vBlock.size(), (size_t)big.m_nPitch * big.m_nHeight);
        EXPECT_EQ(big.m_nPixelWidth, c.wantWidth * 32);
    }
}

TEST_F(StageTest, CellsOutsideTheStageAndDamagedFiles)
{
    Stage.m_vBlock[Stage.CellIndex(1, 1)] = Block(2);
    std::vector<uint8_t> bytes = WriteRecordBytes(Stage);
    // Point the block's cell index past the grid (33 = column 1 … 21 of row 1 is beyond the width).
    ByteWriter marker;
    // The marker is the block section's count of 1 followed by cell 1 * 32 + 1 = 33.
    marker.U32(1).U32(33);
    auto at = std::search(bytes.begin(), bytes.end(), marker.Bytes().begin(), marker.Bytes().end());
    ASSERT_NE(at, bytes.end());
    std::vector<uint8_t> outside = bytes;
    // Gives 1468, well past the 480 cells of the grid.
    uint32_t bad = 20 + 32 * 14 + 1000;
    // Skips the four bytes of the count to overwrite the index alone, leaving the record after it
    // intact. The reader can thus step over the block, note it in the report and go on.
    memcpy(&outside[at - bytes.begin() + 4], &bad, 4);
    cEdStage stage;
    ASSERT_TRUE(ReadRecordBytes(stage, outside));
    EXPECT_TRUE(std::none_of(stage.m_vBlock.begin(), stage.m_vBlock.end(), [](const cEdBlock& b) { return b.m_nGraphic; }));
    EXPECT_NE(ReadFileText("Report_Test.txt").find("outside"), std::string::npos);

    // The cuts fall near the beginning, in the middle and exactly before the trailer, where only
    // the missing trailer can reveal the loss.
    for (size_t cut : { (size_t)10, bytes.size() / 2, bytes.size() - 4 }) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        ByteWriter().Append(part).SaveTo("data\\stg4\\cut.stg4_616");
        cEdStage damaged;
        FileLoad result;
        EXPECT_FALSE(damaged.LoadFromFile("data\\stg4\\cut.stg4_616", &result)) << cut;
        EXPECT_EQ(result, FileLoad::DAMAGED);
    }
}

TEST_F(StageTest, ResizingKeepsWhatTheAnchorsSayAndNeverLosesThePlayer)
{
    for (int anchor : { 0, 1 }) {
        SCOPED_TRACE(anchor);
        cEdStage stage;
        stage.m_vBlock[stage.CellIndex(2, 3)] = Block(7);
        stage.m_vItem[stage.CellIndex(19, 14)] = Item(4);
        ASSERT_EQ(stage.SetSize(25, 18, anchor, anchor), 1);
        EXPECT_EQ(stage.m_nPixelWidth, 800);
        // Anchor 1 holds on to the right and bottom edges, so growing from 20 to 25 columns and 15
        // to 18 rows moves the contents by 5 and 3. Anchor 0 leaves them in place.
        int shift = anchor ? 5 : 0, down = anchor ? 3 : 0;
        EXPECT_EQ(stage.m_vBlock[stage.CellIndex(2 + shift, 3 + down)].m_nGraphic, 7);
        EXPECT_EQ(stage.m_vItem[stage.CellIndex(19 + shift, 14 + down)].m_nGraphic, 4);
        // Looks at a column that the growth added: the first one with anchor 1, the last one with
        // anchor 0. It has to start empty.
        EXPECT_EQ(stage.m_vBlock[stage.CellIndex(anchor ? 0 : 24, 0)].m_nGraphic, 0);
    }
    struct Case { int anchorX; int playerX; POINT expected; } cases[] = {
        { 0, 25, { 0, 0 } },        // cut off on the right: copied to the first free cell
        { 1, 3, { 0, 0 } },         // cut off on the left by the anchor
        { 1, 20, { 10, 5 } },       // stays, moved with the kept part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        cEdStage stage;
        stage.SetSize(30, 15, 0, 0);
        stage.m_vChara[stage.CellIndex(c.playerX, 5)] = Chara(3, 0);
        // Ten columns are removed. With anchor 1 the kept ones move left by 10, so a player at 20
        // lands on 10, while one at 3 would land on -7 and has to be rescued.
        ASSERT_EQ(stage.SetSize(20, 15, c.anchorX, 0), 1);
        EXPECT_EQ(CountPlayers(stage), 1);
        POINT at = stage.FindPlayer();
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
    cEdStage stage;
    stage.m_nRightLimit = 19;
    // A height of 0 is refused with 0, and the stage keeps both its dimensions and its cells.
    EXPECT_EQ(stage.SetSize(20, 0, 0, 0), 0);
    EXPECT_EQ(stage.m_nHeight, 15);
    EXPECT_EQ(stage.m_vBlock.size(), 32u * 15);
}

TEST_F(StageTest, ExactlyOnePlayerIsKept)
{
    cEdStage stage;
    stage.PlaceChara(stage.CellIndex(4, 4), Chara(3, 0));
    // Occupies the first cell, so the displaced player below has to go to the next free one, (1,
    // 0).
    stage.SetCharaAt(0, 0, Chara(5, 1));
    stage.PlaceChara(stage.CellIndex(4, 4), Chara(6, 1));       // a computer character on the player
    EXPECT_EQ(CountPlayers(stage), 1);
    POINT moved = stage.FindPlayer();
    EXPECT_EQ(moved.x, 1);                                       // the first cell without a character
    EXPECT_EQ(moved.y, 0);
    EXPECT_EQ(stage.m_vChara[stage.CellIndex(4, 4)].m_nGraphic, 6);

    stage.SetCharaAt(10, 10, Chara(9, 0));                       // a second player replaces the first
    EXPECT_EQ(CountPlayers(stage), 1);
    EXPECT_EQ(stage.FindPlayer().x, 10);
    EXPECT_EQ(stage.m_vChara[stage.CellIndex(1, 0)].m_nGraphic, 0);

    // These are written straight into the grid, past the methods that keep a single player, to
    // give KeepOnePlayer four to choose from. The one at (10, 10) comes last and stays.
    for (int x : { 2, 7, 12 }) stage.m_vChara[stage.CellIndex(x, 1)] = Chara(3, 0);
    stage.KeepOnePlayer();
    EXPECT_EQ(CountPlayers(stage), 1);
    EXPECT_EQ(stage.FindPlayer().x, 10);                         // the last one in row-major order

    // A file with several players keeps one, and a stage saved with several writes one.
    for (int x : { 2, 7 }) Stage.m_vChara[Stage.CellIndex(x, 1)] = Chara(3, 0);
    cEdStage back;
    // Writing reduces the players in Stage itself as well, which the count on Stage below
    // confirms.
    ASSERT_TRUE(ReadRecordBytes(back, WriteRecordBytes(Stage)));
    EXPECT_EQ(CountPlayers(back), 1);
    EXPECT_EQ(CountPlayers(Stage), 1);

    g_lpPrjOption = nullptr;                                    // a plain copy, without inheritance
    cEdStage none;
    none.EnsurePlayer(Chara(4, 0), 1);
    EXPECT_TRUE(none.HasPlayer());
    // A stage that has a player is left alone, so the graphic stays 4 and does not become 8.
    none.EnsurePlayer(Chara(8, 0), 1);
    EXPECT_EQ(none.m_vChara[0].m_nGraphic, 4);
}

// A player put on a stage without one takes the project's inheritance for characters placed on a
// stage, its control excepted; a parent outside its palette leaves it inheriting nothing.
TEST_F(StageTest, APlayerPutOnAStageWithoutOneTakesTheProjectsPlacementInheritance)
{
    CommonPalette.m_vChara.resize(4);
    // The entry's control is 2, not a player's. If the control group were inherited too, the
    // character put on the stage would stop being the player.
    CommonPalette.m_vChara[3] = Chara(7, 2);
    PrjOption.m_nStagePlaceParent[ENTRY_CHARA] = PALETTE_COMMON;
    // Switches on all groups, so the one cleared afterwards for the control can only come from
    // EnsurePlayer.
    PrjOption.m_bbStagePlaceInherit[ENTRY_CHARA].Fill(1);
    struct Case { int parent; int palette, parentNo; bool inherits; };
    // The common palette has four entries, so parent 3 exists and parent 9 does not. In the second
    // case the character keeps its own graphic 4.
    const Case cases[] = {
        { 3, PALETTE_COMMON, 3, true },
        { 9, PALETTE_NONE, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        cEdStage stage;
        stage.EnsurePlayer(Chara(4, 0), c.parent);
        const cEdChara& player = stage.m_vChara[0];
        EXPECT_EQ(player.m_nGraphic, c.inherits ? 7 : 4);
        EXPECT_EQ(player.m_nControl, 0);
        EXPECT_TRUE(stage.HasPlayer());
        EXPECT_EQ(player.m_nParentPalette, c.palette);
        EXPECT_EQ(player.m_nParentNo, c.parentNo);
        ASSERT_GT(player.m_bbInherit.size(), 2u);
        EXPECT_EQ(player.m_bbInherit[0], c.inherits ? 1 : 0);
        EXPECT_EQ(player.m_bbInherit[1], 0);                     // its control is its own
        EXPECT_EQ(player.m_bbInherit[2], c.inherits ? 1 : 0);
    }
}

TEST_F(StageTest, NormalisingClampsLimitsAndGivesEntry1TheProjectDefaults)
{
    Stage.m_nLeftLimit = 5;
    Stage.m_nBottomLimit = 20;
    Stage.m_nHitLevel = 13;
    CommonPalette.m_vChara.resize(3);
    CommonPalette.m_vChara[1].m_strName = "共通";
    PrjOption.m_DefaultChara.m_strName = "既定";
    PrjOption.m_nNewParent[ENTRY_CHARA] = PALETTE_COMMON;
    PrjOption.m_bbNewInherit[ENTRY_CHARA].Fill(0);
    // Only the name is inherited. It must therefore read as the common entry's name and not as the
    // project default's, although the new entry starts from the default.
    PrjOption.m_bbNewInherit[ENTRY_CHARA][0] = 1;                // the name
    Stage.Normalize();
    EXPECT_EQ(Stage.m_nLeftLimit, 0);
    EXPECT_EQ(Stage.m_nBottomLimit, 14);
    EXPECT_EQ(Stage.m_nSubSteps, 3);
    // A new stage has just entry 0; normalising adds entry 1, filled from the project options.
    ASSERT_EQ(Stage.m_vPalChara.size(), 2u);
    EXPECT_EQ(Stage.m_vPalChara[1].m_nParentPalette, PALETTE_COMMON);
    EXPECT_EQ(Stage.m_vPalChara[1].m_nParentNo, 1);
    EXPECT_EQ(Stage.m_vPalChara[1].m_strName, "共通");
    EXPECT_EQ(Stage.m_vPalBlock.size(), 2u);
    EXPECT_EQ(Stage.m_vPalBlock[1].m_nGraphic, 1);               // the project's default block
}

// The editor's stage is registered for the checks while another stage is written and read, and
// while a palette file larger than its own is loaded into it: each keeps the references into the
// palette it is read into.
TEST_F(StageTest, AStageOrAPaletteFileChecksItsReferencesAgainstThePaletteItIsReadInto)
{
    // Makes sure the registered palette is too short for the references 8 and 9 used below. If it
    // were longer, a check against the wrong palette would pass unnoticed.
    ASSERT_LT(Stage.m_vPalBlock.size(), 9u);
    cEdStage big;
    big.SetSize(20, 15, 0, 0);
    big.m_vPalBlock.resize(10);
    big.m_vPalBlock[8] = Block(77);
    big.m_vPalBlock[9] = Block(5);
    big.m_vPalBlock[9].m_nParentPalette = PALETTE_STAGE;
    big.m_vPalBlock[9].m_nParentNo = 8;
    big.m_vBlock[big.CellIndex(2, 3)] = big.m_vPalBlock[9];
    // The cell was copied from entry 9 and so still names 8 as its parent. It is pointed at entry
    // 9 to give the file a reference of its own in the grid.
    big.m_vBlock[big.CellIndex(2, 3)].m_nParentNo = 9;
    ASSERT_TRUE(big.SaveToFile("data\\stg4\\big.stg4_616"));
    ASSERT_EQ(big.SavePalette("data\\big.plt4"), 1);

    // A failed ASSERT only leaves this lambda, which must return void for it; the test itself goes
    // on.
    auto expectParents = [](cEdStage& stage, bool bCell) {
        ASSERT_EQ(stage.m_vPalBlock.size(), 10u);
        EXPECT_EQ(stage.m_vPalBlock[9].m_nParentPalette, PALETTE_STAGE);
        EXPECT_EQ(stage.m_vPalBlock[9].m_nParentNo, 8);
        if (!bCell) return;
        EXPECT_EQ(stage.m_vBlock[stage.CellIndex(2, 3)].m_nParentPalette, PALETTE_STAGE);
        EXPECT_EQ(stage.m_vBlock[stage.CellIndex(2, 3)].m_nParentNo, 9);
    };
    cEdStage read;
    ASSERT_TRUE(read.LoadFromFile("data\\stg4\\big.stg4_616"));
    expectParents(read, true);
    // The palette being loaded holds the entries that its own references name, so the check has to
    // use the new list and not the shorter one it replaces.
    ASSERT_EQ(Stage.LoadPalette("data\\big.plt4", false), 1);
    expectParents(Stage, false);
    // The editor's stage is what the checks consult afterwards.
    EXPECT_EQ(GetPaletteList<cEdBlock>(PALETTE_STAGE), &Stage.m_vPalBlock);
}

TEST_F(StageTest, StagePaletteFilesAndSettingsCopies)
{
    Stage.m_vPalItem.resize(4);
    Stage.m_vPalItem[3].m_strName = "鍵";
    ASSERT_EQ(Stage.SavePalette("data\\a.plt4"), 1);
    std::vector<uint8_t> bytes = ReadFileBytes("data\\a.plt4");
    ASSERT_GE(bytes.size(), 4u);
    // The version is stored with its low byte first: 616 appears as 104 and 2, and 104 + 2 * 256 =
    // 616.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 616);
    cEdStage other;
    ASSERT_EQ(other.LoadPalette("data\\a.plt4", false), 1);
    ASSERT_EQ(other.m_vPalItem.size(), 4u);
    EXPECT_EQ(other.m_vPalItem[3].m_strName, "鍵");
    // Read with carriage returns removed, as the game reads its texts.
    Stage.m_vPalItem[3].m_strName = "鍵\r\nの束";
    ASSERT_EQ(Stage.SavePalette("data\\a.plt4"), 1);
    for (bool strip : { false, true }) {
        ASSERT_EQ(other.LoadPalette("data\\a.plt4", strip), 1);
        EXPECT_EQ(other.m_vPalItem[3].m_strName, strip ? "鍵\nの束" : "鍵\r\nの束");
    }
    EXPECT_EQ(other.LoadPalette("data\\missing.plt4", false), 0);
    // The file ends after two numbers, so loading fails, and the four items loaded before must
    // still be there.
    ByteWriter().U32(616).U32(99).SaveTo("data\\bad.plt4");
    EXPECT_EQ(other.LoadPalette("data\\bad.plt4", false), 0);
    EXPECT_EQ(other.m_vPalItem.size(), 4u);

    cEdStage source;
    source.SetSize(40, 20, 0, 0);
    source.m_strName = "元";
    source.m_nTimeLimit = 77;
    source.m_vBlock[5] = Block(3);
    other.m_vBlock[1] = Block(2);
    // Takes over the settings and the size but no cells: neither the block in source nor the one
    // already in other is left. The grids are resized to match the new width and height, and the
    // item palette is emptied.
    other.CopySettings(source, true);
    EXPECT_EQ(other.m_strName, "元");
    EXPECT_EQ(other.m_nTimeLimit, 77);
    EXPECT_EQ(other.m_nWidth, 40);
    EXPECT_EQ(other.m_vBlock.size(), (size_t)other.CellCount());
    EXPECT_TRUE(std::none_of(other.m_vBlock.begin(), other.m_vBlock.end(), [](const cEdBlock& b) { return b.m_nGraphic; }));
    EXPECT_TRUE(other.m_vPalItem.empty());
}

TEST_F(StageTest, AStageIsLoadedOnTheWorkerAndRepairedFirst)
{
    _putenv("VORNELDA_BOX_ANSWER=yes");
    Stage.m_strName = "前";
    Stage.m_vBlock[3] = Block(4);
    ASSERT_TRUE(Stage.SaveToFile("data\\stg4\\s.stg4_500"));
    ASSERT_TRUE(Stage.SaveToFile("data\\stg4\\s.stg4_616"));
    // Clears the open stage, so that what is checked after loading can only come from the file.
    Stage.SetDefault();
    cEdStage target;
    target.m_vBlock[0] = Block(1);
    // The asterisks stand for the version, and the newest file is chosen, 616 over 500. The
    // optional target receives the settings of the loaded stage without its cells, so its own
    // block disappears.
    EXPECT_EQ(LoadStageThreaded("data\\stg4\\s.stg4_***", 1, &target), 1);
    EXPECT_EQ(Stage.m_strPath, "data\\stg4\\s.stg4_616");
    EXPECT_EQ(Stage.m_vBlock[3].m_nGraphic, 4);
    EXPECT_EQ(target.m_strName, "前");
    EXPECT_EQ(target.m_vBlock[0].m_nGraphic, 0);

    // An interrupted save: the file lacks its end, the whole backup is put back before loading.
    std::vector<uint8_t> whole = ReadFileBytes("data\\stg4\\s.stg4_616");
    ByteWriter().Append(whole).SaveTo("data\\work\\s.stg4_616");
    // Ten bytes are missing, more than the trailer, so the file cannot pass as complete and the
    // backup of the same name is used.
    ByteWriter().Append(std::vector<uint8_t>(whole.begin(), whole.end() - 10)).SaveTo("data\\stg4\\s.stg4_616");
    Stage.SetDefault();
    EXPECT_EQ(LoadStageThreaded("data\\stg4\\s.stg4_616", 0, nullptr), 1);
    EXPECT_EQ(Stage.m_vBlock[3].m_nGraphic, 4);
    EXPECT_EQ(ReadFileBytes("data\\stg4\\s.stg4_616"), whole);

    // A failed load returns 0 and writes the path to the report.
    EXPECT_EQ(LoadStageThreaded("data\\stg4\\none.stg4_616", 0, nullptr), 0);
    EXPECT_NE(ReadFileText("Report_Test.txt").find("ステージファイル data\\stg4\\none.stg4_616 の読み込みに失敗しました！"),
              std::string::npos);
    EXPECT_EQ(LoadStageThreaded("data\\stg4\\none.stg4_***", 1, nullptr), 0);

    // The overwrite of the current version drops its backup in data\work\ once the new file is whole.
    Stage.m_vBlock[4] = Block(9);
    ASSERT_TRUE(SaveStageOverwriting(Stage, "data\\stg4\\s.stg4_616"));
    EXPECT_FALSE(FileExists("data\\work\\s.stg4_616"));
    EXPECT_TRUE(HasStageTrailer("data\\stg4\\s.stg4_616"));

    // A save interrupted between moving the old file aside and writing the new one leaves only the
    // backup: it is found and repaired when the newest is asked for.
    ByteWriter().Append(whole).SaveTo("data\\work\\s.stg4_616");
    DeleteFileA("data\\stg4\\s.stg4_616");
    // This older file would match the pattern too. With both gone, the backup is all that the
    // search can find.
    DeleteFileA("data\\stg4\\s.stg4_500");
    Stage.SetDefault();
    EXPECT_EQ(LoadStageThreaded("data\\stg4\\s.stg4_***", 1, nullptr), 1);
    EXPECT_EQ(Stage.m_vBlock[3].m_nGraphic, 4);
    EXPECT_EQ(ReadFileBytes("data\\stg4\\s.stg4_616"), whole);
}

// Each open reads into the stage that the open before it set aside: whatever that one held, larger
// or smaller, the stage opened is the file's alone, as read into a new stage, with a new stage's
// settings where the file gives none (a file of an older version after stages whose settings are
// not a new stage's). A file that cannot be read whole leaves the open stage.
TEST_F(StageTest, EachOpenReadsIntoTheStageSetAsideAndHoldsTheFileAlone)
{
    _putenv("VORNELDA_BOX_ANSWER=yes");
    struct File {
        const char* path;
        // The first file is much larger and densely filled, the second small and sparse, so
        // reading one over the other exposes both leftover cells and wrong grid sizes.
        int         width, height, filled;  // rows from the top with a block, a character and an item in each cell
    } files[] = { { "data\\stg4\\a.stg4_616", 120, 50, 50 }, { "data\\stg4\\b.stg4_616", 24, 14, 2 } };
    for (const File& f : files) {
        cEdStage stage;
        ASSERT_EQ(stage.SetSize(f.width, f.height, 0, 0), 1);
        stage.m_strName = f.path;
        for (int y = 0; y < f.filled; ++y)
            for (int x = 0; x < f.width; ++x) {
                stage.m_vBlock[stage.CellIndex(x, y)] = Block(1 + x % 3);
                stage.m_vChara[stage.CellIndex(x, y)] = Chara(2, 1);
                stage.m_vItem[stage.CellIndex(x, y)] = Item(1);
            }
        // Gives the file one player in the bottom left corner; in the fully filled stage it
        // replaces the character there.
        stage.m_vChara[stage.CellIndex(0, f.height - 1)] = Chara(1, 0);
        // Sides of the vanish areas that an older version's file does not hold.
        for (cEdVanishArea& area : stage.m_VanishArea) area.m_bRight = area.m_bTop = area.m_bBottom = 1;
        ASSERT_TRUE(stage.SaveToFile(f.path));
    }
    const char* const old = "data\\stg4\\old.stg4_616";
    ASSERT_TRUE(OldStageBytes(120, 25, 16, 13).SaveTo(old));
    // Reads the file into a fresh stage and returns its bytes as the reference. EXPECT is used
    // because ASSERT cannot leave a lambda that returns a value.
    auto asRead = [](const char* path) {
        cEdStage fresh;
        EXPECT_TRUE(fresh.LoadFromFile(path));
        return WriteRecordBytes(fresh);
    };
    // Two stages alternate as storage, so a file lands on what was opened two steps earlier. The
    // third open reads the old file over the large stage, the fifth reads the large one over the
    // old, and the last reads the small one over the large.
    for (const char* path : { files[0].path, files[1].path, old, files[1].path, files[0].path, old, files[1].path }) {
        SCOPED_TRACE(path);
        ASSERT_EQ(LoadStageThreaded(path, 0, nullptr), 1);
        // Comparing pointers is enough here, since the list holds the pointer old itself.
        EXPECT_EQ(Stage.m_strName, path == old ? "old" : path);
        EXPECT_EQ(WriteRecordBytes(Stage), asRead(path));
    }

    std::vector<uint8_t> open = WriteRecordBytes(Stage);
    std::vector<uint8_t> whole = ReadFileBytes(files[0].path);
    // Two thirds of the file break off inside it, so the read fails after part of the set-aside
    // stage may already have been filled. The open stage must not change by a byte.
    ByteWriter().Append(std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() * 2 / 3))
        .SaveTo("data\\stg4\\cut.stg4_616");
    EXPECT_EQ(LoadStageThreaded("data\\stg4\\cut.stg4_616", 0, nullptr), 0);
    EXPECT_EQ(WriteRecordBytes(Stage), open);
    // Opens a good file after the failure, to show that nothing of the partial read shows up in
    // the next stage.
    ASSERT_EQ(LoadStageThreaded(files[0].path, 0, nullptr), 1);
    EXPECT_EQ(WriteRecordBytes(Stage), asRead(files[0].path));
}

TEST_F(StageTest, ALargeStageIsSavedAsItsBytesInCellOrderAndEachRecordTakesItsGroupsFromThePaletteWhenLoaded)
{
    // Large enough that the placed records are encoded and completed on several threads at once,
    // in pieces of cells that fill several of the file writer's buffers.
    const int WIDTH = 160, HEIGHT = 100, ENTRIES = 40;
    ASSERT_EQ(Stage.SetSize(WIDTH, HEIGHT, 0, 0), 1);
    // Names vary from 0 to 22 added letters, so records differ in length and a misplaced offset
    // cannot go unnoticed.
    auto name = [](const char* prefix, int n) { return std::string(prefix) + std::string((size_t)n % 23, 'a'); };
    // The prefix, base hp and number of key conditions mark one filling of the palette; entry n
    // gets hp + n. A second call with other arguments makes the two fillings distinguishable.
    auto fillPalette = [&](const char* prefix, int hp, size_t keys) {
        CommonPalette.m_vBlock.resize(ENTRIES);
        CommonPalette.m_vChara.resize(ENTRIES);
        CommonPalette.m_vItem.resize(ENTRIES);
        for (int n = 1; n < ENTRIES; ++n) {
            CommonPalette.m_vBlock[n].m_strName = name(prefix, n);
            CommonPalette.m_vItem[n].m_strName = name(prefix, n + 1);
            cEdChara& chara = CommonPalette.m_vChara[n];
            chara.m_strName = name(prefix, n + 2);
            chara.m_nHP = hp + n;
            chara.m_vFlow.resize(1);
            chara.m_vFlow[0].m_vKeyCond.resize(keys);
        }
    };
    fillPalette("前", 100, 1);
    // Yields 1 to 39, so the entry 0 that fillPalette skips is never a parent.
    auto entry = [&](int x, int y) { return (x + y * 7) % (ENTRIES - 1) + 1; };
    // About three cells in four inherit a given group. Cell (0, 0) does not inherit group 0, since
    // 0 % 4 is 0, but does inherit group 23, since 23 % 4 is 3.
    auto inherits = [](int x, int y, int group) { return (x * 3 + y + group) % 4 != 0; };
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            int cell = Stage.CellIndex(x, y);
            cEdBlock block = Block(1 + x % 5);
            block.m_strName = "自分";
            // Sets the parent with all groups off; single groups are then switched on, so a record
            // mixes its own values with inherited ones.
            SetDefInherit(block, PALETTE_COMMON, entry(x, y), cVector<uint8_t>(BLOCK_INHERIT_COUNT, 0));
            block.m_bbInherit[0] = inherits(x, y, 0);
            Stage.m_vBlock[cell] = block;
            cEdChara chara = Chara(1 + y % 7, 1);
            chara.m_strName = "自分";
            chara.m_nHP = 7;
            SetDefInherit(chara, PALETTE_COMMON, entry(x, y), cVector<uint8_t>(CHARA_INHERIT_COUNT, 0));
            chara.m_bbInherit[0] = inherits(x, y, 0);
            chara.m_bbInherit[23] = inherits(x, y, 23);             // hp
            chara.m_bbInherit[CHARA_INHERIT_FLOWS] = inherits(x, y, CHARA_INHERIT_FLOWS);
            Stage.m_vChara[cell] = chara;
            // Has to stay behind the block and the character, which are placed in all cells.
            if ((x + y) % 3 == 0) continue;                         // some cells without an item
            cEdItem item = Item(2);
            item.m_strName = "自分";
            SetDefInherit(item, PALETTE_COMMON, entry(x, y), cVector<uint8_t>(ITEM_INHERIT_COUNT, 0));
            item.m_bbInherit[0] = inherits(x, y, 0);
            Stage.m_vItem[cell] = item;
        }
    ASSERT_TRUE(Stage.SaveToFile("data\\stg4\\large.stg4_616"));
    // Serves as the reference for the file written in pieces: the order and content of the records
    // must be the same however the work was divided.
    std::vector<uint8_t> bytes = WriteRecordBytes(Stage);           // one record at a time
    EXPECT_GT(bytes.size(), 2u << 20);
    EXPECT_TRUE(ReadFileBytes("data\\stg4\\large.stg4_616") == bytes);
    // Changes the palette after saving. Inherited groups must now show the new names, 200 + n hp
    // and two key conditions, while a record still carrying the palette as it was at saving would
    // fail.
    fillPalette("後", 200, 2);                                       // what the load finds
    cEdStage back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    ASSERT_EQ(back.m_nWidth, WIDTH);
    int mismatches = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            int cell = back.CellIndex(x, y), n = entry(x, y);
            const cEdBlock& block = back.m_vBlock[cell];
            const cEdChara& chara = back.m_vChara[cell];
            const cEdItem& item = back.m_vItem[cell];
            // The expected values repeat the offsets of fillPalette: the character takes the name
            // made from n + 2 and the item the one from n + 1. Groups that are not inherited keep
            // the cell's own name, 7 hp and no flow.
            bool ok = block.m_nGraphic == 1 + x % 5 && block.m_strName == (inherits(x, y, 0) ? name("後", n) : "自分") &&
                      chara.m_nGraphic == 1 + y % 7 && chara.m_nParentNo == n &&
                      chara.m_strName == (inherits(x, y, 0) ? name("後", n + 2) : "自分") &&
                      chara.m_nHP == (inherits(x, y, 23) ? 200 + n : 7) &&
                      chara.m_vFlow.size() == (inherits(x, y, CHARA_INHERIT_FLOWS) ? 1u : 0u) &&
                      (chara.m_vFlow.empty() || chara.m_vFlow[0].m_vKeyCond.size() == 2) &&
                      ((x + y) % 3 == 0 ? item.m_nGraphic == 0
                                        : item.m_strName == (inherits(x, y, 0) ? name("後", n + 1) : "自分"));
            // Counts all wrong cells but prints only the first five, as one mistake could affect
            // 16000 of them.
            if (!ok && ++mismatches <= 5) ADD_FAILURE() << "cell " << x << ", " << y;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(std::count_if(back.m_vItem.begin(), back.m_vItem.end(), [](const cEdItem& i) { return i.m_nGraphic; }),
              std::count_if(Stage.m_vItem.begin(), Stage.m_vItem.end(), [](const cEdItem& i) { return i.m_nGraphic; }));
}

TEST_F(StageTest, ACellNamedTwiceHoldsTheLaterRecord)
{
    Stage.m_vBlock[Stage.CellIndex(3, 2)] = Block(5);
    Stage.m_vBlock[Stage.CellIndex(4, 2)] = Block(6);
    std::vector<uint8_t> bytes = WriteRecordBytes(Stage);
    // The two blocks are neighbours in a row, so their indices are 67 and 68.
    uint32_t first = (uint32_t)Stage.CellIndex(3, 2), next = first + 1;
    ByteWriter section;
    section.U32(2).U32(first);
    auto at = std::search(bytes.begin(), bytes.end(), section.Bytes().begin(), section.Bytes().end());
    ASSERT_NE(at, bytes.end());
    // Steps over the count and first index, eight bytes, and the first record to reach the second
    // index. The record's length is taken after the stage was written, so its position is already
    // filled in.
    size_t second = (size_t)(at - bytes.begin()) + 8 + WriteRecord(Stage.m_vBlock[first]).size();
    ASSERT_LE(second + 4, bytes.size());
    // Confirms that the offset really points at index 68 before it is overwritten.
    ASSERT_EQ(memcmp(&bytes[second], &next, 4), 0);
    memcpy(&bytes[second], &first, 4);
    cEdStage back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    // The second record was written for column 4, but the index in front of it decides where it
    // goes.
    EXPECT_EQ(back.m_vBlock[first].m_nGraphic, 6);
    EXPECT_EQ(std::count_if(back.m_vBlock.begin(), back.m_vBlock.end(), [](const cEdBlock& b) { return b.m_nGraphic; }), 1);
}

// A stage read over another, of its size or not, keeps none of the cells the file does not name
// (the cells read over keep their storage, and are emptied), and every cell is checked as the
// normalisation checks it, against the palettes as they are at the read.
TEST_F(StageTest, AStageReadOverAnotherHoldsOnlyItsCellsEachChecked)
{
    const int WIDTH = 64, HEIGHT = 40;
    ASSERT_EQ(Stage.SetSize(WIDTH, HEIGHT, 0, 0), 1);
    CommonPalette.m_vItem.resize(10);
    cEdBlock giver = Block(4);
    giver.m_nItemPalette = PALETTE_COMMON;
    giver.m_nItemIndex = 8;
    Stage.m_vBlock[Stage.CellIndex(3, 2)] = giver;
    Stage.m_vChara[Stage.CellIndex(5, 5)] = Chara(2, 0);
    // Written while the common palette still has item 8, so the bytes contain a valid reference
    // that only becomes wrong at reading.
    std::vector<uint8_t> one = WriteRecordBytes(Stage);
    struct Case {
        const char* name;
        int         width, height;      // of the stage read over, every cell placed
    } cases[] = { { "of its size", WIDTH, HEIGHT }, { "larger", 200, 60 }, { "smaller", 20, 12 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdStage full;
        ASSERT_EQ(full.SetSize(c.width, c.height, 0, 0), 1);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                full.m_vBlock[full.CellIndex(x, y)] = Block(1);
                full.m_vChara[full.CellIndex(x, y)] = Chara(3, 1);
                full.m_vItem[full.CellIndex(x, y)] = Item(2);
            }
        // The previous round left five entries; the palette is restored so that all rounds begin
        // alike.
        CommonPalette.m_vItem.resize(10);
        std::vector<uint8_t> many = WriteRecordBytes(full);
        CommonPalette.m_vItem.resize(5);                        // the item the block gives is gone
        cEdStage back;
        // Fills the cells of back through a real read first, so that the second read meets used
        // storage as it would when a stage is opened over another.
        ASSERT_TRUE(ReadRecordBytes(back, many));
        ASSERT_TRUE(ReadRecordBytes(back, one));
        auto placed = [](const auto& grid) {
            return std::count_if(grid.begin(), grid.end(), [](const auto& record) { return record.m_nGraphic != 0; });
        };
        EXPECT_EQ(back.m_vBlock.size(), (size_t)back.CellCount());
        EXPECT_EQ(placed(back.m_vBlock), 1);
        EXPECT_EQ(placed(back.m_vChara), 1);
        EXPECT_EQ(placed(back.m_vItem), 0);
        const cEdBlock& block = back.m_vBlock[back.CellIndex(3, 2)];
        EXPECT_EQ(block.m_nGraphic, 4);
        // Index 8 no longer exists among five items, so both the palette and the index are reset
        // together.
        EXPECT_EQ(block.m_nItemPalette, PALETTE_NONE);
        EXPECT_EQ(block.m_nItemIndex, 0);
        EXPECT_EQ(back.m_vBlock[back.CellIndex(0, 7)].m_nBlockType, 0);    // an emptied cell, checked
        EXPECT_TRUE(back.HasPlayer());
    }
}
