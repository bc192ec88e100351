// CDataInputView: commands, closing, navigation, keys, creation, drawing,
// printing and destruction.
#include "forms/DataInputView.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/business/Numbering.h"
#include "forms/FormFont.h"
#include "forms/TabOrder.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "forms/DbObject.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/image/ImageFile.h"
#include "platform/win/wm/Input.h"
#include "resources/framework/AfxRes.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/FieldLook.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/graphics/MemoryDC.h"

#include <filesystem>

namespace
{
// Whether the stopped-state and the checked-state stamps can be loaded;
// cleared for the rest of the run after one failed to load.
bool g_bStoppedStamp = true;
bool g_bCheckedStamp = true;
} // namespace

BEGIN_MESSAGE_MAP(CDataInputView, CEBBaseView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_COMMAND(kCmdNewRecord, OnNewRecord)
ON_UPDATE_COMMAND_UI(kCmdNewRecord, OnUpdateNewRecord)
ON_COMMAND(kCmdSave, OnSaveCommand)
ON_UPDATE_COMMAND_UI(1, OnUpdateSave)
ON_COMMAND(kCmdRestore, OnRestore)
ON_UPDATE_COMMAND_UI(kCmdRestore, OnUpdateSave)
ON_UPDATE_COMMAND_UI_RANGE(kCmdCheck, kCmdUncheck, OnUpdateNever)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdatePrint)
ON_UPDATE_COMMAND_UI(kCmdEditReport, OnUpdatePrint)
ON_COMMAND(kCmdFirst, OnFirst)
ON_COMMAND(kCmdPrevious, OnPrevious)
ON_COMMAND(kCmdNext, OnNext)
ON_COMMAND(kCmdLast, OnLast)
ON_UPDATE_COMMAND_UI(kCmdFirst, OnUpdateFirst)
ON_UPDATE_COMMAND_UI_RANGE(kCmdPrevious, kCmdLast, OnUpdateMove)
ON_UPDATE_COMMAND_UI_RANGE(41008, 41011, OnUpdateNever)
ON_UPDATE_COMMAND_UI_RANGE(41014, 41015, OnUpdateNever)
ON_UPDATE_COMMAND_UI(41021, OnUpdateNever)
ON_MESSAGE(WM_FIELDCHANGED, OnFieldChanged)
ON_MESSAGE(WM_CHECKCODEUNIQUE, OnCheckDuplicateCode)
ON_WM_ENDSESSION()
ON_NOTIFY_RANGE(DTN_DATETIMECHANGE, 100, 300, OnDateChanged)
ON_NOTIFY_RANGE(TCN_SELCHANGE, 5000, 5010, OnTabGroupSelChange)
END_MESSAGE_MAP()

CString BytesToHexLiteral(const BYTE* pBytes, int nCount)
{
    static const char kDigits[] = "0123456789abcdef";
    CString str = "0x";
    for (int i = 0; pBytes && i < nCount; ++i)
    {
        str += kDigits[pBytes[i] >> 4];
        str += kDigits[pBytes[i] & 0x0F];
    }
    return str;
}

// ---- commands ----

