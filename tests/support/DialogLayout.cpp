/*
 * Builds the dialogs of the running module from their templates and measures the live windows for
 * cut text and misplaced controls. The ids are enumerated first; each dialog is then created under
 * a temporary owner, handed to the callback and destroyed, so its handle is good only during that
 * call. The layout check gathers the shown controls, measures each text in the control's own font
 * against the room its class and style leave, and compares rectangles in the dialog's client
 * coordinates. Faults come back as readable lines, and an empty list means none was found.
 */
#include "tests/support/DialogLayout.h"
#include <commctrl.h>
#include <cstring>

namespace {

// FALSE leaves each message to the dialog manager, so the controls keep the texts and states of
// the template.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CALLBACK CollectDialogId(HMODULE, LPCWSTR, LPWSTR lpName, LONG_PTR lParam)
{
    // For a numbered resource the name pointer holds the id itself; dialogs named by a string are
    // passed over.
    if (IS_INTRESOURCE(lpName)) reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(LOWORD((ULONG_PTR)lpName));
    return TRUE;
}

std::string ClassOf(HWND hCtl)
{
    char cls[32] = {};
    GetClassNameA(hCtl, cls, sizeof(cls));
    return cls;
}

bool IsClass(HWND hCtl, const char* name) { return lstrcmpiA(ClassOf(hCtl).c_str(), name) == 0; }

bool IsTextLabel(HWND hCtl)
{
    if (!IsClass(hCtl, "Static")) return false;
    DWORD type = GetWindowLongA(hCtl, GWL_STYLE) & SS_TYPEMASK;
    // The type is a value under a mask, not a set of flags, so it is compared whole; icons,
    // bitmaps and frames drop out here.
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP;
}

DWORD ButtonType(HWND hCtl) { return GetWindowLongA(hCtl, GWL_STYLE) & BS_TYPEMASK; }

bool IsGroupBox(HWND hCtl) { return IsClass(hCtl, "Button") && ButtonType(hCtl) == BS_GROUPBOX; }

bool IsCheckOrRadio(HWND hCtl)
{
    // A push-like check box is drawn as a push button, with no check mark to leave room for.
    if (GetWindowLongA(hCtl, GWL_STYLE) & BS_PUSHLIKE) return false;
    switch (ButtonType(hCtl)) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
        return true;
    }
    return false;
}

// How a control lays out its text: the width its text may take, whether it breaks lines.
struct TextBox {
    bool bHasText = false;
    int  nWidth = 0, nHeight = 0;
    bool bWraps = false;
};

