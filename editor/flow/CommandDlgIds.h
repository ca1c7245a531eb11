// Resource ids of the command dialogs that the picker opens: the template of each kind and the
// dialogs' controls. Control ids are unique within a dialog only.
#pragma once
#include "editor/flow/FlowIds.h"

// Dialog templates, by command kind.
#define IDD_CMD_WAIT            207
#define IDD_CMD_LINE_MOVE       208
#define IDD_CMD_GROUND_TURN     259
#define IDD_CMD_CIRCLE_MOVE     260
#define IDD_CMD_RUSH_MOVE       261
#define IDD_CMD_HOMING_MOVE     214
#define IDD_CMD_AVOID_MOVE      262
#define IDD_CMD_DISABLE_MOVE    273
#define IDD_CMD_TURN            263
#define IDD_CMD_JUMP            243
#define IDD_CMD_SHOT            209
#define IDD_CMD_SWORD           224
#define IDD_CMD_SUMMON_BLOCK    258
#define IDD_CMD_SUMMON_CHARA    256
#define IDD_CMD_SUMMON_ITEM     257
#define IDD_CMD_FLOW_OP         225
#define IDD_CMD_STAGE_CLEAR     245
#define IDD_CMD_GAME_WAIT       244
#define IDD_CMD_MESSAGE         239
#define IDD_CMD_WARP            264
#define IDD_CMD_SET_TARGET      265
#define IDD_CMD_STATUS_OP       215
#define IDD_CMD_STATUS_OP2      266
#define IDD_CMD_GET_ITEM        268
#define IDD_CMD_GRAPHIC         232
#define IDD_CMD_ANIME_SET       230
#define IDD_CMD_RUN_ANIME       227
#define IDD_CMD_EFFECT          234
#define IDD_CMD_CHARA_EFFECT    213
#define IDD_CMD_SCR_EFFECT      231
#define IDD_CMD_PICTURE         233
#define IDD_CMD_SCREEN_COLOR    238
#define IDD_CMD_BACKGROUND      240
#define IDD_CMD_SOUND           228
#define IDD_CMD_BGM             229
