// The project dialogs opened from the stage editor window on a copy of the sample project, driven
// by the messages a user's typing, choices and clicks send; the stage, the editor settings and the
// project options are checked after each.
#include "tests/editor/app/EditorTest.h"
#include "tests/support/DialogActions.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/StageEdit.h"
#include "editor/app/NewStageDlg.h"
#include "model/EditorGlobals.h"
#include <commctrl.h>

namespace {

const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";

unsigned long long s_nFreeMemory;
unsigned long long FakeFreeMemory() { return s_nFreeMemory; }

// The user selects the edit's text and types over it (an empty text erases it).
void TypeInto(HWND hDlg, int id, const char* text)
{
    HWND hEdit = GetDlgItem(hDlg, id);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    if (!*text) SendMessageA(hEdit, WM_CHAR, VK_BACK, 1);
    for (const char* p = text; *p; ++p) SendMessageA(hEdit, WM_CHAR, (unsigned char)*p, 1);
}

void ClickItem(HWND hDlg, int id)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, id));
}

std::function<void(HWND)> Clicking(int id)
{
    return [id](HWND hDlg) { ClickItem(hDlg, id); };
}

class ProjectDialogs : public EditorSession {
protected:
    void TearDown() override
    {
        SetFreeMemoryProbe(nullptr);
        EditorSession::TearDown();
    }
    void OpenStage1()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenStage(STAGE1));
    }
    // A modal dialog of the stage editor window (found by its title), run through its steps.
    void RunDialog(int command, const char* lpTitle, const std::vector<std::function<void(HWND)>>& steps)
    {
        RunWithModalAction([&](HWND hDlg) { for (auto& step : steps) step(hDlg); }, [&] { Command(command); }, lpTitle);
    }
    // The new stage dialog; a stage made is shown in the stage editor window, which is waited for.
    void NewStage(const std::function<void(HWND)>& answer, bool bMade)
    {
        RunDialog(CMD_NEW_STAGE, "ステージの新規作成", { answer });
        if (bMade) {
            EXPECT_TRUE(StageWindowRenewed());
        }
    }
};

} // namespace

TEST_F(ProjectDialogs, TheStageOptionsTakeALargerUndoDepthOnlyWhenTheMemoryHoldsIt)
{
    OpenStage1();
    Stage.m_nUndoDepth = 2;
    StageEdit.InitUndo(Stage);
    StageEdit.m_bStageChanged = 0;
    unsigned long long step = cStageEdit::UndoStepSize(Stage.m_nWidth, Stage.m_nHeight);

    // OK with nothing changed keeps the history and marks the stage changed.
    Window().RecordUndo(LAYER_BLOCK);
    RunDialog(CMD_STAGE_OPTIONS, "ステージオプション", { Clicking(IDC_DLG_OK) });
    EXPECT_EQ(StageEdit.UndoCount(), 1);
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);

    // Raising the depth by 3 needs 3 steps twice.
    SetFreeMemoryProbe(FakeFreeMemory);
    s_nFreeMemory = step * 6 - 1;
    RunDialog(CMD_STAGE_OPTIONS, "ステージオプション", { [](HWND h) { TypeInto(h, IDC_UNDO_DEPTH, "5"); Choose(h, IDC_WHEEL_DIR, 1); },
                                   Clicking(IDC_DLG_OK) });
    EXPECT_EQ(Stage.m_nUndoDepth, 2);
    EXPECT_EQ(StageEdit.UndoCount(), 1);                   // the history stays
    EXPECT_EQ(Stage.m_nWheel, 1);                          // the wheel direction is stored
    EXPECT_NE(Boxes().find("「元に戻せる回数」が変更できませんでした"), std::string::npos);

    s_nFreeMemory = step * 100;
    RunDialog(CMD_STAGE_OPTIONS, "ステージオプション", { [](HWND h) { TypeInto(h, IDC_UNDO_DEPTH, "5"); }, Clicking(IDC_DLG_OK) });
    EXPECT_EQ(Stage.m_nUndoDepth, 5);
    EXPECT_EQ(StageEdit.UndoDepth(), 5);
    EXPECT_EQ(StageEdit.UndoCount(), 0);
    EXPECT_TRUE(GetMenuState(GetMenu(Handle()), CMD_UNDO, MF_BYCOMMAND) & MF_GRAYED);   // nothing left to undo

    // Lowering is never refused, down to no history at all; values above 9 are held at 9.
    s_nFreeMemory = 0;
    RunDialog(CMD_STAGE_OPTIONS, "ステージオプション", { [](HWND h) { TypeInto(h, IDC_UNDO_DEPTH, "0"); }, Clicking(IDC_DLG_OK) });
    EXPECT_EQ(Stage.m_nUndoDepth, 0);
    EXPECT_EQ(StageEdit.UndoDepth(), 0);
    RunDialog(CMD_STAGE_OPTIONS, "ステージオプション", { [](HWND h) { TypeInto(h, IDC_UNDO_DEPTH, "12"); }, Clicking(IDC_DLG_CANCEL) });
    EXPECT_EQ(Stage.m_nUndoDepth, 0);
}

