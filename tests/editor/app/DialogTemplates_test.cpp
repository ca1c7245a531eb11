// Every dialog of the editor's resources, created as the editor creates it: each label is wide and
// high enough to show its whole text in the dialog's own font.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CALLBACK CollectDialogId(HMODULE, LPCWSTR, LPWSTR lpName, LONG_PTR lParam)
{
    if (IS_INTRESOURCE(lpName)) reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(LOWORD((ULONG_PTR)lpName));
    return TRUE;
}

bool IsTextLabel(HWND hCtl)
{
    char cls[32] = {};
    GetClassNameA(hCtl, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Static") != 0) return false;
    DWORD type = GetWindowLongA(hCtl, GWL_STYLE) & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP;
}

// The text a label's box cannot show, or an empty string when it shows it all.
std::string Clipped(HWND hCtl)
{
    char text[512] = {};
    GetWindowTextA(hCtl, text, sizeof(text));
    if (!*text) return {};
    RECT box;
    GetClientRect(hCtl, &box);
    HDC hdc = GetDC(hCtl);
    HGDIOBJ old = SelectObject(hdc, (HFONT)SendMessageA(hCtl, WM_GETFONT, 0, 0));
    bool wraps = (GetWindowLongA(hCtl, GWL_STYLE) & SS_TYPEMASK) != SS_LEFTNOWORDWRAP;
    RECT need = { 0, 0, box.right, 0 };
    DrawTextA(hdc, text, -1, &need, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(hdc, old);
    ReleaseDC(hCtl, hdc);
    if (need.right <= box.right && need.bottom <= box.bottom) return {};
    return std::string(text) + " needs " + std::to_string(need.right) + "x" + std::to_string(need.bottom) +
           ", has " + std::to_string(box.right) + "x" + std::to_string(box.bottom);
}

TEST(DialogTemplates, EveryLabelShowsItsWholeText)
{
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    InitCommonControlsEx(&icc);
    std::vector<WORD> ids;
    EnumResourceNamesW(GetModuleHandleW(nullptr), (LPCWSTR)RT_DIALOG, CollectDialogId, (LONG_PTR)&ids);
    ASSERT_GT(ids.size(), 20u);
    // Pages of property sheets are child dialogs: they get a hidden owner window.
    HWND hOwner = CreateWindowA("Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    for (WORD id : ids) {
        HWND hDlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), hOwner, QuietDialog, 0);
        ASSERT_TRUE(hDlg) << "dialog " << id;
        for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT))
            if (IsTextLabel(hCtl)) {
                std::string clipped = Clipped(hCtl);
                EXPECT_TRUE(clipped.empty()) << "dialog " << id << ": " << clipped;
            }
        DestroyWindow(hDlg);
    }
    DestroyWindow(hOwner);
}

} // namespace
