// The page protocol of the entry sheets: inherit boxes and their groups, change handlers, the
// property-sheet notices and the sheet that holds the pages.
#include "editor/palette/EntryPage.h"
#include "editor/palette/GraphicPicker.h"
#include "model/EditorGlobals.h"
#include "model/EntryChoices.h"

// Sheet ------------------------------------------------------------------------------------------

cEntrySheetBase::cEntrySheetBase(cWindow* lpOwner, const char* lpTitle, int32_t* lpRememberedPage)
    : cPropSheet(lpOwner, &g_WindowList), m_lpTitle(lpTitle), m_lpRememberedPage(lpRememberedPage)
{
}

cEntrySheetBase::~cEntrySheetBase()
{
    // The window goes first because its pages still receive WM_DESTROY while it closes, and
    // OnMessage then calls OnPageDestroyed on them; deleting the page objects earlier would leave
    // those calls without an object.
    Destroy();
    for (int i = 0; i < GetPageCount(); ++i) delete Page(i);
}

BOOL cEntrySheetBase::Open()
{
    if (!Create()) return FALSE;
    SetWindowTextA(GetHandle(), m_lpTitle);
    int page = *m_lpRememberedPage;
    // The remembered index may not fit this sheet, so one outside the page range opens the first
    // page: with 3 pages, 2 is kept, while 3 or -1 gives 0.
    SetPage(page >= 0 && page < GetPageCount() ? page : 0);
    return TRUE;
}

void cEntrySheetBase::RememberPage()
{
    int page = GetPage();
    // A negative index is not stored, so the page remembered earlier stays.
    if (page >= 0) *m_lpRememberedPage = page;
}

cEntryPageBase* cEntrySheetBase::CurrentPage()
{
    int page = GetPage();
    return page >= 0 && page < GetPageCount() ? Page(page) : nullptr;
}

// Page -------------------------------------------------------------------------------------------

bool cCtrlHandler::Match(WPARAM wParam) const
{
    if (LOWORD(wParam) != wId) return false;
    switch (nKind) {
    case CTRL_BUTTON:
    case CTRL_CHECK:   return HIWORD(wParam) == BN_CLICKED;
    case CTRL_EDITVAL:
    case CTRL_EDIT:    return HIWORD(wParam) == EN_CHANGE;
    case CTRL_COMBO:
    // CBN_SELCHANGE and LBN_SELCHANGE are both 1, so one test serves combo boxes and list boxes.
    case CTRL_LIST:    return HIWORD(wParam) == CBN_SELCHANGE;
    }
    return false;
}

cEntryPageBase::cEntryPageBase(WORD wTemplate, cEntrySheetBase* lpSheet, int nIndex)
    : cDlg(wTemplate, nullptr, 2, &g_WindowList), m_lpSheet(lpSheet), m_nIndex(nIndex)
{
    SetLayout(0, 0, 100, 100, 640, 480);
    Bind(m_vButton, IDC_PREV);
    Bind(m_vButton, IDC_NEXT);
    Bind(m_vStatic, IDC_NO_LABEL);
    AddHandler(CTRL_BUTTON, IDC_PREV, &cEntryPageBase::OnBrowsePrev);
    AddHandler(CTRL_BUTTON, IDC_NEXT, &cEntryPageBase::OnBrowseNext);
}

// Flag i belongs to row i, so the record's flags must lie in the order of the rows. m_vInherit
// keeps that order, which lets IsBoxChecked take a row number as its index. The table is kept by
// pointer and must outlive the page.
void cEntryPageBase::BindInherit(const cInheritRow* lpRows, int nRows, uint8_t* lpFirstFlag)
{
    m_lpRows = lpRows;
    m_nRows = nRows;
    for (int i = 0; i < nRows; ++i) Bind(m_vInherit, lpRows[i].wBox, lpFirstFlag + i);
}

