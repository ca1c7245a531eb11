// The record list control in a dialog, driven by the messages a user's clicks, keys, menu choices
// and clipboard use send; the working records, the buffer the other controls show and the
// stored list are checked after each.
#include "tests/editor/controls/ListDialog.h"
#include "editor/controls/NameList.h"
#include "tests/support/DialogActions.h"
#include "tests/support/ModalAction.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Names = std::vector<std::string>;

Names NamesOf(const cVector<cTestEntry>& entries)
{
    Names names;
    for (const cTestEntry& entry : entries) names.push_back(entry.m_strName);
    return names;
}

cVector<cTestEntry> Entries(std::initializer_list<const char*> names)
{
    cVector<cTestEntry> entries;
    int count = 1;
    for (const char* name : names) entries.emplace_back(name, count++);
    return entries;
}

class Lists : public testing::Test {
protected:
    void Open(ListSetup single = {}, ListSetup multi = {}, int nShow = SW_HIDE)
    {
        m_lpDialog = new cListDlg(&m_vStored, single, multi);
        m_lpDialog->m_vMultiWorking = m_vMultiSource;
        m_lpDialog->Create(0, nShow);
        m_hDlg = m_lpDialog->GetHandle();
        ASSERT_NE(m_hDlg, nullptr);
    }
    void TearDown() override            { SafeDelete(m_lpDialog); }

    HWND List(int id) const             { return GetDlgItem(m_hDlg, id); }
    Names Rows(int id) const            { return ListRows(m_hDlg, id); }
    std::string NameShown() const       { return ItemText(m_hDlg, IDC_LIST_NAME); }
    // A click on a row: the list box selects it and tells the dialog.
    void Click(int id, int row)
    {
        SetFocus(List(id));
        if (id == IDC_LIST_MULTI) {
            SendMessageA(List(id), LB_SETSEL, FALSE, -1);
            SendMessageA(List(id), LB_SETSEL, TRUE, row);
            SendMessageA(List(id), LB_SETCARETINDEX, row, 0);
            SendMessageA(List(id), LB_SETANCHORINDEX, row, 0);
        } else {
            SendMessageA(List(id), LB_SETCURSEL, row, 0);
        }
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)List(id));
    }
    // Shift+click from the anchor to the row (the multiple-selection list).
    void ClickRange(int from, int to)
    {
        HWND hList = List(IDC_LIST_MULTI);
        SetFocus(hList);
        SendMessageA(hList, LB_SETSEL, FALSE, -1);
        SendMessageA(hList, LB_SELITEMRANGE, TRUE, MAKELPARAM(from, to));
        SendMessageA(hList, LB_SETANCHORINDEX, from, 0);
        SendMessageA(hList, LB_SETCARETINDEX, to, 0);
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_LIST_MULTI, LBN_SELCHANGE), (LPARAM)hList);
    }
    // What an accelerator key or a menu choice sends, while the list has the focus.
    void Command(int listId, WORD command)
    {
        SetFocus(List(listId));
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    }
    void TypeName(const char* text)
    {
        HWND hEdit = GetDlgItem(m_hDlg, IDC_LIST_NAME);
        SendMessageA(hEdit, EM_SETSEL, 0, -1);
        for (const char* p = text; *p; ++p) SendMessageA(hEdit, WM_CHAR, (unsigned char)*p, 1);
    }
    // Inserting with the item editor, which is answered with the button given.
    int InsertWithEditor(cCtrlList<cTestEntry>& list, int nButton)
    {
        cTestEntry edited;
        return WithModalAction([nButton](HWND hEditor) {
            SendMessageA(hEditor, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
        }, [&] {
            cItemDlg::s_lpEdited = &edited;
            return list.InsertItem(m_lpDialog->m_lpItemDlg, IDD_ITEM, &g_WindowList, 0, 1);
        });
    }
    POINT RowPoint(int id, int row, int dy = 0) const
    {
        RECT rc;
        SendMessageA(List(id), LB_GETITEMRECT, row, (LPARAM)&rc);
        POINT pt = { rc.left + 5, (rc.top + rc.bottom) / 2 + dy };
        ClientToScreen(List(id), &pt);
        return pt;
    }

    cVector<cTestEntry> m_vStored = Entries({ "a", "b", "c", "d" });
    cVector<cTestEntry> m_vMultiSource = Entries({ "p", "q", "r", "s", "t" });
    cListDlg*           m_lpDialog = nullptr;
    HWND                m_hDlg = nullptr;
};