namespace
{

// The lines' lookup cells under hParent take the text typed into them (a
// grid's own children are its editors, not grids).
BOOL TakeTypedLineLookups(HWND hParent)
{
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (auto* pGrid = dynamic_cast<CDLGrid*>(CWnd::FromHandlePermanent(h)))
        {
            if (!pGrid->TakeTypedLookupText()) return FALSE;
            continue;
        }
        if (!TakeTypedLineLookups(h)) return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CDataInputView::TakeTypedLookups()
{
    for (CDbObject* pObj : m_arrDbObj)
    {
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(pObj->GetCtrlWnd());
        if (!pCombo || !pCombo->m_hWnd || pCombo->IsReadOnly() || pCombo->TakeTypedText()) continue;
        CString strMsg;
        const CString strReason =
            pCombo->IsAmbiguous() ? CString() : pCombo->NotInListReason(pCombo->GetEditText());
        strMsg.Format(!strReason.IsEmpty()
                          ? strReason
                          : TranslateText(pCombo->IsAmbiguous()
                                              ? "%s: \"%s\" fits more than one item. Pick one "
                                                "from the list."
                                              : "%s: \"%s\" is not in the list. Pick an item "
                                                "from the list, or clear the field."),
                      TranslateText(pObj->Caption).GetString(), pCombo->GetEditText().GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* pEdit = pCombo->GetEditPart(); pEdit && pEdit->m_hWnd)
        {
            pEdit->SetFocus();
            pEdit->SendMessage(EM_SETSEL, 0, -1);
        }
        return FALSE;
    }
    // A line's lookup cell still holding typed text: taken as leaving the
    // cell would, or the save stops with the line named.
    return TakeTypedLineLookups(m_hWnd);
}

int CDataInputView::SaveFromFields()
{
    if (!TakeTypedLookups()) return 0;
    UpdateCodeFromKeyField();
    return SaveRecord();
}

void CDataInputView::OnSaveCommand()
{
    Save();
}

int CDataInputView::Save()
{
    // The insert itself leaves add-new mode, so whether this save made a
    // new record is taken before it.
    const BOOL bWasNew = m_bAddNew;
    if (!TakeTypedLookups()) return 0;
    UpdateCodeFromKeyField();
    if (!SaveRecord()) return 0;
    if (m_bAddNew) SetAddNewMode(FALSE);
    m_nCloseCode = bWasNew ? 0 : 1;
    if (auto* pFrame = dynamic_cast<CMultiViewFrame*>(GetParent()))
        pFrame->SetFirstViewCode(m_sCode);
    return 1;
}

int CDataInputView::SaveModified()
{
    if (!m_bRecordModified) return 1;
    const int nAnswer = AfxMessageBox(
        TranslateText("The data is not saved. Save it before going on?"), MB_YESNOCANCEL);
    if (nAnswer == IDCANCEL) return 0;
    // A save that fails keeps the editor with its edits, and so does a
    // failure to put the declined edits back.
    if (nAnswer == IDYES) return Save() ? 1 : 0;
    return RestoreStored() ? 1 : 0;
}

void CDataInputView::CloseView()
{
    if (!SaveModified()) return;
    // A new record that was never saved leaves nothing behind before its
    // number is given back for the next new record.
    if (m_bAddNew && !PutBackLines()) return;
    CancelNewCode(m_strTableName);
    if (CWnd* pParent = GetParent()) pParent->PostMessage(WM_CLOSEVIEW, m_nCloseCode, 0);
}

void CDataInputView::OnEndSession(BOOL bEnding)
{
    if (!bEnding) return;
    // The program ends with nobody to ask: what the page holds unsaved is
    // dropped as No drops it, the stored page put back whole; a new page's
    // lines are removed and its number given back.
    if (m_bAddNew)
    {
        if (!PutBackLines()) return;
        m_bRecordModified = FALSE;
        CancelNewCode(m_strTableName);
        return;
    }
    if (m_bRecordModified) RestoreStored();
}

void CDataInputView::OnNewRecord()
{
    // Asked as every other way off the page asks, and No puts the stored
    // page back whole before the new one is started.
    if (!SaveModified()) return;
    SetAddNewMode(TRUE);
    SetCode("", FALSE);
    ShowRecord();
}

void CDataInputView::OnRestore()
{
    RestoreStored();
}

BOOL CDataInputView::RestoreStored()
{
    // The lines go back first; the record is then read again as stored, so
    // that what the line writes changed on the header (the page's total,
    // which follows its lines) follows the lines put back.
    if (!PutBackLines()) return FALSE;
    m_bRecordModified = FALSE;
    ShowRecord();
    return TRUE;
}

void CDataInputView::OnUpdateNewRecord(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nRightsByte >= 0 && HasAllowment(m_nRightsByte, RightsBit::Add));
}

void CDataInputView::OnUpdateSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bRecordModified && !m_bReadOnly && m_nChecked != 1 && m_nChecked != 2 &&
                   m_nChecked != -1);
}

