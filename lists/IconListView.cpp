// The large-icon list of a table's titles.
#include "lists/IconListView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/res/Menu.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/TemplateRoundTrip.h"
#include "ui/dialogs/PromptDialogs.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/ViewTitle.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CIconListView, CView)

BEGIN_MESSAGE_MAP(CIconListView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CIconListView::CIconListView(UINT nBitmap, LPCTSTR pszWindowText)
    : m_nBitmap(nBitmap), m_strWindowText(pszWindowText)
{
}

CIconListView::~CIconListView()
{
    m_imageList.DeleteImageList();
}

int CIconListView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from here makes the creation of the window fail, so each early exit leaves no
    // half-built view.
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    // Black is the picture's transparent colour, which only a masked list
    // honours.
    if (!m_imageList.Create(32, 32, ILC_COLORDDB | ILC_MASK, 0, 1)) return -1;
    CBitmap bitmap;
    // The one picture gets index 0, the index FillList gives every item. A bitmap that does not
    // load is not treated as an error: the titles are still listed.
    if (bitmap.LoadBitmap(m_nBitmap)) m_imageList.Add(&bitmap, RGB(0, 0, 0));
    if (!m_pList)
    {
        m_pList = new CListCtrl;
        if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ICON |
                                 LVS_AUTOARRANGE | LVS_SORTDESCENDING | LVS_SHOWSELALWAYS,
                             CRect(0, 0, 200, 200), this, IDC_ICONLIST_LIST))
        {
            // The pointer is cleared with the object because the other methods take a non-null
            // m_pList as a usable control.
            delete m_pList;
            m_pList = nullptr;
            return -1;
        }
    }
    m_pList->SetImageList(&m_imageList, LVSIL_NORMAL);
    m_pList->SetIconSpacing(100, 100);
    FillList();
    SetWindowText(TranslateText(m_strWindowText));
    return 0;
}

void CIconListView::OnDestroy()
{
    if (m_pList)
    {
        // The control's window goes before its object, and the pointer is cleared so that a later
        // size, focus or fill call finds null and does nothing.
        m_pList->DestroyWindow();
        delete m_pList;
        m_pList = nullptr;
    }
    CView::OnDestroy();
}

void CIconListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Titled with its own name (the one its tab shows), the account and the
    // user, as every view.
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(ViewDocumentTitle(TranslateText(m_strWindowText)));
}

void CIconListView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive while there is no list control yet, hence the test.
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->MoveWindow(0, 0, cx, cy);
}

void CIconListView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    // The view has nothing to type into itself; handing the focus on lets the arrow keys move
    // among the icons.
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->SetFocus();
}

void CIconListView::FillList()
{
    if (!m_pList) return;
    m_pList->SetRedraw(FALSE);
    // The old icons go before the query runs, so a failing query leaves the view empty. Redrawing
    // is off meanwhile and must be switched on again on every path, which is why a failed field
    // read leaves the loop by break and not by return.
    m_pList->DeleteAllItems();
    CADORecordset rs;
    if (rs.Open(GetFillSql()))
    {
        int nRow = 0;
        while (!rs.IsEOF())
        {
            CString strTitle;
            if (!rs.GetFieldValue("Title", strTitle)) break;
            // The row number does not fix the place of the icon: in a list with a sort style the
            // control inserts by text. Gaps left by empty titles therefore do no harm.
            if (!strTitle.IsEmpty()) m_pList->InsertItem(nRow, strTitle, 0);
            ++nRow;
            rs.MoveNext();
        }
        rs.Close();
    }
    m_pList->SetRedraw(TRUE);
    m_pList->Invalidate();
}

int CIconListView::GetSelectedIndex() const
{
    return m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

CString CIconListView::GetSelectedText() const
{
    const int nItem = GetSelectedIndex();
    return nItem < 0 ? CString() : m_pList->GetItemText(nItem, 0);
}

std::vector<CString> CIconListView::GetSelectedTexts() const
{
    std::vector<CString> texts;
    if (!m_pList) return texts;
    // The search starts after the given item, so -1 includes item 0, and passing the last hit
    // moves on until -1 ends the loop.
    for (int nItem = m_pList->GetNextItem(-1, LVNI_SELECTED); nItem >= 0;
         nItem = m_pList->GetNextItem(nItem, LVNI_SELECTED))
        texts.push_back(m_pList->GetItemText(nItem, 0));
    return texts;
}

void CIconListView::CloseView()
{
    // Posted, not sent, so the handler that called this returns before the parent acts on the
    // message.
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_CLOSEVIEW, 3, 0);
}

