// CDLTreeListView: creation, layout and destruction of the tree and grid,
// the list commands and their enabling, and the notifications of the grid,
// the tree and the main window's find box.
#include "lists/DLTreeListView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "lists/ListViewShared.h"
#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "resources/ui/UiResource.h"
#include "ui/bars/QuickFindNotify.h"

// Shows a database grid, with a level tree to its left when the list has one, and routes commands,
// update requests and notifications to them. OnCreate first lets SetupList describe the list, then
// creates the tree's window and last the grid's; OnDestroy releases both, after which the commands
// do nothing. Choosing a tree item replaces the grid's ListCondition and runs the query again.
// Checking prefers the routine in m_pfnCheck and falls back on the virtual CheckPage, while
// finishing has only its virtual method. The update handlers combine the user's rights with the
// state of the grid.
IMPLEMENT_DYNCREATE(CDLTreeListView, CView)
IMPLEMENT_DYNCREATE(CBasicPageView, CDLTreeListView)

BEGIN_MESSAGE_MAP(CDLTreeListView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_LIST_NEW, OnNew)
ON_COMMAND(ID_LIST_DELETE, OnDelete)
ON_COMMAND(ID_LIST_VIEW, OnView)
ON_COMMAND(ID_LIST_EDIT, OnEdit)
ON_COMMAND(ID_LIST_FIND, OnFind)
ON_COMMAND(ID_LIST_FIND_DOWN, OnFindDown)
ON_COMMAND(ID_LIST_FIND_UP, OnFindUp)
ON_COMMAND(ID_LIST_FILTER, OnFilter)
ON_COMMAND(ID_LIST_UNFILTER, OnUnfilter)
ON_COMMAND(ID_LIST_CHECK, OnCheck)
ON_COMMAND(ID_LIST_UNCHECK, OnUncheck)
ON_COMMAND(ID_LIST_FINISH, OnFinish)
ON_COMMAND(ID_LIST_UNFINISH, OnUnfinish)
ON_COMMAND(ID_LIST_RESERVED_1, OnNothing)
ON_COMMAND(ID_LIST_RESERVED_2, OnNothing)
ON_COMMAND(ID_LIST_TRANSFER, OnTransfer)
ON_COMMAND(ID_LIST_REFRESH, OnRefresh)
ON_COMMAND(ID_LIST_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_LIST_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_COMMAND(ID_LIST_CLOSE, OnCloseViewCommand)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNew)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateDelete)
ON_UPDATE_COMMAND_UI(ID_LIST_VIEW, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_EDIT, OnUpdateEdit)
ON_UPDATE_COMMAND_UI(ID_LIST_FIND, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_FIND_DOWN, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_FIND_UP, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_FILTER, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_UNFILTER, OnUpdateUnfilter)
ON_UPDATE_COMMAND_UI(ID_LIST_CHECK, OnUpdateCheck)
ON_UPDATE_COMMAND_UI(ID_LIST_UNCHECK, OnUpdateUncheck)
ON_UPDATE_COMMAND_UI(ID_LIST_FINISH, OnUpdateFinish)
ON_UPDATE_COMMAND_UI(ID_LIST_UNFINISH, OnUpdateUnfinish)
ON_UPDATE_COMMAND_UI(ID_LIST_RESERVED_1, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_RESERVED_2, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_TRANSFER, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_LIST_REFRESH, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_LIST_PRINT, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_PRINT_PREVIEW, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_EDIT_REPORT, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_STATUS, OnUpdateStatus)
ON_UPDATE_COMMAND_UI(ID_LIST_GATHER, OnUpdateGather)
ON_NOTIFY(NM_DBLCLK, IDC_LIST_GRID, OnGridDblClick)
ON_NOTIFY(NM_RCLICK, IDC_LIST_GRID, OnGridRClick)
ON_NOTIFY(GN_ROWSLOADED, IDC_LIST_GRID, OnGridRowsLoaded)
ON_NOTIFY(LIST_TREE_SELCHANGED, IDC_LIST_TREE, OnTreeSelChanged)
ON_NOTIFY(kQuickFindChanged, kQuickFindBarId, OnQuickFind)
ON_NOTIFY(kQuickFindNext, kQuickFindBarId, OnQuickFind)
ON_MESSAGE(WM_GRID_BUILDMENU, OnBuildMenu)
ON_MESSAGE(WM_GRID_FOUND, OnFindEnded)
END_MESSAGE_MAP()