// The tools of the stage editor window's menu open their dialogs, which give the window back as
// they close.
TEST_F(ProjectDialogs, TheToolDialogsOpenFromTheMenuAndGiveTheWindowBackAsTheyClose)
{
    ASSERT_TRUE(Start());
    const struct { int command; const char* title; std::function<void(HWND)> close; } cases[] = {
        { CMD_EDIT_OPTIONS, "エディットオプション", Clicking(IDC_DLG_OK) },
        // No OK or cancel button: its close box, or Escape in its file list.
        { CMD_BITMAP_CONVERTER, "ビットマップ変換ツール", [](HWND h) { SendMessageA(h, WM_CLOSE, 0, 0); } },
        { CMD_BITMAP_CONVERTER, "ビットマップ変換ツール",
          [](HWND h) { PostMessageA(GetDlgItem(h, IDC_CONV_LIST), WM_KEYDOWN, VK_ESCAPE, 0); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::string title;
        bool bStayed = false;
        // A dialog the key left open is closed by the last step, and told.
        RunWithModalSteps({ [&](HWND h) {
            char text[64] = {};
            GetWindowTextA(h, text, sizeof(text));
            title = text;
            c.close(h);
        }, [&](HWND h) {
            bStayed = IsWindow(h) && IsWindowVisible(h);
            if (bStayed) SendMessageA(h, WM_CLOSE, 0, 0);
        } }, [&] { Command(c.command); }, c.title);
        EXPECT_EQ(title, c.title);
        EXPECT_FALSE(bStayed);
        EXPECT_TRUE(IsWindowEnabled(Window().GetHandle()));
    }
}

namespace {

// The new stage dialog answered with a template, a palette choice and a palette file.
struct NewStageAnswer {
    const char* lpTemplate;
    int         nChoice;
    const char* lpPaletteFile;
};

std::function<void(HWND)> AnswerNewStage(NewStageAnswer answer, bool* lpPaletteEnabled = nullptr)
{
    return [=](HWND h) {
        TypeInto(h, IDC_NEW_TEMPLATE, answer.lpTemplate);
        Choose(h, IDC_NEW_PALETTE_CHOICE, answer.nChoice);
        if (lpPaletteEnabled) *lpPaletteEnabled = IsWindowEnabled(GetDlgItem(h, IDC_NEW_PALETTE_FILE)) != 0;
        TypeInto(h, IDC_NEW_PALETTE_FILE, answer.lpPaletteFile);
        ClickItem(h, IDC_DLG_OK);
    };
}

} // namespace

TEST_F(ProjectDialogs, ANewStageTakesTheNewestTemplateAndHasNoFile)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(StageEdit.m_bStageOpen, 0);
    // A newer template beside the sample's: the highest suffix wins.
    cEdStage newer;
    ASSERT_TRUE(newer.LoadFromFile("data\\stg4\\Stage2.stg4_616"));
    ASSERT_TRUE(CopyFileA("data\\stg4\\Stage2.stg4_616", "data\\stg4\\Tmpl.stg4_616", FALSE));
    ASSERT_TRUE(CopyFileA("data\\stg4\\Stage1.stg4_616", "data\\stg4\\Tmpl.stg4_500", FALSE));
    bool enabled = true;
    Stage.m_nWheel = 1;
    NewStage(AnswerNewStage({ "data\\stg4\\Tmpl.stg4_***", 0, "" }, &enabled), true);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Stage.m_nWheel, 1);                          // the wheel direction is the editor's
    EXPECT_EQ(StageEdit.m_bStageOpen, 1);
    EXPECT_EQ(StageEdit.m_strStagePath, "");
    EXPECT_EQ(Stage.m_nWidth, newer.m_nWidth);
    EXPECT_EQ(Stage.m_vPalBlock.Count(), newer.m_vPalBlock.Count());
    EXPECT_TRUE(Stage.HasPlayer());
    // The choices are the editor settings' and were written.
    EXPECT_EQ(EditConfig.m_strNewStageTemplate, "data\\stg4\\Tmpl.stg4_***");
    cEditConfig written;
    ASSERT_TRUE(written.LoadFromFile("e_data\\EditConfig.dat"));
    EXPECT_EQ(written.m_nNewStagePalette, 0);
}

