// The sound effect "効果音の再生" and the music "BGMの再生"; both let the author listen to the choice.
#pragma once
#include "editor/flow/CommandDlg.h"

class cPlaySoundCmdDlg final : public cCommandDlg {
public:
    cPlaySoundCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    // A sound chosen plays at once.
    bool OnOwnCommand(WPARAM wParam) override;

private:
    cVector<std::string> m_vNames;
};

class cPlayBgmCmdDlg final : public cCommandDlg {
public:
    cPlayBgmCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
    // The music stops however the dialog ends (OK, cancel or the close box), also music that
    // another window started.
    ~cPlayBgmCmdDlg() override;

protected:
    // 再生 plays the chosen piece, always looping.
    bool OnOwnCommand(WPARAM wParam) override;

private:
    cVector<std::string> m_vNames;
};
