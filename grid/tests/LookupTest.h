// The fixture of the combo tests: a fresh account of each provider, the
// headless host with drawing on a 1024 x 768 screen, and a parent window
// that records what the combos tell it.
#pragma once

#include "grid/DLDBGrid.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "testing/fixtures/BusinessFixture.h"

#include <vector>

class CComboParentWnd : public CWnd
{
public:
    std::vector<UINT> m_notifyCodes; // WM_NOTIFY codes from the combos
    int m_nFieldChanged = 0;         // WM_FIELDCHANGED (3024)
    int m_nLookupChanged = 0;        // WM_LOOKUPCHANGED (1224)
    std::vector<UINT> m_keys;        // WM_KEYDOWN sent here

    int NotifyCount(UINT code) const;
    void Clear();

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg LRESULT OnFieldChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

class LookupTest : public BusinessTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Delivers the queue, offering every key to PreTranslateMessage first
    // as the program's message loop does.
    static void Pump();
    // Posts a key to the window (as the keyboard would) and pumps.
    static void Key(HWND hWnd, UINT vk);
    // Pumps the queue, then until the grid's find worker has reported
    // (20 s at most).
    static void WaitForFind(CDLDBGrid& grid);
    // Sets the employee's rights bit (the account has no login here).
    void Allow(int nByte, int nBit, bool bOn = true);

    HeadlessHost m_host{SIZE{1024, 768}};
    CComboParentWnd m_parent;
};
