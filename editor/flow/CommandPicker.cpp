// The command pickers and the table of the character command kinds' buttons and dialogs.
#include "editor/flow/CommandPicker.h"
#include "editor/flow/CommandDlgIds.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"

// Turns a pressed button, or the kind of an existing command, into the dialog that edits the
// command. Both routes meet in OnCommand, which writes set and kind into the command, lets
// RunKindDlg make, run and delete the dialog, and ends the picker with its result. The constructor
// binds the buttons in kind order and OnInitDialog names or hides them from the same rows, so a
// row's index must be its kind. Rows without a template hold a null maker and have to be skipped
// before lpMake is called.
const cCommandPickRow CommandPickTable[COMMAND_PICK_ROWS] = {
    { 0, 0, nullptr },
    { 1267, IDD_CMD_WAIT, MakeWaitCmdDlg },
    { 1268, IDD_CMD_LINE_MOVE, MakeLineMoveCmdDlg },
    { 1269, IDD_CMD_GROUND_TURN, MakeGroundTurnMoveCmdDlg },
    { 1270, IDD_CMD_CIRCLE_MOVE, MakeCircleMoveCmdDlg },
    { 1271, IDD_CMD_RUSH_MOVE, MakeRushMoveCmdDlg },
    { 1272, IDD_CMD_HOMING_MOVE, MakeHomingMoveCmdDlg },
    { 1273, IDD_CMD_AVOID_MOVE, MakeAvoidOffscreenMoveCmdDlg },
    { 1274, IDD_CMD_DISABLE_MOVE, MakeDisableMoveCmdDlg },
    { 1275, IDD_CMD_TURN, MakeTurnCmdDlg },
    { 1276, IDD_CMD_JUMP, MakeJumpCmdDlg },
    { 1277, IDD_CMD_SHOT, MakeShotCmdDlg },
    { 1278, IDD_CMD_SWORD, MakeSwordCmdDlg },
    { 1279, IDD_CMD_SUMMON_BLOCK, MakeSummonBlockCmdDlg },
    { 1280, IDD_CMD_SUMMON_CHARA, MakeSummonCharaCmdDlg },
    { 1281, IDD_CMD_SUMMON_ITEM, MakeSummonItemCmdDlg },
    { 1282, IDD_CMD_FLOW_OP, MakeFlowOpCmdDlg },
    { 1283, IDD_CMD_STAGE_CLEAR, MakeStageClearCmdDlg },
    { 1284, IDD_CMD_GAME_WAIT, MakeGameWaitCmdDlg },
    { 1285, IDD_CMD_MESSAGE, MakeMessageCmdDlg },
    { 1286, IDD_CMD_WARP, MakeWarpCmdDlg },
    { 1287, IDD_CMD_SET_TARGET, MakeSetTargetCmdDlg },
    { 1288, IDD_CMD_STATUS_OP, MakeStatusOpCmdDlg },
    { 1289, IDD_CMD_STATUS_OP2, MakeStatusOp2CmdDlg },
    { 1290, IDD_CMD_GET_ITEM, MakeGetItemCmdDlg },
    { 1291, IDD_CMD_GRAPHIC, MakeChangeGraphicCmdDlg },
    { 1292, IDD_CMD_ANIME_SET, MakeChangeAnimeSetCmdDlg },
    { 1293, IDD_CMD_RUN_ANIME, MakeRunAnimeCmdDlg },
    { 1294, IDD_CMD_EFFECT, MakeRunEffectCmdDlg },
    { 1295, IDD_CMD_CHARA_EFFECT, MakeRunCharaEffectCmdDlg },
    { 1296, IDD_CMD_SCR_EFFECT, MakeRunScrEffectCmdDlg },
    { 1297, IDD_CMD_PICTURE, MakeShowPictureCmdDlg },
    { 1298, IDD_CMD_SCREEN_COLOR, MakeScreenColorCmdDlg },
    { 1300, IDD_CMD_BACKGROUND, MakeChangeBgCmdDlg },
    { 1301, IDD_CMD_SOUND, MakeSoundEffectCmdDlg },
    { 1302, IDD_CMD_BGM, MakePlayBgmCmdDlg },
    { 1303, IDD_CMD_RUN_CODE, MakeRunCodeCmdDlg },
    { 1304, 0, nullptr }, { 1305, 0, nullptr }, { 1306, 0, nullptr }, { 1307, 0, nullptr }, { 1308, 0, nullptr },
    { 1309, 0, nullptr }, { 1310, 0, nullptr }, { 1311, 0, nullptr }, { 1312, 0, nullptr },
};

