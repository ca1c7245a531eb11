// The world event dialog and the world map settings dialog.
#include "editor/project/WorldMapDialogs.h"
#include "core/Report.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/InputDlg.h"
#include "editor/shared/SettingsSheet.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/controls/NameList.h"
#include "editor/project/ProjectIds.h"
#include "editor/project/WorldMapWnd.h"
#include "model/EditorGlobals.h"
#include "model/FlowChoices.h"
#include "model/ProjectGlobals.h"
#include <algorithm>

namespace {

// Two dialogs bind their controls to private copies of world map data, so that nothing reaches the
// map until OK. In the event dialog the controls edit one page, a list gathers the pages in a
// working vector, and OK assembles them into the event copy, asks the map window for an undo
// snapshot and then overwrites the source event. In the settings dialog OK copies the edited
// fields to the global map, resizes it, reloads the background picture and makes the map window
// lay itself out again. Both draw their small preview from what the controls show at that moment,
// not from the bound data.
const int CELL = cWorldMapWnd::CELL;

void PageRow(std::string& text, int, cEdWorldEventPage* lpPage) { FormatString(text, "ワールド番号 %d", (int)lpPage->m_nWorldNo); }

// The world map's background picture loaded again from a new path; the loader tells the user
// when it fails, and the path stays in the world map.
void ReloadWorldBackground(const std::string& path)
{
    SystemBitmap& row = SystemBitmaps[SYSBMP_WORLD_BACK];
    // A path that would not fit with its terminating zero is dropped before the old picture is
    // released, so the loaded background stays.
    if (path.size() >= sizeof(row.cRequest.szPath)) return;
    snprintf(row.cRequest.szPath, sizeof(row.cRequest.szPath), "%s", path.c_str());
    row.cSurface.Release();
    row.cSurface.Load(row.cRequest);
}

// Copies the picture's off-screen surface to its control through a DC taken and released here, so
// it can be called outside a paint cycle. Without a control window or a surface DC it does
// nothing.
void Present(cCtrlPicture& picture)
{
    HWND hPicture = picture.GetHandle();
    cDibSurface& surface = picture.Surface();
    if (!hPicture || !surface.GetDC()) return;
    RECT rc;
    ::GetClientRect(hPicture, &rc);
    if (HDC hDC = GetDC(hPicture)) {
        BitBlt(hDC, 0, 0, rc.right, rc.bottom, surface.GetDC(), 0, 0, SRCCOPY);
        ReleaseDC(hPicture, hDC);
    }
}

} // namespace

// --- The event dialog -------------------------------------------------------------------------

cWorldEventDlg::cWorldEventDlg(cWorldMapWnd* lpMap, cEdWorldEvent* lpSource)
    : cDlg(IDD_WORLD_EVENT, lpMap, 1, &g_WindowList), m_lpMap(lpMap), m_lpSource(lpSource), m_Copy(*lpSource)
{
    // One symbol row is CELL high, so a bitmap of 4 * CELL offers "1" to "4"; without a bitmap, or
    // with one lower than a cell, only "1" is offered. The page stores the combo's index, which is
    // one less than the number shown.
    int rows = SystemBitmaps[SYSBMP_WORLD_EVENT].cSurface.GetDC() ? SystemBitmaps[SYSBMP_WORLD_EVENT].cSurface.GetHeight() / CELL : 1;
    for (int i = 1; i <= std::max(rows, 1); ++i) m_vGraphics.push_back(std::to_string(i));
    BuildVariableList();

    // The list works on m_vPages and the page controls below on m_Page, the page in hand. An edit
    // therefore passes from the control to m_Page and on to m_vPages, and m_Copy.m_Pages takes the
    // result on OK.
    BindList(m_cgPages, IDC_PAGES, &m_Copy.m_Pages, &m_vPages, &m_Page, 1, PageRow, 1, 1, 99, 0, 1, 0);
    Bind(m_vEdit, IDC_EVENT_NAME, &m_Copy.m_strName, 20, 0);
    Bind(m_vEdit, IDC_WORLD_NAME, &m_Page.m_strWorldName, 20, 0);
    Bind(m_vEdit, IDC_START_STAGE, &m_Page.m_strStartStage, MAX_PATH, 0);
    Bind(m_vValue, IDC_COND_WORLD, &m_Page.m_nCondWorld, 0, 999, 1243);
    Bind(m_vValue, IDC_COND_VALUE, &m_Page.m_nCondValue, -999999, 999999, 1252);
    Bind(m_vValue, IDC_COND_SCORE, &m_Page.m_nCondScore, -999999, 999999, 1257);
    Bind(m_vValue, IDC_WORLD_NO, &m_Page.m_nWorldNo, 0, 999, 1246);
    Bind(m_vCombo, IDC_COND_VAR, &m_Page.m_nCondVar, &m_vVariables, 0);
    Bind(m_vCombo, IDC_COND_COMPARE, &m_Page.m_nCondCompare, &CompareNames, 0);
    Bind(m_vCombo, IDC_EVENT_GRAPHIC, &m_Page.m_nGraphic, &m_vGraphics, 0);
    Bind(m_vCombo, IDC_EVENT_TYPE, &m_Page.m_nType, &EventTypeNames, 0);
    Bind(m_vCombo, IDC_AFTER_GAME_CLEAR, &m_Page.m_nAfterGameClear, &AfterClearNames, 0);
    Bind(m_vCheck, IDC_PASS_NO_CLEAR, &m_Page.m_bPassNoClear);
    Bind(m_vCheck, IDC_PLAY_AFTER_CLEAR, &m_Page.m_bPlayAfterClear);
    for (WORD id : { IDC_INSERT, IDC_DELETE, IDC_BROWSE_STAGE, IDC_RENAME_VAR }) Bind(m_vButton, id);
    Bind(m_vPreview, IDC_EVENT_PREVIEW, CELL, CELL);
}

