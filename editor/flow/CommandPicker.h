// The command picker "コマンド": one button per kind of the character command set. For a new
// command the user's button fixes the command's kind and opens that kind's dialog; for an
// existing one the picker never shows and opens the dialog of the command's kind at once. Its
// result is the dialog's (1 after OK, 0 when cancelled or closed without a choice).
#pragma once
#include "editor/flow/CommandDlgMakers.h"

// One row per kind 0 .. 45: the picker button and the dialog with its maker; kinds without a
// template (0 and 37 .. 45) are not offered.
struct cCommandPickRow {
    WORD            wButton;
    WORD            wTemplate;
    CommandDlgMaker lpMake;
};
const int COMMAND_PICK_ROWS = 46;
extern const cCommandPickRow CommandPickTable[COMMAND_PICK_ROWS];

class cCommandPicker final : public cDlg {
public:
    // The form in which a record list opens its item editor (cCtrlList::EditItem).
    cCommandPicker(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cCommandEditCtx* lpContext,
                   cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    cCommandEditCtx   m_cContext;
    cVector<cgButton> m_vKind;          // group i: the button of kind i + 1
};

// Opens the picker on the current command of a list (new: the list has just inserted it); nonzero
// after OK. A new command that is cancelled is taken out of the list again.
int EditCommandRow(cCtrlList<cEdCommand>& list, cCommandPicker*& lpSlot, bool bNew);
