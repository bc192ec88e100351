// CMultiViewFrame: opening, showing and closing the views of the main
// window.
#include "ui/frames/MultiViewFrame.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/base/WinApp.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/wm/Clock.h"
#include "ui/frames/EBBaseView.h"
#include "ui/frames/ViewHooks.h"
#include "ui/frames/ViewTitle.h"

#include <vector>

// Keeps several views open in one frame and shows one of them at a time. The member ActiveView
// finds a listed view or creates one, then ActivateView lists it if it is new, hides the view
// shown before and swaps their control ids. Closing removes the current entry and brings up a
// neighbour, or the back view once the list is empty. m_nCurrent is the index of the shown entry,
// and -1 stands for the back view, which has no entry. The list owns its entries but not the
// views, which are closed with WM_CLOSE.
IMPLEMENT_DYNCREATE(CMultiViewFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMultiViewFrame, CFrameWnd)
ON_MESSAGE(WM_CLOSEVIEW, OnCloseViewRequest)
ON_MESSAGE(WM_ACTIVEVIEW, OnActiveViewRequest)
ON_MESSAGE(WM_MAINFRAME_NOTIFY, OnMainFrameNotify)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{

CString Text(LPCTSTR psz)
{
    // Null becomes an empty string, so a view opened without a code is stored and later matched
    // with an empty one.
    return psz ? CString(psz) : CString();
}

CWnd* MainWindow()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

void ShowBackViewMissing()
{
    AfxMessageBox(TranslateText("Backview can't be null!"));
}

} // namespace

CMultiViewFrame::CMultiViewFrame() = default;

CMultiViewFrame::~CMultiViewFrame()
{
    FreeEntries();
}

ViewEntry* CMultiViewFrame::EntryAt(int nIndex) const
{
    // An index of -1 gives null, so callers can pass m_nCurrent unchecked while the back view is
    // shown.
    if (nIndex < 0 || nIndex >= GetEntryCount()) return nullptr;
    POSITION pos = m_listViews.FindIndex(nIndex);
    return pos ? static_cast<ViewEntry*>(m_listViews.GetAt(pos)) : nullptr;
}

const ViewEntry* CMultiViewFrame::GetEntry(int nIndex) const
{
    return EntryAt(nIndex);
}

CView* CMultiViewFrame::ActiveView(const CRuntimeClass* pViewClass, LPCTSTR pszTitle,
                                   LPCTSTR pszCode, int nTypeFlag, CView* pListView,
                                   CWnd* pLinkCombo)
{
    const DWORD dwStart = timeGetTime();
    CWaitCursor wait;
    CWnd* pMain = MainWindow();
    if (!pMain || !pMain->IsKindOf(RUNTIME_CLASS(CMultiViewFrame)))
    {
        AfxMessageBox(
            TranslateText("MainWnd must be CMultiViewFrame, then use function ActiveView."));
        return nullptr;
    }
    CString strTitle = Text(pszTitle);
    CView* pView = nullptr;
    // A view is reused only when class, title and code all match; the same class with another code
    // opens a view of its own.
    const int nFound = FindView(pViewClass, pszTitle, pszCode);
    if (nFound >= 0)
    {
        ViewEntry* pEntry = EntryAt(nFound);
        pView = pEntry->view;
        strTitle = pEntry->title;
        m_nCurrent = nFound;
    }
    else
    {
        CDocument* pDoc = GetActiveDocument();
        if (!pDoc)
        {
            AfxMessageBox(TranslateText("The document is not set!"));
            return nullptr;
        }
        CView* pShown = GetActiveView();
        if (!pShown) return nullptr;
        CCreateContext context;
        context.m_pNewViewClass = pViewClass;
        context.m_pCurrentDoc = pDoc;
        context.m_pLastView = pShown;
        context.m_pCurrentFrame = this;
        pView = CreateNewView(&context, pszTitle, pszCode, kShownViewId);
        if (!pView) return nullptr;
    }
    // This does nothing when the view is already the active one, but the record is still set and
    // shown again below.
    ActivateView(pView, strTitle, pszCode, nTypeFlag);

    if (auto* pEditor = dynamic_cast<IDataEntryView*>(pView))
    {
        auto* pList = dynamic_cast<IListView*>(pListView);
        if (pList && pList->IsTreeList()) pEditor->SetListView(pListView);
        pEditor->SetLinkCombo(pLinkCombo);
        // A null code starts a new record. CreateNewView has already done this for a fresh view; a
        // view found in the list gets it only here.
        if (pszCode)
            pEditor->SetCode(pszCode, FALSE);
        else
            pEditor->SetAddNewMode(TRUE);
        pEditor->ShowRecord();
    }
    if (auto* pList = dynamic_cast<IListView*>(pView))
        pList->SetOpeningTime(timeGetTime() - dwStart);
    return pView;
}