TEST_F(Lists, RowsAreNumberedFromTheFirstShownRecordAndEndWithTheTrailingRow)
{
    ListSetup single;
    single.nFirstShown = 1;
    Open(single);
    EXPECT_EQ(Rows(IDC_LIST_SINGLE), (Names{ "1 b ×2", "2 c ×3", "3 d ×4", std::string(64, '-') }));
    EXPECT_EQ(NameShown(), "b");                            // row 0 is current and in the buffer
    Click(IDC_LIST_SINGLE, 1);
    EXPECT_EQ(m_lpDialog->Single().GetCurIndex(), 2);
    EXPECT_EQ(NameShown(), "c");
    Click(IDC_LIST_SINGLE, 3);                              // the trailing row: a blank record
    EXPECT_EQ(m_lpDialog->Single().GetCurIndex(), -1);
    EXPECT_EQ(NameShown(), "new");
    SafeDelete(m_lpDialog);

    m_vStored = Entries({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l" });
    Open();
    Names rows = Rows(IDC_LIST_SINGLE);
    EXPECT_EQ(rows.front(), "01 a ×1");                     // twelve records: two digits
    EXPECT_EQ(rows[11], "12 l ×12");
}

TEST_F(Lists, TheOtherControlsEditTheCurrentRecordAndOnlyOKStoresTheList)
{
    Open();
    Click(IDC_LIST_SINGLE, 2);
    EXPECT_EQ(NameShown(), "c");
    TypeName("cat");
    EXPECT_EQ(m_lpDialog->m_vWorking[2].m_strName, "cat");  // the row shows the change at once
    EXPECT_EQ(Rows(IDC_LIST_SINGLE)[2], "3 cat ×3");
    EXPECT_EQ(m_vStored[2].m_strName, "c");                 // the stored list waits for OK
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
    EXPECT_EQ(NamesOf(m_vStored), (Names{ "a", "b", "cat", "d" }));
}

TEST_F(Lists, AMultipleSelectionTakesSingleRowsRangesAndEverything)
{
    Open();
    cCtrlList<cTestEntry>& multi = m_lpDialog->Multi();
    Click(IDC_LIST_MULTI, 1);
    EXPECT_EQ(multi.Selection(), (cVector<int>{ 0, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(m_lpDialog->m_cMultiBuffer.m_strName, "q");
    ClickRange(1, 3);
    EXPECT_EQ(multi.Selection(), (cVector<int>{ 0, 1, 1, 1, 0, 0 }));
    EXPECT_EQ(multi.GetCurIndex(), 3);
    SendMessageA(List(IDC_LIST_MULTI), LB_SETSEL, TRUE, -1);          // Ctrl+A of the list box
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_LIST_MULTI, LBN_SELCHANGE), (LPARAM)List(IDC_LIST_MULTI));
    EXPECT_EQ(multi.CountSelected(multi.Selection()), 6);
    // Copying everything leaves the trailing row out.
    Command(IDC_LIST_MULTI, ID_LIST2_COPY);
    EXPECT_EQ(NamesOf(multi.Clipboard()), (Names{ "p", "q", "r", "s", "t" }));
}

TEST_F(Lists, InsertDeleteCopyCutAndPasteActOnTheCurrentRowThroughTheListsClipboard)
{
    Open();
    cCtrlList<cTestEntry>& single = m_lpDialog->Single();
    Click(IDC_LIST_SINGLE, 1);
    Command(IDC_LIST_SINGLE, ID_LIST1_INSERT);              // Ctrl+I: a new record before "b"
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "new", "b", "c", "d" }));
    EXPECT_EQ(NameShown(), "new");
    Command(IDC_LIST_SINGLE, ID_LIST1_DELETE);              // Delete: the new record goes again
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "c", "d" }));
    EXPECT_EQ(NameShown(), "b");

    // Moving "d" to the front: cut it, then paste before "a".
    Click(IDC_LIST_SINGLE, 3);
    Command(IDC_LIST_SINGLE, ID_LIST1_CUT);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "c" }));
    EXPECT_EQ(single.GetCurRow(), 2);                       // the last record went: up one row
    EXPECT_EQ(NameShown(), "c");
    Click(IDC_LIST_SINGLE, 0);
    Command(IDC_LIST_SINGLE, ID_LIST1_PASTE);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "d", "a", "b", "c" }));
    EXPECT_EQ(NameShown(), "d");

    // Copy, then paste into the other list of the same records: the clipboard carries them.
    Command(IDC_LIST_SINGLE, ID_LIST1_COPY);
    Click(IDC_LIST_MULTI, 5);                               // the trailing row: paste appends
    Command(IDC_LIST_MULTI, ID_LIST2_PASTE);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vMultiWorking), (Names{ "p", "q", "r", "s", "t", "d" }));
    EXPECT_EQ(m_lpDialog->m_vMultiWorking[5].m_nCount, 4);
}

TEST_F(Lists, CopiedRecordsStayOnTheClipboardForADialogOpenedLater)
{
    Open();
    Click(IDC_LIST_MULTI, 0);
    ClickRange(1, 2);
    Command(IDC_LIST_MULTI, ID_LIST2_COPY);
    SafeDelete(m_lpDialog);

    Open();
    Click(IDC_LIST_SINGLE, 0);
    Command(IDC_LIST_SINGLE, ID_LIST1_PASTE);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "q", "r", "a", "b", "c", "d" }));
}

void PutTextOnClipboard(HWND hOwner, const char* text)
{
    ASSERT_TRUE(OpenClipboard(hOwner));
    EmptyClipboard();
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    memcpy(GlobalLock(hData), text, strlen(text) + 1);
    GlobalUnlock(hData);
    SetClipboardData(CF_TEXT, hData);
    CloseClipboard();
}

std::string TextOnClipboard(HWND hOwner)
{
    std::string text;
    if (!OpenClipboard(hOwner)) return "(not open)";
    if (HANDLE hData = GetClipboardData(CF_TEXT)) {
        if (const char* lpText = (const char*)GlobalLock(hData)) text = lpText;
        GlobalUnlock(hData);
    }
    CloseClipboard();
    return text;
}