CDLTreeListView::CDLTreeListView() : m_pGrid(std::make_unique<CDLDBGrid>()) {}

CDLTreeListView::~CDLTreeListView() = default;

// Gives the grid only while it has a window, so a caller that gets a pointer can use its m_hWnd.
// Before creation and after destruction the answer is null.
CWnd* CDLTreeListView::GetListGridWnd()
{
    return m_pGrid && m_pGrid->m_hWnd ? m_pGrid.get() : nullptr;
}

// Null also for a list that has no tree at all.
CWnd* CDLTreeListView::GetListTreeWnd()
{
    return m_pTree && m_pTree->m_hWnd ? m_pTree.get() : nullptr;
}

// -------------------------------------------------------- the list's hooks

void CDLTreeListView::BuildContextMenu(CMenu* pMenu)
{
    pMenu->AppendMenu(MF_SEPARATOR);
    // The item appears only when a transfer routine is set. Its label is m_sTransferText as it
    // stands, or the translated word "Transfer" when that is empty.
    if (m_pfnTransfer)
        pMenu->AppendMenu(MF_STRING, ID_LIST_TRANSFER,
                          m_sTransferText.IsEmpty() ? TranslateText("Transfer") : m_sTransferText);
}

// OnCheck and OnUncheck call m_pfnCheck themselves when it is set, so from there an override of
// this method runs only for a list without a routine.
int CDLTreeListView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    return m_pfnCheck ? m_pfnCheck(lpszTable, strCode, nFlag) : 0;
}

// Finishing has no routine pointer to fall back on. A list that supports it has to override this
// method.
int CDLTreeListView::FinishPage(LPCTSTR, const CString&, int)
{
    return 0;
}

BOOL CDLTreeListView::DeleteRelated(int nRow, const CString& strTable, const CString& strKeyField,
                                    const CString& strKey)
{
    // The qualified call goes to the base version. Without the qualifier the method would call
    // itself.
    return IGridListOwner::DeleteRelated(nRow, strTable, strKeyField, strKey);
}

BOOL CDLTreeListView::DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                                   const CString& strKey)
{
    // Qualified like the call in DeleteRelated, to avoid endless recursion.
    return IGridListOwner::DeleteRecord(nRow, strTable, strKeyField, strKey);
}

// 0 leaves the double click to the shared handling; another value marks it as taken.
int CDLTreeListView::OnRowDblClick()
{
    return 0;
}

// Runs in OnCreate before any child window exists. A tree must be in m_pTree by the end of it to
// get its window there.
void CDLTreeListView::SetupList() {}

// The default names no class, so a caller has to expect null.
const CRuntimeClass* CDLTreeListView::SetupPageKind()
{
    return nullptr;
}

// ------------------------------------------------------------- type filter

void CDLTreeListView::SetTypeValueText(LPCTSTR pszValue, BOOL bRequery)
{
    // Null is treated as an empty type value.
    m_sTypeValue = pszValue ? pszValue : "";
    ListViewShared::ApplyTypeValue(m_pGrid.get(), m_sTypeField, m_sTypeValue, bRequery);
}

void CDLTreeListView::SetTypeValue(int nValue, BOOL bRequery)
{
    CString str;
    str.Format("%d", nValue);
    // Goes through the text version, so both ways of setting the type end in the same filter: 12
    // is applied as "12".
    SetTypeValueText(str, bRequery);
}

void CDLTreeListView::SetOpeningTime(DWORD dwMilliseconds)
{
    // Kept for the status text, which OnUpdateStatus and OnFindEnded send.
    m_nOpenTime = static_cast<int>(dwMilliseconds);
}

// ---------------------------------------------------------------- window

void CDLTreeListView::OnDraw(CDC*) {}

