// The classes of other modules the purchasing tests stand in for.
#include "PurchasingTest.h"

#include "grid/DLTreeListWnd.h"

IMPLEMENT_DYNCREATE(CSuppCombo, CDLLookupCombo)
IMPLEMENT_DYNCREATE(CStkNameCombo, CPrintEdit)

CDLTreeListWnd* CSuppCombo::CreateDropDown()
{
    // The window comes from new and goes to the caller; nothing here keeps a pointer to it.
    auto* pWnd = new CDLTreeListWnd(1);
    CDLDBGrid& grid = *pWnd->GetListGrid();
    grid.SQLText = "Select * from Supp";
    grid.TableName = "Supp";
    grid.SetTitle("Supplier List");
    grid.AddField("Code", "Code", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
    grid.AddField("Name", "Name", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
    grid.AddKeyField(0);
    // Fields count from 0 in AddField order: 0 above is Code, 1 is Name.
    grid.NameColumn = 1;
    return pWnd;
}
