// Report templates and stored columns of the lists.
#include "lists/ListReport.h"

#include "common/SqlText.h"
#include "grid/DLDBGrid.h"
#include "grid/GridColumnDesign.h"
#include "grid/GridLayoutStore.h"
#include "platform/data/SqlQuote.h"
#include "report/print/TemplateRoundTrip.h"

#include <cctype>

namespace ListReport
{

CString ReportName(const CString& strText)
{
    int n = 0;
    while (n < strText.GetLength() && std::isdigit(static_cast<unsigned char>(strText[n])))
        ++n;
    if (n == 0) return strText;
    return "X" + strText.Mid(n);
}

CString ReportFilter(const CDLDBGrid& grid)
{
    CString strFilter = JoinAnd(grid.TypeCondition, grid.ListCondition, "");
    strFilter = JoinAnd(strFilter, grid.FilterText, "");
    if (grid.GetLinkFieldCount() > 0)
    {
        CString strLink;
        strLink.Format("%s.%s=%s", grid.TableName.GetString(), grid.GetLinkField(0).GetString(),
                       SqlQuote(grid.GetLinkValue(0)).GetString());
        strFilter = JoinAnd(strFilter, strLink, "");
    }
    return strFilter;
}

void EditReportTemplate(const CString& strReportName, BOOL bCustom)
{
    EditStoredTemplate(strReportName, bCustom);
}

void LoadListLayout(CDLDBGrid& grid)
{
    CGridLayoutStore(kGridLayoutTable, "", grid.GetTitle()).LoadInto(grid);
}

void RunColumnCommand(UINT nID, CDLDBGrid& grid, CWnd* pParent)
{
    const CGridLayoutStore store(kGridLayoutTable, "", grid.GetTitle());
    CGridColumnDesign design(
        grid, store, pParent,
        [&grid]
        {
            // The list's key stays its key: its rows still open by it.
            CStringArray keys;
            keys.Copy(grid.KeyFieldList);
            LoadListLayout(grid);
            grid.KeyFieldList.Copy(keys);
            grid.LoadColumnState();
            if (!grid.m_hWnd) return;
            grid.Requery();
            // Drawn again even when the list has no query to fill it (a
            // new data sheet): the columns show at once.
            grid.UpdateHScrollBar();
            grid.Invalidate();
        },
        BuiltInColumns::StoredFirst);
    design.RunCommand(nID);
}

} // namespace ListReport
