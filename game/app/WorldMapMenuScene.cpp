// The world-map menu scene.
#include "game/app/WorldMapMenuScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/app/Input.h"
#include "game/data/GameGlobals.h"
#include "game/data/MenuText.h"
#include "game/data/ReplayFile.h"
#include "game/engine/Draw.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "core/Report.h"
#include "core/SjisText.h"
#include <algorithm>

namespace {

// Runs the menu of the world map: saving into a slot, switching the autosave, going back to the
// map or leaving for the title. m_nSubState selects the handler, and Menu derives it from the
// chosen item's id. A chosen item gets its own entry on g_CursorStack, which BackToMenu removes
// again, and m_nSubSubState 0 marks the first frame of a screen that has to set itself up. Both
// the save list and the autosave switch write the game through SaveStoryInto, which also tells the
// player about failures.
const int MENU_SLOTS[] = { SYSBMP_WINDOW, SYSBMP_SYMBOL, SYSBMP_ACCESSORY };
const int ROW = 16;
const int SLOT_LIST_X = 152, SLOT_LIST_Y = 160, SAVE_CONFIRM_Y = 400, CHOICE_Y = 224, NO_SLOT_Y = 232, TOTAL_Y = 260;
// Terms of the system settings.
const int TOTAL_SCORE_TERM = 4, SAVE_TERM = 12, AUTOSAVE_TERM = 14, NO_SLOT_TERM = 16, TITLE_TERM = 17;

void DrawHand(int x, int y, int sourceX)
{
    // The hand is a 16 by 16 piece of the accessory picture: sourceX 64 for the active cursor, 80
    // for the list cursor waiting behind the save confirmation.
    DDBltFast(&BackBuffer, x, y, 16, 16, &g_SystemSurfaces[SYSBMP_ACCESSORY], sourceX, 0, DDBLT_KEYED);
}

// One of the two-line choices of the menu at row y, centred on x 320; the chosen row, or -1 while
// no button was pressed (-2 for button 2).
int TwoWayChoice(int term, int y)
{
    cInput& input = g_vInput.At(0);
    int x = MenuTextLeft(320, term, 2, 1);
    g_CursorStack.MoveGrid(input.m_wDirection, x, y, 0, ROW, 1, 2);
    if (input.m_wDirection & (DIR_UP | DIR_DOWN)) PlaySE(0);
    // Confirming makes no sound here, because the callers differ: a save plays 5, the other
    // answers 1. The cursor entry is left for the caller to remove.
    if (input.m_wButton & 1) return g_CursorStack.Top()->nRow;
    if (input.m_wButton & 2) {
        PlaySE(2);
        return -2;
    }
    return -1;
}

void DrawTwoWayChoice(int term, int y)
{
    // The same left edge as in TwoWayChoice, which must run first in the frame: it moves the
    // cursor whose position is drawn here.
    int x = MenuTextLeft(320, term, 2, 1);
    DrawMenuItems(x, y, term, 2, 1);
    CursorEntry* lpCursor = g_CursorStack.Top();
    DrawHand(lpCursor->nX, lpCursor->nY, 64);
}

// The box of a slot whose file stays as it is (written by a newer program, not to be opened, or
// damaged and not to be kept aside): the player chooses another slot.
void ReportSlotKept(int slot, FileLoad there)
{
    std::string path;
    MakeStorySlotPath(path, slot);
    ReportError("%s\n別のスロットを選んでください。", LoadFailureText(path, there, DamagedFileText(path)).c_str());
}

} // namespace

bool SaveStoryInto(int slot)
{
    PlayerFileSave save;
    int previous = g_PlayData.m_nSaveSlot;
    // Set before the save, so the game being written already carries the number of its new slot.
    g_PlayData.m_nSaveSlot = slot;
    bool saved = SaveStorySlot(g_PlayData, g_vStorySlots, slot, &save);
    std::string path;
    MakeStorySlotPath(path, slot);
    if (saved) {
        // A name in strKeptAs means the slot's former file was set aside under that name; the save
        // itself succeeded.
        if (!save.strKeptAs.empty())
            ReportNotice("%s\nこのスロットにセーブしました。", KeptAsideText(path, save.strKeptAs).c_str());
        return true;
    }
    // A slot that was not written is not the game's slot: the autosave keeps to the one before.
    g_PlayData.m_nSaveSlot = previous;
    // OK here means that no existing file stood in the way and the writing itself failed; any
    // other value is the state of the file that was left alone.
    if (save.eRefused == FileLoad::OK) ReportError("%s", SaveFailedText(path).c_str());
    else ReportSlotKept(slot, save.eRefused);
    return false;
}

