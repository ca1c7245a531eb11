// The windows of other parts of the editor that the stage editor window and the palette windows
// open by name: the new stage dialog, the stage settings sheet, the option dialogs and sheets, the
// bitmap converter, the database window, the world map window, the system settings sheet, the
// block, character and item sheets, the group-info window and the shared value and message
// windows. Each part registers its operations here when it is built; a window whose operations
// are not registered opens nothing, and the command that asks for it does nothing more.
#pragma once
#include <windows.h>

class cDatabaseDrop;
class cStageWndLink;
class cWindow;

enum EditorWindow {
    EW_NEW_STAGE,           // modal; nonzero when a stage was made
    EW_STAGE_SETTINGS,      // modeless sheet; calls cStageWndLink::OnStageSettingsClosed when it closes
    EW_STAGE_OPTIONS,       // modal
    EW_EDIT_OPTIONS,        // modal
    EW_PROJECT_OPTIONS,     // modeless sheet; cStageWndLink::OnProjectOptionsClosed
    EW_BITMAP_CONVERTER,    // modal
    EW_DATABASE,            // modeless; cStageWndLink::OnDatabaseClosed
    EW_WORLD_MAP,           // modeless; cStageWndLink::OnWorldMapClosed
    EW_SYSTEM_SETTINGS,     // modeless sheet; cStageWndLink::OnSystemSettingsClosed
    EW_BLOCK_SHEET,         // modeless sheets of the edited records; the closed callbacks of their kind
    EW_CHARA_SHEET,
    EW_ITEM_SHEET,
    EW_GROUP_INFO,          // modeless; shown with the character palettes
    EW_MESSAGE,             // the message window shown while a long operation runs
    EW_VALUE_INPUT,         // modal: a number; nonzero when it was entered
    EDITOR_WINDOW_COUNT
};

// What an opener gets: the stage editor window, the window that opens (the owner), the kind of
// an entry sheet, whether a modeless window starts shown, and the texts, value and position of
// the message and value windows.
struct WindowOpenRequest {
    cStageWndLink* lpStageWnd = nullptr;
    cWindow*    lpOwner = nullptr;
    int         nKind = 0;
    int         bShow = 1;
    const char* lpText = nullptr;
    const char* lpCaption = nullptr;
    int*        lpValue = nullptr;
    int         nMin = 0, nMax = 0;
    int         x = 0, y = 0;
};

struct EditorWindowOps {
    // Modal windows return their result; modeless ones 1 once the window exists.
    int  (*Open)(const WindowOpenRequest& request) = nullptr;
    // Deletes the window object (a modeless window is destroyed); nothing when none is open.
    void (*Close)() = nullptr;
    // The open window's handle, or null.
    HWND (*Handle)() = nullptr;
    // Once per idle pass while the window is open (previews, the current page repainted); the idle
    // pass calls OnIdle of every window of the window list itself.
    void (*Idle)() = nullptr;
    // Nonzero while the window wants 60 frames per second from the idle pass.
    int  (*Animating)() = nullptr;
    // Repaints the open window's current page when the window given opened it (the entry sheets,
    // which the idle pass repaints for the palette windows that opened them).
    void (*RefreshPageFor)(const cWindow* lpOpener) = nullptr;
    // Brings the open window's working copies into a lowered データ数 that the editor's documents
    // follow (saved by the database window, or put in place by a finish made while the editor
    // runs): the records past a lowered list's end leave them, and what they name is mapped.
    void (*FollowDatabaseDrop)(const cDatabaseDrop& drop) = nullptr;
};

void SetEditorWindow(EditorWindow window, const EditorWindowOps& ops);
bool HasEditorWindow(EditorWindow window);
// The opener's result; 0 when the window is not registered.
int  OpenEditorWindow(EditorWindow window, const WindowOpenRequest& request);
void CloseEditorWindow(EditorWindow window);
HWND EditorWindowHandle(EditorWindow window);
// The idle work of every open registered window; nonzero when one of them animates.
void IdleEditorWindows();
int  AnyEditorWindowAnimating();
void RefreshEditorWindowPageFor(EditorWindow window, const cWindow* lpOpener);
void FollowDatabaseDropInEditorWindows(const cDatabaseDrop& drop);
