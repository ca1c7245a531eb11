// The character sheet's basic page (140), graphics page (200) and ability page (143).
#include "editor/controls/NameList.h"
#include "editor/palette/EntryPages.h"
#include "model/FlowChoices.h"
#include "model/ProjectPaths.h"

namespace {

// Builds the character property sheet: three pages that bind controls to a character's fields, and
// a flow page. Each page has a table like this one, tying its inherit boxes to controls, and the
// pages take consecutive stretches of the one array of inherit flags. UpdateRows then disables
// what does not apply to the kind of character, leaving inherited rows alone, and the handlers
// repeat the part that depends on a changed control. The first page makes the copy of the list
// that the later pages are given.
const cInheritRow PAGE1_ROWS[] = {
    { 1024, { IDC_NAME } },
    { 1025, { IDC_CHARA_CONTROL, IDC_CHARA_PLAYER_NO } },
    { 1026, { IDC_CHARA_SIDE } },
    { 1027, { IDC_CHARA_ID } },
    { 1028, { IDC_COND_LIST, IDC_COND_INSERT, IDC_COND_EDIT, IDC_COND_DELETE, IDC_COND_MODE, IDC_COND_LATCH } },
    { 1029, { IDC_CHARA_FACE_RIGHT } },
    { 1030, { IDC_CHARA_CLONES } },
    { 1031, { IDC_OFFSET_X, IDC_OFFSET_X_CLONE, IDC_FLIP_OFFSET_X } },
    { 1032, { IDC_OFFSET_Y, IDC_OFFSET_Y_CLONE, IDC_FLIP_OFFSET_Y } },
};
// Positions in PAGE1_ROWS counted from 0; they must be changed along with the table when a row is
// inserted or moved.
const int PAGE1_CONTROL_ROW = 1, PAGE1_COND_ROW = 4, PAGE1_CLONE_ROW = 6;

const cInheritRow PAGE2_ROWS[] = {
    { 1024, { IDC_GRAPHIC_KIND, IDC_GRAPHIC, IDC_GRAPHIC_PICK, IDC_FRAME } },
    { 1025, { IDC_CHARA_ANIME_SET } },
    { 1026, { IDC_Z } },
    { 1027, { IDC_TRANSPARENT } },
    { 1028, { IDC_CHARA_START_EFFECT, IDC_CHARA_START_MODE, IDC_CHARA_START_LOOP } },
    { 1029, { IDC_CHARA_DEATH_EFFECT, IDC_CHARA_DEATH_MODE } },
    { 1030, { IDC_SYMBOL, IDC_SYMBOL_CELL, IDC_SYMBOL_PICK } },
    { 1031, { IDC_CHARA_FIX_DIR } },
    { 1032, { IDC_CHARA_FLY } },
    { 1033, { IDC_CHARA_INVINCIBLE, IDC_CHARA_INV_EFFECT } },
    { 1034, { IDC_CHARA_BLOCK } },
    { 1035, { IDC_CHARA_GIANT } },
    { IDC_INHERIT_AUTOSCROLL, { IDC_CHARA_AUTOSCROLL } },
    { IDC_INHERIT_SIGHT, { IDC_CHARA_SIGHT, IDC_CHARA_SIGHT_RANGE } },
};
// PAGE2_FIRST_FLAG follows the nine flags of the first page (0 to 8). The other two are positions
// in PAGE2_ROWS, not in the flag array: the block row 10 uses flag 9 + 10 = 19.
const int PAGE2_FIRST_FLAG = 9, PAGE2_BLOCK_ROW = 10, PAGE2_SIGHT_ROW = 13;

const cInheritRow PAGE3_ROWS[] = {
    { 1024, { IDC_CHARA_HP } },
    { 1025, { IDC_CHARA_SP } },
    { 1026, { IDC_CHARA_BODY_AREA } },
    { 1027, { IDC_CHARA_BODY_POWER } },
    { 1028, { IDC_CHARA_BODY_IMPACT } },
    { 1029, { IDC_CHARA_BODY_EFFECT } },
    { 1030, { IDC_CHARA_DEFENCE } },
    { 1031, { IDC_CHARA_RESIST } },
    { 1032, { IDC_CHARA_BRAKE } },
    { 1033, { IDC_CHARA_ACT_RANGE, IDC_CHARA_ACT_MODE } },
    { 1034, { IDC_CHARA_GROUP_FLAG, IDC_CHARA_GROUP } },
    { 1035, { IDC_CHARA_SCORE } },
    { IDC_INHERIT_AUTOSCROLL, { IDC_CHARA_TAKE_ITEM } },
};
// The second page's 14 rows take flags 9 to 22, so this page begins at 23. A row added to an
// earlier page shifts this number. The other two are positions in PAGE3_ROWS.
const int PAGE3_FIRST_FLAG = 23, PAGE3_ACT_ROW = 9, PAGE3_GROUP_ROW = 10;
const int ACT_RANGE_ALL = 3;            // "全範囲"

const int CONTROL_COMPUTER = 1;
const int SIGHT_WHOLE_SCREEN = 0;

// Rows enabled only for a computer character, each unless its inherit box is checked: the row
// of inherit box nRow.
struct ComputerRow {
    int  nRow;
    // Unused places are 0 and are skipped by the loops. A row with more than three controls is
    // split into several entries with the same nRow, as the conditions are.
    WORD wCtrls[3];
};

} // namespace

