// cCommandDlg: the base of every command dialog. The picker (or the item-effect palette) hands it
// the command being edited; the dialog binds its controls to a copy of the command, with records
// of its own, and writes the copy back only on OK, so a cancelled dialog leaves the command as it
// was. The command's parameter list is sized to its kind's count as soon as a dialog opens on it.
//
// Writing the dialog of a command kind:
//   1. The constructor takes (template, parent, edit context, window list) and passes them on;
//      for a new command (IsNew) it sets the kind's new-command values (Move() and Shot() create
//      the record first), then binds every control to a field of m_cCmd, of Move() or Shot(),
//      or to Param(i), e.g. Bind(m_vEdit32, IDC_X, &Param(0), 0, 9999, IDC_X_SPIN).
//   2. InitControls fills what needs the dialog's window (choices built at run time and so on);
//      OnDataChange enables, shows or relabels controls from the values shown; OnOwnCommand
//      handles the dialog's own buttons; CheckBeforeOk may refuse OK with a message.
//   3. A maker, cCommandDlg* Make<Name>(template, parent, context, windows) returning
//      NewCommandDlg<cName>(...), enters it into the picker's table (CommandDlgMakers.h).
#pragma once
#include "core/ui/RecordDlg.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "editor/palette/EntryPages.h"
#include "model/EdCommand.h"
#include <new>

// What the flow page (or an item's effect list) hands the picker and every command dialog.
struct cCommandEditCtx {
    cEdCommand*    m_lpCommand = nullptr;   // already in its list; written on OK
    int            m_bNew = 0;              // the list has just inserted it
    cCtrlListBase* m_lpOwnerList = nullptr; // the command list the dialogs are centred over
};

class cCommandDlg : public cRecordDlg {
public:
    cCommandDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

    const cEdCommand& Command() const   { return m_cCmd; }

protected:
    void StoreRecord() override         { *m_cContext.m_lpCommand = m_cCmd; }

    bool IsNew() const                  { return m_cContext.m_bNew != 0; }
    int32_t& Param(int nIndex)          { return m_cCmd.m_vParam.At(nIndex); }
    // The movement and shot records of the copy, made when the command has none yet.
    cEdMove& Move();
    cEdShot& Shot();
    // The execution time, its clone factor and the parallel box (1113 .. 1117).
    void BindTiming();

    cCommandEditCtx                 m_cContext;
    cEdCommand                      m_cCmd;
    cVector<cgButton>               m_vButton;
    cVector<cgStatic>               m_vStatic;
    cVector<cgCheck<uint8_t>>       m_vCheck8;
    cVector<cgCheck<int32_t>>       m_vCheck32;
    cVector<cgRadio<uint8_t>>       m_vRadio8;
    cVector<cgRadio<int32_t>>       m_vRadio32;
    cVector<cgEditVal<uint8_t>>     m_vEdit8u;
    cVector<cgEditVal<int8_t>>      m_vEdit8s;
    cVector<cgEditVal<int16_t>>     m_vEdit16;
    cVector<cgEditVal<int32_t>>     m_vEdit32;
    cVector<cgEditVal<double>>      m_vEditF;
    cVector<cgCombo<uint8_t>>       m_vCombo8;
    cVector<cgCombo<int16_t>>       m_vCombo16;
    cVector<cgCombo<int32_t>>       m_vCombo32;
    cVector<cgEdit>                 m_vText;
};

// Plays the sound effect chosen in a combo box of sound effects (the database's record number);
// 1 when it played. Nothing happens for "なし" or a number beyond the list; a file that cannot be
// played is named as PreviewSoundFile names it.
template<class T>
int PreviewSound(HWND hWnd, cVector<cgCombo<T>>& combos, WORD wId)
{
    cgCombo<T>* lpGroup = FindCtrl(combos, wId);
    return lpGroup ? PlayDatabaseSound(hWnd, (int)lpGroup->m_Ctrl.GetCurData()) : 0;
}

template<class D>
cCommandDlg* NewCommandDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
{
    D* lpDlg = new (std::nothrow) D(wTemplate, lpParent, context, lpWindows);
    if (!lpDlg) OutOfMemory();
    return lpDlg;
}
