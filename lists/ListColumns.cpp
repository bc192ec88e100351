#include "lists/ListColumns.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"

void AddListColumns(CDLDBGrid& g, std::span<const ListColumnSpec> columns)
{
    for (const ListColumnSpec& c : columns)
        g.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, c.nWidth, c.nAlign,
                   c.pszFullName, 0, 0, 0, nullptr, "");
}

const CRuntimeClass* FilterPageKind(CDLTreeListView& v, LPCTSTR pszTitle, int nTypeCode,
                                    const CRuntimeClass* pEditor)
{
    v.m_pGrid->SetTitle(pszTitle);
    v.m_sTypeField = "TypeCode";
    v.SetTypeValue(nTypeCode, FALSE);
    return pEditor;
}