// Shared by the three pages. The surface is cleared first, so nothing of the previous picture
// shows through, and it is presented only when the drawing is complete.
void DrawChara(cgPicture& picture, const cEdChara& chara)
{
    picture.m_Ctrl.Surface().Clear(RGB(0, 0, 0));
    DrawCharaData(picture.m_Ctrl.Surface(), 0, 0, chara, 0);
    picture.m_Ctrl.Present();
}

// Basic page ---------------------------------------------------------------------------------------

cCharaPage1::cCharaPage1(cEntrySheetBase* lpSheet) : cEntryFirstPage<cEdChara>(IDD_CHARA_PAGE1, lpSheet)
{
    // The count is written by hand and must equal the number of rows in PAGE1_ROWS; the rows use
    // flags 0 to 8.
    BindInherit(PAGE1_ROWS, 9, &m_cWork.m_bbInherit[0]);
    Bind(m_vCombo8, IDC_CHARA_CONTROL, &m_cWork.m_nControl, &ControlNames, 0);
    Bind(m_vCombo8, IDC_CHARA_PLAYER_NO, &m_cWork.m_nPlayerNo, &PlayerNoNames, 0);
    Bind(m_vEditU8, IDC_CHARA_SIDE, &m_cWork.m_nSide, (uint8_t)0, (uint8_t)(FORCE_COUNT - 1), IDC_CHARA_SIDE_SPIN);
    Bind(m_vEditU8, IDC_CHARA_ID, &m_cWork.m_nId, (uint8_t)0, (uint8_t)99, IDC_CHARA_ID_SPIN);
    Bind(m_vCheck, IDC_CHARA_FACE_RIGHT, &m_cWork.m_bFaceRight);
    Bind(m_vEditU8, IDC_CHARA_CLONES, &m_cWork.m_nClones, (uint8_t)0, (uint8_t)32, IDC_CHARA_CLONES_SPIN);
    Bind(m_vEditS16, IDC_OFFSET_X, &m_cWork.m_nOffsetX, (int16_t)-640, (int16_t)640, IDC_OFFSET_X_SPIN);
    Bind(m_vEditS16, IDC_OFFSET_X_CLONE, &m_cWork.m_nOffsetXPerClone, (int16_t)-640, (int16_t)640, IDC_OFFSET_X_CLONE_SPIN);
    Bind(m_vCheck, IDC_FLIP_OFFSET_X, &m_cWork.m_bFlipOffsetX);
    Bind(m_vEditS16, IDC_OFFSET_Y, &m_cWork.m_nOffsetY, (int16_t)-640, (int16_t)640, IDC_OFFSET_Y_SPIN);
    Bind(m_vEditS16, IDC_OFFSET_Y_CLONE, &m_cWork.m_nOffsetYPerClone, (int16_t)-640, (int16_t)640, IDC_OFFSET_Y_CLONE_SPIN);
    Bind(m_vCheck, IDC_FLIP_OFFSET_Y, &m_cWork.m_bFlipOffsetY);
    BindList(m_cgPreview, IDC_PREVIEW, 32, 32);
    AddHandler(CTRL_COMBO, IDC_CHARA_CONTROL, &cCharaPage1::OnControl);
    AddHandler(CTRL_CHECK, IDC_CHARA_FACE_RIGHT, &cCharaPage1::OnPreviewValue);
}

