// The entry sheets opened over palette entries, placed records and the project defaults: what the
// pages show, what OK and Apply write back, what Cancel leaves, browsing and inheritance.
#include "editor/palette/PaletteWindows.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/SystemBitmaps.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "tests/editor/palette/PaletteTest.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/DialogLayout.h"
#include "tests/support/TestFolder.h"

namespace {

// One user action on a control of a sheet page and the field it must change.
template<class T>
struct Step {
    // Page that holds the control. The same control id can occur on several pages, so the id alone
    // would not identify it.
    int         nPage;
    int         nId;
    char        how;        // 't' types the text, 'c' chooses the position, 'k' clicks
    // Read for 't' steps; the other steps pass nullptr.
    const char* lpText;
    // Position in the list, not the stored value. The two can differ: position 4 of the ignored
    // side stores 3.
    int         nPos;
    // A plain function pointer, so the lambdas in the tables cannot capture anything. It may set
    // several fields when one control also changes another.
    void (*lpExpect)(T&);
};

// Drives a sheet through table rows: Act performs one user action on the live controls, and
// ExpectWrites applies the matching change to a copy of the record, presses OK and compares the
// two. The steps run in order on one open sheet, so an earlier step may have to enable the control
// of a later one.
class EntrySheets : public PaletteTest {
protected:
    // A disabled control fails the step, because a user could not operate it. ASSERT_TRUE leaves
    // only this method, so ExpectWrites carries on with its remaining steps after such a failure.
    template<class T>
    void Act(const Step<T>& step)
    {
        HWND hPage = ShowPage(step.nPage);
        ASSERT_TRUE(Enabled(hPage, step.nId)) << "control " << step.nId;
        switch (step.how) {
        case 't': Type(hPage, step.nId, step.lpText); break;
        case 'c': Choose(hPage, step.nId, step.nPos); break;
        case 'k': Click(hPage, step.nId); break;
        }
    }

