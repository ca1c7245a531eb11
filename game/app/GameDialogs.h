// The game's two dialogs, built on the shared dialog base: the name entry (template 102),
// where the player types the name a result enters the rankings under, and the start-up dialog
// (template 103), which chooses the renderer and can remember the choice in Boot.dat.
#pragma once
#include "core/ui/Dlg.h"
#include "game/app/SystemIni.h"

enum GameDialogId { IDD_NAME_ENTRY = 102, IDD_BOOT = 103 };
enum NameDialogItem { IDC_NAME_BITMAP = 1075, IDC_NAME_EDIT = 1003, IDC_NAME_OK = 1000 };
enum BootDialogItem { IDC_BOOT_START = 1000, IDC_BOOT_CANCEL = 1001, IDC_BOOT_D3D = 1002, IDC_BOOT_DDRAW = 1003,
                      IDC_BOOT_NO_DIALOG = 1004 };
const int NAME_MAX_CHARS = 3;

class cNameDialog final : public cDlg {
public:
    // lpName: the name the edit shows and, with OK, receives (none: the dialog binds nothing).
    // The dialog opens at (240, 220) of the main window's client area (of the screen when the
    // display is full screen), with the mouse cursor over it.
    cNameDialog(cWindow* lpParent, std::string* lpName, int bWindowed);

    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

private:
    cVector<cgEdit> m_vEdit;            // zero or one
};

class cBootDialog final : public cDlg {
public:
    // The dialog edits the record; "ゲーム開始" stores the choice and saves Boot.dat.
    cBootDialog(cWindow* lpParent, cBootData* lpData, const char* lpTitle);

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

private:
    cBootData*                m_lpData;
    std::string               m_strTitle;
    cVector<cgRadio<int32_t>> m_vRadio;
    cVector<cgCheck<int32_t>> m_vCheck;
};

// The start-up dialog when Boot.dat does not say to skip it: false when the player cancelled.
// The Direct3D setting becomes the choice (1 Direct3D, 0 DirectDraw).
bool RunBootDialog(cWindow* lpParent, cSystemIni& ini, const char* lpTitle);
