// The fixture of the combo tests.
#include "LookupTest.h"

#include "grid/tests/PumpMessages.h"
#include "resources/ui/UiResource.h"

#include "grid/GridClasses.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "ui/UiClasses.h"
#include "ui/controls/FieldLook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Gives each combo test a live parent window inside a running application. What the combos tell
// that window ends in the handlers below, which only count or record it, so a test acts, lets the
// queue run and then reads the counters; Clear forgets them between steps. Keys are posted, not
// sent, so they take effect only when the queue is pumped.
BEGIN_MESSAGE_MAP(CComboParentWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_FIELDCHANGED, OnFieldChanged)
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
END_MESSAGE_MAP()

int CComboParentWnd::NotifyCount(UINT code) const
{
    int n = 0;
    for (UINT c : m_notifyCodes)
        if (c == code) ++n;
    return n;
}

void CComboParentWnd::Clear()
{
    m_notifyCodes.clear();
    m_nFieldChanged = 0;
    m_nLookupChanged = 0;
    m_keys.clear();
}

// TRUE marks the notification as handled, so no further handler is looked for, and the sender gets
// 0.
BOOL CComboParentWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    m_notifyCodes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    if (pResult) *pResult = 0;
    return TRUE;
}

LRESULT CComboParentWnd::OnFieldChanged(WPARAM, LPARAM)
{
    ++m_nFieldChanged;
    return 0;
}

LRESULT CComboParentWnd::OnLookupChanged(WPARAM, LPARAM)
{
    ++m_nLookupChanged;
    return 0;
}

void CComboParentWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    m_keys.push_back(nChar);
}

void LookupTest::SetUp()
{
    InstallWindowDrawing();
    RegisterUiClasses();
    RegisterGridClasses();
    // The level tree's icons.
    RegisterUiResources();
    BusinessTest::SetUp();
    // A skip in the base SetUp does not end this function, so it must return by itself before it
    // creates the window.
    if (IsSkipped()) return;
    // Without an entry name the whole section is deleted, so settings saved earlier cannot change
    // a test.
    m_app.WriteProfileString("DLDBGrids", nullptr, nullptr);
    m_parent.CreateEx(
        0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, ::CreateSolidBrush(RGB(255, 255, 255))),
        "parent", WS_POPUP | WS_VISIBLE, 0, 0, 760, 420, nullptr, nullptr);
    RunUntilIdle();
}

void LookupTest::TearDown()
{
    if (m_parent.m_hWnd) m_parent.DestroyWindow();
    BusinessTest::TearDown();
}

void LookupTest::Pump()
{
    PumpWaitingMessages();
}

void LookupTest::Key(HWND hWnd, UINT vk)
{
    ::PostMessage(hWnd, WM_KEYDOWN, vk, 0);
    Pump();
}

void LookupTest::WaitForFind(CDLDBGrid& grid)
{
    // The keys that start the find may still wait in the queue.
    Pump();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (grid.IsFinding() && std::chrono::steady_clock::now() < deadline)
    {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Pump();
    EXPECT_FALSE(grid.IsFinding());
}

void LookupTest::Allow(int nByte, int nBit, bool bOn)
{
    BYTE& b = m_app.GetAllowment()[nByte];
    // Only one bit changes: with nBit 3 the mask is 0x08, so 0x01 becomes 0x09 when switched on
    // and 0x01 again when switched off.
    b = static_cast<BYTE>(bOn ? (b | (1 << nBit)) : (b & ~(1 << nBit)));
}
