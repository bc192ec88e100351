#include "designer/TablovexView.h"

#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/wm/Beep.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinKeys.h"
#include "report/model/RptShapes.h"

#include <algorithm>
#include <cstdlib>

UINT CDesignTracker::GetHandleMask() const
{
    if (m_nMask != 255) return m_nMask;
    UINT nMask = 0xFF;
    const int nHandle = m_nHandleSize;
    if (std::abs(m_rect.Width()) - 3 * nHandle <= 4) nMask &= ~0x50u;
    if (std::abs(m_rect.Height()) - 3 * nHandle <= 4) nMask &= ~0xA0u;
    return nMask;
}

IMPLEMENT_DYNCREATE(CTablovexView, CExtScrollView)

BEGIN_MESSAGE_MAP(CTablovexView, CExtScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_NOTIFY_RANGE(kFieldPressed, 40051, 40053, OnFieldListNotify)
ON_NOTIFY_RANGE(kFieldReleased, 40051, 40053, OnFieldListNotify)
END_MESSAGE_MAP()

CTablovexView::CTablovexView() = default;
CTablovexView::~CTablovexView() = default;

CTablovexDoc* CTablovexView::GetDocument() const
{
    return dynamic_cast<CTablovexDoc*>(m_pDocument);
}

CReportEx* CTablovexView::GetReportEx() const
{
    CTablovexDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetReport() : nullptr;
}

int CTablovexView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CExtScrollView::OnCreate(lpCreateStruct) == -1) return -1;
    m_pUndoStore = std::make_unique<CUndoStore>();
    return 0;
}

void CTablovexView::OnDestroy()
{
    CExtScrollView::OnDestroy();
    // The history goes with the window, and its file with it.
    m_pUndoStore.reset();
}

void CTablovexView::SetTool(int nTool)
{
    m_nTool = nTool;
    // The tool box shows the tool at once, not at the next idle pass.
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
    {
        if (::IsWindow(pFrame->m_wndToolBox.GetSafeHwnd()))
            pFrame->m_wndToolBox.OnUpdateCmdUI(pFrame, FALSE);
    }
}

void CTablovexView::AttachReport(CReportEx* pReport)
{
    if (GetReport() == pReport) return;
    SetReport(pReport);
    m_pCurObject = nullptr;
    m_pCurItem = pReport;
    m_drawInfo.m_pSelectedBand = pReport;
    m_tracker.m_rect.SetRectEmpty();
    if (m_hWnd) Invalidate();
}

void CTablovexView::OnInitialUpdate()
{
    SetReport(GetReportEx());
    m_pCurObject = nullptr;
    m_nTool = 0;
    CExtScrollView::OnInitialUpdate();
    m_tracker.m_nStyle = CRectTracker::resizeOutside;
    m_tracker.m_sizeMin = CSize(1, 1);
    m_tracker.m_rect.SetRectEmpty();
    ShowItem(GetReportEx());
}

void CTablovexView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    // A reloaded template replaces the report object (and repaints all).
    AttachReport(GetReportEx());
    // A hint is a device rectangle to repaint; without one the tracker's.
    if (lHint)
    {
        InvalidateRect(reinterpret_cast<const RECT*>(lHint));
        return;
    }
    CRect rc;
    m_tracker.GetTrueRect(&rc);
    InvalidateRect(&rc);
}

int CTablovexView::GetContentHeight()
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return 0;
    // The larger of the two: the design height alone can leave the bottom of
    // the bands out of reach.
    return std::max(pReport->GetDesignHeight(), pReport->GetBandsHeight());
}

void CTablovexView::OnDraw(CDC* pDC)
{
    DrawPaper(pDC, nullptr, GetContentHeight());
    if (m_pCurObject && !pDC->IsPrinting())
    {
        UpdateTrackerStyle();
        m_tracker.Draw(pDC);
    }
}

void CTablovexView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CExtScrollView::OnPrepareDC(pDC, pInfo);
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_pSelectedBand = m_pCurItem;
}

BOOL CTablovexView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!CExtScrollView::OnPreparePrinting(pInfo)) return FALSE;
    m_drawInfo.m_pInfo = pInfo;
    return TRUE;
}

void CTablovexView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_pSelectedBand = m_pCurItem;
    m_drawInfo.m_nCursor = 0;
    if (CReportEx* pReport = GetReportEx(); pReport && pDC) pReport->BeginPrinting(&m_drawInfo);
}

