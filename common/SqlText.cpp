// SQL text builders and text tests.
#include "common/SqlText.h"

#include "common/NumberParse.h"
#include "common/db/ADODatabase.h"
#include "common/db/SqlExec.h"
#include "platform/base/OleDateTime.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace
{
// A byte of a name: ASCII letters, digits, '_', and every byte of a
// character beyond ASCII (names may be Chinese).
bool IsNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// Follows an SQL text character by character: which characters belong to
// the statement itself (outside quoted texts and names: '...', "...",
// [...]) and how deep in round brackets they stand.
class OuterScan
{
public:
    // Takes the next character; true when it stands outside quotes (a
    // quote that opens or closes counts as inside).
    bool Outer(char c)
    {
        if (m_cQuote)
        {
            if (c == m_cQuote) m_cQuote = 0; // a doubled quote closes and reopens
            return false;
        }
        if (c == '\'' || c == '"' || c == '[')
        {
            m_cQuote = c == '[' ? ']' : c;
            return false;
        }
        if (c == '(')
            ++m_nDepth;
        else if (c == ')')
            m_nDepth = std::max(0, m_nDepth - 1);
        return true;
    }
    int Depth() const { return m_nDepth; }

private:
    int m_nDepth = 0;
    char m_cQuote = 0;
};

// TRUE when the keyword (lower case) stands at i as a whole word; the text
// is compared without regard to ASCII case.
bool IsWordAt(const std::string& text, size_t i, const std::string& keyword)
{
    if (keyword.empty() || text.size() - i < keyword.size()) return false;
    if (i > 0 && IsNameChar(text[i - 1])) return false;
    if (i + keyword.size() < text.size() && IsNameChar(text[i + keyword.size()])) return false;
    for (size_t k = 0; k < keyword.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[i + k])) != keyword[k]) return false;
    return true;
}

// Where the keyword first stands as a word of the statement itself: outside
// brackets (a subquery's clauses belong to the subquery) and outside quoted
// texts and names; -1 when it does not. The text is lower case.
int FindOuterKeyword(const std::string& text, const std::string& keyword)
{
    OuterScan scan;
    for (size_t i = 0; i < text.size(); ++i)
        if (scan.Outer(text[i]) && scan.Depth() == 0 && IsWordAt(text, i, keyword))
            return static_cast<int>(i);
    return -1;
}

// Where the keyword (lower case) stands as the first word of the text, in
// any case, after blanks only; -1 when the text begins otherwise.
int LeadingKeyword(const std::string& text, const std::string& keyword)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return IsWordAt(text, i, keyword) ? static_cast<int>(i) : -1;
}
} // namespace

CString AddWhereClause(const CString& strSelect, const CString& strCondition)
{
    if (strCondition.IsEmpty()) return strSelect;
    // Only a WHERE the condition begins with is the callers' own keyword;
    // one further on may stand in a quoted value, and cutting there would
    // let the value's own text become the statement.
    CString strCond = strCondition;
    const int nWhere = LeadingKeyword(strCond.str(), "where");
    if (nWhere >= 0) strCond = strCond.Mid(nWhere + 5); // keeps the blank after "where"

    CString strLower = strSelect;
    strLower.MakeLower();
    const std::string lower = strLower.GetString();
    bool bHasWhere = FindOuterKeyword(lower, "where") >= 0;
    int nGroup = FindOuterKeyword(lower, "group by");
    int nOrder = FindOuterKeyword(lower, "order by");
    int nAt = nGroup >= 0 ? nGroup : nOrder;

    CString strResult = strSelect;
    CString strPart;
    if (nAt >= 0)
    {
        if (bHasWhere)
            strPart.Format("AND (%s) ", strCond);
        else
            strPart.Format("WHERE %s ", strCond);
        strResult.Insert(nAt, strPart);
    }
    else if (bHasWhere)
        strResult.Format("%s AND (%s)", strSelect, strCond);
    else
        strResult.Format("%s WHERE %s", strSelect, strCond);
    return strResult;
}

CString SetOrderByClause(const CString& strSelect, const CString& strOrder)
{
    if (strOrder.IsEmpty()) return strSelect;
    CString strLower = strSelect;
    strLower.MakeLower();
    const int nOrder = FindOuterKeyword(strLower.str(), "order by");
    CString strResult = nOrder >= 0 ? strSelect.Left(nOrder) : strSelect;
    strResult.TrimRight();
    return strResult + " ORDER BY " + strOrder;
}

