// Dialog templates and item ids of the editor's project dialogs: the value, string and message
// windows, the option dialogs, the stage settings sheet with the background layer dialog, the
// project options sheet, the new stage dialog and the bitmap converter.
#pragma once

#define IDD_INPUT_VALUE         101
#define IDD_INPUT_STRING        102
#define IDD_MESSAGE             132
#define IDD_EDIT_OPTIONS        194
#define IDD_STAGE_OPTIONS       195
#define IDD_NEW_STAGE           247

// The value and string windows: the edit and its up-down; the message window's text.
#define IDC_INPUT_EDIT          1003
#define IDC_INPUT_SPIN          1011
#define IDC_MESSAGE_TEXT        1017
#define IDC_DLG_OK              1000
#define IDC_DLG_CANCEL          1001

// Stage options.
#define IDC_UNDO_DEPTH          1036
#define IDC_UNDO_DEPTH_SPIN     1037
#define IDC_WHEEL_DIR           1288

// New stage.
#define IDC_NEW_TEMPLATE        1247
#define IDC_NEW_TEMPLATE_BROWSE 1248
#define IDC_NEW_PALETTE_CHOICE  1310
#define IDC_NEW_PALETTE_FILE    1311
#define IDC_NEW_PALETTE_BROWSE  1312
#define IDC_NEW_BITMAP          1006

// Bitmap converter.
#define IDD_BITMAP_CONVERT      188
#define IDC_CONV_LIST           1328
#define IDC_CONV_ADD            1008
#define IDC_CONV_CLEAR_LIST     1009
#define IDC_CONV_USE_CLEAR      1334
#define IDC_CONV_CLEAR_INDEX    1329
#define IDC_CONV_CLEAR_SPIN     1330
#define IDC_CONV_REPLACE        1338
#define IDC_CONV_FROM           1339
#define IDC_CONV_FROM_SPIN      1340
#define IDC_CONV_TO             1341
#define IDC_CONV_TO_SPIN        1342
#define IDC_CONV_SAME           1331
#define IDC_CONV_FOLDER         1332
#define IDC_CONV_BROWSE         1333
#define IDC_CONV_RUN            1007

// The settings sheets' pages (their other items are numbered in the tables of their code).
#define IDD_STAGE_BASIC         144
#define IDD_STAGE_ADVANCED      241
#define IDD_STAGE_ADVANCED2     242
#define IDD_BACKGROUND          136
#define IDD_PRJ_INHERIT         146
#define IDD_PRJ_GENERAL         193

// Project options, "全般".
#define IDC_PO_DEFAULT_BLOCK    1430
#define IDC_PO_DEFAULT_CHARA    1431
#define IDC_PO_DEFAULT_ITEM     1432
#define IDC_PO_OLD_VER_STAGE    1436
#define IDC_PO_AUTO_PROGRAM     1373
#define IDC_PO_PROGRAM          1372
#define IDC_PO_BROWSE           1371

// Stage settings, "基本設定".
#define IDC_SB_NAME             1002
#define IDC_SB_WIDTH            11210
#define IDC_SB_WIDTH_SPIN       11212
#define IDC_SB_HEIGHT           11211
#define IDC_SB_HEIGHT_SPIN      11166
#define IDC_SB_GROW_X           1286
#define IDC_SB_GROW_Y           1287
#define IDC_SB_LIMIT_CHECK0     1265    // + k: left, right, top, bottom
#define IDC_SB_LIMIT_EDIT0      11214   // + 2k
#define IDC_SB_HIDDEN_TEXT0     1429    // + k
#define IDC_SB_TIME_LIMIT_ON    1269
#define IDC_SB_TIME_LIMIT       1258
#define IDC_SB_WARNING_TIME     1262
#define IDC_SB_GRAVITY          11223
#define IDC_SB_BGM              11222
#define IDC_SB_BGM_PLAY         1217
#define IDC_SB_SKIP_CLEAR_WAIT  1285
#define IDC_SB_RANKING0         1316    // + item
#define IDC_SB_MEMORY           1427
#define IDC_SB_UNDO_WARNING     1428
#define IDC_SB_LAYERS           1222
#define IDC_SB_LAYER_INSERT     1219
#define IDC_SB_LAYER_EDIT       1220
#define IDC_SB_LAYER_DELETE     1221

// Stage settings, "高度な設定" and "高度な設定2".
#define IDC_SA_FRAME_RATE       11222
#define IDC_SA_HIT_LEVEL        1271
#define IDC_SA_SHOT_PRECISION   1279
#define IDC_SA_VANISH_CHECK0    1434    // + 4 area + edge
#define IDC_SA_VANISH_EDIT0     11223
#define IDC_SA_VANISH_SPIN0     11168

// The background layer dialog.
#define IDC_BG_SHOWN            1182
#define IDC_BG_PICTURE          1253
#define IDC_BG_BROWSE           1254
#define IDC_BG_BY_COLOUR        1250
#define IDC_BG_COLOUR           1251
#define IDC_BG_COLOUR_SPIN      1252
#define IDC_BG_SWATCH           1255
#define IDC_BG_FRONT            1181
#define IDC_BG_SPEED_X          1256
#define IDC_BG_AUTO_X           1258
#define IDC_BG_SPEED_Y          1259
#define IDC_BG_AUTO_Y           1261
