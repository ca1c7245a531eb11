// The animation and sound of an action command.
#include "editor/flow/ActionCmdDlg.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "model/ProjectGlobals.h"

// Binds an action command's animation and sound choices to the dialog's copy of the command, and
// plays a sound as soon as another one is selected.
cActionCmdDlg::cActionCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
}

void cActionCmdDlg::BindAnimeSound(bool bMuteBox)
{
    MakeDbNameList(m_vAnimeNames, g_Database.m_vAnime, "なし", 0, 2, 0);
    MakeDbNameList(m_vSoundNames, g_Database.m_vSound, "なし", 0, 2, 0);
    Bind(m_vCombo16, IDC_CMD_ANIME, &m_cCmd.m_nAnime, &m_vAnimeNames, 0);
    Bind(m_vCombo16, IDC_CMD_SOUND, &m_cCmd.m_nSound, &m_vSoundNames, 0);
    if (bMuteBox) Bind(m_vCheck8, IDC_CMD_MUTE, &m_cCmd.m_bMuteOffScreen);
}

bool cActionCmdDlg::OnOwnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_CMD_SOUND || HIWORD(wParam) != CBN_SELCHANGE) return false;
    // PreviewSound reads the combo itself and not m_cCmd.m_nSound, so what is heard is the entry
    // just selected.
    PreviewSound(m_hWnd, m_vCombo16, IDC_CMD_SOUND);
    return true;
}