bool cEntryPageBase::IsPaletteTarget() const
{
    return g_nEditTarget == EDIT_STAGE_ENTRY || g_nEditTarget == EDIT_COMMON_ENTRY;
}

bool cEntryPageBase::IsIdEnabled(WORD wId)
{
    return m_hWnd && IsWindowEnabled(GetDlgItem(m_hWnd, wId));
}

void cEntryPageBase::ShowId(WORD wId, int bShow)
{
    if (m_hWnd) ShowWindow(GetDlgItem(m_hWnd, wId), bShow ? SW_SHOW : SW_HIDE);
}

bool cEntryPageBase::IsBoxChecked(int nRow)
{
    return nRow >= 0 && nRow < m_vInherit.Count() && m_vInherit.At(nRow).m_Ctrl.GetCheck() == BST_CHECKED;
}

void cEntryPageBase::EnableInheritGroup(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows) return;
    int bEnable = !IsBoxChecked(nRow);
    // The ids end at the first 0, so a row of seven can name at most six controls.
    for (const WORD* lpId = m_lpRows[nRow].wCtrls; *lpId; ++lpId) EnableId(*lpId, bEnable);
}

void cEntryPageBase::EnableInheritGroups()
{
    for (int i = 0; i < m_nRows; ++i) EnableInheritGroup(i);
}

void cEntryPageBase::EnableInheritBoxes(int bEnable)
{
    for (cgCheck<uint8_t>& box : m_vInherit) box.m_Ctrl.Enable(bEnable);
}

void cEntryPageBase::RunChangeHandlers(WORD wExcept)
{
    // Push buttons are left out because their handlers act instead of refreshing: running
    // OnBrowseNext here would move to another entry.
    for (const cCtrlHandler& handler : m_vHandlers)
        if (handler.nKind != CTRL_BUTTON && handler.wId != wExcept) (this->*handler.lpHandler)();
}

void cEntryPageBase::ShowData()
{
    Quietly([this] { DataToCtrls(); });
    RedrawPreviews();
}

// The visiting order ties a saved range to its edit, since RememberRanges and RestoreRanges match
// them by position alone. With two uint8_t edits and no int8_t ones, the first int16_t edit has
// position 2. A value edit bound between the two calls would shift the ranges of those after it.
template<class Fn>
void cEntryPageBase::ForEachValueEdit(Fn fn)
{
    for (auto& edit : m_vEditU8) fn(edit.m_Ctrl);
    for (auto& edit : m_vEditS8) fn(edit.m_Ctrl);
    for (auto& edit : m_vEditS16) fn(edit.m_Ctrl);
    for (auto& edit : m_vEditS32) fn(edit.m_Ctrl);
}

void cEntryPageBase::RememberRanges()
{
    m_vBoundRanges.clear();
    ForEachValueEdit([this](auto& edit) { m_vBoundRanges.push_back({ (int32_t)edit.GetMin(), (int32_t)edit.GetMax() }); });
}

void cEntryPageBase::RestoreRanges()
{
    size_t i = 0;
    ForEachValueEdit([&](auto& edit) {
        using T = decltype(edit.GetMin());
        // An edit beyond the saved ranges keeps the range it has.
        if (i < m_vBoundRanges.size()) edit.SetRange((T)m_vBoundRanges[i].first, (T)m_vBoundRanges[i].second);
        ++i;
    });
}

void cEntryPageBase::ShowEntryNumber()
{
    if (IsPaletteTarget())
        if (cCtrl* lpLabel = FindBound(*this, IDC_NO_LABEL)) CtrlSetTextF(*lpLabel, "No.%d", StageEdit.m_nSelIndex);
}

