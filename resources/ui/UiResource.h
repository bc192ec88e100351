// Ids of the UI resource set: the input box, the prompt dialogs and the
// import wizard.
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

// The options pane of the tool bar customize dialog and its drop-down
// lists of text and icon options.
#define IDD_CUSTOMIZE_OPTIONS 30976
#define IDC_CB_TEXTOPTIONS 9100
#define IDC_CB_ICONOPTIONS 9101
#define IDC_ST_TEXTOPTIONS 9102
#define IDC_ST_ICONOPTIONS 9103

// The customize command of a tool bar and its texts.
#define ID_CUSTOMIZE_BAR 57855
#define IDS_CUSTOMIZE 61969
#define IDS_SEPARATOR 61970
#define IDS_TO_TEXTLABELS 61984
#define IDS_TO_TEXTONRIGHT 61985
#define IDS_TO_NOTEXTLABELS 61987
#define IDS_IO_SMALLICONS 61988
#define IDS_IO_LARGEICONS 61989

// The import wizard: the dialog, its two pages and their controls.
#define IDD_IMPORTWIZARD 4021
#define IDD_IMPORTWIZARD_SHEET 4019
#define IDD_IMPORTWIZARD_LIST 4020
#define IDC_WIZARD_NEXT 407
#define IDC_WIZARD_PREV 409
#define IDC_WIZARD_FRAME 314
#define IDC_WIZARD_LINE 315
#define IDC_WIZARD_HEADER_ROW 4105
#define IDC_WIZARD_SHEET 4106
#define IDC_WIZARD_LIST 4107
#define IDC_WIZARD_HEADER_SPIN 4114
#define IDC_WIZARD_SHEET_LABEL 4108
#define IDC_WIZARD_HEADER_LABEL 4109
#define IDC_WIZARD_TIP 4110
// The tab icons of the wizard's pages.
#define IDI_WIZARD_LIST 3016
#define IDI_WIZARD_SHEET 3018
// The level tree's icons: a record and a level root.
#define IDI_TREE_RECORD 3022
#define IDI_TREE_LEVEL 3012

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

// The data clear dialog: what to clear and the date range.
#define IDD_DATACLEAR 239
#define IDC_DATACLEAR_BASIC 418
#define IDC_DATACLEAR_INITIAL 419
#define IDC_DATACLEAR_GENERAL 420
#define IDC_DATACLEAR_ACCOUNTS 421
#define IDC_DATACLEAR_UNCHECK 422
#define IDC_DATACLEAR_DATERANGE 417
#define IDC_DATACLEAR_ITEMS_GROUP 423
#define IDC_DATACLEAR_DATE_GROUP 424
#define IDC_DATACLEAR_BEGIN 315
#define IDC_DATACLEAR_END 324
#define IDC_DATACLEAR_BEGIN_LABEL 404
#define IDC_DATACLEAR_END_LABEL 405
#define IDC_DATACLEAR_CURMONTH 300
#define IDC_DATACLEAR_CURYEAR 301

// The Field Info dialog: one stored grid column; 471 shows the position
// only. The labels are 4121 to 4132, top to bottom.
#define IDD_FIELDINFO 12
#define IDC_FIELDINFO_SORTINDEX 471
#define IDC_FIELDINFO_CAPTION 4105
#define IDC_FIELDINFO_TYPE 4106
#define IDC_FIELDINFO_WIDTH 4107
#define IDC_FIELDINFO_NAME 4108
#define IDC_FIELDINFO_FORMAT 4109
#define IDC_FIELDINFO_FULLNAME 4110
#define IDC_FIELDINFO_VISIBLE 4111
#define IDC_FIELDINFO_EDITABLE 4112
#define IDC_FIELDINFO_EDITTYPE 4113
#define IDC_FIELDINFO_POPUPWND 4114
#define IDC_FIELDINFO_TABLENAME 4115
#define IDC_FIELDINFO_LABEL1 4121
#define IDC_FIELDINFO_LABEL2 4122
#define IDC_FIELDINFO_LABEL3 4123
#define IDC_FIELDINFO_LABEL4 4124
#define IDC_FIELDINFO_LABEL5 4125
#define IDC_FIELDINFO_LABEL6 4126
#define IDC_FIELDINFO_LABEL7 4127
#define IDC_FIELDINFO_LABEL8 4128
#define IDC_FIELDINFO_LABEL9 4129
#define IDC_FIELDINFO_LABEL10 4130
#define IDC_FIELDINFO_LABEL11 4131
#define IDC_FIELDINFO_LABEL12 4132

// The Datasheet Properties dialog: the values of one _vqys_DataSheetList
// row. The labels are 4141 to 4152, top to bottom; 470 shows the title
// only.
#define IDD_DATASHEETSETUP 11
#define IDC_DATASHEET_TITLE 470
#define IDC_DATASHEET_TABLENAME 471
#define IDC_DATASHEET_SQL 472
#define IDC_DATASHEET_ORDERBY 473
#define IDC_DATASHEET_DATAINPUTDLG 474
#define IDC_DATASHEET_KEYFIELDLIST 475
#define IDC_DATASHEET_MODULEID 476
#define IDC_DATASHEET_REPORTLIST 477
#define IDC_DATASHEET_UNIQUEFIELD 478
#define IDC_DATASHEET_PARENTFIELDLIST 479
#define IDC_DATASHEET_TOTALFIELDLIST 480
#define IDC_DATASHEET_TOTALRELATEID 481
#define IDC_DATASHEET_LABEL1 4141

// The DataInputDlg Properties dialog: the values of one page kind, a row
// of _vqys_FormTemplateList. The labels are 4161 to 4168, top to bottom;
// 470 shows the title only.
#define IDD_DATAINPUTDLG_PROPERTIES 244
#define IDC_DATAINPUTDLG_TITLE 470
#define IDC_DATAINPUTDLG_TABLENAME 471
#define IDC_DATAINPUTDLG_SQL 472
#define IDC_DATAINPUTDLG_ORDERBY 473
#define IDC_DATAINPUTDLG_KEYFIELDLIST 475
#define IDC_DATAINPUTDLG_MODULEID 476
#define IDC_DATAINPUTDLG_REPORTLIST 477
#define IDC_DATAINPUTDLG_CAPTION 4105
#define IDC_DATAINPUTDLG_LABEL1 4161
