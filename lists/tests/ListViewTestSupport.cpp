/*
 * Sets up the window world the record-list tests run in and records what the lists do there. SetUp
 * registers classes and resources, lets the base fixture open the account, and then builds a frame
 * with a back view and a find box; the lists are opened inside that frame. Each list fills its
 * grid in SetupList. The window procedures of the frame and the lists note the messages of
 * interest and then hand them to the base class, so recording changes nothing in the behaviour.
 * Rights, the check routine and the double-click answer are shared state, which SetUp resets for
 * each test.
 */
#include "ListViewTest.h"

#include "common/db/SqlExec.h"
#include "grid/GridClasses.h"
#include "grid/tests/PumpMessages.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "resources/shell/ShellResource.h"
#include "ui/UiClasses.h"
#include "ui/bars/QuickFindNotify.h"

#include <chrono>
#include <thread>

namespace
{

class CListTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CListTestDoc)
};
IMPLEMENT_DYNCREATE(CListTestDoc, CDocument)

class CBackView : public CView
{
    DECLARE_DYNCREATE(CBackView)
public:
    // Nothing is painted, but CView leaves OnDraw pure virtual, so the class needs a body to be
    // created at all.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBackView, CView)

void RecordPopup(ListRecord& record, HMENU hMenu)
{
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    // Only the last popup's items are kept, while the count goes on. A test can so tell a second
    // popup from the first.
    record.popupItems.clear();
    ++record.nPopups;
    for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i)
    {
        if (::IsMenuSeparator(*pMenu, i))
        {
            record.popupItems.push_back("-");
            continue;
        }
        CString strText;
        pMenu->GetMenuString(i, strText, MF_BYPOSITION);
        CString strItem;
        strItem.Format("%u %s", pMenu->GetMenuItemID(i), strText.GetString());
        record.popupItems.push_back(strItem.str());
    }
}

// Gives a grid the columns of the materials, shared by the two material lists so that both show
// the same data.
void AddMateColumns(CDLDBGrid& g)
{
    g.SQLText = "SELECT * FROM Mate";
    g.TableName = "Mate";
    g.OrderBy = "Code";
    g.SetTitle("Materials");
    g.AddField("Code", "Code", GridFieldString, 80, 0, "Mate.Code", 0, 0, 0, nullptr, "Mate");
    g.AddField("Name", "Name", GridFieldString, 200, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
    g.AddField("Price", "Price", GridFieldMoney, 80, 1, "Mate.Price", 0, 0, 0, nullptr, "Mate");
    // The key is named by its column's place, so Code has to be the first field added.
    g.AddKeyField(0);
    g.TotalFieldList.Add("Price");
    g.SetReadOnly(TRUE);
}

} // namespace

// ------------------------------------------------------------ main window

void CStandInMainFrame::MakeFindBox()
{
    const CString strClass = AfxRegisterWndClass(0);
    // Each window is the parent of the next one, so they must be created from the outside in. This
    // outer bar lacks WS_VISIBLE, which keeps the whole chain off the screen although the inner
    // windows have that style.
    m_wndSizable.Create(strClass, "", WS_CHILD, CRect(0, 0, 400, 30), this, AFX_IDW_SIZABLEREBAR);
    m_wndInner.Create(strClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 30), &m_wndSizable,
                      AFX_IDW_INNERREBAR);
    m_wndBar.Create(strClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 30), &m_wndInner,
                    kQuickFindBarId);
    m_wndFind.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(2, 2, 200, 26),
                     &m_wndBar, kQuickFindEditId);
}

// The texts arrive as pointers in wParam and are copied into strings at once, so they need not
// outlive the message. The base class still gets each message; without that a close request would
// be noted but the view would stay open.
LRESULT CStandInMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LIST_STATUSTEXT)
        m_status.push_back(reinterpret_cast<LPCTSTR>(wParam));
    else if (message == WM_LIST_GATHERTEXT)
        m_gather.push_back(reinterpret_cast<LPCTSTR>(wParam));
    else if (message == WM_CLOSEVIEW)
        m_closeRequests.emplace_back(wParam, lParam);
    return CMultiViewFrame::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------- the lists

