/*
 * Drives real, mostly hidden dialogs with the messages Windows would send and compares three
 * things: the control's text or state, the bound record and the dialog's own bookkeeping. A test
 * dialog binds its controls to a record in its constructor; Create then makes the window, which
 * attaches them and shows the record's values. Later changes stay in the controls until
 * CtrlsToData stores them. Helpers imitate a user's edit by setting text and sending the notice by
 * hand. The tests go on to message results, line wrapping, nested commands, lookups by id and
 * scroll bars.
 */
#include "core/ui/Dlg.h"
#include "core/SjisText.h"
#include "tests/core/ui/UiTest.h"
#include "tests/support/MainWindowProbe.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// What the test dialog edits.
struct Record {
    std::string text;
    int32_t     flag = 0;
    int32_t     choice = 0;
};

// The {} that many tests pass gives three zeros, under which a short text such as "abc" is shown
// whole.
struct EditLimits {
    int nLines = 0, nLineLength = 0, bDoubleByte = 0;
};

// A modeless dialog of the test template (hidden: under a display without a window manager a
// shown window takes seconds to withdraw) with an edit, a check box, two radio buttons, two
// buttons of one id and a scroll bar bound to a record; page scroll bars on request.
class cTestDlg final : public cDlg {
public:
    // The bindings keep pointers into the record, so it must outlive the dialog. The tests declare
    // the record first, which makes it the last to be destroyed.
    cTestDlg(Record* lpRecord, EditLimits limits, int nScrollBars = 0)
        : cDlg(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList)
    {
        if (nScrollBars) SetLayout(300, 200, 100, 100, 600, 400, 0, 0, 0, 0, 0, nScrollBars);
        // Param takes the line length before the line count, the reverse of EditLimits: { 2, 5, 0
        // } gives two lines of five characters.
        Bind(m_vEdit, cCtrlEdit::Param{ IDC_TEST_EDIT, &lpRecord->text, 0, limits.nLineLength, limits.nLines, limits.bDoubleByte });
        Bind(m_vCheck, IDC_TEST_CHECK, &lpRecord->flag);
        // Both radio buttons share one field, and the last argument is the value each represents:
        // a choice of 1 checks B and leaves A clear.
        Bind(m_vRadio, IDC_TEST_RADIO_A, &lpRecord->choice, 0);
        Bind(m_vRadio, IDC_TEST_RADIO_B, &lpRecord->choice, 1);
        Bind(m_vButton, IDC_TEST_BUTTON);
        // The repeated binding gives FindCtrl two groups of one id to choose between. Both count,
        // so the bindings here come to 1 + 1 + 2 + 2 + 1 = 7.
        Bind(m_vButton, IDC_TEST_BUTTON);
        Bind(m_vScroll, IDC_TEST_SCROLL, nullptr, SB_CTL, 0, 100, 10, 0);
    }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        // The count covers the controls bound in the constructor and leaves out page scroll bars,
        // which a later test adds to it by hand.
        m_nBound = InitBound(wParam, lParam);
        FinishInit();
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Counted before anything is passed on, so a nested command that got this far would show.
        // It would also send itself again without end, so the tests rely on the base class holding
        // it back.
        ++m_nCommands;
        CommandToCtrls(wParam, lParam);
        // The button raises another command while its own is handled.
        if (LOWORD(wParam) == IDC_TEST_BUTTON && m_hWnd)
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0);
    }

    cVector<cCtrl*>& Bound()            { return m_CtrlList; }
    cCtrlScroll& Scroll()               { return m_vScroll[0].m_Ctrl; }
    cVector<cgButton>& Buttons()        { return m_vButton; }
    cCtrlEdit& Edit()                   { return m_vEdit[0].m_Ctrl; }
    int  m_nBound = 0;
    int  m_nCommands = 0;

private:
    cVector<cgEdit>           m_vEdit;
    cVector<cgCheck<int32_t>> m_vCheck;
    cVector<cgRadio<int32_t>> m_vRadio;
    cVector<cgButton>         m_vButton;
    cVector<cgScroll>         m_vScroll;
};

