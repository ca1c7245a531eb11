// Builders of palette entries as the editor's sheets make them: blocks, characters and items,
// their flows (a trigger or key conditions and commands) and the commands of both command sets
// with their parameters named. The sample's palette and the tour project's are written with them;
// the animations, sounds and effects they name are the sample database's.
#pragma once
#include "model/CommandTable.h"
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include <initializer_list>

// Forces of the characters: the player's, the enemies', and one that touches the hero without
// hurting or being hurt.
enum { FORCE_PLAYER = 0, FORCE_ENEMY = 1, FORCE_NEUTRAL = 2 };
// Move directions of the movement records.
enum { DIR_FORWARD = 0, DIR_LEFT = 2, DIR_RIGHT = 3, DIR_UP = 6, DIR_DOWN = 7 };
// Flow triggers, in the editor's order.
enum FlowTrigger {
    TRIGGER_ALWAYS, TRIGGER_DAMAGE, TRIGGER_IMPACT, TRIGGER_DEATH, TRIGGER_CHARA_HIT, TRIGGER_BLOCK_CHARA_HIT,
    TRIGGER_ON_BLOCK_CHARA, TRIGGER_SHOT_HIT, TRIGGER_ITEM_HIT, TRIGGER_BLOCK_HIT, TRIGGER_SIDE_BLOCK,
    TRIGGER_LEFT_BLOCK, TRIGGER_RIGHT_BLOCK, TRIGGER_VERTICAL_BLOCK, TRIGGER_CEILING, TRIGGER_LANDING,
    TRIGGER_RIDDEN_BY_PLAYER, TRIGGER_RIDDEN, TRIGGER_STAGE_START, TRIGGER_NONE,
    FLOW_TRIGGER_COUNT
};
// Item effects of the item command set.
const int ITEM_CMD_STAGE_CLEAR = 2, ITEM_CMD_WARP = 5, ITEM_CMD_STATUS = 7;
// Status operation parameters: left kind, variable scope, index, owner, status, operation,
// source type, constant.
enum { OWNER_SELF = 0, OWNER_TARGET = 1, OWNER_SYSTEM = 2 };
enum { STATUS_HP = 1, SYSTEM_SCORE = 3, SYSTEM_LIVES = 4 };
enum { OP_SET = 0, OP_ADD = 1, OP_SUBTRACT = 2 };
enum { VARIABLE_COMMON = 0, VARIABLE_STAGE = 1 };
// Flow operations and their targets.
enum { FLOW_OP_START = 0, FLOW_OP_STOP_FOR_GOOD = 5, FLOW_THIS = 0, FLOW_BY_ID = 2 };
// Where a message, an effect or a picture stands, and how long it stays.
enum { MSG_SCREEN_CENTRE = 0, MSG_ABOVE_SELF = 1 };
enum { POSITION_SCREEN_CENTRE = 0, POSITION_SCREEN = 3 };
enum { SHOW_UNTIL_KEY = 0, SHOW_UNTIL_END = 1, SHOW_BY_TIME = 2 };
// The three ways a stage clear goes on.
enum { CLEAR_NEXT_AREA = 0, CLEAR_AREA_NUMBER = 1, CLEAR_WORLD = 2 };

// Comparisons of the conditions.
enum { CMP_EQUAL = 0, CMP_AT_LEAST = 2 };

cEdBlock Block(const char* name, int graphic, int type = 1, int action = 0, int actionX = 0, bool front = false);

// A key held for any time.
cEdKeyCond Key(KeyIndex key);
cEdFlow Flow(int trigger, std::initializer_list<cEdCommand> commands);
cEdFlow KeyFlow(KeyIndex key, bool holdRepeat, std::initializer_list<cEdCommand> commands);

// A character command of the kind, stored with its time (tenths of a second) and parameters.
cEdCommand Command(int kind, int time, std::initializer_list<int32_t> params = {});
// The command runs beside the next one instead of before it.
cEdCommand Parallel(cEdCommand c);
// Straight movement in a direction at a speed (tenths of a pixel per frame) for a time.
cEdCommand Move(int direction, int speed, int time);
// Walking that turns back at walls and at the edges of ledges.
cEdCommand Patrol(int speed, int time);
// Chasing the target (the player) while flying.
cEdCommand Homing(int speed, int time);
// A jump up to maxHbl half blocks; with adjustable, held keys jump higher (the player only).
cEdCommand Jump(int maxHbl, int minHbl, bool adjustable);
// Shots straight ahead (a spread of count shots angle degrees apart when angle is not 0).
cEdCommand Shot(int graphic, int speed, int rangeHbl, int power, int time, int sound, int count = 1, int angle = 0);
// A swing of the sword type 0 in front of the user.
cEdCommand Sword(int power, int time);
// One block, character or item (kind CMD_SUMMON_*) of the common palette's entry, summoned in
// front of the user, scoring nothing when defeated.
cEdCommand Summon(int kind, int entry);
// This flow stops for good: what it did happens once.
cEdCommand StopThisFlow();
// A message window with its text: at a place, held until button 1, for a time (tenths of a
// second) or to the stage's end; pausing holds the game meanwhile.
cEdCommand Message(const char* text, int place, int offsetY, int showing, int time, bool pausing);
// A picture of the database at screen cell (cellX, cellY) and pixels (x, y), held until button 1,
// for a time (tenths of a second) or to the stage's end; pausing holds the game meanwhile.
cEdCommand Picture(int picture, int cellX, int cellY, int x, int y, int showing, int time, bool pausing);
// A status operation on a common (or stage) variable: variable op value.
cEdCommand SetVariable(int scope, int index, int op, int value);
// A stage clear going on as CLEAR_*; area is the number of CLEAR_AREA_NUMBER.
cEdCommand StageClear(int how, int area = 1);

// The condition that a stage variable compares with the value as CMP_* says.
cEdCondition StageVariableIs(int variable, int compare, int value);

cEdChara Chara(const char* name, int graphic, int force, int hp, int animeSet);
// An enemy: hurts the player on contact and bursts when defeated.
cEdChara Enemy(const char* name, int graphic, int hp, int score, int animeSet);
// A still thing made of a block picture that never falls, turns or takes damage.
cEdChara Fixture(const char* name, int blockGraphic, int force);

// An item effect: one command of the item-effect set.
cEdCommand ItemEffect(int kind, std::initializer_list<int32_t> params);
cEdCommand AddToSystem(int status, int amount);
cEdCommand AddToCommonVariable(int index, int amount);
cEdItem Item(const char* name, int graphic, int sound, std::initializer_list<cEdCommand> effects);
