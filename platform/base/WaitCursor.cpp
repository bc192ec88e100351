// The counted wait cursor.
#include "platform/base/WaitCursor.h"

#include "platform/base/WinApp.h"

#include <atomic>

namespace
{

std::atomic<int> g_nWaitCount{0};
std::atomic<AFX_WAITCURSORHOOK> g_pfnHook{nullptr};

// Routes through the application's virtual DoWaitCursor, so an override there sees these waits
// too; with no current application the count is changed directly.
void DoWait(int nCode)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(nCode);
    else
        AfxDoWaitCursor(nCode);
}

} // namespace

void AfxDoWaitCursor(int nCode)
{
    int nCount;
    if (nCode > 0)
    {
        nCount = ++g_nWaitCount;
    }
    else if (nCode < 0)
    {
        // Never below zero: an unmatched end must not swallow a later begin.
        nCount = g_nWaitCount.load();
        // A failed exchange reloads nCount, so the test against zero is repeated on the current
        // count before each retry.
        while (nCount > 0 && !g_nWaitCount.compare_exchange_weak(nCount, nCount - 1))
        {
        }
        // nCount still holds the value before the decrement here: 2 is reported as 1, and 0 stays
        // 0.
        nCount = nCount > 0 ? nCount - 1 : 0;
    }
    else
    {
        nCount = g_nWaitCount.load();
    }
    if (AFX_WAITCURSORHOOK pfn = g_pfnHook.load()) pfn(nCount);
}

int AfxGetWaitCursorCount()
{
    return g_nWaitCount.load();
}

AFX_WAITCURSORHOOK AfxSetWaitCursorHook(AFX_WAITCURSORHOOK pfnHook)
{
    return g_pfnHook.exchange(pfnHook);
}

CWaitCursor::CWaitCursor()
{
    DoWait(1);
}

CWaitCursor::~CWaitCursor()
{
    DoWait(-1);
}

void CWaitCursor::Restore()
{
    DoWait(0);
}
