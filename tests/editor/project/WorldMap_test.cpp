// The world map editor opened from the stage editor window and driven by the messages a user's
// clicks send: chips chosen in the palette and stamped, a block picked with the right button,
// events placed from the event palette, the three-step undo, the settings dialog, saving and the
// close prompt; every saved file reads back the same and passes the project check.
#include "tests/editor/project/ProjectWindowSession.h"
#include "editor/project/WorldMapDialogs.h"
#include "editor/project/WorldPalettes.h"
#include "editor/shared/DialogIds.h"
#include "editor/project/ProjectIds.h"
#include "model/EditConfig.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "tools/ProjectCheck.h"

namespace {

// The event dialog that an action opens (from a menu item, a button, a press with the pen),
// answered by the action given. Its title is matched whole: the event palette's begins the same.
std::function<void(HWND)> s_EventDialogAction;

void CALLBACK AnswerEventDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hDlg = FindWindowA("#32770", "イベント");
    if (!hDlg || !IsWindowVisible(hDlg) || GetWindowThreadProcessId(hDlg, nullptr) != GetCurrentThreadId()) return;
    KillTimer(nullptr, id);
    auto action = s_EventDialogAction;
    s_EventDialogAction = nullptr;
    if (action) action(hDlg);
}

// Runs the call with the event dialog it opens answered by the action; false when none opened.
bool WithEventDialog(std::function<void(HWND)> action, const std::function<void()>& call)
{
    s_EventDialogAction = action;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerEventDialog);
    call();
    KillTimer(nullptr, timer);
    bool opened = !s_EventDialogAction;
    s_EventDialogAction = nullptr;
    return opened;
}

// The event dialog's name typed, then the button pressed.
std::function<void(HWND)> NameAndPress(const char* lpName, int nButton)
{
    return [=](HWND hDlg) {
        Type(hDlg, IDC_EVENT_NAME, lpName);
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, nButton));
    };
}

class WorldMap : public WorldMapSession {
protected:
    HWND Map() { return m_lpWnd->GetHandle(); }
    void MapMouse(UINT msg, int x, int y, WPARAM keys)
    {
        cWorldMapWnd::Cell origin = m_lpWnd->GetViewOrigin();
        int px = (x - origin.x) * 32 + 16 + m_lpWnd->GetPageX(), py = (y - origin.y) * 32 + 16 + m_lpWnd->GetPageY();
        SendMessageA(Map(), msg, keys, MAKELPARAM(px, py));
    }
    void MapClick(int x, int y)
    {
        MapMouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        MapMouse(WM_LBUTTONUP, x, y, 0);
    }
    void MapCommand(int id) { SendMessageA(Map(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void PickChip(int px, int py)
    {
        cMapChipPaletteWnd* lpPalette = m_lpWnd->ChipPalette();
        ASSERT_NE(lpPalette, nullptr);
        LPARAM at = MAKELPARAM(px + lpPalette->GetPageX(), py + lpPalette->GetPageY());
        SendMessageA(lpPalette->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    }
    int Chip(int x, int y) { return g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(x, y)); }
    // Only the row given of the event palette's template list selected and current, as a click
    // leaves it; the palette told of the change.
    void SelectTemplateRow(cEventPaletteWnd& palette, int row)
    {
        HWND hList = GetDlgItem(palette.GetHandle(), IDC_TEMPLATES);
        SendMessageA(hList, LB_SETSEL, FALSE, -1);
        SendMessageA(hList, LB_SETSEL, TRUE, row);
        SendMessageA(hList, LB_SETCARETINDEX, row, 0);
        SendMessageA(palette.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_TEMPLATES, LBN_SELCHANGE), (LPARAM)hList);
    }
    bool MenuEnabled(int id)
    {
        return !(GetMenuState(GetMenu(Map()), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
};

TEST_F(WorldMap, ChipsAreChosenStampedPickedAndUndoneThreeSteps)
{
    ASSERT_GE(g_WorldMap.m_Chips.Count(), 10);
    PickChip(70, 40);                                       // column 2, row 1: chip 7
    EXPECT_EQ(WorldMapEdit.m_nSelected, 7);
    ASSERT_EQ(WorldMapEdit.m_vStamp.size(), 1u);
    EXPECT_EQ(WorldMapEdit.m_vStamp[0], 7);
    char status[128] = {};
    SendMessageA(GetDlgItem(m_lpWnd->ChipPalette()->GetHandle(), IDC_STATUS_BAR), SB_GETTEXTA, 0, (LPARAM)status);
    EXPECT_EQ(std::string(status), "7 : " + g_WorldMap.m_Chips.At(7).m_strName);

    g_bWorldMapChanged = 0;
    EXPECT_FALSE(MenuEnabled(CMD_WM_UNDO));
    int first = Chip(1, 1);
    for (int step = 0; step < 4; ++step) MapClick(1 + step, 1);
    for (int step = 0; step < 4; ++step) EXPECT_EQ(Chip(1 + step, 1), 7);
    EXPECT_TRUE(g_bWorldMapChanged);
    EXPECT_TRUE(MenuEnabled(CMD_WM_UNDO));
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), 3);          // the first step is gone
    for (int step = 0; step < 3; ++step) MapCommand(CMD_WM_UNDO);
    EXPECT_EQ(Chip(1, 1), 7);                               // cannot be undone
    EXPECT_NE(Chip(2, 1), 7);
    EXPECT_FALSE(MenuEnabled(CMD_WM_UNDO));
    MapCommand(CMD_WM_REDO);
    EXPECT_EQ(Chip(2, 1), 7);
    EXPECT_NE(Chip(3, 1), 7);
    (void)first;

    // A press on a cell that already holds the chip still records a step.
    int steps = WorldMapEdit.UndoSide().Count();
    MapClick(1, 1);
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), std::min(steps + 1, 3));

    // Picking from (5, 5) to (2, 7) with the right button: a 4 x 3 stamp from (2, 5).
    for (int y = 5; y <= 7; ++y)
        for (int x = 2; x <= 5; ++x) g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(x, y)) = (x + y) % 10;
    MapMouse(WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
    MapMouse(WM_MOUSEMOVE, 2, 7, MK_RBUTTON);
    MapMouse(WM_RBUTTONUP, 2, 7, 0);
    EXPECT_EQ(WorldMapEdit.m_nPenWidth, 4);
    EXPECT_EQ(WorldMapEdit.m_nPenHeight, 3);
    ASSERT_EQ(WorldMapEdit.m_vStamp.size(), 12u);
    EXPECT_EQ(WorldMapEdit.m_vStamp[0], (2 + 5) % 10);
    EXPECT_EQ(WorldMapEdit.m_vStamp[11], (5 + 7) % 10);
    // Stamped at the last columns, only the columns inside the map are written.
    int last = g_WorldMap.m_nWidth - 1;
    m_lpWnd->GetViewOrigin();
    SendMessageA(Map(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, last - 2), 0);
    g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(last, 10)) = 0;
    MapClick(last, 10);
    EXPECT_EQ(Chip(last, 10), (2 + 5) % 10);
    EXPECT_EQ(Chip(last, 12), (2 + 7) % 10);
}

