// CBasicListView: the grid window, the list commands and their enabling,
// and the notifications of the grid and the main window's find box.
#include "lists/BasicListView.h"

#include "grid/DLDBGrid.h"
#include "lists/DLTreeListView.h"
#include "lists/ListViewShared.h"
#include "lists/PageCommands.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "ui/bars/QuickFindNotify.h"

// Hosts one database grid that fills the view, and turns list commands, update requests and grid
// notifications into calls on that grid or on the ListViewShared helpers. The grid object exists
// from construction, gets its window in OnCreate after SetupList has run, and is freed in
// OnDestroy, so m_pGrid may be null later on and the command handlers test it. The page commands
// hand RunPageCommand a callback into the virtual CheckPage or FinishPage, which a derived list
// can override. Enabling combines the rights found under m_nAllowmentNo with the state of the
// grid.
IMPLEMENT_DYNCREATE(CBasicListView, CView)

BEGIN_MESSAGE_MAP(CBasicListView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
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
ON_COMMAND(ID_LIST_REFRESH, OnRefresh)
ON_COMMAND(ID_LIST_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_LIST_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_COMMAND(ID_LIST_CLOSE, OnCloseViewCommand)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNew)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateDelete)
ON_UPDATE_COMMAND_UI(ID_LIST_VIEW, OnUpdateView)
ON_UPDATE_COMMAND_UI(ID_LIST_EDIT, OnUpdateEdit)
ON_UPDATE_COMMAND_UI(ID_LIST_FIND, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_FIND_DOWN, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_FIND_UP, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_FILTER, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_UNFILTER, OnUpdateUnfilter)
ON_UPDATE_COMMAND_UI(ID_LIST_CHECK, OnUpdateCheck)
ON_UPDATE_COMMAND_UI(ID_LIST_UNCHECK, OnUpdateUncheck)
ON_UPDATE_COMMAND_UI(ID_LIST_FINISH, OnUpdateCheck)
ON_UPDATE_COMMAND_UI(ID_LIST_UNFINISH, OnUpdateUncheck)
ON_UPDATE_COMMAND_UI(ID_LIST_RESERVED_1, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_RESERVED_2, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_REFRESH, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_LIST_PRINT, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_PRINT_PREVIEW, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_EDIT_REPORT, OnUpdateRead)
ON_UPDATE_COMMAND_UI(ID_LIST_STATUS, OnUpdateStatus)
ON_UPDATE_COMMAND_UI(ID_LIST_GATHER, OnUpdateGather)
ON_NOTIFY(NM_DBLCLK, IDC_LIST_GRID, OnGridDblClick)
ON_NOTIFY(NM_RCLICK, IDC_LIST_GRID, OnGridRClick)
ON_NOTIFY(GN_ROWSLOADED, IDC_LIST_GRID, OnGridRowsLoaded)
ON_NOTIFY(kQuickFindChanged, kQuickFindBarId, OnQuickFind)
ON_NOTIFY(kQuickFindNext, kQuickFindBarId, OnQuickFind)
ON_MESSAGE(WM_GRID_BUILDMENU, OnBuildMenu)
ON_MESSAGE(WM_GRID_FOUND, OnFindEnded)
END_MESSAGE_MAP()

CBasicListView::CBasicListView() : m_pGrid(std::make_unique<CDLDBGrid>()) {}

// Defined here because the header only forward-declares CDLDBGrid, and unique_ptr needs the
// complete type to delete it.
CBasicListView::~CBasicListView() = default;

// -------------------------------------------------------- the list's hooks

void CBasicListView::BuildContextMenu(CMenu*) {}

// Reached from OnCheck and OnUncheck through their callback. This default ignores its arguments
// and returns 0.
int CBasicListView::CheckPage(LPCTSTR, const CString&, int)
{
    return 0;
}

// The counterpart of CheckPage for OnFinish and OnUnfinish.
int CBasicListView::FinishPage(LPCTSTR, const CString&, int)
{
    return 0;
}