void cCharaPage1::InitPage()
{
    cEntryFirstPage<cEdChara>::InitPage();
    // The player number stays bound to the record but is hidden; UpdateRows also keeps it
    // disabled.
    ShowId(IDC_CHARA_PLAYER_NO, 0);
}

void cCharaPage1::OnControl()
{
    // While the combo is disabled, its message is not a choice by the user and the rows stay as
    // they are.
    if (IsIdEnabled(IDC_CHARA_CONTROL)) UpdateRows();
}

// The conditions and the clones are a computer character's; a placed character and the default
// character keep their control kind.
void cCharaPage1::UpdateRows()
{
    // Read from the combo and not from m_cWork, so the rows follow a choice as soon as it is made.
    int control = FindCtrl(m_vCombo8, IDC_CHARA_CONTROL)->m_Ctrl.GetCurData();
    static const ComputerRow ROWS[] = {
        { PAGE1_COND_ROW, { IDC_COND_LIST, IDC_COND_INSERT, IDC_COND_EDIT } },
        { PAGE1_COND_ROW, { IDC_COND_DELETE, IDC_COND_MODE, IDC_COND_LATCH } },
        { PAGE1_CLONE_ROW, { IDC_CHARA_CLONES } },
    };
    // A row whose inherit box is checked is passed over, because enabling its controls would let
    // the user edit a value that comes from the parent.
    for (const ComputerRow& row : ROWS)
        if (!IsBoxChecked(row.nRow))
            for (WORD wId : row.wCtrls)
                if (wId) EnableId(wId, control == CONTROL_COMPUTER);
    if (g_nEditTarget == EDIT_PLACED || g_nEditTarget == EDIT_PROJECT_DEFAULT) {
        EnableId(IDC_CHARA_CONTROL, 0);
        // The inherit box is locked together with the combo, so that the kind cannot be changed by
        // way of inheritance either.
        m_vInherit.At(PAGE1_CONTROL_ROW).m_Ctrl.Enable(0);
    }
    EnableId(IDC_CHARA_PLAYER_NO, 0);
}

void cCharaPage1::DrawPreview(WORD)
{
    cEdChara shown = m_cWork;
    // Facing is the one value on this page with a preview handler, so it is taken from the check
    // box; the rest of the picture comes from m_cWork.
    shown.m_bFaceRight = FindCtrl(m_vCheck, IDC_CHARA_FACE_RIGHT)->m_Ctrl.GetCheck() == BST_CHECKED;
    DrawChara(m_cgPreview, shown);
}

// Graphics page ------------------------------------------------------------------------------------

