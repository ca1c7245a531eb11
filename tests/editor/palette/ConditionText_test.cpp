// The row texts of condition lists and key condition lists.
#include "editor/palette/ConditionText.h"
#include "editor/palette/KeyCondDlg.h"
#include "model/EditorGlobals.h"
#include "tests/editor/palette/PaletteTest.h"

namespace {

// Builds a condition record on top of its default values, with the kind set before the callback
// runs. Fields that a case leaves alone keep their defaults, and the expected texts rely on this:
// a case that sets no comparison and no value reads "0 である".
cEdCondition Cond(int kind, std::function<void(cEdCondition&)> set)
{
    cEdCondition c;
    c.m_cKind = (uint8_t)kind;
    set(c);
    return c;
}

// Starts from an empty string, so a kind for which FormatCondition writes nothing comes back as ""
// instead of leftovers from an earlier row.
std::string Row(const cEdCondition& c)
{
    std::string text;
    FormatCondition(text, c);
    return text;
}

class ConditionText : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        // The case with common variable 5 shows "005 flag" and the case with stage variable 12
        // shows "012 door", so these names must be in place before a row is formatted.
        NameVariables(5, "flag", 12, "door");
    }
};

// Rows as a block sheet shows them (its subjects read "主人公").
TEST_F(ConditionText, EveryKindReadsAsThePartWritesIt)
{
    // Rows take their subject names from the open sheet, so one has to be open before the status
    // cases are formatted.
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
    // Across the rows with the common endings, comparison 0 reads である, 1 でない, 2 以上, 3 以下, 4 より上
    // and 5 より下. Kind 6 has its own ending, でないなら for 1.
    struct Case {
        cEdCondition cond;
        const char*  lpText;
    } cases[] = {
        { Cond(0, [](cEdCondition&) {}), "" },
        { Cond(1, [](cEdCondition& c) { c.m_sVar = 5; c.m_nValue = 3; c.m_cCompare = 2; }), "コモン変数条件 ： 「005 flag」 が 3 以上" },
        { Cond(2, [](cEdCondition& c) { c.m_sVar = 12; c.m_nValue = -1; c.m_cCompare = 1; }), "ステージ変数条件 ： 「012 door」 が -1 でない" },
        { Cond(3, [](cEdCondition& c) { c.m_sVar = 2; c.m_nValue = 7; c.m_cCompare = 5; }), "キャラ変数条件 ： キャラ変数 「2 キャラ変数-2」が 7 より下" },
        { Cond(4, [](cEdCondition& c) { c.m_cStatus = 1; c.m_cRightSrc = 1; c.m_nRandMin = 1; c.m_nRandMax = 10; c.m_bPercent = 1; }),
          "ステータス条件 ： 主人公 の HP が 1～10% である" },
        { Cond(4, [](cEdCondition& c) { c.m_cSubject = 1; c.m_cStatus = 0; c.m_sVar = 3; c.m_cRightSrc = 2; c.m_cRightSubject = 2;
                                        // With right source 2 the right side is a status instead
                                        // of a number. Subject 2 adds no name of its own: the row
                                        // shows スコア alone, just as 残り人数 stands alone on the left
                                        // in a later case.
                                        c.m_cRightStatus = 3; c.m_cCompare = 4; }),
          "ステータス条件 ： ターゲット の 「3 キャラ変数-3」 が スコア より上" },
        { Cond(4, [](cEdCondition& c) { c.m_cLeftSrc = 1; c.m_cLeftScope = 1; c.m_sVar = 12; c.m_cRightSrc = 3; c.m_sRightVar = 5; }),
          "ステータス条件 ： 「012 door」が 「005 flag」 である" },
        { Cond(4, [](cEdCondition& c) { c.m_cSubject = 2; c.m_cStatus = 4; c.m_nValue = 2; c.m_cCompare = 3; }),
          "ステータス条件 ： 残り人数 が 2 以下" },
        { Cond(5, [](cEdCondition& c) { c.m_cStatus = 5; c.m_sVar = 2; }), "ステータス条件2 ： 主人公 の 巨大化 が ×4 である" },
        { Cond(5, [](cEdCondition& c) { c.m_cSubject = 2; c.m_cStatus = 1; c.m_sVar = 1; c.m_cCompare = 1; }),
          "ステータス条件2 ： 縦スクロール が オートスクロール でない" },
        { Cond(6, [](cEdCondition& c) { c.m_cSubject = 1; c.m_cStatus = 3; c.m_cCompare = 1; }),
          "ステータス条件3 ： ターゲット が 画面内にいる でないなら" },
        { Cond(7, [](cEdCondition& c) { c.m_cAxis = 6; c.m_nValue = 4; }), "距離条件 ： 円 4 以内" },
        // What only a damaged record holds reads as nothing, never outside a table.
        { Cond(9, [](cEdCondition&) {}), "" },
        { Cond(1, [](cEdCondition& c) { c.m_sVar = 400; c.m_cCompare = 9; }), "コモン変数条件 ： 「400 」 が 0 " },
        { Cond(3, [](cEdCondition& c) { c.m_sVar = 0; }), "キャラ変数条件 ： キャラ変数 「」が 0 である" },
        { Cond(4, [](cEdCondition& c) { c.m_cSubject = 7; c.m_cRightSrc = 8; }), "ステータス条件 ： である" },
    };
    // Out of range fields drop only their own part of the row: variable 400 keeps its number but
    // has an empty name, and comparison 9 leaves the row ending after "0 ". The left side is a
    // std::string, so the texts are compared by content and not by pointer.
    for (const Case& c : cases) EXPECT_EQ(Row(c.cond), c.lpText);
}

