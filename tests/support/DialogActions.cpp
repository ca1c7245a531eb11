// The user's actions on dialogs.
#include "tests/support/DialogActions.h"
#include <commctrl.h>

std::string ItemText(HWND hDlg, int id)
{
    char text[1024] = {};
    GetDlgItemTextA(hDlg, id, text, sizeof(text));
    return text;
}

int ComboPos(HWND hDlg, int id) { return (int)SendDlgItemMessageA(hDlg, id, CB_GETCURSEL, 0, 0); }

std::string ComboText(HWND hDlg, int id)
{
    int pos = ComboPos(hDlg, id);
    // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected.
    if (pos < 0) return "";
    char text[1024] = {};
    SendDlgItemMessageA(hDlg, id, CB_GETLBTEXT, pos, (LPARAM)text);
    return text;
}

int ComboCount(HWND hDlg, int id) { return (int)SendDlgItemMessageA(hDlg, id, CB_GETCOUNT, 0, 0); }

bool Checked(HWND hDlg, int id) { return IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

bool Enabled(HWND hDlg, int id) { return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE; }

// Tests the item's own style bit, since IsWindowVisible would also say no while a parent window is
// hidden.
bool Visible(HWND hDlg, int id) { return (GetWindowLongA(GetDlgItem(hDlg, id), GWL_STYLE) & WS_VISIBLE) != 0; }

std::vector<std::string> ListRows(HWND hDlg, int id)
{
    std::vector<std::string> rows;
    int count = (int)SendDlgItemMessageA(hDlg, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[1024] = {};
        SendDlgItemMessageA(hDlg, id, LB_GETTEXT, i, (LPARAM)text);
        rows.push_back(text);
    }
    return rows;
}

// Sends both edit notices itself, in the order an edit control gives them, because setting the
// text of a multiline edit sends no EN_CHANGE.
void Type(HWND hDlg, int id, const std::string& text)
{
    HWND hItem = GetDlgItem(hDlg, id);
    SetWindowTextA(hItem, text.c_str());
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, EN_UPDATE), (LPARAM)hItem);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), (LPARAM)hItem);
}

// CB_SETCURSEL does not notify the parent, so the notice is sent by hand after the selection is in
// place for the handler to read.
void Choose(HWND hDlg, int id, int pos, WORD code)
{
    HWND hItem = GetDlgItem(hDlg, id);
    SendMessageA(hItem, CB_SETCURSEL, pos, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)hItem);
}

// BM_CLICK goes to the button itself, so an automatic check box changes its state before the
// dialog gets BN_CLICKED.
void Click(HWND hDlg, int id) { SendMessageA(GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

void SelectRow(HWND hDlg, int id, int row)
{
    HWND hItem = GetDlgItem(hDlg, id);
    SetFocus(hItem);
    // LB_SETCURSEL works on single-selection lists only; an extended one has its rows cleared
    // (index -1) and then the one row selected.
    if (GetWindowLongA(hItem, GWL_STYLE) & LBS_EXTENDEDSEL) {
        SendMessageA(hItem, LB_SETSEL, FALSE, -1);
        SendMessageA(hItem, LB_SETSEL, TRUE, row);
        // In a multiple-selection list LB_GETCURSEL answers the caret row, so the caret has to
        // follow the selection.
        SendMessageA(hItem, LB_SETCARETINDEX, row, 0);
        SendMessageA(hItem, LB_SETANCHORINDEX, row, 0);
    } else {
        SendMessageA(hItem, LB_SETCURSEL, row, 0);
    }
    // Neither way of selecting above notifies the parent.
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)hItem);
}

// The selection notice goes first, as the first click of a real double-click sends it, so the
// handler finds the row already selected.
void DoubleClick(HWND hDlg, int id, int row)
{
    SelectRow(hDlg, id, row);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), (LPARAM)GetDlgItem(hDlg, id));
}
