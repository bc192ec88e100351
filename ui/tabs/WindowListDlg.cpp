/*
 * Fills a list view with the child frames of an MDI client and carries out commands on the
 * selected ones. FillList keeps each child's window handle as item data, Selected reads the
 * handles back, and the command handlers turn them into MDI messages or direct window calls. The
 * handles date from the last FillList, so a handler that closes windows has to fill the list
 * again.
 */
#include "ui/tabs/WindowListDlg.h"

#include "resources/ui/UiResource.h"

#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameIds.h"
#include "platform/win/docview/MDIFrameWnd.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CWindowListDlg, CDialog)
ON_COMMAND(IDC_WINDOWLIST_ACTIVATE, OnActivate)
ON_COMMAND(IDC_WINDOWLIST_SAVE, OnSave)
ON_COMMAND(IDC_WINDOWLIST_CLOSE, OnCloseWindows)
ON_COMMAND(IDC_WINDOWLIST_MINIMIZE, OnMinimize)
ON_COMMAND(IDC_WINDOWLIST_CASCADE, OnCascade)
ON_COMMAND(IDC_WINDOWLIST_TILEHORZ, OnTileHorz)
ON_COMMAND(IDC_WINDOWLIST_TILEVERT, OnTileVert)
ON_NOTIFY(NM_DBLCLK, IDC_WINDOWLIST_LIST, OnDblClkList)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CWindowListDlg::CWindowListDlg(CWnd* pMDIClient, CWnd* pParent)
    : CDialog(IDD_WINDOWLIST, pParent), m_pMDIClient(pMDIClient)
{
}

CWindowListDlg::~CWindowListDlg()
{
    m_imageList.DeleteImageList();
}

BOOL CWindowListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_list has no window until this call, and the image list, the column and FillList below need
    // one.
    m_list.SubclassDlgItem(IDC_WINDOWLIST_LIST, this);
    m_imageList.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1);
    m_list.SetImageList(&m_imageList, LVSIL_SMALL);
    // One column as wide as the list: a caption a line.
    CRect rc;
    m_list.GetClientRect(&rc);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, rc.Width());
    FillList();
    UpdateButtons();
    return TRUE;
}

void CWindowListDlg::FillList()
{
    m_list.DeleteAllItems();
    // -1 removes all images, so the indexes that Add returns start from 0 again with the emptied
    // list.
    m_imageList.Remove(-1);
    if (!m_pMDIClient) return;
    const HWND hActive = reinterpret_cast<HWND>(m_pMDIClient->SendMessage(WM_MDIGETACTIVE));
    // The ids are tried upwards until one has no window: with children at the first three ids, the
    // fourth lookup gives NULL and ends the loop.
    for (UINT nID = AFX_IDM_FIRST_MDICHILD;; ++nID)
    {
        HWND hChild = ::GetDlgItem(m_pMDIClient->m_hWnd, static_cast<int>(nID));
        if (!hChild) break;
        if (!dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hChild))) continue;
        int nImage = -1;
        if (auto hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hChild, GCL_HICONSM)))
            nImage = m_imageList.Add(hIcon);
        CString caption;
        CWnd::FromHandle(hChild)->GetWindowText(caption);
        // The position follows the id, so a skipped child leaves a gap: with the second of three
        // skipped, the third asks for position 2 in a list of one item and is appended at 1. The
        // item data therefore goes to the index returned.
        const int nItem =
            m_list.InsertItem(static_cast<int>(nID - AFX_IDM_FIRST_MDICHILD), caption, nImage);
        if (nItem < 0) continue;
        m_list.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(hChild));
        if (hChild == hActive) m_list.SetItemState(nItem, LVIS_SELECTED, LVIS_SELECTED);
    }
}

std::vector<HWND> CWindowListDlg::Selected() const
{
    std::vector<HWND> out;
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = m_list.GetNextItem(i, LVNI_SELECTED))
        out.push_back(reinterpret_cast<HWND>(m_list.GetItemData(i)));
    return out;
}

