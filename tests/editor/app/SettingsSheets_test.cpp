// The settings sheets of the stage editor window ("プロジェクトオプション", "ステージの設定") opened
// from its menu on a copy of the sample project and driven by the messages a user's choices,
// typing and clicks send; the project options, the stage and the files written are checked.
#include "tests/editor/app/EditorTest.h"
#include "editor/shared/AppState.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "model/EditorGlobals.h"
#include "core/DibSurface.h"
#include "editor/controls/ListIds.h"
#include "tests/support/DialogActions.h"
#include <commctrl.h>
#include <functional>

namespace {

const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";
const char PRJ_OPTION[] = "data\\PrjOption.dat";

long FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) ? (long)data.nFileSizeLow : -1;
}

class SettingsSheets : public EditorSession {
protected:
    // The sheet a menu command opens, with the stage editor window and its palettes disabled.
    HWND OpenSheet(int command, EditorWindow window)
    {
        Command(command);
        Pump();
        return EditorWindowHandle(window);
    }
    // Page i of the sheet, shown.
    HWND Page(HWND hSheet, int i)
    {
        SendMessageA(hSheet, PSM_SETCURSEL, i, 0);
        return (HWND)SendMessageA(hSheet, PSM_INDEXTOHWND, i, 0);
    }
    // "OK", "ｷｬﾝｾﾙ" or "適用"; a sheet closed is taken down by the editor's loop.
    void Press(HWND hSheet, int button)
    {
        SendMessageA(hSheet, PSM_PRESSBUTTON, button, 0);
        PostMessageA(Handle(), WM_NULL, 0, 0);
        Pump();
    }
};

} // namespace

// Project options ----------------------------------------------------------------------------

