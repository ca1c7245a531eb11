// cRecordDlg: a modal dialog over a copy of one record. The controls edit the copy; OK stores the
// controls into it, lets the dialog check it and writes it back, Cancel (or the close box, or Esc)
// ends the dialog and the record stays as it was.
//
// A derived dialog binds its controls to its copy in the constructor, writes the copy back in
// StoreRecord, and overrides what it needs of the steps below.
#pragma once
#include "core/ui/Dlg.h"

// The OK and cancel buttons of the editor's record dialogs.
const WORD IDC_RECORD_OK = 1000, IDC_RECORD_CANCEL = 1001;

class cRecordDlg : public cDlg {
public:
    using cDlg::cDlg;

    // The bound controls show the copy, then InitControls and OnDataChange run.
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // OK and cancel end the dialog; any other command is stored into the copy and, when a value
    // changed and OnOwnCommand did not take it, OnDataChange runs.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // After the controls show the copy (choices built at run time and the like).
    virtual void InitControls()         {}
    // Enables, shows and relabels the controls that depend on the values shown; writes nothing.
    virtual void OnDataChange()         {}
    // The dialog's own buttons; true when handled.
    virtual bool OnOwnCommand(WPARAM wParam) { return false; }
    // OK, once the controls are stored into the copy: false keeps the dialog open (the check has
    // told the user why) and the record unchanged.
    virtual bool CheckBeforeOk()        { return true; }
    // OK: the checked copy goes back into the record.
    virtual void StoreRecord() = 0;
};