IMPLEMENT_DYNCREATE(CSaleListView, CBasicPageView)
IMPLEMENT_DYNCREATE(CMateListView, CDLTreeListView)
IMPLEMENT_DYNCREATE(CMateBasicListView, CBasicListView)
IMPLEMENT_DYNCREATE(CEditorStandIn, CView)

void CSaleListView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "SELECT * FROM Sale";
    g.TableName = "Sale";
    g.OrderBy = "Code";
    g.SetTitle("Sale Orders");
    g.AddField("Code", "Code", GridFieldString, 80, 0, "Sale.Code", 0, 0, 0, nullptr, "Sale");
    g.AddField("SaleDate", "Date", GridFieldDate, 100, 0, "Sale.SaleDate", 0, 0, 0, nullptr,
               "Sale");
    g.AddField("CustCode", "Customer", GridFieldString, 90, 0, "Sale.CustCode", 0, 0, 0, nullptr,
               "Sale");
    g.AddField("Checked", "State", GridField3State, 90, 0, "Sale.Checked", 0, 0, 0, nullptr,
               "Sale");
    g.AddField("TypeCode", "Type", GridFieldString, 50, 0, "Sale.TypeCode", 0, 0, 0, nullptr,
               "Sale");
    g.AddKeyField(0);
    g.SetReadOnly(TRUE);
    // The field carries its table's name already, so the type condition takes it unchanged.
    m_sTypeField = "Sale.TypeCode";
    m_nAllowmentNo = kListRightsByte;
    // Making the tree here is what gives this list its left side; the material lists make none and
    // show the grid alone. The level's items come from Cust, and selecting one narrows the orders
    // by their CustCode.
    m_pTree = std::make_unique<CDLDBTreeCtrl>();
    m_pTree->AddLevel("Customer", "Cust", "SELECT * FROM Cust", "Code", 0, "Name", "", "CustCode",
                      0);
}

// Notes the call first, for example "Sale|S1|1", so that it is on record even when the test's
// routine takes over. Without a routine, flag 1 sets Checked to 1 and another flag sets it back to
// 0.
int CSaleListView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    CString strPage;
    strPage.Format("%s|%s|%d", lpszTable, strCode.GetString(), nFlag);
    m_record.pages.push_back(strPage.str());
    if (s_routine) return s_routine(strCode, nFlag);
    return ExecuteSQL("UPDATE Sale SET Checked=" + CString(nFlag == 1 ? "1" : "0") +
                      " WHERE Code=" + SqlQuote(strCode));
}

// Works like CheckPage but notes the call with "finish:" in front, since both write to the same
// list. Flag 1 raises Checked to 2; another flag takes it back to 1, so an unfinished page is
// still a checked one.
int CSaleListView::FinishPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    CString strPage;
    strPage.Format("finish:%s|%s|%d", lpszTable, strCode.GetString(), nFlag);
    m_record.pages.push_back(strPage.str());
    if (s_routine) return s_routine(strCode, nFlag);
    return ExecuteSQL("UPDATE Sale SET Checked=" + CString(nFlag == 1 ? "2" : "1") +
                      " WHERE Code=" + SqlQuote(strCode));
}

LRESULT CSaleListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message comes just before a popup is shown, with the menu's handle in wParam, so the
    // record holds the finished menu as the user would see it.
    if (message == WM_INITMENUPOPUP) RecordPopup(m_record, reinterpret_cast<HMENU>(wParam));
    if (message == WM_GRID_BUILDMENU) ++m_record.nBuildMenus;
    return CBasicPageView::WindowProc(message, wParam, lParam);
}

void CMateListView::SetupList()
{
    AddMateColumns(*m_pGrid);
    m_nAllowmentNo = kListRightsByte;
}

LRESULT CMateListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP) RecordPopup(m_record, reinterpret_cast<HMENU>(wParam));
    if (message == WM_GRID_BUILDMENU) ++m_record.nBuildMenus;
    return CDLTreeListView::WindowProc(message, wParam, lParam);
}

void CMateBasicListView::SetupList()
{
    AddMateColumns(*m_pGrid);
    m_nAllowmentNo = kListRightsByte;
}