TEST_F(SettingsSheets, TheProjectOptionsReachTheProjectAndItsFileOnlyOnApply)
{
    ASSERT_TRUE(Start());
    PrjOption.m_bAutoGameProgram = 1;
    PrjOption.m_nOldVerStage = OLD_VER_MOVE;
    PrjOption.m_nStagePlaceParent[ENTRY_BLOCK] = PALETTE_STAGE;
    PrjOption.m_nStagePlaceParent[ENTRY_ITEM] = PALETTE_COMMON;    // no position among "継承しない", "ステージパレット"
    const cPrjOption before = PrjOption;

    // The user's edits on both pages, then Cancel: nothing changes.
    auto edit = [this, &before](HWND hSheet) {
        HWND general = Page(hSheet, 0);
        EXPECT_EQ(ComboPos(general, IDC_PO_OLD_VER_STAGE), OLD_VER_MOVE);
        EXPECT_TRUE(Checked(general, IDC_PO_AUTO_PROGRAM));
        EXPECT_FALSE(Enabled(general, IDC_PO_PROGRAM));
        ::Click(general, IDC_PO_AUTO_PROGRAM);
        EXPECT_TRUE(Enabled(general, IDC_PO_PROGRAM));
        Type(general, IDC_PO_PROGRAM, "bin\\MyGame.exe");
        Choose(general, IDC_PO_OLD_VER_STAGE, OLD_VER_DELETE);

        HWND inherit = Page(hSheet, 1);
        EXPECT_EQ(ComboPos(inherit, 1254), -1);                     // the item's "ステージ→配置" parent
        EXPECT_EQ(ComboPos(inherit, 1256), 1);                      // the block's: stage palette (2)
        Choose(inherit, 1256, 0);                                   // stores 0
        Choose(inherit, 1254, 1);                                   // stores 2
        Choose(inherit, 1266, 1);                                   // a new character: common palette
        EXPECT_EQ(Checked(inherit, 1268), before.m_bbNewInherit[ENTRY_CHARA][0] != 0);     // "ステージ", character flag 0
        ::Click(inherit, 1268);
        ::Click(inherit, 1375);                                       // "ステージ", character flag 36 (行動)
        EXPECT_EQ(Checked(inherit, 1373), before.m_bbCommonPlaceInherit[ENTRY_CHARA][34] != 0);
        ::Click(inherit, 1373);
        ::Click(inherit, 1362);                                       // "ステージ→配置", item flag 12 (効果)
    };
    ASSERT_TRUE(DeleteFileA(PRJ_OPTION));
    HWND hSheet = OpenSheet(CMD_PROJECT_OPTIONS, EW_PROJECT_OPTIONS);
    ASSERT_TRUE(hSheet);
    EXPECT_FALSE(IsWindowEnabled(Handle()));
    edit(hSheet);
    Press(hSheet, PSBTN_CANCEL);
    EXPECT_FALSE(EditorWindowHandle(EW_PROJECT_OPTIONS));
    EXPECT_TRUE(IsWindowEnabled(Handle()));
    EXPECT_EQ(GetFileAttributesA(PRJ_OPTION), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(PrjOption.m_strGameProgram, before.m_strGameProgram);
    EXPECT_EQ(PrjOption.m_nStagePlaceParent[ENTRY_BLOCK], PALETTE_STAGE);
    EXPECT_EQ(PrjOption.m_bbNewInherit[ENTRY_CHARA], before.m_bbNewInherit[ENTRY_CHARA]);

    // The same edits with OK: exactly the bound fields change, and the file holds them.
    hSheet = OpenSheet(CMD_PROJECT_OPTIONS, EW_PROJECT_OPTIONS);
    edit(hSheet);
    Press(hSheet, PSBTN_OK);
    EXPECT_FALSE(EditorWindowHandle(EW_PROJECT_OPTIONS));
    EXPECT_TRUE(IsWindowEnabled(Handle()));
    cPrjOption expected = before;
    expected.m_bAutoGameProgram = 0;
    expected.m_strGameProgram = "bin\\MyGame.exe";
    expected.m_nOldVerStage = OLD_VER_DELETE;
    expected.m_nStagePlaceParent[ENTRY_BLOCK] = PALETTE_NONE;
    expected.m_nStagePlaceParent[ENTRY_ITEM] = PALETTE_STAGE;
    expected.m_nNewParent[ENTRY_CHARA] = PALETTE_COMMON;
    for (uint8_t* flag : { &expected.m_bbNewInherit[ENTRY_CHARA][0], &expected.m_bbNewInherit[ENTRY_CHARA][36],
                           &expected.m_bbCommonPlaceInherit[ENTRY_CHARA][34] })
        *flag = !*flag;
    expected.m_bbStagePlaceInherit[ENTRY_ITEM][12] = !before.m_bbStagePlaceInherit[ENTRY_ITEM][12];
    cPrjOption written;
    ASSERT_TRUE(written.LoadFromFile(PRJ_OPTION));
    for (const cPrjOption* options : { &PrjOption, &written }) {
        SCOPED_TRACE(options == &PrjOption ? "in memory" : "written");
        EXPECT_EQ(options->m_bAutoGameProgram, expected.m_bAutoGameProgram);
        EXPECT_EQ(options->m_strGameProgram, expected.m_strGameProgram);
        EXPECT_EQ(options->m_nOldVerStage, expected.m_nOldVerStage);
        for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(options->m_nNewParent[kind], expected.m_nNewParent[kind]);
            EXPECT_EQ(options->m_nCommonPlaceParent[kind], expected.m_nCommonPlaceParent[kind]);
            EXPECT_EQ(options->m_nStagePlaceParent[kind], expected.m_nStagePlaceParent[kind]);
            EXPECT_EQ(options->m_bbNewInherit[kind], expected.m_bbNewInherit[kind]);
            EXPECT_EQ(options->m_bbCommonPlaceInherit[kind], expected.m_bbCommonPlaceInherit[kind]);
            EXPECT_EQ(options->m_bbStagePlaceInherit[kind], expected.m_bbStagePlaceInherit[kind]);
        }
    }

    // "適用" with nothing changed writes the file all the same.
    ASSERT_TRUE(DeleteFileA(PRJ_OPTION));
    hSheet = OpenSheet(CMD_PROJECT_OPTIONS, EW_PROJECT_OPTIONS);
    Press(hSheet, PSBTN_APPLYNOW);
    EXPECT_NE(GetFileAttributesA(PRJ_OPTION), INVALID_FILE_ATTRIBUTES);
    Press(hSheet, PSBTN_CANCEL);
}

