// Resource ids of the entry sheets, the condition and key condition dialogs, the graphic picker
// and the group info window, shared by palette.rc and the code. Control ids are unique within a
// dialog only: pages reuse several numbers for different controls.
#pragma once

// Dialog templates.
#define IDD_BLOCK_PAGE          137
#define IDD_CHARA_PAGE1         140
#define IDD_CHARA_PAGE3         143
#define IDD_CHARA_PAGE2         200
#define IDD_FLOW_PAGE           201
#define IDD_ITEM_PAGE1          202
#define IDD_ITEM_PAGE2          203
#define IDD_COND_CHOOSER        170
#define IDD_COND_COMMON_VAR     196
#define IDD_COND_STAGE_VAR      197
#define IDD_COND_CHARA_VAR      218
#define IDD_COND_DISTANCE       219
#define IDD_COND_STATUS         269
#define IDD_COND_FLAG           274
#define IDD_COND_STATE          275
#define IDD_KEY_COND            204
#define IDD_GROUP_INFO          271
#define IDD_GRAPHIC_PICKER      276
// The fourth tab of the character sheet while the flow editors provide no flow page.
#define IDD_FLOW_PAGE_PENDING   281

// Buttons of every modal dialog.
#define IDC_OK                  1000
#define IDC_CANCEL              1001

// Every entry page.
#define IDC_PREV                1021
#define IDC_NEXT                1022
#define IDC_NO_LABEL            1023
#define IDC_INHERIT_0           1024    // the "継承→" boxes 1024 .. 1035 (with 11036 and 1041 on page 200)
#define IDC_PREVIEW             1060
#define IDC_PREVIEW2            1070

// First pages (137, 140, 202): palette link, name and appearance conditions.
#define IDC_PARENT_PALETTE      1268
#define IDC_PARENT_ENTRY        1269
#define IDC_NAME                1002
#define IDC_COND_LIST           1044
#define IDC_COND_INSERT         1041
#define IDC_COND_EDIT           1042
#define IDC_COND_DELETE         1043
#define IDC_COND_MODE           1255
#define IDC_COND_LATCH          1051

// Graphic and mark rows (pages 137, 200, 202).
#define IDC_GRAPHIC_KIND        1254
#define IDC_GRAPHIC             1036
#define IDC_GRAPHIC_SPIN        1037
#define IDC_GRAPHIC_PICK        1446
#define IDC_FRAME               1038    // コマ, or ズレ of a character
#define IDC_FRAME_SPIN          1039
#define IDC_TRANSPARENT         1258
#define IDC_SYMBOL              1260
#define IDC_SYMBOL_CELL         11040
#define IDC_SYMBOL_CELL_SPIN    1047
#define IDC_SYMBOL_PICK         1445
#define IDC_CELL_NOTE           11041   // what the preview's graphic cannot show

// Block page 137.
#define IDC_BLOCK_FRONT         1181
#define IDC_BLOCK_TYPE          1259
#define IDC_BLOCK_IGNORE_SIDE   1262
#define IDC_BLOCK_ACTION        1263
#define IDC_BLOCK_ACTION_X      1130
#define IDC_BLOCK_ACTION_X_SPIN 1087
#define IDC_BLOCK_ITEM_PALETTE  1270
#define IDC_BLOCK_ITEM_INDEX    12640
#define IDC_BLOCK_NO_SUMMON     1182

// Character page 140.
#define IDC_CHARA_CONTROL       1256
#define IDC_CHARA_PLAYER_NO     1257
#define IDC_CHARA_SIDE          1261
#define IDC_CHARA_SIDE_SPIN     1262
#define IDC_CHARA_ID            1263
#define IDC_CHARA_ID_SPIN       1264
#define IDC_CHARA_FACE_RIGHT    1052
#define IDC_CHARA_CLONES        1259
#define IDC_CHARA_CLONES_SPIN   1260
#define IDC_OFFSET_X            1040    // also item page 202
#define IDC_OFFSET_X_SPIN       1045
#define IDC_OFFSET_X_CLONE      1046
#define IDC_OFFSET_X_CLONE_SPIN 1047
#define IDC_FLIP_OFFSET_X       1053
#define IDC_OFFSET_Y            1048    // also item page 202
#define IDC_OFFSET_Y_SPIN       1049
#define IDC_OFFSET_Y_CLONE      1050
#define IDC_OFFSET_Y_CLONE_SPIN 1054
#define IDC_FLIP_OFFSET_Y       1055

// Character page 200.
#define IDC_INHERIT_AUTOSCROLL  11036   // box of flag 21 (page 143: flag 35)
#define IDC_INHERIT_SIGHT       1041    // box of flag 22
#define IDC_CHARA_ANIME_SET     1263
#define IDC_Z                   1256    // also item page 202
#define IDC_Z_SPIN              1257
#define IDC_CHARA_START_EFFECT  1270
#define IDC_CHARA_START_MODE    1452
#define IDC_CHARA_START_LOOP    1186
#define IDC_CHARA_DEATH_EFFECT  1264
#define IDC_CHARA_DEATH_MODE    1179
#define IDC_CHARA_FIX_DIR       1059
#define IDC_CHARA_FLY           1265
#define IDC_CHARA_INVINCIBLE    1261
#define IDC_CHARA_INV_EFFECT    1271
#define IDC_CHARA_BLOCK         1262
#define IDC_CHARA_GIANT         1266
#define IDC_CHARA_AUTOSCROLL    1061
#define IDC_CHARA_SIGHT         1267
#define IDC_CHARA_SIGHT_RANGE   1268
#define IDC_CHARA_SIGHT_SPIN    1269

