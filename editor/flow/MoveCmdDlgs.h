// The wait and the seven movement commands: ウエイト, 直線移動, 地上折り返し移動, 円移動, 突撃移動,
// 誘導移動, 画面外回避移動 and 移動の無効化. The movement dialogs edit the command's movement record;
// most are made of the same blocks (time, speed and distance; inertia; the animation instead of
// the movement's), told once in cMoveCmdDlg.
#pragma once
#include "editor/flow/CommandDlg.h"

// Distance over speed of a movement given by speed and distance, in dots per (tenth of a dot per
// frame); 0 when the speed is 0. The unit is 0 for half blocks of 16 dots, 1 for dots.
double MoveRatio(int16_t nDistance, int16_t nSpeed, int nUnit);
// The game needs the ratio at least 0.1 away from 0.
bool IsMoveRatioValid(double ratio);

class cWaitCmdDlg final : public cCommandDlg {
public:
    cWaitCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};

class cDisableMoveCmdDlg final : public cCommandDlg {
public:
    cDisableMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};

// A movement dialog: the timing block, and the blocks it asks for.
class cMoveCmdDlg : public cCommandDlg {
protected:
    // With the timing block (a new command runs 1 tenth), or without (the warp).
    cMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows,
                bool bTiming = true);

    // Time, speed and distance, with the ratio shown while both speed and distance are given.
    void BindSpeedBlock();
    void BindInertia();
    // The animation chosen instead of the movement's.
    void BindOtherAnime();
    // Target X and Y rows (blocks, dots, the flip boxes), the angle with its clone factor and
    // mirror box, and the axis and facing boxes (横 is 1396 in the line move, else 1146).
    void BindTargetRows();
    void BindAngle();
    void BindAxisBoxes(WORD wNoMoveXId);

    void OnDataChange() override;
    // Speed and distance given: the ratio must be valid.
    bool CheckBeforeOk() override;

    cVector<std::string> m_vAnimeNames;
    bool                 m_bSpeedBlock = false;
    bool                 m_bInertia = false;
    bool                 m_bOtherAnime = false;
};

// 地上折り返し移動, 突撃移動, 誘導移動 and 画面外回避移動 differ only in what they bind.
class cGroundTurnMoveCmdDlg final : public cMoveCmdDlg {
public:
    cGroundTurnMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};

class cRushMoveCmdDlg final : public cMoveCmdDlg {
public:
    cRushMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};

class cHomingMoveCmdDlg final : public cMoveCmdDlg {
public:
    cHomingMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};

class cAvoidOffscreenMoveCmdDlg final : public cMoveCmdDlg {
public:
    cAvoidOffscreenMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                              cWindowList* lpWindows);
};

class cLineMoveCmdDlg final : public cMoveCmdDlg {
public:
    cLineMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
};

class cCircleMoveCmdDlg final : public cMoveCmdDlg {
public:
    cCircleMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
    bool CheckBeforeOk() override       { return true; }
};
