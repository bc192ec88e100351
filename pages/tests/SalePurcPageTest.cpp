// Sale and purchase page editors and lists on a fresh account of each
// provider, in a stand-in main window: the default headers, the partner
// fill, the header total, the code change inside the save's transaction,
// the lists' own-pages rule and columns, and the stand-alone transfer list.
// The line grids and the supplier lookup of the later modules are stood in
// for by test classes under their names.
#include "PageFrameTest.h"

#include "common/LanguageTable.h"
#include "forms/DataInputViewEx.h"
#include "forms/LayoutTable.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "pages/BasicPurcDlg.h"
#include "pages/BasicSaleDlg.h"
#include "pages/TransAloneView.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/stand_ins/MasterDataStandIns.h"
#include "ui/UiClasses.h"
#include "ui/frames/MultiViewFrame.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// Stand in for the line grids of the sale and purchase modules.
class CSaleDetailGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CSaleDetailGrid)
public:
    // The class name matters as much as the columns: the default sale header names
    // "CSaleDetailGrid" as the class of control 201. The lines are linked to their page by
    // SaleCode.
    void SetupColumns() override { SetupStandInLines(*this, "SaleDtl", "SaleCode"); }
};
IMPLEMENT_DYNCREATE(CSaleDetailGrid, CDLDBGrid)

class CPurcDetailGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CPurcDetailGrid)
public:
    void SetupColumns() override { SetupStandInLines(*this, "PurcDtl", "PurcCode"); }
};
IMPLEMENT_DYNCREATE(CPurcDetailGrid, CDLDBGrid)

// The page kinds: a sale order and a purchase order (type 1).
class CTestSaleOrderDlg : public CBasicSaleDlg
{
    DECLARE_DYNCREATE(CTestSaleOrderDlg)
public:
    // Byte 23 is the one SetUpAccount grants in full and the own-pages test narrows.
    CTestSaleOrderDlg() { m_nRightsByte = 23; }
    void InitTypeCode() override { SetTypeCode(1); }
    // Makes the k-th rename statement fail (0: none).
    static inline int s_nFailRename = 0;
    // The failure is armed on entry, so the count starts with the rename's own statements and not
    // with those the save ran before. With 2 the first statement succeeds and the second fails,
    // which leaves something for the transaction to undo.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override
    {
        Connection::FailStatementAfter(s_nFailRename);
        return CBasicSaleDlg::OnRenameCode(strNewCode, strOldCode);
    }
};
IMPLEMENT_DYNCREATE(CTestSaleOrderDlg, CBasicSaleDlg)

class CTestPurcOrderDlg : public CBasicPurcDlg
{
    DECLARE_DYNCREATE(CTestPurcOrderDlg)
public:
    CTestPurcOrderDlg() { m_nRightsByte = 21; }
    void InitTypeCode() override { SetTypeCode(1); }
    // Kept apart from the sale editor's counter, so each editor's rename fails on its own setting.
    static inline int s_nFailRename = 0;
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override
    {
        Connection::FailStatementAfter(s_nFailRename);
        return CBasicPurcDlg::OnRenameCode(strNewCode, strOldCode);
    }
};
IMPLEMENT_DYNCREATE(CTestPurcOrderDlg, CBasicPurcDlg)

// The lists of one kind each: the kind is set per test.
class CTestSaleList : public CBasicSaleView
{
    DECLARE_DYNCREATE(CTestSaleList)
public:
    // Static because the frame makes the list from its runtime class and a test cannot pass it a
    // value. Set it before the list is opened.
    static inline int s_nType = 1;
    // Besides setting up the title and the type filter, this hands back the editor class, which
    // ends up as the grid's EditorClass; the columns test checks that.
    const CRuntimeClass* SetupPageKind() override
    {
        m_pGrid->SetTitle("SaleOrders");
        m_sTypeField = "TypeCode";
        SetTypeValue(s_nType, FALSE);
        return RUNTIME_CLASS(CTestSaleOrderDlg);
    }
};
IMPLEMENT_DYNCREATE(CTestSaleList, CBasicSaleView)

class CTestPurcList : public CBasicPurcView
{
    DECLARE_DYNCREATE(CTestPurcList)
public:
    // The purchase list is fixed to type 1 and sets no title of its own.
    const CRuntimeClass* SetupPageKind() override
    {
        m_sTypeField = "TypeCode";
        SetTypeValue(1, FALSE);
        return RUNTIME_CLASS(CTestPurcOrderDlg);
    }
};
IMPLEMENT_DYNCREATE(CTestPurcList, CBasicPurcView)

