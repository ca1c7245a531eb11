// The kinds whose dialogs are still to come: their makers give no dialog and the picker shows
// their buttons disabled. A kind leaves this list when its dialog's file defines its maker.
#include "editor/flow/CommandDlgMakers.h"

#define PENDING_KINDS(X) \
    X(Wait) \
    X(LineMove) \
    X(GroundTurnMove) \
    X(CircleMove) \
    X(RushMove) \
    X(HomingMove) \
    X(AvoidOffscreenMove) \
    X(DisableMove) \
    X(Turn) \
    X(Jump) \
    X(Shot) \
    X(Sword) \
    X(SummonBlock) \
    X(SummonChara) \
    X(SummonItem) \
    X(FlowOp) \
    X(StageClear) \
    X(GameWait) \
    X(Message) \
    X(Warp) \
    X(SetTarget) \
    X(StatusOp) \
    X(StatusOp2) \
    X(GetItem) \
    X(ChangeGraphic) \
    X(ChangeAnimeSet) \
    X(RunAnime) \
    X(RunEffect) \
    X(RunCharaEffect) \
    X(RunScrEffect) \
    X(ShowPicture) \
    X(ScreenColor) \
    X(ChangeBg) \
    X(SoundEffect) \
    X(PlayBgm)

#define DEFINE_PENDING(name) \
    COMMAND_DLG_MAKER(name) { return nullptr; }
PENDING_KINDS(DEFINE_PENDING)

bool IsPendingCmdDlg(CommandDlgMaker lpMake)
{
#define LIST_PENDING(name) Make##name##CmdDlg,
    const CommandDlgMaker pending[] = { PENDING_KINDS(LIST_PENDING) nullptr };
    for (CommandDlgMaker lpPending : pending)
        if (lpPending == lpMake) return true;
    return false;
}
