// cDatabaseWnd: the modeless property sheet "データベース" over the ten lists of the project's
// database, one page per list in this order: basic animation sets, animations, character
// bitmaps, sword types, effects, character effects, screen effects, pictures, sound effects and
// music. Each page edits a working copy of its list; applying copies the working lists back
// and writes the ten database files; closing without applying drops the copies.
#pragma once
#include "core/ui/PropSheet.h"
#include "model/EdDatabase.h"

class cDatabaseDrop;

class cDatabasePage;
class cStageWndLink;
class cWindow;

const int DATABASE_PAGE_COUNT = 10;

class cDatabaseWnd final : public cPropSheet {
public:
    cDatabaseWnd(cStageWndLink* lpStageWnd, cWindow* lpOwner);
    ~cDatabaseWnd() override;
    // Makes the ten pages and the sheet window; false when the window could not be made.
    bool Open();
    // Every page whose window exists copies its working list into the database (the pass runs
    // twice, as the character bitmaps are rebuilt from the copied list), then the files are
    // written; a file that cannot be written is named in an error box.
    bool Apply();
    // The list's records end and after are to be dropped (データ数 lowered): when the pages' working
    // records, the editor's documents or the project's stage files name one, the author is asked,
    // with each reference and what it becomes. True to drop them.
    bool ConfirmDrop(DatabaseList list, int end, HWND hOwner);
    // A lowered データ数 saved, or put in place by a finish made while the editor runs: each page's
    // working list follows it (cDatabasePage::FollowDrop).
    void FollowDrop(const cDatabaseDrop& drop);
    // The sheet is going: the music preview stops and the stage editor window is told, once.
    void OnClosing();
    bool IsLeadPage(const cDatabasePage* lpPage) const { return lpPage == m_lpPages[0]; }
    // The current page's drawing of one idle pass; nonzero while an animation page is current.
    void DrawPage(int nStep);
    int  IsAnimating();
    cDatabasePage* Page(int nIndex)     { return m_lpPages[nIndex]; }

private:
    bool SaveDrop(const cDatabaseDrop& drop);

    cStageWndLink* m_lpStageWnd;
    cDatabasePage* m_lpPages[DATABASE_PAGE_COUNT] = {};
    bool           m_bClosed = false;
};

// The window as the stage editor window opens it (by its name in the editor's window table).
void RegisterDatabaseWindow();
cDatabaseWnd* OpenDatabaseWindow();
