// CDataInputViewEx: design mode. The user selects the caption and control
// windows of the field objects with the mouse, moves and sizes the current
// one with a tracker on a 6-pixel grid (the marked ones follow), aligns,
// sizes and spaces several at once, adds, deletes and edits fields and
// changes their order; the ordinary Save writes the layout. The main
// window hears of the current window's place (message 2024) and is told
// when design mode ends (2025).
#include "forms/DataInputViewEx.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/FieldPropertyDlg.h"
#include "forms/FormDesignGeometry.h"
#include "forms/FormFont.h"
#include "forms/LayoutTable.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Beep.h"
#include "ui/dialogs/PromptDialogs.h"
#include "ui/frames/MultiViewFrame.h"

#include <algorithm>

namespace
{

// Ids the view keeps for its own windows and commands; no new field gets
// one of them.
bool IsReservedFieldID(int nID)
{
    // The last range is the tab strips' control ids, kFirstTabGroupCtrlId plus a group number of 0
    // to 10. It is written out in figures, so raising kMaxTabGroup means widening it here too.
    return nID == 1 || nID == 2 || (nID >= 200 && nID <= 220) || nID == 248 || nID == 249 ||
           (nID >= 1000 && nID <= 1002) || (nID >= 5000 && nID <= 5010);
}

bool IsTabGroupNumber(int nGroup)
{
    // AddNewField passes -1, which falls below the range, so a new field starts outside the tab
    // groups.
    return nGroup >= 0 && nGroup <= kMaxTabGroup;
}

// Puts the windows of the selected fields (the current one and every
// marked one) on top of the others (bTop) or below them, and returns the
// fields with the selected ones moved to the front or the back of the list
// to match.
std::vector<CDbObject*> MoveSelectedInZOrder(const std::vector<CDbObject*>& objects,
                                             const CDbObject* pCurObj, bool bTop)
{
    // One flag per object, at the same index as in the list. A mark on either window selects the
    // whole field, so caption and control change order together.
    std::vector<bool> selected;
    for (CDbObject* pObj : objects)
        selected.push_back(pObj == pCurObj || pObj->m_bCaptionMarked || pObj->m_bCtrlMarked);
    // Each call puts its window above or below everything placed before it. With A and B selected
    // in that list order, bTop leaves B above A, and otherwise B ends below A.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (!selected[i]) continue;
        for (CWnd* pWnd :
             {static_cast<CWnd*>(objects[i]->GetCaptionWnd()), objects[i]->GetCtrlWnd()})
            if (pWnd && pWnd->m_hWnd)
                ::SetWindowPos(pWnd->m_hWnd, bTop ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE);
    }
    return MoveSelectedToEnd(objects, selected, bTop);
}

} // namespace

// ---- helpers ----

CRect CDataInputViewEx::WndRectOf(CWnd* pWnd) const
{
    // Without a window the rectangle stays 0,0,0,0. SetCurrentField relies on this to empty the
    // tracker when nothing is selected.
    CRect rc(0, 0, 0, 0);
    if (!pWnd || !pWnd->m_hWnd || !m_hWnd) return rc;
    pWnd->GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
}

BOOL CDataInputViewEx::IsMarked(const CDbObject* pObj, const CWnd* pWnd)
{
    // A window that is neither the object's caption nor its control counts as unmarked.
    if (!pObj || !pWnd) return FALSE;
    if (pWnd == pObj->GetCaptionWnd()) return pObj->m_bCaptionMarked != 0;
    if (pWnd == pObj->GetCtrlWnd()) return pObj->m_bCtrlMarked != 0;
    return FALSE;
}

void CDataInputViewEx::SetMark(CDbObject* pObj, const CWnd* pWnd, int bMark)
{
    if (!pObj || !pWnd) return;
    if (pWnd == pObj->GetCaptionWnd()) pObj->m_bCaptionMarked = bMark;
    if (pWnd == pObj->GetCtrlWnd()) pObj->m_bCtrlMarked = bMark;
}

void CDataInputViewEx::ClearMarks()
{
    for (CDbObject* pObj : m_arrDbObj)
        pObj->m_bCaptionMarked = pObj->m_bCtrlMarked = 0;
}

void CDataInputViewEx::ReanchorField(CDbObject* pObj)
{
    // The anchors are built from the geometry texts, not from the windows, so the texts must be up
    // to date before this is called.
    if (CWnd* p = pObj->GetCaptionWnd(); p && p->m_hWnd)
        AddAnchorFromRect(p->m_hWnd, pObj->LayoutAlign, pObj->X1, pObj->Y1, pObj->W1, pObj->H1);
    if (CWnd* p = pObj->GetCtrlWnd(); p && p->m_hWnd)
        AddAnchorFromRect(p->m_hWnd, pObj->LayoutAlign, pObj->X2, pObj->Y2, pObj->W2, pObj->H2);
}