// Another program holding the system clipboard open while the action runs.
void WhileClipboardHeld(const std::function<void()>& action)
{
    HANDLE hOpened = CreateEventA(nullptr, TRUE, FALSE, nullptr), hDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        BOOL opened = OpenClipboard(nullptr);
        SetEvent(hOpened);
        WaitForSingleObject(hDone, INFINITE);
        if (opened) CloseClipboard();
    });
    WaitForSingleObject(hOpened, INFINITE);
    action();
    SetEvent(hDone);
    holder.join();
    CloseHandle(hOpened);
    CloseHandle(hDone);
}

TEST_F(Lists, RecordsGoThroughTheListsOwnClipboardAndLeaveTheAuthorsTextAlone)
{
    Open();
    cCtrlList<cTestEntry>& single = m_lpDialog->Single();
    single.SetClipboardName("Vornelda list of the text clipboard test");
    PutTextOnClipboard(m_hDlg, "the author's text");
    Click(IDC_LIST_SINGLE, 0);
    Command(IDC_LIST_SINGLE, ID_LIST1_COPY);
    EXPECT_EQ(TextOnClipboard(m_hDlg), "the author's text");

    // Text copied between the copy and the paste.
    PutTextOnClipboard(m_hDlg, "more text");
    Click(IDC_LIST_SINGLE, 2);
    Command(IDC_LIST_SINGLE, ID_LIST1_PASTE);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "a", "c", "d" }));
    EXPECT_EQ(TextOnClipboard(m_hDlg), "more text");

    // Another program holds the system clipboard while "d" is cut: the cut record is what a
    // paste then inserts.
    Click(IDC_LIST_SINGLE, 4);
    WhileClipboardHeld([&] { Command(IDC_LIST_SINGLE, ID_LIST1_CUT); });
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "a", "c" }));
    Click(IDC_LIST_SINGLE, 0);
    WhileClipboardHeld([&] { Command(IDC_LIST_SINGLE, ID_LIST1_PASTE); });
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "d", "a", "b", "a", "c" }));
    EXPECT_EQ(TextOnClipboard(m_hDlg), "more text");
}

TEST_F(Lists, PasteTakesOnlyRecordsCopiedUnderItsOwnName)
{
    Open();
    cCtrlList<cTestEntry>& single = m_lpDialog->Single();
    cCtrlList<cTestEntry>& multi = m_lpDialog->Multi();
    // Nothing copied yet under a name: a beep, whatever the system clipboard holds.
    single.SetClipboardName("Vornelda list with nothing copied");
    PutTextOnClipboard(m_hDlg, "text");
    Click(IDC_LIST_SINGLE, 1);
    EXPECT_FALSE(single.Paste());
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "c", "d" }));
    EXPECT_EQ(NameShown(), "b");
    // The records of a list of another name are not taken either.
    single.SetClipboardName("Vornelda other list");
    multi.SetClipboardName("Vornelda list of another name");
    Command(IDC_LIST_SINGLE, ID_LIST1_COPY);
    EXPECT_FALSE(multi.Paste());
    EXPECT_EQ(m_lpDialog->m_vMultiWorking.Count(), 5);
}

TEST_F(Lists, ListsRefuseAtTheirLimitsWithABeepAndChangeNothing)
{
    ListSetup single;
    single.nMinCount = 1;
    single.nMaxCount = 5;
    m_vStored = Entries({ "a" });
    Open(single);
    cCtrlList<cTestEntry>& list = m_lpDialog->Single();
    EXPECT_FALSE(list.Delete(-1, 0));                       // down to the minimum
    EXPECT_FALSE(list.Cut());                               // copies, then cannot delete
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a" }));
    EXPECT_EQ(NamesOf(list.Clipboard()), (Names{ "a" }));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.Insert());
    EXPECT_TRUE(list.Copy());
    EXPECT_EQ(m_lpDialog->m_vWorking.Count(), 4);           // maximum - 1
    EXPECT_TRUE(list.Paste());                              // only the count before is checked
    EXPECT_EQ(m_lpDialog->m_vWorking.Count(), 5);
    EXPECT_FALSE(list.Insert());
    EXPECT_FALSE(list.New());
    EXPECT_FALSE(list.SetCount(6));
    EXPECT_FALSE(list.SetCount(0));
    EXPECT_TRUE(list.SetCount(2));
    EXPECT_EQ(m_lpDialog->m_vWorking.Count(), 2);

    // With the trailing row current: paste appends, insert appends, delete does nothing, copy
    // refuses.
    SendMessageA(List(IDC_LIST_SINGLE), LB_SETCURSEL, 2, 0);
    EXPECT_TRUE(list.Delete(-1, 0));
    EXPECT_EQ(m_lpDialog->m_vWorking.Count(), 2);
    EXPECT_FALSE(list.Copy());
}