void CIconListView::OnCloseCommand()
{
    CloseView();
}

void CIconListView::OnRefresh()
{
    FillList();
}

void CIconListView::OnUpdateEnable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CIconListView::OnUpdateSetupRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read) != 0);
}

void CIconListView::OnUpdateSetupRightAndSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read) != 0 &&
                   GetSelectedIndex() >= 0);
}

CString CIconListView::GetReportFile(const CString& strTitle)
{
    // Joins the parts without checking the title, so callers test IsReportFileName first. The
    // title "Stock" gives the edit folder followed by "Stock.rpt".
    return GetTemplateEditFolder(TRUE) + strTitle + ".rpt";
}

void CIconListView::NewTitle(LPCTSTR pszPrompt)
{
    CTextInputDialog dlg(this);
    dlg.SetPrompt(TranslateText(pszPrompt));
    if (dlg.DoModal() != IDOK) return;
    const CString strTitle = dlg.GetText();
    // A row with an empty title would be hidden from the icons.
    if (strTitle.IsEmpty())
    {
        AfxMessageBox(TranslateText("The title can't be empty!"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AddTitleRow(strTitle)) FillList();
}

BOOL CIconListView::AddTitleRow(const CString& strTitle)
{
    CString strSql;
    // Only the title is quoted; the table name goes in as it is and must come from the derived
    // class, not from user input.
    strSql.Format(" INSERT INTO %s(Title) VALUES(%s) ", GetTitleTable(),
                  SqlQuote(strTitle).GetString());
    return ExecuteSQL(strSql) ? TRUE : FALSE;
}

void CIconListView::EditSelectedReport()
{
    if (GetSelectedIndex() < 0) return;
    const CString strTitle = GetSelectedText();
    if (!IsReportFileName(strTitle))
    {
        RefuseReportFileName(strTitle);
        return;
    }
    const CString strFolder = GetTemplateEditFolder(TRUE);
    // The folder is created before the designer starts, as the report file may be the first one in
    // it.
    CreateFolderPath(strFolder);
    // The designer works on the file itself: the list neither waits nor
    // stores anything, and says nothing when it cannot be started.
    CDesignerLauncher::Start(GetReportFile(strTitle), strFolder, GetCurrentDesignerAccount());
}

void CIconListView::DeleteSelected()
{
    if (GetSelectedIndex() < 0) return;
    const CString strTitle = GetSelectedText();
    const BOOL bFileName = IsReportFileName(strTitle);
    // A title that cannot name a file has no path to show, so the question names the title itself.
    // Its row can still be deleted; only the file step is replaced by the refusal message below.
    const CString strPath = bFileName ? GetReportFile(strTitle) : strTitle;
    CString strQuestion;
    strQuestion.Format(TranslateText("Are you sure to delete the report file(%s)?").GetString(),
                       strPath.GetString());
    // No is the default button, so pressing Enter at once deletes nothing.
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    // The row goes first: a title whose row stays keeps its template.
    CString strSql;
    // The derived class's condition follows the title test directly, so a non-empty one has to
    // begin with its own AND.
    strSql.Format("DELETE FROM %s WHERE Title=%s %s", GetTitleTable(),
                  SqlQuote(strTitle).GetString(), GetDeleteCondition().GetString());
    if (!ExecuteSQL(strSql, FALSE)) return;
    if (bFileName)
    {
        std::error_code ec;
        // The error_code form does not throw: a missing or locked file is passed over, and the
        // icons are still refilled since the row is gone.
        std::filesystem::remove(strPath.GetString(), ec);
    }
    else
        RefuseReportFileName(strTitle);
    FillList();
}

BOOL CIconListView::OpenSelectedRow(CADORecordset& rs) const
{
    if (GetSelectedIndex() < 0) return FALSE;
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE Title=%s ", GetTitleTable(),
                  SqlQuote(GetSelectedText()).GetString());
    // On success the recordset stays open on the row, because ShowSelectedProperties loads the
    // dialog from it, saves back to it and then closes it. FALSE also covers a row that was
    // deleted after the icons were filled.
    return rs.Open(strSql) && !rs.IsEOF();
}

void CIconListView::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, GetPropertiesCommand(), TranslateText("Properties"));
    menu.AppendMenu(MF_SEPARATOR);
    AppendMenuItems(menu);
    // With this view as the owner, the chosen command arrives here as WM_COMMAND and goes through
    // the view's message map.
    menu.TrackPopupMenu(0, point.x, point.y, this);
    menu.DestroyMenu();
}
