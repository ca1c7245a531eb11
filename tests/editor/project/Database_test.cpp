// The database window opened from the stage editor window: its pages edit working copies of the
// database lists through the messages a user's clicks and typing send; the list operations
// renumber nothing outside their own list; applying writes the database files.
#include "tests/editor/project/ProjectWindowSession.h"
#include "editor/project/AnimePages.h"
#include "editor/project/DatabasePages.h"
#include "editor/shared/AppState.h"
#include "editor/controls/List.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/DatabaseRefs.h"
#include "model/EdSystem.h"
#include "model/EditorGlobals.h"
#include "model/EntryChoices.h"
#include "model/ProjectGlobals.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/ui/RecordDlg.h"
#include <algorithm>
#include <functional>
#include <iterator>

namespace {

using Database = DatabaseSession;

// A list key through the page's command cycle while the list has the focus.
void ListKey(HWND hPage, int id, WORD command)
{
    SetFocus(GetDlgItem(hPage, id));
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(command, 1), 0);
}

// Whether a list box paints its rows: what it draws into a bitmap filled with a colour no list
// uses (one whose drawing is switched off draws nothing).
bool ListPaints(HWND hList)
{
    RECT rc;
    GetClientRect(hList, &rc);
    HDC screen = GetDC(hList);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF MARK = RGB(1, 2, 3);
    HBRUSH mark = CreateSolidBrush(MARK);
    FillRect(dc, &rc, mark);
    DeleteObject(mark);
    SendMessageA(hList, WM_PAINT, (WPARAM)dc, 0);
    bool painted = GetPixel(dc, rc.right - 3, 3) != MARK;       // inside the first row
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(hList, screen);
    return painted;
}

// A stage file of the project whose stage palette item plays the last sound effect, then the
// sound page's データ数 lowered by one as the author enters it; the number of records shown before.
int DropTheLastSound(HWND page, const char* stagePath)
{
    cEdStage stage;
    stage.m_vPalItem.resize(2);
    stage.m_vPalItem[1].m_nSound = (int16_t)(g_Database.GetListCount(DB_SOUND) - 1);
    EXPECT_TRUE(stage.SaveToFile(stagePath));
    int shown = (int)ListRows(page, IDC_DB_LIST_SOUND).size() - 1;
    RunWithModalAction([&](HWND hDlg) {
        Type(hDlg, 1003, std::to_string(shown - 1).c_str());
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [&] { ::Click(page, IDC_DB_COUNT); }, "データ数");
    return shown;
}

TEST_F(Database, TheWindowHasTenPagesAndEveryListKeepsItsNoneEntry)
{
    char caption[64] = {};
    GetWindowTextA(m_lpWnd->GetHandle(), caption, sizeof(caption));
    EXPECT_STREQ(caption, "データベース");
    EXPECT_EQ(m_lpWnd->GetPageCount(), DATABASE_PAGE_COUNT);
    // Lists whose first shown record is 1 hold at least two records: the none entry is never shown.
    EXPECT_GE(g_Database.m_vPicture.Count(), 2);
    HWND page = Page(7);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ((int)ListRows(page, IDC_DB_LIST_PICTURE).size(), g_Database.m_vPicture.Count() - 1 + 1);   // the trailing row
}

TEST_F(Database, EachControlWritesItsFieldOfTheRecordShownAndApplyStoresIt)
{
    // Typed into the first shown record of each page; read back from the database after 適用.
    const struct {
        int nPage; int nList; int nId; const char* lpText; std::function<std::string()> field;
    } cases[] = {
        { 0, IDC_DB_LIST_ANIME_SET, 1201, "3", [] { return std::to_string(g_Database.m_vAnimeSet[0].m_nFlyShift); } },
        { 0, IDC_DB_LIST_ANIME_SET, 1199, "4", [] { return std::to_string(g_Database.m_vAnimeSet[0].m_nInvincibleShift); } },
        { 0, IDC_DB_LIST_ANIME_SET, 1263, "5", [] { return std::to_string(g_Database.m_vAnimeSet[0].m_nBlockShift); } },
        { 1, IDC_DB_LIST_ANIME, IDC_DB_NAME, "走る", [] { return g_Database.m_vAnime[1].m_strName; } },
        { 2, IDC_DB_LIST_CHARA_BMP, IDC_DB_PATH, "bmp\\chara_sp\\boss.bmp", [] { return g_Database.m_vBmpCharaExc[1].m_strPath; } },
        { 3, IDC_DB_LIST_SWORD_TYPE, IDC_DB_SWORD_RIGHT, "bmp\\sword\\r.bmp", [] { return g_Database.m_vSwordType[0].m_strPathRight; } },
        { 4, IDC_DB_LIST_EFFECT, IDC_DB_EFFECT_WIDTH, "48", [] { return std::to_string(g_Database.m_vEffect[1].m_nWidth); } },
        { 4, IDC_DB_LIST_EFFECT, IDC_DB_EFFECT_HEIGHT, "900", [] { return std::to_string(g_Database.m_vEffect[1].m_nHeight); } },
        { 6, IDC_DB_LIST_SCR_EFFECT, IDC_DB_NAME, "揺れ", [] { return g_Database.m_vScrEffect[1].m_strName; } },
        { 7, IDC_DB_LIST_PICTURE, IDC_DB_PATH, "bmp\\picture\\a.bmp", [] { return g_Database.m_vPicture[1].m_strPath; } },
        { 8, IDC_DB_LIST_SOUND, IDC_DB_NAME, "足音", [] { return g_Database.m_vSound[1].m_strName; } },
        { 9, IDC_DB_LIST_BGM, IDC_DB_PATH, "bgm\\Cave.mid", [] { return g_Database.m_vBgm[1].m_strPath; } },
    };
    const char* expected[] = { "3", "4", "5", "走る", "bmp\\chara_sp\\boss.bmp", "bmp\\sword\\r.bmp", "48", "480",
                               "揺れ", "bmp\\picture\\a.bmp", "足音", "bgm\\Cave.mid" };
    for (const auto& c : cases) {
        HWND page = Page(c.nPage);
        ASSERT_NE(page, nullptr);
        SelectRow(page, c.nList, 0);
        if (c.nId != IDC_DB_NAME && Checked(page, IDC_DB_SAME_AS_FILE))
            ::Click(page, IDC_DB_SAME_AS_FILE);
        Type(page, c.nId, c.lpText);
    }
    // The huge character check and its size on the character bitmap page.
    HWND bitmaps = Page(2);
    if (!Checked(bitmaps, IDC_DB_HUGE)) ::Click(bitmaps, IDC_DB_HUGE);
    Choose(bitmaps, IDC_DB_HUGE_SIZE, 1);
    Apply();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].field(), expected[i]) << cases[i].nId;
    EXPECT_EQ(g_Database.m_vBmpCharaExc[1].m_bHuge, 1);
    EXPECT_EQ(g_Database.m_vBmpCharaExc[1].m_nHugeSize, 3);

    // データ数 offers the shown records (the none entry counted out); 5 leaves six records.
    HWND sounds = Page(8);
    int offered = -1;
    RunWithModalAction([&](HWND hDlg) {
        offered = (int)GetDlgItemInt(hDlg, 1003, nullptr, TRUE);
        Type(hDlg, 1003, "5");
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [&] { ::Click(sounds, IDC_DB_COUNT); }, "データ数");
    EXPECT_EQ(offered, g_Database.m_vSound.Count() - 1);
    Apply();
    EXPECT_EQ(g_Database.m_vSound.Count(), 6);
}

