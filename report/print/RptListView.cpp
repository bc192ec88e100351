// The report centre: the user's own templates as icons.
#include "report/print/RptListView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/res/Menu.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/RptPrintView.h"
#include "report/print/TemplateBackup.h"
#include "report/print/TemplateRoundTrip.h"
#include "resources/framework/AfxRes.h"
#include "ui/dialogs/XFolderDialog.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/ViewTitle.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// Keeps an icon list in step with the template table and turns commands on the selected icon into
// work on a table row or a template file. The icon's text links the two: it is the row's Title
// and, where it can name a file, the stem of the .rpt path. OnCreate builds the list and the hint
// and then fills the list. New, Delete and Import fill it again after a change, and each fill ends
// in LayOut. Printing is left to a separate print view, which this view opens, loads and sends a
// command to.
IMPLEMENT_DYNCREATE(CRptListView, CView)

BEGIN_MESSAGE_MAP(CRptListView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CONTEXTMENU()
ON_NOTIFY(NM_DBLCLK, IDC_RPTLIST_LIST, OnListDblClk)
ON_COMMAND(ID_RPTLIST_NEW, OnNewReport)
ON_COMMAND(ID_RPTLIST_MODIFY, OnModifyReport)
ON_COMMAND(ID_RPTLIST_EDIT, OnEditReport)
ON_COMMAND(ID_RPTLIST_DELETE, OnDeleteReport)
ON_COMMAND(ID_RPTLIST_REFRESH, OnRefresh)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_RPTLIST_CLOSE, OnCloseCommand)
ON_COMMAND(ID_BACKUP_CUSTOM_REPORT_TEMPLATE, OnBackupTemplates)
ON_COMMAND(ID_IMPORT_EXT_REPORT_TEMPLATE, OnImportExtTemplates)
ON_UPDATE_COMMAND_UI(ID_RPTLIST_NEW, OnUpdateRight)
ON_UPDATE_COMMAND_UI(ID_RPTLIST_MODIFY, OnUpdateRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_RPTLIST_EDIT, OnUpdateRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_RPTLIST_DELETE, OnUpdateRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_RPTLIST_REFRESH, OnUpdateEnable)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateSelection)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateSelection)
ON_UPDATE_COMMAND_UI(ID_RPTLIST_CLOSE, OnUpdateEnable)
ON_UPDATE_COMMAND_UI(ID_BACKUP_CUSTOM_REPORT_TEMPLATE, OnUpdateRightAndSelection)
ON_UPDATE_COMMAND_UI(ID_IMPORT_EXT_REPORT_TEMPLATE, OnUpdateRight)
END_MESSAGE_MAP()

namespace
{
// What an empty report centre tells a new user.
constexpr const char* kEmptyHint =
    "No report templates yet. New (Ctrl+N) starts the designer Tablovex on a new template; "
    "once you save it there, it is listed here.";
// The strip kept free above the list when it is empty. The label inside is 40 - 12 = 28 pixels
// high and starts at y = 6, which leaves 6 pixels below it.
constexpr int kEmptyHintHeight = 40;
constexpr int kEmptyHintInset = 12;
} // namespace

CRptListView::CRptListView() = default;

CRptListView::~CRptListView()
{
    m_imageList.DeleteImageList();
}

CString CRptListView::GetTemplateFolder()
{
    return GetTemplateEditFolder(TRUE);
}

