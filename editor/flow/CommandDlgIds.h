// Resource ids of the parameter dialogs of the command kinds and of the item-effect command
// palette, shared by CommandDlgs.rc and the code. Control ids are unique within a dialog only:
// the same number names different controls in different dialogs.
#pragma once
#include "editor/flow/FlowIds.h"

// Dialog templates, by command kind.
#define IDD_CMD_WAIT            207
// Templates share one set of numbers across the module, unlike control ids, so a new dialog needs
// a number no other template has. The ids stay plain defines because the resource compiler reads
// them through its preprocessor and does not see C++ constants.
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
#define IDD_ITEM_CMD_PALETTE    216
#define IDD_CMD_CHANGE_FLOW     217

// OK and cancel (IDC_OK, IDC_CANCEL) and the timing block are FlowIds.h's.

// The animation and sound run with the command.
#define IDC_CMD_ANIME           1263
// cActionCmdDlg plays the selected sound when a selection change arrives with this id.
// IDC_MOVE_DIST_UNIT is 1131 too, so a dialog on that base cannot also hold the distance unit: its
// change would be taken for a new sound.
#define IDC_CMD_SOUND           1131
// BindAnimeSound binds this box only when called with true; a dialog whose template lacks the box
// passes false.
#define IDC_CMD_MUTE            1435

// Movement dialogs: time, speed and distance.
#define IDC_MOVE_SET_TYPE       1126
#define IDC_MOVE_SPEED          1118
// An id ending in _SPIN goes into the same Bind call as the edit it belongs to, as BindTiming does
// with IDC_CMD_TIME and IDC_CMD_TIME_SPIN.
#define IDC_MOVE_SPEED_SPIN     1119
#define IDC_MOVE_SPEED_CLONE    1120
#define IDC_MOVE_SPEED_CLONE_SPIN 1121
#define IDC_MOVE_DIST           1122
#define IDC_MOVE_DIST_SPIN      1123
// The numbers right after IDC_MOVE_DIST_SPIN are in use among the movement ids: 1124 and 1125 by
// IDC_CIRCLE_END and its spin, 1126 by IDC_MOVE_SET_TYPE, 1127 by IDC_LINE_DIR_TYPE. The clone
// pair therefore cannot simply continue from 1123.
#define IDC_MOVE_DIST_CLONE     11240
#define IDC_MOVE_DIST_CLONE_SPIN 11270
#define IDC_MOVE_DIST_UNIT      1131
#define IDC_MOVE_RATIO          1440
#define IDC_MOVE_RATIO_NOTE     1441
// Inertia and the animation instead of the movement's.
#define IDC_MOVE_INERTIA        1143
#define IDC_MOVE_MAX_SPEED      1139
#define IDC_MOVE_MAX_SPEED_SPIN 1140
#define IDC_MOVE_TURN_RATE      1141
#define IDC_MOVE_TURN_RATE_SPIN 1142
#define IDC_MOVE_NO_ANIME       1400
// Target rows, angle and boxes.
#define IDC_MOVE_TARGET_X       1135
#define IDC_MOVE_TARGET_X_SPIN  1136
#define IDC_MOVE_TARGET_XDOT    1137
#define IDC_MOVE_TARGET_XDOT_SPIN 1138
#define IDC_MOVE_FLIP_X         1144
// The Y row repeats the order of the X row 253 higher: 1135 becomes 1388 and 1138 becomes 1391.
// The flip boxes do not follow this; they are 1144 and 1145.
#define IDC_MOVE_TARGET_Y       1388
#define IDC_MOVE_TARGET_Y_SPIN  1389
#define IDC_MOVE_TARGET_YDOT    1390
#define IDC_MOVE_TARGET_YDOT_SPIN 1391
#define IDC_MOVE_FLIP_Y         1145
#define IDC_MOVE_ANGLE          1130
#define IDC_MOVE_ANGLE_SPIN     1132
#define IDC_MOVE_ANGLE_CLONE    1133
#define IDC_MOVE_ANGLE_CLONE_SPIN 1134
#define IDC_MOVE_MIRROR_ANGLE   1150
#define IDC_MOVE_NO_MOVE_X      1146
#define IDC_MOVE_NO_MOVE_Y      1148
#define IDC_MOVE_KEEP_DIR       1399
#define IDC_MOVE_NO_SHAKE       1147
#define IDC_MOVE_DIRECTION      1128
// The line move's direction group.
#define IDC_LINE_DIR_TYPE       1127
#define IDC_LINE_REVERSE        1398
#define IDC_LINE_TARGET_TYPE    1129
#define IDC_LINE_USE_X          1397
#define IDC_LINE_USE_Y          1149
#define IDC_LINE_UNTIL_TARGET   1146
// IDC_MOVE_NO_MOVE_X is 1146, the number of IDC_LINE_UNTIL_TARGET, so a dialog holding that box
// needs this separate id. With two controls of one number, a lookup by id finds only the first.
#define IDC_LINE_NO_MOVE_X      1396
// The circle move.
#define IDC_CIRCLE_START        1382
#define IDC_CIRCLE_START_SPIN   1383
#define IDC_CIRCLE_START_CLONE  1384
#define IDC_CIRCLE_START_CLONE_SPIN 1385
#define IDC_CIRCLE_END          1124
#define IDC_CIRCLE_END_SPIN     1125
#define IDC_CIRCLE_END_CLONE    11241
#define IDC_CIRCLE_END_CLONE_SPIN 11271
#define IDC_CIRCLE_RADIUS       1183
#define IDC_CIRCLE_RADIUS_SPIN  1184
#define IDC_CIRCLE_RADIUS_CLONE 1386
#define IDC_CIRCLE_RADIUS_CLONE_SPIN 1387
#define IDC_CIRCLE_ROTATION     1264
// The homing move.
#define IDC_HOMING_ERROR        1169
#define IDC_HOMING_ERROR_SPIN   1170
#define IDC_HOMING_ERROR_CLONE  1171
#define IDC_HOMING_ERROR_CLONE_SPIN 1172

