// The follow-on commands of the produce-plan and production lists.
#include "transmit/ProductionCommand.h"

#include "common/LanguageTable.h"
#include "common/NumberParse.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "transmit/ProductionRun.h"

namespace
{
// The plan the order was made from; false when the query fails (shown).
bool ReadOrderPlan(const CString& strOrderCode, CString& strPOCode)
{
    RecordsetPtr pSet =
        OpenSet("SELECT POCode FROM ProduceOrder WHERE Code=" + SqlQuote(strOrderCode));
    if (!pSet) return false;
    strPOCode = GetFieldString(pSet, "POCode");
    CloseSet(pSet);
    return true;
}

// A command over orders that reports and offers by itself: every order is
// tried, and the runner offers nothing.
CTransmitCommand PerOrderCommand(TransmitMember member)
{
    CTransmitCommand command;
    command.member = std::move(member);
    command.onFailure = TransmitOnFailure::GoOn;
    return command;
}

using ReceiptRoutine = BOOL (CPageTransmit::*)(const CString&, CString&, int);

CTransmitCommand ReceiptCommand(ReceiptRoutine pfnRoutine, int nKind, int nTypeCode,
                                const CMadePageView& view)
{
    CTransmitCommand command;
    command.member = [pfnRoutine, nKind, nTypeCode](CPageTransmit& transmit,
                                                    const CString& strSource, CString& strMade,
                                                    int& nMadeKind)
    {
        nMadeKind = nTypeCode;
        return (transmit.*pfnRoutine)(strSource, strMade, nKind);
    };
    command.onFailure = TransmitOnFailure::Stop;
    command.views = {{nTypeCode, view}};
    return command;
}
} // namespace

CTransmitCommand POToProduceOrderCommand()
{
    CTransmitCommand command;
    command.member =
        [](CPageTransmit& transmit, const CString& strSource, CString& strMade, int& nMadeKind)
    { return transmit.POToProduceOrder(strSource, strMade, nMadeKind); };
    command.strStateTable = "PO";
    command.onFailure = TransmitOnFailure::GoOn;
    command.views = {{0, kProduceOrderView}, {1, kExtProduceView}};
    return command;
}

CTransmitCommand ProduceOrderTakeMateCommand()
{
    return PerOrderCommand(
        [](CPageTransmit& transmit, const CString& strOrder, CString&, int&)
        {
            CString strPOCode;
            return ReadOrderPlan(strOrder, strPOCode) &&
                   transmit.ProduceOrderToTakeMate(strPOCode, strOrder, 0);
        });
}

CTransmitCommand ExtProduceTakeMateCommand()
{
    return PerOrderCommand(
        [](CPageTransmit& transmit, const CString& strOrder, CString&, int&)
        {
            CString strPOCode;
            if (!ReadOrderPlan(strOrder, strPOCode)) return FALSE;
            int nPages = 0;
            // The page made last of both generators is offered.
            std::vector<CString> made;
            // A refusal (or a failed statement) has been shown and nothing
            // of the step goods' run was kept: the order's materials are not
            // sent without them, and there was no "nothing to do".
            if (!transmit.ExtProduceToExtTakeWPProd(strPOCode, strOrder, nPages, 1, &made))
                return FALSE;
            if (nPages > 0)
                ShowCount(TranslateText("Caculate result:Generate %d 'ExtTakeWPProd'!"), nPages);
            else
                AfxMessageBox(
                    TranslateText("Caculate result:No need to generate any 'ExtTakeWPProd'!"),
                    MB_OK);
            return transmit.ExtProduceToExtTakeMate(strPOCode, strOrder, 1, &made);
        });
}

CTransmitCommand FinishToProduceInCommand()
{
    return ReceiptCommand(&CPageTransmit::FinishToProduceIn, 0, kProduceInType, kProduceInView);
}

CTransmitCommand OrderDtlToProduceInCommand()
{
    return ReceiptCommand(&CPageTransmit::OrderDtlToProduceIn, 1, kExtProduceInType,
                          kExtProduceInView);
}

BOOL RunWPTakeMateCommand(const CProduceWPRow& row, IMadePageOpener* pOpener)
{
    if (row.nProduceType == 1)
    {
        AfxMessageBox(TranslateText("For ExtProduce, NOT here to generate TakeMate! You should "
                                    "generate them at ExtProduce list."),
                      MB_OK);
        return FALSE;
    }
    CString strQty = row.strToProduceQty;
    strQty.Remove(',');
    CPageTransmit transmit(pOpener);
    return transmit.WPToTakeMate(row.strSaleCode, row.strOrderCode, row.strTopProdCode,
                                 row.strParentMateCode, row.strMateCode, row.strLot, row.strWP,
                                 row.nProduceType, ParseLeadingDouble(strQty));
}
