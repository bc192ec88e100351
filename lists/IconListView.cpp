// The large-icon list of a table's titles.
#include "lists/IconListView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiObject.h"
#include "ui/frames/MultiViewFrame.h"

IMPLEMENT_DYNAMIC(CIconListView, CView)

BEGIN_MESSAGE_MAP(CIconListView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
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
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    // Black is the picture's transparent colour, which only a masked list
    // honours.
    if (!m_imageList.Create(32, 32, ILC_COLORDDB | ILC_MASK, 0, 1)) return -1;
    CBitmap bitmap;
    if (bitmap.LoadBitmap(m_nBitmap)) m_imageList.Add(&bitmap, RGB(0, 0, 0));
    if (!m_pList)
    {
        m_pList = new CListCtrl;
        if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ICON |
                                 LVS_AUTOARRANGE | LVS_SORTDESCENDING | LVS_SHOWSELALWAYS,
                             CRect(0, 0, 200, 200), this, IDC_ICONLIST_LIST))
        {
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
        m_pList->DestroyWindow();
        delete m_pList;
        m_pList = nullptr;
    }
    CView::OnDestroy();
}

void CIconListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CDocument* pDoc = GetDocument())
    {
        CDBWinApp* pApp = GetDBApp();
        CString strTitle;
        strTitle.Format("%s - %s - %s", TranslateText("Main Page").GetString(),
                        pApp ? pApp->GetDBName().GetString() : "",
                        pApp ? pApp->GetUserName().GetString() : "");
        pDoc->SetTitle(strTitle);
    }
}

void CIconListView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->MoveWindow(0, 0, cx, cy);
}

void CIconListView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->SetFocus();
}

void CIconListView::FillList()
{
    if (!m_pList) return;
    m_pList->SetRedraw(FALSE);
    m_pList->DeleteAllItems();
    CADORecordset rs;
    if (rs.Open(GetFillSql()))
    {
        int nRow = 0;
        while (!rs.IsEOF())
        {
            CString strTitle;
            if (!rs.GetFieldValue("Title", strTitle)) break;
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
    for (int nItem = m_pList->GetNextItem(-1, LVNI_SELECTED); nItem >= 0;
         nItem = m_pList->GetNextItem(nItem, LVNI_SELECTED))
        texts.push_back(m_pList->GetItemText(nItem, 0));
    return texts;
}

void CIconListView::CloseView()
{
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
    pCmdUI->Enable(HasAllowment(1, 0) != 0);
}

void CIconListView::OnUpdateSetupRightAndSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(1, 0) != 0 && GetSelectedIndex() >= 0);
}
