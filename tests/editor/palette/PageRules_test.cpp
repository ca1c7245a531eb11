// The rules by which the controls of the block, character and item pages enable, re-range and fill
// one another as the user changes them, and what only a damaged value or a limit does.
#include "model/EditorGlobals.h"
#include "model/EntryChoices.h"
#include "tests/editor/palette/PaletteTest.h"

namespace {

class PageRules : public PaletteTest {};

// The graphic kind decides whether the frame or offset applies, its range and the picker.
TEST_F(PageRules, TheGraphicKindRangesTheNumberAndTheFrame)
{
    while (g_Database.m_vBmpCharaExc.Count() < 6) g_Database.m_vBmpCharaExc.emplace_back();
    struct Case {
        int         nKind;
        int         nPage, nKindPos;
        const char* lpNumber;       // typed into the number, then shown clamped
        const char* lpShown;
        const char* lpFrame;
        const char* lpFrameShown;   // nullptr: the frame is disabled
        bool        bPicker;
    } cases[] = {
        { KIND_BLOCK, 0, GRAPHIC_KIND_CHARA, "200", "119", "50", "39", true },
        { KIND_BLOCK, 0, GRAPHIC_KIND_BLOCK, "5", "5", nullptr, nullptr, true },
        { KIND_BLOCK, 0, GRAPHIC_KIND_BITMAP, "9", "5", "300", "239", false },
        { KIND_CHARA, 1, GRAPHIC_KIND_CHARA, "0", "1", "-25", "-19", true },
        { KIND_CHARA, 1, GRAPHIC_KIND_BITMAP, "6", "5", "-240", "-239", false },
        { KIND_CHARA, 1, GRAPHIC_KIND_SHOT, "119", "119", nullptr, nullptr, true },
        { KIND_ITEM, 0, GRAPHIC_KIND_ITEM, "3", "3", nullptr, nullptr, true },
        { KIND_ITEM, 0, GRAPHIC_KIND_CHARA, "3", "3", "40", "39", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " graphic kind " << c.nKindPos);
        Open(c.nKind, EDIT_COMMON_ENTRY, 1);
        HWND hPage = ShowPage(c.nPage);
        Choose(hPage, IDC_GRAPHIC_KIND, c.nKindPos);
        Type(hPage, IDC_GRAPHIC, c.lpNumber);
        SendMessageA(GetDlgItem(hPage, IDC_GRAPHIC), WM_KILLFOCUS, 0, 0);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_GRAPHIC, EN_KILLFOCUS), (LPARAM)GetDlgItem(hPage, IDC_GRAPHIC));
        EXPECT_EQ(ItemText(hPage, IDC_GRAPHIC), c.lpShown);
        EXPECT_EQ(Enabled(hPage, IDC_FRAME), c.lpFrameShown != nullptr);
        EXPECT_EQ(Enabled(hPage, IDC_GRAPHIC_PICK), c.bPicker);
        if (c.lpFrameShown) {
            Type(hPage, IDC_FRAME, c.lpFrame);
            SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FRAME, EN_KILLFOCUS), (LPARAM)GetDlgItem(hPage, IDC_FRAME));
            EXPECT_EQ(ItemText(hPage, IDC_FRAME), c.lpFrameShown);
        }
        PressCancel();
    }
}

