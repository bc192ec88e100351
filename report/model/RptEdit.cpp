/*
 * Computes the text of a report's data field and stores the field's settings. GetText separates
 * screen from printer output, then column fields from those that start with "=". Macro, lookup and
 * formula results count as fixed and take only some of the conversions, while ReadKindOf decides
 * how a column field is read before its format shapes it. ReadValue totals rows by moving the
 * bound recordset itself, so it has to restore the position for whatever reads the current row
 * next.
 */
#include "report/model/RptEdit.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "platform/base/Archive.h"
#include "platform/base/OleDateTime.h"
#include "platform/win/docview/PrintInfo.h"
#include "report/model/CapitalNumerals.h"
#include "report/model/ExprCalc.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptServices.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CRptEdit, CRptTextObj, RPT_SERIAL_SCHEMA)

namespace
{
// Decimals outside this range are read as -1 (as many as the value has).
constexpr int kMinDecimals = -1;
constexpr int kMaxDecimals = 10;
} // namespace

CRptEdit::CRptEdit()
{
    m_nAutoFit = 1;
    m_nKeepWidth = 1;
}

void CRptEdit::Serialize(CArchive& ar)
{
    CRptTextObj::Serialize(ar);
    if (ar.IsStoring())
    {
        // The order written here is the stored layout, so the load below has to read the same
        // fields in the same order.
        ar << m_nFormat << m_nDecimals << m_nVertEnlarge << m_nShorten << m_strField
           << m_strInputMask << m_nSummary << m_nDataSrcType << m_nDataSrc;
        return;
    }
    ar >> m_nFormat >> m_nDecimals >> m_nVertEnlarge >> m_nShorten >> m_strField >>
        m_strInputMask >> m_nSummary >> m_nDataSrcType >> m_nDataSrc;
    // A value out of range is replaced, not clamped: 11 becomes -1, not 10.
    if (m_nDecimals < kMinDecimals || m_nDecimals > kMaxDecimals) m_nDecimals = kMinDecimals;
}

CRptDataSource* CRptEdit::GetBoundDataSource(CRptDrawInfo* pInfo) const
{
    return pInfo ? pInfo->GetBoundDataSource(m_nDataSrcType, m_nDataSrc) : nullptr;
}

CADORecordset* CRptEdit::GetBoundRecordset(CRptDrawInfo* pInfo) const
{
    CRptDataSource* pSource = GetBoundDataSource(pInfo);
    return pSource ? &pSource->GetRecordset() : nullptr;
}