int CMultiViewFrame::FindView(const CRuntimeClass* pViewClass, LPCTSTR pszTitle,
                              LPCTSTR pszCode) const
{
    const CString strTitle = Text(pszTitle);
    const CString strCode = Text(pszCode);
    int nIndex = 0;
    for (POSITION pos = m_listViews.GetHeadPosition(); pos; ++nIndex)
    {
        const auto* pEntry = static_cast<const ViewEntry*>(m_listViews.GetNext(pos));
        // IsKindOf also accepts a class derived from pViewClass, and a null class matches nothing.
        // Title and code are compared with regard to case, unlike in FindViewByObject.
        if (pViewClass && pEntry->view->IsKindOf(pViewClass) && pEntry->title == strTitle &&
            pEntry->code == strCode)
            return nIndex;
    }
    return -1;
}

int CMultiViewFrame::FindViewByObject(const CView* pView, LPCTSTR pszTitle, LPCTSTR pszCode) const
{
    const CString strTitle = Text(pszTitle);
    const CString strCode = Text(pszCode);
    int nIndex = 0;
    for (POSITION pos = m_listViews.GetHeadPosition(); pos; ++nIndex)
    {
        const auto* pEntry = static_cast<const ViewEntry*>(m_listViews.GetNext(pos));
        if (pEntry->view == pView && pEntry->title.CompareNoCase(strTitle) == 0 &&
            pEntry->code.CompareNoCase(strCode) == 0)
            return nIndex;
    }
    return -1;
}

void CMultiViewFrame::ActivateView(CView* pView, LPCTSTR pszTitle, LPCTSTR pszCode, int nTypeFlag,
                                   int, LPCTSTR)
{
    if (!pView) return;
    CView* pOld = GetActiveView();
    // For the view already shown nothing is done, not even a new initial update; ReinitActiveView
    // is there for that.
    if (pView == pOld) return;
    CWaitCursor wait;
    const int nFound = FindViewByObject(pView, pszTitle, pszCode);
    if (nFound >= 0)
        m_nCurrent = nFound;
    else if (pView == m_pBackView)
        m_nCurrent = -1;
    else
    {
        // New entries go to the tail, so with two views open the third gets index 2 and the
        // indexes of the others do not change.
        auto* pEntry = new ViewEntry;
        pEntry->view = pView;
        pEntry->code = Text(pszCode);
        pEntry->title = Text(pszTitle);
        m_listViews.AddTail(pEntry);
        m_nCurrent = GetEntryCount() - 1;
    }
    // The view shown before may already have lost its window, as when the last listed view was
    // closed first.
    if (pOld && ::IsWindow(pOld->m_hWnd))
    {
        pOld->ShowWindow(SW_HIDE);
        pOld->SetDlgCtrlID(kHiddenViewId);
    }
    pView->ShowWindow(SW_SHOW);
    SetActiveView(pView);
    // Both ids are set before RecalcLayout runs, so the hidden view no longer holds kShownViewId
    // when the layout is worked out.
    pView->SetDlgCtrlID(kShownViewId);

    if (nTypeFlag)
    {
        if (auto* pList = dynamic_cast<IListView*>(pView))
            pList->SetTypeValueText(pszCode ? pszCode : "", FALSE);
    }
    // This runs at each switch to another view and not just at the first, so a view's
    // OnInitialUpdate must cope with being repeated.
    pView->OnInitialUpdate();
    RecalcLayout();
    pView->SetFocus();
}

