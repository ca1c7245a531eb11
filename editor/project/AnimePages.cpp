// The animation set and animation pages, their sample and the pattern dialog.
#include "editor/project/AnimePages.h"
#include "editor/shared/AppState.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/GraphicPicker.h"
#include "model/EntryChoices.h"
#include "model/ProjectGlobals.h"
#include "core/ui/WindowList.h"
#include <algorithm>
#include <new>

namespace {

const int TICKS_PER_TENTH = 6;          // the sample plays at 60 ticks a second
const int16_t CHARA_LAST_FRAME = 19, BITMAP_LAST_FRAME = 239;

// One frame of a graphic drawn as a character facing left, in no state and without its mark.
void DrawAnimeFrame(cCtrlPicture& picture, int nKind, int nNumber, int nFrame)
{
    cEdChara shown;
    shown.m_nGraphicKind = (uint8_t)nKind;
    shown.m_nGraphic = (int16_t)nNumber;
    shown.m_nGraphicOffset = (int16_t)nFrame;
    shown.m_bFaceRight = 0;
    shown.m_nSymbol = 0;
    shown.m_nFly = shown.m_nInvincible = shown.m_nBlock = 0;
    // Clears first so that nothing of the frame drawn before remains around the new one.
    picture.Surface().Clear(RGB(0, 0, 0));
    DrawCharaData(picture.Surface(), 0, 0, shown, 0);
    picture.Present();
}

void PatternRow(std::string& text, int, cEdAnimePattern* lpPattern)
{
    // A pattern with frame 12 and time 5 reads "12-5", or "実行 12-5" when it runs commands. The
    // time is in tenths of a second, as stored.
    text = FormatText(lpPattern->m_bCommand ? "実行 %d-%d" : "%d-%d", (int)lpPattern->m_nFrame, (int)lpPattern->m_nTime);
}

void SetAnimeRow(std::string& text, int, cEdAnime* lpAnime)
{
    text = FormatText("%s ×%d", lpAnime->m_strName.c_str(), lpAnime->m_vPattern.Count());
}

} // namespace

void SetSampleAnime(const cEdAnime& anime)
{
    cVector<cAnime> animes;
    // An animation without patterns (only from a damaged file) has no sample to play.
    if (!anime.m_vPattern.empty()) {
        animes.emplace_back();
        // Patterns of frame 3 for 5 tenths and frame 4 for 10 tenths become steps of 30 and 60
        // ticks, followed by the restart step that makes the sample loop.
        for (const cEdAnimePattern& pattern : anime.m_vPattern)
            animes.back().push_back(cAnimeStep{ pattern.m_nFrame, pattern.m_nTime * TICKS_PER_TENTH, 0 });
        animes.back().push_back(cAnimeStep{ ANIME_RESTART, 0, 0 });
    }
    // Also called with an empty list, which replaces the animation played before;
    // cAnimeSample::Draw then shows the plain start frame.
    g_AnimePreview.SetAnimes(animes);
}

// --- The sample controls ---------------------------------------------------------------------------

void cAnimeSample::Bind(cDlg& page, cEdAnime& anime)
{
    // The pointer and the bound field addresses are kept, so the animation must stay at its place
    // in memory as long as the controls are used.
    m_lpAnime = &anime;
    page.Bind(m_vKind, IDC_DB_SAMPLE_KIND, &anime.m_nSampleKind, &GraphicKindNames, 0);
    // The order of binding matters: the other methods take the number as m_vValue[0] and the start
    // frame as m_vValue[1]. The limits given here are replaced by ApplyKindRanges.
    page.Bind(m_vValue, IDC_DB_SAMPLE_NUMBER, &anime.m_nSampleNo, (int16_t)1, (int16_t)GRAPHIC_MAX,
              IDC_DB_SAMPLE_NUMBER_SPIN);
    page.Bind(m_vValue, IDC_DB_SAMPLE_FRAME, &anime.m_nSampleFrame, (int16_t)0, CHARA_LAST_FRAME,
              IDC_DB_SAMPLE_FRAME_SPIN);
    page.Bind(m_vPick, IDC_DB_SAMPLE_PICK);
    page.BindList(m_cgPicture, IDC_DB_SAMPLE, 32, 32);
}

// ApplyKindRanges stands first in the test because it must adjust ranges and enabling even when
// the list has no current record to store into.
void cAnimeSample::Refresh(cDlg& page, cCtrlListBase& records)
{
    // A value clamped into the kind's range is the animation's from now on.
    if (!ApplyKindRanges(page) || !records.HasCurrentRecord()) return;
    // Two steps are needed: the edits are written into the bound animation, then Apply stores the
    // page's buffer into the list's record.
    for (auto& group : m_vValue) group.m_Ctrl.CtrlToData();
    records.Apply();
}

