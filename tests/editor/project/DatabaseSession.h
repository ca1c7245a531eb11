// The database window opened from the stage editor window over a copy of the sample project, and
// what a user's clicks, typing and choices send to its pages.
#pragma once
#include "editor/project/DatabasePages.h"
#include "editor/project/DatabaseWnd.h"
#include "editor/project/ProjectWindows.h"
#include "editor/app/EditorIds.h"
#include "tests/editor/app/EditorTest.h"
#include <string>

// Plays the user by sending messages straight to the page windows, each handled before the helper
// returns. SetUp leaves the open window in m_lpWnd, Page brings a page to the front and gives the
// handle that the input helpers take, and Apply ends the edit. List and combo setters do not
// notify the parent, so those helpers send the WM_COMMAND notice themselves after setting the
// state.
class DatabaseSession : public EditorSession {
protected:
    void SetUp() override
    {
        EditorSession::SetUp();
        RegisterProjectWindows();
        ASSERT_TRUE(Start());
        Command(CMD_DATABASE);
        // Finds the window that the command has just opened; it gives null once that window is
        // closed.
        m_lpWnd = OpenDatabaseWindow();
        ASSERT_NE(m_lpWnd, nullptr);
        ASSERT_NE(m_lpWnd->GetHandle(), nullptr);
    }
    HWND Page(int index)
    {
        // Shown first, because a property sheet creates a page's window only when the page is
        // first shown.
        m_lpWnd->SetPage(index);
        return m_lpWnd->Page(index)->GetHandle();
    }
    static void Click(HWND hPage, int id) { SendMessageA(GetDlgItem(hPage, id), BM_CLICK, 0, 0); }
    static void Type(HWND hPage, int id, const char* text)
    {
        SetDlgItemTextA(hPage, id, text);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(id, EN_UPDATE), (LPARAM)GetDlgItem(hPage, id));
    }
    // Another code sends a different notice, such as CBN_DROPDOWN, with the selection still set
    // first.
    static void Choose(HWND hPage, int id, int position, WORD code = CBN_SELCHANGE)
    {
        SendDlgItemMessageA(hPage, id, CB_SETCURSEL, position, 0);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(hPage, id));
    }
    static void SelectRow(HWND hPage, int id, int row)
    {
        // Row -1 clears the whole selection, so that only the given row ends up selected.
        SendDlgItemMessageA(hPage, id, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageA(hPage, id, LB_SETSEL, TRUE, row);
        SendDlgItemMessageA(hPage, id, LB_SETCARETINDEX, row, 0);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)GetDlgItem(hPage, id));
    }
    // A list key through the page's command cycle while the list has the focus.
    static void ListKey(HWND hPage, int id, WORD command)
    {
        SetFocus(GetDlgItem(hPage, id));
        // A high word of 1 with no control handle is how an accelerator key arrives.
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    }
    static std::string Text(HWND hPage, int id)
    {
        char text[512] = {};
        GetDlgItemTextA(hPage, id, text, sizeof(text));
        return text;
    }
    static int Rows(HWND hPage, int id) { return (int)SendDlgItemMessageA(hPage, id, LB_GETCOUNT, 0, 0); }
    static std::string RowText(HWND hPage, int id, int row)
    {
        char text[512] = {};
        // LB_GETTEXT takes no buffer size, so a row must fit in 511 bytes and its terminator.
        SendDlgItemMessageA(hPage, id, LB_GETTEXT, row, (LPARAM)text);
        return text;
    }
    // A row of a single-selection list chosen.
    static void ChooseRow(HWND hPage, int id, int row)
    {
        // LB_SETCURSEL fails on a multiple-selection list, which needs SelectRow.
        SendDlgItemMessageA(hPage, id, LB_SETCURSEL, row, 0);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)GetDlgItem(hPage, id));
    }
    void Apply()                        { SendMessageA(m_lpWnd->GetHandle(), PSM_APPLY, 0, 0); }

    cDatabaseWnd* m_lpWnd = nullptr;
};
