/*
 * Turns mouse, keyboard, menu and format-bar input into edits of the report template that the
 * document owns, and draws the template with its selection on screen or paper. A press is
 * hit-tested in design coordinates and then resizes a band, inserts the active tool's object, or
 * selects and drags one; the result is written to the model, the tracker is resynchronised and the
 * document marked modified. Two pointers hold the selection: the current object, which carries the
 * tracker, and the current item, which the property sheet shows, while further selected objects
 * carry a mark of their own. The tracker lives in client pixels and the model in design units
 * whose y axis points up, so zooming, resizing and scrolling code has to convert between them.
 * Both pointers must be moved off an object before it is deleted, because repainting reads the old
 * item. Drags are recorded in the undo store under object numbers rather than addresses, so that
 * history can outlive the objects.
 */
#include "designer/TablovexView.h"

#include "designer/DesignTools.h"
#include "designer/TablovexApp.h"
#include "designer/TextFit.h"

#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/wm/Beep.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinKeys.h"
#include "common/LanguageTable.h"
#include "resources/designer/DesignerResource.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/framework/CmdUI.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptEdit.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "resources/framework/AfxRes.h"
#include "ui/bars/FormatBar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// An explicit mask wins; 255 means that the handles are chosen from the size. Bits 4 and 6 (0x50)
// are the top and bottom middle handles, bits 5 and 7 (0xA0) the right and left ones. A middle
// handle is dropped when its side is too short to hold three handles with more than 4 pixels to
// spare: with a handle size of 5, a width of 19 loses the top and bottom handles (19 - 15 = 4) and
// a width of 20 keeps them.
UINT CDesignTracker::GetHandleMask() const
{
    if (m_nMask != 255) return m_nMask;
    UINT nMask = 0xFF;
    const int nHandle = m_nHandleSize;
    if (std::abs(m_rect.Width()) - 3 * nHandle <= 4) nMask &= ~0x50u;
    if (std::abs(m_rect.Height()) - 3 * nHandle <= 4) nMask &= ~0xA0u;
    return nMask;
}

// Several handlers compute their argument from the command number, so the ranges below must stay
// contiguous and in order: OnTool subtracts kFirstToolCommand to get the tool, and OnAlign
// subtracts 40039 or 40046 to get the alignment mode.
IMPLEMENT_DYNCREATE(CTablovexView, CExtScrollView)

BEGIN_MESSAGE_MAP(CTablovexView, CExtScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY(NM_KILLFOCUS, CCaptionEdit::kControlId, OnCaptionKillFocus)
ON_NOTIFY_RANGE(kFieldPressed, 40051, 40053, OnFieldListNotify)
ON_NOTIFY_RANGE(kFieldReleased, 40051, 40053, OnFieldListNotify)
ON_COMMAND_RANGE(kFirstToolCommand, kLastToolCommand, OnTool)
ON_COMMAND_RANGE(40007, 40008, OnTextEffect)
ON_COMMAND_RANGE(40010, 40010, OnTextEffect)
ON_UPDATE_COMMAND_UI(40007, OnUpdateTextEffect)
ON_UPDATE_COMMAND_UI(40008, OnUpdateTextEffect)
ON_UPDATE_COMMAND_UI(40010, OnUpdateTextEffect)
ON_COMMAND_RANGE(40011, 40013, OnTextAlign)
ON_UPDATE_COMMAND_UI_RANGE(40011, 40013, OnUpdateTextAlign)
ON_NOTIFY_RANGE(FN_SETFORMAT, 40044, 40044, OnFormatBarNotify)
ON_NOTIFY_RANGE(FN_GETFORMAT, 40044, 40044, OnFormatBarNotify)
ON_NOTIFY_RANGE(FN_GETENABLED, 40044, 40044, OnFormatBarNotify)
ON_NOTIFY_RANGE(NM_RETURN, 40044, 40044, OnFormatBarNotify)
ON_UPDATE_COMMAND_UI_RANGE(kFirstToolCommand, kLastToolCommand, OnUpdateTool)
ON_COMMAND(40037, OnBringToTop)
ON_COMMAND(40038, OnBringToBottom)
ON_UPDATE_COMMAND_UI_RANGE(40037, 40038, OnUpdateNeedsObject)
ON_COMMAND_RANGE(40039, 40044, OnAlign)
ON_COMMAND_RANGE(40046, 40048, OnAlign)
ON_UPDATE_COMMAND_UI_RANGE(40039, 40044, OnUpdateAlwaysOn)
ON_UPDATE_COMMAND_UI_RANGE(40046, 40048, OnUpdateAlwaysOn)
ON_UPDATE_COMMAND_UI(40045, OnUpdateNotBuilt)
ON_UPDATE_COMMAND_UI_RANGE(40049, 40052, OnUpdateNotBuilt)
ON_UPDATE_COMMAND_UI(40035, OnUpdateNotBuilt)
ON_UPDATE_COMMAND_UI(40009, OnUpdateNotBuilt)
ON_UPDATE_COMMAND_UI(40034, OnUpdateNotBuilt)
ON_COMMAND(ID_VIEW_CONNECT, OnConnect)
ON_COMMAND(ID_FILE_PAGESETUP, OnPageSetupKeepingObjects)
ON_COMMAND_RANGE(ID_VIEW_FITWIDTH, ID_VIEW_FITHEIGHT, OnZoomCommand)
ON_COMMAND_RANGE(ID_VIEW_ZOOM150, ID_VIEW_ZOOM100, OnZoomCommand)
ON_COMMAND_RANGE(ID_VIEW_ZOOMIN, ID_VIEW_ZOOMOUT, OnZoomCommand)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPreview)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedsObject)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedsObject)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace
{
// The classes a clipboard record can be pasted as, in the order their
// formats are registered; a data source's record pastes nothing.
const char* const kClipboardClasses[] = {
    "CRptRect",    "CRptLine",  "CRptCheck",  "CRptEdit",      "CRptLabel",
    "CRptEllipse", "CRptImage", "CRptOption", "CRptOptionGrp", "CRptDataSource"};

// Every band of the template: the six fixed ones, then each sub-body's
// header, content and footer and its groups' headers and footers.
std::vector<CRptSection*> AllBands(CReportEx& report)
{
    // The pointers lead into the report and its sub-bodies, so a list taken before a band, group
    // or sub-body is added or removed must not be used afterwards.
    std::vector<CRptSection*> bands = {&report.m_RptHeader,   &report.m_PageHeader,
                                       &report.m_TopMainBody, &report.m_BottomMainBody,
                                       &report.m_RptFooter,   &report.m_PageFooter};
    for (const auto& pSub : report.GetSubBodies())
    {
        bands.push_back(&pSub->m_Header);
        bands.push_back(&pSub->m_Content);
        bands.push_back(&pSub->m_Footer);
        for (const auto& pGroup : pSub->GetGroups())
        {
            bands.push_back(&pGroup->m_Header);
            bands.push_back(&pGroup->m_Footer);
        }
    }
    return bands;
}

// The first of kind1, kind2, ... that no object of the template is named.
CString FreeObjectName(CReportEx& report, const CString& strKind)
{
    const std::vector<CRptSection*> bands = AllBands(report);
    // The search starts at 1 and so fills gaps: with Label1 and Label3 in use it returns Label2.
    // It ends because the template holds a finite number of objects. An object that is not yet in
    // a band is not counted.
    for (int n = 1;; ++n)
    {
        CString strName;
        strName.Format("%s%d", strKind.GetString(), n);
        bool bTaken = false;
        for (CRptSection* pBand : bands)
            for (const auto& pObject : pBand->GetObjects())
                bTaken = bTaken || pObject->m_strName == strName;
        if (!bTaken) return strName;
    }
}

// The four geometry fields an undo entry changes, by number.
int* GeometryField(CRptCtrlObj* pObject, int nField)
{
    // The numbers are written into undo entries by TrackSelection, whose array of new values has
    // the same order: left, top, width, height. The null for an unknown number makes ApplyHistory
    // pass over that change.
    switch (nField)
    {
    case 0:
        return &pObject->m_nLeft;
    case 1:
        return &pObject->m_nTop;
    case 2:
        return &pObject->m_nWidth;
    case 3:
        return &pObject->m_nHeight;
    default:
        return nullptr;
    }
}
} // namespace

