// Resource ids of the flow page, the command picker and the code command dialog, shared by
// flow.rc and the code. The command dialogs' own ids are in CommandDlgIds.h.
#pragma once
#include "editor/palette/PaletteIds.h"

// Dialog templates.
#define IDD_COMMAND_PICKER      205
#define IDD_CMD_RUN_CODE        252
#define IDD_ITEM_FLOWS          282     // the flow page as a modal dialog over an item effect's flows

// The flow page (template IDD_FLOW_PAGE of the palette's ids): the flows, the current flow's
// fields, its conditions, key conditions and commands.
#define IDC_FLOW_LIST           1082
#define IDC_FLOW_INSERT         1066
#define IDC_FLOW_DELETE         1067
#define IDC_FLOW_ID             1096
#define IDC_FLOW_TRIGGER        1089
#define IDC_FLOW_GROUP          1097
#define IDC_FLOW_TEST_ONLY      1416
#define IDC_FLOW_COND_LIST      1086
#define IDC_FLOW_COND_INSERT    1083
#define IDC_FLOW_COND_EDIT      1084
#define IDC_FLOW_COND_DELETE    1085
#define IDC_FLOW_COND_MODE      1087
#define IDC_FLOW_COND_LATCH     1088
#define IDC_FLOW_KEY_LIST       1094
#define IDC_FLOW_KEY_INSERT     1091
#define IDC_FLOW_KEY_EDIT       1092
#define IDC_FLOW_KEY_DELETE     1093
#define IDC_FLOW_KEY_EASE       1081
#define IDC_FLOW_KEY_EASE_SPIN  1090
#define IDC_FLOW_HOLD_REPEAT    1433
#define IDC_FLOW_CMD_LIST       1095
#define IDC_FLOW_CMD_INSERT     1068
#define IDC_FLOW_CMD_EDIT       1070
#define IDC_FLOW_CMD_DELETE     1069
#define IDC_FLOW_NOTE           1417
#define IDC_FLOW_INHERIT        1024

// The timing block that the wait, movement, direction, shot, sword and summon dialogs share.
#define IDC_CMD_TIME            1113
#define IDC_CMD_TIME_SPIN       1114
#define IDC_CMD_TIME_CLONE      1115
#define IDC_CMD_TIME_CLONE_SPIN 1116
#define IDC_CMD_PARALLEL        1117

// The picker's buttons: kind k has 1266 + k up to kind 32 and 1267 + k from kind 33 (1299 is
// unused); kinds 37 to 45 have hidden buttons.
#define IDC_PICK_FIRST          1267
#define IDC_PICK_LAST           1312

// The code command dialog.
#define IDC_CODE_TEXT           1377
#define IDC_CODE_COMMON_VAR     1045
#define IDC_CODE_COMMON_RENAME  1378
#define IDC_CODE_STAGE_VAR      1049
#define IDC_CODE_STAGE_RENAME   1051
