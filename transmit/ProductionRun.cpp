// The pieces the planning and production follow-ons share.
#include "transmit/ProductionRun.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/business/RequestRow.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"

// The separator follows each part, the last one included, so the split between parts stays
// visible: {"A", "BC"} and {"AB", "C"} give different keys. An empty part still leaves its
// separator and keeps its place. The order of the parts matters.
CString JoinKey(std::initializer_list<CString> parts)
{
    CString strKey;
    for (const CString& strPart : parts)
        strKey += strPart + "\x1f";
    return strKey;
}

bool CPageLineKeys::Holds(const CString& strPageCode, const CString& strKey)
{
    // Keys are kept for one page at a time. Coming back to an earlier page code starts with an
    // empty set again, so a caller must finish one page before it fills the next.
    if (strPageCode != m_strPageCode)
    {
        m_strPageCode = strPageCode;
        m_keys.clear();
    }
    // The insert both tests and remembers. For one page and key, the first call returns false and
    // the second true.
    return !m_keys.insert(strKey).second;
}

bool WriteStockLine(CTransmitRun& run, CPageLineKeys& keys, const CProductionPageLine& line)
{
    const CString strPage = SqlQuote(run.PageCode());
    const CString strSale = SqlQuote(line.strSaleCode);
    const CString strTop = SqlQuote(line.strTopProdCode);
    const CString strParent = SqlQuote(line.strParentMateCode);
    const CString strMate = SqlQuote(line.strMateCode);
    const CString strLot = SqlQuote(line.strLot);
    const CString strWP = SqlQuote(line.strWP);
    CString strSql;
    // This call already records the key, so it is made once per line, and the statement chosen
    // here has to be run. The key's six codes are the columns the UPDATE matches besides the page.
    // Lines of 2 and 3 with equal codes end as one row of 5, which keeps the first line's Notes.
    if (keys.Holds(run.PageCode(),
                   JoinKey({line.strSaleCode, line.strTopProdCode, line.strParentMateCode,
                            line.strMateCode, line.strLot, line.strWP})))
        strSql.Format("UPDATE InOutDtl SET Qty=Qty+%f WHERE InOutCode=%s AND SaleCode=%s AND "
                      "TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND Lot=%s AND WP=%s",
                      line.dQty, strPage, strSale, strTop, strParent, strMate, strLot, strWP);
    else if (line.bNotes)
        strSql.Format("Insert Into InOutDtl(InOutCode, SaleCode, TopProdCode, ParentMateCode, "
                      "MateCode, Lot, WP, Qty, Notes) Values(%s, %s, %s, %s, %s, %s, %s, %f, %s)",
                      strPage, strSale, strTop, strParent, strMate, strLot, strWP, line.dQty,
                      SqlQuote(line.strNotes));
    else
        strSql.Format("Insert Into InOutDtl(InOutCode, SaleCode, TopProdCode, ParentMateCode, "
                      "MateCode, Lot, WP, Qty) Values(%s, %s, %s, %s, %s, %s, %s, %f)",
                      strPage, strSale, strTop, strParent, strMate, strLot, strWP, line.dQty);
    return run.WriteLine(strSql);
}

namespace
{
bool TypeCodeOfKind(int nKind, int nOwn, int nOutsourced, int& nTypeCode)
{
    // Any other kind leaves nTypeCode as the caller set it, so the result must be tested first.
    // Kind 1 gives 32768 for an issue and 65536 for a receipt.
    if (nKind != 0 && nKind != 1) return false;
    nTypeCode = nKind == 0 ? nOwn : nOutsourced;
    return true;
}
} // namespace

bool IssueTypeCode(int nKind, int& nTypeCode)
{
    return TypeCodeOfKind(nKind, 128, 32768, nTypeCode);
}

bool ReceiptTypeCode(int nKind, int& nTypeCode)
{
    return TypeCodeOfKind(nKind, 16, 65536, nTypeCode);
}

bool ReadSumOfQty(const CString& strSql, double& dSum)
{
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    dSum = GetFieldDouble(pSet, "SumOfQty");
    CloseSet(pSet);
    return true;
}

bool ReadUserOption(LPCTSTR lpszColumn, bool& bValue)
{
    // A column name cannot be quoted as a value, so only a plain name may be joined into the
    // statement. On each false return bValue is left unchanged.
    if (!SqlIsPlainName(lpszColumn)) return false;
    RecordsetPtr pSet = OpenSet(CString("Select ") + lpszColumn + " from UserInfo");
    if (!pSet) return false;
    bValue = GetFieldBool(pSet, lpszColumn) != FALSE;
    CloseSet(pSet);
    return true;
}

CString NumberedText(UINT nID, const char* pszEnglish)
{
    CString str;
    if (!str.LoadString(nID)) return TranslateText(pszEnglish);
    return TranslateText(str);
}

void ShowFormatted(const CString& strText, const CString& strArgument)
{
    CString str;
    // The text is used as the format itself, so it, and its translation, must hold exactly one
    // string placeholder.
    str.Format(strText, strArgument);
    AfxMessageBox(str, MB_OK);
}

void ShowCount(const CString& strText, int nCount)
{
    CString str;
    // Here the one placeholder must be for an integer, such as %d.
    str.Format(strText, nCount);
    AfxMessageBox(str, MB_OK);
}

CString SqlDateOrNull(const COleDateTime& date)
{
    const CString strDate = RequestDateText(date);
    // The result goes into a statement as it is. Quoting it again would turn NULL into a text.
    return strDate.IsEmpty() ? CString("NULL") : FormatSQLDate(strDate);
}
