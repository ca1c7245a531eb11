// What the stage editor window's settings sheets ("プロジェクトオプション", "ステージの設定") share:
// the sheet that owns its pages, the page pattern, the opener that keeps a sheet in one slot and
// the window list, and the browse for a file named relative to the project folder.
//
// A page binds its controls to a working copy that its sheet holds; the copy reaches the
// project's documents only when the sheet applies (the first page's PSN_APPLY), so a sheet
// closed without applying changes nothing.
#pragma once
#include "core/ui/Dlg.h"
#include "core/ui/PropSheet.h"
#include "editor/shared/EditorWindows.h"
#include <new>
#include <string>

class cSettingsSheet : public cPropSheet {
public:
    cSettingsSheet(cWindow* lpOwner, const char* lpTitle);
    ~cSettingsSheet() override;
    // Makes the sheet window over the pages added by the derived constructor; FALSE when it
    // could not be made.
    BOOL Open();

private:
    const char* m_lpTitle;
};

class cSettingsPage : public cDlg {
public:
    cSettingsPage(WORD wTemplate, cWindow* lpOwner);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The page's hooks: once its controls show the working copy, its enable rule, its own commands
    // (before the changed value is stored), the sheet's apply (false when it failed: the sheet stays
    // open with 適用 available, so that nothing the author set is dropped), its end.
    virtual void InitPage()             {}
    virtual void UpdateEnables()        {}
    virtual void OnPageCommand(WPARAM wParam) {}
    virtual bool OnApply()              { return true; }
    virtual void OnPageDestroyed()      {}

    bool IsChecked(WORD wId) const      { return IsDlgButtonChecked(m_hWnd, wId) == BST_CHECKED; }
    // A bound control (a value edit with its up-down), or any other item of the page.
    void EnableId(WORD wId, bool bEnable);
    static bool IsClick(WPARAM wParam)  { return HIWORD(wParam) == BN_CLICKED; }
};

// Opens a sheet of class S (these sheets and the entry sheets) into its slot, entered into the
// window list, which deletes it through the slot once the user closed it; 1 once the sheet window
// exists.
template<class S>
int OpenSheetInSlot(S*& lpSlot, cWindow* lpOwner)
{
    SafeDelete(lpSlot);
    lpSlot = new (std::nothrow) S(lpOwner);
    if (!lpSlot) {
        OutOfMemory();
        return 0;
    }
    g_WindowList.AddSheet(lpSlot);
    if (lpSlot->Open()) return 1;
    SafeDelete(lpSlot);
    return 0;
}

// Registers the sheet of class S kept in the slot given as an editor window.
template<class S, S*& lpSlot>
void RegisterSheetWindow(EditorWindow window)
{
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest& request) { return OpenSheetInSlot(lpSlot, request.lpOwner); };
    ops.Close = [] { SafeDelete(lpSlot); };
    ops.Handle = [] { return lpSlot ? lpSlot->GetHandle() : (HWND)nullptr; };
    SetEditorWindow(window, ops);
}

// The open dialog for one file; the chosen file named relative to the current folder. False when
// nothing was chosen or the file cannot be named so (another drive): the path is then unchanged.
bool ChooseRelativeFile(HWND hOwner, std::string& path, const char* lpFolder, const char* lpTitle,
                        const char* lpFilter, const char* lpExtension);