// A project options file that another program holds: OK says why, offers to try again, and keeps
// the sheet open with 適用 available; declined, the close asks before the change is dropped; once the
// file is let go, 適用 writes it.
TEST_F(SettingsSheets, AProjectOptionsFileThatCannotBeWrittenIsToldAndTheChangeKept)
{
    ASSERT_TRUE(Start("no"));
    HWND hSheet = OpenSheet(CMD_PROJECT_OPTIONS, EW_PROJECT_OPTIONS);
    ASSERT_TRUE(hSheet);
    int choice = PrjOption.m_nOldVerStage == OLD_VER_KEEP ? OLD_VER_DELETE : OLD_VER_KEEP;
    Choose(Page(hSheet, 0), IDC_PO_OLD_VER_STAGE, choice);
    HANDLE held = CreateFileA(PRJ_OPTION, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Press(hSheet, PSBTN_OK);
    std::string told = ReadFileText("Report_Editor.txt");
    EXPECT_NE(told.find("MessageBox [プロジェクトオプションの保存] data\\PrjOption.dat の保存に失敗しました！"), std::string::npos) << told;
    EXPECT_NE(told.find("ほかのプログラムが開いているか、読み取り専用です。"), std::string::npos) << told;
    EXPECT_NE(told.find("「はい」：もう一度保存します。"), std::string::npos) << told;
    ASSERT_EQ(EditorWindowHandle(EW_PROJECT_OPTIONS), hSheet);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hSheet, 0x3021)));      // 適用
    EXPECT_EQ(PrjOption.m_nOldVerStage, choice);

    // The close asks, and "いいえ" keeps the editor open.
    Press(hSheet, PSBTN_CANCEL);
    size_t before = Boxes().size();
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_NE(Boxes().substr(before).find("MessageBox [保存確認] プロジェクトオプションの変更を保存していません。"), std::string::npos)
        << Boxes().substr(before);
    ASSERT_TRUE(IsWindow(Handle()));

    CloseHandle(held);
    hSheet = OpenSheet(CMD_PROJECT_OPTIONS, EW_PROJECT_OPTIONS);
    Press(hSheet, PSBTN_APPLYNOW);
    cPrjOption written;
    ASSERT_TRUE(written.LoadFromFile(PRJ_OPTION));
    EXPECT_EQ(written.m_nOldVerStage, choice);
    Press(hSheet, PSBTN_CANCEL);
}

