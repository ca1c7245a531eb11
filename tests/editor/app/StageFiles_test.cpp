// Stage files and test play from the stage editor window on a copy of the sample project: opening
// on the loading thread, saving over the file and as a new file with the older version's file
// handled, failed saves that lose nothing, stage palette files, the question before closing, and
// test plays of a stand-in game that sends the game's notices or dies without them.
#include "tests/editor/app/EditorTest.h"
#include "editor/shared/AppState.h"
#include "editor/app/EditorApp.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/MainWnd.h"
#include "model/EditorGlobals.h"
#include "core/Path.h"
#include "model/StageFile.h"
#include "tools/ProjectCheck.h"
#include "tests/support/DialogActions.h"
#include <algorithm>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <mmsystem.h>

namespace {

const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";

// What the stand-in game wrote of its start, once it can be read: on Wine the file it renames into
// place stays held by the rename for a moment after it appears.
std::string FakeGameStart()
{
    std::string text;
    EXPECT_TRUE(PumpUntil([&] { return !(text = ReadFileText("fakegame.txt")).empty(); }));
    return text;
}

// data\stg4\Broken.stg4_616: the first half of Stage1, a stage that cannot be read whole.
bool WriteBrokenStage()
{
    std::vector<uint8_t> bytes = ReadFileBytes(STAGE1);
    return WriteFileText("data\\stg4\\Broken.stg4_616", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2));
}

// Answers the save dialog with a name, noting the name it proposed; a user who takes a while
// answers after the milliseconds given.
std::string SaveAs(const std::string& path, const std::function<void()>& call, DWORD answerAfterMs = 0)
{
    static std::string s_strProposed;
    s_strProposed.clear();
    std::string name = FullPath(path);
    RunWithModalAction([name, answerAfterMs](HWND hDlg) {
        Sleep(answerAfterMs);
        char proposed[MAX_PATH] = {};
        if (!GetDlgItemTextA(hDlg, cmb13, proposed, sizeof(proposed))) GetDlgItemTextA(hDlg, edt1, proposed, sizeof(proposed));
        s_strProposed = proposed;
        ChoosingFile(name)(hDlg);
    }, call, "保存先のファイルの選択");
    return s_strProposed;
}

class StageFiles : public EditorSession {
protected:
    void OpenStage1()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenStage(STAGE1));
    }
    // One block placed where the stage has none, as the pen does.
    void PlaceBlock(int x, int y, int graphic)
    {
        Window().ScrollTo(0, 0);
        StageEdit.SetPaletteKind(KIND_BLOCK);
        StageEdit.SetTool(TOOL_NORMAL);
        StageEdit.m_vPenBlock.Reset(1);
        StageEdit.m_vPenBlock[0].m_nGraphic = (int16_t)graphic;
        Click(x, y);
    }
    int Block(int x, int y) { return Stage.m_vBlock[Stage.CellIndex(x, y)].m_nGraphic; }
    static int BlockIn(const char* path, int x, int y)
    {
        cEdStage stage;
        if (!stage.LoadFromFile(path)) return -1;
        return stage.m_vBlock[stage.CellIndex(x, y)].m_nGraphic;
    }
    void StartFakeGame(const char* mode)
    {
        ASSERT_TRUE(CopyFileA(g_strFakeGame.c_str(), "fakegame.exe", FALSE));
        _putenv_s("FAKE_GAME_MODE", mode);
        DeleteFileA("fakegame.txt");
        DeleteFileA("fakegame.end");
        PrjOption.m_bAutoGameProgram = 1;
    }
};

} // namespace

TEST_F(StageFiles, AnOpenedStageIsShownWithAnEmptyHistoryAndItsPath)
{
    OpenStage1();
    EXPECT_EQ(StageEdit.m_bStageOpen, 1);
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    EXPECT_EQ(StageEdit.UndoCount(), 0);
    EXPECT_TRUE(Stage.HasPlayer());
    char title[MAX_PATH];
    GetWindowTextA(Handle(), title, sizeof(title));
    EXPECT_EQ(std::string(title), "Vornelda  " + StageEdit.m_strStagePath);
}

