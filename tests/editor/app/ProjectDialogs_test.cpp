// The project dialogs opened from the stage editor window on a copy of the sample project, driven
// by the messages a user's typing, choices and clicks send; the stage, the editor settings and the
// project options are checked after each.
#include "tests/editor/app/EditorTest.h"
#include "editor/app/DialogIds.h"
#include "editor/app/EditorIds.h"
#include "editor/app/StageEdit.h"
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

void Choose(HWND hDlg, int id, int row)
{
    SendDlgItemMessageA(hDlg, id, CB_SETCURSEL, row, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)GetDlgItem(hDlg, id));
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

    // Lowering is never refused, down to no history at all; values above 9 are held at 9.
    s_nFreeMemory = 0;
    RunDialog(CMD_STAGE_OPTIONS, "ステージオプション", { [](HWND h) { TypeInto(h, IDC_UNDO_DEPTH, "0"); }, Clicking(IDC_DLG_OK) });
    EXPECT_EQ(Stage.m_nUndoDepth, 0);
    EXPECT_EQ(StageEdit.UndoDepth(), 0);
    RunDialog(CMD_STAGE_OPTIONS, "ステージオプション", { [](HWND h) { TypeInto(h, IDC_UNDO_DEPTH, "12"); }, Clicking(IDC_DLG_CANCEL) });
    EXPECT_EQ(Stage.m_nUndoDepth, 0);
}

TEST_F(ProjectDialogs, TheEditOptionsDialogOpensAndCloses)
{
    ASSERT_TRUE(Start());
    std::string title;
    RunDialog(CMD_EDIT_OPTIONS, "エディットオプション", { [&](HWND h) {
        char text[64] = {};
        GetWindowTextA(h, text, sizeof(text));
        title = text;
    }, Clicking(IDC_DLG_OK) });
    EXPECT_EQ(title, "エディットオプション");
}