TEST_F(SettingsSheets, ADamagedProjectOptionsFileIsToldAndKept)
{
    // A damaged file stops the start with its reason; the file stays for the author to mend.
    long size = FileSize(PRJ_OPTION);
    ASSERT_GT(size, 0);
    HANDLE hFile = CreateFileA(PRJ_OPTION, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    SetFilePointer(hFile, size / 2, nullptr, FILE_BEGIN);
    SetEndOfFile(hFile);
    CloseHandle(hFile);
    EXPECT_FALSE(Start());
    EXPECT_NE(Boxes().find("PrjOption.dat"), std::string::npos);
    EXPECT_EQ(FileSize(PRJ_OPTION), size / 2);
}

TEST_F(SettingsSheets, TheProjectDefaultsOpenTheirEntrySheetsOverTheDefaultRecords)
{
    ASSERT_TRUE(Start());
    // The entry sheets are the palette editors'; a stand-in records what it was asked to open.
    static int s_nOpened;
    static const void* s_lpEdited;
    s_nOpened = -1;
    for (EditorWindow sheet : { EW_BLOCK_SHEET, EW_CHARA_SHEET, EW_ITEM_SHEET }) {
        EditorWindowOps ops;
        ops.Open = [](const WindowOpenRequest& request) {
            s_nOpened = request.nKind;
            s_lpEdited = request.nKind == KIND_BLOCK   ? (const void*)StageEdit.m_lpEditBlock
                       : request.nKind == KIND_CHARA ? (const void*)StageEdit.m_lpEditChara
                                                     : (const void*)StageEdit.m_lpEditItem;
            return 1;
        };
        SetEditorWindow(sheet, ops);
    }
    struct Case { int nButton, nKind; const void* lpRecord; } cases[] = {
        { IDC_PO_DEFAULT_BLOCK, KIND_BLOCK, &PrjOption.m_DefaultBlock },
        { IDC_PO_DEFAULT_CHARA, KIND_CHARA, &PrjOption.m_DefaultChara },
        { IDC_PO_DEFAULT_ITEM,  KIND_ITEM,  &PrjOption.m_DefaultItem },
    };
    HWND hSheet = OpenSheet(CMD_PROJECT_OPTIONS, EW_PROJECT_OPTIONS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        ::Click(Page(hSheet, 0), c.nButton);
        EXPECT_EQ(s_nOpened, c.nKind);
        EXPECT_EQ(g_nEditTarget, (unsigned)EDIT_PROJECT_DEFAULT);
        EXPECT_EQ(s_lpEdited, c.lpRecord);
        EXPECT_FALSE(IsWindowEnabled(Handle()));
    }
    for (EditorWindow sheet : { EW_BLOCK_SHEET, EW_CHARA_SHEET, EW_ITEM_SHEET }) SetEditorWindow(sheet, EditorWindowOps());
    Press(hSheet, PSBTN_CANCEL);
}

// Stage settings -------------------------------------------------------------------------------

namespace {

unsigned long long s_nFreeMemory;
unsigned long long FakeFreeMemory() { return s_nFreeMemory; }

class StageSettings : public SettingsSheets {
protected:
    void SetUp() override
    {
        SettingsSheets::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenStage(STAGE1));
    }
    void TearDown() override
    {
        SetFreeMemoryProbe(nullptr);
        SettingsSheets::TearDown();
    }
    HWND Open()                         { return m_hSheet = OpenSheet(CMD_STAGE_SETTINGS, EW_STAGE_SETTINGS); }
    HWND Basic()                        { return Page(m_hSheet, 0); }
    // Runs an action on the background layer dialog that a command of the basic page opens.
    void OnLayerDialog(const std::function<void(HWND)>& action, const std::function<void()>& command)
    {
        RunWithModalAction(action, command, "背景");
    }

    HWND m_hSheet = nullptr;
};

} // namespace

