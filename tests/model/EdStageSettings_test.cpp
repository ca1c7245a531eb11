/*
 * Checks the settings of a stage apart from its cells: the physics numbers derived from the hit
 * level, the defaults, the byte layout of the head, and the repairs made after reading. Most tests
 * set members directly and call one method, while the layout test goes through a small subclass
 * that joins the head and tail parts. Reading takes place first and the upgrade by version
 * follows, because the upgrade fills or corrects members that the stored bytes left unset or out
 * of bounds.
 */
#include "model/EdStageSettings.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

namespace {

// The settings parts alone, read and written the way the stage file does around its palette.
struct cHeadOnly : cEdStageSettings {
    bool Read(cDataStream& s) override
    {
        // The upgrade runs only when both parts were read whole; a short stream leaves the
        // settings without it and reports failure.
        if (!ReadHead(s) || !ReadTail(s)) return false;
        UpgradeSettings(s.GetVersion());
        return true;
    }
    bool Write(cDataStream& s) override
    {
        WriteHead(s);
        WriteTail(s);
        return true;
    }
};

} // namespace

TEST(EdStageSettings, PhysicsFollowTheHitLevel)
{
    // Level 13 gives 3 sub-steps: the limit of 60 is split into 20 a step, gravity 0.4 is divided
    // by 3 * 3, and eight times the sub-steps is 24. The integer m_nSpeedLimit is 6 * 3 = 18 there
    // and does not follow the limit of 60.
    struct Case { int level; int subSteps; double speedLimit; double stepSpeed; double stepGravity; int eight; } cases[] = {
        { 10, 10, 60.0, 6.0, 0.4 / 100, 80 },
        { 13, 3, 60.0, 20.0, 0.4 / 9, 24 },
        { 20, 20, 120.0, 6.0, 0.4 / 400, 160 },
        { 1, 1, 6.0, 6.0, 0.4, 8 },
        { 0, 1, 6.0, 6.0, 0.4, 8 },             // never zero sub-steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        cEdStageSettings stage;
        stage.SetHitLevel(c.level);
        EXPECT_EQ(stage.m_nHitLevel, c.level);
        EXPECT_EQ(stage.m_nSubSteps, c.subSteps);
        EXPECT_DOUBLE_EQ(stage.m_dSubSteps2, (double)c.subSteps * c.subSteps);
        EXPECT_DOUBLE_EQ(stage.m_dSpeedLimit, c.speedLimit);
        EXPECT_DOUBLE_EQ(stage.m_dStepSpeedLimit, c.stepSpeed);
        EXPECT_DOUBLE_EQ(stage.m_dStepGravity, c.stepGravity);
        EXPECT_EQ(stage.m_nSubSteps8, c.eight);
        EXPECT_EQ(stage.m_nSpeedLimit, 6 * c.subSteps);
    }
}

TEST(EdStageSettings, ANewStageHasItsDefaults)
{
    cEdStageSettings stage;
    EXPECT_EQ(stage.m_nWidth, 20);
    // Rows are stored with a power-of-two pitch, 1 << 5 = 32, so a 20-wide stage has 12 unused
    // cells at the end of a row.
    EXPECT_EQ(stage.m_nPitch, 32);
    EXPECT_EQ(stage.m_nShift, 5);
    EXPECT_EQ(stage.m_nPixelHeight, 480);
    ASSERT_EQ(stage.m_vBgLayer.size(), 1u);
    EXPECT_EQ(stage.m_vBgLayer[0].m_bUseColor, 1);
    EXPECT_EQ(stage.m_vBgLayer[0].m_nColor, 16);
    EXPECT_DOUBLE_EQ(stage.m_vBgLayer[0].m_dSpeedX, 0.1);
    EXPECT_EQ(stage.m_nnRanking, cVector<int32_t>({ 1, 1, 1, 1, 1 }));
    EXPECT_EQ(stage.m_vValInfo.size(), 255u);
    EXPECT_EQ(stage.m_VanishArea[VANISH_ITEM].m_bBottom, 0);
    EXPECT_EQ(stage.m_VanishArea[VANISH_PLAYER_SHOT].m_bTop, 1);
    EXPECT_EQ(stage.m_VanishArea[VANISH_ENEMY_SHOT].m_nRightMargin, 10);
    EXPECT_EQ(stage.m_nEnemyWalkCharaW, 12);
    EXPECT_EQ(stage.m_nPlayerWalkCharaPos, 1);
    EXPECT_EQ(stage.m_nPlayerImmuneSame, 30);
    EXPECT_EQ(stage.m_nUndoDepth, 1);
    EXPECT_EQ(stage.m_bReadyCaption, 1);
    EXPECT_EQ(stage.m_bStageCaption, 0);
}

TEST(EdStageSettings, TheBasePartHas98FieldsOf416Bytes)
{
    cHeadOnly stage;
    stage.m_strName = "面";
    std::vector<uint8_t> bytes = WriteRecordBytes(stage);
    // Four bytes of version and four of field count precede the fields, and the string count
    // follows them. The size comes from 92 fields of four bytes and 6 of eight: 368 + 48 = 416.
    ASSERT_GT(bytes.size(), 8u + 416 + 4);
    EXPECT_EQ(bytes[4], 98);
    uint32_t strings;
    memcpy(&strings, bytes.data() + 8 + 416, 4);
    EXPECT_EQ(strings, 1u);
    cHeadOnly back;
    // Differs from the default of 200, so the value found after reading must have come from the
    // bytes.
    back.m_nTimeLimit = 5;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_EQ(back.m_strName, "面");
    EXPECT_EQ(back.m_nTimeLimit, 200);
    EXPECT_EQ(WriteRecordBytes(back), bytes);
}

