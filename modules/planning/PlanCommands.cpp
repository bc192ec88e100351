#include "modules/planning/PlanCommands.h"

#include "common/LanguageTable.h"
#include "common/business/MateRequest.h"
#include "common/db/OpenSet.h"
#include "modules/planning/BOMView.h"
#include "modules/planning/PlanLists.h"
#include "pages/PageListTransmit.h"
#include "platform/base/MessageBox.h"
#include "transmit/PageTransmit.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActions.h"

#include <vector>

namespace
{

// Whether a product request stored without an order is still to be
// planned; FALSE also when the table cannot be read (shown).
BOOL HasOrderlessRequests()
{
    RecordsetPtr pSet = OpenSet("SELECT COUNT(*) AS N FROM ProdRequest WHERE SaleCode='' AND "
                                "IsGenProducePlan<>1");
    if (!pSet) return FALSE;
    const BOOL bAny = !pSet->IsEOF() && GetFieldInt(pSet, "N") > 0;
    CloseSet(pSet);
    return bAny;
}

void ReinitActiveView(const NamedActionArgs& args)
{
    if (auto* pFrame = dynamic_cast<CMultiViewFrame*>(args.pParent)) pFrame->ReinitActiveView();
}

} // namespace

int GenProducePlans(const NamedActionArgs& args)
{
    // The calculation stores every request with its order's code, so
    // without an order there is nothing to plan: the user is told how
    // plans are made instead of hearing they were made before.
    if (!HasOrderlessRequests())
    {
        AfxMessageBox(TranslateText("No order chosen: produce plans are generated from one "
                                    "order's product request tree (\"Auto Gen Produce Plan\")."),
                      MB_OK | MB_ICONINFORMATION);
    }
    else
    {
        CFrameMadePageOpener opener;
        CPageTransmit transmit(&opener);
        transmit.ProdRequestToPO(CString());
    }
    ReinitActiveView(args);
    return 1;
}

int GenPurchaseOrders(const NamedActionArgs& args)
{
    CFrameMadePageOpener opener;
    CPageTransmit transmit(&opener);
    transmit.MateRequestToPurc(1);
    ReinitActiveView(args);
    // The open Material Request Lists showed the needs the generation has
    // just bought for: the requests are recomputed and the lists read
    // again, so they show what is left to buy.
    auto* pFrame = dynamic_cast<CMultiViewFrame*>(args.pParent);
    if (!pFrame) return 1;
    std::vector<CMateRequest*> lists;
    for (int n = 0; n < pFrame->GetEntryCount(); ++n)
        if (const ViewEntry* pEntry = pFrame->GetEntry(n))
            if (auto* pList = dynamic_cast<CMateRequest*>(pEntry->view)) lists.push_back(pList);
    if (!lists.empty() && CalcMateRequest())
        for (CMateRequest* pList : lists)
            pList->RefreshByCode();
    return 1;
}

int ShowProdRequestTree(const NamedActionArgs& args)
{
    auto* pView = dynamic_cast<CBOMView*>(args.pView);
    if (!pView) return 0;
    pView->ShowProdRequestTree(args.strCode);
    return 1;
}

int ShowBomTree(const NamedActionArgs& args)
{
    auto* pView = dynamic_cast<CBOMView*>(args.pView);
    if (!pView) return 0;
    pView->ShowBomTree(args.strCode, args.dQty, args.nFlag != 0 ? TRUE : FALSE);
    return 1;
}
