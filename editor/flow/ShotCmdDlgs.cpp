// The shot and sword command dialogs.
#include "editor/flow/ShotCmdDlgs.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/EntrySheet.h"
#include "editor/palette/GraphicPicker.h"
#include "model/EntryChoices.h"
#include "model/ProjectGlobals.h"

namespace {

// Builds the shot and sword dialogs over one shared shot record. cShotRecordCmdDlg binds the
// fields both use and keeps the item list in step with the chosen palette; the two dialogs add
// their own controls around it. In the shot dialog, the formation and trajectory boxes drive the
// parameter slots through ApplySlots, and the graphic number drives an owner-drawn preview. In the
// sword dialog, choosing a sword type fills in the command's time from the database. Constructors
// set starting values for new commands before binding.
const ChoiceList ITEM_PALETTE_OF_COMMON = { "なし", "コモンパレット" };
const int FORMATION_STRAIGHT_A = 0, FORMATION_SPREAD = 2, FORMATION_THUNDER = 3, FORMATION_BURST = 4,
          FORMATION_SIEGE = 5;
const int SHOT_GRAPHIC_MAX = 120;
// Narrows the limits to the type of the 16-bit fields; the values used here, up to 9999, fit.
int16_t S16(int n) { return (int16_t)n; }

} // namespace

// Adds up the times of the sword type's positions. A number outside the database list gives 0, as
// does a type without positions.
int SwordTypeTime(int nSwordType)
{
    if (nSwordType < 0 || nSwordType >= g_Database.m_vSwordType.Count()) return 0;
    int time = 0;
    for (const cEdSwordPos& pos : g_Database.m_vSwordType[(size_t)nSwordType].m_vPos) {
        time += pos.m_nTime;
        // Capping inside the loop keeps the sum small however many positions follow, and 9999 is
        // also the limit of the dialog's time field. Times of 6000 and 5000 make 11000, which
        // becomes 9999.
        if (time > 9999) time = 9999;
    }
    return time;
}

// Shared ----------------------------------------------------------------------------------------

cShotRecordCmdDlg::cShotRecordCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                     cWindowList* lpWindows)
    : cActionCmdDlg(wTemplate, lpParent, context, lpWindows)
{
}

void cShotRecordCmdDlg::BindCommonShot()
{
    cEdShot& shot = Shot();
    MakeDbNameList(m_vEffectNames, g_Database.m_vEffect, "なし", 0, 2, 0);
    // A palette setting without a list gives null here; the names then stay empty and OnDataChange
    // shuts the item box.
    if (cVector<cEdItem>* lpItems = PaletteListOf<cEdItem>(shot.m_nItemPalette)) MakeNumberedList(m_vItemNames, *lpItems);
    Bind(m_vCheck8, IDC_SHOT_SAME_FACTION, &shot.m_bSameFaction);
    Bind(m_vEdit8u, IDC_SHOT_FACTION, &shot.m_nFaction, (uint8_t)0, (uint8_t)7, IDC_SHOT_FACTION_SPIN);
    Bind(m_vCombo8, IDC_SHOT_SIZE, &shot.m_nSize, &GiantNames, GIANT_MIN);
    Bind(m_vEdit32, IDC_SHOT_POWER, &shot.m_nPower, -999999, 999999, IDC_SHOT_POWER_SPIN);
    Bind(m_vEdit8s, IDC_SHOT_IMPACT, &shot.m_nImpact, (int8_t)-20, (int8_t)20, IDC_SHOT_IMPACT_SPIN);
    Bind(m_vCombo16, IDC_SHOT_EFFECT, &shot.m_nEffect, &m_vEffectNames, 0);
    // The palettes offered depend on what is being edited: a common entry can choose just none or
    // the common palette.
    Bind(m_vCombo8, IDC_SHOT_ITEM_PALETTE, &shot.m_nItemPalette,
         g_nEditTarget == EDIT_COMMON_ENTRY ? &ITEM_PALETTE_OF_COMMON : &ItemPaletteNames, 0);
    Bind(m_vCombo16, IDC_SHOT_ITEM, &shot.m_nItemNo, &m_vItemNames, 1);
    Bind(m_vCheck8, IDC_SHOT_TRANSPARENT, &shot.m_bTransparent);
    Bind(m_vEdit8u, IDC_SHOT_Z, &shot.m_nZ, (uint8_t)0, (uint8_t)7, IDC_SHOT_Z_SPIN);
}

