// Ids of the main program's resource set: the frame's resource 123 (menu,
// accelerators, tool bar, quick-find dialog bar, icon, document string),
// the tool-bar and design-mode bitmaps, the status-bar panes and the
// commands the shell itself answers.
#pragma once

#include "resources/ui/UiResource.h"

void RegisterShellResources();

#define IDR_MAINFRAME 123
#define IDB_MAINTOOLBAR24 241
#define IDB_FORMAT_BAR 4015
#define IDB_ALIGN_BAR 4016
#define IDB_CONTROLS_BAR 4017
#define IDB_RPTLIST_ICON 105     // the report centre's template icon
#define IDB_DATASHEET_ICON 13    // a data sheet's icon
#define IDB_DATAINPUTDLG_ICON 14 // a page kind's icon

// The status bar's panes: list position, list timings, and the design
// mode's read-only edit.
#define ID_INDICATOR_POSITION 41022
#define ID_INDICATOR_TIMING 41023
#define ID_INDICATOR_DESIGN_EDIT 172

// The rebar's bands: the main tool bar and the quick-find dialog bar.
#define ID_MAIN_TOOLBAR 59392
#define ID_QUICKFIND_BAR 59397
#define IDC_QUICKFIND_EDIT 100

// Commands of the main window that the shell answers itself.
#define ID_CREATE_ACCOUNT 41003
#define ID_OPEN_ACCOUNT 41004
#define ID_SAVE_ACCOUNT_AS 41006
#define ID_DELETE_ACCOUNT 41702
#define ID_CLOSE_ACCOUNT 41703
#define ID_DATA_CLEAR 41925
#define ID_DATA_IMPORT 41037
#define ID_BACKUP_DATA 41944
#define ID_RESTORE_DATA 41945
#define ID_ADJUST_DATA 41946
#define ID_UPDATE_ACCOUNT 44019
#define ID_TIP_OF_THE_DAY 158
#define ID_CHECK_NEW_VERSION 41135
#define ID_HELP_CONTENT 41093
#define ID_SKIN_FIRST 44020
#define ID_SKIN_LAST 44099
#define ID_CHANGE_PASSWORD 157
#define ID_LANGUAGE_CHS 167
#define ID_LANGUAGE_CHT 168
#define ID_LANGUAGE_ENG 169
#define ID_MAIN_PAGE 41036
#define ID_BACK_VIEW 147
#define ID_PREV_VIEW 148
#define ID_NEXT_VIEW 149
#define ID_CLOSE_ACTIVE_VIEW 41064
#define ID_CLOSE_ALL_VIEWS 41065
#define ID_PRODUCT_INFO 41931
#define ID_TUTORIAL 159
#define ID_READ_FIRST 41125
#define ID_WHAT_IS_NEW 41124
#define ID_WEB_SITE 41097
#define ID_WEB_SITE_PAGE 41094
#define ID_FEEDBACK_SUGGESTION 41095
#define ID_FEEDBACK_BUG 41096
#define ID_FEEDBACK_SUPPORT 41098
#define ID_ADD_TEST_DATA 41101
#define ID_GEN_NEW_CODE_SETUP 44110

// The per-stock menus: four ranges of 257 ids, one id per stock row, each
// starting at its menu's placeholder item.
#define ID_STOCK_ONHAND_FIRST 42000
#define ID_STOCK_TOTAL_FIRST 42300
#define ID_STOCK_TRANS_FIRST 42600
#define ID_STOCK_TRANSTOTAL_FIRST 42900
constexpr unsigned kStockRangeSize = 257;

// Texts of the string table.
#define IDS_TIP_DO_YOU_KNOW 118
#define IDS_TIP_NO_FILE 119
#define IDS_TIP_CORRUPTED 120
#define IDS_PASSWORD_CONFIRM_DIFFERS 199
#define IDS_ACCOUNT_FILTER 206
#define IDS_SAVE_AS_DONE 207
#define IDS_SAVE_AS_FAILED 208
#define IDS_DELETE_FAILED 209
#define IDS_DELETE_DONE 210
#define IDS_OLD_PASSWORD_WRONG 211
#define IDS_PASSWORD_CHANGED 212
#define IDS_TUTORIAL_MISSING 213
#define IDS_HELP_FILE_MISSING 214
#define IDS_NO_TABLE_OR_KEY 4008
#define IDS_SELECT_A_ROW 4010
#define IDS_DELETE_SELECTED 4011
#define IDS_CONFIRM_CHECK_SELECTED 4012
#define IDS_CONFIRM_UNCHECK_SELECTED 4013
