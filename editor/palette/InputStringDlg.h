// The modal string input "文字列の入力" (dialog 102): one line edited within a limit, stored into the
// target on OK.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/palette/PaletteIds.h"
#include <string>

// Nonzero after OK with the text stored into the target; 0 after cancel, the target unchanged. The
// limit counts characters when bDoubleByte is set, else bytes. The dialog is placed over the owner
// control (centred with a nonzero mode) when one is given, else centred on the owner window.
int InputString(cWindow* lpOwner, cWindowList* lpWindows, std::string& target, int nLimit, int bDoubleByte,
                const char* lpTitle, cCtrl* lpOwnerCtrl, int nMode);
