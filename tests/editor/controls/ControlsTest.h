// Dialog templates and item ids of the control tests, shared by their resource script and code.
#pragma once

#define IDD_VALUES          9100
#define IDD_LISTS           9101
#define IDD_ITEM            9102
#define IDD_FLOW_PAGE       9103
#define IDD_PALETTE_PAGE    9104

// The value dialog: typed edits with up-downs, combo boxes and check boxes.
#define IDC_EDIT_CHAR       9200
#define IDC_SPIN_CHAR       9201
#define IDC_EDIT_UCHAR      9202
#define IDC_SPIN_UCHAR      9203
#define IDC_EDIT_SHORT      9204
#define IDC_EDIT_INT        9205
#define IDC_SPIN_INT        9206
#define IDC_EDIT_DOUBLE     9207
#define IDC_SPIN_DOUBLE     9208
#define IDC_COMBO_ARRAY     9210
#define IDC_COMBO_LIST      9211
#define IDC_COMBO_TABLE     9212
#define IDC_COMBO_BYTE      9213
#define IDC_CHECK_CHAR      9220
#define IDC_CHECK_UCHAR     9221
#define IDC_CHECK_INT       9222
#define IDC_SLIDER          9230
#define IDC_SLIDER_BUDDY    9231

// The list dialog: a single-selection list with the current record's name, a multiple-selection
// list, OK and cancel.
#define IDC_LIST_SINGLE     9300
#define IDC_LIST_MULTI      9301
#define IDC_LIST_NAME       9302
#define IDC_LIST_COUNT      9303
#define IDC_OK              1000
#define IDC_CANCEL          1001

// The item editor opened from a list.
#define IDC_ITEM_NAME       9400

// The flow page's lists and the palette page's condition list.
#define IDC_FLOW_LIST       1082
#define IDC_FLOW_CONDS      1086
#define IDC_FLOW_KEYCONDS   1094
#define IDC_FLOW_COMMANDS   1095
#define IDC_PALETTE_CONDS   1044
#define IDC_FLOW_LABEL      1023
#define IDC_FLOW_INHERIT    1024