void CWindowListDlg::UpdateButtons()
{
    // Without a list window the count is 0 and the buttons go off.
    const UINT n = m_list.GetSafeHwnd() ? m_list.GetSelectedCount() : 0;
    auto enable = [this](int nID, bool b)
    {
        if (CWnd* p = GetDlgItem(nID)) p->EnableWindow(b ? TRUE : FALSE);
    };
    enable(IDC_WINDOWLIST_ACTIVATE, n == 1);
    enable(IDC_WINDOWLIST_CLOSE, n >= 1);
    enable(IDC_WINDOWLIST_SAVE, n >= 1);
    enable(IDC_WINDOWLIST_MINIMIZE, n >= 1);
    enable(IDC_WINDOWLIST_CASCADE, n > 1);
    enable(IDC_WINDOWLIST_TILEHORZ, n > 1);
    enable(IDC_WINDOWLIST_TILEVERT, n > 1);
}

LRESULT CWindowListDlg::OnKickIdle(WPARAM, LPARAM)
{
    UpdateButtons();
    return 0;
}

void CWindowListDlg::OnActivate()
{
    const std::vector<HWND> selected = Selected();
    // The buttons follow the selection only in idle time, so the count is checked again here.
    if (selected.size() != 1) return;
    const HWND hChild = selected[0];
    if (::IsIconic(hChild))
        m_pMDIClient->SendMessage(WM_MDIRESTORE, reinterpret_cast<WPARAM>(hChild));
    else
        m_pMDIClient->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild));
    // Posted, so that OnDblClkList can still set its result before the dialog closes.
    PostMessage(WM_CLOSE);
}

void CWindowListDlg::OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // iItem is -1 for a double click beside the items. OnActivate needs exactly one selected item,
    // so the others are deselected first.
    if (pItem->iItem >= 0)
    {
        // The clicked item alone is the one activated.
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            m_list.SetItemState(i, i == pItem->iItem ? LVIS_SELECTED : 0, LVIS_SELECTED);
        OnActivate();
    }
    if (pResult) *pResult = 0;
}

void CWindowListDlg::OnSave()
{
    for (HWND hChild : Selected())
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hChild)))
            if (CDocument* pDoc = pFrame->GetActiveDocument()) pDoc->SaveModified();
}

void CWindowListDlg::OnCloseWindows()
{
    for (HWND hChild : Selected())
        ::SendMessage(hChild, WM_CLOSE, 0, 0);
    // WM_CLOSE was sent, not posted, so each child has already handled it; one that refused to
    // close is listed again.
    FillList();
}

void CWindowListDlg::OnMinimize()
{
    for (HWND hChild : Selected())
        ::ShowWindow(hChild, SW_MINIMIZE);
}

// Leaves just the selected children open, since cascading and tiling pass over minimised ones.
// With A and B selected, B and D minimised and C open, B is restored, C is minimised, and A and D
// stay as they are.
void CWindowListDlg::ArrangeFirst()
{
    const std::vector<HWND> selected = Selected();
    for (int i = 0; i < m_list.GetItemCount(); ++i)
    {
        const auto hChild = reinterpret_cast<HWND>(m_list.GetItemData(i));
        const bool bSelected =
            std::find(selected.begin(), selected.end(), hChild) != selected.end();
        if (bSelected && ::IsIconic(hChild))
            m_pMDIClient->SendMessage(WM_MDIRESTORE, reinterpret_cast<WPARAM>(hChild));
        else if (!bSelected && !::IsIconic(hChild))
            ::ShowWindow(hChild, SW_MINIMIZE);
    }
}

void CWindowListDlg::OnCascade()
{
    ArrangeFirst();
    m_pMDIClient->SendMessage(WM_MDICASCADE);
}

void CWindowListDlg::OnTileHorz()
{
    ArrangeFirst();
    m_pMDIClient->SendMessage(WM_MDITILE, MDITILE_HORIZONTAL);
}

void CWindowListDlg::OnTileVert()
{
    ArrangeFirst();
    m_pMDIClient->SendMessage(WM_MDITILE, MDITILE_VERTICAL);
}
