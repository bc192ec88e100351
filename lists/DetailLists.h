// The six detail lists of production documents: the lines of produce
// plans, produce orders, material issues, outsourced produce orders,
// outsourced receipts and outsourced material issues across all pages of
// one kind, each line with its page's state and dates and its material's
// name, script, unit and user-named fields. Each is a plain
// CBasicListViewEx under the list's title, set up from one row of a table
// of values (kDetailLists) when its main-window command runs; choosing the
// command again closes the open list and builds it afresh.
//
// A column sorts and filters on the value it shows: its qualified name
// names the column the SELECT shows under its field name.
#pragma once

#include "lists/ListColumns.h"
#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

#include <vector>

class CBasicListViewEx;

// The main window's commands of the six lists.
#define ID_PRODUCE_PLAN_DTL_LIST 44010
#define ID_PRODUCE_ORDER_DTL_LIST 44012
#define ID_TAKE_MATE_DTL_LIST 44011
#define ID_EXT_PRODUCE_DETAIL 44006
#define ID_EXT_PRODUCE_IN_DETAIL 44015
#define ID_EXT_TAKE_MATE_DETAIL 44014

// One column of a detail list.
struct CDetailColumn
{
    // An empty full name is qualified with the list's table by the grid; a
    // null caption key is the material's next custom column.
    ListColumnSpec column;
    bool bPrice = false; // shown only with the price bit of the list's rights
};

// One detail list.
struct CDetailList
{
    const char* pszTitle;
    UINT nCommand;
    int nAllowmentNo;
    const char* pszTable;
    const char* pszSql;
    const char* pszOrderBy;
    const char* pszTypeField; // "" : none
    int nTypeValue;           // -1 : no fixed condition
    const char* pszEditorClass;
    int nKeyColumn;
    std::vector<CDetailColumn> columns;
};

// The six lists in menu order.
const std::vector<CDetailList>& GetDetailLists();
// The list of a command; null for any other id.
const CDetailList* FindDetailList(UINT nCommand);

// Opens the list: an open one of its title is closed first. Null when no
// list could be opened.
CBasicListViewEx* OpenDetailList(const CDetailList& list);
