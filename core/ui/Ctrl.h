// Bound controls: each dialog item is wrapped by a cCtrl that knows its window, owner dialog,
// kind and id and, for the data-bound kinds, a pointer into the record copy the dialog edits.
// The dialog reaches them through its registry (cDlg::m_CtrlList) and the virtual operations
// below. Control groups pair a control with the parameter block its Attach reads once: the
// dialog's constructor fills the block (SetParam, usually through cDlg::Bind), OnInitDialog
// attaches the control to its item.
//
// This header holds the controls both programs use; the editor's typed value edits, choice
// combos and record lists are in editor/controls.
#pragma once
#include "core/DibSurface.h"
#include "core/Report.h"
#include <windows.h>
#include <string>

class cDlg;

// Kind codes of the controls.
enum CtrlKind {
    CTRL_STATIC = 0, CTRL_BUTTON = 1, CTRL_EDITVAL = 2, CTRL_EDIT = 3, CTRL_PICTURE = 4, CTRL_CHECK = 5,
    CTRL_COMBO = 7, CTRL_LIST = 8, CTRL_SPIN = 9, CTRL_SLIDER = 10, CTRL_SCROLL = 11
};

class cCtrl {
public:
    cCtrl() = default;
    cCtrl(const cCtrl& other) = default;
    // Assignment keeps the owner, parent, saved procedure, kind, positions and busy flag.
    cCtrl& operator=(const cCtrl& other)
    {
        m_hWnd = other.m_hWnd;
        m_nId = other.m_nId;
        m_strTip = other.m_strTip;
        return *this;
    }

    virtual ~cCtrl()                    {}                          // slot 0
    virtual void Enable(int bEnable)    { EnableItem(bEnable); }    // 1
    virtual void DataToCtrl()           {}                          // 2: record -> item
    virtual void CtrlToData()           {}                          // 3: item -> record
    virtual void OnChange()             {}                          // 4
    virtual int  OnNotify(WPARAM wParam, LPARAM lParam) { return 0; } // 5: nonzero when handled
    virtual int  OnScroll(WPARAM wParam, LPARAM lParam) { return 0; } // 6: nonzero when handled
    virtual void Redraw()               {}                          // 8: lists only
    virtual void OnKillFocus()          {}                          // 9
    virtual void OnRedrawOff()          {}                          // 10: after WM_SETREDRAW 0 (lists)
    virtual void OnKeyDown(WPARAM key, LPARAM lParam, int bCtrl) {} // 11
    // Record lists only, for the dialog pattern: a command of the list (its selection change, an
    // edit key or popup-menu command) run on its records, nonzero when it changed the current
    // record; the buffer written back into the current record; the popup menu of the row under
    // a screen point (the point (-1, -1): the current row), null when no row is there.
    virtual int  OnListCommand(WPARAM wParam) { return 0; }
    virtual int  Apply()                { return 0; }
    // The rows shown again from the records the list edits (the stored list is not read again).
    virtual void ShowRecords()          {}
    virtual HMENU SelectForMenu(POINT ptScreen) { return nullptr; }

    void Attach(cDlg* lpOwner, int nId);
    // Attaches a plain item or a button by the first word of its parameter block.
    void AttachId(cDlg* lpOwner, const WORD& wId) { Attach(lpOwner, wId); }
    void UpdatePos();
    void Resize(int nWidth, int nHeight);
    BOOL HitTest(POINT pt) const;
    void Show(int bShow);
    void EnableItem(int bEnable);
    void RemoveStyle(DWORD dwBits);
    BOOL HasStyle(DWORD dwBits) const;
    BOOL IsEnabled() const;
    void SetText(const char* lpText);
    void GetText(std::string& text) const;          // at most 1023 bytes
    void SetItemText(const std::string& text);      // through the parent's SetDlgItemTextA
    UINT GetCheck() const;                          // BM_GETCHECK
    // Shows a check state without touching the bound data (the next CtrlToData stores it).
    void SetCheck(int nState);

    HWND GetHandle() const              { return m_hWnd; }
    int  GetKind() const                { return m_nKind; }
    WORD GetId() const                  { return (WORD)m_nId; }

protected:
    // Puts the control's procedure in place of its item's, the object kept under the property;
    // Unsubclass gives the item its own procedure back while it still exists (a control object
    // may go before its item's window: the dialog's members go before its window is destroyed).
    void Subclass(const char* lpProperty, WNDPROC lpProc);
    void Unsubclass(const char* lpProperty);