// A count that cuts the list before its current row makes the first record current and shows it;
// a count of 0 (a list whose least count is 0) leaves only the trailing row, current, and the
// other controls show a default record.
TEST_F(Lists, ACountBelowTheCurrentRowMakesTheFirstRecordCurrent)
{
    Open();
    cCtrlList<cTestEntry>& list = m_lpDialog->Single();
    const struct { int nCurrent, nCount, nRowAfter; const char* lpShown; Names names; } cases[] = {
        { 1, 3, 1, "b", { "a", "b", "c" } },                // the current row stays
        { 2, 2, 0, "a", { "a", "b" } },
        { 0, 0, 0, "new", {} },
        { -1, 2, 0, "new", { "new", "new" } },              // grown from nothing: default records
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCount);
        if (c.nCurrent >= 0) Click(IDC_LIST_SINGLE, c.nCurrent);
        EXPECT_TRUE(list.SetCount(c.nCount));
        EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), c.names);
        EXPECT_EQ(list.GetCurRow(), c.nRowAfter);
        m_lpDialog->DataToCtrlsExcept(&list);          // as the count button's caller does
        EXPECT_EQ(NameShown(), c.lpShown);
        EXPECT_EQ(Rows(IDC_LIST_SINGLE).size(), c.names.size() + 1);        // the trailing row
    }
    // Deleting the last records does the same: the row above becomes current, and with none left
    // the trailing row, with a default record shown.
    m_lpDialog->m_vWorking.At(0).m_strName = "x";
    list.Fill();
    Click(IDC_LIST_SINGLE, 1);
    Command(IDC_LIST_SINGLE, ID_LIST1_DELETE);
    EXPECT_EQ(list.GetCurRow(), 0);
    EXPECT_EQ(NameShown(), "x");
    Command(IDC_LIST_SINGLE, ID_LIST1_DELETE);
    EXPECT_TRUE(m_lpDialog->m_vWorking.empty());
    EXPECT_EQ(list.GetCurRow(), 0);
    EXPECT_EQ(NameShown(), "new");
}

TEST_F(Lists, DeletingSelectedRowsLeavesTheRowAfterThemCurrentAndAloneSelected)
{
    Open();
    cCtrlList<cTestEntry>& multi = m_lpDialog->Multi();
    // Rows 0, 2 and 3 selected, row 2 current (Ctrl+clicks).
    HWND hList = List(IDC_LIST_MULTI);
    SetFocus(hList);
    for (int row : { 0, 2, 3 }) SendMessageA(hList, LB_SETSEL, TRUE, row);
    SendMessageA(hList, LB_SETCARETINDEX, 2, 0);
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_LIST_MULTI, LBN_SELCHANGE), (LPARAM)hList);
    EXPECT_TRUE(multi.Delete(-1, 0));
    EXPECT_EQ(NamesOf(m_lpDialog->m_vMultiWorking), (Names{ "q", "t" }));
    EXPECT_EQ(multi.GetCurRow(), 1);
    EXPECT_EQ(multi.Selection(), (cVector<int>{ 0, 1, 0 }));
    EXPECT_EQ(m_lpDialog->m_cMultiBuffer.m_strName, "t");
    // The append set's Delete key clears instead: the records keep their places.
    Command(IDC_LIST_MULTI, ID_LIST2_CLEAR);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vMultiWorking), (Names{ "q", "new" }));
    Command(IDC_LIST_MULTI, ID_LIST2_NEW);                  // Ctrl+I appends
    EXPECT_EQ(NamesOf(m_lpDialog->m_vMultiWorking), (Names{ "q", "new", "new" }));
}

TEST_F(Lists, ANewRecordOfAMultipleSelectionIsTheOnlyRowSelected)
{
    Open();
    cCtrlList<cTestEntry>& multi = m_lpDialog->Multi();
    HWND hList = List(IDC_LIST_MULTI);
    ClickRange(1, 2);
    Command(IDC_LIST_MULTI, ID_LIST2_NEW);
    EXPECT_EQ(multi.Selection(), (cVector<int>{ 0, 0, 0, 0, 0, 1, 0 }));
    EXPECT_EQ(multi.GetCurIndex(), 5);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(SendMessageA(hList, LB_GETSEL, row, 0) > 0, row == 5) << "row " << row;
    EXPECT_EQ(SendMessageA(hList, LB_GETANCHORINDEX, 0, 0), 5);
    // What acts on the selection next acts on the new record alone.
    m_lpDialog->m_vMultiWorking[5].m_strName = "u";
    Command(IDC_LIST_MULTI, ID_LIST2_CLEAR);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vMultiWorking), (Names{ "p", "q", "r", "s", "t", "new" }));
}

TEST_F(Lists, AKeyCommandActsOnlyOnTheListThatHasTheFocus)
{
    Open();
    SetFocus(List(IDC_LIST_MULTI));
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(ID_LIST1_DELETE, 1), 0);
    EXPECT_EQ(m_lpDialog->m_vWorking.Count(), 4);
    EXPECT_EQ(m_lpDialog->m_vMultiWorking.Count(), 5);
    // The keys a modal dialog's lists turn into their commands: Ctrl only where it is needed.
    struct KeyCase { WPARAM key; int bCtrl; int nRecords; } keys[] = {
        { 'I', 0, 4 }, { 'I', 1, 5 }, { VK_DELETE, 0, 4 }, { VK_DELETE, 1, 3 }, { 'X', 0, 3 }, { 'X', 1, 2 },
    };
    for (const KeyCase& k : keys) {
        SetFocus(List(IDC_LIST_SINGLE));
        m_lpDialog->Single().OnKeyDown(k.key, 0, k.bCtrl);
        EXPECT_EQ(m_lpDialog->m_vWorking.Count(), k.nRecords) << "key " << k.key << " ctrl " << k.bCtrl;
    }
}