// SendMessage to a window of the same thread returns after the handler has run, so any wrapping or
// refusal is already visible in the edit when this returns.
void Type(HWND hDlg, const char* text)
{
    SetDlgItemTextA(hDlg, IDC_TEST_EDIT, text);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TEST_EDIT, EN_UPDATE), (LPARAM)GetDlgItem(hDlg, IDC_TEST_EDIT));
}

std::string EditText(HWND hDlg)
{
    // Holds 255 bytes and the terminator; a longer text would be cut without notice.
    char text[256] = {};
    GetDlgItemTextA(hDlg, IDC_TEST_EDIT, text, sizeof(text));
    return text;
}

// The user's edit as the control reports it: the new text with the caret at a place, then its
// EN_UPDATE; with Backspace held when the edit came from it.
void Edit(HWND hDlg, const char* text, int caret, bool backspace)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE held = keys[VK_BACK];
    // 0x80 is the bit of a key that is down. The old state is put back at the end, so that later
    // edits do not look like Backspace.
    keys[VK_BACK] = backspace ? 0x80 : 0;
    SetKeyboardState(keys);
    SetDlgItemTextA(hDlg, IDC_TEST_EDIT, text);
    // The caret is placed after the text because setting the text resets it, and before the notice
    // because the handler may depend on it.
    SendDlgItemMessageA(hDlg, IDC_TEST_EDIT, EM_SETSEL, caret, caret);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TEST_EDIT, EN_UPDATE), (LPARAM)GetDlgItem(hDlg, IDC_TEST_EDIT));
    keys[VK_BACK] = held;
    SetKeyboardState(keys);
}