// Each class name is registered as a clipboard format of its own, which lets PasteObject find the
// class to create from the format name alone.
CTablovexView::CTablovexView()
{
    for (const char* pszName : kClipboardClasses)
        m_clipboard.AddFormat(pszName);
}

CTablovexView::~CTablovexView() = default;

// Null while no document is attached or when it is of another class; GetReportEx passes that on as
// a null report, which the callers test for.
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
    // The store exists from here until OnDestroy, so code that can run outside that span, such as
    // AttachReport, tests the pointer first.
    m_pUndoStore = std::make_unique<CUndoStore>();
    // Created without WS_VISIBLE and with an empty rectangle: BeginEdit fills, places and shows
    // this one editor for whichever label is current, and its visibility is what IsEditing reads.
    m_captionEdit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 0, 0), this,
                         CCaptionEdit::kControlId);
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
    // An open caption is stored while its label is still the current object. It also means that a
    // caller which wants to start editing has to change the tool first.
    EndEdit();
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
    // The history names objects of the template that was replaced.
    if (m_pUndoStore) m_pUndoStore->Clear();
    // The numbers are keyed by address, and a new object may be allocated where an old one was, so
    // the table is emptied with the history. The counter is left running, so a number is not given
    // out twice.
    m_objectIds.clear();
    // Assigned directly instead of through SetCurObject and ShowItem: those read the previous
    // object and item, which may already be deleted when the document attaches its new report.
    m_pCurObject = nullptr;
    m_pCurItem = pReport;
    m_drawInfo.m_pSelectedBand = pReport;
    m_tracker.m_rect.SetRectEmpty();
    if (m_hWnd) Invalidate();
}

void CTablovexView::OnInitialUpdate()
{
    // The report is in place before the base class does its first layout. The tracker is then set
    // to an empty rectangle, and showing the report itself gives the property sheet something to
    // display until the first click.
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
        // The hint is the address of a RECT passed as a number, so the sender has to keep that
        // rectangle alive until the update returns.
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
        // The style is refreshed before drawing because a line's type decides both its handles and
        // its one-pixel thickness. The tracker belongs to the design surface and is left off
        // paper.
        UpdateTrackerStyle();
        m_tracker.Draw(pDC);
    }
}

void CTablovexView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CExtScrollView::OnPrepareDC(pDC, pInfo);
    // The draw info is shared by the drawing and printing methods. Its device context and print
    // info are borrowed from the caller of the moment, so each entry point sets them again before
    // the report reads them.
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_pSelectedBand = m_pCurItem;
}

BOOL CTablovexView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The rows are printed only from open data sources: a template not yet
    // connected connects now, and one that cannot connect says so here,
    // once, before its pages show.
    if (!IsConnected()) ConnectReport();
    if (!CExtScrollView::OnPreparePrinting(pInfo)) return FALSE;
    m_drawInfo.m_pInfo = pInfo;
    return TRUE;
}

void CTablovexView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_pSelectedBand = m_pCurItem;
    // Set back to 0 before the report's own BeginPrinting, so that a second run does not start
    // with the value the first one ended on.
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

void CTablovexView::OnPageSetupKeepingObjects()
{
    // The width is read before and after the dialog, and objects are touched when the page got
    // narrower. Cancelling leaves both widths equal and ends here.
    const int nOldWidth = GetContentWidth();
    OnPageSetup();
    CReportEx* pReport = GetReportEx();
    const int nWidth = GetContentWidth();
    if (!pReport || nWidth <= 0 || nWidth >= nOldWidth) return;
    bool bMoved = false;
    for (CRptSection* pBand : AllBands(*pReport))
    {
        for (const auto& pObject : pBand->GetObjects())
        {
            const CRect rc = pObject->GetRect();
            // The test looks at the left edge, so an object that merely overhangs the new margin
            // stays where it is. One that starts beyond it is moved flush with the margin at its
            // old width: with a new width of 8000, an object from 8500 to 9500 goes to 7000 to
            // 8000. One wider than the page starts at 0.
            if (rc.left < nWidth) continue;
            pObject->SetRect(std::max(0, nWidth - rc.Width()), rc.top,
                             std::max(0, nWidth - rc.Width()) + rc.Width(), rc.bottom);
            bMoved = true;
        }
    }
    if (!bMoved) return;
    SyncTracker();
    MarkModified();
}

void CTablovexView::DrawPage(CDC* pDC, const CRect&, const CRect& rcPrintable, const CRect&,
                             CPrintInfo* pInfo)
{
    // Objects cannot be dragged past the right margin.
    const int nWidth = GetContentWidth();
    // Kept as a rectangle starting at 0,0 in content coordinates; TrackSelection clamps a dragged
    // object against its right edge and width.
    m_rcPrintable = CRect(0, 0, nWidth, std::abs(rcPrintable.Height()));
    CReportEx* pReport = GetReportEx();
    if (!pReport || (pDC->IsPrinting() && !pInfo)) return;
    // On paper the paper view has moved the origin to the content already;
    // on screen the page is put at the same place.
    const CPoint org = pDC->GetWindowOrg();
    if (!pDC->IsPrinting())
    {
        const CPoint content = GetContentOrigin();
        pDC->OffsetWindowOrg(-content.x, -content.y);
    }
    LOGFONT lf = GetCaptionFont();
    // Either sign ends up negative, which in a LOGFONT asks for a character height and not a cell
    // height, and the factor 20 turns the size into the design's units: 12 and -12 both become
    // -240. A width of 0 stays 0, leaving the choice to the font mapper.
    lf.lfHeight = lf.lfHeight > 0 ? -lf.lfHeight * 20 : lf.lfHeight * 20;
    lf.lfWidth = lf.lfWidth > 0 ? -lf.lfWidth * 20 : lf.lfWidth * 20;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&font);
    // The bands get the present content width before the page is drawn, so a change of paper or
    // margins shows at the next paint.
    pReport->SetBandWidth(nWidth);
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_pSelectedBand = m_pCurItem;
    pReport->PrintPage(&m_drawInfo);
    // The old font has to be selected back before the local one is destroyed at the end of the
    // method; the window origin is restored as well, since OnDraw goes on to draw the tracker in
    // the same context.
    pDC->SelectObject(pOldFont);
    pDC->SetWindowOrg(org);
}

// Design coordinates start at the top left of the page content with y growing upwards, so points
// further down the page have more negative y values. DesignToClient is the way back, and both take
// the content origin into account.
CPoint CTablovexView::ClientToDesign(CPoint pt)
{
    CPoint ptLog;
    ClientToLogical(pt, ptLog);
    const CPoint content = GetContentOrigin();
    return CPoint(ptLog.x - content.x, ptLog.y - content.y);
}

CRect CTablovexView::DesignToClient(const CRect& rc)
{
    CRect rcLog = rc;
    const CPoint content = GetContentOrigin();
    rcLog.OffsetRect(content.x, content.y);
    CRect rcOut;
    LogicalToClientRect(rcLog, rcOut);
    // The y axis turns over between design and client space, so the converted rectangle may come
    // out upside down; normalising it gives the tracker and InvalidateRect a proper top and
    // bottom.
    rcOut.NormalizeRect();
    return rcOut;
}

// Converts a distance without applying an origin. The vertical part still counts downwards as in
// the client area, which is why callers negate cy before adding it to design coordinates.
CSize CTablovexView::DeviceToDesignSize(int dx, int dy)
{
    CSize size;
    ClientToLogicalSize(CSize(dx, dy), size);
    return size;
}

// The result can be an object, a band or another item of the report, and callers tell them apart
// by casting. For a band they read m_nHitPart straight afterwards, so the hit test has to come
// before that read. Null means that nothing was hit or there is no report.
CObject* CTablovexView::HitObject(int x, int y)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return nullptr;
    const CPoint pt = ClientToDesign(CPoint(x, y));
    return pReport->BandFromPoint(pt.x, pt.y);
}

// Null when the main window is not the designer's frame, so callers test it before they refresh
// the sheet.
CPropTreeSheet* CTablovexView::GetPropertySheet() const
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return pFrame ? pFrame->m_pPropSheet : nullptr;
}