    HWND        m_hWnd = nullptr;
    WNDPROC     m_lpSavedProc = nullptr;
    cDlg*       m_lpOwner = nullptr;
    HWND        m_hParent = nullptr;
    int         m_nKind = CTRL_STATIC;
    DWORD       m_nId = 0;
    int         m_nScreenX = 0, m_nScreenY = 0;
    int         m_nClientX = 0, m_nClientY = 0;
    int         m_bBusy = 0;
    std::string m_strTip;
};

// Formats into the control's text (at most 1023 bytes).
void CtrlSetTextF(cCtrl& ctrl, const char* fmt, ...) VORNELDA_PRINTF(2, 3);

// A plain item addressed by id: enabled, shown, hidden or given a new text.
class cCtrlStatic final : public cCtrl {
public:
    cCtrlStatic()                       { m_nKind = CTRL_STATIC; }
    void Attach(cDlg* lpOwner, WORD wId) { AttachId(lpOwner, wId); }
};

// A push button; its clicks reach the dialog's OnCommand.
class cCtrlButton final : public cCtrl {
public:
    cCtrlButton()                       { m_nKind = CTRL_BUTTON; }
    void Attach(cDlg* lpOwner, WORD wId) { AttachId(lpOwner, wId); }
};

// A check box bound to a flag of any integer width: checked when the flag is nonzero; stores 0,
// 1 or 2 (indeterminate), in the flag's own width.
template<class T>
class cCtrlCheck final : public cCtrl {
public:
    struct Param { WORD wId; T* lpValue; };
    cCtrlCheck()                        { m_nKind = CTRL_CHECK; }
    void Attach(cDlg* lpOwner, const Param& p)
    {
        cCtrl::Attach(lpOwner, p.wId);
        m_lpValue = p.lpValue;
    }
    void DataToCtrl() override
    {
        if (m_lpValue) SetCheck((int)*m_lpValue);
    }
    void CtrlToData() override
    {
        if (m_lpValue) *m_lpValue = (T)GetCheck();
    }

private:
    T* m_lpValue = nullptr;
};