cCharaPage2::cCharaPage2(cEntrySheetBase* lpSheet, cVector<cEdChara>* lpList)
    : cEntryLaterPage<cEdChara>(IDD_CHARA_PAGE2, lpSheet, 1, lpList)
{
    // Fourteen rows starting at flag 9, so flags 9 to 22. The count must match PAGE2_ROWS.
    BindInherit(PAGE2_ROWS, 14, &m_cWork.m_bbInherit[PAGE2_FIRST_FLAG]);
    // Fills the name lists before the combos below are bound to them.
    BuildChoices();
    Bind(m_vCombo8, IDC_GRAPHIC_KIND, &m_cWork.m_nGraphicKind, &GraphicKindNames, 0);
    Bind(m_vEditS16, IDC_GRAPHIC, &m_cWork.m_nGraphic, (int16_t)1, (int16_t)GRAPHIC_MAX, IDC_GRAPHIC_SPIN);
    Bind(m_vButton, IDC_GRAPHIC_PICK);
    // On this page the frame control holds an offset to the graphic, which may be negative, unlike
    // a block's frame, which starts at 0.
    Bind(m_vEditS16, IDC_FRAME, &m_cWork.m_nGraphicOffset, (int16_t)-999, (int16_t)999, IDC_FRAME_SPIN);
    Bind(m_vCombo16, IDC_CHARA_ANIME_SET, &m_cWork.m_nAnimeSet, &m_vAnimeSets, 0);
    Bind(m_vEditU8, IDC_Z, &m_cWork.m_nZ, (uint8_t)0, (uint8_t)7, IDC_Z_SPIN);
    Bind(m_vCombo8, IDC_TRANSPARENT, &m_cWork.m_bTransparent, &OffOnNames, 0);
    Bind(m_vCombo16, IDC_CHARA_START_EFFECT, &m_cWork.m_nStartEffect, &m_vCharaEffects, 0);
    Bind(m_vCombo8, IDC_CHARA_START_MODE, &m_cWork.m_nStartEffectMode, &PlayModeNames, 0);
    Bind(m_vCheck, IDC_CHARA_START_LOOP, &m_cWork.m_bStartEffectLoop);
    Bind(m_vCombo16, IDC_CHARA_DEATH_EFFECT, &m_cWork.m_nDeathEffect, &m_vCharaEffects, 0);
    Bind(m_vCombo8, IDC_CHARA_DEATH_MODE, &m_cWork.m_nDeathEffectMode, &PlayModeNames, 0);
    Bind(m_vCombo8, IDC_SYMBOL, &m_cWork.m_nSymbol, &SymbolNames, 0);
    Bind(m_vEditS16, IDC_SYMBOL_CELL, &m_cWork.m_nSymbolCell, (int16_t)0, (int16_t)GRAPHIC_MAX, IDC_SYMBOL_CELL_SPIN);
    Bind(m_vButton, IDC_SYMBOL_PICK);
    Bind(m_vCheck, IDC_CHARA_FIX_DIR, &m_cWork.m_bFixDir);
    Bind(m_vCombo8, IDC_CHARA_FLY, &m_cWork.m_nFly, &FlyNames, 0);
    Bind(m_vCombo8, IDC_CHARA_INVINCIBLE, &m_cWork.m_nInvincible, &InvincibleNames, 0);
    Bind(m_vCombo8, IDC_CHARA_INV_EFFECT, &m_cWork.m_nInvincibleEffect, &ColourNames, 0);
    Bind(m_vCombo8, IDC_CHARA_BLOCK, &m_cWork.m_nBlock, &OffOnNames, 0);
    // The first row stands for GIANT_MIN and not 0, so the row number and the stored value can
    // differ.
    Bind(m_vCombo8, IDC_CHARA_GIANT, &m_cWork.m_nGiant, &GiantNames, GIANT_MIN);
    Bind(m_vCheck, IDC_CHARA_AUTOSCROLL, &m_cWork.m_bAutoScrollSync);
    Bind(m_vCombo8, IDC_CHARA_SIGHT, &m_cWork.m_nSight, &SightNames, 0);
    Bind(m_vEditU8, IDC_CHARA_SIGHT_RANGE, &m_cWork.m_nSightRange, (uint8_t)0, (uint8_t)40, IDC_CHARA_SIGHT_SPIN);
    BindList(m_cgPreview, IDC_PREVIEW, 32, 32);
    BindList(m_cgPreview2, IDC_PREVIEW2, 32, 32);
    AddHandler(CTRL_COMBO, IDC_GRAPHIC_KIND, &cCharaPage2::OnGraphicKindChange);
    AddHandler(CTRL_EDITVAL, IDC_GRAPHIC, &cCharaPage2::OnPreviewValue);
    AddHandler(CTRL_BUTTON, IDC_GRAPHIC_PICK, &cCharaPage2::OnPickGraphic);
    AddHandler(CTRL_EDITVAL, IDC_FRAME, &cCharaPage2::OnPreviewValue);
    AddHandler(CTRL_COMBO, IDC_SYMBOL, &cCharaPage2::OnSymbolKind);
    AddHandler(CTRL_EDITVAL, IDC_SYMBOL_CELL, &cCharaPage2::OnPreviewValue);
    AddHandler(CTRL_BUTTON, IDC_SYMBOL_PICK, &cCharaPage2::OnPickSymbol);
    // Flying, invincibility and blocking are among the values Shown reads from the controls, so a
    // change to them has to redraw the previews too.
    AddHandler(CTRL_COMBO, IDC_CHARA_FLY, &cCharaPage2::OnPreviewValue);
    AddHandler(CTRL_COMBO, IDC_CHARA_INVINCIBLE, &cCharaPage2::OnPreviewValue);
    AddHandler(CTRL_COMBO, IDC_CHARA_BLOCK, &cCharaPage2::OnPreviewValue);
    AddHandler(CTRL_COMBO, IDC_CHARA_SIGHT, &cCharaPage2::OnSight);
}

