// cSystemSheet: the modeless property sheet "システムの設定" over the made game's system settings
// (the global g_System). Its six pages bind their controls to the sheet's working copy of the
// record; applying the sheet stores every page's controls, gives the record the copy and writes
// data\System.dat, while キャンセル leaves the record as it was.
//
// Pages: 1 general and compatibility, 2 game modes, 3 stock, sound effects, music and bitmap
// format, 4 status window and menus, 5 in-game words, 6 the identifiers and defaults the game
// looks up in System.ini.
#pragma once
#include "core/ui/Dlg.h"
#include "core/ui/PropSheet.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "model/EdSystem.h"
#include <string>

class cDatabaseDrop;
class cStageWndLink;
class cSystemSheet;

// What every page shares: the enable rules run at initialisation, on activation and after every
// value change; the first two pages apply the sheet and tell the stage editor window when the
// sheet goes.
class cSystemPage : public cDlg {
public:
    cSystemPage(WORD wTemplate, cWindow* lpOwner, cSystemSheet* lpSheet);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The database's lists changed under the sheet (a lowered データ数): the choices the page takes
    // from them are taken again, and its controls show the working copy.
    void FollowDatabase();

protected:
    // Takes the choices the page offers from the database's lists.
    virtual void TakeDatabaseChoices()  {}
    virtual void UpdateEnables()        {}
    // The page's own buttons; TRUE when the id was one.
    virtual BOOL OnButton(WORD wId)     { return FALSE; }
    // The first two pages answer the sheet's apply and close notices.
    virtual bool IsLeadPage() const     { return false; }
    void EnableById(WORD wId, int bEnable);
    int  IsChecked(WORD wId) const      { return IsDlgButtonChecked(m_hWnd, wId) == BST_CHECKED; }

    cSystemSheet* m_lpSheet;
    cVector<cgCheck<int32_t>>  m_vCheck;
    cVector<cgCheck<uint8_t>>  m_vFlag;
    cVector<cgEdit>            m_vEdit;
    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgEditVal<uint8_t>> m_vByte;
    cVector<cgCombo<int32_t>>  m_vCombo;
    cVector<cgButton>          m_vButton;
};

// Page 1 "1": title, display and compatibility switches, with the font preview.
class cSystemGeneralPage final : public cSystemPage {
public:
    cSystemGeneralPage(cWindow* lpOwner, cSystemSheet* lpSheet);
    void OnPaint() override;

protected:
    void UpdateEnables() override;
    bool IsLeadPage() const override    { return true; }

private:
    cVector<cgPicture> m_vPreview;
};

// Page 2 "2": lives, rankings and options of the story, challenge and free modes and the test play.
class cSystemModePage final : public cSystemPage {
public:
    cSystemModePage(cWindow* lpOwner, cSystemSheet* lpSheet);

protected:
    void UpdateEnables() override;
    bool IsLeadPage() const override    { return true; }
};

// Page 3 "3": the stock, the system sound effects with file choice and preview, the four music
// slots with preview, and the bitmap format.
class cSystemSoundPage final : public cSystemPage {
public:
    cSystemSoundPage(cWindow* lpOwner, cSystemSheet* lpSheet);

protected:
    void TakeDatabaseChoices() override;
    void UpdateEnables() override;
    BOOL OnButton(WORD wId) override;

private:
    cVector<std::string> m_vBgmChoices;
};

// Page 4 "4": the status window items and the title, world map and option menus.
class cSystemMenuPage final : public cSystemPage {
public:
    cSystemMenuPage(cWindow* lpOwner, cSystemSheet* lpSheet);

protected:
    void UpdateEnables() override;
};

// Page 5 "5": the 28 in-game words.
class cSystemTermPage final : public cSystemPage {
public:
    cSystemTermPage(cWindow* lpOwner, cSystemSheet* lpSheet);
};

// Page 6 "6": the System.ini identifiers with a number or a text default, chosen per entry from
// the record when the page is made.
class cSystemIniPage final : public cSystemPage {
public:
    cSystemIniPage(cWindow* lpOwner, cSystemSheet* lpSheet);
};

class cSystemSheet final : public cPropSheet {
public:
    cSystemSheet(cStageWndLink* lpStageWnd, cWindow* lpOwner);
    ~cSystemSheet() override;
    // Makes the six pages and the sheet window; false when the window could not be made.
    bool Open();
    // Every made page stores its controls into the working copy, which becomes the record, and the
    // record is written.
    bool Apply();
    // The sheet is going: the music preview stops and the stage editor window is told, once.
    void OnClosing();
    // The copy of the record that the pages edit.
    cEdSystem& Work()                   { return m_Work; }
    // A lowered データ数 saved, or put in place by a finish made while the editor runs: what the
    // working copy names follows, as the record's does.
    void FollowDrop(const cDatabaseDrop& drop);

private:
    cStageWndLink* m_lpStageWnd;
    cEdSystem    m_Work;
    cSystemPage* m_lpPages[6] = {};
    bool         m_bClosed = false;
};

// The sheet as the stage editor window opens it (by its name in the editor's window table).
void RegisterSystemSettingsSheet();
cSystemSheet* OpenSystemSheet();