void CTablovexView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_pSelectedBand = m_pCurItem;
    if (CReportEx* pReport = GetReportEx(); pReport && pDC) pReport->EndPrinting(&m_drawInfo);
    CExtScrollView::OnEndPrinting(pDC, pInfo);
}

void CTablovexView::DrawPage(CDC* pDC, const CRect&, const CRect& rcPrintable,
                             const CRect& rcContent, CPrintInfo* pInfo)
{
    m_rcPrintable = CRect(0, 0, rcPrintable.Width(), std::abs(rcPrintable.Height()));
    CReportEx* pReport = GetReportEx();
    if (!pReport || (pDC->IsPrinting() && !pInfo)) return;
    const CPoint org = pDC->GetWindowOrg();
    pDC->OffsetWindowOrg(-rcContent.left, -rcContent.top);
    LOGFONT lf = GetCaptionFont();
    lf.lfHeight = lf.lfHeight > 0 ? -lf.lfHeight * 20 : lf.lfHeight * 20;
    lf.lfWidth = lf.lfWidth > 0 ? -lf.lfWidth * 20 : lf.lfWidth * 20;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&font);
    const int nWidth = rcContent.Width();
    pReport->m_nBandWidth = nWidth;
    for (CRptSection* pBand : {&pReport->m_RptHeader, &pReport->m_PageHeader, &pReport->m_TopMainBody,
                               &pReport->m_BottomMainBody, &pReport->m_RptFooter, &pReport->m_PageFooter})
        pBand->m_nWidth = nWidth;
    for (const auto& pSub : pReport->GetSubBodies())
    {
        pSub->m_nWidth = nWidth;
        pSub->m_Header.m_nWidth = nWidth;
        pSub->m_Content.m_nWidth = nWidth;
        pSub->m_Footer.m_nWidth = nWidth;
        for (const auto& pGroup : pSub->GetGroups())
        {
            pGroup->m_Header.m_nWidth = nWidth;
            pGroup->m_Footer.m_nWidth = nWidth;
        }
    }
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_pSelectedBand = m_pCurItem;
    pReport->PrintPage(&m_drawInfo);
    pDC->SelectObject(pOldFont);
    pDC->SetWindowOrg(org);
}

CPoint CTablovexView::ClientToDesign(CPoint pt)
{
    CPoint ptLog;
    ClientToLogical(pt, ptLog);
    CRect rcContent, rcPage, rcPrintable;
    GetPageRects(rcContent, rcPage, rcPrintable);
    return CPoint(ptLog.x - rcContent.left, ptLog.y - rcContent.top);
}

CRect CTablovexView::DesignToClient(const CRect& rc)
{
    CRect rcContent, rcPage, rcPrintable;
    GetPageRects(rcContent, rcPage, rcPrintable);
    CRect rcLog = rc;
    rcLog.OffsetRect(rcContent.left, rcContent.top);
    CRect rcOut;
    LogicalToClientRect(rcLog, rcOut);
    rcOut.NormalizeRect();
    return rcOut;
}

CSize CTablovexView::DeviceToDesignSize(int dx, int dy)
{
    CSize size;
    ClientToLogicalSize(CSize(dx, dy), size);
    return size;
}

CObject* CTablovexView::HitObject(int x, int y)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return nullptr;
    const CPoint pt = ClientToDesign(CPoint(x, y));
    return pReport->BandFromPoint(pt.x, pt.y);
}

CPropTreeSheet* CTablovexView::GetPropertySheet() const
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return pFrame ? pFrame->m_pPropSheet : nullptr;
}

void CTablovexView::ShowItem(CObject* pItem)
{
    InvalidateItem(m_pCurItem);
    m_pCurItem = pItem;
    m_drawInfo.m_pSelectedBand = pItem;
    if (CPropTreeSheet* pSheet = GetPropertySheet()) pSheet->ShowObject(pItem);
}

BOOL CTablovexView::SetCurObject(CRptCtrlObj* pObject)
{
    const BOOL bChanged = pObject != m_pCurObject;
    m_pCurObject = pObject;
    if (pObject)
    {
        pObject->m_nSelected = 0;
        ShowItem(pObject);
    }
    SyncTracker();
    return bChanged;
}