CString FormatSQLDate(const CString& strDate)
{
    COleDateTime dt;
    if (!dt.ParseDateTime(strDate)) return SqlQuote(strDate);
    bool bTimeOfDay = dt.GetHour() != 0 || dt.GetMinute() != 0 || dt.GetSecond() != 0;
    return SqlQuote(dt.Format(bTimeOfDay ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d"));
}

namespace
{
// Whether floor(dScaled + dAdd) is the same for every value within the
// 15-digit reading's reach of dScaled (its error is below 6e-15 of the
// value, the additions' below one unit in the last place): then the
// digits need not be written and read to round it. The margin is ten
// times that reach.
bool FloorIsPlain(double dScaled, double dAdd, double& dRounded)
{
    if (!(std::fabs(dScaled) < 1e15)) return false; // also NaN and infinities
    const double dSum = dScaled + dAdd;
    const double dMargin = 1e-13 * std::max(1.0, std::fabs(dScaled));
    const double dLow = std::floor(dSum - dMargin);
    if (dLow != std::floor(dSum + dMargin)) return false;
    dRounded = dLow;
    return true;
}
} // namespace

void RoundValue(double& dValue, int nDecimals, int nMode)
{
    // Scale by an exact power of ten (dividing for negative decimals, as 0.01
    // has no exact binary form). Powers up to 10^22 are exact doubles.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int nExponent = nDecimals < 0 ? -nDecimals : nDecimals;
    const double dPower =
        nExponent < static_cast<int>(std::size(kPowers)) ? kPowers[nExponent] : std::pow(10.0, nExponent);
    double dScaled = nDecimals < 0 ? dValue / dPower : dValue * dPower;
    double dAdd = nMode == 0 ? 0.0 : nMode == 1 ? 0.5 : 0.9;
    double dRounded = 0;
    if (!FloorIsPlain(dScaled, dAdd, dRounded))
    {
        // Take the scaled value at the precision a double holds for certain,
        // so a value written 2.675 counts as 267.5 and not as
        // 267.49999999999997: its 15 significant digits, written as "%.15g"
        // writes them and read back. A whole number below 10^15 reads back
        // as itself.
        double dTaken = dScaled;
        if (!(std::fabs(dScaled) < 1e15 && dScaled == std::floor(dScaled)))
        {
            char szDigits[32];
            const std::to_chars_result written = std::to_chars(
                szDigits, szDigits + sizeof szDigits, dScaled, std::chars_format::general, 15);
            if (!std::isfinite(dScaled) || written.ec != std::errc() ||
                std::from_chars(szDigits, written.ptr, dTaken).ec != std::errc())
            {
                CString strScaled;
                strScaled.Format("%.15g", dScaled);
                dTaken = ParseLeadingDouble(strScaled);
            }
        }
        dRounded = std::floor(dTaken + dAdd);
    }
    dValue = nDecimals < 0 ? dRounded * dPower : dRounded / dPower;
}

BOOL IsNumeric(const CString& str)
{
    if (str.IsEmpty() || str == "-" || str == ".") return FALSE;
    int nPoints = 0;
    for (int i = 0; i < str.GetLength(); ++i)
    {
        char c = str[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-' && i == 0) continue;
        if (c == '.' && ++nPoints == 1) continue;
        return FALSE;
    }
    return TRUE;
}

BOOL IsNumericGrouped(const CString& str)
{
    int nMinus = 0, nPoints = 0;
    for (int i = 0; i < str.GetLength(); ++i)
    {
        char c = str[i];
        if ((c >= '0' && c <= '9') || c == ',') continue;
        if (c == '-' && ++nMinus == 1) continue;
        if (c == '.' && ++nPoints == 1) continue;
        return FALSE;
    }
    return TRUE;
}

void SplitString(const CString& str, char chSeparator, CStringArray& parts)
{
    parts.RemoveAll();
    int nPos = 0;
    while (nPos < str.GetLength())
    {
        int nSep = str.Find(chSeparator, nPos);
        CString strPart;
        if (nSep >= 0)
        {
            strPart = str.Mid(nPos, nSep - nPos);
            nPos = nSep + 1;
        }
        else
        {
            strPart = str.Mid(nPos);
            nPos = str.GetLength();
        }
        if (strPart.IsEmpty()) break;
        parts.Add(strPart);
    }
}

void JoinStrings(CString& strResult, char chSeparator, const CStringArray& parts)
{
    strResult.Empty();
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
    {
        if (i > 0) strResult += chSeparator;
        strResult += parts[i];
    }
}

BOOL IsStringInArray(const CStringArray& strings, const CString& str)
{
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        if (strings[i] == str) return TRUE;
    return FALSE;
}

namespace
{
// One side of a joined condition: lower case outside quoted texts and
// names, and without the leading word where it stands as a word of the
// condition itself (outside quotes and brackets). A quoted value is never
// changed: it is what the user filters on, and a word inside it is data.
CString ConditionSide(const CString& strCondition, const CString& strWordLower)
{
    const std::string& text = strCondition.str();
    const std::string& word = strWordLower.str();
    std::string out;
    out.reserve(text.size());
    OuterScan scan;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (!scan.Outer(c))
            out += c;
        else if (scan.Depth() == 0 && IsWordAt(text, i, word))
            i += word.size() - 1; // a word holds no quote or bracket
        else
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return CString(out);
}

// JoinAnd and JoinOr: strJoin is "AND" or "OR", strBracketWhen the word that
// makes a side take brackets when both sides are there.
CString JoinConditions(const CString& strFirst, const CString& strSecond, const CString& strWord,
                       const char* pszJoin, const char* pszBracketWhen)
{
    if (strFirst.IsEmpty() && strSecond.IsEmpty()) return CString();
    CString strW = strWord;
    strW.MakeLower();
    CString strA = ConditionSide(strFirst, strW);
    CString strB = ConditionSide(strSecond, strW);
    CString strResult;
    if (!strA.IsEmpty() && !strB.IsEmpty())
    {
        if (strA.Find(pszBracketWhen) >= 0) strA = "(" + strA + ")";
        if (strB.Find(pszBracketWhen) >= 0) strB = "(" + strB + ")";
        if (strW.IsEmpty())
            strResult.Format("%s %s %s", strA, pszJoin, strB);
        else
            strResult.Format("%s %s %s %s", strW, strA, pszJoin, strB);
    }
    else
    {
        const CString& strSide = strA.IsEmpty() ? strB : strA;
        if (strW.IsEmpty())
            strResult = strSide;
        else
            strResult.Format("%s %s", strW, strSide);
    }
    return strResult;
}
} // namespace

CString JoinAnd(const CString& strFirst, const CString& strSecond, const CString& strWord)
{
    return JoinConditions(strFirst, strSecond, strWord, "AND", " or ");
}

CString JoinOr(const CString& strFirst, const CString& strSecond, const CString& strWord)
{
    return JoinConditions(strFirst, strSecond, strWord, "OR", " and ");
}

BOOL VQGetSQLDbList(CADODatabase& db, CStringArray& names)
{
    CWaitCursor wait;
    if (!db.IsOpen()) return FALSE;
    try
    {
        const ConnectionPtr& pConnection = db.GetConnection();
        if (pConnection->GetEngine() == SqlEngine::Sqlite)
        {
            // An SQLite account is a file of its own; the connection reaches
            // no server that could hold other databases.
            names.RemoveAll();
            return TRUE;
        }
        Recordset rs;
        rs.Open("select * from master..sysdatabases", pConnection, adOpenDynamic, adLockOptimistic,
                adCmdText);
        names.RemoveAll();
        static const char* const kSystemDatabases[] = {"master", "model",  "msdb",
                                                       "pubs",   "tempdb", "Northwind"};
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const CString strName = static_cast<CString>(rs.GetCollect("name"));
            if (std::none_of(std::begin(kSystemDatabases), std::end(kSystemDatabases),
                             [&](const char* psz) { return strName == psz; }))
                names.Add(strName);
        }
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "VQGetSQLDbList", "");
        return FALSE;
    }
}

BOOL IsSQLDbExist(CADODatabase& db, const CString& strName)
{
    CStringArray names;
    if (!db.IsOpen() || !VQGetSQLDbList(db, names)) return FALSE;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i] == strName) return TRUE;
    return FALSE;
}