TEST_F(StageFiles, AnotherStageOpensInTheWindowsAsTheAuthorLeftThemWithTheBlockPalettesOfTheStage)
{
    OpenStage1();
    Key(VK_SPACE);                                      // the characters' palettes
    RECT stage, palette;
    GetWindowRect(Handle(), &stage);
    SetWindowPos(Handle(), nullptr, 0, 0, stage.right - stage.left - 96, stage.bottom - stage.top - 64,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(Handle(), &stage);
    HWND hBlocks = Window().PaletteWindow(1, KIND_BLOCK)->GetHandle();
    SetWindowPos(hBlocks, nullptr, 700, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hBlocks, &palette);

    ASSERT_TRUE(OpenStage("data\\stg4\\Stage2.stg4_616"));
    RECT rc;
    GetWindowRect(Handle(), &rc);
    EXPECT_TRUE(EqualRect(&rc, &stage)) << rc.right - rc.left << " x " << rc.bottom - rc.top;
    HWND hToolbar = GetDlgItem(Handle(), IDC_STAGE_TOOLBAR);
    EXPECT_TRUE(SendMessageA(hToolbar, TB_ISBUTTONCHECKED, CMD_KIND_BLOCK_BUTTON, 0));
    EXPECT_FALSE(SendMessageA(hToolbar, TB_ISBUTTONCHECKED, CMD_KIND_CHARA_BUTTON, 0));
    for (int bStage = 0; bStage < 2; ++bStage)
        for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind)
            EXPECT_EQ(IsWindowVisible(Window().PaletteWindow(bStage, kind)->GetHandle()) != 0, kind == KIND_BLOCK) << bStage << kind;
    hBlocks = Window().PaletteWindow(1, KIND_BLOCK)->GetHandle();
    GetWindowRect(hBlocks, &rc);
    EXPECT_EQ(rc.left, palette.left);
    EXPECT_EQ(rc.top, palette.top);
    EXPECT_EQ(Window().PaletteWindow(1, KIND_BLOCK)->Count(), Stage.m_vPalBlock.Count());
    EXPECT_EQ(Window().PaletteWindow(1, KIND_BLOCK)->GetTopRow(), 0);
    char title[MAX_PATH];
    GetWindowTextA(Handle(), title, sizeof(title));
    EXPECT_EQ(std::string(title), "Vornelda  " + StageEdit.m_strStagePath);
}

TEST_F(StageFiles, SavingOverTheFileWritesTheEditAndAnUnchangedStageWritesNothing)
{
    OpenStage1();
    PlaceBlock(1, 1, 7);
    Command(CMD_SAVE_STAGE_KEY);
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    EXPECT_EQ(BlockIn(STAGE1, 1, 1), 7);
    EXPECT_TRUE(HasStageTrailer(STAGE1));
    std::vector<uint8_t> saved = ReadFileBytes(STAGE1);
    // Held by another program, a write would now fail and say so.
    HANDLE held = CreateFileA(STAGE1, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string before = Boxes();
    Command(CMD_SAVE_STAGE_KEY);
    EXPECT_EQ(Boxes(), before);
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(STAGE1), saved);
}

TEST_F(StageFiles, AFailedSaveSaysSoAndLosesNothing)
{
    OpenStage1();
    std::vector<uint8_t> original = ReadFileBytes(STAGE1);
    const char backup[] = "data\\work\\Stage1.stg4_616";
    // The stage file held by another program or read-only, and a folder in the way of the old
    // file's backup (as a full disk would stop the write).
    HANDLE held = INVALID_HANDLE_VALUE;
    const struct { const char* name; std::function<void()> block, unblock; } cases[] = {
        { "held", [&] { held = CreateFileA(STAGE1, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); },
          [&] { CloseHandle(held); } },
        { "read-only", [&] { SetFileAttributesA(STAGE1, FILE_ATTRIBUTE_READONLY); },
          [&] { SetFileAttributesA(STAGE1, FILE_ATTRIBUTE_NORMAL); } },
        { "in the way", [&] { CreateDirectoryA(backup, nullptr); }, [&] { RemoveDirectoryA(backup); } },
    };
    int graphic = 9;
    for (const auto& c : cases) {
        PlaceBlock(2, 2, graphic);
        size_t before = Boxes().size();
        c.block();
        Command(CMD_SAVE_STAGE);
        c.unblock();
        EXPECT_NE(Boxes().find("の保存に失敗しました！", before), std::string::npos) << c.name;
        EXPECT_EQ(StageEdit.m_bStageChanged, 1) << c.name;
        EXPECT_EQ(ReadFileBytes(STAGE1), original) << c.name;
        EXPECT_EQ(Block(2, 2), graphic) << c.name;
        ++graphic;
    }
    // Closing asks, and a save that fails keeps the editor open with the changes.
    cases[0].block();
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    cases[0].unblock();
    ASSERT_TRUE(IsWindow(g_hMainWnd));
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
    // Once the way is free the same command saves.
    Command(CMD_SAVE_STAGE);
    EXPECT_EQ(BlockIn(STAGE1, 2, 2), graphic - 1);
}

