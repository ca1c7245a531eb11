// The page protocol of the entry sheets. A sheet edits one block, character or item record (a
// palette entry, a placed object or a project default, as g_nEditTarget says); each page edits
// its own working copy of the record, hands it to the other pages when the user leaves it, and
// only the first page writes the record back when the sheet applies. Every parameter group of a
// page has an inherit box "継承→": checked, the group takes the parent entry's values and its
// controls are disabled.
//
// A page class binds its controls to its working copy in its constructor, names its inherit rows
// (BindInherit) and its change handlers (AddHandler), and adds what the protocol's hooks leave
// to it: the rows that depend on other fields (UpdateRows), its previews (DrawPreviews) and its
// own commands (OnPageCommand).
#pragma once
#include "core/ui/PropSheet.h"
#include "editor/shared/StageEdit.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/PaletteIds.h"
#include <algorithm>
#include <cstdint>

class cEntryPageBase;

// One change handler of a page: the control's kind and id, and the page's reaction.
struct cCtrlHandler {
    int  nKind;
    WORD wId;
    void (cEntryPageBase::*lpHandler)();

    // The command is this control's change: a click of a button or check box, EN_CHANGE of an
    // edit, a selection change of a combo box or list box.
    bool Match(WPARAM wParam) const;
};

// An inherit box and the controls its group disables (ended by 0).
struct cInheritRow {
    WORD wBox;
    WORD wCtrls[7];
};

// The sheet: its pages in tab order (owned), its title and the page it opens on.
class cEntrySheetBase : public cPropSheet {
public:
    cEntrySheetBase(cWindow* lpOwner, const char* lpTitle, int32_t* lpRememberedPage);
    ~cEntrySheetBase() override;

    // Builds the sheet window over the pages added by the derived constructor and shows the page
    // shown last; FALSE when the window could not be made.
    BOOL Open();
    // Hands the working copy of page nFrom to every other page.
    virtual void SyncPages(int nFrom) = 0;
    // The page shown now is remembered for the next sheet of this kind.
    void RememberPage();
    cEntryPageBase* Page(int nIndex)    { return (cEntryPageBase*)GetPageObject(nIndex); }
    cEntryPageBase* CurrentPage();
    bool OpenedBy(const cWindow* lpWindow) const { return m_lpOwner == lpWindow; }

private:
    const char* m_lpTitle;
    int32_t*    m_lpRememberedPage;
};

class cEntryPageBase : public cDlg {
public:
    cEntryPageBase(WORD wTemplate, cEntrySheetBase* lpSheet, int nIndex);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Draws the previews again at once.
    void OnPaint() override;

    int  Index() const                  { return m_nIndex; }
    // Stores the controls into the working copy and hands it to the other pages.
    void LeavePage();

protected:
    // Constructor steps: the inherit boxes bound to consecutive flags, and the change handlers.
    void BindInherit(const cInheritRow* lpRows, int nRows, uint8_t* lpFirstFlag);
    template<class P>
    void AddHandler(int nKind, WORD wId, void (P::*lpHandler)())
    {
        m_vHandlers.push_back({ nKind, wId, static_cast<void (cEntryPageBase::*)()>(lpHandler) });
    }

    // Enables a bound control (a value edit with its up-down) or any other item of the page.
    void EnableId(WORD wId, int bEnable)    { EnableBound(*this, wId, bEnable); }
    bool IsIdEnabled(WORD wId);
    void ShowId(WORD wId, int bShow);
    bool IsBoxChecked(int nRow);
    // A group is enabled exactly while its box is clear.
    void EnableInheritGroup(int nRow);
    void EnableInheritGroups();
    void EnableInheritBoxes(int bEnable);
    // Runs every handler of a control other than a push button, in table order, but the one of
    // wExcept.
    void RunChangeHandlers(WORD wExcept = 0);
    // The working copy shown in every control (quietly: nothing half shown is stored back).
    void ShowData();
    // A record taken anew is shown within the ranges its value edits were bound with: the ranges
    // that the handlers narrowed for the record shown before would clamp its values.
    void RememberRanges();
    void RestoreRanges();
    // Runs a refresh of the controls in which the controls' own change notices are not handled.
    template<class Fn>
    void Quietly(Fn fn)
    {
        int bInCommand = m_bInCommand;
        m_bInCommand = 1;
        fn();
        m_bInCommand = bInCommand;
    }
    // "No.%d" with the edited palette index.
    void ShowEntryNumber();
    // The working copy was taken from another record: the choice lists that follow it are
    // built again (and refilled while the window exists).
    virtual void BuildChoices()         {}
    // The working copy was taken from another record: what the page needs to show it is added.
    virtual void CompleteWork()         {}
    bool IsPaletteTarget() const;
    bool IsShown() const                { return m_hWnd && m_bInitialised; }

    // The protocol's hooks.
    // OnInitDialog, once the controls are attached and before they show the working copy.
    virtual void InitPage()             {}
    virtual void RefreshInherit() = 0;
    virtual void Browse(int nDelta) = 0;
    virtual void UpdateRows()           {}
    // The page's own commands, before its handlers; true ends the command there (a refused paste).
    virtual bool OnPageCommand(WPARAM wParam) { return false; }
    virtual void OnInheritClicked(int nRow);
    virtual void OnSetActive();
    // What the page does after a list of it acted on a key or menu command.
    virtual void AfterListCommand(WPARAM wParam) {}
    virtual void OnApply()              {}
    virtual void OnReset()              {}
    virtual void OnPageDestroyed()      {}