// A right-button pick whose button is let go with the mouse outside the map's page ends at the
// next idle pass, on the page's cell nearest the mouse: here the top left one.
TEST_F(WorldMap, APickReleasedOutsideThePageEndsOnItsNearestCell)
{
    for (int y = 0; y <= 2; ++y)
        for (int x = 0; x <= 3; ++x) g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(x, y)) = 1 + x + 4 * y;
    cWorldMapWnd::Cell origin = m_lpWnd->GetViewOrigin();
    ASSERT_EQ(origin.x, 0);
    ASSERT_EQ(origin.y, 0);
    MapMouse(WM_RBUTTONDOWN, 3, 2, MK_RBUTTON);
    ASSERT_TRUE(WorldMapEdit.m_bDragging);
    POINT outside = { m_lpWnd->GetPageX() - 20, m_lpWnd->GetPageY() - 20 };
    ClientToScreen(Map(), &outside);
    ASSERT_TRUE(SetCursorPos(outside.x, outside.y));
    ASSERT_FALSE(GetAsyncKeyState(VK_RBUTTON) & 0x8000);          // the button is up: the pick ends
    m_lpWnd->OnIdle();
    EXPECT_FALSE(WorldMapEdit.m_bDragging);
    EXPECT_EQ(WorldMapEdit.m_nPenWidth, 4);
    EXPECT_EQ(WorldMapEdit.m_nPenHeight, 3);
    ASSERT_EQ(WorldMapEdit.m_vStamp.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(WorldMapEdit.m_vStamp[(size_t)i], 1 + i) << i;
}