void cShotRecordCmdDlg::OnDataChange()
{
    const cEdShot& shot = Shot();
    EnableBound(*this, IDC_SHOT_FACTION, !shot.m_bSameFaction);
    // Looked up again on each change, since the change may have been to the palette itself.
    cVector<cEdItem>* lpItems = PaletteListOf<cEdItem>(shot.m_nItemPalette);
    EnableBound(*this, IDC_SHOT_ITEM, lpItems != nullptr);
    // Without a palette the old names stay in m_vItemNames, but the box that shows them is already
    // disabled.
    if (!lpItems) return;
    // The names are rebuilt in place and then handed to the combo box again, so that it shows the
    // items of the palette now chosen.
    MakeNumberedList(m_vItemNames, *lpItems);
    SetChoices(FindCtrl(m_vCombo16, IDC_SHOT_ITEM)->m_Ctrl, &m_vItemNames);
}

// Shot ------------------------------------------------------------------------------------------

cShotCmdDlg::cShotCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cShotRecordCmdDlg(wTemplate, lpParent, context, lpWindows),
      m_cFormation{ { IDC_SHOT_FORM_PARAM1, IDC_SHOT_FORM_PARAM2, IDC_SHOT_FORM_PARAM3 },
                    { IDC_SHOT_FORM_LABEL1, IDC_SHOT_FORM_LABEL2, IDC_SHOT_FORM_LABEL3 }, GetShotPatternSlot },
      m_cMoveType{ { IDC_SHOT_MOVE_PARAM1, IDC_SHOT_MOVE_PARAM2, IDC_SHOT_MOVE_PARAM3 },
                   { IDC_SHOT_MOVE_LABEL1, IDC_SHOT_MOVE_LABEL2, IDC_SHOT_MOVE_LABEL3 }, GetShotOrbitSlot }
{
    cEdShot& shot = Shot();
    // These values go to new commands only. Graphic 1 is the lowest number the edit below accepts;
    // an existing command keeps what it stored.
    if (IsNew()) {
        shot.m_nGraphicNo = 1;
        m_cCmd.m_nTime = 1;
        shot.m_nSpeed = 20;
        shot.m_nPower = 1;
        shot.m_bPierceBlock = 1;
        shot.m_nZ = 3;
        m_cCmd.m_nAnime = 1;
        m_cCmd.m_nSound = 1;
        shot.m_nEffect = 1;
    }
    BindTiming();
    Bind(m_vEdit16, IDC_SHOT_GRAPHIC, &shot.m_nGraphicNo, S16(1), S16(SHOT_GRAPHIC_MAX), IDC_SHOT_GRAPHIC_SPIN);
    Bind(m_vButton, IDC_SHOT_GRAPHIC_PICK);
    BindList(m_cgPreview, IDC_SHOT_PREVIEW, 16, 16);
    Bind(m_vEdit8u, IDC_SHOT_COUNT, &shot.m_nCount, (uint8_t)1, (uint8_t)127, IDC_SHOT_COUNT_SPIN);
    Bind(m_vCombo8, IDC_SHOT_FORMATION, &shot.m_nFormation, &ShotPatternNames, 0);
    const WORD formSpins[] = { IDC_SHOT_FORM_PARAM1_SPIN, IDC_SHOT_FORM_PARAM2_SPIN, IDC_SHOT_FORM_PARAM3_SPIN };
    // 0 to 999 is a provisional range. ApplySlots replaces it with the limits of the chosen
    // formation's slot, and the trajectory's parameters further down work the same way.
    for (int i = 0; i < SHOT_SLOT_COUNT; ++i)
        Bind(m_vEdit16, m_cFormation.wEdit[i], &shot.m_nFormParam[i], S16(0), S16(999), formSpins[i]);
    Bind(m_vCombo8, IDC_SHOT_DIRECTION, &shot.m_nDirection, &DirectionNames, 0);
    Bind(m_vCheck8, IDC_SHOT_AIM, &shot.m_bAimTarget);
    Bind(m_vEdit16, IDC_SHOT_ANGLE, &shot.m_nAngle, S16(-7200), S16(7200), IDC_SHOT_ANGLE_SPIN);
    Bind(m_vEdit16, IDC_SHOT_ANGLE_CLONE, &shot.m_nAngleClone, S16(-7200), S16(7200), IDC_SHOT_ANGLE_CLONE_SPIN);
    Bind(m_vCheck8, IDC_SHOT_MIRROR, &shot.m_bMirrorAngle);
    Bind(m_vEdit16, IDC_SHOT_SPREAD, &shot.m_nSpread, S16(0), S16(180), IDC_SHOT_SPREAD_SPIN);
    Bind(m_vCheck8, IDC_SHOT_ANGLE_POS, &shot.m_bAnglePos);
    Bind(m_vEdit8u, IDC_SHOT_CLONES, &shot.m_nCloneCount, (uint8_t)0, (uint8_t)20, IDC_SHOT_CLONES_SPIN);
    Bind(m_vEdit16, IDC_SHOT_OFFSET_X, &shot.m_nOffsetX, S16(-640), S16(640), IDC_SHOT_OFFSET_X_SPIN);
    Bind(m_vEdit16, IDC_SHOT_OFFSET_X_CLONE, &shot.m_nOffsetXClone, S16(-640), S16(640), IDC_SHOT_OFFSET_X_CLONE_SPIN);
    Bind(m_vEdit16, IDC_SHOT_OFFSET_Y, &shot.m_nOffsetY, S16(-640), S16(640), IDC_SHOT_OFFSET_Y_SPIN);
    Bind(m_vEdit16, IDC_SHOT_OFFSET_Y_CLONE, &shot.m_nOffsetYClone, S16(-640), S16(640), IDC_SHOT_OFFSET_Y_CLONE_SPIN);
    Bind(m_vCheck8, IDC_SHOT_FLIP_X, &shot.m_bFlipX);
    Bind(m_vCheck8, IDC_SHOT_FLIP_Y, &shot.m_bFlipY);
    BindCommonShot();
    Bind(m_vCombo8, IDC_SHOT_MOVE_TYPE, &shot.m_nMoveType, &ShotOrbitNames, 0);
    const WORD moveSpins[] = { IDC_SHOT_MOVE_PARAM1_SPIN, IDC_SHOT_MOVE_PARAM2_SPIN, IDC_SHOT_MOVE_PARAM3_SPIN };
    for (int i = 0; i < SHOT_SLOT_COUNT; ++i)
        Bind(m_vEdit16, m_cMoveType.wEdit[i], &shot.m_nMoveParam[i], S16(0), S16(999), moveSpins[i]);
    Bind(m_vCheck8, IDC_SHOT_SCROLL_SYNC, &shot.m_bScrollSync);
    Bind(m_vEdit16, IDC_SHOT_SPEED, &shot.m_nSpeed, S16(-200), S16(200), IDC_SHOT_SPEED_SPIN);
    Bind(m_vEdit16, IDC_SHOT_SPEED_CLONE, &shot.m_nSpeedClone, S16(-200), S16(200), IDC_SHOT_SPEED_CLONE_SPIN);
    Bind(m_vCheck8, IDC_SHOT_USE_ACCEL, &shot.m_bAccel);
    Bind(m_vEdit16, IDC_SHOT_ACCEL, &shot.m_nAccel, S16(-200), S16(200), IDC_SHOT_ACCEL_SPIN);
    Bind(m_vEdit16, IDC_SHOT_ACCEL_CLONE, &shot.m_nAccelClone, S16(-200), S16(200), IDC_SHOT_ACCEL_CLONE_SPIN);
    Bind(m_vCheck8, IDC_SHOT_USE_RANGE, &shot.m_bRange);
    Bind(m_vEdit16, IDC_SHOT_RANGE, &shot.m_nRange, S16(0), S16(64), IDC_SHOT_RANGE_SPIN);
    Bind(m_vEdit16, IDC_SHOT_RANGE_CLONE, &shot.m_nRangeClone, S16(-40), S16(40), IDC_SHOT_RANGE_CLONE_SPIN);
    Bind(m_vCheck8, IDC_SHOT_KEEP_AT_END, &shot.m_bKeepAtEnd);
    Bind(m_vCheck8, IDC_SHOT_USE_LIFE, &shot.m_bLifeTime);
    Bind(m_vEdit16, IDC_SHOT_LIFE, &shot.m_nLifeTime, S16(1), S16(999), IDC_SHOT_LIFE_SPIN);
    Bind(m_vEdit16, IDC_SHOT_LIFE_CLONE, &shot.m_nLifeTimeClone, S16(-99), S16(99), IDC_SHOT_LIFE_CLONE_SPIN);
    Bind(m_vCheck8, IDC_SHOT_PIERCE_BLOCK, &shot.m_bPierceBlock);
    Bind(m_vCheck8, IDC_SHOT_PIERCE_CHARA, &shot.m_bPierceChara);
    Bind(m_vCheck8, IDC_SHOT_VANISH, &shot.m_bVanishByShot);
    Bind(m_vEdit8u, IDC_SHOT_VANISH_VALUE, &shot.m_nVanishValue, (uint8_t)1, (uint8_t)9, IDC_SHOT_VANISH_VALUE_SPIN);
    BindAnimeSound(true);
}