cWorldMapMenuScene::cWorldMapMenuScene()
{
    // The position in this list is the MAPMENU_ sub-state, and the middle four follow the order of
    // the menu item ids.
    m_vHandlers = { cScene::FadeInState, MenuState, SaveState, AutoSaveState, BackState, TitleState, cScene::LeaveState };
    static_assert(MAPMENU_LEAVE == 6, "one handler per menu sub-state");
    m_nButtonMask = 3;
}

cWorldMapMenuScene::~cWorldMapMenuScene()
{
    for (int slot : MENU_SLOTS) DDReleaseSurface(&g_SystemSurfaces[slot]);
}

void cWorldMapMenuScene::Enter()
{
    SendMessageA(GetMainWindow(), REQUEST_MUSIC, 1, 0);
    if (!DDCreateTableSurfaces(g_SystemSurfaces, MENU_SLOTS, 3)) PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
    m_vItemIds.clear();
    const cVector<cEdSysMenuItem>& menu = g_System.m_MapMenu;
    // Both limits count: the settings may hold fewer items, and an id past SYS_MAP_MENU_COUNT
    // would have no handler of its own.
    for (int id = 0; id < menu.Count() && id < SYS_MAP_MENU_COUNT; ++id)
        if (menu[id].m_bEnabled) m_vItemIds.push_back(id);
    // Keeps one row in the menu; with none, the clamp in Menu would get an upper bound of -1.
    if (m_vItemIds.empty()) m_vItemIds.push_back(0);
    g_CursorStack.Reset();
    m_nSubSubState = 0;
}

void cWorldMapMenuScene::DrawMenuWindow()
{
    int longest = 0;
    for (int id : m_vItemIds) longest = std::max(longest, CountChars(g_System.m_MapMenu.At(id).m_strText.c_str()));
    Font& font = g_Fonts[FONT_SYSTEM];
    // One cell more than the longest text, for the hand: 6 characters give 112 pixels, with the
    // text starting 16 pixels in.
    font.DrawWindow(&BackBuffer, MENU_X, MENU_Y, (longest + 1) * ROW, m_vItemIds.Count() * ROW);
    for (int i = 0; i < m_vItemIds.Count(); ++i)
        font.DrawText(&BackBuffer, MENU_X + 16, MENU_Y + ROW * i, g_System.m_MapMenu.At(m_vItemIds[i]).m_strText.c_str());
}

void cWorldMapMenuScene::DrawTotalScore()
{
    // A score of zero is not shown, even when the setting is on.
    if (!g_System.m_bStoryTotalScore || g_PlayData.m_nWorldScore <= 0) return;
    std::string text = FormatText("%s%d", g_System.m_strTerms.At(TOTAL_SCORE_TERM).c_str(), (int)g_PlayData.m_nWorldScore);
    int chars = CountChars(text.c_str());
    // Half of a 16-pixel cell per character centres the text on x 320: 12 characters are 192 wide
    // and start at 224.
    g_Fonts[FONT_SYSTEM].DrawTextWindow(&BackBuffer, 320 - chars * 8, TOTAL_Y, chars * ROW, ROW, text.c_str(), 0);
}

void cWorldMapMenuScene::Draw()
{
    DDClear(&BackBuffer, 16);
    DrawMenuWindow();
    DrawTotalScore();
    CyclePalette();
}

void cWorldMapMenuScene::FadeIn()
{
    Draw();
    // The cursor gets its coordinates from MoveGrid only once Menu runs, so the fade draws the
    // hand at the first row itself.
    DrawHand(MENU_X, MENU_Y, 64);
    if (StepFadeIn()) m_nSubState = MAPMENU_MENU;
}