void CTablovexView::ShowItem(CObject* pItem)
{
    // The old item is repainted while m_pCurItem still names it, which means it must still exist.
    // Code that deletes an item therefore shows another one first or sets m_pCurItem to null. The
    // draw info's selected band is kept equal to the current item.
    InvalidateItem(m_pCurItem);
    m_pCurItem = pItem;
    m_drawInfo.m_pSelectedBand = pItem;
    if (CPropTreeSheet* pSheet = GetPropertySheet()) pSheet->ShowObject(pItem);
}

BOOL CTablovexView::SetCurObject(CRptCtrlObj* pObject)
{
    // Passing the object that is already current is a normal use: it refreshes the tracker and the
    // property sheet after a move. Passing null empties the tracker but leaves the current item
    // alone, so callers that clear the selection usually call ShowItem too.
    const BOOL bChanged = pObject != m_pCurObject;
    m_pCurObject = pObject;
    if (pObject)
    {
        // The current object shows the tracker and not a mark. Clearing its mark also keeps
        // MoveMarked from moving it a second time after it has been dragged or nudged.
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
    // The outer rectangle, handles included, is taken before and after the change and both are
    // repainted; without the first, the old handles would stay on screen. The new rectangle comes
    // from the model, so anything set directly on the tracker is lost here.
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
        // The masks leave a line two handles. Type 0 is held one pixel high with the left and
        // right handles (0xA0), type 1 one pixel wide with the top and bottom ones (0x50), and
        // other types keep the top left and bottom right corners (0x05).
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
    // 255 hands the choice back to GetHandleMask, which drops middle handles on small objects. It
    // also undoes the mask that a line selected earlier may have left.
    m_tracker.SetHandleMask(255);
}

void CTablovexView::InvalidateItem(CObject* pItem)
{
    // Null stands for the current selection, the object first and then the item. The tracker is
    // resynchronised in passing. A control repaints its own rectangle widened by 4 pixels for what
    // is drawn around its edge, and other items repaint the whole view.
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
    // A press anywhere but on the editor closes it first.
    EndEdit();
    SetFocus();
    CObject* pItem = HitObject(point.x, point.y);
    CRect rcOld;
    m_tracker.GetTrueRect(&rcOld);
    const int nHit = m_pCurObject ? m_tracker.HitTest(point) : -1;
    // Hit 8 is the inside of the tracker and lower values are its handles. A handle starts a drag
    // whatever lies under it, but a press inside counts as one on the current object just when the
    // hit test agrees; otherwise an object lying over the current one could not be picked.
    if (nHit >= 0 && !(nHit == 8 && pItem != m_pCurObject))
    {
        TrackSelection(point.x, point.y);
    }
    else if (!pItem)
    {
    }
    else if (m_nTool != 0)
    {
        // Shift or Ctrl keeps the tool for the next object of the kind.
        const int nTool = m_nTool;
        CTablovexDoc* pDoc = GetDocument();
        // Read before the insertion, which marks the document modified. CancelEdit puts this value
        // back if the new label is given up.
        const BOOL bWasModified = pDoc && pDoc->IsModified();
        CObject* pNew = InsertObject(point.x, point.y);
        // Done before BeginEdit further down, because SetTool closes an open editor. The tool
        // number was copied beforehand for the same reason: the member is 0 after this call.
        if (!(nFlags & (MK_SHIFT | MK_CONTROL))) SetTool(0);
        // A new label is captioned at once; Escape takes it back.
        if (nTool == kToolLabel && dynamic_cast<CRptLabel*>(pNew))
        {
            m_bEditingNewLabel = true;
            m_bModifiedBeforeNewLabel = bWasModified;
            BeginEdit();
        }
        return;
    }
    else if (auto* pObject = dynamic_cast<CRptCtrlObj*>(pItem))
    {
        ClickObject(pObject, nFlags, point.x, point.y);
    }
    else if (auto* pBand = dynamic_cast<CRptSection*>(pItem))
    {
        // The hit part tells where in the band the press fell: 3 is the bottom edge, which
        // resizes, 2 the body, which starts a rubber band, and 1 selects the band as a whole.
        if (pBand->m_nHitPart == 3)
        {
            ResizeBand(pBand, point.x, point.y);
            return;
        }
        if (pBand->m_nHitPart == 2)
        {
            // With Shift or Ctrl the present selection stays, so the rubber band adds to it;
            // without them it starts from an empty selection with the band shown.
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
    // A plain click drops the marks, makes the object current and lets the same press go on as a
    // drag. With Shift or Ctrl the first object becomes current, a further one is marked, and a
    // click on an already marked one makes it current while the former current object takes over a
    // mark.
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
    // A cancelled drag and a plain click that leaves the rectangle unchanged both end here, so
    // selecting an object neither marks the document modified nor adds to the history.
    if (!m_tracker.Track(this, CPoint(x, y), FALSE) || m_tracker.m_rect == rcBefore) return 0;

    CRect rcLog;
    ClientToLogicalRect(m_tracker.m_rect, rcLog);
    CRect r = rcLog;
    const CPoint content = GetContentOrigin();
    r.OffsetRect(-content.x, -content.y);
    // The rectangle has gone from client pixels to logical units, then to the page content, and
    // here to its band, where the band's top is 0 and lower points are negative.
    m_pCurObject->ViewToSection(r);
    CRptSection* pBand = m_pCurObject->GetOwner();
    const int nBandHeight = pBand ? pBand->m_nHeight : 0;
    bool bAdjusted = false;
    if (r.top > 0)
    {
        // An object dragged above its band slides back down if it fits and is cut at the top if it
        // does not. In a band 1000 high, top 100 and bottom -300 become 0 and -400; top 100 and
        // bottom -1100 become 0 and -1100, which makes the object shorter.
        if (r.top - r.bottom < nBandHeight)
            r.OffsetRect(0, -r.top);
        else
            r.top = 0;
        bAdjusted = true;
    }
    if (r.left < 0)
    {
        r.OffsetRect(-r.left, 0);
        bAdjusted = true;
    }
    if (r.right > m_rcPrintable.right)
    {
        // The same choice at the right margin: an object narrower than the printable width slides
        // left and keeps its size, while a wider one is trimmed at the margin. The rectangle
        // compared with is the one DrawPage stored last.
        if (r.Width() < m_rcPrintable.Width())
            r.OffsetRect(m_rcPrintable.right - r.right, 0);
        else
            r.right = m_rcPrintable.right;
        bAdjusted = true;
    }
    // The undo entry: the four geometry fields, now and after the move.
    std::vector<BYTE> undo;
    const int nAfter[4] = {r.left, r.top, r.right - r.left, std::abs(r.bottom - r.top)};
    const std::uint64_t nObjectId = ObjectId(m_pCurObject);
    // Has to run before SetRect below, because the value for undo is read through GeometryField
    // from the object itself. Each of the four changes stores the old number followed by the new
    // one.
    for (int i = 0; i < 4; ++i)
        AppendFieldChange(undo, nObjectId, i, sizeof(int), GeometryField(m_pCurObject, i),
                          &nAfter[i]);
    m_pCurObject->SetRect(r.left, r.top, r.right, r.bottom);
    if (pBand && r.bottom < -pBand->m_nHeight)
    {
        // The band grows to hold an object dropped below its bottom: in a band 1000 high, a bottom
        // of -1200 raises the height to 1200. The bands after it move, hence the new scroll sizes
        // and the full repaint.
        pBand->SetHeight(-r.bottom);
        UpdateScrollSizes();
        Invalidate();
    }
    if (bAdjusted)
    {
        CRect rcView;
        m_pCurObject->GetRectInView(rcView);
        // The clamping changed the rectangle, so the tracker is put back on the object. This must
        // precede the comparison below, or the marked objects would follow the mouse and not the
        // distance the object really moved.
        m_tracker.m_rect = DesignToClient(rcView);
    }
    CRect rcOuterNew;
    m_tracker.GetTrueRect(&rcOuterNew);
    // Marked objects follow the movement of the top left corner. Dragging the bottom right handle
    // leaves that corner in place and so moves nothing else, while a drag by 10 pixels to the
    // right takes them all 10 pixels along.
    if (rcOuterNew.left != rcOuterOld.left || rcOuterNew.top != rcOuterOld.top)
        MoveMarked(rcOuterNew.left - rcOuterOld.left, rcOuterNew.top - rcOuterOld.top);
    if (CTablovexDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag();
    InvalidateRect(&rcOuterOld);
    InvalidateRect(&rcOuterNew);
    if (CPropTreeSheet* pSheet = GetPropertySheet(); pSheet && pSheet->IsWindowVisible())
        pSheet->ShowObject(m_pCurItem);
    if (m_pUndoStore)
        m_pUndoStore->Record(std::move(undo), CUndoStore::kFieldChanges, 0, nullptr, nObjectId);
    return 1;
}

void CTablovexView::SelectInRect(const CRect& rcDevice)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return;
    const CPoint ptA = ClientToDesign(rcDevice.TopLeft());
    const CPoint ptB = ClientToDesign(rcDevice.BottomRight());
    // The two corners are converted separately and sorted again, since y grows upwards in the
    // design: the larger y is passed as the top and the smaller as the bottom.
    CRptCtrlObj* pFirst = pReport->SelectInRect(std::min(ptA.x, ptB.x), std::max(ptA.y, ptB.y),
                                                std::max(ptA.x, ptB.x), std::min(ptA.y, ptB.y));
    // The first object found becomes current if there is none yet, so a drag with Shift or Ctrl
    // keeps the current object. SetCurObject takes the mark off the one it promotes.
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
    // The edge is dragged as a strip two pixels high across the printable width. The change is
    // measured between the design positions of the strip's top before and after, so the offset of
    // one pixel from the mouse cancels out.
    CRectTracker tracker(CRect(rcArea.left, y - 1, rcArea.right, y + 1), CRectTracker::solidLine);
    const CPoint p0 = ClientToDesign(CPoint(rcArea.left, y - 1));
    if (!tracker.Track(this, CPoint(x, y), FALSE)) return;
    const CPoint p1 = ClientToDesign(tracker.m_rect.TopLeft());
    // Dragging down lowers y and so raises the height: from y -1000 to -1200 a band of 500 becomes
    // 700. The result is not allowed below 0.
    int nHeight = std::max(0, pBand->m_nHeight - (p1.y - p0.y));
    // A band cannot be made shorter than the bottom of its lowest object. Bottoms are negative, so
    // a minimum of -400 keeps the height at 400 or more.
    if (!pBand->GetObjects().empty()) nHeight = std::max(nHeight, -pBand->GetMinBottom());
    pBand->SetHeight(nHeight);
    UpdatePageLayout();
    UpdateScrollSizes();
    Invalidate();
    // The selection passes to the band after the layout has been updated, so the tracker is not
    // left where an object was before the bands moved.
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
    // The checks follow the order of what a press would do: an active tool first, then the
    // tracker's handles, then a band edge. With a tool the cross shows where it can insert, and
    // the no-entry sign appears over part 1 of a band.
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
    // One arrow press is one screen pixel converted to design units, so the step in the template
    // depends on the zoom. The vertical part is negated because the key counts downwards and the
    // design upwards.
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
    // The right and bottom edges move and the top left corner stays. The down arrow gives a
    // positive cy, which lowers the bottom and makes the object taller.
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
    case VK_LEFT:
        dx = -1;
        break;
    case VK_RIGHT:
        dx = 1;
        break;
    case VK_UP:
        dy = -1;
        break;
    case VK_DOWN:
        dy = 1;
        break;
    default:
        break;
    }
    // Delete together with Shift is not treated as a deletion. The key still travels on to the
    // base class at the end of the method, as the others do.
    if (nChar == VK_DELETE && !bShift)
    {
        DeleteSelection();
    }
    // The arrows act on the selection while Ctrl is up. With Shift they resize the current object
    // alone; without it the current object and the marked ones move by the same step.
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
    // The right button puts the insertion tool away, which also stores a caption being typed.
    SetTool(0);
    CExtScrollView::OnRButtonUp(nFlags, point);
}

void CTablovexView::OnSize(UINT nType, int cx, int cy)
{
    CExtScrollView::OnSize(nType, cx, cy);
    // The tracker is kept in client pixels, so it is computed anew once the base class has laid
    // out the page for the new size.
    SyncTracker();
}

void CTablovexView::OnFieldListNotify(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pNotify = reinterpret_cast<const FieldListNotify*>(pNMHDR);
    // The notification belongs to its sender, so its values are copied: the field is inserted
    // later, when OnLButtonUp or a press on the page calls InsertObject. The code then chooses the
    // tool, with kFieldReleased going back to selecting and the other code arming the field tool.
    m_pickedField.hdr = pNotify->hdr;
    m_pickedField.strField = pNotify->strField;
    m_pickedField.nKind = pNotify->nKind;
    m_pickedField.nNumber = pNotify->nNumber;
    m_pickedField.strDesc = pNotify->strDesc;
    SetTool(pNotify->hdr.code == kFieldReleased ? kToolSelect : kToolField);
    *pResult = 1;
}

void CTablovexView::MarkModified()
{
    if (CTablovexDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag();
}

std::uint64_t CTablovexView::ObjectId(const CRptCtrlObj* pObject)
{
    // try_emplace leaves a known object's number as it is, and the counter moves on when a new
    // entry was really made. An object therefore keeps its number for as long as it is in the
    // table.
    auto [it, bNew] = m_objectIds.try_emplace(pObject, m_nNextObjectId);
    if (bNew) ++m_nNextObjectId;
    return it->second;
}

CRptCtrlObj* CTablovexView::LiveObject(std::uint64_t nId)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport || nId == 0) return nullptr;
    // The address from the table is compared but not followed, as its object may be gone. The
    // pointer that is returned comes from the band that still holds the object.
    const CRptCtrlObj* pFound = nullptr;
    for (const auto& [pObject, nObjectId] : m_objectIds)
    {
        if (nObjectId == nId) pFound = pObject;
    }
    if (!pFound) return nullptr;
    // Only an object the template still holds is changed.
    for (CRptSection* pBand : AllBands(*pReport))
    {
        for (const auto& pObject : pBand->GetObjects())
        {
            if (pObject.get() == pFound) return pObject.get();
        }
    }
    return nullptr;
}

void CTablovexView::ForgetDeletedObjects()
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return;
    std::vector<const CRptCtrlObj*> live;
    for (CRptSection* pBand : AllBands(*pReport))
    {
        for (const auto& pObject : pBand->GetObjects())
            live.push_back(pObject.get());
    }
    // Addresses are compared without being followed, so the test also works for pointers to
    // objects that have just been deleted.
    auto isLive = [&live](const void* p)
    { return std::find(live.begin(), live.end(), p) != live.end(); };
    for (auto it = m_objectIds.begin(); it != m_objectIds.end();)
    {
        if (isLive(it->first))
        {
            ++it;
            continue;
        }
        // The history gives up the object's changes before its number leaves the table. A later
        // object at the same address then gets a new number and cannot receive old values.
        if (m_pUndoStore) m_pUndoStore->DropObject(it->second);
        it = m_objectIds.erase(it);
    }
    // The report lists its main data sources without owning them.
    for (int i = pReport->GetDataSourceCount(); i-- > 0;)
    {
        CRptDataSource* pSource = pReport->GetDataSource(i);
        if (!isLive(pSource)) pReport->RemoveDataSource(pSource);
    }
}


