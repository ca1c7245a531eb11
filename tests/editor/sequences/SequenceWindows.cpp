// The user's actions on the editor's windows as the sequence runner takes them.
#include "tests/editor/sequences/SequenceWindows.h"
#include "tests/editor/sequences/SequenceRun.h"
#include "tests/editor/app/EditorTest.h"
#include "tests/support/DialogActions.h"
#include "tests/support/ModalAction.h"
#include <algorithm>
#include <cstring>

namespace {

const char* const TYPED[] = { "0", "1", "3", "12", "99", "250", "-4", "ab" };

} // namespace


std::vector<PageControl> ChangeableControls(HWND hPage)
{
    std::vector<PageControl> controls;
    for (HWND h = GetWindow(hPage, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
        char cls[32] = {};
        GetClassNameA(h, cls, sizeof(cls));
        LONG style = GetWindowLongA(h, GWL_STYLE);
        int id = GetDlgCtrlID(h);
        if (_stricmp(cls, "Edit") == 0 && !(style & ES_READONLY)) controls.push_back({ h, id, PageControl::EDIT });
        else if (_stricmp(cls, "ComboBox") == 0) controls.push_back({ h, id, PageControl::COMBO });
        else if (_stricmp(cls, "Button") == 0 && ((style & 0xF) == BS_AUTOCHECKBOX || (style & 0xF) == BS_CHECKBOX))
            controls.push_back({ h, id, PageControl::CHECK });
    }
    return controls;
}

// What the page shows in its edits and combo boxes, the disabled ones too (an inherited value is
// shown in a disabled control).
std::map<int, std::string> ShownValues(HWND hPage)
{
    std::map<int, std::string> shown;
    for (HWND h = GetWindow(hPage, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h)) continue;
        char cls[32] = {};
        GetClassNameA(h, cls, sizeof(cls));
        int id = GetDlgCtrlID(h);
        if (_stricmp(cls, "Edit") == 0) shown[id] = ItemText(hPage, id);
        if (_stricmp(cls, "ComboBox") == 0) shown[id] = ComboText(hPage, id);
    }
    return shown;
}

std::string WindowText(HWND hWnd)
{
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

bool IsInheritBox(const PageControl& c)
{
    return c.eKind == PageControl::CHECK && WindowText(c.hWnd).rfind("継承", 0) == 0;
}


// Changes one control of a page: a typed text, a combo position, a click on a check box.
void ChangeControl(HWND hPage, const PageControl& c, int nValue)
{
    switch (c.eKind) {
    case PageControl::EDIT:
        // Typed into the field the author clicked in: leaving it shows what it takes.
        SetFocus(c.hWnd);
        Type(hPage, c.nId, TYPED[nValue % 8]);
        break;
    case PageControl::COMBO: {
        int count = ComboCount(hPage, c.nId);
        if (count > 0) Choose(hPage, c.nId, nValue % count);
        break;
    }
    case PageControl::CHECK: ::Click(hPage, c.nId); break;
    }
}


bool ClipboardText(std::string& text)
{
    text.clear();
    if (!OpenClipboard(nullptr)) return false;
    if (HANDLE hData = GetClipboardData(CF_TEXT)) {
        if (const char* lpText = (const char*)GlobalLock(hData)) {
            text = lpText;
            GlobalUnlock(hData);
        }
    }
    CloseClipboard();
    return true;
}

// Another program's text put on the clipboard (by a window of its own: a clipboard emptied
// without an owner takes no data); false when the clipboard could not be written.
bool WriteClipboardText(const std::string& text)
{
    static HWND s_hOther = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!OpenClipboard(s_hOther)) return false;
    EmptyClipboard();
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(hData), text.c_str(), text.size() + 1);
    GlobalUnlock(hData);
    bool placed = SetClipboardData(CF_TEXT, hData) != nullptr;
    if (!placed) GlobalFree(hData);
    CloseClipboard();
    return placed;
}


// What a page shows: its edits' and combo boxes' texts and its check boxes' states.
std::map<int, std::string> PageState(HWND hPage)
{
    std::map<int, std::string> state = ShownValues(hPage);
    for (HWND h = GetWindow(hPage, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(h, cls, sizeof(cls));
        LONG type = GetWindowLongA(h, GWL_STYLE) & 0xF;
        if (_stricmp(cls, "Button") == 0 && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX))
            state[GetDlgCtrlID(h)] = SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED ? "checked" : "clear";
    }
    return state;
}

