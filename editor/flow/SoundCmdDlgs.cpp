// The sound and music command dialogs.
#include "editor/flow/SoundCmdDlgs.h"
#include "editor/shared/AppState.h"
#include "editor/shared/SoundPreview.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "model/ProjectGlobals.h"

// Two dialogs edit a sound or music command in place. Each constructor gives a new command its
// starting values, builds a name list from the database and binds the controls to the command's
// own slots. Later control messages reach OnOwnCommand, where a newly chosen sound or a press of
// the play button starts a preview.
cPlaySoundCmdDlg::cPlaySoundCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                   cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        Param(0) = 1;
    }
    MakeDbNameList(m_vNames, g_Database.m_vSound, nullptr, 1, 3, 0);
    Bind(m_vCombo32, IDC_CMD_SOUND, &Param(0), &m_vNames, 1);
    Bind(m_vCheck8, IDC_CMD_MUTE, &m_cCmd.m_bMuteOffScreen);
}

bool cPlaySoundCmdDlg::OnOwnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_CMD_SOUND || HIWORD(wParam) != CBN_SELCHANGE) return false;
    PreviewSound(m_hWnd, m_vCombo32, IDC_CMD_SOUND);
    return true;
}

cPlayBgmCmdDlg::cPlayBgmCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                               cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        Param(0) = 1;
    }
    // The text names choice 0, which stops the music, so this combo starts at 0 where the sound
    // combo starts at 1.
    MakeDbNameList(m_vNames, g_Database.m_vBgm, "BGMの停止", 0, 3, 0);
    Bind(m_vCombo32, IDC_BGM_MUSIC, &Param(0), &m_vNames, 0);
    Bind(m_vCheck32, IDC_BGM_LOOP, &Param(1));
    Bind(m_vButton, IDC_BGM_PLAY);
}

cPlayBgmCmdDlg::~cPlayBgmCmdDlg() { g_BgmManager.Stop(); }

bool cPlayBgmCmdDlg::OnOwnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_BGM_PLAY) return false;
    if (HIWORD(wParam) != BN_CLICKED) return true;
    int music = FindCtrl(m_vCombo32, IDC_BGM_MUSIC)->m_Ctrl.GetCurData();
    // Choice 0 has no piece to play, and the upper bound keeps the index inside the list: with a
    // count of 5, only 1 to 4 play. The click still counts as handled.
    if (music < 1 || music >= g_Database.m_vBgm.Count()) return true;
    PreviewMusicFile(m_hWnd, g_Database.m_vBgm[(size_t)music].m_strPath);
    return true;
}

COMMAND_DLG_MAKER(SoundEffect) { return NewCommandDlg<cPlaySoundCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(PlayBgm) { return NewCommandDlg<cPlayBgmCmdDlg>(wTemplate, lpParent, context, lpWindows); }