// A list never given a set of keys sends no command for them.
TEST_F(Lists, AListGivenNoKeysSendsNothing)
{
    ListSetup single;
    single.bKeys = 0;
    Open(single);
    Click(IDC_LIST_SINGLE, 1);
    for (WPARAM key : { (WPARAM)'X', (WPARAM)'I', (WPARAM)VK_DELETE }) m_lpDialog->Single().OnKeyDown(key, 0, 1);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "c", "d" }));
}

TEST_F(Lists, LosingTheFocusPutsTheSelectionBackOnTheCurrentRow)
{
    Open();
    Click(IDC_LIST_SINGLE, 2);
    SendMessageA(List(IDC_LIST_SINGLE), LB_SETCURSEL, 3, 0);    // not read back by the list
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_LIST_SINGLE, LBN_KILLFOCUS), (LPARAM)List(IDC_LIST_SINGLE));
    EXPECT_EQ(SendMessageA(List(IDC_LIST_SINGLE), LB_GETCURSEL, 0, 0), 2);
}

TEST_F(Lists, ARightClickSelectsTheRowUnderTheCursorByTheListsOwnRows)
{
    Open({}, {}, SW_SHOW);
    cCtrlList<cTestEntry>& single = m_lpDialog->Single();
    EXPECT_TRUE(single.SelectAtPoint(RowPoint(IDC_LIST_SINGLE, 3)));
    EXPECT_EQ(single.GetCurRow(), 3);
    EXPECT_EQ(m_lpDialog->m_cBuffer.m_strName, "d");
    EXPECT_EQ(GetFocus(), List(IDC_LIST_SINGLE));
    RECT rc;
    GetWindowRect(List(IDC_LIST_SINGLE), &rc);
    EXPECT_TRUE(single.SelectAtPoint({ rc.left + 5, rc.top }));     // the border: the top row
    EXPECT_EQ(single.GetCurRow(), 0);
    EXPECT_FALSE(single.SelectAtPoint({ rc.left + 5, rc.bottom - 3 }));  // below the last row
    EXPECT_FALSE(single.SelectAtPoint({ rc.right + 5, rc.top + 5 }));   // outside
    EXPECT_EQ(single.GetCurRow(), 0);

    // A row of a multiple selection that is already selected keeps the whole selection.
    cCtrlList<cTestEntry>& multi = m_lpDialog->Multi();
    ClickRange(1, 3);
    EXPECT_TRUE(multi.SelectAtPoint(RowPoint(IDC_LIST_MULTI, 2)));
    EXPECT_EQ(multi.CountSelected(multi.Selection()), 3);
    EXPECT_TRUE(multi.SelectAtPoint(RowPoint(IDC_LIST_MULTI, 4)));
    EXPECT_EQ(multi.Selection(), (cVector<int>{ 0, 0, 0, 0, 1, 0 }));
}

TEST_F(Lists, TheContextMenuOpensOnTheRowAndItsChoiceActsOnIt)
{
    // A right click opens the menu on the row under the cursor; the menu key (a context menu
    // without a point) on the current row of the list that has the focus.
    const struct { const char* lpHow; int nRow; bool bKey; Names names; } cases[] = {
        { "right click", 1, false, { "a", "c", "d" } },
        { "menu key", 2, true, { "a", "b", "d" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpHow);
        m_vStored = Entries({ "a", "b", "c", "d" });
        Open({}, {}, SW_SHOW);
        HMENU shown = nullptr;
        UINT ids[7] = {};
        RunWithMenuAction([&](HWND hMenuWnd) {
            shown = (HMENU)SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0);
            for (int i = 0; i < 7 && shown; ++i) ids[i] = GetMenuItemID(shown, i);
            // The last item, "削除", chosen with the keyboard.
            PostMessageA(hMenuWnd, WM_KEYDOWN, VK_UP, 0);
            PostMessageA(hMenuWnd, WM_KEYDOWN, VK_RETURN, 0);
        }, [&] {
            POINT pt = RowPoint(IDC_LIST_SINGLE, c.nRow);
            if (c.bKey) {
                Click(IDC_LIST_SINGLE, c.nRow);
                pt = { -1, -1 };
            }
            SendMessageA(m_hDlg, WM_CONTEXTMENU, (WPARAM)List(IDC_LIST_SINGLE), MAKELPARAM(pt.x, pt.y));
        });
        EXPECT_EQ(shown, m_lpDialog->Single().GetMenu());
        const UINT expected[7] = { IDM_LIST1_CUT, IDM_LIST1_COPY, IDM_LIST1_PASTE, 0, IDM_LIST1_INSERT, 0, IDM_LIST1_DELETE };
        for (int i = 0; i < 7; ++i) EXPECT_EQ(ids[i], expected[i]) << i;
        char text[32] = {};
        GetMenuStringA(m_lpDialog->Single().GetMenu(), IDM_LIST1_DELETE, text, sizeof(text), MF_BYCOMMAND);
        EXPECT_STREQ(text, "削除");
        // The menu's command arrives as WM_COMMAND: the row's record is deleted.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), c.names);
        SafeDelete(m_lpDialog);
    }
}

