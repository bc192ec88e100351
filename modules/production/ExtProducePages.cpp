// The outsourcing stock pages' editors and lists.
#include "modules/production/ExtProducePages.h"

#include "common/business/AccountSettings.h"
#include "forms/DataInputViewEx.h"
#include "grid/DLLookupCombo.h"
#include "grid/DLDBGrid.h"

namespace
{

constexpr UINT kExtPageOrderCtrlId = 257;
constexpr UINT kExtPageSuppCtrlId = 254;
// The outside firms are the suppliers of this type.
constexpr int kExtPageSuppType = 2;

} // namespace

IMPLEMENT_DYNCREATE(CExtTakeMateDlg, CProductionPageDlg)
BEGIN_MESSAGE_MAP(CExtTakeMateDlg, CProductionPageDlg)
ON_MESSAGE(WM_LOOKUPCHANGED, OnExtTakeLookupChanged)
END_MESSAGE_MAP()
CExtTakeMateDlg::CExtTakeMateDlg() : CProductionPageDlg(ExtTakeMateKind()) {}

int CExtTakeMateDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    if (CProductionPageDlg::OnCreatePage(lpCreateStruct) == -1) return -1;
    // The default header holds the firm in a stock lookup, which keeps its
    // own list.
    const CRuntimeClass* pSupp = GetRuntimeClassByName("CSuppCombo");
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kExtPageSuppCtrlId));
    if (pCombo && pSupp && pCombo->IsKindOf(pSupp))
    {
        // The list was read when the lookup was made: read it again under
        // the type.
        pCombo->SetTypeCode(kExtPageSuppType);
        pCombo->RequeryList();
    }
    return 0;
}

LRESULT CExtTakeMateDlg::OnExtTakeLookupChanged(WPARAM wParam, LPARAM)
{
    if (wParam == kExtPageOrderCtrlId && GetUserInfoBool("TakeMate_To_Produce"))
        ::GetRelationCombo(*this);
    return 0;
}

IMPLEMENT_DYNCREATE(CExtProduceInDlg, CProductionPageDlg)
CExtProduceInDlg::CExtProduceInDlg() : CProductionPageDlg(ExtProduceInKind()) {}

IMPLEMENT_DYNCREATE(CExtProduceRetDlg, CProductionPageDlg)
CExtProduceRetDlg::CExtProduceRetDlg() : CProductionPageDlg(ExtProduceRetKind()) {}

IMPLEMENT_DYNCREATE(CExtTakeMateView, CProductionPageView)
CExtTakeMateView::CExtTakeMateView() : CProductionPageView(ExtTakeMateKind()) {}

IMPLEMENT_DYNCREATE(CExtProduceInView, CProductionPageView)
CExtProduceInView::CExtProduceInView() : CProductionPageView(ExtProduceInKind()) {}

IMPLEMENT_DYNCREATE(CExtProduceRetView, CProductionPageView)
CExtProduceRetView::CExtProduceRetView() : CProductionPageView(ExtProduceRetKind()) {}
