// CToolBarCtrl: the class-library object around a tool bar.
#include "platform/win/ctrl/ToolBar.h"

#include "platform/win/ctrl/StatusBar.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/res/Resource.h"

// Wraps tool bar messages whose arguments or results need packing, buffers or conversion; the
// control itself keeps the buttons, images and texts.
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class has to exist before a window can be created by its name.
    AfxRegisterBarControls();
    return CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap)
{
    // Zeroing leaves hInst null, which marks nID as a bitmap handle rather than a resource id.
    TBADDBITMAP add{};
    add.nID = reinterpret_cast<UINT_PTR>(pBitmap ? pBitmap->GetSafeHandle() : nullptr);
    return Int(TB_ADDBITMAP, nNumButtons, reinterpret_cast<LPARAM>(&add));
}

int CToolBarCtrl::AddString(UINT nStringID)
{
    char text[512] = {};
    // Passing 511 keeps n at 510 or less, so the second zero lands at index 511 at most, still
    // inside the buffer.
    const int n = LoadString(AfxGetResourceHandle(), nStringID, text, sizeof(text) - 1);
    if (n <= 0) return -1;
    text[n + 1] = '\0'; // the pool's list ends with two zero bytes
    return AddStrings(text);
}

CString CToolBarCtrl::GetButtonText(int idButton) const
{
    // Without a buffer the message only returns the length; the second call copies the text.
    const int n = Int(TB_GETBUTTONTEXT, idButton);
    CString s;
    if (n <= 0) return s;
    Int(TB_GETBUTTONTEXT, idButton, reinterpret_cast<LPARAM>(s.GetBuffer(n + 1)));
    s.ReleaseBuffer(n);
    return s;
}

CSize CToolBarCtrl::GetButtonSize() const
{
    const DWORD sz = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    return CSize(LOWORD(sz), HIWORD(sz));
}

void CToolBarCtrl::SetOwner(CWnd* pWnd)
{
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->GetSafeHwnd() : nullptr));
}
