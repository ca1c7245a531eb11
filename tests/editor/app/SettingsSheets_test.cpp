// The settings sheets of the stage editor window ("プロジェクトオプション", "ステージの設定") opened
// from its menu on a copy of the sample project and driven by the messages a user's choices,
// typing and clicks send; the project options, the stage and the files written are checked.
#include "tests/editor/app/EditorTest.h"
#include "editor/app/DialogIds.h"
#include "editor/app/EditorIds.h"
#include "editor/app/EditorWindows.h"
#include "model/EditorGlobals.h"
#include "tests/support/DialogActions.h"
#include <commctrl.h>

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
