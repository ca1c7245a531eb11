// The effect, picture, screen colour and background command dialogs.
#include "editor/flow/EffectCmdDlgs.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "model/FlowChoices.h"
#include "model/ProjectGlobals.h"

namespace {

// Lets the user edit the commands for effects, pictures, screen colour and background. Each
// constructor puts defaults into a new command and then binds the controls to the command's
// parameter slots. The OnDataChange methods switch controls on and off to match the choices made,
// and the CheckBeforeOk methods turn the pause box into the command's parallel flag. Slot numbers
// are part of the command's data, and CommandText.cpp reads many of them as plain numbers, so
// reordering an enum changes the meaning of existing commands.
enum EffectSlot { EFF_EFFECT, EFF_POSITION, EFF_X, EFF_Y, EFF_DX, EFF_DY, EFF_SCALE, EFF_PAUSE };
// PIC_POSITION to PIC_DY must stay consecutive, as BindPositionRows reaches them by offset from
// the first. PictureTime reads PIC_DURATION as 8 and PIC_TIME as 9.
enum PictureSlot {
    PIC_PICTURE, PIC_POSITION, PIC_X, PIC_Y, PIC_DX, PIC_DY, PIC_FRONT, PIC_SCALE, PIC_DURATION, PIC_TIME, PIC_PAUSE,
    PIC_FOLLOW, PIC_USE_ID, PIC_ID
};
// ScreenColorTime reads time, flash and count as parameters 5, 6 and 7.
enum ColorSlot { COL_RED, COL_GREEN, COL_BLUE, COL_STRENGTH, COL_RESTORE, COL_TIME, COL_FLASH, COL_FLASH_COUNT };
// The values are the row numbers of the duration combo, and match modes 0, 1 and 2 of ShownTime in
// the command summary.
enum Duration { UNTIL_KEY, UNTIL_STAGE_END, BY_TIME };
// Rows of the display position combo; these two take block coordinates.
const int POSITION_SCREEN = 3, POSITION_STAGE = 4;

// Every command here runs at once beside the next ones unless told otherwise.
void SetNewTiming(cEdCommand& command)
{
    command.m_nTime = 0;
    command.m_bParallel = 1;
}

// The display position and coordinate rows of the effect and the picture: the block coordinates
// only for screen and stage coordinates.
void EnablePositionRows(cDlg& dlg, bool bShown, int nPosition)
{
    for (WORD id : { IDC_EFF_POSITION, IDC_EFF_DX, IDC_EFF_DY, IDC_EFF_SCALE }) EnableBound(dlg, id, bShown);
    bool coords = bShown && (nPosition == POSITION_SCREEN || nPosition == POSITION_STAGE);
    // For a visible item whose position is outside 0 to 4, the X and Y boxes keep their current
    // state.
    if (!bShown || (nPosition >= 0 && nPosition <= POSITION_STAGE)) {
        EnableBound(dlg, IDC_EFF_X, coords);
        EnableBound(dlg, IDC_EFF_Y, coords);
    }
}

// The position rows bound to their slots: the position, X, Y and the two offsets from lpFirst on,
// and the scale.
void BindPositionRows(cDlg& dlg, cVector<cgCombo<int32_t>>& combos, cVector<cgEditVal<int32_t>>& edits,
                      int32_t* lpFirst, int32_t* lpScale)
{
    // lpFirst must head five consecutive slots: position, X, Y and the two offsets. The controls
    // keep these addresses, so the parameters must not move while the dialog is open.
    dlg.Bind(combos, IDC_EFF_POSITION, lpFirst, &DisplayPositionNames, 0);
    dlg.Bind(edits, IDC_EFF_X, lpFirst + 1, 0, 511, IDC_EFF_X_SPIN);
    dlg.Bind(edits, IDC_EFF_Y, lpFirst + 2, 0, 511, IDC_EFF_Y_SPIN);
    dlg.Bind(edits, IDC_EFF_DX, lpFirst + 3, -999, 999, IDC_EFF_DX_SPIN);
    dlg.Bind(edits, IDC_EFF_DY, lpFirst + 4, -999, 999, IDC_EFF_DY_SPIN);
    // The scale comes by its own pointer because it does not follow the offsets in the picture's
    // slots.
    dlg.Bind(edits, IDC_EFF_SCALE, lpScale, 1, 1000, IDC_EFF_SCALE_SPIN);
}

} // namespace