CObject* CTablovexView::InsertObject(int x, int y)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return nullptr;
    CObject* pItem = HitObject(x, y);
    // A press on an existing object inserts into that object's band. Without a band under the
    // mouse nothing is inserted.
    if (auto* pHitObject = dynamic_cast<CRptCtrlObj*>(pItem)) pItem = pHitObject->GetOwner();
    auto* pBand = dynamic_cast<CRptSection*>(pItem);
    if (!pBand) return nullptr;
    const CPoint ptDesign = ClientToDesign(CPoint(x, y));
    // Object positions are relative to their band, so the band's origin is subtracted from the
    // page position.
    const CPoint p(ptDesign.x - pBand->GetOrigin().x, ptDesign.y - pBand->GetOrigin().y);

    std::unique_ptr<CRptCtrlObj> pNew;
    switch (m_nTool)
    {
    case kToolPicture:
    {
        auto pImage = std::make_unique<CRptImage>();
        // The type names in the user's language.
        CString strFilters;
        for (const auto& [pszName, pszPattern] :
             {std::pair{"All picture file(*.bmp,*.jpg,*.gif)", "*.bmp;*.jpg;*.gif"},
              std::pair{"bmp file(*.bmp)", "*.bmp"}, std::pair{"jpg file(*.jpg)", "*.jpg"},
              std::pair{"gif file(*.gif)", "*.gif"}, std::pair{"All files(*.*)", "*.*"}})
            strFilters += TranslateText(pszName) + "|" + pszPattern + "|";
        // The loop writes pairs such as "bmp file(*.bmp)|*.bmp|", and this extra bar makes the
        // doubled one that ends a filter list.
        strFilters += "|";
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_OVERWRITEPROMPT, strFilters, this);
        const CString strTitle = TranslateText("Please select image file");
        // The dialog holds a pointer into strTitle, so the string has to live until DoModal
        // returns.
        dlg.m_ofn.lpstrTitle = strTitle.GetString();
        // Cancelling or choosing a file that cannot be taken as a picture leaves the template
        // untouched, because the image has not been added to a band yet.
        if (dlg.DoModal() != IDOK || !pImage->SetPictureFile(dlg.GetPathName())) return nullptr;
        pNew = std::move(pImage);
        break;
    }
    case kToolSubBody:
    {
        CRptSubBody* pSub = pReport->AddSubBody();
        if (pSub)
        {
            UpdatePageLayout();
            UpdateScrollSizes();
            Invalidate();
            MarkModified();
        }
        return pSub;
    }
    case kToolGroup:
    {
        // Groups are added through the sub-body that owns the band, so a press on one of the
        // report's fixed bands gives null and inserts nothing.
        auto* pSub = dynamic_cast<CRptSubBody*>(pBand->GetOwner());
        if (!pSub) return nullptr;
        CRptGroup* pGroup = pSub->AddGroup();
        if (pGroup)
        {
            UpdatePageLayout();
            UpdateScrollSizes();
            Invalidate();
            MarkModified();
        }
        return pGroup;
    }
    case kToolField:
    {
        auto pLabel = std::make_unique<CRptLabel>();
        // A field becomes two objects: a label with the field's description at the press and an
        // edit bound to the field beside it. The edit starts 1.2 label widths to the right, so a
        // label 1000 wide puts it at 1200, leaving a gap of 200.
        pLabel->m_strCaption = m_pickedField.strDesc;
        auto pField = std::make_unique<CRptEdit>();
        pField->SetFieldName(m_pickedField.strField);
        pField->m_nDataSrcType = m_pickedField.nKind;
        pField->m_nDataSrc = m_pickedField.nNumber;
        pField->SetPos(p.x + static_cast<int>(pLabel->m_nWidth * 1.2), p.y);
        // The edit is marked and the label becomes current below, so the pair can be moved
        // together right after it is dropped.
        pField->m_nSelected = 1;
        CRptCtrlObj* pPlaced = pBand->AddObject(std::move(pField));
        WidenToShowText(static_cast<CRptEdit&>(*pPlaced));
        CRect rc;
        pPlaced->GetRectInView(rc);
        rc = DesignToClient(rc);
        rc.InflateRect(2, 2);
        InvalidateRect(&rc);
        pNew = std::move(pLabel);
        break;
    }
    default:
    {
        // Every other tool inserts its class with that class's defaults.
        const char* pszClass = ToolClass(m_nTool);
        const CRuntimeClass* pClass = pszClass ? CRuntimeClass::FromName(pszClass) : nullptr;
        std::unique_ptr<CObject> pCreated(pClass ? pClass->CreateObject() : nullptr);
        auto* pObject = dynamic_cast<CRptCtrlObj*>(pCreated.get());
        if (!pObject) return nullptr;
        // The created object is released once the cast has succeeded, and pNew then owns it. If
        // the class is unknown or is not a control, pCreated deletes whatever was made.
        pCreated.release();
        pNew.reset(pObject);
        break;
    }
    }
    if (auto* pGroup = dynamic_cast<CRptOptionGrp*>(pNew.get())) FitCaptionWidth(*pGroup);
    // Named after its tool and numbered (Label1, Label2, ...), so that the
    // property sheet tells the objects apart.
    if (const DesignBarButton* pButton = FindBarButton(ToolCommand(m_nTool));
        pButton && pButton->pszTip)
        pNew->m_strName = FreeObjectName(*pReport, TranslateText(pButton->pszTip));
    pNew->SetPos(p.x, p.y);
    // The band takes over ownership, and the plain pointer is used from here on. A data source is
    // additionally listed with the report, which does not own it, so deleting one has to take it
    // off that list as well.
    CRptCtrlObj* pObject = pBand->AddObject(std::move(pNew));
    if (auto* pSource = dynamic_cast<CRptDataSource*>(pObject)) pReport->AddDataSource(pSource);
    // The band may have grown to hold it.
    UpdateScrollSizes();
    SetCurObject(pObject);
    InvalidateItem(pObject);
    MarkModified();
    return pObject;
}

