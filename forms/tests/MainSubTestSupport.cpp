/*
 * Sets up two line grids over InOutDtl that differ only in their fourth column. Registration makes
 * both classes known by name, so that layout rows can create them. EditCell then imitates a user's
 * edit on such a grid.
 */
#include "MainSubTest.h"

IMPLEMENT_DYNCREATE(CTestLineGrid, CDLDBGrid)
IMPLEMENT_DYNCREATE(CTestNoteGrid, CDLDBGrid)

namespace
{

void SetupLines(CDLDBGrid& g, const char* pszLast, int nLastType)
{
    g.AddField("MateCode", "Material", GridFieldString, 80, 0, "", 0, 1, 0, nullptr, "InOutDtl");
    g.AddField("Lot", "Lot", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
    g.AddField("WP", "WP", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
    g.AddField(pszLast, pszLast, nLastType, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
    g.AddField("ID", "ID", GridFieldNumber, 40, 0, "", 1, 0, 0, nullptr, "InOutDtl");
    g.AddField("InOutCode", "Page", GridFieldString, 60, 0, "", 1, 0, 0, nullptr, "InOutDtl");
    g.AddKeyField(0);
    // Field indexes follow the AddField order: 0 is MateCode, 4 is ID. Moving a field means
    // changing these.
    g.UniqueField = 4;
    g.ParentFieldList.Add("InOutCode");
    // Holds the place of the InOutCode value, paired by position.
    g.ParentFieldValues.Add("");
    g.SQLText = "SELECT * FROM InOutDtl";
    g.TableName = "InOutDtl";
    g.OrderBy = "MateCode";
    // Only a numeric last column is totalled: Qty, not Notes.
    if (nLastType == GridFieldNumber) g.TotalFieldList.Add(pszLast);
    g.SetReadOnly(FALSE);
}

} // namespace

void CTestLineGrid::SetupColumns()
{
    SetupLines(*this, "Qty", GridFieldNumber);
}

void CTestNoteGrid::SetupColumns()
{
    SetupLines(*this, "Notes", GridFieldString);
}

void RegisterTestLineGrids()
{
    AfxRegisterClass(RUNTIME_CLASS(CTestLineGrid));
    AfxRegisterClass(RUNTIME_CLASS(CTestNoteGrid));
}

void EditCell(CDLDBGrid& grid, int nRow, int nCol, LPCTSTR pszText, int nState)
{
    // Nothing is committed here; tests wanting that call OnCellCommitted themselves.
    grid.SetCellText(nRow, nCol, pszText);
    grid.SetRowState(nRow, nState);
    grid.SetModified(TRUE);
}