// データ数 lowered past records that the project uses asks first, naming each use and what it
// becomes; "no" leaves the list as it was (and 適用 writes it so), "yes" drops the records. A
// record that nothing uses goes without a question.
TEST_F(Database, LoweringTheCountAsksFirstWhenTheDroppedRecordsAreUsed)
{
    struct Case {
        int                            nPage;
        int                            nList;
        DatabaseList                   list;
        std::function<void(int)>       use;        // makes the project use the record given
        std::function<std::string(int)> text;      // what the question says of the use
        std::function<int()>           held;       // what the document or file holds of it once dropped
        int                            becomes;    // what the question said it becomes (-1: the last left)
    };
    const Case cases[] = {
        { 2, IDC_DB_LIST_CHARA_BMP, DB_BMP_CHARA_EXC,
          [](int n) {
              CommonPalette.m_vChara[1].m_nGraphicKind = GRAPHIC_KIND_BITMAP;
              CommonPalette.m_vChara[1].m_nGraphic = (int16_t)n;
          },
          [](int n) {
              return FormatText("data\\CommonPalette.cplt4\n　%sのグラフィック：キャラの専用bmp %d番 → 1番",
                                PaletteEntryName(PALETTE_COMMON, ENTRY_CHARA, 1, CommonPalette.m_vChara[1].m_strName).c_str(), n);
          },
          [] { return (int)CommonPalette.m_vChara[1].m_nGraphic; }, 1 },
        { 2, IDC_DB_LIST_CHARA_BMP, DB_BMP_CHARA_EXC,
          [this](int n) {
              cEdAnime& anime = static_cast<cAnimePage*>(m_lpWnd->Page(1))->Working()[1];
              anime.m_nSampleKind = GRAPHIC_KIND_BITMAP;
              anime.m_nSampleNo = (int16_t)n;
          },
          [this](int n) {
              const cEdAnime& anime = static_cast<cAnimePage*>(m_lpWnd->Page(1))->Working()[1];
              return FormatText("data\\database\\Anime.dat\n　%sのサンプル：キャラの専用bmp %d番 → %d番",
                                DatabaseEntryName(DB_ANIME, 1, anime.m_strName).c_str(), n, n - 1);
          },
          [this] {
              // The page's working copy, which 適用 or OK stores next, holds it too.
              int shown = static_cast<cAnimePage*>(m_lpWnd->Page(1))->Working()[1].m_nSampleNo;
              cDatabaseAside aside;
              cEdDatabase stored;
              return stored.LoadListFile(DB_ANIME, "data\\database\\Anime.dat") && stored.m_vAnime[1].m_nSampleNo == shown
                         ? shown : -2;
          }, -1 },
        { 9, IDC_DB_LIST_BGM, DB_BGM, [](int n) { g_System.m_nnBgm[0] = n; },
          [](int n) { return FormatText("data\\System.dat\n　システム設定のタイトルのBGM：BGM %d番 → なし", n); },
          [] { return (int)g_System.m_nnBgm[0]; }, 0 },
        { 8, IDC_DB_LIST_SOUND, DB_SOUND,
          [](int n) {
              cEdStage stage;
              stage.m_vPalItem.resize(2);
              stage.m_vPalItem[1].m_nSound = (int16_t)n;
              ASSERT_TRUE(stage.SaveToFile("data\\stg4\\Extra.stg4_616"));
          },
          [](int n) { return FormatText("data\\stg4\\Extra.stg4_616\n　ステージパレットのアイテム 1の効果音：効果音 %d番 → なし", n); },
          [] {
              cDatabaseAside aside;
              cEdStage stored;
              return stored.LoadFromFile("data\\stg4\\Extra.stg4_616") ? (int)stored.m_vPalItem[1].m_nSound : -2;
          }, 0 },
        { 0, IDC_DB_LIST_ANIME_SET, DB_ANIME_SET, [](int n) { PrjOption.m_DefaultChara.m_nAnimeSet = (int16_t)n; },
          [](int n) { return FormatText("data\\PrjOption.dat\n　データのデフォルト設定のキャラのアニメセット：基本アニメセット %d番 → 0番", n); },
          [] { return (int)PrjOption.m_DefaultChara.m_nAnimeSet; }, 0 },
    };
    auto lower = [&](HWND page, int nList) {
        int shown = (int)ListRows(page, nList).size() - 1;
        RunWithModalAction([&](HWND hDlg) {
            Type(hDlg, 1003, std::to_string(shown - 1).c_str());
            PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
        }, [&] { ::Click(page, IDC_DB_COUNT); }, "データ数");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DatabaseListNames[c.list]);
        HWND page = Page(c.nPage);
        ASSERT_NE(page, nullptr);
        ::Click(page, IDC_DB_NEW);
        Apply();
        int count = g_Database.GetListCount(c.list), last = count - 1;
        c.use(last);
        int rows = (int)ListRows(page, c.nList).size();

        size_t logged = ReadFileText("Report_Editor.txt").size();
        _putenv_s("VORNELDA_BOX_ANSWER", "no");
        lower(page, c.nList);
        std::string report = ReadFileText("Report_Editor.txt").substr(logged);
        report.erase(std::remove(report.begin(), report.end(), '\r'), report.end());
        std::string question = FormatText("MessageBox [データ削除の確認] データ数を減らすと、%s %d番から後のデータがなくなります。",
                                          DatabaseListNames[c.list], last);
        EXPECT_NE(report.find(question), std::string::npos) << report;
        EXPECT_NE(report.find(c.text(last)), std::string::npos) << report;
        EXPECT_EQ((int)ListRows(page, c.nList).size(), rows);
        Apply();
        EXPECT_EQ(g_Database.GetListCount(c.list), count);

        _putenv_s("VORNELDA_BOX_ANSWER", "yes");
        lower(page, c.nList);
        EXPECT_EQ((int)ListRows(page, c.nList).size(), rows - 1);
        Apply();
        EXPECT_EQ(g_Database.GetListCount(c.list), last);
        // Once applied, what names the dropped record holds what the question said.
        EXPECT_EQ(c.held(), c.becomes >= 0 ? c.becomes : last - 1);
    }

    HWND pictures = Page(7);
    ::Click(pictures, IDC_DB_NEW);
    int rows = (int)ListRows(pictures, IDC_DB_LIST_PICTURE).size();
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    size_t logged = ReadFileText("Report_Editor.txt").size();
    lower(pictures, IDC_DB_LIST_PICTURE);
    EXPECT_EQ(ReadFileText("Report_Editor.txt").substr(logged).find("データ削除の確認"), std::string::npos);
    EXPECT_EQ((int)ListRows(pictures, IDC_DB_LIST_PICTURE).size(), rows - 1);
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
}

