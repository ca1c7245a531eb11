// What a user does on a dialog or property-sheet page, as the messages it sends, and what the
// dialog's items then show.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Item texts and states of a dialog or page.
std::string ItemText(HWND hDlg, int id);
int  ComboPos(HWND hDlg, int id);
std::string ComboText(HWND hDlg, int id);
int  ComboCount(HWND hDlg, int id);
bool Checked(HWND hDlg, int id);
bool Enabled(HWND hDlg, int id);
bool Visible(HWND hDlg, int id);
std::vector<std::string> ListRows(HWND hDlg, int id);

// What the user does: types a text, chooses a combo position, clicks a button or check box,
// selects a list row (selection only) or double-clicks it. A combo's notice is the selection's
// change unless another is named (a click that focuses the combo or drops its list down).
void Type(HWND hDlg, int id, const std::string& text);
void Choose(HWND hDlg, int id, int pos, WORD code = CBN_SELCHANGE);
void Click(HWND hDlg, int id);
void SelectRow(HWND hDlg, int id, int row);
void DoubleClick(HWND hDlg, int id, int row);
