// The page copies: a sale quote into a sale order, a purchase enquiry into a
// purchase order, a stock-in page into the page that sends the same goods
// out again, and the copy of a page's lines.
// Rows are copied by the record copy engine (CopyRowsAsNew) column by
// column through the table's own field list, so custom columns come along.
#include "common/LanguageTable.h"
#include "common/business/Numbering.h"
#include "common/business/PageState.h"
#include "common/business/RecordCopy.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "transmit/TransmitRoutines.h"
#include "transmit/TransmitRun.h"

namespace
{
struct CPageCopy
{
    const char* pszTable;       // the header table, keyed by Code
    const char* pszTypeCode;    // the copy's TypeCode
    const char* pszDetailTable; // the lines
    const char* pszLinkField;   // the lines' column holding the page's Code
    // The copy sends the goods out of the source's in-stock.
    bool bStockPage;
    // Numbered by the year-month default when its kind has no layout row
    // (otherwise it keeps the source's code).
    bool bDefaultNumbering;
};

constexpr CPageCopy kSalePageCopy{"Sale", "1", "SaleDtl", "SaleCode", false, false};
constexpr CPageCopy kPurcPageCopy{"Purc", "1", "PurcDtl", "PurcCode", false, true};
constexpr CPageCopy kStockPageCopy{"InOut", "6", "InOutDtl", "InOutCode", true, true};
static_assert(kStockCopyType == 6);

CString SelectByKey(const CString& strTable, const CString& strField, const CString& strValue)
{
    CString strSql;
    strSql.Format("Select * from %s Where %s=%s ", strTable, strField, SqlQuote(strValue));
    return strSql;
}

// The copy's code from the layout row of its table and kind, of which the
// copies use the code's parts but no back logo and no filling of gaps.
// Without a row the stock page and purchase copies take the year-month
// default and the sale page copy the source's own code. false when the
// layout cannot be read (shown).
bool CopyCode(const CPageCopy& c, const CString& strSource, CString& strCode)
{
    CString strSql;
    strSql.Format("Select * from GenNewCodeSetup Where sTableName=%s And %s=%s ",
                  SqlQuote(c.pszTable), "TypeCode", SqlQuote(c.pszTypeCode));
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    const bool bHasRow = !pSet->IsEOF();
    CNewCodeLayout layout = CNewCodeLayout::YearMonthDefault();
    if (bHasRow)
    {
        layout = CNewCodeLayout::FromSetupRow(pSet);
        layout.bIncludeBkLogo = FALSE;
        layout.sSpacer4.Empty();
        layout.sBkLogoName.Empty();
        layout.bIsRecruit = FALSE;
    }
    CloseSet(pSet);
    if (!bHasRow && !c.bDefaultNumbering)
        strCode = strSource;
    else
        strCode = GetNewCode(c.pszTable, layout, "TypeCode", c.pszTypeCode, "Code", CString());
    return true;
}

// The header's columns: every one as the source has it but the code, the
// kind, the state and, for a stock page, where it sends the goods.
CopyColumnRule HeaderRule(const CPageCopy& c, const CString& strSource, const CString& strCode)
{
    return [&c, strSource, strCode](const CString& strName, long, Fields& source, _variant_t& value)
    {
        if (strName == "Code")
            value = _variant_t(strCode);
        else if (strName == "TypeCode")
            value = _variant_t(CString(c.pszTypeCode));
        else if (strName == "Checked")
            value = _variant_t(CString("0"));
        else if (c.bStockPage && strName == "PageCode")
            value = _variant_t(strSource);
        else if (c.bStockPage && strName == "InStock")
            value = _variant_t(CString());
        else if (c.bStockPage && strName == "OutStock")
            value = source["InStock"].GetValue();
        return CopiedColumn::Write;
    };
}

int CopyPage(const CPageCopy& c, const CString& strSource, CString& strNewCode)
{
    CTransmitRun run(strNewCode, c.pszTable, strSource);
    if (!run.IsOpen()) return 0;
    try
    {
        const CString strSelect = SelectByKey(c.pszTable, "Code", strSource);
        RecordsetPtr pSource = OpenSet(strSelect);
        if (!pSource) return run.Fail();
        const bool bFound = !pSource->IsEOF();
        const int nState = bFound ? GetFieldInt(pSource, "Checked") : 0;
        CloseSet(pSource);
        // A missing page fails without a message.
        if (!bFound || !CanSendPage(nState, strSource)) return run.Fail();

        CString strCode;
        if (!CopyCode(c, strSource, strCode) || !run.TakePageCode(c.pszTable, strCode) ||
            !run.WriteHeader(
                [&]
                {
                    CopyRowsAsNew(c.pszTable, strSelect, HeaderRule(c, strSource, strCode));
                    return true;
                }) ||
            !CopyDetailRows(strSource, strCode, c.pszDetailTable, c.pszLinkField))
            return run.Fail();
        return run.Commit();
    }
    catch (const _com_error& e)
    {
        ShowCaughtError(e);
    }
    catch (const std::exception&)
    {
        ShowUnknownError();
    }
    return run.Fail();
}
} // namespace

