// The user's actions on the editor's windows as the sequence runner takes them: the controls of a
// page and what they show, dialogs answered as a user answers them, list menus, and another program
// on the clipboard.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/sequences/SequenceRun.h"

// The controls of a page a user can change: edits, combo boxes and check boxes, shown and enabled,
// in the order of the page.
struct PageControl {
    HWND hWnd;
    int  nId;
    enum { EDIT, COMBO, CHECK } eKind;
};

std::vector<PageControl> ChangeableControls(HWND hPage);
// What the page shows in its edits and combo boxes, the disabled ones too (an inherited value is
// shown in a disabled control).
std::map<int, std::string> ShownValues(HWND hPage);
// What a page shows: its edits' and combo boxes' texts and its check boxes' states.
std::map<int, std::string> PageState(HWND hPage);
// The first control whose shown state differs, as text; empty when none does.
std::string StateDifference(const std::map<int, std::string>& before, const std::map<int, std::string>& after);
std::string WindowText(HWND hWnd);
bool IsInheritBox(const PageControl& c);
// Changes one control of a page: a typed text, a combo position, a click on a check box.
void ChangeControl(HWND hPage, const PageControl& c, int nValue);

bool IsDialog(HWND hWnd);
// The dialogs of this thread shown now (the modeless windows an action starts among).
std::set<HWND> ShownDialogs();
HWND ButtonWithText(HWND hDlg, std::initializer_list<const char*> texts);
// The push buttons of a dialog but OK, キャンセル, 適用 and 再生, shown and enabled.
std::vector<HWND> PushButtons(HWND hDlg);
// OK or ｷｬﾝｾﾙ of a dialog, clicked.
void PressEnd(HWND hDlg, bool bOK);
// The list boxes of a page, in its order.
std::vector<HWND> PageLists(HWND hPage);
// The current row of a list box (its caret in a list of several selected rows), or -1.
int CurrentRow(HWND hList);
// A right click on a row of a list opens its menu; the item chosen with the keyboard (0: the menu
// dismissed with Escape). False when no menu opened (the row out of the list's view).
bool ListMenu(HWND hPage, HWND hList, int nRow, int nItem);

// Answers the modal dialogs an action opens as a user would: a chooser by one of its buttons, any
// other dialog by a few of its controls changed (a button there may open a dialog of its own,
// answered the same way) and then OK or キャンセル; a file dialog is cancelled. The choices follow
// the action's arguments; past a few dialogs every one is cancelled.
class cDialogAnswerer {
public:
    cDialogAnswerer(uint64_t nSeed) : m_cRandom(nSeed), m_vBefore(ShownDialogs()) {}
    void Run(const std::function<void()>& call)
    {
        cDialogAnswerer* lpOuter = s_lpActive;
        s_lpActive = this;
        UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        call();
        KillTimer(nullptr, timer);
        s_lpActive = lpOuter;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_lpActive) s_lpActive->Answer();
    }
    void Answer()
    {
        if (m_bBusy) return;
        HWND hDlg = nullptr;
        for (HWND h : ShownDialogs())
            if (!m_vBefore.count(h) && IsWindowEnabled(h)) hDlg = h;
        if (!hDlg) return;
        int& visits = m_mapVisits[hDlg];
        if (visits++ > 0) {
            // Still open after its answer (a refusal): cancelled, then closed.
            Finish(hDlg, false, visits > 2);
            return;
        }
        m_bBusy = true;
        bool file = GetDlgItem(hDlg, 0x480) || GetDlgItem(hDlg, 0x47c);     // edt1, cmb13
        ++m_nDialogs;
        if (file || m_nDialogs > 6) {
            m_bBusy = false;
            Finish(hDlg, false, false);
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
        if (IsWindow(hDlg)) Finish(hDlg, m_cRandom.Below(3) != 0, false);
    }
    static void Finish(HWND hDlg, bool bOK, bool bClose)
    {
        HWND button = bClose ? nullptr : bOK ? ButtonWithText(hDlg, { "OK" }) : ButtonWithText(hDlg, { "ｷｬﾝｾﾙ", "キャンセル" });
        if (!button && !bClose) button = GetDlgItem(hDlg, bOK ? IDOK : IDCANCEL);
        if (button) PostMessageA(button, BM_CLICK, 0, 0);
        else PostMessageA(hDlg, WM_CLOSE, 0, 0);
    }

    static cDialogAnswerer* s_lpActive;
    cSeedRandom          m_cRandom;
    std::set<HWND>       m_vBefore;
    std::map<HWND, int>  m_mapVisits;
    int                  m_nDialogs = 0;
    bool                 m_bBusy = false;
};

// A chain of dialogs answered step by step: each step runs on the dialog newly opened whose title
// starts with its text (a click there may open the next dialog, answered in turn); a dialog the
// chain does not expect is cancelled.
class cDialogScript {
public:
    struct Step {
        const char*               lpTitle;
        std::function<void(HWND)> fn;
    };
    explicit cDialogScript(std::vector<Step> steps) : m_vSteps(std::move(steps)), m_vBefore(ShownDialogs()) {}
    void Run(const std::function<void()>& call)
    {
        cDialogScript* lpOuter = s_lpActive;
        s_lpActive = this;
        UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { if (s_lpActive) s_lpActive->Answer(); });
        call();
        KillTimer(nullptr, timer);
        s_lpActive = lpOuter;
    }

private:
    void Answer()
    {
        HWND hDlg = nullptr;
        for (HWND h : ShownDialogs())
            if (!m_vBefore.count(h) && IsWindowEnabled(h)) hDlg = h;
        if (!hDlg || m_setDone.count(hDlg)) {
            if (hDlg && ++m_mapWaits[hDlg] > 50) PostMessageA(hDlg, WM_CLOSE, 0, 0);
            return;
        }
        m_setDone.insert(hDlg);
        std::string title = WindowText(hDlg);
        if (m_nNext < m_vSteps.size() && title.rfind(m_vSteps[m_nNext].lpTitle, 0) == 0) {
            m_vSteps[m_nNext++].fn(hDlg);
            return;
        }
        HWND cancel = ButtonWithText(hDlg, { "ｷｬﾝｾﾙ", "キャンセル" });
        if (cancel) PostMessageA(cancel, BM_CLICK, 0, 0);
        else PostMessageA(hDlg, WM_CLOSE, 0, 0);
    }

    static cDialogScript* s_lpActive;
    std::vector<Step>   m_vSteps;
    size_t              m_nNext = 0;
    std::set<HWND>      m_vBefore, m_setDone;
    std::map<HWND, int> m_mapWaits;
};

// Another program holding the system clipboard open while the editor acts.
class cClipboardHolder {
public:
    void Hold()
    {
        m_hHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hRelease = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_cThread = std::thread([this] {
            bool open = OpenClipboard(nullptr) != FALSE;
            SetEvent(m_hHeld);
            WaitForSingleObject(m_hRelease, INFINITE);
            if (open) CloseClipboard();
        });
        WaitForSingleObject(m_hHeld, 20000);
    }
    void Release()
    {
        if (!m_cThread.joinable()) return;
        SetEvent(m_hRelease);
        m_cThread.join();
        CloseHandle(m_hHeld);
        CloseHandle(m_hRelease);
    }
    bool Held() const                   { return m_cThread.joinable(); }

private:
    std::thread m_cThread;
    HANDLE      m_hHeld = nullptr, m_hRelease = nullptr;
};

bool ClipboardText(std::string& text);
// Another program's text put on the clipboard (by a window of its own: a clipboard emptied
// without an owner takes no data); false when the clipboard could not be written.
bool WriteClipboardText(const std::string& text);