void cWorldMapMenuScene::Menu()
{
    cInput& input = g_vInput.At(0);
    g_CursorStack.MoveGrid(input.m_wDirection, MENU_X, MENU_Y, 0, ROW, 1, m_vItemIds.Count());
    if (input.m_wDirection & (DIR_UP | DIR_DOWN)) PlaySE(0);
    CursorEntry* lpCursor = g_CursorStack.Top();
    if (input.m_wButton & 1) {
        PlaySE(1);
        // The row becomes an index into m_vItemIds, so it is held within the list.
        int row = std::clamp(lpCursor->nRow, 0, m_vItemIds.Count() - 1);
        // The menu row stays beneath the new entry and is found again after BackToMenu.
        g_CursorStack.Push(cCursorStack::PUSH_ZERO);
        m_nSubSubState = 0;
        // Ids count from the save item: id 0 leads to Save, 1 to AutoSave, 2 to BackToMap and 3 to
        // TitleConfirm. The id is used, not the row, since disabled items shift the rows.
        m_nSubState = m_vItemIds[row] + MAPMENU_SAVE;
        return;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        m_nSubSubState = 0;
        // No entry is pushed on this way; BackToMap does not pop one either.
        m_nSubState = MAPMENU_BACK;
        return;
    }
    Draw();
    DrawHand(lpCursor->nX, lpCursor->nY, 64);
}

void cWorldMapMenuScene::BackToMenu()
{
    // Removes the one entry Menu pushed. A screen that pushed more, as the save confirmation does,
    // must pop that first.
    g_CursorStack.Pop(cCursorStack::POP_KEEP);
    m_nSubSubState = 0;
    m_nSubState = MAPMENU_MENU;
}

void cWorldMapMenuScene::DrawSlotList()
{
    // The hand is left to the callers, which draw it differently while the list is active and
    // while it waits.
    DDClear(&BackBuffer, 16);
    DrawStorySlot(SLOT_LIST_X, SLOT_LIST_Y, g_vStorySlots, m_nSlotScroll, m_nVisibleSlots);
}

void cWorldMapMenuScene::Save()
{
    cInput& input = g_vInput.At(0);
    int count = g_vStorySlots.Count();
    if (m_nSubSubState == 0) {
        LoadAllStorySlots(g_vStorySlots);
        // The list opens on the slot saved last (the first one before any save).
        *g_CursorStack.Top() = CursorEntry{};
        // Before any save m_nSaveSlot is negative and becomes 0. The inner max keeps the range
        // valid when there are no slots.
        g_CursorStack.Top()->nRow = std::clamp((int)g_PlayData.m_nSaveSlot, 0, std::max(0, count - 1));
        m_nVisibleSlots = std::min(count, 10);
        // Puts the chosen slot on top unless the list would end too early: of 25 slots with 10
        // visible, slot 3 scrolls to 3, while slot 20 stops at 15 and stands in the sixth line.
        m_nSlotScroll = std::clamp(g_CursorStack.Top()->nRow, 0, std::max(0, count - m_nVisibleSlots));
        // Runs on into the list below, so the first frame already takes input and draws.
        m_nSubSubState = 1;
    }
    if (m_nSubSubState == 1) {
        g_CursorStack.MoveList(input.m_wDirection, 1, m_nSlotScroll, SLOT_LIST_Y, ROW, SLOT_LIST_X, m_nVisibleSlots, count, 1);
        if (input.m_wDirection) PlaySE(0);
        if (input.m_wButton & 1) {
            // No save is offered over a file it would not replace (a newer program's, or one not to
            // be opened): the box tells why at once.
            int slot = g_CursorStack.Top()->nRow;
            FileLoad there = g_vStorySlots.At(slot).m_eFile;
            if (!CanSaveOver(there)) {
                PlaySE(3);
                ReportSlotKept(slot, there);
                return;
            }
            PlaySE(1);
            // The list's entry moves to Below(), where the confirmation reads the slot to save
            // into.
            g_CursorStack.Push(cCursorStack::PUSH_ZERO);
            g_CursorStack.Top()->nRow = 1;              // the confirmation opens on "やっぱりやめる"
            m_nSubSubState = 2;
            return;
        }
        if (input.m_wButton & 2) {
            PlaySE(2);
            BackToMenu();
            return;
        }
        DrawSlotList();
        CursorEntry* lpCursor = g_CursorStack.Top();
        DrawHand(lpCursor->nX, lpCursor->nY, 64);
        return;
    }
    int choice = TwoWayChoice(SAVE_TERM, SAVE_CONFIRM_Y);
    if (choice == 0) {
        PlaySE(5);
        // The top entry holds the answer now, so the slot comes from the one beneath it.
        SaveStoryInto(g_CursorStack.Below()->nRow);
    } else if (choice == 1) {
        PlaySE(1);
    }
    // Every answer, button 2 included, returns to the list. State 1 rather than 0 keeps its row
    // and scroll position and does not read the files again.
    if (choice != -1) {
        g_CursorStack.Pop(cCursorStack::POP_KEEP);
        m_nSubSubState = 1;
        return;
    }
    DrawSlotList();
    CursorEntry* lpList = g_CursorStack.Below();
    DrawHand(lpList->nX, lpList->nY, 80);
    DrawTwoWayChoice(SAVE_TERM, SAVE_CONFIRM_Y);
}