TEST_F(StageSettings, ThePagesShowTheStageAndApplyExactlyTheirFields)
{
    Stage.m_nHitLevel = 11;
    Stage.m_bSkipClearWait = 0;
    Stage.m_bUseLeftLimit = 1;
    Stage.m_VanishArea[VANISH_ENEMY_SHOT].m_bLeft = 1;
    Stage.m_nPlayerBlockDisplay = 1;
    const cEdStage before = Stage;
    Window().RecordUndo(LAYER_BLOCK);
    StageEdit.m_bStageChanged = 0;

    auto edit = [this](HWND hSheet) {
        EXPECT_EQ(StageEdit.UndoCount(), 0);                        // the estimate emptied the history
        HWND basic = Basic();
        EXPECT_EQ(ItemText(basic, IDC_SB_NAME), Stage.m_strName);
        Type(basic, IDC_SB_NAME, "新しい名前");
        Type(basic, IDC_SB_GRAVITY, "0.5");
        EXPECT_TRUE(Enabled(basic, IDC_SB_LIMIT_EDIT0));
        EXPECT_TRUE(Visible(basic, IDC_SB_HIDDEN_TEXT0));
        ::Click(basic, IDC_SB_LIMIT_CHECK0);                        // the left limit off
        EXPECT_FALSE(Enabled(basic, IDC_SB_LIMIT_EDIT0));
        EXPECT_FALSE(Visible(basic, IDC_SB_HIDDEN_TEXT0));
        EXPECT_TRUE(Enabled(basic, IDC_SB_RANKING0 + 2));
        ::Click(basic, IDC_SB_SKIP_CLEAR_WAIT);
        EXPECT_FALSE(Enabled(basic, IDC_SB_RANKING0 + 2));
        ::Click(basic, IDC_SB_RANKING0 + 4);

        HWND advanced = Page(hSheet, 1);
        EXPECT_EQ(ComboText(advanced, IDC_SA_HIT_LEVEL), "レベル1 (速度制限=600)");
        Choose(advanced, IDC_SA_HIT_LEVEL, 9);                     // stores 10
        EXPECT_TRUE(Enabled(advanced, 11239));
        ::Click(advanced, 1450);                                    // the enemy shots' left edge off
        EXPECT_FALSE(Enabled(advanced, 11239));
        Type(advanced, IDC_SA_FRAME_RATE, "50");

        HWND advanced2 = Page(hSheet, 2);
        std::string label = ItemText(advanced2, 12862), shot = ItemText(advanced2, 1290);
        EXPECT_EQ(label.substr(label.size() - 11), " (16,24,下)") << label;
        EXPECT_EQ(shot.substr(shot.size() - 7), " (12,8)") << shot;
        EXPECT_TRUE(Enabled(advanced2, 1319));
        Choose(advanced2, 1318, 0);                                 // "表示しない"
        EXPECT_FALSE(Enabled(advanced2, 1319));
        Choose(advanced2, 1318, 2);                                 // "枠のみ表示"
        EXPECT_TRUE(Enabled(advanced2, 1319));
        Type(advanced2, 1312, "20");
    };

    edit(Open());
    EXPECT_FALSE(IsWindowEnabled(Handle()));
    Press(m_hSheet, PSBTN_CANCEL);
    EXPECT_FALSE(EditorWindowHandle(EW_STAGE_SETTINGS));
    EXPECT_TRUE(IsWindowEnabled(Handle()));
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    EXPECT_EQ(Stage.m_strName, before.m_strName);
    EXPECT_EQ(Stage.m_nHitLevel, 11);
    EXPECT_EQ(Stage.m_nPlayerWalkBlockW, before.m_nPlayerWalkBlockW);
    EXPECT_EQ(StageEdit.UndoDepth(), Stage.m_nUndoDepth);       // the history is made again

    edit(Open());
    Press(m_hSheet, PSBTN_OK);
    EXPECT_FALSE(EditorWindowHandle(EW_STAGE_SETTINGS));
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
    cEdStage expected = before;
    expected.m_strName = "新しい名前";
    expected.m_dGravity = 0.5;
    expected.m_bUseLeftLimit = 0;
    expected.m_bSkipClearWait = 1;
    expected.m_nnRanking[4] = !before.m_nnRanking[4];
    expected.m_nFrameRate = 50;
    expected.m_VanishArea[VANISH_ENEMY_SHOT].m_bLeft = 0;
    expected.m_nPlayerBlockDisplay = 2;
    expected.m_nPlayerWalkBlockW = 20;
    // The limits' edits hold their ranges, also for a limit not in use.
    expected.m_nRightLimit = std::max(expected.m_nRightLimit, 19);
    expected.m_nBottomLimit = std::max(expected.m_nBottomLimit, 14);
    expected.SetHitLevel(10);
    // Every stored setting: the bytes the stage file would hold before its palette.
    cDataStream stored, wanted;
    stored.SetVersion(DATA_VERSION);
    wanted.SetVersion(DATA_VERSION);
    Stage.WriteHead(stored);
    Stage.WriteTail(stored);
    expected.WriteHead(wanted);
    expected.WriteTail(wanted);
    EXPECT_TRUE(stored.Bytes() == wanted.Bytes());
    EXPECT_EQ(Stage.m_nHitLevel, 10);
    EXPECT_EQ(Stage.m_nSubSteps, 10);
    EXPECT_EQ(Stage.m_strName, "新しい名前");
    EXPECT_EQ(Stage.m_nWidth, before.m_nWidth);
    EXPECT_EQ(Stage.m_vBlock.size(), before.m_vBlock.size());
}

