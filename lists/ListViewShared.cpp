// The shared steps of the record-list views.
#include "lists/ListViewShared.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "grid/DLDBGrid.h"
#include "platform/base/CodePage.h"
#include "platform/base/WinApp.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WindowClass.h"
#include "ui/bars/QuickFindNotify.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/ViewHooks.h"

#include <algorithm>
#include <strings.h>

namespace ListViewShared
{

namespace
{

// Carries out the steps the record-list views share, working on the view and grid passed in and
// keeping no state between calls. Conditions and titles go into the grid, which queries; its
// position, times and totals come back as text sent to the main window. A typed character goes
// into the main window's find box, whose notifications return through OnQuickFind and start the
// grid's search. The context menu joins the items of view and grid and sends the chosen command to
// the one that supplied it. Grid pointers may be null throughout.
bool IsKeyDown(int nVirtKey)
{
    // The high bit means held down; the low bit is only the toggle state, so testing for nonzero
    // would be wrong.
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// The text a typed character puts into the find box: letters in lower
// case, anything else as typed.
CString QuickFindText(UINT nChar)
{
    // Only ASCII is lowered: A becomes a. From 0x80 up the case stays and the character is encoded
    // as UTF-8, so U+00C4 becomes the bytes C3 84.
    if (nChar < 0x80) return CString(static_cast<char>(std::tolower(static_cast<int>(nChar))));
    std::string str;
    AppendUtf8(str, static_cast<char32_t>(nChar));
    return CString(str.c_str());
}

// A character that types text: no control character, none of the C1
// range, no surrogate half and nothing past the last code point.
bool IsTypedCharacter(UINT nChar)
{
    // Backspace (8), Enter (13) and Escape (27) also arrive as WM_CHAR and stop here; a space
    // (0x20) passes.
    if (nChar < 0x20 || nChar == 0x7F) return false;
    if (nChar >= 0x80 && nChar < 0xA0) return false;
    if (nChar >= 0xD800 && nChar <= 0xDFFF) return false;
    return nChar <= 0x10FFFF;
}

// The find box takes the character and the focus.
void StartQuickFind(CWnd& box, UINT nChar)
{
    box.SetWindowText(QuickFindText(nChar));
    // Selecting everything moves the caret to the end; the second EM_SETSEL, with -1 as its start,
    // drops the selection but leaves the caret there. Without it the next typed character would
    // replace the first one instead of following it.
    box.SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    box.SendMessage(EM_SCROLLCARET, 0, 0);
    box.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    box.SendMessage(EM_SCROLLCARET, 0, 0);
    box.SetFocus();
}

bool IsGridOrInside(const CDLDBGrid* pGrid, HWND hWnd)
{
    // IsChild is true for descendants at any depth but not for the window itself, hence the
    // separate comparison.
    return pGrid && pGrid->m_hWnd && (hWnd == pGrid->m_hWnd || ::IsChild(pGrid->m_hWnd, hWnd));
}

} // namespace

bool MayUse(int nAllowmentNo, int nBit)
{
    return HasAllowment(nAllowmentNo, nBit) != 0;
}

CString TypeCondition(const CString& strTable, const CString& strTypeField,
                      const CString& strTypeValue)
{
    // An empty value gives no condition instead of a comparison with an empty string, so
    // ApplyTypeValue with an empty value lifts the type filter.
    if (strTypeField.IsEmpty() || strTypeValue.IsEmpty()) return CString();
    CString str;
    // A field with a dot already names its table: Kind on table Orders becomes Orders.Kind, while
    // Types.Kind is used as it stands.
    if (strTypeField.Find('.') < 0)
        str.Format(" %s.%s=%s ", strTable.GetString(), strTypeField.GetString(),
                   SqlQuote(strTypeValue).GetString());
    else
        str.Format(" %s=%s ", strTypeField.GetString(), SqlQuote(strTypeValue).GetString());
    return str;
}

void ApplyTypeValue(CDLDBGrid* pGrid, const CString& strTypeField, const CString& strTypeValue,
                    BOOL bRequery)
{
    if (!pGrid) return;
    // Set even when no requery follows, and it replaces the previous type condition instead of
    // adding to it.
    pGrid->TypeCondition = TypeCondition(pGrid->TableName, strTypeField, strTypeValue);
    if (bRequery && pGrid->m_hWnd) pGrid->Requery();
}

bool CreateGrid(CDLDBGrid* pGrid, CWnd* pParent)
{
    return pGrid && pGrid->Create(CRect(0, 0, 200, 200), pParent, IDC_LIST_GRID, nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void InitialUpdate(CView& view, CDLDBGrid* pGrid)
{
    if (pGrid) InitialUpdate(view, pGrid, TranslateText(pGrid->GetTitle()));
}

void InitialUpdate(CView& view, CDLDBGrid* pGrid, const CString& strTitle)
{
    if (!pGrid) return;
    view.SetWindowText(strTitle);
    if (CDocument* pDoc = view.GetDocument())
    {
        CDBWinApp* pApp = GetDBApp();
        CString strDocTitle;
        // Title Orders, database Main and user Ann give "Orders - Main - Ann". Without a CDBWinApp
        // the last two parts are empty but the dashes stay.
        strDocTitle.Format("%s - %s - %s", strTitle.GetString(),
                           pApp ? pApp->GetDBName().GetString() : "",
                           pApp ? pApp->GetUserName().GetString() : "");
        pDoc->SetTitle(strDocTitle);
        if (pGrid->m_hWnd) pGrid->SetWindowText(strTitle);
    }
    // A grid without a window or columns has still had its titles set above; only the query is
    // skipped.
    if (!pGrid->m_hWnd || pGrid->GetFieldCount() < 1) return;
    // Read before Requery, which may move the current cell.
    const int nRow = pGrid->GetCurRow();
    const int nCol = pGrid->GetCurCol();
    pGrid->Requery();
    // The old cell is checked against the new data: row 12 is not restored when only 10 records
    // came back, and the grid stays where Requery left it.
    if (nRow >= 0 && nCol >= 0 && nRow < pGrid->UpdateRecordCount() &&
        nCol < pGrid->GetFieldCount())
        pGrid->SetCurCell(nRow, nCol);
}

CString StatusText(CDLDBGrid& grid, int nOpenTime)
{
    CString str;
    // The format from the string table must keep two integer fields, position first and count
    // second. The + 1 turns the zero-based row into a position counted from 1.
    str.Format(StringText(ID_LIST_STATUS, "%d/%d").GetString(),
               grid.GetTopRow() + grid.GetCurRow() + 1, grid.UpdateRecordCount());
    CString strTimes;
    // The times are held in milliseconds: 1250 is shown as 1.250s.
    strTimes.Format(" %.3fs %.3fs %.3fs %.3fs", nOpenTime * 0.001, grid.GetQueryTime() * 0.001,
                    grid.GetFillTime() * 0.001, grid.GetFindTime() * 0.001);
    return str + strTimes;
}

void SendStatusText(CDLDBGrid* pGrid, int nOpenTime)
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pGrid || !pMain) return;
    const CString str = StatusText(*pGrid, nOpenTime);
    // The message carries a pointer into the local string. SendMessage returns after it is
    // handled, so the text is still alive; a posted message would find it gone.
    pMain->SendMessage(WM_LIST_STATUSTEXT, reinterpret_cast<WPARAM>(str.GetString()), 0);
}

void SendGatherText(const CString& strGather)
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_LIST_GATHERTEXT, reinterpret_cast<WPARAM>(strGather.GetString()), 0);
}

