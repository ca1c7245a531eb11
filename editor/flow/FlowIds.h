// Resource ids of the flow page, the command picker and the code command dialog, shared by
// flow.rc and the code. The command dialogs' own ids are in CommandDlgIds.h.
#pragma once
#include "editor/palette/PaletteIds.h"

// Dialog templates.
#define IDD_COMMAND_PICKER      205
#define IDD_CMD_RUN_CODE        252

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
