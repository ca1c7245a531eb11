// cDlg: the base of every dialog, property-sheet page and modeless tool window. A dialog edits
// copies of records through bound controls and writes them back only when it applies or ends
// with OK.
//
// Writing a dialog class:
//   1. The constructor passes the template id, the parent object, the host kind (2 for a page of
//      a property sheet, 1 otherwise) and the window list to cDlg, takes its record copies, calls
//      SetLayout when the dialog has a layout of its own, and binds its controls: one Bind call
//      per control, naming the group vector of the control's kind, the item id, the record field
//      and the kind's parameters (for example Bind(m_vCheck, IDC_FLAG, &m_Copy.m_bFlag)), and one
//      BindList per record list. The groups are attached in the order of their vectors' first
//      Bind (bind the lists first: keys and notifications are offered in this order).
//   2. No dialog procedure and no instance pointer of its own: every dialog window reaches its
//      object through cDlg's one procedure, which finds the object of the window and calls
//      OnMessage with the window procedure's result rules applied (DialogResult).
//   3. OnInitDialog: the default attaches every bound control and shows the record copies
//      (InitBound, then FinishInit). A class with more to do overrides it and does its work
//      between the two.
//   4. OnMessage: the default runs BaseProc, opens a list's popup menu on WM_CONTEXTMENU, ends the
//      dialog with 0 on WM_CLOSE and returns TRUE for WM_INITDIALOG (default focus). A class that
//      handles more calls cDlg::OnMessage first and returns its result where it adds nothing.
//   5. OnCommand: CommandToCtrls, ListCommand, the class's own reactions by control id, then
//      FinishCommand (stores a changed value into the record copy, redraws the lists, tells a
//      page's sheet). The default is exactly these without reactions of its own.
//   6. The owner creates the object with new into one pointer slot, runs DoModal or Create, and
//      deletes it with SafeDelete; the destructor ends a modeless window and leaves the window
//      list.
#pragma once
#include "core/Report.h"
#include "core/Vector.h"
#include "core/ui/Ctrl.h"
#include "core/ui/Hook.h"
#include "core/ui/Window.h"
#include "core/ui/WindowList.h"
#include <algorithm>

class cPropSheet;

// Ids of the page scroll bars of every dialog, set once at start-up (1008 and 1009 unless set).
void SetDlgScrollIds(WORD wHorizontal, WORD wVertical);

// Show flags of DoModal and Create: hide or disable the other windows of the window list.
enum { DLG_HIDE_OTHERS = 2, DLG_DISABLE_OTHERS = 4 };

// The sheet's page-changed notice that a page sends after its commands (enables "適用").
const UINT WM_PAGE_CHANGED = WM_USER + 104;

