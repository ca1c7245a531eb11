// The record list tests' record, their list dialog and the item editor it opens.
#pragma once
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "tests/editor/controls/ControlsTest.h"
#include <string>

// A record with a name and a count; a new record is "new" x 1.
class cTestEntry final : public cEdData {
public:
    cTestEntry()                        { SetDefault(); }
    cTestEntry(const char* lpName, int nCount) : m_strName(lpName), m_nCount(nCount) {}
    void RegisterFields(int) override
    {
        ClearFields();
        RegisterInt(&m_nCount);
        RegisterString(&m_strName);
    }
    void SetDefault() override
    {
        m_strName = "new";
        m_nCount = 1;
    }

    std::string m_strName;
    int32_t     m_nCount = 0;
};

// How a list of the dialog is set up.
struct ListSetup {
    int bNumbering = 1;
    int nMinCount = 0, nMaxCount = 99;
    int nFirstShown = 0;
    int bTail = 1;
    int bAllowNoSel = 0;
    int bKeys = 1;              // given its set of keys
};

class cItemDlg;

// A dialog with a single-selection list (the insert set of keys, type 1) bound to a stored list
// and a buffer that the name and count edits show, and a multiple-selection list (the append
// set, type 2) of records of its own. OK stores the single list into the stored list.
class cListDlg final : public cDlg {
public:
    cListDlg(cVector<cTestEntry>* lpStored, ListSetup single, ListSetup multi);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    cCtrlList<cTestEntry>& Single()     { return m_cgSingle.m_Ctrl; }
    cCtrlList<cTestEntry>& Multi()      { return m_cgMulti.m_Ctrl; }
    cVector<cTestEntry>   m_vWorking, m_vMultiWorking;
    cTestEntry            m_cBuffer, m_cMultiBuffer;
    int                   m_nEditResult = -1;
    cItemDlg*             m_lpItemDlg = nullptr;

private:
    cgList<cTestEntry>              m_cgSingle, m_cgMulti;
    int                             m_bSingleKeys, m_bMultiKeys;
    cVector<cgEdit>                 m_vName;
    cVector<cgEditVal<int32_t>>     m_vCount;
};

// The item editor of a record: edits a copy of the record the opener named and writes it back
// on OK.
class cItemDlg final : public cDlg {
public:
    cItemDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindows, cCtrl* lpOwnerCtrl, int nMode);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cTestEntry* s_lpEdited;      // set by the opener just before it opens the editor
    static cCtrl*      s_lpLastOwner;   // the owner control the last editor was given

private:
    cTestEntry      m_cCopy;
    cVector<cgEdit> m_vName;
};

void EntryRowText(std::string& text, int nIndex, cTestEntry* lpEntry);