    // Every step on the entry, then OK: the record holds exactly the fields the steps name.
    template<class T>
    void ExpectWrites(int nKind, unsigned nTarget, int nIndex, T& record, const std::vector<Step<T>>& steps)
    {
        // The record passed in has to be the very one that kind, target and index open, since it
        // is read again through the reference after OK.
        Open(nKind, nTarget, nIndex);
        T expected = record;
        // Expectations build up in step order, so a later step may overwrite a field that an
        // earlier one set as a side effect.
        for (const Step<T>& step : steps) {
            Act(step);
            step.lpExpect(expected);
        }
        PressOK();
        EXPECT_EQ(Sheet(), nullptr);
        // Compares whole records, so a control that also changes a field no step mentions fails
        // the test too.
        EXPECT_TRUE(record == expected);
    }
};

TEST_F(EntrySheets, EveryControlOfTheBlockPageWritesItsField)
{
    // Order matters here. Choosing the action also sets its X value to 7, which the next step
    // replaces with 12. Choosing the item palette also sets the item index to 1, and position 1 of
    // the index list then stores 2, since that list starts at entry 1.
    std::vector<Step<cEdBlock>> steps = {
        { 0, IDC_NAME, 't', "rock", 0, [](cEdBlock& b) { b.m_strName = "rock"; } },
        { 0, IDC_COND_MODE, 'c', nullptr, 1, [](cEdBlock& b) { b.m_nCondMode = 1; } },
        { 0, IDC_COND_LATCH, 'k', nullptr, 0, [](cEdBlock& b) { b.m_bCondLatch = 1; } },
        { 0, IDC_GRAPHIC_KIND, 'c', nullptr, 1, [](cEdBlock& b) { b.m_nGraphicKind = 1; } },
        { 0, IDC_GRAPHIC, 't', "33", 0, [](cEdBlock& b) { b.m_nGraphic = 33; } },
        { 0, IDC_FRAME, 't', "12", 0, [](cEdBlock& b) { b.m_nFrame = 12; } },
        { 0, IDC_BLOCK_FRONT, 'k', nullptr, 0, [](cEdBlock& b) { b.m_bFront = 1; } },
        { 0, IDC_TRANSPARENT, 'c', nullptr, 1, [](cEdBlock& b) { b.m_bTransparent = 1; } },
        { 0, IDC_SYMBOL, 'c', nullptr, 2, [](cEdBlock& b) { b.m_nSymbol = 2; } },
        { 0, IDC_SYMBOL_CELL, 't', "17", 0, [](cEdBlock& b) { b.m_nSymbolCell = 17; } },
        { 0, IDC_BLOCK_TYPE, 'c', nullptr, 2, [](cEdBlock& b) { b.m_nBlockType = 2; } },
        { 0, IDC_BLOCK_IGNORE_SIDE, 'c', nullptr, 4, [](cEdBlock& b) { b.m_nIgnoreSide = 3; } },
        { 0, IDC_BLOCK_ACTION, 'c', nullptr, 1, [](cEdBlock& b) { b.m_nAction = 1; b.m_nActionX = 7; } },
        { 0, IDC_BLOCK_ACTION_X, 't', "12", 0, [](cEdBlock& b) { b.m_nActionX = 12; } },
        { 0, IDC_BLOCK_ITEM_PALETTE, 'c', nullptr, 2, [](cEdBlock& b) { b.m_nItemPalette = 2; b.m_nItemIndex = 1; } },
        { 0, IDC_BLOCK_ITEM_INDEX, 'c', nullptr, 1, [](cEdBlock& b) { b.m_nItemIndex = 2; } },
        { 0, IDC_BLOCK_NO_SUMMON, 'k', nullptr, 0, [](cEdBlock& b) { b.m_bNoSummonChange = 1; } },
    };
    ExpectWrites(KIND_BLOCK, EDIT_STAGE_ENTRY, 1, Stage.m_vPalBlock[1], steps);
}

TEST_F(EntrySheets, EveryControlOfTheCharacterPagesWritesItsField)
{
    // Some steps prepare others: the graphic is typed under graphic kind 0 and has to survive the
    // change to kind 1, and the group box is ticked before the group number is typed. Clicks that
    // expect 0, such as the start effect loop, rely on the entry starting with that box ticked.
    // Position 1 of the giant list stores 2.
    std::vector<Step<cEdChara>> steps = {
        { 0, IDC_NAME, 't', "slime", 0, [](cEdChara& c) { c.m_strName = "slime"; } },
        { 0, IDC_CHARA_SIDE, 't', "3", 0, [](cEdChara& c) { c.m_nSide = 3; } },
        { 0, IDC_CHARA_ID, 't', "42", 0, [](cEdChara& c) { c.m_nId = 42; } },
        { 0, IDC_COND_MODE, 'c', nullptr, 1, [](cEdChara& c) { c.m_nCondMode = 1; } },
        { 0, IDC_COND_LATCH, 'k', nullptr, 0, [](cEdChara& c) { c.m_bCondLatch = 1; } },
        { 0, IDC_CHARA_FACE_RIGHT, 'k', nullptr, 0, [](cEdChara& c) { c.m_bFaceRight = 1; } },
        { 0, IDC_CHARA_CLONES, 't', "4", 0, [](cEdChara& c) { c.m_nClones = 4; } },
        { 0, IDC_OFFSET_X, 't', "-20", 0, [](cEdChara& c) { c.m_nOffsetX = -20; } },
        { 0, IDC_OFFSET_X_CLONE, 't', "5", 0, [](cEdChara& c) { c.m_nOffsetXPerClone = 5; } },
        { 0, IDC_FLIP_OFFSET_X, 'k', nullptr, 0, [](cEdChara& c) { c.m_bFlipOffsetX = 1; } },
        { 0, IDC_OFFSET_Y, 't', "8", 0, [](cEdChara& c) { c.m_nOffsetY = 8; } },
        { 0, IDC_OFFSET_Y_CLONE, 't', "-3", 0, [](cEdChara& c) { c.m_nOffsetYPerClone = -3; } },
        { 0, IDC_FLIP_OFFSET_Y, 'k', nullptr, 0, [](cEdChara& c) { c.m_bFlipOffsetY = 1; } },
        { 1, IDC_GRAPHIC_KIND, 'c', nullptr, 0, [](cEdChara& c) { c.m_nGraphicKind = 0; } },
        { 1, IDC_GRAPHIC, 't', "45", 0, [](cEdChara& c) { c.m_nGraphic = 45; } },
        { 1, IDC_GRAPHIC_KIND, 'c', nullptr, 1, [](cEdChara& c) { c.m_nGraphicKind = 1; } },
        { 1, IDC_FRAME, 't', "-7", 0, [](cEdChara& c) { c.m_nGraphicOffset = -7; } },
        { 1, IDC_CHARA_ANIME_SET, 'c', nullptr, 1, [](cEdChara& c) { c.m_nAnimeSet = 1; } },
        { 1, IDC_Z, 't', "6", 0, [](cEdChara& c) { c.m_nZ = 6; } },
        { 1, IDC_TRANSPARENT, 'c', nullptr, 1, [](cEdChara& c) { c.m_bTransparent = 1; } },
        { 1, IDC_CHARA_START_EFFECT, 'c', nullptr, 2, [](cEdChara& c) { c.m_nStartEffect = 2; } },
        { 1, IDC_CHARA_START_MODE, 'c', nullptr, 2, [](cEdChara& c) { c.m_nStartEffectMode = 2; } },
        { 1, IDC_CHARA_START_LOOP, 'k', nullptr, 0, [](cEdChara& c) { c.m_bStartEffectLoop = 0; } },
        { 1, IDC_CHARA_DEATH_EFFECT, 'c', nullptr, 1, [](cEdChara& c) { c.m_nDeathEffect = 1; } },
        { 1, IDC_CHARA_DEATH_MODE, 'c', nullptr, 1, [](cEdChara& c) { c.m_nDeathEffectMode = 1; } },
        { 1, IDC_SYMBOL, 'c', nullptr, 1, [](cEdChara& c) { c.m_nSymbol = 1; } },
        { 1, IDC_SYMBOL_CELL, 't', "9", 0, [](cEdChara& c) { c.m_nSymbolCell = 9; } },
        { 1, IDC_CHARA_FIX_DIR, 'k', nullptr, 0, [](cEdChara& c) { c.m_bFixDir = 0; } },
        { 1, IDC_CHARA_FLY, 'c', nullptr, 2, [](cEdChara& c) { c.m_nFly = 2; } },
        { 1, IDC_CHARA_INVINCIBLE, 'c', nullptr, 1, [](cEdChara& c) { c.m_nInvincible = 1; } },
        { 1, IDC_CHARA_INV_EFFECT, 'c', nullptr, 9, [](cEdChara& c) { c.m_nInvincibleEffect = 9; } },
        { 1, IDC_CHARA_BLOCK, 'c', nullptr, 1, [](cEdChara& c) { c.m_nBlock = 1; } },
        { 1, IDC_CHARA_GIANT, 'c', nullptr, 1, [](cEdChara& c) { c.m_nGiant = 2; } },
        { 1, IDC_CHARA_AUTOSCROLL, 'k', nullptr, 0, [](cEdChara& c) { c.m_bAutoScrollSync = 1; } },
        { 2, IDC_CHARA_HP, 't', "250", 0, [](cEdChara& c) { c.m_nHP = 250; } },
        { 2, IDC_CHARA_SP, 't', "30", 0, [](cEdChara& c) { c.m_nSP = 30; } },
        { 2, IDC_CHARA_BODY_AREA, 'c', nullptr, 3, [](cEdChara& c) { c.m_nBodyHitArea = 3; } },
        { 2, IDC_CHARA_BODY_POWER, 't', "-5", 0, [](cEdChara& c) { c.m_nBodyPower = -5; } },
        { 2, IDC_CHARA_BODY_IMPACT, 't', "-20", 0, [](cEdChara& c) { c.m_nBodyImpact = -20; } },
        { 2, IDC_CHARA_BODY_EFFECT, 'c', nullptr, 1, [](cEdChara& c) { c.m_nBodyEffect = 1; } },
        { 2, IDC_CHARA_DEFENCE, 't', "7", 0, [](cEdChara& c) { c.m_nDefence = 7; } },
        { 2, IDC_CHARA_RESIST, 't', "20", 0, [](cEdChara& c) { c.m_nImpactResist = 20; } },
        { 2, IDC_CHARA_BRAKE, 't', "200", 0, [](cEdChara& c) { c.m_nBrake = 200; } },
        { 2, IDC_CHARA_ACT_MODE, 'c', nullptr, 2, [](cEdChara& c) { c.m_nActMode = 2; } },
        { 2, IDC_CHARA_GROUP_FLAG, 'k', nullptr, 0, [](cEdChara& c) { c.m_bGroup = 1; } },
        { 2, IDC_CHARA_GROUP, 't', "59", 0, [](cEdChara& c) { c.m_nGroup = 59; } },
        { 2, IDC_CHARA_ACT_RANGE, 'c', nullptr, 1, [](cEdChara& c) { c.m_nActRange = 1; } },
        { 2, IDC_CHARA_SCORE, 't', "-100", 0, [](cEdChara& c) { c.m_nScore = -100; } },
        { 2, IDC_CHARA_TAKE_ITEM, 'k', nullptr, 0, [](cEdChara& c) { c.m_bTakeItem = 0; } },
        // The control kind last: a player has no conditions, clones, block or action condition.
        { 0, IDC_CHARA_CONTROL, 'c', nullptr, 0, [](cEdChara& c) { c.m_nControl = 0; } },
        { 1, IDC_CHARA_SIGHT, 'c', nullptr, 3, [](cEdChara& c) { c.m_nSight = 3; } },
        { 1, IDC_CHARA_SIGHT_RANGE, 't', "40", 0, [](cEdChara& c) { c.m_nSightRange = 40; } },
    };
    // Uses a common entry, while the block and item tests use stage entries, so both palettes are
    // written through the same helper.
    ExpectWrites(KIND_CHARA, EDIT_COMMON_ENTRY, 2, CommonPalette.m_vChara[2], steps);
}

TEST_F(EntrySheets, EveryControlOfTheItemPagesWritesItsField)
{
    // The size list starts at 1, so position 9 stores 10, whereas the get type stores its position
    // unchanged. The overhead box starts ticked, so one click gives 0.
    std::vector<Step<cEdItem>> steps = {
        { 0, IDC_NAME, 't', "coin", 0, [](cEdItem& i) { i.m_strName = "coin"; } },
        { 0, IDC_COND_MODE, 'c', nullptr, 1, [](cEdItem& i) { i.m_nCondMode = 1; } },
        { 0, IDC_COND_LATCH, 'k', nullptr, 0, [](cEdItem& i) { i.m_bCondLatch = 1; } },
        { 0, IDC_OFFSET_X, 't', "16", 0, [](cEdItem& i) { i.m_nOffsetX = 16; } },
        { 0, IDC_OFFSET_Y, 't', "-16", 0, [](cEdItem& i) { i.m_nOffsetY = -16; } },
        { 0, IDC_GRAPHIC_KIND, 'c', nullptr, 1, [](cEdItem& i) { i.m_nGraphicKind = 1; } },
        { 0, IDC_GRAPHIC, 't', "8", 0, [](cEdItem& i) { i.m_nGraphic = 8; } },
        { 0, IDC_FRAME, 't', "39", 0, [](cEdItem& i) { i.m_nFrame = 39; } },
        { 0, IDC_Z, 't', "2", 0, [](cEdItem& i) { i.m_nZ = 2; } },
        { 0, IDC_TRANSPARENT, 'c', nullptr, 1, [](cEdItem& i) { i.m_bTransparent = 1; } },
        { 0, IDC_SYMBOL, 'c', nullptr, 1, [](cEdItem& i) { i.m_nSymbol = 1; } },
        { 0, IDC_SYMBOL_CELL, 't', "119", 0, [](cEdItem& i) { i.m_nSymbolCell = 119; } },
        { 1, IDC_ITEM_SIZE, 'c', nullptr, 9, [](cEdItem& i) { i.m_nSize = 10; } },
        { 1, IDC_ITEM_GET_TYPE, 'c', nullptr, 2, [](cEdItem& i) { i.m_nGetType = 2; } },
        { 1, IDC_ITEM_OVERHEAD, 'k', nullptr, 0, [](cEdItem& i) { i.m_bShowOverHead = 0; } },
    };
    ExpectWrites(KIND_ITEM, EDIT_STAGE_ENTRY, 2, Stage.m_vPalItem[2], steps);
}

// Browsing stores the shown entry into the sheet's copy of the palette and wraps within 1 .. n-1;
// Cancel drops every browsed edit, Apply writes them all and leaves the sheet open.
TEST_F(EntrySheets, BrowsedEditsAreWrittenTogetherByApplyAndDroppedByCancel)
{
    // A copy by value, taken before any edit, to compare with after Cancel.
    const cVector<cEdChara> palette = Stage.m_vPalChara;
    // The Cancel round runs first: it needs the original values and a clear change flag, and it
    // must leave both that way for the Apply round.
    for (bool bApply : { false, true }) {
        Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
        HWND hPage = ShowPage(2);
        Type(hPage, IDC_CHARA_HP, "111");
        // Leaving entry 1 is what stores the typed 111 into the sheet's copy. The stage palette is
        // not written at this point.
        Click(hPage, IDC_NEXT);
        EXPECT_EQ(ItemText(hPage, IDC_NO_LABEL), "No.2");
        Type(hPage, IDC_CHARA_HP, "222");
        Click(hPage, IDC_NEXT);                     // past the last entry: back to 1
        EXPECT_EQ(ItemText(hPage, IDC_NO_LABEL), "No.1");
        EXPECT_EQ(ItemText(hPage, IDC_CHARA_HP), "111");
        Click(hPage, IDC_PREV);                     // before the first entry: the last
        EXPECT_EQ(ItemText(hPage, IDC_CHARA_HP), "222");
        // Browsing moves all pages to the new entry, not just the page whose button was pressed.
        EXPECT_EQ(ItemText(ShowPage(0), IDC_NAME), "stage chara 2");
        if (!bApply) {
            PressCancel();
            EXPECT_EQ(Sheet(), nullptr);
            EXPECT_EQ(Stage.m_vPalChara[1].m_nHP, palette[1].m_nHP);
            EXPECT_EQ(Stage.m_vPalChara[2].m_nHP, palette[2].m_nHP);
            // Edits that were browsed and then dropped must not mark the stage as changed.
            EXPECT_FALSE(StageEdit.m_bStageChanged);
            continue;
        }
        // Entry 2 is on show at this point, while the edit of entry 1 exists only in the sheet's
        // copy, so the check of 111 below proves that Apply writes more than the visible entry.
        Apply();
        EXPECT_NE(Sheet(), nullptr);
        EXPECT_EQ(Stage.m_vPalChara[1].m_nHP, 111);
        EXPECT_EQ(Stage.m_vPalChara[2].m_nHP, 222);
        // A field that was not edited has to survive the store and reload of browsing.
        EXPECT_EQ(Stage.m_vPalChara[2].m_strName, "stage chara 2");
        EXPECT_TRUE(StageEdit.m_bStageChanged);
        EXPECT_FALSE(StageEdit.m_bCommonChanged);
        // Apply left the sheet open, so it is closed here.
        PressCancel();
    }
}

// Where the record lives decides the palette link offered and whether it can be browsed.
TEST_F(EntrySheets, TheEditTargetDecidesTheLinkAndTheBrowseButtons)
{
    Stage.m_vChara[5].m_nGraphic = 1;
    // The number of link choices shrinks with the target: 3 for a placed record, 2 for a stage
    // entry, 1 for a common entry or a project default. With a single choice there is nothing to
    // pick, so the list is disabled but still visible.
    struct Case {
        unsigned    nTarget;
        int         nIndex;
        int         nLinkChoices;
        bool        bLinkEnabled, bBrowse;
    } cases[] = {
        { EDIT_PLACED, 5, 3, true, false },
        { EDIT_STAGE_ENTRY, 2, 2, true, true },
        { EDIT_COMMON_ENTRY, 3, 1, false, true },
        { EDIT_PROJECT_DEFAULT, 0, 1, false, false },
    };
    for (const Case& c : cases) {
        for (int kind : { KIND_BLOCK, KIND_CHARA, KIND_ITEM }) {
            SCOPED_TRACE(testing::Message() << "target " << c.nTarget << " kind " << kind);
            Open(kind, c.nTarget, c.nIndex);
            HWND hPage = ShowPage(0);
            EXPECT_EQ(ComboCount(hPage, IDC_PARENT_PALETTE), c.nLinkChoices);
            EXPECT_EQ(Enabled(hPage, IDC_PARENT_PALETTE), c.bLinkEnabled);
            EXPECT_EQ(Enabled(hPage, IDC_PARENT_ENTRY), false);     // no parent yet
            EXPECT_TRUE(Visible(hPage, IDC_PARENT_PALETTE));
            // The two buttons and the number label appear and disappear together.
            for (int id : { IDC_PREV, IDC_NEXT, IDC_NO_LABEL }) EXPECT_EQ(Visible(hPage, id), c.bBrowse);
            if (c.bBrowse) {
                // The label is checked only where it is visible; for a stage entry opened at index
                // 2 it reads "No.2".
                EXPECT_EQ(ItemText(hPage, IDC_NO_LABEL), FormatText("No.%d", c.nIndex));
            }
            PressCancel();
        }
    }
}

// A placed record's sheet writes the record of its cell and marks the stage changed on OK; Cancel
// leaves the cell. The palettes are not touched.
TEST_F(EntrySheets, APlacedRecordsSheetWritesItsCell)
{
    // Kept by value so that the character palette can be compared as a whole at the end.
    const cVector<cEdChara> palette = Stage.m_vPalChara;
    const int CELL = 5;
    // The three layers are separate arrays that share the cell index, so each kind needs its own
    // record at cell 5.
    Stage.m_vBlock[CELL].m_nGraphic = Stage.m_vChara[CELL].m_nGraphic = Stage.m_vItem[CELL].m_nGraphic = 1;
    // Returns a reference into the stage, so each call reads the name as it stands after the sheet
    // has closed.
    auto placedName = [&](int kind) -> const std::string& {
        return kind == KIND_BLOCK ? Stage.m_vBlock[CELL].m_strName
             : kind == KIND_CHARA ? Stage.m_vChara[CELL].m_strName
                                  : Stage.m_vItem[CELL].m_strName;
    };
    // Cancel comes first because it expects the names still empty; after the OK round they would
    // already read "placed".
    for (bool bOK : { false, true }) {
        for (int kind : { KIND_BLOCK, KIND_CHARA, KIND_ITEM }) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (bOK ? " OK" : " Cancel"));
            // The OK of one kind sets the flag, so it is cleared before each sheet to show that
            // this sheet alone sets it.
            StageEdit.m_bStageChanged = 0;
            Open(kind, EDIT_PLACED, CELL);
            Type(ShowPage(0), IDC_NAME, "placed");
            if (bOK) PressOK();
            else PressCancel();
            EXPECT_EQ(Sheet(), nullptr);
            EXPECT_EQ(placedName(kind), bOK ? "placed" : "");
            EXPECT_EQ(StageEdit.m_bStageChanged, bOK ? 1 : 0);
        }
    }
    EXPECT_TRUE(Stage.m_vPalChara == palette);
    EXPECT_FALSE(StageEdit.m_bCommonChanged);
}

