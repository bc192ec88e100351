// One column of one material row (Mate, keyed by Code), and the rounding of
// quantities and prices to the decimals each material carries.
//
// The readers show no error: a missing material or a query that cannot be
// opened reads as "no value".
#pragma once

#include "platform/base/String.h"
#include "platform/base/Variant.h"

#include <string>
#include <unordered_map>

class CMateDecimals;

// Store the column of the material (NULL as 0, false or the empty text;
// dates as "%Y-%m-%d") and return 1; return 0 with the output untouched
// when the material does not exist, the query fails or the column name is
// not a plain name.
int GetMateDouble(const CString& strMateCode, LPCTSTR lpszColumn, double& dValue);
int GetMateBool(const CString& strMateCode, LPCTSTR lpszColumn, bool& bValue);
int GetMateString(const CString& strMateCode, LPCTSTR lpszColumn, CString& strValue);

// Adds the amount to the material's numeric column (a result below 0 is
// stored as 0), holding the material's row for update. Returns 1 when the
// update ran (a missing material changes nothing), 0 when a query did not
// open, the row could not be locked or the update failed (shown).
int AddToMateField(const CString& strMateCode, LPCTSTR lpszColumn, double dAmount);

// Rounds the value in place to the material's QtyDot (PriceDot) decimals:
// the column's value, 0 when NULL, 4 when the material does not exist.
// nMode 1 rounds halves upward, 2 raises any rest of at least a hundredth
// of the last decimal, 0 cuts toward minus infinity. Returns 1, or 0 with
// the value untouched when the material's decimals could not be read.
// With pDecimals the material's decimals are taken from (and kept in) the
// decimals the caller's run has read so far.
int RoundByQtyDot(const CString& strMateCode, double* pValue, int nMode,
                  CMateDecimals* pDecimals = nullptr);
int RoundByPriceDot(const CString& strMateCode, double* pValue, int nMode,
                    CMateDecimals* pDecimals = nullptr);

// The decimals of the materials one check run rounds by, each read once.
// A run keeps them while it holds the rows of its materials (the Mate row
// locks on a server, the write lock on SQLite), so no other station can
// change them under it; it drops them at its end, since they may change
// between runs. Codes are kept as they were asked for. A material without
// a row (rounded by 4 decimals) is not kept: another station may create it
// while the run goes on.
class CMateDecimals
{
public:
    CMateDecimals() = default;
    CMateDecimals(const CMateDecimals&) = delete;
    CMateDecimals& operator=(const CMateDecimals&) = delete;

    // The material's QtyDot (lpszColumn "QtyDot") or PriceDot, read when
    // not yet kept; -1 when the read failed (nothing kept).
    int Get(const CString& strMateCode, LPCTSTR lpszColumn);
    // Keeps the decimals of a material whose row the caller has just read.
    void Keep(const CString& strMateCode, int nQtyDot, int nPriceDot);

private:
    struct CEntry
    {
        int nQtyDot = 0;
        int nPriceDot = 0;
    };
    // By the code as given (a page's materials are found by hashing, not
    // by walking a tree of codes).
    std::unordered_map<std::string, CEntry> m_entries;
    // The entry asked for last: a line asks for its material's decimals
    // several times in a row.
    const std::pair<const std::string, CEntry>* m_pLast = nullptr;
};

// A decimals column (QtyDot, PriceDot) as the rounding reads it: NULL as 0.
int DecimalsValue(const _variant_t& value);
// Rounds the value in place to nDecimals decimals in the modes of
// RoundByQtyDot, for a caller that has read the decimals with its own rows.
void RoundToDecimals(double* pValue, int nDecimals, int nMode);
