// The ten pages of the database window, each over its list of the project's database.
#pragma once
#include "editor/project/DatabasePage.h"
#include "model/EdAnime.h"
#include "model/EdCharaEffect.h"
#include "model/EdMediaEntry.h"
#include "model/EdSwordType.h"

class cDatabaseWnd;

// Builds the ten pages in tab order; false when one could not be made (those made are deleted).
bool MakeDatabasePages(cDatabasePage* (&lpPages)[10], cWindow* lpOwner, cDatabaseWnd* lpSheet);

// Pictures, sound effects and music: a name and a file; the last two play it ("再生").
template<class T>
class cMediaPage final : public cRecordPage<T> {
public:
    enum Player { NO_PLAYER, MCI_ONCE, MUSIC_LOOP };
    cMediaPage(WORD wTemplate, cWindow* lpOwner, cDatabaseWnd* lpSheet, WORD wListId, cVector<T>* lpSource,
               const PathPicker* lpPicker, Player player);

protected:
    bool OnPageCommand(WORD wId, WORD wCode) override;

private:
    Player m_nPlayer;
};

// Character bitmaps: a name, a file and the huge-character cell size.
class cCharaBmpPage final : public cRecordPage<cEdBmpCharaExc> {
public:
    cCharaBmpPage(cWindow* lpOwner, cDatabaseWnd* lpSheet);
    void ApplyToDatabase() override;

protected:
    void RefreshPage() override;
};

// Character effects and screen effects: a kind and five parameters whose labels, ranges and
// defaults come from the kind's row of the table.
template<class T>
class cEffectKindPage final : public cRecordPage<T> {
public:
    cEffectKindPage(WORD wTemplate, cWindow* lpOwner, cDatabaseWnd* lpSheet, WORD wListId, cVector<T>* lpSource,
                    const cEffectKindTable& table);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void DrawPage(int) override         { OnPaint(); }

protected:
    bool OnPageCommand(WORD wId, WORD wCode) override;
    void AfterListCommand(WPARAM wParam) override;
    void RefreshPage() override         {}
    void LoadCurrent() override;

private:
    int  CurrentKind() const;
    // Labels, enable states and ranges of the five parameters for the kind shown; with bDefault
    // and a kind other than the remembered one, the parameters take the kind's defaults.
    void UpdateKindTexts(bool bDefault);
    // The current record's kind becomes the remembered one, and its texts are shown.
    void ReloadKind();

    const cEffectKindTable&  m_Table;
    std::vector<std::string> m_vKindNames;
    cVector<std::string>     m_vKindList;
    int                      m_nLastKind = 255;
};

// Effects: a bitmap cut into cells and the frames of its animation.
class cEffectPage final : public cRecordPage<cEdEffect> {
public:
    cEffectPage(cWindow* lpOwner, cDatabaseWnd* lpSheet);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

protected:
    bool OnPageCommand(WORD wId, WORD wCode) override;
    void AfterListCommand(WPARAM wParam) override;

private:
    cgList<cEdEffectFrame> m_cgFrames;
    class cEffectFrameDlg* m_lpFrameDlg = nullptr;
};

// Sword types: the two bitmaps and the position frames.
class cSwordTypePage final : public cRecordPage<cEdSwordType> {
public:
    cSwordTypePage(cWindow* lpOwner, cDatabaseWnd* lpSheet);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

protected:
    bool OnPageCommand(WORD wId, WORD wCode) override;
    void AfterListCommand(WPARAM wParam) override;

private:
    cgList<cEdSwordPos>   m_cgPositions;
    class cSwordPosDlg*   m_lpPosDlg = nullptr;
};