TEST_F(ProjectDialogs, ANewStagesPaletteIsEmptyACopyOfTheCommonOneOrAFilesAsChosen)
{
    ASSERT_TRUE(Start());
    // An empty template: the default stage; an empty palette keeps entry 0 and the defaults.
    NewStage(AnswerNewStage({ "", 1, "" }), true);
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(Stage.m_vPalBlock.Count(), 2);

    // A copy of the common palette whose entries inherit from the common entry of their index.
    PrjOption.m_nNewParent[ENTRY_BLOCK] = PALETTE_COMMON;
    PrjOption.m_bbNewInherit[ENTRY_BLOCK].Fill(1);
    NewStage(AnswerNewStage({ "", 2, "" }), true);
    ASSERT_EQ(Stage.m_vPalBlock.Count(), std::max(2, CommonPalette.m_vBlock.Count()));
    for (int i = 1; i < CommonPalette.m_vBlock.Count(); ++i) {
        EXPECT_EQ(Stage.m_vPalBlock[(size_t)i].m_nParentPalette, PALETTE_COMMON) << i;
        EXPECT_EQ(Stage.m_vPalBlock[(size_t)i].m_nParentNo, i) << i;
    }
    EXPECT_EQ(Stage.m_vPalBlock[0].m_nParentPalette, cEdBlock().m_nParentPalette);

    // A palette file: the enabling follows the choice; a missing file changes nothing.
    ASSERT_TRUE(Stage.SavePalette("data\\plt4\\Saved.plt4"));
    int blocks = Stage.m_vPalBlock.Count();
    bool enabled = false;
    NewStage(AnswerNewStage({ "", 3, "data\\plt4\\None.plt4" }, &enabled), false);
    EXPECT_TRUE(enabled);
    EXPECT_NE(Boxes().find("ステージパレットファイル data\\plt4\\None.plt4 が見つかりません"), std::string::npos);
    EXPECT_EQ(Stage.m_vPalBlock.Count(), blocks);
    NewStage(AnswerNewStage({ "", 3, "data\\plt4\\Saved.plt4" }), true);
    EXPECT_EQ(Stage.m_vPalBlock.Count(), blocks);
    EXPECT_EQ(Stage.m_vPalBlock[1].m_nParentPalette, PALETTE_COMMON);
}

TEST_F(ProjectDialogs, AMissingTemplateOrANoToTheQuestionKeepsTheOpenStage)
{
    OpenStage1();
    Stage.m_strName = "open";
    // An edit of the open stage, which its history can undo.
    StageEdit.SetPaletteKind(KIND_BLOCK);
    StageEdit.SetTool(TOOL_NORMAL);
    StageEdit.m_vPenBlock.Reset(1);
    StageEdit.m_vPenBlock[0].m_nGraphic = 7;
    Window().ScrollTo(0, 0);
    Click(1, 1);
    ASSERT_EQ(StageEdit.UndoCount(), 1);
    NewStage(AnswerNewStage({ "data\\stg4\\None.stg4_***", 0, "" }), false);
    EXPECT_NE(Boxes().find("ステージファイル data\\stg4\\None.stg4_*** が見つかりません"), std::string::npos);
    EXPECT_EQ(Stage.m_strName, "open");
    EXPECT_NE(StageEdit.m_strStagePath, "");
    EXPECT_EQ(StageEdit.UndoCount(), 1);
    Command(CMD_UNDO);
    EXPECT_EQ(Stage.m_vBlock[Stage.CellIndex(1, 1)].m_nGraphic, 0);
    Stage.m_strName = "open";
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    NewStage(AnswerNewStage({ "", 1, "" }), false);
    EXPECT_EQ(Stage.m_strName, "open");
    EXPECT_NE(Boxes().find("新規作成の確認"), std::string::npos);
}