// Refills the same vectors the combos were bound to. Both effect combos, for the start and for the
// death, share one list.
void cCharaPage2::BuildChoices()
{
    MakeDatabaseList(m_vAnimeSets, g_Database.m_vAnimeSet, 2, false);
    MakeDatabaseList(m_vCharaEffects, g_Database.m_vCharaEffect, 3, true);
}

// "ブロック" is a computer character's, "視界" a player's (its range only for a shape other than
// "画面内全て").
void cCharaPage2::UpdateRows()
{
    // The base call comes first; the lines after it adjust the controls that depend on the kind of
    // character.
    cEntryLaterPage<cEdChara>::UpdateRows();
    if (!IsBoxChecked(PAGE2_BLOCK_ROW)) EnableId(IDC_CHARA_BLOCK, IsComputer());
    OnSight();
}

void cCharaPage2::OnSight()
{
    // Does nothing while the combo is disabled or the row is inherited, so it never enables a
    // range that inheritance has closed.
    if (!IsIdEnabled(IDC_CHARA_SIGHT) || IsBoxChecked(PAGE2_SIGHT_ROW)) return;
    // A computer character has both sight controls disabled; for a player the shape stays open and
    // decides about the range.
    if (IsComputer()) {
        EnableId(IDC_CHARA_SIGHT, 0);
        EnableId(IDC_CHARA_SIGHT_RANGE, 0);
        return;
    }
    int sight = FindCtrl(m_vCombo8, IDC_CHARA_SIGHT)->m_Ctrl.GetCurData();
    EnableId(IDC_CHARA_SIGHT_RANGE, sight != SIGHT_WHOLE_SCREEN);
}

cEdChara cCharaPage2::Shown()
{
    // Starts from m_cWork and replaces only the values that have controls on this page, so the
    // facing and other fields of the first page come from the working copy.
    cEdChara shown = m_cWork;
    shown.m_nGraphicKind = FindCtrl(m_vCombo8, IDC_GRAPHIC_KIND)->m_Ctrl.GetCurData();
    shown.m_nGraphic = FindCtrl(m_vEditS16, IDC_GRAPHIC)->m_Ctrl.GetValue();
    shown.m_nGraphicOffset = FindCtrl(m_vEditS16, IDC_FRAME)->m_Ctrl.GetValue();
    shown.m_nAnimeSet = FindCtrl(m_vCombo16, IDC_CHARA_ANIME_SET)->m_Ctrl.GetCurData();
    shown.m_nFly = FindCtrl(m_vCombo8, IDC_CHARA_FLY)->m_Ctrl.GetCurData();
    shown.m_nInvincible = FindCtrl(m_vCombo8, IDC_CHARA_INVINCIBLE)->m_Ctrl.GetCurData();
    shown.m_nBlock = FindCtrl(m_vCombo8, IDC_CHARA_BLOCK)->m_Ctrl.GetCurData();
    shown.m_nSymbol = FindCtrl(m_vCombo8, IDC_SYMBOL)->m_Ctrl.GetCurData();
    shown.m_nSymbolCell = FindCtrl(m_vEditS16, IDC_SYMBOL_CELL)->m_Ctrl.GetValue();
    return shown;
}

void cCharaPage2::DrawPreview(WORD wId)
{
    DrawChara(wId == IDC_PREVIEW ? m_cgPreview : m_cgPreview2, Shown());
}