// Takes the kind from the combo, adjusts both edits to it, and then compares them with the
// animation's fields, which still hold the values from before.
bool cAnimeSample::ApplyKindRanges(cDlg& page)
{
    int kind = m_vKind[0].m_Ctrl.GetCurData();
    cCtrlEditVal<int16_t>& number = m_vValue[0].m_Ctrl;
    cCtrlEditVal<int16_t>& frame = m_vValue[1].m_Ctrl;
    // A character's graphic has 20 frames, a character bitmap 240; the bitmaps are numbered up to
    // the database's last (at least 1, so that the range is never empty).
    int16_t lastNumber = GRAPHIC_MAX;
    // The last number is one below the count: 51 bitmap records allow 1 to 50, while 0 or 1
    // records still give the range 1 to 1.
    if (kind == GRAPHIC_KIND_BITMAP) lastNumber = (int16_t)std::max(1, g_Database.m_vBmpCharaExc.Count() - 1);
    SetShownRange(number, (int16_t)1, lastNumber);
    // For other kinds the frame range is left as it was and the edit is disabled below.
    if (kind == GRAPHIC_KIND_CHARA || kind == GRAPHIC_KIND_BITMAP)
        SetShownRange(frame, (int16_t)0, kind == GRAPHIC_KIND_CHARA ? CHARA_LAST_FRAME : BITMAP_LAST_FRAME);
    frame.Enable(kind == GRAPHIC_KIND_CHARA || kind == GRAPHIC_KIND_BITMAP);
    EnableBound(page, IDC_DB_SAMPLE_PICK, kind != GRAPHIC_KIND_BITMAP);
    // With start frame 100 of a bitmap and the kind changed to a character, the edit is clamped to
    // 19 while the animation still has 100. The result is true, and Refresh stores the 19.
    return number.GetValue() != m_lpAnime->m_nSampleNo || frame.GetValue() != m_lpAnime->m_nSampleFrame;
}

void cAnimeSample::Pick(cDlg& page)
{
    int16_t picked = 0;
    // The edit changes only when the picker reports a choice; otherwise the number stays.
    if (PickGraphic(&picked, m_vKind[0].m_Ctrl.GetCurData(), &page, &m_vPick[0].m_Ctrl))
        m_vValue[0].m_Ctrl.SetValue(picked);
}

void cAnimeSample::Draw(int nShift, int nStep)
{
    cCtrlPicture& picture = m_cgPicture.m_Ctrl;
    // A draw may be asked for before the picture window exists or before Bind has been called.
    if (!picture.GetHandle() || !m_lpAnime) return;
    int frame = (int16_t)(m_lpAnime->m_nSampleFrame + nShift);
    // Only a call with nStep moves the player, so repainting the picture does not speed the
    // animation up. Start frame 10, shift 40 and player frame 3 show frame 53.
    if (!g_AnimePreview.GetAnimes().empty()) frame += nStep ? g_AnimePreview.Step() : g_AnimePreview.GetFrame();
    m_nShownFrame = (int16_t)frame;
    DrawAnimeFrame(picture, m_lpAnime->m_nSampleKind, m_lpAnime->m_nSampleNo, m_nShownFrame);
}

// --- The pattern dialog -------------------------------------------------------------------------

cAnimePatternDlg::cAnimePatternDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, AnimePatternEdit* lpEdit,
                                   cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode)
    : cRecordDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerList, nItemMode), m_cEdit(*lpEdit)
{
    // The dialog edits its own copy of the patterns, and StoreRecord writes it back. m_cEdit is a
    // copy too, but its pointer still leads to the page's animation.
    m_vPatterns.Assign(m_cEdit.m_lpAnime->m_vPattern);
    // An animation always has a pattern to show; the record gets it only with OK.
    if (m_vPatterns.empty()) m_vPatterns.emplace_back();
    // m_cPattern is the buffer of the current row; the check box and the two edits below are bound
    // to its fields, so they always edit the selected pattern. The list keeps between 1 and 99
    // patterns.
    BindList(m_cgPatterns, IDC_DB_PATTERNS, nullptr, &m_vPatterns, &m_cPattern, 1, &PatternRow, 0, 1, 99, 0, 1, 0);
    Bind(m_vCheck, IDC_DB_PATTERN_COMMAND, &m_cPattern.m_bCommand);
    Bind(m_vValue, IDC_DB_PATTERN_FRAME, &m_cPattern.m_nFrame, 0, 299, IDC_DB_PATTERN_FRAME_SPIN);
    Bind(m_vValue, IDC_DB_PATTERN_TIME, &m_cPattern.m_nTime, 1, 9999, IDC_DB_PATTERN_TIME_SPIN);
    BindList(m_cgSample, IDC_DB_SAMPLE, 32, 32);
}

