// The framework's own resource ids: the standard commands of the class
// library (their standard numbers, which menus, tool bars and accelerator
// tables name) and the framework's strings. Included by the code and by the
// resource scripts.
#pragma once

// Strings.
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_ONEPAGE 0xEF01 // the preview's page-count button
#define AFX_IDS_TWOPAGE 0xEF02
// Prompts.
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106 // a print job that cannot start or finish
#define AFX_IDP_COMMAND_FAILURE 0xF109       // a command that failed (a preview that cannot start)

// The print preview's tool bar (a dialog bar) and its buttons.
#define AFX_IDD_PREVIEW_TOOLBAR 30723
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306
// A button the framework shows and programs answer (pages saved as pictures).
#define AFX_ID_PREVIEW_SAVEAS 0xE307

// Status-bar indicators of the lock keys (their strings are what the
// panes show while the key is on).
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703

// File commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109

// Edit commands.
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C

// Application and pane commands.
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151

// Registers the framework's own resources (strings and dialogs); each
// program's resource set calls it first.
void RegisterFrameworkResources();

// The recent files' commands (the first is the menu's placeholder item).
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE2 0xE111
#define ID_FILE_MRU_FILE3 0xE112
#define ID_FILE_MRU_FILE4 0xE113
#define ID_FILE_MRU_FILE16 0xE11F

// The id of a frame's first (main) view.
#define AFX_IDW_PANE_FIRST 0xE900

// Tip texts of the menu bar's caption buttons, and the window menu's item
// that opens the window list.
#define AFX_IDS_TIP_MINIMIZE 0xF200
#define AFX_IDS_TIP_RESTORE 0xF201
#define AFX_IDS_TIP_CLOSE 0xF202
#define AFX_IDS_TIP_MAXIMIZE 0xF203
#define AFX_IDS_WINDOWLIST 61968
