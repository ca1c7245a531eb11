// The system settings sheet opened from the stage editor window: each page's controls, driven by
// the messages a user's clicks and typing send, write the fields of the sheet's copy of the record;
// the enable rules; the previews fail with a message; applying gives the record the copy and
// writes data\System.dat, which reads back the same and passes the project check; キャンセル
// leaves the record and the file as they were.
#include "tests/editor/project/ProjectWindowSession.h"
#include "model/CommonPaletteJournal.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "tools/ProjectCheck.h"
#include <cstring>

namespace {

class SystemSheet : public SystemSheetSession {
protected:
    // The record as the pages have it until the sheet applies.
    cEdSystem& Work()                   { return m_lpWnd->Work(); }
    // A click on a button of the sheet as the mouse makes it: the button's two messages taken
    // through the editor's loop, and no message after them (none need come once the author has
    // clicked: the mouse may rest).
    void ClickSheetButton(int id)
    {
        HWND button = GetDlgItem(m_lpWnd->GetHandle(), id);
        ASSERT_TRUE(IsWindowEnabled(button)) << id;
        PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        MSG msg;
        for (int taken = 0; taken < 2 && PeekMessageA(&msg, button, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE); ++taken)
            g_WindowList.HandleMessage(&msg);
    }
};

TEST_F(SystemSheet, GeneralPageWritesItsFieldsAndFollowsItsEnableRules)
{
    HWND page = Page(0);
    ASSERT_NE(page, nullptr);
    char caption[64] = {};
    GetWindowTextA(m_lpWnd->GetHandle(), caption, sizeof(caption));
    EXPECT_STREQ(caption, "システムの設定");

    std::string title;
    for (int i = 0; i < 32; ++i) title += "あ";
    Type(page, 1317, title.c_str());
    EXPECT_EQ(Work().m_strTitle, title.substr(0, 60));                        // 30 characters at most
    ::Click(page, 1357);
    EXPECT_EQ(Work().m_bClear1UP, Checked(page, 1357) ? 1 : 0);
    EXPECT_EQ(Enabled(page, 1327), Checked(page, 1357));
    if (!Checked(page, 1357)) ::Click(page, 1357);
    EXPECT_TRUE(Enabled(page, 1327));
    Type(page, 1327, "2500");
    EXPECT_EQ(Work().m_nScorePer1UP, 2500);
    Type(page, 1329, "99");
    EXPECT_EQ(Work().m_nEffectSpeed, 32);                                     // 1 .. 32
    Choose(page, 1454, 59);
    EXPECT_EQ(Work().m_nFont, 59);
    for (int id : { 1318, 1319, 1349, 1360, 1344, 1356, 1362, 1358, 1359, 1364, 1365 }) {
        int before = Checked(page, id);
        ::Click(page, id);
        EXPECT_NE(Checked(page, id), before) << id;
    }
    EXPECT_EQ(Work().m_bCompat554, Checked(page, 1365) ? 1 : 0);
    // Every change enables the sheet's apply button.
    EXPECT_TRUE(Enabled(m_lpWnd->GetHandle(), 0x3021));
}

TEST_F(SystemSheet, ModePageClearsTheSharedLivesOptionsOnScreenOnly)
{
    HWND page = Page(1);
    ASSERT_NE(page, nullptr);
    Work().m_bMapOnDeath = Work().m_bLivesOnMap = 1;
    ASSERT_TRUE(Checked(page, 1320));
    ::Click(page, 1320);                                                           // 人数を共有 off
    EXPECT_FALSE(Checked(page, 1356));
    EXPECT_FALSE(Checked(page, 1358));
    EXPECT_FALSE(Enabled(page, 1356));
    EXPECT_EQ(Work().m_bShareLives, 0);
    EXPECT_EQ(Work().m_bMapOnDeath, 1);                                        // until the page stores again

    // ∞ disables the lives of its mode; ランキングON its five items.
    bool infinite = Checked(page, 1328);
    ::Click(page, 1328);
    EXPECT_EQ(Enabled(page, 1330), infinite);
    ::Click(page, 1335);
    EXPECT_EQ(Work().m_Rankings.At(1).m_bOn, 0);
    for (int id : { 1332, 1333, 1334, 1352, 1353 }) EXPECT_FALSE(Enabled(page, id)) << id;
    ::Click(page, 1341);                                                           // free mode, クリア時間
    EXPECT_EQ(Work().m_Rankings.At(2).m_bbItems.At(2), 0);
    Type(page, 1336, "120");
    EXPECT_EQ(Work().m_nWorldCount, 99);
    EXPECT_EQ(Work().m_bMapOnDeath, 0);                                        // stored with the next change
}

TEST_F(SystemSheet, SoundPageStockBitmapAndPreviews)
{
    HWND page = Page(2);
    ASSERT_NE(page, nullptr);
    // Unchecking a stock box disables its reset box, which keeps its state.
    Work().m_bbStockReset.At(11) = 1;
    if (!Checked(page, 1338)) ::Click(page, 1338);
    EXPECT_TRUE(Enabled(page, 1468));
    ::Click(page, 1338);
    EXPECT_FALSE(Enabled(page, 1468));
    EXPECT_EQ(Work().m_bbStock.At(11), 0);
    EXPECT_EQ(Work().m_bbStockReset.At(11), 1);
    ::Click(page, 1481);                                                           // BGM's reset box
    EXPECT_EQ(Work().m_bbStockReset.At(24), Checked(page, 1481) ? 1 : 0);

    // 256 colours disable the transparent colour, which keeps its values.
    Choose(page, 1409, 1);
    EXPECT_TRUE(Enabled(page, 1410));
    Type(page, 1412, "300");
    EXPECT_EQ(Work().m_cKeyG, 255);
    Choose(page, 1409, 0);
    EXPECT_FALSE(Enabled(page, 1414));
    EXPECT_EQ(Work().m_nBitmapDepth, 0);
    EXPECT_EQ(Work().m_cKeyG, 255);

    // Music: the choices are "なし" and the music database by number.
    ASSERT_GT(g_Database.m_vBgm.Count(), 1);
    EXPECT_EQ(ComboCount(page, 1352), g_Database.m_vBgm.Count());
    Choose(page, 1352, 1);
    EXPECT_EQ(Work().m_nnBgm.At(1), 1);
    ::Click(page, 1454);
    EXPECT_EQ(Work().m_bbBgmLoop.At(1), Checked(page, 1454) ? 1 : 0);
    // The preview of "なし" does nothing; a sound typed by hand or a music record whose file is
    // missing is named, as the database's play buttons do.
    Choose(page, 1349, 0);
    size_t before = Boxes().size();
    ::Click(page, 1350);
    EXPECT_EQ(Boxes().size(), before);
    Type(page, 1358, "wave\\NoSuchSound.wav");
    EXPECT_EQ(Work().m_strSoundFiles.At(1), "wave\\NoSuchSound.wav");
    ::Click(page, 1360);
    EXPECT_NE(Boxes().find("wave\\NoSuchSound.wav が見つかりません！"), std::string::npos) << Boxes();
    g_Database.m_vBgm.At(1).m_strPath = "bgm\\missing.ogg";
    Choose(page, 1349, 1);
    ::Click(page, 1350);
    EXPECT_NE(Boxes().find("bgm\\missing.ogg が見つかりません！"), std::string::npos) << Boxes();
    g_BgmManager.Stop();
}

// A sound row's 参照 puts the file chosen, named relative to the project folder, into the row;
// a file of another drive cannot be named so and leaves the row as it was. 適用 writes the path.
TEST_F(SystemSheet, ASoundChosenThroughItsBrowseButtonIsStoredRelativeToTheProject)
{
    const char other[] = "Z:\\tmp\\vornelda_other_drive.wav";
    CreateDirectoryA("wave", nullptr);
    for (const char* path : { ".\\wave\\hit.wav", other }) {
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        CloseHandle(file);
    }
    HWND page = Page(2);
    ASSERT_NE(page, nullptr);
    const struct { std::string chosen; const char* lpStored; } cases[] = {
        { FullPath(".\\wave\\hit.wav"), ".\\wave\\hit.wav" },
        { other, ".\\wave\\hit.wav" },                     // another drive: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        RunWithModalAction(ChoosingFile(c.chosen), [&] { ::Click(page, 1359); }, "効果音の選択");
        EXPECT_EQ(ItemText(page, 1358), c.lpStored);
        EXPECT_EQ(Work().m_strSoundFiles.At(1), c.lpStored);
    }
    DeleteFileA(other);
    Apply();
    cEdSystem back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
    EXPECT_EQ(back.m_strSoundFiles.At(1), ".\\wave\\hit.wav");
}

TEST_F(SystemSheet, MenuTermAndIniPages)
{
    HWND page = Page(3);
    ASSERT_NE(page, nullptr);
    // Unchecking 表示 of the score disables its symbol box, label and digits, keeping their values.
    if (!Checked(page, 1361)) ::Click(page, 1361);
    ::Click(page, 1362);
    EXPECT_EQ(Enabled(page, 1003), !Checked(page, 1362));
    ::Click(page, 1361);
    for (int id : { 1362, 1003, 1363 }) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_EQ(Work().m_StatusItems.At(1).m_bShow, 0);
    Type(page, 1392, "25");
    Choose(page, 1463, 0);
    EXPECT_EQ(Work().m_StatusItems.At(2).m_nBarThreshold, 25);
    EXPECT_EQ(Work().m_StatusItems.At(2).m_nBarUnit, 0);
    // A menu entry unchecked keeps its text, disabled.
    Type(page, 1013, "きろく");
    ::Click(page, 1380);
    EXPECT_FALSE(Enabled(page, 1013));
    EXPECT_EQ(Work().m_MapMenu.At(0).m_bEnabled, 0);
    EXPECT_EQ(Work().m_MapMenu.At(0).m_strText, "きろく");
    // Beside the title's texts, below the box that shows the picture instead (the sample ticks it),
    // the page says that the texts are then unused.
    RECT box = {}, note = {};
    HWND hNote = nullptr;
    GetWindowRect(GetDlgItem(page, 1366), &box);
    for (HWND hChild = GetWindow(page, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        char text[256] = {};
        GetWindowTextA(hChild, text, sizeof(text));
        if (strstr(text, "上の文字は使われず")) hNote = hChild;
    }
    ASSERT_NE(hNote, nullptr);
    GetWindowRect(hNote, &note);
    EXPECT_GE(note.top, box.bottom);
    EXPECT_LT(note.top - box.bottom, 10);
    EXPECT_TRUE(IsWindowVisible(hNote));

    page = Page(4);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ItemText(page, 1391), "保存先が不明です！一度は「セーブ」して下さい！");
    Type(page, 1375, "せかいせかいせかいせかい");
    EXPECT_EQ(Work().m_strTerms.At(0), "せかいせかいせか");                     // 8 characters
    Type(page, 1402, "F3キーで登録");
    EXPECT_EQ(Work().m_strTerms.At(27), "F3キーで登録");

    page = Page(5);
    ASSERT_NE(page, nullptr);
    // Rows 0-7 are numbers with their up-downs; row 8 a text.
    EXPECT_EQ(ItemText(page, 1418), "Direct3D");
    EXPECT_EQ(ItemText(page, 1442), "");
    Type(page, 1423, "150");
    EXPECT_EQ(Work().m_IniEntries.At(0).m_nValue, 99);
    Type(page, 1442, "data\\stg4\\Stage1.stg4_616");
    EXPECT_EQ(Work().m_IniEntries.At(8).m_strValue, "data\\stg4\\Stage1.stg4_616");
    Type(page, 1441, "PlayStage");
    EXPECT_EQ(Work().m_IniEntries.At(8).m_strKey, "PlayStage");
}

TEST_F(SystemSheet, ApplyWritesTheFileThatReadsBackTheSame)
{
    HWND page = Page(0);
    Type(page, 1317, "題名");
    page = Page(4);
    Type(page, 1380, "ランク");
    Apply();

    cEdSystem back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
    EXPECT_EQ(back.m_strTitle, "題名");
    EXPECT_EQ(back.m_strTerms.At(5), "ランク");
    cDataStream a, b;
    back.Write(a);
    g_System.Write(b);
    EXPECT_EQ(a.Bytes(), b.Bytes());
    cProjectCheck check(false);
    check.Run();
    EXPECT_FALSE(check.HasDamage()) << check.FormatReport();

    // OK closes the sheet; the stage editor window gets its palettes back.
    SendMessageA(m_lpWnd->GetHandle(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(PumpUntil([] { return OpenSystemSheet() == nullptr; }));
}

// A palette or database save cut short that cannot be finished (its prepared System.dat does not
// read) still holds the file: 適用 writes nothing there, which the finish would take for a lost file
// or write over, and says why; once the save is gone the file is written.
TEST_F(SystemSheet, ApplyWritesNothingThatAnUnfinishedSaveHolds)
{
    CreateDirectoryA("data\\work\\palette", nullptr);
    ASSERT_TRUE(WriteFileText("data\\work\\palette\\0.new", "not a system file"));
    ASSERT_TRUE(WriteFileText(CommonPaletteJournalPath(),
                              "Vornelda common palette save 1\ndata\\work\\palette\\0.new\tdata\\System.dat\nend\n"));
    const std::string before = ReadFileText(ProjectPaths[PATH_SYSTEM]);
    size_t logged = ReadFileText("Report_Editor.txt").size();
    Type(Page(0), 1317, "題名");
    Apply();
    EXPECT_EQ(ReadFileText(ProjectPaths[PATH_SYSTEM]), before);
    std::string report = ReadFileText("Report_Editor.txt").substr(logged);
    EXPECT_NE(report.find("次のファイルは、途中で終わったコモンパレットの保存が書き換えるファイルなので、保存できません！"), std::string::npos)
        << report;

    DeleteFileA(CommonPaletteJournalPath());
    DeleteFileA("data\\work\\palette\\0.new");
    Apply();
    cEdSystem back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
    EXPECT_EQ(back.m_strTitle, "題名");
}

// Every OK stores what the sheet shows and closes it at once, the author's clicks coming through
// the editor's loop and nothing after them (the sheet once stayed open after an OK, and the next
// edit and OK went to a sheet that was going: nothing of that edit was written): an OK at once,
// an OK after 適用, and an OK on the sheet opened again.
TEST_F(SystemSheet, EveryOKStoresWhatTheSheetShowsAndClosesIt)
{
    auto stored = [] {
        cEdSystem back;
        EXPECT_TRUE(back.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
        return std::make_pair(back.m_strTitle, back.m_nnLives.At(0));
    };
    // Each round on the sheet opened anew: with 適用 first where lives are given for it (written,
    // the sheet stays), then the title and lives typed and OK.
    const struct { int nApplied; const char* lpTitle; int nLives; } rounds[] = {
        { 0, "一度目", 2 }, { 3, "適用の後", 4 }, { 0, nullptr, 5 },
    };
    std::string title;
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.nLives);
        if (&round != rounds) {
            Command(CMD_SYSTEM_SETTINGS);
            m_lpWnd = OpenSystemSheet();
            ASSERT_NE(m_lpWnd, nullptr);
            EXPECT_EQ(ItemText(Page(0), 1317), title);
        } else if (Checked(Page(1), 1327)) {
            ::Click(Page(1), 1327);                                       // lives not ∞
        }
        if (round.nApplied) {
            Type(Page(1), 1321, std::to_string(round.nApplied));
            ClickSheetButton(0x3021);
            EXPECT_EQ(OpenSystemSheet(), m_lpWnd);
            EXPECT_EQ(stored(), std::make_pair(title, round.nApplied));
        }
        if (round.lpTitle) Type(Page(0), 1317, title = round.lpTitle);
        Type(Page(1), 1321, std::to_string(round.nLives));
        ClickSheetButton(IDOK);
        EXPECT_EQ(OpenSystemSheet(), nullptr);
        EXPECT_EQ(stored(), std::make_pair(title, round.nLives));
    }
    EXPECT_EQ(g_System.m_nnLives.At(0), 5);
}

// While another program holds data\System.dat, OK says the save failed and leaves the sheet open
// with the edit, and the settings in memory as they are on disk; the next OK writes it.
TEST_F(SystemSheet, AnOKWhoseSaveFailsKeepsTheSheetAndItsEdits)
{
    const std::string before = g_System.m_strTitle;
    HANDLE held = CreateFileA(ProjectPaths[PATH_SYSTEM], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Type(Page(0), 1317, "残す題名");
    ClickSheetButton(IDOK);
    Pump();
    EXPECT_NE(Boxes().find("data\\System.dat の保存に失敗しました！"), std::string::npos);
    EXPECT_EQ(OpenSystemSheet(), m_lpWnd);
    EXPECT_EQ(ItemText(Page(0), 1317), "残す題名");
    EXPECT_EQ(g_System.m_strTitle, before);
    CloseHandle(held);

    ClickSheetButton(IDOK);
    EXPECT_TRUE(PumpUntil([] { return OpenSystemSheet() == nullptr; }));
    cEdSystem back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
    EXPECT_EQ(back.m_strTitle, "残す題名");
    EXPECT_EQ(g_System.m_strTitle, "残す題名");
}

TEST_F(SystemSheet, CancelLeavesTheRecordAndALaterApplyWritesOnlyWhatFollows)
{
    const cEdSystem before = g_System;
    Type(Page(0), 1317, "取り消す題名");
    Choose(Page(0), 1454, 3);
    Type(Page(4), 1375, "せかい");
    Type(Page(5), 1423, "42");
    EXPECT_EQ(g_System.m_strTitle, before.m_strTitle);
    SendMessageA(m_lpWnd->GetHandle(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(PumpUntil([] { return OpenSystemSheet() == nullptr; }));
    cDataStream kept, now;
    cEdSystem(before).Write(kept);
    g_System.Write(now);
    EXPECT_EQ(now.Bytes(), kept.Bytes());

    // Opened again, the sheet shows the record; applying another edit writes only that one.
    Command(CMD_SYSTEM_SETTINGS);
    m_lpWnd = OpenSystemSheet();
    ASSERT_NE(m_lpWnd, nullptr);
    EXPECT_EQ(ItemText(Page(0), 1317), before.m_strTitle);
    Type(Page(1), 1336, "13");
    Apply();
    cEdSystem back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
    EXPECT_EQ(back.m_strTitle, before.m_strTitle);
    EXPECT_EQ(back.m_nFont, before.m_nFont);
    EXPECT_EQ(back.m_strTerms.At(0), before.m_strTerms.At(0));
    EXPECT_EQ(back.m_IniEntries.At(0).m_nValue, before.m_IniEntries.At(0).m_nValue);
    EXPECT_EQ(back.m_nWorldCount, 13);
    EXPECT_EQ(g_System.m_nWorldCount, 13);
}

} // namespace
