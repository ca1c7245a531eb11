// The makers of the command dialogs, one per dialog, each defined in the file of its dialog:
// Make<Name> returns NewCommandDlg<c<Name>CmdDlg>(...), null only when memory ran out.
#pragma once
#include "editor/flow/CommandDlg.h"

// Gives the command dialogs one factory signature, so a picker can keep the makers in a table and
// open a dialog without knowing its class. The macro below declares a maker here and also heads
// its definition in the dialog's source file, which keeps the two signatures the same. A picker
// passes its row's template, itself as parent, the edit context and the window list, then runs the
// dialog it gets back and deletes it.
typedef cCommandDlg* (*CommandDlgMaker)(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                        cWindowList* lpWindows);

// Pastes the name between Make and CmdDlg, so COMMAND_DLG_MAKER(Wait) gives MakeWaitCmdDlg. It
// ends without a semicolon, so a body can follow it in a definition.
#define COMMAND_DLG_MAKER(name) \
    cCommandDlg* Make##name##CmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, \
                                    cWindowList* lpWindows)

COMMAND_DLG_MAKER(Wait);                    // 1
COMMAND_DLG_MAKER(LineMove);                // 2
COMMAND_DLG_MAKER(GroundTurnMove);          // 3
COMMAND_DLG_MAKER(CircleMove);              // 4
COMMAND_DLG_MAKER(RushMove);                // 5
COMMAND_DLG_MAKER(HomingMove);              // 6
COMMAND_DLG_MAKER(AvoidOffscreenMove);      // 7
COMMAND_DLG_MAKER(DisableMove);             // 8
COMMAND_DLG_MAKER(Turn);                    // 9
COMMAND_DLG_MAKER(Jump);                    // 10
COMMAND_DLG_MAKER(Shot);                    // 11
COMMAND_DLG_MAKER(Sword);                   // 12
COMMAND_DLG_MAKER(SummonBlock);             // 13
COMMAND_DLG_MAKER(SummonChara);             // 14
COMMAND_DLG_MAKER(SummonItem);              // 15
COMMAND_DLG_MAKER(FlowOp);                  // 16
COMMAND_DLG_MAKER(StageClear);              // 17
COMMAND_DLG_MAKER(GameWait);                // 18
COMMAND_DLG_MAKER(Message);                 // 19
COMMAND_DLG_MAKER(Warp);                    // 20
COMMAND_DLG_MAKER(SetTarget);               // 21
COMMAND_DLG_MAKER(StatusOp);                // 22
COMMAND_DLG_MAKER(StatusOp2);               // 23
COMMAND_DLG_MAKER(GetItem);                 // 24
COMMAND_DLG_MAKER(ChangeGraphic);           // 25
COMMAND_DLG_MAKER(ChangeAnimeSet);          // 26
COMMAND_DLG_MAKER(RunAnime);                // 27
COMMAND_DLG_MAKER(RunEffect);               // 28
COMMAND_DLG_MAKER(RunCharaEffect);          // 29
COMMAND_DLG_MAKER(RunScrEffect);            // 30
COMMAND_DLG_MAKER(ShowPicture);             // 31
COMMAND_DLG_MAKER(ScreenColor);             // 32
COMMAND_DLG_MAKER(ChangeBg);                // 33
COMMAND_DLG_MAKER(SoundEffect);             // 34
COMMAND_DLG_MAKER(PlayBgm);                 // 35
COMMAND_DLG_MAKER(RunCode);                 // 36
// Numbered among the item effects, not the character kinds above, so CommandPickTable has no row
// for it.
COMMAND_DLG_MAKER(ChangeFlow);              // item effect 1