cRunEffectCmdDlg::cRunEffectCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                   cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    // Defaults are written before the binding, and an existing command keeps its values. Scale
    // needs one because 0 is outside its range of 1 to 1000.
    if (IsNew()) {
        SetNewTiming(m_cCmd);
        Param(EFF_EFFECT) = 1;
        Param(EFF_SCALE) = 100;
    }
    // Entry 0 of the list is the erase text, so slot value 0 clears the effect. The combo is given
    // the address of m_vNames, which is therefore a member and not a local.
    MakeDbNameList(m_vNames, g_Database.m_vEffect, "エフェクトの消去", 0, 3, 0);
    Bind(m_vCombo32, IDC_EFF_EFFECT, &Param(EFF_EFFECT), &m_vNames, 0);
    BindPositionRows(*this, m_vCombo32, m_vEdit32, &Param(EFF_POSITION), &Param(EFF_SCALE));
    Bind(m_vCheck32, IDC_EFF_PAUSE, &Param(EFF_PAUSE));
}

void cRunEffectCmdDlg::OnDataChange()
{
    // Erasing needs no position, scale or pause, so those rows are switched off.
    bool shown = Param(EFF_EFFECT) != 0;
    EnablePositionRows(*this, shown, Param(EFF_POSITION));
    EnableBound(*this, IDC_EFF_PAUSE, shown);
}

bool cRunEffectCmdDlg::CheckBeforeOk()
{
    // A command that pauses the flow must not run beside the next ones, so the pause box sets the
    // opposite of the parallel flag.
    m_cCmd.m_bParallel = Param(EFF_PAUSE) ? 0 : 1;
    return true;
}

// Slots 0, 1 and 2 hold the effect, the play mode and the loop flag, the same positions
// EntryEffect reads for the summary.
cRunCharaEffectCmdDlg::cRunCharaEffectCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                             cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        SetNewTiming(m_cCmd);
        Param(0) = 1;
    }
    MakeDbNameList(m_vNames, g_Database.m_vCharaEffect, "なし", 0, 3, 0);
    Bind(m_vCombo32, IDC_CEFF_EFFECT, &Param(0), &m_vNames, 0);
    Bind(m_vCombo32, IDC_EFF_RUN_TYPE, &Param(1), &PlayModeNames, 0);
    Bind(m_vCheck32, IDC_EFF_LOOP, &Param(2));
}

// Uses the same three slots as the character effect, with the screen effect list and its own
// combo.
cRunScrEffectCmdDlg::cRunScrEffectCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                         cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        SetNewTiming(m_cCmd);
        Param(0) = 1;
    }
    MakeDbNameList(m_vNames, g_Database.m_vScrEffect, "なし", 0, 3, 0);
    Bind(m_vCombo32, IDC_SEFF_EFFECT, &Param(0), &m_vNames, 0);
    Bind(m_vCombo32, IDC_EFF_RUN_TYPE, &Param(1), &PlayModeNames, 0);
    Bind(m_vCheck32, IDC_EFF_LOOP, &Param(2));
}

