// The small windows many editor windows share: the value input "値の入力" (one integer within a
// range), the string input "文字列の入力" (one text within a limit) and the message window shown
// while a long operation runs. The inputs are modal and write the caller's value only on OK (or
// Enter); each kind keeps its one live object in a slot that the next opening empties first.
#pragma once
#include "core/ui/Dlg.h"
#include <string>

// 1 after OK (the value stored), 0 after cancel, Escape or closing. Placed over an owner control
// (centred on it with a placement mode), or at a screen position. A string's limit counts
// characters when bDoubleByte is set, else bytes.
int InputValue(cWindow* lpOwner, int* lpValue, int nMin, int nMax, const char* lpTitle, cCtrl* lpOwnerCtrl, int nMode);
int InputValueAt(cWindow* lpOwner, int* lpValue, int nMin, int nMax, const char* lpTitle, int x, int y);
int InputString(cWindow* lpOwner, std::string* lpText, int nLimit, int bDoubleByte, const char* lpTitle,
                cCtrl* lpOwnerCtrl, int nMode);
int InputStringAt(cWindow* lpOwner, std::string* lpText, int nLimit, int bDoubleByte, const char* lpTitle, int x,
                  int y);

// The message window, modeless with every other listed window disabled until it closes; the
// hourglass while it is shown when asked. A second call replaces the first window.
void ShowMessageWindow(cWindow* lpOwner, const char* lpText, const char* lpCaption, cWindow* lpCentreOn, int bCentre,
                       int bWaitCursor);
void CloseMessageWindow();
HWND MessageWindowHandle();

// Registers the value input and the message window as the editor's windows of those names.
void RegisterInputWindows();
