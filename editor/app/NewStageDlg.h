// "ステージの新規作成": the author picks a template stage file (its newest version is read whole)
// and where the new stage's palette comes from: the template's, an empty one, a copy of the
// common palette with the project's default inheritance, or a stage palette file. The choices are
// the editor settings' and are written with them once a stage was made. OK replaces the open
// stage (after a question while one is open); the new stage has no file yet.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/controls/Combo.h"

enum NewStagePalette { NEW_PALETTE_TEMPLATE, NEW_PALETTE_EMPTY, NEW_PALETTE_COMMON, NEW_PALETTE_FILE };

class cNewStageDlg final : public cDlg {
public:
    explicit cNewStageDlg(cWindow* lpOwner);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The stage made from the settings; false (with its message shown) when a file is missing or
    // damaged, and then the open stage is as it was.
    bool MakeStage();

private:
    void UpdateEnable();
    void Browse(WORD wEditId, const char* lpFolder, const char* lpTitle, const char* lpFilter, const char* lpExtension);

    cVector<cgEdit>           m_vEdit;
    cVector<cgCombo<int32_t>> m_vCombo;
    cVector<cgButton>         m_vButton;
};

// Registers the dialog as the editor's new stage dialog.
void RegisterNewStageDialog();