TEST_F(Lists, ARightClickShowsTheRowsRecordSoThatAnEditAfterADismissedMenuKeepsTheOthers)
{
    Open({}, {}, SW_SHOW);
    Click(IDC_LIST_SINGLE, 1);
    RunWithMenuAction([](HWND hMenuWnd) { PostMessageA(hMenuWnd, WM_KEYDOWN, VK_ESCAPE, 0); }, [&] {
        POINT pt = RowPoint(IDC_LIST_SINGLE, 3);
        SendMessageA(m_hDlg, WM_CONTEXTMENU, (WPARAM)List(IDC_LIST_SINGLE), MAKELPARAM(pt.x, pt.y));
    });
    EXPECT_EQ(NameShown(), "d");
    EXPECT_EQ(ItemText(m_hDlg, IDC_LIST_COUNT), "4");
    TypeName("dog");
    EXPECT_EQ(m_lpDialog->m_vWorking[3].m_strName, "dog");
    EXPECT_EQ(m_lpDialog->m_vWorking[3].m_nCount, 4);
    EXPECT_EQ(Rows(IDC_LIST_SINGLE)[1], "2 b ×2");
}

TEST_F(Lists, TheItemEditorOfARowChangesTheRecordOnlyOnOK)
{
    Open();
    Click(IDC_LIST_SINGLE, 1);
    auto doubleClick = [&] {
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_LIST_SINGLE, LBN_DBLCLK), (LPARAM)List(IDC_LIST_SINGLE));
    };
    RunWithModalAction([](HWND hEditor) {
        SetDlgItemTextA(hEditor, IDC_ITEM_NAME, "bee");
        SendMessageA(hEditor, WM_COMMAND, MAKEWPARAM(IDC_ITEM_NAME, EN_UPDATE), 0);
        SendMessageA(hEditor, WM_COMMAND, MAKEWPARAM(IDC_CANCEL, BN_CLICKED), 0);
    }, doubleClick, "項目");
    EXPECT_EQ(m_lpDialog->m_nEditResult, 0);
    EXPECT_EQ(m_lpDialog->m_vWorking[1].m_strName, "b");
    EXPECT_EQ(m_lpDialog->m_lpItemDlg, nullptr);
    EXPECT_EQ(cItemDlg::s_lpLastOwner, &m_lpDialog->Single());  // placed over the list

    RunWithModalAction([](HWND hEditor) {
        SetDlgItemTextA(hEditor, IDC_ITEM_NAME, "bee");
        SendMessageA(hEditor, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
    }, doubleClick, "項目");
    EXPECT_EQ(m_lpDialog->m_nEditResult, 1);
    EXPECT_EQ(m_lpDialog->m_vWorking[1].m_strName, "bee");
    EXPECT_EQ(Rows(IDC_LIST_SINGLE)[1], "2 bee ×2");
    EXPECT_EQ(NameShown(), "bee");
    EXPECT_EQ(m_vStored[1].m_strName, "b");                 // the stored list waits for OK

    // The trailing row opens nothing.
    Click(IDC_LIST_SINGLE, 4);
    m_lpDialog->m_nEditResult = -1;
    doubleClick();
    EXPECT_EQ(m_lpDialog->m_nEditResult, 0);
}

TEST_F(Lists, InsertingWithTheEditorKeepsTheNewRecordOnlyOnOK)
{
    Open();
    cCtrlList<cTestEntry>& single = m_lpDialog->Single();
    Click(IDC_LIST_SINGLE, 1);
    EXPECT_EQ(InsertWithEditor(single, IDC_CANCEL), 0);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "c", "d" }));
    EXPECT_EQ(single.GetCurRow(), 1);
    EXPECT_EQ(single.GetLastOperation(), LIST_INSERT);

    EXPECT_EQ(InsertWithEditor(single, IDC_OK), 1);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "new", "b", "c", "d" }));
    EXPECT_EQ(single.GetCurRow(), 2);                       // back on "b"
    EXPECT_EQ(m_lpDialog->m_cBuffer.m_strName, "b");
}

// In a multiple selection whose cursor row is not selected no record is current: inserting with
// the editor opens none and leaves the rows, the selection and the cursor as they were.
TEST_F(Lists, InsertingWithTheEditorWhereNoRecordIsCurrentLeavesTheListAsItWas)
{
    ListSetup multi;
    multi.bAllowNoSel = 1;
    Open({}, multi);
    cCtrlList<cTestEntry>& list = m_lpDialog->Multi();
    HWND hList = List(IDC_LIST_MULTI);
    Click(IDC_LIST_MULTI, 2);
    SendMessageA(hList, LB_SETSEL, FALSE, 2);                   // Ctrl+click: the cursor row let go
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDC_LIST_MULTI, LBN_SELCHANGE), (LPARAM)hList);
    ASSERT_EQ(list.GetCurIndex(), -1);
    cVector<int> selection = list.Selection();
    EXPECT_EQ(InsertWithEditor(list, IDC_CANCEL), 0);
    EXPECT_EQ(NamesOf(m_lpDialog->m_vMultiWorking), (Names{ "p", "q", "r", "s", "t" }));
    EXPECT_EQ(list.Selection(), selection);
    EXPECT_EQ(list.GetCurRow(), 2);
    EXPECT_EQ(SendMessageA(hList, LB_GETCARETINDEX, 0, 0), 2);
}