// Returning -1 makes the creation of the window fail. The list and the hint must both exist before
// FillList, because its last step places them.
int CRptListView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    // Black is the picture's transparent colour, which only a masked list
    // honours.
    m_imageList.Create(32, 32, ILC_COLORDDB | ILC_MASK, 0, 1);
    CBitmap bitmap;
    if (bitmap.LoadBitmap(IDB_RPTLIST_ICON)) m_imageList.Add(&bitmap, RGB(0, 0, 0));
    CreateFolderPath(GetTemplateFolder());
    if (!m_pList)
    {
        m_pList = new CListCtrl;
        if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ICON |
                                 LVS_AUTOARRANGE | LVS_SORTDESCENDING | LVS_SHOWSELALWAYS,
                             CRect(0, 0, 200, 200), this, IDC_RPTLIST_LIST))
        {
            // The pointer is cleared after a failed creation because the other methods take a
            // non-null m_pList for a usable list.
            delete m_pList;
            m_pList = nullptr;
            return -1;
        }
    }
    m_pList->SetImageList(&m_imageList, LVSIL_NORMAL);
    m_pList->SetIconSpacing(100, 100);
    // Created without WS_VISIBLE and with a provisional rectangle; LayOut, reached through
    // FillList below, places the hint and decides whether it shows.
    m_wndEmptyHint.Create(TranslateText(kEmptyHint), WS_CHILD | SS_LEFT, CRect(0, 0, 200, 40), this);
    FillList();
    SetWindowText(TranslateText("ExtReportCenter"));
    return 0;
}

// The list window goes before the base class handles the message. With m_pList null, a later size,
// focus or fill call returns early instead of using a deleted control.
void CRptListView::OnDestroy()
{
    if (m_pList)
    {
        m_pList->DestroyWindow();
        delete m_pList;
        m_pList = nullptr;
    }
    CView::OnDestroy();
}

void CRptListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Titled with its own name, the account and the user, as every view.
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(ViewDocumentTitle(TranslateText("ExtReportCenter")));
}

void CRptListView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayOut();
}

// In a client area of 300 by 200, an empty list gets the hint at (12, 6), 276 wide and 28 high,
// and itself starts at y = 40 with a height of 160. With items in it the list takes all 200. It
// returns early when a size message comes before the list exists or after it is gone.
void CRptListView::LayOut()
{
    if (!m_pList || !m_pList->GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    const bool bEmpty = m_pList->GetItemCount() == 0;
    const int nHint = bEmpty && m_wndEmptyHint.GetSafeHwnd() ? kEmptyHintHeight : 0;
    if (m_wndEmptyHint.GetSafeHwnd())
    {
        // The hint loses the inset on both sides, so a client area narrower than 24 pixels would
        // give a negative width; std::max holds it at 0.
        m_wndEmptyHint.MoveWindow(kEmptyHintInset, kEmptyHintInset / 2,
                                  std::max(0, rc.Width() - 2 * kEmptyHintInset),
                                  kEmptyHintHeight - kEmptyHintInset);
        m_wndEmptyHint.ShowWindow(bEmpty ? SW_SHOW : SW_HIDE);
    }
    m_pList->MoveWindow(0, nHint, rc.Width(), std::max(0, rc.Height() - nHint));
}

// Hands the focus on to the list, so that arrow keys and typing reach the icons and not the empty
// view behind them.
void CRptListView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->SetFocus();
}

// Rebuilds the list from nothing, so the selection is lost. If the query cannot be opened the list
// stays empty and LayOut shows the hint, just as for a table without rows.
void CRptListView::FillList()
{
    if (!m_pList) return;
    // Drawing is held back while items are removed and inserted, to avoid flicker; it must be
    // switched on again below, or the list would stop repainting.
    m_pList->SetRedraw(FALSE);
    m_pList->DeleteAllItems();
    CADORecordset rs;
    CString strSql;
    strSql.Format("SELECT * FROM %s ", kCustomTemplateTable);
    if (rs.Open(strSql))
    {
        int nRow = 0;
        while (!rs.IsEOF())
        {
            CString strTitle;
            // A Title that cannot be read ends the loop, and the rows read so far stay listed.
            if (!rs.GetFieldValue("Title", strTitle)) break;
            // The list has LVS_SORTDESCENDING, so the control picks the position by text and nRow
            // is only a request. It also counts rows with an empty Title, which get no icon, so it
            // must not be used as an item index.
            if (!strTitle.IsEmpty()) m_pList->InsertItem(nRow, strTitle, 0);
            ++nRow;
            rs.MoveNext();
        }
    }
    m_pList->SetRedraw(TRUE);
    m_pList->Invalidate();
    rs.Close();
    LayOut();
}