bool Checked(HWND hDlg, int id) { return SendDlgItemMessageA(hDlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

TEST(Controls, BoundControlsShowTheRecordAndStoreIntoItOnlyWhenAsked)
{
    Record record{ "abc", 1, 1 };
    cTestDlg dialog(&record, {});
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(dialog.m_nBound, 7);
    EXPECT_EQ(EditText(hDlg), "abc");
    EXPECT_TRUE(Checked(hDlg, IDC_TEST_CHECK));
    EXPECT_FALSE(Checked(hDlg, IDC_TEST_RADIO_A));
    EXPECT_TRUE(Checked(hDlg, IDC_TEST_RADIO_B));

    Type(hDlg, "xyz");
    // These two calls change the buttons without sending BN_CLICKED, so CtrlsToData has to read
    // the state from the controls themselves.
    CheckDlgButton(hDlg, IDC_TEST_CHECK, BST_UNCHECKED);
    CheckRadioButton(hDlg, IDC_TEST_RADIO_A, IDC_TEST_RADIO_B, IDC_TEST_RADIO_A);
    EXPECT_EQ(record.text, "abc");
    EXPECT_EQ(record.flag, 1);
    EXPECT_EQ(record.choice, 1);
    dialog.CtrlsToData();
    EXPECT_EQ(record.text, "xyz");
    EXPECT_EQ(record.flag, 0);
    EXPECT_EQ(record.choice, 0);
}

TEST(Controls, AControlAnswersItsStyleAndTakesItsItemText)
{
    Record record{ "abc", 0, 0 };
    cTestDlg dialog(&record, {});
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    ASSERT_NE(hDlg, nullptr);
    // The edit comes first in the list because this dialog has no page scroll bars, which would
    // precede it.
    cCtrl& edit = *dialog.Bound()[0];
    EXPECT_TRUE(edit.IsEnabled());
    EXPECT_TRUE(edit.HasStyle(WS_CHILD));
    EXPECT_FALSE(edit.HasStyle(WS_CHILD | WS_DISABLED));       // every bit asked for must be set
    EnableWindow(GetDlgItem(hDlg, IDC_TEST_EDIT), FALSE);
    EXPECT_FALSE(edit.IsEnabled());
    EXPECT_TRUE(edit.HasStyle(WS_CHILD | WS_DISABLED));
    edit.SetItemText("xyz");
    EXPECT_EQ(EditText(hDlg), "xyz");
    EXPECT_EQ(record.text, "abc");
    // An item's text as a string, double-byte characters whole, and an empty one.
    for (const std::string text : { "名前 です", "" }) {
        SetDlgItemString(hDlg, IDC_TEST_EDIT, text);
        // The old content makes the empty case count: a read that left the string alone would
        // fail.
        std::string read = "old";
        GetDlgItemString(hDlg, IDC_TEST_EDIT, read, 0);
        EXPECT_EQ(read, text);
    }
}

TEST(Controls, ControlsAreAttachedKindByKindInTheOrderOfTheirFirstBinding)
{
    Record record;
    cTestDlg dialog(&record, {});
    dialog.Create(0, SW_HIDE);
    std::vector<WORD> ids;
    for (cCtrl* lpCtrl : dialog.Bound()) ids.push_back(lpCtrl->GetId());
    EXPECT_EQ(ids, (std::vector<WORD>{ IDC_TEST_EDIT, IDC_TEST_CHECK, IDC_TEST_RADIO_A, IDC_TEST_RADIO_B, IDC_TEST_BUTTON,
                                        IDC_TEST_BUTTON, IDC_TEST_SCROLL }));
}

// Two open dialogs of one class: each window reaches its own object, whichever was made last.
TEST(Controls, TwoDialogsOfOneClassEachEditTheirOwnRecord)
{
    Record first{ "one" }, second{ "two" };
    // Made with new so that the test can choose the order in which the two go.
    cTestDlg* lpFirst = new cTestDlg(&first, {});
    cTestDlg* lpSecond = new cTestDlg(&second, {});
    lpFirst->Create(0, SW_HIDE);
    lpSecond->Create(0, SW_HIDE);
    HWND hFirst = lpFirst->GetHandle(), hSecond = lpSecond->GetHandle();
    EXPECT_EQ(EditText(hFirst), "one");
    EXPECT_EQ(EditText(hSecond), "two");
    EXPECT_EQ(cDlg::FromHandle(hFirst), lpFirst);
    EXPECT_EQ(cDlg::FromHandle(hSecond), lpSecond);
    Type(hFirst, "1st");
    lpFirst->CtrlsToData();
    EXPECT_EQ(first.text, "1st");
    EXPECT_EQ(second.text, "two");
    EXPECT_TRUE(g_WindowList.Contains(lpFirst));

    // The later object goes first: the earlier window still reaches its own object.
    SafeDelete(lpSecond);
    EXPECT_FALSE(IsWindow(hSecond));
    Type(hFirst, "again");
    lpFirst->CtrlsToData();
    EXPECT_EQ(first.text, "again");
    SafeDelete(lpFirst);
    EXPECT_FALSE(IsWindow(hFirst));
    // Deleting a dialog also takes it off the shared list. A dialog left behind by an earlier test
    // would fail this check too.
    EXPECT_EQ(g_WindowList.Count(), 0);
}

// A dialog that answers a notification and a colour request with values of its own.
class cAnswerDlg final : public cDlg {
public:
    cAnswerDlg() : cDlg(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList) {}
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The base class handles the message first; its result is kept except for the two messages
        // answered below.
        LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
        if (msg == WM_NOTIFY) return ((NMHDR*)lParam)->code == 1 ? 7 : 0;
        if (msg == WM_CTLCOLORDLG) return (LRESULT)GetStockObject(BLACK_BRUSH);
        return result;
    }
};

TEST(Controls, TheDialogProcedureReturnsResultsWhereTheDialogManagerReadsThem)
{
    cAnswerDlg dialog;
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    NMHDR notify = { hDlg, 1, 1 };
    // The sender of WM_NOTIFY gets the value stored in DWLP_MSGRESULT, not what the dialog
    // procedure returns, so a 7 here shows that it was stored there.
    EXPECT_EQ(SendMessageA(hDlg, WM_NOTIFY, 1, (LPARAM)&notify), 7);
    notify.code = 2;                    // a result of 0 must reach the sender as 0 (PSNRET_NOERROR)
    // A leftover 99 would come back if a result of 0 were taken for "no answer" and not stored.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 99);
    EXPECT_EQ(SendMessageA(hDlg, WM_NOTIFY, 1, (LPARAM)&notify), 0);
    // For colour messages the dialog manager uses the procedure's return value directly, so the
    // brush handle must come through unchanged.
    EXPECT_EQ(SendMessageA(hDlg, WM_CTLCOLORDLG, 0, (LPARAM)hDlg), (LRESULT)GetStockObject(BLACK_BRUSH));
    // Posted, so the close arrives through the loop below, which stops when the window is gone or
    // the queue is empty. The object outlives its window and must then report no handle.
    PostMessageA(hDlg, WM_CLOSE, 0, 0);
    MSG msg;
    while (IsWindow(hDlg) && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_EQ(dialog.GetHandle(), nullptr);
}

TEST(Controls, AnEditWrapsALongLineIntoTheNextAndRefusesALineBeyondItsCount)
{
    Record record;
    cTestDlg dialog(&record, { 2, 5, 0 });
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    Type(hDlg, "abcdefg");
    EXPECT_EQ(EditText(hDlg), "abcde\r\nfg");
    // Each line fits its five characters, but there are three of them, so the whole edit is undone
    // and the text accepted before returns.
    Type(hDlg, "ab\r\ncd\r\nef");
    EXPECT_EQ(EditText(hDlg), "abcde\r\nfg");        // a third line is taken back
    Type(hDlg, "ab\r\ncd");
    EXPECT_EQ(EditText(hDlg), "ab\r\ncd");
}

// Three lines of five: what a user's edit leaves in the edit.
TEST(Controls, AnEditsLinesWrapIntoTheNextAndABackspaceNeverJoinsPastTheLimit)
{
    // The text in before reaches the edit through the record and must already fit; typed is the
    // full text after the user's edit, and shown is what the limits make of it.
    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        int caret;
        bool backspace;
        const char* shown;
    };
    // The second and fourth cases differ only in Backspace. Joining "abcde" and "f" gives six
    // characters: with Backspace the old three lines return, without it the "f" moves down in
    // front of "g". The third case joins to exactly five, which is still allowed.
    const Case cases[] = {
        { "the overflow begins the next line, joined with it", "abcde\r\nxy", "abcdef\r\nxy", 6, false,
          "abcde\r\nfxy" },
        { "a join onto a full line is taken back", "abcde\r\nf\r\ng", "abcdef\r\ng", 5, true, "abcde\r\nf\r\ng" },
        { "a join within the limit stays", "abc\r\nfg", "abcfg", 3, true, "abcfg" },
        { "the same edit without Backspace wraps", "abcde\r\nf\r\ng", "abcdef\r\ng", 5, false, "abcde\r\nfg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record{ c.before, 0, 0 };
        cTestDlg dialog(&record, { 3, 5, 0 });
        dialog.Create(0, SW_HIDE);
        HWND hDlg = dialog.GetHandle();
        ASSERT_EQ(EditText(hDlg), c.before);
        Edit(hDlg, c.typed, c.caret, c.backspace);
        EXPECT_EQ(EditText(hDlg), c.shown);
    }
}

// A text the program sets holding more lines than the edit is shown cut from its end; the record
// takes what the edit shows when the dialog stores its controls, not before.
TEST(Controls, ATextSetByTheProgramIsShownCutFromItsEndWhenTooLong)
{
    Record record{ "abc", 0, 0 };
    cTestDlg dialog(&record, { 1, 5, 0 });
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    // Seven characters need a second line that this edit does not have, so "12" is dropped. A
    // user's edit that needs too many lines is refused whole instead.
    dialog.Edit().SetText("vwxyz12");
    EXPECT_EQ(EditText(hDlg), "vwxyz");
    EXPECT_EQ(record.text, "abc");
    dialog.CtrlsToData();
    EXPECT_EQ(record.text, "vwxyz");
    dialog.Edit().SetText("xy");
    EXPECT_EQ(EditText(hDlg), "xy");
}

TEST(Controls, AnEditCountsDoubleByteCharactersOnceWhenAsked)
{
    Record record;
    cTestDlg dialog(&record, { 2, 3, 1 });
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    // The first three characters take six bytes in Shift-JIS but count as three, so they fill the
    // line and the fourth wraps. Single-byte text gets the same three to a line.
    Type(hDlg, "あいうえ");
    EXPECT_EQ(EditText(hDlg), "あいう\r\nえ");
    Type(hDlg, "abcd");
    EXPECT_EQ(EditText(hDlg), "abc\r\nd");
}

TEST(Controls, TheChangedControlOfACommandDependsOnItsKind)
{
    Record record;
    cTestDlg dialog(&record, {});
    dialog.Create(0, SW_HIDE);
    EXPECT_EQ(dialog.ChangedCtrlId(MAKEWPARAM(IDC_TEST_CHECK, BN_CLICKED)), IDC_TEST_CHECK);
    // A radio button counts as changed when it merely gains the focus; for the push button below
    // the same notice gives 0.
    EXPECT_EQ(dialog.ChangedCtrlId(MAKEWPARAM(IDC_TEST_RADIO_B, BN_SETFOCUS)), IDC_TEST_RADIO_B);
    EXPECT_EQ(dialog.ChangedCtrlId(MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED)), IDC_TEST_BUTTON);
    EXPECT_EQ(dialog.ChangedCtrlId(MAKEWPARAM(IDC_TEST_BUTTON, BN_SETFOCUS)), 0);
    // For an edit the change is EN_UPDATE; the EN_CHANGE that follows it gives 0, so one edit is
    // not taken for two changes.
    EXPECT_EQ(dialog.ChangedCtrlId(MAKEWPARAM(IDC_TEST_EDIT, EN_UPDATE)), IDC_TEST_EDIT);
    EXPECT_EQ(dialog.ChangedCtrlId(MAKEWPARAM(IDC_TEST_EDIT, EN_CHANGE)), 0);
    EXPECT_EQ(dialog.ChangedCtrlId(MAKEWPARAM(999, BN_CLICKED)), 0);
}

TEST(Controls, ACommandRaisedWhileAnotherIsHandledIsDropped)
{
    Record record;
    cTestDlg dialog(&record, {});
    dialog.Create(0, SW_HIDE);
    // Creating the dialog may already have raised commands, so the checks count from here and not
    // from zero.
    int before = dialog.m_nCommands;                   // the edit's notices of its first text
    SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0);
    EXPECT_EQ(dialog.m_nCommands, before + 1);
    SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_TEST_CHECK, BN_CLICKED), 0);
    EXPECT_EQ(dialog.m_nCommands, before + 2);         // the next command is handled again
}