// "変数条件なし", then the common variables by number and name.
void cWorldEventDlg::BuildVariableList()
{
    // Cleared first because RenameVariable() builds the list again. Entry 0 stands for no
    // condition, which is why UpdateEnables() tests for an index above 0.
    m_vVariables.clear();
    m_vVariables.push_back("変数条件なし");
    cVector<std::string> numbered;
    MakeNumberedList(numbered, GValInfo);
    for (const std::string& text : numbered) m_vVariables.push_back(text);
}

// "_": the chosen common variable's name (at most 12 bytes); the names file is written at once.
void cWorldEventDlg::RenameVariable()
{
    int variable = (int)SendDlgItemMessageA(m_hWnd, IDC_COND_VAR, CB_GETCURSEL, 0, 0);
    cgCombo<int32_t>* lpCombo = FindCtrl(m_vCombo, IDC_COND_VAR);
    // The combo's index is used directly as the index into GValInfo. Index 0 is the entry without
    // a condition and CB_ERR is -1, so both end in a beep.
    if (!lpCombo || variable <= 0 || variable >= GValInfo.Count()) {
        MessageBeep(MB_OK);
        return;
    }
    if (!InputString(this, &GValInfo[(size_t)variable].m_strName, 12, 0, "変数名の入力", &lpCombo->m_Ctrl, 0)) return;
    // The combo is bound to m_vVariables, so the list is rebuilt before the refill. A failed write
    // is reported, but the new name stays in memory and in the combo.
    BuildVariableList();
    lpCombo->m_Ctrl.Refill();
    if (!SaveList(GValInfo, ProjectPaths[PATH_VAL_INFO])) ErrorBoxF("%s の保存に失敗！", ProjectPaths[PATH_VAL_INFO]);
}

void cWorldEventDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    m_cgPages.m_Ctrl.SetAccelMenu(IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 1, 1);
    // The first page is selected before UpdateEnables() runs, because that method reads the
    // variable and the type back from the combos.
    m_cgPages.m_Ctrl.SelectOnly(0, 1);
    FinishInit();
    UpdateEnables();
}

