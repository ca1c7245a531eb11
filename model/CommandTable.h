// The command sets and the status tables that commands and conditions store indexes into:
// the 37 character commands, the 22 item effects, the character and system statuses and the
// character and system flags. Row order is stored data; every lookup by a stored index goes
// through a checked accessor that answers the empty row 0 for an unknown index.
#pragma once
#include "model/ChoiceList.h"

enum CommandKind {
    CMD_NONE, CMD_WAIT, CMD_MOVE_STRAIGHT, CMD_MOVE_GROUND, CMD_MOVE_CIRCLE, CMD_MOVE_CHARGE,
    CMD_MOVE_HOMING, CMD_MOVE_AVOID, CMD_MOVE_STOP, CMD_TURN, CMD_JUMP, CMD_SHOT, CMD_SWORD,
    CMD_SUMMON_BLOCK, CMD_SUMMON_CHARA, CMD_SUMMON_ITEM, CMD_FLOW, CMD_STAGE_CLEAR, CMD_GAME_WAIT,
    CMD_MESSAGE, CMD_WARP, CMD_TARGET, CMD_STATUS, CMD_STATUS2, CMD_GET_ITEM, CMD_GRAPHIC,
    CMD_ANIME_SET, CMD_ANIME, CMD_EFFECT, CMD_CHARA_EFFECT, CMD_SCR_EFFECT, CMD_PICTURE,
    CMD_SCREEN_COLOR, CMD_BACKGROUND, CMD_SOUND, CMD_BGM, CMD_CODE,
    COMMAND_KIND_COUNT
};

// Item effects: row 1 is the item's own flow change; row k >= 2 is character kind k + 15.
enum ItemCommandKind {
    ITEM_CMD_NONE, ITEM_CMD_CHANGE_FLOW,
    ITEM_CMD_FIRST_SHARED,                                  // ステージクリア
    ITEM_COMMAND_KIND_COUNT = 22
};
const int ITEM_CMD_KIND_OFFSET = CMD_STAGE_CLEAR - ITEM_CMD_FIRST_SHARED;   // 15

enum CommandSet { COMMAND_SET_CHARA, COMMAND_SET_ITEM, COMMAND_SET_COUNT };

// The parameter record a command of the kind owns.
enum CommandRecord { CMD_RECORD_NONE, CMD_RECORD_MOVE, CMD_RECORD_SHOT };

struct cCommandRow {
    const char* lpName;
    int         nParams;            // length of the command's parameter list
    int         nRecord;            // CommandRecord
};

struct cStatusRow {
    const char* lpName;
    int         nMin, nMax;         // bounds of the status value
    int         nEditMin, nEditMax; // bounds of the operand the dialogs accept
    int         nReserved;
    int         bPercentInCond;     // "％で指定" offered by the condition dialog
    int         bPercentInOp;       // "％で指定" offered by the status command
};

// A flag of a character (or of the system): its value is min + the index of its choice.
struct cFlagRow {
    const char*       lpName;
    int               nMin, nMax;
    const ChoiceList* lpChoices;
    int               nDefault;
};

const int CHARA_STATUS_COUNT  = 15;
const int SYSTEM_STATUS_COUNT = 5;
const int CHARA_FLAG_COUNT    = 7;
const int SYSTEM_FLAG_COUNT   = 2;     // the horizontal and vertical scroll modes

extern const cCommandRow CommandTable[COMMAND_KIND_COUNT];
extern const cCommandRow ItemCommandTable[ITEM_COMMAND_KIND_COUNT];
extern const cStatusRow  CharaStatusTable[CHARA_STATUS_COUNT];
extern const cStatusRow  SystemStatusTable[SYSTEM_STATUS_COUNT];
extern const cFlagRow    CharaFlagTable[CHARA_FLAG_COUNT];
extern const cFlagRow    SystemFlagTable[SYSTEM_FLAG_COUNT];

// Checked accessors: an index outside the table gives the empty row (no name, no parameters).
const cCommandRow& GetCommandRow(int nSet, int nKind);
const cStatusRow&  GetStatusRow(bool bSystem, int nRow);
const cFlagRow&    GetFlagRow(bool bSystem, int nRow);
int  GetCommandKindCount(int nSet);
int  GetStatusRowCount(bool bSystem);
int  GetFlagRowCount(bool bSystem);
// The character kind an item effect shares its parameters and behaviour with (0 for rows 0, 1).
int  ItemKindToCharaKind(int nItemKind);
