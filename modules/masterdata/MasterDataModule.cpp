/*
 * Hands the runtime classes of the module's lists, pages, grids, combos and user dialog to
 * AfxRegisterClass in one pass. It must run before one of them is looked up by name, as the
 * supplier combo does with CSuppDlg.
 */
#include "modules/masterdata/MasterDataModule.h"

#include "modules/masterdata/MasterLookupCombos.h"
#include "modules/masterdata/MasterRecordPage.h"
#include "modules/masterdata/MasterRecordView.h"
#include "modules/masterdata/MateList.h"
#include "modules/masterdata/MatePage.h"
#include "modules/masterdata/PartnerList.h"
#include "modules/masterdata/PartnerPage.h"
#include "modules/masterdata/UserInfoDlg.h"

void RegisterMasterDataModule()
{
    // A class of this module that is to be created by name needs an entry here. The array holds
    // only pointers to runtime classes, so registering creates no window.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CStkNameView),        RUNTIME_CLASS(CStkNameDlg),
        RUNTIME_CLASS(CStkNameCombo),       RUNTIME_CLASS(CDepartmentView),
        RUNTIME_CLASS(CDepartmentDlg),      RUNTIME_CLASS(CWorkProcedureView),
        RUNTIME_CLASS(CWorkProcedureDlg),   RUNTIME_CLASS(CWorkProcedureCombo),
        RUNTIME_CLASS(CUserInfoDlg),        RUNTIME_CLASS(CSuppCombo),
        RUNTIME_CLASS(CSuppTypeCombo),      RUNTIME_CLASS(CRegionCombo),
        RUNTIME_CLASS(CCustView),           RUNTIME_CLASS(CSuppView),
        RUNTIME_CLASS(CCustDlg),            RUNTIME_CLASS(CSuppDlg),
        RUNTIME_CLASS(CCustContactGrid),    RUNTIME_CLASS(CSuppContactGrid),
        RUNTIME_CLASS(CMateView),           RUNTIME_CLASS(CMateDlg),
        RUNTIME_CLASS(CMateDetailGrid)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
}
