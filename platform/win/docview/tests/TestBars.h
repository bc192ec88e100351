// Bars and frames for the frame tests: a bar of a fixed depth that paints
// a colour, records the texts it is given (as pane 0 of a status bar
// would) and counts its idle updates.
#pragma once

#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/res/Resource.h"

#include <ostream>
#include <string>
#include <vector>

class CTestBar : public CControlBar
{
public:
    explicit CTestBar(int nDepth = 20, COLORREF color = RGB(200, 220, 240))
        : m_nDepth(nDepth), m_color(color)
    {
    }

    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID, LPCTSTR lpszText = "")
    {
        return CWnd::Create(nullptr, lpszText, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParent, nID);
    }

    // Stretched along the side, m_nDepth across it; 3 x m_nDepth when not
    // stretched (docked in a row, floating).
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        const int length = bStretch ? 32767 : 3 * m_nDepth;
        return bHorz ? CSize(length, m_nDepth) : CSize(m_nDepth, length);
    }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) override
    {
        ++m_nUpdates;
        m_pLastTarget = pTarget;
    }
    void DoPaint(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, m_color);
        CString strText;
        GetWindowText(strText);
        ::SetBkMode(pDC->m_hDC, TRANSPARENT);
        rc.left += 4;
        ::DrawText(pDC->m_hDC, strText, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }

    int m_nDepth;
    COLORREF m_color;
    int m_nUpdates = 0;
    CFrameWnd* m_pLastTarget = nullptr;
    std::vector<std::string> m_texts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETTEXT)
            m_texts.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return CControlBar::WindowProc(message, wParam, lParam);
    }
};

inline void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << ")";
}

// The rectangle of a child in its parent's client coordinates.
inline CRect ChildRect(const CWnd& wnd)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, ::GetParent(wnd.m_hWnd), reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

// Strings for prompts and the idle text, registered once.
inline void RegisterFrameTestStrings()
{
    static const AFX_STRING_ENTRY kStrings[] = {
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {101, "Open a file\nOpen"},
        {102, "Save the file"},
        {103, "Stock frame\nStock\nStock"},
    };
    AfxRegisterResources(nullptr, 0, kStrings, sizeof(kStrings) / sizeof(kStrings[0]));
}