void CDataInputView::OnUpdateNever(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CDataInputView::OnUpdatePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nRightsByte >= 0 && HasAllowment(m_nRightsByte, RightsBit::Read));
}

void CDataInputView::OnUpdateFirst(CCmdUI* pCmdUI)
{
    CDLDBGrid* pGrid = GetListGrid();
    pCmdUI->Enable(pGrid && pGrid->GetRowCount() >= 1);
}

void CDataInputView::OnUpdateMove(CCmdUI* pCmdUI)
{
    CDLDBGrid* pGrid = GetListGrid();
    pCmdUI->Enable(pGrid && pGrid->GetRowCount() >= 2);
}

// ---- navigation ----

void CDataInputView::OnFirst()
{
    if (GetListGrid()) GoToRow(0);
}

void CDataInputView::OnLast()
{
    if (CDLDBGrid* pGrid = GetListGrid()) GoToRow(pGrid->GetRowCount() - 1);
}

void CDataInputView::OnPrevious()
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    const int nCur = pGrid->GetFirstSelectedRow();
    if (nCur < 0)
        GoToRow(0);
    else if (nCur - 1 < 0)
    {
        AfxMessageBox(TranslateText("The first record!"), MB_ICONINFORMATION);
        GoToRow(0);
    }
    else
        GoToRow(nCur - 1);
}

void CDataInputView::OnNext()
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    const int nRows = pGrid->GetRowCount();
    const int nCur = pGrid->GetFirstSelectedRow();
    if (nCur < 0)
        GoToRow(nRows - 1);
    else if (nCur + 1 >= nRows)
    {
        AfxMessageBox(TranslateText("The last record!"), MB_ICONINFORMATION);
        GoToRow(nRows - 1);
    }
    else
        GoToRow(nCur + 1);
}

void CDataInputView::GoToRow(int nRow)
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    const int nRows = pGrid->GetRowCount();
    if (nRows == 0 || nRow < 0 || nRow >= nRows || !SaveModified()) return;
    pGrid->ClearSelection();
    pGrid->SelectRow(nRow, TRUE);
    pGrid->SetCurRow(nRow);
    const int nKeyCol = pGrid->GetKeyColumn();
    const CString strCode = nKeyCol >= 0 ? pGrid->GetCellText(nRow, nKeyCol) : CString();
    SetAddNewMode(FALSE);
    SetCode(strCode, FALSE);
    ShowRecord();
}

// ---- tab order and keys ----

void CDataInputView::SortDbObjectsByPosition()
{
    const int n = static_cast<int>(m_arrDbObj.size());
    for (int i = 1; i < n; ++i)
    {
        CDbObject* pObj = m_arrDbObj[i];
        CRect rcI;
        pObj->GetCtrlRect(rcI);
        const int nHeight = rcI.Height();
        int nPlace = 0;
        for (int j = i - 1; j >= 0; --j)
        {
            CRect rcJ;
            m_arrDbObj[j]->GetCtrlRect(rcJ);
            if ((rcI.top > rcJ.top - nHeight && rcI.left >= rcJ.left) || rcI.top > rcJ.bottom)
            {
                nPlace = j + 1;
                break;
            }
        }
        m_arrDbObj.erase(m_arrDbObj.begin() + i);
        m_arrDbObj.insert(m_arrDbObj.begin() + nPlace, pObj);
    }

    // From reading order to columns: a page whose fields stand in columns
    // is tabbed down each column before the next.
    std::vector<TabOrderField> fields;
    fields.reserve(m_arrDbObj.size());
    for (CDbObject* pObj : m_arrDbObj)
    {
        TabOrderField f;
        const CWnd* pCtrl = pObj->GetCtrlWnd();
        const CWnd* pCaption = pObj->GetCaptionWnd();
        const bool bCtrlShown = pCtrl && pCtrl->m_hWnd && (pCtrl->GetStyle() & WS_VISIBLE);
        const bool bCaptionShown =
            pCaption && pCaption->m_hWnd && (pCaption->GetStyle() & WS_VISIBLE);
        pObj->GetCtrlRect(f.rc);
        if (bCaptionShown)
        {
            CRect rcCaption;
            pObj->GetCaptionRect(rcCaption);
            f.rc = bCtrlShown ? f.rc | rcCaption : rcCaption;
        }
        f.bShown = bCtrlShown || bCaptionShown;
        fields.push_back(f);
    }
    std::vector<CDbObject*> sorted;
    sorted.reserve(m_arrDbObj.size());
    for (int i : ColumnTabOrder(fields))
        sorted.push_back(m_arrDbObj[i]);
    m_arrDbObj = std::move(sorted);
}

