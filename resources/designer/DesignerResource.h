// Ids of the designer's resource set: the property sheet's dialog, the
// texts of the property tree's description pane and its two cursors.
#pragma once

#include "resources/common/CommonResource.h"

// The property sheet: a child dialog without controls.
#define IDD_PROPTREE_SHEET 131
// The description pane's texts when no row has the focus.
#define IDS_PROPTREE_NO_ITEM 102
#define IDS_PROPTREE_SELECT_ITEM 103
// The property tree's cursors: over the column split, and a hand over
// expand boxes and colour swatches.
#define IDC_PROPTREE_SPLIT 1000
#define IDC_PROPTREE_HAND 1001

void RegisterDesignerResources();

// The designer program: the main frame (menu, accelerators, tool bar and
// the frame title), the document template's string and the child frame's
// menu, and the About box.
#define IDR_MAINFRAME 107
#define IDR_TABLOVEX_TYPE 108
#define IDD_ABOUTBOX 104
#define IDC_ABOUT_ICON 1002
#define IDC_ABOUT_VERSION 1003
// The GB2BIG5 tool's folders: the source folder and the target folder.
#define IDD_GB2BIG5 141
#define IDC_GB2BIG5_SOURCE 202
#define IDC_GB2BIG5_TARGET 204
// Their labels.
#define IDC_GB2BIG5_SOURCE_LABEL 201
#define IDC_GB2BIG5_TARGET_LABEL 203
#define IDS_FORMAT_BAR 119
#define IDS_TOOLBOX_BAR 129
#define IDS_ALIGN_BAR 138
#define ID_HELP_CONTENT 41093
#define ID_TOOLS_GB2BIG5 40057
#define ID_VIEW_CONNECT 40030
#define ID_VIEW_TOOLBOX 40032
// The View menu's ruler items; the rulers' own bar ids (40047, 40048) are
// alignment commands of the view.
#define ID_VIEW_HRULER_ITEM 40058
#define ID_VIEW_VRULER_ITEM 40059
#define ID_LANG_CHS 134
#define ID_LANG_CHT 135
#define ID_LANG_ENG 136
#define ID_SKIN_FIRST 41020
#define ID_SKIN_LAST 41099
#define IDB_FORMAT_BAR 4015
#define IDB_ALIGN_BAR 4016
#define IDB_TOOLBOX_BAR 4017
