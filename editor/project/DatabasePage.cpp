// The command cycle, file picker and name-from-file rule that every database page shares.
#include "editor/project/DatabasePage.h"
#include "editor/project/DatabaseWnd.h"
#include "editor/shared/InputDlg.h"
#include "editor/controls/BoundCtrls.h"
#include "core/FileDialog.h"
#include "core/Path.h"
#include "core/ui/WindowList.h"

cDatabasePage::cDatabasePage(WORD wTemplate, cWindow* lpOwner, cDatabaseWnd* lpSheet, WORD wListId,
                             const PathPicker* lpPicker, WORD wNameSourceId)
    : cDlg(wTemplate, lpOwner, 2, &g_WindowList), m_lpSheet(lpSheet), m_wListId(wListId), m_lpPicker(lpPicker),
      m_wNameSourceId(wNameSourceId)
{
    // A bound button's click ends its command cycle with the store: the picked path reaches the record.
    if (m_lpPicker) Bind(m_vButton, IDC_DB_BROWSE);
}

void cDatabasePage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    RecordList().SetAccelMenu(IDA_LIST1_APPEND, IDR_LIST1_APPEND_MENU, 0, 1);
    FinishInit();
    RecordList().SetCurSel(0, 1);
    DataToCtrlsExcept(&RecordList());
    RefreshPage();
    m_bReady = 1;
}

void cDatabasePage::LoadCurrent()
{
    RecordList().LoadCur();
    DataToCtrlsExcept(&RecordList());
}

LRESULT cDatabasePage::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NOTIFY:
        switch (((NMHDR*)lParam)->code) {
        case PSN_SETACTIVE:
            if (m_bReady) LoadCurrent();
            return 0;
        case PSN_APPLY:
            // A refused apply keeps the window open with 適用 available and every page's edits, as
            // the refusal's box asks the author to apply again.
            if (m_lpSheet->IsLeadPage(this) && !m_lpSheet->Apply()) return PSNRET_INVALID_NOCHANGEPAGE;
            return PSNRET_NOERROR;
        }
        break;
    case WM_DESTROY:
        if (m_lpSheet->IsLeadPage(this)) m_lpSheet->OnClosing();
        break;
    }
    return result;
}

void cDatabasePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    WORD wId = LOWORD(wParam), wCode = HIWORD(wParam);
    cCtrlListBase& list = RecordList();
    bool click = wCode == BN_CLICKED;
    if (click && wId == IDC_DB_NEW) {
        if (list.New()) DataToCtrlsExcept(&list);
    } else if (click && wId == IDC_DB_CLEAR) {
        if (list.Clear()) DataToCtrlsExcept(&list);
    } else if (click && wId == IDC_DB_COUNT) {
        int count = list.GetCount() - 1;   // the shown records, without the trailing row
        if (InputValue(this, &count, 1, MaxCount(), "データ数", &list, 0) && ConfirmCount(count) && list.SetCount(count))
            DataToCtrlsExcept(&list);
    } else if (click && wId == IDC_DB_BROWSE && m_lpPicker) {
        std::string path;
        if (!PickPath(IDC_DB_PATH, path, *m_lpPicker)) return;
    }
    if (!OnPageCommand(wId, wCode)) return;
    if (ListCommand(wParam)) AfterListCommand(wParam);
    if (m_bReady) RefreshPage();
    FinishCommand(wParam);
    if (m_bReady) AfterCommand();
}

bool cDatabasePage::ConfirmDrop(DatabaseList list, int end)
{
    return m_lpSheet->ConfirmDrop(list, end, m_hWnd);
}

bool cDatabasePage::PickPath(WORD wEditId, std::string& path, const PathPicker& picker)
{
    char file[MAX_PATH] = {};
    if (!OpenFileDialog(m_hWnd, file, sizeof(file), picker.lpFolder, picker.lpTitle, picker.lpFilter,
                        picker.lpExtension, FALSE, nullptr))
        return true;
    path = file;
    if (!MakeRelativePath(path)) return false;
    SetDlgItemTextA(m_hWnd, wEditId, path.c_str());
    // The edit's change is stored by the rest of the command cycle, as if the user had typed it.
    CommandToCtrls(MAKEWPARAM(wEditId, EN_UPDATE), (LPARAM)GetDlgItem(m_hWnd, wEditId));
    return true;
}

void cDatabasePage::SyncNameFromFile()
{
    if (!m_wNameSourceId) return;
    bool same = IsChecked(IDC_DB_SAME_AS_FILE);
    EnableById(IDC_DB_NAME, !same);
    if (!same) return;
    char text[MAX_PATH] = {};
    GetDlgItemTextA(m_hWnd, m_wNameSourceId, text, sizeof(text));
    std::string name = text;
    GetFileNamePart(name);
    if (name.find('.') == std::string::npos) return;
    RemoveExtension(name);
    SetDlgItemTextA(m_hWnd, IDC_DB_NAME, name.c_str());
    SetBufferName(name);
}

void cDatabasePage::EnableById(WORD wId, int bEnable)
{
    EnableBound(*this, wId, bEnable);
}
