// CTablovexView: the editing surface of one report template, its bands and
// objects drawn on the paper view. A press picks the object, band or report
// under the mouse for the property sheet; the current object sits in a
// tracker that drags and resizes it; the arrow keys move the selection and,
// with Shift, resize the current object.
#pragma once

#include "designer/MainFrame.h"
#include "designer/TablovexDoc.h"
#include "designer/UndoStore.h"

#include "platform/win/docview/RectTracker.h"
#include "report/model/RptDrawInfo.h"
#include "report/print/ExtScrollView.h"

#include <memory>

// The design view's tracker: with the mask 255 it shows the middle handles
// only where the rectangle has room for them.
class CDesignTracker : public CRectTracker
{
public:
    void SetHandleMask(UINT nMask) { m_nMask = nMask; }
    UINT GetHandleMask() const override;

private:
    UINT m_nMask = 255;
};

class CTablovexView : public CExtScrollView
{
    DECLARE_DYNCREATE(CTablovexView)
public:
    CTablovexView();
    ~CTablovexView() override;

    CTablovexDoc* GetDocument() const;
    CReportEx* GetReportEx() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // Every screen paint and printed page: the zoom mapping, then the draw
    // context takes the device context, the print information and the
    // current item.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // The report lays its pages out before printing and drops its paging
    // state after.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void DrawPage(CDC* pDC, const CRect& rcPage, const CRect& rcPrintable, const CRect& rcContent,
                  CPrintInfo* pInfo) override;
    int GetContentHeight() override;

    CObject* HitObject(int x, int y);
    BOOL SetCurObject(CRptCtrlObj* pObject);
    void ShowItem(CObject* pItem);
    void ClearMarks();
    void SyncTracker();
    void UpdateTrackerStyle();
    void InvalidateItem(CObject* pItem);
    int TrackSelection(int x, int y);
    void ClickObject(CRptCtrlObj* pObject, UINT nFlags, int x, int y);
    void SelectInRect(const CRect& rcDevice);
    void ResizeBand(CRptSection* pBand, int x, int y);
    void NudgeCurObject(int dx, int dy);
    void MoveMarked(int dx, int dy);
    void ResizeCurObject(int dx, int dy);
    // Stores the tool and has the tool box show it at once.
    void SetTool(int nTool);
    // Draws this template from now on (the document replaced its own): no
    // current object, the report is the current item.
    void AttachReport(CReportEx* pReport);
    CPropTreeSheet* GetPropertySheet() const;

    CRptCtrlObj* GetCurObject() const { return m_pCurObject; }
    CObject* GetCurItem() const { return m_pCurItem; }
    const CDesignTracker& GetTracker() const { return m_tracker; }
    int GetTool() const { return m_nTool; }
    CUndoStore* GetUndoStore() const { return m_pUndoStore.get(); }
    const FieldListNotify& GetPickedField() const { return m_pickedField; }

    // Design-surface coordinates (twips, band rectangles as the last design
    // drawing recorded them) to client pixels and back.
    CPoint ClientToDesign(CPoint pt);
    CRect DesignToClient(const CRect& rc);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnFieldListNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CSize DeviceToDesignSize(int dx, int dy);

    CDesignTracker m_tracker;
    CRptCtrlObj* m_pCurObject = nullptr;
    CObject* m_pCurItem = nullptr;
    CRect m_rcPrintable;
    int m_nTool = 0;
    CRptDrawInfo m_drawInfo;
    FieldListNotify m_pickedField{};
    std::unique_ptr<CUndoStore> m_pUndoStore;
};
