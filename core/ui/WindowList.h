// cWindowList: the editor's modeless windows and property sheets. The message loop asks it to
// pre-translate every message (the accelerators of the active window, dialog and sheet
// navigation, and the disposal of sheets the user closed), and a modal dialog can hide or
// disable every listed window while it runs. A modeless dialog enters itself when it initialises
// and leaves when its object is destroyed; a sheet is entered by its opener with the pointer slot
// that owns it.
#pragma once
#include <windows.h>
#include <functional>
#include <list>
#include <vector>

class cWindow;
class cPropSheet;

class cWindowList {
public:
    // Enters a window once; entering it again changes nothing.
    void Add(cWindow* lpWindow);
    bool Remove(cWindow* lpWindow);
    bool Contains(const cWindow* lpWindow) const;

    // Enters a sheet with the slot that owns it: when the user closes the sheet, the message loop
    // destroys it, deletes it through the slot and empties the slot.
    template<class S>
    void AddSheet(S*& lpSlot)
    {
        S** lpHolder = &lpSlot;
        m_lSheets.push_back({ lpSlot, [lpHolder] { delete *lpHolder; *lpHolder = nullptr; } });
    }
    bool RemoveSheet(const cPropSheet* lpSheet);

    // TRUE when the message was consumed: the loop then neither translates nor dispatches it.
    // A window or sheet is given for its dialog keys only the messages of itself and of the windows
    // inside it that it shows.
    BOOL PreTranslate(MSG* lpMsg);
    // The message loop's work on one message taken off the queue: pre-translated, or else
    // translated and dispatched; then every sheet that the user closed (OK, キャンセル) is disposed
    // of at once.
    void HandleMessage(MSG* lpMsg);
    // Destroys the first sheet that the user closed and deletes it through its slot; FALSE when
    // no sheet was closed.
    BOOL DisposeClosedSheet();
    void ShowAll(int bShow);
    void EnableAll(int bEnable);
    int  Count() const                  { return (int)m_lWindows.size(); }
    // The listed windows in list order (a copy: a window may leave the list meanwhile).
    std::vector<cWindow*> Windows() const { return std::vector<cWindow*>(m_lWindows.begin(), m_lWindows.end()); }
    int  SheetCount() const             { return (int)m_lSheets.size(); }

private:
    struct SheetEntry {
        cPropSheet*           lpSheet;
        std::function<void()> Release;  // deletes the sheet through its owner's slot
    };
    std::list<cWindow*>   m_lWindows;
    std::list<SheetEntry> m_lSheets;
};

extern cWindowList g_WindowList;