// A stage entry that inherits from common entry 1: a checked box shows the parent's value in its
// disabled group; cleared, the value stays as the entry's own; "継承しない" clears every flag,
// also those of the pages not shown.
TEST_F(EntrySheets, InheritBoxesTakeTheParentsValuesAndNoParentClearsThemAll)
{
    // A reference to the live entry, so the checks after Apply and OK see what the sheet wrote.
    cEdChara& entry = Stage.m_vPalChara[1];
    entry.m_nParentPalette = PALETTE_COMMON;
    entry.m_nParentNo = 1;
    // Differs from the parent's HP of 100, so taking over the parent's value shows up as a change.
    entry.m_nHP = 7;
    // One flag array covers all pages, while the box ids start again at 1024 on each page. Box
    // 1024 is flag 0 on the basic page but flag 23 on the ability page, so box 1025 there is flag
    // 24.
    entry.m_bbInherit[24] = 1;          // SP, on the ability page
    Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
    HWND hBasic = ShowPage(0);
    EXPECT_EQ(ComboText(hBasic, IDC_PARENT_ENTRY), "001 common chara 1");
    EXPECT_TRUE(Enabled(hBasic, IDC_PARENT_ENTRY));
    // The first click ticks the name box and the second one clears it. The group becomes editable
    // again, but the parent's text stays in it.
    Click(hBasic, 1024);
    EXPECT_EQ(ItemText(hBasic, IDC_NAME), "common chara 1");
    EXPECT_FALSE(Enabled(hBasic, IDC_NAME));
    Click(hBasic, 1024);
    EXPECT_TRUE(Enabled(hBasic, IDC_NAME));
    EXPECT_EQ(ItemText(hBasic, IDC_NAME), "common chara 1");
    HWND hAbility = ShowPage(2);
    // The HP box is enabled because the entry has a parent, and unticked because flag 23 is clear.
    // SP next to it was loaded as ticked, so its field is locked.
    EXPECT_TRUE(Enabled(hAbility, 1024));
    EXPECT_TRUE(Checked(hAbility, 1025));
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_SP));
    Click(hAbility, 1024);
    EXPECT_EQ(ItemText(hAbility, IDC_CHARA_HP), "100");
    EXPECT_FALSE(Enabled(hAbility, IDC_CHARA_HP));
    // Apply stores the inherited value as well as the flag: HP becomes 100 in the entry itself.
    // The name keeps the parent's text although its flag is back to 0.
    Apply();
    EXPECT_EQ(entry.m_nHP, 100);
    EXPECT_EQ(entry.m_bbInherit[23], 1);
    EXPECT_EQ(entry.m_strName, "common chara 1");
    EXPECT_EQ(entry.m_bbInherit[0], 0);

    hBasic = ShowPage(0);
    // Position 0 is the choice without a parent. It is made on the basic page, but the ability
    // page has to follow, as the checks below show.
    Choose(hBasic, IDC_PARENT_PALETTE, 0);
    EXPECT_FALSE(Enabled(hBasic, IDC_PARENT_ENTRY));
    // The basic page has nine boxes, 1024 to 1032; the ability page has twelve, up to 1035.
    for (int box = 1024; box <= 1032; ++box) {
        EXPECT_FALSE(Checked(hBasic, box));
        EXPECT_FALSE(Enabled(hBasic, box));
    }
    hAbility = ShowPage(2);
    for (int box = 1024; box <= 1035; ++box) {
        EXPECT_FALSE(Checked(hAbility, box)) << box;
        EXPECT_FALSE(Enabled(hAbility, box)) << box;
    }
    // With its box cleared, the HP field must be unlocked again, or the value could not be edited
    // any more.
    EXPECT_TRUE(Enabled(hAbility, IDC_CHARA_HP));
    PressOK();
    EXPECT_EQ(entry.m_nParentPalette, PALETTE_NONE);
    // Runs over the whole array, so it also covers the flags of page 1, which this test does not
    // bring up.
    for (int flag = 0; flag < CHARA_INHERIT_COUNT; ++flag) {
        EXPECT_EQ(entry.m_bbInherit[(size_t)flag], 0) << flag;
    }
    // Dropping the parent does not bring back the original 7; the inherited value stays as the
    // entry's own.
    EXPECT_EQ(entry.m_nHP, 100);
}

