// Resource and control ids of the database window's ten pages and its item dialogs.
#pragma once

#define IDD_DB_CHARA_BMP        141
#define IDD_DB_SOUND            199
#define IDD_DB_CHARA_EFFECT     210
#define IDD_DB_EFFECT           211
#define IDD_DB_ANIME_SET        212
#define IDD_DB_BGM              220
#define IDD_DB_ANIME_PATTERN    221
#define IDD_DB_SWORD_TYPE       222
#define IDD_DB_SWORD_POS        223
#define IDD_DB_ANIME            226
#define IDD_DB_SCR_EFFECT       235
#define IDD_DB_EFFECT_FRAME     236
#define IDD_DB_PICTURE          237

// Controls every page has, and those of the pages with a file.
#define IDC_DB_NEW              1066
#define IDC_DB_CLEAR            1056
#define IDC_DB_COUNT            11071
#define IDC_DB_NAME             1002
#define IDC_DB_SAME_AS_FILE     14390
#define IDC_DB_PATH             1003
#define IDC_DB_BROWSE           1055
#define IDC_DB_PLAY             1309

// Record lists.
#define IDC_DB_LIST_ANIME_SET   1159
#define IDC_DB_LIST_ANIME       1160
#define IDC_DB_LIST_CHARA_BMP   1054
#define IDC_DB_LIST_SWORD_TYPE  1207
#define IDC_DB_LIST_EFFECT      1158
#define IDC_DB_LIST_CHARA_EFFECT 1157
#define IDC_DB_LIST_SCR_EFFECT  1224
#define IDC_DB_LIST_PICTURE     1232
#define IDC_DB_LIST_SOUND       1057
#define IDC_DB_LIST_BGM         1198

// Animation set and animation pages, and the pattern dialog.
#define IDC_DB_FLY_SHIFT        1201
#define IDC_DB_FLY_SHIFT_SPIN   1202
#define IDC_DB_INVINCIBLE_SHIFT 1199
#define IDC_DB_INVINCIBLE_SHIFT_SPIN 1200
#define IDC_DB_BLOCK_SHIFT      1263
#define IDC_DB_BLOCK_SHIFT_SPIN 1264
#define IDC_DB_SET_ANIMES       1160
#define IDC_DB_SET_ANIME_EDIT   1067
#define IDC_DB_ANIME_PATTERNS_EDIT 1226
#define IDC_DB_SAMPLE_KIND      1254
#define IDC_DB_SAMPLE_NUMBER    1036
#define IDC_DB_SAMPLE_NUMBER_SPIN 1037
#define IDC_DB_SAMPLE_PICK      1446
#define IDC_DB_SAMPLE_FRAME     1038
#define IDC_DB_SAMPLE_FRAME_SPIN 1039
#define IDC_DB_SAMPLE           1070
#define IDC_DB_PATTERNS         1206
#define IDC_DB_PATTERN_INSERT   1066
#define IDC_DB_PATTERN_DELETE   1067
#define IDC_DB_PATTERN_COMMAND  1201
#define IDC_DB_PATTERN_FRAME    1202
#define IDC_DB_PATTERN_FRAME_SPIN 1203
#define IDC_DB_PATTERN_TIME     1204
#define IDC_DB_PATTERN_TIME_SPIN 1205

// Character bitmap page.
#define IDC_DB_HUGE             14391
#define IDC_DB_HUGE_SIZE        1266
#define IDC_DB_CHARA_BMP_LAYOUT 14392   // how the cells of a sheet are numbered

// Character and screen effect pages.
#define IDC_DB_KIND             1040
#define IDC_DB_KIND_NOTE        1455
#define IDC_DB_SWATCH           1185

// Effect page and its frame dialog.
#define IDC_DB_EFFECT_WIDTH     11210
#define IDC_DB_EFFECT_WIDTH_SPIN 11212
#define IDC_DB_EFFECT_HEIGHT    11211
#define IDC_DB_EFFECT_HEIGHT_SPIN 11166
#define IDC_DB_ALLOW_HUGE       1225
#define IDC_DB_FRAMES           1206
#define IDC_DB_FRAME_INSERT     1227
#define IDC_DB_FRAME_EDIT       1228
#define IDC_DB_FRAME_DELETE     1229
#define IDC_DB_FRAME_CELL       1202
#define IDC_DB_FRAME_CELL_SPIN  1203
#define IDC_DB_FRAME_TIME       1204
#define IDC_DB_FRAME_TIME_SPIN  1205

// Sword type page and its position dialog.
#define IDC_DB_SWORD_LEFT       1208
#define IDC_DB_SWORD_LEFT_BROWSE 1209
#define IDC_DB_SWORD_RIGHT      1210
#define IDC_DB_SWORD_RIGHT_BROWSE 1211
#define IDC_DB_POSITIONS        1215
#define IDC_DB_POS_INSERT       1214
#define IDC_DB_POS_EDIT         1212
#define IDC_DB_POS_DELETE       1213

