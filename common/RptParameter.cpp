// Report parameter tokens.
#include "common/RptParameter.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"
#include "platform/data/SqlQuote.h"

namespace
{

// These five kinds share one date format. "yearmonth" and "year" are not among them, so
// FormatRptParameter treats them as numbers, as it does a kind in other letter case such as
// "Date".
bool IsDateKind(const CString& strKind)
{
    return strKind == "date" || strKind == "yearmonthbegin" || strKind == "yearmonthend" ||
           strKind == "yearbegin" || strKind == "yearend";
}

void Refuse(const char* pszMessage, const CString& strValue)
{
    // The message is translated before the value goes in, so a translation must keep the single
    // %s.
    CString strText;
    strText.Format(TranslateText(pszMessage), strValue);
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void ParseRptParameters(const CString& strText, CStringArray& kinds, CStringArray& prompts,
                        CStringArray& names)
{
    kinds.RemoveAll();
    prompts.RemoveAll();
    names.RemoveAll();
    int nPos = 0;
    for (;;)
    {
        int nOpen = strText.Find('{', nPos);
        if (nOpen < 0) break;
        // The first '}' closes the token, so a stray '{' before a token becomes part of its kind:
        // "{a{str:P:n}" gives the kind "a{str".
        int nClose = strText.Find('}', nOpen);
        if (nClose < 0) break;
        CString strInner = strText.Mid(nOpen + 1, nClose - nOpen - 1);
        int nFirst = strInner.Find(':');
        int nLast = strInner.ReverseFind(':');
        // Needs text before the first ':' and a second ':' further on. In "date:From: day:d1"
        // nFirst is 4 and nLast 14, which gives the kind "date", the prompt "From: day" and the
        // name "d1".
        if (nFirst > 0 && nFirst < nLast)
        {
            CString strKind = strInner.Left(nFirst);
            CString strPrompt = strInner.Mid(nFirst + 1, nLast - nFirst - 1);
            CString strName = strInner.Mid(nLast + 1);
            if (!strPrompt.IsEmpty() && !strName.IsEmpty())
            {
                kinds.Add(strKind);
                prompts.Add(strPrompt);
                names.Add(strName);
            }
        }
        // Stops on the '}' itself, which does no harm because the next search looks for '{'.
        nPos = nClose;
    }
}

BOOL FormatRptParameter(const CString& strKind, const CString& strValue, CString& strReplacement)
{
    // Emptied first, so a refused value leaves no earlier text behind.
    strReplacement.Empty();
    if (IsDateKind(strKind))
    {
        COleDateTime dt;
        if (!dt.ParseDateTime(strValue, VAR_DATEVALUEONLY))
        {
            Refuse("Invalid date: %s", strValue);
            return FALSE;
        }
        // Passing on the date part alone keeps a time of day out of the literal, since
        // FormatSQLDate would write one that is not midnight.
        strReplacement = FormatSQLDate(dt.Format("%Y-%m-%d"));
    }
    else if (strKind == "str")
        strReplacement = SqlQuote(strValue);
    else
    {
        // The value goes into the SQL without quotes, so this test is what limits it to digits, a
        // leading '-' and one '.'. An empty value is refused here too.
        if (!IsNumeric(strValue))
        {
            Refuse("Invalid number: %s", strValue);
            return FALSE;
        }
        strReplacement = strValue;
    }
    return TRUE;
}

CString SubstituteRptParameters(const CString& strText, const RptParameterValues& values)
{
    const std::string& text = strText.str();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const RptParameterValue* pMatch = nullptr;
        // An empty token would match everywhere with length 0 and i would never advance, so such
        // entries are passed over.
        if (text[i] == '{')
            for (const RptParameterValue& value : values)
                if (!value.strToken.IsEmpty() && text.compare(i, value.strToken.str().size(),
                                                              value.strToken.str()) == 0)
                {
                    pMatch = &value;
                    break;
                }
        if (!pMatch)
        {
            out += text[i++];
            continue;
        }
        // The value goes in as it stands and the scan goes on behind the
        // token: nothing a value holds is ever read as a token.
        out += pMatch->strReplacement.str();
        i += pMatch->strToken.str().size();
    }
    return CString(out);
}

BOOL ReplaceRptParameter(CString& strText, const CString& strToken, const CString& strKind,
                         const CString& strValue)
{
    CString strReplacement;
    // Formatting comes first, so strText is still untouched when the value is refused.
    if (!FormatRptParameter(strKind, strValue, strReplacement)) return FALSE;
    strText = SubstituteRptParameters(strText, {{strToken, strReplacement}});
    return TRUE;
}