TEST_F(StageSettings, AResizeKeepsTheStageOnTheChosenSideAndNeverLosesThePlayer)
{
    POINT player = Stage.FindPlayer();
    ASSERT_GE(player.x, 0);
    int width = Stage.m_nWidth, height = Stage.m_nHeight;
    POINT block = { -1, -1 };
    for (int y = 0; y < height && block.x < 0; ++y)
        for (int x = 0; x < width && block.x < 0; ++x)
            if (Stage.m_vBlock[(size_t)Stage.CellIndex(x, y)].m_nGraphic) block = { x, y };
    ASSERT_GE(block.x, 0);
    int graphic = Stage.m_vBlock[(size_t)Stage.CellIndex(block.x, block.y)].m_nGraphic;
    SetFreeMemoryProbe(FakeFreeMemory);
    s_nFreeMemory = 1ull << 40;

    // Twenty columns more on the left: everything moves twenty columns right.
    Open();
    Type(Basic(), IDC_SB_WIDTH, std::to_string(width + 20));
    Choose(Basic(), IDC_SB_GROW_X, 1);
    Press(m_hSheet, PSBTN_OK);
    ASSERT_EQ(Stage.m_nWidth, width + 20);
    EXPECT_EQ(Stage.FindPlayer().x, player.x + 20);
    EXPECT_EQ(Stage.m_vBlock[(size_t)Stage.CellIndex(block.x + 20, block.y)].m_nGraphic, graphic);
    EXPECT_EQ(EditConfig.m_nGrowX, 1);
    cEditConfig written;
    ASSERT_TRUE(written.LoadFromFile("e_data\\EditConfig.dat"));
    EXPECT_EQ(written.m_nGrowX, 1);

    // Growing needs the grown stage twice in memory; the other settings are stored all the same.
    s_nFreeMemory = 2 * cStageEdit::UndoStepSize(Stage.m_nWidth, Stage.m_nHeight + 10) - 1;
    Open();
    Type(Basic(), IDC_SB_HEIGHT, std::to_string(Stage.m_nHeight + 10));
    Type(Basic(), IDC_SB_NAME, "広げられない");
    Press(m_hSheet, PSBTN_OK);
    EXPECT_EQ(Stage.m_nHeight, height);
    EXPECT_EQ(Stage.m_strName, "広げられない");
    EXPECT_NE(Boxes().find("メモリ不足により、サイズの変更に失敗しました"), std::string::npos);

    // Shrinking is never refused; a size below one screen is one screen; the player, cut off on
    // the right, is placed again.
    s_nFreeMemory = 0;
    Open();
    Type(Basic(), IDC_SB_WIDTH, "10");
    Choose(Basic(), IDC_SB_GROW_X, 0);
    Type(Basic(), IDC_SB_HEIGHT, "3");
    Press(m_hSheet, PSBTN_OK);
    EXPECT_EQ(Stage.m_nWidth, STAGE_MIN_WIDTH);
    EXPECT_EQ(Stage.m_nHeight, STAGE_MIN_HEIGHT);
    EXPECT_TRUE(Stage.HasPlayer());
}