void cAnimePatternDlg::InitControls()
{
    cCtrlList<cEdAnimePattern>& patterns = m_cgPatterns.m_Ctrl;
    patterns.SetAccelMenu(IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 1, 1);
    // Selects the first pattern before the other controls are filled, as they show the current
    // pattern's values.
    patterns.SelectOnly(0, 1);
    DataToCtrlsExcept(&patterns);
    // The game runs a pattern's commands only for the animations that commands start.
    if (m_cEdit.m_bOfSet) EnableCtrl(m_vCheck, IDC_DB_PATTERN_COMMAND, 0);
}

LRESULT cAnimePatternDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DRAWITEM && wParam == IDC_DB_SAMPLE) {
        // The message counts as handled even before initialisation, when nothing is drawn yet.
        if (m_bInitialised) DrawSample();
        return TRUE;
    }
    return cRecordDlg::OnMessage(hWnd, msg, wParam, lParam);
}

bool cAnimePatternDlg::OnOwnCommand(WPARAM wParam)
{
    cCtrlList<cEdAnimePattern>& patterns = m_cgPatterns.m_Ctrl;
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    bool handled = true;
    // The branch is empty on purpose: ListCommand has done the work, and the command only has to
    // count as handled.
    if (ListCommand(wParam)) {
    } else if (id == IDC_DB_PATTERN_INSERT && code == BN_CLICKED) {
        // After a successful insertion or deletion another pattern is current, so the edits are
        // loaded again.
        if (patterns.Insert()) DataToCtrlsExcept(&patterns);
    } else if (id == IDC_DB_PATTERN_DELETE && code == BN_CLICKED) {
        if (patterns.Delete(-1, 0)) DataToCtrlsExcept(&patterns);
    } else {
        handled = false;
    }
    // Reached for unhandled commands too, so that typing in an edit also updates the row and the
    // sample.
    patterns.Redraw();
    DrawSample();
    return handled;
}

void cAnimePatternDlg::DrawSample()
{
    const cEdAnime& anime = *m_cEdit.m_lpAnime;
    // Reads the frame from the edit, so the sample follows what is shown there. Start frame 2,
    // pattern frame 12 and shift 40 draw frame 54; the player has no part in this still picture.
    int frame = anime.m_nSampleFrame + FindCtrl(m_vValue, IDC_DB_PATTERN_FRAME)->m_Ctrl.GetValue() + m_cEdit.m_nFrameShift;
    if (m_cgSample.m_Ctrl.GetHandle()) DrawAnimeFrame(m_cgSample.m_Ctrl, anime.m_nSampleKind, anime.m_nSampleNo, frame);
}

// --- Basic animation sets -------------------------------------------------------------------------

cAnimeSetPage::cAnimeSetPage(cWindow* lpOwner, cDatabaseWnd* lpSheet)
    : cAnimeSamplePage(IDD_DB_ANIME_SET, lpOwner, lpSheet, IDC_DB_LIST_ANIME_SET, &g_Database.m_vAnimeSet, nullptr, 0)
{
    Bind(m_vValue, IDC_DB_FLY_SHIFT, &m_Buffer.m_nFlyShift, 0, 999, IDC_DB_FLY_SHIFT_SPIN);
    Bind(m_vValue, IDC_DB_INVINCIBLE_SHIFT, &m_Buffer.m_nInvincibleShift, 0, 999, IDC_DB_INVINCIBLE_SHIFT_SPIN);
    Bind(m_vValue, IDC_DB_BLOCK_SHIFT, &m_Buffer.m_nBlockShift, 0, 999, IDC_DB_BLOCK_SHIFT_SPIN);
    // The set's four animations are chosen and edited, never added or removed.
    BindList(m_cgAnimes, IDC_DB_SET_ANIMES, nullptr, &m_Buffer.m_vAnime, nullptr, 0, &SetAnimeRow, 0,
             ANIME_SET_SLOT_COUNT, ANIME_SET_SLOT_COUNT, 0, 0, 0);
    // A set always holds its four animations, so the buffer's first one stays where it is while
    // other sets are loaded into the buffer: the sample controls edit the first animation's.
    m_cSample.Bind(*this, m_Buffer.m_vAnime[ANIME_STAND]);
}

void cAnimeSetPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDatabasePage::OnInitDialog(wParam, lParam);
    // Done after the base class has set up the page, so that an animation is chosen from the
    // start.
    m_cgAnimes.m_Ctrl.SetCurSel(0, 1);
}

