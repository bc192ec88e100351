/*
 * Fills a list's grid from a column table and sets a list to one page kind.
 */
#include "lists/ListColumns.h"

#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"

void AddListColumns(CDLDBGrid& g, std::span<const ListColumnSpec> columns)
{
    // Counts only columns without a caption and restarts at each call, so pass all custom columns
    // together.
    int nCustom = 0;
    for (const ListColumnSpec& c : columns)
    {
        if (c.pszCaption)
            g.AddField(c);
        else
            g.AddField(c, MateCustomCaption(nCustom++));
    }
}

const CRuntimeClass* FilterPageKind(CDLTreeListView& v, LPCTSTR pszTitle, int nTypeCode,
                                    const CRuntimeClass* pEditor)
{
    v.m_pGrid->SetTitle(pszTitle);
    v.m_sTypeField = "TypeCode";
    v.SetTypeValue(nTypeCode, FALSE);
    return pEditor;
}