TEST_F(WorldMap, EventsArePlacedFromTemplatesWithWorldNumbersAndThroughThePopupMenu)
{
    MapCommand(CMD_WM_EVENT);
    cEventPaletteWnd* lpPalette = m_lpWnd->EventPalette();
    ASSERT_NE(lpPalette, nullptr);
    EXPECT_EQ(m_lpWnd->ChipPalette(), nullptr);
    ASSERT_GE(g_WorldMap.m_Templates.Count(), 1);
    // Row 0 made current: the pen places copies of template 0.
    SelectTemplateRow(*lpPalette, 0);
    EXPECT_EQ(WorldMapEdit.m_nSelected, 0);

    cEdWorldEvent& pen = g_WorldMap.m_Templates.At(0);
    pen.m_Pages.At(0).m_nType = WORLD_EVENT_WORLD;
    pen.m_Pages.At(0).m_nWorldNo = 1;
    WorldMapEdit.m_EventPen = pen;
    g_WorldMap.m_Events.clear();
    EditConfig.m_bEditPlacedEvent = EditConfig.m_bEditBeforePlacing = 0;
    EditConfig.m_bAutoWorldNumber = 1;
    MapClick(2, 2);
    MapClick(4, 2);
    MapClick(6, 2);
    ASSERT_NE(g_WorldMap.FindEvent(6, 2), nullptr);
    EXPECT_EQ(g_WorldMap.FindEvent(2, 2)->m_Pages.At(0).m_nWorldNo, 1);
    EXPECT_EQ(g_WorldMap.FindEvent(6, 2)->m_Pages.At(0).m_nWorldNo, 3);
    MapClick(4, 2);                                          // replaces the event numbered 2
    EXPECT_EQ(g_WorldMap.FindEvent(4, 2)->m_Pages.At(0).m_nWorldNo, 2);

    // The popup menu's delete removes the event under the cursor, and undo brings it back.
    MapMouse(WM_MOUSEMOVE, 2, 2, 0);
    RunWithMenuAction([](HWND hMenu) {
        PostMessageA(hMenu, WM_KEYDOWN, VK_ESCAPE, 0);
    }, [&] { MapMouse(WM_RBUTTONUP, 2, 2, 0); });
    EXPECT_NE(g_WorldMap.FindEvent(2, 2), nullptr);
    int count = g_WorldMap.m_Events.Count();
    SendMessageA(Map(), WM_COMMAND, MAKEWPARAM(CMD_WM_EVENT, 0), 0);
    // Clearing all events asks first and is one undo step.
    MapCommand(CMD_WM_CLEAR_EVENTS);
    EXPECT_EQ(g_WorldMap.m_Events.Count(), 0);
    MapCommand(CMD_WM_UNDO);
    EXPECT_EQ(g_WorldMap.m_Events.Count(), count);

    // Space switches back to the chip palette.
    SendMessageA(Map(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(WorldMapEdit.m_nKind, 0);
    EXPECT_NE(m_lpWnd->ChipPalette(), nullptr);
}

// With 配置済みなら編集 a press on a placed event opens the event dialog on it instead of placing;
// with 配置直前に編集 the dialog opens on a copy of the template, placed only on OK. Neither
// changes the template.
TEST_F(WorldMap, ThePenOpensTheEventDialogWhenTheOptionsAskForIt)
{
    MapCommand(CMD_WM_EVENT);
    ASSERT_NE(m_lpWnd->EventPalette(), nullptr);
    g_WorldMap.m_Events.clear();
    g_WorldMap.m_Templates.At(0).m_strName = "村";
    WorldMapEdit.m_EventPen = g_WorldMap.m_Templates.At(0);
    WorldMapEdit.m_nSelected = 0;
    WorldMapEdit.m_nPenWidth = WorldMapEdit.m_nPenHeight = 1;
    EditConfig.m_bAutoWorldNumber = 0;
    g_WorldMap.PlaceEvent(WorldMapEdit.m_EventPen, 3, 3);
    auto nameAt = [](int x, int y) {
        const cEdWorldEvent* lpEvent = g_WorldMap.FindEvent(x, y);
        return lpEvent ? lpEvent->m_strName : std::string("(none)");
    };
    const struct {
        int bEditPlaced, bEditBefore; int x, y; const char* lpTyped; int nAnswer; const char* lpName; int nEvents;
    } cases[] = {
        { 1, 0, 3, 3, "町", IDC_DLG_CANCEL, "村", 1 },
        { 1, 0, 3, 3, "町", IDC_DLG_OK, "町", 1 },          // edited where it is, nothing placed
        { 0, 1, 5, 5, "城", IDC_DLG_CANCEL, "(none)", 1 },
        { 0, 1, 5, 5, "城", IDC_DLG_OK, "城", 2 },
        { 1, 1, 5, 5, "塔", IDC_DLG_OK, "塔", 2 },          // a placed event is edited, not replaced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpTyped);
        EditConfig.m_bEditPlacedEvent = c.bEditPlaced;
        EditConfig.m_bEditBeforePlacing = c.bEditBefore;
        EXPECT_TRUE(WithEventDialog(NameAndPress(c.lpTyped, c.nAnswer), [&] { MapClick(c.x, c.y); }));
        EXPECT_EQ(nameAt(c.x, c.y), c.lpName);
        EXPECT_EQ(g_WorldMap.m_Events.Count(), c.nEvents);
    }
    EXPECT_EQ(g_WorldMap.m_Templates.At(0).m_strName, "村");
}

TEST_F(WorldMap, AnEventCopiedOnTheMapPastesAsATemplateAndReopeningTheMapStartsAfresh)
{
    PickChip(70, 40);                                       // the stamp: chip 7
    cEdWorldEvent event = g_WorldMap.m_Templates.At(0);
    event.m_strName = "from the map";
    g_WorldMap.m_Events.clear();
    g_WorldMap.PlaceEvent(event, 3, 3);
    MapCommand(CMD_WM_EVENT);
    cEventPaletteWnd* lpPalette = m_lpWnd->EventPalette();
    ASSERT_NE(lpPalette, nullptr);
    // コピー (the third item after 編集 and 切り取り) on the event's popup menu.
    MapMouse(WM_MOUSEMOVE, 3, 3, 0);
    RunWithMenuAction([](HWND hMenu) {
        for (int i = 0; i < 3; ++i) PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);
    }, [&] { MapMouse(WM_RBUTTONUP, 3, 3, 0); });
    EXPECT_TRUE(WorldMapEdit.m_bClipboardFull);
    EXPECT_EQ(WorldMapEdit.m_Clipboard.m_strName, "from the map");

    // Ctrl+V on the template list's first row inserts the event there as a template.
    int count = g_WorldMap.m_Templates.Count();
    SelectTemplateRow(*lpPalette, 0);
    SetFocus(GetDlgItem(lpPalette->GetHandle(), IDC_TEMPLATES));
    SendMessageA(lpPalette->GetHandle(), WM_COMMAND, MAKEWPARAM(ID_LIST1_PASTE, 1), 0);
    ASSERT_EQ(g_WorldMap.m_Templates.Count(), count + 1);
    EXPECT_EQ(g_WorldMap.m_Templates.At(0).m_strName, "from the map");

    // Closed without saving and opened again: the stamp is chip 0 alone and nothing is there to
    // paste on the map.
    _putenv("VORNELDA_BOX_ANSWER=no");
    SendMessageA(Map(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return OpenWorldMapWindow() == nullptr || OpenWorldMapWindow()->GetHandle() == nullptr; }));
    Command(CMD_WORLD_MAP);
    m_lpWnd = OpenWorldMapWindow();
    ASSERT_NE(m_lpWnd, nullptr);
    ASSERT_NE(m_lpWnd->GetHandle(), nullptr);
    g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(1, 1)) = 5;
    MapClick(1, 1);
    EXPECT_EQ(Chip(1, 1), 0);
    EXPECT_FALSE(WorldMapEdit.m_bClipboardFull);
    MapCommand(CMD_WM_EVENT);
    UINT pasteState = MF_ENABLED;
    MapMouse(WM_MOUSEMOVE, 5, 5, 0);
    RunWithMenuAction([&](HWND hMenu) {
        pasteState = GetMenuState((HMENU)SendMessageA(hMenu, MN_GETHMENU, 0, 0), CMD_WM_PASTE, MF_BYCOMMAND);
        PostMessageA(hMenu, WM_KEYDOWN, VK_ESCAPE, 0);
    }, [&] { MapMouse(WM_RBUTTONUP, 5, 5, 0); });
    EXPECT_TRUE(pasteState & MF_GRAYED);
}

