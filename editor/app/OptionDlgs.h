// "ステージオプション": the undo depth of the open stage ("元に戻せる回数", 0 to 9) and the
// direction the mouse wheel scrolls the stage view. A larger depth is taken only when the free
// memory holds the added steps twice; any accepted change empties the undo history. And
// "エディットオプション", which has no settings yet: OK and cancel only.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"

class cStageOptionDlg final : public cDlg {
public:
    explicit cStageOptionDlg(cWindow* lpOwner);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyDepth(int nOldDepth);

    cVector<cgEditVal<int32_t>> m_vDepth;
    cVector<cgCombo<int32_t>>   m_vWheel;
};

class cEditOptionDlg final : public cDlg {
public:
    explicit cEditOptionDlg(cWindow* lpOwner);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Registers both as the editor's option dialogs.
void RegisterOptionDialogs();