int CTablovexView::DeleteSelection()
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return 1;
    if (m_pCurObject)
    {
        CRptCtrlObj* pObject = m_pCurObject;
        // The shown item and the current object are moved away while the object still exists,
        // because both calls read the previous selection. The object is deleted after that.
        ShowItem(pReport);
        SetCurObject(nullptr);
        if (auto* pSource = dynamic_cast<CRptDataSource*>(pObject))
            pReport->RemoveDataSource(pSource);
        if (CRptSection* pBand = pObject->GetOwner()) pBand->RemoveObject(pObject);
        // Marked objects go together with the current one. The sweep that follows clears their
        // numbers, their history and any data sources among them from the report's list.
        pReport->DeleteSelected();
        ForgetDeletedObjects();
        Invalidate();
        MarkModified();
        return 1;
    }
    if (!m_pCurItem)
    {
        MarkModified();
        return 1;
    }
    CObject* pOwner = nullptr;
    if (auto* pBand = dynamic_cast<CRptSection*>(m_pCurItem))
    {
        // The owner decides how a band goes: the report and a sub-body remove it, while a group
        // hides its header or footer. The owner is kept because it becomes the shown item
        // afterwards. A band without an owner returns 0 and changes nothing.
        pOwner = pBand->GetOwner();
        if (!pOwner) return 0;
        if (auto* pOwnerReport = dynamic_cast<CReport*>(pOwner))
            pOwnerReport->RemoveBand(pBand);
        else if (auto* pSub = dynamic_cast<CRptSubBody*>(pOwner))
            pSub->RemoveBand(pBand);
        else if (auto* pGroup = dynamic_cast<CRptGroup*>(pOwner))
            pGroup->HideBand(pBand);
    }
    else if (auto* pSub = dynamic_cast<CRptSubBody*>(m_pCurItem))
    {
        CReport* pOwnerReport = pSub->GetOwner();
        if (!pOwnerReport) return 1;
        pOwner = pOwnerReport;
        // The view forgets the sub-body before it is deleted.
        m_pCurItem = nullptr;
        m_drawInfo.m_pSelectedBand = nullptr;
        pOwnerReport->RemoveBand(pSub);
    }
    else if (auto* pGroup = dynamic_cast<CRptGroup*>(m_pCurItem))
    {
        // The owner is fetched before the group is deleted, and the view's pointers to the group
        // are cleared first, since ShowItem below would otherwise read it.
        CRptSubBody* pSubOwner = pGroup->GetOwner();
        if (!pSubOwner) return 1;
        pOwner = pSubOwner;
        m_pCurItem = nullptr;
        m_drawInfo.m_pSelectedBand = nullptr;
        pSubOwner->RemoveBand(pGroup);
    }
    if (pOwner)
    {
        m_pCurItem = nullptr;
        ForgetDeletedObjects();
        UpdatePageLayout();
        UpdateScrollSizes();
        ShowItem(pOwner);
    }
    Invalidate();
    MarkModified();
    return 1;
}

