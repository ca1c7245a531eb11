// The sample's palette and stages: what a player needs to play them (a hero on solid ground, a
// goal, behaviour that survives the records' own writers and readers).
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/StageContent.h"
#include "model/CommandTable.h"
#include "model/ProjectRefs.h"
#include <gtest/gtest.h>
#include <map>

namespace {

// Checks the sample's palette lists and stages in memory, before they become files. The fixture
// fills a database, registers it with the record checks and then builds the palette, from which
// the stage test makes its stages. RoundTrip writes a record, reads it into a fresh one and
// expects no bytes left over, so a writer and reader that disagree on length fail even when the
// fields match.
template<class T>
T RoundTrip(T record)
{
    cDataStream out;
    out.SetVersion(DATA_VERSION);
    record.Write(out);
    cDataStream in(out.Bytes());
    in.SetVersion(DATA_VERSION);
    T back;
    EXPECT_TRUE(back.Read(in));
    EXPECT_EQ(in.Remaining(), 0u);
    return back;
}

class SampleContent : public testing::Test {
protected:
    void SetUp() override
    {
        FillSampleDatabase(m_Database);
        SetCheckDatabase(&m_Database);
        m_Palette = MakeSamplePaletteLists();
    }
    // Unregisters the database while it still exists; the checks hold a pointer to a member that
    // is destroyed with the fixture.
    void TearDown() override { SetCheckDatabase(nullptr); }

    cEdDatabase        m_Database;
    SamplePaletteLists m_Palette;
};

}  // namespace

TEST_F(SampleContent, PaletteListsMatchTheirIndexes)
{
    EXPECT_EQ(m_Palette.vBlock.size(), (size_t)BLK_COUNT);
    EXPECT_EQ(m_Palette.vChara.size(), (size_t)CHR_COUNT);
    EXPECT_EQ(m_Palette.vItem.size(), (size_t)ITM_COUNT);
    EXPECT_EQ(m_Palette.vBlock[BLK_BLANK].m_nGraphic, 0) << "entry 0 is the blank entry";
    EXPECT_EQ(m_Palette.vChara[CHR_HERO].m_nControl, 0) << "the hero is played";
    for (size_t i = 2; i < m_Palette.vChara.size(); ++i) {
        if (i != CHR_HERO) {
            EXPECT_EQ(m_Palette.vChara[i].m_nControl, 1) << m_Palette.vChara[i].m_strName;
        }
    }
}

TEST_F(SampleContent, BehaviourSurvivesTheRecordsOwnWriterAndReader)
{
    for (const cEdChara& chara : m_Palette.vChara) {
        SCOPED_TRACE(chara.m_strName);
        cEdChara back = RoundTrip(chara);
        EXPECT_TRUE(back == chara);
        // A command must come back with as many parameters as the command table gives for its set
        // and kind.
        for (const cEdFlow& flow : back.m_vFlow)
            for (const cEdCommand& command : flow.m_vCommand)
                EXPECT_EQ(command.m_vParam.size(), (size_t)GetCommandRow(command.m_nSet, command.m_nKind).nParams);
    }
    for (const cEdItem& item : m_Palette.vItem) EXPECT_TRUE(RoundTrip(item) == item) << item.m_strName;
    for (const cEdBlock& block : m_Palette.vBlock) EXPECT_TRUE(RoundTrip(block) == block) << block.m_strName;
    // The hero moves both ways, jumps, shoots and swings a sword.
    const cEdChara& hero = m_Palette.vChara[CHR_HERO];
    // Counts the hero's commands by kind over all flows; a kind that does not occur reads as 0, so
    // the expectations below fail cleanly.
    std::map<int, int> kinds;
    for (const cEdFlow& flow : hero.m_vFlow)
        for (const cEdCommand& command : flow.m_vCommand) ++kinds[command.m_nKind];
    EXPECT_EQ(kinds[CMD_MOVE_STRAIGHT], 2);
    EXPECT_EQ(kinds[CMD_JUMP], 1);
    EXPECT_EQ(kinds[CMD_SHOT], 1);
    EXPECT_EQ(kinds[CMD_SWORD], 1);
}

TEST_F(SampleContent, EveryStageHasOneHeroOnSolidGroundAndAGoal)
{
    std::string error;
    ASSERT_TRUE(CheckStageMaps(error)) << error;
    std::vector<SampleStage> stages = MakeSampleStages(m_Palette);
    ASSERT_EQ(stages.size(), (size_t)SAMPLE_STAGE_COUNT);
    for (const SampleStage& stage : stages) {
        SCOPED_TRACE(stage.strName);
        EXPECT_GE(stage.nWidth, 20);
        EXPECT_EQ(stage.nHeight, 15);
        // Blocks by cell, pointing into the stage's own list; of two blocks in one cell the later
        // one is kept.
        std::map<std::pair<int, int>, const cEdBlock*> cells;
        for (const cEdBlock& b : stage.vBlocks) {
            EXPECT_TRUE(b.m_nX >= 0 && b.m_nX < stage.nWidth && b.m_nY >= 0 && b.m_nY < stage.nHeight);
            EXPECT_EQ(b.m_nParentPalette, 1);
            cells[{ b.m_nX, b.m_nY }] = &b;
        }
        int heroes = 0;
        for (const cEdChara& c : stage.vCharas) {
            if (c.m_nControl != 0) continue;
            ++heroes;
            // Rows count downwards, so y + 1 is the cell under the hero. A hero in the bottom row,
            // 14, would need a block in row 15, which the range check above rules out.
            auto below = cells.find({ c.m_nX, c.m_nY + 1 });
            // Has to stop the test, as the next line dereferences the iterator.
            ASSERT_NE(below, cells.end()) << "nothing under the hero";
            EXPECT_EQ(below->second->m_nBlockType, 1) << "the hero stands on a solid block";
            EXPECT_EQ(cells.count({ c.m_nX, c.m_nY }), 0u) << "the hero's own cell is free";
        }
        EXPECT_EQ(heroes, 1);
        int goals = 0;
        // A goal is recognised by the palette entry it was placed from, not by its name or
        // picture.
        for (const cEdItem& i : stage.vItems) goals += i.m_nParentNo == ITM_GOAL;
        EXPECT_EQ(goals, 1);
    }
}
