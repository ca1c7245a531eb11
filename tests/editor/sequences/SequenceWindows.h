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

// Answers the modal dialogs an action opens as a user would: a chooser by one of its buttons, a
// file dialog with a file that fits it (FixtureFileFor) or キャンセル, any other dialog by a few of
// its controls changed (a button there may open a dialog of its own, answered the same way) and
// then OK or キャンセル, clicked or pressed as Return or Escape on the keyboard, also while a dropdown
// list of the dialog is open (the key then closes the list only; the dialog is ended after). The
// choices follow the action's arguments; past a few dialogs every one is cancelled.
class cDialogAnswerer {
public:
    explicit cDialogAnswerer(uint64_t nSeed);
    void Run(const std::function<void()>& call);
    // What a key did that it must not do, as text; empty when nothing.
    const std::string& Fault() const    { return m_strFault; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Answer();
    void AnswerFile(HWND hDlg);
    // Ends the dialog: OK or キャンセル clicked, or their keys pressed (after a dropdown list was
    // opened and a key pressed on it, first).
    void End(HWND hDlg, bool bOK);
    // A key pressed on a dialog waits until the dialog took it: true while it waits.
    bool Waiting(HWND hDlg);
    static void Finish(HWND hDlg, bool bOK, bool bClose);

    struct KeyPressed {
        ULONGLONG nAt;
        HWND      hList;                // the dropdown list the key was pressed on, or none
        bool      bOK;
    };
    static cDialogAnswerer* s_lpActive;
    cSeedRandom                m_cRandom;
    cSeedRandom                m_cKeys;     // the ways of ending and the files: a stream of their own
    std::set<HWND>             m_vBefore;
    std::map<HWND, int>        m_mapVisits;
    std::map<HWND, KeyPressed> m_mapKeys;
    int                        m_nDialogs = 0;
    bool                       m_bBusy = false;
    std::string                m_strFault;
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

// Runs the call answering every file dialog it opens with the path the function gives for its
// title and file type (empty: キャンセル).
void WithFileDialogs(const std::function<std::string(const std::string& title, const std::string& filter)>& answer,
                     const std::function<void()>& call);