// A drop that a file stops writes nothing and leaves the database in memory as it was before 適用;
// neither 適用 nor OK closes the window or drops the edits: the next 適用 tries the drop again, and never writes the lists lowered alone while a stage still
// names the dropped entry; once the file can be written the drop is made whole.
TEST_F(Database, ARefusedDropChangesNothingAndTheNextApplyTriesItAgain)
{
    HWND page = Page(8);
    ASSERT_NE(page, nullptr);
    int count = g_Database.GetListCount(DB_SOUND), last = count - 1;
    std::vector<uint8_t> sounds = ReadFileBytes("data\\database\\Sound.dat");
    int shown = DropTheLastSound(page, "data\\stg4\\Extra.stg4_616");
    ASSERT_TRUE(SetFileAttributesA("data\\stg4\\Extra.stg4_616", FILE_ATTRIBUTE_READONLY));
    cEdStage stage;
    // 適用, then OK: each refusal keeps the window open with 適用 available and the lowered count shown.
    HWND sheet = m_lpWnd->GetHandle();
    for (int apply = 0; apply < 2; ++apply) {
        SCOPED_TRACE(apply);
        size_t logged = ReadFileText("Report_Editor.txt").size();
        if (apply == 0) {
            Apply();
        } else {
            SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
            PostMessageA(Handle(), WM_NULL, 0, 0);
            Pump();
        }
        EXPECT_NE(ReadFileText("Report_Editor.txt").substr(logged).find(
                      "MessageBox [データベースの保存] 次のファイルを読み込めないか書き込めないので、データベースを保存しませんでした！"),
                  std::string::npos);
        ASSERT_EQ(OpenDatabaseWindow(), m_lpWnd);
        ASSERT_TRUE(IsWindow(sheet));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, 0x3021)));      // 適用
        EXPECT_EQ((int)ListRows(page, IDC_DB_LIST_SOUND).size() - 1, shown - 1);
        EXPECT_EQ(g_Database.GetListCount(DB_SOUND), count);
        EXPECT_TRUE(ReadFileBytes("data\\database\\Sound.dat") == sounds);
    }
    SetFileAttributesA("data\\stg4\\Extra.stg4_616", FILE_ATTRIBUTE_NORMAL);
    Apply();
    EXPECT_EQ(g_Database.GetListCount(DB_SOUND), last);
    cDatabaseAside aside;
    cEdDatabase stored;
    ASSERT_TRUE(stored.LoadListFile(DB_SOUND, "data\\database\\Sound.dat"));
    EXPECT_EQ(stored.GetListCount(DB_SOUND), last);
    ASSERT_TRUE(stage.LoadFromFile("data\\stg4\\Extra.stg4_616"));
    EXPECT_EQ(stage.m_vPalItem[1].m_nSound, 0);
    // The drop wrote the palette as the editor holds it: the close has nothing to ask about it.
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    PostMessageA(Handle(), WM_NULL, 0, 0);
    Pump();
    EXPECT_EQ(OpenDatabaseWindow(), nullptr);
    EXPECT_EQ(StageEdit.m_bCommonChanged, 0);
}

