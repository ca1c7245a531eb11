// The record dialogs' OK and cancel.
#include "core/ui/RecordDlg.h"

// Fills the controls from the record copy, then answers OK, cancel and the other commands.
void cRecordDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    DataToCtrls();
    InitControls();
    OnDataChange();
    // Set last, so commands raised while the controls are being filled do not reach OnOwnCommand
    // or OnDataChange.
    m_bInitialised = 1;
}

void cRecordDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_RECORD_OK:
        CtrlsToData();
        if (!CheckBeforeOk()) return;
        StoreRecord();
        End(1);
        return;
    case IDC_RECORD_CANCEL:
    case IDCANCEL:
        End(0);
        return;
    }
    BOOL changed = FinishCommand(wParam);
    if (m_bInitialised && !OnOwnCommand(wParam) && changed) OnDataChange();
}