BOOL CBasicListView::DeleteRelated(int nRow, const CString& strTable, const CString& strKeyField,
                                   const CString& strKey)
{
    // The qualified name calls the base version directly. A plain call would be virtual and come
    // straight back here without end.
    return IGridListOwner::DeleteRelated(nRow, strTable, strKeyField, strKey);
}

BOOL CBasicListView::DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                                  const CString& strKey)
{
    // Qualified for the same reason as in DeleteRelated.
    return IGridListOwner::DeleteRecord(nRow, strTable, strKeyField, strKey);
}

// A result other than 0 tells OnGridDblClick that the list has dealt with the double click itself.
int CBasicListView::OnRowDblClick()
{
    return 0;
}

// Called from OnCreate before the grid has a window. An override may set the grid's properties but
// can't count on m_hWnd.
void CBasicListView::SetupList() {}

// ------------------------------------------------------------- type filter

void CBasicListView::SetTypeValueText(LPCTSTR pszValue, BOOL bRequery)
{
    // A null value is stored as empty text, so m_sTypeValue is up to date before the filter is
    // applied.
    m_sTypeValue = pszValue ? pszValue : "";
    ListViewShared::ApplyTypeValue(m_pGrid.get(), m_sTypeField, m_sTypeValue, bRequery);
}

void CBasicListView::SetTypeValue(int nValue, BOOL bRequery)
{
    CString str;
    // The number goes on as plain decimal text: 7 becomes "7" and -1 becomes "-1".
    str.Format("%d", nValue);
    SetTypeValueText(str, bRequery);
}

void CBasicListView::SetOpeningTime(DWORD dwMilliseconds)
{
    // Only kept here. OnUpdateStatus and OnFindEnded pass it on with the status text.
    m_nOpenTime = static_cast<int>(dwMilliseconds);
}

// ---------------------------------------------------------------- window

void CBasicListView::OnDraw(CDC*) {}

// Returning -1 from any step makes the creation of the view's window fail. SetupList has to come
// before CreateGrid so that the grid is created from the settings the list class made.
int CBasicListView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    SetupList();
    return ListViewShared::CreateGrid(m_pGrid.get(), this) ? 0 : -1;
}

void CBasicListView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A minimised window reports a size of 0 by 0, and a size message can come before the grid has
    // its window. In both cases the grid is left as it is.
    if (cx <= 0 || cy <= 0 || !m_pGrid || !m_pGrid->m_hWnd) return;
    m_pGrid->MoveWindow(0, 0, cx, cy);
    // Follows the move so that the page is filled for the new height, not the old one.
    m_pGrid->FillPage();
}

void CBasicListView::OnDestroy()
{
    // The grid's window goes while its object and its parent still exist. The reset then leaves
    // null, which the command handlers and GetGrid's callers see from here on.
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
    m_pGrid.reset();
    CView::OnDestroy();
}

void CBasicListView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    // The view has nothing to type into, so it hands the focus on and the keys reach the grid.
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
}

void CBasicListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Unlike the tree list, this view passes no title of its own.
    ListViewShared::InitialUpdate(*this, m_pGrid.get());
}