// A radio button bound to a value: checked while the value equals its own, and stores its own
// when it is the checked one.
template<class T>
class cCtrlRadio final : public cCtrl {
public:
    struct Param { WORD wId; T* lpValue; T value; };
    cCtrlRadio()                        { m_nKind = CTRL_CHECK; }
    void Attach(cDlg* lpOwner, const Param& p)
    {
        cCtrl::Attach(lpOwner, p.wId);
        m_lpValue = p.lpValue;
        m_Value = p.value;
    }
    void DataToCtrl() override
    {
        if (m_lpValue) SendMessageA(m_hWnd, BM_SETCHECK, *m_lpValue == m_Value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void CtrlToData() override
    {
        if (m_lpValue && SendMessageA(m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) *m_lpValue = m_Value;
    }

private:
    T* m_lpValue = nullptr;
    T  m_Value{};
};

class cCtrlEditBase : public cCtrl {
public:
    cCtrlEditBase& operator=(const cCtrlEditBase& other)
    {
        cCtrl::operator=(other);
        m_nSubType = other.m_nSubType;
        return *this;
    }
    cCtrlEditBase() = default;
    cCtrlEditBase(const cCtrlEditBase&) = default;

protected:
    int m_nSubType = 0;                 // 1 value edit, 2 text edit
};

// A text edit bound to a string, keeping what is typed within a byte limit, a number of lines and
// a line length (in characters when double-byte characters count once).
class cCtrlEdit final : public cCtrlEditBase {
public:
    struct Param {
        WORD         wId;
        std::string* lpString;
        int          nByteLimit;        // 0: 4096
        int          nLineLength;       // 0: 1024
        int          nLineCount;        // 0: 32
        int          bDoubleByte;
    };
    cCtrlEdit()                         { m_nKind = CTRL_EDIT; }
    cCtrlEdit(const cCtrlEdit&) = default;
    cCtrlEdit& operator=(const cCtrlEdit& other);

    void Attach(cDlg* lpOwner, const Param& p);
    void DataToCtrl() override          { ShowText(); }
    void CtrlToData() override;
    void OnChange() override;
    void ShowText();
    void SetText(const std::string& text);
    void GetText(std::string& text) const;

private:
    int  ReadLimit() const              { return m_bDoubleByte ? 2 * m_nByteLimit - 1 : m_nByteLimit; }
    int  Length(const std::string& text) const;

    std::string* m_lpString = nullptr;
    int          m_nByteLimit = 0;
    int          m_bDoubleByte = 0;
    int          m_nLineLength = 0;
    int          m_nLineCount = 0;
    int          m_bSetText = 0;        // 1 while Attach or SetText runs the first change pass
    std::string  m_strPrevious;
    int          m_nSelStart = 0, m_nSelEnd = 0;
};

// An item used as a drawing area, with its window DC and an off-screen 32-bit surface.
class cCtrlPicture final : public cCtrl {
public:
    struct Param { WORD wId; int nWidth; int nHeight; };
    cCtrlPicture()                      { m_nKind = CTRL_PICTURE; }
    cCtrlPicture(const cCtrlPicture& other) : cCtrl(other) {}
    cCtrlPicture& operator=(const cCtrlPicture& other)
    {
        cCtrl::operator=(other);
        return *this;
    }
    ~cCtrlPicture() override;
    void Attach(cDlg* lpOwner, const Param& p);
    cDibSurface& Surface()              { return m_cOffScreen; }
    // Copies the off-screen surface onto the item.
    void Present();

private:
    HDC         m_hItemDC = nullptr;
    cDibSurface m_cOffScreen;
    RECT        m_rcDraw = {};
};

// A scroll bar control (the page scroll bars of a dialog), or the bar of an owner window when
// lpOwnerWnd names that window's handle (nBar SB_HORZ or SB_VERT). A right-button release on the
// control does nothing, so it opens no context menu.
class cCtrlScroll final : public cCtrl {
public:
    struct Param { WORD wId; HWND* lpOwnerWnd; int nBar; int nMin; int nMax; int nPage; int bRedraw; };
    cCtrlScroll()                       { m_nKind = CTRL_SCROLL; }
    cCtrlScroll(const cCtrlScroll&) = default;
    cCtrlScroll& operator=(const cCtrlScroll&) = default;
    ~cCtrlScroll() override;
    void Attach(cDlg* lpOwner, const Param& p);
    // Moves by nDelta (the platform clamps) and returns the position read back.
    int  AddPos(int nDelta);
    // Moves by nDelta; TRUE when the position changed.
    BOOL ScrollBy(int nDelta);
    int  GetPos() const;
    void SetPos(int nPos);
    void SetRange(int nMin, int nMax);
    void SetPage(int nPage);

    static LRESULT CALLBACK ScrollCtrlProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    HWND TargetWindow(int& nBar) const;

    Param m_cParam = {};
};

struct IdParam {
    WORD wId;
};

// Control groups: a control with its parameter block, set by SetParam in the dialog's
// constructor and read once by Attach in OnInitDialog. A group vector may grow (copying its
// groups) only before its controls are attached.
struct cgStatic {
    cCtrlStatic m_Ctrl;
    IdParam     m_Param = {};
    void SetParam(WORD wId)             { m_Param.wId = wId; }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param.wId); }
    WORD Id() const                     { return m_Param.wId; }
};

struct cgButton {
    cCtrlButton m_Ctrl;
    IdParam     m_Param = {};
    void SetParam(WORD wId)             { m_Param.wId = wId; }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param.wId); }
    WORD Id() const                     { return m_Param.wId; }
};

template<class T>
struct cgCheck {
    cCtrlCheck<T> m_Ctrl;
    typename cCtrlCheck<T>::Param m_Param = {};
    void SetParam(WORD wId, T* lpValue) { m_Param = { wId, lpValue }; }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};

template<class T>
struct cgRadio {
    cCtrlRadio<T> m_Ctrl;
    typename cCtrlRadio<T>::Param m_Param = {};
    void SetParam(WORD wId, T* lpValue, T value) { m_Param = { wId, lpValue, value }; }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};

struct cgEdit {
    cCtrlEdit        m_Ctrl;
    cCtrlEdit::Param m_Param = {};
    // One line of at most n bytes, or n characters with double-byte characters counted once.
    void SetParam(WORD wId, std::string* lpString, int nMax, int bDoubleByte)
    {
        m_Param = { wId, lpString, nMax + 1, bDoubleByte ? nMax : 0, 1, bDoubleByte };
    }
    // A multi-line edit with its own limits.
    void SetParam(const cCtrlEdit::Param& param) { m_Param = param; }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};

struct cgPicture {
    cCtrlPicture        m_Ctrl;
    cCtrlPicture::Param m_Param = {};
    void SetParam(WORD wId, int nWidth, int nHeight) { m_Param = { wId, nWidth, nHeight }; }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};

struct cgScroll {
    cCtrlScroll        m_Ctrl;
    cCtrlScroll::Param m_Param = {};
    void SetParam(WORD wId, HWND* lpOwnerWnd, int nBar, int nMin, int nMax, int nPage, int bRedraw)
    {
        m_Param = { wId, lpOwnerWnd, nBar, nMin, nMax, nPage, bRedraw };
    }
    void Attach(cDlg* lpOwner)          { m_Ctrl.Attach(lpOwner, m_Param); }
    WORD Id() const                     { return m_Param.wId; }
};
