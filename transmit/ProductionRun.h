// What the planning and production follow-ons add to the shared steps of
// the run: rows that share the key a made quantity is counted by, the lines
// a page of the run already holds, the stock-page lines of the production
// pages, the kinds those pages have, and the small readers and texts they
// share.
#pragma once

#include "platform/base/OleDateTime.h"
#include "transmit/TransmitRun.h"

#include <initializer_list>
#include <map>
#include <set>

// One key text from several codes, kept apart by a character no code holds.
CString JoinKey(std::initializer_list<CString> parts);

// Rows that share the key a made quantity is counted by (one material in
// several work procedures, one plan item under two end dates, ...) meet
// that quantity in turn: each row's need is added to the needs the earlier
// rows of the key had in this run, and the made quantity, which holds the
// lines this run wrote for those rows, is taken from that sum.
class CRunNeeds
{
public:
    // The row's need plus the earlier rows' needs of the key.
    double Add(const CString& strKey, double dNeed) { return m_needs[strKey] += dNeed; }

private:
    std::map<CString, double> m_needs;
};

// The line keys the page being filled already holds, so that a second line
// with a key adds its quantity to the first instead of being refused by the
// table's key.
class CPageLineKeys
{
public:
    // true when the page already holds a line of the key; the key is
    // remembered otherwise. Another page code forgets the last page's keys.
    bool Holds(const CString& strPageCode, const CString& strKey);

private:
    CString m_strPageCode;
    std::set<CString> m_keys;
};

// A line of a production stock page (InOutDtl). The order columns and the
// work procedure keep the table's defaults unless set; Notes is written
// only when bNotes is set.
struct CProductionPageLine
{
    CString strSaleCode, strTopProdCode, strParentMateCode;
    CString strMateCode, strLot;
    CString strWP = "AllWP";
    double dQty = 0;
    bool bNotes = false;
    CString strNotes;
};

// Writes the line onto the run's current page: inserted, or its quantity
// added to the line of the same key the page already holds. false when the
// statement is refused (shown).
bool WriteStockLine(CTransmitRun& run, CPageLineKeys& keys, const CProductionPageLine& line);

// The stock-page kind (InOut.TypeCode) a production routine makes for its
// kind argument: 0 own production, 1 outsourced. false for any other kind.
bool IssueTypeCode(int nKind, int& nTypeCode);   // 128 take material, 32768 outsourced
bool ReceiptTypeCode(int nKind, int& nTypeCode); // 16 produce-in, 65536 outsourced

// The SumOfQty of the query's first row; 0 without a row or for NULL. false
// when the query fails (shown).
bool ReadSumOfQty(const CString& strSql, double& dSum);

// The flag of the settings row (UserInfo); false when it cannot be read
// (shown).
bool ReadUserOption(LPCTSTR lpszColumn, bool& bValue);

// The entry of the string table (the English text when it has none),
// translated.
CString NumberedText(UINT nID, const char* pszEnglish);
// Shows the text (already translated) formatted with one argument in an OK
// box.
void ShowFormatted(const CString& strText, const CString& strArgument);
// Shows the text (already translated) formatted with the count in an OK box.
void ShowCount(const CString& strText, int nCount);

// A date read from a row as an SQL date literal, or NULL for a missing one.
CString SqlDateOrNull(const COleDateTime& date);
