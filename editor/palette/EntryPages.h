// The pages of the three entry sheets: the block page (137), the character's basic, graphics and
// ability pages (140, 200, 143) and the item's two pages (202, 203).
#pragma once
#include "editor/controls/NameList.h"
#include "editor/controls/NumberText.h"
#include "editor/palette/EntryFirstPage.h"
#include "model/EntryChoices.h"

class cBlockPage final : public cEntryFirstPage<cEdBlock> {
public:
    explicit cBlockPage(cEntrySheetBase* lpSheet);

protected:
    void BuildChoices() override;
    void AfterBrowse() override;
    void DrawPreview(WORD wId) override;
    std::string CellNote() override;

private:
    cEdBlock Shown();                   // the record as the controls show it
    void OnGraphicKindChange()          { OnGraphicKind(false); }
    void OnAction();
    void OnItemPalette();
    void FillItemNames();

    int                  m_nLastAction = -1;     // the action last shown; -1 forgets it
    cVector<std::string> m_vItemNames;
    cVector<uint8_t>     m_vIgnoreSideValues;
};

class cCharaPage1 final : public cEntryFirstPage<cEdChara> {
public:
    explicit cCharaPage1(cEntrySheetBase* lpSheet);

protected:
    void InitPage() override;
    void UpdateRows() override;
    bool AcceptsDistancePaste() const override { return true; }
    void DrawPreview(WORD wId) override;

private:
    void OnControl();
};

// The pages of a record that only the first page links to a parent: their inherit boxes are
// available while the record has a parent palette.
template<class T>
class cEntryLaterPage : public cEntryPage<T> {
public:
    using cEntryPage<T>::cEntryPage;

protected:
    void UpdateRows() override          { this->EnableInheritBoxes(this->m_cWork.m_nParentPalette != PALETTE_NONE); }
};

class cCharaPage2 final : public cEntryLaterPage<cEdChara> {
public:
    cCharaPage2(cEntrySheetBase* lpSheet, cVector<cEdChara>* lpList);

protected:
    void UpdateRows() override;
    void BuildChoices() override;
    void DrawPreview(WORD wId) override;
    std::string CellNote() override;

private:
    cEdChara Shown();                   // the record as the controls show it
    void OnGraphicKindChange()          { OnGraphicKind(true); }
    void OnSight();
    bool IsComputer() const             { return m_cWork.m_nControl == 1; }

    cVector<std::string> m_vAnimeSets, m_vCharaEffects;
};

class cCharaPage3 final : public cEntryLaterPage<cEdChara> {
public:
    cCharaPage3(cEntrySheetBase* lpSheet, cVector<cEdChara>* lpList);

protected:
    void UpdateRows() override;
    void BuildChoices() override;
    void DrawPreview(WORD wId) override;

private:
    void OnActRange();
    void OnGroupFlag();

    cVector<std::string> m_vEffects;
};

// The fourth tab of the character sheet while the flow editors give no flow page: it carries
// the character's flows along unchanged.
class cFlowPagePending final : public cEntryLaterPage<cEdChara> {
public:
    cFlowPagePending(cEntrySheetBase* lpSheet, cVector<cEdChara>* lpList)
        : cEntryLaterPage<cEdChara>(IDD_FLOW_PAGE_PENDING, lpSheet, 3, lpList)
    {
    }
};

class cItemPage1 final : public cEntryFirstPage<cEdItem> {
public:
    explicit cItemPage1(cEntrySheetBase* lpSheet);

protected:
    void DrawPreview(WORD wId) override;
    std::string CellNote() override;

private:
    cEdItem Shown();                    // the record as the controls show it
    void OnGraphicKindChange()          { OnGraphicKind(false); }
};

class cItemPage2 final : public cEntryLaterPage<cEdItem> {
public:
    cItemPage2(cEntrySheetBase* lpSheet, cVector<cEdItem>* lpList);

protected:
    void InitPage() override;
    void BuildChoices() override;
    bool OnPageCommand(WPARAM wParam) override;
    void AfterListCommand(WPARAM wParam) override;
    void AfterBrowse() override;
    void DrawPreview(WORD wId) override;

private:
    cCtrlList<cEdCommand>& Effects()    { return m_cgEffects.m_Ctrl; }
    void EditEffect(bool bNew);
    void PlaySound();

    cVector<std::string>  m_vSounds;
    cgList<cEdCommand>    m_cgEffects;
    int                   m_nCountBeforePaste = 0;
};

// The choices of a database list: "%s %s", each entry's number with the digits given and its
// name; with bNone entry 0 reads "なし" and the others keep their numbers, else the entries are
// numbered from 1.
template<class T>
void MakeDatabaseList(cVector<std::string>& out, const cVector<T>& list, int nDigits, bool bNone)
{
    MakeDbNameList(out, list, bNone ? "なし" : nullptr, 0, nDigits, bNone ? 0 : 1);
}

// Plays sound effect nSound of the database; 1 when it played. Nothing for "なし" or a number
// beyond the list; a file that cannot be played is named as PreviewSoundFile names it.
int PlayDatabaseSound(HWND hWnd, int nSound);

// A character drawn into a preview picture over black.
void DrawChara(cgPicture& picture, const cEdChara& chara);

// The row text of an item's effect command.
void FormatItemCommandRow(std::string& text, int nIndex, cEdCommand* lpCommand);