int CDLTreeListView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    // Must precede both creations below, since it decides whether there is a tree and how the grid
    // is described.
    SetupList();
    // A list without a tree skips this step. When a tree is present but can't be created, the
    // whole view fails and the grid is not attempted.
    if (m_pTree && !m_pTree->CreateLevelTree(this, IDC_LIST_TREE, m_ImageList)) return -1;
    return ListViewShared::CreateGrid(m_pGrid.get(), this) ? 0 : -1;
}

void CDLTreeListView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A minimised window reports 0 by 0. The children then keep their last layout.
    if (cx <= 0 || cy <= 0) return;
    int x = 0;
    if (m_pTree && m_pTree->m_hWnd)
    {
        m_pTree->MoveWindow(0, 0, kTreeWidth, cy);
        // The grid starts at the right edge of the tree. Without a tree window x stays 0 and the
        // grid takes the full width.
        x = kTreeWidth;
    }
    if (m_pGrid && m_pGrid->m_hWnd)
    {
        // Keeps the width from going negative in a narrow view: with a tree 200 wide, a view 150
        // wide gives the grid 0 instead of -50.
        m_pGrid->MoveWindow(x, 0, cx > x ? cx - x : 0, cy);
        // Comes after the move because the rows that fit depend on the new size.
        m_pGrid->FillPage();
    }
}

void CDLTreeListView::OnDestroy()
{
    // Each window is destroyed while its object still exists, and the object is freed after that.
    // The null pointers left behind are what the other handlers test, so a late tree notification
    // finds no tree and returns.
    if (m_pTree && m_pTree->m_hWnd) m_pTree->DestroyWindow();
    m_pTree.reset();
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
    m_pGrid.reset();
    CView::OnDestroy();
}

void CDLTreeListView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    // Passes the focus on to the grid rather than the tree, so keys act on the rows.
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
}

BOOL CDLTreeListView::OnEraseBkgnd(CDC*)
{
    // Paints nothing and reports the background as not erased. The child windows cover the view,
    // and filling it beneath them would show as flicker when the size changes.
    return FALSE;
}

void CDLTreeListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    ListViewShared::InitialUpdate(*this, m_pGrid.get(), ShownTitle());
}

CString CDLTreeListView::ShownTitle() const
{
    // Translated for display only. The report name in CBasicListViewEx is built from the
    // untranslated grid title, so it does not change with the language.
    return m_pGrid ? TranslateText(m_pGrid->GetTitle()) : CString();
}