TEST(EdStageSettings, LimitsAreClampedToTheStage)
{
    cEdStageSettings stage;
    stage.m_nLeftLimit = 5;
    stage.m_nRightLimit = 30;
    stage.m_nTopLimit = 2;
    stage.m_nBottomLimit = 20;
    // The left limit 5 and top limit 2 lie inside the 20 by 15 stage and still go to 0, while the
    // right and bottom limits stop at the last column and row, 19 and 14.
    stage.ClampLimits();
    EXPECT_EQ(stage.m_nLeftLimit, 0);
    EXPECT_EQ(stage.m_nRightLimit, 19);
    EXPECT_EQ(stage.m_nTopLimit, 0);
    EXPECT_EQ(stage.m_nBottomLimit, 14);
}

TEST(EdStageSettings, BackgroundLayersAndVanishAreasOfOldVersions)
{
    // Version 60 stores five fields, 61 adds two speeds and two switches, and 62 puts the show
    // switch first and widens the last two values to doubles. A layer without stored speeds keeps
    // 0.1, and one without the switch is shown.
    struct Case { int version; ByteWriter bytes; int32_t show; double speed; } cases[] = {
        { 60, ByteWriter().U32(60).U32(5).S32(1).S32(40).S32(1).S32(7).S32(8).U32(1).Str("bg.bmp"), 1, 0.1 },
        { 61, ByteWriter().U32(61).U32(9).S32(1).S32(40).S32(1).F64(0.5).F64(0.25).S32(1).S32(0).S32(7).S32(8)
                  .U32(1).Str("bg.bmp"), 1, 0.5 },
        { 62, ByteWriter().U32(62).U32(10).S32(0).S32(1).S32(40).S32(1).F64(0.5).F64(0.25).S32(1).S32(0)
                  .F64(3.0).F64(4.0).U32(1).Str("bg.bmp"), 0, 0.5 },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.version);
        cEdBgLayer layer;
        ASSERT_TRUE(ReadRecordBytes(layer, c.bytes.Bytes()));
        EXPECT_EQ(layer.m_bShow, c.show);
        EXPECT_EQ(layer.m_nColor, 40);
        EXPECT_EQ(layer.m_bFront, 1);
        EXPECT_DOUBLE_EQ(layer.m_dSpeedX, c.speed);
        EXPECT_EQ(layer.m_strPicture, "bg.bmp");
    }
    cEdVanishArea area;
    // Gives the members known values first, since a field absent from the bytes keeps what the
    // object already held.
    area.Set(1, 3);
    ASSERT_TRUE(ReadRecordBytes(area, ByteWriter().U32(124).U32(5).S32(0).S32(1).S32(2).S32(3).S32(4).U32(0).Bytes()));
    EXPECT_EQ(area.m_bLeft, 0);
    EXPECT_EQ(area.m_bRight, 1);                       // not stored before 125
    EXPECT_EQ(area.m_nBottomMargin, 4);
}

TEST(EdStageSettings, UpgradesAndBoundsAfterReading)
{
    // The sizes and levels fall inside, on and beyond the bounds: level 25 must come down to 19
    // and -3 up to 1, although SetHitLevel by itself accepts 20.
    struct Case { int version; int width; int height; int level; } cases[] = {
        { 150, 25, 15, 10 }, { 180, 10, 600, 0 }, { 199, 512, 512, 25 }, { 616, 600, 5, -3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        cEdStageSettings stage;
        stage.m_nWidth = c.width;
        stage.m_nHeight = c.height;
        stage.m_nHitLevel = c.level;
        stage.m_nPlayerWalkCharaW = 20;
        stage.m_nPlayerWalkCharaPos = 1;
        // Seven rankings in the current version show that a list that is too long is cut to five.
        // Before 181 the last two of the five are cleared.
        stage.m_nnRanking.assign(c.version == 616 ? 7 : 5, 1);
        stage.m_nLeftLimit = -4;
        stage.UpgradeSettings(c.version);
        EXPECT_GE(stage.m_nWidth, 20);
        EXPECT_LE(stage.m_nWidth, 512);
        EXPECT_GE(stage.m_nHeight, 15);
        EXPECT_LE(stage.m_nHeight, 512);
        EXPECT_GE(stage.m_nHitLevel, 1);
        EXPECT_LE(stage.m_nHitLevel, 19);
        EXPECT_EQ(1 << stage.m_nShift, stage.m_nPitch);
        EXPECT_GE(stage.m_nPitch, stage.m_nWidth);
        EXPECT_EQ(stage.m_nPixelWidth, stage.m_nWidth * 32);
        EXPECT_EQ(stage.m_nLeftLimit, 0);
        EXPECT_EQ(stage.m_nnRanking.size(), 5u);
        EXPECT_EQ(stage.m_nnRanking[3], c.version < 181 ? 0 : 1);
        EXPECT_EQ(stage.m_nnRanking[4], c.version < 181 ? 0 : 1);
        // Before 155 there was no flying width, so it takes the walking width of 20, and the
        // walking position is reset to 0.
        if (c.version < 155) {
            EXPECT_EQ(stage.m_nPlayerFlyCharaW, 20);
            EXPECT_EQ(stage.m_nPlayerWalkCharaPos, 0);
        }
        EXPECT_EQ(stage.m_nEnemyFlyBlockH, c.version < 200 ? 30 : 16);
        EXPECT_EQ(stage.m_nPlayerBlockColor, c.version < 200 ? 5 : 0);
        EXPECT_EQ(stage.m_bReadyCaption, c.version < 225 ? 0 : 1);
        EXPECT_EQ(stage.m_bBgmLoop, c.version < 166 ? 1 : 0);
    }
}
