// The key condition dialog, the graphic picker and the group info window, driven by the messages a
// user's clicks and choices send.
#include "editor/shared/EditorWindows.h"
#include "editor/palette/GraphicPicker.h"
#include "editor/palette/GroupInfoWnd.h"
#include "editor/palette/KeyCondDlg.h"
#include "editor/palette/PaletteWindows.h"
#include "model/EditorGlobals.h"
#include "model/ProjectPaths.h"
#include "tests/editor/palette/PaletteTest.h"
#include "tests/support/TestFolder.h"

namespace {

class Tools : public PaletteTest {};

// The key combos in the order of the states they edit.
const int KEY_COMBOS[KEY_STATE_COUNT] = { 1089, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1107,
                                          1090, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106 };

// Runs the key condition dialog on a record with the user's actions; its result.
int EditKeyCondition(cEdKeyCond& keyCond, bool bNew, const std::function<void(HWND)>& act)
{
    KeyCondEditContext context;
    context.m_lpKeyCond = &keyCond;
    context.m_bNew = bNew;
    cKeyCondDlg dialog(IDD_KEY_COND, nullptr, 1, &context, &g_WindowList, nullptr, 0);
    return WithModalAction(act, [&] { return (int)dialog.DoModal(0); });
}

TEST_F(Tools, TheKeyConditionDialogEditsEveryKeyStateAndThePressTime)
{
    cEdKeyCond keyCond;
    EXPECT_EQ(EditKeyCondition(keyCond, true, [](HWND h) {
        EXPECT_EQ(ItemText(h, IDC_KEY_TIME_MIN), "1");
        EXPECT_EQ(ItemText(h, IDC_KEY_TIME_MAX), "1");
        Click(h, IDC_OK);
    }), 1);
    EXPECT_EQ(keyCond.m_nTimeMin, 1);
    EXPECT_EQ(keyCond.m_nTimeMax, 1);
    std::string row;
    FormatKeyCondRow(row, 0, &keyCond);
    EXPECT_EQ(row, "1～1 ： ");

    // Each of the 19 combos set to its own state: pressed, released, untested in turn.
    EXPECT_EQ(EditKeyCondition(keyCond, false, [](HWND h) {
        for (int key = 0; key < KEY_STATE_COUNT; ++key) Choose(h, KEY_COMBOS[key], (key + 1) % 3);
        Type(h, IDC_KEY_TIME_MAX, "20");
        Type(h, IDC_KEY_TIME_MIN, "30");        // above the upper bound: the upper bound follows
        EXPECT_EQ(ItemText(h, IDC_KEY_TIME_MAX), "30");
        // Typed into, the upper bound passes below the lower one digit by digit.
        SetFocus(GetDlgItem(h, IDC_KEY_TIME_MAX));
        Type(h, IDC_KEY_TIME_MAX, "3");
        EXPECT_EQ(ItemText(h, IDC_KEY_TIME_MAX), "3");
        Type(h, IDC_KEY_TIME_MAX, "30");
        Click(h, IDC_KEY_TIME_ANY);
        EXPECT_FALSE(Enabled(h, IDC_KEY_TIME_MIN));
        EXPECT_FALSE(Enabled(h, IDC_KEY_TIME_MAX));
        Click(h, IDC_KEY_TIME_ANY);
        EXPECT_TRUE(Enabled(h, IDC_KEY_TIME_MAX));
        Click(h, IDC_KEY_REL_DIR);
        Choose(h, IDC_KEY_MODE, 2);
        Click(h, IDC_OK);
    }), 1);
    for (int key = 0; key < KEY_STATE_COUNT; ++key) EXPECT_EQ(keyCond.m_vKeyState[(size_t)key], (key + 1) % 3) << key;
    EXPECT_EQ(keyCond.m_nTimeMin, 30);
    EXPECT_EQ(keyCond.m_nTimeMax, 30);
    EXPECT_EQ(keyCond.m_bTimeAny, 0);
    EXPECT_EQ(keyCond.m_bRelDir, 1);
    EXPECT_EQ(keyCond.m_nMode, 2);
    FormatKeyCondRow(row, 0, &keyCond);
    EXPECT_EQ(row, "30～30 ： 方n / ↑ / ←↓ / 方向 / X / A / F ");

    // Cancel writes nothing, whatever was changed.
    cEdKeyCond before = keyCond;
    EXPECT_EQ(EditKeyCondition(keyCond, false, [](HWND h) {
        Choose(h, KEY_COMBOS[5], 1);
        Click(h, IDC_KEY_TIME_ANY);
        Click(h, IDC_CANCEL);
    }), 0);
    EXPECT_TRUE(keyCond == before);
}

// A key condition of a damaged file with fewer states is edited with all 19.
TEST_F(Tools, AShortKeyStateListIsEditedWithAllNineteen)
{
    cEdKeyCond keyCond;
    keyCond.m_vKeyState.Reset(3);
    EditKeyCondition(keyCond, false, [](HWND h) {
        Choose(h, KEY_COMBOS[18], 1);
        Click(h, IDC_OK);
    });
    ASSERT_EQ(keyCond.m_vKeyState.Count(), KEY_STATE_COUNT);
    EXPECT_EQ(keyCond.m_vKeyState[18], KEY_STATE_PRESSED);
}

// Cells are numbered down each column, 15 to a column; closing the picker keeps the value.
TEST_F(Tools, TheGraphicPickerStoresTheCellClicked)
{
    struct Case {
        int x, y, nCell;
    } cases[] = { { 0, 0, 0 }, { 31, 31, 0 }, { 5, 40, 1 }, { 40, 5, 15 }, { 255, 479, 119 } };
    for (const Case& c : cases) {
        int16_t cell = -1;
        int result = WithModalAction([&](HWND h) { SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y)); },
                                     [&] { return PickGraphicSheet(&cell, PICK_ITEM, nullptr, nullptr); });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(cell, c.nCell) << c.x << "," << c.y;
    }
    int16_t cell = 42;
    EXPECT_EQ(WithModalAction([](HWND h) { SendMessageA(h, WM_CLOSE, 0, 0); },
                              [&] { return PickGraphicSheet(&cell, PICK_MARK, nullptr, nullptr); }), 0);
    EXPECT_EQ(cell, 42);
    EXPECT_EQ(PickGraphic(&cell, GRAPHIC_KIND_BITMAP, nullptr, nullptr), 0);      // the bitmaps have no sheet
}