void OnRowsLoaded(CDLDBGrid* pGrid, CString& strGather)
{
    if (!pGrid) return;
    pGrid->FitColumnsToContent();
    pGrid->GetTotalText(strGather);
    SendGatherText(strGather);
}

CWnd* FindQuickFindBox()
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->m_hWnd) return nullptr;
    // Each step runs only if the one before found its window, so a missing bar ends in null.
    CWnd* pBox = pMain->GetDlgItem(AFX_IDW_SIZABLEREBAR);
    if (pBox) pBox = pBox->GetDlgItem(AFX_IDW_INNERREBAR);
    if (pBox) pBox = pBox->GetDlgItem(kQuickFindBarId);
    if (pBox) pBox = pBox->GetDlgItem(kQuickFindEditId);
    if (!pBox) return nullptr;
    // Zeroed, so that a failed GetClassName leaves an empty name, which does not match. The class
    // is checked because StartQuickFind sends edit-control messages to the box.
    char szClass[32] = {};
    ::GetClassName(pBox->m_hWnd, szClass, sizeof(szClass));
    return strcasecmp(szClass, "Edit") == 0 ? pBox : nullptr;
}

BOOL PreTranslateKey(CWnd& view, CDLDBGrid* pGrid, MSG* pMsg)
{
    if (!view.m_hWnd || (pMsg->hwnd != view.m_hWnd && !::IsChild(view.m_hWnd, pMsg->hwnd)))
        return FALSE;
    if (pMsg->message == WM_KEYDOWN)
    {
        switch (pMsg->wParam)
        {
        case VK_RETURN:
        case VK_UP:
        case VK_DOWN:
        case VK_F3:
            // Keys pressed in the grid reach it anyway; a second copy
            // would move it twice.
            if (pGrid && pGrid->m_hWnd && !IsGridOrInside(pGrid, pMsg->hwnd))
                pGrid->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            // FALSE even after forwarding, so the window with the focus still handles its own copy
            // of the key.
            return FALSE;
        default:
            return FALSE;
        }
    }
    if (pMsg->message != WM_CHAR) return FALSE;
    const UINT nChar = static_cast<UINT>(pMsg->wParam);
    // Ctrl and Alt combinations are left to whatever else handles them, so shortcuts do not end up
    // as search text.
    if (!IsTypedCharacter(nChar) || IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU)) return FALSE;
    CWnd* pBox = FindQuickFindBox();
    // With no find box the character is not consumed and goes on to its own window.
    if (!pBox) return FALSE;
    StartQuickFind(*pBox, nChar);
    // The character is already in the box; passing it on as well would deliver it twice.
    return TRUE;
}