TEST_F(WorldMap, TheEventDialogWritesBackOnlyOnOK)
{
    cEdWorldEvent event;
    event.m_strName = "村";
    event.m_Pages.At(0).m_nType = WORLD_EVENT_WORLD;
    event.m_Pages.At(0).m_nWorldNo = 5;
    int steps = WorldMapEdit.UndoSide().Count();
    // Cancel after editing: nothing changes and no step is recorded.
    RunWithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_EVENT_NAME, "町");
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1001));
    }, [&] { EXPECT_EQ(m_lpWnd->EditEvent(event), 0); }, "イベント");
    EXPECT_EQ(event.m_strName, "村");
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), steps);

    // A road has no world number: the type change sets it to 0 and disables it; OK writes back.
    RunWithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_EVENT_NAME, "町");
        Choose(hDlg, IDC_EVENT_TYPE, WORLD_EVENT_ROAD);
        EXPECT_FALSE(Enabled(hDlg, IDC_WORLD_NO));
        EXPECT_FALSE(Enabled(hDlg, IDC_START_STAGE));
        // A second page inserted before the first.
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_INSERT, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDC_INSERT));
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [&] { EXPECT_EQ(m_lpWnd->EditEvent(event), 1); }, "イベント");
    EXPECT_EQ(event.m_strName, "町");
    ASSERT_EQ(event.m_Pages.Count(), 2);
    EXPECT_EQ(event.m_Pages.At(1).m_nType, WORLD_EVENT_ROAD);
    EXPECT_EQ(event.m_Pages.At(1).m_nWorldNo, 0);
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), std::min(steps + 1, 3));
}

// The value input typed into and confirmed, as the user does.
void EnterInput(HWND hDlg, const char* lpText)
{
    Type(hDlg, IDC_INPUT_EDIT, lpText);
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_DLG_OK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDC_DLG_OK));
}

TEST_F(WorldMap, TheTemplateCountIsAskedWithinItsRangeAndNewTemplatesAreDefaultEvents)
{
    MapCommand(CMD_WM_EVENT);
    cEventPaletteWnd* lpPalette = m_lpWnd->EventPalette();
    ASSERT_NE(lpPalette, nullptr);
    HWND hPalette = lpPalette->GetHandle();
    g_WorldMap.m_Templates.resize(3);
    g_WorldMap.m_Templates.At(2).m_strName = "城";
    g_WorldMap.m_Templates.At(2).m_Pages.At(0).m_nWorldNo = 4;
    auto askCount = [&] {
        SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(IDC_TEMPLATE_COUNT, BN_CLICKED), (LPARAM)GetDlgItem(hPalette, IDC_TEMPLATE_COUNT));
    };
    struct Case { const char* lpTyped; int nOffered; int nCount; } cases[] = {
        { "5", 3, 5 },          // two default events appended
        { "2", 5, 2 },          // cut to two
        { "150", 2, 99 },       // kept within 1..99
        { "0", 99, 1 },
    };
    for (const Case& c : cases) {
        int offered = -1;
        RunWithModalAction([&](HWND hDlg) {
        offered = (int)GetDlgItemInt(hDlg, IDC_INPUT_EDIT, nullptr, TRUE);
        EnterInput(hDlg, c.lpTyped);
        }, askCount, "データ数");
        EXPECT_EQ(offered, c.nOffered) << c.lpTyped;
        EXPECT_EQ(g_WorldMap.m_Templates.Count(), c.nCount) << c.lpTyped;
        if (c.nCount == 5) {
        EXPECT_EQ(g_WorldMap.m_Templates.At(2).m_strName, "城");
        cDataStream added, fresh;
        g_WorldMap.m_Templates.At(4).Write(added);
        cEdWorldEvent().Write(fresh);
        EXPECT_EQ(added.Bytes(), fresh.Bytes());
        }
    }
    // Cancel keeps the count.
    RunWithModalAction([](HWND hDlg) {
        SetDlgItemTextA(hDlg, IDC_INPUT_EDIT, "7");
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_DLG_CANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDC_DLG_CANCEL));
    }, askCount, "データ数");
    EXPECT_EQ(g_WorldMap.m_Templates.Count(), 1);
}