// Direction change and jump.
#define IDC_TURN_DIR            1127
#define IDC_JUMP_TYPE           1178
// Heights come before speeds in the numbering: 1305 and 1307 are the maximum and minimum height,
// 1309 and 1311 the maximum and minimum speed. Go by name here, not by counting on from the first
// id.
#define IDC_JUMP_MAX_SPEED      1309
#define IDC_JUMP_MAX_SPEED_SPIN 1310
#define IDC_JUMP_MAX_HEIGHT     1305
#define IDC_JUMP_MAX_HEIGHT_SPIN 1306
#define IDC_JUMP_MIN_SPEED      1311
#define IDC_JUMP_MIN_SPEED_SPIN 1312
#define IDC_JUMP_MIN_HEIGHT     1307
#define IDC_JUMP_MIN_HEIGHT_SPIN 1308

// Shot, sword and summons: firing.
#define IDC_SHOT_COUNT          1069
#define IDC_SHOT_COUNT_SPIN     1071
#define IDC_SHOT_FORMATION      12641
#define IDC_SHOT_FORM_PARAM1    1041    // .. 1043, their labels 1151 .. 1153
#define IDC_SHOT_FORM_PARAM2    1042
#define IDC_SHOT_FORM_PARAM3    1043
// The spins are 1051, 1052 and 1056, although the edits are consecutive. Adding 2 to the first
// spin gives 1053, which is IDC_SHOT_FLIP_X, so the third spin must be named and not computed.
#define IDC_SHOT_FORM_PARAM1_SPIN 1051
#define IDC_SHOT_FORM_PARAM2_SPIN 1052
#define IDC_SHOT_FORM_PARAM3_SPIN 1056
#define IDC_SHOT_FORM_LABEL1    1151
#define IDC_SHOT_FORM_LABEL2    1152
#define IDC_SHOT_FORM_LABEL3    1153
// The direction and angle controls have the movement group's numbers: 1128 for the direction, 1130
// and 1132 for the angle, 1133 and 1134 for its clone.
#define IDC_SHOT_DIRECTION      1128
#define IDC_SHOT_AIM            1063
#define IDC_SHOT_ANGLE          1130
#define IDC_SHOT_ANGLE_SPIN     1132
#define IDC_SHOT_ANGLE_CLONE    1133
#define IDC_SHOT_ANGLE_CLONE_SPIN 1134
#define IDC_SHOT_MIRROR         1158
#define IDC_SHOT_SPREAD         11135
#define IDC_SHOT_SPREAD_SPIN    11136
#define IDC_SHOT_ANGLE_POS      1062
#define IDC_SHOT_CLONES         1259
#define IDC_SHOT_CLONES_SPIN    1260
// The offsets are not one run. Between the X edit and its spin, 1041 to 1044 are parameter edits,
// and the Y clone's spin is 1054 because 1051 to 1053 are other controls of the shot.
#define IDC_SHOT_OFFSET_X       1040
#define IDC_SHOT_OFFSET_X_SPIN  1045
#define IDC_SHOT_OFFSET_X_CLONE 1046
#define IDC_SHOT_OFFSET_X_CLONE_SPIN 1047
#define IDC_SHOT_OFFSET_Y       1048
#define IDC_SHOT_OFFSET_Y_SPIN  1049
#define IDC_SHOT_OFFSET_Y_CLONE 1050
#define IDC_SHOT_OFFSET_Y_CLONE_SPIN 1054
#define IDC_SHOT_FLIP_X         1053
#define IDC_SHOT_FLIP_Y         1055
// Display.
#define IDC_SHOT_GRAPHIC        1036
#define IDC_SHOT_GRAPHIC_SPIN   1037
#define IDC_SHOT_GRAPHIC_PICK   1446
#define IDC_SHOT_PREVIEW        1070
#define IDC_SHOT_Z              1256
#define IDC_SHOT_Z_SPIN         1257
#define IDC_SHOT_TRANSPARENT    1147
// Performance.
#define IDC_SHOT_SAME_FACTION   1148
#define IDC_SHOT_FACTION        1261
#define IDC_SHOT_FACTION_SPIN   1262
#define IDC_SHOT_SIZE           1266
#define IDC_SHOT_MOVE_TYPE      1265
#define IDC_SHOT_MOVE_PARAM1    1044    // 1058, 1060; their labels 1154 .. 1156
#define IDC_SHOT_MOVE_PARAM2    1058
#define IDC_SHOT_MOVE_PARAM3    1060
// Each of these spins is its edit's number plus 10000: 1044 gives 11044, 1058 gives 11058, 1060
// gives 11060. The formation spins above do not follow that rule.
#define IDC_SHOT_MOVE_PARAM1_SPIN 11044
#define IDC_SHOT_MOVE_PARAM2_SPIN 11058
#define IDC_SHOT_MOVE_PARAM3_SPIN 11060
// The labels are consecutive but their edits are 1044, 1058 and 1060, so a loop over the three
// parameters needs a table of edit ids, not an offset from the first.
#define IDC_SHOT_MOVE_LABEL1    1154
#define IDC_SHOT_MOVE_LABEL2    1155
#define IDC_SHOT_MOVE_LABEL3    1156
#define IDC_SHOT_SCROLL_SYNC    1064
#define IDC_SHOT_SPEED          1118
#define IDC_SHOT_SPEED_SPIN     1119
#define IDC_SHOT_SPEED_CLONE    1120
#define IDC_SHOT_SPEED_CLONE_SPIN 1121
#define IDC_SHOT_USE_ACCEL      1177
// 1128 and 1130 in this stretch are the shot's direction and angle, so the acceleration skips
// them: edit 1126, spin 1127, clone 1129, clone spin 11130.
#define IDC_SHOT_ACCEL          1126
#define IDC_SHOT_ACCEL_SPIN     1127
#define IDC_SHOT_ACCEL_CLONE    1129
#define IDC_SHOT_ACCEL_CLONE_SPIN 11130
#define IDC_SHOT_USE_RANGE      1176
#define IDC_SHOT_RANGE          1122
#define IDC_SHOT_RANGE_SPIN     1123
#define IDC_SHOT_RANGE_CLONE    11240
#define IDC_SHOT_RANGE_CLONE_SPIN 11270
#define IDC_SHOT_KEEP_AT_END    1157
#define IDC_SHOT_USE_LIFE       1393
#define IDC_SHOT_LIFE           1394
#define IDC_SHOT_LIFE_SPIN      1395
// One above the range's clone pair, 11240 and 11270, so range and life can stand in one dialog.
// The distance and the circle's end use the same two pairs in the movement dialogs.
#define IDC_SHOT_LIFE_CLONE     11241
#define IDC_SHOT_LIFE_CLONE_SPIN 11271
#define IDC_SHOT_PIERCE_BLOCK   1149
#define IDC_SHOT_PIERCE_CHARA   1150
#define IDC_SHOT_VANISH         1146
#define IDC_SHOT_VANISH_VALUE   1124
#define IDC_SHOT_VANISH_VALUE_SPIN 1125
#define IDC_SHOT_POWER          1065
#define IDC_SHOT_POWER_SPIN     1066
#define IDC_SHOT_IMPACT         1067
#define IDC_SHOT_IMPACT_SPIN    1068
#define IDC_SHOT_EFFECT         1230
#define IDC_SHOT_ITEM_PALETTE   1270
#define IDC_SHOT_ITEM           12640
#define IDC_SWORD_TYPE          1221
// Summons.
#define IDC_SUMMON_PALETTE      1379
#define IDC_SUMMON_ENTRY        1385
#define IDC_SUMMON_TYPE         1129    // block summon; the character summon's faction mode
#define IDC_SUMMON_FAIL_PLAYER  1054
#define IDC_SUMMON_FAIL_ENEMY   1057
// 1393 to 1395 are the shot's life box, edit and spin as well, but the summon names include no
// clone pair. In the target group the same three numbers are unrelated choices.
#define IDC_SUMMON_USE_LIFE     1393
#define IDC_SUMMON_LIFE         1394
#define IDC_SUMMON_LIFE_SPIN    1395
#define IDC_SUMMON_FACTION      1261
#define IDC_SUMMON_FACTION_SPIN 1262
#define IDC_SUMMON_REVERSE      1382
#define IDC_SUMMON_NO_SCORE     1381