BOOL CBasicListView::PreTranslateMessage(MSG* pMsg)
{
    // The shared key handling sees the message before the framework does. TRUE means it is used up
    // and is not dispatched any further.
    if (ListViewShared::PreTranslateKey(*this, m_pGrid.get(), pMsg)) return TRUE;
    return CView::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- commands

void CBasicListView::OnNew()
{
    // As in the commands below, nothing happens once OnDestroy has released the grid.
    if (m_pGrid) m_pGrid->OnNewRecord();
}

void CBasicListView::OnDelete()
{
    if (m_pGrid) m_pGrid->DeleteSelectedRecords();
}

void CBasicListView::OnView()
{
    if (m_pGrid) m_pGrid->OnViewRecord();
}

void CBasicListView::OnEdit()
{
    if (m_pGrid) m_pGrid->OnEditRecord();
}

void CBasicListView::OnFind()
{
    if (m_pGrid) m_pGrid->OnFind();
}

void CBasicListView::OnFindDown()
{
    if (m_pGrid) m_pGrid->OnFindNext();
}

void CBasicListView::OnFindUp()
{
    if (m_pGrid) m_pGrid->OnFindNext();
}

void CBasicListView::OnFilter()
{
    if (m_pGrid) m_pGrid->OnFilter();
}

void CBasicListView::OnUnfilter()
{
    if (!m_pGrid) return;
    m_pGrid->ClearFilter();
    // Gives the focus back to the grid, so that the keyboard works on the rows again after the
    // command.
    if (m_pGrid->m_hWnd) m_pGrid->SetFocus();
}

void CBasicListView::OnCheck()
{
    if (!m_pGrid) return;
    // Check and uncheck share one kind and one callback and differ only in the number, 1 here and
    // -1 in OnUncheck. The lambda calls CheckPage virtually, so an override in the list class is
    // the one that runs.
    RunPageCommand(*m_pGrid, PageCommandKind::Check, 1,
                   [this](LPCTSTR lpszTable, const CString& strCode, int nFlag)
                   { return CheckPage(lpszTable, strCode, nFlag); });
}

void CBasicListView::OnUncheck()
{
    if (!m_pGrid) return;
    RunPageCommand(*m_pGrid, PageCommandKind::Check, -1,
                   [this](LPCTSTR lpszTable, const CString& strCode, int nFlag)
                   { return CheckPage(lpszTable, strCode, nFlag); });
}

void CBasicListView::OnFinish()
{
    if (!m_pGrid) return;
    // Works like OnCheck but with the Finish kind and FinishPage. Again 1 stands for doing and -1,
    // in OnUnfinish, for undoing.
    RunPageCommand(*m_pGrid, PageCommandKind::Finish, 1,
                   [this](LPCTSTR lpszTable, const CString& strCode, int nFlag)
                   { return FinishPage(lpszTable, strCode, nFlag); });
}

void CBasicListView::OnUnfinish()
{
    if (!m_pGrid) return;
    RunPageCommand(*m_pGrid, PageCommandKind::Finish, -1,
                   [this](LPCTSTR lpszTable, const CString& strCode, int nFlag)
                   { return FinishPage(lpszTable, strCode, nFlag); });
}

// Having a handler ends the routing of the two reserved commands at this view, although nothing is
// done.
void CBasicListView::OnNothing() {}

void CBasicListView::OnRefresh()
{
    if (m_pGrid) m_pGrid->Requery();
}

void CBasicListView::OnCloseViewCommand()
{
    ListViewShared::PostCloseRequest(*this);
}

// ---------------------------------------------------------------- enabling

bool CBasicListView::MayUse(int nBit) const
{
    // The bits asked for in this class are 0 for reading and viewing, 1 for editing, 3 for new, 4
    // for deleting, 5 for check and finish, and 6 for undoing those two.
    return ListViewShared::MayUse(m_nAllowmentNo, nBit);
}

bool CBasicListView::HasEditor() const
{
    // True also proves that m_pGrid is not null. OnUpdateDelete and OnUpdateEdit rely on this and
    // use the grid after it without a test of their own, so HasEditor must stay first in their
    // conditions.
    return m_pGrid && m_pGrid->EditorClass != nullptr;
}

bool CBasicListView::HasSelectedRow() const
{
    // Row 0 is a real row; only a negative number means that nothing is selected.
    return m_pGrid && m_pGrid->GetFirstSelectedRow() >= 0;
}

bool CBasicListView::IsPageList() const
{
    // CBasicPageView derives from CDLTreeListView and not from this class, so the test fails here
    // and the four page commands stay disabled.
    return IsKindOf(RUNTIME_CLASS(CBasicPageView));
}

void CBasicListView::OnUpdateNew(CCmdUI* pCmdUI)
{
    // m_nAllowmentNo starts at -1, so New stays disabled until SetAllowmentNo gives the list a
    // number of 0 or more.
    pCmdUI->Enable(m_nAllowmentNo >= 0 && HasEditor() && MayUse(3));
}

void CBasicListView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    // Either row is enough: with no valid current row but row 2 selected, Delete is still enabled.
    pCmdUI->Enable(HasEditor() && MayUse(4) &&
                   (m_pGrid->IsValidRow(m_pGrid->GetCurRow()) ||
                    m_pGrid->IsValidRow(m_pGrid->GetFirstSelectedRow())));
}