TEST_F(StageFiles, AStageOfAnOlderVersionIsSavedUnderTheCurrentOneAndItsOldFileHandled)
{
    const struct { int choice; bool keptInPlace, moved; } cases[] = {
        { OLD_VER_MOVE, false, true }, { OLD_VER_KEEP, true, false }, { OLD_VER_DELETE, false, false },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CopyFileA(STAGE1, "data\\stg4\\Old.stg4_600", FALSE));
        DeleteFileA("data\\stg4\\Old.stg4_616");
        DeleteFileA("data\\stg4\\old_ver\\Old.stg4_600");
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenStage("data\\stg4\\Old.stg4_600"));
        PrjOption.m_nOldVerStage = c.choice;
        PlaceBlock(3, 3, 5);
        std::string proposed = SaveAs("data\\stg4\\Old.stg4_616", [this] { Command(CMD_SAVE_STAGE); });
        EXPECT_NE(proposed.find("Old.stg4_616"), std::string::npos) << proposed;
        EXPECT_EQ(BlockIn("data\\stg4\\Old.stg4_616", 3, 3), 5);
        EXPECT_NE(StageEdit.m_strStagePath.find("Old.stg4_616"), std::string::npos);
        EXPECT_EQ(FileExists("data\\stg4\\Old.stg4_600") != 0, c.keptInPlace) << c.choice;
        EXPECT_EQ(FileExists("data\\stg4\\old_ver\\Old.stg4_600") != 0, c.moved) << c.choice;
        Quit();
    }
}

TEST_F(StageFiles, ANewFileOfAnotherNameLeavesTheOpenedFileAndProposesNoName)
{
    OpenStage1();
    PrjOption.m_nOldVerStage = OLD_VER_DELETE;
    PlaceBlock(4, 4, 6);
    std::string proposed = SaveAs("data\\stg4\\Copy.stg4_616", [this] { Command(CMD_SAVE_STAGE_AS); });
    EXPECT_EQ(proposed, "");
    EXPECT_TRUE(FileExists(STAGE1));
    EXPECT_EQ(BlockIn("data\\stg4\\Copy.stg4_616", 4, 4), 6);
    EXPECT_NE(StageEdit.m_strStagePath.find("Copy.stg4_616"), std::string::npos);
}

TEST_F(StageFiles, ADamagedStageIsToldAndTheEditorGoesOnWithoutAStage)
{
    ASSERT_TRUE(WriteBrokenStage());
    ASSERT_TRUE(Start());
    EXPECT_FALSE(OpenStage("data\\stg4\\Broken.stg4_616"));
    EXPECT_TRUE(PumpUntil([] { return g_lpStageWnd && g_lpStageWnd->GetHandle(); }));
    EXPECT_TRUE(IsWindow(g_hMainWnd));
    EXPECT_EQ(StageEdit.m_bStageOpen, 0);
    EXPECT_NE(Boxes().find("Broken.stg4_616"), std::string::npos);
}

// A save killed while it wrote left its large temporary file beside the stage: the next start
// removes what interrupted saves left in the project's folders, and nothing else.
TEST_F(StageFiles, TheStartRemovesTheTemporaryFilesOfInterruptedSaves)
{
    MakeFolders("data\\work\\data\\plt4");
    MakeFolders("e_data");
    const char* const left[] = { "data\\stg4\\~vn1A2B.tmp", "data\\work\\~vn3C.tmp", "data\\work\\data\\plt4\\~vn4D.tmp",
                                 "e_data\\~vn5E.tmp", "data\\~vn6F.tmp" };
    for (const char* path : left) ASSERT_TRUE(WriteFileText(path, std::string(200000, 'x')));
    ASSERT_TRUE(WriteFileText("data\\stg4\\notes.tmp", "mine"));
    std::vector<uint8_t> stage = ReadFileBytes(STAGE1);
    ASSERT_TRUE(Start());
    for (const char* path : left) EXPECT_FALSE(FileExists(path)) << path;
    EXPECT_TRUE(FileExists("data\\stg4\\notes.tmp"));
    EXPECT_EQ(ReadFileBytes(STAGE1), stage);
}