TEST_F(Lists, AStringListAddsWithoutRepeatsAndClearsToTheTrailingRow)
{
    cDlg dialog(IDD_LISTS, nullptr, 1, &g_WindowList);
    cVector<std::string> files;
    cgList<std::string> group;
    dialog.BindList(group, IDC_LIST_SINGLE, nullptr, &files, nullptr, 0,
                    [](std::string& text, int, std::string* lpFile) { text = *lpFile; }, 0, 0, 1000, 0, 1, 0);
    dialog.Create(0, SW_HIDE);
    cCtrlList<std::string>& list = group.m_Ctrl;
    list.AddItem("a.bmp", 1);
    list.AddItem("a.bmp", 1);
    list.AddItem("A.bmp", 1);                               // the comparison minds the case
    list.AddItems(cVector<std::string>{ "b.bmp", "b.bmp", "a.bmp" }, 1);
    EXPECT_EQ(files, (cVector<std::string>{ "a.bmp", "A.bmp", "b.bmp" }));
    list.AddItem("a.bmp", 0);
    EXPECT_EQ(files.Count(), 4);
    list.ClearItems();
    EXPECT_TRUE(files.empty());
    HWND hList = GetDlgItem(dialog.GetHandle(), IDC_LIST_SINGLE);
    EXPECT_EQ(SendMessageA(hList, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(hList, LB_GETCURSEL, 0, 0), 0);
}

TEST(ListRedraw, ARedrawKeepsTheSelectionConsistentWithTheRows)
{
    cVector<cTestEntry> stored;
    ListSetup setup;
    cListDlg dialog(&stored, setup, setup);
    dialog.m_vMultiWorking = Entries({ "p", "q", "r", "s" });
    dialog.Create(0, SW_HIDE);
    cCtrlList<cTestEntry>& multi = dialog.Multi();
    HWND hList = GetDlgItem(dialog.GetHandle(), IDC_LIST_MULTI);
    // Rows 3 and 4 selected, then the rows shrink to 3: row 0 becomes selected and current.
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SETSEL, TRUE, 3);
    SendMessageA(hList, LB_SETSEL, TRUE, 4);
    SendMessageA(hList, LB_SETCARETINDEX, 4, 0);
    multi.OnSelChange();
    dialog.m_vMultiWorking.resize(2);
    multi.Fill();
    multi.Redraw();
    EXPECT_EQ(multi.Selection(), (cVector<int>{ 1, 0, 0 }));
    EXPECT_EQ(multi.GetCurRow(), 0);
    EXPECT_EQ(SendMessageA(hList, LB_GETSEL, 0, 0), 1);
    // Everything cleared with the row count unchanged: the remembered selection comes back.
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    multi.OnSelChange();
    multi.Redraw();
    EXPECT_EQ(multi.Selection(), (cVector<int>{ 1, 0, 0 }));
}

} // namespace

namespace {

// The item dialog of the descriptor form: given the caller's descriptor and the owner list.
struct EditDescriptor {
    cRecPtr cRecord;
    int     bInserted;
};

class cDescriptorDlg final : public cDlg {
public:
    cDescriptorDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, EditDescriptor* lpDescriptor,
                   cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode)
        : cDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerList, nItemMode)
    {
        s_cLast = *lpDescriptor;
        s_lpOwnerList = lpOwnerList;
        s_nItemMode = nItemMode;
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        cDlg::OnInitDialog(wParam, lParam);
        PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDC_OK) End(1);
    }
    static EditDescriptor  s_cLast;
    static cCtrlListBase*  s_lpOwnerList;
    static int             s_nItemMode;
};
EditDescriptor cDescriptorDlg::s_cLast;
cCtrlListBase* cDescriptorDlg::s_lpOwnerList;
int            cDescriptorDlg::s_nItemMode;

