// A project window (the database window, the system settings sheet, the world map editor) opened
// from the stage editor window over a copy of the sample project. The user's actions on its pages
// are tests/support/DialogActions.h's.
#pragma once
#include "editor/project/DatabaseWnd.h"
#include "editor/project/ProjectWindows.h"
#include "editor/project/SystemSheet.h"
#include "editor/project/WorldMapWnd.h"
#include "editor/shared/EditorIds.h"
#include "tests/editor/app/EditorTest.h"
#include "tests/support/DialogActions.h"

// The stage editor window's command opens the window, which its opener then returns.
template <class Wnd, int COMMAND, Wnd* (*OPEN)()>
class ProjectWindowSession : public EditorSession {
protected:
    void SetUp() override
    {
        EditorSession::SetUp();
        RegisterProjectWindows();
        ASSERT_TRUE(Start());
        Command(COMMAND);
        m_lpWnd = OPEN();
        ASSERT_NE(m_lpWnd, nullptr);
        ASSERT_NE(m_lpWnd->GetHandle(), nullptr);
    }
    // A property sheet's page window, made when the page is first shown.
    HWND Page(int index)
    {
        m_lpWnd->SetPage(index);
        return m_lpWnd->GetPageObject(index)->GetHandle();
    }
    // A property sheet's apply button.
    void Apply()                        { SendMessageA(m_lpWnd->GetHandle(), PSM_APPLY, 0, 0); }

    Wnd* m_lpWnd = nullptr;
};

using DatabaseSession    = ProjectWindowSession<cDatabaseWnd, CMD_DATABASE, OpenDatabaseWindow>;
using SystemSheetSession = ProjectWindowSession<cSystemSheet, CMD_SYSTEM_SETTINGS, OpenSystemSheet>;
using WorldMapSession    = ProjectWindowSession<cWorldMapWnd, CMD_WORLD_MAP, OpenWorldMapWindow>;