// 挿入 puts a default event before the current template and opens the event dialog on it: OK
// keeps it as the dialog left it, キャンセル takes it out again. 編集 changes the current template
// only on OK, 削除 takes the selected ones out down to one; the saved file holds what the list
// shows, and the pen places the template chosen.
TEST_F(WorldMap, TemplatesAreInsertedAndEditedThroughTheEventDialog)
{
    MapCommand(CMD_WM_EVENT);
    cEventPaletteWnd* lpPalette = m_lpWnd->EventPalette();
    ASSERT_NE(lpPalette, nullptr);
    HWND hPalette = lpPalette->GetHandle(), hList = GetDlgItem(hPalette, IDC_TEMPLATES);
    g_WorldMap.m_Templates.resize(2);
    g_WorldMap.m_Templates.At(0).m_strName = "村";
    g_WorldMap.m_Templates.At(1).m_strName = "城";
    lpPalette->Refill();
    auto select = [&](int row) {
        SetFocus(hList);
        SelectTemplateRow(*lpPalette, row);
    };
    auto names = [] {
        std::vector<std::string> list;
        for (const cEdWorldEvent& t : g_WorldMap.m_Templates) list.push_back(t.m_strName);
        return list;
    };
    auto press = [&](int button, const char* name, int answer) {
        EXPECT_TRUE(WithEventDialog(NameAndPress(name, answer), [&] { ::Click(hPalette, button); }));
    };
    const struct {
        int nRow; int nButton; const char* lpName; int nAnswer; std::vector<std::string> names;
    } cases[] = {
        { 1, IDC_INSERT, "橋", IDC_DLG_OK, { "村", "橋", "城" } },
        { 0, IDC_INSERT, "塔", IDC_DLG_CANCEL, { "村", "橋", "城" } },
        { 2, IDC_EDIT_TEMPLATE, "砦", IDC_DLG_CANCEL, { "村", "橋", "城" } },
        { 2, IDC_EDIT_TEMPLATE, "砦", IDC_DLG_OK, { "村", "橋", "砦" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpName);
        select(c.nRow);
        press(c.nButton, c.lpName, c.nAnswer);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(ListRows(hPalette, IDC_TEMPLATES).size(), c.names.size() + 1);        // the trailing row
        EXPECT_TRUE(IsWindowEnabled(Map()));
    }
    // The pen follows the row the dialog left current.
    EXPECT_EQ(WorldMapEdit.m_nSelected, 2);
    EXPECT_EQ(WorldMapEdit.m_EventPen.m_strName, "砦");

    select(0);
    ::Click(hPalette, IDC_DELETE);
    EXPECT_EQ(names(), (std::vector<std::string>{ "橋", "砦" }));
    MapCommand(CMD_WM_SAVE);
    cEdWorldMap back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_WORLD_MAP]));
    ASSERT_EQ(back.m_Templates.Count(), 2);
    EXPECT_EQ(back.m_Templates.At(0).m_strName, "橋");
    EXPECT_EQ(back.m_Templates.At(1).m_strName, "砦");
}

TEST_F(WorldMap, RenamingACommonVariableFromTheEventDialogSavesTheNames)
{
    cEdWorldEvent event;
    std::string oldName = GValInfo[3].m_strName;
    // Without a variable the button only beeps; with variable 3 the name is asked and saved.
    RunWithModalAction([](HWND hDlg) {
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_RENAME_VAR, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDC_RENAME_VAR));
        Choose(hDlg, IDC_COND_VAR, 3);
        RunWithModalAction([](HWND hInput) { EnterInput(hInput, "鍵の数"); }, [&] {
            SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_RENAME_VAR, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDC_RENAME_VAR));
        }, "変数名の入力");
        char text[64] = "";
        SendDlgItemMessageA(hDlg, IDC_COND_VAR, CB_GETLBTEXT, 3, (LPARAM)text);
        EXPECT_STREQ(text, "003 鍵の数");
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1001));
    }, [&] { m_lpWnd->EditEvent(event); }, "イベント");
    EXPECT_NE(oldName, "鍵の数");
    EXPECT_EQ(GValInfo[3].m_strName, "鍵の数");
    cVector<cEdValInfo> saved;
    ASSERT_TRUE(LoadValInfoList(saved, ProjectPaths[PATH_VAL_INFO]));
    ASSERT_GT(saved.Count(), 3);
    EXPECT_EQ(saved[3].m_strName, "鍵の数");
}

// Opening another stage builds the stage editor window again, whose teardown takes the open map
// with it: the map still keeps where it stood and ends its history, as when it is closed.
TEST_F(WorldMap, TakenDownWithTheStageWindowTheMapKeepsItsPlaceAndEndsItsHistory)
{
    MapClick(0, 0);
    MapClick(1, 0);
    ASSERT_GT(WorldMapEdit.UndoSide().Count(), 0);
    SetWindowPos(Map(), nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EditConfig.m_WindowPos[WINPOS_WORLD_MAP] = cEdWindowPos{};
    ASSERT_TRUE(OpenStage("data\\stg4\\Stage1.stg4_616"));
    m_lpWnd = nullptr;
    EXPECT_EQ(OpenWorldMapWindow(), nullptr);
    const cEdWindowPos& placement = EditConfig.m_WindowPos[WINPOS_WORLD_MAP];
    EXPECT_TRUE(placement.m_bValid);
    EXPECT_EQ(placement.m_nX, 123);
    EXPECT_EQ(placement.m_nY, 77);
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), 0);
    cEditConfig written;
    ASSERT_TRUE(written.LoadFromFile(ProjectPaths[PATH_EDIT_CONFIG]));
    EXPECT_EQ(written.m_WindowPos[WINPOS_WORLD_MAP].m_nX, 123);
}