TEST(Controls, FindCtrlGivesTheFirstGroupOfAnIdAndClosesTheProgramForAnUnknownOne)
{
    MainWindowProbe probe;
    Record record;
    cTestDlg dialog(&record, {});
    dialog.Create(0, SW_HIDE);
    EXPECT_EQ(FindCtrl(dialog.Buttons(), IDC_TEST_BUTTON), &dialog.Buttons()[0]);
    EXPECT_FALSE(probe.TakeClose());
    // An unknown id gives a null pointer and also asks the main window to close, where the
    // successful lookup above left it alone.
    EXPECT_EQ(FindCtrl(dialog.Buttons(), 999), nullptr);
    EXPECT_TRUE(probe.TakeClose());
}

TEST(Controls, AScrollBarKeepsItsPositionWithinItsRangeLessItsPage)
{
    Record record;
    cTestDlg dialog(&record, {});
    dialog.Create(0, SW_HIDE);
    cCtrlScroll& bar = dialog.Scroll();
    bar.SetPos(40);
    EXPECT_EQ(bar.GetPos(), 40);
    EXPECT_EQ(bar.AddPos(5), 45);
    bar.SetPos(95);
    EXPECT_EQ(bar.GetPos(), 91);                       // 100 - 10 + 1
    // 91 - 200 is -109, which is held at the lower end of the range.
    EXPECT_EQ(bar.AddPos(-200), 0);

    // Scrolling by a step (the mouse wheel): TRUE only when the bar moved.
    struct StepCase { int nFrom, nDelta; BOOL bMoved; int nTo; } steps[] = {
        { 91, 5, FALSE, 91 }, { 90, 5, TRUE, 91 }, { 40, 0, FALSE, 40 }, { 3, -5, TRUE, 0 }, { 0, -1, FALSE, 0 },
    };
    // From 90 a step of 5 aims at 95 and stops at 91: shorter than asked, but still a move. From
    // 91 the same step changes nothing and gives FALSE.
    for (const StepCase& c : steps) {
        bar.SetPos(c.nFrom);
        EXPECT_EQ(bar.ScrollBy(c.nDelta), c.bMoved) << c.nFrom << " + " << c.nDelta;
        EXPECT_EQ(bar.GetPos(), c.nTo) << c.nFrom << " + " << c.nDelta;
    }
    // A new range and page hold the position within them.
    bar.SetRange(0, 50);
    bar.SetPage(20);
    bar.SetPos(45);
    EXPECT_EQ(bar.GetPos(), 31);                       // 50 - 20 + 1
    // GetScrollInfo needs the structure's size filled in. It asks the window itself, showing that
    // the range and page reached the control: the maximum stays 50 although the position stops at
    // 31.
    SCROLLINFO si = { sizeof(si), SIF_ALL };
    GetScrollInfo(bar.GetHandle(), SB_CTL, &si);
    EXPECT_EQ(si.nMax, 50);
    EXPECT_EQ(si.nPage, 20u);
}

