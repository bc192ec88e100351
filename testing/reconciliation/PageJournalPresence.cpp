// Checked stock pages against the stock journal (UnjournalledCheckedPages).
#include "testing/reconciliation/AccountReconciliation.h"

#include "common/business/MateFields.h"
#include "platform/data/Recordset.h"
#include "testing/reconciliation/StockJournalReading.h"

namespace
{
using namespace stock_reconciliation;

// The kinds whose check writes a journal row for every line: the stock
// pages of the account's own kinds and the follow-on stock pages that
// issue goods ("3", "6") or take them in ("5"). Not here: the
// opening stock (see the header), the good/bad exchange (judged by its
// rounded quantities below), the OEM produce-out page ("10"), which charges
// the customer and values the lot but moves no goods, and the kinds a user
// defines (the OEM take-material and produce-in pages among them), whose
// type codes the account does not fix.
constexpr const char* kJournalledKinds =
    "('1','2','3','4','5','6','8','16','32','64','128','256','512','1024','4096','8192','32768',"
    "'65536','131072')";

// A good/bad exchange journals each half of a line only when its quantity,
// rounded to the material's decimals as the check rounds it, is above 0;
// the cell moves all the same, so a page of quantities that round to 0 is
// checked without a journal row.
bool JournalsHalf(double dQty, int nQtyDot)
{
    RoundToDecimals(&dQty, nQtyDot, 1);
    return dQty > 0;
}
} // namespace

std::vector<std::string> UnjournalledCheckedPages(const ConnectionPtr& pConnection)
{
    // The lines of goods the account holds (a quantity of a material that
    // is not virtual) on checked pages without a journal row.
    CString strSql;
    strSql.Format(
        "SELECT InOut.Code AS Code, InOut.TypeCode AS Kind, InOutDtl.Qty AS Qty, "
        "InOutDtl.BadQty AS BadQty, Mate.QtyDot AS QtyDot FROM InOut JOIN InOutDtl ON "
        "InOutDtl.InOutCode=InOut.Code JOIN Mate ON Mate.Code=InOutDtl.MateCode WHERE "
        "InOut.Checked=1 AND COALESCE(Mate.IsVirtualMate, 0)=0 AND ((InOut.TypeCode IN "
        "%s AND (InOutDtl.Qty<>0 OR COALESCE(InOutDtl.ViceQty, 0)<>0)) OR "
        "(InOut.TypeCode='16384' AND (InOutDtl.Qty>0 OR InOutDtl.BadQty>0))) AND NOT EXISTS "
        "(SELECT StockInOutTrans.ID FROM StockInOutTrans WHERE "
        "StockInOutTrans.InOutCode=InOut.Code) ORDER BY InOut.Code",
        kJournalledKinds);
    std::vector<std::string> problems;
    std::string strReported;
    Recordset rs;
    rs.Open(strSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const std::string strCode = Text(rs, "Code");
        const std::string strKind = Text(rs, "Kind");
        if (strCode == strReported) continue;
        if (strKind == "16384")
        {
            const int nQtyDot = static_cast<int>(Number(rs, "QtyDot"));
            if (!JournalsHalf(Number(rs, "Qty"), nQtyDot) &&
                !JournalsHalf(Number(rs, "BadQty"), nQtyDot))
                continue;
        }
        problems.push_back("stock page " + strCode + " (kind " + strKind +
                           ") is checked but the stock journal holds none of its moves");
        strReported = strCode;
    }
    return problems;
}