void CDataInputViewEx::MoveFieldWnd(CDbObject* pObj, CWnd* pWnd, const CRect& rc)
{
    if (!pWnd || !pWnd->m_hWnd) return;
    // The order matters: UpdateLayoutText reads the window's new place into the texts, and
    // ReanchorField reads those texts. Anchoring first would keep the old place, and the next
    // arrangement would undo the move.
    pWnd->MoveWindow(&rc);
    UpdateLayoutText(pObj);
    ReanchorField(pObj);
}

void CDataInputViewEx::SendToMainWnd(UINT nMsg, WPARAM wParam)
{
    CWnd* pMain = AfxGetMainWnd();
    // A view that is itself the main window would only be sending the message to itself, so
    // nothing is sent then.
    if (!pMain || !pMain->m_hWnd || pMain == this) return;
    pMain->SendMessage(nMsg, wParam, 0);
}

void CDataInputViewEx::ShowHiddenFields(BOOL bShow)
{
    // Touches only windows whose bStatic or bObjWnd is off. Those that are shown in normal use
    // keep their present state.
    const int nShow = bShow ? SW_SHOW : SW_HIDE;
    for (CDbObject* pObj : m_arrDbObj)
    {
        if (CWnd* p = pObj->GetCaptionWnd(); !pObj->bStatic && p && p->m_hWnd) p->ShowWindow(nShow);
        if (CWnd* p = pObj->GetCtrlWnd(); !pObj->bObjWnd && p && p->m_hWnd) p->ShowWindow(nShow);
    }
}

// ---- switching and status ----

void CDataInputViewEx::ToggleDesignMode()
{
    // The flag is flipped first because ShowsStoredPlaces, OnSize and the branch below all answer
    // from it.
    m_bDesignMode = !m_bDesignMode;
    // Captions leave their text lines for their stored places and back.
    ArrangeLayout();
    // An earlier selection is kept. Otherwise the first field becomes current, after
    // ArrangeLayout, because SetCurrentField measures the window to place the tracker.
    if (!m_pCurObj && !m_arrDbObj.empty())
        SetCurrentField(m_arrDbObj.front(), m_arrDbObj.front()->GetCtrlWnd());
    Invalidate();
    if (m_bDesignMode)
    {
        ShowTabGroups(0);
        ShowHiddenFields(TRUE);
    }
    else
    {
        // Fields may have been added, deleted or rebuilt during design, so the groups are made
        // anew before their strips are placed and shown. Hiding comes last, so that a field stored
        // as hidden ends up hidden whatever the group calls did.
        CreateTabGroup();
        ArrangeTabGroups();
        ShowTabGroups(1);
        ShowHiddenFields(FALSE);
    }
    // Set on each switch, so Save is available as soon as design mode starts, before a field has
    // been moved.
    m_bLayoutChanged = 1;
    if (!m_bDesignMode) SendToMainWnd(WM_SHOW_DESIGN_BARS, 0);
    Invalidate();
}

CString CDataInputViewEx::DesignStatusText()
{
    CString strCaption;
    if (m_pCurObj)
        if (CWnd* p = m_pCurObj->GetCaptionWnd(); p && p->m_hWnd) p->GetWindowText(strCaption);
    // For a caption "Name" and a tracker rectangle from 12,18 to 112,36 the text begins "Name 12
    // 18 w100 h18; ", followed by left, top, width and height as percent texts.
    const CRect& rc = m_tracker.m_rect;
    CString str;
    str.Format("%s %d %d w%d h%d; %s %s %s %s", strCaption.GetString(), rc.left, rc.top, rc.Width(),
               rc.Height(), PixelToPercentX(rc.left).GetString(),
               PixelToPercentY(rc.top).GetString(), PixelToPercentX(rc.Width()).GetString(),
               PixelToPercentY(rc.Height()).GetString());
    return str;
}

void CDataInputViewEx::ShowDesignStatus()
{
    const CString str = DesignStatusText();
    // The message carries a pointer into the local string. That works because SendMessage returns
    // only after the receiver has handled it; a posted message would find the string gone.
    SendToMainWnd(WM_SET_DESIGN_TEXT, reinterpret_cast<WPARAM>(str.GetString()));
}

// ---- selection ----

