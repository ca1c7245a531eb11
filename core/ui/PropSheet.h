// cPropSheet: a modeless property sheet whose pages are dialogs (cDlg with host kind 2). The
// derived sheet adds its page objects (which it owns), calls Create and selects its first page;
// its opener enters it into the window list with the pointer slot that holds it, and the message
// loop destroys and deletes it there once the user closed it with OK or Cancel.
//
// Pages apply their data on PSN_APPLY and reload it on PSN_SETACTIVE (WM_NOTIFY, whose result goes
// to DWLP_MSGRESULT); a page tells its sheet of a change with PSM_CHANGED (cDlg::FinishCommand),
// which enables the sheet's apply button.
#pragma once
#include "core/Vector.h"
#include <windows.h>
#include <commctrl.h>
#include <vector>

class cDlg;
class cWindow;
class cWindowList;

class cPropSheet {
public:
    cPropSheet(cWindow* lpOwner, cWindowList* lpWindowList);
    // Destroys the sheet window if it still exists and leaves the window list (an error box when
    // the sheet was not listed). A derived sheet deletes its pages after this has run, so it
    // calls Destroy first in its own destructor.
    virtual ~cPropSheet();
    cPropSheet(const cPropSheet&) = delete;
    cPropSheet& operator=(const cPropSheet&) = delete;

    void AddPage(cDlg* lpPage)          { m_vPages.push_back(lpPage); }
    // Creates every page record and the sheet (modeless, no context-help button); FALSE after the
    // error box "ウインドウの生成に失敗！", which also asks the owner window to close.
    BOOL Create();
    void Destroy(int nUnused = 0);
    void SetPage(int nIndex);
    int  GetPage();
    void RefreshPage();
    void AddStyle(DWORD dwBits);
    void RemoveStyle(DWORD dwBits);
    // The page the user left open; null once the sheet was closed with OK or Cancel.
    HWND GetCurrentPage() const;
    HWND GetHandle() const              { return m_hWnd; }
    int  GetPageCount() const           { return m_vPages.Count(); }
    cDlg* GetPageObject(int nIndex)     { return m_vPages.At(nIndex); }

    static int CALLBACK PropSheetCallback(HWND hWnd, UINT msg, LPARAM lParam);

protected:
    int                         m_nMode = 0;        // 1: modeless
    HWND                        m_hOwner = nullptr;
    cWindow*                    m_lpOwner;
    cWindowList*                m_lpWindowList;
    cVector<cDlg*>              m_vPages;           // in tab order; owned by the derived sheet
    std::vector<HPROPSHEETPAGE> m_vPageHandles;
    HWND                        m_hWnd = nullptr;
};