// Flow operation and the item's flow change.
#define IDC_FLOWOP_OPERATION    1178
#define IDC_FLOWOP_TARGET       11175
// cChangeFlowCmdDlg binds the operation to Param(0) and this choice to Param(1). It disables this
// one while the operation is adding, and the edit button below while it is deleting.
#define IDC_FLOWOP_ID           1096
#define IDC_CHANGE_FLOW_EDIT    1179
#define IDC_CHANGE_FLOW_PICTURE 1075
// The item-effect command palette: the page area; its buttons are the picker's.
#define IDC_PICK_PAGE           1006

// Stage clear, game wait and message.
#define IDC_CLEAR_MODE          1313
#define IDC_CLEAR_STAGE         1314
#define IDC_CLEAR_STAGE_SPIN    1315
#define IDC_CLEAR_WARP          1437
#define IDC_CLEAR_X             1316
#define IDC_CLEAR_X_SPIN        1317
#define IDC_CLEAR_Y             1318
#define IDC_CLEAR_Y_SPIN        1319
#define IDC_MSG_TEXT            1002
#define IDC_MSG_POSITION        1232
#define IDC_MSG_X               1206
#define IDC_MSG_X_SPIN          1207
#define IDC_MSG_Y               1210
#define IDC_MSG_Y_SPIN          1211
#define IDC_MSG_DX              1040
#define IDC_MSG_DX_SPIN         1045
#define IDC_MSG_DY              1048
#define IDC_MSG_DY_SPIN         1049
#define IDC_MSG_KEEP_INSIDE     1234
#define IDC_MSG_DURATION        1233
#define IDC_MSG_PAUSE           1231
#define IDC_MSG_SHOW_VARS       1235
#define IDC_MSG_FOLLOW          1456
#define IDC_MSG_AUTO_UPDATE     1236
#define IDC_MSG_USE_ID          1457
#define IDC_MSG_ID              1458
#define IDC_MSG_ID_SPIN         1459
#define IDC_MSG_WINDOW          1238
#define IDC_MSG_ERASE           1237
// BindTiming ties the time clone's edit to m_nTimeClone with a range of -500 to 500. A dialog that
// uses this number for its interval has to bind its timing controls itself instead of calling it.
#define IDC_MSG_INTERVAL        1115    // the time clone's id in other dialogs
#define IDC_MSG_INTERVAL_SPIN   1116
#define IDC_MSG_COMMON_VAR      1046
#define IDC_MSG_COMMON_RENAME   1378
#define IDC_MSG_STAGE_VAR       1050
#define IDC_MSG_STAGE_RENAME    1051

