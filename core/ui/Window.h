// cWindow: the base of every window and dialog of the editor, and of the game's main window and
// its two dialogs. Messages reach the object through a static procedure of its class (for dialogs
// the one procedure of cDlg); BaseProc turns them into the virtual operations below, in their
// fixed slot order.
//
// Layout: a window's client area holds, from the top, toolbar rows, the page and a status bar;
// page scroll bars (dialogs only) lie along the page's right and bottom edges. SetLayout takes the
// page's size and limits and computes the client and window sizes around it; CalcLayout keeps the
// page rectangle in step with the real client area.
//
// Name prefixes used throughout the program (this is their one legend). Scope: m_ member,
// g_ global, s_ file or class static. Type: n integer, nn vector of integers, s 16-bit integer,
// b flag (int or bool), bb vector of flags, d double, dw DWORD, w WORD, str string, sz C string,
// v vector, l list, lp raw pointer, fp FILE pointer, sp shared pointer, c embedded object,
// cg control group, h handle, rc rectangle, size size.
#pragma once
#include "core/DibSurface.h"
#include <windows.h>
#include <commctrl.h>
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

// Program-wide layout heights of toolbar rows and the status bar (28 and 20 unless set).
void SetWindowBarHeights(int toolbarRow, int statusBar);

struct cAccelerator {
    HACCEL hTable;
    HWND   hFocus;                      // the table applies while this window has the focus
};

// One toolbar button: the platform's button record and its tooltip text.
struct cToolButton {
    TBBUTTON    cButton;
    const char* lpTip;

    // Image index, command id, state (TBSTATE_...), style (BTNS_...) and tooltip; the rest 0.
    // A separator is a record with the style BTNS_SEP.
    void Set(int nImage, int nCommand, BYTE bState, BYTE bStyle, const char* lpTipText);
};

// A screen position given to the position form of the constructors.
struct cScreenPos {
    int x, y;
};

class cWindow {
public:
    cWindow()                           { Init(); }
    cWindow(cWindow* lpOwner, int bCentre);         // placed over (centred on) an owner window
    cWindow(cCtrl* lpOwnerCtrl, int nItemMode);     // placed over a control; any mode centres
    explicit cWindow(cScreenPos pos);               // placed at a screen position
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
    // 10: the class's own messages; returns the message's result.
    virtual LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) { return 0; }
    // 11: the base handling of every message; 1 when it handled the message.
    virtual LRESULT BaseProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void RedrawList()           {}                                          // 12
    virtual void OnPaint()              {}                                          // 13: between BeginPaint and EndPaint
    // 14: the creation hook: WM_INITDIALOG of dialogs, WM_CREATE of windows that use DefProc.
    virtual void OnInitDialog(WPARAM wParam, LPARAM lParam) {}

    void Init();
    void SetResource(WORD wTemplate, HWND hParent, cWindowList* lpWindowList);
    // Page size, page tracking limits, style, menu flag, toolbar rows, status bar kind (0 none,
    // 1 below the page, 2 adding to the client only), an option word for derived windows and the
    // page scroll bars (bit 0 horizontal, bit 1 vertical).
    void SetLayout(int nWidth, int nHeight, int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight,
                   DWORD dwStyle = 0, int bMenu = 0, int nToolRows = 0, int nStatusKind = 0, int nOption = 0,
                   int nScrollBars = 0);
    void CalcLayout();
    void UpdateStyle();
    void GetMinMaxInfo(MINMAXINFO* lpInfo);
    void GetPos(int& x, int& y);
    void Move(int x, int y);
    // The first placement: over the owner window or owner control, else at the requested
    // position, kept inside the desktop's work area; without either the window stays.
    void Place();
    BOOL GetClientRect(RECT* lpRect);
    void SetClientSize(int nWidth, int nHeight);
    void AddStyle(DWORD dwBits);
    void RemoveStyle(DWORD dwBits);
    void Show(int bShow);
    void Enable(int bEnable);
    void EndCommand()                   { m_bInCommand = 0; }
    // For windows made with CreateWindowExA: BaseProc, and on WM_CREATE the creation hook.
    LRESULT DefProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL UpdateMouse(int bAllowOutside, int nFlags);
    // The right-click gate: TRUE for a right-button release (left not held) on the active window
    // (a page: its sheet's current page) once the window is ready and the button was seen up.
    BOOL IsActive();
    void PopupMenu(HMENU hMenu);
    int  AddAccelerator(HWND hFocus, int nTableId);
    // The standard small colour bitmaps of the common controls as the buttons' images.
    void AddToolButtons(cToolButton* lpButtons, int nCount);
    // A bitmap file of nCount images of 16 x 15 pixels; nothing when it cannot be loaded.
    void AddToolButtonsFromFile(cToolButton* lpButtons, int nCount, const char* lpFile);
    // A tooltip for a toolbar button (index -1: the last button).
    void AddToolTip(const cToolButton& button, int nIndex);
    // The accelerators of this window that apply now, tried on the message: TRUE when one of them
    // translated it. A window applies while it is active, a page while it is its sheet's current
    // page and the sheet is active; a table bound to a control only while that control has the
    // focus.
    BOOL TranslateAccelerators(MSG* lpMsg);
    void SetRequestedPos(int x, int y)  { m_nRequestX = x; m_nRequestY = y; }
    // Ticks (bCheck nonzero) or unticks the item of the window's menu with the command id; an id
    // the menu does not hold changes nothing. The result is CheckMenuItem's.
    DWORD CheckMenu(UINT nCommand, int bCheck);
    // TRUE while the Shift key is held.
    static BOOL IsShiftDown()           { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }
    // Writes every message of this window to the debug log under the name given.
    void SetTrace(const char* lpName)   { m_strName = lpName ? lpName : ""; m_bTrace = lpName != nullptr; }

    HWND GetHandle() const              { return m_hWnd; }
    HINSTANCE GetInstance() const       { return m_hInstance; }
    DWORD GetHostKind() const           { return m_dwHostKind; }
    HWND GetSheet() const               { return m_hSheet; }
    int  IsInitialised() const          { return m_bInitialised; }
    int  GetPageX() const               { return m_nPageX; }
    int  GetPageY() const               { return m_nPageY; }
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
    HWND             m_hToolTip;            // the tips of the toolbar's buttons
    HMENU            m_hMenu;
    std::list<cAccelerator> m_lAccelerators;
    int              m_bInitialised;        // set at the end of the derived OnInitDialog
    int              m_bInCommand;
    int              m_nRequestX, m_nRequestY;   // -1000: no requested position
    cCtrl*           m_lpOwnerCtrl;
    cWindow*         m_lpOwnerWindow;
    int              m_bCentre;
    std::string      m_strName;             // the message trace's name
    int              m_bTrace = 0;

private:
    void AddButtons(cToolButton* lpButtons, int nCount, int nFirstImage);
};
