// The user's actions on the editor's windows as the sequence runner takes them.
#include "tests/editor/sequences/SequenceWindows.h"
#include "tests/editor/sequences/SequenceRun.h"
#include "tests/editor/app/EditorTest.h"
#include "tests/support/DialogActions.h"
#include "tests/support/ModalAction.h"
#include "tests/editor/sequences/SequenceFixtures.h"
#include <dlgs.h>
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

cDialogAnswerer::cDialogAnswerer(uint64_t nSeed) : m_cRandom(nSeed), m_cKeys(nSeed ^ 0x6B657973ull), m_vBefore(ShownDialogs()) {}

void cDialogAnswerer::Run(const std::function<void()>& call)
{
    cDialogAnswerer* lpOuter = s_lpActive;
    s_lpActive = this;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    call();
    KillTimer(nullptr, timer);
    s_lpActive = lpOuter;
    // A key that should have closed a dropped list only, but ended the dialog.
    for (const auto& [hDlg, key] : m_mapKeys)
        if (key.hList && !IsWindow(hDlg) && m_strFault.empty())
            m_strFault = std::string(key.bOK ? "Return" : "Escape") + " on an open dropdown list closed its dialog";
}

void CALLBACK cDialogAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_lpActive) s_lpActive->Answer();
}

bool cDialogAnswerer::Waiting(HWND hDlg)
{
    auto at = m_mapKeys.find(hDlg);
    if (at == m_mapKeys.end()) return false;
    KeyPressed& key = at->second;
    bool late = GetTickCount64() - key.nAt > 5000;
    if (key.hList) {
        // The list closes as the dialog takes the key; a key that never came leaves it open.
        bool dropped = SendMessageA(key.hList, CB_GETDROPPEDSTATE, 0, 0) != 0;
        if (dropped && !late) return true;
        if (dropped) SendMessageA(key.hList, CB_SHOWDROPDOWN, FALSE, 0);
        m_mapKeys.erase(at);
        End(hDlg, m_cKeys.Below(3) != 0);
        return true;
    }
    // Ended by its key, or still open after it (a refusal, or a dialog that takes no keys).
    if (!late) return true;
    m_mapKeys.erase(at);
    Finish(hDlg, key.bOK, false);
    return true;
}

void cDialogAnswerer::Answer()
{
    if (m_bBusy) return;
    HWND hDlg = nullptr;
    for (HWND h : ShownDialogs())
        if (!m_vBefore.count(h) && IsWindowEnabled(h)) hDlg = h;
    if (!hDlg || Waiting(hDlg)) return;
    int& visits = m_mapVisits[hDlg];
    if (visits++ > 0) {
        // Still open after its answer (a refusal): cancelled, then closed.
        Finish(hDlg, false, visits > 2);
        return;
    }
    m_bBusy = true;
    bool file = GetDlgItem(hDlg, edt1) || GetDlgItem(hDlg, cmb13);
    ++m_nDialogs;
    if (file || m_nDialogs > 6) {
        m_bBusy = false;
        if (file && m_nDialogs <= 6) AnswerFile(hDlg);
        else Finish(hDlg, false, false);
        return;
    }
    std::vector<PageControl> controls = ChangeableControls(hDlg);
    std::vector<HWND> buttons = PushButtons(hDlg);
    bool okCancel = ButtonWithText(hDlg, { "OK" }) != nullptr;
    if (!okCancel && !buttons.empty() && controls.empty()) {
        m_bBusy = false;
        SendMessageA(buttons[m_cRandom.Below((int)buttons.size())], BM_CLICK, 0, 0);
        return;
    }
    for (int n = m_cRandom.Below(4); n > 0; --n) {
        int pick = m_cRandom.Below((int)(controls.size() + buttons.size()));
        if (pick < (int)controls.size()) {
            ChangeControl(hDlg, controls[pick], m_cRandom.Below(8));
        } else if (!buttons.empty()) {
            m_bBusy = false;
            SendMessageA(buttons[pick - controls.size()], BM_CLICK, 0, 0);
            m_bBusy = true;
        }
        if (!IsWindow(hDlg)) break;
        controls = ChangeableControls(hDlg);
        buttons = PushButtons(hDlg);
    }
    m_bBusy = false;
    if (IsWindow(hDlg)) End(hDlg, m_cRandom.Below(3) != 0);
}

