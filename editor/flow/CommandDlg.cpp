// The command dialogs' base: the copy of the command they edit, its write-back on OK and the
// bindings they share.
#include "editor/flow/CommandDlg.h"
#include "editor/flow/FlowIds.h"
#include "model/CommandTable.h"

cCommandDlg::cCommandDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cRecordDlg(wTemplate, lpParent, 1, lpWindows, context.m_lpOwnerList, 1), m_cContext(context)
{
    // The list is sized before the user confirms anything, so a cancelled dialog leaves a command
    // read with a wrong count at its kind's count.
    cEdCommand& command = *m_cContext.m_lpCommand;
    command.m_vParam.resize(GetCommandRow(command.m_nSet, command.m_nKind).nParams);
    m_cCmd = command;
    // A new command gets fresh records; one read from a file may have come without its record.
    if (m_cCmd.NeedsMove() && (IsNew() || !m_cCmd.m_spMove)) m_cCmd.NewMove();
    if (m_cCmd.NeedsShot() && (IsNew() || !m_cCmd.m_spShot)) m_cCmd.NewShot();
}

cEdMove& cCommandDlg::Move()
{
    if (!m_cCmd.m_spMove) m_cCmd.NewMove();
    return *m_cCmd.m_spMove;
}

cEdShot& cCommandDlg::Shot()
{
    if (!m_cCmd.m_spShot) m_cCmd.NewShot();
    return *m_cCmd.m_spShot;
}

void cCommandDlg::BindTiming()
{
    Bind(m_vEdit16, IDC_CMD_TIME, &m_cCmd.m_nTime, (int16_t)1, (int16_t)9999, IDC_CMD_TIME_SPIN);
    Bind(m_vEdit16, IDC_CMD_TIME_CLONE, &m_cCmd.m_nTimeClone, (int16_t)-500, (int16_t)500, IDC_CMD_TIME_CLONE_SPIN);
    Bind(m_vCheck8, IDC_CMD_PARALLEL, &m_cCmd.m_bParallel);
}