TextBox TextBoxOf(HWND hCtl, HDC hdc)
{
    TextBox box;
    RECT rc;
    GetClientRect(hCtl, &rc);
    box.nWidth = rc.right;
    box.nHeight = rc.bottom;
    DWORD style = GetWindowLongA(hCtl, GWL_STYLE);
    if (IsTextLabel(hCtl)) {
        box.bHasText = true;
        // The left, centred and right label types break lines by themselves.
        box.bWraps = (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP;
        return box;
    }
    if (!IsClass(hCtl, "Button")) return box;
    box.bHasText = true;
    box.bWraps = (style & BS_MULTILINE) != 0;
    // The check mark and the gap after it (half a digit, as the button draws it) come before the
    // text; a push button's and a group box's frame take a few pixels on each side.
    SIZE digit = {};
    // The caller must have selected the control's font into hdc, as this width is measured with
    // it.
    GetTextExtentPoint32A(hdc, "0", 1, &digit);
    // With a 15-pixel check mark and an 8-pixel digit, a box 100 wide leaves 100 - 15 - 4 = 81 for
    // its text. A group box's client area is its whole frame, so its height is cut to the one line
    // of its caption.
    if (IsCheckOrRadio(hCtl)) box.nWidth -= GetSystemMetrics(SM_CXMENUCHECK) + digit.cx / 2;
    else if (IsGroupBox(hCtl)) box.nWidth -= 2 * digit.cx, box.nHeight = digit.cy;
    else box.nWidth -= 6;
    return box;
}

// The text a control cannot show, or an empty string when it shows it all.
std::string Clipped(HWND hCtl)
{
    char text[512] = {};
    GetWindowTextA(hCtl, text, sizeof(text));
    if (!*text) return {};
    HDC hdc = GetDC(hCtl);
    HGDIOBJ old = SelectObject(hdc, (HFONT)SendMessageA(hCtl, WM_GETFONT, 0, 0));
    TextBox box = TextBoxOf(hCtl, hdc);
    // DT_CALCRECT changes this rectangle to the size needed. In a box 50 wide, a 70-pixel text on
    // one line gives right = 70; wrapped, it keeps to the width and bottom grows by a line, unless
    // a single word is wider.
    RECT need = { 0, 0, box.nWidth, 0 };
    if (box.bHasText)
        DrawTextA(hdc, text, -1, &need, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (box.bWraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(hdc, old);
    ReleaseDC(hCtl, hdc);
    if (!box.bHasText) return {};
    std::string shown = std::string("\"") + text + "\" (" + ClassOf(hCtl) + ")";
    // Tested before the sizes, because DT_SINGLELINE ignores line breaks and the measured size
    // would not show them.
    if (!box.bWraps && strpbrk(text, "\r\n")) return shown + " has a line break on one line";
    if (need.right <= box.nWidth && need.bottom <= box.nHeight) return {};
    return shown + " needs " + std::to_string(need.right) + "x" + std::to_string(need.bottom) + ", has " +
           std::to_string(box.nWidth) + "x" + std::to_string(box.nHeight);
}

// A control's rectangle in the dialog's client coordinates.
RECT PlaceOf(HWND hDlg, HWND hCtl)
{
    RECT rc;
    GetWindowRect(hCtl, &rc);
    // Passing 2 points converts both corners of the rectangle from screen coordinates.
    MapWindowPoints(nullptr, hDlg, (POINT*)&rc, 2);
    return rc;
}

// Two controls laid side by side in dialog units may share a pixel once each is rounded to pixels
// on its own; more than that is an overlap. An up-down lies on its buddy's edge by design.
bool Overlap(HWND hDlg, HWND a, HWND b)
{
    RECT ra = PlaceOf(hDlg, a), rb = PlaceOf(hDlg, b), both;
    // Only one of the two is shrunk. Spans 10 to 60 and 59 to 100 share one pixel column; the
    // first becomes 11 to 59 and they no longer meet. Starting the second at 58 still counts as an
    // overlap.
    InflateRect(&ra, -1, -1);
    if (!IntersectRect(&both, &ra, &rb)) return false;
    // Either of the two may be the up-down. The class is checked before the message, whose number
    // is in the WM_USER range and can mean something else to another class.
    for (HWND h : { a, b })
        if (IsClass(h, UPDOWN_CLASSA) && (HWND)SendMessageA(h, UDM_GETBUDDY, 0, 0) == (h == a ? b : a)) return false;
    return true;
}

bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

std::string Describe(HWND hCtl)
{
    char text[64] = {};
    GetWindowTextA(hCtl, text, sizeof(text));
    return ClassOf(hCtl) + " " + std::to_string(GetDlgCtrlID(hCtl)) + " \"" + text + "\"";
}

// The controls the template shows.
std::vector<HWND> ShownControls(HWND hDlg)
{
    std::vector<HWND> controls;
    // Walks the direct children by their style bit, since IsWindowVisible would fail for all of
    // them while the dialog itself is not shown.
    for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT))
        if (GetWindowLongA(hCtl, GWL_STYLE) & WS_VISIBLE) controls.push_back(hCtl);
    return controls;
}

} // namespace

std::vector<WORD> DialogIds()
{
    std::vector<WORD> ids;
    EnumResourceNamesW(GetModuleHandleW(nullptr), (LPCWSTR)RT_DIALOG, CollectDialogId, (LONG_PTR)&ids);
    return ids;
}

void ForEachDialog(const std::function<void(WORD id, HWND hDlg)>& check)
{
    // The common control classes must be registered first, or a template that uses one fails to
    // create its dialog.
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    InitCommonControlsEx(&icc);
    HWND hOwner = CreateWindowA("Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    for (WORD id : DialogIds()) {
        HWND hDlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), hOwner, QuietDialog, 0);
        // Called even when creation failed, with a null hDlg, so the check can report that dialog;
        // DialogName accepts null too.
        check(id, hDlg);
        if (hDlg) DestroyWindow(hDlg);
    }
    DestroyWindow(hOwner);
}

std::string DialogName(WORD id, HWND hDlg)
{
    char caption[128] = {};
    if (hDlg) GetWindowTextA(hDlg, caption, sizeof(caption));
    return "dialog " + std::to_string(id) + " \"" + caption + "\"";
}

std::string ClippedLabel(HWND hCtl) { return IsTextLabel(hCtl) ? Clipped(hCtl) : std::string(); }

std::vector<std::string> LayoutFaults(HWND hDlg)
{
    std::vector<std::string> faults;
    RECT client;
    GetClientRect(hDlg, &client);
    std::vector<HWND> controls = ShownControls(hDlg);
    for (size_t i = 0; i < controls.size(); ++i) {
        std::string clipped = Clipped(controls[i]);
        if (!clipped.empty()) faults.push_back(clipped);
        RECT a = PlaceOf(hDlg, controls[i]);
        if (!Contains(client, a)) faults.push_back(Describe(controls[i]) + " lies outside the dialog");
        // Starting at i + 1 takes each pair once and never a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT b = PlaceOf(hDlg, controls[j]);
            if (!Overlap(hDlg, controls[i], controls[j])) continue;
            // Either control of the pair may be the group box. One that crosses the frame is not
            // wholly inside, so it is still reported.
            if ((IsGroupBox(controls[i]) && Contains(a, b)) || (IsGroupBox(controls[j]) && Contains(b, a))) continue;
            faults.push_back(Describe(controls[i]) + " and " + Describe(controls[j]) + " overlap");
        }
    }
    return faults;
}