    void OnBrowsePrev()                 { Browse(-1); }
    void OnBrowseNext()                 { Browse(1); }

    // The graphic and mark rows that the block page, character page 2 and item page 1 share:
    // graphic kind 1254, number 1036, frame (or offset) 1038 and its "一覧" 1446, mark 1260, mark
    // cell 11040 and its "一覧" 1445. The number's and frame's ranges follow the kind; the frame and
    // "一覧" are enabled by it while the kind is the entry's own.
    void OnGraphicKind(bool bOffset);
    void OnSymbolKind();
    void OnPickGraphic();
    void OnPickSymbol();
    void OnPreviewValue()               { RedrawPreviews(); }

    // Previews are owner-drawn items: they are drawn when the system asks for them. The note
    // beside them (IDC_CELL_NOTE, on the pages with a graphic row) is set at once.
    void RedrawPreviews();
    virtual void DrawPreview(WORD wId)  {}
    // What the graphic the controls show cannot show (ExclusiveCellNote); empty when it shows.
    virtual std::string CellNote()      { return std::string(); }

    cEntrySheetBase*          m_lpSheet;
    int                       m_nIndex;
    const cInheritRow*        m_lpRows = nullptr;
    int                       m_nRows = 0;
    cVector<cCtrlHandler>     m_vHandlers;
    // The page's controls by kind (the inherit boxes apart, in row order).
    cVector<cgCheck<uint8_t>>    m_vInherit;
    cVector<cgButton>            m_vButton;
    cVector<cgStatic>            m_vStatic;
    cVector<cgEdit>              m_vText;
    cVector<cgCheck<uint8_t>>    m_vCheck;
    cVector<cgCombo<uint8_t>>    m_vCombo8;
    cVector<cgCombo<int16_t>>    m_vCombo16;
    cVector<cgEditVal<uint8_t>>  m_vEditU8;
    cVector<cgEditVal<int8_t>>   m_vEditS8;
    cVector<cgEditVal<int16_t>>  m_vEditS16;
    cVector<cgEditVal<int32_t>>  m_vEditS32;
    cgPicture                    m_cgPreview, m_cgPreview2;

private:
    template<class Fn>
    void ForEachValueEdit(Fn fn);
    cVector<std::pair<int32_t, int32_t>> m_vBoundRanges;
};

// Records a paste put into a page's list (nCount from nFirst) come from another opening, stage or
// project: they are checked as a file's records are when read, their palette references included.
template<class T>
void CheckPasted(cVector<T>& records, int nFirst, int nCount)
{
    for (int i = std::max(nFirst, 0); i < nFirst + nCount && i < records.Count(); ++i) CheckRecord(records[(size_t)i], true);
}

// The stage palette, the common palette and the edited record of each kind, with the kind's
// layer, sheet page memory and closed notice.
template<class T> struct EntryTraits;

// A page over a working copy of record type T.
template<class T>
class cEntryPage : public cEntryPageBase {
public:
    cEntryPage(WORD wTemplate, cEntrySheetBase* lpSheet, int nIndex, cVector<T>* lpList)
        : cEntryPageBase(wTemplate, lpSheet, nIndex), m_lpList(lpList)
    {
        if (const T* lpEdited = EntryTraits<T>::Edited()) m_cWork = *lpEdited;
    }

    T& Work()                           { return m_cWork; }
    // The palette list copy that browsing and Apply work on (null for placed objects and defaults).
    cVector<T>* ListCopy()              { return m_lpList; }

    // Takes a record as the working copy.
    void Load(const T* lpRecord)
    {
        if (!lpRecord) return;
        if (lpRecord != &m_cWork) m_cWork = *lpRecord;
        CompleteWork();
        BuildChoices();
    }

protected:
    void RefreshInherit() override
    {
        CtrlsToData();
        m_cWork.ApplyInherit();
        ShowData();
    }

    // Stores the working copy into the list copy, moves to the previous or next entry (1 .. n-1,
    // wrapping) and shows it.
    void Browse(int nDelta) override
    {
        if (!m_lpList || m_lpList->Count() <= 1) return;
        CtrlsToData();
        int& index = StageEdit.m_nSelIndex;
        m_lpList->At(index) = m_cWork;
        int last = m_lpList->Count() - 1;
        index += nDelta;
        if (index < 1) index = last;
        if (index > last) index = 1;
        T*& lpEdited = EntryTraits<T>::Edited();
        lpEdited = &m_lpList->At(index);
        Load(lpEdited);
        RestoreRanges();
        ShowData();
        ShowEntryNumber();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        AfterBrowse();
    }
    // What a page does after it browsed: its handlers and rows again.
    virtual void AfterBrowse()
    {
        RunChangeHandlers();
        UpdateRows();
    }

    T           m_cWork;
    cVector<T>* m_lpList;
};
