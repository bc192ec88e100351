// The production page editors.
#include "modules/production/ProductionPageDlgs.h"

#include "common/business/AccountSettings.h"
#include "forms/DbObject.h"
#include "grid/DLLookupCombo.h"
#include "grid/DLDBGrid.h"

#include <iterator>

namespace
{

constexpr UINT kProduceOrderCtrlId = 257;
constexpr UINT kOutStockCtrlId = 253;

// The places of the default header's row of three combos, left to right:
// caption at (x1, 19.1104%) 100 x 20, control at (x2, 18.6161%) 165 x 24.
// The first caption starts where the page's other captions do; captions
// are as wide as "Produce Order" in the caption font, so none is cut.
struct ComboPlace
{
    const char* pszX1;
    const char* pszX2;
};
constexpr ComboPlace kComboPlaces[] = {
    {"10.1961%", "20.5882%"}, {"38.2353%", "48.5294%"}, {"66.1765%", "76.4706%"}};

} // namespace

IMPLEMENT_DYNAMIC(CProductionPageDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CProductionPageDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kProduceOrderCtrlId, OnOrderNotify)
ON_NOTIFY(1, kOutStockCtrlId, OnOrderNotify)
END_MESSAGE_MAP()

CDLLookupCombo* GetRelationCombo(CWnd& editor)
{
    return dynamic_cast<CDLLookupCombo*>(editor.GetDlgItem(kProduceOrderCtrlId));
}

CProductionPageDlg::CProductionPageDlg(const PageKind& kind) : CBasicInOutDlg(kind) {}

void CProductionPageDlg::AddHeadLookups()
{
    size_t nPlace = 0;
    for (const PageKindHeadCtrl& c : GetKind().head)
    {
        const ComboPlace& place = kComboPlaces[nPlace++ % std::size(kComboPlaces)];
        const CRuntimeClass* pClass = GetRuntimeClassByName(c.pszClass);
        if (!pClass) continue;
        CDbObject* pObj =
            AddDbObject(pClass, c.nID, c.pszCaption, c.pszField, kFieldString, 1, place.pszX1,
                        "19.1104%", "100", "20", place.pszX2, "18.6161%", "165", "24", 1, 1, "");
        if (pObj) pObj->SetExtSize(650, 300);
    }
}

IMPLEMENT_DYNCREATE(CTakeMateDlg, CProductionPageDlg)
CTakeMateDlg::CTakeMateDlg() : CProductionPageDlg(TakeMateKind()) {}

IMPLEMENT_DYNCREATE(CReturnMateDlg, CProductionPageDlg)
CReturnMateDlg::CReturnMateDlg() : CProductionPageDlg(ReturnMateKind()) {}

IMPLEMENT_DYNCREATE(CProduceRetDlg, CProductionPageDlg)
CProduceRetDlg::CProduceRetDlg() : CProductionPageDlg(ProduceRetKind()) {}

IMPLEMENT_DYNCREATE(CProduceInDlg, CProductionPageDlg)
CProduceInDlg::CProduceInDlg() : CProductionPageDlg(ProduceInKind()) {}

IMPLEMENT_DYNCREATE(CAddMateDlg, CProductionPageDlg)
BEGIN_MESSAGE_MAP(CAddMateDlg, CProductionPageDlg)
ON_MESSAGE(WM_LOOKUPCHANGED, OnAddMateLookupChanged)
END_MESSAGE_MAP()
CAddMateDlg::CAddMateDlg() : CProductionPageDlg(AddMateKind()) {}

LRESULT CAddMateDlg::OnAddMateLookupChanged(WPARAM wParam, LPARAM)
{
    if (wParam == kProduceOrderCtrlId && GetUserInfoBool("TakeMate_To_Produce"))
        ::GetRelationCombo(*this);
    return 0;
}
