// The summons "ブロック召喚", "キャラ召喚" and "アイテム召喚": an entry of the common or stage palette
// placed by the shot record's count, formation, direction and offsets.
#pragma once
#include "editor/flow/ActionCmdDlg.h"
#include "editor/flow/ParamSlots.h"

class cSummonCmdDlg : public cActionCmdDlg {
protected:
    cSummonCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

    // The rows of the entries of the summoned kind in a palette (0 common, 1 stage); false for any
    // other palette, the rows left as they were.
    virtual bool MakeEntryNames(int nPalette) = 0;
    // What every summon binds: the timing, the entry, the placing and the animation and sound.
    void BindSummon();
    void InitControls() override        { ApplyFormation(); }
    void OnDataChange() override;
    bool OnOwnCommand(WPARAM wParam) override;
    void ApplyFormation();

    cVector<std::string> m_vEntryNames;
    cSlotEdits           m_cFormation;
};

class cSummonBlockCmdDlg final : public cSummonCmdDlg {
public:
    cSummonBlockCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    bool MakeEntryNames(int nPalette) override;
    void OnDataChange() override;
};

class cSummonCharaCmdDlg final : public cSummonCmdDlg {
public:
    cSummonCharaCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    bool MakeEntryNames(int nPalette) override;
    void OnDataChange() override;
};

class cSummonItemCmdDlg final : public cSummonCmdDlg {
public:
    cSummonItemCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    bool MakeEntryNames(int nPalette) override;
    void OnDataChange() override;
};
