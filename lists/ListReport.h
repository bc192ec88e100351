// What the record lists and the page lists do alike for their report
// templates and their stored columns, written once: the report name from a
// title, the list's conditions as the report's filter, editing the list's
// template in the designer, loading the list's stored column layout and
// running the column-design commands on it.
#pragma once

#include "platform/base/String.h"

class CDLDBGrid;
class CWnd;

namespace ListReport
{

// The text with a leading run of digits replaced by one "X": 12Customers
// gives XCustomers, 2006 gives X; other texts are returned unchanged.
CString ReportName(const CString& strText);

// The grid's current conditions as the report's filter, joined with AND:
// the type condition with the tree condition, then the filter dialog's
// filter, then "<table>.<first link field>='<value>'" when the grid has link
// fields. The extra condition and a quick find are not part of it.
CString ReportFilter(const CDLDBGrid& grid);

// Print (57607) and Print preview (57609) of a list: the print view is
// opened in the main frame with the translated "Print" as its key and
// hidden, the template strReportName is loaded from _vqys_CustomReportList
// (bCustom) or _vqys_ReportTemplateList with the list's condition and
// filter, and the view is sent the command. A template that does not load
// shows "Load Rpt File(%s) ERROR!" with the name, and the (empty) preview
// opens all the same. Nothing without the main frame. strOrder is the
// list's on-screen order (CDLDBGrid::GetOrderText) for the rows of the
// template's main sources; empty keeps the template's order.
void PrintList(const CString& strReportName, const CString& strCondition, const CString& strFilter,
               BOOL bCustom, BOOL bPreview, const CString& strOrder = CString());

// Edit report: the stored template named strReportName of
// _vqys_CustomReportList (bCustom) or _vqys_ReportTemplateList goes through
// the designer and back (TemplateRoundTrip).
void EditReportTemplate(const CString& strReportName, BOOL bCustom);

// Replaces the grid's columns by its stored layout: the rows of
// _vqys_DataSheetList_Fields with an empty ParentTitle and the grid's title.
void LoadListLayout(CDLDBGrid& grid);

// Runs a column-design command (4837 to 4843) on the grid's stored layout;
// after a change the layout is loaded again, the saved column state
// restored and the rows filled again.
void RunColumnCommand(UINT nID, CDLDBGrid& grid, CWnd* pParent);

} // namespace ListReport
