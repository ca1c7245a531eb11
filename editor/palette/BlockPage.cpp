// The block page (dialog 137), the only page of the block sheet.
#include "editor/controls/NameList.h"
#include "editor/palette/EntryPages.h"

namespace {

// Shows and edits one block entry: controls are bound to the working copy m_cWork, and each row
// here ties an inherit box to the controls it governs. The handlers keep dependent controls in
// step, so the action sets the range of X and the item palette sets the item rows. The previews
// and the cell note use Shown, a copy of the entry with the values now on screen. The row order
// must match the order of the inherit flags.
const cInheritRow BLOCK_ROWS[BLOCK_INHERIT_COUNT] = {
    { 1024, { IDC_NAME } },
    { 1025, { IDC_COND_LIST, IDC_COND_INSERT, IDC_COND_EDIT, IDC_COND_DELETE, IDC_COND_MODE, IDC_COND_LATCH } },
    { 1026, { IDC_GRAPHIC_KIND, IDC_GRAPHIC, IDC_GRAPHIC_PICK, IDC_FRAME } },
    { 1027, { IDC_BLOCK_FRONT } },
    { 1028, { IDC_TRANSPARENT } },
    { 1029, { IDC_SYMBOL, IDC_SYMBOL_CELL, IDC_SYMBOL_PICK } },
    { 1030, { IDC_BLOCK_TYPE } },
    { 1031, { IDC_BLOCK_IGNORE_SIDE } },
    { 1032, { IDC_BLOCK_ACTION, IDC_BLOCK_ACTION_X } },
    { 1033, { IDC_BLOCK_ITEM_PALETTE, IDC_BLOCK_ITEM_INDEX } },
    { 1034, { IDC_BLOCK_NO_SUMMON } },
};

// "無効勢力": "なし" stores 255 (no force), the forces 0 .. 7 themselves.
const ChoiceList IGNORE_SIDE_NAMES = { "なし", "0", "1", "2", "3", "4", "5", "6", "7" };

// The item palettes a block of the edit target may give from.
const ChoiceList ITEM_PALETTE_OF_COMMON = { "なし", "コモンパレット" };

// X of each action (BlockActionNames): its range and the value a newly chosen action starts with.
struct ActionX {
    int nMin, nMax, nDefault;
};
// Indexed by the action's number, so the order must follow BlockActionNames. Actions 0 and 2 have
// the range 0 to 0, which means no X; action 3 accepts 0 to 500 and starts at 200.
const ActionX ACTION_X[] = { { 0, 0, 0 }, { 1, 20, 7 }, { 0, 0, 0 }, { 0, 500, 200 }, { 1, 200, 30 }, { 1, 200, 30 } };

} // namespace

