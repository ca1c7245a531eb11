// The warp and target command dialogs.
#include "editor/flow/WarpTargetCmdDlgs.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "model/FlowChoices.h"

namespace {
// Edits the warp and target commands by binding controls to the command's movement record or
// numbered parameters. The constructors set defaults for a new command and then bind; OnDataChange
// afterwards reads the bound values and enables just the controls that the current choice uses.
const int WARP_TO_COORDS = 2;           // 目標座標で指定
const int WARP_RELATIVE = 0;            // 相対座標
// The values are row numbers of TargetChoiceNames, which is bound from 0, so both must keep the
// same order.
enum TargetWho { TARGET_PLAYER, TARGET_SELF, TARGET_NEAREST, TARGET_BY_ID };
// Each name is the index of a command parameter, from TG_WHO at 0 to TG_ID at 9. Reordering them
// would make existing commands read the wrong parameters.
enum TargetSlot {
    TG_WHO, TG_FACTION, TG_ALL_FACTIONS, TG_RANGE, TG_NOT_SELF, TG_NOT_INV_HIT, TG_NOT_INV_PASS, TG_NOT_BLOCK,
    TG_USE_ID, TG_ID
};
} // namespace

cWarpCmdDlg::cWarpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cMoveCmdDlg(wTemplate, lpParent, context, lpWindows, false)
{
    cEdMove& move = Move();
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        move.m_nDistance = 2;
        move.m_bFlipX = 0;
    }
    Bind(m_vCombo8, IDC_WARP_TYPE, &move.m_nDirType, &WarpSettingNames, 0);
    Bind(m_vCombo8, IDC_MOVE_DIRECTION, &move.m_nDirection, &DirectionNames, 0);
    Bind(m_vEdit16, IDC_MOVE_DIST, &move.m_nDistance, (int16_t)0, (int16_t)64, IDC_MOVE_DIST_SPIN);
    Bind(m_vEdit16, IDC_MOVE_DIST_CLONE, &move.m_nDistanceClone, (int16_t)-40, (int16_t)40, IDC_MOVE_DIST_CLONE_SPIN);
    Bind(m_vCombo8, IDC_WARP_COORD_TYPE, &move.m_nTargetType, &WarpTargetTypeNames, 0);
    BindTargetRows();
}

void cWarpCmdDlg::OnDataChange()
{
    // Without a chosen type, every control keeps its state.
    if (FindCtrl(m_vCombo8, IDC_WARP_TYPE)->m_Ctrl.GetCurPos() < 0) return;
    const cEdMove& move = Move();
    bool coords = move.m_nDirType == WARP_TO_COORDS;
    for (WORD id : { IDC_MOVE_DIRECTION, IDC_MOVE_DIST, IDC_MOVE_DIST_CLONE }) EnableBound(*this, id, !coords);
    for (WORD id : { IDC_MOVE_TARGET_X, IDC_MOVE_TARGET_XDOT, IDC_MOVE_FLIP_X, IDC_MOVE_TARGET_Y, IDC_MOVE_TARGET_YDOT,
                     IDC_MOVE_FLIP_Y, IDC_WARP_COORD_TYPE })
        EnableBound(*this, id, coords);
    // The flip boxes were just disabled with the other coordinate controls, so there is nothing
    // left to narrow.
    if (!coords) return;
    // Absolute and screen coordinates have no side to mirror.
    bool flippable = move.m_nTargetType == WARP_RELATIVE;
    // Must follow the loop above, which enables the flip boxes for any coordinates. With type 2
    // and a coordinate type other than 0, X and Y stay enabled while both flips are disabled and
    // unchecked.
    for (WORD id : { IDC_MOVE_FLIP_X, IDC_MOVE_FLIP_Y }) {
        EnableBound(*this, id, flippable);
        if (!flippable) FindCtrl(m_vCheck8, id)->m_Ctrl.SetCheck(0);
    }
}

cSetTargetCmdDlg::cSetTargetCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                   cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        Param(TG_NOT_SELF) = 1;
        Param(TG_NOT_INV_PASS) = 1;
    }
    Bind(m_vCombo32, IDC_TARGET_WHO, &Param(TG_WHO), &TargetChoiceNames, 0);
    Bind(m_vEdit32, IDC_TARGET_FACTION, &Param(TG_FACTION), 0, 7, IDC_TARGET_FACTION_SPIN);
    Bind(m_vCheck32, IDC_TARGET_ALL_FACTIONS, &Param(TG_ALL_FACTIONS));
    Bind(m_vCombo32, IDC_TARGET_RANGE, &Param(TG_RANGE), &TargetRangeNames, 0);
    Bind(m_vCheck32, IDC_TARGET_NOT_SELF, &Param(TG_NOT_SELF));
    Bind(m_vCheck32, IDC_TARGET_NOT_INV_HIT, &Param(TG_NOT_INV_HIT));
    Bind(m_vCheck32, IDC_TARGET_NOT_INV_PASS, &Param(TG_NOT_INV_PASS));
    Bind(m_vCheck32, IDC_TARGET_NOT_BLOCK, &Param(TG_NOT_BLOCK));
    Bind(m_vCheck32, IDC_TARGET_USE_ID, &Param(TG_USE_ID));
    Bind(m_vEdit32, IDC_TARGET_ID, &Param(TG_ID), 0, 99, IDC_TARGET_ID_SPIN);
}

// The player and the character itself need no search: every search control goes.
void cSetTargetCmdDlg::OnDataChange()
{
    int who = Param(TG_WHO);
    // Choices 2 and 3 search. For choice 3 with "all factions" clear, the faction edit is enabled
    // but the range is not, since the range belongs to the nearest target alone.
    bool search = who == TARGET_NEAREST || who == TARGET_BY_ID;
    for (WORD id : { IDC_TARGET_ALL_FACTIONS, IDC_TARGET_USE_ID, IDC_TARGET_NOT_SELF, IDC_TARGET_NOT_INV_HIT,
                     IDC_TARGET_NOT_INV_PASS, IDC_TARGET_NOT_BLOCK })
        EnableBound(*this, id, search);
    EnableBound(*this, IDC_TARGET_RANGE, who == TARGET_NEAREST);
    EnableBound(*this, IDC_TARGET_FACTION, search && !Param(TG_ALL_FACTIONS));
    // The id edit needs both a searching choice and its own check box.
    EnableBound(*this, IDC_TARGET_ID, search && Param(TG_USE_ID));
}

COMMAND_DLG_MAKER(Warp) { return NewCommandDlg<cWarpCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(SetTarget) { return NewCommandDlg<cSetTargetCmdDlg>(wTemplate, lpParent, context, lpWindows); }
