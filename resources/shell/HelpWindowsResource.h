// Ids of the Help menu's windows in the main program's resource set: the
// sample-data dialog, the tip of the day, the About box, the product-info
// window, the tip picture and the program's version information.
#pragma once

#include "ShellResource.h"

#define IDD_ADDTESTDATA 138
#define IDD_TIP 114
#define IDD_ABOUTBOX 112
#define IDD_PRODUCTINFO 108
#define IDB_TIP_LIGHTBULB 113

// The sample-data dialog: the count edits (IDC_TESTDATA_FIRST to
// IDC_TESTDATA_LAST, without the progress bar and 345 to 347), their
// captions (369 to 389), the headings and the progress bar.
#define IDC_TESTDATA_FIRST 325
#define IDC_TESTDATA_EMPLOYEES 328
#define IDC_TESTDATA_PROGRESS 331
#define IDC_TESTDATA_LAST 349
#define IDC_TESTDATA_CAPTION_FIRST 369
#define IDC_TESTDATA_HEADING 390
#define IDC_TESTDATA_GROUP1 413
#define IDC_TESTDATA_GROUP2 414
#define IDC_TESTDATA_GROUP3 415

// The tip dialog.
#define IDC_TIP_FRAME 303
#define IDC_TIP_STARTUP 304
#define IDC_TIP_NEXT 305
#define IDC_TIP_TEXT 323

// The About box's version text.
#define IDC_ABOUT_VERSION 302
// The movie player of both windows.
#define IDC_FLASH_MOVIE 1024
