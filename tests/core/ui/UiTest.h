// The test dialog's template and item ids, shared by the resource script and the tests.
#pragma once

#define IDD_CONTROLS_TEST   200
#define IDC_TEST_EDIT       300
#define IDC_TEST_CHECK      301
#define IDC_TEST_RADIO_A    302
#define IDC_TEST_RADIO_B    303
#define IDC_TEST_BUTTON     304
#define IDC_TEST_SCROLL     305
#define IDC_TEST_PAGE       306
#define IDC_TEST_SCROLL_H   1008
#define IDC_TEST_SCROLL_V   1009
#define IDD_PAGE_A          210
#define IDD_PAGE_B          211
#define IDA_TEST            212
#define IDC_PAGE_NAME       310
#define IDC_PAGE_FLAG       311
#define ID_TEST_ACCEL       5000
#define IDD_LIST_KEYS       213
#define IDC_TEST_COMBO      312
