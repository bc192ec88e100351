#include "modules/masterdata/MasterRecordKinds.h"

#include "common/Allowment.h"
#include "common/Rights.h"
#include "common/business/CodeColumns.h"
#include "grid/DLGrid.h"
#include "modules/masterdata/MasterRecordPage.h"
#include "platform/win/framework/CmdUI.h"

namespace
{

// The work procedure list's import needs the Read right of the system
// (0/0), not the stock setup's.
void UpdateImportBySystemRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::System, RightsBit::Read) != 0);
}

// Columns of the master lists and drop-downs, each 75 pixels wide.
constexpr int kMasterListWidth = 75;

constexpr ListColumnSpec kListColumns[] = {
    {"Code", "", "ShortName", GridFieldString, kMasterListWidth},
    {"Name", "", "Name", GridFieldString, kMasterListWidth},
    {"Notes", "", "Notes", GridFieldNotes, kMasterListWidth},
    {"CreateDate", "", "CreateDate", GridFieldDate, kMasterListWidth}};

// Every place that names a stock or a workroom (they share one table): a
// material's main stock and workroom, both ends of a stock page, the
// on-hand rows, the employees' per-stock rights, the stock journal with its
// in and out stocks, and the workroom of produce orders, routing lines and
// finished quantities. An outsourcing order names its supplier in the
// workroom column and keeps it.
bool HoldsStockCode(const CString& strTable, const CString& strColumn, CString& strAlso)
{
    if (NameEndsWith(strColumn, "Workroom") || NameEndsWith(strColumn, "WorkroomCode"))
    {
        if (strTable.CompareNoCase("ProduceOrder") == 0)
            strAlso.Format("COALESCE(TypeCode,'')<>'%d'", ProduceOrderTypeCode::ExtProduce);
        return true;
    }
    return NameEndsWith(strColumn, "StockCode") || strColumn.CompareNoCase("InStock") == 0 ||
           strColumn.CompareNoCase("OutStock") == 0;
}

// Every place that names a work procedure: routing lines, bills, order,
// page and finished lines, on-hand rows and the stock journal.
bool HoldsWorkProcedureCode(const CString&, const CString& strColumn, CString&)
{
    return strColumn.CompareNoCase("WP") == 0;
}

constexpr ListColumnSpec kStockDropColumns[] = {
    {"Code", "", "ShortName", GridFieldString, kMasterListWidth},
    {"Name", "", "Name", GridFieldString, kMasterListWidth},
    {"Notes", "", "Notes", GridFieldNotes, kMasterListWidth}};

constexpr ListColumnSpec kWorkProcedureDropColumns[] = {
    {"Code", "", "Code", GridFieldString, kMasterListWidth},
    {"Name", "", "Name", GridFieldString, kMasterListWidth}};

const MasterDropDown kStockDropDown = {"StkName List",
                                       "Select StockWorkroom.* from StockWorkroom ",
                                       "StockWorkroom.Code",
                                       2,
                                       kStockDropColumns,
                                       0};

const MasterDropDown kWorkProcedureDropDown = {"WorkProcedure List",
                                               "Select * from WorkProcedure ",
                                               "WorkProcedure.Code",
                                               -1,
                                               kWorkProcedureDropColumns,
                                               0};

} // namespace

const MasterRecordKind kStockKind = {"StockWorkroom",     "Select * from StockWorkroom",
                                     "Stock List",        RightsByte::SetupStock,
                                     &OnUpdateStockRight, RUNTIME_CLASS(CStkNameDlg),
                                     "StockWorkroom",     "Stock",
                                     {},                  &kStockDropDown,
                                     &HoldsStockCode};

// A department's code is carried into no other table.
const MasterRecordKind kDepartmentKind = {"Department",
                                          "Select * from Department",
                                          "Department List",
                                          RightsByte::SetupStock,
                                          &OnUpdateStockRight,
                                          RUNTIME_CLASS(CDepartmentDlg),
                                          "Department",
                                          "Department",
                                          {},
                                          nullptr,
                                          nullptr};

const MasterRecordKind kWorkProcedureKind = {"WorkProcedure",
                                             "Select * from WorkProcedure",
                                             "WorkProcedure List",
                                             RightsByte::WorkProcedure,
                                             &UpdateImportBySystemRight,
                                             RUNTIME_CLASS(CWorkProcedureDlg),
                                             "WorkProcedure",
                                             "WorkProcedure",
                                             {},
                                             &kWorkProcedureDropDown,
                                             &HoldsWorkProcedureCode};

std::span<const ListColumnSpec> MasterListColumns()
{
    return kListColumns;
}

void OnUpdateStockRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SetupStock, RightsBit::Read) != 0);
}