CView* CMultiViewFrame::CreateNewView(CCreateContext* pContext, LPCTSTR pszTitle, LPCTSTR pszCode,
                                      UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    auto* pView = DYNAMIC_DOWNCAST(CView, pObject);
    if (!pView)
    {
        // The class created an object that is not a view, and nothing else holds it.
        delete pObject;
        return nullptr;
    }
    // Title and code are handed over before Create, so they are in place when the view's creation
    // handlers run.
    if (auto* pEditor = dynamic_cast<IDataEntryView*>(pView))
    {
        if (pszTitle) pEditor->OnOpenTitle(pszTitle);
        if (pszCode)
            pEditor->SetCode(pszCode, FALSE);
        else
            pEditor->SetAddNewMode(TRUE);
    }
    CWnd* pParent = MainWindow();
    if (!pParent) pParent = this;
    // A view whose window cannot be made is deleted with it.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0),
                       pParent, nID, pContext))
        return nullptr;
    // When the view has a sunken edge of its own, the frame gives up its edge. SWP_FRAMECHANGED
    // makes Windows recalculate the frame with the new style.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    if (pszTitle) pView->SetWindowText(pszTitle);
    return pView;
}

void CMultiViewFrame::CloseActiveView(int nCode, LPCTSTR pszText)
{
    // The back view has no entry, so a close request while it is shown does nothing.
    if (m_listViews.IsEmpty() || m_nCurrent == -1) return;
    POSITION pos = m_listViews.FindIndex(m_nCurrent);
    if (!pos) return;
    // The view pointer is taken first, because RemoveEntry deletes the entry that holds it.
    CView* pRemoved = static_cast<ViewEntry*>(m_listViews.GetAt(pos))->view;
    RemoveEntry(pos);
    if (!m_listViews.IsEmpty())
    {
        // The previous entry is shown next: closing index 2 leads to 1. Closing index 0 keeps 0,
        // which is now the entry that came second.
        if (m_nCurrent > 0) --m_nCurrent;
        ViewEntry* pNext = EntryAt(m_nCurrent);
        ActivateView(pNext->view, pNext->title, pNext->code, 0, nCode, pszText);
        // The next view is already active here, so the frame does not lose its active view when
        // the closed one goes.
        pRemoved->SendMessage(WM_CLOSE);
        pNext->view->Invalidate(TRUE);
        return;
    }
    pRemoved->SendMessage(WM_CLOSE);
    if (!m_pBackView)
    {
        m_nCurrent = -1;
        ShowBackViewMissing();
        return;
    }
    ActivateView(m_pBackView, m_strBackTitle, nullptr, 0, nCode, pszText);
}

void CMultiViewFrame::CloseAllViews()
{
    // The views below are closed without a question about unsaved changes; SaveModifiedViews is
    // the step that asks.
    if (m_pBackView)
        ActivateView(m_pBackView, m_strBackTitle, nullptr);
    else
        ShowBackViewMissing();
    m_nCurrent = -1;
    while (!m_listViews.IsEmpty())
    {
        // The head is read anew each time and its entry removed before WM_CLOSE, so the loop does
        // not depend on a position that closing could make invalid.
        POSITION pos = m_listViews.GetHeadPosition();
        CView* pView = static_cast<ViewEntry*>(m_listViews.GetAt(pos))->view;
        RemoveEntry(pos);
        pView->SendMessage(WM_CLOSE);
    }
}

BOOL CMultiViewFrame::SaveModifiedViews()
{
    // The entries are copied first: a save may rename the view's entry.
    std::vector<ViewEntry> entries;
    for (POSITION pos = m_listViews.GetHeadPosition(); pos;)
        entries.push_back(*static_cast<ViewEntry*>(m_listViews.GetNext(pos)));
    // The first refusal stops the round. Views saved before it stay saved, and the later ones are
    // not asked.
    for (const ViewEntry& entry : entries)
        if (!SaveModifiedEntry(entry)) return FALSE;
    return TRUE;
}

BOOL CMultiViewFrame::SaveModifiedActiveView()
{
    const ViewEntry* pEntry = EntryAt(m_nCurrent);
    if (!pEntry) return TRUE;
    // A copy is used here too, since the save may change the entry.
    const ViewEntry entry = *pEntry;
    return SaveModifiedEntry(entry);
}

BOOL CMultiViewFrame::SaveModifiedEntry(const ViewEntry& entry)
{
    auto* pView = dynamic_cast<CEBBaseView*>(entry.view);
    // Views of other classes, views without a window and unchanged ones count as saved and are not
    // brought up.
    if (!pView || !::IsWindow(pView->m_hWnd) || !pView->HasUnsavedChanges()) return TRUE;
    // The user sees the page the question is about.
    ActivateView(pView, entry.title, entry.code);
    return pView->SaveModified() != 0;
}

BOOL CMultiViewFrame::CanCloseFrame()
{
    // All listed views are asked before the base class decides, so one refusal keeps the frame
    // open.
    if (!SaveModifiedViews()) return FALSE;
    return CFrameWnd::CanCloseFrame();
}

