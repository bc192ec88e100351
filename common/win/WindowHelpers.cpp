// Small window conveniences the common services share.
#include "common/win/WindowHelpers.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/ChildNotify.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Clipboard.h"
#include "platform/win/wm/WinApi.h"

#include <cstring>

// Three independent helpers around window handles, each of which gives FALSE or 0 when its window
// is missing. The clipboard helper copies the text into movable global memory, and once the
// clipboard is open it runs through to CloseClipboard.
BOOL CopyTextToClipboard(const CString& strText)
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->m_hWnd) return FALSE;
    if (!OpenClipboard(pMain->m_hWnd)) return FALSE;
    EmptyClipboard();
    // Counts the terminating zero, which CF_TEXT needs to mark its end.
    const size_t nBytes = static_cast<size_t>(strText.GetLength()) + 1;
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, nBytes);
    BOOL bPlaced = FALSE;
    if (hMem)
    {
        if (void* p = GlobalLock(hMem))
        {
            std::memcpy(p, strText.GetString(), nBytes);
            GlobalUnlock(hMem);
            bPlaced = SetClipboardData(CF_TEXT, hMem) != nullptr;
        }
        // After a successful SetClipboardData the system owns the memory; it is freed here just
        // when that did not happen.
        if (!bPlaced) GlobalFree(hMem);
    }
    CloseClipboard();
    return bPlaced;
}

BOOL OffsetWindow(CWnd* pWnd, int dx, int dy)
{
    if (!pWnd || !pWnd->m_hWnd) return FALSE;
    RECT rc{};
    GetWindowRect(pWnd->m_hWnd, &rc);
    // SetWindowPos takes a child's position in parent client coordinates. GetParent also returns
    // the owner of a popup, hence the WS_CHILD test.
    if (HWND hParent = GetParent(pWnd->m_hWnd);
        hParent && (GetWindowLong(pWnd->m_hWnd, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    return SetWindowPos(pWnd->m_hWnd, nullptr, rc.left + dx, rc.top + dy, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CNotifyOwner(CWnd* pCtrl, UINT nCode)
{
    if (!pCtrl || !pCtrl->m_hWnd) return 0;
    HWND hTarget = GetWindow(pCtrl->m_hWnd, GW_OWNER);
    // A child window has no owner, so its parent is told.
    if (!hTarget) hTarget = GetParent(pCtrl->m_hWnd);
    if (!hTarget) return 0;
    NMHDR hdr{};
    hdr.hwndFrom = pCtrl->m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(pCtrl->m_hWnd));
    hdr.code = nCode;
    return SendMessage(hTarget, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}
