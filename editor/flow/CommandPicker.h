// The command pickers: one button per kind of a command set. For a new command the user's button
// fixes the command's set and kind and opens that kind's dialog; for an existing one the picker
// never shows and opens the dialog of the command's kind at once. Its result is the dialog's (1
// after OK, 0 when cancelled or closed without a choice). "コマンド" of the character set opens
// from the flow page; the item-effect command palette (ItemCommandPalette.h) from an item's
// effect list.
#pragma once
#include "editor/flow/CommandDlgMakers.h"

// One row per kind 0 .. 45: the picker button and the dialog with its maker; kinds without a
// template are not offered.
struct cCommandPickRow {
    WORD            wButton;
    WORD            wTemplate;
    CommandDlgMaker lpMake;
};
const int COMMAND_PICK_ROWS = 46;
extern const cCommandPickRow CommandPickTable[COMMAND_PICK_ROWS];

// What both pickers share: their buttons, the existing command sent on to its dialog, the kind
// chosen written into the command before its dialog sizes the parameters.
class cCommandPickerBase : public cDlg {
public:
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The form in which a record list opens its item editor (cCtrlList::EditItem), with the
    // command set and the kinds' rows.
    cCommandPickerBase(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cCommandEditCtx* lpContext,
                       cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode, int nSet,
                       const cCommandPickRow* lpRows);
    // Runs the dialog of a row over the command; its result.
    virtual int RunKindDlg(const cCommandPickRow& row);

    cCommandEditCtx        m_cContext;
    cVector<cgButton>      m_vKind;     // group i: the button of kind i + 1
    int                    m_nSet;      // CommandSet written into the command
    const cCommandPickRow* m_lpRows;    // COMMAND_PICK_ROWS of them
};

class cCommandPicker final : public cCommandPickerBase {
public:
    cCommandPicker(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cCommandEditCtx* lpContext,
                   cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode);

    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// Opens the picker on the current command of a list (new: the list has just inserted it); nonzero
// after OK. A new command that is cancelled is taken out of the list again.
int EditCommandRow(cCtrlList<cEdCommand>& list, cCommandPicker*& lpSlot, bool bNew);
