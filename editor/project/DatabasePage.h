// The pages of the database window. Every page edits a working copy of one list of the project's
// database through a record list (its first shown record, count limits, the append set of keys)
// and an edit buffer that its other controls are bound to; the window's apply copies the working
// lists back. What all pages share is here: the name, the count button, New and Clear, and for
// the pages with a file the path, its file picker and the name that follows the file name.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "editor/project/DatabaseIds.h"
#include "model/DatabaseRefs.h"
#include "model/EdDatabase.h"
#include <algorithm>
#include <string>

class cDatabaseRefFinder;
class cDatabaseWnd;

// The file picker of a path edit: initial folder, title, filter (pairs ended by an empty text)
// and default extension.
struct PathPicker {
    const char* lpFolder;
    const char* lpTitle;
    const char* lpFilter;
    const char* lpExtension;
};

class cDatabasePage : public cDlg {
public:
    cDatabasePage(WORD wTemplate, cWindow* lpOwner, cDatabaseWnd* lpSheet, WORD wListId, const PathPicker* lpPicker,
                  WORD wNameSourceId);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The working list into the project's database (a page never shown copies nothing).
    virtual void ApplyToDatabase() = 0;
    // Once per idle pass while the page is current (the animation samples, the colour swatch).
    virtual void DrawPage(int nStep)    {}
    virtual cCtrlListBase& RecordList() = 0;
    // The references that the page's working records make to the database (the animations'
    // samples) into the finder.
    virtual void FindDatabaseRefs(cDatabaseRefFinder& finder) {}
    // Those references, the record shown and the records its list holds to paste, once a lowered
    // データ数 is saved: what the page stores next names what the files now name.
    virtual void MapDatabaseRefs(const cDatabaseRefMap& map) {}
    // A lowered データ数 the project's files now hold: the working records past the page's list's
    // new end are dropped as its lowered count drops them, and what the page names follows.
    virtual void FollowDrop(const cDatabaseDrop& drop) = 0;

protected:
    // The page's own commands; false ends the command cycle at once (nothing stored).
    virtual bool OnPageCommand(WORD wId, WORD wCode) { return true; }
    // After the list's own commands (selection change, keys, popup menu).
    virtual void AfterListCommand(WPARAM wParam) {}
    // The refresh step of every command cycle of an initialised page.
    virtual void RefreshPage()          { SyncNameFromFile(); }
    // The last step of every command cycle of an initialised page, once the record is stored.
    virtual void AfterCommand()         {}
    // The record of the current row into the buffer, and the controls shown again.
    virtual void LoadCurrent();
    virtual void SetBufferName(const std::string& name) = 0;
    // The most records the page's list holds (データ数 offers up to it).
    virtual int  MaxCount() const = 0;
    // データ数 about to become count: true when no record the project uses is dropped, or the
    // author agreed to drop them.
    virtual bool ConfirmCount(int count) = 0;

    // The records end and after of the list are to be dropped: true when nothing the project
    // uses is among them, or the author agreed (cDatabaseWnd::ConfirmDrop).
    bool ConfirmDrop(DatabaseList list, int end);
    // The name follows the file name of the path edit while "ファイル名と同じ" is checked.
    void SyncNameFromFile();
    // The file picker of a path edit; false when the chosen file cannot be named relative to the
    // project folder (the choice is dropped).
    bool PickPath(WORD wEditId, std::string& path, const PathPicker& picker);
    void EnableById(WORD wId, int bEnable);
    int  IsChecked(WORD wId) const      { return IsDlgButtonChecked(m_hWnd, wId) == BST_CHECKED; }
    int  IsReady() const                { return m_bReady; }

    cDatabaseWnd*               m_lpSheet;
    WORD                        m_wListId;
    const PathPicker*           m_lpPicker;
    WORD                        m_wNameSourceId;   // the path edit the name follows (0: none)
    int                         m_bReady = 0;
    cVector<cgEdit>             m_vEdit;
    cVector<cgCheck<int32_t>>   m_vCheck;
    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgCombo<int32_t>>   m_vCombo;
    cVector<cgButton>           m_vButton;
};

// A page over one list of records of type T (with m_strName): the working list is copied from
// the database when the page is built, which first fills the list up to its least count.
template<class T>
class cRecordPage : public cDatabasePage {
public:
    using RowTextFn = typename cCtrlList<T>::RowTextFn;
    cRecordPage(WORD wTemplate, cWindow* lpOwner, cDatabaseWnd* lpSheet, WORD wListId, cVector<T>* lpSource,
                const PathPicker* lpPicker, WORD wNameSourceId)
        : cDatabasePage(wTemplate, lpOwner, lpSheet, wListId, lpPicker, wNameSourceId), m_lpSource(lpSource)
    {
        size_t least = wListId == IDC_DB_LIST_ANIME_SET || wListId == IDC_DB_LIST_SWORD_TYPE ? 1 : 2;
        while (m_lpSource->size() < least) m_lpSource->push_back(T());
        m_vWorking.Assign(*m_lpSource);
        int first = least == 1 ? 0 : 1;
        BindList(m_cgList, wListId, nullptr, &m_vWorking, &m_Buffer, 1, &NameRow, 1, 1,
                 wListId == IDC_DB_LIST_SWORD_TYPE ? 99 : 999, first, 1, 0);
        Bind(m_vEdit, IDC_DB_NAME, &m_Buffer.m_strName, 12, 1);
    }
    void ApplyToDatabase() override
    {
        if (m_hWnd) m_lpSource->Assign(m_vWorking);
    }
    cCtrlListBase& RecordList() override { return m_cgList.m_Ctrl; }
    void FollowDrop(const cDatabaseDrop& drop) override
    {
        int end = drop.End(DatabaseListOf<T>::value);
        if (end >= 0 && end < m_vWorking.Count()) {
            const auto& param = m_cgList.m_Param.cList;
            // A page never shown edits nothing: it takes the list as the database holds it now.
            if (m_hWnd) m_cgList.m_Ctrl.SetCount(std::max(end - param.nFirstShown, param.nMinCount));
            else m_vWorking.Assign(*m_lpSource);
        }
        MapDatabaseRefs(drop);
        if (m_hWnd) DataToCtrls();
    }
    cVector<T>& Working()               { return m_vWorking; }
    T& Buffer()                         { return m_Buffer; }

protected:
    void SetBufferName(const std::string& name) override { m_Buffer.m_strName = name; }
    int MaxCount() const override       { return m_cgList.m_Param.cList.nMaxCount; }
    bool ConfirmCount(int count) override
    {
        int end = count + m_cgList.m_Param.cList.nFirstShown;
        return end >= m_vWorking.Count() || ConfirmDrop(DatabaseListOf<T>::value, end);
    }
    static void NameRow(std::string& text, int, T* lpRecord) { text = lpRecord->m_strName; }

    cVector<T>* m_lpSource;
    cVector<T>  m_vWorking;
    T           m_Buffer;
    cgList<T>   m_cgList;
};