TEST_F(EntrySheets, ASheetOpensOnThePageShownWhenTheLastOneClosed)
{
    // Closes one sheet with Cancel and a later one with OK, because both have to store the page.
    // Another entry of the same kind is then opened, so the page is remembered per kind of sheet
    // and not per entry.
    Open(KIND_CHARA, EDIT_COMMON_ENTRY, 1);
    ShowPage(2);
    PressCancel();
    EXPECT_EQ(EditConfig.m_nCharaSheetPage, 2);
    Open(KIND_CHARA, EDIT_COMMON_ENTRY, 2);
    EXPECT_EQ(Sheet()->GetPage(), 2);
    ShowPage(1);
    PressOK();
    EXPECT_EQ(EditConfig.m_nCharaSheetPage, 1);
    EditConfig.m_nItemSheetPage = 7;            // a damaged settings file: the first page
    Open(KIND_ITEM, EDIT_COMMON_ENTRY, 1);
    EXPECT_EQ(Sheet()->GetPage(), 0);
}

// The editor's idle pass asks the sheet of each palette window to repaint its page: only the
// window that opened the sheet gets it, and the page draws its previews again.
TEST_F(EntrySheets, TheIdleRepaintDrawsThePreviewsForTheWindowThatOpenedTheSheet)
{
    RegisterPaletteWindows();
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);          // opened by no window
    HWND hPreview = GetDlgItem(ShowPage(0), IDC_PREVIEW);
    // Handles the paints still pending from opening the sheet, which could otherwise draw over the
    // mark later.
    Pump();
    // A colour the preview is not expected to draw at the tested pixel; the last check depends on
    // that.
    const COLORREF MARK = RGB(1, 2, 3);
    HDC dc = GetDC(hPreview);
    RECT rc;
    GetClientRect(hPreview, &rc);
    HBRUSH mark = CreateSolidBrush(MARK);
    FillRect(dc, &rc, mark);
    DeleteObject(mark);
    // Guards the checks that follow: if the pixel could not be read back, the final "not equal"
    // would pass without any repaint.
    ASSERT_EQ(GetPixel(dc, 4, 4), MARK);
    // A page of the sheet stands in for some other window. It does not match the opener, so the
    // mark has to stay.
    RefreshEditorWindowPageFor(EW_BLOCK_SHEET, Sheet()->Page(0));      // not the window that opened it
    EXPECT_EQ(GetPixel(dc, 4, 4), MARK);
    // The sheet was opened by no window, so nullptr is the matching opener. No messages are pumped
    // before the next check, so the preview has to be drawn during this call.
    RefreshEditorWindowPageFor(EW_BLOCK_SHEET, nullptr);
    EXPECT_NE(GetPixel(dc, 4, 4), MARK);
    ReleaseDC(hPreview, dc);
    PressCancel();
}

} // namespace

