// The shot "ショット" and sword "ソード" commands, both kept in the command's shot record. The shot's
// formation and trajectory each own three parameter slots whose labels, ranges and defaults
// follow the choice.
#pragma once
#include "editor/flow/ActionCmdDlg.h"
#include "editor/flow/ParamSlots.h"

// What the shot and the sword share: the faction, the item a hit gives and the hit's effect.
class cShotRecordCmdDlg : public cActionCmdDlg {
protected:
    cShotRecordCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

    // Faction, size, power, impact, effect, item, transparency and Z.
    void BindCommonShot();
    void OnDataChange() override;

    cVector<std::string> m_vEffectNames;
    cVector<std::string> m_vItemNames;
};

class cShotCmdDlg final : public cShotRecordCmdDlg {
public:
    cShotCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void InitControls() override;
    void OnDataChange() override;
    bool OnOwnCommand(WPARAM wParam) override;

private:
    void ApplyFormation();
    void ApplyMoveType();
    void DrawPreview();

    cSlotEdits m_cFormation;
    cSlotEdits m_cMoveType;
    cgPicture  m_cgPreview;
};

class cSwordCmdDlg final : public cShotRecordCmdDlg {
public:
    cSwordCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void InitControls() override        { UpdateTime(); }
    bool OnOwnCommand(WPARAM wParam) override;

private:
    // The sword's time is the sum of its type's display times, at most 9999.
    void UpdateTime();

    cVector<std::string> m_vSwordNames;
};

// The display time of a sword type of the database, at most 9999.
int SwordTypeTime(int nSwordType);