void CTablovexView::ClearMarks()
{
    if (CReportEx* pReport = GetReportEx()) pReport->ClearSelection();
    Invalidate();
}

void CTablovexView::SyncTracker()
{
    CRect rcOld;
    m_tracker.GetTrueRect(&rcOld);
    if (m_pCurObject)
    {
        CRect rc;
        m_pCurObject->GetRectInView(rc);
        m_tracker.m_rect = DesignToClient(rc);
        m_pCurObject->m_nSelected = 0;
    }
    else
    {
        m_tracker.m_rect.SetRectEmpty();
    }
    UpdateTrackerStyle();
    CRect rcNew;
    m_tracker.GetTrueRect(&rcNew);
    InvalidateRect(&rcOld);
    InvalidateRect(&rcNew);
}

void CTablovexView::UpdateTrackerStyle()
{
    if (auto* pLine = dynamic_cast<CRptLine*>(m_pCurObject))
    {
        m_tracker.m_sizeMin = CSize(1, 1);
        if (pLine->m_nType == 0)
        {
            m_tracker.m_rect.bottom = m_tracker.m_rect.top + 1;
            m_tracker.SetHandleMask(0xA0);
        }
        else if (pLine->m_nType == 1)
        {
            m_tracker.m_rect.right = m_tracker.m_rect.left + 1;
            m_tracker.SetHandleMask(0x50);
        }
        else
        {
            m_tracker.SetHandleMask(0x05);
        }
        return;
    }
    m_tracker.m_sizeMin = CSize(2, 2);
    m_tracker.SetHandleMask(255);
}

void CTablovexView::InvalidateItem(CObject* pItem)
{
    if (!pItem) pItem = m_pCurObject ? static_cast<CObject*>(m_pCurObject) : m_pCurItem;
    if (!pItem) return;
    SyncTracker();
    if (auto* pObject = dynamic_cast<CRptCtrlObj*>(pItem))
    {
        CRect rc;
        pObject->GetRectInView(rc);
        rc = DesignToClient(rc);
        rc.InflateRect(4, 4);
        InvalidateRect(&rc);
        return;
    }
    Invalidate();
}

void CTablovexView::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    CObject* pItem = HitObject(point.x, point.y);
    CRect rcOld;
    m_tracker.GetTrueRect(&rcOld);
    const int nHit = m_pCurObject ? m_tracker.HitTest(point) : -1;
    if (nHit >= 0 && !(nHit == 8 && pItem != m_pCurObject))
    {
        TrackSelection(point.x, point.y);
    }
    else if (!pItem)
    {
    }
    else if (m_nTool != 0)
    {
        // Inserting objects belongs to the editing commands; a press with a
        // tool only ends the tool.
        if (!(nFlags & (MK_SHIFT | MK_CONTROL))) SetTool(0);
        return;
    }
    else if (auto* pObject = dynamic_cast<CRptCtrlObj*>(pItem))
    {
        ClickObject(pObject, nFlags, point.x, point.y);
    }
    else if (auto* pBand = dynamic_cast<CRptSection*>(pItem))
    {
        if (pBand->m_nHitPart == 3)
        {
            ResizeBand(pBand, point.x, point.y);
            return;
        }
        if (pBand->m_nHitPart == 2)
        {
            if (!(nFlags & (MK_SHIFT | MK_CONTROL)))
            {
                SetCurObject(nullptr);
                ClearMarks();
                ShowItem(pBand);
            }
            CRectTracker rubber;
            if (rubber.TrackRubberBand(this, point, TRUE))
            {
                ::MessageBeep(0);
                rubber.m_rect.NormalizeRect();
                SelectInRect(rubber.m_rect);
            }
        }
        else if (pBand->m_nHitPart == 1)
        {
            ShowItem(pBand);
            SetCurObject(nullptr);
            ClearMarks();
        }
    }
    else
    {
        ShowItem(pItem);
        SetCurObject(nullptr);
        ClearMarks();
    }
    InvalidateRect(&rcOld);
}

void CTablovexView::ClickObject(CRptCtrlObj* pObject, UINT nFlags, int x, int y)
{
    if (!(nFlags & (MK_SHIFT | MK_CONTROL)))
    {
        ClearMarks();
        SetCurObject(pObject);
        TrackSelection(x, y);
    }
    else if (!m_pCurObject)
    {
        SetCurObject(pObject);
    }
    else if (!pObject->m_nSelected)
    {
        pObject->m_nSelected = 1;
        InvalidateItem(pObject);
    }
    else
    {
        m_pCurObject->m_nSelected = 1;
        SetCurObject(pObject);
    }
}