cShowPictureCmdDlg::cShowPictureCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                       cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    // Scale and time get defaults because their edit ranges start at 1; a new picture also starts
    // with the front box ticked.
    if (IsNew()) {
        SetNewTiming(m_cCmd);
        Param(PIC_PICTURE) = 1;
        Param(PIC_FRONT) = 1;
        Param(PIC_SCALE) = 100;
        Param(PIC_TIME) = 10;
    }
    MakeDbNameList(m_vNames, g_Database.m_vPicture, "ピクチャーの消去(ID非設定なら全消去)", 0, 3, 0);
    Bind(m_vCombo32, IDC_PIC_PICTURE, &Param(PIC_PICTURE), &m_vNames, 0);
    BindPositionRows(*this, m_vCombo32, m_vEdit32, &Param(PIC_POSITION), &Param(PIC_SCALE));
    Bind(m_vCheck32, IDC_PIC_FRONT, &Param(PIC_FRONT));
    Bind(m_vCombo32, IDC_PIC_DURATION, &Param(PIC_DURATION), &PictureDurationNames, 0);
    Bind(m_vEdit32, IDC_CMD_TIME, &Param(PIC_TIME), 1, 9999, IDC_CMD_TIME_SPIN);
    Bind(m_vCheck32, IDC_EFF_PAUSE, &Param(PIC_PAUSE));
    Bind(m_vCheck32, IDC_PIC_FOLLOW, &Param(PIC_FOLLOW));
    Bind(m_vCheck32, IDC_PIC_USE_ID, &Param(PIC_USE_ID));
    Bind(m_vEdit32, IDC_PIC_ID, &Param(PIC_ID), 0, 999, IDC_PIC_ID_SPIN);
}

// Shown until the key: always pauses; until the stage ends: never.
void cShowPictureCmdDlg::OnDataChange()
{
    bool shown = Param(PIC_PICTURE) != 0;
    EnablePositionRows(*this, shown, Param(PIC_POSITION));
    EnableBound(*this, IDC_PIC_FRONT, shown);
    EnableBound(*this, IDC_PIC_DURATION, shown);
    if (shown) {
        int duration = Param(PIC_DURATION);
        cCtrl& pause = FindCtrl(m_vCheck32, IDC_EFF_PAUSE)->m_Ctrl;
        EnableBound(*this, IDC_PIC_FOLLOW, duration != UNTIL_KEY);
        // The time box matters for a timed picture alone, and the pause box is a free choice just
        // there; the other two durations fix it below.
        EnableBound(*this, IDC_CMD_TIME, duration == BY_TIME);
        EnableBound(*this, IDC_EFF_PAUSE, duration == BY_TIME);
        // The box is disabled for these durations, so its tick is set here to agree with the
        // duration.
        if (duration == UNTIL_KEY) pause.SetCheck(1);
        else if (duration == UNTIL_STAGE_END) pause.SetCheck(0);
    } else {
        for (WORD id : { IDC_PIC_FOLLOW, IDC_CMD_TIME, IDC_EFF_PAUSE }) EnableBound(*this, id, 0);
    }
    // Outside the branch because an ID also applies to erasing, where it picks the picture to
    // remove; without one, all are erased.
    EnableBound(*this, IDC_PIC_ID, Param(PIC_USE_ID) != 0);
}

bool cShowPictureCmdDlg::CheckBeforeOk()
{
    // As in the effect dialog, a pausing picture is stored as not parallel.
    m_cCmd.m_bParallel = Param(PIC_PAUSE) ? 0 : 1;
    return true;
}

cScreenColorCmdDlg::cScreenColorCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                       cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) SetNewTiming(m_cCmd);
    Bind(m_vSlider, IDC_COLOR_RED, &Param(COL_RED), 0, 255, 30, 1, IDC_COLOR_RED_VALUE);
    Bind(m_vSlider, IDC_COLOR_GREEN, &Param(COL_GREEN), 0, 255, 30, 1, IDC_COLOR_GREEN_VALUE);
    Bind(m_vSlider, IDC_COLOR_BLUE, &Param(COL_BLUE), 0, 255, 30, 1, IDC_COLOR_BLUE_VALUE);
    Bind(m_vSlider, IDC_COLOR_STRENGTH, &Param(COL_STRENGTH), 0, 100, 10, 1, IDC_COLOR_STRENGTH_VALUE);
    Bind(m_vCheck32, IDC_COLOR_RESTORE, &Param(COL_RESTORE));
    Bind(m_vEdit32, IDC_CMD_TIME, &Param(COL_TIME), 0, 999, IDC_CMD_TIME_SPIN);
    Bind(m_vCheck32, IDC_COLOR_FLASH, &Param(COL_FLASH));
    // The count starts at 1 and is multiplied by the time in the summary.
    Bind(m_vEdit32, IDC_COLOR_FLASH_COUNT, &Param(COL_FLASH_COUNT), 1, 99, IDC_COLOR_FLASH_COUNT_SPIN);
    BindList(m_cgPreview, IDC_COLOR_PREVIEW, 32, 32);
}

