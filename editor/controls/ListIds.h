// Resource and command ids of the record lists' accelerator tables and popup menus, shared by the
// editor's resource script and the code. Each list type (1 to 4) of a window has its own range of
// command ids, so a window with several lists tells their commands apart; each comes in the
// append set (style 0: Ctrl+I appends, Delete clears) and the insert set (style 1: Ctrl+I
// inserts, Delete deletes).
#pragma once

// Accelerator tables: type 1 to 4, append set / insert set.
#define IDA_LIST1_APPEND 105
#define IDA_LIST2_APPEND 106
#define IDA_LIST3_APPEND 107
#define IDA_LIST1_INSERT 108
#define IDA_LIST3_INSERT 109
#define IDA_LIST2_INSERT 110
#define IDA_LIST4_APPEND 111
#define IDA_LIST4_INSERT 112

// Popup menus: type 1 to 4, append set / insert set.
#define IDR_LIST1_APPEND_MENU 112
#define IDR_LIST2_APPEND_MENU 113
#define IDR_LIST3_APPEND_MENU 114
#define IDR_LIST1_INSERT_MENU 115
#define IDR_LIST2_INSERT_MENU 116
#define IDR_LIST3_INSERT_MENU 117
#define IDR_LIST4_APPEND_MENU 176
#define IDR_LIST4_INSERT_MENU 177

// Accelerator commands: cut, copy, paste, new, insert, clear, delete of each type.
#define ID_LIST1_CUT 40009
#define ID_LIST1_COPY 40001
#define ID_LIST1_PASTE 40007
#define ID_LIST1_NEW 40002
#define ID_LIST1_INSERT 40033
#define ID_LIST1_CLEAR 40008
#define ID_LIST1_DELETE 40032
#define ID_LIST2_CUT 40019
#define ID_LIST2_COPY 40012
#define ID_LIST2_PASTE 40017
#define ID_LIST2_NEW 40013
#define ID_LIST2_INSERT 40034
#define ID_LIST2_CLEAR 40018
#define ID_LIST2_DELETE 40035
#define ID_LIST3_CUT 40029
#define ID_LIST3_COPY 40022
#define ID_LIST3_PASTE 40027
#define ID_LIST3_NEW 40023
#define ID_LIST3_INSERT 40036
#define ID_LIST3_CLEAR 40028
#define ID_LIST3_DELETE 40037
#define ID_LIST4_CUT 40098
#define ID_LIST4_COPY 40091
#define ID_LIST4_PASTE 40096
#define ID_LIST4_NEW 40092
#define ID_LIST4_INSERT 40101
#define ID_LIST4_CLEAR 40097
#define ID_LIST4_DELETE 40102

// Popup-menu commands: cut, copy, paste, insert ("新規挿入"), clear, delete of each type.
#define IDM_LIST1_CUT 40038
#define IDM_LIST1_COPY 40039
#define IDM_LIST1_PASTE 40040
#define IDM_LIST1_INSERT 40042
#define IDM_LIST1_CLEAR 40041
#define IDM_LIST1_DELETE 40043
#define IDM_LIST2_CUT 40103
#define IDM_LIST2_COPY 40104
#define IDM_LIST2_PASTE 40105
#define IDM_LIST2_INSERT 40106
#define IDM_LIST2_CLEAR 40113
#define IDM_LIST2_DELETE 40107
#define IDM_LIST3_CUT 40108
#define IDM_LIST3_COPY 40109
#define IDM_LIST3_PASTE 40110
#define IDM_LIST3_INSERT 40111
#define IDM_LIST3_CLEAR 40114
#define IDM_LIST3_DELETE 40112
#define IDM_LIST4_CUT 40115
#define IDM_LIST4_COPY 40116
#define IDM_LIST4_PASTE 40117
#define IDM_LIST4_INSERT 40119
#define IDM_LIST4_CLEAR 40118
#define IDM_LIST4_DELETE 40120
