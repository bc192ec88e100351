// Opening a record list that is configured after its window exists: the
// data sheets and the detail lists are plain CBasicListViewEx views that
// get their query, columns, keys and rights from a row or a table of
// values instead of a list class.
//
//     CBasicListViewEx* pList = OpenFreshList(strTitle);
//     if (!pList) return;
//     ... set up pList and its grid ...
//     ShowConfiguredList(*pList);
#pragma once

#include "platform/base/String.h"

class CBasicListViewEx;
struct CRuntimeClass;

// Closes an open CBasicListViewEx with the title (activating it first), so
// the list is always built afresh, then opens a new one under the title
// through the main window's frame. Its grid has no query and no columns
// yet. A list that needs behaviour of its own names its class, derived
// from CBasicListViewEx (null: CBasicListViewEx itself). Null without a
// multi-view main window or when the view cannot be made.
CBasicListViewEx* OpenFreshList(const CString& strTitle, const CRuntimeClass* pViewClass = nullptr);

// The end of the opening: the grid's saved column state, the view's
// initial update (titles and the first query), the grid's visible page and
// the main window's view tabs.
void ShowConfiguredList(CBasicListViewEx& list);