// A stage that cannot be read whole leaves the open stage as it was: its edits, its history, its
// file and its changed mark.
TEST_F(StageFiles, ADamagedStageLeavesTheOpenStageAndItsHistory)
{
    ASSERT_TRUE(WriteBrokenStage());
    OpenStage1();
    std::string path = StageEdit.m_strStagePath;
    PlaceBlock(1, 1, 7);
    ASSERT_EQ(StageEdit.UndoCount(), 1);
    _putenv_s("VORNELDA_BOX_ANSWER", "no");           // the open stage is not saved first
    EXPECT_FALSE(OpenStage("data\\stg4\\Broken.stg4_616"));
    EXPECT_NE(Boxes().find("Broken.stg4_616"), std::string::npos);
    EXPECT_EQ(StageEdit.m_bStageOpen, 1);
    EXPECT_EQ(StageEdit.m_strStagePath, path);
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
    EXPECT_EQ(Block(1, 1), 7);
    EXPECT_EQ(StageEdit.UndoCount(), 1);
    Command(CMD_UNDO);
    EXPECT_EQ(Block(1, 1), 0);
}

TEST_F(StageFiles, ABrokenStageIsRestoredFromItsBackupWhenOpened)
{
    std::vector<uint8_t> whole = ReadFileBytes(STAGE1);
    CreateDirectoryA("data\\work", nullptr);
    ASSERT_TRUE(CopyFileA(STAGE1, "data\\work\\Stage1.stg4_616", FALSE));
    FILE* fp = fopen(STAGE1, "wb");
    fwrite(whole.data(), 1, whole.size() - 4, fp);             // no trailer: an interrupted save
    fclose(fp);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenStage(STAGE1));
    EXPECT_EQ(ReadFileBytes(STAGE1), whole);
    EXPECT_NE(Boxes().find("を復旧しました"), std::string::npos);
}

TEST_F(StageFiles, StagePaletteFilesRoundTrip)
{
    OpenStage1();
    std::string palette = "data\\plt4\\Mine.plt4";
    SaveAs(palette, [this] { Command(CMD_SAVE_STAGE_PALETTE); });
    ASSERT_TRUE(FileExists(palette.c_str()));
    cEdStage other;
    ASSERT_TRUE(other.LoadPalette(palette.c_str(), false));
    ASSERT_TRUE(other.SavePalette("data\\plt4\\Again.plt4"));
    EXPECT_EQ(ReadFileBytes("data\\plt4\\Again.plt4"), ReadFileBytes(palette.c_str()));
    int blocks = Stage.m_vPalBlock.Count();
    Stage.m_vPalBlock.resize(2);
    std::string full = FullPath(palette);
    RunWithModalAction(ChoosingFile(full), [this] { Command(CMD_LOAD_STAGE_PALETTE); }, "読み込むファイルの選択");
    EXPECT_TRUE(StageWindowRenewed());
    EXPECT_EQ(Stage.m_vPalBlock.Count(), blocks);
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);             // a loaded palette is an unsaved change
}

TEST_F(StageFiles, ClosingAsksToSaveAChangedStageAndSavesItOnYes)
{
    OpenStage1();
    PlaceBlock(5, 1, 8);
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    EXPECT_NE(Boxes().find("[保存確認] ステージが変更された可能性があります。"), std::string::npos);
    EXPECT_FALSE(IsWindow(g_hMainWnd));
    Quit();
    EXPECT_EQ(BlockIn(STAGE1, 5, 1), 8);
    // The editor reopens the stage it closed with.
    cEditConfig config;
    ASSERT_TRUE(config.LoadFromFile("e_data\\EditConfig.dat"));
    EXPECT_NE(config.m_strLastStage.find("Stage1.stg4_616"), std::string::npos);
    ASSERT_TRUE(Start());
    EXPECT_EQ(StageEdit.m_bStageOpen, 1);
}

