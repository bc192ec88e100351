// CPrintInfo: what a view's printing and preview know about the job under
// way: the page being drawn and the range of pages. The print routines fill
// it; the views read it while drawing a page.
#pragma once

#include "platform/base/Types.h"

class CPrintInfo
{
public:
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

    UINT m_nCurPage = 1; // the page being drawn, from 1

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xffff;
};
