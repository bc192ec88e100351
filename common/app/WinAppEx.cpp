#include "common/app/WinAppEx.h"

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

CWinAppEx::CWinAppEx(LPCTSTR lpszAppName) : CWinApp(lpszAppName)
{
    // The family is fixed (see kOsFamily); images go with families 1 and 3.
    m_bMenuImagesEnabled = m_nOsFamily == kOsWin98 || m_nOsFamily == kOsWin2000;
}

CWinAppEx::~CWinAppEx() = default;

BOOL CWinAppEx::IsMenuAnimation() const
{
    if (!m_bMenuAnimation) return FALSE;
    return m_nOsFamily != kOsWin2000 || m_bUIEffects;
}

int CWinAppEx::GetMenuImage(UINT nID) const
{
    const auto it = m_mapCommandImages.find(nID);
    return it == m_mapCommandImages.end() ? -1 : it->second;
}

void CWinAppEx::RemoveMenuImage(UINT nID)
{
    m_mapCommandImages.erase(nID);
}

void CWinAppEx::AddPrinterNotifyWindow(HWND__* hWnd)
{
    if (!hWnd) return;
    for (HWND__* h : m_listPrinterNotify)
        if (h == hWnd) return;
    m_listPrinterNotify.push_back(hWnd);
}

void CWinAppEx::RemovePrinterNotifyWindow(HWND__* hWnd)
{
    m_listPrinterNotify.remove(hWnd);
    // An emptied list keeps no storage (a std::list frees each node itself).
}

CWinAppEx* AfxGetAppEx()
{
    return dynamic_cast<CWinAppEx*>(AfxGetApp());
}