// Closing the editor asks about a changed common palette too: キャンセル keeps the editor, a save
// that fails keeps it with the change, はい saves the palette and closes.
TEST_F(StageFiles, ClosingAsksToSaveAChangedCommonPaletteAndKeepsTheEditorUnlessItIsSaved)
{
    OpenStage1();
    int blocks = CommonPalette.m_vBlock.Count();
    SendMessageA(Window().PaletteWindow(0, KIND_BLOCK)->GetHandle(), WM_COMMAND, CMD_ENTRY_APPEND_NEW, 0);
    ASSERT_EQ(StageEdit.m_bCommonChanged, 1);
    ASSERT_EQ(StageEdit.m_bStageChanged, 0);
    const char palette[] = "data\\CommonPalette.cplt4";
    _putenv("VORNELDA_BOX_ANSWER=cancel");
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    EXPECT_NE(Boxes().find("[保存確認] コモンパレットが変更された可能性があります。"), std::string::npos) << Boxes();
    ASSERT_TRUE(IsWindow(g_hMainWnd));
    _putenv("VORNELDA_BOX_ANSWER=yes");
    HANDLE held = CreateFileA(palette, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    CloseHandle(held);
    EXPECT_NE(Boxes().find("CommonPalette.cplt4 の保存に失敗しました！"), std::string::npos) << Boxes();
    ASSERT_TRUE(IsWindow(g_hMainWnd));
    EXPECT_EQ(StageEdit.m_bCommonChanged, 1);
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(g_hMainWnd));
    cEdCommonPalette stored;
    ASSERT_TRUE(stored.LoadFromFile(palette));
    EXPECT_EQ(stored.m_vBlock.Count(), blocks + 1);
}

// ステージを閉じる asks first about a changed stage (キャンセル keeps it open) and leaves the editor
// without a stage: no file, nothing to save, the stage's commands and palettes at rest.
TEST_F(StageFiles, ClosingTheStageAsksFirstAndLeavesTheEditorWithoutAStage)
{
    OpenStage1();
    std::vector<uint8_t> original = ReadFileBytes(STAGE1);
    PlaceBlock(5, 1, 8);
    _putenv("VORNELDA_BOX_ANSWER=cancel");
    Command(CMD_CLOSE_STAGE);
    EXPECT_NE(Boxes().find("[保存確認] ステージが変更された可能性があります。"), std::string::npos);
    EXPECT_EQ(StageEdit.m_bStageOpen, 1);
    EXPECT_EQ(Block(5, 1), 8);
    _putenv("VORNELDA_BOX_ANSWER=no");
    Command(CMD_CLOSE_STAGE);
    EXPECT_TRUE(StageWindowRenewed());
    EXPECT_EQ(StageEdit.m_bStageOpen, 0);
    EXPECT_EQ(StageEdit.m_strStagePath, "");
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    EXPECT_EQ(ReadFileBytes(STAGE1), original);
    char title[MAX_PATH];
    GetWindowTextA(Handle(), title, sizeof(title));
    EXPECT_EQ(std::string(title), "Vornelda");
    MENUITEMINFOA info = { sizeof(info), MIIM_STATE };
    GetMenuItemInfoA(GetMenu(Handle()), CMD_SAVE_STAGE, FALSE, &info);
    EXPECT_TRUE(info.fState & MFS_DISABLED);
    for (int bStage = 0; bStage < 2; ++bStage)
        for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind)
            EXPECT_FALSE(IsWindowVisible(Window().PaletteWindow(bStage, kind)->GetHandle())) << bStage << kind;
    // Quitting now asks nothing about a stage, and the next start opens none.
    size_t before = Boxes().size();
    _putenv("VORNELDA_BOX_ANSWER=yes");
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Boxes().find("保存確認", before), std::string::npos);
    Quit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(StageEdit.m_bStageOpen, 0);
}

// コモンパレットの上書き保存 writes the common palette and nothing else: the stage's file stays as
// it was and the stage stays marked changed.
TEST_F(StageFiles, SavingTheCommonPaletteWritesItAlone)
{
    OpenStage1();
    std::vector<uint8_t> original = ReadFileBytes(STAGE1);
    PlaceBlock(5, 2, 8);
    CommonPalette.m_vBlock[1].m_strName = "改名";
    StageEdit.m_bCommonChanged = 1;
    Command(CMD_SAVE_COMMON_PALETTE);
    cEdCommonPalette stored;
    ASSERT_TRUE(stored.LoadFromFile("data\\CommonPalette.cplt4"));
    EXPECT_EQ(stored.m_vBlock[1].m_strName, "改名");
    EXPECT_EQ(StageEdit.m_bCommonChanged, 0);
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
    EXPECT_EQ(ReadFileBytes(STAGE1), original);
}

