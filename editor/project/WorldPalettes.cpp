// The map chip palette and the event palette of the world map editor.
#include "editor/project/WorldPalettes.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/InputDlg.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/shared/WorldMapEdit.h"
#include "editor/project/ProjectIds.h"
#include "editor/project/WorldMapWnd.h"
#include "model/EditConfig.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"

namespace {

const int CELL = cWorldMapWnd::CELL;
// Both tables list their ids in the same order, cut, copy, paste, three empty slots, delete, so an
// entry has to keep its position in one when the other is changed.
const WORD TEMPLATE_ACCEL_IDS[7] = { ID_LIST1_CUT, ID_LIST1_COPY, ID_LIST1_PASTE, 0, 0, 0, ID_LIST1_DELETE };
const WORD TEMPLATE_MENU_IDS[7] = { IDM_LIST1_CUT, IDM_LIST1_COPY, IDM_LIST1_PASTE, 0, 0, 0, IDM_LIST1_DELETE };
// The list, CopyToTemplates and the lookup in OnCommand meet on the clipboard through this one
// name; a different string in one of them would cut it off from the others.
const char TEMPLATE_CLIPBOARD[] = "Vornelda ワールドイベントのテンプレート";

void TemplateRow(std::string& text, int, cEdWorldEvent* lpEvent) { text = lpEvent->m_strName; }

// Stores a tool window's placement in the editor settings, which are written at once.
void StorePlacement(HWND hWnd, int slot, int pageWidth, int pageHeight)
{
    RECT rc;
    // If the rectangle can't be read, the placement stored earlier is kept and nothing is written.
    if (!::GetWindowRect(hWnd, &rc)) return;
    // The position is that of the outer window in screen coordinates, while the size is that of
    // the page inside it.
    EditConfig.m_WindowPos[slot].Set(rc.left, rc.top, pageWidth, pageHeight);
    EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
}

} // namespace

// --- Map chip palette -------------------------------------------------------------------------

cMapChipPaletteWnd::cMapChipPaletteWnd(cWorldMapWnd* lpMap) : cDlg(IDD_MAP_CHIP_PALETTE, lpMap, 1, &g_WindowList), m_lpMap(lpMap)
{
    const cEdWindowPos& placement = EditConfig.m_WindowPos[WINPOS_MAP_CHIP];
    // Without a stored placement the page is 160 by 64 pixels, which is two rows of five 32-pixel
    // cells.
    int width = placement.m_bValid ? placement.m_nWidth : 160, height = placement.m_bValid ? placement.m_nHeight : 64;
    SetLayout(width, height, 160, 32, 160, 64, WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 0, 1, 0, 2);
    if (placement.m_bValid) SetRequestedPos(placement.m_nX, placement.m_nY);
    else if (lpMap && lpMap->GetHandle()) {
        RECT rc;
        ::GetWindowRect(lpMap->GetHandle(), &rc);
        // The first time, the palette opens against the right edge of the map window, 10 pixels
        // below its top.
        SetRequestedPos(rc.right, rc.top + 10);
    }
}

// Deleted while open (the other palette opened, the map taken down): the window goes while this
// object still handles its WM_DESTROY, which keeps the palette's placement.
cMapChipPaletteWnd::~cMapChipPaletteWnd() { DestroyModeless(); }

void cMapChipPaletteWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    m_hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0, m_hWnd,
                                (HMENU)(INT_PTR)IDC_STATUS_BAR, m_hInstance, nullptr);
    // Simple mode gives the bar a single text, which OnPaint addresses as part 255.
    SendMessageA(m_hStatus, SB_SIMPLE, TRUE, 0);
    HWND hView = GetDlgItem(m_hWnd, IDC_WM_VIEW);
    SetWindowPos(hView, nullptr, m_nPageX, m_nPageY, 160, 64, SWP_NOZORDER | SWP_NOACTIVATE);
    m_cgPage.SetParam(IDC_WM_VIEW, 160, 64);
    m_cgPage.Attach(this);
    DataToCtrls();
    // Set only once the status bar and the view exist, because OnPaint returns early until then
    // and messages can arrive while the controls are being created.
    m_bInitialised = 1;
    OnPaint();
}

LRESULT cMapChipPaletteWnd::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign of the coordinates, so a point left of or above the
        // page comes out negative and is rejected by the next test.
        int x = (short)LOWORD(lParam) - m_nPageX, y = (short)HIWORD(lParam) - m_nPageY;
        if (x < 0 || y < 0) break;
        // The scrolled rows are added before multiplying: a click at page point (70, 40) with top
        // row 3 is column 2 of row 4, so with five columns it selects chip 22.
        WorldMapEdit.m_nSelected = x / CELL + COLUMNS * (y / CELL + m_nTopRow);
        // The stamp becomes this single chip, and the pen size set next has to agree with it at 1
        // by 1.
        WorldMapEdit.m_vStamp.assign(1, WorldMapEdit.m_nSelected);
        WorldMapEdit.m_nPenWidth = WorldMapEdit.m_nPenHeight = 1;
        OnPaint();
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == CMD_WM_PEN) WorldMapEdit.SetPen(0);
        break;
    case WM_VSCROLL:
        // The base class handles the scroll message first, so the position read next is the new
        // one.
        cDlg::OnMessage(hWnd, msg, wParam, lParam);
        m_nTopRow = m_cgScrollV.m_Ctrl.GetPos();
        OnPaint();
        return 0;
    case WM_CLOSE:
        // Closing is swallowed here, so the palette stays open until its object is deleted.
        return 0;
    case WM_DESTROY:
        // The window still exists during WM_DESTROY, so its rectangle can still be read.
        StorePlacement(hWnd, WINPOS_MAP_CHIP, m_nPageWidth, m_nPageHeight);
        break;
    }
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    // Painting comes after the base class has dealt with the message, so the chips are drawn over
    // its result.
    if (msg == WM_SIZE || msg == WM_PAINT) OnPaint();
    return result;
}