int CTablovexView::PasteObject(const CString& strFormat)
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return 0;
    // Only the pastable classes, by exact name: a data source's record
    // pastes nothing.
    const auto* pEnd = std::end(kClipboardClasses) - 1;
    // The search stops before the last entry, so pEnd is both the position of CRptDataSource and
    // the sign for not found: "CRptLabel" is found and goes on, while "CRptDataSource" and unknown
    // names return 0.
    if (std::find_if(std::begin(kClipboardClasses), pEnd,
                     [&strFormat](const char* psz) { return strFormat == psz; }) == pEnd)
        return 0;
    const CRuntimeClass* pClass = CRuntimeClass::FromName(strFormat.GetString());
    std::unique_ptr<CObject> pCreated(pClass ? pClass->CreateObject() : nullptr);
    auto* pObject = dynamic_cast<CRptCtrlObj*>(pCreated.get());
    if (!pObject) return 0;
    // The target is the selected band or, failing that, the band of the current object. With
    // neither there is no place for the copy, and the created object is deleted on return.
    CRptSection* pBand = dynamic_cast<CRptSection*>(m_pCurItem);
    if (!pBand && m_pCurObject) pBand = m_pCurObject->GetOwner();
    if (!pBand) return 0;
    MarkModified();
    if (!m_clipboard.LoadObject(m_hWnd, pObject, strFormat))
    {
        AfxMessageBox("Drop failed");
        return 0;
    }
    // Released after the record was read, so that a failed read still deletes the object. The copy
    // is then shifted right by the width of 5 pixels, which keeps it from hiding the original when
    // it lands in the same band.
    pCreated.release();
    pObject->m_nLeft += DeviceToDesignSize(5, 0).cx;
    pBand->AddObject(std::unique_ptr<CRptCtrlObj>(pObject));
    UpdateScrollSizes();
    SetCurObject(pObject);
    InvalidateItem(pObject);
    return 1;
}

void CTablovexView::ApplyHistory(bool bUndo)
{
    if (!m_pUndoStore) return;
    const int nSize = bUndo ? m_pUndoStore->GetUndoSize() : m_pUndoStore->GetRedoSize();
    // At least one byte is allocated, so the store is given a real buffer even when the next entry
    // has size 0.
    std::vector<BYTE> buffer(static_cast<size_t>(std::max(nSize, 1)));
    int nRead = 0, nKind = 0, nExtra = 0, nRedo = 0;
    const int nResult = bUndo ? m_pUndoStore->Undo(buffer.data(), &nRead, &nKind, &nRedo)
                              : m_pUndoStore->Redo(buffer.data(), &nRead, &nKind, &nExtra, &nRedo);
    if (nResult != 1 || nKind != CUndoStore::kFieldChanges) return;
    const auto nTotal = static_cast<size_t>(nRead);
    size_t nAt = 0;
    bool bChanged = false;
    while (nAt + sizeof(UndoFieldChangeHeader) <= nTotal)
    {
        UndoFieldChangeHeader header{};
        std::memcpy(&header, buffer.data() + nAt, sizeof(header));
        const size_t nBytes = static_cast<size_t>(header.nSize);
        // Each change is a header followed by the old value and the new value, and the fields it
        // applies to are ints. Any other size, or a change that would run past the bytes read,
        // stops the loop before something is copied into an object.
        if (header.nSize != static_cast<int>(sizeof(int)) ||
            nAt + sizeof(header) + 2 * nBytes > nTotal)
            break;
        CRptCtrlObj* pObject = LiveObject(header.nObject);
        // A change whose object is gone or whose field number is unknown is passed over, but the
        // position still advances, so the rest of the entry is applied.
        if (int* pField = pObject ? GeometryField(pObject, header.nField) : nullptr)
        {
            CRect rcOld;
            if (pObject == m_pCurObject)
            {
                // The area is taken before the field is overwritten. For the current object it is
                // the tracker's outer rectangle, and for others the object's own with a margin.
                m_tracker.GetTrueRect(&rcOld);
            }
            else
            {
                pObject->GetRectInView(rcOld);
                rcOld = DesignToClient(rcOld);
                rcOld.InflateRect(4, 4);
            }
            // Undo copies the first value and redo the second, which lies nBytes further on. With
            // 4-byte ints, undo reads at offset 0 after the header and redo at offset 4.
            std::memcpy(pField, buffer.data() + nAt + sizeof(header) + (bUndo ? 0 : nBytes),
                        nBytes);
            if (pObject == m_pCurObject) SetCurObject(pObject);
            InvalidateRect(&rcOld);
            InvalidateItem(pObject);
            bChanged = true;
        }
        nAt += sizeof(header) + 2 * nBytes;
    }
    // The template changed: closing must offer to save it.
    if (bChanged) MarkModified();
}

void CTablovexView::OnLButtonUp(UINT nFlags, CPoint point)
{
    auto* pBand = dynamic_cast<CRptSection*>(HitObject(point.x, point.y));
    // A release on a band's bottom edge starts moving that edge, which
    // follows the mouse until the next release; the tool stays.
    if (pBand && pBand->m_nHitPart == 3)
    {
        ResizeBand(pBand, point.x, point.y);
        return;
    }
    // The end of a drag from a field list: the pair lands where the mouse
    // was let go over a band body.
    if (m_nTool == kToolField)
    {
        // A drop on a band's title, on an object or outside the page inserts nothing, yet the
        // field tool ends in either case, so the next press selects again.
        if (pBand && pBand->m_nHitPart == 2) InsertObject(point.x, point.y);
        SetTool(0);
    }
    CExtScrollView::OnLButtonUp(nFlags, point);
}

void CTablovexView::OnTool(UINT nID)
{
    SetTool(static_cast<int>(nID - kFirstToolCommand));
    if (m_nTool != 0)
    {
        // Choosing an insertion tool clears the selection. Otherwise the next press could fall on
        // the old tracker, which OnLButtonDown tests before the tool, and drag instead of insert.
        SetCurObject(nullptr);
        ClearMarks();
    }
}

void CTablovexView::OnUpdateTool(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    const int nTool = static_cast<int>(pCmdUI->m_nID - kFirstToolCommand);
    // A drag from a field list uses a tool without a button of its own here, so the select button
    // stays checked while it lasts.
    pCmdUI->SetCheck(nTool == m_nTool || (nTool == kToolSelect && m_nTool == kToolField) ? 1 : 0);
}

void CTablovexView::OnBringToTop()
{
    CReportEx* pReport = GetReportEx();
    if (!m_pCurObject || !pReport) return;
    pReport->BringToTop(m_pCurObject);
    InvalidateItem(m_pCurObject);
    MarkModified();
}

void CTablovexView::OnBringToBottom()
{
    CReportEx* pReport = GetReportEx();
    if (!m_pCurObject || !pReport) return;
    pReport->BringToBottom(m_pCurObject);
    InvalidateItem(m_pCurObject);
    MarkModified();
}

void CTablovexView::OnUpdateNeedsObject(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurObject != nullptr);
}

void CTablovexView::OnAlign(UINT nID)
{
    CReportEx* pReport = GetReportEx();
    if (!m_pCurObject || !pReport) return;
    // Same width, height and size are the report's modes 10 to 12.
    const int nMode =
        nID >= 40046 ? static_cast<int>(nID) - 40046 + 10 : static_cast<int>(nID) - 40039;
    // The current object's rectangle is the reference for the marked ones. Commands 40039 to 40044
    // give modes 0 to 5, and 40046 to 40048 give 10 to 12, so 40041 is mode 2 and 40047 is mode
    // 11.
    pReport->AlignSelected(m_pCurObject->GetRect(), nMode);
    MarkModified();
    Invalidate();
    SyncTracker();
}

