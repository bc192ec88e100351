// CRptEdit: the data field of a report, a text object whose text is
// computed while a page is drawn from a column of a bound recordset, a page
// macro, a report-parameter lookup or a formula, and shaped by one of the
// field formats. This file holds its stored record; the value it shows is
// worked out by the printing code.
#pragma once

#include "report/model/RptTextObj.h"

class CRptEdit : public CRptTextObj
{
    DECLARE_SERIAL(CRptEdit)
public:
    CRptEdit();

    // The text record, then format, decimals, vertical enlarge, shorten,
    // field, input mask, summary, data source type and data source (no
    // schema conditions). Decimals read below -1 or above 10 become -1.
    void Serialize(CArchive& ar) override;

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