void cEntryPageBase::RedrawPreviews()
{
    // A picture the page does not have has no handle and is passed over. The others are only
    // marked for repainting; DrawPreview runs later, from WM_DRAWITEM.
    for (cgPicture* lpPicture : { &m_cgPreview, &m_cgPreview2 })
        if (HWND hItem = lpPicture->m_Ctrl.GetHandle()) InvalidateRect(hItem, nullptr, FALSE);
    if (HWND hNote = GetDlgItem(m_hWnd, IDC_CELL_NOTE)) SetWindowTextA(hNote, CellNote().c_str());
}

void cEntryPageBase::OnPaint()
{
    if (!m_bInitialised) return;
    for (cgPicture* lpPicture : { &m_cgPreview, &m_cgPreview2 })
        if (lpPicture->m_Ctrl.GetHandle()) DrawPreview(lpPicture->Id());
}

void cEntryPageBase::LeavePage()
{
    // The controls are stored first, because SyncPages hands on the working copy and would
    // otherwise pass old values.
    CtrlsToData();
    m_lpSheet->SyncPages(m_nIndex);
}

// InitBound attaches the controls, then RememberRanges reads their ranges before a change handler
// can narrow them. m_bInitialised is set last, so commands arriving during the setup run none of
// the page's handlers.
void cEntryPageBase::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    RememberRanges();
    InitPage();
    if (!IsPaletteTarget())
        for (WORD wId : { IDC_NO_LABEL, IDC_PREV, IDC_NEXT }) ShowId(wId, 0);
    OnSetActive();
    m_bInitialised = 1;
}

void cEntryPageBase::OnSetActive()
{
    Quietly([this] {
        // The ranges are widened before the record is shown: a frame of 200 in a bitmap record
        // would be cut to 39 by the range left from GRAPHIC_KIND_CHARA. The groups are switched
        // before the handlers, since OnGraphicKind and OnSymbolKind test whether their combo box
        // is enabled.
        RestoreRanges();
        DataToCtrls();
        EnableInheritGroups();
        RunChangeHandlers();
        UpdateRows();
        ShowEntryNumber();
    });
    RedrawPreviews();
}

// A box checked takes the parent's values of its group at once; cleared, the values stay as the
// entry's own.
void cEntryPageBase::OnInheritClicked(int nRow)
{
    if (IsBoxChecked(nRow)) RefreshInherit();
    // Clearing the box enables the whole group; the handlers that follow can then disable again
    // what the chosen kind rules out, so they must come second.
    EnableInheritGroup(nRow);
    RunChangeHandlers();
    UpdateRows();
}

LRESULT cEntryPageBase::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NOTIFY:
        switch (((NMHDR*)lParam)->code) {
        case PSN_SETACTIVE:
            OnSetActive();
            return 0;
        case PSN_KILLACTIVE:
            // Windows also sends PSN_KILLACTIVE to the page shown before PSN_APPLY goes out, so
            // edits made on a later page have reached the first page's working copy when its
            // OnApply runs.
            LeavePage();
            return FALSE;
        case PSN_APPLY:
            OnApply();
            return PSNRET_NOERROR;
        case PSN_RESET:
            OnReset();
            return 0;
        }
        break;
    case WM_DRAWITEM:
        if (m_bInitialised) DrawPreview((WORD)wParam);
        return TRUE;
    case WM_DESTROY:
        OnPageDestroyed();
        break;
    }
    return result;
}

void cEntryPageBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    if (m_bInitialised) {
        // A command ended here reaches neither the handlers nor ListCommand nor FinishCommand.
        if (OnPageCommand(wParam)) {
            RedrawList();
            return;
        }
        WORD wId = LOWORD(wParam);
        int row = -1;
        for (int i = 0; i < m_nRows; ++i)
            if (m_lpRows[i].wBox == wId) row = i;
        // An inherit box is served by its row alone; a handler registered for its id would not be
        // run from here.
        if (row >= 0) {
            if (HIWORD(wParam) == BN_CLICKED) OnInheritClicked(row);
        } else {
            for (const cCtrlHandler& handler : m_vHandlers) {
                if (!handler.Match(wParam)) continue;
                (this->*handler.lpHandler)();
                // The first matching handler ends the search. A second one for the same control
                // would be ignored here, although RunChangeHandlers would call both.
                break;
            }
        }
    }
    if (ListCommand(wParam)) AfterListCommand(wParam);
    FinishCommand(wParam);
}