// Each palette goes when the other is opened and comes back where the author moved it; the one
// open when the stage window takes the map down keeps its place too.
TEST_F(WorldMap, AMovedPaletteComesBackWhereItWasAfterTwoSwitches)
{
    struct Case { int nCommand, nOther, nSlot; POINT pt; } cases[] = {
        { CMD_WM_CHIP, CMD_WM_EVENT, WINPOS_MAP_CHIP, { 210, 150 } },
        { CMD_WM_EVENT, CMD_WM_CHIP, WINPOS_EVENT, { 230, 170 } },
    };
    auto palette = [this](int command) {
        cDlg* lpPalette = command == CMD_WM_CHIP ? (cDlg*)m_lpWnd->ChipPalette() : (cDlg*)m_lpWnd->EventPalette();
        return lpPalette ? lpPalette->GetHandle() : nullptr;
    };
    auto placeOf = [](HWND hWnd) {
        RECT rc = {};
        GetWindowRect(hWnd, &rc);
        return POINT{ rc.left, rc.top };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSlot);
        MapCommand(c.nCommand);
        ASSERT_TRUE(palette(c.nCommand));
        SetWindowPos(palette(c.nCommand), nullptr, c.pt.x, c.pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        MapCommand(c.nOther);
        MapCommand(c.nCommand);
        ASSERT_TRUE(palette(c.nCommand));
        POINT shown = placeOf(palette(c.nCommand));
        EXPECT_EQ(shown.x, c.pt.x);
        EXPECT_EQ(shown.y, c.pt.y);
    }

    // The event palette, open and moved again, as the stage window takes the map down.
    SetWindowPos(palette(CMD_WM_EVENT), nullptr, 250, 190, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(OpenStage("data\\stg4\\Stage1.stg4_616"));
    m_lpWnd = nullptr;
    cEditConfig written;
    ASSERT_TRUE(written.LoadFromFile(ProjectPaths[PATH_EDIT_CONFIG]));
    EXPECT_TRUE(written.m_WindowPos[WINPOS_EVENT].m_bValid);
    EXPECT_EQ(written.m_WindowPos[WINPOS_EVENT].m_nX, 250);
    EXPECT_EQ(written.m_WindowPos[WINPOS_EVENT].m_nY, 190);
}

// A template copy reaches the map's clipboard only when the list copied a template: not while
// the list lacks the focus, nor from its trailing row.
TEST_F(WorldMap, ATemplateCopyThatCopiedNothingLeavesTheMapsClipboardEmpty)
{
    MapCommand(CMD_WM_EVENT);
    cEventPaletteWnd* lpPalette = m_lpWnd->EventPalette();
    ASSERT_NE(lpPalette, nullptr);
    HWND hPalette = lpPalette->GetHandle(), hList = GetDlgItem(hPalette, IDC_TEMPLATES);
    const struct { const char* name; int row; bool bFocus; bool bFull; } cases[] = {
        { "the list without the focus", 0, false, false },
        { "the trailing row", g_WorldMap.m_Templates.Count(), true, false },
        { "a template", 0, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorldMapEdit.m_bClipboardFull = 0;
        SelectTemplateRow(*lpPalette, c.row);
        SetFocus(c.bFocus ? hList : Map());
        SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(ID_LIST1_COPY, 1), 0);
        EXPECT_EQ(WorldMapEdit.m_bClipboardFull != 0, c.bFull);
    }
    EXPECT_EQ(WorldMapEdit.m_Clipboard.m_strName, g_WorldMap.m_Templates.At(0).m_strName);
}

// Ctrl+S on the map with the event palette open, the author's click back into the palette's list
// and the close box: closing asks nothing, as nothing changed since the save.
TEST_F(WorldMap, ClosingRightAfterCtrlSAsksNothing)
{
    MapCommand(CMD_WM_EVENT);
    cEventPaletteWnd* lpPalette = m_lpWnd->EventPalette();
    ASSERT_NE(lpPalette, nullptr);
    HWND hPalette = lpPalette->GetHandle(), hList = GetDlgItem(hPalette, IDC_TEMPLATES);
    SetForegroundWindow(Map());
    PressWithCtrl('S');
    ASSERT_TRUE(PumpUntil([] { return !g_bWorldMapChanged; }));
    SetForegroundWindow(hPalette);
    SetFocus(hList);
    SetForegroundWindow(Map());
    SetFocus(Map());
    Pump();
    EXPECT_FALSE(g_bWorldMapChanged);
    _putenv("VORNELDA_BOX_ANSWER=yes");
    std::string before = Boxes();
    SendMessageA(Map(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return OpenWorldMapWindow() == nullptr || OpenWorldMapWindow()->GetHandle() == nullptr; }));
    EXPECT_EQ(Boxes().substr(before.size()).find("ワールドマップが変更された"), std::string::npos) << Boxes();
}

TEST_F(WorldMap, SettingsCutTheMapSavingWritesAFileThatReadsBackAndClosingWithoutSavingRereads)
{
    ASSERT_TRUE(g_WorldMap.SetSize(30, 20));
    g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(25, 3)) = 4;
    MapClick(0, 0);
    EXPECT_GT(WorldMapEdit.UndoSide().Count(), 0);
    RunWithModalAction([](HWND hDlg) {
        for (auto field : { std::make_pair(IDC_MAP_WIDTH, "20"), std::make_pair(IDC_MAP_HEIGHT, "15"),
                        std::make_pair(IDC_START_X, "3"), std::make_pair(IDC_MAP_BG_COLOUR, "40") })
            Type(hDlg, field.first, field.second);
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [&] { MapCommand(CMD_WM_SETTINGS); }, "ワールドマップの設定");
    EXPECT_EQ(g_WorldMap.m_nWidth, 20);
    EXPECT_EQ(g_WorldMap.m_nHeight, 15);
    EXPECT_EQ(g_WorldMap.m_nStartX, 3);
    EXPECT_EQ(g_WorldMap.m_nBgColor, 40);
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), 0);
    EXPECT_FALSE(MenuEnabled(CMD_WM_UNDO));
    // Cancel changes nothing.
    RunWithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_START_Y, "9");
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1001));
    }, [&] { MapCommand(CMD_WM_SETTINGS); }, "ワールドマップの設定");
    EXPECT_NE(g_WorldMap.m_nStartY, 9);

    MapCommand(CMD_WM_SAVE);
    EXPECT_FALSE(g_bWorldMapChanged);
    cEdWorldMap back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_WORLD_MAP]));
    cDataStream a, b;
    back.Write(a);
    g_WorldMap.Write(b);
    EXPECT_EQ(a.Bytes(), b.Bytes());
    cProjectCheck check(false);
    check.Run();
    EXPECT_FALSE(check.HasDamage()) << check.FormatReport();

    // An edit, then the close box answered No: the map is read again from its file.
    PickChip(16, 16);
    g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(2, 2)) = 1;
    MapClick(2, 2);
    EXPECT_EQ(Chip(2, 2), 0);
    _putenv("VORNELDA_BOX_ANSWER=no");
    SendMessageA(Map(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([] { return OpenWorldMapWindow() == nullptr || OpenWorldMapWindow()->GetHandle() == nullptr; }));
    EXPECT_EQ(g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(2, 2)), back.m_Cells.At(back.CellIndex(2, 2)));
}

