// The group info window "キャラのグループ情報" (dialog 271): a display of the 60 character groups,
// one plain check box each, checked while a character placed on the stage belongs to the group.
// It forwards the stage window's keys (space, and the commands of its accelerator table) there.
#pragma once
#include "core/ui/Dlg.h"
#include <cstdint>

const int GROUP_COUNT = 60;

class cGroupInfoWnd final : public cDlg {
public:
    // Placed where it was last, else 8 pixels right of the stage window and 80 above it.
    cGroupInfoWnd(cWindow* lpStageWnd);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override             { ShowGroups(); }

    // The boxes checked by the groups of the stage's placed characters.
    void ShowGroups();

private:
    cWindow*                  m_lpStageWnd;
    int32_t                   m_bUsed[GROUP_COUNT] = {};
    cVector<cgCheck<int32_t>> m_vBox;
};

// The box of a group.
WORD GroupBoxId(int nGroup);

// Enters the window into the editor's table of windows (opened with the character palettes).
void RegisterGroupInfoWindow();