void cDialogAnswerer::AnswerFile(HWND hDlg)
{
    char filter[256] = "";
    GetDlgItemTextA(hDlg, cmb1, filter, sizeof(filter));
    std::string path = FixtureFileFor(WindowText(hDlg), filter, m_cKeys.Below(1000));
    if (path.empty() || m_cKeys.Below(4) == 0) return Finish(hDlg, false, false);
    ChoosingFile(path)(hDlg);
}

void cDialogAnswerer::End(HWND hDlg, bool bOK)
{
    int way = m_cKeys.Below(4);
    if (way >= 2) return Finish(hDlg, bOK, false);
    // The keys go where the keyboard goes: the dialog is brought to the front first.
    SetForegroundWindow(hDlg);
    HWND hList = nullptr;
    if (way == 1) {
        std::vector<HWND> lists;
        for (const PageControl& c : ChangeableControls(hDlg))
            if (c.eKind == PageControl::COMBO) lists.push_back(c.hWnd);
        if (!lists.empty()) {
            hList = lists[(size_t)m_cKeys.Below((int)lists.size())];
            SetFocus(hList);
            SendMessageA(hList, CB_SHOWDROPDOWN, TRUE, 0);
        }
    }
    if (!hList) SetFocus(GetDlgItem(hDlg, IDOK) ? GetDlgItem(hDlg, IDOK) : hDlg);
    WORD key = bOK ? VK_RETURN : VK_ESCAPE;
    m_mapKeys[hDlg] = { GetTickCount64(), hList, bOK };
    PressKey(key, true);
    PressKey(key, false);
}
void cDialogAnswerer::Finish(HWND hDlg, bool bOK, bool bClose)
{
    HWND button = bClose ? nullptr : bOK ? ButtonWithText(hDlg, { "OK" }) : ButtonWithText(hDlg, { "ｷｬﾝｾﾙ", "キャンセル" });
    if (!button && !bClose) button = GetDlgItem(hDlg, bOK ? IDOK : IDCANCEL);
    if (button) PostMessageA(button, BM_CLICK, 0, 0);
    else PostMessageA(hDlg, WM_CLOSE, 0, 0);
}

cDialogScript* cDialogScript::s_lpActive = nullptr;

namespace {

struct FileDialogAnswer {
    std::function<std::string(const std::string&, const std::string&)> fn;
    std::set<HWND> setDone;
};
FileDialogAnswer* s_lpFileAnswer;

void CALLBACK AnswerFileDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    if (!s_lpFileAnswer) return;
    for (HWND hDlg : ShownDialogs()) {
        if (!IsWindowEnabled(hDlg) || !(GetDlgItem(hDlg, edt1) || GetDlgItem(hDlg, cmb13)) || s_lpFileAnswer->setDone.count(hDlg))
            continue;
        s_lpFileAnswer->setDone.insert(hDlg);
        char filter[256] = "";
        GetDlgItemTextA(hDlg, cmb1, filter, sizeof(filter));
        std::string path = s_lpFileAnswer->fn(WindowText(hDlg), filter);
        if (path.empty()) {
            PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDCANCEL));
            continue;
        }
        ChoosingFile(path)(hDlg);
    }
}

} // namespace

void WithFileDialogs(const std::function<std::string(const std::string& title, const std::string& filter)>& answer,
                     const std::function<void()>& call)
{
    FileDialogAnswer* lpOuter = s_lpFileAnswer;
    FileDialogAnswer own = { answer, {} };
    s_lpFileAnswer = &own;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerFileDialogs);
    call();
    KillTimer(nullptr, timer);
    s_lpFileAnswer = lpOuter;
}
