// How a dialog of a program's resources shows its controls, created as the program creates it:
// which text a control cannot show whole in the dialog's own font, which control lies outside the
// dialog or over another.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// The ids of the dialogs in the test program's own resources (the program's resources linked in).
std::vector<WORD> DialogIds();

// Creates each dialog of the test program's resources with a quiet procedure and hands it to
// the check; pages of property sheets get a hidden owner window, as a sheet would be.
void ForEachDialog(const std::function<void(WORD id, HWND hDlg)>& check);

// How a failure names a dialog: its id and its caption.
std::string DialogName(WORD id, HWND hDlg);

// The text a label cannot show in its place, or an empty string when it shows it all.
std::string ClippedLabel(HWND hCtl);

// What the user cannot read or click on a dialog: a control's text cut by its own edge or on one
// line with a line break, a control outside the dialog's client area, two controls over each
// other (a group box holding a control wholly, and an up-down on its buddy's edge, are no fault).
std::vector<std::string> LayoutFaults(HWND hDlg);
