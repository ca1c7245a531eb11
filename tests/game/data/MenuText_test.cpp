#include "game/data/GameGlobals.h"
#include "game/data/MenuText.h"
#include "tests/game/engine/EngineTestSupport.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>

TEST(MenuText, MenusAreCentredOnTheirWidestTerm)
{
    cEdSystem saved = g_System;
    g_System.m_strTerms[3] = "あい";
    g_System.m_strTerms[4] = "うえ\nお";
    EXPECT_EQ(MenuTextWidth(3, 2), 3);                      // line feeds do not count
    EXPECT_EQ(MenuTextLeft(320, 3, 2, 1), 320 - (4 * 16) / 2);
    EXPECT_EQ(MenuTextLeft(320, 3, 2, 0), 320 - (3 * 16) / 2);
    EXPECT_EQ(MenuItemsText(3, 2, 1), " あい\n うえ\nお\n");
    EXPECT_EQ(MenuItemsText(3, 1, 0), "あい\n");
    EXPECT_EQ(MenuItemsText(3, 0, 0), "");
    g_System = saved;
}

TEST(MenuText, AUsedSlotShowsItsSaveTime)
{
    cStorySlot slot;
    slot.m_cTime.wYear = 2031;
    slot.m_cTime.wMonth = 4;
    slot.m_cTime.wDay = 9;
    slot.m_cTime.wHour = 7;
    slot.m_cTime.wMinute = 5;
    EXPECT_EQ(StorySlotDateString(slot), "");
    slot.m_bUsed = 1;
    EXPECT_EQ(StorySlotDateString(slot), "2031/04/09 07:05\n");
}

// The warning colour: the value, or its per cent of the maximum in floating point, at or below
// the threshold. A maximum of 0 makes the per cent infinite for a positive value (no warning), not
// a number for 0 (no warning) and minus infinite for a negative value (warning).
TEST(MenuText, GaugesWarnAtOrBelowTheirThreshold)
{
    struct Case {
        int percent, threshold, value, maximum, warns;
    } cases[] = {
        { 1, 25, 25, 100, 1 },
        { 1, 25, 26, 100, 0 },
        { 1, 25, 1, 3, 0 },                 // 33 per cent
        { 1, 25, 0, 100, 1 },
        { 1, 25, 0, 0, 0 },
        { 1, 0, 0, 0, 0 },
        { 1, 100, 5, 0, 0 },
        { 1, 25, -1, 0, 1 },
        { 1, 25, 5, -10, 1 },               // -50 per cent
        { 0, 25, 25, 1000, 1 },
        { 0, 25, 26, 1000, 0 },
        { 0, 25, 0, 0, 1 },
        { 0, 25, 30, 0, 0 },
    };
    for (const Case& c : cases) {
        cEdSysStatusItem item;
        item.m_nBarUnit = c.percent;
        item.m_nBarThreshold = c.threshold;
        EXPECT_EQ(IsGaugeAtOrBelowThreshold(item, c.value, c.maximum), c.warns)
            << c.percent << " " << c.threshold << " " << c.value << "/" << c.maximum;
    }
}

namespace {

bool RowHasText(int x0, int x1, int y0, int y1, DWORD background)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (ReadRGB(&BackBuffer, x, y) != background) return true;
    return false;
}

} // namespace

TEST(MenuText, TheSlotListDrawsItsRowsAndStopsAtTheLastSlot)
{
    TestDisplay display(Renderer::DirectDraw);
    ASSERT_TRUE(display.Opened());
    Font& font = g_Fonts[FONT_SYSTEM];
    font.Create("ＭＳ ゴシック", 0, 16, 16, 16, 4, nullptr, 1, 240, nullptr, 0);
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 6);
    cVector<cStorySlot> slots(STORY_SLOT_COUNT);
    slots[97].m_bUsed = 1;
    slots[97].m_cTime.wYear = 2030;
    DrawStorySlot(100, 100, slots, 97, 3);
    DWORD line = ReadRGB(&BackBuffer, 150, 115);
    EXPECT_NE(line, BLACK_RGB);                                  // the lines under rows 1 and 2
    EXPECT_EQ(ReadRGB(&BackBuffer, 150, 131), line);
    EXPECT_EQ(ReadRGB(&BackBuffer, 150, 147), BLACK_RGB);       // none under the last row
    EXPECT_TRUE(RowHasText(116, 160, 100, 115, BLACK_RGB));     // "98"
    EXPECT_TRUE(RowHasText(164, 400, 100, 115, BLACK_RGB));     // its date
    EXPECT_TRUE(RowHasText(116, 160, 116, 131, BLACK_RGB));     // "99"
    EXPECT_FALSE(RowHasText(164, 400, 116, 131, BLACK_RGB));    // a free slot has no date
    EXPECT_FALSE(RowHasText(100, 420, 132, 147, BLACK_RGB));    // there is no slot 100
    font.Release();
}
