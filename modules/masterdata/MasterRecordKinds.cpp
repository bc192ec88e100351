#include "modules/masterdata/MasterRecordKinds.h"

#include "common/Allowment.h"
#include "common/Rights.h"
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

// Every place that names a stock: a material's main stock, both ends of a
// stock page, the on-hand rows, the employees' per-stock rights and the
// stock journal with its in and out stocks.
constexpr MasterCodeColumn kStockRenames[] = {
    {"Mate", "StockCode"},           {"InOut", "InStock"},
    {"InOut", "OutStock"},           {"OnHand", "StockCode"},
    {"StockAllowment", "StockCode"}, {"StockInOutTrans", "StockCode"},
    {"TransTotal", "StockCode"},     {"StockInOutTrans", "InStockCode"},
    {"StockInOutTrans", "OutStockCode"}};

// Routing lines, stock held per procedure and finished quantities.
constexpr MasterCodeColumn kWorkProcedureRenames[] = {
    {"WPListDtl", "WP"}, {"OnHand", "WP"}, {"ProduceFinishDtl", "WP"}};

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
                                     kStockRenames,       &kStockDropDown};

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
                                          nullptr};

// A work procedure's code stays as it was in BOM.WP and StockInOutTrans.WP.
const MasterRecordKind kWorkProcedureKind = {"WorkProcedure",
                                             "Select * from WorkProcedure",
                                             "WorkProcedure List",
                                             RightsByte::WorkProcedure,
                                             &UpdateImportBySystemRight,
                                             RUNTIME_CLASS(CWorkProcedureDlg),
                                             "WorkProcedure",
                                             "WorkProcedure",
                                             kWorkProcedureRenames,
                                             &kWorkProcedureDropDown};

std::span<const ListColumnSpec> MasterListColumns()
{
    return kListColumns;
}

void OnUpdateStockRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SetupStock, RightsBit::Read) != 0);
}
