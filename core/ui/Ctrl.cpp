// Out-of-line operations of the bound controls: binding to a dialog item, position and style,
// the text edit's limits on what is typed, the picture control's surfaces and the page scroll
// bars.
#include "core/ui/Dlg.h"
#include "core/SjisText.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The window property that leads ScrollCtrlProc from a bar's handle back to its cCtrlScroll, since
// a window procedure is given no object pointer.
const char* const SCROLL_PROPERTY = "CTRL_SCROLL_CLASS";
// These stand in where a limit in the edit's parameter block is 0 or negative.
const int EDIT_DEFAULT_BYTES = 4096;
const int EDIT_DEFAULT_LINE_LENGTH = 1024;
const int EDIT_DEFAULT_LINES = 32;

// Counts LFs, so an empty text is one line and "a\r\nb" is two.
int CountLines(const std::string& text) { return (int)std::count(text.begin(), text.end(), '\n') + 1; }

// Bytes of the last character of text[0, end): 2 for a double-byte pair, else 1.
size_t LastCharBytes(const std::string& text, size_t end)
{
    // The scan starts at the front: a Shift-JIS trail byte can have the value of a lead byte or an
    // ASCII character, so the bytes at the end do not tell where the last character begins. An
    // empty range gives 1, so the callers test for it first.
    size_t i = 0, last = 1;
    while (i < end) {
        last = (i + 1 < end && IsDbcsPair(text.c_str() + i)) ? 2 : 1;
        i += last;
    }
    return last;
}

} // namespace

// The dialog's window has to exist by now, as the item is looked up through its handle. Without an
// owner or an item m_hWnd is null, which the other operations test before they use it.
void cCtrl::Attach(cDlg* lpOwner, int nId)
{
    m_lpOwner = lpOwner;
    m_hParent = lpOwner ? lpOwner->GetHandle() : nullptr;
    // Cut to the 16 bits that WM_COMMAND carries as the id, so that the dialog's comparisons
    // match: -1 becomes 65535.
    m_nId = (DWORD)(nId & 0xFFFF);
    m_strTip.clear();
    m_hWnd = m_hParent ? GetDlgItem(m_hParent, (int)m_nId) : nullptr;
    UpdatePos();
}

void cCtrl::Subclass(const char* lpProperty, WNDPROC lpProc)
{
    // A second call must not get through: it would save the control's own procedure as the item's,
    // and that procedure would then call itself without end.
    if (!m_hWnd || m_lpSavedProc) return;
    // The property goes in before the procedure, so that the first message to arrive there finds
    // its object.
    SetPropA(m_hWnd, lpProperty, this);
    m_lpSavedProc = (WNDPROC)SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)lpProc);
}

void cCtrl::Unsubclass(const char* lpProperty)
{
    // A copied control holds the same handle and saved procedure as its source. The property names
    // just one object, so a copy that is destroyed leaves the subclass of the other in place.
    if (!m_hWnd || !m_lpSavedProc || !IsWindow(m_hWnd) || GetPropA(m_hWnd, lpProperty) != this) return;
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_lpSavedProc);
    RemovePropA(m_hWnd, lpProperty);
}

void cCtrl::UpdatePos()
{
    if (!m_hWnd) return;
    RECT rc;
    GetWindowRect(m_hWnd, &rc);
    m_nScreenX = rc.left;
    m_nScreenY = rc.top;
    if (!m_hParent) return;
    // The corner in the dialog's client area, which is what SetWindowPos expects for a child
    // window; Resize relies on it.
    POINT pt = { rc.left, rc.top };
    ScreenToClient(m_hParent, &pt);
    m_nClientX = pt.x;
    m_nClientY = pt.y;
}