void CTablovexView::OnUpdateAlwaysOn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CTablovexView::OnUpdateNotBuilt(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CTablovexView::OnZoomCommand(UINT nID)
{
    switch (nID)
    {
    case ID_VIEW_FITWIDTH:
        OnFitWidth();
        break;
    case ID_VIEW_FITHEIGHT:
        OnFitHeight();
        break;
    case ID_VIEW_ZOOMIN:
        OnZoomIn();
        break;
    case ID_VIEW_ZOOMOUT:
        OnZoomOut();
        break;
    default:
        OnZoomPreset(nID);
        break;
    }
    SyncTracker();
    // An open caption editor moves and scales with the label, keeping what
    // was typed so far.
    if (IsEditing())
    {
        CString strTyped;
        // BeginEdit loads the label's stored caption, so the typed text is saved before it and put
        // back after it. Setting the text loses the caret position, which is then placed at the
        // end.
        m_captionEdit.GetWindowText(strTyped);
        BeginEdit();
        m_captionEdit.SetWindowText(strTyped);
        m_captionEdit.SendMessage(EM_SETSEL, strTyped.GetLength(), strTyped.GetLength());
    }
}

void CTablovexView::OnPreview()
{
    // The preview shows the page without handles or a selected band.
    EndEdit();
    SetCurObject(nullptr);
    ShowItem(GetReportEx());
    OnFilePrintPreview();
}

void CTablovexView::OnConnect()
{
    ConnectReport();
}

int CTablovexView::ConnectReport()
{
    CReportEx* pReport = GetReportEx();
    if (!pReport) return 0;
    // The result of Prepare is returned unchanged. The password is given up just when a connection
    // exists, so after a failed attempt it is still there for the next one.
    const int nResult = pReport->Prepare();
    // Connected: the server password is needed no longer and leaves memory.
    if (pReport->GetDBSetting().GetConnection())
        if (CTablovexApp* pApp = GetTablovexApp()) pApp->ForgetServerPwd();
    // Bound fields show whether their names are among the connected ones.
    Invalidate();
    return nResult;
}

bool CTablovexView::IsConnected() const
{
    CReportEx* pReport = GetReportEx();
    // No report counts as connected, since there is nothing to open. A source without SQL counts
    // as open for the same reason. The report's listed sources are checked first, then the one of
    // each sub-body, and a single closed one is enough for false.
    if (!pReport) return true;
    auto bOpen = [](CRptDataSource* pSource)
    { return pSource->GetSQL().IsEmpty() || pSource->GetRecordset().IsOpen(); };
    for (int i = 0; i < pReport->GetDataSourceCount(); ++i)
        if (!bOpen(pReport->GetDataSource(i))) return false;
    for (const auto& pSubBody : pReport->GetSubBodies())
        if (!bOpen(pSubBody->GetDataSource())) return false;
    return true;
}

void CTablovexView::OnEditCopy()
{
    // The format is the object's runtime class name, the same text the constructor registered, and
    // PasteObject creates the class again from it.
    if (m_pCurObject)
        m_clipboard.CopyObject(m_hWnd, m_pCurObject->GetRuntimeClass()->m_lpszClassName,
                               m_pCurObject);
}

void CTablovexView::OnEditCut()
{
    if (!m_pCurObject) return;
    OnEditCopy();
    DeleteSelection();
}

void CTablovexView::OnEditPaste()
{
    PasteObject(m_clipboard.GetAvailableFormat());
}

void CTablovexView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // Mirrors the target rule in PasteObject: a selected band or a current object is needed to
    // decide where the copy goes.
    const bool bTarget = m_pCurObject || dynamic_cast<CRptSection*>(m_pCurItem);
    pCmdUI->Enable(bTarget && m_clipboard.IsPasteAvailable());
}

void CTablovexView::OnEditUndo()
{
    ApplyHistory(true);
}

void CTablovexView::OnEditRedo()
{
    ApplyHistory(false);
}

void CTablovexView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pUndoStore && m_pUndoStore->GetUndoCount() > 0);
}

void CTablovexView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pUndoStore && m_pUndoStore->GetRedoCount() > 0);
}

namespace
{
// The effect bit of a text style command.
DWORD EffectOf(UINT nID)
{
    // The message map sends 40007, 40008 and 40010 here, so the default stands for 40010.
    // AlignmentOf works likewise, with 40013 as its default.
    switch (nID)
    {
    case 40007:
        return CFE_BOLD;
    case 40008:
        return CFE_ITALIC;
    default:
        return CFE_UNDERLINE;
    }
}

WORD AlignmentOf(UINT nID)
{
    switch (nID)
    {
    case 40011:
        return PFA_LEFT;
    case 40012:
        return PFA_CENTER;
    default:
        return PFA_RIGHT;
    }
}
} // namespace

CHARFORMAT CTablovexView::GetCharFormat() const
{
    CHARFORMAT cf{};
    cf.cbSize = sizeof(CHARFORMAT);
    cf.bCharSet = DEFAULT_CHARSET;
    auto* pText = dynamic_cast<CRptTextObj*>(m_pCurObject);
    // The empty mask tells callers that no text object is current. OnUpdateTextEffect then shows
    // its buttons in the undetermined state, and ToggleEffect has no effect bits to flip.
    if (!pText) return cf;
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE |
                CFM_COLOR | CFM_SIZE;
    if (pText->m_nBold) cf.dwEffects |= CFE_BOLD;
    if (pText->m_nItalic) cf.dwEffects |= CFE_ITALIC;
    if (pText->m_nUnderline) cf.dwEffects |= CFE_UNDERLINE;
    if (pText->m_nStrikeOut) cf.dwEffects |= CFE_STRIKEOUT;
    // Character heights are given in twentieths of a point, so 12 points become 240.
    cf.yHeight = pText->m_nFontSize * 20;
    cf.crTextColor = pText->m_crTextColor;
    // Cut one short of the array size, so that the copy below has room for the terminating zero.
    const std::string strFace = pText->m_strFontName.str().substr(0, kCharFormatFaceSize - 1);
    std::memcpy(cf.szFaceName, strFace.c_str(), strFace.size() + 1);
    return cf;
}

PARAFORMAT CTablovexView::GetParaFormat() const
{
    PARAFORMAT pf{};
    auto* pText = dynamic_cast<CRptTextObj*>(m_pCurObject);
    if (!pText) return pf;
    pf.cbSize = sizeof(PARAFORMAT);
    pf.dwMask = PFM_ALIGNMENT;
    static const WORD kColumns[] = {PFA_LEFT, PFA_CENTER, PFA_RIGHT};
    // The column of the alignment is the mode modulo 3, whatever the row: mode 4 gives 1, centred.
    // Adding 3 keeps negative modes in range, so -1 gives 2, right, where a plain remainder would
    // index before the array.
    pf.wAlignment = kColumns[((pText->m_nAlignMode % 3) + 3) % 3];
    return pf;
}

void CTablovexView::SetCharFormat(const CHARFORMAT& cf)
{
    auto* pText = dynamic_cast<CRptTextObj*>(m_pCurObject);
    if (!pText) return;
    // Repainted before and after, because FitToText may change the object's size: the first call
    // covers the old area and the second the new one.
    InvalidateItem(pText);
    pText->SetCharFormat(cf);
    pText->FitToText(nullptr);
    InvalidateItem(pText);
    MarkModified();
    if (CPropTreeSheet* pSheet = GetPropertySheet(); pSheet && pSheet->IsWindowVisible())
        pSheet->ShowObject(m_pCurItem);
}

void CTablovexView::ToggleEffect(DWORD dwEffect)
{
    CHARFORMAT cf = GetCharFormat();
    if (cf.dwMask & dwEffect)
        cf.dwEffects ^= dwEffect;
    else
        cf.dwEffects |= dwEffect;
    // The mask is narrowed to the one effect so that the others stay untouched. Switching bold off
    // on bold italic text sends a mask of bold with the bold bit clear, and italic is not
    // affected.
    cf.dwMask = dwEffect;
    SetCharFormat(cf);
}

void CTablovexView::SetAlignment(WORD wAlignment)
{
    PARAFORMAT pf = GetParaFormat();
    pf.wAlignment = wAlignment;
    pf.dwMask = PFM_ALIGNMENT;
    if (auto* pText = dynamic_cast<CRptTextObj*>(m_pCurObject))
    {
        pText->SetParaFormat(pf);
        InvalidateItem(pText);
        MarkModified();
    }
}

void CTablovexView::OnTextEffect(UINT nID)
{
    ToggleEffect(EffectOf(nID));
}

void CTablovexView::OnUpdateTextEffect(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurObject != nullptr && !IsEditing());
    const CHARFORMAT cf = GetCharFormat();
    const DWORD dwEffect = EffectOf(pCmdUI->m_nID);
    // State 2 is undetermined and is used when no text object is current; otherwise the button
    // shows whether the effect is on.
    pCmdUI->SetCheck((cf.dwMask & dwEffect) ? ((cf.dwEffects & dwEffect) ? 1 : 0) : 2);
}