// The "一覧" buttons of a page put the picked cell into the graphic number and the mark cell.
TEST_F(Tools, ThePageButtonsPutThePickedCellIntoTheirEdit)
{
    Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(1);
    Choose(hPage, IDC_SYMBOL, 1);
    RunWithModalAction([](HWND h) { SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 70)); },
                       [&] { Click(hPage, IDC_GRAPHIC_PICK); }, "グラフィック");
    EXPECT_EQ(ItemText(hPage, IDC_GRAPHIC), "17");
    RunWithModalAction([](HWND h) { SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 5)); },
                       [&] { Click(hPage, IDC_SYMBOL_PICK); }, "グラフィック");
    EXPECT_EQ(ItemText(hPage, IDC_SYMBOL_CELL), "30");
    PressOK();
    EXPECT_EQ(Stage.m_vPalChara[1].m_nGraphic, 17);
    EXPECT_EQ(Stage.m_vPalChara[1].m_nSymbolCell, 30);
}

// What the group info window forwards reaches a stand-in of the stage window.
std::vector<std::pair<UINT, WPARAM>> s_vForwarded;

class cFakeStageWnd : public cWindow {
public:
    cFakeStageWnd()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = [](HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (msg == WM_COMMAND || msg == WM_KEYDOWN) s_vForwarded.push_back({ msg, wParam });
            return DefWindowProcA(hWnd, msg, wParam, lParam);
        };
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FakeStageWnd";
        RegisterClassA(&wc);
        HMENU hMenu = CreateMenu();
        AppendMenuA(hMenu, MF_STRING, 40079, "File");
        m_hWnd = CreateWindowA("FakeStageWnd", "stage", WS_OVERLAPPEDWINDOW, 100, 300, 200, 100, nullptr, hMenu,
                               wc.hInstance, nullptr);
    }
    ~cFakeStageWnd() override           { DestroyWindow(m_hWnd); }
};

