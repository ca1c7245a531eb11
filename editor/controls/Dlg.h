// cDlg: the base of every dialog. A dialog class edits copies of records through bound controls:
// its constructor sets the parameter blocks of its control groups, OnInitDialog attaches them
// and registers them in m_CtrlList, and the base routes commands, notifications, scrolls and keys
// to the registered controls. Each derived class has one static dialog procedure that forwards
// every message to its single live instance. The out-of-line operations (creation, InitBase,
// BaseProc, the routing) are in core/Dlg.cpp.
#pragma once
#include "core/Hook.h"
#include "core/Vector.h"
#include "editor/controls/Ctrl.h"
#include "editor/controls/Window.h"

// Ids of the page scroll bars of every dialog, set once at start-up.
void SetDlgScrollIds(WORD wHorizontal, WORD wVertical);

// Show flags of DoModal and Create: hide or disable the other windows of the window list.
enum { DLG_HIDE_OTHERS = 2, DLG_DISABLE_OTHERS = 4 };

class cDlg : public cWindow {
public:
    cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList);
    cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cCtrl* lpOwnerCtrl,
         int nItemMode);
    ~cDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override { CommandToCtrls(wParam, lParam); }
    LRESULT BaseProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RedrawList() override;
    virtual void OnInitDialog(WPARAM wParam, LPARAM lParam) { InitBase(wParam, lParam); }  // slot 14

    void Setup(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList);
    void SetupParent(WORD wTemplate, cWindow* lpParent, cWindowList* lpWindowList);
    void InitBase(WPARAM wParam, LPARAM lParam);
    void CommandToCtrls(WPARAM wParam, LPARAM lParam);
    int  PreCommand()                   { return 1; }
    WORD ChangedCtrlId(WPARAM wParam) const;
    void DataToCtrls();
    void DataToCtrlsExcept(const cCtrl* lpCtrl);
    void CtrlsToData();
    INT_PTR DoModal(int nShowFlags);
    void Create(int nShowFlags, int nShowCmd);
    void RestoreOthers();
    void End(int nResult);
    void DestroyModeless();
    int  GetResult() const              { return m_nResult; }

    // Attaches every group of a vector and registers its control; returns the count.
    template<class G>
    int AddCtrls(cVector<G>& groups)
    {
        for (G& group : groups) {
            group.Attach(this);
            m_CtrlList.push_back(&group.m_Ctrl);
        }
        return groups.Count();
    }

    // The dialog procedure's result for a message: what the dialog manager expects returned,
    // with DWLP_MSGRESULT set for the messages whose result goes there.
    static INT_PTR DialogResult(HWND hWnd, UINT msg, LRESULT result);

protected:
    int              m_bModeless;
    int              m_nShowFlags;
    WNDPROC          m_lpSavedProc;
    int              m_nResult = 0;
    cHook            m_cHook;
    cWindow*         m_lpParentClass = nullptr;
    cgPicture        m_cgPage;              // the page area
    cgScroll         m_cgScrollH, m_cgScrollV;
    cVector<cCtrl*>  m_CtrlList;            // every bound control, in binding order; owns nothing

private:
    void PlaceScrollBars();
    static LRESULT CALLBACK DlgSubclassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// The first group whose control id is wId; none: the main window is closed and null returned.
template<class G>
G* FindCtrl(cVector<G>& groups, WORD wId)
{
    for (G& group : groups)
        if (group.Id() == wId) return &group;
    ErrorBoxECF("コントロールID 【%u】 が見つかりません！", (unsigned)wId);
    CloseMainWindowOnFault();
    return nullptr;
}

template<class G>
void EnableCtrl(cVector<G>& groups, WORD wId, int bEnable)
{
    if (G* group = FindCtrl(groups, wId)) group->m_Ctrl.Enable(bEnable);
}

// Deletes the window or dialog a slot owns and empties the slot.
template<class T>
void SafeDelete(T*& lpSlot)
{
    delete lpSlot;
    lpSlot = nullptr;
}
