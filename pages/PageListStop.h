// The Stop Execute command of the order lists (purchase orders, produce
// plans, outsourcing and produce orders, sale orders): each selected order
// that is checked is stopped through its kind's routine; the others are
// told why not. The list is refreshed at the end.
//
//     void CPurcView::OnStopExecute()
//     {
//         RunPageListStop(*this, "Purc", StopExecutePurc);
//     }
#pragma once

#include "platform/base/String.h"

#include <vector>

class CDLTreeListView;

// A kind's stop: the order code in, nonzero when it was stopped.
using StopRoutine = int (*)(const CString& strOrderCode);

// For each code, first to last: the order's Checked in the table; 1 runs
// the routine, -1, 0 and any other state show "Page %s is StopExecuted,
// can't be STOPEXECUTE again!", "Page %s is not CHECKED, can't be
// STOPEXECUTE again!" or "Page %s is FINISHED, can't be STOPEXECUTE again!"
// (translated). A failed stop does not end the walk. Returns the number of
// orders stopped.
int RunStopExecute(LPCTSTR lpszTable, const std::vector<CString>& codes, StopRoutine pfnStop);

// The list's command: without a table name or a key column shows string
// 4008, without a selected row string 4010 (both translated) and stops;
// otherwise walks the selected orders as above and refreshes the list.
int RunPageListStop(CDLTreeListView& list, LPCTSTR lpszTable, StopRoutine pfnStop);