// Character page 143.
#define IDC_CHARA_HP            1061
#define IDC_CHARA_HP_SPIN       1062
#define IDC_CHARA_SP            1063
#define IDC_CHARA_SP_SPIN       1064
#define IDC_CHARA_BODY_AREA     1231
#define IDC_CHARA_BODY_POWER    1065
#define IDC_CHARA_BODY_POWER_SPIN 1066
#define IDC_CHARA_BODY_IMPACT   1067
#define IDC_CHARA_BODY_IMPACT_SPIN 1068
#define IDC_CHARA_BODY_EFFECT   1230
#define IDC_CHARA_DEFENCE       1081
#define IDC_CHARA_DEFENCE_SPIN  1082
#define IDC_CHARA_RESIST        1069
#define IDC_CHARA_RESIST_SPIN   1070
#define IDC_CHARA_BRAKE         1259
#define IDC_CHARA_BRAKE_SPIN    1260
#define IDC_CHARA_ACT_RANGE     1257
#define IDC_CHARA_ACT_MODE      1078
#define IDC_CHARA_GROUP_FLAG    1180
#define IDC_CHARA_GROUP         1079
#define IDC_CHARA_GROUP_SPIN    1080
#define IDC_CHARA_SCORE         1071
#define IDC_CHARA_SCORE_SPIN    1072
#define IDC_CHARA_TAKE_ITEM     1077

// Item page 203.
#define IDC_ITEM_SIZE           1266
#define IDC_ITEM_GET_TYPE       1265
#define IDC_ITEM_OVERHEAD       1177
#define IDC_ITEM_SOUND          1131
#define IDC_ITEM_EFFECTS        1095
#define IDC_ITEM_EFFECT_INSERT  1068
#define IDC_ITEM_EFFECT_EDIT    1070
#define IDC_ITEM_EFFECT_DELETE  1069

// Condition chooser 170: the button of kind k is 1266 + k.
#define IDC_COND_KIND_0         1266

// Condition dialogs 196, 197, 218, 219.
#define IDC_COND_COMMON_VAR     1045
#define IDC_COND_STAGE_VAR      1049
#define IDC_COND_RENAME         1050
#define IDC_COND_VALUE          1046
#define IDC_COND_VALUE_SPIN     1047
#define IDC_COND_COMPARE        1048
#define IDC_COND_CHARA_VAR      1429
#define IDC_COND_AXIS           1049
#define IDC_COND_DISTANCE       1183
#define IDC_COND_DISTANCE_SPIN  1184

// Status condition dialog 269.
#define IDC_STATUS_LEFT_SOURCE  11175
#define IDC_STATUS_SUBJECT      1400
#define IDC_STATUS_STATUS       1401
#define IDC_STATUS_LEFT_SCOPE   11176
#define IDC_STATUS_LEFT_VAR     1402
#define IDC_STATUS_LEFT_RENAME  1405
#define IDC_STATUS_RIGHT_SOURCE 11177
#define IDC_STATUS_VALUE        1403
#define IDC_STATUS_VALUE_SPIN   1404
#define IDC_STATUS_RAND_MIN     1048
#define IDC_STATUS_RAND_MIN_SPIN 1053
#define IDC_STATUS_RAND_MAX     1054
#define IDC_STATUS_RAND_MAX_SPIN 1055
#define IDC_STATUS_RIGHT_SUBJECT 11178
#define IDC_STATUS_RIGHT_STATUS 1176
#define IDC_STATUS_RIGHT_SCOPE  11179
#define IDC_STATUS_RIGHT_VAR    1051
#define IDC_STATUS_RIGHT_RENAME 1052
#define IDC_STATUS_PERCENT      1175
#define IDC_STATUS_COMPARE      1407

// Status condition dialogs 274 and 275.
#define IDC_FLAG_SUBJECT        11174
#define IDC_FLAG_ROW            1173
#define IDC_FLAG_VALUE          1397
#define IDC_FLAG_COMPARE        1048

// Key condition dialog 204.
#define IDC_KEY_REL_DIR         1108
#define IDC_KEY_TIME_MIN        1038
#define IDC_KEY_TIME_MIN_SPIN   1039
#define IDC_KEY_TIME_MAX        1109
#define IDC_KEY_TIME_MAX_SPIN   1110
#define IDC_KEY_TIME_ANY        1111
#define IDC_KEY_MODE            1112

// Graphic picker 276.
#define IDC_PICK_AREA           1006

// Group info window 271: group 0 is 1453, groups 1 .. 40 are 1413 .. 1452, 41 .. 59 are 1454 .. 1472.
#define IDC_GROUP_0             1453
#define IDC_GROUP_1             1413
#define IDC_GROUP_41            1454
