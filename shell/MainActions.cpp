/*
 * Hands the main window the actions and view classes it borrows by calling the libraries'
 * registration functions one after another. The command table looks them up by id or name at run
 * time, so a call removed here still compiles but leaves the commands that depend on it greyed.
 */
#include "shell/MainActions.h"

#include "forms/CustomLabelDlg.h"
#include "pages/FormTemplateView.h"
#include "shell/MainFrame.h"
#include "lists/ListActions.h"
#include "modules/masterdata/MasterDataModule.h"
#include "modules/stock/StockModule.h"
#include "modules/sales/SalesModule.h"
#include "modules/purchasing/PurchasingModule.h"
#include "modules/planning/PlanningModule.h"
#include "modules/production/ProductionModule.h"
#include "modules/finance/FinanceModule.h"
#include "pages/DataInputDlgList.h"
#include "report/print/TemplateBackup.h"
#include "ui/dialogs/DataClear.h"

void RegisterMainActions()
{
    // Each library's registration function is called here as the library
    // joins the program.
    RegisterDataClearActions();
    RegisterSystemParameterAction();
    RegisterReportTemplateActions();
    RegisterFormActions();
    RegisterPageActions();
    RegisterListActions();
    RegisterPageKindListClass();
    RegisterMasterDataModule();
    RegisterStockModule();
    RegisterSalesModule();
    RegisterPurchasingModule();
    RegisterPlanningModule();
    RegisterProductionModule();
    RegisterFinanceModule();
}
