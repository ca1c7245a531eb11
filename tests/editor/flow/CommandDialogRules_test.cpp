// The command dialogs driven as a user drives them: what each choice enables, relabels or refills,
// the limits the edits keep, the checks made before OK, and the fields the controls write.
#include "editor/shared/StageEdit.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/shared/AppState.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/SoundPreview.h"
#include "model/CommandTable.h"
#include "model/EdValInfo.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "tests/core/SmfBuilder.h"
#include "tests/editor/flow/KindDialog.h"
#include "tests/support/TestFolder.h"

namespace {

// The tests here open a command's real dialog, act on it from a callback as a user would, and
// compare first the controls and then the command's fields once the dialog has ended. The big
// table test works through rows of setup, drive and expect on one shared stage and database; the
// later tests cover renaming variables, stopping the music and picking a graphic. Which palettes a
// dialog offers depends on the global g_nEditTarget, so it has to be set before the dialog opens
// and put back afterwards.
class CommandDialogRules : public FlowTest {
protected:
    void TearDown() override
    {
        // The edit target is a global that outlives the fixture, and some rows of the table set it
        // to the common palette. Left that way, a later test's dialogs would open without their
        // stage palettes.
        g_nEditTarget = EDIT_STAGE_ENTRY;
        FlowTest::TearDown();
    }
};

// One dialog session: what the command holds before it, what the user does in it, and what the
// command must hold after it. An empty setup also marks the command as new, and an empty expect
// means that the checks inside drive are the whole test.
struct RuleCase {
    const char*                       lpWhat;
    int                               nKind;
    unsigned                          nTarget;      // what the open entry sheet edits
    std::function<void(cEdCommand&)>  setup;        // an existing command when given, else a new one
    // Runs while the dialog is open and has to finish by clicking OK or cancel. Checks on what is
    // enabled, shown or limited belong here, since the controls are gone once the dialog has
    // ended.
    DialogAction                      drive;        // ends the dialog
    std::function<void(const cEdCommand&)> expect;
};

// Enabled states of several items at once, for the message.
std::string States(HWND hDlg, std::initializer_list<int> ids)
{
    // One character per item, in the order of the ids: "0100" means that the second of four is
    // enabled and the others are not. Comparing the string as a whole lets a failure show every
    // item's state at once.
    std::string out;
    for (int id : ids) out += Enabled(hDlg, id) ? '1' : '0';
    return out;
}

// OK refused with an error box: its text.
std::string RefusedOk(HWND hDlg)
{
    // The error box is modal, so the click on OK does not return until the box is gone; the first
    // callback reads the box's text and closes it. The dialog itself is still open afterwards,
    // which lets a row correct its input and try again.
    std::string text;
    RunWithModalAction([&](HWND hBox) { text = CloseMessageBox(hBox); }, [&] { Click(hDlg, IDC_OK); }, "エラー");
    return text;
}

TEST_F(CommandDialogRules, EachDialogFollowsItsChoicesKeepsItsLimitsAndWritesItsFields)
{
    // Entry 1 gets two positions of 6000 each. Their sum, 12000, lies above the 9999 that the
    // sword row expects, while one position alone would not reach the limit. This must be in place
    // before the sword dialog opens.
    g_Database.m_vSwordType.resize(2);
    g_Database.m_vSwordType[1].m_strName = "long";
    g_Database.m_vSwordType[1].m_vPos.resize(2);
    for (cEdSwordPos& pos : g_Database.m_vSwordType[1].m_vPos) pos.m_nTime = 6000;
    // The rows run in this order against the same stage and database, so what one row changes
    // there, such as the variable names set by a status row, is still there for the rows after it.
    // The command itself is fresh for each row.
    std::vector<RuleCase> cases = {
        { "line move: the ratio of speed and distance is shown and checked", CMD_MOVE_STRAIGHT, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // A new line move starts with a setting type that needs no distance, so the ratio is
              // hidden and the distance disabled. Row 2 of the setting type works with speed and
              // distance: the ratio appears and the time is disabled in its turn.
              EXPECT_FALSE(Visible(h, IDC_MOVE_RATIO));
              EXPECT_FALSE(Enabled(h, IDC_MOVE_DIST));
              Choose(h, IDC_MOVE_SET_TYPE, 2);
              EXPECT_TRUE(Visible(h, IDC_MOVE_RATIO));
              EXPECT_FALSE(Enabled(h, IDC_CMD_TIME));
              Type(h, IDC_MOVE_DIST, "1");
              Type(h, IDC_MOVE_SPEED, "161");
              // The shown ratio is rounded but the check is not. In the unit the dialog opens
              // with, a distance of 1 counts as 16 dots: 16 / 161 = 0.0994 is printed as 0.10, yet
              // it is below 0.10 and the next OK is refused.
              EXPECT_EQ(ItemText(h, IDC_MOVE_RATIO), "距離(dot)÷速度　＝　0.10 (※分身は無視)");
              EXPECT_EQ(RefusedOk(h), "「距離÷速度」を0.10以上、または-0.10以下にして下さい！");
              // A speed of 0 has no quotient at all. It must end in the same message as a ratio
              // that is too small, not in a division by zero.
              Type(h, IDC_MOVE_SPEED, "0");
              EXPECT_EQ(RefusedOk(h), "「距離÷速度」を0.10以上、または-0.10以下にして下さい！");
              // The other unit counts single dots, so 1 / 11 = 0.09 is again too small. The check
              // has to follow the unit and not just the two numbers typed.
              Choose(h, IDC_MOVE_DIST_UNIT, 1);
              Type(h, IDC_MOVE_SPEED, "11");
              EXPECT_EQ(RefusedOk(h), "「距離÷速度」を0.10以上、または-0.10以下にして下さい！");
              // 1 / -10 = -0.10 lies exactly on the limit for negative ratios. OK takes it at the
              // end of this drive, so the limit itself is allowed and a negative speed is valid.
              Type(h, IDC_MOVE_SPEED, "-10");
              // Target coordinates on the screen: nothing to mirror.
              Choose(h, IDC_LINE_DIR_TYPE, 1);
              // With row 1 of the direction type the move heads for a target, so a fixed direction
              // has no use and is disabled.
              EXPECT_FALSE(Enabled(h, IDC_MOVE_DIRECTION));
              Choose(h, IDC_LINE_TARGET_TYPE, 3);
              EXPECT_FALSE(Enabled(h, IDC_MOVE_FLIP_X));
              // Disabling the flip box is not enough: it must be cleared too, because the state of
              // the box is what OK stores, and expect wants m_bFlipX to be 0.
              EXPECT_FALSE(Checked(h, IDC_MOVE_FLIP_X));
              // The edit cuts a number above its maximum while it is typed, so the limit can be
              // read back at once, without leaving the edit: 900 becomes 640 here, and 12 becomes
              // 9.9 for the turn rate below.
              Type(h, IDC_MOVE_TARGET_X, "900");
              EXPECT_EQ(ItemText(h, IDC_MOVE_TARGET_X), "640");
              Click(h, IDC_MOVE_INERTIA);
              Type(h, IDC_MOVE_TURN_RATE, "12");
              EXPECT_EQ(ItemText(h, IDC_MOVE_TURN_RATE), "9.9");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) {
              const cEdMove& m = *c.m_spMove;
              EXPECT_EQ(m.m_nSetType, 2);
              // The values of the last accepted input, not of the refused ones: neither 161, 0 nor
              // 11 may be left in the record.
              EXPECT_EQ(m.m_nSpeed, -10);
              EXPECT_EQ(m.m_nDistance, 1);
              EXPECT_EQ(m.m_nDistUnit, 1);
              EXPECT_EQ(m.m_nDirType, 1);
              EXPECT_EQ(m.m_nTargetType, 3);
              EXPECT_EQ(m.m_bFlipX, 0);
              EXPECT_EQ(m.m_nTargetX, 640);
              EXPECT_EQ(m.m_bInertia, 1);
              EXPECT_DOUBLE_EQ(m.m_dTurnRate, 9.9);
          } },
        { "circle move: a new one is given by speed", CMD_MOVE_CIRCLE, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // These are the defaults of a new command, so the row passes no setup. Time and
              // speed exclude each other, and a new circle move has the speed enabled.
              EXPECT_FALSE(Enabled(h, IDC_CMD_TIME));
              EXPECT_TRUE(Enabled(h, IDC_MOVE_SPEED));
              EXPECT_EQ(ItemText(h, IDC_MOVE_SPEED), "20");
              EXPECT_EQ(ItemText(h, IDC_CIRCLE_END), "360");
              EXPECT_EQ(ItemText(h, IDC_CIRCLE_RADIUS), "6");
              EXPECT_FALSE(Enabled(h, IDC_CMD_ANIME));
              // The animation is disabled at first because the box is checked in a new command;
              // this click clears it and so enables the animation.
              Click(h, IDC_MOVE_NO_ANIME);
              EXPECT_TRUE(Enabled(h, IDC_CMD_ANIME));
              Click(h, IDC_CANCEL);
          },
          nullptr },
        { "jump: only the inertia type uses the speeds and the lowest jump", CMD_JUMP, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // The four characters stand for maximum speed, maximum height, minimum speed and
              // minimum height. A new jump uses just the maximum height; row 2 of the type enables
              // all four.
              EXPECT_EQ(States(h, { IDC_JUMP_MAX_SPEED, IDC_JUMP_MAX_HEIGHT, IDC_JUMP_MIN_SPEED, IDC_JUMP_MIN_HEIGHT }), "0100");
              Choose(h, IDC_JUMP_TYPE, 2);
              EXPECT_EQ(States(h, { IDC_JUMP_MAX_SPEED, IDC_JUMP_MAX_HEIGHT, IDC_JUMP_MIN_SPEED, IDC_JUMP_MIN_HEIGHT }), "1111");
              Type(h, IDC_JUMP_MAX_HEIGHT, "25");
              Choose(h, IDC_CMD_SOUND, 0);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[0], 2); EXPECT_EQ(c.m_vParam[2], 20); EXPECT_EQ(c.m_nSound, 0); } },
        { "shot: the formation and trajectory relabel and reset their slots", CMD_SHOT, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // Choosing a formation changes the meaning of the three parameter slots, so their
              // labels and values have to change together. A value left from the previous
              // formation would be read under the new label.
              Choose(h, IDC_SHOT_FORMATION, 3);
              EXPECT_EQ(ItemText(h, IDC_SHOT_FORM_LABEL1) + "," + ItemText(h, IDC_SHOT_FORM_LABEL2) + "," +
                            ItemText(h, IDC_SHOT_FORM_LABEL3), "間隔(hbl),列の数,列の間隔(hbl)");
              EXPECT_EQ(ItemText(h, IDC_SHOT_FORM_PARAM2), "1");
              // For this formation the aim box is forced on: the user cannot change it, but it
              // stays checked, and the record must store 1 for it.
              EXPECT_FALSE(Enabled(h, IDC_SHOT_AIM));
              EXPECT_TRUE(Checked(h, IDC_SHOT_AIM));
              // The trajectory has three slots of its own, which are filled with the defaults of
              // the type chosen. Type 0 takes no parameters, so choosing it disables them.
              Choose(h, IDC_SHOT_MOVE_TYPE, 8);
              EXPECT_EQ(ItemText(h, IDC_SHOT_MOVE_PARAM1) + ItemText(h, IDC_SHOT_MOVE_PARAM2) + ItemText(h, IDC_SHOT_MOVE_PARAM3), "440");
              Choose(h, IDC_SHOT_MOVE_TYPE, 0);
              EXPECT_FALSE(Enabled(h, IDC_SHOT_MOVE_PARAM1));
              // The faction is needed just when the shot does not take over its owner's. The box
              // is checked in a new shot, so the click clears it and enables the faction.
              EXPECT_FALSE(Enabled(h, IDC_SHOT_FACTION));
              Click(h, IDC_SHOT_SAME_FACTION);
              EXPECT_TRUE(Enabled(h, IDC_SHOT_FACTION));
              EXPECT_FALSE(Enabled(h, IDC_SHOT_ITEM));
              Choose(h, IDC_SHOT_ITEM_PALETTE, 2);
              EXPECT_TRUE(Enabled(h, IDC_SHOT_ITEM));
              // Entry 0 of a palette is not offered, which makes the list one shorter than
              // STAGE_COUNT. Row 1, chosen next, therefore stands for entry 2, and that is the
              // number expect looks for in m_nItemNo.
              EXPECT_EQ(ComboCount(h, IDC_SHOT_ITEM), STAGE_COUNT - 1);
              Choose(h, IDC_SHOT_ITEM, 1);
              // Seven digits go beyond the lower limit of the power; the record must hold -999999
              // instead.
              Type(h, IDC_SHOT_POWER, "-1234567");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) {
              const cEdShot& s = *c.m_spShot;
              EXPECT_EQ(s.m_nFormation, 3);
              EXPECT_EQ(s.m_nFormParam[1], 1);
              EXPECT_EQ(s.m_bAimTarget, 1);
              EXPECT_EQ(s.m_nMoveType, 0);
              EXPECT_EQ(s.m_bSameFaction, 0);
              EXPECT_EQ(s.m_nItemPalette, 2);
              EXPECT_EQ(s.m_nItemNo, 2);
              EXPECT_EQ(s.m_nPower, -999999);
          } },
        { "shot: a stored slot shows as it is until the formation changes", CMD_SHOT, EDIT_STAGE_ENTRY,
          [](cEdCommand& c) { c.NewShot(); c.m_spShot->m_nFormation = 2; c.m_spShot->m_nFormParam[0] = 45; },
          [](HWND h) {
              // Opening the dialog must not run the reset that a change of formation does, or
              // editing an old shot would silently replace its 45 by the default.
              EXPECT_EQ(ItemText(h, IDC_SHOT_FORM_PARAM1), "45");
              // Going to another formation and back is a real change, even though the formation
              // ends where it began: the slot then shows 30, the default of formation 2. Cancel
              // follows, so the record must still hold the 45.
              Choose(h, IDC_SHOT_FORMATION, 1);
              Choose(h, IDC_SHOT_FORMATION, 2);
              EXPECT_EQ(ItemText(h, IDC_SHOT_FORM_PARAM1), "30");
              Click(h, IDC_CANCEL);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_spShot->m_nFormParam[0], 45); } },
        { "sword: the time follows the sword type, at most 9999", CMD_SWORD, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // The time cannot be typed for a sword; it is computed from the type's positions.
              // For the type prepared at the top of this test that is 6000 + 6000 = 12000, held at
              // 9999. The chosen sword type itself is stored in the shot's m_nMoveType.
              EXPECT_FALSE(Enabled(h, IDC_CMD_TIME));
              Choose(h, IDC_SWORD_TYPE, 1);
              EXPECT_EQ(ItemText(h, IDC_CMD_TIME), "9999");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_nTime, 9999); EXPECT_EQ(c.m_spShot->m_nMoveType, 1); } },
        { "block summon: erasing names no block", CMD_SUMMON_BLOCK, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              EXPECT_EQ(ComboText(h, IDC_SUMMON_ENTRY), "001 common block 1");
              Choose(h, IDC_SUMMON_TYPE, 1);
              // Row 1 erases, so there is no palette, block or failure condition to give. Row 2
              // summons again, and the four controls must come back.
              EXPECT_EQ(States(h, { IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_PLAYER, IDC_SUMMON_FAIL_ENEMY }), "0000");
              Choose(h, IDC_SUMMON_TYPE, 2);
              EXPECT_EQ(States(h, { IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_PLAYER, IDC_SUMMON_FAIL_ENEMY }), "1111");
              // A change of palette has to refill the entry list. The name shown proves it, as the
              // number 001 is the same in both palettes.
              Choose(h, IDC_SUMMON_PALETTE, 1);
              EXPECT_EQ(ComboCount(h, IDC_SUMMON_ENTRY), STAGE_COUNT - 1);
              EXPECT_EQ(ComboText(h, IDC_SUMMON_ENTRY), "001 stage block 1");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_spShot->m_nSummonType, 2); EXPECT_EQ(c.m_spShot->m_nSummonPalette, 1); } },
        { "character summon from the common palette: its faction by number only", CMD_SUMMON_CHARA, EDIT_COMMON_ENTRY,
          nullptr,
          [](HWND h) {
              // The edit target of this row is the common palette, whose entries cannot refer to a
              // particular stage. The list of palettes therefore has one row, where a stage entry
              // has a second one to choose.
              EXPECT_EQ(ComboCount(h, IDC_SUMMON_PALETTE), 1);
              EXPECT_FALSE(Enabled(h, IDC_SUMMON_FACTION));
              Choose(h, IDC_SUMMON_TYPE, 2);
              EXPECT_TRUE(Enabled(h, IDC_SUMMON_FACTION));
              // The faction is limited to 8, which is what expect finds. The life time box,
              // cleared next, is stored in m_bRange.
              Type(h, IDC_SUMMON_FACTION, "9");
              Click(h, IDC_SUMMON_USE_LIFE);
              EXPECT_FALSE(Enabled(h, IDC_SUMMON_LIFE));
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_spShot->m_nFaction, 8); EXPECT_EQ(c.m_spShot->m_bRange, 0); } },
        { "item summon: an item of the palette chosen, its life time only when it has one", CMD_SUMMON_ITEM,
          EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // A new item summon already names the first item of the common palette and has a
              // life time of 100. The click on the box takes the life time away, and the palette
              // change must then replace the item's name as well.
              EXPECT_EQ(ComboText(h, IDC_SUMMON_ENTRY), "001 common item 1");
              EXPECT_TRUE(Enabled(h, IDC_SUMMON_LIFE));
              EXPECT_EQ(ItemText(h, IDC_SUMMON_LIFE), "100");
              Click(h, IDC_SUMMON_USE_LIFE);
              EXPECT_FALSE(Enabled(h, IDC_SUMMON_LIFE));
              Choose(h, IDC_SUMMON_PALETTE, 1);
              EXPECT_EQ(ComboText(h, IDC_SUMMON_ENTRY), "001 stage item 1");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) {
              // The cleared life time box is stored in m_bRange. The drive never touches
              // m_bNoScore and m_bFlipX, so their 1s are the defaults that a new item summon must
              // receive.
              EXPECT_EQ(c.m_spShot->m_bRange, 0);
              EXPECT_EQ(c.m_spShot->m_nSummonPalette, 1);
              EXPECT_EQ(c.m_spShot->m_bNoScore, 1);
              EXPECT_EQ(c.m_spShot->m_bFlipX, 1);
          } },
        { "flow operation: the ID only by ID", CMD_FLOW, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // The ID matters just for target row 2. The whole parameter list is compared
              // afterwards, as operation 5, target 2 and ID 3, so an extra or a missing parameter
              // would fail the row too.
              EXPECT_FALSE(Enabled(h, IDC_FLOWOP_ID));
              Choose(h, IDC_FLOWOP_TARGET, 2);
              EXPECT_TRUE(Enabled(h, IDC_FLOWOP_ID));
              Choose(h, IDC_FLOWOP_ID, 3);
              Choose(h, IDC_FLOWOP_OPERATION, 5);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(std::vector<int32_t>(c.m_vParam.begin(), c.m_vParam.end()), std::vector<int32_t>({ 5, 2, 3 })); } },
        { "stage clear: the number only by number, the map position only with the warp", CMD_STAGE_CLEAR, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // The stage number and the map position depend on two separate controls: the mode
              // enables the number, the warp box the coordinates. The typed 120 is above the limit
              // and is stored as 99.
              EXPECT_EQ(States(h, { IDC_CLEAR_STAGE, IDC_CLEAR_X, IDC_CLEAR_Y }), "000");
              Choose(h, IDC_CLEAR_MODE, 1);
              Click(h, IDC_CLEAR_WARP);
              EXPECT_EQ(States(h, { IDC_CLEAR_STAGE, IDC_CLEAR_X, IDC_CLEAR_Y }), "111");
              Type(h, IDC_CLEAR_STAGE, "120");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[1], 99); EXPECT_EQ(c.m_vParam[2], 1); } },
        { "message: the display time decides the pause, and so the parallel run", CMD_MESSAGE, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // A new message waits for a key: the pause is on and cannot be changed, and a time
              // has no meaning. The free position and the ID start disabled as well, until row 8
              // of the position and the ID box enable them.
              EXPECT_EQ(States(h, { IDC_MSG_X, IDC_MSG_Y, IDC_CMD_TIME, IDC_MSG_PAUSE, IDC_MSG_ID }), "00000");
              EXPECT_TRUE(Checked(h, IDC_MSG_PAUSE));
              Choose(h, IDC_MSG_POSITION, 8);
              EXPECT_EQ(States(h, { IDC_MSG_X, IDC_MSG_Y }), "11");
              // Duration row 2 shows the message for a given time, and there the user decides
              // about the pause. Row 1 then clears the pause box and locks it, while the follow
              // box stays available.
              Choose(h, IDC_MSG_DURATION, 2);
              EXPECT_EQ(States(h, { IDC_CMD_TIME, IDC_MSG_PAUSE, IDC_MSG_FOLLOW }), "111");
              Choose(h, IDC_MSG_DURATION, 1);
              EXPECT_FALSE(Checked(h, IDC_MSG_PAUSE));
              EXPECT_EQ(States(h, { IDC_CMD_TIME, IDC_MSG_PAUSE, IDC_MSG_FOLLOW }), "001");
              Type(h, IDC_MSG_TEXT, "こんにちは");
              Click(h, IDC_MSG_ERASE);
              // Erasing needs no text, position, duration or window; the ID box remains, as it can
              // say which message goes.
              EXPECT_EQ(States(h, { IDC_MSG_TEXT, IDC_MSG_POSITION, IDC_MSG_DURATION, IDC_MSG_WINDOW, IDC_MSG_USE_ID }), "00001");
              Click(h, IDC_MSG_USE_ID);
              EXPECT_TRUE(Enabled(h, IDC_MSG_ID));
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) {
              EXPECT_EQ(c.m_vParam[8], 0);
              // With the pause off the game does not wait for the message, so the command has to
              // be marked as running in parallel. The user never sets this flag here; it follows
              // from the pause.
              EXPECT_EQ(c.m_bParallel, 1);
              EXPECT_EQ(c.m_vParam[15], 1);
              EXPECT_EQ(c.m_vParam[12], 1);
              // The text typed before the erase box was clicked is kept, although its edit is
              // disabled when OK is pressed.
              EXPECT_EQ(c.m_strText, "こんにちは");
          } },
        { "warp: coordinates by setting type, mirrored only when relative", CMD_WARP, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // A new warp is given by direction. Type row 2 takes coordinates instead, so the
              // direction goes off and the target, the flip and the coordinate type come on.
              EXPECT_EQ(States(h, { IDC_MOVE_DIRECTION, IDC_MOVE_TARGET_X, IDC_MOVE_FLIP_X, IDC_WARP_COORD_TYPE }), "1000");
              Choose(h, IDC_WARP_TYPE, 2);
              EXPECT_EQ(States(h, { IDC_MOVE_DIRECTION, IDC_MOVE_TARGET_X, IDC_MOVE_FLIP_X, IDC_WARP_COORD_TYPE }), "0111");
              // The vertical flip is clicked while it is still available. The coordinate type
              // chosen next disables both flips, and expect wants m_bFlipY to be 0.
              Click(h, IDC_MOVE_FLIP_Y);
              Choose(h, IDC_WARP_COORD_TYPE, 1);
              EXPECT_EQ(States(h, { IDC_MOVE_FLIP_X, IDC_MOVE_FLIP_Y }), "00");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_spMove->m_nDirType, 2); EXPECT_EQ(c.m_spMove->m_bFlipY, 0); } },
        { "target: the search controls only for a search", CMD_TARGET, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // Row 3 searches for a target, which enables the faction and the box that leaves out
              // the command's own character. The ID and the faction also depend on their own
              // boxes: the first click enables the ID, the second makes a particular faction
              // pointless.
              EXPECT_EQ(States(h, { IDC_TARGET_RANGE, IDC_TARGET_FACTION, IDC_TARGET_NOT_SELF, IDC_TARGET_ID }), "0000");
              Choose(h, IDC_TARGET_WHO, 3);
              EXPECT_EQ(States(h, { IDC_TARGET_RANGE, IDC_TARGET_FACTION, IDC_TARGET_NOT_SELF, IDC_TARGET_ID }), "0110");
              Click(h, IDC_TARGET_USE_ID);
              Click(h, IDC_TARGET_ALL_FACTIONS);
              EXPECT_EQ(States(h, { IDC_TARGET_FACTION, IDC_TARGET_ID }), "01");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[0], 3); EXPECT_EQ(c.m_vParam[8], 1); EXPECT_EQ(c.m_vParam[4], 1); } },
        { "status operation: the left status decides the operand's range and percentage", CMD_STATUS, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // Both sides of a new operation start without a variable, so there is nothing to
              // rename. The bar box is disabled but still checked, and becomes available with
              // status row 1.
              EXPECT_EQ(States(h, { IDC_STOP_LEFT_RENAME, IDC_STOP_RIGHT_RENAME, IDC_STOP_BAR }), "000");
              EXPECT_TRUE(Checked(h, IDC_STOP_BAR));
              EXPECT_EQ(ComboText(h, IDC_STOP_LEFT_VAR), "1 キャラ変数-1");
              Choose(h, IDC_STOP_LEFT_STATUS, 1);
              EXPECT_EQ(States(h, { IDC_STOP_PERCENT, IDC_STOP_CALC, IDC_STOP_BAR, IDC_STOP_LEFT_VAR }), "0110");
              // The left status sets the range of the constant. For row 6 a typed 50 is held at 8,
              // and neither the percentage nor the calculation applies.
              Choose(h, IDC_STOP_LEFT_STATUS, 6);
              EXPECT_EQ(States(h, { IDC_STOP_PERCENT, IDC_STOP_CALC }), "00");
              Type(h, IDC_STOP_CONST, "50");
              EXPECT_EQ(ItemText(h, IDC_STOP_CONST), "8");
              // Another object has its own statuses, so the status list is refilled and the next
              // choice counts in the new list of five rows.
              Choose(h, IDC_STOP_LEFT_OBJECT, 2);
              EXPECT_EQ(ComboCount(h, IDC_STOP_LEFT_STATUS), 5);
              Choose(h, IDC_STOP_LEFT_STATUS, 0);           // 時間: the system's own range
              Type(h, IDC_STOP_CONST, "5000");
              EXPECT_EQ(ItemText(h, IDC_STOP_CONST), "999");
              // Row 1 makes the left side a variable: the object gives way to the scope and the
              // rename button. Row 3 does the same on the right side, which then needs no
              // constant.
              Choose(h, IDC_STOP_LEFT_KIND, 1);
              EXPECT_EQ(States(h, { IDC_STOP_LEFT_OBJECT, IDC_STOP_LEFT_SCOPE, IDC_STOP_LEFT_RENAME }), "011");
              Choose(h, IDC_STOP_RIGHT_KIND, 3);
              EXPECT_EQ(States(h, { IDC_STOP_CONST, IDC_STOP_RIGHT_SCOPE, IDC_STOP_RIGHT_VAR }), "011");
              Choose(h, IDC_STOP_OPERATION, 6);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) {
              EXPECT_EQ(c.m_vParam[0], 1);
              EXPECT_EQ(c.m_vParam[5], 6);
              EXPECT_EQ(c.m_vParam[6], 3);
              // The constant typed earlier stays in its slot although the right side has become a
              // variable.
              EXPECT_EQ(c.m_vParam[7], 999);
          } },
        { "status operation: an existing operation on variables shows their names", CMD_STATUS, EDIT_STAGE_ENTRY,
          [](cEdCommand& c) {
              NameVariables(5, "flag", 12, "door");
              // The parameters are written by index below, so the list must first have the length
              // that the command table gives for this kind.
              c.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, CMD_STATUS).nParams);
              c.m_vParam[0] = 1;            // left: common variable 5
              c.m_vParam[2] = 5;
              c.m_vParam[6] = 3;            // right: stage variable 12
              c.m_vParam[10] = 1;
              c.m_vParam[11] = 12;
          },
          [](HWND h) {
              // Variable numbers are shown with three digits in front of the name. This checks
              // that an existing command finds its rows again, 5 on the left and 12 on the right.
              EXPECT_EQ(ComboText(h, IDC_STOP_LEFT_VAR), "005 flag");
              EXPECT_EQ(ComboText(h, IDC_STOP_RIGHT_VAR), "012 door");
              EXPECT_EQ(States(h, { IDC_STOP_LEFT_RENAME, IDC_STOP_RIGHT_RENAME, IDC_STOP_BAR, IDC_STOP_CALC }), "1100");
              // The right side turns from a variable into a status of the system. The left side is
              // not touched, so its variable 5 must survive OK.
              Choose(h, IDC_STOP_RIGHT_KIND, 2);
              Choose(h, IDC_STOP_RIGHT_OBJECT, 2);
              EXPECT_EQ(ComboCount(h, IDC_STOP_RIGHT_STATUS), 5);     // the system's statuses
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) {
              EXPECT_EQ(c.m_vParam[2], 5);
              EXPECT_EQ(c.m_vParam[6], 2);
              EXPECT_EQ(c.m_vParam[12], 2);
          } },
        { "status operation 2: a flag's values from its minimum", CMD_STATUS2, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // The list of values depends on the flag: the first one has a single value, flag 5
              // has ten.
              EXPECT_EQ(ComboCount(h, IDC_STOP2_VALUE), 1);
              Choose(h, IDC_STOP2_FLAG, 5);
              EXPECT_EQ(ComboCount(h, IDC_STOP2_VALUE), 10);
              EXPECT_EQ(ComboText(h, IDC_STOP2_VALUE), "しない");
              // The list starts at the flag's minimum, not at 0. Row 2 is stored as 3, so row 0 of
              // this flag stands for 1.
              Choose(h, IDC_STOP2_VALUE, 2);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[1], 5); EXPECT_EQ(c.m_vParam[2], 3); } },
        { "shot from the common palette: its item from no stage palette", CMD_SHOT, EDIT_COMMON_ENTRY, nullptr,
          [](HWND h) {
              // A common entry is offered no stage palette: two rows remain, none and common. The
              // shot from a stage entry further up could choose row 2.
              EXPECT_EQ(ComboCount(h, IDC_SHOT_ITEM_PALETTE), 2);
              EXPECT_EQ(ComboText(h, IDC_SHOT_ITEM_PALETTE), "なし");
              Choose(h, IDC_SHOT_ITEM_PALETTE, 1);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_spShot->m_nItemPalette, 1); } },
        { "item get from the common palette: no stage palette", CMD_GET_ITEM, EDIT_COMMON_ENTRY,
          nullptr,
          [](HWND h) {
              EXPECT_EQ(ComboCount(h, IDC_GETITEM_PALETTE), 1);
              EXPECT_EQ(ComboText(h, IDC_GETITEM_ITEM), "001 common item 1");
              Click(h, IDC_OK);
          },
          nullptr },
        { "graphic: the offset for characters and bitmaps, the picker not for bitmaps", CMD_GRAPHIC, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // The offset is limited to 19. Kind row 0 has no use for it, and row 4 keeps it but
              // has no sheet to pick from. Slot 1, the graphic number, is never typed here and
              // keeps its default of 1.
              EXPECT_EQ(States(h, { IDC_GRAPH_OFFSET, IDC_GRAPH_PICK }), "11");
              Type(h, IDC_GRAPH_OFFSET, "30");
              EXPECT_EQ(ItemText(h, IDC_GRAPH_OFFSET), "19");
              Choose(h, IDC_GRAPH_KIND, 0);
              EXPECT_EQ(States(h, { IDC_GRAPH_OFFSET, IDC_GRAPH_PICK }), "01");
              Choose(h, IDC_GRAPH_KIND, 4);
              EXPECT_EQ(States(h, { IDC_GRAPH_OFFSET, IDC_GRAPH_PICK }), "10");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[0], 4); EXPECT_EQ(c.m_vParam[1], 1); } },
        { "animation set: entry 0 is numbered 001", CMD_ANIME_SET, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // Animation sets are counted from 0 in the database but from 1 on the screen. Entry
              // 0 is a usable set here, unlike the palettes, where the list leaves it out.
              EXPECT_EQ(ComboText(h, IDC_ANIMESET_SET), "001 " + g_Database.m_vAnimeSet[0].m_strName);
              Click(h, IDC_CANCEL);
          },
          nullptr },
        { "effect: erasing shows nowhere", CMD_EFFECT, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // Row 0 of the list erases, so nothing remains to be placed, scaled or waited for,
              // and all four controls go off.
              EXPECT_EQ(States(h, { IDC_EFF_POSITION, IDC_EFF_X, IDC_EFF_SCALE, IDC_EFF_PAUSE }), "1011");
              Choose(h, IDC_EFF_EFFECT, 0);
              EXPECT_EQ(ComboText(h, IDC_EFF_EFFECT), "エフェクトの消去");
              EXPECT_EQ(States(h, { IDC_EFF_POSITION, IDC_EFF_X, IDC_EFF_SCALE, IDC_EFF_PAUSE }), "0000");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[0], 0); } },
        { "character effect: none, a run type and a loop", CMD_CHARA_EFFECT, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // Row 0 stands for no effect, yet the run type and the loop can still be set and are
              // stored with it: the parameters become 0, 2 and 1.
              Choose(h, IDC_CEFF_EFFECT, 0);
              EXPECT_EQ(ComboText(h, IDC_CEFF_EFFECT), "なし");
              EXPECT_EQ(ComboCount(h, IDC_EFF_RUN_TYPE), 3);
              Choose(h, IDC_EFF_RUN_TYPE, 2);
              EXPECT_EQ(ComboText(h, IDC_EFF_RUN_TYPE), "往復実行");
              Click(h, IDC_EFF_LOOP);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(std::vector<int32_t>(c.m_vParam.begin(), c.m_vParam.end()), std::vector<int32_t>({ 0, 2, 1 })); } },
        // Shown until the key the picture always holds the game; until the stage ends never; by
        // time as the box says, which also decides whether the command runs beside the next.
        { "picture: the display time decides the pause, the follow box and the time", CMD_PICTURE, EDIT_STAGE_ENTRY,
          nullptr,
          [](HWND h) {
              // The same three items are read after each choice of the duration, in the order
              // follow, time, pause, so the three strings can be compared directly: "000", "100"
              // and "111".
              const std::initializer_list<int> timed = { IDC_PIC_FOLLOW, IDC_CMD_TIME, IDC_EFF_PAUSE };
              EXPECT_EQ(States(h, timed), "000");
              EXPECT_TRUE(Checked(h, IDC_EFF_PAUSE));
              Choose(h, IDC_PIC_DURATION, 1);
              EXPECT_EQ(States(h, timed), "100");
              EXPECT_FALSE(Checked(h, IDC_EFF_PAUSE));
              Choose(h, IDC_PIC_DURATION, 2);
              EXPECT_EQ(States(h, timed), "111");
              EXPECT_FALSE(Enabled(h, IDC_PIC_ID));
              Click(h, IDC_PIC_USE_ID);
              EXPECT_TRUE(Enabled(h, IDC_PIC_ID));
              Type(h, IDC_CMD_TIME, "25");
              // Erasing shows nothing: only the ID that names what is erased stays.
              Choose(h, IDC_PIC_PICTURE, 0);
              EXPECT_EQ(ComboText(h, IDC_PIC_PICTURE), "ピクチャーの消去(ID非設定なら全消去)");
              EXPECT_EQ(States(h, { IDC_EFF_POSITION, IDC_EFF_X, IDC_EFF_DX, IDC_PIC_FRONT, IDC_PIC_FOLLOW, IDC_EFF_SCALE,
                                    IDC_PIC_DURATION, IDC_CMD_TIME, IDC_EFF_PAUSE, IDC_PIC_ID }), "0000000001");
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) {
              EXPECT_EQ(c.m_vParam[0], 0);
              // The duration and the time of 25 are stored as they were set, although erasing has
              // disabled their controls. The pause is 0, so the command runs in parallel.
              EXPECT_EQ(c.m_vParam[8], 2);
              EXPECT_EQ(c.m_vParam[9], 25);
              EXPECT_EQ(c.m_vParam[10], 0);
              EXPECT_EQ(c.m_vParam[12], 1);
              EXPECT_EQ(c.m_bParallel, 1);
          } },
        { "screen colour: back to normal needs no colour and no flash", CMD_SCREEN_COLOR, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              HWND hRed = GetDlgItem(h, IDC_COLOR_RED);
              // Setting a track bar's position by message does not notify its parent, so the
              // scroll message that a dragged thumb would send is sent by hand. The number beside
              // the bar changes in answer to it.
              SendMessageA(hRed, TBM_SETPOS, TRUE, 200);
              SendMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 200), (LPARAM)hRed);
              EXPECT_EQ(ItemText(h, IDC_COLOR_RED_VALUE), "200");
              Click(h, IDC_COLOR_FLASH);
              EXPECT_TRUE(Enabled(h, IDC_COLOR_FLASH_COUNT));
              // Going back to normal disables the colour and clears the flash, whose box was
              // checked just before. The red of 200 is not reset: expect still finds it in slot 0.
              Click(h, IDC_COLOR_RESTORE);
              EXPECT_EQ(States(h, { IDC_COLOR_RED, IDC_COLOR_RED_VALUE, IDC_COLOR_FLASH, IDC_COLOR_FLASH_COUNT }), "0000");
              EXPECT_FALSE(Checked(h, IDC_COLOR_FLASH));
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[0], 200); EXPECT_EQ(c.m_vParam[4], 1); EXPECT_EQ(c.m_vParam[6], 0); } },
        { "background: layers 1 to 8", CMD_BACKGROUND, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // The layer is held at 8 when 9 is typed.
              Type(h, IDC_BG_LAYER, "9");
              Choose(h, IDC_BG_ACTION, 2);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[0], 8); EXPECT_EQ(c.m_vParam[1], 2); } },
        { "music: row 0 stops the music and plays nothing", CMD_BGM, EDIT_STAGE_ENTRY, nullptr,
          [](HWND h) {
              // With row 0 chosen the play button has no file to play; the click must pass without
              // an error box and leave the dialog usable for the two clicks after it.
              Choose(h, IDC_BGM_MUSIC, 0);
              EXPECT_EQ(ComboText(h, IDC_BGM_MUSIC), "BGMの停止");
              Click(h, IDC_BGM_PLAY);
              Click(h, IDC_BGM_LOOP);
              Click(h, IDC_OK);
          },
          [](const cEdCommand& c) { EXPECT_EQ(c.m_vParam[0], 0); EXPECT_EQ(c.m_vParam[1], 1); } },
    };
    for (const RuleCase& test : cases) {
        SCOPED_TRACE(test.lpWhat);
        // Set before the dialog opens, because the dialog fills its palette lists according to it.
        g_nEditTarget = test.nTarget;
        cEdCommand command;
        command.m_nKind = (uint8_t)test.nKind;
        if (test.setup) test.setup(command);
        // A row without a setup opens as a new command and gets the defaults of its kind; a row
        // with one opens as an existing command, whose values must be shown unchanged.
        RunKindDialog(command, !test.setup, test.drive);
        if (test.expect) test.expect(command);
    }
}

