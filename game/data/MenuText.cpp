// Slot dates, menu widths and texts from the system terms, and the gauge warning test.
#include "game/data/MenuText.h"
#include "core/Report.h"
#include "core/SjisText.h"
#include "model/ProjectGlobals.h"
#include <algorithm>

std::string StorySlotDateString(const cStorySlot& slot)
{
    if (!slot.m_bUsed) return "";
    const SYSTEMTIME& t = slot.m_cTime;
    return FormatText("%04d/%02d/%02d %02d:%02d\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
}

int MenuTextWidth(int first, int count)
{
    int width = 0;
    for (int i = first; i < first + count; ++i) width = std::max(width, CountChars(g_System.m_strTerms.At(i).c_str()));
    return width;
}

int MenuTextLeft(int x, int first, int count, int bCursorSpace)
{
    return x - ((MenuTextWidth(first, count) + (bCursorSpace ? 1 : 0)) * MENU_CHAR_PIXELS) / 2;
}

std::string MenuItemsText(int first, int count, int bCursorSpace)
{
    std::string text;
    for (int i = first; i < first + count; ++i) {
        if (bCursorSpace) text += ' ';
        text += g_System.m_strTerms.At(i) + "\n";
    }
    return text;
}

int IsGaugeAtOrBelowThreshold(const cEdSysStatusItem& item, int value, int maximum)
{
    if (!item.m_nBarUnit) return value <= item.m_nBarThreshold ? 1 : 0;
    double percent = maximum > 0 ? (double)value * 100.0 / maximum : (value > 0 ? 100.0 : 0.0);
    return percent <= item.m_nBarThreshold ? 1 : 0;
}
