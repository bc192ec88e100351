// CAccListView: the base of the statement views (the single-stock ledger,
// the customer and supplier statements). Each is a master-record editor
// whose record is the one row of its statement work table: the account's
// key fields, the range (begin date 260, end date 261) and the four amounts
// (255 balance before, 256 balance after, 258 in total, 259 out total),
// with the journal's rows of the range in a grid below. Query (262) saves
// the header and recomputes (CalcAccList); Cur Month (263) and Cur Year
// (264) fill the two dates. The amounts come from the one statement
// computation of common/business/Statement.h.
#pragma once

#include "common/business/Statement.h"
#include "forms/MultiMainSubView.h"

// The controls every statement view shares.
constexpr UINT kAccBeginDateId = 260;
constexpr UINT kAccEndDateId = 261;
constexpr UINT kAccQueryId = 262;
constexpr UINT kAccCurMonthId = 263;
constexpr UINT kAccCurYearId = 264;
constexpr UINT kAccBalBeforeId = 255;
constexpr UINT kAccBalAfterId = 256;
constexpr UINT kAccInTotalId = 258;
constexpr UINT kAccOutTotalId = 259;

class CAccListView : public CMultiMainSubViewEx
{
    DECLARE_DYNAMIC(CAccListView)
public:
    // Recomputes the statement for the header's values; with nFlag 0 the
    // journal grid is requeried too. Nothing here.
    virtual void CalcAccList(int nFlag);

    // The two picker dates; a picker without a date gives a null date.
    // FALSE when a picker is missing.
    BOOL GetRange(COleDateTime& begin, COleDateTime& end) const;
    // Sets both pickers to the days, at midnight.
    void SetRange(const CTime& first, const CTime& last);
    // Writes the four amounts into their edits with nDecimals decimals
    // and thousands separators (1,234.5000); a missing edit is skipped.
    void ShowAmounts(const StatementAmounts& amounts, int nDecimals = 4);

    // Saves the header (whatever the save gives), then CalcAccList(0).
    afx_msg void OnQuery();
    // The first and last day of the current month.
    afx_msg void OnCurMonth();
    // 1 January and 31 December of the current year.
    afx_msg void OnCurYear();

protected:
    CAccListView() = default;
    DECLARE_MESSAGE_MAP()
};
