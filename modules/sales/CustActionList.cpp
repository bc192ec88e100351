#include "modules/sales/CustActionList.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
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
    rs.SetAbsolutePosition(pGrid->GetTopRow() + nRow + 1);
    long nID = 0;
    CString strCust;
    if (rs.IsEOF() || !rs.GetFieldValue("ID", nID, FALSE) ||
        !rs.GetFieldValue("CustCode", strCust, "", FALSE) || strCust != strKey)
        return FALSE;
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
    grid.SQLText = "Select CustAction.*   FROM (CustAction Left Join Cust On "
                   "CustAction.CustCode=Cust.Code) ";
    grid.TableName = "CustAction";
    grid.OrderBy = "CustAction.ID";
    grid.SetTitle(kListTitle);
    pList->m_sTypeField.Empty();
    // The customer page, once its module is in the program.
    grid.EditorClass = CRuntimeClass::FromName("CCustDlg");

    struct Column
    {
        const char* pszField;
        const char* pszCaption;
        int nType;
        int nFormat;
    };
    static const Column columns[] = {
        {"CustCode", "Cust", GridFieldString, 0},
        {"ActionDate", "ActionDate", GridFieldDate, 2},
        {"CustContact", "CustContact", GridFieldString, 0},
        {"SelfContact", "SelfContact", GridFieldString, 0},
        {"ActionTitle", "ActionTitle", GridFieldString, 0},
        {"ActionStyle", "ActionStyle", GridFieldString, 0},
        {"BusinessChance", "BusinessChance", GridFieldString, 0},
        {"ActionLevel", "ActionLevel", GridFieldString, 0},
        {"NextActionDate", "NextActionDate", GridFieldDate, 2},
        {"Content", "Content", GridFieldString, 0},
    };
    for (const Column& c : columns)
        grid.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, 75, c.nFormat, "", 0, 0,
                      GridEditInPlace, nullptr, "");
    grid.KeyFieldList.Add(grid.GetFieldName(0));
    ShowConfiguredList(*pList);
    return 1;
}