BOOL CDataInputViewEx::HitTestField(CPoint point, CDbObject*& pObj, CWnd*& pWnd) const
{
    // Where windows overlap, the first match in list order wins, whichever is on top on the
    // screen. SetTopMost and SetBottomMost change that order as well.
    for (CDbObject* p : m_arrDbObj)
    {
        for (CWnd* w : {p->GetCaptionWnd(), p->GetCtrlWnd()})
        {
            if (!w || !w->m_hWnd || !w->IsWindowVisible()) continue;
            if (WndRectOf(w).PtInRect(point))
            {
                pObj = p;
                pWnd = w;
                return TRUE;
            }
        }
    }
    pObj = nullptr;
    pWnd = nullptr;
    return FALSE;
}

void CDataInputViewEx::SetCurrentField(CDbObject* pObj, CWnd* pWnd)
{
    Invalidate();
    m_pCurObj = pObj;
    m_pCurWnd = pWnd;
    // A page of a tab group comes above the others, so it can be edited.
    if (pObj && IsTabGroupNumber(pObj->nTabGroup))
        if (CWnd* p = pObj->GetCtrlWnd(); p && p->m_hWnd)
            ::SetWindowPos(p->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    m_tracker.m_rect = WndRectOf(pWnd);
    // The current window's own mark is taken off, because the commands treat it apart from the
    // marked ones. With a mark it would be moved twice, once by TrackCurrent and once more by
    // MoveMarked.
    SetMark(pObj, pWnd, 0);
    ShowDesignStatus();
    Invalidate();
}

void CDataInputViewEx::ClearDesignSelection()
{
    m_pCurObj = nullptr;
    m_pCurWnd = nullptr;
    // This walks the field objects, so the selection has to be cleared while they still exist;
    // RestoreDefaultLayout keeps to that order.
    ClearMarks();
    m_tracker.m_rect.SetRectEmpty();
    if (m_hWnd) Invalidate();
}

void CDataInputViewEx::SelectFieldsInRect(const CRect& rcSelect)
{
    for (CDbObject* pObj : m_arrDbObj)
    {
        for (CWnd* pWnd : {static_cast<CWnd*>(pObj->GetCaptionWnd()), pObj->GetCtrlWnd()})
        {
            if (!pWnd || !pWnd->m_hWnd || pWnd == m_pCurWnd) continue;
            CRect rcMeet;
            // Any overlap is enough; a window need not lie wholly inside. Visibility is not tested
            // here, unlike in HitTestField.
            if (!rcMeet.IntersectRect(WndRectOf(pWnd), rcSelect)) continue;
            // With nothing current, the first window met becomes current and the later ones have
            // their marks flipped. A band over unmarked fields A and B makes A's caption current
            // and marks A's control and both windows of B. A second band with Shift over B takes
            // its marks off again.
            if (m_pCurWnd)
                SetMark(pObj, pWnd, !IsMarked(pObj, pWnd));
            else
                SetCurrentField(pObj, pWnd);
        }
    }
    Invalidate();
}

// ---- mouse ----

void CDataInputViewEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bDesignMode)
    {
        CDataInputView::OnLButtonDown(nFlags, point);
        return;
    }
    // The tracker is asked before the fields because its handles lie outside the window, where the
    // press would otherwise hit a neighbour or empty ground. The marks are left alone, so the
    // whole selection moves along.
    if (m_pCurWnd && m_tracker.HitTest(point) != CRectTracker::hitNothing)
    {
        TrackCurrent(point);
        return;
    }
    const BOOL bAdd = (nFlags & (MK_SHIFT | MK_CONTROL)) != 0;
    CDbObject* pObj = nullptr;
    CWnd* pWnd = nullptr;
    if (!HitTestField(point, pObj, pWnd))
    {
        // Without Shift or Ctrl a press on empty ground drops the selection, and the band then
        // starts a new one. With either key the band adds to what is there.
        if (!bAdd)
        {
            SetCurrentField(nullptr, nullptr);
            ClearMarks();
        }
        // A band of its own: the tracker keeps the current window's place.
        CRectTracker band;
        // TRUE lets the band be drawn in any direction, so its edges may come back reversed. They
        // must be put in order before the rectangle is intersected with the windows.
        if (band.TrackRubberBand(this, point, TRUE))
        {
            MessageBeep(0);
            CRect rc = band.m_rect;
            rc.NormalizeRect();
            SelectFieldsInRect(rc);
        }
        Invalidate();
        return;
    }
    if (bAdd)
    {
        // Shift or Ctrl on a marked window swaps roles: with A current and B marked, B becomes
        // current and A marked. The selection stays the same, but AlignFields now takes B as its
        // reference. The old pair is saved first because SetCurrentField overwrites it.
        if (m_pCurWnd && IsMarked(pObj, pWnd))
        {
            CDbObject* pOldObj = m_pCurObj;
            CWnd* pOldWnd = m_pCurWnd;
            SetCurrentField(pObj, pWnd);
            SetMark(pOldObj, pOldWnd, 1);
        }
        else if (m_pCurWnd)
            SetMark(pObj, pWnd, !IsMarked(pObj, pWnd));
        else
            SetCurrentField(pObj, pWnd);
        Invalidate();
        return;
    }
    // One press both selects and drags.
    ClearMarks();
    SetCurrentField(pObj, pWnd);
    TrackCurrent(point);
}

