// The bound controls of a dialog by item id, whatever their kind.
#pragma once
#include "core/ui/Dlg.h"

// The bound control of an id, or null.
inline cCtrl* FindBound(cDlg& dlg, WORD wId)
{
    for (cCtrl* lpCtrl : dlg.BoundCtrls())
        if (lpCtrl->GetId() == wId) return lpCtrl;
    return nullptr;
}

// Enables a bound control (a value edit with its up-down), or else the dialog's item of that id.
inline void EnableBound(cDlg& dlg, WORD wId, int bEnable)
{
    if (cCtrl* lpCtrl = FindBound(dlg, wId)) lpCtrl->Enable(bEnable);
    else if (dlg.GetHandle()) EnableWindow(GetDlgItem(dlg.GetHandle(), wId), bEnable);
}