struct HeaderField
{
    // One expected header control, looked up by this ID; the order of the entries in a table is
    // not compared.
    int nID;
    const char* pszClass;
    // Empty for the line grid 201, which is not bound to a field of the header.
    const char* pszField;
    int nType;
    const char* pszRects; // X1 Y1 W1 H1 X2 Y2 W2 H2
};

// Joins the eight values in the order of HeaderField::pszRects. They stay text because percentages
// and plain numbers are mixed, as in "62.1569% 23.3937% 68 16", and one comparison then covers
// both rectangles.
CString Rects(const CDbObject& o)
{
    CString s;
    s.Format("%s %s %s %s %s %s %s %s", o.X1.GetString(), o.Y1.GetString(), o.W1.GetString(),
             o.H1.GetString(), o.X2.GetString(), o.Y2.GetString(), o.W2.GetString(),
             o.H2.GetString());
    return s;
}

class SalePurcPageTest : public PageFrameTest
{
protected:
    // Prepares what the editors and lists read from the account: empty layout tables, full rights
    // and the default page kind.
    void SetUpAccount() override
    {
        // Layout tables without rows: the editors build their default headers.
        for (const char* pszTable : {"Layout_SaleOrder", "Layout_PurcOrder"})
            ASSERT_EQ(CreateLayoutTable(pszTable), 1);
        // Byte 21 belongs to the purchase pages and byte 23 to the sale pages; tests about missing
        // rights overwrite them later.
        for (int nByte : {21, 23})
            m_app.GetAllowment()[nByte] = 0xFF;
        // These statics outlive a test. A test that stops early at an ASSERT would otherwise hand
        // its injected failure or its page kind to the next one.
        CTestSaleOrderDlg::s_nFailRename = CTestPurcOrderDlg::s_nFailRename = 0;
        CTestSaleList::s_nType = 1;
    }
    void SetUp() override
    {
        for (const CRuntimeClass* p : {RUNTIME_CLASS(CSaleDetailGrid),
                                       RUNTIME_CLASS(CPurcDetailGrid), RUNTIME_CLASS(CSupplierLookupStandIn)})
            AfxRegisterClass(p);
        PageFrameTest::SetUp();
        // A return inside the base's SetUp does not end this one, and without an account there may
        // be no frame to move.
        if (IsSkipped() || HasFatalFailure()) return;
        // Picture() saves the whole frame, so this size is also the size of the pictures.
        m_pFrame->MoveWindow(0, 0, 1024, 700);
        RunUntilIdle();
    }
    void TearDown() override
    {
        // An armed failure that was not reached would strike a later statement, so it is disarmed
        // before the base cleans up.
        Connection::FailStatementAfter(0);
        PageFrameTest::TearDown();
    }
    // Opens a page by its code, or a new page when the code is null, and lets the queued messages
    // run before the test touches it. The result is null if the active view is not a T, so callers
    // assert on it.
    template <class T>
    T* Open(const CRuntimeClass* pClass, const char* pszCode, const char* pszTitle)
    {
        auto* pView = dynamic_cast<T*>(m_pFrame->ActiveView(pClass, pszTitle, pszCode));
        RunUntilIdle();
        return pView;
    }
    CTestSaleOrderDlg* OpenSale(const char* pszCode)
    {
        // The title is the same word as in the table name Layout_SaleOrder that SetUpAccount
        // creates; the purchase title matches Layout_PurcOrder in the same way.
        return Open<CTestSaleOrderDlg>(RUNTIME_CLASS(CTestSaleOrderDlg), pszCode, "SaleOrder");
    }
    CTestPurcOrderDlg* OpenPurc(const char* pszCode)
    {
        return Open<CTestPurcOrderDlg>(RUNTIME_CLASS(CTestPurcOrderDlg), pszCode, "PurcOrder");
    }
    // The control must exist in the view, as its pointer is used directly.
    static CString TextOf(CWnd& v, int nID)
    {
        CString s;
        v.GetDlgItem(nID)->GetWindowText(s);
        return s;
    }
    // Imitates a user's edit. Setting the text of an edit control by program clears its modified
    // flag, so the flag is set afterwards and the editor is then told which field changed.
    void Type(CDataInputView& v, int nID, const char* pszText)
    {
        CWnd* pWnd = v.GetDlgItem(nID);
        pWnd->SetWindowText(pszText);
        pWnd->SendMessage(EM_SETMODIFY, 1);
        v.SendMessage(WM_FIELDCHANGED, 0, nID);
    }
    // Sends the editor the notification its line grid 201 would send, with code 1. SendMessage
    // returns after the handler is done, so the NMHDR may live on the stack.
    void NotifyLinesChanged(CWnd& v)
    {
        NMHDR nm{v.GetDlgItem(201)->m_hWnd, 201, 1};
        v.SendMessage(WM_NOTIFY, 201, reinterpret_cast<LPARAM>(&nm));
    }
    // Chooses a partner in control 253, the customer combo of a sale or the supplier combo of a
    // purchase. With lParam 1 the change counts as part of loading and the editor must fill
    // nothing; with 0 it counts as the user's choice.
    void Pick(CWnd& v, const char* pszCode, LPARAM lParam)
    {
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(v.GetDlgItem(253));
        ASSERT_NE(pCombo, nullptr);
        pCombo->SetCode(pszCode);
        v.SendMessage(WM_LOOKUPCHANGED, 253, lParam);
    }
    // Compares an editor's header with a table of expected controls. The equal count comes first,
    // so an extra control fails even though the loop looks up just the expected IDs.
    void ExpectHeader(CDataInputView& v, const std::vector<HeaderField>& fields)
    {
        ASSERT_EQ(v.GetDbObjectCount(), static_cast<int>(fields.size()));
        for (size_t n = 0; n < fields.size(); ++n)
        {
            const HeaderField& f = fields[n];
            const CDbObject* p = v.FindDbObjectByID(f.nID);
            ASSERT_NE(p, nullptr) << f.nID;
            EXPECT_EQ(p->GetClassName(), CString(f.pszClass)) << f.nID;
            EXPECT_EQ(p->FieldName, CString(f.pszField)) << f.nID;
            EXPECT_EQ(p->FieldType, f.nType) << f.nID;
            EXPECT_EQ(Rects(*p), CString(f.pszRects)) << f.nID;
            // Control 249 holds the type code: it is part of the header but has neither a window
            // nor a static. The other controls must have both.
            const bool bHidden = f.nID == 249;
            EXPECT_EQ(p->bObjWnd == 0, bHidden) << f.nID;
            EXPECT_EQ(p->bStatic == 0, bHidden) << f.nID;
        }
        // The default type value is the 1 that both editors set in InitTypeCode, here as text.
        EXPECT_EQ(v.FindDbObjectByID(249)->DefFieldValue, "1");
        EXPECT_EQ(v.FindDbObjectByID(253)->ExtWidth, 650);
        EXPECT_EQ(v.FindDbObjectByID(263)->ExtHeight, 300);
        // The cast to a reference throws if the editor has no sub pages at all. The line grid must
        // be the single sub page and visible.
        auto& sub = dynamic_cast<CMultiMainSubView&>(v);
        ASSERT_EQ(sub.GetSubPageCount(), 1);
        EXPECT_EQ(sub.GetSubPage(0), v.GetDlgItem(201));
        EXPECT_TRUE(sub.GetSubPage(0)->IsWindowVisible());
        // m_strTable must be set by the test before this helper is called.
        EXPECT_EQ(v.m_strTableName, m_strTable);
        EXPECT_EQ(v.m_strKeyFieldName, "Code");
        EXPECT_EQ(v.m_strTypeFieldName, "TypeCode");
    }