void CDataInputViewEx::TrackCurrent(CPoint point)
{
    if (!m_pCurWnd) return;
    CRect rcOldOuter;
    // The outer rectangle is taken before and after tracking. The border adds the same amount both
    // times and cancels out, leaving the movement of the top left corner.
    m_tracker.GetTrueRect(&rcOldOuter);
    // When tracking ends without a change, no window, text or flag is touched.
    if (!m_tracker.Track(this, point, FALSE)) return;
    CRect rc = m_tracker.m_rect;
    rc.NormalizeRect();
    m_tracker.m_rect = SnapRectToGrid(rc, m_nGridX, m_nGridY);
    CRect rcNewOuter;
    m_tracker.GetTrueRect(&rcNewOuter);
    MoveFieldWnd(m_pCurObj, m_pCurWnd, m_tracker.m_rect);
    // The offset is measured after snapping, so the marked windows move exactly as far as the
    // current one and keep their distances. Left going from 12 to 30 shifts them by 18. Dragging
    // the right or bottom edge gives 0,0, and the marked windows are never resized here.
    MoveMarked(rcNewOuter.TopLeft() - rcOldOuter.TopLeft());
    m_bLayoutChanged = 1;
    Invalidate();
    ShowDesignStatus();
}

void CDataInputViewEx::MoveMarked(CSize offset)
{
    // Stops a plain resize of the current window from deriving the texts of every marked field
    // again.
    if (offset.cx == 0 && offset.cy == 0) return;
    ForEachMarked(
        [&](CDbObject* pObj, CWnd* pWnd)
        {
            CRect rc = WndRectOf(pWnd);
            rc.OffsetRect(offset);
            MoveFieldWnd(pObj, pWnd, rc);
        });
    Invalidate();
}