// Brings the slots in line with the stored formation and trajectory. Both slot sets still have
// nLastRow at -1, so this first pass sets captions and ranges and leaves the stored parameters as
// they are.
void cShotCmdDlg::InitControls()
{
    ApplyFormation();
    ApplyMoveType();
}

// Aiming at the target is fixed for the thunder and siege formations (on) and the burst (off);
// only the straight and spread formations place their shots by the angle.
void cShotCmdDlg::ApplyFormation()
{
    // Read from the combo box and not from the record, so the result doesn't depend on whether the
    // choice has been stored yet.
    int formation = FindCtrl(m_vCombo8, IDC_SHOT_FORMATION)->m_Ctrl.GetCurData();
    cCtrlCheck<uint8_t>& aim = FindCtrl(m_vCheck8, IDC_SHOT_AIM)->m_Ctrl;
    bool aimFixed = formation == FORMATION_THUNDER || formation == FORMATION_SIEGE || formation == FORMATION_BURST;
    aim.Enable(!aimFixed);
    // Formations 3 and 5 tick the box, 4 clears it. For the others the user's own choice stays.
    if (aimFixed) aim.SetCheck(formation != FORMATION_BURST);
    // Formation 1 leaves the aim box free but shuts this one; 0 and 2 leave both free.
    EnableBound(*this, IDC_SHOT_ANGLE_POS, formation == FORMATION_STRAIGHT_A || formation == FORMATION_SPREAD);
    // Choosing a different formation in the open dialog overwrites the three parameters with that
    // formation's defaults; choosing the same one again keeps them.
    ApplySlots(*this, m_vEdit16, m_cFormation, formation);
}

