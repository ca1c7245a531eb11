// The group info window.
#include "editor/palette/GroupInfoWnd.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/StageWndLink.h"
#include "editor/palette/PaletteIds.h"
#include "model/EditorGlobals.h"
#include "model/ProjectPaths.h"

namespace {

// The stage window's commands that its accelerator table gives this window too.
const WORD FORWARDED_COMMANDS[] = { 40003, 40004, 40005, 40006, 40010, 40011, 40133 };

cEdWindowPos& Placement() { return EditConfig.m_WindowPos[WINPOS_GROUP_INFO]; }

// Owned by the Open and Close operations set up in RegisterGroupInfoWindow; null while there is no
// window object.
cGroupInfoWnd* s_lpGroupInfo;

} // namespace

// The ids do not form one run: group 40 is 1452, 1453 belongs to group 0, and group 41 goes on at
// 1454, up to 1472 for group 59. The number is not checked, so callers pass 0 to 59.
WORD GroupBoxId(int nGroup)
{
    if (nGroup == 0) return IDC_GROUP_0;
    return (WORD)(nGroup <= 40 ? IDC_GROUP_1 + nGroup - 1 : IDC_GROUP_41 + nGroup - 41);
}

cGroupInfoWnd::cGroupInfoWnd(cWindow* lpStageWnd)
    : cDlg(IDD_GROUP_INFO, lpStageWnd, 1, &g_WindowList), m_lpStageWnd(lpStageWnd)
{
    SetLayout(0, 0, 0, 0, 640, 480);
    const cEdWindowPos& placement = Placement();
    if (placement.m_bValid) {
        SetRequestedPos(placement.m_nX, placement.m_nY);
    } else if (lpStageWnd && lpStageWnd->GetHandle()) {
        // Below the stage window: above it, it would lie over the menu bar and the toolbar, and
        // take their clicks. The work area keeps it on the screen.
        RECT rc;
        GetWindowRect(lpStageWnd->GetHandle(), &rc);
        SetRequestedPos(rc.left + 8, rc.bottom + 8);
    }
    // Binding in group order makes m_vBox.At(group) the box of that group, which OnInitDialog
    // relies on when it writes the numbers.
    for (int group = 0; group < GROUP_COUNT; ++group) Bind(m_vBox, GroupBoxId(group), &m_bUsed[group]);
}

void cGroupInfoWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    AddAccelerator(m_hWnd, IDR_STAGE_ACCEL);
    for (int group = 0; group < GROUP_COUNT; ++group) CtrlSetTextF(m_vBox.At(group).m_Ctrl, "%d", group);
    FinishInit();
    ShowGroups();
}

// Counts afresh on each call, so a group whose last character was removed loses its check.
// Characters with graphic 0 or with the group flag off do not count, and the range test keeps a
// stray group number from writing outside m_bUsed.
void cGroupInfoWnd::ShowGroups()
{
    if (!m_hWnd) return;
    for (int32_t& used : m_bUsed) used = 0;
    for (const cEdChara& chara : Stage.m_vChara)
        if (chara.m_nGraphic != 0 && chara.m_bGroup && chara.m_nGroup >= 0 && chara.m_nGroup < GROUP_COUNT)
            m_bUsed[chara.m_nGroup] = 1;
    DataToCtrls();
}

void cGroupInfoWnd::OnCommand(WPARAM wParam, LPARAM)
{
    for (WORD wCommand : FORWARDED_COMMANDS)
        if (LOWORD(wParam) == wCommand && m_lpStageWnd && m_lpStageWnd->GetHandle())
            SendMessageA(m_lpStageWnd->GetHandle(), WM_COMMAND, MAKEWPARAM(wCommand, 0), 0);
}

LRESULT cGroupInfoWnd::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = BaseProc(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_DESTROY: {
        RECT rc;
        // The window still has its rectangle during WM_DESTROY, so this is the last moment to
        // record the placement the constructor reads next time.
        GetWindowRect(hWnd, &rc);
        Placement().Set(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        if (!EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]))
            WriteReport("%s の保存に失敗！", ProjectPaths[PATH_EDIT_CONFIG]);
        break;
    }
    case WM_CLOSE:
        return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && m_lpStageWnd && m_lpStageWnd->GetHandle())
            SendMessageA(m_lpStageWnd->GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
        break;
    }
    return result;
}

void RegisterGroupInfoWindow()
{
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest& request) {
        SafeDelete(s_lpGroupInfo);
        s_lpGroupInfo = new cGroupInfoWnd(request.lpStageWnd);
        // SW_SHOWNOACTIVATE leaves the keyboard focus with the window that has it.
        s_lpGroupInfo->Create(0, request.bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        // When creation fails the object stays without a window, and the next Open or Close frees
        // it.
        return s_lpGroupInfo->GetHandle() ? 1 : 0;
    };
    // The window goes first: its placement is saved while the object still handles its messages.
    ops.Close = [] {
        if (s_lpGroupInfo && s_lpGroupInfo->GetHandle()) DestroyWindow(s_lpGroupInfo->GetHandle());
        SafeDelete(s_lpGroupInfo);
    };
    ops.Handle = []() -> HWND { return s_lpGroupInfo ? s_lpGroupInfo->GetHandle() : nullptr; };
    SetEditorWindow(EW_GROUP_INFO, ops);
}