cBlockPage::cBlockPage(cEntrySheetBase* lpSheet) : cEntryFirstPage<cEdBlock>(IDD_BLOCK_PAGE, lpSheet)
{
    BindInherit(BLOCK_ROWS, BLOCK_INHERIT_COUNT, &m_cWork.m_bbInherit[0]);
    // Runs parallel to IGNORE_SIDE_NAMES: the value at a position is what the name at that
    // position stores.
    m_vIgnoreSideValues = { FORCE_NONE, 0, 1, 2, 3, 4, 5, 6, 7 };
    FillItemNames();
    // Only a placed block or a stage entry is offered the stage palette; other edit targets get
    // the shorter list.
    bool bStageItems = g_nEditTarget == EDIT_PLACED || g_nEditTarget == EDIT_STAGE_ENTRY;
    Bind(m_vCombo8, IDC_GRAPHIC_KIND, &m_cWork.m_nGraphicKind, &GraphicKindNames, 0);
    Bind(m_vEditS16, IDC_GRAPHIC, &m_cWork.m_nGraphic, (int16_t)1, (int16_t)GRAPHIC_MAX, IDC_GRAPHIC_SPIN);
    Bind(m_vButton, IDC_GRAPHIC_PICK);
    Bind(m_vEditS16, IDC_FRAME, &m_cWork.m_nFrame, (int16_t)0, (int16_t)999, IDC_FRAME_SPIN);
    Bind(m_vCheck, IDC_BLOCK_FRONT, &m_cWork.m_bFront);
    Bind(m_vCombo8, IDC_TRANSPARENT, &m_cWork.m_bTransparent, &OffOnNames, 0);
    Bind(m_vCombo8, IDC_SYMBOL, &m_cWork.m_nSymbol, &SymbolNames, 0);
    Bind(m_vEditS16, IDC_SYMBOL_CELL, &m_cWork.m_nSymbolCell, (int16_t)0, (int16_t)GRAPHIC_MAX, IDC_SYMBOL_CELL_SPIN);
    Bind(m_vButton, IDC_SYMBOL_PICK);
    Bind(m_vCombo8, IDC_BLOCK_TYPE, &m_cWork.m_nBlockType, &BlockTypeNames, 0);
    Bind(m_vCombo8, IDC_BLOCK_IGNORE_SIDE, &m_cWork.m_nIgnoreSide, &IGNORE_SIDE_NAMES, &m_vIgnoreSideValues);
    Bind(m_vCombo8, IDC_BLOCK_ACTION, &m_cWork.m_nAction, &BlockActionNames, 0);
    // A wide range to begin with; OnAction narrows it to that of the chosen action.
    Bind(m_vEditS32, IDC_BLOCK_ACTION_X, &m_cWork.m_nActionX, -999, 999, IDC_BLOCK_ACTION_X_SPIN);
    Bind(m_vCombo8, IDC_BLOCK_ITEM_PALETTE, &m_cWork.m_nItemPalette, bStageItems ? &ItemPaletteNames : &ITEM_PALETTE_OF_COMMON, 0);
    Bind(m_vCombo16, IDC_BLOCK_ITEM_INDEX, &m_cWork.m_nItemIndex, &m_vItemNames, 1);
    Bind(m_vCheck, IDC_BLOCK_NO_SUMMON, &m_cWork.m_bNoSummonChange);
    BindList(m_cgPreview, IDC_PREVIEW, 32, 32);
    BindList(m_cgPreview2, IDC_PREVIEW2, 32, 32);
    AddHandler(CTRL_COMBO, IDC_GRAPHIC_KIND, &cBlockPage::OnGraphicKindChange);
    AddHandler(CTRL_EDITVAL, IDC_GRAPHIC, &cBlockPage::OnPreviewValue);
    AddHandler(CTRL_BUTTON, IDC_GRAPHIC_PICK, &cBlockPage::OnPickGraphic);
    AddHandler(CTRL_EDITVAL, IDC_FRAME, &cBlockPage::OnPreviewValue);
    AddHandler(CTRL_COMBO, IDC_SYMBOL, &cBlockPage::OnSymbolKind);
    AddHandler(CTRL_EDITVAL, IDC_SYMBOL_CELL, &cBlockPage::OnPreviewValue);
    AddHandler(CTRL_BUTTON, IDC_SYMBOL_PICK, &cBlockPage::OnPickSymbol);
    AddHandler(CTRL_COMBO, IDC_BLOCK_ACTION, &cBlockPage::OnAction);
    AddHandler(CTRL_COMBO, IDC_BLOCK_ITEM_PALETTE, &cBlockPage::OnItemPalette);
}

void cBlockPage::FillItemNames()
{
    // Without a list for the palette the names are emptied, so no rows of an earlier palette
    // remain.
    if (cVector<cEdItem>* lpItems = PaletteListOf<cEdItem>(m_cWork.m_nItemPalette)) MakeNumberedList(m_vItemNames, *lpItems);
    else m_vItemNames.clear();
}

void cBlockPage::BuildChoices()
{
    cEntryFirstPage<cEdBlock>::BuildChoices();
    FillItemNames();
    // The names are rebuilt in any case, but the combo is touched only while the page is shown.
    if (IsShown()) SetChoices(FindCtrl(m_vCombo16, IDC_BLOCK_ITEM_INDEX)->m_Ctrl, &m_vItemNames);
}

// A browsed entry keeps its own X: the action it shows is not a change.
void cBlockPage::AfterBrowse()
{
    // Cleared before the base call, so that an OnAction run from there takes the entry's action as
    // the first one seen and keeps its X.
    m_nLastAction = -1;
    cEntryFirstPage<cEdBlock>::AfterBrowse();
}