void cShotCmdDlg::ApplyMoveType()
{
    ApplySlots(*this, m_vEdit16, m_cMoveType, FindCtrl(m_vCombo8, IDC_SHOT_MOVE_TYPE)->m_Ctrl.GetCurData());
}

void cShotCmdDlg::OnDataChange()
{
    // The base step comes first and handles the faction and item controls; the rest here opens
    // value fields according to their check boxes.
    cShotRecordCmdDlg::OnDataChange();
    const cEdShot& shot = Shot();
    EnableBound(*this, IDC_SHOT_ACCEL, shot.m_bAccel);
    EnableBound(*this, IDC_SHOT_ACCEL_CLONE, shot.m_bAccel);
    for (WORD id : { IDC_SHOT_RANGE, IDC_SHOT_RANGE_CLONE, IDC_SHOT_KEEP_AT_END }) EnableBound(*this, id, shot.m_bRange);
    EnableBound(*this, IDC_SHOT_LIFE, shot.m_bLifeTime);
    EnableBound(*this, IDC_SHOT_LIFE_CLONE, shot.m_bLifeTime);
    EnableBound(*this, IDC_SHOT_VANISH_VALUE, shot.m_bVanishByShot);
    // The handle is tested because InvalidateRect with a null window would redraw every window on
    // the screen. No background erase is asked for, since DrawPreview paints the whole picture
    // itself.
    if (HWND hPreview = m_cgPreview.m_Ctrl.GetHandle()) InvalidateRect(hPreview, nullptr, FALSE);
}