// The first control whose shown state differs, as text; empty when none does.
std::string StateDifference(const std::map<int, std::string>& before, const std::map<int, std::string>& after)
{
    for (const auto& item : before) {
        auto found = after.find(item.first);
        std::string now = found == after.end() ? "(nothing)" : found->second;
        if (now != item.second) return "item " + std::to_string(item.first) + " showed \"" + item.second + "\", shows \"" + now + "\"";
    }
    return "";
}


bool IsDialog(HWND hWnd)
{
    char cls[16] = {};
    GetClassNameA(hWnd, cls, sizeof(cls));
    return strcmp(cls, "#32770") == 0;
}

// The dialogs of this thread shown now (the modeless windows an action starts among).
std::set<HWND> ShownDialogs()
{
    std::set<HWND> shown;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) -> BOOL {
        if (IsWindowVisible(hWnd) && IsDialog(hWnd)) ((std::set<HWND>*)lParam)->insert(hWnd);
        return TRUE;
    }, (LPARAM)&shown);
    return shown;
}

HWND ButtonWithText(HWND hDlg, std::initializer_list<const char*> texts)
{
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(h, cls, sizeof(cls));
        if (_stricmp(cls, "Button") != 0 || !IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
        std::string text = WindowText(h);
        for (const char* lpText : texts)
            if (text == lpText) return h;
    }
    return nullptr;
}

std::vector<HWND> PushButtons(HWND hDlg)
{
    std::vector<HWND> buttons;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(h, cls, sizeof(cls));
        LONG type = GetWindowLongA(h, GWL_STYLE) & 0xF;
        if (_stricmp(cls, "Button") != 0 || !IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
        std::string text = WindowText(h);
        if (text == "OK" || text == "ｷｬﾝｾﾙ" || text == "キャンセル" || text == "適用" || text == "再生") continue;
        buttons.push_back(h);
    }
    return buttons;
}





// OK or ｷｬﾝｾﾙ of a dialog, clicked.
void PressEnd(HWND hDlg, bool bOK)
{
    HWND button = bOK ? ButtonWithText(hDlg, { "OK" }) : ButtonWithText(hDlg, { "ｷｬﾝｾﾙ", "キャンセル" });
    if (button) PostMessageA(button, BM_CLICK, 0, 0);
    else PostMessageA(hDlg, WM_CLOSE, 0, 0);
}

// The list boxes of a page, in its order.
std::vector<HWND> PageLists(HWND hPage)
{
    std::vector<HWND> lists;
    for (HWND h = GetWindow(hPage, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(h, cls, sizeof(cls));
        if (_stricmp(cls, "ListBox") == 0 && IsWindowVisible(h) && IsWindowEnabled(h)) lists.push_back(h);
    }
    return lists;
}

// A right click on a row of a list opens its menu; the item chosen with the keyboard (0: the menu
// dismissed with Escape). False when no menu opened (the row out of the list's view).
bool ListMenu(HWND hPage, HWND hList, int nRow, int nItem)
{
    int rows = (int)SendMessageA(hList, LB_GETCOUNT, 0, 0);
    if (rows <= 0) return false;
    RECT rc;
    SendMessageA(hList, LB_GETITEMRECT, nRow % rows, (LPARAM)&rc);
    POINT pt = { rc.left + 5, (rc.top + rc.bottom) / 2 };
    ClientToScreen(hList, &pt);
    bool opened = false;
    RunWithMenuAction([nItem, &opened](HWND hMenu) {
        opened = true;
        for (int i = 0; i < nItem; ++i) PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(hMenu, WM_KEYDOWN, nItem ? VK_RETURN : VK_ESCAPE, 0);
    }, [&] { SendMessageA(hPage, WM_CONTEXTMENU, (WPARAM)hList, MAKELPARAM(pt.x, pt.y)); });
    Pump();
    return opened;
}

// The current row of a list box (its caret in a list of several selected rows), or -1.
int CurrentRow(HWND hList)
{
    if (GetWindowLongA(hList, GWL_STYLE) & LBS_EXTENDEDSEL) return (int)SendMessageA(hList, LB_GETCARETINDEX, 0, 0);
    return (int)SendMessageA(hList, LB_GETCURSEL, 0, 0);
}

cDialogAnswerer* cDialogAnswerer::s_lpActive = nullptr;
cDialogScript* cDialogScript::s_lpActive = nullptr;