// Back to the normal colour needs no colour and no flash.
void cScreenColorCmdDlg::OnDataChange()
{
    bool restore = Param(COL_RESTORE) != 0;
    for (WORD id : { IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE, IDC_COLOR_STRENGTH })
        EnableCtrl(m_vSlider, id, !restore);
    EnableBound(*this, IDC_COLOR_FLASH, !restore);
    // Clears the tick as well as disabling the box, so a restore does not keep a flash chosen
    // earlier.
    if (restore) FindCtrl(m_vCheck32, IDC_COLOR_FLASH)->m_Ctrl.SetCheck(0);
    // Reads the box itself, since the line above may just have changed it.
    bool flash = !restore && FindCtrl(m_vCheck32, IDC_COLOR_FLASH)->m_Ctrl.GetCheck() == BST_CHECKED;
    EnableBound(*this, IDC_COLOR_FLASH_COUNT, flash);
}

// The preview follows the thumbs as they move (the strength is not shown).
LRESULT cScreenColorCmdDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For WM_DRAWITEM, wParam is the control's id. Until initialisation is complete nothing is
    // drawn, but the message still counts as handled.
    if (msg == WM_DRAWITEM && wParam == IDC_COLOR_PREVIEW) {
        if (m_bInitialised) DrawPreview();
        return TRUE;
    }
    LRESULT result = cCommandDlg::OnMessage(hWnd, msg, wParam, lParam);
    // Runs after the base class has handled the scroll. Invalidating makes Windows ask for the
    // preview again through WM_DRAWITEM; FALSE skips erasing the background, which the fill covers
    // anyway.
    if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && m_cgPreview.m_Ctrl.GetHandle())
        InvalidateRect(m_cgPreview.m_Ctrl.GetHandle(), nullptr, FALSE);
    return result;
}

void cScreenColorCmdDlg::DrawPreview()
{
    cCtrlPicture& picture = m_cgPreview.m_Ctrl;
    // Takes the colour from the slider thumbs and not from the slots, so the preview is right
    // while a thumb is being dragged.
    picture.Surface().Clear(RGB(FindCtrl(m_vSlider, IDC_COLOR_RED)->m_Ctrl.GetPos(),
                                FindCtrl(m_vSlider, IDC_COLOR_GREEN)->m_Ctrl.GetPos(),
                                FindCtrl(m_vSlider, IDC_COLOR_BLUE)->m_Ctrl.GetPos()));
    picture.Present();
}

cChangeBgCmdDlg::cChangeBgCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                 cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    // Layers count from 1 to 8, so a new command must start at 1 instead of 0.
    if (IsNew()) {
        SetNewTiming(m_cCmd);
        Param(0) = 1;
    }
    Bind(m_vEdit32, IDC_BG_LAYER, &Param(0), 1, 8, IDC_BG_LAYER_SPIN);
    Bind(m_vCombo32, IDC_BG_ACTION, &Param(1), &VisibilityNames, 0);
}

// The macro repeats the signature declared in CommandDlgMakers.h, so these definitions match the
// pointers stored in CommandPickTable.
COMMAND_DLG_MAKER(RunEffect) { return NewCommandDlg<cRunEffectCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(RunCharaEffect)
{
    return NewCommandDlg<cRunCharaEffectCmdDlg>(wTemplate, lpParent, context, lpWindows);
}
COMMAND_DLG_MAKER(RunScrEffect)
{
    return NewCommandDlg<cRunScrEffectCmdDlg>(wTemplate, lpParent, context, lpWindows);
}
COMMAND_DLG_MAKER(ShowPicture) { return NewCommandDlg<cShowPictureCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(ScreenColor) { return NewCommandDlg<cScreenColorCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(ChangeBg) { return NewCommandDlg<cChangeBgCmdDlg>(wTemplate, lpParent, context, lpWindows); }