// A newly chosen action starts with its default X within its range; an entry shown by browsing
// keeps its own X.
TEST_F(PageRules, TheBlockActionGivesXItsRangeAndDefault)
{
    Stage.m_vPalBlock[2].m_nAction = 1;
    Stage.m_vPalBlock[2].m_nActionX = 12;
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    EXPECT_FALSE(Enabled(hPage, IDC_BLOCK_ACTION_X));
    Choose(hPage, IDC_BLOCK_ACTION, 1);
    EXPECT_TRUE(Enabled(hPage, IDC_BLOCK_ACTION_X));
    EXPECT_EQ(ItemText(hPage, IDC_BLOCK_ACTION_X), "7");
    Type(hPage, IDC_BLOCK_ACTION_X, "25");
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_BLOCK_ACTION_X, EN_KILLFOCUS), (LPARAM)GetDlgItem(hPage, IDC_BLOCK_ACTION_X));
    EXPECT_EQ(ItemText(hPage, IDC_BLOCK_ACTION_X), "20");
    Choose(hPage, IDC_BLOCK_ACTION, 3);
    EXPECT_EQ(ItemText(hPage, IDC_BLOCK_ACTION_X), "200");
    Choose(hPage, IDC_BLOCK_ACTION, 2);
    EXPECT_FALSE(Enabled(hPage, IDC_BLOCK_ACTION_X));
    Click(hPage, IDC_NEXT);
    EXPECT_EQ(ItemText(hPage, IDC_BLOCK_ACTION_X), "12");
    EXPECT_EQ(ComboPos(hPage, IDC_BLOCK_ACTION), 1);
    // The item entry follows the item palette; "無効勢力" "なし" is no force at all.
    EXPECT_FALSE(Enabled(hPage, IDC_BLOCK_ITEM_INDEX));
    Choose(hPage, IDC_BLOCK_ITEM_PALETTE, 1);
    EXPECT_TRUE(Enabled(hPage, IDC_BLOCK_ITEM_INDEX));
    EXPECT_EQ(ComboCount(hPage, IDC_BLOCK_ITEM_INDEX), COMMON_COUNT - 1);
    EXPECT_EQ(ComboText(hPage, IDC_BLOCK_ITEM_INDEX), "001 common item 1");
    Choose(hPage, IDC_BLOCK_ITEM_PALETTE, 2);
    EXPECT_EQ(ComboCount(hPage, IDC_BLOCK_ITEM_INDEX), STAGE_COUNT - 1);
    Choose(hPage, IDC_BLOCK_IGNORE_SIDE, 1);
    Choose(hPage, IDC_BLOCK_IGNORE_SIDE, 0);
    PressOK();
    EXPECT_EQ(Stage.m_vPalBlock[1].m_nAction, 2);
    EXPECT_EQ(Stage.m_vPalBlock[2].m_nActionX, 12);
    EXPECT_EQ(Stage.m_vPalBlock[2].m_nIgnoreSide, FORCE_NONE);
    EXPECT_EQ(Stage.m_vPalBlock[2].m_nItemPalette, PALETTE_STAGE);
    EXPECT_EQ(Stage.m_vPalBlock[2].m_nItemIndex, 1);
}

// The action and X shown while inherited stay the entry's own when the box is cleared: the action
// taken from the parent is not a newly chosen one.
TEST_F(PageRules, AnInheritedActionKeepsItsXWhenTheBoxIsCleared)
{
    cEdBlock& parent = CommonPalette.m_vBlock[1];
    parent.m_nAction = 3;
    parent.m_nActionX = 150;
    cEdBlock& entry = Stage.m_vPalBlock[1];
    entry.m_nParentPalette = PALETTE_COMMON;
    entry.m_nParentNo = 1;
    entry.m_nAction = 1;
    entry.m_nActionX = 12;
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    const WORD ACTION_BOX = 1032;
    Click(hPage, ACTION_BOX);
    EXPECT_EQ(ComboPos(hPage, IDC_BLOCK_ACTION), 3);
    EXPECT_EQ(ItemText(hPage, IDC_BLOCK_ACTION_X), "150");
    EXPECT_FALSE(Enabled(hPage, IDC_BLOCK_ACTION_X));
    Click(hPage, ACTION_BOX);
    EXPECT_TRUE(Enabled(hPage, IDC_BLOCK_ACTION_X));
    EXPECT_EQ(ComboPos(hPage, IDC_BLOCK_ACTION), 3);
    EXPECT_EQ(ItemText(hPage, IDC_BLOCK_ACTION_X), "150");
    PressOK();
    EXPECT_EQ(entry.m_nAction, 3);
    EXPECT_EQ(entry.m_nActionX, 150);
    EXPECT_EQ(entry.m_bbInherit[8], 0);
}