void cMapChipPaletteWnd::OnPaint()
{
    if (!m_bInitialised || !m_hWnd) return;
    cDibSurface& surface = m_cgPage.m_Ctrl.Surface();
    if (!surface.GetDC()) return;
    surface.Clear(RGB(0, 0, 0));
    cDibSurface& chips = SystemBitmaps[SYSBMP_WORLD_CHIP].cSurface;
    int count = g_WorldMap.m_Chips.Count();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < COLUMNS; ++column) {
            // Indices past the last chip are skipped below and leave their cells black.
            int chip = (row + m_nTopRow) * COLUMNS + column;
            if (chip >= count || !chips.GetDC()) continue;
            int graphic = g_WorldMap.m_Chips.At(chip).m_nGraphic;
            // The chip bitmap is five graphics wide: graphic 7 is copied from x = 64, y = 32.
            surface.Blt(column * CELL, row * CELL, CELL, CELL, chips, graphic % 5 * CELL, graphic / 5 * CELL, 0);
        }
    int selected = WorldMapEdit.m_nSelected;
    // The selection is shared with the event palette, which sets -1 when no template is selected;
    // no frame is drawn then.
    if (selected != -1) {
        surface.SetPen(PS_SOLID, 2, RGB(127, 0, 255));
        // A selection scrolled out of view gets a y outside the page: chip row 1 with top row 3
        // gives -64.
        surface.FrameRect(selected % COLUMNS * CELL, (selected / COLUMNS - m_nTopRow) * CELL, CELL, CELL);
        surface.DeletePen();
    }
    HWND hView = m_cgPage.m_Ctrl.GetHandle();
    // The finished picture goes straight to the view through its own DC, so OnPaint can be called
    // at any time, not just for WM_PAINT.
    if (HDC hDC = hView ? GetDC(hView) : nullptr) {
        BitBlt(hDC, 0, 0, 160, 64, surface.GetDC(), 0, 0, SRCCOPY);
        ReleaseDC(hView, hDC);
    }
    // Stays empty when the selection is not an existing chip, which clears the old text from the
    // bar.
    char status[96] = "";
    if (selected >= 0 && selected < count)
        snprintf(status, sizeof(status), "%d : %s", selected, g_WorldMap.m_Chips.At(selected).m_strName.c_str());
    if (m_hStatus) SendMessageA(m_hStatus, SB_SETTEXTA, 255, (LPARAM)status);
}

// --- Event palette ----------------------------------------------------------------------------

cEventPaletteWnd::cEventPaletteWnd(cWorldMapWnd* lpMap) : cDlg(IDD_EVENT_PALETTE, lpMap, 1, &g_WindowList), m_lpMap(lpMap)
{
    BindList(m_cgTemplates, IDC_TEMPLATES, nullptr, &g_WorldMap.m_Templates, nullptr, 1, TemplateRow, 1, 1, 99, 0, 1, 0);
    List().SetClipboardName(TEMPLATE_CLIPBOARD);
    // These three options are fields of EditConfig, the same object StorePlacement writes to disk
    // when the window is destroyed.
    Bind(m_vOption, IDC_EDIT_PLACED, &EditConfig.m_bEditPlacedEvent);
    Bind(m_vOption, IDC_EDIT_BEFORE, &EditConfig.m_bEditBeforePlacing);
    Bind(m_vOption, IDC_AUTO_NUMBER, &EditConfig.m_bAutoWorldNumber);
    for (WORD id : { IDC_INSERT, IDC_EDIT_TEMPLATE, IDC_DELETE, IDC_TEMPLATE_COUNT }) Bind(m_vButton, id);
    const cEdWindowPos& placement = EditConfig.m_WindowPos[WINPOS_EVENT];
    if (placement.m_bValid) SetRequestedPos(placement.m_nX, placement.m_nY);
    else if (lpMap && lpMap->GetHandle()) {
        RECT rc;
        ::GetWindowRect(lpMap->GetHandle(), &rc);
        SetRequestedPos(rc.right, rc.top + 10);
    }
}

cEventPaletteWnd::~cEventPaletteWnd() { DestroyModeless(); }

void cEventPaletteWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    cCtrlList<cEdWorldEvent>& list = List();
    list.SetAccel(IDA_LIST1_INSERT, 1, 1);
    list.SetAccelIds(TEMPLATE_ACCEL_IDS);
    list.SetMenu(IDR_LIST1_INSERT_MENU, 1, 1);
    list.SetMenuIds(TEMPLATE_MENU_IDS);
    // Reselects the row remembered from the last time the palette was open, provided the template
    // list still reaches that far.
    if (WorldMapEdit.m_nEventRow >= 0 && WorldMapEdit.m_nEventRow < g_WorldMap.m_Templates.Count())
        list.SelectOnly(WorldMapEdit.m_nEventRow, 1);
    FinishInit();
    // Runs after the list is set up, so that the pen starts out matching the selected row.
    SelectTemplate();
}

void cEventPaletteWnd::CopyToTemplates(const cEdWorldEvent& event)
{
    // The clipboard holds a vector of records, so the single event is wrapped in a vector of one.
    cRecordClipboard::Put(TEMPLATE_CLIPBOARD, cVector<cEdWorldEvent>(1, event));
}

void cEventPaletteWnd::Refill()
{
    List().Fill();
    List().Redraw();
}

void cEventPaletteWnd::SelectTemplate()
{
    cCtrlList<cEdWorldEvent>& list = List();
    // The index finds the template in the map's data, while the row is what gets remembered for
    // the next opening.
    int index = list.GetCurIndex();
    WorldMapEdit.m_nEventRow = list.GetCurRow();
    if (index < 0 || index >= g_WorldMap.m_Templates.Count()) {
        // With no valid template the selection is -1 and the pen 0 by 0, so no earlier template
        // stays behind as the pen.
        WorldMapEdit.m_nSelected = -1;
        WorldMapEdit.m_nPenWidth = WorldMapEdit.m_nPenHeight = 0;
    } else {
        WorldMapEdit.m_nSelected = index;
        WorldMapEdit.m_EventPen = g_WorldMap.m_Templates.At(index);
        WorldMapEdit.m_nPenWidth = WorldMapEdit.m_nPenHeight = 1;
    }
    g_bWorldMapChanged = 1;
}

bool cEventPaletteWnd::EditTemplate(int index)
{
    // The listed windows are disabled while the map window runs the event dialog and enabled again
    // whether it ends with OK or not.
    g_WindowList.EnableAll(0);
    int result = m_lpMap->EditEvent(g_WorldMap.m_Templates.At(index));
    g_WindowList.EnableAll(1);
    return result != 0;
}

void cEventPaletteWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    cCtrlList<cEdWorldEvent>& list = List();
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    bool handled = true;
    if (id == IDC_INSERT || id == IDM_LIST1_INSERT || id == ID_LIST1_INSERT) {
        if (list.Insert()) {
            int index = list.GetCurIndex();
            // The row is inserted before its dialog opens, so cancelling the dialog has to delete
            // it again.
            if (index < 0 || !EditTemplate(index)) list.Delete(list.GetCurRow(), 1);
            list.Fill();
        }
    } else if ((id == IDC_EDIT_TEMPLATE && code == BN_CLICKED) || (id == IDC_TEMPLATES && code == LBN_DBLCLK)) {
        int index = list.GetCurIndex();
        if (index >= 0) {
            EditTemplate(index);
            list.Fill();
        }
    } else if (id == IDC_DELETE && code == BN_CLICKED) {
        list.Delete(list.GetCurRow(), 0);
    } else if (id == IDC_TEMPLATE_COUNT && code == BN_CLICKED) {
        int count = g_WorldMap.m_Templates.Count();
        // The prompt starts from the present count and accepts 1 to 99; the list is resized only
        // if it is confirmed.
        if (InputValue(this, &count, 1, 99, "データ数", &list, 0)) list.SetCount(count);
    } else {
        handled = false;
    }
    // The list is offered the command only if no branch above took it, so one command is not
    // carried out twice.
    bool listActed = !handled && ListCommand(wParam) != nullptr;
    // A template the list cut or copied can be pasted on the map: the first one it took.
    bool copies = id == ID_LIST1_CUT || id == ID_LIST1_COPY || id == IDM_LIST1_CUT || id == IDM_LIST1_COPY;
    if (listActed && copies) {
        // Looked up only after ListCommand has run, since that is what puts the cut or copied
        // records there.
        const cVector<cEdWorldEvent>* lpCopied = cRecordClipboard::Find<cEdWorldEvent>(TEMPLATE_CLIPBOARD);
        if (lpCopied && lpCopied->Count() > 0) {
            WorldMapEdit.m_bClipboardFull = 1;
            WorldMapEdit.m_Clipboard = lpCopied->At(0);
        }
    }
    FinishCommand(wParam);
    // The pen follows the list after a change of its rows or its selection; the list's focus
    // coming and going and the options change nothing of the map.
    if (handled || listActed) SelectTemplate();
}

LRESULT cEventPaletteWnd::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE:
        return 0;
    case WM_DESTROY:
        // The page size is stored as well, but the constructor reads back only the position.
        StorePlacement(hWnd, WINPOS_EVENT, m_nPageWidth, m_nPageHeight);
        break;
    }
    return cDlg::OnMessage(hWnd, msg, wParam, lParam);
}
