// The parameter slots of the shot formations and trajectories in the command dialogs.
#include "editor/flow/ParamSlots.h"

// Fits the slot edits to a chosen row, taking caption, range and default from lpGetSlot; an empty
// caption disables its edit and leaves the value alone.
void ApplySlots(cDlg& dlg, cVector<cgEditVal<int16_t>>& edits, cSlotEdits& slots, int nRow)
{
    bool reset = slots.nLastRow >= 0 && slots.nLastRow != nRow;
    for (int i = 0; i < SHOT_SLOT_COUNT; ++i) {
        const cShotSlot& slot = slots.lpGetSlot(nRow, i);
        if (HWND hDlg = dlg.GetHandle()) SetDlgItemTextA(hDlg, slots.wLabel[i], slot.lpCaption);
        cgEditVal<int16_t>* lpEdit = FindCtrl(edits, slots.wEdit[i]);
        if (!lpEdit) continue;
        bool used = slot.lpCaption[0] != '\0';
        lpEdit->m_Ctrl.Enable(used);
        if (!used) continue;
        // Set before the default, which then goes in under this row's limits.
        SetShownRange(lpEdit->m_Ctrl, slot.nMin, slot.nMax);
        if (reset) lpEdit->m_Ctrl.SetValue(slot.nDefault);
    }
    slots.nLastRow = nRow;
}
