// Stands in for a program's main window: faults post WM_CLOSE to it, and the test asks whether
// one arrived.
#pragma once
#include "core/Report.h"

class MainWindowProbe {
public:
    explicit MainWindowProbe(MainWindowFaultAction action = FAULT_POST_CLOSE)
    {
        m_hWnd = CreateWindowExA(0, "STATIC", "probe", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetMainWindow(m_hWnd, action);
    }
    ~MainWindowProbe()
    {
        SetMainWindow(nullptr);
        if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    }
    // Takes the posted WM_CLOSE messages out of the queue; true when there was one.
    bool TakeClose()
    {
        MSG msg;
        bool found = false;
        while (PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) found = true;
        return found;
    }
    bool IsDestroyed() const { return !IsWindow(m_hWnd); }
    HWND Handle() const      { return m_hWnd; }

private:
    HWND m_hWnd;
};
