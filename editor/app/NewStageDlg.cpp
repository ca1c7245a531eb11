// The new stage dialog.
#include "editor/app/NewStageDlg.h"
#include "core/Path.h"
#include "core/FileDialog.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/InputDlg.h"
#include "editor/shared/StageEdit.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include <shlwapi.h>
#include <memory>
#include <new>

namespace {

// Runs a modal dialog that replaces the open stage with one built from a template file or from
// defaults. The controls are bound to EditConfig, so OK first writes them there and MakeStage then
// works from the settings, not from the controls. MakeStage loads files into temporary stages and
// swaps them into the global Stage after the last check that can refuse. RegisterNewStageDialog
// supplies an opener that keeps one dialog instance and returns 1 when a stage was made.
const ChoiceList NewStagePaletteChoices = { "上記ステージのパレットをそのまま使用", "データなし", "コモンパレットをコピー",
                                            "ステージパレットファイルからコピー" };

// A stage palette list made a copy of the common palette's: entry 0 the record defaults, every
// other entry inheriting from the common entry of its index as the project options say.
template<class T>
void CopyCommonList(cVector<T>& list, const cVector<T>& common, EntryKind kind)
{
    list.Assign(common);
    // An empty common list has no entry 0 to reset, so it is left empty here.
    if (list.empty()) return;
    list[0].SetDefault();
    for (int i = 1; i < list.Count(); ++i)
        SetDefInherit(list[(size_t)i], PrjOption.m_nNewParent[kind], i, PrjOption.m_bbNewInherit[kind]);
}

// Leaves one default-constructed record, because index 0 is the fixed entry that the palette
// windows expect.
template<class T>
void EmptyList(cVector<T>& list)
{
    list.clear();
    list.emplace_back();
}

cNewStageDlg* s_lpNewStageDlg = nullptr;

} // namespace

cNewStageDlg::cNewStageDlg(cWindow* lpOwner) : cDlg(IDD_NEW_STAGE, lpOwner, 1, &g_WindowList)
{
    // The text limit of MAX_PATH - 1 leaves room for the terminating zero of a path buffer.
    Bind(m_vEdit, IDC_NEW_TEMPLATE, &EditConfig.m_strNewStageTemplate, MAX_PATH - 1, 0);
    Bind(m_vEdit, IDC_NEW_PALETTE_FILE, &EditConfig.m_strNewStagePaletteFile, MAX_PATH - 1, 0);
    Bind(m_vCombo, IDC_NEW_PALETTE_CHOICE, &EditConfig.m_nNewStagePalette, &NewStagePaletteChoices, 0);
    Bind(m_vButton, IDC_NEW_TEMPLATE_BROWSE);
    Bind(m_vButton, IDC_NEW_PALETTE_BROWSE);
}

void cNewStageDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    UpdateEnable();
    FinishInit();
}

void cNewStageDlg::UpdateEnable()
{
    int choice = FindCtrl(m_vCombo, IDC_NEW_PALETTE_CHOICE)->m_Ctrl.GetCurData();
    // The four choice texts stand in the order of NewStagePalette, 0 to 3. Any other value leaves
    // the two file controls as they are.
    if (choice < NEW_PALETTE_TEMPLATE || choice > NEW_PALETTE_FILE) return;
    EnableCtrl(m_vEdit, IDC_NEW_PALETTE_FILE, choice == NEW_PALETTE_FILE);
    EnableCtrl(m_vButton, IDC_NEW_PALETTE_BROWSE, choice == NEW_PALETTE_FILE);
}

void cNewStageDlg::Browse(WORD wEditId, const char* lpFolder, const char* lpTitle, const char* lpFilter,
                          const char* lpExtension)
{
    char path[MAX_PATH] = "";
    // The edit box is changed last, so a cancelled selection or a path that cannot be made
    // relative keeps the old text.
    if (!OpenFileDialog(m_hWnd, path, sizeof(path), lpFolder, lpTitle, lpFilter, lpExtension, FALSE, nullptr)) return;
    if (!MakeRelativePath(path)) return;
    FindCtrl(m_vEdit, wEditId)->m_Ctrl.SetText(std::string(path));
}

void cNewStageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_NEW_TEMPLATE_BROWSE:
        if (HIWORD(wParam) != BN_CLICKED) break;
        Browse(IDC_NEW_TEMPLATE, "data\\stg4\\", "ステージの選択", "StageFile ( *.stg4_* )\0*.stg4_*\0", "stg4_*");
        break;
    case IDC_NEW_PALETTE_BROWSE:
        if (HIWORD(wParam) != BN_CLICKED) break;
        Browse(IDC_NEW_PALETTE_FILE, "data\\plt4\\", "ステージパレットの選択", "PaletteFile ( *.plt4 )\0*.plt4\0", "plt4");
        break;
    case IDC_DLG_OK:
        // Only what no file holds is discarded: a stage just opened or saved is not asked about.
        if (StageEdit.m_bStageOpen && StageEdit.m_bStageChanged &&
            MessageBoxOwned(m_hWnd, "現在のステージは破棄されます。\n新規作成しますか？\n", "新規作成の確認", MB_YESNO) != IDYES) {
            // Answering no closes the whole dialog with 0 instead of returning to it.
            End(0);
            return;
        }
        // Must come before MakeStage, which reads EditConfig. A failed MakeStage closes the dialog
        // as well, with 0.
        CtrlsToData();
        End(MakeStage() ? 1 : 0);
        return;
    case IDC_DLG_CANCEL:
        End(0);
        return;
    }
    if (m_bInitialised) UpdateEnable();
    RedrawList();
}