BOOL CDLTreeListView::PreTranslateMessage(MSG* pMsg)
{
    // TRUE stops the message here; otherwise the base class gets its turn.
    if (ListViewShared::PreTranslateKey(*this, m_pGrid.get(), pMsg)) return TRUE;
    return CView::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- commands

void CDLTreeListView::OnNew()
{
    // The grid is null once the view's window is destroyed, and the command is then ignored.
    if (m_pGrid) m_pGrid->OnNewRecord();
}

void CDLTreeListView::OnDelete()
{
    if (m_pGrid) m_pGrid->DeleteSelectedRecords();
}

void CDLTreeListView::OnView()
{
    if (m_pGrid) m_pGrid->OnViewRecord();
}

void CDLTreeListView::OnEdit()
{
    if (m_pGrid) m_pGrid->OnEditRecord();
}

void CDLTreeListView::OnFind()
{
    if (m_pGrid) m_pGrid->OnFind();
}

void CDLTreeListView::OnFindDown()
{
    if (m_pGrid) m_pGrid->OnFindNext();
}

void CDLTreeListView::OnFindUp()
{
    if (m_pGrid) m_pGrid->OnFindNext();
}

void CDLTreeListView::OnFilter()
{
    if (m_pGrid) m_pGrid->OnFilter();
}

void CDLTreeListView::OnUnfilter()
{
    if (!m_pGrid) return;
    m_pGrid->ClearFilter();
    // Returns the keyboard to the rows once the filter is gone.
    if (m_pGrid->m_hWnd) m_pGrid->SetFocus();
}

void CDLTreeListView::OnCheck()
{
    if (!m_pGrid) return;
    // Copied before the command starts, so the whole run uses one routine even if m_pfnCheck is
    // changed meanwhile.
    const CheckRoutine pfnCheck = m_pfnCheck;
    RunPageCommand(*m_pGrid, PageCommandKind::Check, 1,
                   [this, pfnCheck](LPCTSTR lpszTable, const CString& strCode, int nFlag) {
                       // A set routine wins over the method, even in a class that overrides
                       // CheckPage.
                       return pfnCheck ? pfnCheck(lpszTable, strCode, nFlag)
                                       : CheckPage(lpszTable, strCode, nFlag);
                   });
}

void CDLTreeListView::OnUncheck()
{
    if (!m_pGrid) return;
    const CheckRoutine pfnCheck = m_pfnCheck;
    // The same path as OnCheck with -1 in place of 1, which marks the undoing.
    RunPageCommand(*m_pGrid, PageCommandKind::Check, -1,
                   [this, pfnCheck](LPCTSTR lpszTable, const CString& strCode, int nFlag) {
                       return pfnCheck ? pfnCheck(lpszTable, strCode, nFlag)
                                       : CheckPage(lpszTable, strCode, nFlag);
                   });
}

void CDLTreeListView::OnFinish()
{
    if (!m_pGrid) return;
    // Always goes through the virtual FinishPage, since m_pfnCheck serves checking only. 1 means
    // finish and -1, in OnUnfinish, takes it back.
    RunPageCommand(*m_pGrid, PageCommandKind::Finish, 1,
                   [this](LPCTSTR lpszTable, const CString& strCode, int nFlag)
                   { return FinishPage(lpszTable, strCode, nFlag); });
}

void CDLTreeListView::OnUnfinish()
{
    if (!m_pGrid) return;
    RunPageCommand(*m_pGrid, PageCommandKind::Finish, -1,
                   [this](LPCTSTR lpszTable, const CString& strCode, int nFlag)
                   { return FinishPage(lpszTable, strCode, nFlag); });
}

void CDLTreeListView::OnTransfer()
{
    // m_pfnTransfer may be null here: the menu item is left out then, but the command itself stays
    // enabled.
    if (m_pGrid) RunTransferCommand(*m_pGrid, m_pfnTransfer);
}

// Takes the two reserved commands so that they are not routed beyond this view.
void CDLTreeListView::OnNothing() {}

void CDLTreeListView::OnRefresh()
{
    if (m_pGrid) m_pGrid->Requery();
}

void CDLTreeListView::OnCloseViewCommand()
{
    ListViewShared::PostCloseRequest(*this);
}

// ---------------------------------------------------------------- enabling

bool CDLTreeListView::MayUse(int nBit) const
{
    // Each caller names the bit it needs: 0 to read, 1 to edit, 3 to add, 4 to delete, 5 to check
    // or finish, 6 to undo either.
    return ListViewShared::MayUse(m_nAllowmentNo, nBit);
}

bool CDLTreeListView::HasSelectedRow() const
{
    // Rows count from 0, so a selected first row passes the test.
    return m_pGrid && m_pGrid->GetFirstSelectedRow() >= 0;
}

bool CDLTreeListView::IsPageList() const
{
    // IsKindOf follows the chain of base classes, so a list derived from CBasicPageView counts as
    // a page list too.
    return IsKindOf(RUNTIME_CLASS(CBasicPageView));
}

void CDLTreeListView::OnUpdateNew(CCmdUI* pCmdUI)
{
    // Asks the grid whether it opens records, where CBasicListView looks for an editor class. A
    // list whose m_nAllowmentNo is negative never offers New.
    pCmdUI->Enable(m_nAllowmentNo >= 0 && MayUse(3) && m_pGrid && m_pGrid->OpensRecords());
}

void CDLTreeListView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    // Needs no way to open records, so a list that can't edit may still delete. The current row or
    // the first selected one must be valid.
    pCmdUI->Enable(MayUse(4) && m_pGrid &&
                   (m_pGrid->IsValidRow(m_pGrid->GetCurRow()) ||
                    m_pGrid->IsValidRow(m_pGrid->GetFirstSelectedRow())));
}

void CDLTreeListView::OnUpdateRead(CCmdUI* pCmdUI)
{
    // Also serves View, which needs no more than the right to read.
    pCmdUI->Enable(MayUse(0));
}