int cAnimeSetPage::FrameShift()
{
    int row = m_cgAnimes.m_Ctrl.GetCurIndex();
    // The invincible and block shifts do not enter the sample. No selection also gives 0.
    return row == ANIME_FLY || row == ANIME_FLY_MOVE ? m_Buffer.m_nFlyShift : 0;
}

void cAnimeSetPage::DrawPage(int nStep)
{
    if (IsReady()) m_cSample.Draw(FrameShift(), nStep);
}

bool cAnimeSetPage::OnPageCommand(WORD wId, WORD wCode)
{
    if (wId == IDC_DB_SAMPLE_PICK && wCode == BN_CLICKED) {
        m_cSample.Pick(*this);
    } else if ((wId == IDC_DB_SET_ANIME_EDIT && wCode == BN_CLICKED) || (wId == IDC_DB_SET_ANIMES && wCode == LBN_DBLCLK)) {
        // Reached by the edit button and by a double click on a row; without a selected row there
        // is nothing to edit.
        int row = m_cgAnimes.m_Ctrl.GetCurIndex();
        if (row < 0) return true;
        cEdAnime& anime = m_Buffer.m_vAnime[(size_t)row];
        const cEdAnime& stand = m_Buffer.m_vAnime[ANIME_STAND];
        // Every animation of a set shows the set's one sample.
        anime.m_nSampleKind = stand.m_nSampleKind;
        anime.m_nSampleNo = stand.m_nSampleNo;
        anime.m_nSampleFrame = stand.m_nSampleFrame;
        AnimePatternEdit edit;
        edit.m_lpAnime = &anime;
        edit.m_bOfSet = 1;
        edit.m_nFrameShift = FrameShift();
        // The result is stored in two stages: the dialog writes the patterns into the animation in
        // m_Buffer, and only if EditItem reports success does Apply put the whole set into the
        // list's record.
        if (m_cgAnimes.m_Ctrl.EditItem(m_lpPatternDlg, IDD_DB_ANIME_PATTERN, &edit, &g_WindowList, 0, 1, nullptr))
            m_cgList.m_Ctrl.Apply();
    }
    return true;
}

void cAnimeSetPage::AfterCommand()
{
    // Falls back to the first animation when none is selected, so the index is never negative.
    int row = std::max(0, m_cgAnimes.m_Ctrl.GetCurIndex());
    SetSampleAnime(m_Buffer.m_vAnime[(size_t)row]);
}

// --- Animations ---------------------------------------------------------------------------------------

cAnimePage::cAnimePage(cWindow* lpOwner, cDatabaseWnd* lpSheet)
    : cAnimeSamplePage(IDD_DB_ANIME, lpOwner, lpSheet, IDC_DB_LIST_ANIME, &g_Database.m_vAnime, nullptr, 0)
{
    Bind(m_vButton, IDC_DB_ANIME_PATTERNS_EDIT);
    // The record is itself the animation here, so the sample is bound to the page's buffer
    // directly.
    m_cSample.Bind(*this, m_Buffer);
}

void cAnimePage::DrawPage(int nStep)
{
    // A single animation has no flying shift, so 0 is passed.
    if (IsReady()) m_cSample.Draw(0, nStep);
}

bool cAnimePage::OnPageCommand(WORD wId, WORD wCode)
{
    // Other notifications are accepted without action.
    if (wCode != BN_CLICKED) return true;
    if (wId == IDC_DB_SAMPLE_PICK) {
        m_cSample.Pick(*this);
    } else if (wId == IDC_DB_ANIME_PATTERNS_EDIT && m_cgList.m_Ctrl.HasCurrentRecord()) {
        // m_bOfSet and m_nFrameShift keep their defaults of 0, so the dialog leaves the command
        // box enabled and adds no shift.
        AnimePatternEdit edit;
        edit.m_lpAnime = &m_Buffer;
        // Removes any dialog still held before the pointer is overwritten.
        SafeDelete(m_lpPatternDlg);
        m_lpPatternDlg = new (std::nothrow) cAnimePatternDlg(IDD_DB_ANIME_PATTERN, this, 1, &edit, &g_WindowList,
                                                             nullptr, 0);
        // The nothrow form of new returns null instead of throwing, so failure is reported here
        // and the command ends with false.
        if (!m_lpPatternDlg) {
            OutOfMemory();
            return false;
        }
        // The other windows are disabled while it runs; the rest of the command stores the buffer.
        m_lpPatternDlg->DoModal(DLG_DISABLE_OTHERS);
        // The dialog can go now: its patterns, if accepted, are already in m_Buffer through
        // StoreRecord.
        SafeDelete(m_lpPatternDlg);
    }
    return true;
}

void cAnimePage::AfterCommand()
{
    // Hands the player the buffer after a command, so that changed patterns or another record show
    // in the sample.
    SetSampleAnime(m_Buffer);
}