TEST(Controls, PageScrollBarsComeFirstAndLieAlongThePage)
{
    Record record;
    cTestDlg dialog(&record, {}, 3);
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    // Stops the test before the first two entries are read if the page bars were not made.
    ASSERT_GE(dialog.Bound().Count(), 2);
    EXPECT_EQ(dialog.Bound()[0]->GetId(), IDC_TEST_SCROLL_H);
    EXPECT_EQ(dialog.Bound()[1]->GetId(), IDC_TEST_SCROLL_V);
    EXPECT_EQ(dialog.m_nBound + 2, dialog.Bound().Count());
    RECT client;
    GetClientRect(hDlg, &client);
    // The window grows by the thickness of the bars, so the page keeps its full 300 by 200.
    EXPECT_EQ(client.right, 300 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 200 + GetSystemMetrics(SM_CYHSCROLL));
    auto placed = [&](int id) {
        RECT rc;
        GetWindowRect(GetDlgItem(hDlg, id), &rc);
        // GetWindowRect answers in screen coordinates; the rectangle is converted as two points to
        // the dialog's client area, where the page starts at 0, 0.
        MapWindowPoints(nullptr, hDlg, (POINT*)&rc, 2);
        return rc;
    };
    RECT h = placed(IDC_TEST_SCROLL_H), v = placed(IDC_TEST_SCROLL_V);
    EXPECT_EQ(h.left, 0);
    EXPECT_EQ(h.top, 200);
    // The horizontal bar ends at the page's right edge and the vertical one at its bottom, so they
    // do not overlap in the corner.
    EXPECT_EQ(h.right, 300);
    EXPECT_EQ(v.left, 300);
    EXPECT_EQ(v.top, 0);
    EXPECT_EQ(v.bottom, 200);
}

} // namespace
