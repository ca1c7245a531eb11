// The data move dialog.
#include "editor/app/DataMoveDlg.h"
#include "editor/shared/EditorIds.h"
#include "editor/app/StageWnd.h"
#include "editor/shared/PaletteKinds.h"
#include "model/EditorGlobals.h"
#include "model/PaletteEdit.h"
#include <algorithm>

namespace {

// Moves, copies or deletes a range of one palette list from the numbers typed into a dialog. The
// constructor takes the entry count that bounds the fields; OK reads the controls into the
// members, and Apply works on those members alone, so they can also be set by a caller. Apply then
// refreshes the state that hangs on the list: selection, resolved records, clipboard and the
// changed flag.
const char* const MODE_NAMES[DATA_MOVE_MODE_COUNT] = { "移動", "コピー＆挿入", "削除" };

int ReadNumber(HWND hDlg, int id, int minimum, int maximum)
{
    // Text that is not a number leaves ok at FALSE and yields the minimum; with a range of 1 to 9,
    // 15 becomes 9.
    BOOL ok = FALSE;
    int value = (int)GetDlgItemInt(hDlg, id, &ok, TRUE);
    return std::max(minimum, std::min(ok ? value : minimum, maximum));
}

void ShowNumber(HWND hDlg, int edit, int spin, int value, int minimum, int maximum)
{
    SendDlgItemMessageA(hDlg, spin, UDM_SETRANGE32, minimum, maximum);
    SetDlgItemInt(hDlg, edit, value, TRUE);
}

} // namespace

cDataMoveDlg::cDataMoveDlg(cWindow* lpOwner, int bStage, int kind, cScreenPos pos)
    : cDlg(IDD_DATA_MOVE, lpOwner, 1, &g_WindowList, pos), m_bStage(bStage), m_nKind(kind)
{
    m_nCount = 0;
    ForKind(kind, [&](auto* tag) {
        if (auto* lpList = GetPaletteList<RecordOf<decltype(tag)>>(PaletteNumberOf(bStage))) m_nCount = lpList->Count();
    });
}

void cDataMoveDlg::ShowFields()
{
    // With 10 entries the range fields accept 1 to 9 and the destination 1 to 10. An empty list
    // still gives the valid range 1 to 1.
    int last = std::max(1, m_nCount - 1);
    ShowNumber(m_hWnd, IDC_MOVE_FROM, IDC_MOVE_FROM_SPIN, m_nFrom, 1, last);
    ShowNumber(m_hWnd, IDC_MOVE_TO, IDC_MOVE_TO_SPIN, m_nTo, 1, last);
    ShowNumber(m_hWnd, IDC_MOVE_DEST, IDC_MOVE_DEST_SPIN, m_nDest, 1, std::max(1, m_nCount));
    SendDlgItemMessageA(m_hWnd, IDC_MOVE_MODE, CB_SETCURSEL, m_nMode, 0);
}

void cDataMoveDlg::ReadFields()
{
    int last = std::max(1, m_nCount - 1);
    m_nFrom = ReadNumber(m_hWnd, IDC_MOVE_FROM, 1, last);
    m_nTo = ReadNumber(m_hWnd, IDC_MOVE_TO, 1, last);
    m_nDest = ReadNumber(m_hWnd, IDC_MOVE_DEST, 1, std::max(1, m_nCount));
    // CB_GETCURSEL gives -1 when nothing is selected, which falls back to DATA_MOVE.
    int mode = (int)SendDlgItemMessageA(m_hWnd, IDC_MOVE_MODE, CB_GETCURSEL, 0, 0);
    m_nMode = mode >= 0 && mode < DATA_MOVE_MODE_COUNT ? mode : DATA_MOVE;
}

void cDataMoveDlg::EnableDestination()
{
    EnableWindow(GetDlgItem(m_hWnd, IDC_MOVE_DEST), m_nMode != DATA_DELETE);
    EnableWindow(GetDlgItem(m_hWnd, IDC_MOVE_DEST_SPIN), m_nMode != DATA_DELETE);
}

void cDataMoveDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    // The combo index is used as the mode itself, so the names must stand in the order of
    // DataMoveMode.
    for (const char* name : MODE_NAMES) SendDlgItemMessageA(m_hWnd, IDC_MOVE_MODE, CB_ADDSTRING, 0, (LPARAM)name);
    ShowFields();
    EnableDestination();
    m_bInitialised = 1;
}

bool cDataMoveDlg::Apply()
{
    int palette = PaletteNumberOf(m_bStage);
    // From 3 to 12 in a list of 10 is cut to 9, so the question covers 7 entries. It must come
    // before the edit, since a refusal has to leave the list untouched.
    int last = std::min(m_nTo, m_nCount - 1);
    if (!m_bStage && m_nMode == DATA_DELETE && last >= m_nFrom &&
        !AllowCommonErase(m_hWnd, m_nKind, m_nFrom, last - m_nFrom + 1))
        return false;
    int count = 0;
    ForKind(m_nKind, [&](auto* tag) {
        using T = RecordOf<decltype(tag)>;
        EditPaletteRange<T>(Stage, palette, m_nFrom, m_nTo, m_nDest, (DataMoveMode)m_nMode);
        if (auto* lpList = GetPaletteList<T>(palette)) count = lpList->Count();
    });
    // A deletion can leave the selection past the end; an emptied list makes it -1.
    if (StageEdit.m_nSelIndex >= count) StageEdit.m_nSelIndex = count - 1;
    ResolveKind(m_nKind, palette);
    StageEdit.ClearPaletteClipboard();
    if (m_bStage) StageEdit.m_bStageChanged = 1;
    else StageEdit.m_bCommonChanged = 1;
    return true;
}

void cDataMoveDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_OK:
        ReadFields();
        if (Apply()) End(1);
        return;
    case IDC_CANCEL:
        End(0);
        return;
    case IDC_MOVE_MODE:
        if (HIWORD(wParam) == CBN_SELCHANGE && m_bInitialised) {
            // EnableDestination looks at m_nMode, so the new choice has to be read first.
            ReadFields();
            EnableDestination();
        }
        return;
    }
}