// The "_" buttons rename the variable chosen beside them: the message dialog writes the common
// names to their file at once, the status operation leaves them to the list's next save; a stage
// variable's name is a change of the stage. The names stay when the command is cancelled.
TEST_F(CommandDialogRules, TheRenameButtonsRenameTheChosenVariable)
{
    struct RenameCase {
        const char* lpWhat;
        int         nKind;
        // The lists start at variable 1, so row 4 is variable 5 and row 11 is variable 12.
        DialogAction choose;        // makes the side a variable and chooses variable 5 (common) or 12 (stage)
        WORD        wVar, wRename;
        int         nScope;
        bool        bSaved;         // the common names' file is written
    } cases[] = {
        { "message, common", CMD_MESSAGE, [](HWND h) { Choose(h, IDC_MSG_COMMON_VAR, 4); }, IDC_MSG_COMMON_VAR,
          IDC_MSG_COMMON_RENAME, 0, true },
        { "message, stage", CMD_MESSAGE, [](HWND h) { Choose(h, IDC_MSG_STAGE_VAR, 11); }, IDC_MSG_STAGE_VAR,
          IDC_MSG_STAGE_RENAME, 1, false },
        { "status operation, left common", CMD_STATUS,
          [](HWND h) { Choose(h, IDC_STOP_LEFT_KIND, 1); Choose(h, IDC_STOP_LEFT_SCOPE, 0); Choose(h, IDC_STOP_LEFT_VAR, 4); },
          IDC_STOP_LEFT_VAR, IDC_STOP_LEFT_RENAME, 0, false },
        { "status operation, right stage", CMD_STATUS,
          [](HWND h) { Choose(h, IDC_STOP_RIGHT_KIND, 3); Choose(h, IDC_STOP_RIGHT_SCOPE, 1); Choose(h, IDC_STOP_RIGHT_VAR, 11); },
          IDC_STOP_RIGHT_VAR, IDC_STOP_RIGHT_RENAME, 1, false },
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        // Made anew inside the loop: the last check asks whether the names' file was written, and
        // a file left by the case before would answer for this one.
        TestFolder folder;
        MakeFolders("data");
        // The names and the changed flag are globals that the previous case has altered, so they
        // are set again before every dialog.
        NameVariables(5, "flag", 12, "door");
        StageEdit.m_bStageChanged = 0;
        cEdCommand command;
        NewCommand(command, c.nKind, [&](HWND h) {
            c.choose(h);
            // The name is asked for in a second modal dialog, so the click on the rename button
            // returns after the first callback has typed the name and closed it. The list must
            // then already show the new name, while the command's dialog is still open.
            RunWithModalAction([](HWND hInput) {
                Type(hInput, IDC_INPUT_EDIT, "lamp");
                Click(hInput, IDC_DLG_OK);
            }, [&] { Click(h, c.wRename); }, "変数名の入力");
            EXPECT_EQ(ComboText(h, c.wVar), c.nScope == 0 ? "005 lamp" : "012 lamp");
            Click(h, IDC_CANCEL);
        });
        // Both lists are checked in each case, so a rename that reaches the wrong one is noticed:
        // for a common variable the stage's 12 must still be "door", for a stage variable the
        // common 5 must still be "flag".
        EXPECT_EQ(GValInfo[5].m_strName, c.nScope == 0 ? "lamp" : "flag");
        EXPECT_EQ(Stage.m_vValInfo[12].m_strName, c.nScope == 1 ? "lamp" : "door");
        EXPECT_EQ(StageEdit.m_bStageChanged, c.nScope == 1);
        cVector<cEdValInfo> saved;
        // Whether the list can be loaded tells whether the file was written, so the result is
        // compared with bSaved directly.
        EXPECT_EQ(LoadValInfoList(saved, ProjectPaths[PATH_VAL_INFO]), c.bSaved);
        if (c.bSaved) {
            // Stops the test before the index below would go past the end of a list that is too
            // short.
            ASSERT_GT(saved.Count(), 5);
            EXPECT_EQ(saved[5].m_strName, "lamp");
        }
    }
}

