// CDLTreeListWnd: creation and layout of the tree, grid and buttons, the
// picks passed to the combo, new and edited records, and the type filter.
#include "grid/DLTreeListWnd.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/db/OpenSet.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLLookupCombo.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "resources/ui/UiResource.h"

#include <algorithm>

// Hosts a combo's drop-down: builds the child windows when it is created, turns their
// notifications and button commands into picks, and opens records for editing. Two separate combo
// pointers are used: picks go to m_pOwnerWnd through OwnerCombo, while new and edited records hide
// the drop-down through m_pLookupCombo. The grid's rows are narrowed by two independent strings,
// ListCondition from the tree and TypeCondition from the type codes, and each takes effect at the
// next Requery. The tree, type field and kind arrays must be filled before the window is created,
// because OnCreate builds the tree's window and the kind buttons only once.
IMPLEMENT_DYNCREATE(CDLTreeListWnd, CRegisterWnd)

namespace
{
// The framework's Print and Print Preview commands, taken and ignored.
constexpr UINT kPrintCommand = 57607;
constexpr UINT kPrintPreviewCommand = 57609;
} // namespace

// A command mapped to OnNothing counts as handled, so it is not routed on to another window. An
// empty update handler likewise counts as a handler, and the framework then leaves the item's
// state alone instead of disabling it. Each kind range holds 65 ids (41036 to 41100 and 41101 to
// 41165), so at most 65 kinds fit.
BEGIN_MESSAGE_MAP(CDLTreeListWnd, CRegisterWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_COMMAND(ID_TREELIST_ADD, OnNew)
ON_COMMAND(ID_TREELIST_EDIT, OnEdit)
ON_COMMAND(ID_TREELIST_SEL, OnSel)
ON_COMMAND(ID_TREELIST_SHOWALL, OnShowAll)
ON_COMMAND_RANGE(ID_TREELIST_KIND_FIRST, ID_TREELIST_KIND_LAST, OnKind)
ON_COMMAND_RANGE(ID_TREELIST_NEWLEVEL_FIRST, ID_TREELIST_NEWLEVEL_LAST, OnNewKind)
ON_COMMAND(ID_TREELIST_FILTER, OnFilter)
ON_COMMAND(ID_TREELIST_REFRESH, OnRefresh)
ON_COMMAND(ID_TREELIST_DELETE, OnNothing)
ON_COMMAND(ID_TREELIST_FIND, OnNothing)
ON_COMMAND(ID_TREELIST_UNFILTER, OnNothing)
ON_COMMAND(kPrintCommand, OnNothing)
ON_COMMAND(kPrintPreviewCommand, OnNothing)
ON_UPDATE_COMMAND_UI(ID_TREELIST_ADD, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(ID_TREELIST_DELETE, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(ID_TREELIST_EDIT, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(ID_TREELIST_FIND, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(ID_TREELIST_FILTER, OnUpdateNothing)
ON_UPDATE_COMMAND_UI(ID_TREELIST_UNFILTER, OnUpdateNothing)
ON_MESSAGE(WM_TREELIST_KILLFOCUS, OnPassKillFocus)
END_MESSAGE_MAP()

CDLTreeListWnd::CDLTreeListWnd(int bCreateGrid) : m_bCreateGrid(bCreateGrid)
{
    // With 0 the pointer stays null for good, and the handlers that need a list return early on
    // it.
    if (bCreateGrid) m_pGrid = std::make_unique<CDLDBGrid>();
}

CDLTreeListWnd::~CDLTreeListWnd()
{
    // The window has to go while this class's members and message map still exist, since OnDestroy
    // uses both.
    if (m_hWnd) DestroyWindow();
}

void CDLTreeListWnd::SetTree(CDLDBTreeCtrl* pTree)
{
    // A tree set earlier is deleted here. One set after the window exists gets no window from this
    // class.
    m_pTree.reset(pTree);
}

CDLLookupCombo* CDLTreeListWnd::OwnerCombo() const
{
    // Gives null for a missing owner as well as for an owner of another class, so callers need one
    // test only.
    return dynamic_cast<CDLLookupCombo*>(m_pOwnerWnd);
}

bool CDLTreeListWnd::MayUse(int nAllowmentNo, int nBit) const
{
    return nAllowmentNo < 0 || HasAllowment(nAllowmentNo, nBit) != 0;
}

// ------------------------------------------------------------- creation

int CDLTreeListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the creation of the whole window fail. The tree comes first because a
    // tree-only drop-down ends successfully right after it, without a grid or buttons.
    if (CRegisterWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (m_pTree && !m_pTree->CreateLevelTree(this, IDC_TREELIST_TREE, m_ImageList)) return -1;
    if (!m_pGrid) return 0;

    CRect rc;
    GetClientRect(&rc);
    if (!m_pGrid->Create(rc, this, IDC_TREELIST_GRID, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return -1;
    if (m_bRequeryOnCreate) m_pGrid->Requery();

    struct ButtonDef
    {
        CString text;
        UINT id;
        int left;
        int width;
        BOOL enabled;
    };
    // The four fixed buttons always come first. Their left edges end at 204, where the kind
    // buttons start.
    std::vector<ButtonDef> defs = {
        {TranslateText("Sel"), ID_TREELIST_SEL, 0, m_nButtonWidth, TRUE},
        {TranslateText("Add"), ID_TREELIST_ADD, 50, m_nButtonWidth, m_bAddEditEnabled},
        {TranslateText("Edit"), ID_TREELIST_EDIT, 100, m_nButtonWidth, m_bAddEditEnabled},
        {TranslateText("ShowAll"), ID_TREELIST_SHOWALL, 154, m_nButtonWidth, TRUE}};
    // Example: a caption of 4 GBK bytes is 26 + 6 * 4 = 50 pixels wide, so the first kind button
    // covers 204 to 254 and the next starts at 254. The id's offset from ID_TREELIST_KIND_FIRST is
    // the index OnKind uses in m_KindValues, so captions and values must stay in the same order.
    int x = 204;
    for (INT_PTR i = 0; i < m_KindCaptions.GetSize(); ++i)
    {
        // Wide enough for the caption in GBK, 6 pixels a byte.
        const int nWidth = 26 + 6 * GbkByteLength(m_KindCaptions[i]);
        defs.push_back(
            {m_KindCaptions[i], ID_TREELIST_KIND_FIRST + static_cast<UINT>(i), x, nWidth, TRUE});
        x += nWidth;
    }
    // Only the fixed captions decide the font size; the kind captions are not measured.
    std::vector<CString> fixedTexts;
    for (size_t i = 0; i < 4; ++i)
        fixedTexts.push_back(defs[i].text);
    CFont* pButtonFont = MakeButtonFont(fixedTexts);
    for (const ButtonDef& def : defs)
    {
        auto pButton = std::make_unique<CButton>();
        // A button that cannot be created is left out and the rest still appear, so an index in
        // m_Buttons is not a reliable key to a command.
        if (!pButton->Create(def.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             CRect(def.left, 0, def.left + def.width, m_nButtonHeight), this,
                             def.id))
            continue;
        // A control keeps only the font's handle, so the font must outlive the buttons. It is
        // either the grid's font or m_buttonFont, which is a member for that reason.
        if (pButtonFont) pButton->SetFont(pButtonFont, FALSE);
        pButton->EnableWindow(def.enabled);
        m_Buttons.push_back(std::move(pButton));
    }
    LayoutButtons();
    return 0;
}

CFont* CDLTreeListWnd::MakeButtonFont(const std::vector<CString>& texts)
{
    CFont* pListFont = m_pGrid ? m_pGrid->GetNormalFont() : nullptr;
    LOGFONT lf{};
    // Without a readable list font there is nothing to shrink, so the list's font is returned as
    // it is, possibly null; OnCreate then leaves the buttons' default font.
    if (!pListFont || !pListFont->GetSafeHandle() || !pListFont->GetLogFont(&lf)) return pListFont;
    // The list's font, one pixel smaller at a time until the widest caption
    // fits inside a button's frame and padding; 9 pixels stay legible.
    const int nInner = m_nButtonWidth - 2 * (GetThemeMetric(FAB_METRIC_PADDING) +
                                             GetThemeMetric(FAB_METRIC_BORDERWIDTH));
    // A LOGFONT height may be negative (character height) or positive (cell height). The sign lets
    // one loop shrink both towards zero: -12 becomes -12 - (-1) = -11, and 12 becomes 11.
    const int nSign = lf.lfHeight < 0 ? -1 : 1;
    CClientDC dc(this);
    for (;;)
    {
        // The font of the previous round is released before the next one is created in the same
        // object.
        m_buttonFont.DeleteObject();
        if (!m_buttonFont.CreateFontIndirect(&lf)) return pListFont;
        CFont* pOld = dc.SelectObject(&m_buttonFont);
        int nWidest = 0;
        for (const CString& str : texts)
            nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(str).cx));
        // The font must leave the device context before it is deleted in the next round or handed
        // to the caller.
        dc.SelectObject(pOld);
        // The loop always ends: each round takes one pixel off, and at 9 the font is accepted even
        // if a caption is still too wide. A list font already at 9 or less is tried once and kept.
        if (nWidest <= nInner || nSign * lf.lfHeight <= 9) return &m_buttonFont;
        lf.lfHeight -= nSign;
    }
}

void CDLTreeListWnd::OnDestroy()
{
    // Child windows are destroyed before their objects are released, and all of this happens
    // before the base class finishes. Afterwards GetListGrid and GetTree return null, so pointers
    // taken from them earlier must not be kept.
    if (m_pTree && m_pTree->m_hWnd) m_pTree->DestroyWindow();
    m_pTree.reset();
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
    m_pGrid.reset();
    for (auto& pButton : m_Buttons)
        if (pButton->m_hWnd) pButton->DestroyWindow();
    m_Buttons.clear();
    CRegisterWnd::OnDestroy();
}

// --------------------------------------------------------------- layout

void CDLTreeListWnd::OnSize(UINT nType, int cx, int cy)
{
    CRegisterWnd::OnSize(nType, cx, cy);
    // A minimized window reports a size of zero; the children then keep their last layout.
    if (cx <= 0 || cy <= 0) return;
    int nTreeWidth = 0;
    if (m_pTree && m_pTree->m_hWnd)
    {
        // Example: a 500 by 300 window with tree and grid gives the tree 150 pixels and the grid
        // 350 by 274 at (150, 26). At a width of 120 the grid's width is held at 0 instead of
        // going negative.
        nTreeWidth = m_pGrid ? 150 : cx;
        m_pTree->MoveWindow(0, 0, nTreeWidth, cy);
    }
    if (m_pGrid && m_pGrid->m_hWnd)
    {
        m_pGrid->MoveWindow(nTreeWidth, m_nButtonHeight, cx - nTreeWidth > 0 ? cx - nTreeWidth : 0,
                            cy - m_nButtonHeight > 0 ? cy - m_nButtonHeight : 0);
        m_pGrid->FillPage();
    }
    // Must follow the grid's move, because the button row takes its left edge from the grid's
    // actual position.
    LayoutButtons();
}

void CDLTreeListWnd::LayoutButtons()
{
    // Without a tree the buttons keep the rectangles from OnCreate, including the wider ones for
    // long kind captions. With a tree every button gets the same m_nButtonWidth.
    if (!m_pTree) return;
    int nLeft = 0;
    if (m_pGrid && m_pGrid->m_hWnd)
    {
        CRect rc;
        m_pGrid->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while MoveWindow on a child expects the
        // parent's client coordinates.
        ScreenToClient(&rc);
        nLeft = rc.left;
    }
    for (const auto& pButton : m_Buttons)
    {
        pButton->MoveWindow(nLeft, 0, m_nButtonWidth, m_nButtonHeight);
        nLeft += m_nButtonWidth;
    }
}

// ---------------------------------------------------------------- picks

BOOL CDLTreeListWnd::PreTranslateMessage(MSG* pMsg)
{
    // The key is taken before it reaches whichever child has the focus, and it is swallowed even
    // when there is no combo to receive it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
    {
        // Enter is the combo's: it commits the pick there.
        if (CDLLookupCombo* pCombo = OwnerCombo(); pCombo && pCombo->m_hWnd)
            pCombo->PostMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CRegisterWnd::PreTranslateMessage(pMsg);
}

BOOL CDLTreeListWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr) return CRegisterWnd::OnNotify(wParam, lParam, pResult);
    const bool bCtrl = ::GetKeyState(VK_LCONTROL) < 0 || ::GetKeyState(VK_RCONTROL) < 0;
    const UINT nId = static_cast<UINT>(pHdr->idFrom);
    const bool bList = nId == IDC_TREELIST_GRID;
    const bool bTree = nId == IDC_TREELIST_TREE;
    if ((bList || bTree) && pHdr->code == static_cast<UINT>(NM_DBLCLK))
    {
        // With Ctrl held the double click is still consumed but picks nothing.
        if (!bCtrl)
            if (CDLLookupCombo* pCombo = OwnerCombo())
            {
                if (bList)
                    pCombo->OnListSelect();
                else
                    pCombo->OnTreeSelect();
            }
        if (pResult) *pResult = 0;
        return TRUE;
    }
    if ((bList || bTree) && pHdr->code == static_cast<UINT>(NM_CLICK))
    {
        // On a form's field a click on a row of the list (the grid sends it
        // for a plain click on a cell, after making that row current) takes
        // the row, as a drop-down list does; it is posted so that the grid
        // ends its own handling of the click first. A grid's cell editor
        // keeps the double click, and a click in the tree only narrows the
        // list.
        if (bList && !bCtrl)
            if (CDLLookupCombo* pCombo = OwnerCombo();
                pCombo && pCombo->m_hWnd && !dynamic_cast<CDLGrid*>(pCombo->GetParent()))
                pCombo->PostMessage(WM_LOOKUP_LISTSELECT, 0, 0);
        if (pResult) *pResult = 0;
        return TRUE;
    }
    if (bTree && pHdr->code == TREELIST_SELCHANGED)
    {
        const auto* pNm = reinterpret_cast<const NMTREEVIEW*>(lParam);
        if (m_pGrid && m_pTree)
        {
            // The condition must be set before Requery, which reads the rows anew with it. A
            // tree-only drop-down just consumes the notification.
            m_pGrid->ListCondition = m_pTree->GetListCondition(pNm->itemNew.hItem);
            m_pGrid->Requery();
        }
        return TRUE;
    }
    if (bList && pHdr->code == GN_ROWSLOADED)
    {
        // During a whole-word Find the flag is up and the combo is not told, which breaks the
        // circle of refill, combo search and refill.
        if (!m_bInFind)
            if (CDLLookupCombo* pCombo = OwnerCombo(); pCombo && pCombo->m_hWnd)
                pCombo->SendMessage(WM_LOOKUP_LISTREFILLED, 0, 0);
        return TRUE;
    }
    return CRegisterWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CDLTreeListWnd::OnPassKillFocus(WPARAM wParam, LPARAM)
{
    if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) m_pOwnerWnd->SendMessage(WM_KILLFOCUS, wParam, 0);
    return 0;
}

void CDLTreeListWnd::OnSel()
{
    // The drop-down disappears first, even when there turns out to be nothing to pick.
    ShowWindow(SW_HIDE);
    CDLLookupCombo* pCombo = OwnerCombo();
    if (!m_pGrid || !pCombo) return;
    // With selected rows, a parent that is no database grid gets no rows appended, but the combo
    // still notifies and takes the focus back. With none selected the pick goes the same way as a
    // double click on the list.
    if (m_pGrid->GetSelectedCount() > 0)
    {
        // The combo edits a cell of a detail grid: the grid takes every
        // selected row at once.
        if (auto* pParentGrid = dynamic_cast<CDLDBGrid*>(pCombo->GetParent()))
            pParentGrid->AppendSelectedRowsFrom(pCombo);
        pCombo->NotifyParentChanged();
        if (CWnd* pEdit = pCombo->GetEditPart()) pEdit->SetFocus();
    }
    else
        pCombo->OnListSelect();
}

// ------------------------------------------------------------ new, edit

void CDLTreeListWnd::OnNew()
{
    if (!m_pGrid) return;
    // With kinds the user first chooses one from a popup at the cursor. The chosen item comes back
    // to this window as a command and continues in OnNewKind.
    if (m_KindValues.GetSize() > 0)
    {
        CMenu menu;
        if (!menu.CreatePopupMenu()) return;
        for (INT_PTR i = 0; i < m_KindValues.GetSize(); ++i)
        {
            // The rights array may be shorter than the kinds: a missing entry counts as -1, which
            // MayUse accepts, so the item stays enabled.
            const int nRights = static_cast<size_t>(i) < m_KindAllowmentNos.size()
                                    ? m_KindAllowmentNos[static_cast<size_t>(i)]
                                    : -1;
            const CString strCaption = i < m_KindCaptions.GetSize() ? m_KindCaptions[i] : CString();
            menu.AppendMenu(MF_STRING | (MayUse(nRights, 3) ? 0U : MF_GRAYED),
                            ID_TREELIST_NEWLEVEL_FIRST + static_cast<UINT>(i),
                            TranslateText("Add") + strCaption);
        }
        POINT pt{};
        ::GetCursorPos(&pt);
        menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, this);
        return;
    }
    if (!MayUse(m_nAllowmentNo, 3))
    {
        AfxMessageBox(TranslateText("You have no allowment to add!"), MB_OK);
        return;
    }
    if (m_pGrid->EditorClass && m_pLookupCombo) m_pLookupCombo->HideDropDown();
    m_pGrid->OnNewRecord();
}

void CDLTreeListWnd::OnNewKind(UINT nID)
{
    const size_t i = nID - ID_TREELIST_NEWLEVEL_FIRST;
    // The bound is the number of editors, so a kind without its own editor does nothing. Rights
    // are not tested again here; OnNew greys the kinds the user may not add.
    if (!m_pGrid || i >= m_KindEditors.size()) return;
    if (m_pLookupCombo) m_pLookupCombo->HideDropDown();
    // The grid reads EditorClass when it opens the record, so it is set first. It stays set
    // afterwards.
    m_pGrid->EditorClass = m_KindEditors[i];
    m_pGrid->OnNewRecord();
}

void CDLTreeListWnd::OnEdit()
{
    // The record is identified by the first key field of the current row. If that gives no text,
    // the combo's own code is used, and only when both are empty is the user asked to select a
    // row.
    CString strCode;
    CString strKeyField;
    if (m_pGrid)
    {
        const int nRow = m_pGrid->GetCurRow();
        if (nRow < 0 || nRow >= m_pGrid->GetRowCount())
        {
            AfxMessageBox(TranslateText("You must select a row!"), MB_OK);
            return;
        }
        if (m_pGrid->KeyFieldList.GetSize() > 0)
        {
            const int nCol = m_pGrid->GetFieldIndex(m_pGrid->KeyFieldList[0]);
            if (nCol >= 0) strKeyField = m_pGrid->GetFieldName(nCol);
            strCode = m_pGrid->GetCellTextByName(nRow, strKeyField);
        }
    }
    if (strCode.IsEmpty() && m_pLookupCombo) strCode = m_pLookupCombo->GetCode();
    if (strCode.IsEmpty())
    {
        AfxMessageBox(TranslateText("You must select a row!"), MB_OK);
        return;
    }
    if (!m_pGrid) return;
    // Without kinds there is no other editor to choose: the grid's own
    // editor view edits the record.
    if (m_sTypeField.IsEmpty() || m_KindValues.GetSize() == 0)
    {
        if (!MayUse(m_nAllowmentNo, 1))
        {
            AfxMessageBox(TranslateText("You have no allowment to edit!"), MB_OK);
            return;
        }
        if (m_pGrid->EditorClass && m_pLookupCombo) m_pLookupCombo->HideDropDown();
        m_pGrid->EditRecord(strCode);
        return;
    }
    RecordsetPtr pSet;
    // Table and key names go into the SQL text unquoted, so the query runs only if both are plain
    // names; the code itself is quoted as a value.
    if (SqlIsPlainName(m_pGrid->TableName) && SqlIsPlainName(strKeyField))
    {
        CString strSQL;
        strSQL.Format("SELECT %s FROM %s WHERE %s=%s", m_sTypeField.GetString(),
                      m_pGrid->TableName.GetString(), strKeyField.GetString(),
                      SqlQuote(strCode).GetString());
        pSet = OpenSet(strSQL);
    }
    if (!pSet || pSet->IsEOF())
    {
        // When no type can be read, the grid's own edit command takes over and EditorClass stays
        // as it is.
        if (pSet) CloseSet(pSet);
        m_pGrid->OnEditRecord();
        return;
    }
    // The column comes back under the field's own name, without its table.
    const int nDot = m_sTypeField.ReverseFind('.');
    const CString strType =
        GetFieldString(pSet, nDot >= 0 ? m_sTypeField.Mid(nDot + 1) : m_sTypeField, FALSE);
    CloseSet(pSet);
    // A type value that matches no kind falls back to the first kind, whose rights and editor then
    // apply. If a value occurs twice, the first one wins.
    INT_PTR nKind = 0;
    for (INT_PTR i = 0; i < m_KindValues.GetSize(); ++i)
        if (m_KindValues[i] == strType)
        {
            nKind = i;
            break;
        }
    const int nRights = static_cast<size_t>(nKind) < m_KindAllowmentNos.size()
                            ? m_KindAllowmentNos[static_cast<size_t>(nKind)]
                            : -1;
    if (!MayUse(nRights, 1))
    {
        AfxMessageBox(TranslateText("You have no allowment to edit!"), MB_OK);
        return;
    }
    // A kind without an entry leaves the grid with the editor class it already has.
    if (static_cast<size_t>(nKind) < m_KindEditors.size())
        m_pGrid->EditorClass = m_KindEditors[static_cast<size_t>(nKind)];
    if (m_pLookupCombo) m_pLookupCombo->HideDropDown();
    m_pGrid->EditRecord(strCode);
}

// --------------------------------------------------------------- filter

void CDLTreeListWnd::OnShowAll()
{
    if (!m_pGrid) return;
    // Only the condition is emptied. m_TypeCodes keeps its codes, so a later AddTypeCode builds
    // them in again.
    m_pGrid->TypeCondition.Empty();
    m_pGrid->Requery();
}

void CDLTreeListWnd::OnKind(UINT nID)
{
    const INT_PTR i = nID - ID_TREELIST_KIND_FIRST;
    // Buttons are made from the captions, so a caption without a matching value leads here and is
    // ignored.
    if (!m_pGrid || i >= m_KindValues.GetSize()) return;
    // A kind button replaces all earlier codes, whereas AddTypeCode adds to them.
    m_TypeCodes.RemoveAll();
    m_TypeCodes.Add(m_KindValues[i]);
    BuildTypeCondition();
    m_pGrid->Requery();
}

void CDLTreeListWnd::OnFilter()
{
    if (m_pGrid) m_pGrid->OnFilter();
}

void CDLTreeListWnd::OnRefresh()
{
    if (m_pGrid) m_pGrid->Requery();
}

void CDLTreeListWnd::AddTypeCode(const CString& strCode, BOOL bRequery)
{
    // The code is stored even without a grid. Duplicates are not filtered out and only repeat a
    // term.
    m_TypeCodes.Add(strCode);
    if (!m_pGrid) return;
    BuildTypeCondition();
    if (bRequery) m_pGrid->Requery();
}

void CDLTreeListWnd::AddTypeCode(int nCode, BOOL bRequery)
{
    CString str;
    str.Format("%d", nCode);
    AddTypeCode(str, bRequery);
}

void CDLTreeListWnd::BuildTypeCondition()
{
    // The grid's table and SQL text must be set before the codes are built in; until then the old
    // condition stays, though the codes are kept.
    if (!m_pGrid || m_pGrid->TableName.IsEmpty() || m_pGrid->SQLText.IsEmpty()) return;
    CString strCondition;
    // Example: the field Kind with codes 1 and 2 gives one comparison for each, with the value
    // quoted. Without a field or codes the string stays empty, and assigning it lifts the
    // restriction.
    if (!m_sTypeField.IsEmpty())
        for (INT_PTR i = 0; i < m_TypeCodes.GetSize(); ++i)
        {
            CString strTerm;
            strTerm.Format(" %s=%s ", m_sTypeField.GetString(),
                           SqlQuote(m_TypeCodes[i]).GetString());
            strCondition = JoinOr(strCondition, strTerm, "");
        }
    m_pGrid->TypeCondition = strCondition;
}

// ----------------------------------------------------------------- find

void CDLTreeListWnd::Find(const CString& strText, int nOption, int nFirstCol, int nLastCol,
                          int nWholeWord, int nDown, int nMatchCase, int nReserved)
{
    if (!m_pGrid) return;
    CDLDBGrid& grid = *m_pGrid;
    // The settings reach the grid before the two kinds of search part, so they are stored even if
    // the whole-word branch returns early.
    grid.SetFindParams(strText, nOption, nFirstCol, nLastCol, nWholeWord, nDown, nMatchCase,
                       nReserved);
    if (nWholeWord)
    {
        // The record of the combo's code, asked for after every refill:
        // narrowing the list to it would hide the rows the tree, the type
        // buttons or a requery just brought in.
        if (strText.IsEmpty() || !grid.GetRecordset().IsOpen()) return;
        // The flag has to surround the whole LocateKey call, because the rows it loads are
        // reported to OnNotify while it is still running.
        m_bInFind = TRUE;
        grid.LocateKey(strText);
        m_bInFind = FALSE;
        return;
    }
    grid.StartFind();
}