std::string cCharaPage2::CellNote()
{
    cEdChara shown = Shown();
    // The whole character is passed along with the cell, where a block passes a null pointer.
    return ExclusiveCellNote(shown.m_nGraphicKind, shown.m_nGraphic, shown.m_nGraphicOffset, &shown);
}

// Ability page -------------------------------------------------------------------------------------

cCharaPage3::cCharaPage3(cEntrySheetBase* lpSheet, cVector<cEdChara>* lpList)
    : cEntryLaterPage<cEdChara>(IDD_CHARA_PAGE3, lpSheet, 2, lpList)
{
    // Thirteen rows starting at flag 23, so flags 23 to 35. The count must match PAGE3_ROWS.
    BindInherit(PAGE3_ROWS, 13, &m_cWork.m_bbInherit[PAGE3_FIRST_FLAG]);
    BuildChoices();
    Bind(m_vEditS32, IDC_CHARA_HP, &m_cWork.m_nHP, 1, 999999, IDC_CHARA_HP_SPIN);
    Bind(m_vEditS32, IDC_CHARA_SP, &m_cWork.m_nSP, 0, 999999, IDC_CHARA_SP_SPIN);
    Bind(m_vCombo8, IDC_CHARA_BODY_AREA, &m_cWork.m_nBodyHitArea, &BodyHitAreaNames, 0);
    Bind(m_vEditS32, IDC_CHARA_BODY_POWER, &m_cWork.m_nBodyPower, -999999, 999999, IDC_CHARA_BODY_POWER_SPIN);
    Bind(m_vEditS8, IDC_CHARA_BODY_IMPACT, &m_cWork.m_nBodyImpact, (int8_t)-20, (int8_t)20, IDC_CHARA_BODY_IMPACT_SPIN);
    Bind(m_vCombo16, IDC_CHARA_BODY_EFFECT, &m_cWork.m_nBodyEffect, &m_vEffects, 0);
    Bind(m_vEditS32, IDC_CHARA_DEFENCE, &m_cWork.m_nDefence, 0, 999999, IDC_CHARA_DEFENCE_SPIN);
    Bind(m_vEditU8, IDC_CHARA_RESIST, &m_cWork.m_nImpactResist, (uint8_t)0, (uint8_t)20, IDC_CHARA_RESIST_SPIN);
    Bind(m_vEditS16, IDC_CHARA_BRAKE, &m_cWork.m_nBrake, (int16_t)0, (int16_t)200, IDC_CHARA_BRAKE_SPIN);
    Bind(m_vCombo8, IDC_CHARA_ACT_RANGE, &m_cWork.m_nActRange, &ActRangeNames, 0);
    Bind(m_vCombo8, IDC_CHARA_ACT_MODE, &m_cWork.m_nActMode, &ActModeNames, 0);
    Bind(m_vCheck, IDC_CHARA_GROUP_FLAG, &m_cWork.m_bGroup);
    Bind(m_vEditS16, IDC_CHARA_GROUP, &m_cWork.m_nGroup, (int16_t)0, (int16_t)59, IDC_CHARA_GROUP_SPIN);
    Bind(m_vEditS32, IDC_CHARA_SCORE, &m_cWork.m_nScore, -999999, 999999, IDC_CHARA_SCORE_SPIN);
    Bind(m_vCheck, IDC_CHARA_TAKE_ITEM, &m_cWork.m_bTakeItem);
    BindList(m_cgPreview, IDC_PREVIEW, 32, 32);
    AddHandler(CTRL_COMBO, IDC_CHARA_ACT_RANGE, &cCharaPage3::OnActRange);
    AddHandler(CTRL_CHECK, IDC_CHARA_GROUP_FLAG, &cCharaPage3::OnGroupFlag);
}

// Called by the constructor before the effect combo is bound to this list.
void cCharaPage3::BuildChoices() { MakeDatabaseList(m_vEffects, g_Database.m_vEffect, 2, true); }

