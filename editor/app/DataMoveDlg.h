// cDataMoveDlg: "データの移動", the modal dialog that moves, copies and inserts, or deletes a
// range of entries of one palette list. Entry 0 never takes part; the destination that equals
// the number of entries means the end of the list. Parent references of the other records follow
// their parents (PaletteEdit.h).
#pragma once
#include "core/ui/Dlg.h"
#include "model/PaletteRange.h"

class cDataMoveDlg final : public cDlg {
public:
    cDataMoveDlg(cWindow* lpOwner, int bStage, int kind, cScreenPos pos);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The operation of OK on the fields; also what the dialog's OK runs. False, with nothing
    // changed, when the author kept common entries that other stages name (AllowCommonErase): the
    // dialog then stays open.
    bool Apply();

    int m_nFrom = 1;
    int m_nTo = 1;
    int m_nDest = 1;
    int m_nMode = DATA_MOVE;

private:
    // The fields shown in and read from the dialog's edits (with their spins) and its combo box.
    void ShowFields();
    void ReadFields();
    void EnableDestination();

    int m_bStage;
    int m_nKind;
    int m_nCount;                       // entries of the list when the dialog was made
};