// The question about discarding the open stage comes only when the stage holds what no file
// has: one just opened or saved is replaced at once.
TEST_F(ProjectDialogs, OnlyAStageWithUnsavedChangesIsAskedAboutBeforeANewOne)
{
    ASSERT_TRUE(Start("no"));
    auto draw = [this] {
        StageEdit.SetPaletteKind(KIND_BLOCK);
        StageEdit.SetTool(TOOL_NORMAL);
        StageEdit.m_vPenBlock.Reset(1);
        StageEdit.m_vPenBlock[0].m_nGraphic = 7;
        Window().ScrollTo(0, 0);
        Click(1, 1);
    };
    const struct { const char* lpCase; std::function<void()> before; bool bAsked; } cases[] = {
        { "opened", [] {}, false },
        { "drawn on", draw, true },
        { "drawn on and saved", [&] { draw(); Command(CMD_SAVE_STAGE); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpCase);
        ASSERT_TRUE(OpenStage(STAGE1));
        c.before();
        size_t before = Boxes().size();
        NewStage(AnswerNewStage({ "", 1, "" }), !c.bAsked);
        EXPECT_EQ(Boxes().find("新規作成の確認", before) != std::string::npos, c.bAsked) << Boxes().substr(before);
        // Answered no, the open stage stays; a new stage has no file yet.
        EXPECT_EQ(StageEdit.m_strStagePath.empty(), !c.bAsked);
    }
}

// A template and a palette file are read while another stage is open, whose palette is smaller:
// their references into their own stage palette are kept, and so is what the cells inherit.
TEST_F(ProjectDialogs, ATemplateOrPaletteFileKeepsItsOwnPaletteReferencesWhateverStageIsOpen)
{
    OpenStage1();
    // Stage1 grown to a stage palette of 12 blocks; entry 11 inherits from entry 10, and a cell
    // from entry 11.
    const int BIG = 12, CELL_X = 2, CELL_Y = 3;
    while (Stage.m_vPalBlock.Count() < BIG) Stage.m_vPalBlock.push_back(Stage.m_vPalBlock[1]);
    cEdBlock& parent = Stage.m_vPalBlock[BIG - 2];
    parent.m_nGraphic = 77;
    cEdBlock& child = Stage.m_vPalBlock[BIG - 1];
    child.m_nParentPalette = PALETTE_STAGE;
    child.m_nParentNo = BIG - 2;
    child.m_bbInherit.Fill(1);
    cEdBlock& cell = Stage.m_vBlock[Stage.CellIndex(CELL_X, CELL_Y)];
    cell = child;
    cell.m_nParentNo = BIG - 1;
    ASSERT_TRUE(Stage.SaveToFile("data\\stg4\\Big.stg4_616"));
    ASSERT_TRUE(Stage.SavePalette("data\\plt4\\Big.plt4"));

    auto expectBigPalette = [&](bool bCells) {
        ASSERT_EQ(Stage.m_vPalBlock.Count(), BIG);
        EXPECT_EQ(Stage.m_vPalBlock[BIG - 1].m_nParentPalette, PALETTE_STAGE);
        EXPECT_EQ(Stage.m_vPalBlock[BIG - 1].m_nParentNo, BIG - 2);
        EXPECT_EQ(Stage.m_vPalBlock[BIG - 1].m_nGraphic, 77);
        if (!bCells) return;
        const cEdBlock& placed = Stage.m_vBlock[Stage.CellIndex(CELL_X, CELL_Y)];
        EXPECT_EQ(placed.m_nParentPalette, PALETTE_STAGE);
        EXPECT_EQ(placed.m_nParentNo, BIG - 1);
        EXPECT_EQ(placed.m_nGraphic, 77);
    };
    // Each made while a stage of a two-entry palette is open.
    NewStage(AnswerNewStage({ "", 1, "" }), true);
    ASSERT_EQ(Stage.m_vPalBlock.Count(), 2);
    NewStage(AnswerNewStage({ "data\\stg4\\Big.stg4_***", 0, "" }), true);
    expectBigPalette(true);
    NewStage(AnswerNewStage({ "", 1, "" }), true);
    NewStage(AnswerNewStage({ "", 3, "data\\plt4\\Big.plt4" }), true);
    expectBigPalette(false);
}

// 参照 fills the template's and the palette file's fields with the files chosen, named relative to
// the project (".\\" first); キャンセル then stores none of what the dialog shows and makes no stage.
TEST_F(ProjectDialogs, TheNewStageDialogsBrowseFillsItsFieldsAndCancelStoresNothing)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WriteFileText("data\\plt4\\Chosen.plt4", "any"));
    std::string templateBefore = EditConfig.m_strNewStageTemplate, fileBefore = EditConfig.m_strNewStagePaletteFile;
    int choiceBefore = EditConfig.m_nNewStagePalette;
    auto answer = [](const char* path) { return ChoosingFile(FullPath(path)); };
    std::string shown[2];
    RunDialog(CMD_NEW_STAGE, "ステージの新規作成", { [&](HWND h) {
        RunWithModalAction(answer(STAGE1), [h] { ClickItem(h, IDC_NEW_TEMPLATE_BROWSE); }, "ステージの選択");
        shown[0] = ItemText(h, IDC_NEW_TEMPLATE);
        Choose(h, IDC_NEW_PALETTE_CHOICE, NEW_PALETTE_FILE);
        RunWithModalAction(answer("data\\plt4\\Chosen.plt4"), [h] { ClickItem(h, IDC_NEW_PALETTE_BROWSE); },
                           "ステージパレットの選択");
        shown[1] = ItemText(h, IDC_NEW_PALETTE_FILE);
        ClickItem(h, IDC_DLG_CANCEL);
    } });
    EXPECT_EQ(shown[0], std::string(".\\") + STAGE1);
    EXPECT_EQ(shown[1], ".\\data\\plt4\\Chosen.plt4");
    EXPECT_FALSE(StageWindowRenewed());
    EXPECT_EQ(StageEdit.m_bStageOpen, 0);
    EXPECT_EQ(EditConfig.m_strNewStageTemplate, templateBefore);
    EXPECT_EQ(EditConfig.m_strNewStagePaletteFile, fileBefore);
    EXPECT_EQ(EditConfig.m_nNewStagePalette, choiceBefore);
}