    // Saves the frame as the user would see it. The view is invalidated and painted, with the
    // message queue run in between and after, so the picture does not show an earlier state.
    void Picture(CWnd& v, const std::string& name)
    {
        v.Invalidate();
        RunUntilIdle();
        ::UpdateWindow(v.m_hWnd);
        RunUntilIdle();
        // An unset or empty variable falls back to the test folder. The file name is appended
        // directly, so a folder given here has to end with a separator.
        const char* env = std::getenv("FAB_PAGES_PNG_DIR");
        const std::string dir = env && *env ? env : ::testing::TempDir();
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, (dir + name).c_str()));
        std::printf("sale page picture %s%s\n", dir.c_str(), name.c_str());
    }

    // The table ExpectHeader compares the editor's table name with: "Sale" or "Purc".
    CString m_strTable;
};

TEST_P(SalePurcPageTest, WithoutALayoutTheDefaultHeaders)
{
    if (IsPostgres()) GTEST_SKIP() << "the layout reads the same on either provider";
    m_strTable = "Sale";
    // A null code opens a new page, so the header is built without any stored order.
    CTestSaleOrderDlg* pSale = OpenSale(nullptr);
    ASSERT_NE(pSale, nullptr);
    ExpectHeader(
        *pSale,
        {{248, "CPrintEdit", "Code", 2, "62.1569% 23.3937% 68 16 71.0784% 22.0758% 104 24"},
         {252, "CDateTimeMC", "SaleDate", 3, "62.1569% 17.7924% 68 16 71.0784% 16.9687% 104 24"},
         {253, "CCustCombo", "CustCode", 2, "18.7255% 10.8731% 33 16 24.8039% 10.8731% 257 24"},
         {254, "CPrintEdit", "Address", 2, "18.4314% 16.9687% 33 16 24.8039% 16.8040% 257 24"},
         {256, "CPrintEdit", "Contact", 2, "18.5294% 28.0066% 50 16 24.8039% 27.8418% 257 24"},
         {255, "CPrintEdit", "Post", 2, "18.5294% 22.0758% 33 16 24.8039% 22.0758% 257 24"},
         {257, "CPrintEdit", "Tel", 2, "18.5294% 33.9374% 33 16 24.8039% 33.9374% 257 24"},
         {258, "CPrintEdit", "Fax", 2, "18.4314% 40.0329% 33 16 24.8039% 40.0329% 257 24"},
         {264, "CPrintEdit", "Haiguan", 2, "62.1569% 12.3558% 78 16 71.0784% 10.8731% 104 24"},
         {265, "CPrintEdit", "CustPageNo", 2, "62.1569% 27.5124% 68 16 71.0784% 26.0297% 104 24"},
         {263, "CPayStyleCombo", "PayStyleCode", 2,
          "62.1569% 33.1137% 68 16 71.0784% 32.6194% 104 24"},
         {260, "CPrintEdit", "ShipAddress", 2, "62.1569% 37.3970% 68 16 71.0784% 35.9143% 104 24"},
         {267, "CNotesEdit", "Notes", 2,
          "9.8039% 72.9819% 33 16 9.8039% 77.2652% 80.2941% 10.8649%"},
         {266, "CReadOnlyEdit", "Total", 6, "72.3529% 73.1466% 33 16 78.5294% 73.1466% 104 24"},
         {249, "CPrintEdit", "TypeCode", 0, "24.8039% 10.8731% 142 16 24.8039% 10.8731% 142 24"},
         {201, "CSaleDetailGrid", "", 2, "9.8039% 75% 33 16 9.2157% 45.4695% 80.2941% 25.8649%"}});
    // The line grid is already on the page, as ExpectHeader found it under ID 201; asking for it
    // again must give 0.
    EXPECT_EQ(pSale->CreateDetailGrid(), 0);

    m_strTable = "Purc";
    CTestPurcOrderDlg* pPurc = OpenPurc(nullptr);
    ASSERT_NE(pPurc, nullptr);
    ExpectHeader(
        *pPurc,
        {{248, "CPrintEdit", "Code", 2, "17.7451% 8.8962% 33 16 22.2549% 8.8962% 105 16"},
         {252, "CDateTimeMC", "PurcDate", 3, "49.5098% 8.8962% 33 16 56.1765% 8.5667% 85 22"},
         {253, "CSuppCombo", "SuppCode", 2, "17.7451% 13.6738% 33 16 17.7451% 17.2982% 238 16"},
         {255, "CPrintEdit", "Address", 2, "49.4118% 13.6738% 33 16 49.6078% 17.2982% 268 16"},
         {254, "CPrintEdit", "Contact", 2, "17.7451% 22.2405% 50 16 17.7451% 25.7002% 105 16"},
         {256, "CPrintEdit", "Tel", 2, "32.7451% 22.2405% 33 16 32.7451% 25.7002% 122 16"},
         {257, "CPrintEdit", "Fax", 2, "49.6078% 22.2405% 33 16 49.6078% 25.7002% 105 16"},
         {267, "CPrintEdit", "POCode", 2, "65.9804% 22.2405% 99 16 65.9804% 25.7002% 137 16"},
         {258, "CDateTimeMC", "ShipDate", 3, "17.7451% 31.7957% 68 16 17.7451% 35.0906% 105 22"},
         {259, "CPrintEdit", "ShipAddress", 2, "32.7451% 31.7957% 68 16 32.7451% 35.2554% 122 16"},
         {260, "CPrintEdit", "ShipContact", 2, "49.6078% 31.7957% 86 16 49.6078% 35.2554% 105 16"},
         {261, "CPrintEdit", "ShipTel", 2, "65.9804% 31.7957% 68 16 65.9804% 35.2554% 137 16"},
         {263, "CPayStyleCombo", "PayStyleCode", 2,
          "17.8431% 64.5799% 68 16 17.8431% 67.8748% 90 16"},
         {264, "CDateTimeMC", "PayDate", 3, "30.8824% 64.5799% 68 16 30.8824% 67.8748% 90 22"},
         {265, "CReadOnlyEdit", "Total", 6, "67.9412% 64.9094% 50 16 74.2157% 65.0741% 120 16"},
         {266, "CNotesEdit", "Notes", 2,
          "16.3725% 72.8171% 33 16 16.2745% 76.2768% 70.0000% 10.2175%"},
         {249, "CPrintEdit", "TypeCode", 0, "17.5% 25.2% 142 16 31% 25.2% 142 16"},
         {201, "CPurcDetailGrid", "", 2,
          "43.1373% 72.8171% 33 15 16.3725% 39.2092% 70.0000% 24.2175%"}});
    // The total is computed from the lines, so its edit must carry the read-only style.
    EXPECT_TRUE(pPurc->GetDlgItem(265)->GetStyle() & ES_READONLY);
    EXPECT_EQ(pPurc->CreateDetailGrid(), 0);
}