// The 参照 buttons of the settings dialog (the background picture) and of the event dialog (the
// world's start stage) put the file chosen, relative to the project folder, into their field;
// OK stores it and the saved map reads it back.
TEST_F(WorldMap, TheBrowseButtonsStoreTheChosenFileRelativeToTheProject)
{
    cEdWorldEvent event;
    event.m_Pages.At(0).m_nType = WORLD_EVENT_WORLD;
    const struct {
        const char* lpDialog; int nBrowse; int nField; const char* lpPicker; const char* lpFile;
        std::function<void()> open; std::function<std::string()> stored;
    } cases[] = {
        { "ワールドマップの設定", IDC_BROWSE_BG, IDC_BG_IMAGE, "背景画像の選択", "bmp\\WorldMapChip.bmp",
          [this] { MapCommand(CMD_WM_SETTINGS); }, [] { return g_WorldMap.m_strBgImage; } },
        { "イベント", IDC_BROWSE_STAGE, IDC_START_STAGE, "ステージファイルの選択", "data\\stg4\\Stage2.stg4_616",
          [&] { EXPECT_EQ(m_lpWnd->EditEvent(event), 1); },
          [&] { return event.m_Pages.At(0).m_strStartStage; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpDialog);
        std::string chosen = FullPath(c.lpFile), shown;
        RunWithModalAction([&](HWND hDlg) {
            RunWithModalAction(ChoosingFile(chosen), [&] { ::Click(hDlg, c.nBrowse); }, c.lpPicker);
            shown = ItemText(hDlg, c.nField);
            PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_DLG_OK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDC_DLG_OK));
        }, c.open, c.lpDialog);
        EXPECT_EQ(shown, std::string(".\\") + c.lpFile);
        EXPECT_EQ(c.stored(), shown);
    }
    g_WorldMap.m_Events.clear();
    g_WorldMap.PlaceEvent(event, 2, 2);
    MapCommand(CMD_WM_SAVE);
    cEdWorldMap back;
    ASSERT_TRUE(back.LoadFromFile(ProjectPaths[PATH_WORLD_MAP]));
    EXPECT_EQ(back.m_strBgImage, ".\\bmp\\WorldMapChip.bmp");
    ASSERT_NE(back.FindEvent(2, 2), nullptr);
    EXPECT_EQ(back.FindEvent(2, 2)->m_Pages.At(0).m_strStartStage, ".\\data\\stg4\\Stage2.stg4_616");
}

// Closing the world map brings back the stage editor window with the palette windows of its
// palette kind only, and none while no stage is open.
TEST_F(WorldMap, ClosingShowsOnlyThePaletteWindowsOfTheCurrentKind)
{
    auto close = [this] {
        SendMessageA(Map(), WM_CLOSE, 0, 0);
        return PumpUntil([] { return OpenWorldMapWindow() == nullptr || OpenWorldMapWindow()->GetHandle() == nullptr; });
    };
    auto shownKinds = [this] {
        std::vector<std::pair<int, int>> shown;
        for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind)
            for (int bStage = 0; bStage < 2; ++bStage)
                if (IsWindowVisible(Window().PaletteWindow(bStage, kind)->GetHandle())) shown.push_back({ bStage, kind });
        return shown;
    };
    ASSERT_TRUE(close());
    EXPECT_TRUE(IsWindowVisible(Handle()));
    EXPECT_TRUE(shownKinds().empty());

    ASSERT_TRUE(OpenStage("data\\stg4\\Stage1.stg4_616"));
    Key(VK_SPACE);                              // the character palettes
    ASSERT_EQ(shownKinds(), (std::vector<std::pair<int, int>>{ { 0, KIND_CHARA }, { 1, KIND_CHARA } }));
    Command(CMD_WORLD_MAP);
    m_lpWnd = OpenWorldMapWindow();
    ASSERT_NE(m_lpWnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(Handle()));
    EXPECT_TRUE(shownKinds().empty());
    ASSERT_TRUE(close());
    EXPECT_TRUE(IsWindowVisible(Handle()));
    EXPECT_EQ(shownKinds(), (std::vector<std::pair<int, int>>{ { 0, KIND_CHARA }, { 1, KIND_CHARA } }));
    EXPECT_TRUE(IsWindowEnabled(Handle()));
}

} // namespace

