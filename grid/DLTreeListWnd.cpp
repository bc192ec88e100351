// CDLTreeListWnd: creation of the parts, the picks passed to the combo,
// the type-code filter and the find over the list's recordset.
#include "grid/DLTreeListWnd.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLLookupCombo.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/TreeCtrl.h"

BEGIN_MESSAGE_MAP(CDLTreeListWnd, CRegisterWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(ID_TREELIST_SEL, OnSel)
ON_COMMAND(ID_TREELIST_ADD, OnAdd)
ON_COMMAND(ID_TREELIST_EDIT, OnEdit)
ON_COMMAND(ID_TREELIST_SHOWALL, OnShowAll)
END_MESSAGE_MAP()

namespace
{
constexpr int kButtonHeight = 24;
constexpr int kButtonWidth = 72;
constexpr int kTreeWidth = 150;
} // namespace

CDLTreeListWnd::CDLTreeListWnd(int nStyle) : m_nStyle(nStyle)
{
    if (nStyle != 0) m_pListGrid = std::make_unique<CDLDBGrid>();
}

CDLTreeListWnd::~CDLTreeListWnd()
{
    if (m_hWnd) DestroyWindow();
}

void CDLTreeListWnd::SetTree(CDLDBTreeCtrl* pTree)
{
    m_pTree.reset(pTree);
}

int CDLTreeListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CRegisterWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (m_pTree && !m_pTree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES |
                                        TVS_SHOWSELALWAYS,
                                    CRect(0, 0, 10, 10), this, IDC_TREELIST_TREE))
        return -1;
    if (m_pListGrid)
    {
        if (!m_pListGrid->Create(CRect(0, 0, 10, 10), this, IDC_TREELIST_GRID, nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return -1;
    }
    const struct
    {
        const char* text;
        UINT id;
    } buttons[] = {{"Sel", ID_TREELIST_SEL},
                   {"Add", ID_TREELIST_ADD},
                   {"Edit", ID_TREELIST_EDIT},
                   {"ShowAll", ID_TREELIST_SHOWALL}};
    for (size_t i = 0; i < 4; ++i)
    {
        m_buttons[i] = std::make_unique<CButton>();
        m_buttons[i]->Create(TranslateText(buttons[i].text), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             CRect(0, 0, 10, 10), this, buttons[i].id);
        if (CFont* pFont = m_pListGrid ? m_pListGrid->GetNormalFont() : nullptr)
            m_buttons[i]->SetFont(pFont, FALSE);
    }
    m_buttons[1]->EnableWindow(m_bAddEdit);
    m_buttons[2]->EnableWindow(m_bAddEdit);
    CRect rc;
    GetClientRect(&rc);
    LayoutParts(rc.Width(), rc.Height());
    // The list fills the page it has once it is placed.
    if (m_pListGrid && m_bRequery) m_pListGrid->Requery();
    return 0;
}

void CDLTreeListWnd::LayoutParts(int cx, int cy)
{
    const int nBodyBottom = cy - kButtonHeight > 0 ? cy - kButtonHeight : 0;
    int nLeft = 0;
    if (m_pTree && m_pTree->m_hWnd)
    {
        const int nTreeRight = m_pListGrid ? (cx < 2 * kTreeWidth ? cx / 2 : kTreeWidth) : cx;
        m_pTree->MoveWindow(0, 0, nTreeRight, nBodyBottom);
        nLeft = nTreeRight;
    }
    if (m_pListGrid && m_pListGrid->m_hWnd)
        m_pListGrid->MoveWindow(nLeft, 0, cx - nLeft > 0 ? cx - nLeft : 0, nBodyBottom);
    for (int i = 0; i < 4; ++i)
        if (m_buttons[i] && m_buttons[i]->m_hWnd)
            m_buttons[i]->MoveWindow(2 + i * (kButtonWidth + 2), nBodyBottom + 1, kButtonWidth,
                                     kButtonHeight - 2);
}

void CDLTreeListWnd::OnSize(UINT nType, int cx, int cy)
{
    CRegisterWnd::OnSize(nType, cx, cy);
    LayoutParts(cx, cy);
}

BOOL CDLTreeListWnd::PreTranslateMessage(MSG* pMsg)
{
    // Enter anywhere in the drop-down commits the combo.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
    {
        if (m_pLookupCombo && m_pLookupCombo->m_hWnd)
            m_pLookupCombo->PostMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CRegisterWnd::PreTranslateMessage(pMsg);
}

BOOL CDLTreeListWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && m_pLookupCombo)
    {
        const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
        if (pHdr->idFrom == IDC_TREELIST_GRID && pHdr->code == static_cast<UINT>(NM_DBLCLK))
        {
            if (!bCtrl) m_pLookupCombo->OnListSelect();
            return TRUE;
        }
        if (pHdr->idFrom == IDC_TREELIST_TREE && pHdr->code == static_cast<UINT>(NM_DBLCLK))
        {
            if (!bCtrl) m_pLookupCombo->OnTreeSelect();
            return TRUE;
        }
        if (pHdr->idFrom == IDC_TREELIST_GRID && pHdr->code == GN_ROWSLOADED)
        {
            if (!m_bInFind && m_pLookupCombo->m_hWnd)
                m_pLookupCombo->SendMessage(WM_LOOKUP_LISTREFILLED);
            return TRUE;
        }
    }
    return CRegisterWnd::OnNotify(wParam, lParam, pResult);
}

