// The status operation "ステータスの操作" (a status or variable changed by a constant, a random
// value, a status or a variable), the flag setting "ステータスの操作2" and the item get
// "アイテムの取得".
#pragma once
#include "editor/flow/CommandDlg.h"

class cStatusOpCmdDlg final : public cCommandDlg {
public:
    cStatusOpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void InitControls() override;
    void OnDataChange() override;
    // The status combos and the variable renames.
    bool OnOwnCommand(WPARAM wParam) override;

private:
    // A status chosen on the left or the right side.
    void OnStatusChosen(WORD wCombo);
    void RefreshVarCombo(bool bLeft);

    cVector<std::string> m_vCharaStatus, m_vSystemStatus;
    cVector<std::string> m_vLeftNames, m_vRightNames;

    static int s_nLastLeftStatus;       // the left status chosen last, in every instance (-1: none)
};

class cStatusOp2CmdDlg final : public cCommandDlg {
public:
    cStatusOp2CmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void InitControls() override        { RefreshValueCombo(); }
    void OnDataChange() override;
    bool OnOwnCommand(WPARAM wParam) override;

private:
    // The chosen flag's values, from its minimum.
    void RefreshValueCombo();

    cVector<std::string> m_vCharaFlags, m_vSystemFlags;
};

class cGetItemCmdDlg final : public cCommandDlg {
public:
    cGetItemCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void InitControls() override;
    void OnDataChange() override;

private:
    cVector<std::string> m_vItemNames;
};

// The palette choices of a command edited in an entry of the common palette, which cannot name
// the stage palette, and of any other.
const ChoiceList& CommandPaletteNames();