int CTablovexView::TrackSelection(int x, int y)
{
    if (!m_pCurObject) return 0;
    CRect rcOuterOld;
    m_tracker.GetTrueRect(&rcOuterOld);
    const CRect rcBefore = m_tracker.m_rect;
    if (!m_tracker.Track(this, CPoint(x, y), FALSE) || m_tracker.m_rect == rcBefore) return 0;

    CRect rcContent, rcPage, rcPrintable;
    GetPageRects(rcContent, rcPage, rcPrintable);
    CRect rcLog;
    ClientToLogicalRect(m_tracker.m_rect, rcLog);
    CRect r = rcLog;
    r.OffsetRect(-rcContent.left, -rcContent.top);
    m_pCurObject->ViewToSection(r);
    CRptSection* pBand = m_pCurObject->GetOwner();
    const int nBandHeight = pBand ? pBand->m_nHeight : 0;
    bool bAdjusted = false;
    if (r.top > 0)
    {
        if (r.top - r.bottom < nBandHeight) r.OffsetRect(0, -r.top);
        else r.top = 0;
        bAdjusted = true;
    }
    if (r.left < 0)
    {
        r.OffsetRect(-r.left, 0);
        bAdjusted = true;
    }
    if (r.right > m_rcPrintable.right)
    {
        if (r.Width() < m_rcPrintable.Width()) r.OffsetRect(m_rcPrintable.right - r.right, 0);
        else r.right = m_rcPrintable.right;
        bAdjusted = true;
    }
    // The undo entry: the four geometry fields, now and after the move.
    std::vector<BYTE> undo;
    const int nAfter[4] = {r.left, r.top, r.right - r.left, std::abs(r.bottom - r.top)};
    int* const pFields[4] = {&m_pCurObject->m_nLeft, &m_pCurObject->m_nTop,
                             &m_pCurObject->m_nWidth, &m_pCurObject->m_nHeight};
    for (int i = 0; i < 4; ++i)
        AppendFieldChange(undo, m_pCurObject, pFields[i], sizeof(int), pFields[i], &nAfter[i]);
    m_pCurObject->SetRect(r.left, r.top, r.right, r.bottom);
    if (pBand && r.bottom < -pBand->m_nHeight)
    {
        pBand->m_nHeight = -r.bottom;
        UpdateScrollSizes();
        Invalidate();
    }
    if (bAdjusted)
    {
        CRect rcView;
        m_pCurObject->GetRectInView(rcView);
        m_tracker.m_rect = DesignToClient(rcView);
    }
    CRect rcOuterNew;
    m_tracker.GetTrueRect(&rcOuterNew);
    if (rcOuterNew.left != rcOuterOld.left || rcOuterNew.top != rcOuterOld.top)
        MoveMarked(rcOuterNew.left - rcOuterOld.left, rcOuterNew.top - rcOuterOld.top);
    if (CTablovexDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag();
    InvalidateRect(&rcOuterOld);
    InvalidateRect(&rcOuterNew);
    if (CPropTreeSheet* pSheet = GetPropertySheet(); pSheet && pSheet->IsWindowVisible())
        pSheet->ShowObject(m_pCurItem);
    if (m_pUndoStore) m_pUndoStore->Record(std::move(undo), CUndoStore::kFieldChanges, 0);
    return 1;
}

void CTablovexView::SelectInRect(const CRect& rcDevice)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return;
    const CPoint ptA = ClientToDesign(rcDevice.TopLeft());
    const CPoint ptB = ClientToDesign(rcDevice.BottomRight());
    CRptCtrlObj* pFirst = pReport->SelectInRect(std::min(ptA.x, ptB.x), std::max(ptA.y, ptB.y),
                                                std::max(ptA.x, ptB.x), std::min(ptA.y, ptB.y));
    if (!m_pCurObject && pFirst) SetCurObject(pFirst);
    InvalidateRect(&rcDevice);
}