BOOL CDataInputViewEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bDesignMode && pWnd == this && m_pCurWnd && m_tracker.SetCursor(this, nHitTest))
        return TRUE;
    return CDataInputView::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CDataInputViewEx::PreTranslateMessage(MSG* pMsg)
{
    // In design mode the controls take no input: what is meant for them
    // goes to the view, mouse points in the view's coordinates.
    if (m_bDesignMode && m_hWnd && pMsg->hwnd && pMsg->hwnd != m_hWnd &&
        ::IsChild(m_hWnd, pMsg->hwnd))
    {
        switch (pMsg->message)
        {
        case WM_SETCURSOR:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            pMsg->hwnd = m_hWnd;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        {
            // The signed macros keep negative coordinates intact. The point must be mapped before
            // pMsg->hwnd is replaced, since it is relative to the old window: 5,3 in a control
            // whose client area starts at 100,40 in the view becomes 105,43.
            POINT pt{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
            ::MapWindowPoints(pMsg->hwnd, m_hWnd, &pt, 1);
            pMsg->lParam = MAKELPARAM(pt.x, pt.y);
            pMsg->hwnd = m_hWnd;
            break;
        }
        default:
            break;
        }
    }
    // The message was changed in place, so the base class and the later dispatch both see the view
    // as its target.
    return CDataInputView::PreTranslateMessage(pMsg);
}

// ---- the right-button menu ----

void CDataInputViewEx::BuildContextMenu(CMenu* pMenu)
{
    auto add = [&](UINT nID, const char* pszText)
    { pMenu->AppendMenu(MF_STRING, nID, TranslateText(pszText)); };
    auto separator = [&]() { pMenu->AppendMenu(MF_SEPARATOR, 0, ""); };
    // Without the read right on SystemSetup the item stays in the menu but is grayed;
    // OnUpdateDesignMode applies the same test.
    const UINT nDesignFlags =
        MF_STRING | (m_bDesignMode ? MF_CHECKED : MF_UNCHECKED) |
        (HasAllowment(RightsByte::SystemSetup, RightsBit::Read) ? MF_ENABLED : MF_GRAYED);
    if (!m_bDesignMode) OnDesignMenu(pMenu);
    pMenu->AppendMenu(nDesignFlags, kCmdDesignMode, TranslateText("Design Mode"));
    separator();
    if (!m_bDesignMode) return;
    add(kCmdRestoreDefaultLayout, "Restore to default layout");
    add(kCmdSaveLayoutAs, "Save layout As");
    add(kCmdDesignSelectAll, "Select All");
    separator();
    add(kCmdDefaultCaptionFont, "Default caption font/color");
    add(kCmdDefaultEditFont, "Default edit font/color");
    add(kCmdBackgroundColor, "Background color");
    separator();
    add(kDesignAlignLeft, "Align Left");
    add(kDesignAlignRight, "Align Right");
    add(kDesignAlignTop, "Align Top");
    add(kDesignAlignBottom, "Align Bottom");
    add(kDesignHorzCenter, "Horz Center");
    add(kDesignVertCenter, "Vert Center");
    separator();
    add(kDesignSameSize, "Same Size");
    add(kDesignSameWidth, "Same Width");
    add(kDesignSameHeight, "Same Height");
    separator();
    add(kDesignHorzSpace, "Horz Same Space");
    add(kDesignVertSpace, "Vert Same Space");
    separator();
    add(kCmdAddNewField, "AddNew Field");
    add(kCmdDeleteField, "Delete Field");
    add(kCmdFieldProperties, "Component Properties");
    separator();
    add(kCmdSetTopMost, "Set TopMost");
    add(kCmdSetBottomMost, "Set BottomMost");
}

void CDataInputViewEx::OnRButtonUp(UINT nFlags, CPoint point)
{
    CMenu menu;
    if (menu.CreatePopupMenu())
    {
        BuildContextMenu(&menu);
        CPoint pt = point;
        ClientToScreen(&pt);
        // The menu wants screen coordinates, hence the converted copy; the base class below still
        // gets the client point. The chosen item comes back to this view as a command and goes
        // through the message map.
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
        menu.DestroyMenu();
    }
    CDataInputView::OnRButtonUp(nFlags, point);
}

void CDataInputViewEx::OnDesignMode()
{
    ToggleDesignMode();
}

void CDataInputViewEx::OnUpdateDesignMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bDesignMode ? 1 : 0);
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read) != 0);
}

void CDataInputViewEx::OnUpdateDesignSave(CCmdUI* pCmdUI)
{
    // Save has two meanings here, split in the same way as in SaveRecord: the layout in design
    // mode, the record otherwise.
    if (m_bDesignMode)
        pCmdUI->Enable(m_bLayoutChanged != 0);
    else
        OnUpdateSave(pCmdUI);
}

// ---- arranging several windows ----

