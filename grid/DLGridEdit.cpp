// CDLGrid: the editors of the current cell (loading, placing, committing)
// and the scroll bars.
//
// A column's editor is the grid's in-place edit for kind 0 and the column's
// own window for the other kinds, used only when it is of the class its
// kind names: a code/name combo (kind 1), a date picker (kind 2) or a
// lookup combo (kind 4).
#include "grid/DLGrid.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLLookupCombo.h"
#include "grid/GridInPlaceEdit.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/Text.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

// ---------------------------------------------------------------- editors

CPrintEdit* CDLGrid::GetInPlaceEdit() const
{
    return m_pEdit.get();
}

CWnd* CDLGrid::GetColumnEditor(int nCol) const
{
    if (nCol < 0 || nCol >= GetFieldCount()) return nullptr;
    const CDLGridField& field = m_fields[nCol];
    switch (field.EditType)
    {
    case GridEditInPlace:
        return m_pEdit && m_pEdit->m_hWnd ? m_pEdit.get() : nullptr;
    case GridEditDate:
    case GridEditCodeName:
    case GridEditLookup:
    {
        const CRuntimeClass* pClass = field.EditType == GridEditDate ? RUNTIME_CLASS(CDateTimeMC)
                                      : field.EditType == GridEditCodeName
                                          ? RUNTIME_CLASS(CComboBoxMC)
                                          : RUNTIME_CLASS(CDLLookupCombo);
        if (field.pEditWnd && field.pEditWnd->IsKindOf(pClass) && field.pEditWnd->m_hWnd &&
            ::IsWindow(field.pEditWnd->m_hWnd))
            return field.pEditWnd;
        return nullptr;
    }
    default:
        return nullptr;
    }
}

void CDLGrid::LoadLookupLink(int nCol)
{
    // The drop-down lists only what belongs to the current row's key.
    auto* pCombo = static_cast<CDLLookupCombo*>(GetColumnEditor(nCol));
    CDLDBGrid* pList = pCombo ? pCombo->GetListGrid() : nullptr;
    if (!pList || pList->GetLinkFieldCount() <= 0 || pList->ParentFieldList[0].IsEmpty()) return;
    pList->SetLinkValue(0, GetCellText(m_nCurRow, GetKeyColumn()));
    pList->Requery();
}

void CDLGrid::LoadComboEditor(int nCol, const CString& strText)
{
    if (m_fields[nCol].EditType == GridEditCodeName)
    {
        if (auto* pCombo = static_cast<CComboBoxMC*>(GetColumnEditor(nCol)))
        {
            pCombo->SetCode(strText);
            pCombo->SetModified(FALSE);
        }
    }
    else if (auto* pLookup = static_cast<CDLLookupCombo*>(GetColumnEditor(nCol)))
    {
        pLookup->SetCode(strText);
        pLookup->SetEditTextQuiet(strText);
        pLookup->SetModified(FALSE);
    }
}

void CDLGrid::HideInPlaceEdit()
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    const bool bWasVisible = m_pEdit->IsWindowVisible();
    m_pEdit->ShowWindow(SW_HIDE);
    if (!bWasVisible) return;
    CRect rc;
    m_pEdit->GetWindowRect(&rc);
    ScreenToClient(&rc);
    InvalidateInParents(rc);
}

