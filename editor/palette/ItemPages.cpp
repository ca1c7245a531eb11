// The item sheet's pages: 202 (name, conditions, offsets, graphic, Z, transparency, mark) and 203
// (size, take type, overhead display, sound and the effect commands run when the item is taken).
#include "core/MciPlayer.h"
#include "editor/controls/FlowLists.h"
#include "editor/shared/AppState.h"
#include "editor/shared/SoundPreview.h"
#include "editor/palette/EntryPages.h"
#include "model/CommandTable.h"
#include "model/ProjectPaths.h"

namespace {

// Builds the two pages of the item sheet and edits an item's effect commands. Both constructors
// bind their controls to fields of the page's own working copy, m_cWork, and tie each inherit box
// to the controls it governs through a row table. Page 1 draws its previews from what the controls
// show at the moment, page 2 from m_cWork. Effect commands are edited through FlowEditorHooks, and
// pasted ones are counted before the list handles the paste and checked after it. The sheet's
// constructor creates page 1 first, because page 2 browses page 1's copy of the list.
const cInheritRow PAGE1_ROWS[] = {
    { 1024, { IDC_NAME } },
    { 1025, { IDC_COND_LIST, IDC_COND_INSERT, IDC_COND_EDIT, IDC_COND_DELETE, IDC_COND_MODE, IDC_COND_LATCH } },
    { 1026, { IDC_OFFSET_X } },
    { 1027, { IDC_OFFSET_Y } },
    { 1028, { IDC_GRAPHIC_KIND, IDC_GRAPHIC, IDC_GRAPHIC_PICK, IDC_FRAME } },
    { 1029, { IDC_Z } },
    { 1030, { IDC_TRANSPARENT } },
    { 1031, { IDC_SYMBOL, IDC_SYMBOL_CELL, IDC_SYMBOL_PICK } },
};

// The box ids start again at 1024 because ids are unique within one dialog only; the flags carry
// on after those of page 1.
const cInheritRow PAGE2_ROWS[] = {
    { 1024, { IDC_ITEM_SIZE } },
    { 1025, { IDC_ITEM_GET_TYPE } },
    { 1026, { IDC_ITEM_OVERHEAD } },
    { 1027, { IDC_ITEM_SOUND } },
    { 1028, { IDC_ITEM_EFFECT_INSERT, IDC_ITEM_EFFECT_EDIT, IDC_ITEM_EFFECT_DELETE, IDC_ITEM_EFFECTS } },
};
// Page 1 uses flags 0 to 7, so box 1024 of this page is flag 8 and box 1028 is flag 12. A row
// added to page 1 would shift this number, and the row counts given to BindInherit must follow
// their tables.
const int PAGE2_FIRST_FLAG = 8;

void DrawItem(cgPicture& picture, const cEdItem& item)
{
    picture.m_Ctrl.Surface().Clear(RGB(0, 0, 0));
    DrawItemData(picture.m_Ctrl.Surface(), 0, 0, item, 0);
    picture.m_Ctrl.Present();
}

} // namespace

// The hook is looked up for every row, so an editor that is plugged in after the page was built
// still takes effect at the next fill.
void FormatItemCommandRow(std::string& text, int, cEdCommand* lpCommand)
{
    if (FlowEditorHooks.FormatItemCommand) FlowEditorHooks.FormatItemCommand(text, *lpCommand);
    else text = GetCommandRow(COMMAND_SET_ITEM, lpCommand->m_nKind).lpName;
}

// Page 1 -----------------------------------------------------------------------------------------