void CMultiViewFrame::SetBackView(CView* pView)
{
    m_pBackView = pView;
    m_strBackTitle.Empty();
}

void CMultiViewFrame::ShowBackView()
{
    if (m_pBackView) ActivateView(m_pBackView, m_strBackTitle, nullptr);
}

void CMultiViewFrame::SetActiveViewCode(LPCTSTR pszCode)
{
    // The entry must follow a changed record code, or FindView would look for the view under the
    // old one and open a second view for the record.
    if (ViewEntry* pEntry = EntryAt(m_nCurrent)) pEntry->code = Text(pszCode);
}

void CMultiViewFrame::SetFirstViewCode(LPCTSTR pszCode)
{
    if (ViewEntry* pEntry = EntryAt(0)) pEntry->code = Text(pszCode);
}

ViewEntry CMultiViewFrame::GetBackRecord() const
{
    ViewEntry record;
    record.view = m_pBackView;
    record.code = m_strBackSecond;
    record.title = m_strBackTitle;
    return record;
}

void CMultiViewFrame::RemoveEntry(POSITION pos)
{
    if (!pos) return;
    delete static_cast<ViewEntry*>(m_listViews.GetAt(pos));
    m_listViews.RemoveAt(pos);
    if (m_listViews.IsEmpty()) m_listViews.RemoveAll();
}

void CMultiViewFrame::ReinitActiveView()
{
    CView* pView = GetActiveView();
    if (!pView) return;
    // These are the closing steps of ActivateView, which returns early for the view already shown.
    pView->OnInitialUpdate();
    RecalcLayout();
    pView->SetFocus();
}

void CMultiViewFrame::ShowViewTabs(BOOL) {}

void CMultiViewFrame::OnUpdateSetupRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read) != 0);
}

LRESULT CMultiViewFrame::OnCloseViewRequest(WPARAM wParam, LPARAM lParam)
{
    // lParam is read as a string pointer. For a posted message it must stay valid until this
    // handler runs; CEBBaseView posts zeros.
    CloseActiveView(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    return 0;
}

LRESULT CMultiViewFrame::OnActiveViewRequest(WPARAM wParam, LPARAM lParam)
{
    if (!wParam) return 0;
    // wParam carries the runtime class and lParam the title. The code is null, so a data-entry
    // view opens with a new record.
    CView* pView = ActiveView(reinterpret_cast<const CRuntimeClass*>(wParam),
                              reinterpret_cast<LPCTSTR>(lParam), nullptr, 0, nullptr, nullptr);
    return reinterpret_cast<LRESULT>(pView);
}

LRESULT CMultiViewFrame::OnMainFrameNotify(WPARAM, LPARAM)
{
    return 0;
}

int CMultiViewFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CFrameWnd::OnCreate(lpCreateStruct);
}

void CMultiViewFrame::FreeEntries()
{
    // Only the entries are deleted; the views are windows with a lifetime of their own. Both
    // OnDestroy and the destructor come here, and the second call finds an empty list.
    while (!m_listViews.IsEmpty())
        delete static_cast<ViewEntry*>(m_listViews.RemoveHead());
    m_listViews.RemoveAll();
    m_nCurrent = -1;
}

void CMultiViewFrame::OnDestroy()
{
    FreeEntries();
    CFrameWnd::OnDestroy();
}

CView* ActiveView(const CRuntimeClass* pViewClass, LPCTSTR pszTitle, LPCTSTR pszCode, int nTypeFlag)
{
    CWnd* pMain = MainWindow();
    auto* pFrame = pMain ? DYNAMIC_DOWNCAST(CMultiViewFrame, pMain) : nullptr;
    if (!pFrame)
    {
        AfxMessageBox(
            TranslateText("MainWnd must be CMultiViewFrame, then use function ActiveView."));
        return nullptr;
    }
    return pFrame->ActiveView(pViewClass, pszTitle, pszCode, nTypeFlag, nullptr, nullptr);
}

void SetViewFrameTitle(CView* pView, LPCTSTR pszTitle)
{
    if (!pView) return;
    // The window text keeps the title as given, while the document title below gets its
    // translation.
    pView->SetWindowText(pszTitle ? pszTitle : "");
    CDocument* pDoc = pView->GetDocument();
    if (!pDoc) return;
    pDoc->SetTitle(ViewDocumentTitle(TranslateText(pszTitle ? pszTitle : "")));
}
