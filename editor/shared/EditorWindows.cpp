// The table of the windows that other parts of the editor provide.
#include "editor/shared/EditorWindows.h"

namespace {

// Dispatches calls on editor windows through a table indexed by EditorWindow. Entries start with
// null operations, and the functions below test an operation before calling it, so an unregistered
// window gives 0, null or no effect.
EditorWindowOps s_Ops[EDITOR_WINDOW_COUNT];

} // namespace

// Replaces the whole entry: an operation left unset in ops becomes null even if registered before.
void SetEditorWindow(EditorWindow window, const EditorWindowOps& ops) { s_Ops[window] = ops; }

bool HasEditorWindow(EditorWindow window) { return s_Ops[window].Open != nullptr; }

int OpenEditorWindow(EditorWindow window, const WindowOpenRequest& request)
{
    return s_Ops[window].Open ? s_Ops[window].Open(request) : 0;
}

void CloseEditorWindow(EditorWindow window)
{
    if (s_Ops[window].Close) s_Ops[window].Close();
}

HWND EditorWindowHandle(EditorWindow window)
{
    return s_Ops[window].Handle ? s_Ops[window].Handle() : nullptr;
}

void IdleEditorWindows()
{
    for (const EditorWindowOps& ops : s_Ops)
        if (ops.Idle && ops.Handle && ops.Handle()) ops.Idle();
}

int AnyEditorWindowAnimating()
{
    // Handle is not consulted here, unlike in the idle loop, so Animating is also called while its
    // window is closed.
    for (const EditorWindowOps& ops : s_Ops)
        if (ops.Animating && ops.Animating()) return 1;
    return 0;
}

void RefreshEditorWindowPageFor(EditorWindow window, const cWindow* lpOpener)
{
    if (s_Ops[window].RefreshPageFor) s_Ops[window].RefreshPageFor(lpOpener);
}

void FollowDatabaseDropInEditorWindows(const cDatabaseDrop& drop)
{
    for (const EditorWindowOps& ops : s_Ops)
        if (ops.FollowDatabaseDrop && ops.Handle && ops.Handle()) ops.FollowDatabaseDrop(drop);
}