TEST_F(Tools, TheGroupInfoWindowChecksTheGroupsOfThePlacedCharacters)
{
    TestFolder folder;                          // the window saves the editor settings when it goes
    MakeFolders("e_data");
    RegisterPaletteWindows();
    cFakeStageWnd stage;
    WindowOpenRequest request;
    request.lpStageWnd = (cStageWndLink*)(cWindow*)&stage;
    request.bShow = 1;
    EditConfig.m_WindowPos[WINPOS_GROUP_INFO].m_bValid = 0;
    ASSERT_EQ(OpenEditorWindow(EW_GROUP_INFO, request), 1);
    HWND hWnd = EditorWindowHandle(EW_GROUP_INFO);
    // It first opens beside the stage window, over none of its menu and buttons.
    RECT own, stageRect, overlap;
    GetWindowRect(hWnd, &own);
    GetWindowRect(stage.GetHandle(), &stageRect);
    EXPECT_FALSE(IntersectRect(&overlap, &own, &stageRect)) << own.left << "," << own.top << " over the stage window";
    auto shownGroups = [&] {
        InvalidateRect(hWnd, nullptr, FALSE);
        UpdateWindow(hWnd);
        std::vector<int> groups;
        for (int group = 0; group < GROUP_COUNT; ++group)
            if (Checked(hWnd, GroupBoxId(group))) groups.push_back(group);
        return groups;
    };
    EXPECT_EQ(ItemText(hWnd, 1453), "0");
    EXPECT_EQ(ItemText(hWnd, 1419), "7");
    EXPECT_EQ(ItemText(hWnd, 1472), "59");
    EXPECT_TRUE(shownGroups().empty());
    for (int cell : { 3, 40, 77, 90 }) Stage.m_vChara[(size_t)cell].m_nGraphic = 1;
    Stage.m_vChara[3].m_bGroup = Stage.m_vChara[40].m_bGroup = Stage.m_vChara[77].m_bGroup = 1;
    Stage.m_vChara[3].m_nGroup = Stage.m_vChara[40].m_nGroup = 7;
    Stage.m_vChara[90].m_nGroup = 12;           // a number without the group flag counts for nothing
    EXPECT_EQ(shownGroups(), std::vector<int>({ 0, 7 }));
    EXPECT_TRUE(Checked(hWnd, 1419));
    EXPECT_TRUE(Checked(hWnd, 1453));
    Click(hWnd, 1430);                          // a click changes nothing
    EXPECT_EQ(shownGroups(), std::vector<int>({ 0, 7 }));

    // Keys of the stage window go there; closing is refused.
    s_vForwarded.clear();
    SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(40011, 1), 0);
    SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(40001, 1), 0);
    SendMessageA(hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(s_vForwarded, (std::vector<std::pair<UINT, WPARAM>>{ { WM_COMMAND, 40011 }, { WM_KEYDOWN, VK_SPACE } }));
    SendMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hWnd));

    // Its place is kept for the next start.
    SetWindowPos(hWnd, nullptr, 123, 234, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CloseEditorWindow(EW_GROUP_INFO);
    const cEdWindowPos& placement = EditConfig.m_WindowPos[WINPOS_GROUP_INFO];
    EXPECT_TRUE(placement.m_bValid);
    EXPECT_EQ(placement.m_nX, 123);
    EXPECT_EQ(placement.m_nY, 234);
    cEditConfig saved;
    ASSERT_TRUE(saved.LoadFromFile(ProjectPaths[PATH_EDIT_CONFIG]));
    EXPECT_EQ(saved.m_WindowPos[WINPOS_GROUP_INFO].m_nX, 123);
    ASSERT_EQ(OpenEditorWindow(EW_GROUP_INFO, request), 1);
    RECT rc;
    GetWindowRect(EditorWindowHandle(EW_GROUP_INFO), &rc);
    EXPECT_EQ(rc.left, 123);
    EXPECT_EQ(rc.top, 234);
    CloseEditorWindow(EW_GROUP_INFO);
}

} // namespace