// A player character has no appearance conditions, clones, block behaviour, action condition,
// group, score or item; only a player has a sight, whose range needs a shape other than the whole
// screen.
TEST_F(PageRules, TheControlKindEnablesThePlayersAndTheComputersRows)
{
    Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
    const int computerOnly[][2] = { { 0, IDC_COND_LIST }, { 0, IDC_COND_INSERT }, { 0, IDC_COND_MODE }, { 0, IDC_COND_LATCH },
                                    { 0, IDC_CHARA_CLONES }, { 1, IDC_CHARA_BLOCK }, { 2, IDC_CHARA_ACT_RANGE },
                                    { 2, IDC_CHARA_ACT_MODE }, { 2, IDC_CHARA_GROUP_FLAG }, { 2, IDC_CHARA_SCORE },
                                    { 2, IDC_CHARA_TAKE_ITEM } };
    for (int control : { 1, 0, 1 }) {
        SCOPED_TRACE(control ? "computer" : "player");
        Choose(ShowPage(0), IDC_CHARA_CONTROL, control);
        for (const auto& item : computerOnly) EXPECT_EQ(Enabled(ShowPage(item[0]), item[1]), control == 1) << item[1];
        HWND hGraphics = ShowPage(1);
        EXPECT_EQ(Enabled(hGraphics, IDC_CHARA_SIGHT), control == 0);
        EXPECT_FALSE(Enabled(hGraphics, IDC_CHARA_SIGHT_RANGE));
        if (control == 0) {
            Choose(hGraphics, IDC_CHARA_SIGHT, 1);
            EXPECT_TRUE(Enabled(hGraphics, IDC_CHARA_SIGHT_RANGE));
            Choose(hGraphics, IDC_CHARA_SIGHT, 0);
        }
    }
    // "全範囲" takes the group away; another range gives back the box but not the number.
    HWND hAbility = ShowPage(2);
    Click(hAbility, IDC_CHARA_GROUP_FLAG);
    EXPECT_TRUE(Enabled(hAbility, IDC_CHARA_GROUP));
    Choose(hAbility, IDC_CHARA_ACT_RANGE, 3);
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_GROUP_FLAG));
    EXPECT_FALSE(Checked(hAbility, IDC_CHARA_GROUP_FLAG));
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_GROUP));
    Choose(hAbility, IDC_CHARA_ACT_RANGE, 0);
    EXPECT_TRUE(Enabled(hAbility, IDC_CHARA_GROUP_FLAG));
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_GROUP));
    // HP is never below 1.
    Type(hAbility, IDC_CHARA_HP, "0");
    PressOK();
    EXPECT_EQ(Stage.m_vPalChara[1].m_nHP, 1);
    EXPECT_EQ(Stage.m_vPalChara[1].m_bGroup, 0);
    EXPECT_EQ(Stage.m_vPalChara[1].m_nActRange, 0);
}

// With the action condition inherited, the group's own rows still hold: the number follows
// "グループあり".
TEST_F(PageRules, TheGroupNumberFollowsItsBoxWhileTheActionConditionIsInherited)
{
    cEdChara& entry = Stage.m_vPalChara[1];
    entry.m_nParentPalette = PALETTE_COMMON;
    entry.m_nParentNo = 1;
    entry.m_bbInherit.Fill(0);
    entry.m_bbInherit[32] = 1;                          // "行動条件"
    entry.m_nControl = CommonPalette.m_vChara[1].m_nControl = 1;      // a computer character
    entry.m_bGroup = 0;
    Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
    HWND hAbility = ShowPage(2);
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_ACT_RANGE));
    EXPECT_TRUE(Enabled(hAbility, IDC_CHARA_GROUP_FLAG));
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_GROUP));
    Click(hAbility, IDC_CHARA_GROUP_FLAG);
    EXPECT_TRUE(Enabled(hAbility, IDC_CHARA_GROUP));
    Click(hAbility, IDC_CHARA_GROUP_FLAG);
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_GROUP));
    PressCancel();
}