void CBasicListView::OnUpdateView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasEditor() && MayUse(0));
}

void CBasicListView::OnUpdateEdit(CCmdUI* pCmdUI)
{
    // Only the current row counts here. A selected row alone enables Delete but not Edit.
    pCmdUI->Enable(HasEditor() && MayUse(1) && m_pGrid->IsValidRow(m_pGrid->GetCurRow()));
}

void CBasicListView::OnUpdateRead(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MayUse(0));
}

void CBasicListView::OnUpdateUnfilter(CCmdUI* pCmdUI)
{
    // There is something to remove only while the grid holds a filter text.
    pCmdUI->Enable(m_pGrid && !m_pGrid->FilterText.IsEmpty());
}

void CBasicListView::OnUpdateCheck(CCmdUI* pCmdUI)
{
    // Serves both Check and Finish, which therefore need the same right.
    pCmdUI->Enable(HasEditor() && MayUse(5) && IsPageList() && HasSelectedRow());
}

void CBasicListView::OnUpdateUncheck(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasEditor() && MayUse(6) && IsPageList() && HasSelectedRow());
}

void CBasicListView::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CBasicListView::OnUpdateStatus(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // The update request doubles as the moment to refresh the pane, so the text follows the grid
    // without a separate notification for each change.
    ListViewShared::SendStatusText(m_pGrid.get(), m_nOpenTime);
}

void CBasicListView::OnUpdateGather(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // Sends the text held in m_sGatherText, the same string that OnGridRowsLoaded gives to the
    // shared helper when rows arrive.
    ListViewShared::SendGatherText(m_sGatherText);
}

// ----------------------------------------------------------- notifications

void CBasicListView::OnGridDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The list's hook is asked first. The shared helper is called even when the hook took the
    // click and learns of it through bTaken.
    const bool bTaken = OnRowDblClick() != 0;
    ListViewShared::OnRowDblClick(m_pGrid.get(), m_nAllowmentNo, bTaken);
}

void CBasicListView::OnGridRClick(NMHDR*, LRESULT* pResult)
{
    // The list answers the right click itself with one menu: its own items
    // when a row is selected, then the grid's (copy, find, Excel export and
    // import); the grid shows none.
    *pResult = 1;
    ListViewShared::TrackContextMenu(*this, m_pGrid.get(),
                                     [this](CMenu* pMenu)
                                     {
                                         // Tested when the menu is being built. A current row that
                                         // is not selected does not count here, while OnBuildMenu
                                         // accepts it.
                                         if (HasSelectedRow()) BuildContextMenu(pMenu);
                                     });
}

void CBasicListView::OnGridRowsLoaded(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ListViewShared::OnRowsLoaded(m_pGrid.get(), m_sGatherText);
}

void CBasicListView::OnQuickFind(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Receives both the changed and the next notification of the find box. The header is passed on
    // whole because its code is what tells them apart.
    ListViewShared::OnQuickFind(m_pGrid.get(), pNMHDR);
}

LRESULT CBasicListView::OnBuildMenu(WPARAM, LPARAM lParam)
{
    // A current row is enough here, even with nothing selected.
    const bool bRow = HasSelectedRow() || (m_pGrid && m_pGrid->GetCurRow() >= 0);
    // lParam carries the menu to add to. Without one, or without a row, nothing is added, and the
    // answer is 0 in either case.
    if (bRow && lParam) BuildContextMenu(reinterpret_cast<CMenu*>(lParam));
    return 0;
}

LRESULT CBasicListView::OnFindEnded(WPARAM, LPARAM)
{
    // Sends the status text at once when a search ends, without waiting for the next update
    // request.
    ListViewShared::SendStatusText(m_pGrid.get(), m_nOpenTime);
    return 0;
}
