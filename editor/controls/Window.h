// cWindow: the base of every window and dialog of the editor and of the game's main window and
// dialogs. Messages reach the object through a static procedure of its class (Chen's
// trampoline); BaseProc turns them into the virtual operations below, in their fixed slot order.
// The out-of-line operations (layout, placement, the base procedure, the mouse state) belong to
// the core library (core/Window.cpp); this header holds the declaration and the inline part.
//
// Member prefixes: n int, b bool flag, str string, v vector, lp raw pointer, c embedded object,
// cg control group, h handle, dw DWORD.
#pragma once
#include "core/DibSurface.h"
#include <windows.h>
#include <list>
#include <string>

class cCtrl;
class cWindowList;

// Mouse position on the window's page and the button states of this step.
struct cMouseState {
    int nX, nY;
    int nUnused;
    int bLeft, bRight;                  // held
    int bLeftPressed, bRightPressed;    // went down this step
    int bLeftReleased, bRightReleased;  // went up this step
    int nMask = 7;                      // 1 held, 2 pressed, 4 released states are kept

    void Update(int flags);
};

// Program-wide layout heights of toolbar rows and the status bar.
void SetWindowBarHeights(int toolbarRow, int statusBar);

struct cAccelerator {
    HACCEL hTable;
    HWND   hFocus;                      // the table applies while this window has the focus
};

class cWindow {
public:
    cWindow()                           { Init(); }
    cWindow(cWindow* lpOwner, int bCentre);
    cWindow(cCtrl* lpOwnerCtrl, int nItemMode);
    cWindow(const cWindow&) = delete;
    cWindow& operator=(const cWindow&) = delete;

    virtual ~cWindow()                  {}                                          // slot 0
    virtual void OnIdle()               {}                                          // 1: once per idle pass
    virtual void OnCommand(WPARAM wParam, LPARAM lParam) {}                         // 2
    virtual void OnMouseMove(WPARAM wParam, LPARAM lParam) {}                       // 3
    virtual void OnLButtonDown(WPARAM wParam, LPARAM lParam) {}                     // 4
    virtual void OnRButtonDown(WPARAM wParam, LPARAM lParam) {}                     // 5
    virtual void OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {}                   // 6
    virtual void OnRButtonDblClk(WPARAM wParam, LPARAM lParam) {}                   // 7
    virtual void OnLButtonUp(WPARAM wParam, LPARAM lParam) {}                       // 8
    virtual void OnRButtonUp(WPARAM wParam, LPARAM lParam) {}                       // 9
    // 10: the class's own messages; may change anything, returns the message's result.
    virtual LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) { return 0; }
    // 11: the base handling of every message; 1 when it handled the message.
    virtual LRESULT BaseProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void RedrawList()           {}                                          // 12
    virtual void OnPaint()              {}                                          // 13: between BeginPaint and EndPaint

    void Init();
    void SetResource(WORD wTemplate, HWND hParent, cWindowList* lpWindowList);
    // Client size, tracking limits, style, menu flag, toolbar rows, status bar kind (0 none,
    // 1 below the page, 2 adding to the client only), an option word and the page scroll bars
    // (bit 0 horizontal, bit 1 vertical).
    void SetLayout(int nWidth, int nHeight, int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight,
                   DWORD dwStyle = 0, int bMenu = 0, int nToolRows = 0, int nStatusKind = 0, int nOption = 0,
                   int nScrollBars = 0);
    void CalcLayout();
    void UpdateStyle();
    void GetMinMaxInfo(MINMAXINFO* lpInfo);
    void GetPos(int& x, int& y);
    void Move(int x, int y);
    void Place();
    BOOL GetClientRect(RECT* lpRect);
    void SetClientSize(int nWidth, int nHeight);
    void AddStyle(DWORD dwBits);
    void RemoveStyle(DWORD dwBits);
    void Show(int bShow);
    void Enable(int bEnable);
    void EndCommand()                   { m_bInCommand = 0; }
    BOOL UpdateMouse(int bAllowOutside, int nFlags);
    BOOL IsActive();
    void PopupMenu(HMENU hMenu);
    int  AddAccelerator(HWND hFocus, int nTableId);
    void SetRequestedPos(int x, int y)  { m_nRequestX = x; m_nRequestY = y; }

    HWND GetHandle() const              { return m_hWnd; }
    HINSTANCE GetInstance() const       { return m_hInstance; }
    int  GetPageWidth() const           { return m_nPageWidth; }
    int  GetPageHeight() const          { return m_nPageHeight; }
    const RECT& GetWindowRectSize() const { return m_rcWindow; }
    const cMouseState& GetMouse() const { return m_cMouse; }

protected:
    DWORD            m_dwHostKind = 0;      // 2: a page of a property sheet; 1 other windows
    HWND             m_hWnd;
    HINSTANCE        m_hInstance;
    WORD             m_wTemplate = 0;
    HWND             m_hParent;
    HWND             m_hSheet;              // pages: the sheet holding the page
    DLGPROC          m_lpDlgProc;
    cWindow*         m_lpListEntry;
    cWindowList*     m_lpWindowList;
    cDibSurface      m_cSurface[2];
    int              m_nPosX = 0, m_nPosY = 0;
    int              m_nPageX, m_nPageY, m_nPageWidth, m_nPageHeight;
    cMouseState      m_cMouse = {};
    int              m_nCursorScreenX = 0, m_nCursorScreenY = 0;
    cMouseState      m_cPrevMouse = {};
    int              m_bRightArmed = 0;
    // Layout parameters and the computed layout.
    int              m_nClientWidth = 0, m_nClientHeight = 0;
    int              m_nMinWidth = 0, m_nMinHeight = 0, m_nMaxWidth = 0, m_nMaxHeight = 0;
    DWORD            m_dwStyle = 0;
    int              m_bMenu = 0, m_nToolRows = 0, m_nStatusKind = 0, m_nOption = 0, m_nScrollBars = 0;
    RECT             m_rcClient = {}, m_rcInitialClient = {};
    SIZE             m_sizeMinClient = {}, m_sizeMaxClient = {};
    RECT             m_rcWindow = {};
    RECT             m_rcFrame = {};        // frame extras: left, top, right, bottom
    HWND             m_hToolbar, m_hStatus;
    HMENU            m_hMenu;
    std::list<cAccelerator> m_lAccelerators;
    int              m_bInitialised;        // set at the end of the derived OnInitDialog
    int              m_bInCommand;
    int              m_nRequestX, m_nRequestY;   // -1000: no remembered position
    cCtrl*           m_lpOwnerCtrl;
    cWindow*         m_lpOwnerWindow;
    int              m_bCentre;
};

// The editor's modeless windows, which the message loop pre-translates, and which a modal
// dialog hides or disables while it runs.
class cWindowList {
public:
    void Add(cWindow* lpWindow)         { m_lWindows.push_back(lpWindow); }
    bool Remove(cWindow* lpWindow);
    void ShowAll(int bShow);
    void EnableAll(int bEnable);
    int  Count() const                  { return (int)m_lWindows.size(); }

private:
    std::list<cWindow*> m_lWindows;
};

extern cWindowList g_WindowList;