// A right click over the condition list while it is disabled opens no menu.
TEST_F(PageRules, ADisabledConditionListOffersNoMenu)
{
    const struct { const char* name; int nControl; int bInherited; } cases[] = {
        { "a player character", 0, 0 },
        { "inherited conditions", 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cEdChara& entry = Stage.m_vPalChara[1];
        entry.m_nParentPalette = PALETTE_COMMON;
        entry.m_nParentNo = 1;
        entry.m_bbInherit.Fill(0);
        entry.m_bbInherit[4] = (uint8_t)c.bInherited;    // "出現条件"
        entry.m_nControl = CommonPalette.m_vChara[1].m_nControl = (uint8_t)c.nControl;
        Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
        HWND hBasic = ShowPage(0);
        EXPECT_FALSE(Enabled(hBasic, IDC_COND_LIST));
        bool shown = false;
        RunWithMenuAction([&](HWND) {
            shown = true;
            EndMenu();
        }, [&] {
            RECT rc;
            GetWindowRect(GetDlgItem(hBasic, IDC_COND_LIST), &rc);
            SendMessageA(hBasic, WM_CONTEXTMENU, (WPARAM)hBasic, MAKELPARAM(rc.left + 8, rc.top + 8));
        });
        EXPECT_FALSE(shown);
        PressCancel();
    }
}

// A placed character and the default character keep their control kind; an entry without a
// parent has no inherit box to check on the later pages.
TEST_F(PageRules, PlacedAndDefaultCharactersKeepTheirControlKind)
{
    Stage.m_vChara[3].m_nGraphic = 1;
    Stage.m_vChara[3].m_nParentPalette = PALETTE_COMMON;
    Stage.m_vChara[3].m_nParentNo = 2;
    for (unsigned target : { EDIT_PLACED, EDIT_PROJECT_DEFAULT }) {
        Open(KIND_CHARA, target, 3);
        HWND hBasic = ShowPage(0);
        EXPECT_FALSE(Enabled(hBasic, IDC_CHARA_CONTROL));
        EXPECT_FALSE(Enabled(hBasic, 1025));
        EXPECT_EQ(Enabled(hBasic, 1024), target == EDIT_PLACED);
        HWND hGraphics = ShowPage(1);
        for (int box = 1024; box <= 1035; ++box) EXPECT_EQ(Enabled(hGraphics, box), target == EDIT_PLACED) << box;
        PressCancel();
    }
}

// Without a parent an item's later page shows its five boxes clear and disabled; choosing no parent
// clears every flag of the record.
TEST_F(PageRules, NoParentClearsEveryInheritFlagOfAnItem)
{
    cEdItem& entry = Stage.m_vPalItem[1];
    entry.m_nParentPalette = PALETTE_COMMON;
    entry.m_nParentNo = 3;
    entry.m_bbInherit.Fill(1);
    Open(KIND_ITEM, EDIT_STAGE_ENTRY, 1);
    HWND hSecond = ShowPage(1);
    EXPECT_TRUE(Checked(hSecond, 1024));
    EXPECT_TRUE(Enabled(hSecond, 1024));
    EXPECT_FALSE(Enabled(hSecond, IDC_ITEM_SIZE));
    Choose(ShowPage(0), IDC_PARENT_PALETTE, 0);
    hSecond = ShowPage(1);
    for (int box = 1024; box <= 1028; ++box) {
        EXPECT_FALSE(Checked(hSecond, box)) << box;
        EXPECT_FALSE(Enabled(hSecond, box)) << box;
    }
    EXPECT_TRUE(Enabled(hSecond, IDC_ITEM_SIZE));
    PressOK();
    for (int flag = 0; flag < ITEM_INHERIT_COUNT; ++flag) {
        EXPECT_EQ(entry.m_bbInherit[(size_t)flag], 0) << flag;
    }
    EXPECT_EQ(entry.m_strName, "common item 3");        // the values it took stay its own
}

} // namespace
