// The UI controls' test fixture.
#include "FieldTest.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "ui/UiClasses.h"
#include "ui/controls/FieldLook.h"

// Runs a form window that logs what its controls send it, and drives those controls with simulated
// input. Notifications and the two posted field messages are routed by the map below into the
// form's lists, for ids from 1 to 0xFFFF. The fixture's constructor installs drawing and registers
// the classes before it creates the form, and the input helpers run the message loop until idle,
// so a test can read the lists right after a call.
BEGIN_MESSAGE_MAP(CFormWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_FIELDCHANGED, OnFieldChanged)
ON_MESSAGE(WM_CHECKCODEUNIQUE, OnCheckCodeUnique)
ON_CONTROL_RANGE(BN_CLICKED, 1, 0xFFFF, OnClicked)
ON_CONTROL_RANGE(BN_KILLFOCUS, 1, 0xFFFF, OnButtonKillFocus)
ON_CONTROL_RANGE(EN_CHANGE, 1, 0xFFFF, OnEditChange)
ON_CONTROL_RANGE(EN_UPDATE, 1, 0xFFFF, OnEditUpdate)
ON_CONTROL_RANGE(EN_KILLFOCUS, 1, 0xFFFF, OnEditKillFocus)
END_MESSAGE_MAP()

void CFormWnd::OnPaint()
{
    CPaintDC dc(this);
    // CPaintDC has begun the paint, so rcPaint holds the area that was invalid. The fill below
    // covers the whole client area but is clipped to that area.
    m_paints.push_back(dc.m_ps.rcPaint);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_crFace);
    if (m_bHatched)
    {
        CBrush hatch(HS_DIAGCROSS, RGB(120, 150, 200));
        // Keeps m_crFace visible between the hatch lines; an opaque brush would fill the gaps with
        // the background colour.
        dc.SetBkMode(TRANSPARENT);
        dc.FillRect(&rc, &hatch);
    }
}

LRESULT CFormWnd::OnFieldChanged(WPARAM wParam, LPARAM lParam)
{
    Record(WM_FIELDCHANGED, wParam, lParam);
    return 0;
}

LRESULT CFormWnd::OnCheckCodeUnique(WPARAM wParam, LPARAM lParam)
{
    Record(WM_CHECKCODEUNIQUE, wParam, lParam);
    return 0;
}

void CFormWnd::Record(UINT message, WPARAM wParam, LPARAM lParam)
{
    // As a form does: the control is found by its id, never through wParam.
    FieldPost post{message, wParam, static_cast<int>(lParam), false, CString()};
    // When the id no longer names a child, the post is still recorded, with resolves false and an
    // empty text.
    if (CWnd* pField = GetDlgItem(static_cast<int>(lParam)))
    {
        post.resolves = true;
        pField->GetWindowText(post.strText);
    }
    m_posts.push_back(post);
}

FieldTest::FieldTest()
{
    InstallWindowDrawing();
    RegisterUiClasses();
    m_form.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "form", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                    480, nullptr, nullptr);
    RunUntilIdle();
}

FieldTest::~FieldTest() = default;

COLORREF FieldTest::PixelAt(const CWnd& wnd, int x, int y)
{
    // Posted work may invalidate more, so the loop runs first and the remaining paint is then
    // forced from the root window down.
    RunUntilIdle();
    ::UpdateWindow(::GetAncestor(wnd.m_hWnd, GA_ROOT));
    HDC hdc = ::GetDC(wnd.m_hWnd);
    const COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(wnd.m_hWnd, hdc);
    return c;
}

void FieldTest::ClickAt(const CWnd& wnd, int x, int y)
{
    // Far enough in time from an earlier click not to make a double click.
    m_host.Clock().Advance(1000);
    ClickClient(wnd.m_hWnd, POINT{x, y});
    RunUntilIdle();
}

void FieldTest::Press(UINT vk, UINT modifiers)
{
    PressKey(vk, modifiers);
    RunUntilIdle();
}

void FieldTest::Type(const char* pszUtf8)
{
    TypeText(pszUtf8);
    RunUntilIdle();
}

CString FieldTest::TextOf(const CWnd& wnd)
{
    CString s;
    wnd.GetWindowText(s);
    return s;
}