// A drop whose stage another program holds open, readable, is made: the stage waits, the box says
// so, and 適用 stays available; once the stage is let go the next 適用 rewrites it. What the lists'
// clipboards hold follows the drop at once.
TEST_F(Database, ADropWhoseStageIsHeldIsMadeAndTheNextApplyFinishesIt)
{
    HWND page = Page(8);
    ASSERT_NE(page, nullptr);
    int last = g_Database.GetListCount(DB_SOUND) - 1;
    // A command copied before the drop that plays the last sound: pasted later, it names no entry
    // that the list, raised again, gives that number.
    cEdCommand copied;
    copied.m_nSound = (int16_t)last;
    cRecordClipboard::Put("Vornelda test commands", cVector<cEdCommand>(1, copied));
    const char* path = "data\\stg4\\Extra.stg4_616";
    DropTheLastSound(page, path);
    HANDLE held = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    size_t logged = ReadFileText("Report_Editor.txt").size();
    Apply();
    Pump();
    EXPECT_EQ(cRecordClipboard::Find<cEdCommand>("Vornelda test commands")->At(0).m_nSound, 0);
    EXPECT_NE(ReadFileText("Report_Editor.txt").substr(logged).find("もう一度適用したときと、エディタを次に起動したときに"),
              std::string::npos);
    EXPECT_EQ(g_Database.GetListCount(DB_SOUND), last);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_lpWnd->GetHandle(), 0x3021)));      // 適用
    CloseHandle(held);
    Apply();
    EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
    cEdStage stage;
    ASSERT_TRUE(stage.LoadFromFile(path));
    EXPECT_EQ(stage.m_vPalItem[1].m_nSound, 0);
}

