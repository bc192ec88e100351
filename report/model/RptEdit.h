// CRptEdit: the data field of a report, a text object whose text is
// computed while a page is drawn from a column of a bound recordset, a page
// macro, a report-parameter lookup or a formula, and shaped by one of the
// field formats.
//
// Dates are written in the user's date form, ISO "YYYY-MM-DD"; numbers are
// read and written as doubles with '.' as the decimal point.
#pragma once

#include "report/model/RptTextObj.h"

class CADORecordset;
class CRptDataSource;
class CRptDrawInfo;

// The "Yes/No" field format: a check box's column, printed as the
// language's Yes or No.
inline constexpr int kRptYesNoFormat = 5;
// The "Page State" field format: a page's state column (-1, 0, 1, 2),
// printed as the word its list shows (Stoped, ToCheck, Checked, Finished).
inline constexpr int kRptPageStateFormat = 27;

// The yuan sign the cheque formats put in front of an amount.
inline constexpr const char* kYuanSign = "￥";

// Draws the text's characters one by one with nGap logical units between
// them, starting where the horizontal flag (DT_RIGHT, DT_CENTER or none)
// puts the whole spaced run; a leading yuan sign is drawn first. The
// rectangle ends as the last character's.
void DrawSpacedText(CDC* pDC, const CString& strText, CRect& rc, UINT nFlags, int nGap);

class CRptEdit : public CRptTextObj
{
    DECLARE_SERIAL(CRptEdit)
public:
    CRptEdit();

    // The text record, then format, decimals, vertical enlarge, shorten,
    // field, input mask, summary, data source type and data source (no
    // schema conditions). Decimals read below -1 or above 10 become -1.
    void Serialize(CArchive& ar) override;

    // The text the field shows in the context (none: the design display).
    // On a screen the field text itself ("=..." as typed, a column name in
    // square brackets); on a printer the computed value: a column of the
    // bound recordset (or a summary over its rows), a page macro, a
    // report-parameter lookup ("={name}") or a formula, shaped by the format.
    CString GetText(CRptDrawInfo* pInfo) override;

    // Printing a field that grows with its text: the text's height becomes
    // the field's, and the frame is drawn around it. Otherwise a field with a
    // character spacing draws its characters with that gap, and any other
    // one its text by the align mode (wrapped when it grows).
    void DrawTextIn(CRptDrawInfo* pInfo, CRect& rc, UINT nFlags) override;
    // The base frame; a field that grows on a printer draws no frame from
    // Draw (the all-zero rectangle): DrawTextIn draws it around the text.
    void DrawFrame(CRptDrawInfo* pInfo, int nLeft = 0, int nTop = 0, int nRight = 0,
                   int nBottom = 0) override;

    // The current row's text of the column, or for summaries 1-6 the sum
    // or average ("%f") from the group's, page's or report's first row up to
    // the row before the current one (to the last row when the recordset
    // stood at BOF or EOF). The recordset is put back where it was.
    void ReadValue(CRptDrawInfo* pInfo, CADORecordset* pRecordset, CString& strValue);

    // The bound data source and its recordset; none without a context or a
    // report, or for an index out of range.
    CRptDataSource* GetBoundDataSource(CRptDrawInfo* pInfo) const;
    CADORecordset* GetBoundRecordset(CRptDrawInfo* pInfo) const;

    void SetFieldName(const CString& strField) { m_strField = strField; }

    int m_nFormat = 2;      // "Format", index into the field formats
    int m_nDecimals = 0;    // "Decimal"
    int m_nVertEnlarge = 0; // "Vertical Enlarge": the printed field takes its text's height
    int m_nShorten = 0;     // stored and edited only
    CString m_strInputMask; // stored and edited only
    int m_nSummary = 0;     // 0 none, 1-3 group/page/all total, 4-6 the averages
    CString m_strField;     // a column, columns joined by "+", or "=" and a macro or formula
    int m_nDataSrcType = 0; // 0 a main data source, 1 a sub-body's sub data source
    int m_nDataSrc = 0;     // index into the report's data sources or sub-bodies
};
