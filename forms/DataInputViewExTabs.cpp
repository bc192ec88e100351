// CDataInputViewEx: the tab groups. The members of a group share the place
// of the group's page 0; a strip of button tabs over the first member's
// caption switches between them (the data-input view's selection handler).
#include "forms/DataInputViewEx.h"

#include "common/LanguageTable.h"
#include "common/Shell.h"
#include "platform/win/ctrl/TabCtrl.h"

#include <exception>

namespace
{

bool IsTabGroup(int nGroup)
{
    return nGroup >= 0 && nGroup <= kMaxTabGroup;
}

} // namespace

void CDataInputViewEx::SortTabMembers()
{
    m_arrTabGroupMembers.clear();
    for (CDbObject* pObj : m_arrDbObj)
    {
        // Groups above the last strip's id stay ordinary fields.
        if (!IsTabGroup(pObj->nTabGroup)) continue;
        auto it = m_arrTabGroupMembers.begin();
        for (; it != m_arrTabGroupMembers.end(); ++it)
        {
            const CDbObject* pMember = *it;
            if (pMember->nTabGroup > pObj->nTabGroup ||
                (pMember->nTabGroup == pObj->nTabGroup &&
                 pMember->nTabGroupIndex > pObj->nTabGroupIndex))
                break;
        }
        m_arrTabGroupMembers.insert(it, pObj);
    }
}

CDbObject* CDataInputViewEx::FindTabGroupFirst(int nGroup) const
{
    for (CDbObject* pObj : m_arrTabGroupMembers)
        if (pObj->nTabGroup == nGroup) return pObj;
    return nullptr;
}

void CDataInputViewEx::CreateTabGroup()
{
    try
    {
        for (CTabCtrl* pTab : m_arrTabCtrls)
        {
            if (pTab && pTab->m_hWnd) pTab->DestroyWindow();
            delete pTab;
        }
        m_arrTabCtrls.clear();
        SortTabMembers();
        for (CDbObject* pObj : m_arrTabGroupMembers)
        {
            const int nGroup = pObj->nTabGroup;
            CTabCtrl* pTab = GetTabGroupCtrl(nGroup);
            if (!pTab)
            {
                pTab = new CTabCtrl;
                if (!pTab->Create(WS_CHILD | WS_VISIBLE | TCS_BUTTONS, CRect(0, 0, 50, 50), this,
                                  kFirstTabGroupCtrlId + nGroup))
                {
                    delete pTab;
                    continue;
                }
                // The strip speaks in the form's field font, as its fields do.
                pTab->SetFont(&m_fontField, FALSE);
                m_arrTabCtrls.push_back(pTab);
            }
            pTab->InsertItem(pTab->GetItemCount(), TranslateText(pObj->Caption));
        }
    }
    catch (const std::exception&)
    {
        ShowLastError("CDataInputViewEx::CreateTabGroup Error!\n\n");
    }
}

void CDataInputViewEx::ArrangeTabGroups()
{
    bool bPlaced[kMaxTabGroup + 1] = {};
    for (CDbObject* pObj : m_arrTabGroupMembers)
    {
        CWnd* pCaption = pObj->GetCaptionWnd();
        if (!pCaption || !pCaption->m_hWnd) continue;
        CTabCtrl* pTab = GetTabGroupCtrl(pObj->nTabGroup);
        if (!pTab) continue;
        CRect rc;
        pObj->GetCaptionRect(rc);
        rc.right += 10;
        rc.bottom += 10;
        pCaption->ShowWindow(SW_HIDE);
        if (!bPlaced[pObj->nTabGroup])
        {
            pTab->MoveWindow(&rc);
            // The buttons fill the strip's height, so that none is cut.
            pTab->SetItemSize(CSize(0, rc.Height()));
            ::SetWindowPos(pTab->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            bPlaced[pObj->nTabGroup] = true;
        }
        else
        {
            CRect rcTab;
            pTab->GetWindowRect(&rcTab);
            ScreenToClient(&rcTab);
            rcTab.right += rc.Width() + 8;
            pTab->MoveWindow(&rcTab);
        }
    }
    // A strip at least as wide as its buttons, so that no caption is cut
    // where a translation is longer than the stored caption box.
    for (CTabCtrl* pTab : m_arrTabCtrls)
    {
        CRect rcLast;
        if (!pTab || !pTab->m_hWnd || pTab->GetItemCount() == 0 ||
            !pTab->GetItemRect(pTab->GetItemCount() - 1, &rcLast))
            continue;
        CRect rcTab;
        pTab->GetWindowRect(&rcTab);
        ScreenToClient(&rcTab);
        if (rcTab.Width() < rcLast.right + 4)
        {
            rcTab.right = rcTab.left + rcLast.right + 4;
            pTab->MoveWindow(&rcTab);
        }
    }
}

void CDataInputViewEx::ShowTabGroups(int nMode)
{
    const int nShow = nMode ? SW_SHOW : SW_HIDE;
    for (CTabCtrl* pTab : m_arrTabCtrls)
    {
        if (!pTab || !pTab->m_hWnd) continue;
        pTab->ShowWindow(nShow);
        CDbObject* pFirst = FindTabGroupFirst(pTab->GetDlgCtrlID() - kFirstTabGroupCtrlId);
        if (!pFirst) continue;
        if (CWnd* p = pFirst->GetCaptionWnd(); p && p->m_hWnd)
            p->ShowWindow(nMode ? SW_HIDE : SW_SHOW);
        if (CWnd* p = pFirst->GetCtrlWnd(); p && p->m_hWnd) p->ShowWindow(SW_SHOW);
    }
    // Each further member lines its caption up after the one before it and
    // puts its control on the place of that one's control.
    for (size_t i = 1; i < m_arrTabGroupMembers.size(); ++i)
    {
        CDbObject* pObj = m_arrTabGroupMembers[i];
        CDbObject* pRef = m_arrTabGroupMembers[i - 1];
        if (pObj->nTabGroup != pRef->nTabGroup) continue;
        CWnd* pCaption = pObj->GetCaptionWnd();
        if (pCaption && pCaption->m_hWnd)
        {
            CRect rcRef, rcOwn;
            pRef->GetCaptionRect(rcRef);
            pObj->GetCaptionRect(rcOwn);
            pCaption->MoveWindow(rcRef.right + 4, rcRef.top, rcOwn.Width(), rcOwn.Height());
            pCaption->ShowWindow(nMode ? SW_HIDE : SW_SHOW);
        }
        CWnd* pCtrl = pObj->GetCtrlWnd();
        if (pCtrl && pCtrl->m_hWnd)
        {
            CRect rcRef;
            pRef->GetCtrlRect(rcRef);
            pCtrl->MoveWindow(&rcRef);
            pCtrl->ShowWindow(SW_HIDE);
        }
    }
}