int CopySalePage(const CString& strSourceCode, CString& strNewCode)
{
    return CopyPage(kSalePageCopy, strSourceCode, strNewCode);
}

int CopyStockPage(const CString& strSourceCode, CString& strNewCode)
{
    return CopyPage(kStockPageCopy, strSourceCode, strNewCode);
}

int TransmitQuoteToOrder(const CString& strQuoteCode, CString& strNewCode)
{
    return CopySalePage(strQuoteCode, strNewCode);
}

int CopySaleLines(const CString& strSourceCode, const CString& strTargetCode)
{
    return CopyDetailRows(strSourceCode, strTargetCode, "SaleDtl", "SaleCode");
}

int TransmitQuoteToPurc(const CString& strQuoteCode, CString& strNewCode)
{
    return CopyPage(kPurcPageCopy, strQuoteCode, strNewCode);
}

int CopyPurcDtlLines(const CString& strSourceCode, const CString& strTargetCode)
{
    return CopyDetailRows(strSourceCode, strTargetCode, "PurcDtl", "PurcCode");
}

int CopyDetailRows(const CString& strSourceCode, const CString& strNewCode,
                   const CString& strDetailTable, const CString& strLinkField)
{
    if (!SqlIsPlainName(strDetailTable) || !SqlIsPlainName(strLinkField)) return 0;
    const CString strSelect = SelectByKey(strDetailTable, strLinkField, strSourceCode);
    try
    {
        // A table whose ID column is not its first one is laid out by hand:
        // its copied rows would stand without their ID, so nothing is
        // copied and the caller rolls its copy back.
        RecordsetPtr pSource = OpenSet(strSelect);
        if (!pSource) return 0;
        Fields& fields = pSource->GetFields();
        bool bIdMisplaced = false;
        for (long i = 1; i < fields.GetCount(); ++i)
            bIdMisplaced = bIdMisplaced || fields[i].GetName().CompareNoCase("ID") == 0;
        const bool bHasRows = !pSource->IsEOF();
        CloseSet(pSource);
        if (bIdMisplaced && bHasRows)
        {
            CString strText;
            strText.Format(
                TranslateText("The ID column of table %s must come first; nothing was copied."),
                strDetailTable.GetString());
            AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        CopyRowsAsNew(strDetailTable, strSelect,
                      [&](const CString& strName, long, Fields&, _variant_t& value)
                      {
                          if (strName == strLinkField) value = _variant_t(strNewCode);
                          return CopiedColumn::Write;
                      });
        return 1;
    }
    catch (const _com_error& e)
    {
        ShowCaughtError(e);
    }
    catch (const std::exception&)
    {
        ShowUnknownError();
    }
    return 0;
}
