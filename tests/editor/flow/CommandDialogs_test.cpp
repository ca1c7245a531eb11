// Every command kind's dialog as a whole: the values a new command gets, and a command left as it
// was by Cancel however its controls were changed, and as it was by OK when nothing was.
#include "editor/flow/FlowIds.h"
#include "editor/flow/ShotCmdDlgs.h"
#include "model/CommandTable.h"
#include "tests/editor/flow/KindDialog.h"
#include <algorithm>

namespace {

// A sound chosen plays at once: its boxes ("読み込み失敗！" with no sound device) are answered.
class CommandDialogs : public FlowTest {
protected:
    // The base set-up runs first. The answer is in the environment before the test body opens a
    // dialog, so a box raised during the test does not wait for a user.
    void SetUp() override
    {
        FlowTest::SetUp();
        _putenv_s("VORNELDA_BOX_ANSWER", "ok");
    }
    void TearDown() override
    {
        // With nothing after the equals sign, the Windows runtime removes the variable. The
        // environment belongs to the whole process, so without this the answer would stay in force
        // for the tests that run afterwards.
        _putenv("VORNELDA_BOX_ANSWER=");
        FlowTest::TearDown();
    }
};

using Expect = std::function<void(const cEdCommand&)>;

// One row of the table: the check in expect is called with the command as OK left it, and it knows
// nothing of the Cancel half of the test.
struct NewCase {
    int    nKind;
    Expect expect;
};

// Compares the whole list at once, so a missing or extra value fails as well as a wrong one, and
// the order counts. The kind is cast to int because a byte sent to the failure message would be
// printed as a character.
void ExpectParams(const cEdCommand& c, std::vector<int32_t> params)
{
    EXPECT_EQ(std::vector<int32_t>(c.m_vParam.begin(), c.m_vParam.end()), params) << (int)c.m_nKind;
}

void ExpectTiming(const cEdCommand& c, int time, int parallel)
{
    EXPECT_EQ(c.m_nTime, time) << (int)c.m_nKind;
    EXPECT_EQ(c.m_bParallel, parallel) << (int)c.m_nKind;
}

// What a user can change on a dialog: every enabled check box clicked, every enabled combo set to
// its last row and every enabled edit given a number.
void ChangeEverything(HWND hDlg)
{
    // The handles are gathered before the first change, so the handlers that the changes set off
    // do not run in the middle of the enumeration.
    std::vector<HWND> items;
    // A callback for Windows cannot capture, so the list travels through lParam as a pointer.
    EnumChildWindows(hDlg, [](HWND hItem, LPARAM lParam) {
        ((std::vector<HWND>*)lParam)->push_back(hItem);
        // Returning FALSE would end the enumeration after the first control.
        return TRUE;
    }, (LPARAM)&items);
    for (HWND hItem : items) {
        // Asked when the control's turn comes, not while gathering: a control that an earlier
        // change has disabled is skipped, and one that it has enabled is changed too.
        if (!IsWindowEnabled(hItem)) continue;
        char cls[32] = {};
        GetClassNameA(hItem, cls, sizeof(cls));
        int id = GetDlgCtrlID(hItem);
        LONG style = GetWindowLongA(hItem, GWL_STYLE);
        // The button type is a number in the low bits, not a set of flags, so it is masked and
        // compared whole: a group box is 7, and 7 & 3 would pass for the check box's 3. Push
        // buttons do not match, so this loop cannot press OK or Cancel. An empty combo is passed
        // over, as its last row would be -1; one with three rows gets row 2.
        if (!lstrcmpiA(cls, "Button") && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) Click(hDlg, id);
        else if (!lstrcmpiA(cls, "ComboBox") && ComboCount(hDlg, id) > 0) Choose(hDlg, id, ComboCount(hDlg, id) - 1);
        else if (!lstrcmpiA(cls, "Edit") && !(style & ES_READONLY)) Type(hDlg, id, "7");
    }
}

// Every dialog's values for a new command, as OK stores them untouched; then Cancel leaves the
// command as it was however its controls were changed.
TEST_F(CommandDialogs, ANewCommandOfEveryKindGetsItsKindsValuesAndCancelKeepsThem)
{
    // Builds the check shared by the move kinds. The speed is captured by value because the
    // returned lambda is used after this call has ended.
    auto moving = [](int maxSpeed) {
        return [maxSpeed](const cEdCommand& c) {
            ExpectTiming(c, 1, 0);
            ASSERT_TRUE(c.m_spMove);
            EXPECT_EQ(c.m_spMove->m_nMaxSpeed, maxSpeed) << (int)c.m_nKind;
        };
    };
    // What the three summon kinds have in common; their rows call it first and then check the
    // flags of their own kind.
    auto summon = [](const cEdCommand& c) {
        ExpectTiming(c, 1, 0);
        EXPECT_EQ(c.m_nAnime, 1);
        EXPECT_EQ(c.m_nSound, 1);
        ASSERT_TRUE(c.m_spShot);
        EXPECT_EQ(c.m_spShot->m_nSummonNo, 1);
        EXPECT_EQ(c.m_spShot->m_nSummonPalette, 0);
    };
    // Only kinds with a row here are tested, so a new kind needs its own. Rows capturing by
    // reference use the two helpers above, which must live as long as the table.
    std::vector<NewCase> cases = {
        { CMD_WAIT, [](const cEdCommand& c) { ExpectTiming(c, 1, 0); EXPECT_FALSE(c.m_spMove); } },
        { CMD_MOVE_STRAIGHT, moving(200) },
        { CMD_MOVE_GROUND, moving(200) },
        { CMD_MOVE_CIRCLE, [&](const cEdCommand& c) {
              moving(0)(c);
              const cEdMove& m = *c.m_spMove;
              EXPECT_EQ(m.m_nSetType, 1);
              EXPECT_EQ(m.m_nSpeed, 20);
              EXPECT_EQ(m.m_nAngle, 0);
              EXPECT_EQ(m.m_nDistance, 360);
              EXPECT_EQ(m.m_nExtra, 6);
          } },
        { CMD_MOVE_CHARGE, moving(200) },
        { CMD_MOVE_HOMING, [&](const cEdCommand& c) { moving(200)(c); EXPECT_EQ(c.m_spMove->m_nExtra, 0); } },
        { CMD_MOVE_AVOID, moving(200) },
        { CMD_MOVE_STOP, moving(0) },
        { CMD_TURN, [](const cEdCommand& c) { ExpectTiming(c, 1, 0); ExpectParams(c, { 5 }); } },
        { CMD_JUMP, [](const cEdCommand& c) { ExpectTiming(c, 1, 1); ExpectParams(c, { 0, 100, 7, 0, 4 }); } },
        { CMD_SHOT, [](const cEdCommand& c) {
              ExpectTiming(c, 1, 0);
              ASSERT_TRUE(c.m_spShot);
              const cEdShot& s = *c.m_spShot;
              EXPECT_EQ(s.m_nGraphicNo, 1);
              EXPECT_EQ(s.m_nSpeed, 20);
              EXPECT_EQ(s.m_nPower, 1);
              EXPECT_EQ(s.m_bPierceBlock, 1);
              EXPECT_EQ(s.m_bPierceChara, 0);
              EXPECT_EQ(s.m_nZ, 3);
              EXPECT_EQ(s.m_nEffect, 1);
              EXPECT_EQ(s.m_nSize, 1);
              EXPECT_EQ(s.m_bSameFaction, 1);
              EXPECT_EQ(c.m_nAnime, 1);
              EXPECT_EQ(c.m_nSound, 1);
          } },
        { CMD_SWORD, [](const cEdCommand& c) {
              // The expected time is taken from the sword type's own time, with 1 as the least: a
              // type time of 0 gives 1, and 12 stays 12.
              ExpectTiming(c, std::max(1, SwordTypeTime(0)), 0);
              ASSERT_TRUE(c.m_spShot);
              const cEdShot& s = *c.m_spShot;
              EXPECT_EQ(s.m_nPower, 10);
              EXPECT_EQ(s.m_bPierceBlock, 1);
              EXPECT_EQ(s.m_bPierceChara, 1);
              EXPECT_EQ(s.m_bVanishByShot, 0);
              EXPECT_EQ(s.m_nZ, 3);
              EXPECT_EQ(s.m_nEffect, 1);
          } },
        { CMD_SUMMON_BLOCK, [&](const cEdCommand& c) {
              summon(c);
              EXPECT_EQ(c.m_spShot->m_bFailOnPlayer, 0);
              EXPECT_EQ(c.m_spShot->m_bFailOnEnemy, 1);
              EXPECT_EQ(c.m_spShot->m_bFlipX, 1);
          } },
        { CMD_SUMMON_CHARA, [&](const cEdCommand& c) {
              summon(c);
              EXPECT_EQ(c.m_spShot->m_bNoScore, 1);
              EXPECT_EQ(c.m_spShot->m_bRange, 1);
              EXPECT_EQ(c.m_spShot->m_nRange, 100);
          } },
        { CMD_SUMMON_ITEM, [&](const cEdCommand& c) {
              summon(c);
              EXPECT_EQ(c.m_spShot->m_bNoScore, 1);
              EXPECT_EQ(c.m_spShot->m_bFlipX, 1);
              EXPECT_EQ(c.m_spShot->m_bRange, 1);
              EXPECT_EQ(c.m_spShot->m_nRange, 100);
          } },
        { CMD_FLOW, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 0, 0, 0 }); } },
        { CMD_STAGE_CLEAR, [](const cEdCommand& c) { ExpectTiming(c, 0, 0); ExpectParams(c, { 0, 1, 0, 0, 0 }); } },
        { CMD_GAME_WAIT, [](const cEdCommand& c) { ExpectTiming(c, 0, 0); ExpectParams(c, { 20 }); } },
        { CMD_MESSAGE, [](const cEdCommand& c) {
              ExpectTiming(c, 0, 0);
              EXPECT_EQ(c.m_strText, "");
              // Seventeen values checked by position: the 30, for example, must be at index 7. The
              // text is held apart from them, in m_strText.
              ExpectParams(c, { 0, 0, 0, 0, 0, 1, 0, 30, 1, 0, 0, 0, 0, 0, 1, 0, 1 });
          } },
        { CMD_WARP, [](const cEdCommand& c) {
              ExpectTiming(c, 0, 1);
              ASSERT_TRUE(c.m_spMove);
              EXPECT_EQ(c.m_spMove->m_nDistance, 2);
              EXPECT_EQ(c.m_spMove->m_bFlipX, 0);
              EXPECT_EQ(c.m_spMove->m_nDirType, 0);
          } },
        { CMD_TARGET, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 0, 0, 0, 0, 1, 0, 1, 0, 0, 0 }); } },
        { CMD_STATUS, [](const cEdCommand& c) {
              ExpectTiming(c, 0, 1);
              // Of these eighteen values, those at indexes 2, 11 and 16 start as 1 and the rest as
              // 0.
              ExpectParams(c, { 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0 });
          } },
        { CMD_STATUS2, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 0, 0, 0 }); } },
        { CMD_GET_ITEM, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 0, 1 }); } },
        { CMD_GRAPHIC, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1, 1, 0 }); } },
        { CMD_ANIME_SET, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 0 }); } },
        { CMD_ANIME, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1 }); } },
        { CMD_EFFECT, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1, 0, 0, 0, 0, 0, 100, 0 }); } },
        { CMD_CHARA_EFFECT, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1, 0, 0 }); } },
        { CMD_SCR_EFFECT, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1, 0, 0 }); } },
        // Shown until the key: the picture pauses the game, so it does not run in parallel.
        { CMD_PICTURE, [](const cEdCommand& c) {
              ExpectTiming(c, 0, 0);
              ExpectParams(c, { 1, 0, 0, 0, 0, 0, 1, 100, 0, 10, 1, 0, 0, 0 });
          } },
        // The flash count's edit keeps it within 1 .. 99.
        { CMD_SCREEN_COLOR, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 0, 0, 0, 0, 0, 0, 0, 1 }); } },
        { CMD_BACKGROUND, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1, 0 }); } },
        { CMD_SOUND, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1 }); EXPECT_EQ(c.m_bMuteOffScreen, 1); } },
        { CMD_BGM, [](const cEdCommand& c) { ExpectTiming(c, 0, 1); ExpectParams(c, { 1, 0 }); } },
    };
    for (const NewCase& test : cases) {
        // A fresh command for each row, so no value from the preceding kind can satisfy a check.
        cEdCommand command;
        command.m_nKind = (uint8_t)test.nKind;
        char title[256] = {};
        int result = RunKindDialog(command, true, [&](HWND hDlg) {
            // The title is copied while the dialog is open, since its window can no longer be
            // asked once the run has returned.
            GetWindowTextA(hDlg, title, sizeof(title));
            Click(hDlg, IDC_OK);
        });
        EXPECT_EQ(result, 1) << test.nKind;
        EXPECT_STREQ(title, GetCommandRow(COMMAND_SET_CHARA, test.nKind).lpName);
        // A failed ASSERT in the check leaves just that lambda, so the Cancel half still runs for
        // this kind and the loop goes on to the next.
        test.expect(command);
        // Copied after OK and before the second run, to have something to compare with after
        // Cancel.
        const cEdCommand stored = command;
        // Passing false opens the dialog on the existing command, with the values just stored. A
        // control that wrote to the command at once, without waiting for OK, would show up in the
        // comparison below.
        result = RunKindDialog(command, false, [](HWND hDlg) {
            ChangeEverything(hDlg);
            Click(hDlg, IDC_CANCEL);
        });
        EXPECT_EQ(result, 0) << test.nKind;
        EXPECT_TRUE(command == stored) << test.nKind;
    }
}

} // namespace