// A file dialog cancelled while the open stage's file is gone (renamed outside the editor) warns
// that a save over it or a test play would fail; with the file there it says nothing.
TEST_F(StageFiles, ACancelledFileDialogWarnsWhenTheOpenStagesFileHasGone)
{
    OpenStage1();
    auto cancel = [](HWND hDlg) {
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDCANCEL));
    };
    const char warning[] = "[警告] 現在編集中のステージのファイル名が変更された可能性があります。";
    RunWithModalAction(cancel, [this] { Command(CMD_OPEN_STAGE); }, "読み込むファイルの選択");
    EXPECT_EQ(Boxes().find(warning), std::string::npos);
    ASSERT_TRUE(MoveFileA(STAGE1, "data\\stg4\\Renamed.stg4_616"));
    RunWithModalAction(cancel, [this] { Command(CMD_OPEN_STAGE); }, "読み込むファイルの選択");
    size_t first = Boxes().find(warning);
    EXPECT_NE(first, std::string::npos) << Boxes();
    RunWithModalAction(cancel, [this] { Command(CMD_SAVE_STAGE_AS); }, "保存先のファイルの選択");
    EXPECT_NE(Boxes().find(warning, first + 1), std::string::npos) << Boxes();
    EXPECT_EQ(StageEdit.m_bStageOpen, 1);
}

TEST_F(StageFiles, EveryFileTheEditorWritesIsWholeAndReadsBackToTheSameBytes)
{
    OpenStage1();
    PlaceBlock(6, 2, 3);
    Command(CMD_SAVE_STAGE);
    Quit();                                             // writes the settings, options and names
    cProjectCheck check(false);
    check.Run();
    EXPECT_FALSE(check.HasDamage()) << check.FormatReport();
    const char* const files[] = { STAGE1, "data\\CommonPalette.cplt4", "data\\PrjOption.dat", "e_data\\EditConfig.dat" };
    for (const char* file : files) {
        std::unique_ptr<cEdData> record;
        std::string name = file;
        if (name.find("stg4") != std::string::npos) record.reset(new cEdStage);
        else if (name.find("Common") != std::string::npos) record.reset(new cEdCommonPalette);
        else if (name.find("PrjOption") != std::string::npos) record.reset(new cPrjOption);
        else record.reset(new cEditConfig);
        ASSERT_TRUE(record->LoadFromFile(file)) << file;
        ASSERT_TRUE(record->SaveToFile("again.dat"));
        EXPECT_EQ(ReadFileBytes("again.dat"), ReadFileBytes(file)) << file;
    }
}

// Test play -------------------------------------------------------------------------------------

TEST_F(StageFiles, ANeverSavedStageCannotBeTestPlayedAndMayBeTriedAgainAtOnce)
{
    ASSERT_TRUE(Start());
    StartFakeGame("notice");
    Stage.SetDefault();
    StageEdit.m_bStageOpen = 1;
    SendMessageA(g_hMainWnd, WM_USER, 1, 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Command(CMD_TEST_PLAY_F5);
        EXPECT_EQ(g_bTestPlay, 0);
    }
    std::string boxes = Boxes();
    size_t first = boxes.find("[エラー] ステージファイルのパスが無効です！");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(boxes.find("[エラー] ステージファイルのパスが無効です！", first + 1), std::string::npos);
    EXPECT_NE(ReadFileText("Report_Editor.txt").find("1度はステージを保存しないと、テストプレイは実行できません！"), std::string::npos);
    EXPECT_FALSE(FileExists("fakegame.txt"));
}