void cCtrl::Resize(int nWidth, int nHeight)
{
    if (!m_hWnd) return;
    // The item may have moved since Attach, and a stale position would move it back while it is
    // resized.
    UpdatePos();
    SetWindowPos(m_hWnd, nullptr, m_nClientX, m_nClientY, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL cCtrl::HitTest(POINT pt) const
{
    if (!m_hWnd) return FALSE;
    RECT rc;
    GetWindowRect(m_hWnd, &rc);
    // The point is in screen coordinates and the right and bottom edges count as inside: an item
    // from 100 to 200 takes x = 200.
    return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
}

void cCtrl::Show(int bShow)
{
    if (m_hWnd) ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

void cCtrl::EnableItem(int bEnable)
{
    if (m_hWnd) EnableWindow(m_hWnd, bEnable);
}

void cCtrl::RemoveStyle(DWORD dwBits)
{
    if (m_hWnd) SetWindowLongA(m_hWnd, GWL_STYLE, GetWindowLongA(m_hWnd, GWL_STYLE) & ~(LONG)dwBits);
}

BOOL cCtrl::HasStyle(DWORD dwBits) const
{
    // The whole mask has to be set, not just one of its bits; a mask of 0 gives TRUE for an
    // attached item.
    return m_hWnd && ((DWORD)GetWindowLongA(m_hWnd, GWL_STYLE) & dwBits) == dwBits;
}

BOOL cCtrl::IsEnabled() const { return m_hWnd && !HasStyle(WS_DISABLED); }

void cCtrl::SetText(const char* lpText)
{
    if (m_hWnd) SetWindowTextA(m_hWnd, lpText ? lpText : "");
}

void cCtrl::GetText(std::string& text) const
{
    // Zeroed, so that a control without an item gives an empty string.
    char buffer[1024] = {};
    if (m_hWnd) GetWindowTextA(m_hWnd, buffer, sizeof(buffer));
    text = buffer;
}

void cCtrl::SetItemText(const std::string& text)
{
    if (m_hParent) SetDlgItemTextA(m_hParent, (int)m_nId, text.c_str());
}

UINT cCtrl::GetCheck() const
{
    // Without an item this is 0, which a check box's CtrlToData then stores in its flag.
    return m_hWnd ? (UINT)SendMessageA(m_hWnd, BM_GETCHECK, 0, 0) : 0;
}

void cCtrl::SetCheck(int nState)
{
    if (m_hWnd) SendMessageA(m_hWnd, BM_SETCHECK, (WPARAM)nState, 0);
}

void CtrlSetTextF(cCtrl& ctrl, const char* fmt, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    ctrl.SetText(buffer);
}

// Afterwards both edits are bound to the same string. m_bSetText is left out because it marks a
// pass running on this object.
cCtrlEdit& cCtrlEdit::operator=(const cCtrlEdit& other)
{
    cCtrlEditBase::operator=(other);
    m_lpString = other.m_lpString;
    m_nByteLimit = other.m_nByteLimit;
    m_bDoubleByte = other.m_bDoubleByte;
    m_nLineLength = other.m_nLineLength;
    m_nLineCount = other.m_nLineCount;
    m_strPrevious = other.m_strPrevious;
    m_nSelStart = other.m_nSelStart;
    m_nSelEnd = other.m_nSelEnd;
    return *this;
}

void cCtrlEdit::Attach(cDlg* lpOwner, const Param& p)
{
    cCtrl::Attach(lpOwner, p.wId);
    m_nSubType = 2;
    m_lpString = p.lpString;
    m_nByteLimit = p.nByteLimit > 0 ? p.nByteLimit : EDIT_DEFAULT_BYTES;
    m_nLineLength = p.nLineLength > 0 ? p.nLineLength : EDIT_DEFAULT_LINE_LENGTH;
    m_nLineCount = p.nLineCount > 0 ? p.nLineCount : EDIT_DEFAULT_LINES;
    // The flag has to be set before ReadLimit is asked, as it doubles the limit: 2560 gives 2 *
    // 2560 - 1 = 5119 bytes, the most allowed.
    m_bDoubleByte = p.bDoubleByte;
    // The change pass copies through 5120-byte buffers.
    if (ReadLimit() > 5119) m_nByteLimit = m_bDoubleByte ? 2560 : 5119;
    ShowText();
    // OnChange cuts an overlong program text from m_strPrevious, not from the item, so the full
    // string has to be there before the pass runs.
    m_strPrevious = m_lpString ? *m_lpString : std::string();
    m_bSetText = 1;
    OnChange();
    m_bSetText = 0;
}

void cCtrlEdit::ShowText()
{
    if (m_hParent) SetDlgItemTextA(m_hParent, (int)m_nId, m_lpString ? m_lpString->c_str() : "");
}

void cCtrlEdit::GetText(std::string& text) const
{
    text.clear();
    if (!m_hParent) return;
    GetDlgItemString(m_hParent, (int)m_nId, text, ReadLimit());
    // For a field of 20 set through cgEdit, m_nByteLimit is 21. The limit passed here is then 20
    // bytes, or 2 * 21 - 2 = 40 bytes when double-byte characters count once.
    CutText(text, (size_t)ReadLimit() - 1);
}

void cCtrlEdit::CtrlToData()
{
    if (m_lpString && m_hParent) GetText(*m_lpString);
}

// The bound string takes the text only when the dialog stores its controls: a dialog left with
// キャンセル keeps its record as it was.
void cCtrlEdit::SetText(const std::string& text)
{
    if (!m_hParent) return;
    SetDlgItemTextA(m_hParent, (int)m_nId, text.c_str());
    m_strPrevious = text;
    m_bSetText = 1;
    OnChange();
    m_bSetText = 0;
}

int cCtrlEdit::Length(const std::string& text) const
{
    return m_bDoubleByte ? CountChars(text.c_str()) : (int)text.size();
}

// Reads the changed text, wraps it or rejects it, writes it back and remembers the text and
// selection that a rejected change returns to.
void cCtrlEdit::OnChange()
{
    // Writing the text back can raise EN_UPDATE, which the dialog routes here again; the busy flag
    // ends that inner call at once.
    if (m_bBusy || !m_hParent) return;
    m_bBusy = 1;
    std::string text;
    GetText(text);
    DWORD selStart = 0, selEnd = 0;
    SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&selStart, (LPARAM)&selEnd);
    int keptStart = m_nSelStart, keptEnd = m_nSelEnd;
    bool revert = false;

    // Backspace at a line join never makes the line before it longer than the limit.
    if ((GetKeyState(VK_BACK) & 0x8000) && selStart == selEnd && m_strPrevious.size() == text.size() + 2 &&
        CountLines(m_strPrevious) > CountLines(text)) {
        // When "ab\r\ncd" is joined to "abcd", the caret is at 2, where the CR stood in the
        // previous text. The line ending there, "ab", is measured: with a line length of 2 it is
        // already full and the join is undone.
        size_t caret = std::min<size_t>(selStart, m_strPrevious.size());
        size_t from = m_strPrevious.rfind('\r', caret ? caret - 1 : 0);
        if (from == std::string::npos || from >= caret) from = 0;
        if (Length(m_strPrevious.substr(from, caret - from)) >= m_nLineLength) revert = true;
    }

    if (!revert) {
        // Long lines wrap: what does not fit begins the next line, joined with it.
        size_t lineStart = 0;
        for (int line = 0; line < m_nLineCount && lineStart <= text.size(); ++line) {
            size_t lineEnd = text.find("\r\n", lineStart);
            if (lineEnd == std::string::npos) lineEnd = text.size();
            std::string current = text.substr(lineStart, lineEnd - lineStart);
            if (Length(current) > m_nLineLength) {
                size_t fit = current.size();
                int removed = 0, maxRemoved = m_bDoubleByte ? 2 * m_nLineLength : m_nLineLength;
                while (fit > 0 && Length(current.substr(0, fit)) > m_nLineLength && removed < maxRemoved) {
                    // Whole characters are taken off, so a double-byte pair is not split by the
                    // break.
                    size_t n = LastCharBytes(current, fit);
                    fit -= n;
                    removed += (int)n;
                }
                size_t breakAt = lineStart + fit;
                // With a line length of 4, "abcdef\r\ngh" is broken after "abcd" and the next CR
                // LF is removed, which gives "abcd\r\nefgh"; the next round then measures "efgh".
                // Selection ends at or after the break move along with their characters.
                text.insert(breakAt, "\r\n");
                if (selStart >= breakAt) selStart += 2;
                if (selEnd >= breakAt) selEnd += 2;
                size_t join = text.find("\r\n", breakAt + 2);
                if (join != std::string::npos) {
                    text.erase(join, 2);
                    // An end between the removed CR and LF is one byte past the join and moves
                    // back by 1, not 2.
                    if (selStart > join) selStart -= std::min<DWORD>(2, selStart - join);
                    if (selEnd > join) selEnd -= std::min<DWORD>(2, selEnd - join);
                }
                lineEnd = breakAt;
            }
            lineStart = lineEnd + 2;
        }
        // A one-line edit also meets its line length here: the character too many was wrapped onto
        // a second line, 2 exceeds 1, and the typed change is undone.
        if (CountLines(text) > m_nLineCount) {
            if (m_bSetText) {
                // A text given by the program (the bound one, or one set) too long for the edit is
                // cut from its end.
                text = m_strPrevious;
                // Twelve single-byte characters given to a one-line edit of line length 10 lose
                // the last two here.
                int maxRemoved = m_bDoubleByte ? 2 * m_nLineLength : m_nLineLength, removed = 0;
                while (!text.empty() && Length(text) > m_nLineLength && removed < maxRemoved) {
                    size_t n = LastCharBytes(text, text.size());
                    text.resize(text.size() - n);
                    removed += (int)n;
                }
            } else {
                revert = true;
            }
        }
    }
    if (revert) {
        text = m_strPrevious;
        selStart = (DWORD)keptStart;
        selEnd = (DWORD)keptEnd;
    }
    // The caret never stands between CR and LF.
    if (selStart < text.size() && text[selStart] == '\n') ++selStart;
    if (selEnd < text.size() && text[selEnd] == '\n') ++selEnd;
    selStart = std::min<DWORD>(selStart, (DWORD)text.size());
    selEnd = std::min<DWORD>(selEnd, (DWORD)text.size());

    SetDlgItemTextA(m_hParent, (int)m_nId, text.c_str());
    if (!m_bSetText) SendMessageA(m_hWnd, EM_SETSEL, selStart, selEnd);
    m_nSelStart = (int)selStart;
    m_nSelEnd = (int)selEnd;
    m_strPrevious = text;
    m_bBusy = 0;
}

cCtrlPicture::~cCtrlPicture()
{
    // The DC is held from Attach until here. Copies of the control do not take it over, so they
    // have none to release.
    if (m_hItemDC && m_hWnd) ReleaseDC(m_hWnd, m_hItemDC);
}

void cCtrlPicture::Attach(cDlg* lpOwner, const Param& p)
{
    cCtrl::Attach(lpOwner, p.wId);
    if (m_hItemDC && m_hWnd) ReleaseDC(m_hWnd, m_hItemDC);
    m_hItemDC = m_hWnd ? GetDC(m_hWnd) : nullptr;
    // Both sizes have to be nonzero to resize the item; otherwise the drawing area is the item's
    // client area as it stands.
    if (p.nWidth && p.nHeight) {
        Resize(p.nWidth, p.nHeight);
        m_rcDraw = { 0, 0, p.nWidth, p.nHeight };
    } else if (m_hWnd) {
        ::GetClientRect(m_hWnd, &m_rcDraw);
    }
    m_cOffScreen.Release();
    // An empty area gets no surface, and Present tests for that.
    if (m_rcDraw.right > 0 && m_rcDraw.bottom > 0) m_cOffScreen.Create(m_rcDraw.right, m_rcDraw.bottom, 32, 0);
}

void cCtrlPicture::Present()
{
    if (m_hItemDC && m_cOffScreen.GetDC())
        BitBlt(m_hItemDC, m_rcDraw.left, m_rcDraw.top, m_rcDraw.right - m_rcDraw.left, m_rcDraw.bottom - m_rcDraw.top,
               m_cOffScreen.GetDC(), 0, 0, SRCCOPY);
}

cCtrlScroll::~cCtrlScroll() { Unsubclass(SCROLL_PROPERTY); }

// The owner's handle is read through the pointer at each call, so that window may be created after
// Attach. The result can be null, and the callers test it.
HWND cCtrlScroll::TargetWindow(int& nBar) const
{
    if (m_cParam.lpOwnerWnd) {
        nBar = m_cParam.nBar;
        return *m_cParam.lpOwnerWnd;
    }
    nBar = SB_CTL;
    return m_hWnd;
}

void cCtrlScroll::Attach(cDlg* lpOwner, const Param& p)
{
    cCtrl::Attach(lpOwner, p.wId);
    m_cParam = p;
    int bar;
    HWND target = TargetWindow(bar);
    if (target) {
        SCROLLINFO si = { sizeof(si), SIF_RANGE | SIF_PAGE, p.nMin, p.nMax, (UINT)p.nPage, 0, 0 };
        SetScrollInfo(target, bar, &si, p.bRedraw);
    }
    // This works on the item with the control's own id, not on the owner window whose bar may be
    // the target.
    Subclass(SCROLL_PROPERTY, ScrollCtrlProc);
}

int cCtrlScroll::GetPos() const
{
    int bar;
    HWND target = TargetWindow(bar);
    SCROLLINFO si = { sizeof(si), SIF_POS };
    if (target) GetScrollInfo(target, bar, &si);
    return si.nPos;
}

void cCtrlScroll::SetPos(int nPos)
{
    int bar;
    HWND target = TargetWindow(bar);
    SCROLLINFO si = { sizeof(si), SIF_POS, 0, 0, 0, nPos, 0 };
    if (target) SetScrollInfo(target, bar, &si, TRUE);
}

int cCtrlScroll::AddPos(int nDelta)
{
    // The position is read back because Windows clamps it: with range 0 to 9 and page 4 the
    // highest position is 9 - 3 = 6, so a step of 1 from 6 returns 6 and ScrollBy gives FALSE.
    SetPos(GetPos() + nDelta);
    return GetPos();
}

BOOL cCtrlScroll::ScrollBy(int nDelta)
{
    int before = GetPos();
    return AddPos(nDelta) != before;
}

void cCtrlScroll::SetRange(int nMin, int nMax)
{
    m_cParam.nMin = nMin;
    m_cParam.nMax = nMax;
    int bar;
    HWND target = TargetWindow(bar);
    SCROLLINFO si = { sizeof(si), SIF_RANGE, nMin, nMax, 0, 0, 0 };
    if (target) SetScrollInfo(target, bar, &si, TRUE);
}

void cCtrlScroll::SetPage(int nPage)
{
    m_cParam.nPage = nPage;
    int bar;
    HWND target = TargetWindow(bar);
    SCROLLINFO si = { sizeof(si), SIF_PAGE, 0, 0, (UINT)nPage, 0, 0 };
    if (target) SetScrollInfo(target, bar, &si, TRUE);
}

LRESULT CALLBACK cCtrlScroll::ScrollCtrlProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    cCtrlScroll* self = (cCtrlScroll*)GetPropA(hWnd, SCROLL_PROPERTY);
    WNDPROC saved = self ? self->m_lpSavedProc : DefWindowProcA;
    if (msg == WM_DESTROY && self) {
        // The item's procedure is back before the message is passed on, and the cleared
        // m_lpSavedProc makes the destructor's Unsubclass do nothing.
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)saved);
        RemovePropA(hWnd, SCROLL_PROPERTY);
        self->m_lpSavedProc = nullptr;
    }
    // DefWindowProc would turn this message into WM_CONTEXTMENU, so it is not passed on.
    if (msg == WM_RBUTTONUP) return 0;
    return CallWindowProcA(saved, hWnd, msg, wParam, lParam);
}