void cWorldEventDlg::UpdateEnables()
{
    int variable = (int)SendDlgItemMessageA(m_hWnd, IDC_COND_VAR, CB_GETCURSEL, 0, 0);
    EnableCtrl(m_vValue, IDC_COND_VALUE, variable > 0);
    EnableCtrl(m_vCombo, IDC_COND_COMPARE, variable > 0);
    int type = (int)SendDlgItemMessageA(m_hWnd, IDC_EVENT_TYPE, CB_GETCURSEL, 0, 0);
    // Without a chosen type (CB_ERR) the world controls keep the state they have.
    if (type < WORLD_EVENT_WORLD || type > WORLD_EVENT_WALL) return;
    int world = type == WORLD_EVENT_WORLD;
    if (!world) {
        if (cgEditVal<int32_t>* lpNumber = FindCtrl(m_vValue, IDC_WORLD_NO)) lpNumber->m_Ctrl.SetValue(0);
        // A page that is not a world carries number 0, which also selects its symbol column when
        // it is drawn. The page is applied to the list only when the number really changes, as
        // this method runs after nearly every command.
        if (m_Page.m_nWorldNo != 0) {
            m_Page.m_nWorldNo = 0;
            m_cgPages.m_Ctrl.Apply();
        }
    }
    EnableCtrl(m_vValue, IDC_WORLD_NO, world);
    EnableCtrl(m_vEdit, IDC_WORLD_NAME, world);
    EnableCtrl(m_vEdit, IDC_START_STAGE, world);
    EnableCtrl(m_vCheck, IDC_PASS_NO_CLEAR, world);
    EnableCtrl(m_vCheck, IDC_PLAY_AFTER_CLEAR, world);
    EnableCtrl(m_vCombo, IDC_AFTER_GAME_CLEAR, world);
}

// Number 0, which an empty field also gives, picks the second symbol column: graphic index 2 with
// number 0 copies the cell at (CELL, 2 * CELL). With no graphic chosen the preview stays black.
void cWorldEventDlg::OnPaint()
{
    if (!m_bInitialised || m_vPreview.empty()) return;
    cDibSurface& surface = m_vPreview[0].m_Ctrl.Surface();
    if (!surface.GetDC()) return;
    surface.Clear(RGB(0, 0, 0));
    int graphic = (int)SendDlgItemMessageA(m_hWnd, IDC_EVENT_GRAPHIC, CB_GETCURSEL, 0, 0);
    BOOL translated = FALSE;
    int number = (int)GetDlgItemInt(m_hWnd, IDC_WORLD_NO, &translated, TRUE);
    cDibSurface& symbols = SystemBitmaps[SYSBMP_WORLD_EVENT].cSurface;
    if (graphic >= 0 && symbols.GetDC()) surface.Blt(0, 0, CELL, CELL, symbols, number ? 0 : CELL, graphic * CELL, 0);
    Present(m_vPreview[0].m_Ctrl);
}

void cWorldEventDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    cCtrlList<cEdWorldEventPage>& pages = m_cgPages.m_Ctrl;
    switch (id) {
    case IDC_OK:
        if (code != BN_CLICKED) break;
        // The order matters: controls into m_Page, the page into m_vPages, the pages into m_Copy.
        // Left out or swapped, the last edits of the page in hand would miss the event.
        CtrlsToData();
        pages.Apply();
        m_Copy.m_Pages.Assign(m_vPages);
        // The snapshot has to precede the write, because the source may be an event on the map.
        // For an event still being built it also serves as the undo step of the placement that
        // follows.
        m_lpMap->RecordUndo();
        *m_lpSource = m_Copy;
        g_bWorldMapChanged = 1;
        End(1);
        return;
    case IDC_CANCEL:
        if (code == BN_CLICKED) End(0);
        return;
    case IDC_INSERT:
        // Another page is now in hand, so the other controls are loaded from it; the list is left
        // out because the change came from there.
        if (code == BN_CLICKED && pages.Insert()) DataToCtrlsExcept(&pages);
        break;
    case IDC_DELETE:
        if (code == BN_CLICKED && pages.Delete(pages.GetCurRow(), 0)) DataToCtrlsExcept(&pages);
        break;
    case IDC_BROWSE_STAGE:
        if (code == BN_CLICKED) {
            std::string path;
            if (ChooseRelativeFile(m_hWnd, path, "data\\stg4", "ステージファイルの選択", "StageFile ( *.stg4_* )\0*.stg4_*\0\0",
                                   nullptr))
                SetDlgItemTextA(m_hWnd, IDC_START_STAGE, path.c_str());
        }
        break;
    case IDC_RENAME_VAR:
        if (code == BN_CLICKED) RenameVariable();
        break;
    }
    if (ListCommand(wParam)) DataToCtrlsExcept(&pages);
    FinishCommand(wParam);
    // UpdateEnables() may itself set the number field, so a command from that field must not lead
    // back into it.
    if (m_bInitialised && id != IDC_WORLD_NO) UpdateEnables();
    OnPaint();
}

LRESULT cWorldEventDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    if (msg == WM_PAINT) OnPaint();
    return result;
}

// --- The settings dialog ----------------------------------------------------------------------