// The list allows several selected items; this gives the first one in list order, which the
// commands for a single template then work on. It gives -1 when nothing is selected or the list is
// gone.
int CRptListView::GetSelectedIndex() const
{
    return m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

CString CRptListView::GetSelectedText() const
{
    const int nItem = GetSelectedIndex();
    return nItem < 0 ? CString() : m_pList->GetItemText(nItem, 0);
}

std::vector<CString> CRptListView::GetSelectedTexts() const
{
    std::vector<CString> texts;
    if (!m_pList) return texts;
    // Each search starts after the item found last and ends when GetNextItem returns -1.
    for (int nItem = m_pList->GetNextItem(-1, LVNI_SELECTED); nItem >= 0;
         nItem = m_pList->GetNextItem(nItem, LVNI_SELECTED))
        texts.push_back(m_pList->GetItemText(nItem, 0));
    return texts;
}

// Comparing single bytes is enough, since no byte of a multi-byte UTF-8 character has the value of
// a digit. Digits further on are kept: "Sales 01" stays as it is, while "2024" becomes just "X".
CString CRptListView::GetReportTitle()
{
    const CString strText = GetSelectedText();
    int nDigits = 0;
    while (nDigits < strText.GetLength() && strText[nDigits] >= '0' && strText[nDigits] <= '9')
        ++nDigits;
    if (nDigits == 0) return strText;
    return "X" + strText.Mid(nDigits);
}

// Does not check that the title can name a file; OnDeleteReport calls it only after
// IsReportFileName has agreed.
void CRptListView::GetReportFilePath(CString& strPath)
{
    if (GetSelectedIndex() < 0) return;
    strPath = GetTemplateFolder() + GetSelectedText() + ".rpt";
}

void CRptListView::CloseView()
{
    // Posted, not sent, so the handler that asked for the close has returned before the frame acts
    // on this view.
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_CLOSEVIEW, 3, 0);
}

void CRptListView::OnNewReport()
{
    // The designer is waited for, so that the template it saves is stored
    // in the account and shown here (an icon lists a row, not a file).
    // A new template gets a name of its own (新报表, 新报表1, ...): one made
    // before is never replaced.
    const CString strFolder = GetTemplateFolder();
    // The list is filled again only for the result Stored; any other result leaves the icons and
    // the selection alone.
    if (MakeNewTemplate(FreeNewTemplatePath(strFolder, TranslateText(RPTLIST_NEW_TEMPLATE)),
                        strFolder, GetCurrentDesignerAccount()) == TemplateEditResult::Stored)
        FillList();
}

// Works on the .rpt file in the template folder as it stands: unlike OnEditReport, it starts no
// round trip with the stored row.
void CRptListView::OnModifyReport()
{
    if (GetSelectedIndex() < 0) return;
    const CString strText = GetSelectedText();
    if (!IsReportFileName(strText))
    {
        RefuseReportFileName(strText);
        return;
    }
    const CString strFolder = GetTemplateFolder();
    CDesignerLauncher::Start(strFolder + strText + ".rpt", strFolder, GetCurrentDesignerAccount());
}

void CRptListView::OnEditReport()
{
    if (GetSelectedIndex() < 0) return;
    // Writing the file, the designer's start, the wait and the store back
    // are the round trip's; it refuses a title that cannot name a file.
    EditStoredTemplate(GetSelectedText(), TRUE);
}