TEST_F(Lists, TheDescriptorFormGivesTheEditorTheCallersDescriptorAndTheOwnerList)
{
    Open();
    cCtrlList<cTestEntry>& single = m_lpDialog->Single();
    Click(IDC_LIST_SINGLE, 2);
    EditDescriptor descriptor = { { &m_lpDialog->m_vWorking[2] }, 1 };
    cDescriptorDlg* lpSlot = nullptr;
    const struct { int nItemMode; cCtrlListBase* lpOverride; cCtrlListBase* lpOwner; int nMode; } cases[] = {
        { 0, nullptr, nullptr, 0 },
        { 1, nullptr, &single, 1 },
        { 2, &m_lpDialog->Multi(), &m_lpDialog->Multi(), 2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(single.EditItem(lpSlot, IDD_ITEM, &descriptor, &g_WindowList, 0, c.nItemMode, c.lpOverride), 1);
        EXPECT_EQ(lpSlot, nullptr);
        EXPECT_EQ(cDescriptorDlg::s_cLast.cRecord.lpRecord, &m_lpDialog->m_vWorking[2]);
        EXPECT_EQ(cDescriptorDlg::s_cLast.bInserted, 1);
        EXPECT_EQ(cDescriptorDlg::s_lpOwnerList, c.lpOwner);
        EXPECT_EQ(cDescriptorDlg::s_nItemMode, c.nMode);
    }
    Click(IDC_LIST_SINGLE, 4);                              // the trailing row: nothing opens
    cDescriptorDlg::s_lpOwnerList = nullptr;
    EXPECT_EQ(single.EditItem(lpSlot, IDD_ITEM, &descriptor, &g_WindowList, 0, 1, nullptr), 0);
    EXPECT_EQ(cDescriptorDlg::s_lpOwnerList, nullptr);
}

WNDPROC  s_lpWatched;
LONG_PTR s_nProcAfterDestroy;
HANDLE   s_hPropAfterDestroy;

// Sits on top of the list's subclass and looks at the list box once its WM_DESTROY was handled.
LRESULT CALLBACK WatchDestroy(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallWindowProcA(s_lpWatched, hWnd, msg, wParam, lParam);
    if (msg == WM_DESTROY) {
        s_nProcAfterDestroy = GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
        s_hPropAfterDestroy = GetPropA(hWnd, "CTRL_LIST_CLASS");
    }
    return result;
}

TEST_F(Lists, ARefillKeepsTheScrolledPositionAndAClosedListBoxGetsItsProcedureBack)
{
    m_vStored.clear();
    for (int i = 0; i < 40; ++i) m_vStored.emplace_back("x", i);
    Open();
    HWND hList = List(IDC_LIST_SINGLE);
    EXPECT_NE(GetPropA(hList, "CTRL_LIST_CLASS"), nullptr);
    // The thumb dragged down and released, then a record deleted (which refills the rows).
    SendMessageA(hList, LB_SETTOPINDEX, 20, 0);
    SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    SendMessageA(hList, WM_VSCROLL, SB_ENDSCROLL, 0);
    Click(IDC_LIST_SINGLE, 25);
    Command(IDC_LIST_SINGLE, ID_LIST1_DELETE);
    EXPECT_EQ(m_lpDialog->m_vWorking.Count(), 39);
    EXPECT_EQ(SendMessageA(hList, LB_GETTOPINDEX, 0, 0), 20);

    WNDCLASSA listClass = {};
    ASSERT_TRUE(GetClassInfoA(nullptr, "ListBox", &listClass));
    s_lpWatched = (WNDPROC)SetWindowLongPtrA(hList, GWLP_WNDPROC, (LONG_PTR)WatchDestroy);
    m_lpDialog->End(0);
    EXPECT_FALSE(IsWindow(hList));
    EXPECT_EQ(s_nProcAfterDestroy, (LONG_PTR)listClass.lpfnWndProc);
    EXPECT_EQ(s_hPropAfterDestroy, nullptr);
}

TEST(NameLists, NumberedNamesOfferTheEntriesFromOne)
{
    cVector<cTestEntry> names = Entries({ "zero", "one", "", "three" });
    cVector<std::string> out = { "old", "old", "old", "old", "old" };
    MakeNumberedList(out, names);
    EXPECT_EQ(out, (cVector<std::string>{ "001 one", "002 ", "003 three" }));
    names.resize(1);
    MakeNumberedList(out, names);
    EXPECT_TRUE(out.empty());
}

} // namespace

namespace {

// A modal dialog translates no accelerators: its lists take their keys from the keyboard hook's
// copies. OK then stores the list.
TEST_F(Lists, KeysTypedIntoAModalDialogsListEditItsRecords)
{
    cListDlg dialog(&m_vStored, {}, {});
    RunWithModalSteps({
        [](HWND hDlg) {
            SetForegroundWindow(hDlg);
            HWND hList = GetDlgItem(hDlg, IDC_LIST_SINGLE);
            SetFocus(hList);
            SendMessageA(hList, LB_SETCURSEL, 1, 0);
            SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_LIST_SINGLE, LBN_SELCHANGE), (LPARAM)hList);
            PressWithCtrl('I');                 // insert before "b"
        },
        [](HWND) {
            PressKey(VK_DELETE, true);          // and delete "new" again, then "b"
            PressKey(VK_DELETE, false);
            PressKey(VK_DELETE, true);
            PressKey(VK_DELETE, false);
        },
        [](HWND) { PressWithCtrl('Z'); },       // a key of no list operation
        [](HWND hDlg) { SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0); },
    }, [&] { dialog.DoModal(0); });
    EXPECT_EQ(NamesOf(m_vStored), (Names{ "a", "c", "d" }));
}

// A modeless dialog's list takes its keys from its accelerator table, which the message loop's
// window list translates while the list has the focus.
TEST_F(Lists, TheAcceleratorsOfAModelessDialogsListActWhileItHasTheFocus)
{
    Open({}, {}, SW_SHOW);
    SetForegroundWindow(m_hDlg);
    SetActiveWindow(m_hDlg);
    Click(IDC_LIST_SINGLE, 2);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG ctrlX = { List(IDC_LIST_SINGLE), WM_KEYDOWN, 'X', 0x002d0001 };
    EXPECT_TRUE(g_WindowList.PreTranslate(&ctrlX));
    EXPECT_EQ(NamesOf(m_lpDialog->m_vWorking), (Names{ "a", "b", "d" }));
    // The multiple-selection list's table turns Ctrl+I into its append command.
    Click(IDC_LIST_MULTI, 0);
    MSG ctrlI = { List(IDC_LIST_MULTI), WM_KEYDOWN, 'I', 0x00170001 };
    EXPECT_TRUE(g_WindowList.PreTranslate(&ctrlI));
    EXPECT_EQ(NamesOf(m_lpDialog->m_vMultiWorking), (Names{ "p", "q", "r", "s", "t", "new" }));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

} // namespace