class cDlg : public cWindow {
public:
    cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList);
    // An item editor opened from a control (a record list): placed over it, centred when the
    // item mode is nonzero.
    cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cCtrl* lpOwnerCtrl,
         int nItemMode);
    // Placed at a screen position (kept inside the work area).
    cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cScreenPos pos);
    // Centred on a window when bCentre is set.
    cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cWindow* lpCentreOn,
         int bCentre);
    ~cDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT BaseProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RedrawList() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    void Setup(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList);
    void SetupParent(WORD wTemplate, cWindow* lpParent, cWindowList* lpWindowList);
    // The base's part of WM_INITDIALOG: subclassing, layout, page scroll bars, placement, the
    // keyboard hook and the first mouse state. Empties the bound-control list.
    void InitBase(WPARAM wParam, LPARAM lParam);
    // InitBase, then the page area hidden and every bound control attached; returns their count.
    int  InitBound(WPARAM wParam, LPARAM lParam);
    // The record copies shown in every control, and the dialog marked ready.
    void FinishInit();
    // Routes an edit's update or focus loss and a combo's selection change to its control, then
    // switches drawing off on every list until RedrawList.
    void CommandToCtrls(WPARAM wParam, LPARAM lParam);
    // Offers the command to every bound list (selection change, edit keys, popup menu); when one
    // acted, the other controls show the data again. The list that acted, or null.
    cCtrl* ListCommand(WPARAM wParam);
    // The closing steps of every command: a value change of a control is stored into the record
    // copy (and into the current record of each list), the lists redraw, a page tells its sheet
    // (not for a command that only moved the focus or changed nothing). TRUE when a value was stored.
    BOOL FinishCommand(WPARAM wParam);
    // The command being handled left the records as they were (an insert whose item editor was
    // cancelled): a page does not tell its sheet of a change for it.
    void MarkCommandUnchanged()         { m_bCommandUnchanged = 1; }
    // Every control's value into the record copy, then into the current record of each list.
    void StoreCtrls();
    int  PreCommand()                   { return 1; }
    WORD ChangedCtrlId(WPARAM wParam) const;
    bool MovesOnlyFocus(WPARAM wParam) const;
    void DataToCtrls();
    void DataToCtrlsExcept(const cCtrl* lpCtrl);
    void Refresh(int nWord)             { DataToCtrls(); }
    void RefreshExcept(int nWord, const cCtrl* lpCtrl) { DataToCtrlsExcept(lpCtrl); }
    void CtrlsToData();
    // Runs the dialog modally; 0 at once when it has a window already.
    INT_PTR DoModal(int nShowFlags);
    // Creates the dialog modeless and shows it with nShowCmd.
    void Create(int nShowFlags, int nShowCmd);
    void RestoreOthers();
    void End(int nResult);
    void DestroyModeless();
    // While the user drags beyond the page, scrolls the page bars one step per call far outside
    // the page (over 32 pixels) and one per 8 calls near it; an out value is written only when
    // its bar moved.
    void AutoScroll(int& nPosX, int& nPosY);
    // Lays the view control wId over the page, at most nMaxWidth x nMaxHeight pixels, binds it as
    // the page area at that size and sets the page bars to cover nColumns x nRows cells of nCell
    // pixels; false while the dialog has no such control.
    bool LayoutPageView(WORD wId, int nMaxWidth, int nMaxHeight, int nColumns, int nRows, int nCell);
    int  GetResult() const              { return m_nResult; }
    WORD GetTemplate() const            { return m_wTemplate; }
    int  IsModeless() const             { return m_bModeless; }
    cVector<cCtrl*>& BoundCtrls()       { return m_CtrlList; }

    // A property sheet's pages: prepared before the sheet creates them, told the sheet after.
    void PrepareAsPage(cPropSheet* lpSheet, cWindow* lpOwner);
    void SetSheet(HWND hSheet)          { m_hSheet = hSheet; }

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
    // Attaches one group (a record list or a picture) and registers its control.
    template<class G>
    void AddList(G& group)
    {
        group.Attach(this);
        m_CtrlList.push_back(&group.m_Ctrl);
    }

    // The binding block: one control of a group vector's kind, bound to a record field with the
    // kind's parameters (those of the group's SetParam). Constructors only: the vector grows.
    template<class G, class... A>
    G& Bind(cVector<G>& groups, A&&... args)
    {
        Register(&groups, [](cDlg* lpDlg, void* lpGroups) { return lpDlg->AddCtrls(*(cVector<G>*)lpGroups); });
        groups.emplace_back();
        groups.back().SetParam(std::forward<A>(args)...);
        return groups.back();
    }
    // One record list (or picture) group with its parameters.
    template<class G, class... A>
    G& BindList(G& group, A&&... args)
    {
        Register(&group, [](cDlg* lpDlg, void* lpGroup) { lpDlg->AddList(*(G*)lpGroup); return 1; });
        group.SetParam(std::forward<A>(args)...);
        return group;
    }

    // The one dialog procedure of every dialog class (the creation parameter is the object), and
    // that of property-sheet pages (the page record's parameter is the object).
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK PageDialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The dialog procedure's result for a message: what the dialog manager expects returned, with
    // DWLP_MSGRESULT set for the messages whose result goes there (always for WM_NOTIFY).
    static INT_PTR DialogResult(HWND hWnd, UINT msg, LRESULT result);
    // The object of a dialog window, or null.
    static cDlg* FromHandle(HWND hWnd);

protected:
    int              m_bModeless;
    int              m_nShowFlags;
    WNDPROC          m_lpSavedProc;
    int              m_nResult = 0;
    cHook            m_cHook;
    cWindow*         m_lpParentClass = nullptr;
    cgPicture        m_cgPage;              // the page area: the view of a window with page bars
    cgScroll         m_cgScrollH, m_cgScrollV;
    cVector<cCtrl*>  m_CtrlList;            // every bound control, in binding order; owns nothing

private:
    struct Binding {
        void* lpGroups;
        int (*Attach)(cDlg* lpDlg, void* lpGroups);
    };
    void Register(void* lpGroups, int (*attach)(cDlg*, void*))
    {
        for (const Binding& b : m_vBindings)
            if (b.lpGroups == lpGroups) return;
        m_vBindings.push_back({ lpGroups, attach });
    }
    void PlaceScrollBars();
    void OpenListMenu(LPARAM lParam);
    static INT_PTR Dispatch(cDlg* lpDlg, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK DlgSubclassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    cVector<Binding> m_vBindings;           // group vectors and lists in attach order
    int              m_bCommandUnchanged = 0;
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

template<class G>
void ShowCtrl(cVector<G>& groups, WORD wId, int bShow)
{
    if (G* group = FindCtrl(groups, wId)) group->m_Ctrl.Show(bShow);
}

// Deletes the window or dialog a slot owns and empties the slot.
template<class T>
void SafeDelete(T*& lpSlot)
{
    delete lpSlot;
    lpSlot = nullptr;
}
