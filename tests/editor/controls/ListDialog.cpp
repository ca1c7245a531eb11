// The list tests' dialog and item editor.
#include "tests/editor/controls/ListDialog.h"

// Runs a two-list record dialog and the editor that a double-click on its single-selection list
// opens. The opener leaves the record's address in s_lpEdited, the editor's constructor copies
// that record, and OK writes the copy back. The list dialog then reloads its buffer and edits from
// the changed record.
cTestEntry* cItemDlg::s_lpEdited;
cCtrl*      cItemDlg::s_lpLastOwner;

void EntryRowText(std::string& text, int, cTestEntry* lpEntry)
{
    // A new record, "new" with count 1, gives "new ×1".
    FormatString(text, "%s ×%d", lpEntry->m_strName.c_str(), lpEntry->m_nCount);
}

cListDlg::cListDlg(cVector<cTestEntry>* lpStored, ListSetup s, ListSetup m)
    : cDlg(IDD_LISTS, nullptr, 1, &g_WindowList), m_bSingleKeys(s.bKeys), m_bMultiKeys(m.bKeys)
{
    BindList(m_cgSingle, IDC_LIST_SINGLE, lpStored, &m_vWorking, &m_cBuffer, 0, EntryRowText, s.bNumbering,
             s.nMinCount, s.nMaxCount, s.nFirstShown, s.bTail, s.bAllowNoSel);
    // With nullptr for the stored list, this list works only on m_vMultiWorking.
    BindList(m_cgMulti, IDC_LIST_MULTI, nullptr, &m_vMultiWorking, &m_cMultiBuffer, 1, EntryRowText, m.bNumbering,
             m.nMinCount, m.nMaxCount, m.nFirstShown, m.bTail, m.bAllowNoSel);
    Bind(m_vName, IDC_LIST_NAME, &m_cBuffer.m_strName, 20, 0);
    Bind(m_vCount, IDC_LIST_COUNT, &m_cBuffer.m_nCount, 0, 999);
}

void cListDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    if (m_bSingleKeys) Single().SetAccelMenu(IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 1, 1);
    if (m_bMultiKeys) Multi().SetAccelMenu(IDA_LIST2_APPEND, IDR_LIST2_APPEND_MENU, 0, 2);
    Single().SetCurSel(0, 1);
    FinishInit();
}

void cListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    ListCommand(wParam);
    switch (LOWORD(wParam)) {
    case IDC_LIST_SINGLE:
        if (HIWORD(wParam) != LBN_DBLCLK) break;
        // Must be set before Edit, since the editor's constructor dereferences it; with no current
        // row (negative index) record 0 is taken.
        cItemDlg::s_lpEdited = &m_vWorking.At(Single().GetCurIndex() < 0 ? 0 : Single().GetCurIndex());
        m_nEditResult = Single().Edit(m_lpItemDlg, IDD_ITEM, &g_WindowList, 0, 1);
        if (m_nEditResult) {
            // The editor wrote to the working record, not to m_cBuffer, so the buffer is loaded
            // again before the name and count edits are refreshed from it.
            Single().LoadCur();
            DataToCtrlsExcept(&Single());
        }
        break;
    case IDC_OK:
        CtrlsToData();
        End(1);
        // Once the dialog has ended, FinishCommand is skipped.
        return;
    case IDC_CANCEL:
        End(0);
        return;
    }
    FinishCommand(wParam);
}

cItemDlg::cItemDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindows, cCtrl* lpOwnerCtrl,
                   int nMode)
    : cDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerCtrl, nMode), m_cCopy(*s_lpEdited)
{
    s_lpLastOwner = lpOwnerCtrl;
    Bind(m_vName, IDC_ITEM_NAME, &m_cCopy.m_strName, 20, 0);
}

void cItemDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK:
        // Brings the typed name into m_cCopy before it is copied back.
        CtrlsToData();
        *s_lpEdited = m_cCopy;
        End(1);
        break;
    case IDC_CANCEL:
        End(0);
        break;
    }
}
