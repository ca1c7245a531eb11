// The stage options and edit options dialogs.
#include "editor/app/OptionDlgs.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/StageEdit.h"
#include "model/EditorGlobals.h"
#include <new>

namespace {

// Runs the two option dialogs through one template that creates, shows and deletes them. The stage
// dialog binds its controls to the global Stage, so OK writes the values there first and then lets
// ApplyDepth accept the new undo depth or put the old one back.
const ChoiceList WheelDirChoices = { "水平方向", "垂直方向" };

template<class D>
int RunOptionDialog(cWindow* lpOwner)
{
    // A static inside the template gives each dialog class its own pointer.
    static D* s_lpDialog = nullptr;
    SafeDelete(s_lpDialog);
    s_lpDialog = new (std::nothrow) D(lpOwner);
    if (!s_lpDialog) {
        OutOfMemory();
        return 0;
    }
    int result = (int)s_lpDialog->DoModal(DLG_DISABLE_OTHERS);
    SafeDelete(s_lpDialog);
    return result;
}

} // namespace

cStageOptionDlg::cStageOptionDlg(cWindow* lpOwner) : cDlg(IDD_STAGE_OPTIONS, lpOwner, 1, &g_WindowList)
{
    Bind(m_vDepth, IDC_UNDO_DEPTH, &Stage.m_nUndoDepth, 0, 9, IDC_UNDO_DEPTH_SPIN, 1);
    Bind(m_vWheel, IDC_WHEEL_DIR, &Stage.m_nWheel, &WheelDirChoices, 0);
}

void cStageOptionDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    FinishInit();
}

void cStageOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_DLG_OK: {
        // Read before CtrlsToData overwrites it; ApplyDepth needs the old value to compare and to
        // restore.
        int oldDepth = Stage.m_nUndoDepth;
        CtrlsToData();
        StageEdit.m_bStageChanged = 1;
        ApplyDepth(oldDepth);
        End(IDOK);
        return;
    }
    case IDC_DLG_CANCEL:
        End(0);
        return;
    }
    RedrawList();
}

void cStageOptionDlg::ApplyDepth(int nOldDepth)
{
    int newDepth = Stage.m_nUndoDepth;
    if (newDepth == nOldDepth) return;
    if (newDepth > nOldDepth) {
        // Going from 3 to 5 steps asks for 2 * 2 = 4 times the size of one step at the current
        // stage dimensions.
        unsigned long long need = cStageEdit::UndoStepSize(Stage.m_nWidth, Stage.m_nHeight) * (unsigned)(newDepth - nOldDepth) * 2;
        if (FreeMemory() < need) {
            // Takes back the depth alone; a wheel direction accepted in the same OK stays.
            Stage.m_nUndoDepth = nOldDepth;
            ErrorBoxOwnedF(m_hWnd, "メモリ不足により、「元に戻せる回数」が変更できませんでした！");
            return;
        }
    }
    // Reached for a smaller depth, which needs no memory check, and for a larger one that fits.
    StageEdit.InitUndo(Stage);
}

cEditOptionDlg::cEditOptionDlg(cWindow* lpOwner) : cDlg(IDD_EDIT_OPTIONS, lpOwner, 1, &g_WindowList) {}

void cEditOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    if (LOWORD(wParam) == IDC_DLG_OK) {
        CtrlsToData();
        End(IDOK);
    } else if (LOWORD(wParam) == IDC_DLG_CANCEL) {
        End(0);
    }
}

void RegisterOptionDialogs()
{
    EditorWindowOps stage;
    stage.Open = [](const WindowOpenRequest& r) { return RunOptionDialog<cStageOptionDlg>(r.lpOwner); };
    SetEditorWindow(EW_STAGE_OPTIONS, stage);
    EditorWindowOps edit;
    edit.Open = [](const WindowOpenRequest& r) { return RunOptionDialog<cEditOptionDlg>(r.lpOwner); };
    SetEditorWindow(EW_EDIT_OPTIONS, edit);
}