// Limits entered together with a new size hold at the new size; when the stage keeps its size
// (growing refused for memory), they are cut to the size it kept.
TEST_F(StageSettings, ScrollLimitsEnteredWithANewSizeHoldAtThatSize)
{
    SetFreeMemoryProbe(FakeFreeMemory);
    struct Case { const char* name; unsigned long long nFree; int nWidth, nHeight, nLeft, nRight, nBottom; } cases[] = {
        { "grown", 1ull << 40, 100, 40, 70, 79, 30 },
        { "growth refused", 0, 20, 15, 0, 19, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_nFreeMemory = 0;                                      // shrinking needs none
        Open();
        Type(Basic(), IDC_SB_WIDTH, "20");
        Type(Basic(), IDC_SB_HEIGHT, "15");
        Press(m_hSheet, PSBTN_OK);
        ASSERT_EQ(Stage.m_nWidth, 20);

        s_nFreeMemory = c.nFree;
        Open();
        HWND basic = Basic();
        Type(basic, IDC_SB_WIDTH, "100");
        Type(basic, IDC_SB_HEIGHT, "40");
        for (int k = 0; k < 4; ++k)
            if (!Checked(basic, IDC_SB_LIMIT_CHECK0 + k)) ::Click(basic, IDC_SB_LIMIT_CHECK0 + k);
        Type(basic, IDC_SB_LIMIT_EDIT0, "70");
        Type(basic, IDC_SB_LIMIT_EDIT0 + 2, "79");
        Type(basic, IDC_SB_LIMIT_EDIT0 + 6, "30");
        Press(m_hSheet, PSBTN_OK);
        EXPECT_EQ(Stage.m_nWidth, c.nWidth);
        EXPECT_EQ(Stage.m_nHeight, c.nHeight);
        EXPECT_EQ(Stage.m_nLeftLimit, c.nLeft);
        EXPECT_EQ(Stage.m_nRightLimit, c.nRight);
        EXPECT_EQ(Stage.m_nBottomLimit, c.nBottom);
    }
}

// The keys that open the sheet from the menu (Alt+S, then E for "ステージの設定(&E)") are not
// typed into its name field.
// The music preview names a missing file, as the database's play buttons do.
TEST_F(StageSettings, TheMusicPreviewNamesTheFileItCannotRead)
{
    ASSERT_GT(g_Database.m_vBgm.Count(), 1);
    g_Database.m_vBgm.At(1).m_strPath = "bgm\\missing.ogg";
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    Open();
    Choose(Basic(), IDC_SB_BGM, 1);
    size_t before = Boxes().size();
    ::Click(Basic(), IDC_SB_BGM_PLAY);
    EXPECT_NE(Boxes().find("bgm\\missing.ogg が見つかりません！", before), std::string::npos) << Boxes();
    g_BgmManager.Stop();
    Press(m_hSheet, PSBTN_CANCEL);
    _putenv_s("VORNELDA_BOX_ANSWER", "");
    EXPECT_FALSE(EditorWindowHandle(EW_STAGE_SETTINGS));
}

TEST_F(StageSettings, TheKeyThatOpensTheSheetIsNotTypedIntoIt)
{
    const std::string name = Stage.m_strName;
    SetForegroundWindow(Handle());
    const std::pair<WORD, bool> keys[] = { { VK_MENU, true }, { 'S', true }, { 'S', false }, { VK_MENU, false },
                                            { 'E', true }, { 'E', false } };
    for (const auto& key : keys) PressKey(key.first, key.second);
    ASSERT_TRUE(PumpUntil([] { return EditorWindowHandle(EW_STAGE_SETTINGS) != nullptr; }));
    m_hSheet = EditorWindowHandle(EW_STAGE_SETTINGS);
    ASSERT_TRUE(PumpUntil([] { return !HIWORD(GetQueueStatus(QS_ALLINPUT)); }));
    EXPECT_EQ(ItemText(Basic(), IDC_SB_NAME), name);
    Press(m_hSheet, PSBTN_OK);
    EXPECT_EQ(Stage.m_strName, name);
}

// The background layers are edited in their dialog on the page's copy: a layer inserted and left
// with キャンセル goes again and leaves 適用 off, 参照 names the picture relative to the project
// (".\\" first), 色で指定 turns the picture's controls off and the colour's on. The stage takes the
// layers only with the sheet.
TEST_F(StageSettings, BackgroundLayersAreEditedInTheirDialogAndReachTheStageWithTheSheet)
{
    const cVector<cEdBgLayer> before = Stage.m_vBgLayer;
    ASSERT_LT(before.Count(), 7);
    std::string picture = FullPath("bmp\\back\\Cave.bmp");
    auto edit = [&](HWND basic) {
        std::vector<std::string> rows = ListRows(basic, IDC_SB_LAYERS);
        SelectRow(basic, IDC_SB_LAYERS, 0);
        SendMessageA(m_hSheet, PSM_UNCHANGED, (WPARAM)basic, 0);
        OnLayerDialog([](HWND hDlg) { ::Click(hDlg, IDC_DLG_CANCEL); }, [&] { ::Click(basic, IDC_SB_LAYER_INSERT); });
        EXPECT_EQ(ListRows(basic, IDC_SB_LAYERS), rows);
        EXPECT_FALSE(Enabled(m_hSheet, 0x3021));                // "適用"

        std::string shown;
        bool colourOn = true;
        OnLayerDialog([&](HWND hDlg) {
            EXPECT_TRUE(Checked(hDlg, IDC_BG_SHOWN));
            EXPECT_FALSE(Checked(hDlg, IDC_BG_BY_COLOUR));
            EXPECT_EQ(ItemText(hDlg, IDC_BG_COLOUR), "16");
            colourOn = Enabled(hDlg, IDC_BG_COLOUR);
            RunWithModalAction(ChoosingFile(picture), [hDlg] { ::Click(hDlg, IDC_BG_BROWSE); }, "ビットマップの選択");
            shown = ItemText(hDlg, IDC_BG_PICTURE);
            ::Click(hDlg, IDC_DLG_OK);
        }, [&] { ::Click(basic, IDC_SB_LAYER_INSERT); });
        EXPECT_TRUE(Enabled(m_hSheet, 0x3021));
        EXPECT_FALSE(colourOn);
        EXPECT_EQ(shown, ".\\bmp\\back\\Cave.bmp");
        rows = ListRows(basic, IDC_SB_LAYERS);
        ASSERT_EQ(rows.size(), before.size() + 2);              // and the "----" row
        EXPECT_NE(rows[0].find("○ .\\bmp\\back\\Cave.bmp"), std::string::npos) << rows[0];

        bool pictureOn = true;
        SelectRow(basic, IDC_SB_LAYERS, 0);
        OnLayerDialog([&](HWND hDlg) {
            ::Click(hDlg, IDC_BG_BY_COLOUR);
            pictureOn = Enabled(hDlg, IDC_BG_PICTURE) || Enabled(hDlg, IDC_BG_BROWSE) || Enabled(hDlg, IDC_BG_SPEED_X);
            colourOn = Enabled(hDlg, IDC_BG_COLOUR);
            Type(hDlg, IDC_BG_COLOUR, "20");
            ::Click(hDlg, IDC_DLG_OK);
        }, [&] { ::Click(basic, IDC_SB_LAYER_EDIT); });
        EXPECT_FALSE(pictureOn);
        EXPECT_TRUE(colourOn);
        EXPECT_NE(ListRows(basic, IDC_SB_LAYERS)[0].find("○ 色番号20"), std::string::npos);
    };
    Open();
    edit(Basic());
    Press(m_hSheet, PSBTN_CANCEL);
    EXPECT_EQ(Stage.m_vBgLayer.Count(), before.Count());

    Open();
    edit(Basic());
    Press(m_hSheet, PSBTN_OK);
    ASSERT_EQ(Stage.m_vBgLayer.Count(), before.Count() + 1);
    const cEdBgLayer& layer = Stage.m_vBgLayer[0];
    EXPECT_EQ(layer.m_strPicture, ".\\bmp\\back\\Cave.bmp");
    EXPECT_EQ(layer.m_bUseColor, 1);
    EXPECT_EQ(layer.m_nColor, 20);
    EXPECT_EQ(layer.m_bShow, 1);
}
