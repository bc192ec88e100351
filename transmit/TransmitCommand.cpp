// The per-row loop of the follow-on commands and the four purchase and sale
// commands.
#include "transmit/TransmitCommand.h"

#include "common/business/PageState.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "platform/data/SqlQuote.h"
#include "transmit/TransmitRoutines.h"

namespace
{
using Routine = BOOL (CPageTransmit::*)(const CString&, CString&);

// A stock-page routine, which makes pages of one kind.
CTransmitCommand StockPageCommand(Routine pfnRoutine, int nKind, const CMadePageView& view,
                                  const char* pszStateTable)
{
    CTransmitCommand command;
    // The routine and kind are captured by value because the command is run after this function
    // has returned. The same nKind is reported here and listed in views, so the page made finds
    // its view.
    command.member = [pfnRoutine, nKind](CPageTransmit& transmit, const CString& strSource,
                                         CString& strMade, int& nMadeKind)
    {
        nMadeKind = nKind;
        return (transmit.*pfnRoutine)(strSource, strMade);
    };
    command.strStateTable = pszStateTable;
    command.onFailure = TransmitOnFailure::Stop;
    command.views = {{nKind, view}};
    return command;
}

// Whether the source may be sent: its Checked, read under the lock of its
// row, through the command's state test, else CanSendPage. A state that
// cannot be read or locked (shown) refuses.
bool CanSendSource(const CTransmitCommand& command, const CString& strCode)
{
    const CString& strTable = command.strStateTable;
    // The table name goes into the statement unquoted, hence the plain-name test. The lock comes
    // before the read, so that the state tested is still the state when the routine runs. The
    // caller must already have its transaction open.
    if (!SqlIsPlainName(strTable) || !LockRowForUpdate(strTable, "Code", strCode)) return false;
    CString strSql;
    strSql.Format("Select * from %s Where %s=%s ", strTable, "Code", SqlQuote(strCode));
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    // A code without a row counts as state 0 and goes through the same test as any other state.
    const int nState = pSet->IsEOF() ? 0 : GetFieldInt(pSet, "Checked");
    CloseSet(pSet);
    if (command.stateTest) return command.stateTest(nState, strCode);
    return CanSendPage(nState, strCode) != 0;
}

const CMadePageView* FindView(const CTransmitCommand& command, int nKind)
{
    for (const CMadeKindView& row : command.views)
        if (row.nKind == nKind) return &row.view;
    // Null means the command lists no view for the kind, and then no page is offered. A pointer
    // that is found points into the command and is valid only as long as the command lives.
    return nullptr;
}
} // namespace

CTransmitCommand PurcToPurcInCommand()
{
    return StockPageCommand(&CPageTransmit::PurcToPurcIn, kPurcInType, kPurcInView, "Purc");
}

CTransmitCommand PurcReturnToRetOutCommand()
{
    // With an empty state table, RunTransmitCommand calls the routine directly, without the state
    // test or a transaction around it.
    return StockPageCommand(&CPageTransmit::PurcReturnToRetOut, kPurcRetOutType, kPurcRetOutView,
                            "");
}

CTransmitCommand SaleToSaleOutCommand()
{
    return StockPageCommand(&CPageTransmit::SaleToSaleOut, kSaleOutType, kSaleOutView, "Sale");
}

CTransmitCommand SaleReturnToRetInCommand()
{
    return StockPageCommand(&CPageTransmit::SaleReturnToRetIn, kSaleRetInType, kSaleRetInView, "");
}

CTransmitCommand QuoteToOrderCommand()
{
    // This number only ties the kind the member reports to the row in views; both must use the
    // same one.
    constexpr int kOrderKind = 1;
    CTransmitCommand command;
    command.member = [](CPageTransmit&, const CString& strSource, CString& strMade, int& nKind)
    {
        nKind = kOrderKind;
        return TransmitQuoteToOrder(strSource, strMade) ? TRUE : FALSE;
    };
    command.onFailure = TransmitOnFailure::Stop;
    command.views = {{kOrderKind, kSaleOrderView}};
    return command;
}

BOOL RunTransmitCommand(const CTransmitCommand& command, const std::vector<CString>& sourceCodes,
                        IMadePageOpener* pOpener)
{
    // One transmit object serves all the sources, and the same object offers the page at the end.
    CPageTransmit transmit(pOpener);
    bool bMade = false;
    CString strLastCode;
    int nLastKind = 0;
    for (const CString& strSource : sourceCodes)
    {
        CString strMade;
        int nKind = 0;
        BOOL bResult = FALSE;
        if (command.strStateTable.IsEmpty())
            bResult = command.member(transmit, strSource, strMade, nKind);
        else
        {
            // The state test and the routine share one transaction: no
            // other station can stop or uncheck the source in between.
            CWriteTransaction transaction(CWriteTransaction::Begin::Always);
            // A source refused here is passed over and the loop goes on, even in a Stop command:
            // onFailure is consulted only after the routine has been called.
            if (!transaction.IsOK() || !CanSendSource(command, strSource)) continue;
            // The routine runs first and its result is handed to End. What End returns, not the
            // routine's own answer, decides whether the source counts as made.
            bResult = transaction.End(command.member(transmit, strSource, strMade, nKind));
        }
        if (bResult)
        {
            // Only a success overwrites the last code and kind. With sources A, B and C where B
            // fails, GoOn offers C's page, while Stop offers A's and never tries C.
            bMade = true;
            strLastCode = strMade;
            nLastKind = nKind;
        }
        else if (command.onFailure == TransmitOnFailure::Stop)
            break;
    }
    // One success is enough for TRUE, even when other sources failed. An empty list of codes gives
    // FALSE.
    if (!bMade) return FALSE;
    if (const CMadePageView* pView = FindView(command, nLastKind))
        transmit.OfferMadePage(*pView, strLastCode);
    return TRUE;
}