bool cNewStageDlg::MakeStage()
{
    ShowMessageWindow(m_lpParentClass ? m_lpParentClass : this, "ステージを作成しています...", "ステージの新規作成",
                      m_lpParentClass, 1, 1);
    const std::string& palettePath = EditConfig.m_strNewStagePaletteFile;
    int choice = EditConfig.m_nNewStagePalette;
    // Takes the message window down before the error box appears. The text goes through "%s"
    // because it holds a path, and a percent sign in it would otherwise be read as a format.
    auto fail = [](const std::string& text) {
        CloseMessageWindow();
        ErrorBoxF("%s", text.c_str());
        return false;
    };
    if (choice == NEW_PALETTE_FILE && !PathFileExistsA(palettePath.c_str()))
        return fail("ステージパレットファイル " + palettePath + " が見つかりません！");
    // Whatever is read is read whole before the open stage or its history changes.
    std::unique_ptr<cEdStage> lpPalette;
    if (choice == NEW_PALETTE_FILE) {
        lpPalette.reset(new (std::nothrow) cEdStage);
        if (!lpPalette) {
            CloseMessageWindow();
            OutOfMemory();
            return false;
        }
        if (!LoadProjectStagePalette(*lpPalette, palettePath.c_str(), StageEdit.m_CommonChanges))
            return fail(DamagedFileText(palettePath));
    }
    const std::string& templatePath = EditConfig.m_strNewStageTemplate;
    std::unique_ptr<cEdStage> lpTemplate;
    // Without a template path lpTemplate stays null, and the stage is later built from defaults.
    if (!templatePath.empty()) {
        std::string newest;
        // The configured path is a starting point for the search; the file found is the one read,
        // and the one named if it is damaged.
        if (!FindNewestVersionFile(newest, templatePath.c_str(), FileExtensions[EXT_STAGE]))
            return fail("ステージファイル " + templatePath + " が見つかりません！");
        lpTemplate.reset(new (std::nothrow) cEdStage);
        if (!lpTemplate) {
            CloseMessageWindow();
            OutOfMemory();
            return false;
        }
        lpTemplate->m_nWheel = Stage.m_nWheel;      // kept, as a stage opened keeps it
        if (!LoadProjectStage(*lpTemplate, newest.c_str(), StageEdit.m_CommonChanges)) return fail(DamagedFileText(newest));
    }
    // No failure return follows this line, so the open stage and its undo history are given up
    // together.
    StageEdit.ClearUndo();
    if (lpTemplate) {
        // The replaced stage ends up in lpTemplate and is freed with it on return.
        Stage.Swap(*lpTemplate);
    } else {
        Stage.SetDefault();
        Stage.Normalize();
    }
    // NEW_PALETTE_TEMPLATE has no case: the lists that came with the template, or with the default
    // stage, stay.
    switch (choice) {
    case NEW_PALETTE_EMPTY:
        EmptyList(Stage.m_vPalBlock);
        EmptyList(Stage.m_vPalChara);
        EmptyList(Stage.m_vPalItem);
        break;
    case NEW_PALETTE_COMMON:
        CopyCommonList(Stage.m_vPalBlock, CommonPalette.m_vBlock, ENTRY_BLOCK);
        CopyCommonList(Stage.m_vPalChara, CommonPalette.m_vChara, ENTRY_CHARA);
        CopyCommonList(Stage.m_vPalItem, CommonPalette.m_vItem, ENTRY_ITEM);
        break;
    case NEW_PALETTE_FILE:
        // lpPalette is set here because the same choice loaded it above. Its three lists are taken
        // and the rest of it is dropped.
        Stage.m_vPalBlock.swap(lpPalette->m_vPalBlock);
        Stage.m_vPalChara.swap(lpPalette->m_vPalChara);
        Stage.m_vPalItem.swap(lpPalette->m_vPalItem);
        break;
    }
    // Runs after the switch because the palette lists may have just been replaced.
    Stage.Normalize();
    // The swap may have brought the template's path along; clearing it keeps the new stage from
    // carrying that file's name.
    Stage.m_strPath.clear();
    StageEdit.m_bStageOpen = 1;
    StageEdit.m_strStagePath.clear();
    // Reached on success alone. After a failure the new settings stay in memory but are not
    // written here.
    EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
    CloseMessageWindow();
    return true;
}

void RegisterNewStageDialog()
{
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest& r) {
        SafeDelete(s_lpNewStageDlg);
        s_lpNewStageDlg = new (std::nothrow) cNewStageDlg(r.lpOwner);
        if (!s_lpNewStageDlg) {
            OutOfMemory();
            return 0;
        }
        int result = (int)s_lpNewStageDlg->DoModal(DLG_DISABLE_OTHERS);
        SafeDelete(s_lpNewStageDlg);
        // Anything other than the 1 passed to End counts as no stage made.
        return result == 1 ? 1 : 0;
    };
    ops.Close = [] { SafeDelete(s_lpNewStageDlg); };
    SetEditorWindow(EW_NEW_STAGE, ops);
}