bool cShotCmdDlg::OnOwnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    // Not filtered by notification code, so this can run more than once for one choice. That does
    // no harm to the parameters, as ApplySlots resets them only when the row differs from the last
    // one.
    case IDC_SHOT_FORMATION:
        ApplyFormation();
        return true;
    case IDC_SHOT_MOVE_TYPE:
        ApplyMoveType();
        return true;
    case IDC_SHOT_GRAPHIC_PICK: {
        // Other notifications of the button count as handled and don't open the picker.
        if (HIWORD(wParam) != BN_CLICKED) return true;
        int16_t picked = 0;
        // A cancelled picker changes nothing; the number in the edit stays.
        if (PickGraphic(&picked, PICK_SHOT, this, &FindCtrl(m_vButton, IDC_SHOT_GRAPHIC_PICK)->m_Ctrl)) {
            cCtrlEditVal<int16_t>& graphic = FindCtrl(m_vEdit16, IDC_SHOT_GRAPHIC)->m_Ctrl;
            graphic.SetValue(picked);
            // The edit is changed by code here, so its value is stored into the record by hand
            // before OnDataChange runs, which works from the record and also requests a new
            // preview.
            graphic.CtrlToData();
            OnDataChange();
        }
        return true;
    }
    }
    return cShotRecordCmdDlg::OnOwnCommand(wParam);
}

LRESULT cShotCmdDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For WM_DRAWITEM, wParam is the id of the control to draw. The message is answered with TRUE
    // even before the dialog is initialised, but drawing waits until then.
    if (msg == WM_DRAWITEM && wParam == IDC_SHOT_PREVIEW) {
        if (m_bInitialised) DrawPreview();
        return TRUE;
    }
    return cShotRecordCmdDlg::OnMessage(hWnd, msg, wParam, lParam);
}

// The shot sheet holds 30 pictures of 16 x 16 down each 32-pixel column.
void cShotCmdDlg::DrawPreview()
{
    cCtrlPicture& picture = m_cgPreview.m_Ctrl;
    int n = FindCtrl(m_vEdit16, IDC_SHOT_GRAPHIC)->m_Ctrl.GetValue();
    picture.Surface().Clear(RGB(0, 0, 0));
    // The quotient picks the column and the remainder the row: number 45 is read from x = 32, y =
    // 240, and number 30 starts the second column at x = 32, y = 0.
    picture.Surface().Blt(0, 0, 16, 16, SystemBitmaps[SYSBMP_SHOT].cSurface, (n / 30) * 32, (n % 30) * 16, 0);
    picture.Present();
}

// Sword -----------------------------------------------------------------------------------------

cSwordCmdDlg::cSwordCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cShotRecordCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    cEdShot& shot = Shot();
    // Unlike a new shot, a new sword passes through characters as well as blocks and starts with
    // power 10.
    if (IsNew()) {
        shot.m_bPierceBlock = 1;
        shot.m_bPierceChara = 1;
        shot.m_bVanishByShot = 0;
        shot.m_nPower = 10;
        shot.m_nZ = 3;
        m_cCmd.m_nAnime = 1;
        m_cCmd.m_nSound = 1;
        shot.m_nEffect = 1;
    }
    MakeDbNameList(m_vSwordNames, g_Database.m_vSwordType, nullptr, 0, 2, 0);
    // Time and the parallel box are bound directly instead of through BindTiming. The range
    // matches the cap in SwordTypeTime.
    Bind(m_vEdit16, IDC_CMD_TIME, &m_cCmd.m_nTime, S16(1), S16(9999), IDC_CMD_TIME_SPIN);
    Bind(m_vCheck8, IDC_CMD_PARALLEL, &m_cCmd.m_bParallel);
    // The field that holds the trajectory in a shot holds the sword type here, so its meaning
    // depends on the command.
    Bind(m_vCombo8, IDC_SWORD_TYPE, &shot.m_nMoveType, &m_vSwordNames, 0);
    BindCommonShot();
    BindAnimeSound(true);
}

// Replaces the time with the length of the sword type chosen in the box. The cast loses nothing,
// since SwordTypeTime stops at 9999.
void cSwordCmdDlg::UpdateTime()
{
    FindCtrl(m_vEdit16, IDC_CMD_TIME)->m_Ctrl.SetValue(
        (int16_t)SwordTypeTime(FindCtrl(m_vCombo8, IDC_SWORD_TYPE)->m_Ctrl.GetCurData()));
}

bool cSwordCmdDlg::OnOwnCommand(WPARAM wParam)
{
    // The time is refilled when the type box reports something, so a time typed by hand lasts
    // until then.
    if (LOWORD(wParam) != IDC_SWORD_TYPE) return cShotRecordCmdDlg::OnOwnCommand(wParam);
    UpdateTime();
    return true;
}

// The picker table reaches the two dialogs through these makers.
COMMAND_DLG_MAKER(Shot) { return NewCommandDlg<cShotCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(Sword) { return NewCommandDlg<cSwordCmdDlg>(wTemplate, lpParent, context, lpWindows); }