void cWorldMapMenuScene::AutoSave()
{
    cInput& input = g_vInput.At(0);
    if (m_nSubSubState == 0) {
        *g_CursorStack.Top() = CursorEntry{};
        // The cursor opens on the present setting: row 0 is on, row 1 off.
        g_CursorStack.Top()->nRow = g_PlayData.m_bAutoSave ? 0 : 1;
        // The autosave needs a slot the game was saved into; a negative number means there is
        // none, and only the message is shown.
        m_nSubSubState = g_PlayData.m_nSaveSlot < 0 ? 2 : 1;
    }
    if (m_nSubSubState == 2) {
        // No slot to save into yet: the message, until a button.
        if (input.m_wButton & 3) {
            PlaySE(input.m_wButton & 1 ? 1 : 2);
            BackToMenu();
            return;
        }
        DDClear(&BackBuffer, 16);
        DrawMenuItems(MenuTextLeft(320, NO_SLOT_TERM, 1, 0), NO_SLOT_Y, NO_SLOT_TERM, 1, 0);
        return;
    }
    int choice = TwoWayChoice(AUTOSAVE_TERM, CHOICE_Y);
    if (choice >= 0) {
        PlaySE(1);
        // On: the slot is written at once, holding the switch as it now is.
        g_PlayData.m_bAutoSave = choice == 0;
        if (choice == 0) SaveStoryInto(g_PlayData.m_nSaveSlot);
    }
    // Button 2 gives -2 and comes straight here, so the switch stays as it was.
    if (choice != -1) {
        BackToMenu();
        return;
    }
    DDClear(&BackBuffer, 16);
    DrawTwoWayChoice(AUTOSAVE_TERM, CHOICE_Y);
}

void cWorldMapMenuScene::BackToMap()
{
    // Reached by the menu item and by button 2 alike; it only sets the target, and the fade-out
    // begins with the next handler call.
    m_nSubSubState = 0;
    m_nSubState = MAPMENU_LEAVE;
    g_SceneManager.m_nNext = SCENE_WORLD_MAP;
}

void cWorldMapMenuScene::TitleConfirm()
{
    if (m_nSubSubState == 0) {
        *g_CursorStack.Top() = CursorEntry{};
        // Opens on the second line, so a hasty press of button 1 stays in the menu.
        g_CursorStack.Top()->nRow = 1;
        m_nSubSubState = 1;
    }
    int choice = TwoWayChoice(TITLE_TERM, CHOICE_Y);
    if (choice >= 0) PlaySE(1);
    if (choice == 0) {
        // Leaves without popping the cursor entry; the game is not saved on this way.
        m_nSubSubState = 0;
        m_nSubState = MAPMENU_LEAVE;
        g_SceneManager.m_nNext = SCENE_TITLE;
        return;
    }
    // The second line and button 2 both lead back to the menu.
    if (choice != -1) {
        BackToMenu();
        return;
    }
    DDClear(&BackBuffer, 16);
    DrawTwoWayChoice(TITLE_TERM, CHOICE_Y);
}

void cWorldMapMenuScene::Leave()
{
    // m_nNext was set before this state was entered, so the target stands when the fade ends.
    if (StepFadeOut()) FinishLeaving(false);
}