LRESULT CMateBasicListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP) RecordPopup(m_record, reinterpret_cast<HMENU>(wParam));
    if (message == WM_GRID_BUILDMENU) ++m_record.nBuildMenus;
    return CBasicListView::WindowProc(message, wParam, lParam);
}

// --------------------------------------------------------------- fixture

void ListViewTest::SetUp()
{
    InstallWindowDrawing();
    RegisterUiClasses();
    RegisterGridClasses();
    RegisterShellResources();
    BusinessTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here; there may be no account to build the lists on.
    if (IsSkipped() || HasFatalFailure()) return;
    // A null entry deletes the whole section, so grid settings kept by an earlier test can't
    // change the widths in this one.
    m_app.WriteProfileString("DLDBGrids", nullptr, nullptr);
    m_app.SetDBName("Sample");
    m_app.SetUserName("Admin");
    // These are static members and survive from one test to the next.
    CSaleListView::s_routine = nullptr;
    CSaleListView::s_nDblClickAnswer = 0;
    CEditorStandIn::s_opened.clear();
    SetRights(0xFF);

    m_pFrame = new CStandInMainFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 900, 600)));
    m_app.m_pMainWnd = m_pFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CBackView);
    context.m_pCurrentDoc = new CListTestDoc;
    auto* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
    m_pFrame->SetActiveView(pBack);
    m_pFrame->SetBackView(pBack);
    // The bars are children of the frame, so the frame's window must exist by now.
    m_pFrame->MakeFindBox();
    Pump();
}

void ListViewTest::TearDown()
{
    // The routine may refer to local variables of the test that set it, and those are gone by now.
    CSaleListView::s_routine = nullptr;
    m_app.m_pMainWnd = nullptr;
    // SetUp may have ended early, so there may be no frame, or one without a window.
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    // Messages still waiting are handled while the account exists; the base class takes that down
    // next.
    RunUntilIdle();
    BusinessTest::TearDown();
}

// Replaces the whole byte, so rights set earlier in the test are gone. It is the byte the test
// lists are given as their rights number.
void ListViewTest::SetRights(BYTE bits)
{
    m_app.GetAllowment()[kRightsByte] = bits;
}

void ListViewTest::SaleOrders(int n)
{
    CAccountBuilder build = Build();
    build.Cust("C1").Cust("C2");
    for (int i = 1; i <= n; ++i)
    {
        CString strCode;
        strCode.Format("S%d", i);
        // Odd numbers go to C1 and even ones to C2: four orders give S1 and S3 to C1, S2 and S4 to
        // C2.
        build.SaleOrder(strCode, {.custCode = i % 2 ? "C1" : "C2"});
    }
}

// Sorted by code these are rows 0 to 3, and the tests count on that order. B02 has the longest
// name, with a quote and operators in it; N01 repeats only the O'Brien part.
void ListViewTest::Materials()
{
    Build()
        .Mate("B01", {.name = "Bolt M6", .price = 12})
        .Mate("B02", {.name = "O'Brien (a=b) OR x<>y", .price = 3})
        .Mate("N01", {.name = "O'Brien", .price = 5})
        .Mate("W01", {.name = "Washer", .price = 12});
}

void ListViewTest::Pump()
{
    PumpWaitingMessages();
}

// Runs the target's own update handler for the command, so whatever that handler does besides,
// such as sending a text, happens too.
bool ListViewTest::IsEnabled(CCmdTarget& target, UINT nID)
{
    return AfxIsCommandEnabled(&target, nID, FALSE) != FALSE;
}

std::vector<std::string> ListViewTest::GridColumn(CDLDBGrid& grid, int nCol)
{
    std::vector<std::string> texts;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        if (grid.GetRowState(r) != GridRowDeleted) texts.push_back(grid.GetCellText(r, nCol).str());
    return texts;
}

std::vector<std::string> ListViewTest::Boxes()
{
    return TakeBoxes();
}

void ListViewTest::WaitForFind(CDLDBGrid& grid)
{
    // The limit of 20 seconds turns a find that never ends into a failed check instead of a test
    // run that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (grid.IsFinding() && std::chrono::steady_clock::now() < deadline)
    {
        RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs the queue once more, so that messages from the find's end are handled before the caller
    // reads the rows or the status texts.
    RunUntilIdle();
    EXPECT_FALSE(grid.IsFinding());
}