// Another run's lowered データ数, cut short once its journal was written, finished by this editor while
// its windows are open (here by the database window's 適用): the pages' working lists and the system
// settings' working copy follow it before anything is written from them, so that the drop is
// neither undone nor named around.
TEST_F(Database, AnotherRunsDropFinishedUnderTheOpenWindowsIsFollowedByThem)
{
    HWND page = Page(9);
    ASSERT_NE(page, nullptr);
    int last = g_Database.GetListCount(DB_BGM) - 1;
    ASSERT_GE(last, 2);
    int shown = (int)ListRows(page, IDC_DB_LIST_BGM).size() - 1;
    g_System.m_nnBgm.At(0) = last;                  // the title plays the last music
    Command(CMD_SYSTEM_SETTINGS);
    cSystemSheet* lpSystem = OpenSystemSheet();
    ASSERT_NE(lpSystem, nullptr);
    lpSystem->SetPage(2);
    HWND music = lpSystem->GetPageObject(2)->GetHandle();
    ASSERT_EQ(ComboCount(music, 1349), last + 1);   // "なし" and each music of the list
    cEdDatabase held = g_Database;
    g_Database.m_vBgm.resize(last);
    cDatabaseDrop drop;
    drop.SetEnd(DB_BGM, last);
    SetCommonPaletteSaveStop([](int step) { return step == 1; });
    EXPECT_FALSE(SaveDatabaseWithFiles(drop).bSaved);
    SetCommonPaletteSaveStop(nullptr);
    g_Database = held;
    ASSERT_TRUE(FileExists(CommonPaletteJournalPath()));

    Apply();
    EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
    EXPECT_EQ((int)ListRows(page, IDC_DB_LIST_BGM).size() - 1, shown - 1);
    cDatabaseAside aside;
    cEdDatabase stored;
    ASSERT_TRUE(stored.LoadListFile(DB_BGM, ProjectPaths[cEdDatabase::PathOf(DB_BGM)]));
    EXPECT_EQ(stored.GetListCount(DB_BGM), last);
    EXPECT_EQ(lpSystem->Work().m_nnBgm.At(0), 0);
    EXPECT_EQ(ComboCount(music, 1349), last);
    SendMessageA(lpSystem->GetHandle(), PSM_APPLY, 0, 0);
    cEdSystem system;
    ASSERT_TRUE(system.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
    EXPECT_EQ(system.m_nnBgm.At(0), 0);
}

// A question with more uses than it shows names the report log, which holds every one of them.
TEST_F(Database, TheUsesTheQuestionCannotShowAreAllInTheReportLog)
{
    HWND page = Page(8);
    ASSERT_NE(page, nullptr);
    int last = g_Database.GetListCount(DB_SOUND) - 1;
    cEdStage stage;
    stage.m_vPalItem.resize(26);
    for (int i = 1; i <= 25; ++i) stage.m_vPalItem[i].m_nSound = (int16_t)last;
    ASSERT_TRUE(stage.SaveToFile("data\\stg4\\Many.stg4_616"));
    size_t logged = ReadFileText("Report_Editor.txt").size();
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    int shown = (int)ListRows(page, IDC_DB_LIST_SOUND).size() - 1;
    RunWithModalAction([&](HWND hDlg) {
        Type(hDlg, 1003, std::to_string(shown - 1).c_str());
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [&] { ::Click(page, IDC_DB_COUNT); }, "データ数");
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    std::string report = ReadFileText("Report_Editor.txt").substr(logged);
    EXPECT_NE(report.find(FormatText(" か所（すべての場所を、報告ログ %s に書きました）", GetReportPath())), std::string::npos) << report;
    for (int i = 1; i <= 25; ++i)
        EXPECT_NE(report.find(FormatText("  data\\stg4\\Many.stg4_616 / ステージパレットのアイテム %dの効果音：効果音 %d番 → なし", i, last)),
                  std::string::npos) << i;
}

TEST_F(Database, ListOperationsRenumberNothingOutsideTheirList)
{
    cEdDatabase before = g_Database;
    HWND page = Page(8);
    ASSERT_NE(page, nullptr);
    int sounds = g_Database.m_vSound.Count();
    ::Click(page, IDC_DB_NEW);
    Type(page, IDC_DB_NAME, "hit");
    SelectRow(page, IDC_DB_LIST_SOUND, 0);
    ListKey(page, IDC_DB_LIST_SOUND, ID_LIST1_COPY);
    SelectRow(page, IDC_DB_LIST_SOUND, sounds - 1);                 // the new record's row
    ListKey(page, IDC_DB_LIST_SOUND, ID_LIST1_PASTE);                // record 1 pasted before it
    ListKey(page, IDC_DB_LIST_SOUND, ID_LIST1_CUT);                  // and cut again
    Apply();

    ASSERT_EQ(g_Database.m_vSound.Count(), sounds + 1);
    EXPECT_EQ(g_Database.m_vSound.back().m_strName, "hit");
    EXPECT_EQ(g_Database.m_vSound[1].m_strName, before.m_vSound[1].m_strName);
    // The other lists are as they were: a record's number in them still names the same record.
    EXPECT_EQ(g_Database.m_vAnimeSet.Count(), before.m_vAnimeSet.Count());
    EXPECT_EQ(g_Database.m_vBgm.Count(), before.m_vBgm.Count());
    for (int i = 0; i < before.m_vEffect.Count(); ++i) EXPECT_EQ(g_Database.m_vEffect[i].m_strName, before.m_vEffect[i].m_strName);
    // The written file reads back the same.
    cEdDatabase read;
    ASSERT_TRUE(read.LoadListFile(DB_SOUND, ProjectPaths[cEdDatabase::PathOf(DB_SOUND)]));
    ASSERT_EQ(read.m_vSound.Count(), g_Database.m_vSound.Count());
    EXPECT_EQ(read.m_vSound.back().m_strName, "hit");
}

TEST_F(Database, TheNameFollowsTheFileNameWhileAsked)
{
    HWND page = Page(7);
    ASSERT_NE(page, nullptr);
    Type(page, IDC_DB_NAME, "old");
    if (!Checked(page, IDC_DB_SAME_AS_FILE)) ::Click(page, IDC_DB_SAME_AS_FILE);
    const struct { const char* path; const char* name; } cases[] = {
        { "bmp\\picture\\title.bmp", "title" },
        { "bmp\\picture\\noext", "title" },         // a file name without a dot leaves the name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Type(page, IDC_DB_PATH, c.path);
        EXPECT_EQ(ItemText(page, IDC_DB_NAME), c.name);
        EXPECT_FALSE(Enabled(page, IDC_DB_NAME));
    }
}

TEST_F(Database, AFileChosenThroughTheFilePickerNamesANewRecordAndIsSaved)
{
    // 新規, ファイル名と同じ, then 参照 answered with a file of the page's folder: the record takes the
    // relative path and the file's name at once, its row shows the name and 適用 saves both.
    const struct {
        int nPage; int nList; int nBrowse; int nPath; const char* lpFolder; const char* lpFile; const char* lpTitle;
        std::function<std::pair<std::string, std::string>()> saved;   // name and path of the last record
    } cases[] = {
        { 8, IDC_DB_LIST_SOUND, IDC_DB_BROWSE, IDC_DB_PATH, "wave", "hit.wav", "効果音の選択",
          [] { return std::make_pair(g_Database.m_vSound.back().m_strName, g_Database.m_vSound.back().m_strPath); } },
        { 3, IDC_DB_LIST_SWORD_TYPE, IDC_DB_SWORD_LEFT_BROWSE, IDC_DB_SWORD_LEFT, "bmp\\sword", "hit.bmp", "ビットマップの選択",
          [] { return std::make_pair(g_Database.m_vSwordType.back().m_strName, g_Database.m_vSwordType.back().m_strPathLeft); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpTitle);
        std::string relative = std::string(".\\") + c.lpFolder + "\\" + c.lpFile;
        CreateDirectoryA(c.lpFolder, nullptr);
        HANDLE file = CreateFileA(relative.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        HWND page = Page(c.nPage);
        ASSERT_NE(page, nullptr);
        ::Click(page, IDC_DB_NEW);
        int rows = (int)ListRows(page, c.nList).size();
        if (!Checked(page, IDC_DB_SAME_AS_FILE)) ::Click(page, IDC_DB_SAME_AS_FILE);
        std::string chosen = FullPath(relative);
        RunWithModalAction(ChoosingFile(chosen), [&] { ::Click(page, c.nBrowse); }, c.lpTitle);
        EXPECT_EQ(ItemText(page, c.nPath), relative);
        EXPECT_EQ(ItemText(page, IDC_DB_NAME), "hit");
        std::string row = ListRows(page, c.nList).at(rows - 2);         // the new record's, above the trailing row
        EXPECT_EQ(row.substr(row.find(' ') + 1), "hit") << row;
        Apply();
        EXPECT_EQ(c.saved(), std::make_pair(std::string("hit"), relative));
    }
    EXPECT_EQ(g_Database.m_vSound.back().m_bSameAsFile, 1);
}

// A file of another drive cannot be named relative to the project: the browse ends with nothing
// changed, and the record list still paints (the command's end switches its drawing on again).
TEST_F(Database, AFileOfAnotherDriveChangesNothingAndTheListStillDraws)
{
    const char other[] = "Z:\\tmp\\vornelda_other_drive.wav";
    HANDLE file = CreateFileA(other, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no second drive";
    CloseHandle(file);
    HWND page = Page(8);
    ASSERT_NE(page, nullptr);
    SelectRow(page, IDC_DB_LIST_SOUND, 0);
    std::string before = ItemText(page, IDC_DB_PATH);
    ASSERT_TRUE(ListPaints(GetDlgItem(page, IDC_DB_LIST_SOUND)));
    RunWithModalAction(ChoosingFile(other), [&] { ::Click(page, IDC_DB_BROWSE); }, "効果音の選択");
    DeleteFileA(other);
    EXPECT_EQ(ItemText(page, IDC_DB_PATH), before);
    EXPECT_TRUE(ListPaints(GetDlgItem(page, IDC_DB_LIST_SOUND)));
}

TEST_F(Database, EffectKindsPresetTheirParametersOnlyWhenTheKindChanges)
{
    HWND page = Page(5);
    ASSERT_NE(page, nullptr);
    Choose(page, IDC_DB_KIND, 0);                                    // 破裂
    Type(page, 1161, "7");
    Choose(page, IDC_DB_KIND, 5);                                    // 点滅
    auto& effects = static_cast<cEffectKindPage<cEdCharaEffect>*>(m_lpWnd->Page(5))->Working();
    const cEdCharaEffect& current = effects[1];
    EXPECT_EQ(current.m_nKind, 6);
    EXPECT_EQ(current.m_nParam[0], 10);
    EXPECT_EQ(current.m_nParam[1], 2);
    EXPECT_FALSE(Enabled(page, 1162));
    EXPECT_EQ(ItemText(page, 1166), "点滅間隔(1/60s)");
    Type(page, 1161, "30");
    // Another notice of the combo (a click on it) and the same kind again change no parameter.
    Choose(page, IDC_DB_KIND, 5, CBN_SETFOCUS);
    Choose(page, IDC_DB_KIND, 5);
    EXPECT_EQ(current.m_nParam[1], 30);
    // A record of another kind loaded and the combo clicked: its parameters stay (the kind
    // remembered is the loaded record's, so nothing is preset over the author's values), only
    // held within the kind's ranges as they are shown: a new record's 実行時間 0 becomes 1.
    ::Click(page, IDC_DB_NEW);
    Choose(page, IDC_DB_KIND, 0, CBN_DROPDOWN);
    cEdCharaEffect expected;
    expected.m_nParam[0] = 1;
    cDataStream shown, fresh;
    effects.back().Write(shown);
    expected.Write(fresh);
    EXPECT_EQ(shown.Bytes(), fresh.Bytes());
    EXPECT_EQ(ItemText(page, 1160), "1");
}

// 色変化 shows the swatch of its 色 parameter (its label 色, its range 16..207); every other kind
// hides it. The swatch is drawn straight into the control's window, which keeps no picture of
// its own to read back, so its colour is not compared here.
TEST_F(Database, TheColourChangeKindShowsItsColourSwatch)
{
    HWND page = Page(5);
    ASSERT_NE(page, nullptr);
    HWND swatch = GetDlgItem(page, IDC_DB_SWATCH);
    ASSERT_NE(swatch, nullptr);
    ::Click(page, IDC_DB_NEW);
    Choose(page, IDC_DB_KIND, CHARA_EFFECT_COLOR - 1);
    EXPECT_TRUE(IsWindowVisible(swatch));
    EXPECT_EQ(ItemText(page, 1168), "色");
    auto& effects = static_cast<cEffectKindPage<cEdCharaEffect>*>(m_lpWnd->Page(5))->Working();
    const struct { const char* lpTyped; int nStored; } cases[] = { { "100", 100 }, { "5", 16 }, { "300", 207 } };
    for (const auto& c : cases) {
        Type(page, 1169, c.lpTyped);
        EXPECT_EQ(effects.back().m_nParam[3], c.nStored) << c.lpTyped;
        EXPECT_TRUE(IsWindowVisible(swatch));
    }
    Choose(page, IDC_DB_KIND, CHARA_EFFECT_COLOR);
    EXPECT_FALSE(IsWindowVisible(swatch));
}

TEST_F(Database, FrameAndPositionDialogsStoreOnOkAndLeaveTheRecordOnCancelOrEsc)
{
    const struct {
        int nPage; const char* lpTitle; int nList; int nSubList; int nInsert; int nEdit; int nDelete; int nField;
        std::function<int(int)> field;          // of the page's current record, by sub-list row
    } cases[] = {
        { 4, "アニメ", IDC_DB_LIST_EFFECT, IDC_DB_FRAMES, IDC_DB_FRAME_INSERT, IDC_DB_FRAME_EDIT, IDC_DB_FRAME_DELETE,
          IDC_DB_FRAME_CELL,
          [this](int row) { return (int)static_cast<cEffectPage*>(m_lpWnd->Page(4))->Buffer().m_vFrame[row].m_nFrame; } },
        { 3, "ソードの位置", IDC_DB_LIST_SWORD_TYPE, IDC_DB_POSITIONS, IDC_DB_POS_INSERT, IDC_DB_POS_EDIT, IDC_DB_POS_DELETE,
          1040, [this](int row) { return (int)static_cast<cSwordTypePage*>(m_lpWnd->Page(3))->Buffer().m_vPos[row].m_nX; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPage);
        HWND page = Page(c.nPage);
        ASSERT_NE(page, nullptr);
        SelectRow(page, c.nList, 0);
        SelectRow(page, c.nSubList, 0);
        int rows = (int)ListRows(page, c.nSubList).size();
        auto typing = [&](const char* text, WPARAM end) {
            return std::vector<std::function<void(HWND)>>{
                [=](HWND hDlg) { Type(hDlg, c.nField, text); },
                [=](HWND hDlg) {
                    if (end == VK_ESCAPE) PostMessageA(GetDlgItem(hDlg, c.nField), WM_KEYDOWN, VK_ESCAPE, 0);
                    else ::Click(hDlg, (int)end);
                } };
        };
        RunWithModalSteps(typing("12", IDC_RECORD_OK), [&] { ::Click(page, c.nInsert); }, c.lpTitle);
        EXPECT_EQ((int)ListRows(page, c.nSubList).size(), rows + 1);
        EXPECT_EQ(c.field(0), 12);
        SelectRow(page, c.nSubList, 0);
        RunWithModalSteps(typing("30", VK_ESCAPE), [&] { ::Click(page, c.nEdit); }, c.lpTitle);
        RunWithModalSteps(typing("31", IDC_RECORD_CANCEL), [&] { ::Click(page, c.nEdit); }, c.lpTitle);
        EXPECT_EQ(c.field(0), 12);
        RunWithModalSteps(typing("33", IDC_RECORD_OK), [&] { ::Click(page, c.nEdit); }, c.lpTitle);
        EXPECT_EQ(c.field(0), 33);
        // A cancelled insert takes its record out again.
        RunWithModalSteps(typing("40", IDC_RECORD_CANCEL), [&] { ::Click(page, c.nInsert); }, c.lpTitle);
        EXPECT_EQ((int)ListRows(page, c.nSubList).size(), rows + 1);
        // 削除 takes the selected row out of the record.
        SelectRow(page, c.nSubList, 0);
        ::Click(page, c.nDelete);
        EXPECT_EQ((int)ListRows(page, c.nSubList).size(), rows);
    }
}

// A database file that cannot be written is named when the window applies its pages.
TEST_F(Database, ADatabaseFileThatCannotBeWrittenIsNamedOnApply)
{
    HANDLE held = CreateFileA("data\\database\\Anime.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Apply();
    CloseHandle(held);
    EXPECT_NE(Boxes().find("Anime.dat の書き込みに失敗しました！"), std::string::npos) << Boxes();
}

TEST_F(Database, OnlyTheAnimationPagesKeepTheIdlePassAtSixtyFrames)
{
    for (int index = 0; index < DATABASE_PAGE_COUNT; ++index) {
        ASSERT_NE(Page(index), nullptr);
        EXPECT_EQ(m_lpWnd->IsAnimating(), index < 2 ? 1 : 0) << index;
    }
    Page(0);
    EXPECT_EQ(m_lpWnd->IsAnimating(), 1);
}

TEST_F(Database, ANewRecordShowsItsDefaultsAndTheRowsTheirFields)
{
    // A new character bitmap is no huge character: its size shows "×4" and waits for the check.
    HWND bitmaps = Page(2);
    ::Click(bitmaps, IDC_DB_NEW);
    EXPECT_FALSE(Checked(bitmaps, IDC_DB_HUGE));
    EXPECT_EQ(ItemText(bitmaps, IDC_DB_HUGE_SIZE), "×4");
    EXPECT_FALSE(Enabled(bitmaps, IDC_DB_HUGE_SIZE));
    ::Click(bitmaps, IDC_DB_HUGE);
    EXPECT_TRUE(Enabled(bitmaps, IDC_DB_HUGE_SIZE));
    // The page says how a sheet's cells are numbered, whatever its picture's width.
    std::string layout = ItemText(bitmaps, IDC_DB_CHARA_BMP_LAYOUT);
    for (const char* rule : { "1行に16コマ（幅512ドット）", "32×32ドット", "×4なら8コマ", "幅が512ドットに満たない画像" })
        EXPECT_NE(layout.find(rule), std::string::npos) << rule << ": " << layout;

    // A new effect is 32 x 32 without enlargement and frames; a frame's row is its cell and time.
    HWND effects = Page(4);
    ::Click(effects, IDC_DB_NEW);
    EXPECT_EQ(ItemText(effects, IDC_DB_EFFECT_WIDTH), "32");
    EXPECT_EQ(ItemText(effects, IDC_DB_EFFECT_HEIGHT), "32");
    EXPECT_FALSE(Checked(effects, IDC_DB_ALLOW_HUGE));
    RunWithModalSteps({ [](HWND hDlg) { Type(hDlg, IDC_DB_FRAME_CELL, "3"); },
                        [](HWND hDlg) { Type(hDlg, IDC_DB_FRAME_TIME, "5"); },
                        [](HWND hDlg) { ::Click(hDlg, IDC_RECORD_OK); } },
                      [&] { ::Click(effects, IDC_DB_FRAME_INSERT); }, "アニメ");
    EXPECT_EQ(ListRows(effects, IDC_DB_FRAMES).at(0), "3-5");
}

TEST_F(Database, ThePlayButtonsFailWithAMessageAndAnEmptyPathPlaysNothing)
{
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    ASSERT_TRUE(WriteFileText("wave\\empty.wav", ""));
    ASSERT_TRUE(WriteFileText("bgm\\empty.ogg", ""));
    // A missing or empty file is named as such whatever the devices. Without a sound device the
    // sound player is closed and plays nothing, as Windows does; music goes through the manager's
    // silent back ends: a file there plays.
    const struct { int nPage; const char* lpPath; const char* lpBox; } cases[] = {
        { 8, "", nullptr },
        { 8, "wave\\missing.wav", "wave\\missing.wav が見つかりません！" },
        { 8, "wave\\empty.wav", "wave\\empty.wav は空のファイルです！（0バイト）" },
        { 9, "", nullptr },
        { 9, "bgm\\missing.ogg", "bgm\\missing.ogg が見つかりません！" },
        { 9, "bgm\\empty.ogg", "bgm\\empty.ogg は空のファイルです！（0バイト）" },
        { 9, "bgm\\Title.mid", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpPath);
        HWND page = Page(c.nPage);
        ASSERT_NE(page, nullptr);
        size_t before = Boxes().size();
        Type(page, IDC_DB_PATH, c.lpPath);
        ::Click(page, IDC_DB_PLAY);
        std::string shown = Boxes().substr(before);
        if (c.lpBox) {
            EXPECT_NE(shown.find(c.lpBox), std::string::npos) << shown;
            EXPECT_EQ(shown.find("読み込み失敗"), std::string::npos) << shown;
        } else {
            EXPECT_EQ(shown, "");
        }
    }
    g_BgmManager.Stop();
    _putenv_s("VORNELDA_BOX_ANSWER", "");
}

} // namespace

namespace {

// The editor with Stage1 open, edited before the database window is opened.
class DatabaseAfterStageEdits : public EditorSession {
protected:
    void SetUp() override
    {
        EditorSession::SetUp();
        RegisterProjectWindows();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenStage(STAGE));
    }
    static constexpr const char* STAGE = "data\\stg4\\Stage1.stg4_616";
};

} // namespace

// Once a drop is saved, nothing the stage editor holds names a dropped entry: Ctrl+Z brings back the
// stage as the drop left it, so that Ctrl+S writes what the question said, and the pen and the
// palette clipboard hold it too.
TEST_F(DatabaseAfterStageEdits, AnUndoAfterADropBringsBackNoDroppedEntry)
{
    int last = g_Database.GetListCount(DB_SOUND) - 1;
    CommonPalette.m_vItem[1].m_nGraphic = 1;
    CommonPalette.m_vItem[1].m_nSound = (int16_t)last;
    PrjOption.m_bbCommonPlaceInherit[ENTRY_ITEM][11] = 0;      // the placed item's own sound effect
    Command(CMD_KIND_ITEM);
    PickEntry(0, KIND_ITEM, 1);
    Click(2, 2);
    Click(4, 4);
    StageEdit.m_nSelPalette = 0;
    StageEdit.m_nSelIndex = 1;
    SendMessageA(Window().PaletteWindow(0, KIND_ITEM)->GetHandle(), WM_COMMAND, CMD_ENTRY_COPY, 0);
    ASSERT_EQ(Stage.m_vItem[Stage.CellIndex(2, 2)].m_nSound, last);
    ASSERT_TRUE(StageEdit.m_spClipItem);

    Command(CMD_DATABASE);
    cDatabaseWnd* lpWnd = OpenDatabaseWindow();
    ASSERT_NE(lpWnd, nullptr);
    lpWnd->SetPage(8);
    HWND page = lpWnd->GetPageObject(8)->GetHandle();
    int shown = (int)ListRows(page, IDC_DB_LIST_SOUND).size() - 1;
    RunWithModalAction([&](HWND hDlg) {
        Type(hDlg, 1003, std::to_string(shown - 1).c_str());
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [&] { ::Click(page, IDC_DB_COUNT); }, "データ数");
    SendMessageA(lpWnd->GetHandle(), PSM_APPLY, 0, 0);
    ASSERT_EQ(g_Database.GetListCount(DB_SOUND), last);
    EXPECT_EQ(StageEdit.m_vPenItem[0].m_nSound, 0);
    EXPECT_EQ(StageEdit.m_spClipItem->m_nSound, 0);

    Command(CMD_UNDO);
    EXPECT_EQ(Stage.m_vItem[Stage.CellIndex(2, 2)].m_nSound, 0);
    Command(CMD_SAVE_STAGE);
    Pump();
    cDatabaseAside aside;
    cEdStage stored;
    ASSERT_TRUE(stored.LoadFromFile(STAGE));
    const cEdItem& item = stored.m_vItem[stored.CellIndex(2, 2)];
    EXPECT_NE(item.m_nGraphic, 0);
    EXPECT_EQ(item.m_nSound, 0);
}