TEST_F(ConditionText, SubjectsReadAsTheSheetThatIsOpen)
{
    // The same record is formatted under three sheet states, so any difference between the rows
    // comes from the sheet and not from the condition.
    cEdCondition status = Cond(4, [](cEdCondition& c) { c.m_cStatus = 1; c.m_nValue = 5; });
    EXPECT_EQ(Row(status), "ステータス条件 ：  の HP が 5 である");     // no sheet: no subject names
    Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
    EXPECT_EQ(Row(status), "ステータス条件 ： 自分 の HP が 5 である");
    // The character sheet is closed first so that the item sheet alone decides the subject name.
    CloseEntrySheet(KIND_CHARA);
    Open(KIND_ITEM, EDIT_COMMON_ENTRY, 2);
    EXPECT_EQ(Row(status), "ステータス条件 ： 主人公 の HP が 5 である");
}

TEST_F(ConditionText, KeyConditionRowsListThePressedKeysWithTheSignOfTheMode)
{
    // Mode 0 joins the pressed keys with "+", mode 1 with "･". The mode 2 case has a single
    // pressed key, so no sign appears in it. Released keys are set to show that they stay out of
    // the row.
    struct Case {
        int         nMode;
        bool        bAny;
        std::vector<int> pressed, released;
        const char* lpText;
    } cases[] = {
        { 0, false, { KEY_LEFT, KEY_Z }, {}, "1～30 ： ← + Z " },
        { 1, false, { KEY_DIR_NEUTRAL, KEY_ANY_DIR, KEY_ACTION_NEUTRAL }, {}, "1～30 ： 方n ･ 方向 ･ アn " },
        { 2, true, { KEY_F }, { KEY_X }, "1～∞ ： F " },
        { 0, true, {}, { KEY_C }, "1～∞ ： " },
    };
    for (const Case& c : cases) {
        cEdKeyCond key;
        key.m_nTimeMin = 1;
        key.m_nTimeMax = 30;
        // The flag overrides the upper limit: the maximum is 30 in all cases, yet the row reads
        // "1～∞" when this is set.
        key.m_bTimeAny = c.bAny;
        key.m_nMode = (uint8_t)c.nMode;
        for (int k : c.pressed) key.m_vKeyState[(size_t)k] = KEY_STATE_PRESSED;
        for (int k : c.released) key.m_vKeyState[(size_t)k] = KEY_STATE_RELEASED;
        std::string text;
        FormatKeyCondRow(text, 0, &key);
        EXPECT_EQ(text, c.lpText);
    }
}

} // namespace
