// Slot dates, menu widths and texts from the system terms, and the gauge warning test.
#include "game/data/MenuText.h"
#include "core/Report.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include "core/SjisText.h"
#include "model/ProjectGlobals.h"
#include <algorithm>

namespace {

const int SLOT_LIST_WIDTH = 320;
const int SLOT_LINE_COLOR = 240;

} // namespace

void DrawStorySlot(int x, int y, const cVector<cStorySlot>& slots, int first, int rows)
{
    Font& font = g_Fonts[FONT_SYSTEM];
    font.DrawWindow(&BackBuffer, x, y, SLOT_LIST_WIDTH, rows * MENU_CHAR_PIXELS);
    for (int i = 0; i < rows; ++i) {
        int line = y + i * MENU_CHAR_PIXELS;
        if (i < rows - 1) DDFillRect(&BackBuffer, x, line + MENU_CHAR_PIXELS - 1, SLOT_LIST_WIDTH, 1, SLOT_LINE_COLOR);
        if (slots.empty() || first + i >= slots.Count()) break;
        font.DrawTextF(&BackBuffer, x + 16, line, "%d", first + i + 1);
        StorySlotDateText(slots[first + i], x + 64, line);
    }
}

void StorySlotDateText(const cStorySlot& slot, int x, int y)
{
    std::string text = StorySlotDateString(slot);
    if (!text.empty()) g_Fonts[FONT_SYSTEM].DrawText(&BackBuffer, x, y, text.c_str());
}

std::string StorySlotDateString(const cStorySlot& slot)
{
    if (!slot.m_bUsed) return "";
    // A file that is there but does not read has no save time to show; it is no free slot either.
    // One of a newer program is told apart: it is whole, and no save here goes over it.
    if (slot.m_eFile == FileLoad::NEWER) return "新しいバージョンのデータ\n";
    if (slot.m_eFile != FileLoad::OK && slot.m_eFile != FileLoad::MISSING) return "----/--/-- --:--\n";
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

void DrawMenuItems(int x, int y, int first, int count, int bCursorSpace)
{
    if (count <= 0) return;
    int width = MenuTextWidth(first, count) + (bCursorSpace ? 1 : 0);
    g_Fonts[FONT_SYSTEM].DrawTextWindow(&BackBuffer, x, y, width * MENU_CHAR_PIXELS, count * MENU_CHAR_PIXELS,
                                        MenuItemsText(first, count, bCursorSpace).c_str(), 0);
}

int IsGaugeAtOrBelowThreshold(const cEdSysStatusItem& item, int value, int maximum)
{
    if (!item.m_nBarUnit) return value <= item.m_nBarThreshold ? 1 : 0;
    // Per cent in floating point: a maximum of 0 gives +infinity for a positive value and not a
    // number for 0 (neither warns), and -infinity for a negative value (which warns).
    double percent = (double)value * 100.0 / maximum;
    return percent <= item.m_nBarThreshold ? 1 : 0;
}