void CDataInputView::ArrangeAndSort()
{
    ArrangeLayout();
    SortDbObjectsByPosition();
}

CWnd* CDataInputView::NextFocusField(CWnd* pFrom, BOOL bBackwards)
{
    const int n = static_cast<int>(m_arrDbObj.size());
    if (n == 0) return nullptr;
    int nStart = bBackwards ? n - 1 : 0;
    if (pFrom && pFrom->m_hWnd)
    {
        HWND hChild = pFrom->m_hWnd;
        while (hChild && ::GetParent(hChild) != m_hWnd)
            hChild = ::GetParent(hChild);
        if (hChild)
        {
            const int nID = ::GetDlgCtrlID(hChild);
            for (int i = 0; i < n; ++i)
            {
                if (m_arrDbObj[i]->ID == nID)
                {
                    nStart = bBackwards ? (i - 1 + n) % n : (i + 1) % n;
                    break;
                }
            }
        }
    }
    CWnd* pLast = nullptr;
    for (int k = 0; k < n; ++k)
    {
        const int i = bBackwards ? (nStart - k + n) % n : (nStart + k) % n;
        CWnd* pWnd = m_arrDbObj[i]->GetCtrlWnd();
        if (!pWnd || !pWnd->m_hWnd) continue;
        pLast = pWnd;
        if (!pWnd->IsWindowVisible() || !pWnd->IsWindowEnabled()) continue;
        if (dynamic_cast<CPrintEdit*>(pWnd) && (pWnd->GetStyle() & ES_READONLY)) continue;
        pWnd->SetFocus();
        return pWnd;
    }
    return pLast;
}

BOOL CDataInputView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN)
    {
        if (pMsg->wParam == VK_ESCAPE) return TRUE;
        if (pMsg->wParam == VK_TAB && !m_arrDbObj.empty())
        {
            CWnd* pFocus = CWnd::GetFocus();
            const BOOL bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
            CWnd* pNext = NextFocusField(pFocus, bShift);
            HWND hFocus = pFocus ? pFocus->m_hWnd : nullptr;
            if (pNext && pNext->m_hWnd != hFocus) return TRUE;
        }
    }
    return CEBBaseView::PreTranslateMessage(pMsg);
}

void CDataInputView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CWnd* pFocus = CWnd::GetFocus(); pFocus && pFocus->m_hWnd != m_hWnd)
    {
        const HWND hFocus = pFocus->m_hWnd;
        SetFocus();
        ::SetFocus(hFocus);
    }
    CEBBaseView::OnLButtonDown(nFlags, point);
}

CTabCtrl* CDataInputView::GetTabGroupCtrl(int n)
{
    CWnd* pWnd = m_hWnd ? GetDlgItem(5000 + n) : nullptr;
    return pWnd ? dynamic_cast<CTabCtrl*>(CWnd::FromHandlePermanent(pWnd->m_hWnd)) : nullptr;
}

