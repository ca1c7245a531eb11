// What the command dialogs share beyond their base: the three parameter slots of a shot
// formation or trajectory, whose labels, ranges and defaults follow the row chosen.
#pragma once
#include "editor/controls/EditVal.h"
#include "model/FlowChoices.h"

// The slot edits and their labels, and the row applied last (-1: none yet).
struct cSlotEdits {
    WORD wEdit[SHOT_SLOT_COUNT];
    WORD wLabel[SHOT_SLOT_COUNT];
    const cShotSlot& (*lpGetSlot)(int nRow, int nSlot);
    int  nLastRow = -1;
};

// Labels, ranges and enables the slot edits for a row; when another row was applied before,
// they show the slots' defaults. Opening a dialog so keeps the stored values, and only a change
// of the row in the open dialog resets them.
void ApplySlots(cDlg& dlg, cVector<cgEditVal<int16_t>>& edits, cSlotEdits& slots, int nRow);