namespace
{
enum class ReadKind
{
    Summary, // ReadValue
    Column,  // the column's text
    Date,    // the column as a date
    Joined,  // columns joined by "+"
};

ReadKind ReadKindOf(int nFormat)
{
    // Formats 5 and 27, like any number not listed, fall to Joined; GetText converts those two
    // itself, without ConvertValue.
    switch (nFormat)
    {
    case 0:
    case 2:
    case 7:
    case 8:
    case 11:
    case 25:
    case 26:
        return ReadKind::Summary;
    case 9:
        return ReadKind::Column;
    default:
        return nFormat >= 12 && nFormat <= 24 ? ReadKind::Date : ReadKind::Joined;
    }
}

// The formats that shape a macro, lookup or formula result as well.
bool ConvertsFixedResults(int nFormat)
{
    // Formats 0 and 2 are not in the list, so a formula result keeps its "%f" decimals there, as
    // in 3.500000.
    switch (nFormat)
    {
    case 7:
    case 8:
    case 9:
    case 11:
    case 25:
    case 26:
        return true;
    default:
        return false;
    }
}

CString ColumnText(CADORecordset& rs, const CString& strColumn)
{
    CString strValue;
    rs.GetFieldValue(strColumn, strValue, "", TRUE);
    return strValue;
}

CString DateText(const COleDateTime& date, int nFormat)
{
    // A null date has no year of 1 or more, so the formats that pick out single parts return empty
    // text for it.
    const int nYear = date.GetYear();
    CString strText;
    switch (nFormat)
    {
    case 14:
        return date.Format(RptTranslateText("%Y/%m/%d"));
    case 15:
        return date.Format("%m/%d/%Y");
    case 18:
        if (nYear < 1) return CString();
        strText.Format(RptTranslateText("%s/%s/%s"), DigitsToCapital(nYear).GetString(),
                       NumberToCapital(date.GetMonth()).GetString(),
                       NumberToCapital(date.GetDay()).GetString());
        return strText;
    case 19:
        return nYear < 1 ? CString() : DigitsToCapital(nYear);
    case 20:
        return nYear < 1 ? CString() : NumberToCapital(date.GetMonth());
    case 21:
        return nYear < 1 ? CString() : NumberToCapital(date.GetDay());
    case 22:
    case 23:
    case 24:
        if (nYear < 1) return CString();
        strText.Format("%d", nFormat == 22   ? nYear
                             : nFormat == 23 ? date.GetMonth()
                                             : date.GetDay());
        return strText;
    default: // 12, 13, 16, 17: the user's date form, the date part only
        return date.Format(VAR_DATEVALUEONLY);
    }
}

// A check box's value as the "Yes/No" format prints it: a number (a bit
// column reads 0, 1 or -1) or a boolean's word is Yes or No in the
// report's language; any other text, and an empty value, as read.
CString YesNoText(const CString& strValue)
{
    // Only the copy is trimmed for the tests; text that is neither a number nor a boolean word
    // goes back with its spaces. "-1" gives Yes and "False" gives No.
    CString strWord = strValue;
    strWord.Trim();
    bool bYes = false;
    if (IsNumeric(strWord))
        bYes = std::strtod(strWord.GetString(), nullptr) != 0;
    else if (strWord.CompareNoCase("true") == 0)
        bYes = true;
    else if (strWord.CompareNoCase("false") != 0)
        return strValue;
    return RptTranslateText(bYes ? "Yes" : "No");
}

// A page state's value as the "Page State" format prints it: the word its
// list shows; a value that is no state as it is.
CString PageStateText(const CString& strValue)
{
    CString strState = strValue;
    strState.Trim();
    const char* pszKey = PageStateKey(strState);
    return pszKey ? RptTranslateText(pszKey) : strValue;
}

// The conversion of the formats that do not read dates.
void ConvertValue(CString& strValue, int nFormat, int nDecimals)
{
    // Tested before any change, so non-numeric text passes through the number formats as it is;
    // only format 9 hands on every text.
    const bool bNumeric = IsNumeric(strValue);
    switch (nFormat)
    {
    case 0:
        if (bNumeric) FormatNumberText(strValue, -1, FALSE);
        break;
    case 2:
        if (nDecimals >= 1 && bNumeric) FormatNumberText(strValue, -1, FALSE);
        break;
    case 7:
        if (bNumeric) FormatDecimalText(strValue, nDecimals < 1 ? 2 : nDecimals, TRUE);
        break;
    case 8:
        if (bNumeric) FormatMoneyText(strValue);
        break;
    case 9:
        strValue = AmountInWords(strValue);
        break;
    case 11:
        if (bNumeric) FormatNumberText(strValue, nDecimals, TRUE);
        break;
    case 25:
        if (bNumeric)
        {
            // strtod stops at a comma, so commas go first. "1,234.5" becomes "1234.50" and then,
            // without the point, "123450": the amount in cents, with the yuan sign put in front.
            RemoveCommas(strValue);
            CString strCents;
            strCents.Format("%.2f", std::strtod(strValue.GetString(), nullptr));
            strCents.Remove('.');
            strValue = CString(kYuanSign) + strCents;
        }
        break;
    case 26:
        if (bNumeric)
        {
            FormatMoneyText(strValue);
            strValue = CString(kYuanSign) + strValue;
        }
        break;
    default:
        break;
    }
}
} // namespace

