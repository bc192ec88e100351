// Produce plans.
#include "posting/ProducePlanCheck.h"

#include "common/db/SqlExec.h"
#include "posting/CheckFrame.h"

namespace
{
// Books the material rows of one product of the plan. Returns 0 after a
// failed read or write (shown); the caller goes on with the next product.
int BookProductMaterials(const CCheckFrame& frame, const CString& strProdCode)
{
    CString strSql;
    strSql.Format("Select * from POMate Where POCode=%s And ProdCode=%s ", SqlQuote(frame.Code()),
                  SqlQuote(strProdCode));
    CScopedSet mates(OpenSet(strSql));
    // A material list that cannot be read fails the plan like a failed
    // write: marking it checked would leave the product's needs unbooked.
    if (!mates) return 0;
    for (; !mates.Get()->IsEOF(); mates.Get()->MoveNext())
    {
        const CString strMateCode = GetFieldString(mates.Get(), "MateCode");
        const double dTotal = GetFieldDouble(mates.Get(), "Total");
        const MateState state = LookupMate(strMateCode);
        if (state == MateState::Failed) return 0;
        if (state == MateState::Virtual) continue;
        strSql.Format("Update Mate Set OnNeedQty=OnNeedQty+%f Where Code=%s ",
                      frame.Direction() * dTotal, SqlQuote(strMateCode));
        if (!ExecuteSQL(strSql)) return 0;
    }
    return 1;
}
} // namespace

int CheckPO(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("BeginDate") || !frame.LoadAndTestState(CheckStateForm::Order)) return 0;

    CString strSql;
    strSql.Format("Select * from PODtl Where POCode=%s ", SqlQuote(strPageCode));
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return 0;
    int nResult = 1;
    for (; !pLines->IsEOF(); pLines->MoveNext())
        if (!BookProductMaterials(frame, GetFieldString(pLines, "MateCode"))) nResult = 0;
    if (nResult == 1 && !frame.Mark()) nResult = 0;
    return nResult;
}
