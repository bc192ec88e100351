// The record-list tests' fixture: a fresh account of each provider, the
// headless host, the program's string table, and a stand-in main window (a
// multi-view frame with the quick-find box in its rebar chain) that records
// the status and totals texts and the close requests the lists send it.
// Three small list classes: sale orders as a page list with a customer
// level, materials without levels, and materials in a basic list view.
#pragma once

#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "lists/BasicListView.h"
#include "lists/DLTreeListView.h"
#include "lists/ListViewShared.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/docview/Document.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/frames/MultiViewFrame.h"

#include <string>
#include <vector>

// The rights byte of the test lists.
constexpr int kListRightsByte = 20;

// The stand-in main window.
class CStandInMainFrame : public CMultiViewFrame
{
public:
    std::vector<std::string> m_status; // texts of WM_LIST_STATUSTEXT
    std::vector<std::string> m_gather; // texts of WM_LIST_GATHERTEXT
    std::vector<std::pair<WPARAM, LPARAM>> m_closeRequests;

    // The bars of the find box's chain and the box.
    CWnd m_wndSizable;
    CWnd m_wndInner;
    CWnd m_wndBar;
    CEdit m_wndFind;

    // Makes the chain 59646 > 59396 > 59397 > edit 100 along the top.
    void MakeFindBox();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// What the test list views record of what happens to them.
struct ListRecord
{
    std::vector<std::string> popupItems; // the last popup tracked, "-" a separator
    int nPopups = 0;
    int nBuildMenus = 0;            // message 1011 from the grid
    std::vector<std::string> pages; // "table|code|flag" per routine call
};

// Sale orders, a page list: Code (key), SaleDate, CustCode, Checked,
// TypeCode; a customer level on the left; rights byte 20.
class CSaleListView : public CBasicPageView
{
    DECLARE_DYNCREATE(CSaleListView)
public:
    static const CRuntimeClass* Class() { return RUNTIME_CLASS(CSaleListView); }
    void SetupList() override;
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    int FinishPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    int OnRowDblClick() override { return s_nDblClickAnswer; }

    ListRecord m_record;
    // What CheckPage and FinishPage do for a code: run the routine below,
    // or (without one) mark the page and succeed.
    static inline std::function<int(const CString& strCode, int nFlag)> s_routine;
    static inline int s_nDblClickAnswer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Materials without levels: Code (key), Name, Price; rights byte 20.
class CMateListView : public CDLTreeListView
{
    DECLARE_DYNCREATE(CMateListView)
public:
    static const CRuntimeClass* Class() { return RUNTIME_CLASS(CMateListView); }
    void SetupList() override;
    ListRecord m_record;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Materials in a basic list view; the editor class is set by the test.
class CMateBasicListView : public CBasicListView
{
    DECLARE_DYNCREATE(CMateBasicListView)
public:
    static const CRuntimeClass* Class() { return RUNTIME_CLASS(CMateBasicListView); }
    void SetupList() override;
    ListRecord m_record;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// An editor view standing in: it keeps the code it was opened on.
class CEditorStandIn : public CView, public IDataEntryView
{
    DECLARE_DYNCREATE(CEditorStandIn)
public:
    void OnDraw(CDC*) override {}
    void OnOpenTitle(const CString&) override {}
    void SetCode(LPCTSTR pszCode, BOOL) override { m_strCode = pszCode ? pszCode : ""; }
    void SetAddNewMode(BOOL) override { m_strCode = "<new>"; }
    void ShowRecord() override { s_opened.push_back(m_strCode); }
    void SetListView(CView*) override {}
    void SetLinkCombo(CWnd*) override {}
    std::string m_strCode;
    // The codes shown, one per opening.
    static inline std::vector<std::string> s_opened;
};

class ListViewTest : public BusinessTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int kRightsByte = kListRightsByte;
    void SetRights(BYTE bits);

    // Opens a list through the frame, as the program does.
    template <typename View> View& Open(LPCTSTR pszTitle = nullptr)
    {
        CView* pView = m_pFrame->ActiveView(View::Class(), pszTitle);
        EXPECT_NE(pView, nullptr);
        Pump();
        return *static_cast<View*>(pView);
    }

    // Sale orders S1..Sn (unchecked, type 1), customers C1 and C2 by turns.
    void SaleOrders(int n);
    void Materials();

    // Runs the queue with pre-translation, as the program's loop does.
    static void Pump();
    static bool IsEnabled(CCmdTarget& target, UINT nID);
    static std::vector<std::string> GridColumn(CDLDBGrid& grid, int nCol);
    // The texts of the boxes since the last call.
    std::vector<std::string> Boxes();
    // Runs the loop until the grid's find has ended.
    static void WaitForFind(CDLDBGrid& grid);

    HeadlessHost m_host{SIZE{1024, 768}};
    CStandInMainFrame* m_pFrame = nullptr;
};