cCommandPickerBase::cCommandPickerBase(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind,
                                       cCommandEditCtx* lpContext, cWindowList* lpWindows,
                                       cCtrlListBase* lpOwnerList, int nItemMode, int nSet,
                                       const cCommandPickRow* lpRows)
    : cDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerList, nItemMode), m_cContext(*lpContext), m_nSet(nSet),
      m_lpRows(lpRows)
{
    // A context that names no owner list takes the list that opened the picker; one already set is
    // kept.
    if (!m_cContext.m_lpOwnerList) m_cContext.m_lpOwnerList = lpOwnerList;
    // Binds a button for hidden kinds too, so that group kind - 1 belongs to kind. The ids come
    // from the rows because they have a gap: kind 32 uses 1298, kind 33 uses 1300.
    for (int kind = 1; kind < COMMAND_PICK_ROWS; ++kind) Bind(m_vKind, m_lpRows[kind].wButton);
}

void cCommandPickerBase::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    for (int kind = 1; kind < COMMAND_PICK_ROWS; ++kind) {
        cCtrlButton& button = m_vKind.At(kind - 1).m_Ctrl;
        // The caption is the command's name from the table of this picker's set, so the template's
        // own button text does not matter.
        if (m_lpRows[kind].wTemplate) button.SetText(GetCommandRow(m_nSet, kind).lpName);
        else button.Show(0);
    }
    DataToCtrls();
    // An existing command goes straight to the dialog of its kind; the picker never shows. A kind
    // read from a file that has no row leaves the buttons to choose from.
    int kind = m_cContext.m_lpCommand->m_nKind;
    // The range test comes before the row is read, since a kind from a file may lie outside the
    // table. SendMessageA returns after OnCommand has handled the message, so the kind's dialog
    // has already run and End has been called when the next line is reached.
    if (!m_cContext.m_bNew && m_cContext.m_lpCommand->m_nSet == m_nSet && kind > 0 && kind < COMMAND_PICK_ROWS &&
        m_lpRows[kind].wTemplate)
        SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(m_lpRows[kind].wButton, BN_CLICKED), 0);
    m_bInitialised = 1;
}

void cCommandPickerBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    // Lets through button clicks, including the one OnInitDialog sends; other notifications stop
    // here.
    if (HIWORD(wParam) != BN_CLICKED) return;
    for (int kind = 1; kind < COMMAND_PICK_ROWS; ++kind) {
        const cCommandPickRow& row = m_lpRows[kind];
        // Skipping rows without a template also keeps their null maker from being called.
        if (!row.wTemplate || row.wButton != LOWORD(wParam)) continue;
        // Before the dialog is made: it sizes the parameters by the set's row of the kind.
        cEdCommand& command = *m_cContext.m_lpCommand;
        command.m_nSet = (uint8_t)m_nSet;
        command.m_nKind = (uint8_t)kind;
        // The kind's dialog runs to its end inside the argument, so the picker stays open as its
        // parent until the result is known.
        End(RunKindDlg(row));
        return;
    }
}

// Virtual, so a derived picker can run the dialog in another way. The picker itself is the parent
// window and m_cContext carries the command being edited.
int cCommandPickerBase::RunKindDlg(const cCommandPickRow& row)
{
    cCommandDlg* lpDlg = row.lpMake(row.wTemplate, this, m_cContext, m_lpWindowList);
    // A maker that ran out of memory gives 0, which the caller sees as a cancel.
    if (!lpDlg) return 0;
    int result = (int)lpDlg->DoModal(0);
    SafeDelete(lpDlg);
    return result;
}

cCommandPicker::cCommandPicker(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cCommandEditCtx* lpContext,
                               cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode)
    : cCommandPickerBase(wTemplate, lpParent, dwHostKind, lpContext, lpWindows, lpOwnerList, nItemMode,
                         COMMAND_SET_CHARA, CommandPickTable)
{
}

// The flow page's lists are drawn again after every message the picker handles.
LRESULT cCommandPicker::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cCommandPickerBase::OnMessage(hWnd, msg, wParam, lParam);
    // A result of zero, or a picker without a parent object, leaves the lists as they are.
    if (result && m_lpParentClass) m_lpParentClass->RedrawList();
    return result;
}

int EditCommandRow(cCtrlList<cEdCommand>& list, cCommandPicker*& lpSlot, bool bNew)
{
    // EditListRow does the work common to record lists; the lambda wraps the row's command in the
    // context the picker expects. The context points at the command in the list, so the command
    // must stay in place while the picker is open.
    return EditListRow(list, lpSlot, IDD_COMMAND_PICKER, bNew, [](cEdCommand& command, bool bNewCommand) {
        cCommandEditCtx context;
        context.m_lpCommand = &command;
        context.m_bNew = bNewCommand;
        return context;
    });
}
