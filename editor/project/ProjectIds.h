// Resource ids of the project windows: the world map editor and the system settings sheet.
#pragma once

// Names the numbers by which the project windows find their dialog templates, menus, toolbar,
// commands and controls in the program's resources. Each number has to equal the one in the
// resource script, or a window would load or address the wrong item. Control ids need to differ
// only within one dialog, so several numbers appear below under two names. The system settings
// sheet takes only its templates from here and keeps its control numbers in its own tables.
#define IDD_WORLD_MAP           152
#define IDD_WORLD_MAP_SETTINGS  153
#define IDD_MAP_CHIP_PALETTE    154
#define IDD_EVENT_PALETTE       158
#define IDD_WORLD_EVENT         161
#define IDD_SYSTEM_GENERAL      248
#define IDD_SYSTEM_SOUND        249
#define IDD_SYSTEM_MENU         250
#define IDD_SYSTEM_TERM         251
#define IDD_SYSTEM_INI          272
#define IDD_SYSTEM_MODE         277

// The world map window's menu, popup menu, toolbar and commands.
#define IDR_WORLD_MAP_MENU      155
#define IDR_WORLD_MAP_POPUP     163
#define IDC_WORLD_TOOLBAR       125
// Command numbers arrive in the low word of WM_COMMAND's wParam, so two commands of one window
// cannot share a number.
#define CMD_WM_SAVE             40015
#define CMD_WM_UNDO             40052
#define CMD_WM_REDO             40053
#define CMD_WM_EXIT             40055
#define CMD_WM_SETTINGS         40056
#define CMD_WM_CLEAR_CHIPS      40066
#define CMD_WM_CLEAR_EVENTS     40068
#define CMD_WM_CHIP             40073
#define CMD_WM_EVENT            40050
#define CMD_WM_CHIP_BUTTON      40071
#define CMD_WM_EVENT_BUTTON     40072
#define CMD_WM_PEN              40044
#define CMD_WM_EDIT_EVENT       50059
#define CMD_WM_CUT              40038
#define CMD_WM_COPY             40039
#define CMD_WM_PASTE            40040
#define CMD_WM_NEW_EVENT        40028
#define CMD_WM_DELETE           40043

// Items of the world map dialogs and palettes.
#define IDC_WM_VIEW             1006
#define IDC_TEMPLATES           1241
#define IDC_INSERT              1066
#define IDC_DELETE              1067
#define IDC_EDIT_TEMPLATE       1226
#define IDC_TEMPLATE_COUNT      11071
#define IDC_EDIT_PLACED         1037
// 1035 is also IDC_BG_IMAGE_ON, so the two controls cannot stand in one dialog.
#define IDC_EDIT_BEFORE         1035
#define IDC_AUTO_NUMBER         1036
#define IDC_EVENT_NAME          1002
#define IDC_PAGES               1254
#define IDC_COND_WORLD          1242
#define IDC_COND_VAR            1249
#define IDC_RENAME_VAR          1250
#define IDC_COND_VALUE          1251
#define IDC_COND_COMPARE        1253
#define IDC_COND_SCORE          1256
#define IDC_EVENT_PREVIEW       1070
#define IDC_EVENT_GRAPHIC       1032
#define IDC_EVENT_TYPE          1033
#define IDC_WORLD_NAME          1255
#define IDC_START_STAGE         1247
#define IDC_BROWSE_STAGE        1248
#define IDC_WORLD_NO            1245
// 1036 and 1037 are also IDC_AUTO_NUMBER and IDC_EDIT_PLACED.
#define IDC_PASS_NO_CLEAR       1036
#define IDC_PLAY_AFTER_CLEAR    1037
#define IDC_AFTER_GAME_CLEAR    1244
#define IDC_MAP_WIDTH           11210
#define IDC_MAP_HEIGHT          11211
#define IDC_START_X             1213
#define IDC_START_Y             1215
#define IDC_MAP_BG_COLOUR           1257
#define IDC_BG_PREVIEW          1259
#define IDC_BG_IMAGE_ON         1035
// 1255 and 1256 are also IDC_WORLD_NAME and IDC_COND_SCORE.
#define IDC_BG_IMAGE            1255
#define IDC_BROWSE_BG           1256
