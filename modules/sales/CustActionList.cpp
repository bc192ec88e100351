/*
 * Opens a list of customer actions from code and deletes single rows from it. The command function
 * takes a fresh list view, gives its grid the query, title, columns and key, and shows it last.
 * The key column holds the customer code, which several actions can share, so the view's delete
 * goes back to the grid's recordset for the action's ID. The query therefore has to go on
 * selecting ID and CustCode.
 */
#include "modules/sales/CustActionList.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "lists/ListOpening.h"
#include "platform/base/WaitCursor.h"

IMPLEMENT_DYNCREATE(CCustActionListView, CBasicListViewEx)

namespace
{

constexpr const char* kListTitle = "CustActionList";

} // namespace

BOOL CCustActionListView::DeleteRecord(int nRow, const CString& strTable, const CString&,
                                       const CString& strKey)
{
    CDLDBGrid* pGrid = GetGrid();
    if (!pGrid || strTable != "CustAction" || !pGrid->IsValidRow(nRow)) return FALSE;
    // The list shows no ID column, but its query reads the ID: the row's
    // record is the one at the row's place in the grid's page.
    CADORecordset& rs = pGrid->GetRecordset();
    if (!rs.IsOpen()) return FALSE;
    // The 1 added turns a sum counted from zero into a position counted from one: top row 20 and
    // row 3 give record 24.
    rs.SetAbsolutePosition(pGrid->GetTopRow() + nRow + 1);
    long nID = 0;
    CString strCust;
    if (rs.IsEOF() || !rs.GetFieldValue("ID", nID, FALSE) ||
        !rs.GetFieldValue("CustCode", strCust, "", FALSE) || strCust != strKey)
        return FALSE;
    // Both values travel as parameters, so a quote mark in a customer code cannot break the
    // statement. An action moved to another customer since the list was loaded matches no row and
    // stays.
    return ExecuteSQL("DELETE FROM CustAction WHERE ID=? AND CustCode=?",
                      {_variant_t(nID), _variant_t(strKey.GetString())});
}

int OnCustAction(const NamedActionArgs&)
{
    CWaitCursor wait;
    CBasicListViewEx* pList = OpenFreshList(kListTitle, RUNTIME_CLASS(CCustActionListView));
    if (!pList || !pList->GetGrid()) return 0;
    CDLDBGrid& grid = *pList->GetGrid();
    pList->SetAllowmentNo(RightsByte::Customer);
    // The left join keeps actions whose customer code has no row in Cust.
    grid.SQLText = "Select CustAction.*   FROM (CustAction Left Join Cust On "
                   "CustAction.CustCode=Cust.Code) ";
    grid.TableName = "CustAction";
    grid.OrderBy = "CustAction.ID";
    grid.SetTitle(kListTitle);
    pList->m_sTypeField.Empty();
    // The customer page, once its module is in the program.
    grid.EditorClass = CRuntimeClass::FromName("CCustDlg");

    static const ListColumnSpec columns[] = {
        {"CustCode", "", "Cust", GridFieldString, 75},
        {"ActionDate", "", "ActionDate", GridFieldDate, 75, 2},
        {"CustContact", "", "CustContact", GridFieldString, 75},
        {"SelfContact", "", "SelfContact", GridFieldString, 75},
        {"ActionTitle", "", "ActionTitle", GridFieldString, 75},
        {"ActionStyle", "", "ActionStyle", GridFieldString, 75},
        {"BusinessChance", "", "BusinessChance", GridFieldString, 75},
        {"ActionLevel", "", "ActionLevel", GridFieldString, 75},
        {"NextActionDate", "", "NextActionDate", GridFieldDate, 75, 2},
        {"Content", "", "Content", GridFieldString, 75},
    };
    AddListColumns(grid, columns);
    // Column 0 is CustCode, so the columns must be added first and CustCode must stay at the
    // front: DeleteRecord compares the key with the record's CustCode.
    grid.KeyFieldList.Add(grid.GetFieldName(0));
    ShowConfiguredList(*pList);
    return 1;
}