void CDataInputView::OnTabGroupSelChange(UINT nID, NMHDR*, LRESULT* pResult)
{
    if (pResult) *pResult = 0;
    const int nGroup = static_cast<int>(nID) - 5000;
    CTabCtrl* pTab = GetTabGroupCtrl(nGroup);
    if (!pTab || nGroup < 0 || nGroup >= static_cast<int>(m_arrTabSelected.size())) return;
    const int nSel = pTab->GetCurSel();
    if (nSel < 0) return;
    m_arrTabSelected[nGroup] = nSel;
    // Page 0's control gives the place every page of the group uses; a group
    // without a page 0 has none, and its pages go to an empty rectangle.
    CRect rcPage(0, 0, 0, 0);
    CDbObject* pPageZero = nullptr;
    for (CDbObject* pObj : m_arrTabGroupMembers)
        if (pObj->nTabGroup == nGroup && pObj->nTabGroupIndex == 0)
        {
            pPageZero = pObj;
            pObj->GetCtrlRect(rcPage);
            break;
        }
    int nPage = 0;
    for (CDbObject* pObj : m_arrTabGroupMembers)
    {
        if (pObj->nTabGroup != nGroup) continue;
        CWnd* pCtrl = pObj->GetCtrlWnd();
        if (pCtrl && pCtrl->m_hWnd)
        {
            if (nPage == nSel)
            {
                if (pObj != pPageZero) pCtrl->MoveWindow(&rcPage);
                pCtrl->ShowWindow(SW_SHOW);
            }
            else
                pCtrl->ShowWindow(SW_HIDE);
        }
        ++nPage;
    }
}

// ---- window ----

int CDataInputView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEBBaseView::OnCreate(lpCreateStruct) == -1) return -1;
    // The interface's font in every language, at the forms' one size; the
    // font system maps the name to the interface sans.
    const CString strFace = "SystemFont";
    const int nHeight = 14;
    CFormFont font(strFace);
    font.SetHeight(9);
    m_strEditFontText = font.GetFontText();
    font.SetBold(1);
    m_strCaptionFontText = font.GetFontText();
    font.SetHeight(18);
    m_strHeadingFontText = font.GetFontText();

    m_fontCaption.CreateFont(-nHeight, 0, 0, 0, 600, 0, 0, 0, 0, 0, 0, 0, 0x20, strFace);
    m_fontField.CreateFont(-nHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x20, strFace);

    return 0;
}

void CDataInputView::OnInitialUpdate()
{
    CEBBaseView::OnInitialUpdate();
    const CString strTitle = TranslateText(m_strFormTitle);
    SetWindowText(strTitle);
    if (CDocument* pDoc = GetDocument())
    {
        CString strDb, strUser;
        if (CDBWinApp* pApp = GetDBApp())
        {
            strDb = pApp->GetDBName();
            strUser = pApp->GetUserName();
        }
        pDoc->SetTitle(strTitle + " - " + strDb + " - " + strUser);
    }
    // Each group's strip shows its remembered page (kept by group number).
    for (CTabCtrl* pTab : m_arrTabCtrls)
    {
        if (!pTab || !pTab->m_hWnd) continue;
        const int nID = pTab->GetDlgCtrlID();
        const int nGroup = nID - 5000;
        if (nGroup < 0 || nGroup >= static_cast<int>(m_arrTabSelected.size())) continue;
        pTab->SendMessage(TCM_SETCURSEL, m_arrTabSelected[nGroup]);
        OnTabGroupSelChange(nID, nullptr, nullptr);
    }
}