void OnQuickFind(CDLDBGrid* pGrid, const NMHDR* pHdr)
{
    if (!pGrid || !pGrid->m_hWnd || !pHdr) return;
    // Checked before the cast below: only these two codes are read as a QuickFindNotify.
    if (pHdr->code != kQuickFindChanged && pHdr->code != kQuickFindNext) return;
    const auto* pNotify = reinterpret_cast<const QuickFindNotify*>(pHdr);
    pGrid->SetFindParams(pNotify->strText, pHdr->code == kQuickFindChanged ? 1 : 0, -1, -1, 0, 1, 0,
                         0);
    // StartFind takes no arguments, so the parameters must be set first.
    pGrid->StartFind();
}

void OnRowDblClick(CDLDBGrid* pGrid, int nAllowmentNo, bool bHookTookIt)
{
    if (bHookTookIt || !pGrid) return;
    // A list with rights number -1 fails both tests, so its double click opens nothing.
    if (MayUse(nAllowmentNo, 0) || MayUse(nAllowmentNo, 1)) pGrid->OnEditRecord();
}

std::vector<UINT> AppendGridItems(CMenu& menu, CDLGrid* pGrid)
{
    std::vector<UINT> ids;
    if (!pGrid || !pGrid->m_hWnd) return ids;
    // Counted before anything is added, so the scan below covers just the new items. With 3 items
    // present, the separator lands at position 3 and the grid's items start at 4.
    const int nFirst = static_cast<int>(menu.GetMenuItemCount());
    if (nFirst > 0) menu.AppendMenu(MF_SEPARATOR);
    pGrid->OnBuildContextMenu(&menu);
    for (int i = nFirst; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
    {
        const UINT nID = menu.GetMenuItemID(i);
        // Separators report id 0 and submenus report -1; neither is a command that could be
        // chosen.
        if (nID != 0 && nID != static_cast<UINT>(-1)) ids.push_back(nID);
    }
    return ids;
}

void TidySeparators(CMenu& menu)
{
    // True while the last item kept is a real one. Separator, A, separator, separator, B,
    // separator becomes A, separator, B, separator in the loop, and the check after it removes the
    // last.
    bool bAfterItem = false;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount());)
    {
        const bool bSeparator = ::IsMenuSeparator(menu, i) != FALSE;
        if (bSeparator && !bAfterItem)
        {
            menu.DeleteMenu(i, MF_BYPOSITION);
            // Not advanced, because the next item has moved into position i.
            continue;
        }
        bAfterItem = !bSeparator;
        ++i;
    }
    const int nLast = static_cast<int>(menu.GetMenuItemCount()) - 1;
    if (::IsMenuSeparator(menu, nLast))
        menu.DeleteMenu(nLast, MF_BYPOSITION);
}

void TrackContextMenu(CWnd& view, CDLGrid* pGrid, const std::function<void(CMenu*)>& build)
{
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    build(&menu);
    // The ids are collected before tidying, since deleting separators shifts positions but not
    // ids.
    const std::vector<UINT> gridIds = AppendGridItems(menu, pGrid);
    TidySeparators(menu);
    UINT nChosen = 0;
    if (menu.GetMenuItemCount() > 0)
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        // TPM_RETURNCMD makes the call return the chosen id instead of sending the command itself;
        // 0 means the menu was dismissed.
        nChosen = static_cast<UINT>(
            menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, &view));
    }
    menu.DestroyMenu();
    if (nChosen == 0) return;
    // The grid's items go to the grid, the list's to the view.
    const bool bGrid = std::find(gridIds.begin(), gridIds.end(), nChosen) != gridIds.end();
    // The cast cannot meet a null grid, because gridIds is empty without one.
    CWnd* pTarget = bGrid ? static_cast<CWnd*>(pGrid) : &view;
    if (pTarget->m_hWnd) pTarget->SendMessage(WM_COMMAND, nChosen, 0);
}

void PostCloseRequest(CWnd& view)
{
    if (!view.m_hWnd) return;
    // Posted, so the parent acts on it after the view's current handler has returned, not in the
    // middle of it.
    if (CWnd* pParent = view.GetParent())
        pParent->PostMessage(WM_CLOSEVIEW, static_cast<WPARAM>(kListCloseCode), 0);
}

CString StringText(UINT nID, const char* pszEnglish)
{
    CString str;
    if (!str.LoadString(nID)) str = pszEnglish;
    return TranslateText(str);
}

} // namespace ListViewShared