void CDLTreeListView::OnUpdateEdit(CCmdUI* pCmdUI)
{
    // Depends on the current row alone, since a selection elsewhere does not enable editing.
    pCmdUI->Enable(MayUse(1) && m_pGrid && m_pGrid->OpensRecords() &&
                   m_pGrid->IsValidRow(m_pGrid->GetCurRow()));
}

void CDLTreeListView::OnUpdateUnfilter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pGrid && !m_pGrid->FilterText.IsEmpty());
}

BOOL CDLTreeListView::HasCheckRoutine() const
{
    // A page list qualifies even without a routine, because OnCheck then falls back on CheckPage.
    return m_pfnCheck != nullptr || IsPageList();
}

void CDLTreeListView::OnUpdateCheck(CCmdUI* pCmdUI)
{
    // The selection is needed as well: with the right and a routine but no selected row, the
    // command stays disabled.
    pCmdUI->Enable(HasCheckRoutine() && MayUse(5) && HasSelectedRow());
}

void CDLTreeListView::OnUpdateUncheck(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasCheckRoutine() && MayUse(6) && HasSelectedRow());
}

void CDLTreeListView::OnUpdateFinish(CCmdUI* pCmdUI)
{
    // Shares bit 5 with Check but insists on a page list; a check routine alone does not enable
    // it.
    pCmdUI->Enable(MayUse(5) && IsPageList() && HasSelectedRow());
}

void CDLTreeListView::OnUpdateUnfinish(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MayUse(6) && IsPageList() && HasSelectedRow());
}

void CDLTreeListView::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDLTreeListView::OnUpdateSetupRight(CCmdUI* pCmdUI)
{
    // Goes by the user's system setup right and not by the list's own m_nAllowmentNo.
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read) != 0);
}

void CDLTreeListView::OnUpdateStatus(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // Sent with every update request for the pane, so the text keeps up with the grid.
    ListViewShared::SendStatusText(m_pGrid.get(), m_nOpenTime);
}

void CDLTreeListView::OnUpdateGather(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    ListViewShared::SendGatherText(m_sGatherText);
}

// ----------------------------------------------------------- notifications

void CDLTreeListView::OnGridDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const bool bTaken = OnRowDblClick() != 0;
    // Called whether or not the hook took the click; bTaken lets the helper tell the two cases
    // apart.
    ListViewShared::OnRowDblClick(m_pGrid.get(), m_nAllowmentNo, bTaken);
}

void CDLTreeListView::OnGridRClick(NMHDR*, LRESULT* pResult)
{
    // The list shows one menu, its own items and then the grid's; the grid
    // then shows none.
    *pResult = 1;
    // The list's items are added even when no row is selected, unlike in CBasicListView.
    ListViewShared::TrackContextMenu(*this, m_pGrid.get(),
                                     [this](CMenu* pMenu) { BuildContextMenu(pMenu); });
}

void CDLTreeListView::OnGridRowsLoaded(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // m_sGatherText goes along here and is sent to its pane later by OnUpdateGather.
    ListViewShared::OnRowsLoaded(m_pGrid.get(), m_sGatherText);
}

void CDLTreeListView::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_pTree || !m_pGrid) return;
    const auto* pTreeNotify = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    // Replaces the condition of the item chosen before, so conditions do not add up as the user
    // moves through the tree. itemNew is the item just selected.
    m_pGrid->ListCondition = m_pTree->GetListCondition(pTreeNotify->itemNew.hItem);
    // The new condition takes effect on the shown rows only through this query.
    m_pGrid->Requery();
}

void CDLTreeListView::OnQuickFind(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    ListViewShared::OnQuickFind(m_pGrid.get(), pNMHDR);
}

LRESULT CDLTreeListView::OnBuildMenu(WPARAM, LPARAM lParam)
{
    // Adds to the caller's menu when one is given, with no test for a row.
    if (lParam) BuildContextMenu(reinterpret_cast<CMenu*>(lParam));
    return 0;
}

LRESULT CDLTreeListView::OnFindEnded(WPARAM, LPARAM)
{
    // Refreshes the status text as soon as a search ends, with the opening time still included.
    ListViewShared::SendStatusText(m_pGrid.get(), m_nOpenTime);
    return 0;
}