// The popup menu's items act on the cell it was opened on: 編集 and 新規作成 through the event
// dialog (新規作成 places the event only on OK), 貼り付け places the event copied, 削除 takes the
// event away. Each change is one step that undo takes back.
TEST_F(WorldMap, ThePopupMenusItemsActOnTheCellItWasOpenedOn)
{
    MapCommand(CMD_WM_EVENT);
    EditConfig.m_bAutoWorldNumber = 0;
    g_WorldMap.m_Events.clear();
    cEdWorldEvent village = g_WorldMap.m_Templates.At(0);
    village.m_strName = "村";
    g_WorldMap.PlaceEvent(village, 3, 3);
    // The items in the menu's order, without its separators.
    enum { ITEM_EDIT = 1, ITEM_CUT, ITEM_COPY, ITEM_PASTE, ITEM_NEW, ITEM_DELETE };
    auto menu = [&](int x, int y, int item, std::function<void(HWND)> dialog = nullptr) {
        auto choose = [&] {
            MapMouse(WM_MOUSEMOVE, x, y, 0);
            RunWithMenuAction([item](HWND hMenu) {
                for (int i = 0; i < item; ++i) PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
                PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);
            }, [&] { MapMouse(WM_RBUTTONUP, x, y, 0); });
        };
        if (dialog) EXPECT_TRUE(WithEventDialog(dialog, choose)) << "the event dialog did not open";
        else choose();
    };
    auto answer = NameAndPress;
    auto nameAt = [](int x, int y) {
        const cEdWorldEvent* lpEvent = g_WorldMap.FindEvent(x, y);
        return lpEvent ? lpEvent->m_strName : std::string("(none)");
    };

    menu(3, 3, ITEM_EDIT, answer("町", IDC_DLG_OK));
    EXPECT_EQ(nameAt(3, 3), "町");
    menu(5, 5, ITEM_NEW, answer("城", IDC_DLG_CANCEL));
    EXPECT_EQ(nameAt(5, 5), "(none)");
    menu(5, 5, ITEM_NEW, answer("城", IDC_DLG_OK));
    EXPECT_EQ(nameAt(5, 5), "城");
    menu(3, 3, ITEM_COPY);
    menu(7, 2, ITEM_PASTE);
    EXPECT_EQ(nameAt(7, 2), "町");
    EXPECT_EQ(g_WorldMap.m_Events.Count(), 3);
    g_bWorldMapChanged = 0;
    menu(3, 3, ITEM_DELETE);
    EXPECT_EQ(nameAt(3, 3), "(none)");
    EXPECT_TRUE(g_bWorldMapChanged);
    MapCommand(CMD_WM_UNDO);
    EXPECT_EQ(nameAt(3, 3), "町");
    MapCommand(CMD_WM_UNDO);
    EXPECT_EQ(nameAt(7, 2), "(none)");

    // 切り取り takes the event away as one step and leaves it to paste, on the map and as a template.
    g_bWorldMapChanged = 0;
    menu(5, 5, ITEM_CUT);
    EXPECT_EQ(nameAt(5, 5), "(none)");
    EXPECT_TRUE(g_bWorldMapChanged);
    menu(1, 6, ITEM_PASTE);
    EXPECT_EQ(nameAt(1, 6), "城");
    MapCommand(CMD_WM_UNDO);
    MapCommand(CMD_WM_UNDO);
    EXPECT_EQ(nameAt(5, 5), "城");
    ASSERT_NE(m_lpWnd->EventPalette(), nullptr);
    cEventPaletteWnd& palette = *m_lpWnd->EventPalette();
    SelectTemplateRow(palette, 0);
    SetFocus(GetDlgItem(palette.GetHandle(), IDC_TEMPLATES));
    SendMessageA(palette.GetHandle(), WM_COMMAND, MAKEWPARAM(ID_LIST1_PASTE, 1), 0);
    EXPECT_EQ(g_WorldMap.m_Templates.At(0).m_strName, "城");
}

// 全てのマップチップをクリア asks first, clears every cell as one undo step; 終了 closes the window
// through the close question.
TEST_F(WorldMap, ClearingTheChipsAsksFirstAndEndClosesThroughTheQuestion)
{
    g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(2, 2)) = 5;
    _putenv("VORNELDA_BOX_ANSWER=no");
    MapCommand(CMD_WM_CLEAR_CHIPS);
    EXPECT_EQ(Chip(2, 2), 5);
    _putenv("VORNELDA_BOX_ANSWER=yes");
    MapCommand(CMD_WM_CLEAR_CHIPS);
    EXPECT_NE(Boxes().find("[データクリアの確認] 全てのマップチップをクリアしますか？"), std::string::npos);
    for (int y = 0; y < g_WorldMap.m_nHeight; ++y)
        for (int x = 0; x < g_WorldMap.m_nWidth; ++x) ASSERT_EQ(Chip(x, y), 0) << x << "," << y;
    MapCommand(CMD_WM_UNDO);
    EXPECT_EQ(Chip(2, 2), 5);

    _putenv("VORNELDA_BOX_ANSWER=cancel");
    MapCommand(CMD_WM_EXIT);
    Pump();
    EXPECT_NE(Boxes().find("[保存確認] ワールドマップが変更された可能性があります。"), std::string::npos);
    ASSERT_NE(OpenWorldMapWindow(), nullptr);
    EXPECT_NE(OpenWorldMapWindow()->GetHandle(), nullptr);
    _putenv("VORNELDA_BOX_ANSWER=no");
    MapCommand(CMD_WM_EXIT);
    EXPECT_TRUE(PumpUntil([] { return OpenWorldMapWindow() == nullptr || OpenWorldMapWindow()->GetHandle() == nullptr; }));
}

// A save that fails while another program holds data\WorldMap.dat says so and keeps the edits: the
// map stays marked as changed, and the close that answered yes stays open instead of reading the
// file back over them; once the file is free the same close saves them.
TEST_F(WorldMap, AFailedSaveKeepsTheEditsAndTheWindow)
{
    const char* path = "data\\WorldMap.dat";
    g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(4, 4)) = 7;
    g_bWorldMapChanged = 1;
    HANDLE held = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    MapCommand(CMD_WM_SAVE);
    EXPECT_NE(Boxes().find("data\\WorldMap.dat の保存に失敗しました！"), std::string::npos);
    EXPECT_TRUE(g_bWorldMapChanged);

    _putenv("VORNELDA_BOX_ANSWER=yes");
    MapCommand(CMD_WM_EXIT);
    Pump();
    ASSERT_NE(OpenWorldMapWindow(), nullptr);
    EXPECT_NE(OpenWorldMapWindow()->GetHandle(), nullptr);
    EXPECT_EQ(Chip(4, 4), 7);
    CloseHandle(held);

    MapCommand(CMD_WM_EXIT);
    EXPECT_TRUE(PumpUntil([] { return OpenWorldMapWindow() == nullptr || OpenWorldMapWindow()->GetHandle() == nullptr; }));
    cEdWorldMap saved;
    ASSERT_TRUE(saved.LoadFromFile(path));
    EXPECT_EQ(saved.m_Cells.At(saved.CellIndex(4, 4)), 7);
}
