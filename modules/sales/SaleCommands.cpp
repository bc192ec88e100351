/*
 * Reads and writes an order's CaclMRP flag and fills the bill-of-materials view with the order's
 * materials or its product requests. The view is found by class name and the drawing actions by
 * action name, so this code calls neither directly. Both commands look up the action, open and
 * empty the view, and then hand the tree over in NamedActionArgs. The request command first checks
 * the order's state, may ask whether to calculate again, and stores requests and flag before it
 * draws.
 */
#include "modules/sales/SaleCommands.h"

#include "common/LanguageTable.h"
#include "common/business/PageState.h"
#include "common/business/ProdRequest.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "lists/VQTreeView.h"
#include "platform/base/WaitCursor.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

namespace
{
// The bill-of-materials view opened or activated in the main window and
// emptied; null when the program has none.
VQTreeView* OpenEmptyBomView()
{
    const CRuntimeClass* pClass = CRuntimeClass::FromName("CBOMView");
    auto* pFrame = DYNAMIC_DOWNCAST(CMultiViewFrame, AfxGetMainWnd());
    if (!pClass || !pFrame) return nullptr;
    // The cast gives null for a missing view as well as for one that is not a VQTreeView, so
    // callers need a single test.
    auto* pTree = dynamic_cast<VQTreeView*>(pFrame->ActiveView(pClass));
    if (pTree) pTree->DeleteAllItems();
    return pTree;
}

void ShowFormatted(LPCTSTR pszFormat, const CString& strCode)
{
    CString strText;
    // The text is translated before the code is put in, so each translation must keep exactly one
    // %s.
    strText.Format(TranslateText(pszFormat).GetString(), strCode.GetString());
    AfxMessageBox(strText, MB_OK);
}
} // namespace

int IsSaleMRPDone(const CString& strCode)
{
    CString strSql;
    strSql.Format("SELECT CaclMRP FROM Sale WHERE Code=%s ", SqlQuote(strCode).GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    // A failed query reads as not done, so ShowOrderProdRequests then goes on to calculate without
    // asking.
    if (!pSet) return 0;
    // A set bit reads as 1 or as -1 depending on the provider.
    const int nFlag = pSet->IsEOF() ? 0 : GetFieldInt(pSet, "CaclMRP");
    CloseSet(pSet);
    return nFlag != 0 ? 1 : 0;
}

BOOL SetSaleMRPDone(const CString& strCode, int nFlag)
{
    CString strSql;
    strSql.Format("UPDATE Sale SET CaclMRP=%d WHERE Code=%s ", nFlag,
                  SqlQuote(strCode).GetString());
    return ExecuteSQL(strSql);
}

BOOL IsBomViewLinked(LPCTSTR pszAction)
{
    return CRuntimeClass::FromName("CBOMView") != nullptr && CNamedActions::IsRegistered(pszAction);
}

void ShowOrderBomMaterials(const CString& strCode)
{
    CWaitCursor wait;
    const NamedAction show = CNamedActions::Find(kShowBomTree);
    // Tested before the view is opened, so a missing action leaves the view's present content
    // alone.
    if (!show) return;
    VQTreeView* pTree = OpenEmptyBomView();
    if (!pTree) return;
    CString strSql;
    strSql.Format("SELECT * FROM SaleDtl WHERE SaleCode=%s ORDER BY ID",
                  SqlQuote(strCode).GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        // Made anew for each line so that nothing carries over from the one before. Lines are not
        // merged: two lines of the same material with 5 and 3 give two calls, not one with 8.
        NamedActionArgs args;
        args.pParent = AfxGetMainWnd();
        args.pView = pTree;
        args.strCode = GetFieldString(pSet, "MateCode");
        args.bHasCode = TRUE;
        args.dQty = GetFieldDouble(pSet, "Qty");
        args.nFlag = 0;
        show(args);
    }
    CloseSet(pSet);
}

BOOL ShowOrderProdRequests(const CString& strCode)
{
    CWaitCursor wait;
    const NamedAction show = CNamedActions::Find(kShowProdRequestTree);
    if (!show) return FALSE;
    // State 1 alone passes; a page in state 2, which the sale lookups still list, is refused here.
    if (GetCheckedState("Sale", strCode) != 1)
    {
        ShowFormatted("Page(%s)'s state is not CHECKED, can't be CaclMRP!", strCode);
        return FALSE;
    }
    bool bCompute = true;
    if (IsSaleMRPDone(strCode))
    {
        CString strText;
        strText.Format(
            TranslateText("SaleOrder(%s) had been CaclMRP! Do you want to recaculate again?")
                .GetString(),
            strCode.GetString());
        // No is the default button, so pressing Enter keeps the stored requests. That answer skips
        // the calculation but still shows the tree.
        bCompute = AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    }
    // Opened before the calculation, so that without a view nothing is calculated or flagged.
    VQTreeView* pTree = OpenEmptyBomView();
    if (!pTree) return FALSE;
    // The requests and the flag in one transaction: the flag records a
    // calculation that was stored, never a failed one, and the order costs
    // one commit.
    if (bCompute)
    {
        CWriteTransaction transaction(CWriteTransaction::Begin::Always);
        if (transaction.IsOK())
            transaction.End(CalculateMRP(strCode) && SetSaleMRPDone(strCode, 1) ? TRUE : FALSE);
    }
    NamedActionArgs args;
    args.pParent = AfxGetMainWnd();
    args.pView = pTree;
    args.strCode = strCode;
    args.bHasCode = TRUE;
    show(args);
    // Tells that the tree was shown, not that a calculation ran: it is also the result after the
    // answer No.
    return TRUE;
}