TEST_F(StageFiles, TestPlayStartsTheGameOnTheSavedStageAndEndsWithItsNotice)
{
    OpenStage1();
    StartFakeGame("notice");
    PlaceBlock(7, 1, 4);
    Key(VK_F5);
    EXPECT_EQ(g_bTestPlay, 1);
    EXPECT_EQ(BlockIn(STAGE1, 7, 1), 4);                // saved before the game starts
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    std::string started = FakeGameStart();
    EXPECT_EQ(started, "\"" + StageEdit.m_strStagePath + "\"\n5\n");        // the stage, shown (a test play)
    // Undo steps are not recorded while the game runs; a second start soon after is swallowed.
    Command(CMD_UNDO);
    EXPECT_EQ(StageEdit.UndoCount(), 0);
    std::string before = Boxes();
    Key(VK_F5);
    EXPECT_EQ(Boxes(), before);
    // Later, while the game still runs, the start is refused.
    g_dwTestPlayStart = timeGetTime() - 4000;
    Key(VK_F5);
    EXPECT_NE(Boxes().find("二重起動はできません！"), std::string::npos);
    WriteFileText("fakegame.end", "");
    ASSERT_TRUE(PumpUntil([] { return g_bTestPlay == 0; }));
    EXPECT_EQ(StageEdit.UndoDepth(), Stage.m_nUndoDepth);    // the history is sized again
}

// Once a file dialog, and the message window of the save or load after it, are closed, the stage
// editor window is the active one again: F5 pressed on the keyboard starts the test play at once.
TEST_F(StageFiles, F5PressedAfterAFileDialogStartsTheTestPlayAtOnce)
{
    OpenStage1();
    StartFakeGame("notice");
    auto cancel = [](HWND hDlg) {
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDCANCEL));
    };
    const struct { const char* name; std::function<void()> act; } cases[] = {
        { "open cancelled", [&] { RunWithModalAction(cancel, [this] { Command(CMD_OPEN_STAGE); }, "読み込むファイルの選択"); } },
        { "saved as", [this] { SaveAs("data\\stg4\\Other.stg4_616", [this] { Command(CMD_SAVE_STAGE_AS); }); } },
        { "saved over", [this] { PlaceBlock(1, 1, 7); Command(CMD_SAVE_STAGE); } },
        { "palette saved", [this] { SaveAs("data\\plt4\\Other.plt4", [this] { Command(CMD_SAVE_STAGE_PALETTE); }); } },
        { "opened", [this] { ASSERT_TRUE(OpenStage(STAGE1)); } },
    };
    for (const auto& c : cases) {
        c.act();
        Pump();
        PressKey(VK_F5, true);
        PressKey(VK_F5, false);
        ASSERT_TRUE(PumpUntil([] { return g_bTestPlay == 1; })) << c.name;
        WriteFileText("fakegame.end", "");
        ASSERT_TRUE(PumpUntil([] { return g_bTestPlay == 0; })) << c.name;
        DeleteFileA("fakegame.end");
    }
}

TEST_F(StageFiles, OneF5WhoseStartTookLongStartsOneGameAndShowsNothing)
{
    // F5 comes as the accelerator's command and then as the keyboard hook's copy of the key, which
    // waits in the queue until the start is over. Here the start takes longer than the repeat time
    // of 3 s, as saving and starting do on a slow machine: the stage is of an older version, and the
    // save dialog of the test play's save is answered late.
    ASSERT_TRUE(CopyFileA(STAGE1, "data\\stg4\\Old.stg4_600", FALSE));
    DeleteFileA("data\\stg4\\Old.stg4_616");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenStage("data\\stg4\\Old.stg4_600"));
    StartFakeGame("notice");
    std::string before = Boxes();
    SaveAs("data\\stg4\\Old.stg4_616", [this] { Command(CMD_TEST_PLAY_F5); }, 3500);
    ASSERT_EQ(g_bTestPlay, 1);
    Key(VK_F5);
    EXPECT_EQ(Boxes(), before);
    EXPECT_NE(FakeGameStart().find("Old.stg4_616"), std::string::npos);
    WriteFileText("fakegame.end", "");
    ASSERT_TRUE(PumpUntil([] { return g_bTestPlay == 0; }));
}

TEST_F(StageFiles, AGameThatDiesWithoutItsNoticeEndsTheTestPlay)
{
    OpenStage1();
    StartFakeGame("crash");
    Command(CMD_TEST_PLAY_GAME_KEY);                    // F7: the whole game, no stage named
    EXPECT_EQ(g_bTestPlay, 1);
    ASSERT_TRUE(PumpUntil([] { return g_bTestPlay == 0; }));
    EXPECT_EQ(ReadFileText("fakegame.txt"), "\n5\n");
    EXPECT_NE(ReadFileText("Report_Editor.txt").find("the game ended without its notice"), std::string::npos);
    // And a new test play can start.
    DeleteFileA("fakegame.txt");
    Command(CMD_TEST_PLAY_GAME_KEY);
    EXPECT_TRUE(PumpUntil([] { return FileExists("fakegame.txt") != 0 && g_bTestPlay == 0; }));
}