void CTablovexView::ResizeBand(CRptSection* pBand, int x, int y)
{
    CRect rcContent, rcPage, rcPrintable;
    GetPageRects(rcContent, rcPage, rcPrintable);
    CRect rcArea;
    LogicalToClientRect(rcPrintable, rcArea);
    rcArea.NormalizeRect();
    CRectTracker tracker(CRect(rcArea.left, y - 1, rcArea.right, y + 1), CRectTracker::solidLine);
    const CPoint p0 = ClientToDesign(CPoint(rcArea.left, y - 1));
    if (!tracker.Track(this, CPoint(x, y), FALSE)) return;
    const CPoint p1 = ClientToDesign(tracker.m_rect.TopLeft());
    int nHeight = std::max(0, pBand->m_nHeight - (p1.y - p0.y));
    if (!pBand->GetObjects().empty()) nHeight = std::max(nHeight, -pBand->GetMinBottom());
    pBand->m_nHeight = nHeight;
    UpdatePageLayout();
    UpdateScrollSizes();
    Invalidate();
    SetCurObject(nullptr);
    ShowItem(pBand);
    // The new height is part of the template: closing must offer to save it.
    if (CTablovexDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag();
}

BOOL CTablovexView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (m_nTool != 0)
    {
        CObject* pItem = HitObject(pt.x, pt.y);
        if (!pItem) return CExtScrollView::OnSetCursor(pWnd, nHitTest, message);
        auto* pBand = dynamic_cast<CRptSection*>(pItem);
        ::SetCursor(::LoadCursor(nullptr, pBand && pBand->m_nHitPart == 1 ? IDC_NO : IDC_CROSS));
        return TRUE;
    }
    if (m_pCurObject && m_tracker.SetCursor(this, nHitTest)) return TRUE;
    if (CReportEx* pReport = GetReportEx())
    {
        const CPoint ptDesign = ClientToDesign(pt);
        if (pReport->IsOnBandBorder(ptDesign.x, ptDesign.y))
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            return TRUE;
        }
    }
    return CExtScrollView::OnSetCursor(pWnd, nHitTest, message);
}

void CTablovexView::NudgeCurObject(int dx, int dy)
{
    if (!m_pCurObject) return;
    const CSize size = DeviceToDesignSize(dx, dy);
    CRect rc = m_pCurObject->GetRect();
    rc.OffsetRect(size.cx, -size.cy);
    m_pCurObject->SetRect(rc.left, rc.top, rc.right, rc.bottom);
    SetCurObject(m_pCurObject);
}

void CTablovexView::MoveMarked(int dx, int dy)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return;
    const CSize size = DeviceToDesignSize(dx, dy);
    pReport->MoveSelected(size.cx, -size.cy);
    Invalidate();
}

void CTablovexView::ResizeCurObject(int dx, int dy)
{
    if (!m_pCurObject) return;
    const CSize size = DeviceToDesignSize(dx, dy);
    CRect rc = m_pCurObject->GetRect();
    rc.right += size.cx;
    rc.bottom -= size.cy;
    m_pCurObject->SetRect(rc.left, rc.top, rc.right, rc.bottom);
    SetCurObject(m_pCurObject);
}

void CTablovexView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    int dx = 0;
    int dy = 0;
    switch (nChar)
    {
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    default: break;
    }
    if ((dx || dy) && !bCtrl)
    {
        if (bShift)
        {
            ResizeCurObject(dx, dy);
        }
        else
        {
            NudgeCurObject(dx, dy);
            MoveMarked(dx, dy);
        }
        // Keyboard moves change the template: closing must ask to save them.
        if (m_pCurObject)
        {
            if (CTablovexDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag();
        }
    }
    CExtScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTablovexView::OnRButtonUp(UINT nFlags, CPoint point)
{
    SetTool(0);
    CExtScrollView::OnRButtonUp(nFlags, point);
}

void CTablovexView::OnSize(UINT nType, int cx, int cy)
{
    CExtScrollView::OnSize(nType, cx, cy);
    SyncTracker();
}

void CTablovexView::OnFieldListNotify(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pNotify = reinterpret_cast<const FieldListNotify*>(pNMHDR);
    m_pickedField.hdr = pNotify->hdr;
    m_pickedField.strField = pNotify->strField;
    m_pickedField.nKind = pNotify->nKind;
    m_pickedField.nNumber = pNotify->nNumber;
    m_pickedField.strDesc = pNotify->strDesc;
    if (pNotify->hdr.code == kFieldReleased) SetTool(0);
    *pResult = 0;
}