// Warp and target.
#define IDC_WARP_TYPE           1127
#define IDC_WARP_COORD_TYPE     1129
#define IDC_TARGET_WHO          1390
#define IDC_TARGET_FACTION      1261
#define IDC_TARGET_FACTION_SPIN 1262
#define IDC_TARGET_ALL_FACTIONS 1397
#define IDC_TARGET_RANGE        1391
#define IDC_TARGET_NOT_SELF     1392
#define IDC_TARGET_NOT_INV_HIT  1393
// Numeric order differs from the order here: 1394 is IDC_TARGET_NOT_BLOCK and 1395 is
// IDC_TARGET_USE_ID, so a loop from 1392 upwards would run into the ID box before reaching this
// one.
#define IDC_TARGET_NOT_INV_PASS 1396
#define IDC_TARGET_NOT_BLOCK    1394
#define IDC_TARGET_USE_ID       1395
#define IDC_TARGET_ID           1263
#define IDC_TARGET_ID_SPIN      1264

// Status operations and item get.
#define IDC_STOP_LEFT_KIND      11175
#define IDC_STOP_LEFT_SCOPE     11176
#define IDC_STOP_LEFT_VAR       1402
#define IDC_STOP_LEFT_RENAME    1405
#define IDC_STOP_LEFT_OBJECT    1400
#define IDC_STOP_LEFT_STATUS    1401
#define IDC_STOP_OPERATION      1174
#define IDC_STOP_RIGHT_KIND     11177
#define IDC_STOP_CONST          1403
#define IDC_STOP_CONST_SPIN     1404
#define IDC_STOP_RAND_MIN       1048
#define IDC_STOP_RAND_MIN_SPIN  1053
#define IDC_STOP_RAND_MAX       1054
#define IDC_STOP_RAND_MAX_SPIN  1055
// The right side is not the left at a fixed distance: the kind goes from 11175 to 11177, 2 higher,
// but the scope from 11176 to 11179, 3 higher, because 11178 is the right object.
#define IDC_STOP_RIGHT_SCOPE    11179
// 1051 is a variable choice here and a rename control in the message group, so its handling
// belongs in each dialog's own OnOwnCommand and not in a common base.
#define IDC_STOP_RIGHT_VAR      1051
#define IDC_STOP_RIGHT_RENAME   1052
#define IDC_STOP_RIGHT_OBJECT   11178
#define IDC_STOP_RIGHT_STATUS   1176
#define IDC_STOP_PERCENT        1175
#define IDC_STOP_CALC           11180
#define IDC_STOP_BAR            1398
#define IDC_STOP_NOT_INVINCIBLE 1399
#define IDC_STOP2_OBJECT        11174
#define IDC_STOP2_FLAG          1173
#define IDC_STOP2_VALUE         1397
#define IDC_GETITEM_PALETTE     1408
#define IDC_GETITEM_ITEM        1409
#define IDC_GETITEM_NOTE        1450