// A stored program outside the project that the author has not chosen with 参照 since the editor
// started is not started, and the box says why.
TEST_F(StageFiles, TheGameProgramIsFoundAsTheProjectSays)
{
    OpenStage1();
    StartFakeGame("notice");
    PrjOption.m_bAutoGameProgram = 0;
    const struct { const char* path; const char* refusal; } cases[] = {
        { "missing.exe", "ゲームプログラムが見つかりません！" },
        { "fakegame.exe", nullptr },
        { "..\\fakegame.exe", "ゲームプログラム ..\\fakegame.exe はプロジェクトの外にあります！\n"
                               "プロジェクトオプションの「参照」で選び直してください。" },
    };
    CopyFileA("fakegame.exe", "..\\fakegame.exe", FALSE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        PrjOption.m_strGameProgram = c.path;
        size_t before = ReadFileText("Report_Editor.txt").size();
        Command(CMD_TEST_PLAY_GAME);
        std::string logged = ReadFileText("Report_Editor.txt").substr(before);
        logged.erase(std::remove(logged.begin(), logged.end(), '\r'), logged.end());
        if (c.refusal) {
            EXPECT_NE(logged.find(std::string("MessageBox [エラー] ") + c.refusal), std::string::npos) << logged;
            EXPECT_EQ(g_bTestPlay, 0);
        } else {
            EXPECT_EQ(logged.find("MessageBox"), std::string::npos) << logged;
            WriteFileText("fakegame.end", "");
            EXPECT_TRUE(PumpUntil([] { return g_bTestPlay == 0; }));
        }
    }
    DeleteFileA("..\\fakegame.exe");
}

// A program outside the project that the author picks with 参照 is the author's consent: F5
// starts it.
TEST_F(StageFiles, AGameProgramOutsideTheProjectChosenWithBrowseIsStarted)
{
    OpenStage1();
    StartFakeGame("notice");
    PrjOption.m_bAutoGameProgram = 1;
    ASSERT_TRUE(CopyFileA("fakegame.exe", "..\\fakegame_outside.exe", FALSE));
    DeleteFileA("fakegame.exe");
    Command(CMD_PROJECT_OPTIONS);
    Pump();
    HWND hSheet = EditorWindowHandle(EW_PROJECT_OPTIONS);
    ASSERT_TRUE(hSheet);
    HWND general = (HWND)SendMessageA(hSheet, PSM_INDEXTOHWND, 0, 0);
    ::Click(general, IDC_PO_AUTO_PROGRAM);
    std::string file = FullPath("..\\fakegame_outside.exe");
    RunWithModalAction(ChoosingFile(file), [general] { ::Click(general, IDC_PO_BROWSE); }, "ゲームプログラムの選択");
    EXPECT_EQ(ItemText(general, IDC_PO_PROGRAM), "..\\fakegame_outside.exe");
    SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    PostMessageA(Handle(), WM_NULL, 0, 0);
    Pump();
    EXPECT_EQ(PrjOption.m_strGameProgram, "..\\fakegame_outside.exe");

    std::string before = Boxes();
    Key(VK_F5);
    EXPECT_EQ(Boxes().find("ゲームプログラムが見つかりません！", before.size()), std::string::npos) << Boxes();
    EXPECT_EQ(g_bTestPlay, 1);
    EXPECT_TRUE(PumpUntil([] { return FileExists("fakegame.txt") != 0; }));
    WriteFileText("fakegame.end", "");
    EXPECT_TRUE(PumpUntil([] { return g_bTestPlay == 0; }));
    DeleteFileA("..\\fakegame_outside.exe");
}

TEST_F(StageFiles, OnlyAWholeNoticeDuringATestPlayEndsIt)
{
    OpenStage1();
    int value = 0;
    COPYDATASTRUCT empty = { 0, 0, nullptr }, whole = { 0, sizeof(value), &value };
    g_bTestPlay = 1;
    SendMessageA(g_hMainWnd, WM_COPYDATA, 0, (LPARAM)&empty);
    EXPECT_EQ(g_bTestPlay, 1);
    SendMessageA(g_hMainWnd, WM_COPYDATA, 0, (LPARAM)&whole);
    EXPECT_EQ(g_bTestPlay, 0);
}
