// The graphic picker.
#include "editor/palette/GraphicPicker.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/palette/PaletteIds.h"
#include "model/EntryChoices.h"
#include <new>

namespace {

// Shows one graphic sheet in a modal dialog and turns a click on it into a cell number.
// PickGraphic lets through the graphic kinds that have a sheet and hands them on to
// PickGraphicSheet, which runs the dialog and reports whether it ended with a click. The dialog
// uses PickCellAt both to follow the mouse and to store the pick, so the outlined cell and the
// stored number come from the same arithmetic.
const int CELL = 32, SHEET_ROWS = 15, SHEET_WIDTH = 256, SHEET_HEIGHT = 480;

class cGraphicPickDlg final : public cDlg {
public:
    cGraphicPickDlg(int16_t* lpResult, int nSheet, cWindow* lpOwner, cCtrl* lpButton)
        : cDlg(IDD_GRAPHIC_PICKER, lpOwner, 1, &g_WindowList, lpButton, 0), m_lpResult(lpResult), m_nSheet(nSheet)
    {
        SetLayout(SHEET_WIDTH, SHEET_HEIGHT, 0, 0, 0, 0);
        BindList(m_cgArea, IDC_PICK_AREA, SHEET_WIDTH, SHEET_HEIGHT);
    }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        InitBound(wParam, lParam);
        // Mouse messages give positions in the dialog's client area, so the picture has to start
        // at its corner for them to serve as sheet pixels.
        SetWindowPos(m_cgArea.m_Ctrl.GetHandle(), nullptr, 0, 0, SHEET_WIDTH, SHEET_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
        FinishInit();
    }

    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
        switch (msg) {
        case WM_LBUTTONDOWN:
            *m_lpResult = (int16_t)PickCellAt((short)LOWORD(lParam), (short)HIWORD(lParam));
            End(IDOK);
            return TRUE;
        case WM_MOUSEMOVE:
            m_nCell = PickCellAt((short)LOWORD(lParam), (short)HIWORD(lParam));
            Draw();
            break;
        case WM_DRAWITEM:
            Draw();
            return TRUE;
        }
        return result;
    }

private:
    // The sheet with the cell under the mouse outlined in white.
    void Draw()
    {
        if (!m_bInitialised) return;
        cCtrlPicture& area = m_cgArea.m_Ctrl;
        cDibSurface& surface = area.Surface();
        surface.Clear(RGB(0, 0, 0));
        // The sheet number is an offset from the block sheet's bitmap, so PickSheet must keep the
        // order of the system bitmaps from there on.
        surface.Blt(0, 0, SHEET_WIDTH, SHEET_HEIGHT, SystemBitmaps[SYSBMP_COMPOSE_BLOCK + m_nSheet].cSurface, 0, 0, 1);
        if (m_nCell >= 0 && surface.SetPen(PS_SOLID, 2, RGB(255, 255, 255))) {
            // Reverses PickCellAt: cell 33 is column 2, row 3, so its frame starts at (64, 96).
            surface.FrameRect(m_nCell / SHEET_ROWS * CELL, m_nCell % SHEET_ROWS * CELL, CELL, CELL);
            surface.DeletePen();
        }
        area.Present();
    }

    int16_t*  m_lpResult;
    int       m_nSheet;
    int       m_nCell = -1;
    cgPicture m_cgArea;
};

} // namespace

int PickCellAt(int x, int y)
{
    // Negative points are refused before dividing, since integer division rounds toward zero and x
    // = -5 would count as column 0. The sheet has 8 columns of 15 cells, so cells run from 0 to
    // 119: (70, 100) gives 2 * 15 + 3 = 33.
    if (x < 0 || y < 0 || x >= SHEET_WIDTH || y >= SHEET_HEIGHT) return -1;
    return x / CELL * SHEET_ROWS + y / CELL;
}

int PickGraphicSheet(int16_t* lpResult, int nSheet, cWindow* lpOwner, cCtrl* lpButton)
{
    if (nSheet < 0 || nSheet >= PICK_SHEET_COUNT) return 0;
    cGraphicPickDlg* lpDlg = new (std::nothrow) cGraphicPickDlg(lpResult, nSheet, lpOwner, lpButton);
    if (!lpDlg) {
        OutOfMemory();
        return 0;
    }
    // Only a clicked cell is a pick: a picker closed, or one that could not be opened (-1), is none.
    INT_PTR result = lpDlg->DoModal(0);
    SafeDelete(lpDlg);
    return result == IDOK ? 1 : 0;
}

int PickGraphic(int16_t* lpResult, int nGraphicKind, cWindow* lpOwner, cCtrl* lpButton)
{
    if (nGraphicKind < GRAPHIC_KIND_BLOCK || nGraphicKind > GRAPHIC_KIND_SHOT) return 0;
    return PickGraphicSheet(lpResult, nGraphicKind, lpOwner, lpButton);
}
