// Ids of the UI resource set: the input box and the prompt dialogs.
#pragma once

#include "resources/common/CommonResource.h"

// The input box (a line of text, hidden by default).
#define IDD_INPUTBOX 3045
// The prompt dialogs: a text, a date, a year and month, a year.
#define IDD_TEXTINPUT 3046
#define IDD_DATEINPUT 3047
#define IDD_YEARMONTHINPUT 3048
#define IDD_YEARINPUT 3049

// Controls of these dialogs.
#define IDC_INPUT_EDIT 3046
#define IDC_INPUT_PROMPT 3047
#define IDC_INPUT_DATE 4000
#define IDC_INPUT_TODAY 4001
#define IDC_INPUT_MONTHFIRST 4002
#define IDC_INPUT_MONTHLAST 4003
#define IDC_INPUT_YEARFIRST 4004
#define IDC_INPUT_YEARLAST 4005
#define IDC_INPUT_YEAR_LABEL 4002
#define IDC_INPUT_MONTH_LABEL 4003
#define IDC_INPUT_YEAR 4004
#define IDC_INPUT_MONTH 4005
#define IDC_INPUT_YEAR_SPIN 4006
#define IDC_INPUT_MONTH_SPIN 4007

// Registers the UI set (after the common set).
void RegisterUiResources();

// The font-type picture of the format bar's font list: two 16 x 15 cells,
// a device font at x 0 and a TrueType font at x 16.
#define IDB_FONTTYPE 118

// The window list of the multiple-document frame.
#define IDD_WINDOWLIST 30977
#define IDC_WINDOWLIST_ACTIVATE 9102
#define IDC_WINDOWLIST_CLOSE 9103
#define IDC_WINDOWLIST_SAVE 9104
#define IDC_WINDOWLIST_CASCADE 9105
#define IDC_WINDOWLIST_TILEHORZ 9106
#define IDC_WINDOWLIST_TILEVERT 9107
#define IDC_WINDOWLIST_MINIMIZE 9108
#define IDC_WINDOWLIST_LIST 9109
