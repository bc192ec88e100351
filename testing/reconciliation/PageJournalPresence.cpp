// Checked stock pages against the stock journal (UnjournalledCheckedPages).
#include "testing/reconciliation/AccountReconciliation.h"

#include "platform/data/Recordset.h"
#include "testing/reconciliation/StockJournalReading.h"

std::vector<std::string> UnjournalledCheckedPages(const ConnectionPtr& pConnection)
{
    using stock_reconciliation::Text;
    std::vector<std::string> problems;
    Recordset rs;
    rs.Open("SELECT InOut.Code AS Code, InOut.TypeCode AS Kind FROM InOut WHERE InOut.Checked IN "
            "(1, 2) AND InOut.TypeCode<>'2048' AND EXISTS (SELECT InOutDtl.InOutCode FROM "
            "InOutDtl WHERE InOutDtl.InOutCode=InOut.Code AND (InOutDtl.Qty<>0 OR "
            "COALESCE(InOutDtl.ViceQty, 0)<>0) AND EXISTS (SELECT Mate.Code FROM Mate WHERE "
            "Mate.Code=InOutDtl.MateCode AND COALESCE(Mate.IsVirtualMate, 0)=0)) AND NOT EXISTS "
            "(SELECT StockInOutTrans.ID FROM StockInOutTrans WHERE "
            "StockInOutTrans.InOutCode=InOut.Code) ORDER BY InOut.Code",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        problems.push_back("stock page " + Text(rs, "Code") + " (kind " + Text(rs, "Kind") +
                           ") is checked but the stock journal holds none of its moves");
    return problems;
}
