// The two animation pages of the database window: a set's four animations and an animation's
// patterns edited in the pattern dialog (OK stores, Cancel and Esc leave them), the sample's
// ranges by kind and the frames it plays, and the files written read back the same.
#include "tests/editor/project/ProjectWindowSession.h"
#include "editor/project/DatabasePages.h"
#include "editor/project/AnimePages.h"
#include "editor/shared/AppState.h"
#include "model/EntryChoices.h"
#include "model/ProjectGlobals.h"
#include "tools/ProjectCheck.h"

namespace {

class AnimePages : public DatabaseSession {
protected:
    cAnimeSetPage& SetsPage()            { return *static_cast<cAnimeSetPage*>(m_lpWnd->Page(0)); }
    cAnimePage& AnimePage()             { return *static_cast<cAnimePage*>(m_lpWnd->Page(1)); }
    // A new record at the end of a page's list, made current.
    static void NewRecord(HWND hPage) { ::Click(hPage, IDC_DB_NEW); }
    // Runs the pattern dialog opened by a click, with the steps on it; the last one ends it.
    static void InPatternDialog(HWND hPage, int button, std::vector<std::function<void(HWND)>> steps)
    {
        RunWithModalSteps(steps, [&] { ::Click(hPage, button); }, "アニメパターン");
    }
    static std::function<void(HWND)> Typing(int id, const char* text)
    {
        return [=](HWND hDlg) { Type(hDlg, id, text); };
    }
    static std::function<void(HWND)> Pressing(int id)
    {
        return [=](HWND hDlg) { ::Click(hDlg, id); };
    }
    static void Sample(HWND hPage, int kind, const char* number, const char* frame)
    {
        Choose(hPage, IDC_DB_SAMPLE_KIND, kind);
        Type(hPage, IDC_DB_SAMPLE_NUMBER, number);
        Type(hPage, IDC_DB_SAMPLE_FRAME, frame);
    }
};

TEST_F(AnimePages, ASetsFourAnimationsHaveTheirPatternsEditedAndApplyWritesThem)
{
    HWND page = Page(0);
    ASSERT_NE(page, nullptr);
    int sets = g_Database.m_vAnimeSet.Count();
    NewRecord(page);
    ASSERT_EQ((int)ListRows(page, IDC_DB_SET_ANIMES).size(), ANIME_SET_SLOT_COUNT);
    const char* rows[] = { "立ち ×1", "立ち移動 ×1", "飛行 ×1", "飛行移動 ×1" };
    for (int row = 0; row < ANIME_SET_SLOT_COUNT; ++row) EXPECT_EQ(ListRows(page, IDC_DB_SET_ANIMES)[row], rows[row]);

    // 飛行: two patterns, the second running no command (a set's animations run none).
    SelectRow(page, IDC_DB_SET_ANIMES, ANIME_FLY);
    bool commandEnabled = true;
    InPatternDialog(page, IDC_DB_SET_ANIME_EDIT, {
        [&](HWND hDlg) { commandEnabled = Enabled(hDlg, IDC_DB_PATTERN_COMMAND); },
        Typing(IDC_DB_PATTERN_FRAME, "3"), Typing(IDC_DB_PATTERN_TIME, "10"),
        Pressing(IDC_DB_PATTERN_INSERT), Typing(IDC_DB_PATTERN_FRAME, "400"),
        Pressing(IDC_RECORD_OK) });
    EXPECT_FALSE(commandEnabled);
    EXPECT_EQ(ListRows(page, IDC_DB_SET_ANIMES)[ANIME_FLY], "飛行 ×2");
    const cEdAnime& fly = SetsPage().Working().back().m_vAnime[ANIME_FLY];
    ASSERT_EQ(fly.m_vPattern.Count(), 2);
    EXPECT_EQ(fly.m_vPattern[0].m_nFrame, 299);          // the insert went before the current pattern
    EXPECT_EQ(fly.m_vPattern[1].m_nFrame, 3);
    EXPECT_EQ(fly.m_vPattern[1].m_nTime, 10);

    // Cancel and Esc leave the patterns as they were.
    InPatternDialog(page, IDC_DB_SET_ANIME_EDIT, { Typing(IDC_DB_PATTERN_FRAME, "7"), Pressing(IDC_RECORD_CANCEL) });
    InPatternDialog(page, IDC_DB_SET_ANIME_EDIT, {
        Typing(IDC_DB_PATTERN_FRAME, "8"), Pressing(IDC_DB_PATTERN_DELETE),
        [](HWND hDlg) { PostMessageA(GetDlgItem(hDlg, IDC_DB_PATTERNS), WM_KEYDOWN, VK_ESCAPE, 0); } });
    ASSERT_EQ(SetsPage().Working().back().m_vAnime[ANIME_FLY].m_vPattern.Count(), 2);
    EXPECT_EQ(SetsPage().Working().back().m_vAnime[ANIME_FLY].m_vPattern[0].m_nFrame, 299);

    Type(page, IDC_DB_FLY_SHIFT, "4");
    Apply();
    ASSERT_EQ(g_Database.m_vAnimeSet.Count(), sets + 1);
    cEdDatabase read;
    ASSERT_TRUE(read.LoadListFile(DB_ANIME_SET, ProjectPaths[cEdDatabase::PathOf(DB_ANIME_SET)]));
    ASSERT_EQ(read.m_vAnimeSet.Count(), sets + 1);
    cDataStream written, back;
    g_Database.m_vAnimeSet.back().Write(written);
    read.m_vAnimeSet.back().Write(back);
    EXPECT_EQ(written.Bytes(), back.Bytes());
    EXPECT_EQ(read.m_vAnimeSet.back().m_nFlyShift, 4);
    cProjectCheck check(false);
    check.Run();
    EXPECT_FALSE(check.HasDamage()) << check.FormatReport();
}

TEST_F(AnimePages, AnAnimationsPatternsRunCommandsAndCancelLeavesThem)
{
    HWND page = Page(1);
    ASSERT_NE(page, nullptr);
    NewRecord(page);
    Type(page, IDC_DB_NAME, "回転");
    bool commandEnabled = false;
    InPatternDialog(page, IDC_DB_ANIME_PATTERNS_EDIT, {
        [&](HWND hDlg) { commandEnabled = Enabled(hDlg, IDC_DB_PATTERN_COMMAND); },
        Pressing(IDC_DB_PATTERN_COMMAND), Typing(IDC_DB_PATTERN_FRAME, "2"),
        [](HWND hDlg) {
            char row[64] = {};
            SendDlgItemMessageA(hDlg, IDC_DB_PATTERNS, LB_GETTEXT, 0, (LPARAM)row);
            EXPECT_STREQ(row, "実行 2-1");
        },
        Pressing(IDC_RECORD_OK) });
    EXPECT_TRUE(commandEnabled);
    const cEdAnime& spin = AnimePage().Working().back();
    EXPECT_EQ(spin.m_strName, "回転");
    ASSERT_EQ(spin.m_vPattern.Count(), 1);
    EXPECT_EQ(spin.m_vPattern[0].m_bCommand, 1);
    EXPECT_EQ(spin.m_vPattern[0].m_nFrame, 2);
    // Opening the dialog disabled the other windows; they are enabled again.
    EXPECT_TRUE(IsWindowEnabled(m_lpWnd->GetHandle()));

    InPatternDialog(page, IDC_DB_ANIME_PATTERNS_EDIT, {
        Pressing(IDC_DB_PATTERN_INSERT), Typing(IDC_DB_PATTERN_TIME, "50"), Pressing(IDC_RECORD_CANCEL) });
    ASSERT_EQ(AnimePage().Working().back().m_vPattern.Count(), 1);
    EXPECT_EQ(AnimePage().Working().back().m_vPattern[0].m_nTime, 1);
}

TEST_F(AnimePages, TheSampleShowsTheStartFramePlusTheShiftPlusThePatternsFrame)
{
    HWND page = Page(0);
    NewRecord(page);
    Sample(page, GRAPHIC_KIND_CHARA, "1", "2");
    Type(page, IDC_DB_FLY_SHIFT, "4");
    for (int slot : { ANIME_STAND, ANIME_FLY }) {
        SelectRow(page, IDC_DB_SET_ANIMES, slot);
        InPatternDialog(page, IDC_DB_SET_ANIME_EDIT, { Typing(IDC_DB_PATTERN_FRAME, "3"), Pressing(IDC_RECORD_OK) });
    }
    // Every animation of the set took the sample of the first.
    const cEdAnimeSet& set = SetsPage().Working().back();
    EXPECT_EQ(set.m_vAnime[ANIME_FLY].m_nSampleFrame, 2);
    EXPECT_EQ(set.m_vAnime[ANIME_STAND].m_nSampleFrame, 2);
    const struct { int nRow; int nFrame; } cases[] = {
        { ANIME_STAND, 2 + 3 }, { ANIME_WALK, 2 + 0 }, { ANIME_FLY, 2 + 4 + 3 }, { ANIME_FLY_MOVE, 2 + 4 + 0 },
    };
    for (const auto& c : cases) {
        SelectRow(page, IDC_DB_SET_ANIMES, c.nRow);
        SetsPage().DrawPage(0);
        EXPECT_EQ(SetsPage().Sample().ShownFrame(), c.nFrame) << c.nRow;
    }
}

TEST_F(AnimePages, APatternOfTenTenthsStaysSixtyTicksAndAnyCommandRestartsTheSample)
{
    HWND page = Page(1);
    NewRecord(page);
    Sample(page, GRAPHIC_KIND_CHARA, "1", "0");
    InPatternDialog(page, IDC_DB_ANIME_PATTERNS_EDIT, {
        Typing(IDC_DB_PATTERN_FRAME, "5"), Typing(IDC_DB_PATTERN_TIME, "1"),
        Pressing(IDC_DB_PATTERN_INSERT), Typing(IDC_DB_PATTERN_FRAME, "3"), Typing(IDC_DB_PATTERN_TIME, "10"),
        Pressing(IDC_RECORD_OK) });
    // The page's idle drawing steps the sample one tick a pass.
    std::vector<int> frames;
    for (int tick = 0; tick < 61; ++tick) {
        AnimePage().DrawPage(1);
        frames.push_back(AnimePage().Sample().ShownFrame());
    }
    EXPECT_EQ(frames[0], 3);
    EXPECT_EQ(frames[58], 3);
    EXPECT_EQ(frames[59], 5);           // the 60th tick shows the next pattern
    EXPECT_EQ(frames[60], 5);
    Type(page, IDC_DB_NAME, "ゆれ");
    EXPECT_EQ(g_AnimePreview.GetStep(), 0);
    AnimePage().DrawPage(0);
    EXPECT_EQ(AnimePage().Sample().ShownFrame(), 3);
}

TEST_F(AnimePages, TheSampleKindSetsTheRangesAndAClampedFrameIsStored)
{
    HWND page = Page(1);
    NewRecord(page);
    const cEdAnime& anime = AnimePage().Working().back();
    int bitmaps = std::max(1, g_Database.m_vBmpCharaExc.Count() - 1);
    Sample(page, GRAPHIC_KIND_BITMAP, "500", "100");
    EXPECT_EQ(anime.m_nSampleNo, bitmaps);
    EXPECT_EQ(anime.m_nSampleFrame, 100);
    EXPECT_FALSE(Enabled(page, IDC_DB_SAMPLE_PICK));
    Choose(page, IDC_DB_SAMPLE_KIND, GRAPHIC_KIND_CHARA);
    EXPECT_EQ(ItemText(page, IDC_DB_SAMPLE_FRAME), "19");
    EXPECT_EQ(anime.m_nSampleFrame, 19);
    EXPECT_TRUE(Enabled(page, IDC_DB_SAMPLE_PICK));
    const struct { int nKind; bool bFrame; } kinds[] = {
        { GRAPHIC_KIND_BLOCK, false }, { GRAPHIC_KIND_CHARA, true }, { GRAPHIC_KIND_ITEM, false },
        { GRAPHIC_KIND_SHOT, false }, { GRAPHIC_KIND_BITMAP, true },
    };
    for (const auto& k : kinds) {
        Choose(page, IDC_DB_SAMPLE_KIND, k.nKind);
        EXPECT_EQ(Enabled(page, IDC_DB_SAMPLE_FRAME), k.bFrame) << k.nKind;
        EXPECT_EQ(anime.m_nSampleKind, k.nKind);
    }
}

// 一覧 beside the sample number opens the graphic picker of the sample's kind; the cell clicked
// there becomes the sample number, on both pages (a set's is its first animation's), and the
// picker closed without a click leaves the number as it was.
TEST_F(AnimePages, TheListButtonPutsThePickedCellIntoTheSampleNumber)
{
    const struct { int nPage; std::function<const cEdAnime&()> sample; } cases[] = {
        { 0, [this]() -> const cEdAnime& { return SetsPage().Working().back().m_vAnime[ANIME_STAND]; } },
        { 1, [this]() -> const cEdAnime& { return AnimePage().Working().back(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPage);
        HWND page = Page(c.nPage);
        ASSERT_NE(page, nullptr);
        NewRecord(page);
        Sample(page, GRAPHIC_KIND_CHARA, "3", "0");
        // Column 1, row 2 of the sheet: cell 17 (cells are numbered down each column, 15 to it).
        RunWithModalAction([](HWND h) { SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 70)); },
                           [&] { ::Click(page, IDC_DB_SAMPLE_PICK); }, "グラフィック");
        EXPECT_EQ(ItemText(page, IDC_DB_SAMPLE_NUMBER), "17");
        EXPECT_EQ(c.sample().m_nSampleNo, 17);
        RunWithModalAction([](HWND h) { SendMessageA(h, WM_CLOSE, 0, 0); },
                           [&] { ::Click(page, IDC_DB_SAMPLE_PICK); }, "グラフィック");
        EXPECT_EQ(c.sample().m_nSampleNo, 17);
    }
    Apply();
    EXPECT_EQ(g_Database.m_vAnimeSet.back().m_vAnime[ANIME_STAND].m_nSampleNo, 17);
    EXPECT_EQ(g_Database.m_vAnime.back().m_nSampleNo, 17);
}

} // namespace
