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
