// The base of the command dialogs whose command runs an animation and plays a sound effect with
// it (direction change, jump, shot, sword and the summons): the two choices, the box that keeps
// the sound quiet while the user is off screen, and the sound played as soon as it is chosen.
#pragma once
#include "editor/flow/CommandDlg.h"

class cActionCmdDlg : public cCommandDlg {
protected:
    cActionCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

    // The animation and sound combos, and the off-screen box when asked.
    void BindAnimeSound(bool bMuteBox);
    // A sound chosen plays at once.
    bool OnOwnCommand(WPARAM wParam) override;

    cVector<std::string> m_vAnimeNames;
    cVector<std::string> m_vSoundNames;
};