// A character-specific bitmap narrower than its row of 16 cells: the cells whose numbers fall
// beyond its right edge (or below it) show nothing in the preview, the palette, the stage or the
// game, and the page of the graphic names them.
TEST_F(EntrySheets, ThePageOfTheGraphicNamesACellOutsideItsCharacterBitmap)
{
    TestFolder folder;
    // One byte per pixel, 128 by 64, all of the same value. The picture has to exist before
    // LoadCharaBitmaps reads it through the path set below.
    ASSERT_TRUE(ByteWriter().Append(BitmapBytes(128, 64, std::vector<uint8_t>(128 * 64, 20))).SaveTo("narrow.bmp"));
    // Two slots, so that index 1, the graphic number used by all cases, is valid.
    g_Database.m_vBmpCharaExc.Reset(2);
    g_Database.m_vBmpCharaExc[1].m_strPath = "narrow.bmp";
    ASSERT_TRUE(LoadCharaBitmaps());
    // Builds the expected note. The picture size in it is fixed, so it has to agree with the
    // bitmap written above.
    auto outside = [](int cell) { return "※コマ" + std::to_string(cell) + "は画像（128×64）に収まりません（1行16コマ）"; };
    // Cells are 32 pixels square and numbered 16 to a row whatever the width of the picture, so
    // only columns 0 to 3 of rows 0 and 1 exist. Cell 19 is row 1, column 3, and ends exactly at
    // 128. Cell 20 is column 4 and starts at 128, so it is outside. Cell 32 is row 2 and starts at
    // y = 64, below the picture.
    const struct { int nKind, nPage, nCell; bool bOutside; } cases[] = {
        { KIND_BLOCK, 0, 3, false },
        { KIND_BLOCK, 0, 4, true },         // the fifth cell lies beyond the 128 pixels of the first row
        { KIND_BLOCK, 0, 16, false },       // the second row begins with cell 16
        { KIND_BLOCK, 0, 32, true },        // a third row is below the picture
        { KIND_CHARA, 1, 19, false },
        { KIND_CHARA, 1, 20, true },
        { KIND_ITEM, 0, 0, false },
        { KIND_ITEM, 0, 7, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nKind) + " " + std::to_string(c.nCell));
        // The record is changed before its sheet is opened, so the note has to be right from the
        // first display, without any typing.
        switch (c.nKind) {
        case KIND_BLOCK: {
            cEdBlock& block = CommonPalette.m_vBlock[2];
            block.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
            block.m_nGraphic = 1;
            block.m_nFrame = (int16_t)c.nCell;
            break;
        }
        case KIND_CHARA: {
            cEdChara& chara = CommonPalette.m_vChara[2];
            chara.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
            chara.m_nGraphic = 1;
            // Characters store the cell as a graphic offset, while blocks and items store it as a
            // frame.
            chara.m_nGraphicOffset = (int16_t)c.nCell;
            chara.m_nInvincible = chara.m_nBlock = chara.m_nFly = 0;     // no animation set shift
            break;
        }
        default: {
            cEdItem& item = CommonPalette.m_vItem[2];
            item.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
            item.m_nGraphic = 1;
            item.m_nFrame = (int16_t)c.nCell;
            break;
        }
        }
        Open(c.nKind, EDIT_COMMON_ENTRY, 2);
        HWND hPage = ShowPage(c.nPage);
        EXPECT_EQ(ItemText(hPage, IDC_CELL_NOTE), c.bOutside ? outside(c.nCell) : "");
        EXPECT_EQ(ClippedLabel(GetDlgItem(hPage, IDC_CELL_NOTE)), "");      // shown whole
        PressCancel();
    }
    // The note follows the cell as it is typed.
    Open(KIND_BLOCK, EDIT_COMMON_ENTRY, 2);
    HWND hPage = ShowPage(0);
    // The entry still holds cell 32 from the last block case, so the sheet opens with a note
    // already shown. Cell 5 starts at x = 160 and must replace the number in it; cell 2 ends at 96
    // and must clear the note. Neither needs Apply.
    Type(hPage, IDC_FRAME, "5");
    EXPECT_EQ(ItemText(hPage, IDC_CELL_NOTE), outside(5));
    Type(hPage, IDC_FRAME, "2");
    EXPECT_EQ(ItemText(hPage, IDC_CELL_NOTE), "");
    PressCancel();
}