CString CRptEdit::GetText(CRptDrawInfo* pInfo)
{
    CADORecordset* pRecordset = GetBoundRecordset(pInfo);
    CString strResult;
    const bool bFormula = !m_strField.IsEmpty() && m_strField[0] == '=';

    // Screen drawing does not read any row: a column shows as [Amount], a formula as typed. A
    // missing context counts as a screen.
    if (!pInfo || !pInfo->IsPrinting())
    {
        if (bFormula)
            strResult = m_strField;
        else
            strResult.Format("[%s]", m_strField.GetString());
        InsertCharSpaces(strResult);
        return strResult;
    }

    const bool bOpen = pRecordset && pRecordset->IsOpen();
    bool bFixed = false; // a macro, lookup or formula result, or the bracketed name
    if (!bFormula)
    {
        if (!bOpen)
        {
            // Setting bFixed here keeps the column reads further down from running on a null or
            // closed recordset.
            strResult.Format("[%s]", m_strField.GetString());
            bFixed = true;
        }
    }
    else
    {
        bFixed = true;
        // Macro names match in any case, but the parameter lookup below compares the name as
        // typed.
        CString strLower = m_strField;
        strLower.MakeLower();
        CPrintInfo* pPrint = pInfo->m_pInfo;
        const int nCurPage = pPrint ? static_cast<int>(pPrint->m_nCurPage) : 1;
        const int nMaxPage = pPrint ? static_cast<int>(pPrint->GetMaxPage()) : 1;
        // The macros are tested before the parameter lookup, so a parameter named "date" or
        // "serial" is hidden by the macro.
        if (strLower == "={date}")
            strResult = COleDateTime::GetCurrentTime().Format(RptTranslateText("%Y/%m/%d"));
        else if (strLower == "={curpage}")
            strResult.Format(RptTranslateText("Page %d"), nCurPage);
        else if (strLower == "={totalpage}")
            strResult.Format(RptTranslateText("%d Pages"), nMaxPage);
        else if (strLower == "={curtotalpage}")
            strResult.Format(RptTranslateText("Page %d Of %d"), nCurPage, nMaxPage);
        else if (strLower == "={serial}")
        {
            if (bOpen)
                strResult.Format("%d", static_cast<int>(pRecordset->GetAbsolutePosition()));
            else
                strResult = strLower;
        }
        else if (strLower == "={curuser}")
        {
            if (CDBWinApp* pApp = GetDBApp()) strResult = pApp->GetUserName();
        }
        else if (m_strField.GetLength() >= 3 && m_strField.Left(2) == "={" &&
                 m_strField.Right(1) == "}")
        {
            // A report-parameter lookup: the value given for the name.
            const CString strName = m_strField.Mid(2, m_strField.GetLength() - 3);
            // "={Region}" has nine characters, so Mid(2, 6) gives "Region". The first equal name
            // wins; a name that is not found or has no value leaves the text empty.
            if (CRptDataSource* pSource = GetBoundDataSource(pInfo))
            {
                for (size_t i = 0; i < pSource->m_ParamNames.size(); ++i)
                {
                    if (pSource->m_ParamNames[i] != strName) continue;
                    if (i < pSource->m_ParamValues.size()) strResult = pSource->m_ParamValues[i];
                    break;
                }
            }
        }
        else
        {
            CExprCalc::ColumnReader reader;
            if (bOpen)
                reader = [pRecordset](const CString& strColumn)
                { return ColumnText(*pRecordset, strColumn); };
            // The leading "=" is dropped and "#" added at the end, so "=a+b" is handed over as
            // "a+b#". calc receives a pointer into strFormula, so the string has to outlive it.
            CString strFormula = m_strField.Mid(1) + "#";
            CExprCalc calc(0.0, reader, strFormula.GetString());
            if (calc.Calculate()) strResult.Format("%f", calc.GetResult());
        }
    }

    if (bFixed)
    {
        if (ConvertsFixedResults(m_nFormat)) ConvertValue(strResult, m_nFormat, m_nDecimals);
    }
    else
    {
        switch (ReadKindOf(m_nFormat))
        {
        case ReadKind::Summary:
            // Only these formats take m_nSummary into account; the other kinds read the current
            // row.
            ReadValue(pInfo, pRecordset, strResult);
            ConvertValue(strResult, m_nFormat, m_nDecimals);
            break;
        case ReadKind::Column:
            strResult = ColumnText(*pRecordset, m_strField);
            ConvertValue(strResult, m_nFormat, m_nDecimals);
            break;
        case ReadKind::Date:
        {
            COleDateTime date;
            date.SetStatus(COleDateTime::null); // a NULL value or no row: no date
            pRecordset->GetFieldValue(m_strField, date, TRUE);
            strResult = DateText(date, m_nFormat);
            break;
        }
        case ReadKind::Joined:
            // The search starts at index 1, so a plus sign in first place does not make a joined
            // field.
            if (m_strField.Find('+', 1) > 0)
            {
                CString strRest = m_strField;
                bool bFirst = true;
                for (;;)
                {
                    // Each round takes the text up to the next plus, and the last takes the rest.
                    // "First+Last" with the values Ann and Lee gives "Ann Lee".
                    const int nPlus = strRest.Find('+');
                    const CString strColumn = nPlus < 0 ? strRest : strRest.Left(nPlus);
                    if (!bFirst) strResult += " ";
                    strResult += ColumnText(*pRecordset, strColumn);
                    bFirst = false;
                    if (nPlus < 0) break;
                    strRest = strRest.Mid(nPlus + 1);
                }
            }
            else if (m_strField.Mid(1).FindOneOf("-*/") < 0)
            {
                strResult = ColumnText(*pRecordset, m_strField);
                // Both formats arrive here through ReadKindOf's default and apply to a single
                // column, not to joined ones.
                if (m_nFormat == kRptYesNoFormat) strResult = YesNoText(strResult);
                if (m_nFormat == kRptPageStateFormat) strResult = PageStateText(strResult);
            }
            break;
        }
    }

    InsertCharSpaces(strResult);
    return strResult;
}