cItemPage1::cItemPage1(cEntrySheetBase* lpSheet) : cEntryFirstPage<cEdItem>(IDD_ITEM_PAGE1, lpSheet)
{
    BindInherit(PAGE1_ROWS, 8, &m_cWork.m_bbInherit[0]);
    Bind(m_vEditS16, IDC_OFFSET_X, &m_cWork.m_nOffsetX, (int16_t)-640, (int16_t)640, IDC_OFFSET_X_SPIN);
    Bind(m_vEditS16, IDC_OFFSET_Y, &m_cWork.m_nOffsetY, (int16_t)-640, (int16_t)640, IDC_OFFSET_Y_SPIN);
    Bind(m_vCombo8, IDC_GRAPHIC_KIND, &m_cWork.m_nGraphicKind, &GraphicKindNames, 0);
    Bind(m_vEditS16, IDC_GRAPHIC, &m_cWork.m_nGraphic, (int16_t)1, (int16_t)GRAPHIC_MAX, IDC_GRAPHIC_SPIN);
    Bind(m_vButton, IDC_GRAPHIC_PICK);
    Bind(m_vEditS16, IDC_FRAME, &m_cWork.m_nFrame, (int16_t)0, (int16_t)999, IDC_FRAME_SPIN);
    Bind(m_vEditU8, IDC_Z, &m_cWork.m_nZ, (uint8_t)0, (uint8_t)7, IDC_Z_SPIN);
    Bind(m_vCombo8, IDC_TRANSPARENT, &m_cWork.m_bTransparent, &OffOnNames, 0);
    Bind(m_vCombo8, IDC_SYMBOL, &m_cWork.m_nSymbol, &SymbolNames, 0);
    Bind(m_vEditS16, IDC_SYMBOL_CELL, &m_cWork.m_nSymbolCell, (int16_t)0, (int16_t)GRAPHIC_MAX, IDC_SYMBOL_CELL_SPIN);
    Bind(m_vButton, IDC_SYMBOL_PICK);
    BindList(m_cgPreview, IDC_PREVIEW, 32, 32);
    BindList(m_cgPreview2, IDC_PREVIEW2, 32, 32);
    // Every control that Shown reads has a handler here, as have the two pick buttons. A further
    // control that affects the previews needs both a handler and a line in Shown.
    AddHandler(CTRL_COMBO, IDC_GRAPHIC_KIND, &cItemPage1::OnGraphicKindChange);
    AddHandler(CTRL_EDITVAL, IDC_GRAPHIC, &cItemPage1::OnPreviewValue);
    AddHandler(CTRL_BUTTON, IDC_GRAPHIC_PICK, &cItemPage1::OnPickGraphic);
    AddHandler(CTRL_EDITVAL, IDC_FRAME, &cItemPage1::OnPreviewValue);
    AddHandler(CTRL_COMBO, IDC_SYMBOL, &cItemPage1::OnSymbolKind);
    AddHandler(CTRL_EDITVAL, IDC_SYMBOL_CELL, &cItemPage1::OnPreviewValue);
    AddHandler(CTRL_BUTTON, IDC_SYMBOL_PICK, &cItemPage1::OnPickSymbol);
}

// Reads the controls instead of m_cWork, so that changes not yet stored there are seen. Only these
// five fields are filled in; the result is meant for drawing and for the cell note, not for
// storing as a record. The ids must be bound in the constructor, because the results of FindCtrl
// are used untested.
cEdItem cItemPage1::Shown()
{
    cEdItem shown;
    shown.m_nGraphicKind = FindCtrl(m_vCombo8, IDC_GRAPHIC_KIND)->m_Ctrl.GetCurData();
    shown.m_nGraphic = FindCtrl(m_vEditS16, IDC_GRAPHIC)->m_Ctrl.GetValue();
    shown.m_nFrame = FindCtrl(m_vEditS16, IDC_FRAME)->m_Ctrl.GetValue();
    shown.m_nSymbol = FindCtrl(m_vCombo8, IDC_SYMBOL)->m_Ctrl.GetCurData();
    shown.m_nSymbolCell = FindCtrl(m_vEditS16, IDC_SYMBOL_CELL)->m_Ctrl.GetValue();
    return shown;
}

// Both previews draw the graphic and symbol the controls show.
void cItemPage1::DrawPreview(WORD wId)
{
    DrawItem(wId == IDC_PREVIEW ? m_cgPreview : m_cgPreview2, Shown());
}

std::string cItemPage1::CellNote()
{
    cEdItem shown = Shown();
    return ExclusiveCellNote(shown.m_nGraphicKind, shown.m_nGraphic, shown.m_nFrame, nullptr);
}

// Page 2 -----------------------------------------------------------------------------------------

cItemPage2::cItemPage2(cEntrySheetBase* lpSheet, cVector<cEdItem>* lpList)
    : cEntryLaterPage<cEdItem>(IDD_ITEM_PAGE2, lpSheet, 1, lpList)
{
    BindFlowList(*this, m_cgEffects, FLOWLIST_ITEM_COMMANDS, IDC_ITEM_EFFECTS, nullptr, &m_cWork.m_vCommand, nullptr,
                 FormatItemCommandRow);
    BindInherit(PAGE2_ROWS, 5, &m_cWork.m_bbInherit[PAGE2_FIRST_FLAG]);
    // Fills m_vSounds before the sound combo below is bound to it.
    BuildChoices();
    Bind(m_vCombo8, IDC_ITEM_SIZE, &m_cWork.m_nSize, &GiantNames, GIANT_MIN);
    Bind(m_vCombo8, IDC_ITEM_GET_TYPE, &m_cWork.m_nGetType, &GetTypeNames, 0);
    Bind(m_vCheck, IDC_ITEM_OVERHEAD, &m_cWork.m_bShowOverHead);
    Bind(m_vCombo16, IDC_ITEM_SOUND, &m_cWork.m_nSound, &m_vSounds, 0);
    for (WORD wId : { IDC_ITEM_EFFECT_INSERT, IDC_ITEM_EFFECT_EDIT, IDC_ITEM_EFFECT_DELETE }) Bind(m_vButton, wId);
    BindList(m_cgPreview, IDC_PREVIEW, 32, 32);
}

void cItemPage2::BuildChoices() { MakeDatabaseList(m_vSounds, g_Database.m_vSound, 2, true); }