// The action condition, the group, the score and holding the item are a computer character's.
void cCharaPage3::UpdateRows()
{
    cEntryLaterPage<cEdChara>::UpdateRows();
    static const ComputerRow ROWS[] = {
        { PAGE3_ACT_ROW, { IDC_CHARA_ACT_RANGE, IDC_CHARA_ACT_MODE } },
        { PAGE3_GROUP_ROW, { IDC_CHARA_GROUP_FLAG, IDC_CHARA_GROUP } },
        { 11, { IDC_CHARA_SCORE } },
        { 12, { IDC_CHARA_TAKE_ITEM } },
    };
    // This page has no control for the character's kind, so the kind comes from m_cWork.
    for (const ComputerRow& row : ROWS)
        if (!IsBoxChecked(row.nRow))
            for (WORD wId : row.wCtrls)
                if (wId) EnableId(wId, m_cWork.m_nControl == CONTROL_COMPUTER);
    // Must come after the loop, which enables the group number for every computer character;
    // OnActRange then closes it again where the range or the group box rules it out.
    OnActRange();
}

// "全範囲" has no group; otherwise the group number follows "グループあり", also while the range is
// inherited and the group is not.
void cCharaPage3::OnActRange()
{
    // When the range is disabled or inherited, its value does not decide about the group, and only
    // the group box is consulted below.
    if (IsIdEnabled(IDC_CHARA_ACT_RANGE) && !IsBoxChecked(PAGE3_ACT_ROW)) {
        if (FindCtrl(m_vCombo8, IDC_CHARA_ACT_RANGE)->m_Ctrl.GetCurData() == ACT_RANGE_ALL) {
            EnableId(IDC_CHARA_GROUP_FLAG, 0);
            // The box is unchecked as well as disabled, so no group stays marked behind a range
            // that has none. Returning here keeps OnGroupFlag from being asked again.
            FindCtrl(m_vCheck, IDC_CHARA_GROUP_FLAG)->m_Ctrl.SetCheck(0);
            EnableId(IDC_CHARA_GROUP, 0);
            return;
        }
        // Reopens the box after a change away from the full range, unless the group itself is
        // inherited. It stays unchecked until the user checks it, so the group number remains
        // disabled.
        if (!IsBoxChecked(PAGE3_GROUP_ROW)) EnableId(IDC_CHARA_GROUP_FLAG, 1);
    }
    OnGroupFlag();
}

void cCharaPage3::OnGroupFlag()
{
    // A disabled or inherited box says nothing about the number, whose state is then left as it
    // was.
    if (!IsIdEnabled(IDC_CHARA_GROUP_FLAG) || IsBoxChecked(PAGE3_GROUP_ROW)) return;
    EnableId(IDC_CHARA_GROUP, FindCtrl(m_vCheck, IDC_CHARA_GROUP_FLAG)->m_Ctrl.GetCheck() == BST_CHECKED);
}

// No value on this page is read for the picture; it shows the working copy as it is.
void cCharaPage3::DrawPreview(WORD) { DrawChara(m_cgPreview, m_cWork); }

// Sheet --------------------------------------------------------------------------------------------

cCharaSheet::cCharaSheet(cWindow* lpOwner) : cEntrySheet<cEdChara>(lpOwner, "キャラデータ")
{
    // A character without flows gets one, which stays even when the sheet is cancelled.
    if (cEdChara* lpEdited = EntryTraits<cEdChara>::Edited())
        if (lpEdited->m_vFlow.empty()) lpEdited->m_vFlow.push_back(cEdFlow());
    // Kept in a variable because the later pages need its copy of the list.
    cCharaPage1* lpPage1 = new cCharaPage1(this);
    AddPage(lpPage1);
    // One list for all later pages, so they work on the first page's copy and not each on a copy
    // of its own.
    cVector<cEdChara>* lpList = lpPage1->ListCopy();
    // The later pages pass their own position to the base class, 1 and 2 here, and the flow page
    // is made with 3. The order of the AddPage calls must agree with these numbers.
    AddPage(new cCharaPage2(this, lpList));
    AddPage(new cCharaPage3(this, lpList));
    // The flow page comes from a hook that may not be set; the sheet then gets cFlowPagePending in
    // its place and still has four pages.
    if (FlowEditorHooks.CreateFlowPage) AddPage(FlowEditorHooks.CreateFlowPage(this, 3, lpList));
    else AddPage(new cFlowPagePending(this, lpList));
}