void CRptEdit::ReadValue(CRptDrawInfo* pInfo, CADORecordset* pRecordset, CString& strValue)
{
    // 0 means no summary. Modes 1 to 3 and 4 to 6 share the same three starting rows and differ
    // only in the division at the end.
    int nStart = 0;
    switch (m_nSummary)
    {
    case 1:
    case 4:
        nStart = pInfo ? pInfo->m_nGroupFirstRow : 0;
        break;
    case 2:
    case 5:
        nStart = pInfo ? pInfo->m_nPageFirstRow : 0;
        break;
    case 3:
    case 6:
        nStart = pInfo ? pInfo->m_nReportFirstRow : 0;
        break;
    default:
        break;
    }
    if (!pRecordset)
    {
        strValue.Empty();
        return;
    }
    if (nStart <= 0)
    {
        strValue = ColumnText(*pRecordset, m_strField);
        return;
    }

    CADORecordset& rs = *pRecordset;
    // Position and end flags are read before the first move, because the loop changes them and the
    // restore below needs the old ones.
    const bool bEOF = rs.IsEOF();
    const bool bBOF = rs.IsBOF();
    const long nPos = rs.GetAbsolutePosition();

    rs.SetAbsolutePosition(nStart);
    double dSum = 0.0;
    int nCount = 0;
    long nRow = nStart;
    while (!rs.IsEOF())
    {
        // Stops before the current row: with a start at 5 and the current row 8, rows 5, 6 and 7
        // are added. At EOF, or without a valid position, the loop runs through the last row. When
        // the start is the current row, nothing is added and the result is 0.000000.
        if (nRow >= nPos && nPos >= 1 && !bEOF) break;
        // Reset for each row, so a value that is not read adds 0, though the row still counts in
        // an average.
        double dValue = 0.0;
        rs.GetFieldValue(m_strField, dValue, TRUE);
        dSum += dValue;
        rs.MoveNext();
        ++nRow;
        ++nCount;
    }

    if (nPos >= 1)
        rs.SetAbsolutePosition(static_cast<int>(nPos));
    else if (bEOF)
    {
        // EOF has no row number to go back to, so it is reached again by stepping past the last
        // row; BOF mirrors this from the first.
        rs.MoveLast();
        rs.MoveNext();
    }
    else if (bBOF)
    {
        rs.MoveFirst();
        rs.MovePrevious();
    }

    // The row count guards the division when no row was added.
    if (m_nSummary >= 4 && nCount >= 1) dSum /= nCount;
    strValue.Format("%f", dSum);
}
