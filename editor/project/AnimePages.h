// The two animation pages of the database window, the basic animation sets and the animations,
// and the pattern dialog "アニメパターン" that edits an animation's patterns. Both pages show a
// live sample: a graphic chosen by kind and number, from a start frame, played with the
// animation shown at 60 ticks a second by the database window's idle drawing.
#pragma once
#include "core/ui/RecordDlg.h"
#include "editor/project/DatabasePage.h"
#include "model/DatabaseRefs.h"
#include "model/EdAnime.h"

// The sample player of both pages: the animation of the page's last command, from its first
// pattern, each pattern shown its display time (tenths of a second) x 6 ticks, then again.
void SetSampleAnime(const cEdAnime& anime);

// What a page hands the pattern dialog: the animation edited, whether it is one of a basic set
// (the sets' animations run no commands) and the frames added to its still sample.
struct AnimePatternEdit {
    cEdAnime* m_lpAnime = nullptr;
    int       m_bOfSet = 0;
    int       m_nFrameShift = 0;
};

class cAnimePatternDlg final : public cRecordDlg {
public:
    cAnimePatternDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, AnimePatternEdit* lpEdit,
                     cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode);
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void InitControls() override;
    void OnDataChange() override        { DrawSample(); }
    bool OnOwnCommand(WPARAM wParam) override;
    void StoreRecord() override         { m_cEdit.m_lpAnime->m_vPattern.Assign(m_vPatterns); }
    // The still sample of the current pattern's frame.
    void DrawSample();

    AnimePatternEdit            m_cEdit;
    cVector<cEdAnimePattern>    m_vPatterns;
    cEdAnimePattern             m_cPattern;
    cgList<cEdAnimePattern>     m_cgPatterns;
    cVector<cgCheck<int32_t>>   m_vCheck;
    cVector<cgEditVal<int32_t>> m_vValue;
    cgPicture                   m_cgSample;
};

// The sample controls of a page, bound to one animation's sample fields: the kind, the number
// with its "一覧" picker and the start frame, and the 32 x 32 picture.
class cAnimeSample {
public:
    void Bind(cDlg& page, cEdAnime& anime);
    // The number and start frame ranges of the kind chosen; values clamped into them are stored
    // into the current record of the page's list.
    void Refresh(cDlg& page, cCtrlListBase& records);
    // "一覧": the number picked from the kind's sheet into its edit.
    void Pick(cDlg& page);
    // One frame of the sample: the graphic at the start frame + nShift + the player's frame; with
    // nStep the player advances one tick first.
    void Draw(int nShift, int nStep);
    // The last frame drawn, counted from the graphic's first.
    int  ShownFrame() const             { return m_nShownFrame; }

private:
    // True when the edits show other values than the animation's once clamped.
    bool ApplyKindRanges(cDlg& page);

    cVector<cgCombo<uint8_t>>   m_vKind;
    cVector<cgEditVal<int16_t>> m_vValue;
    cVector<cgButton>           m_vPick;
    cgPicture                   m_cgPicture;
    cEdAnime*                   m_lpAnime = nullptr;
    int                         m_nShownFrame = 0;
};

// What both animation pages share: the sample, drawn when its picture asks and on every idle
// pass, whose ranges follow its kind in every command.
template<class T>
class cAnimeSamplePage : public cRecordPage<T> {
public:
    using cRecordPage<T>::cRecordPage;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_DRAWITEM || wParam != IDC_DB_SAMPLE) return cDatabasePage::OnMessage(hWnd, msg, wParam, lParam);
        if (this->IsReady()) this->DrawPage(0);
        return TRUE;
    }
    const cAnimeSample& Sample() const  { return m_cSample; }
    void FindDatabaseRefs(cDatabaseRefFinder& finder) override { FindInAnimations(this->m_vWorking, finder); }
    void MapDatabaseRefs(const cDatabaseRefMap& map) override
    {
        auto mapAll = [&](cVector<T>& records) {
            for (T& record : records) record.MapDatabaseRefs(map);
        };
        mapAll(this->m_vWorking);
        mapAll(this->m_cgList.m_Ctrl.Clipboard());
        this->m_Buffer.MapDatabaseRefs(map);
        const std::string& name = this->m_cgList.m_Ctrl.GetClipboardName();
        if (const cVector<T>* lpShared = cRecordClipboard::Find<T>(name)) {
            cVector<T> shared = *lpShared;
            mapAll(shared);
            cRecordClipboard::Put(name, shared);
        }
        if (!this->IsReady()) return;
        this->DataToCtrlsExcept(&this->RecordList());
        RefreshPage();
    }

protected:
    void RefreshPage() override
    {
        m_cSample.Refresh(*this, this->m_cgList.m_Ctrl);
        this->DrawPage(0);
    }

    cAnimeSample      m_cSample;
    cAnimePatternDlg* m_lpPatternDlg = nullptr;
};

// "基本アニメセット": a set's name, its frame shifts, its four animations (their patterns edited
// in the pattern dialog) and the sample of the first.
class cAnimeSetPage final : public cAnimeSamplePage<cEdAnimeSet> {
public:
    cAnimeSetPage(cWindow* lpOwner, cDatabaseWnd* lpSheet);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void DrawPage(int nStep) override;

protected:
    bool OnPageCommand(WORD wId, WORD wCode) override;
    void AfterCommand() override;

private:
    // The flying shift while the flying animations are chosen, else 0.
    int  FrameShift();

    cgList<cEdAnime> m_cgAnimes;
};

// "アニメ": an animation's name, its patterns (edited in the pattern dialog) and its sample.
class cAnimePage final : public cAnimeSamplePage<cEdAnime> {
public:
    cAnimePage(cWindow* lpOwner, cDatabaseWnd* lpSheet);
    void DrawPage(int nStep) override;

protected:
    bool OnPageCommand(WORD wId, WORD wCode) override;
    void AfterCommand() override;
};