// Graphic and animation.
#define IDC_GRAPH_KIND          1254
// Number, spin, pick and preview equal the shot's graphic ids: 1036, 1037, 1446 and 1070. The
// offset pair, 1038 and 1039, has no counterpart there.
#define IDC_GRAPH_NUMBER        1036
#define IDC_GRAPH_NUMBER_SPIN   1037
#define IDC_GRAPH_OFFSET        1038
#define IDC_GRAPH_OFFSET_SPIN   1039
#define IDC_GRAPH_PICK          1446
#define IDC_GRAPH_PREVIEW       1070
#define IDC_ANIMESET_SET        1223

// Effect, picture, screen colour and background.
#define IDC_EFF_EFFECT          1230
// Position, coordinates, offsets and pause have the same numbers as in the message group, for
// example 1232 for the position and 1206 for X. Renumbering one group alone would end that match.
#define IDC_EFF_POSITION        1232
#define IDC_EFF_X               1206
#define IDC_EFF_X_SPIN          1207
#define IDC_EFF_Y               1210
#define IDC_EFF_Y_SPIN          1211
#define IDC_EFF_DX              1040
#define IDC_EFF_DX_SPIN         1045
#define IDC_EFF_DY              1048
#define IDC_EFF_DY_SPIN         1049
#define IDC_EFF_SCALE           1208
#define IDC_EFF_SCALE_SPIN      1209
#define IDC_EFF_PAUSE           1231
// The three effect choices have different numbers, 1230, 1264 and 1235, so a handler written for
// one of these dialogs does not fit another unchanged.
#define IDC_CEFF_EFFECT         1264
#define IDC_SEFF_EFFECT         1235
#define IDC_EFF_RUN_TYPE        1178
#define IDC_EFF_LOOP            1168
#define IDC_PIC_PICTURE         1234
#define IDC_PIC_FRONT           1181
#define IDC_PIC_DURATION        1233
#define IDC_PIC_FOLLOW          1456
// Duration and follow match the message's numbers, 1233 and 1456, but the ID controls do not: 1460
// to 1462 here, 1457 to 1459 there.
#define IDC_PIC_USE_ID          1460
#define IDC_PIC_ID              1461
#define IDC_PIC_ID_SPIN         1462
#define IDC_COLOR_RED           1245
#define IDC_COLOR_GREEN         1246
#define IDC_COLOR_BLUE          1247
#define IDC_COLOR_STRENGTH      1251
// A colour's value is its control's number less 3, so 1245 gives 1242. The strength breaks the
// rule: 1251 less 3 is 1248, which is IDC_COLOR_FLASH, and its value is 1250.
#define IDC_COLOR_RED_VALUE     1242
#define IDC_COLOR_GREEN_VALUE   1243
#define IDC_COLOR_BLUE_VALUE    1244
#define IDC_COLOR_STRENGTH_VALUE 1250
#define IDC_COLOR_RESTORE       1241
#define IDC_COLOR_FLASH         1248
#define IDC_COLOR_FLASH_COUNT   1208
#define IDC_COLOR_FLASH_COUNT_SPIN 1209
#define IDC_COLOR_PREVIEW       1249
#define IDC_BG_LAYER            1259
#define IDC_BG_LAYER_SPIN       1260
// In the shot group 1259 to 1261 are the clone count, its spin and the faction; here they are the
// layer, its spin and the action.
#define IDC_BG_ACTION           1261

// Sound and music.
#define IDC_BGM_MUSIC           11222
#define IDC_BGM_LOOP            1168
// Also the number of IDC_JUMP_MAX_SPEED. The id in a command message does not tell which dialog
// sent it, so it has meaning only inside the dialog that receives it.
#define IDC_BGM_PLAY            1309