void CDLTreeListWnd::OnSel()
{
    ShowWindow(SW_HIDE);
    if (!m_pLookupCombo) return;
    CWnd* pParent = m_pLookupCombo->GetParent();
    auto* pParentGrid = dynamic_cast<CDLDBGrid*>(pParent);
    if (m_pListGrid && m_pListGrid->GetSelectedCount() > 0 && pParentGrid)
    {
        pParentGrid->AppendSelectedRowsFrom(m_pLookupCombo);
        m_pLookupCombo->NotifyParentChanged();
        if (CWnd* pEdit = m_pLookupCombo->GetEditPart()) pEdit->SetFocus();
    }
    else
        m_pLookupCombo->OnListSelect();
}

void CDLTreeListWnd::OnAdd()
{
    OnNew();
}

void CDLTreeListWnd::OnEdit()
{
    if (m_pListGrid && m_pListGrid->m_hWnd) m_pListGrid->SendMessage(WM_COMMAND, ID_TREELIST_EDIT);
}

void CDLTreeListWnd::OnShowAll()
{
    Find("", 1, 0, 0, 0, 0, 0, 0);
}

void CDLTreeListWnd::OnNew()
{
    if (m_pListGrid && m_pListGrid->m_hWnd) m_pListGrid->SendMessage(WM_COMMAND, ID_TREELIST_ADD);
}

void CDLTreeListWnd::AddTypeCode(int nCode, BOOL bRequery)
{
    CString str;
    str.Format("%d", nCode);
    m_typeCodes.Add(str);
    if (!m_pListGrid || m_pListGrid->SQLText.IsEmpty() || m_pListGrid->TableName.IsEmpty()) return;
    CString strCondition;
    if (!m_strTypeCodeField.IsEmpty())
        for (INT_PTR i = 0; i < m_typeCodes.GetSize(); ++i)
        {
            CString strTerm;
            strTerm.Format(" %s=%s ", m_strTypeCodeField.GetString(),
                           SqlQuote(m_typeCodes[i]).GetString());
            strCondition = JoinOr(strCondition, strTerm, "");
        }
    m_pListGrid->TypeCondition = strCondition;
    if (bRequery) m_pListGrid->Requery();
}

void CDLTreeListWnd::Find(const CString& strText, int, int, int, int nLocate, int, int, int)
{
    if (!m_pListGrid) return;
    CDLDBGrid& grid = *m_pListGrid;
    grid.FindText = strText;
    if (!grid.GetRecordset().IsOpen()) return;
    m_bInFind = TRUE;
    if (nLocate)
    {
        if (!strText.IsEmpty()) grid.LocateKey(strText);
    }
    else
    {
        // Every visible column that holds text may contain the text; a
        // number may also equal a numeric column.
        CString strCriteria;
        if (!strText.IsEmpty())
        {
            const CString strLike = SqlQuote("*" + strText + "*");
            for (int c = 0; c < grid.GetFieldCount(); ++c)
            {
                const CDLGridField field = grid.GetFieldInfo(c);
                if (field.IsHidden || field.FieldName.IsEmpty()) continue;
                CString strTerm;
                if (IsNumericFieldType(field.FieldType))
                {
                    if (!IsNumeric(strText)) continue;
                    strTerm.Format("[%s] = %s", field.FieldName.GetString(), strText.GetString());
                }
                else if (field.FieldType == GridFieldString || field.FieldType == GridFieldNotes)
                    strTerm.Format("[%s] LIKE %s", field.FieldName.GetString(),
                                   strLike.GetString());
                else
                    continue;
                strCriteria += strCriteria.IsEmpty() ? strTerm : " OR " + strTerm;
            }
            const int nKeyCol = grid.GetKeyColumn();
            if (strCriteria.IsEmpty() && nKeyCol >= 0)
                strCriteria.Format("[%s] LIKE %s", grid.GetFieldName(nKeyCol).GetString(),
                                   strLike.GetString());
        }
        grid.GetRecordset().SetFilter(strCriteria);
        grid.UpdateRecordCount();
        grid.SetTopRow(0);
        grid.FillPage();
        if (grid.m_hWnd)
            if (CWnd* pParent = grid.GetParent()) pParent->SendMessage(WM_GRID_FOUND, 0, 0);
    }
    m_bInFind = FALSE;
}
