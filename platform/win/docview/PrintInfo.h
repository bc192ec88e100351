// CPrintInfo: what a view's printing and preview know about the job under
// way: the page being drawn, the range of pages, the rectangle to draw in
// and the print dialog the job was chosen with. The print routines fill
// it; the views read it while drawing a page (and may stop the job with
// m_bContinuePrinting). The print dialog is made by the print routines
// (CView::DoPreparePrinting), so the object itself needs nothing of them.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/win/wm/Geometry.h"

#include <memory>

class CPrintDialog;

class CPrintInfo
{
public:
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range the user chose (the whole document unless pages were
    // chosen in the print dialog).
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }

    UINT m_nCurPage = 1; // the page being drawn, from 1

    CPrintDialog* m_pPD = nullptr;   // the job's print dialog; null before DoPreparePrinting
    BOOL m_bDirect = FALSE;          // printing without the print dialog
    BOOL m_bPreview = FALSE;         // drawing for the print preview
    BOOL m_bContinuePrinting = TRUE; // a view sets FALSE to stop after this page
    UINT m_nNumPreviewPages = 1;     // pages the preview shows at once (1 or 2)
    CString m_strPageDesc = "Page %u\nPages %u-%u\n"; // the preview's page texts
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;     // the page's printable area, logical units
    int m_nJobNumber = 0; // what StartDoc answered

    // The print dialog when the print routines made it (they set m_pPD).
    std::shared_ptr<CPrintDialog> m_pOwnedPD;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 0xffff;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xffff;
};