void CDataInputViewEx::AlignFields(UINT nCommand)
{
    // The current window is the reference and stays where it is; only the marked ones change. The
    // same-size commands come through here as well.
    if (!m_pCurWnd) return;
    const CRect rcRef = WndRectOf(m_pCurWnd);
    ForEachMarked(
        [&](CDbObject* pObj, CWnd* pWnd)
        {
            MoveFieldWnd(pObj, pWnd, AlignRectTo(nCommand, rcRef, WndRectOf(pWnd)));
            ::SetWindowPos(pWnd->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        });
    Invalidate();
}

void CDataInputViewEx::CenterInView(UINT nCommand)
{
    CRect rcBox(0, 0, 0, 0);
    bool bAny = false;
    auto take = [&](CWnd* pWnd)
    {
        const CRect rc = WndRectOf(pWnd);
        // The first rectangle is taken as it is and later ones widen it. The flag also tells
        // "nothing selected" from a box that happens to be empty.
        if (!bAny)
            rcBox = rc;
        else
            rcBox.UnionRect(rcBox, rc);
        bAny = true;
    };
    if (m_pCurWnd) take(m_pCurWnd);
    ForEachMarked([&](CDbObject*, CWnd* pWnd) { take(pWnd); });
    if (!bAny) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Each single command switches the other direction off: kDesignHorzCenter gives true and
    // false, kDesignVertCenter false and true, and 0 gives true for both.
    const CSize shift =
        CenterShift(rcBox, rcClient, nCommand != kDesignVertCenter, nCommand != kDesignHorzCenter);
    // One shift for the whole box keeps the selected windows' places relative to each other. The
    // current window carries no mark, so it is moved separately below.
    MoveMarked(shift);
    if (m_pCurWnd)
    {
        CRect rc = WndRectOf(m_pCurWnd);
        rc.OffsetRect(shift);
        MoveFieldWnd(m_pCurObj, m_pCurWnd, rc);
        m_tracker.m_rect = rc;
        ShowDesignStatus();
    }
    Invalidate();
}

void CDataInputViewEx::SpaceEvenly(BOOL bHorz)
{
    if (!m_pCurWnd) return;
    std::vector<std::pair<CDbObject*, CWnd*>> wnds{{m_pCurObj, m_pCurWnd}};
    ForEachMarked([&](CDbObject* pObj, CWnd* pWnd) { wnds.emplace_back(pObj, pWnd); });
    // The count includes the current window. With two windows there is only one gap, so there is
    // nothing to even out.
    if (wnds.size() < 3) return;
    std::vector<CRect> rects;
    for (const auto& [pObj, pWnd] : wnds)
        rects.push_back(WndRectOf(pWnd));
    // The result is read by index, so placed[i] must belong to wnds[i]. Windows that keep their
    // place are skipped, which leaves their stored texts as they were.
    const std::vector<CRect> placed = SpaceEvenlyRects(rects, bHorz != FALSE);
    for (size_t i = 0; i < wnds.size(); ++i)
        if (placed[i] != rects[i]) MoveFieldWnd(wnds[i].first, wnds[i].second, placed[i]);
    // The current window takes part in the spacing and may have moved, so the tracker is measured
    // again.
    m_tracker.m_rect = WndRectOf(m_pCurWnd);
    m_bLayoutChanged = 1;
    Invalidate();
}

void CDataInputViewEx::OnAlignCommand(UINT nID)
{
    AlignFields(nID);
}

void CDataInputViewEx::OnCenterCommand(UINT nID)
{
    CenterInView(nID);
}

void CDataInputViewEx::OnSpaceCommand(UINT nID)
{
    SpaceEvenly(nID == kDesignHorzSpace);
}

void CDataInputViewEx::OnAlignBarCommand(UINT nID)
{
    // Each id of the main window's bar is mapped by hand to a command of the design menu, so both
    // ways end in the same functions. The message map sends the whole range here; a new id needs
    // its own case.
    switch (nID)
    {
    case 40039:
        AlignFields(kDesignAlignLeft);
        break;
    case 40040:
        AlignFields(kDesignAlignRight);
        break;
    case 40041:
        AlignFields(kDesignAlignTop);
        break;
    case 40042:
        AlignFields(kDesignAlignBottom);
        break;
    case kCmdAlignBarCenterBoth:
        // 0 matches neither centre command, so both directions are centred.
        CenterInView(0);
        break;
    case 40044:
        CenterInView(kDesignHorzCenter);
        break;
    case 40045:
        CenterInView(kDesignVertCenter);
        break;
    case 40046:
        AlignFields(kDesignSameWidth);
        break;
    case 40047:
        AlignFields(kDesignSameHeight);
        break;
    case 40048:
        AlignFields(kDesignSameSize);
        break;
    case 40049:
        SpaceEvenly(TRUE);
        break;
    case 40050:
        SpaceEvenly(FALSE);
        break;
    default:
        break;
    }
}

void CDataInputViewEx::OnSelectAll()
{
    CRect rc;
    GetClientRect(&rc);
    // Every window, also those scrolled or placed outside the client area.
    rc.InflateRect(100000, 100000);
    SelectFieldsInRect(rc);
}

void CDataInputViewEx::OnEmptyCommand() {}

void CDataInputViewEx::OnDefaultFont(UINT nID)
{
    CFormFont font;
    // Cancelling the dialog leaves both default font texts as they were.
    if (!font.ChooseFont(nullptr, nullptr, this)) return;
    if (nID == kCmdDefaultCaptionFont)
        m_strCaptionFontText = font.GetFontText();
    else
        m_strEditFontText = font.GetFontText();
}

// ---- order ----

void CDataInputViewEx::SetTopMost()
{
    if (!m_pCurWnd) return;
    // The new order reaches beyond the screen: HitTestField searches in it and DoSaveLayout writes
    // the rows in it.
    m_arrDbObj = MoveSelectedInZOrder(m_arrDbObj, m_pCurObj, true);
    Invalidate();
}

void CDataInputViewEx::SetBottomMost()
{
    if (!m_pCurWnd) return;
    m_arrDbObj = MoveSelectedInZOrder(m_arrDbObj, m_pCurObj, false);
    Invalidate();
}

// ---- adding, deleting, editing ----

int CDataInputViewEx::NextNewFieldID()
{
    // Starting at 1 makes 2 the first candidate. As 1 and 2 are reserved, the first field of an
    // empty form gets 3.
    int nMax = 1;
    const CString strTable = FindLayoutTableName(m_strFormTitle);
    CDBWinApp* pApp = GetDBApp();
    if (!strTable.IsEmpty() && pApp && IsTableExist(pApp->GetDatabase(), strTable))
    {
        // Stored ids count as well as those in the view, because a field deleted in design mode
        // keeps its row until the next save. The order is descending, so the first row holds the
        // highest id.
        if (RecordsetPtr pSet = OpenSet("SELECT ID FROM " + strTable + " ORDER BY ID Desc "))
        {
            if (!pSet->IsEOF()) nMax = std::max(nMax, GetFieldInt(pSet, "ID"));
            CloseSet(pSet);
        }
    }
    for (const CDbObject* pObj : m_arrDbObj)
        nMax = std::max(nMax, pObj->ID);
    int nID = nMax + 1;
    // Steps over a whole reserved range: a highest id of 199 gives 200 as candidate and 221 as
    // result.
    while (IsReservedFieldID(nID))
        ++nID;
    return nID;
}

void CDataInputViewEx::AddNewField()
{
    // A title with a plain table name gets its table now; any other gets
    // one (with its FormList row) at the first save.
    const CString strTable = FindLayoutTableName(m_strFormTitle);
    CDBWinApp* pApp = GetDBApp();
    if (!strTable.IsEmpty() && pApp && !IsTableExist(pApp->GetDatabase(), strTable))
        CreateLayoutTable(strTable);

    const int nID = NextNewFieldID();
    const CRuntimeClass* pClass = GetRuntimeClassByName("CPrintEdit");
    if (!pClass)
    {
        CString strMsg;
        strMsg.Format(TranslateText("Can't create control '%s'."), "Caption1");
        AfxMessageBox(strMsg);
        return;
    }
    // Positions are given in percent and sizes in pixels. UpdateLayoutText keeps the kind of each
    // text, so after a drag "1%" is still a percentage and "33" still a pixel count.
    CDbObject* pObj =
        AddDbObject(pClass, nID, "Caption1", "FieldName1", kFieldString, 1, "1%", "1%", "33", "16",
                    "11%", "1%", "48", "15", 1, 1, "", "", "", 0, 0, -1, -1);
    if (pObj) pObj->SetExtSize(0, 0);
    CDataInputView::OnInitialUpdate();
    // The new field is not made current. The tracker belongs to the earlier selection, whose
    // window may have moved.
    m_tracker.m_rect = WndRectOf(m_pCurWnd);
    Invalidate();
}

void CDataInputViewEx::DeleteCurrentField()
{
    if (!m_pCurObj) return;
    // The members are cleared before the object goes, so that a repaint or status text cannot
    // reach a deleted field. RemoveDbObject takes it off the list, and deleting it is left to this
    // function. Its stored row stays until the layout is saved.
    CDbObject* pObj = m_pCurObj;
    m_pCurObj = nullptr;
    m_pCurWnd = nullptr;
    RemoveDbObject(pObj);
    delete pObj;
    m_tracker.m_rect.SetRectEmpty();
    ShowDesignStatus();
    Invalidate();
    CDataInputView::OnInitialUpdate();
}

void CDataInputViewEx::EditFieldProperties()
{
    if (!m_pCurObj) return;
    CFieldPropertyDlg dlg(this);
    dlg.LoadFrom(*m_pCurObj);
    if (dlg.DoModal() != IDOK) return;
    ApplyFieldProperties(dlg);
}

void CDataInputViewEx::ApplyFieldProperties(const CFieldPropertyDlg& dlg)
{
    // A local copy is needed because ClearDesignSelection below sets m_pCurObj to null when the
    // control class changes.
    CDbObject* pObj = m_pCurObj;
    if (!pObj) return;
    // Done before the control is rebuilt, so that the object already holds the new values when
    // CreateFieldCtrl runs.
    dlg.SaveTo(*pObj);
    if (dlg.m_strClassName != pObj->GetClassName())
    {
        // An unknown name leaves the class as it was.
        if (const CRuntimeClass* pClass = GetRuntimeClassByName(dlg.m_strClassName))
        {
            CWnd* pOldCtrl = pObj->GetCtrlWnd();
            // The old control window goes: nothing may point at it now.
            ClearDesignSelection();
            pObj->m_pCtrlClass = pClass;
            pObj->CreateFieldCtrl();
            CWnd* pNewCtrl = pObj->GetCtrlWnd();
            if (pNewCtrl && pNewCtrl->m_hWnd)
            {
                pNewCtrl->SetFont(&m_fontField, FALSE);
                // Design mode shows hidden fields too, so the new control has to be visible even
                // when bObjWnd is off.
                if (m_bDesignMode) pNewCtrl->ShowWindow(SW_SHOW);
            }
            // The old window is gone; the hook may only compare it.
            OnControlReplaced(pOldCtrl, pNewCtrl);
        }
    }
    pObj->RefreshCaption();
    // Here the texts lead and the windows follow: the dialog's values become anchors, then the
    // layout is arranged. MoveFieldWnd works the other way round.
    ReanchorField(pObj);
    ArrangeLayout();
    // After a change of class nothing is current any more, so this empties the tracker and no
    // status is sent.
    m_tracker.m_rect = WndRectOf(m_pCurWnd);
    if (m_pCurWnd) ShowDesignStatus();
    Invalidate();
}

// ---- layouts ----

void CDataInputViewEx::RestoreDefaultLayout()
{
    ClearDesignSelection();
    DestroyAllDbObj();
    // The destroyed objects may not stay in the tab groups.
    m_arrTabGroupMembers.clear();
    Invalidate();
    // Only the view changes here; the stored rows stay until the next save. CreateHeadCtrls does
    // nothing in this class, so an editor that does not override it ends up without fields.
    CreateHeadCtrls();
    ArrangeAndSort();
}

void CDataInputViewEx::SaveLayoutAs()
{
    CTextInputDialog dlg(this);
    dlg.SetPrompt(TranslateText("Please input the title"));
    dlg.SetText(m_strFormTitle);
    if (dlg.DoModal() != IDOK) return;
    // The view keeps its own title and its changed flag, so this stores a copy. Confirming the
    // suggested title rewrites the form's own layout.
    DoSaveLayout(dlg.GetText());
}

BOOL CDataInputViewEx::SaveRecord()
{
    // Design mode saves the layout only. A changed record waits until the mode is left, and the
    // return value is 0 whether or not the layout was written.
    if (m_bDesignMode)
    {
        // A failed save keeps the flag: Save stays on and nothing is lost.
        if (m_bLayoutChanged && DoSaveLayout(m_strFormTitle)) m_bLayoutChanged = 0;
        return 0;
    }
    if (m_bRecordModified) return CDataInputView::SaveRecord();
    return 0;
}

// ---- drawing ----

void CDataInputViewEx::OnDraw(CDC* pDC)
{
    CDataInputView::OnDraw(pDC);
    if (!m_bDesignMode) return;
    CRect rcClient;
    GetClientRect(&rcClient);

    CPen penGrid(PS_SOLID, 1, RGB(192, 192, 192));
    CPen* pOldPen = pDC->SelectObject(&penGrid);
    // The grid steps must stay above zero, or these loops would not end.
    for (int x = 0; x < rcClient.right; x += m_nGridX)
    {
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, rcClient.bottom);
    }
    for (int y = 0; y < rcClient.bottom; y += m_nGridY)
    {
        pDC->MoveTo(0, y);
        pDC->LineTo(rcClient.right, y);
    }

    if (m_pCurWnd && m_pCurObj)
    {
        CRect rc;
        m_pCurObj->GetCtrlRect(rc);
        // Moves the text box up by the control's height and 10 pixels to the left, so the caption
        // stands right above the control. A control from 100,50 to 200,70 gives a box from 90,30
        // to 190,50.
        rc.OffsetRect(-10, -rc.Height());
        const COLORREF crOld = pDC->SetTextColor(RGB(255, 0, 0));
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(m_pCurObj->Caption, &rc, DT_SINGLELINE | DT_BOTTOM);
        pDC->SetBkMode(nOldMode);
        pDC->SetTextColor(crOld);
        m_tracker.Draw(pDC);
    }

    CPen penMark(PS_DOT, 1, RGB(255, 0, 0));
    // The returned pen is not kept, since pOldPen already holds the one to put back.
    pDC->SelectObject(&penMark);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    ForEachMarked(
        [&](CDbObject*, CWnd* pWnd)
        {
            CRect rc = WndRectOf(pWnd);
            // Two pixels wider on each side, so the dotted frame runs around the window instead of
            // underneath it.
            rc.InflateRect(2, 2);
            pDC->Rectangle(&rc);
        });
    // Both pens are local objects, so the old pen must be selected again before they are destroyed
    // at the end of the function.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}
