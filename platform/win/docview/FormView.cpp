// CFormView: the child dialog of a template as a scrolling view.
#include "platform/win/docview/FormView.h"

#include "platform/win/dlg/DataExchange.h"
#include "platform/win/dlg/DialogManager.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/res/Resource.h"

// Turns a dialog resource into a child window that also serves as a view. Create adapts the
// template and makes the window; OnCreate runs during that call and attaches the view to the
// document found through m_pCreateContext. Later, OnActivateView remembers the focused control and
// OnSetFocus gives the focus back to it.
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
ON_WM_CREATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}

// Only the pointer is kept, so the name must stay valid until Create has used it.
CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CCreateContext* pContext)
{
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hRes = hInst ? ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG) : nullptr;
    const void* pData = hRes ? ::LockResource(::LoadResource(hInst, hRes)) : nullptr;
    AfxDialogTemplate tmpl;
    if (!pData || !AfxReadDialogTemplate(pData, tmpl, ::SizeofResource(hInst, hRes))) return FALSE;
    // Whatever the template says, the form is a child without a frame of
    // its own; the view's style adds the border and visibility.
    tmpl.style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                    WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    // Of the caller's style only border and disabled pass here; visibility waits until the window
    // is in place.
    tmpl.style |= WS_CHILD | DS_CONTROL | (dwStyle & (WS_BORDER | WS_DISABLED));
    tmpl.x = 0;
    tmpl.y = 0;
    AfxInstallDataExchange();
    // Set only while the window is being made, since the context belongs to the caller.
    m_pCreateContext = pContext;
    const HWND hWnd = AfxCreateDialogWindow(tmpl, pParentWnd ? pParentWnd->m_hWnd : nullptr, this);
    m_pCreateContext = nullptr;
    if (!hWnd) return FALSE;
    // The creation call takes no id, so it is set afterwards.
    SetDlgCtrlID(static_cast<int>(nID));

    // The form's own size is what scrolls when the view is smaller.
    CRect rcForm;
    // Measured before MoveWindow: a 400x300 form put into a 200x150 rectangle keeps 400x300 as its
    // scroll size.
    GetClientRect(&rcForm);
    SetScrollSizes(MM_TEXT, rcForm.Size());
    MoveWindow(&rect, FALSE);
    if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // lpCreateParams belongs to the dialog manager here; the context came
    // through Create.
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (m_pCreateContext && m_pCreateContext->m_pCurrentDoc)
        m_pCreateContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (CScrollView::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    // Goes from the nearest frame outwards, before IsDialogMessage can consume keys such as Enter
    // or Esc that may be accelerators.
    for (CFrameWnd* pFrame = GetParentFrame(); pFrame; pFrame = pFrame->GetParentFrame())
        if (pFrame->PreTranslateMessage(pMsg)) return TRUE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (!bActivate)
    {
        const HWND hFocus = ::GetFocus();
        // If the focus is outside the form, the control remembered earlier is kept.
        if (hFocus && ::IsChild(m_hWnd, hFocus)) m_hWndFocus = hFocus;
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnSetFocus(CWnd* pOldWnd)
{
    CScrollView::OnSetFocus(pOldWnd);
    // The remembered control may have been destroyed since, so the handle is checked before use.
    HWND hTarget = m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus)
                       ? m_hWndFocus
                       : ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    // Without a tab stop to go to, the focus stays on the form.
    if (hTarget && hTarget != m_hWnd) AfxDlgSetFocus(m_hWnd, hTarget);
}