// OK and cancel of "BGMの再生" stop the music, also music that another window started.
TEST_F(CommandDialogRules, OkAndCancelOfTheMusicDialogStopTheMusic)
{
    TestFolder folder;
    CreateDirectoryA("bgm", nullptr);
    SmfBuilder song(0, 96);
    song.Track().Ev(0, { 0x90, 60, 100 }).End(96);
    ASSERT_TRUE(song.SaveTo("bgm\\Song.mid"));
    _putenv("VORNELDA_BOX_ANSWER=yes");         // without Vox.dll beside the tests a box says so; MIDI plays
    g_BgmManager.Init(1, "bgm\\Free.ogg", "bgm\\Free.mid", 1);
    for (int button : { IDC_OK, IDC_CANCEL }) {
        SCOPED_TRACE(button);
        // Started outside the dialog, so the dialog has not played this music itself. It is
        // started again for the second button because the first one has stopped it.
        ASSERT_TRUE(PreviewMusicFile(nullptr, "bgm\\Song.mid"));
        const cMidiStream* lpSong = g_BgmManager.GetMidiPlayer().GetStream(0);
        ASSERT_NE(lpSong, nullptr);
        // Without this check the stopped state at the end would prove nothing, as a song that
        // never started would pass as well.
        ASSERT_EQ(lpSong->GetState(), MIDI_PLAYING);
        cEdCommand command;
        command.m_nKind = CMD_BGM;
        RunKindDialog(command, true, [button](HWND h) { Click(h, button); });
        EXPECT_EQ(lpSong->GetState(), MIDI_STOPPED);
    }
    // The music is released while the test folder with the song still exists, since the folder
    // object lives until the end of the function. The environment variable belongs to the whole
    // process and is emptied so that later tests see their boxes.
    g_BgmManager.Release();
    _putenv("VORNELDA_BOX_ANSWER=");
}