// Removes both the file and the row. The question shows the full path, or the bare title if that
// cannot name a file, and No is the default button. A title that cannot name a file skips the file
// step, but its row is still deleted.
void CRptListView::OnDeleteReport()
{
    if (GetSelectedIndex() < 0) return;
    const CString strText = GetSelectedText();
    const BOOL bFileName = IsReportFileName(strText);
    CString strPath = strText;
    if (bFileName) GetReportFilePath(strPath);
    CString strQuestion;
    strQuestion.Format(TranslateText("Are you sure to delete the report file(%s)?").GetString(),
                       strPath.GetString());
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    if (bFileName)
    {
        std::error_code ec;
        // The overload with an error code does not throw, and a missing file is no error to it.
        // The row is deleted whatever the outcome here.
        std::filesystem::remove(strPath.GetString(), ec);
    }
    else
        RefuseReportFileName(strText);
    CString strSql;
    // The format has no quotation marks of its own because SqlQuote supplies them. Rows are
    // matched by Title alone, so duplicates of a title go together.
    strSql.Format("DELETE FROM %s WHERE Title=%s ", kCustomTemplateTable,
                  SqlQuote(strText).GetString());
    if (ExecuteSQL(strSql)) FillList();
}

void CRptListView::OnRefresh()
{
    FillList();
}

// The fourth argument, 1, makes LoadReport read the user's own templates. The command is sent, not
// posted: printing has ended and closed the print view by the time SendMessage returns, so pView
// must not be used after it. A preview that has started keeps the view open until the preview
// ends. A double click on empty space can arrive here with the title "".
void CRptListView::PrintOrPreview(BOOL bPreview)
{
    CRptPrintView* pView = OpenReportPrintView();
    if (!pView) return;
    if (pView->LoadReport(GetReportTitle(), "", "", 1, "", ""))
        pView->SendMessage(WM_COMMAND, bPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT);
    else
        CloseReportPrintView();
}

void CRptListView::OnFilePrint()
{
    PrintOrPreview(FALSE);
}

void CRptListView::OnFilePrintPreview()
{
    PrintOrPreview(TRUE);
}

void CRptListView::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    PrintOrPreview(TRUE);
    if (pResult) *pResult = 0;
}

void CRptListView::OnCloseCommand()
{
    CloseView();
}

// The items carry the ids of the message map, so a choice comes back to this view as
// OnBackupTemplates or OnImportExtTemplates.
void CRptListView::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_BACKUP_CUSTOM_REPORT_TEMPLATE,
                    TranslateText("Backup Custom Report Template"));
    menu.AppendMenu(MF_STRING, ID_IMPORT_EXT_REPORT_TEMPLATE,
                    TranslateText("Import ExtReport Template"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.TrackPopupMenu(0, point.x, point.y, this);
    menu.DestroyMenu();
}

void CRptListView::OnBackupTemplates()
{
    // The titles are copied before the folder dialog opens, so the backup covers what was selected
    // when the command was given.
    const std::vector<CString> texts = GetSelectedTexts();
    if (texts.empty()) return;
    CXFolderDialog dlg("", 0, nullptr);
    if (dlg.DoModal() != IDOK) return;
    const CString strFolder = WithTrailingSlash(dlg.GetPath());
    for (const CString& strText : texts)
        BackupReportTemplate(strText, 1, strFolder);
}

void CRptListView::OnImportExtTemplates()
{
    CFileDialog dlg(TRUE, "rpt", nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                    "Report files(*.rpt)|*.rpt|All files(*.*)|*.*||", this);
    // The dialog is only set up here. ImportPickedTemplates receives it together with the import
    // function and the message whose %d takes a number, and the list is filled again only when it
    // reports success.
    if (ImportPickedTemplates(dlg, ImportExtReportTemplates,
                              "SUCCESS to import %d ext report template!"))
        FillList();
}

// New and Import work without a selected icon, so the right alone decides.
void CRptListView::OnUpdateRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read) != 0);
}

// Modify, Edit, Delete and Backup act on selected icons, so they need the right and a selection.
void CRptListView::OnUpdateRightAndSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read) != 0 &&
                   GetSelectedIndex() >= 0);
}

// Printing and previewing depend on a selection only, not on the right.
void CRptListView::OnUpdateSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetSelectedIndex() >= 0);
}

void CRptListView::OnUpdateEnable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
