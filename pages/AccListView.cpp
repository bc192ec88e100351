// The statement views' shared header commands.
#include "pages/AccListView.h"

#include "common/DateText.h"
#include "common/NumberText.h"
#include "ui/controls/DateTimeMC.h"

// Serves the header of a statement view: two date pickers, three commands and four amount edits.
// The month and year commands only fill the pickers and mark the record modified. The query
// command saves the header and then calls the virtual CalcAccList, which is empty here and left to
// derived views. Such a view can read the dates back with GetRange and show its results with
// ShowAmounts.
IMPLEMENT_DYNAMIC(CAccListView, CMultiMainSubViewEx)

BEGIN_MESSAGE_MAP(CAccListView, CMultiMainSubViewEx)
ON_COMMAND(kAccQueryId, OnQuery)
ON_COMMAND(kAccCurMonthId, OnCurMonth)
ON_COMMAND(kAccCurYearId, OnCurYear)
END_MESSAGE_MAP()

void CAccListView::CalcAccList(int) {}

BOOL CAccListView::GetRange(COleDateTime& begin, COleDateTime& end) const
{
    auto* pBegin = dynamic_cast<CDateTimeMC*>(GetDlgItem(kAccBeginDateId));
    auto* pEnd = dynamic_cast<CDateTimeMC*>(GetDlgItem(kAccEndDateId));
    // Both pickers are needed before either is read, so on FALSE begin and end keep the caller's
    // values.
    if (!pBegin || !pEnd) return FALSE;
    pBegin->GetTime(begin);
    pEnd->GetTime(end);
    return TRUE;
}

void CAccListView::SetRange(const CTime& first, const CTime& last)
{
    auto midnight = [](const CTime& t)
    { return COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); };
    for (auto [nID, pDay] : {std::pair{kAccBeginDateId, &first}, std::pair{kAccEndDateId, &last}})
        if (auto* pPicker = dynamic_cast<CDateTimeMC*>(GetDlgItem(nID)))
        {
            // The time of day is dropped, so a last day of 31 January is set as 31 January 00:00.
            pPicker->SetTimeOle(midnight(*pDay));
            pPicker->SetModify(TRUE);
        }
    SetRecordModified(TRUE);
}

void CAccListView::ShowAmounts(const StatementAmounts& a, int nDecimals)
{
    const std::pair<UINT, double> amounts[] = {{kAccBalBeforeId, a.dBalBefore},
                                               {kAccBalAfterId, a.dBalAfter},
                                               {kAccInTotalId, a.dInTotal},
                                               {kAccOutTotalId, a.dOutTotal}};
    for (const auto& [nID, dValue] : amounts)
    {
        CWnd* pEdit = GetDlgItem(nID);
        if (!pEdit) continue;
        CString str;
        // "%f" gives six decimals: 1234.5 is "1234.500000" here, before FormatNumberText makes
        // 1,234.5000 of it.
        str.Format("%f", dValue);
        FormatNumberText(str, nDecimals, TRUE);
        pEdit->SetWindowText(str);
    }
}

void CAccListView::OnQuery()
{
    Save();
    CalcAccList(0);
}

void CAccListView::OnCurMonth()
{
    CTime first, last;
    GetThisMonthRange(first, last);
    SetRange(first, last);
}

void CAccListView::OnCurYear()
{
    CTime first, last;
    GetThisYearRange(first, last);
    SetRange(first, last);
}