// A template or a palette file that cannot be read whole is named, and the open stage stays.
TEST_F(ProjectDialogs, ATemplateOrPaletteFileThatCannotBeReadWholeKeepsTheOpenStage)
{
    OpenStage1();
    std::vector<uint8_t> stage = ReadFileBytes(STAGE1);
    ASSERT_TRUE(WriteFileText("data\\stg4\\Half.stg4_616", std::string(stage.begin(), stage.begin() + stage.size() / 2)));
    ASSERT_TRUE(Stage.SavePalette("data\\plt4\\Whole.plt4"));
    std::vector<uint8_t> palette = ReadFileBytes("data\\plt4\\Whole.plt4");
    ASSERT_TRUE(WriteFileText("data\\plt4\\Half.plt4", std::string(palette.begin(), palette.begin() + palette.size() / 2)));
    Stage.m_strName = "open";
    const struct { NewStageAnswer answer; const char* told; } cases[] = {
        { { "data\\stg4\\Half.stg4_***", 0, "" }, "Half.stg4_616 が破損しているため読み込めません！" },
        { { "", 3, "data\\plt4\\Half.plt4" }, "Half.plt4 が破損しているため読み込めません！" },
    };
    for (const auto& c : cases) {
        NewStage(AnswerNewStage(c.answer), false);
        EXPECT_NE(Boxes().find(c.told), std::string::npos) << Boxes();
        EXPECT_EQ(Stage.m_strName, "open");
        EXPECT_NE(StageEdit.m_strStagePath, "");
    }
}