void CDLGrid::RecreateInPlaceEdit(int nCol)
{
    if (!m_pEdit) return;
    if (m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    // The editor stands as the cell's text does.
    const UINT nAlign = GetColumnAlignment(nCol);
    const DWORD dwAlign = nAlign == DT_CENTER ? ES_CENTER : nAlign == DT_RIGHT ? ES_RIGHT : ES_LEFT;
    m_pEdit->Create(WS_CHILD | WS_TABSTOP | dwAlign, CRect(0, 0, 10, 10), this,
                    IDC_GRID_INPLACE_EDIT);
    m_pEdit->SetFont(&m_fontNormal, FALSE);
    m_pEdit->SetNumberInput(IsNumericFieldType(m_fields[nCol].FieldType));
}

void CDLGrid::BeginEdit()
{
    if (!IsCurCellValid() || !m_bEditable || !m_fields[m_nCurCol].IsEditable) return;
    const CDLGridField& field = m_fields[m_nCurCol];
    CString strText = GetCurCellText();
    switch (field.EditType)
    {
    case GridEditInPlace:
        HideInPlaceEdit();
        RecreateInPlaceEdit(m_nCurCol);
        if (IsNumericFieldType(field.FieldType)) RemoveCommas(strText);
        if (m_pEdit->m_hWnd)
        {
            m_pEdit->SetWindowText(strText);
            m_pEdit->SendMessage(EM_SETMODIFY, FALSE);
        }
        break;
    case GridEditDate:
        if (auto* pDate = static_cast<CDateTimeMC*>(GetColumnEditor(m_nCurCol)))
        {
            pDate->SetDateText(strText);
            pDate->SetModify(FALSE);
        }
        break;
    case GridEditLookup:
        LoadLookupLink(m_nCurCol);
        LoadComboEditor(m_nCurCol, strText);
        break;
    case GridEditCodeName:
        LoadComboEditor(m_nCurCol, strText);
        break;
    default:
        break;
    }
    ShowEditor(m_nCurRow, m_nCurCol, TRUE);
}

void CDLGrid::RefreshEditor()
{
    if (m_nCurCol < 0 || m_nCurCol >= GetFieldCount()) return;
    const CDLGridField& field = m_fields[m_nCurCol];
    switch (field.EditType)
    {
    case GridEditInPlace:
        if (m_pEdit && m_pEdit->m_hWnd && m_pEdit->IsWindowVisible())
        {
            HideInPlaceEdit();
            RecreateInPlaceEdit(m_nCurCol);
            if (m_pEdit->m_hWnd)
            {
                m_pEdit->SetWindowText(GetCurCellText());
                m_pEdit->SendMessage(EM_SETMODIFY, FALSE);
            }
        }
        break;
    case GridEditDate:
        if (auto* pDate = static_cast<CDateTimeMC*>(GetColumnEditor(m_nCurCol)))
            pDate->SetDateText(GetCurCellText());
        break;
    case GridEditLookup:
        LoadLookupLink(m_nCurCol);
        LoadComboEditor(m_nCurCol, GetCurCellText());
        break;
    case GridEditCodeName:
        LoadComboEditor(m_nCurCol, GetCurCellText());
        break;
    default:
        break;
    }
    ShowEditor(m_nCurRow, m_nCurCol, TRUE);
}

void CDLGrid::ShowEditor(int nRow, int nCol, BOOL bShow)
{
    // A grid made read-only while a cell was open still closes it.
    if (nRow < 0 || nCol < 0 || nCol >= GetFieldCount() || (!m_bEditable && bShow)) return;
    const int nLine = GetRowLine(nRow);
    const bool bVisible = bShow && GetScreenIndexOfField(nCol) >= 0 && nLine >= 0 &&
                          nLine < GetPageRowCount() && !m_fields[nCol].IsHidden;
    const int nCmdShow = bVisible ? SW_SHOW : SW_HIDE;
    const CRect rcCell = GetCellRect(nRow, nCol);

    if (!m_fields[nCol].IsEditable)
    {
        // A cell that cannot be edited shows its text read-only, so it can
        // still be selected and copied.
        if (!m_pEdit || !m_pEdit->m_hWnd) return;
        HideInPlaceEdit();
        m_pEdit->MoveWindow(rcCell.left + 2, rcCell.top + 3, rcCell.Width() - 4,
                            rcCell.Height() - 6);
        if (bVisible)
        {
            m_pEdit->SetWindowText(GetCellText(nRow, nCol));
            m_pEdit->SendMessage(EM_SETMODIFY, FALSE);
        }
        m_pEdit->ShowWindow(nCmdShow);
        m_pEdit->SendMessage(EM_SETREADONLY, TRUE);
        if (bVisible)
        {
            m_pEdit->SetFocus();
            m_pEdit->SendMessage(EM_SETSEL, 0, 0);
        }
        return;
    }

    CWnd* pEditor = GetColumnEditor(nCol);
    if (!pEditor) return;
    switch (m_fields[nCol].EditType)
    {
    case GridEditInPlace:
        HideInPlaceEdit();
        m_pEdit->SendMessage(EM_SETREADONLY, FALSE);
        m_pEdit->MoveWindow(rcCell.left + 1, rcCell.top + 3, rcCell.Width() - 2,
                            rcCell.Height() - 6);
        m_pEdit->ShowWindow(nCmdShow);
        if (bVisible)
        {
            m_pEdit->SetFocus();
            m_pEdit->SendMessage(EM_SETSEL, 0, -1);
            m_pEdit->MarkOpened();
        }
        break;
    case GridEditDate:
    {
        const CRect rcEditor(rcCell.left + 2, rcCell.top, rcCell.right - 2, rcCell.bottom);
        pEditor->MoveWindow(&rcEditor);
        pEditor->ShowWindow(nCmdShow);
        if (bVisible) pEditor->SetFocus();
        InvalidateInParents(rcEditor);
        break;
    }
    case GridEditCodeName:
    {
        // The window is as tall as its open list.
        const CRect rcEditor(rcCell.left + 2, rcCell.top, rcCell.right - 2, rcCell.bottom);
        pEditor->MoveWindow(&rcEditor);
        pEditor->SetWindowPos(nullptr, 0, 0, rcEditor.Width(), 500, SWP_NOMOVE | SWP_NOZORDER);
        pEditor->ShowWindow(nCmdShow);
        if (bVisible)
        {
            pEditor->SetFocus();
            pEditor->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        }
        CRect rcCovered;
        pEditor->GetWindowRect(&rcCovered);
        ScreenToClient(&rcCovered);
        InvalidateInParents(rcCovered);
        break;
    }
    case GridEditLookup:
    {
        const CRect rcEditor(rcCell.left + 2, rcCell.top + 3, rcCell.right - 2, rcCell.bottom - 3);
        pEditor->MoveWindow(&rcEditor);
        pEditor->ShowWindow(nCmdShow);
        CLookupComboEdit* pEdit = static_cast<CDLLookupCombo*>(pEditor)->GetEditPart();
        if (bVisible && pEdit && pEdit->m_hWnd)
        {
            pEdit->SetFocus();
            pEdit->SendMessage(EM_SETSEL, 0, -1);
            pEdit->SendMessage(EM_SCROLLCARET);
            pEdit->MarkOpened();
        }
        InvalidateInParents(rcEditor);
        break;
    }
    default:
        break;
    }
}

BOOL CDLGrid::IsEditorVisible(int nRow, int nCol) const
{
    if (nRow < 0 || nCol < 0 || nCol >= GetFieldCount() || !m_bEditable) return FALSE;
    const CWnd* pEditor = GetColumnEditor(nCol);
    return pEditor && pEditor->IsWindowVisible();
}

BOOL CDLGrid::CanDrawCellText(int nRow, int nCol)
{
    if (nRow != m_nCurRow || nCol != m_nCurCol) return TRUE;
    const CWnd* pEditor = GetColumnEditor(nCol);
    return !(pEditor && pEditor->IsWindowVisible());
}

BOOL CDLGrid::OnCellCommitted(int)
{
    return TRUE;
}

BOOL CDLGrid::IsNumberCellText(int nCol, const CString& strText) const
{
    if (m_fields[nCol].EditType != GridEditInPlace || !IsNumericFieldType(m_fields[nCol].FieldType))
        return TRUE;
    CString strTrimmed = strText;
    strTrimmed.Trim();
    double d = 0;
    // An emptied cell stands for 0.
    return strTrimmed.IsEmpty() || ReadNumberText(strTrimmed, d);
}

void CDLGrid::SetColumnsNotBelowZero(std::span<const char* const> names)
{
    m_notBelowZero.assign(names.begin(), names.end());
}

BOOL CDLGrid::IsColumnNotBelowZero(int nCol) const
{
    if (nCol < 0 || nCol >= GetFieldCount()) return FALSE;
    for (const CString& strName : m_notBelowZero)
        if (m_fields[nCol].FieldName.CompareNoCase(strName) == 0) return TRUE;
    return FALSE;
}

void CDLGrid::KeepEditorFocus(CWnd* pEditor)
{
    if (!pEditor || !pEditor->m_hWnd) return;
    // A lookup given the focus from its own edit part passes it on to its
    // list, which is hidden here: the keys typed next would go nowhere.
    const HWND hFocus = ::GetFocus();
    if (hFocus == pEditor->m_hWnd || ::IsChild(pEditor->m_hWnd, hFocus)) return;
    pEditor->SetFocus();
}

void CDLGrid::ClearEditor(int nCol)
{
    if (nCol < 0 || nCol >= GetFieldCount()) return;
    CWnd* pEditor = GetColumnEditor(nCol);
    if (!pEditor || !pEditor->m_hWnd) return;
    switch (m_fields[nCol].EditType)
    {
    case GridEditInPlace:
        pEditor->SetWindowText("");
        pEditor->SendMessage(EM_SETMODIFY, FALSE);
        break;
    case GridEditCodeName:
        static_cast<CComboBoxMC*>(pEditor)->SetCode("");
        static_cast<CComboBoxMC*>(pEditor)->SetModified(FALSE);
        break;
    case GridEditLookup:
    {
        auto* pLookup = static_cast<CDLLookupCombo*>(pEditor);
        pLookup->HideDropDown();
        pLookup->SetCode("");
        pLookup->SetModified(FALSE);
        pLookup->SetEditTextQuiet("");
        break;
    }
    default:
        static_cast<CDateTimeMC*>(pEditor)->SetModify(FALSE);
        break;
    }
}

void CDLGrid::DropPendingEdit()
{
    if (IsValidCell(m_nCurRow, m_nCurCol))
    {
        ClearEditor(m_nCurCol);
        ShowEditor(m_nCurRow, m_nCurCol, FALSE);
    }
    m_bModified = FALSE;
}

void CDLGrid::DropLookupValues(int, int) {}

BOOL CDLGrid::TakeTypedLookupText()
{
    if (!IsValidCell(m_nCurRow, m_nCurCol) || m_fields[m_nCurCol].EditType != GridEditLookup)
        return TRUE;
    auto* pLookup = static_cast<CDLLookupCombo*>(GetColumnEditor(m_nCurCol));
    if (!pLookup || !pLookup->m_hWnd || !pLookup->IsWindowVisible() || !pLookup->IsTyped())
        return TRUE;
    if (ValidateCell(m_nCurRow, m_nCurCol)) return TRUE;
    if (!pLookup->IsAmbiguous()) return FALSE;
    pLookup->HideDropDown();
    CString strMsg;
    strMsg.Format(TranslateText("Line %d, %s: \"%s\" fits more than one item. Pick one from the "
                                "list.")
                      .GetString(),
                  GetRowNumberBase() + GetRowLine(m_nCurRow) + 1,
                  m_fields[m_nCurCol].FieldCaption.GetString(),
                  pLookup->GetEditText().Trim().GetString());
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
    if (!pLookup->m_hWnd) return FALSE;
    pLookup->ShowDropDown();
    if (CWnd* pEdit = pLookup->GetEditPart(); pEdit && pEdit->m_hWnd) pEdit->SetFocus();
    return FALSE;
}

BOOL CDLGrid::ValidateCell(int nRow, int nCol)
{
    if (!IsValidCell(nRow, nCol)) return TRUE;
    const CDLGridField& field = m_fields[nCol];
    if (!m_bEditable || !field.IsEditable)
    {
        ShowEditor(nRow, nCol, FALSE);
        return TRUE;
    }

    CWnd* pEditor = GetColumnEditor(nCol);
    CString strText;
    bool bHasChange = false;
    bool bCodeEmptied = false;
    if (pEditor && field.EditType == GridEditInPlace)
    {
        bHasChange = pEditor->SendMessage(EM_GETMODIFY) != 0;
        pEditor->GetWindowText(strText);
    }
    else if (pEditor && field.EditType == GridEditDate)
    {
        bHasChange = true;
        strText = static_cast<CDateTimeMC*>(pEditor)->GetDateTextCopy();
    }
    else if (pEditor && field.EditType == GridEditCodeName)
    {
        auto* pCombo = static_cast<CComboBoxMC*>(pEditor);
        bHasChange = pCombo->IsModified() != 0;
        strText = pCombo->GetCode();
    }
    else if (pEditor && field.EditType == GridEditLookup)
    {
        // A code the list did not give (typed, not picked) is taken as the
        // edit part shows it.
        auto* pLookup = static_cast<CDLLookupCombo*>(pEditor);
        // Text typed and left without Enter (Tab, a click elsewhere) is
        // committed as Enter would: the code it names, with its row's
        // columns copied.
        if (pLookup->IsTyped())
        {
            // A text that several rows hold takes none of them and leaves
            // the line as it was: the editor and its list stay open for the
            // user to pick.
            if (!pLookup->CommitEditText() && pLookup->IsAmbiguous())
            {
                pLookup->ShowDropDown();
                if (CWnd* pEdit = pLookup->GetEditPart(); pEdit && pEdit->m_hWnd) pEdit->SetFocus();
                return FALSE;
            }
            pLookup->NotifyParentChanged();
            pLookup->HideDropDown();
        }
        bHasChange = pLookup->IsModified() != 0;
        strText = pLookup->GetCode();
        const CDLDBGrid* pList = pLookup->GetListGrid();
        if (strText.IsEmpty() || !pList || pList->GetCurRow() < 0) strText = pLookup->GetEditText();
        bCodeEmptied = bHasChange && CString(strText).Trim().IsEmpty();
    }
    // An editor the user left unchanged changes nothing: a cell committed
    // a moment ago (the key that moves on validates it once more, its
    // editor emptied by the commit) keeps what its pick filled in.
    if (!bHasChange)
    {
        ShowEditor(nRow, nCol, FALSE);
        return TRUE;
    }
    // The user emptied the code: what its pick copied into the line (a
    // code the line refused may have brought its price) goes with it.
    if (bCodeEmptied) DropLookupValues(nRow, pEditor->GetDlgCtrlID());
    // A refused figure: the editor keeps the text and the focus until the
    // user mends it or empties it.
    auto refuseText = [&](const char* pszText)
    {
        CString strMsg;
        strMsg.Format(TranslateText(pszText), TranslateText(field.FieldCaption).GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        KeepEditorFocus(pEditor);
        return FALSE;
    };
    // A pasted "5o" is not read as 5.
    if (!IsNumberCellText(nCol, strText)) return refuseText("The value of '%s' is not a number!");
    // A quantity below 0 would move the line's goods the other way than the
    // page's kind says.
    if (double d = 0; IsColumnNotBelowZero(nCol) && ReadNumberText(CString(strText).Trim(), d) &&
                      d < 0)
        return refuseText("The value of '%s' can't be below 0!");

    SetCellText(nRow, nCol, strText);
    CDLGridRow& row = *m_rows[nRow];
    if (row.nState == GridRowBlank && !(nCol == GetKeyColumn() && strText.IsEmpty()))
        row.nState = GridRowAdded;
    else if (row.nState == GridRowLoaded)
        row.nState = GridRowChanged;

    m_nCommittingCol = nCol;
    const BOOL bCommitted = OnCellCommitted(nRow);
    m_nCommittingCol = -1;
    if (!bCommitted)
    {
        // A page closed meanwhile took nothing: the rows show what is
        // stored, and so does the cell, closed.
        if (WasRefusedByPage())
        {
            ClearEditor(nCol);
            ShowEditor(nRow, nCol, FALSE);
            InvalidateCell(nRow, nCol);
            return FALSE;
        }
        // The editor keeps its text and the focus; the move is refused.
        KeepEditorFocus(pEditor);
        return FALSE;
    }
    // The committed row may hold a wider figure than its column.
    WidenNumberColumns();

    ClearEditor(nCol);

    // A new key reaches the lookup lists linked to it.
    if (nCol == GetKeyColumn())
        for (int c = 0; c < GetFieldCount(); ++c)
            if (m_fields[c].EditType == GridEditLookup)
                if (auto* pLookup = static_cast<CDLLookupCombo*>(GetColumnEditor(c)))
                    if (CDLDBGrid* pList = pLookup->GetListGrid()) pList->SetLinkValue(0, strText);

    NotifyCell(GN_CELLCOMMITTED, nRow, nCol);
    ShowEditor(nRow, nCol, FALSE);
    SetFocus();
    return TRUE;
}

// ------------------------------------------------------------ scroll bars

void CDLGrid::UpdateVScrollBar()
{
    if (!m_hWnd) return;
    const int nLive = GetLiveRowCount();
    SetVScrollRange(nLive, GetPageRowCount() < nLive);
}

void CDLGrid::SetVScrollRange(int nCount, BOOL bShow)
{
    if (bShow)
    {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = m_bEditable ? nCount : nCount - 1;
        si.nPage = static_cast<UINT>(GetPageRowCount());
        SetScrollInfo(SB_VERT, &si, TRUE);
        if (!(GetStyle() & WS_VSCROLL)) ShowScrollBar(SB_VERT, TRUE);
    }
    else if (GetStyle() & WS_VSCROLL)
        ShowScrollBar(SB_VERT, FALSE);
}

void CDLGrid::UpdateHScrollBar()
{
    if (!m_hWnd) return;
    const int nVisible = GetVisibleColumnCount();
    if (nVisible > 0 && GetLastVisibleColumn(0) < nVisible - 1)
    {
        const int nPos = GetScrollPos(SB_HORZ);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = nVisible - 1;
        const int nPage = GetLastVisibleColumn(nPos) - nPos + 1;
        si.nPage = static_cast<UINT>(nPage > 0 ? nPage : 1);
        SetScrollInfo(SB_HORZ, &si, TRUE);
        if (!(GetStyle() & WS_HSCROLL)) ShowScrollBar(SB_HORZ, TRUE);
    }
    else
    {
        if (GetScrollPos(SB_HORZ) != 0) SetScrollPos(SB_HORZ, 0);
        m_nFirstCol = 0;
        if (GetStyle() & WS_HSCROLL) ShowScrollBar(SB_HORZ, FALSE);
    }
}

BOOL CDLGrid::ScrollToShowColumn(int nCol)
{
    if (!m_hWnd || nCol < 0 || nCol >= GetFieldCount() || m_fields[nCol].IsHidden) return FALSE;
    const int k = GetVisibleIndexOfField(nCol);
    int nFirst = m_nFirstCol;
    if (k < nFirst)
        nFirst = k;
    else
        // The fewest columns scrolled out on the left that let the column
        // end inside the client; a column wider than the client starts it.
        while (nFirst < k && GetLastVisibleColumn(nFirst) < k)
            ++nFirst;
    if (nFirst == m_nFirstCol) return FALSE;
    m_nFirstCol = nFirst;
    SetScrollPos(SB_HORZ, nFirst, TRUE);
    UpdateHScrollBar();
    CRect rc;
    GetClientRect(&rc);
    InvalidateInParents(rc);
    return TRUE;
}

void CDLGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    GetScrollInfo(SB_VERT, &si, SIF_ALL);
    int n = ScrollRequestTarget(nSBCode, si.nPos, 1, static_cast<int>(si.nPage),
                                static_cast<int>(nPos), si.nMin, si.nMax);
    if (n < 0) n = 0;
    if (n > si.nMax) n = si.nMax - 1;
    SetScrollPos(SB_VERT, n, TRUE);
    ShowEditor(m_nCurRow, m_nCurCol, TRUE);
    InvalidateBody();
    CRegisterWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CDLGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    GetScrollInfo(SB_HORZ, &si, SIF_ALL);
    int n = ScrollRequestTarget(nSBCode, si.nPos, 1, static_cast<int>(si.nPage),
                                static_cast<int>(nPos), si.nMin, si.nMax);
    if (n < 0) n = 0;
    if (n > si.nMax) n = si.nMax;
    if (nSBCode != SB_ENDSCROLL)
    {
        SetScrollPos(SB_HORZ, n, FALSE);
        if (GetLastVisibleColumn(n) >= GetVisibleColumnCount() - 1)
        {
            n = GetFirstColumnForEnd();
            SetScrollPos(SB_HORZ, n, FALSE);
        }
        m_nFirstCol = n;
        CRect rc;
        GetClientRect(&rc);
        InvalidateInParents(rc);
        ShowEditor(m_nCurRow, m_nCurCol, TRUE);
    }
    CRegisterWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDLGrid::OnSize(UINT nType, int cx, int cy)
{
    CRegisterWnd::OnSize(nType, cx, cy);
    UpdateVScrollBar();
    UpdateHScrollBar();
}

void CDLGrid::ScrollToRow(int n)
{
    const int nLive = GetLiveRowCount();
    if (n < 0) n = 0;
    if (n > nLive) n = nLive - 1;
    SetScrollPos(SB_VERT, n, TRUE);
    InvalidateBody();
}
