// The first page of an entry sheet (block page 137, character page 140, item page 202): besides
// its own controls it holds the palette link (parent palette 1268 and entry 1269), the name, the
// appearance conditions with their combine mode and latch, the copy of the palette list that the
// sheet's pages browse, and the sheet's Apply.
#pragma once
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/EntrySheet.h"

template<class T>
class cEntryFirstPage : public cEntryPage<T> {
public:
    // The name's inherit row and the conditions' inherit row are the page's rows of that number.
    cEntryFirstPage(WORD wTemplate, cEntrySheetBase* lpSheet);

protected:
    using cEntryPage<T>::m_cWork;

    void InitPage() override;
    bool OnPageCommand(WPARAM wParam) override;
    void OnApply() override;
    void OnReset() override             { this->m_lpSheet->RememberPage(); }
    void OnPageDestroyed() override     { EntryTraits<T>::Closed(); }
    void AfterBrowse() override;
    void BuildChoices() override;

    // Distance conditions may be pasted (character pages only).
    virtual bool AcceptsDistancePaste() const { return false; }
    // The palette link changed: "継承しない" clears every inherit flag of the record.
    void OnParentPalette();
    void OnParentEntry()                { this->RefreshInherit(); }
    cCtrlList<cEdCondition>& CondList() { return m_cgCondList.m_Ctrl; }

    cVector<T>           m_vList;           // the palette list copy
    cVector<std::string> m_vParentNames;
    cgList<cEdCondition> m_cgCondList;
    cConditionDlg*       m_lpChooser = nullptr;

private:
    void FillParentNames();
    bool RefusesPaste(WPARAM wParam);
};

// The parent palettes an entry of the edit target may name.
const ChoiceList& ParentPaletteChoices();