// Graphic and mark rows ------------------------------------------------------------------------------

namespace {

template<class T>
void SetEditRange(cCtrlEditVal<T>& edit, int nMin, int nMax)
{
    edit.SetRange((T)nMin, (T)nMax);
    // The value is set again to bring it into the new range: 200 under 0 to 39 becomes 39.
    edit.SetValue(edit.GetValue());
}

} // namespace

void cEntryPageBase::OnGraphicKind(bool bOffset)
{
    int kind = FindCtrl(m_vCombo8, IDC_GRAPHIC_KIND)->m_Ctrl.GetCurData();
    // Entry 0 of the bitmap list is not counted. A list of 6 gives a maximum of 5, and a list of 1
    // or none gives 1, so the range never ends below its start.
    int bitmaps = g_Database.m_vBmpCharaExc.Count() - 1;
    int numberMax = kind == GRAPHIC_KIND_BITMAP ? (bitmaps > 1 ? bitmaps : 1) : GRAPHIC_MAX;
    int frameMax = kind == GRAPHIC_KIND_CHARA ? (bOffset ? 19 : 39) : kind == GRAPHIC_KIND_BITMAP ? 239 : 999;
    SetEditRange(FindCtrl(m_vEditS16, IDC_GRAPHIC)->m_Ctrl, 1, numberMax);
    // An offset may go either way, so its range is mirrored: GRAPHIC_KIND_CHARA allows -19 to 19
    // as an offset but 0 to 39 as a frame.
    SetEditRange(FindCtrl(m_vEditS16, IDC_FRAME)->m_Ctrl, bOffset ? -frameMax : 0, frameMax);
    // While the kind is inherited its combo box is disabled, and the dependent controls stay as
    // EnableInheritGroup left them.
    if (IsIdEnabled(IDC_GRAPHIC_KIND)) {
        EnableId(IDC_FRAME, kind == GRAPHIC_KIND_CHARA || kind == GRAPHIC_KIND_BITMAP);
        EnableId(IDC_GRAPHIC_PICK, kind != GRAPHIC_KIND_BITMAP);
    }
    RedrawPreviews();
}

void cEntryPageBase::OnSymbolKind()
{
    if (!IsIdEnabled(IDC_SYMBOL)) return;
    int bShown = FindCtrl(m_vCombo8, IDC_SYMBOL)->m_Ctrl.GetCurData() != 0;
    EnableId(IDC_SYMBOL_CELL, bShown);
    EnableId(IDC_SYMBOL_PICK, bShown);
    RedrawPreviews();
}

void cEntryPageBase::OnPickGraphic()
{
    cCtrlEditVal<int16_t>& number = FindCtrl(m_vEditS16, IDC_GRAPHIC)->m_Ctrl;
    int16_t cell = number.GetValue();
    int kind = FindCtrl(m_vCombo8, IDC_GRAPHIC_KIND)->m_Ctrl.GetCurData();
    // The picker works on a local copy, so the edit keeps its number unless PickGraphic reports
    // success.
    if (PickGraphic(&cell, kind, this, FindBound(*this, IDC_GRAPHIC_PICK))) number.SetValue(cell);
}

void cEntryPageBase::OnPickSymbol()
{
    cCtrlEditVal<int16_t>& number = FindCtrl(m_vEditS16, IDC_SYMBOL_CELL)->m_Ctrl;
    int16_t cell = number.GetValue();
    if (PickGraphicSheet(&cell, PICK_MARK, this, FindBound(*this, IDC_SYMBOL_PICK))) number.SetValue(cell);
}
