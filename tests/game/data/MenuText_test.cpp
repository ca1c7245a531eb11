#include "game/data/MenuText.h"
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

TEST(MenuText, GaugesWarnAtOrBelowTheirThreshold)
{
    cEdSysStatusItem item;
    item.m_nBarThreshold = 25;
    item.m_nBarUnit = 1;
    EXPECT_EQ(IsGaugeAtOrBelowThreshold(item, 25, 100), 1);
    EXPECT_EQ(IsGaugeAtOrBelowThreshold(item, 26, 100), 0);
    EXPECT_EQ(IsGaugeAtOrBelowThreshold(item, 1, 3), 0);     // 33 per cent
    EXPECT_EQ(IsGaugeAtOrBelowThreshold(item, 0, 0), 1);
    item.m_nBarUnit = 0;
    EXPECT_EQ(IsGaugeAtOrBelowThreshold(item, 25, 1000), 1);
    EXPECT_EQ(IsGaugeAtOrBelowThreshold(item, 26, 1000), 0);
}