void CDataInputView::DrawStamp(CDC* pDC)
{
    LPCTSTR pszFile = nullptr;
    bool* pFlag = nullptr;
    if (m_nChecked == -1)
        pszFile = "UI/unchecked.gif", pFlag = &g_bStoppedStamp;
    else if (m_nChecked == 2)
        pszFile = "UI/finished.gif", pFlag = &g_bCheckedStamp;
    else if (m_nChecked == 1)
        pszFile = "UI/checked.gif", pFlag = &g_bCheckedStamp;
    if (!pszFile) return;
    // The finished stamp is drawn whatever the flag says; a failure still
    // clears it.
    if (m_nChecked != 2 && !*pFlag) return;
    const CString strPath = GetLangPath() + pszFile;
    CImageFile image;
    image.SetTransColor(RGB(255, 255, 255));
    if (!std::filesystem::exists(strPath.GetString()) || !image.Load(strPath))
    {
        *pFlag = false;
        return;
    }
    image.Stretch(pDC->GetSafeHdc(), 0, 0, image.GetWidth(), image.GetHeight());
}

HBRUSH CDataInputView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Captions are text on the page itself, without a box of their own.
    if (nCtlColor == CTLCOLOR_STATIC && pWnd &&
        pWnd->GetDlgCtrlID() == static_cast<int>(kCaptionCtrlId))
    {
        pDC->SetBkMode(TRANSPARENT);
        return ::GetSysColorBrush(COLOR_WINDOW);
    }
    return CEBBaseView::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDataInputView::AdjustAnchorRect(const LayoutAnchor& anchor, CRect& rc)
{
    if (ShowsStoredPlaces()) return;
    const auto it =
        std::find_if(m_arrDbObj.begin(), m_arrDbObj.end(),
                     [&](CDbObject* p)
                     { return p->GetCaptionWnd() && p->GetCaptionWnd()->m_hWnd == anchor.hWnd; });
    // A tab page's caption is its button's place: it stays where it is.
    if (it == m_arrDbObj.end() ||
        std::find(m_arrTabGroupMembers.begin(), m_arrTabGroupMembers.end(), *it) !=
            m_arrTabGroupMembers.end())
        return;
    CString strText;
    ::GetWindowText(anchor.hWnd, strText.GetBuffer(256), 256);
    strText.ReleaseBuffer();
    CClientDC dc(this);
    CFont* pFont =
        CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(anchor.hWnd, WM_GETFONT, 0, 0)));
    CFont* pOld = pFont && pFont->GetSafeHandle() ? dc.SelectObject(pFont) : nullptr;
    const CSize size = dc.GetTextExtent(strText.IsEmpty() ? CString("Ag") : strText);
    if (pOld) dc.SelectObject(pOld);
    const int nTextWidth = static_cast<int>(size.cx);
    const int nTextHeight = static_cast<int>(size.cy);

    CWnd* pCtrl = (*it)->GetCtrlWnd();
    const int nCtrlAnchor = pCtrl ? FindAnchor(pCtrl->m_hWnd) : -1;
    const CRect rcCtrl = nCtrlAnchor >= 0 ? CalcAnchorRect(m_arrAnchors[nCtrlAnchor]) : CRect();
    // A caption left of a one-line control (its box may run into the
    // control), on its row, moves onto the control's text line; one above
    // its control or beside a notes box keeps its height and row.
    const bool bLeftOf = nCtrlAnchor >= 0 && rc.CenterPoint().x < rcCtrl.left;
    const bool bOneLine = rcCtrl.Height() <= 2 * nTextHeight + 8;
    const bool bSameRow = rc.top < rcCtrl.bottom && rc.bottom > rcCtrl.top;
    const bool bOnTextLine = bLeftOf && bOneLine && bSameRow;

    // A one-line caption is as wide as its text (a box meant for several
    // lines keeps its width), short of the control it stands left of by a
    // gap; a caption placed by its right edge grows to the left.
    if (bOnTextLine)
    {
        rc.right = std::min(rc.right, std::max(rc.left, rcCtrl.left - kFormCaptionGap));
        // A text wider than the room left of its control takes room on its
        // left, up to the page's edge or the next field on its row.
        if (nTextWidth > rcCtrl.left - kFormCaptionGap - rc.left)
        {
            int nLimit = kFormCaptionGap;
            for (CDbObject* pObj : m_arrDbObj)
            {
                CWnd* pOther = pObj->GetCtrlWnd();
                const int nOther = pOther && pOther->m_hWnd ? FindAnchor(pOther->m_hWnd) : -1;
                if (nOther < 0 || nOther == nCtrlAnchor) continue;
                const CRect rcOther = CalcAnchorRect(m_arrAnchors[nOther]);
                if (rcOther.top < rcCtrl.bottom && rcOther.bottom > rcCtrl.top &&
                    rcOther.right <= rc.left + kFormCaptionGap)
                    nLimit =
                        std::max(nLimit, static_cast<int>(rcOther.right) + 2 * kFormCaptionGap);
            }
            rc.left =
                std::min(rc.left, std::max(nLimit, rcCtrl.left - kFormCaptionGap - nTextWidth));
            rc.right = rcCtrl.left - kFormCaptionGap;
        }
    }
    if (rc.Height() < 2 * nTextHeight && rc.Width() < nTextWidth)
    {
        int nWidth = nTextWidth;
        if (bOnTextLine)
            nWidth =
                std::min(nWidth, std::max(rc.Width(), rcCtrl.left - kFormCaptionGap - rc.left));
        if (anchor.nAlignment == kAlignTopRight || anchor.nAlignment == kAlignBottomRight)
            rc.left = rc.right - nWidth;
        else
            rc.right = rc.left + nWidth;
    }
    if (!bOnTextLine)
    {
        // A caption lower than its text grows upwards, so that it keeps
        // its distance to the control below it.
        if (rc.Height() < nTextHeight) rc.top = rc.bottom - nTextHeight;
        return;
    }
    const int nTop = rcCtrl.top + (rcCtrl.Height() - nTextHeight) / 2;
    rc.bottom = nTop + std::max(rc.Height(), nTextHeight);
    rc.top = nTop;
}