// The action's X: within its range, enabled when the action has one; a newly chosen action starts
// with its default X. While inherited, the parent's action and X show in that range, and they are
// the entry's own when the box is cleared: no new choice.
void cBlockPage::OnAction()
{
    int action = FindCtrl(m_vCombo8, IDC_BLOCK_ACTION)->m_Ctrl.GetCurData();
    if (action < 0 || action >= (int)(sizeof(ACTION_X) / sizeof(ACTION_X[0]))) return;
    const ActionX& x = ACTION_X[action];
    cCtrlEditVal<int32_t>& edit = FindCtrl(m_vEditS32, IDC_BLOCK_ACTION_X)->m_Ctrl;
    edit.SetRange(x.nMin, x.nMax);
    // After action 1, choosing action 3 is a new choice and X becomes 200. The first action seen
    // after a reset, or the same action again, leaves X alone.
    bool bNewChoice = m_nLastAction != -1 && m_nLastAction != action;
    // Recorded even while inherited, so that clearing the inherit box later finds the same action
    // and does not put in the default X.
    m_nLastAction = action;
    if (!IsIdEnabled(IDC_BLOCK_ACTION)) {
        edit.SetValue(m_cWork.m_nActionX);
        return;
    }
    // Both ends are tested because action 3 has a minimum of 0 and still uses X.
    EnableId(IDC_BLOCK_ACTION_X, x.nMin != 0 || x.nMax != 0);
    edit.SetValue(bNewChoice ? x.nDefault : edit.GetValue());
}

void cBlockPage::OnItemPalette()
{
    if (!IsIdEnabled(IDC_BLOCK_ITEM_PALETTE)) return;
    int palette = FindCtrl(m_vCombo8, IDC_BLOCK_ITEM_PALETTE)->m_Ctrl.GetCurData();
    EnableId(IDC_BLOCK_ITEM_INDEX, palette == PALETTE_COMMON || palette == PALETTE_STAGE);
    if (palette != PALETTE_COMMON && palette != PALETTE_STAGE) return;
    // Stored at once because FillItemNames picks its list by the palette in m_cWork, not by the
    // combo.
    m_cWork.m_nItemPalette = (uint8_t)palette;
    FillItemNames();
    cCtrlCombo<int16_t>& index = FindCtrl(m_vCombo16, IDC_BLOCK_ITEM_INDEX)->m_Ctrl;
    SetChoices(index, &m_vItemNames);
    // If the former item has no row in the new palette, item 1 is chosen; an empty palette leaves
    // nothing chosen.
    if (index.GetCurPos() < 0 && m_vItemNames.Count()) index.SetCurData(1);
}

cEdBlock cBlockPage::Shown()
{
    // Works on a copy, so drawing a preview never changes m_cWork.
    cEdBlock shown = m_cWork;
    shown.m_nGraphicKind = FindCtrl(m_vCombo8, IDC_GRAPHIC_KIND)->m_Ctrl.GetCurData();
    shown.m_nGraphic = FindCtrl(m_vEditS16, IDC_GRAPHIC)->m_Ctrl.GetValue();
    shown.m_nFrame = FindCtrl(m_vEditS16, IDC_FRAME)->m_Ctrl.GetValue();
    shown.m_nSymbol = FindCtrl(m_vCombo8, IDC_SYMBOL)->m_Ctrl.GetCurData();
    shown.m_nSymbolCell = FindCtrl(m_vEditS16, IDC_SYMBOL_CELL)->m_Ctrl.GetValue();
    return shown;
}

// Both previews draw the graphic and mark the controls show.
void cBlockPage::DrawPreview(WORD wId)
{
    cgPicture& picture = wId == IDC_PREVIEW ? m_cgPreview : m_cgPreview2;
    picture.m_Ctrl.Surface().Clear(RGB(0, 0, 0));
    DrawBlockData(picture.m_Ctrl.Surface(), 0, 0, Shown(), 0);
    picture.m_Ctrl.Present();
}

std::string cBlockPage::CellNote()
{
    cEdBlock shown = Shown();
    // A block passes no character, unlike the character page's note.
    return ExclusiveCellNote(shown.m_nGraphicKind, shown.m_nGraphic, shown.m_nFrame, nullptr);
}
