// CRptDrawInfo: the drawing context a view hands to the report, its bands
// and its objects: where to draw, the print job (none in design drawing),
// the running positions of the page layout and the three recordset row
// positions that data-field summaries start from.
#pragma once

#include "platform/base/Types.h"

class CDC;
class CObject;
class CPrintInfo;
class CReport;
class CRptDataSource;

class CRptDrawInfo
{
public:
    CRptDrawInfo() = default;
    virtual ~CRptDrawInfo() = default;

    // True without a report, or when the report holds neither data sources
    // nor sub-bodies: the design view then shows captions, selection marks
    // and fitted text objects.
    BOOL HasNoData() const;
    // True when drawing goes to a printer or preview context.
    BOOL IsPrinting() const;
    // The data source an object binds to: for type 0 the report's data
    // source number nIndex, for type 1 the sub data source of sub-body
    // number nIndex; none without a report or for an index out of range.
    CRptDataSource* GetBoundDataSource(int nType, int nIndex) const;

    CDC* m_pDC = nullptr;               // where to draw
    CPrintInfo* m_pInfo = nullptr;      // none in design drawing
    int m_nXOrigin = 0;                 // added to band x coordinates
    int m_nCursor = 0;                  // y of the top of the next band
    int m_nPageBottom = 0;              // bottom of the page inside its margins (negative)
    int m_nUpperBound = 0;              // a band is placed only while cursor <= upper bound
    int m_nLimit = 0;                   // ... and while cursor > limit
    int m_nPictureOffset = 0;           // vertical adjustment of pictures
    int m_nCounting = 0;                // 1 during the page-counting pass
    int m_nLastBottom = 0;              // lowest bottom the last text object reached
    int m_nLastRight = 0;               // right edge the last text object reached
    int m_nGroupFirstRow = 1;           // recordset position of the current group's first row
    int m_nPageFirstRow = 1;            // ... of the current page's first row
    int m_nReportFirstRow = 1;          // ... of the report's first row
    CReport* m_pReport = nullptr;       // the report being drawn
    CObject* m_pSelectedBand = nullptr; // design view: the band whose caption is highlighted
};