void cItemPage2::InitPage()
{
    SetFlowListKeys(Effects(), FLOWLIST_ITEM_COMMANDS);           // the page inserts itself
    Effects().SelectOnly(0, 1);
}

void cItemPage2::AfterBrowse()
{
    // The row selected for the previous item means nothing in the new item's list, so the
    // selection goes back to the top.
    Effects().SelectOnly(0, 1);
    cEntryLaterPage<cEdItem>::AfterBrowse();
}

// A new command is inserted into the list first and edited there: OK keeps it and moves the
// selection on, anything else deletes it again. An existing command is edited in place. Both ways
// end by refilling the list, since the row text depends on the command's contents.
void cItemPage2::EditEffect(bool bNew)
{
    // Without an editor plugged in nothing is inserted either, so no unedited command is left in
    // the list.
    if (!FlowEditorHooks.EditItemCommand) return;
    if (bNew) {
        if (Effects().GetCurSel() < 0 || !Effects().Insert()) return;
        // Read after the insertion, so that it is the new command's index that goes to the editor.
        int index = Effects().GetCurIndex();
        if (FlowEditorHooks.EditItemCommand(Effects(), m_cWork.m_vCommand.At(index), 1)) Effects().SelectNext(1);
        else Effects().Delete(Effects().GetCurRow(), 1);
    } else if (Effects().GetCurIndex() >= 0) {
        FlowEditorHooks.EditItemCommand(Effects(), m_cWork.m_vCommand.At(Effects().GetCurIndex()), 0);
    }
    Effects().Fill();
}

// The chosen sound is played; "なし" plays nothing.
void cItemPage2::PlaySound() { PlayDatabaseSound(m_hWnd, FindCtrl(m_vCombo16, IDC_ITEM_SOUND)->m_Ctrl.GetCurData()); }

int PlayDatabaseSound(HWND hWnd, int nSound)
{
    // Sound 0 stands for no sound, so with 10 sounds in the database only 1 to 9 play.
    if (nSound <= 0 || nSound >= g_Database.m_vSound.Count()) return 0;
    return PreviewSoundFile(hWnd, g_Database.m_vSound[(size_t)nSound].m_strPath) ? 1 : 0;
}

// Returns false for every command, the paste included: this call only notes the old count, and
// AfterListCommand works out the difference once the list has changed.
bool cItemPage2::OnPageCommand(WPARAM wParam)
{
    WORD wId = LOWORD(wParam), code = HIWORD(wParam);
    switch (wId) {
    case ID_LIST1_PASTE:
    case IDM_LIST1_PASTE:
        m_nCountBeforePaste = m_cWork.m_vCommand.Count();
        break;
    case IDC_ITEM_EFFECTS:
        // Controls send WM_COMMAND for other notifications too, such as focus changes, so the code
        // is tested for each of them.
        if (code == LBN_DBLCLK) EditEffect(false);
        break;
    case IDC_ITEM_EFFECT_EDIT:
        if (code == BN_CLICKED) EditEffect(false);
        break;
    case IDC_ITEM_EFFECT_INSERT:
        if (code == BN_CLICKED) EditEffect(true);
        break;
    case ID_LIST1_INSERT:
    case IDM_LIST1_INSERT:
        // Insertion by key or menu carries no control notification, so no code is tested here.
        EditEffect(true);
        break;
    case IDC_ITEM_EFFECT_DELETE:
        if (code == BN_CLICKED && Effects().GetCurIndex() >= 0) Effects().Delete(-1, 0);
        break;
    case IDC_ITEM_SOUND:
        // Windows sends CBN_SELCHANGE only for a choice the user makes, so setting the combo from
        // code plays no sound.
        if (code == CBN_SELCHANGE) PlaySound();
        break;
    }
    return false;
}

// Pasted commands name palette entries of another project or stage: they are checked against this
// one's palettes.
void cItemPage2::AfterListCommand(WPARAM wParam)
{
    WORD wId = LOWORD(wParam);
    if (wId != ID_LIST1_PASTE && wId != IDM_LIST1_PASTE) return;
    int index = Effects().GetCurIndex();
    // The growth of the list is the number of pasted commands: from 4 to 7 means that 3 are
    // checked, starting at the current one.
    if (index >= 0) CheckPasted(m_cWork.m_vCommand, index, m_cWork.m_vCommand.Count() - m_nCountBeforePaste);
    Effects().Fill();
}

// This page has no graphic controls, so the picture comes from m_cWork, which SyncPages loads from
// the page that was edited.
void cItemPage2::DrawPreview(WORD) { DrawItem(m_cgPreview, m_cWork); }

// Sheet --------------------------------------------------------------------------------------------

cItemSheet::cItemSheet(cWindow* lpOwner) : cEntrySheet<cEdItem>(lpOwner, "アイテムデータ")
{
    // The order of the AddPage calls sets the page indexes, and cItemPage2 passes 1 as its own.
    cItemPage1* lpPage1 = new cItemPage1(this);
    AddPage(lpPage1);
    AddPage(new cItemPage2(this, lpPage1->ListCopy()));
}