void CDataInputView::OnDraw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemoryDC dc(pDC->GetSafeHdc(), rcClient, m_bmpDraw);
    // A plain page under the fields: the language folder's tiled page
    // picture made a checkerboard behind the labels.
    dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_WINDOW));

    CFormFont heading;
    heading.CreateFormFont("SystemFont", 32, TRUE, 0, 0);
    CFont* pOld = dc.SelectObject(&heading);
    const CString strTitle = TranslateText(m_strFormTitle);
    CRect rcText(0, 0, 0, 0);
    dc.DrawText(strTitle, &rcText, DT_CALCRECT | DT_SINGLELINE);
    const int nWidth = rcText.Width();
    rcText.left = (rcClient.Width() - nWidth) / 2;
    rcText.right = rcText.left + nWidth;
    rcText.OffsetRect(0, 10 - rcText.top);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(strTitle, &rcText, DT_SINGLELINE);
    dc.SelectObject(pOld);

    DrawStamp(&dc);
}

BOOL CDataInputView::OnPreparePrinting(CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CDataInputView::OnBeginPrinting(CDC*, CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(1);
}

void CDataInputView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CDataInputView::OnSize(UINT nType, int cx, int cy)
{
    CEBBaseView::OnSize(nType, cx, cy);
    // Before the first arrangement every window is still at (0, 0, 0, 0):
    // sorting by those places would only reverse the loaded order.
    if (m_arrAnchors.GetSize() > 0 && m_bArranged) SortDbObjectsByPosition();
}

void CDataInputView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nRepaintTimer) Invalidate();
    CEBBaseView::OnTimer(nIDEvent);
}

void CDataInputView::OnDestroy()
{
    DestroyAllDbObj();
    m_arrTabGroupMembers.clear();
    for (CTabCtrl* pTab : m_arrTabCtrls)
    {
        if (pTab && pTab->m_hWnd) pTab->DestroyWindow();
        delete pTab;
    }
    m_arrTabCtrls.clear();
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->RemoveIdFromList(this);
    CEBBaseView::OnDestroy();
}