void CTablovexView::OnTextAlign(UINT nID)
{
    SetAlignment(AlignmentOf(nID));
}

void CTablovexView::OnUpdateTextAlign(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurObject != nullptr && !IsEditing());
    const PARAFORMAT pf = GetParaFormat();
    pCmdUI->SetCheck(
        (pf.dwMask & PFM_ALIGNMENT) ? (pf.wAlignment == AlignmentOf(pCmdUI->m_nID) ? 1 : 0) : 2);
}

void CTablovexView::OnFormatBarNotify(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // The bar's requests and answers share one structure: for the GET codes the view fills in the
    // part behind the header, and for FN_SETFORMAT it reads it. The remaining code, NM_RETURN,
    // gives the keyboard back to the view.
    switch (pNMHDR->code)
    {
    case FN_GETFORMAT:
        reinterpret_cast<CHARHDR*>(pNMHDR)->cf = GetCharFormat();
        break;
    case FN_SETFORMAT:
        SetCharFormat(reinterpret_cast<CHARHDR*>(pNMHDR)->cf);
        break;
    case FN_GETENABLED:
        reinterpret_cast<FBENABLEHDR*>(pNMHDR)->bEnabled = m_pCurObject != nullptr && !IsEditing();
        break;
    default:
        SetFocus();
        break;
    }
    *pResult = 1;
}

bool CTablovexView::IsEditing() const
{
    // The editor window lives as long as the view, so being visible is what counts as editing.
    // Hiding it is therefore what ends the edit for every method that asks.
    return m_captionEdit.m_hWnd && m_captionEdit.IsWindowVisible();
}

void CTablovexView::BeginEdit()
{
    auto* pLabel = dynamic_cast<CRptLabel*>(m_pCurObject);
    if (!pLabel || !m_captionEdit.m_hWnd) return;
    CRect rcOld;
    m_tracker.GetTrueRect(&rcOld);
    // The handles are taken away while the editor covers the label. EndEdit and CancelEdit bring
    // them back through SetCurObject.
    m_tracker.m_rect.SetRectEmpty();
    InvalidateRect(&rcOld);
    CRect rc;
    pLabel->GetRectInView(rc);
    rc = DesignToClient(rc);
    // The editor's text as high as the label draws it at this zoom.
    const int nPixelHeight = DesignToClient(CRect(0, 0, 0, -pLabel->m_nFontSize * 20)).Height();
    // The pixel height comes from sending a rectangle of the font's height through DesignToClient,
    // so it follows the zoom: 12 points are 240 design units. Format, text and place are set
    // before the window is shown.
    m_captionEdit.SetCharFormat(GetCharFormat(), nPixelHeight);
    m_captionEdit.SetParaFormat(GetParaFormat());
    m_captionEdit.m_crBack = pLabel->m_crBgColor;
    m_captionEdit.RedrawBackground();
    m_captionEdit.SetWindowText(pLabel->m_strCaption);
    m_captionEdit.MoveWindow(&rc);
    m_captionEdit.ShowWindow(SW_SHOW);
    m_captionEdit.SetFocus();
}

void CTablovexView::EndEdit()
{
    auto* pLabel = dynamic_cast<CRptLabel*>(m_pCurObject);
    if (!IsEditing() || !pLabel || m_bEndingEdit) return;
    // Hiding the editor takes its focus away, which can lead back here through OnCaptionKillFocus.
    // The flag stops that second call until the first has finished.
    m_bEndingEdit = true;
    CString strCaption;
    m_captionEdit.GetWindowText(strCaption);
    const bool bChanged = strCaption != pLabel->m_strCaption;
    pLabel->m_strCaption = strCaption;
    CRect rcWindow;
    // The window's rectangle is in screen coordinates and is converted to the client area, then to
    // the page and finally to the label's band, in the same steps as a drag.
    m_captionEdit.GetWindowRect(&rcWindow);
    m_captionEdit.ShowWindow(SW_HIDE);
    ScreenToClient(&rcWindow);
    // The editor's size, which grew with the text, becomes the label's.
    const CPoint ptA = ClientToDesign(rcWindow.TopLeft());
    const CPoint ptB = ClientToDesign(rcWindow.BottomRight());
    CRect r(ptA.x, ptA.y, ptB.x, ptB.y);
    pLabel->ViewToSection(r);
    // The old rectangle is read back so that opening and closing the editor without a change in
    // text or size does not mark the document modified.
    const CRect rcBefore = pLabel->GetRect();
    pLabel->SetRect(r.left, r.top, r.right, r.bottom);
    // Closing must offer to save a typed caption.
    if (bChanged || pLabel->GetRect() != rcBefore) MarkModified();
    m_bEditingNewLabel = false;
    SetCurObject(pLabel);
    InvalidateItem(pLabel);
    m_bEndingEdit = false;
}

void CTablovexView::CancelEdit()
{
    auto* pLabel = dynamic_cast<CRptLabel*>(m_pCurObject);
    if (!IsEditing() || !pLabel || m_bEndingEdit) return;
    // The editor closes without storing what it shows; losing the focus on
    // the way must not store it either.
    m_bEndingEdit = true;
    // Copied and cleared at once, so the flag cannot carry over to the next edit whichever way
    // this one ends.
    const bool bNewLabel = m_bEditingNewLabel;
    m_bEditingNewLabel = false;
    m_captionEdit.ShowWindow(SW_HIDE);
    SetFocus();
    if (!bNewLabel)
    {
        SetCurObject(pLabel);
        InvalidateItem(pLabel);
        m_bEndingEdit = false;
        return;
    }
    // A label that was never captioned is not kept: the template is as it
    // was before the press that made it.
    CRptSection* pBand = pLabel->GetOwner();
    // The label's area has to be taken now, as RemoveObject deletes it. The selection is moved to
    // the band before that, because ShowItem still repaints the label as the previous item.
    CRect rc;
    pLabel->GetRectInView(rc);
    rc = DesignToClient(rc);
    rc.InflateRect(4, 4);
    SetCurObject(nullptr);
    ShowItem(pBand ? static_cast<CObject*>(pBand) : GetReportEx());
    if (pBand) pBand->RemoveObject(pLabel);
    ForgetDeletedObjects();
    InvalidateRect(&rc);
    // Puts back the state noted before the label was inserted: a template that was unmodified
    // closes without asking, and earlier changes remain marked.
    if (CTablovexDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag(m_bModifiedBeforeNewLabel);
    m_bEndingEdit = false;
}

BOOL CTablovexView::PreTranslateMessage(MSG* pMsg)
{
    // Enter opens the editor on the current label, or closes it: it never
    // reaches the edit, so a caption stays one line.
    // Escape in the editor closes it without taking its text.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && IsEditing())
    {
        CancelEdit();
        return TRUE;
    }
    // Bit 29 of lParam is the context code, set while Alt is held, and such an Enter passes
    // through. The others are consumed even when the current object is not a label, in which case
    // BeginEdit does nothing.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !(pMsg->lParam & (1 << 29)))
    {
        if (IsEditing())
        {
            EndEdit();
            SetFocus();
        }
        else
        {
            BeginEdit();
        }
        return TRUE;
    }
    return CExtScrollView::PreTranslateMessage(pMsg);
}

void CTablovexView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CRect rcOld;
    m_tracker.GetTrueRect(&rcOld);
    // The first press of the pair has already made the object current. The middle of the tracker,
    // the topmost object and the label class must all agree, so double-clicking a handle, or an
    // object lying over the label, goes to the base class.
    if (m_pCurObject && m_tracker.HitTest(point) == CRectTracker::hitMiddle &&
        HitObject(point.x, point.y) == m_pCurObject && dynamic_cast<CRptLabel*>(m_pCurObject))
    {
        BeginEdit();
        InvalidateRect(&rcOld);
        return;
    }
    CExtScrollView::OnLButtonDblClk(nFlags, point);
}

void CTablovexView::OnCaptionKillFocus(NMHDR*, LRESULT* pResult)
{
    // Moving the focus elsewhere stores the caption, as Enter does. While EndEdit or CancelEdit is
    // itself hiding the editor, their flag makes this call return at once.
    EndEdit();
    *pResult = 0;
}
