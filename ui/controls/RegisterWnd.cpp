// CRegisterWnd: its window class, its creation and its background.
#include "ui/controls/RegisterWnd.h"

#include "common/LanguageTable.h"
#include "common/Shell.h"
#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/win/gdi/DC.h"

#include <exception>
#include <map>

namespace
{

// One brush per background colour for the life of the program: a class
// registered with a brush keeps using it while any window of the class
// exists, and the classes are never unregistered.
HBRUSH BackgroundBrush(COLORREF crColor)
{
    static std::map<COLORREF, HBRUSH> brushes;
    auto it = brushes.find(crColor);
    if (it == brushes.end()) it = brushes.emplace(crColor, ::CreateSolidBrush(crColor)).first;
    return it->second;
}

} // namespace

IMPLEMENT_SERIAL(CRegisterWnd, CWnd, 1)

BEGIN_MESSAGE_MAP(CRegisterWnd, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CRegisterWnd::CRegisterWnd() = default;

void CRegisterWnd::InitBkColor()
{
    m_crBkColor = RGB(192, 192, 192);
}

BOOL CRegisterWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          LPCTSTR lpszWindowName)
{
    InitBkColor();
    // A transparent window never erases, so its class needs no brush.
    HBRUSH hbrBack = m_crBkColor == CLR_NONE ? nullptr : BackgroundBrush(m_crBkColor);

    if (!(dwStyle & WS_CHILD) && nID != 0)
    {
        AfxMessageBox(TranslateText("If the parent wnd is null, the wnd's uID must be NULL!"),
                      MB_OK);
        return FALSE;
    }

    try
    {
        LPCTSTR lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, hbrBack, nullptr);
        return CWnd::CreateEx(0, lpszClass, lpszWindowName, dwStyle, rect, pParentWnd, nID);
    }
    catch (const std::exception&)
    {
        ShowLastError("CRegisterWnd::Create Error!\n\n");
        return FALSE;
    }
}

BOOL CRegisterWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_crBkColor != CLR_NONE) return CWnd::OnEraseBkgnd(pDC);
    if (pDC) pDC->SetBkMode(TRANSPARENT);
    return TRUE;
}