TEST_P(SalePurcPageTest, PickingACustomerFillsTheHeader)
{
    // C3 is the order's first customer, C1 will have a contact row and C2 none; C9, used below,
    // does not exist.
    Build().Mate("A1").Mate("A2").Cust("C1").Cust("C2").Cust("C3");
    Exec("UPDATE Cust SET ContactName='Ms Li', Tel1='555-1', Fax='555-2', Address='1 Road', "
         "Post='100000' WHERE Code IN ('C1', 'C2')");
    Build().CustContact("C1", "Mr Wang", "", "");
    Build().SaleOrder("P1", {.custCode = "C3"}).SaleLine("P1", "A1", 1, 5);
    CTestSaleOrderDlg* v = OpenSale("P1");
    ASSERT_NE(v, nullptr);
    auto* pGrid = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(201));
    ASSERT_EQ(pGrid->GetRowCount(), 1);
    // Typed text in the ship address shows both cases: picks that must do nothing leave it alone,
    // and a real pick replaces it.
    Type(*v, 260, "typed");

    // Set while loading: nothing; an unknown customer: nothing.
    Pick(*v, "C1", 1);
    Pick(*v, "C9", 0);
    for (int nID : {254, 255, 256, 257, 258})
        EXPECT_EQ(TextOf(*v, nID), "") << nID;
    EXPECT_EQ(TextOf(*v, 260), "typed");

    // Added straight to the database while the editor is open. The grid still holds one row, so a
    // count of 2 after the pick proves that it read its lines again.
    Build().SaleLine("P1", "A2", 1, 5);
    Pick(*v, "C1", 0);
    EXPECT_EQ(TextOf(*v, 254), "1 Road");
    EXPECT_EQ(TextOf(*v, 255), "100000");
    EXPECT_EQ(TextOf(*v, 256), "Mr Wang") << "the first contact row";
    EXPECT_EQ(TextOf(*v, 257), "555-1");
    EXPECT_EQ(TextOf(*v, 258), "555-2");
    EXPECT_EQ(TextOf(*v, 260), "1 Road") << "the ship address always follows";
    EXPECT_EQ(pGrid->GetRowCount(), 2) << "the lines were requeried";

    // Without contact rows Contact is empty, whatever Cust.ContactName says.
    Pick(*v, "C2", 0);
    // The text left by C1 must be cleared, not kept, when the new customer brings no contact.
    EXPECT_EQ(TextOf(*v, 256), "");
    EXPECT_EQ(TextOf(*v, 257), "555-1");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SalePurcPageTest, PickingASupplierFillsBothBlocks)
{
    // Both suppliers get the same master data below, and S1 alone has a contact row, so any
    // difference between the two picks comes from that row.
    Build().Supp("S1").Supp("S2");
    Exec("UPDATE Supp SET ContactName='Ms Li', Tel1='555-1', Fax='555-2', Address='1 Road'");
    Build().Row("INSERT INTO SuppContact(SuppCode, ContactName) VALUES('S1', 'Mr Wang')");
    Build().PurcOrder("U1");
    CTestPurcOrderDlg* v = OpenPurc("U1");
    ASSERT_NE(v, nullptr);
    // A pick marked as loading leaves the header empty, as in the sale editor.
    Pick(*v, "S1", 1);
    EXPECT_EQ(TextOf(*v, 255), "");
    Pick(*v, "S1", 0);
    // The two contacts have different sources: Contact (254) comes from the contact row and
    // ShipContact (260) from the supplier itself. Phone and address go into both the order's and
    // the shipping fields, the fax into one.
    const std::pair<int, const char*> expected[] = {
        {254, "Mr Wang"}, {260, "Ms Li"},  {256, "555-1"}, {261, "555-1"},
        {257, "555-2"},   {255, "1 Road"}, {259, "1 Road"}};
    for (const auto& [nID, pszText] : expected)
        EXPECT_EQ(TextOf(*v, nID), pszText) << nID;
    Pick(*v, "S2", 0);
    // Without a contact row Contact is emptied, while ShipContact still gets the name stored with
    // the supplier.
    EXPECT_EQ(TextOf(*v, 254), "");
    EXPECT_EQ(TextOf(*v, 260), "Ms Li");

    // The windowless routines the editor class carries.
    EXPECT_EQ(CBasicPurcDlg::CopySuppContactToPurc("U1", "S9"), 0);
    // An unknown supplier changes nothing in the table. The empty value also shows that the picks
    // above filled the controls without writing the order.
    EXPECT_EQ(Text("SELECT COALESCE(ShipContact, '') FROM Purc"), "");
    EXPECT_EQ(CBasicPurcDlg::CopySuppContactToPurc("U1", "S1"), 1);
    EXPECT_EQ(Text("SELECT Contact FROM Purc"), "Mr Wang");
    EXPECT_EQ(Text("SELECT ShipContact FROM Purc"), "Ms Li");
    // One unit of each line gives 1.236 + 2.344 = 3.58, the total expected below.
    Build().Mate("A1").Mate("A2").PurcLine("U1", "A1", 1, 1.236).PurcLine("U1", "A2", 1, 2.344);
    EXPECT_EQ(CBasicPurcDlg::RecomputePurcTotal("U1"), 1);
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Purc"), 3.58);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SalePurcPageTest, TheTotalFollowsTheLinesIntoThePage)
{
    // The two lines add up to 1 x 1000 + 1 x 234.5 = 1234.5; the purchase order below reaches the
    // same amount with one line.
    Build().Mate("A1").Mate("A2").SaleOrder("P1").SaleLine("P1", "A1", 1, 1000);
    Build().SaleLine("P1", "A2", 1, 234.5);
    Build().PurcOrder("U1").PurcLine("U1", "A1", 1, 1234.5);
    CTestSaleOrderDlg* v = OpenSale("P1");
    ASSERT_NE(v, nullptr);
    // Nothing is saved in this test. The notification alone must put the formatted total into the
    // header and the plain number into the order's row.
    NotifyLinesChanged(*v);
    EXPECT_EQ(TextOf(*v, 266), "1,234.50");
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Sale WHERE Code='P1'"), 1234.5);
    CTestPurcOrderDlg* u = OpenPurc("U1");
    ASSERT_NE(u, nullptr);
    NotifyLinesChanged(*u);
    EXPECT_EQ(TextOf(*u, 265), "1,234.50");
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Purc WHERE Code='U1'"), 1234.5);

    if (!IsPostgres())
    {
        // As the user sees it, each language in an editor opened in it.
        Build().Cust("C1");
        Exec("UPDATE Cust SET Address='1 Road', Tel1='555-1' WHERE Code='C1'");
        Exec("UPDATE Sale SET CustCode='C1', Address='1 Road', Tel='555-1', Notes='By sea'");
        for (int nCodePage : {437, 936})
        {
            GetLangTable().SetLanguage(nCodePage, FALSE);
            // P1 is still open from the checks above or from the previous language; closing it
            // makes OpenSale build the editor anew with the captions of the language just set.
            m_pFrame->CloseAllViews();
            CTestSaleOrderDlg* pShown = OpenSale("P1");
            ASSERT_NE(pShown, nullptr);
            NotifyLinesChanged(*pShown);
            Picture(*pShown, nCodePage == 936 ? "sale-page-chs.png" : "sale-page-eng.png");
        }
        // The language table is shared by the whole program, and the columns test expects English
        // captions, so the default comes back here.
        GetLangTable().SetLanguage(437, FALSE);
        m_pFrame->CloseAllViews();
    }

    // A new page without a code shows its total and writes none.
    Exec("UPDATE Sale SET Total=0");
    CTestSaleOrderDlg* pNew = OpenSale(nullptr);
    ASSERT_NE(pNew, nullptr);
    NotifyLinesChanged(*pNew);
    EXPECT_EQ(TextOf(*pNew, 266), "0.00");
    // The stored totals were set to 0 just before. Had the new page's total been computed into P1,
    // the sum would be 1234.5 again.
    EXPECT_EQ(Number("SELECT SUM(Total) FROM Sale"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SalePurcPageTest, ACodeChangeMovesPlansAndLinesInTheSave)
{
    Build().Mate("A1").Mate("A2").SaleOrder("P1").SaleLine("P1", "A1", 1, 2);
    // The plan is a row of PO; the update below ties it to order P1, so a code change has two
    // dependent tables to carry along.
    Build().SaleLine("P1", "A2", 3, 4).ProducePlan("PL1");
    Exec("UPDATE PO SET SaleCode='P1'");
    CTestSaleOrderDlg* v = OpenSale("P1");
    ASSERT_NE(v, nullptr);

    // The lines' statement fails: header, plan and lines stay on P1.
    Type(*v, kKeyFieldCtrlId, "P2");
    // The plan's update runs first and succeeds, then the lines' update fails. PO reading P1 again
    // below therefore proves a rollback, not just a statement that never ran.
    CTestSaleOrderDlg::s_nFailRename = 2;
    EXPECT_EQ(v->Save(), 0);
    // TakeBoxes also empties the list of boxes, so the check after the second save sees just that
    // save's boxes.
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(Text("SELECT Code FROM Sale"), "P1");
    EXPECT_EQ(Text("SELECT SaleCode FROM PO"), "P1");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='P1'"), 2);

    // The typed P2 is still in the editor, so the same save is simply tried again without the
    // failure.
    CTestSaleOrderDlg::s_nFailRename = 0;
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(Text("SELECT Code FROM Sale"), "P2");
    EXPECT_EQ(Text("SELECT SaleCode FROM PO"), "P2");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='P2'"), 2);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});

    // The purchase twin: supplier returns and lines.
    Build().PurcOrder("U1").PurcLine("U1", "A1", 1, 2);
    // Supplier returns take the place of the plans here: they refer to the order by PurcCode and
    // must move with it.
    Build().Row("INSERT INTO SuppRev(Code, PurcCode) VALUES('R1', 'U1')");
    CTestPurcOrderDlg* u = OpenPurc("U1");
    ASSERT_NE(u, nullptr);
    Type(*u, kKeyFieldCtrlId, "U2");
    // As for the sale order, the second statement fails, so header, return and line must all still
    // read U1.
    CTestPurcOrderDlg::s_nFailRename = 2;
    EXPECT_EQ(u->Save(), 0);
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(Text("SELECT Code FROM Purc"), "U1");
    EXPECT_EQ(Text("SELECT PurcCode FROM SuppRev"), "U1");
    EXPECT_EQ(Text("SELECT PurcCode FROM PurcDtl"), "U1");
    CTestPurcOrderDlg::s_nFailRename = 0;
    ASSERT_EQ(u->Save(), 1);
    EXPECT_EQ(Text("SELECT PurcCode FROM SuppRev"), "U2");
    EXPECT_EQ(Text("SELECT PurcCode FROM PurcDtl"), "U2");
}

// Opens the lists as employee E1 with different rights and compares the codes shown with what that
// user may see.
TEST_P(SalePurcPageTest, AUserWithoutTheRightSeesOnlyOwnPages)
{
    Build().Cust("C1");
    Build().Row("INSERT INTO Empl(Code, Name) VALUES('E1', 'Ann')");
    Build().SaleOrder("P1", {.custCode = "C1"}).SaleOrder("P2", {.custCode = "C9"});
    Build().SaleOrder("P3").SaleOrder("K1", {.typeCode = "4"}).SaleOrder("K2", {.typeCode = "4"});
    // P1, P2 and K1 belong to the user and K2 to another employee; P3 is left without an employee
    // by this setup.
    Exec("UPDATE Sale SET EmplCode='E1' WHERE Code IN ('P1', 'P2', 'K1')");
    Exec("UPDATE Sale SET EmplCode='E9' WHERE Code='K2'");
    App().SetUserCode("E1");
    struct Case
    {
        int nType;
        BYTE byRight;
        // 0x7F has every bit but the top one and 0x80 has that bit alone, so the first two cases
        // show that the top bit decides whether P3 is seen. Type 4 is not restricted: K2 appears
        // even with no rights.
        std::vector<std::string> codes;
    } cases[] = {{1, 0x7F, {"P1", "P2"}}, {1, 0x80, {"P1", "P2", "P3"}}, {4, 0x00, {"K1", "K2"}}};
    for (const Case& c : cases)
    {
        // Rights and type are set before the list is opened, and the old views are closed, so each
        // case gets a list set up under its own values.
        m_app.GetAllowment()[23] = c.byRight;
        CTestSaleList::s_nType = c.nType;
        m_pFrame->CloseAllViews();
        auto* pList =
            dynamic_cast<CTestSaleList*>(m_pFrame->ActiveView(RUNTIME_CLASS(CTestSaleList)));
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        CDLDBGrid& g = *pList->GetGrid();
        // A fixed order makes the row numbers below dependable: for type 1, row 0 is P1 and row 1
        // is P2.
        g.OrderBy = "Code";
        g.Requery();
        // The code is read from column 1; column 0 is the state.
        std::vector<std::string> codes;
        for (int n = 0; n < g.GetRowCount(); ++n)
            codes.push_back(g.GetCellText(n, 1).GetString());
        EXPECT_EQ(codes, c.codes) << c.nType << " " << int(c.byRight);
        if (c.nType == 1 && c.byRight == 0x7F)
        {
            // Columns 4 and 7 are the joined customer and employee names. P2 refers to customer
            // C9, which has no row, and must stay in the list with an empty name.
            EXPECT_STREQ(g.GetCellText(0, 4), "Customer C1");
            EXPECT_STREQ(g.GetCellText(0, 7), "Ann");
            EXPECT_STREQ(g.GetCellText(1, 4), "") << "no customer row";
        }
        if (c.nType == 4)
        {
            // K1 shows its employee's name, while K2 names E9, who has no row, and stays listed
            // with an empty cell.
            EXPECT_STREQ(g.GetCellText(0, 7), "Ann");
            EXPECT_STREQ(g.GetCellText(1, 7), "") << "no employee row";
        }
    }

    // The purchase orders by byte 21 alike.
    Build().PurcOrder("U1").PurcOrder("U2");
    // U2 stays without an employee, so E1 sees it just when the top bit of byte 21 is set: one row
    // for 0x00, two for 0x80.
    Exec("UPDATE Purc SET EmplCode='E1' WHERE Code='U1'");
    for (const BYTE byRight : {0x00, 0x80})
    {
        m_app.GetAllowment()[21] = byRight;
        m_pFrame->CloseAllViews();
        auto* pList =
            dynamic_cast<CTestPurcList*>(m_pFrame->ActiveView(RUNTIME_CLASS(CTestPurcList)));
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        pList->GetGrid()->Requery();
        EXPECT_EQ(pList->GetGrid()->GetRowCount(), byRight ? 2 : 1);
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SalePurcPageTest, TheListsColumnsAndKey)
{
    if (IsPostgres()) GTEST_SKIP() << "the columns read the same on either provider";
    auto* pSale = dynamic_cast<CTestSaleList*>(m_pFrame->ActiveView(RUNTIME_CLASS(CTestSaleList)));
    auto* pPurc = dynamic_cast<CTestPurcList*>(m_pFrame->ActiveView(RUNTIME_CLASS(CTestPurcList)));
    ASSERT_NE(pSale, nullptr);
    ASSERT_NE(pPurc, nullptr);
    RunUntilIdle();
    // Turns each column into one line of text: name, full name, caption, type, format, width.
    // "CustName|Cust.Name|Customer Name|2|0|75" is a joined column; one with an empty second part,
    // such as "Code||Code|2|0|75", gives no separate full name.
    auto columns = [](CDLDBGrid& g)
    {
        std::vector<std::string> out;
        for (int n = 0; n < g.GetFieldCount(); ++n)
        {
            const CDLGridField f = g.GetFieldInfo(n);
            CString s;
            s.Format("%s|%s|%s|%d|%d|%d", f.FieldName.GetString(), f.FullFieldName.GetString(),
                     f.FieldCaption.GetString(), f.FieldType, f.FieldFormat, f.GivenWidth);
            out.push_back(s.GetString());
        }
        return out;
    };
    EXPECT_EQ(columns(*pSale->GetGrid()),
              (std::vector<std::string>{
                  "Checked||State|7|2|75", "Code||Code|2|0|75", "SaleDate||Order Date|3|2|75",
                  "CustCode||Customer Code|2|0|75", "CustName|Cust.Name|Customer Name|2|0|75",
                  "Total||Subtotal|6|1|75", "Notes||Notes|10|0|75",
                  "EmplName|Empl.Name|Sales|2|0|75", "CreateDate||Created|3|0|75"}));
    EXPECT_EQ(columns(*pPurc->GetGrid()),
              (std::vector<std::string>{
                  "Checked||State|7|2|75", "Code||Code|2|0|75", "PurcDate||Order Date|3|2|75",
                  "SuppCode||Supplier Code|2|0|75", "SuppName|Supp.Name|Supplier Name|2|0|75",
                  "PayDate||Pay Date|3|2|75", "Total||Subtotal|6|1|75", "Notes||Notes|10|0|75",
                  "EmplName|Empl.Name|Purchaser|2|0|75", "CreateDate||Created|3|0|75"}));
    // Both lists must use the page code as their key, since pages are opened by code.
    for (CDLDBGrid* g : {pSale->GetGrid(), pPurc->GetGrid()})
        EXPECT_EQ(g->GetKeyFieldList(), "Code");
    // The class and the title that SetupPageKind gave must have reached the grid.
    EXPECT_EQ(pSale->GetGrid()->EditorClass, RUNTIME_CLASS(CTestSaleOrderDlg));
    EXPECT_EQ(pSale->GetGrid()->GetTitle(), "SaleOrders");
    EXPECT_EQ(pPurc->GetGrid()->TableName, "Purc");

    // The stand-alone transfer list is made by its name alone.
    CObject* pObject = CRuntimeClass::CreateObject("CTransAloneView");
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CBasicListViewEx)));
    EXPECT_EQ(pObject->GetRuntimeClass(), RUNTIME_CLASS(CTransAloneView));
    delete pObject;
}

} // namespace

FAB_BUSINESS_PROVIDERS(SalePurcPageTest);
