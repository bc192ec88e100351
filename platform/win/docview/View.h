// CView: a window that shows a document inside a frame. Commands it does
// not handle itself go on to its document.
#pragma once

#include "platform/win/framework/Wnd.h"

class CDocument;

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // Leaves the document's list of views.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The view's own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The frame made this view active (bActivate) or another one; the
    // active view takes the focus when its frame is active.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

protected:
    // Views are allocated with new and owned by their window.
    void PostNcDestroy() override;

    // Joins the document named by the creation context.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Stops being its frame's active view.
    afx_msg void OnDestroy();

    CDocument* m_pDocument = nullptr;
    friend class CDocument;

    DECLARE_MESSAGE_MAP()
};