cWorldMapSettingsDlg::cWorldMapSettingsDlg(cWorldMapWnd* lpMap)
    : cDlg(IDD_WORLD_MAP_SETTINGS, lpMap, 1, &g_WindowList), m_lpMap(lpMap), m_Copy(g_WorldMap),
      m_nWidth(g_WorldMap.m_nWidth), m_nHeight(g_WorldMap.m_nHeight)
{
    // The size is kept apart from m_Copy because it reaches the map through SetSize() and not by
    // plain assignment.
    Bind(m_vValue, IDC_MAP_WIDTH, &m_nWidth, 20, WORLD_MAP_MAX_WIDTH, 11212);
    Bind(m_vValue, IDC_MAP_HEIGHT, &m_nHeight, 15, WORLD_MAP_MAX_HEIGHT, 11166);
    // The start cell counts from 0 and its range follows the largest possible map, not the size
    // being entered. OpenSettings() calls Validate() on the map after OK.
    Bind(m_vValue, IDC_START_X, &m_Copy.m_nStartX, 0, WORLD_MAP_MAX_WIDTH - 1, 1214);
    Bind(m_vValue, IDC_START_Y, &m_Copy.m_nStartY, 0, WORLD_MAP_MAX_HEIGHT - 1, 1216);
    Bind(m_vValue, IDC_MAP_BG_COLOUR, &m_Copy.m_nBgColor, 16, 207, 1258);
    Bind(m_vCheck, IDC_BG_IMAGE_ON, &m_Copy.m_bBgImage);
    Bind(m_vEdit, IDC_BG_IMAGE, &m_Copy.m_strBgImage, MAX_PATH, 0);
    Bind(m_vButton, IDC_BROWSE_BG);
    Bind(m_vPreview, IDC_BG_PREVIEW, CELL, CELL);
}

void cWorldMapSettingsDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    FinishInit();
    OnPaint();
}

void cWorldMapSettingsDlg::OnPaint()
{
    if (!m_bInitialised || m_vPreview.empty()) return;
    BOOL translated = FALSE;
    int index = (int)GetDlgItemInt(m_hWnd, IDC_MAP_BG_COLOUR, &translated, FALSE);
    // While a number is being typed it can lie outside the field's range; the mask keeps it inside
    // the 256 palette entries, so 300 shows entry 44.
    const RGBQUAD& colour = g_DibPalette.cPalette[index & 0xFF];
    m_vPreview[0].m_Ctrl.Surface().Clear(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
    Present(m_vPreview[0].m_Ctrl);
}

void cWorldMapSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_BROWSE_BG:
        if (code == BN_CLICKED) {
            std::string path;
            if (ChooseRelativeFile(m_hWnd, path, "bmp\\", "背景画像の選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp"))
                SetDlgItemTextA(m_hWnd, IDC_BG_IMAGE, path.c_str());
        }
        break;
    case IDC_MAP_BG_COLOUR:
        if (code == EN_UPDATE) OnPaint();
        break;
    case IDC_OK:
        if (code != BN_CLICKED) break;
        CtrlsToData();
        // The fields are copied one by one, since m_Copy also holds the cells, events and size as
        // they were when the dialog opened.
        g_WorldMap.m_nStartX = m_Copy.m_nStartX;
        g_WorldMap.m_nStartY = m_Copy.m_nStartY;
        g_WorldMap.m_nBgColor = m_Copy.m_nBgColor;
        g_WorldMap.m_bBgImage = m_Copy.m_bBgImage;
        g_WorldMap.m_strBgImage = m_Copy.m_strBgImage;
        g_WorldMap.SetSize(m_nWidth, m_nHeight);
        // An empty path loads nothing and leaves the present picture in its surface; whether it is
        // drawn depends on m_bBgImage.
        if (!g_WorldMap.m_strBgImage.empty()) ReloadWorldBackground(g_WorldMap.m_strBgImage);
        // WM_SIZE makes the map window run Layout(), which fits the scroll bars to the new size.
        if (m_lpMap && m_lpMap->GetHandle()) SendMessageA(m_lpMap->GetHandle(), WM_SIZE, 0, 0);
        End(IDOK);
        return;
    case IDC_CANCEL:
        if (code == BN_CLICKED) End(0);
        return;
    }
    FinishCommand(wParam);
}

LRESULT cWorldMapSettingsDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    if (msg == WM_PAINT) OnPaint();
    return result;
}