// "一覧" beside a graphic number opens the picker on the command's sheet: the cell clicked shows in
// the number and OK stores it. Both dialogs number the button 1446 and the edit 1036.
TEST_F(CommandDialogRules, TheListButtonPutsThePickedCellIntoTheGraphicNumber)
{
    // The two kinds keep the graphic number in different places, one in a parameter slot and the
    // other in the shot's record, so each case brings its own way to read it.
    const struct {
        int nKind;
        std::function<int(const cEdCommand&)> stored;
    } cases[] = {
        { CMD_GRAPHIC, [](const cEdCommand& c) { return (int)c.m_vParam[1]; } },
        { CMD_SHOT, [](const cEdCommand& c) { return (int)c.m_spShot->m_nGraphicNo; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        cEdCommand command;
        NewCommand(command, c.nKind, [](HWND h) {
            // The picker's title "グラフィック" begins "グラフィックの変更" too: the dialog is
            // retitled so that only the picker answers to it.
            SetWindowTextA(h, "command");
            // The button press alone picks the cell and ends the picker; no OK follows in it. The
            // number is first checked in the edit and then, after the dialog's own OK, in the
            // command.
            RunWithModalAction([](HWND hPicker) { SendMessageA(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 70)); },
                               [&] { Click(h, IDC_GRAPH_PICK); }, "グラフィック");
            EXPECT_EQ(ItemText(h, IDC_GRAPH_NUMBER), "17");
            Click(h, IDC_OK);
        });
        EXPECT_EQ(c.stored(command), 17);
    }
}

} // namespace
