// The purchase stock pages: the receipt with its order-line lookup, the
// return out appending its return order's lines, the quick purchase with
// its supplier and total, their lists, prices by rights and the lot rule.
#include "PurchasingTest.h"

#include "forms/DataInputViewEx.h"
#include "lists/ListViewShared.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "modules/purchasing/PurcCombos.h"
#include "modules/purchasing/PurcInOutDlgs.h"
#include "modules/purchasing/PurcInOutGrids.h"
#include "modules/purchasing/PurcInOutViews.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{

using Strings = std::vector<std::string>;

// Shared ground for the stock page tests: one supplier, one stock and two materials, with helpers
// that act on a page's controls as a user would. Choose works on the header lookups, PickInCell on
// the lookup inside a line, and CloseAll ends a page so the next one is built afresh. The
// return-out fixture below derives from it and adds its own data.
class PurcStockPagesTest : public PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the account is used.
        if (IsSkipped() || HasFatalFailure()) return;
        Build().Supp("S1").Stock("A", "Main").Mate("M1", {.name = "Bolt"}).Mate("M2", {.name = "Nut"});
        Exec("UPDATE Mate SET Unit='pcs' WHERE Code='M1'");
        Exec("UPDATE Mate SET Unit='kg' WHERE Code='M2'");
    }

    // A null code opens a new page, a code opens the saved one. The caller names the class twice,
    // as T and as pClass, and the two must agree.
    template <class T> T* OpenPage(const CRuntimeClass* pClass, LPCTSTR pszTitle, LPCTSTR pszCode)
    {
        return Open<T>(pClass, pszTitle, pszCode);
    }
    // A new receipt R1 into stock A with the order's code in its header.
    CPurcInDlg* NewReceipt(const char* pszOrder)
    {
        // Gives null when the page or its order lookup is missing, so callers assert on the
        // result. The order's code is set and marked modified, but the page is not notified. A
        // test that needs the page to react to the order calls Choose as well.
        CPurcInDlg* v = OpenPage<CPurcInDlg>(RUNTIME_CLASS(CPurcInDlg), "Purchase In", nullptr);
        if (!v) return nullptr;
        Type(*v, 248, "R1");
        Type(*v, kPurcInStockCtrlId, "A");
        auto* pOrder = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kPurcInOrderCtrlId));
        if (!pOrder) return nullptr;
        pOrder->SetCode(pszOrder);
        pOrder->SetModified(TRUE);
        return v;
    }
    // Null when the control is missing or is not a grid.
    static CDLDBGrid* Lines(CWnd& v)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(kInOutDetailGridId));
    }
    // The user picks the code in the header lookup.
    static void Choose(CWnd& v, UINT nID, const char* pszCode)
    {
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(v.GetDlgItem(nID));
        ASSERT_NE(pCombo, nullptr);
        // The code goes in before the notification, because the page reacts to the notification by
        // reading the lookup. The assertion above leaves only this helper, not the test that
        // called it.
        pCombo->SetCode(pszCode);
        pCombo->SetModified(TRUE);
        pCombo->NotifyParentChanged();
    }
    // The first cell of each row in list order, so a comparison checks the order as well as the
    // content.
    static Strings ListCodes(CDLLookupCombo& combo)
    {
        Strings codes;
        CDLDBGrid& list = *combo.GetListGrid();
        for (int n = 0; n < list.GetRowCount(); ++n)
            codes.push_back(list.GetCellText(n, 0).str());
        return codes;
    }
    // Picks the row of the lookup's list whose first cell is the code.
    void PickInCell(CDLDBGrid& g, int nRow, CDLLookupCombo& combo, const char* pszCode)
    {
        g.SetFocus();
        // Column 2 is the material cell. The idle run after it lets the cell's editor open before
        // its list is used.
        g.SetCurCell(nRow, 2);
        RunUntilIdle();
        CDLDBGrid& list = *combo.GetListGrid();
        // Stays at -1 when no row has the code, which the assertion below reports. With several
        // matching rows the last one is taken.
        int nListRow = -1;
        for (int n = 0; n < list.GetRowCount(); ++n)
            if (list.GetCellText(n, 0) == pszCode) nListRow = n;
        ASSERT_GE(nListRow, 0) << pszCode;
        list.SetCurCell(nListRow, 0);
        // Selecting the list row alone changes nothing in the grid; this call makes it the user's
        // choice.
        combo.OnListSelect();
        RunUntilIdle();
    }
    void CloseAll()
    {
        m_pFrame->CloseAllViews();
        // Lets the closed windows finish their pending work before a test opens the next page or
        // changes the tables.
        RunUntilIdle();
    }
};

// ---------------------------------------------------------- the receipt

TEST_P(PurcStockPagesTest, TheReceiptsStoredLayoutAndItsBuiltInHeader)
{
    // Opens the page twice: first from the stored layout, then with that layout deleted, when the
    // page has to build its header itself.
    CPurcInDlg* v = OpenPage<CPurcInDlg>(RUNTIME_CLASS(CPurcInDlg), "Purchase In", nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_strTypeValue, "1");
    EXPECT_EQ(v->GetModuleId(), 24);
    ASSERT_NE(dynamic_cast<CPurcInDtlGrid*>(Lines(*v)), nullptr);
    EXPECT_NE(dynamic_cast<CPurcCombo*>(v->GetDlgItem(kPurcInOrderCtrlId)), nullptr);
    // The grid and the notes as two tabs of one group.
    ASSERT_EQ(v->GetTabGroupCtrls().size(), 1u);
    EXPECT_EQ(v->GetTabGroupCtrls()[0]->GetItemCount(), 2);
    CloseAll();

    // Done only after the first page is closed, so the second one is built without any stored row.
    Exec("DELETE FROM Form_7");
    v = OpenPage<CPurcInDlg>(RUNTIME_CLASS(CPurcInDlg), "Purchase In", nullptr);
    ASSERT_NE(v, nullptr);
    for (UINT nID : {248u, 252u, 255u, 256u, 201u, 257u, 254u})
        EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
    EXPECT_EQ(v->FindDbObjectByID(257)->Caption, "Purchase Order");
    // The tab group came from the stored layout, so the built-in header has none.
    EXPECT_TRUE(v->GetTabGroupCtrls().empty());
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(PurcStockPagesTest, WithTheOptionOffAllMaterialsAndAnOrderChangesNothing)
{
    // Set before the page is opened, since the grid decides on its material lookup while it is
    // being built.
    Exec("UPDATE UserInfo SET PurcIn_To_Purc=0");
    Build().PurcOrder("P1", {.checked = 1, .suppCode = "S1"}).PurcLine("P1", "M1", 10);
    CPurcInDlg* v = OpenPage<CPurcInDlg>(RUNTIME_CLASS(CPurcInDlg), "Purchase In", nullptr);
    ASSERT_NE(v, nullptr);
    auto* g = dynamic_cast<CPurcInDtlGrid*>(Lines(*v));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetPurcDtlCombo(), nullptr);
    auto* pMate = dynamic_cast<CMateCombo*>(g->GetFieldInfo(2).pEditWnd);
    ASSERT_NE(pMate, nullptr);
    EXPECT_EQ(g->GetFieldMapCount(), 0);
    // Remembered so that the check after the order is chosen shows that no line was added.
    const int nRows = g->GetRowCount();
    // Switched on after the grid was built: the plain material list stays.
    Exec("UPDATE UserInfo SET PurcIn_To_Purc=1");
    Choose(*v, kPurcInOrderCtrlId, "P1");
    pMate->RequeryList();
    // Order P1 has M1 only. M2 in the list shows that the order did not narrow it.
    EXPECT_EQ(ListCodes(*pMate), (Strings{"M1", "M2"}));
    EXPECT_EQ(g->GetRowCount(), nRows);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(PurcStockPagesTest, WithTheOptionOnTheLookupListsTheChosenOrdersLinesAndFillsQuantities)
{
    Exec("UPDATE UserInfo SET PurcIn_To_Purc=1");
    // The quote in the code checks that the lookup's query copes with one. The order line has
    // quantity 10, price 3 and 4 already posted, so 6 remain to be received.
    Build().PurcOrder("P'1", {.checked = 1, .suppCode = "S1"}).PurcLine("P'1", "M1", 10, 3, 4);
    Build().PurcOrder("P2", {.checked = 1, .suppCode = "S1"}).PurcLine("P2", "M2", 5);
    for (bool bPriceRight : {true, false})
    {
        SCOPED_TRACE(bPriceRight ? "with 24.2" : "without 24.2");
        Allow(24, 2, bPriceRight);
        // A line can be stored as soon as its cell is left, before any Save. The first pass's line
        // is removed so that the second pass can use R1 and M1 again.
        Exec("DELETE FROM InOutDtl");
        CPurcInDlg* v = OpenPage<CPurcInDlg>(RUNTIME_CLASS(CPurcInDlg), "Purchase In", nullptr);
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "R1");
        auto* g = dynamic_cast<CPurcInDtlGrid*>(Lines(*v));
        ASSERT_NE(g, nullptr);
        CPurcDtlCombo* pLines = g->GetPurcDtlCombo();
        ASSERT_NE(pLines, nullptr);
        EXPECT_EQ(g->GetFieldInfo(2).pEditWnd, pLines);
        EXPECT_EQ(g->GetFieldName(CPurcInDtlGrid::kTotalQtyColumn), "TotalQty");
        EXPECT_EQ(g->GetFieldName(CPurcInDtlGrid::kQtyColumn), "Qty");
        EXPECT_EQ(g->GetFieldIndex("Price") >= 0, bPriceRight);
        // The price right accounts for two columns, Price being one of them.
        EXPECT_EQ(g->GetFieldCount(), bPriceRight ? 21 : 19);
        // With no order chosen yet, the lookup has nothing to offer.
        EXPECT_EQ(ListCodes(*pLines), Strings());

        Choose(*v, kPurcInOrderCtrlId, "P'1");
        EXPECT_EQ(ListCodes(*pLines), Strings{"M1"});
        // The grid may already end in a blank row. One is added only when it does not, so the pick
        // lands in an empty last row.
        if (g->GetRowCount() == 0 || g->GetRowState(g->GetRowCount() - 1) != GridRowBlank)
            g->AddRow();
        PickInCell(*g, g->GetRowCount() - 1, *pLines, "M1");
        const int nFirst = g->GetRowCount() - 1;
        // Leaving the material cell commits the pick; the quantities are read after that.
        g->SetCurCell(nFirst, CPurcInDtlGrid::kQtyColumn);
        RunUntilIdle();
        EXPECT_EQ(g->GetCellText(nFirst, 2), "M1");
        // Both quantities are proposed as what is still open on the order line: 10 ordered less 4
        // posted is 6.
        EXPECT_EQ(atof(g->GetCellText(nFirst, CPurcInDtlGrid::kTotalQtyColumn)), 6);
        EXPECT_EQ(atof(g->GetCellText(nFirst, CPurcInDtlGrid::kQtyColumn)), 6);

        // Another order changes what the lookup offers but leaves the line already picked alone:
        // the list now has M2, the line keeps M1.
        Choose(*v, kPurcInOrderCtrlId, "P2");
        EXPECT_EQ(ListCodes(*pLines), Strings{"M2"});
        EXPECT_EQ(g->GetCellText(nFirst, 2), "M1");
        EXPECT_EQ(TakeBoxes(), Strings());
        CloseAll();
    }
}

// Either fault must stop the whole save. The first line is M1 with no lot typed. In the first case
// the second line is the same, so their keys collide. In the second case the lot has 13 letters,
// one more than allowed, and the message names it.
TEST_P(PurcStockPagesTest, ADuplicateLineOrALongLotRefusesTheReceiptsSave)
{
    struct Case
    {
        const char* pszName;
        const char* pszSecondLot;
        Strings boxes; // empty: a duplicate key's box, whatever its text
    } cases[] = {
        {"duplicate material, lot and work procedure", "", {}},
        {"a lot of 13 bytes", "ABCDEFGHIJKLM", {"The lot ABCDEFGHIJKLM is longer than 12 bytes!"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CPurcInDlg* v = OpenPage<CPurcInDlg>(RUNTIME_CLASS(CPurcInDlg), "Purchase In", nullptr);
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "R1");
        Type(*v, kPurcInStockCtrlId, "A");
        CDLDBGrid* g = Lines(*v);
        ASSERT_NE(g, nullptr);
        TypeLine(*g, {{"MateCode", "M1"}, {"TotalQty", "2"}, {"Qty", "2"}});
        TypeLine(*g, {{"MateCode", "M1"}, {"Lot", c.pszSecondLot}, {"Qty", "1"}});
        EXPECT_NE(v->Save(), 1);
        const Strings boxes = TakeBoxes();
        if (c.boxes.empty())
            EXPECT_EQ(boxes.size(), 1u);
        else
            EXPECT_EQ(boxes, c.boxes);
        // Neither the lines nor the header may remain after a refused save.
        EXPECT_EQ(Count("InOutDtl"), 0);
        EXPECT_EQ(Count("InOut"), 0);
        CloseAll();
    }
}

// A receipt line keeps the price its cell shows (the user types none; a
// line picked from the order is proposed the order's), and its check prices
// it from the order whatever it held.
TEST_P(PurcStockPagesTest, AReceiptIsPricedFromItsOrderByItsCheckFromItsList)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build().PurcOrder("P1", {.date = "2004-01-10", .checked = 1, .suppCode = "S1"})
        .PurcLine("P1", "M1", 10, 3);
    CPurcInDlg* v = NewReceipt("P1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Lines(*v);
    // The typed price of 9 differs from the order's 3 on purpose, so the checks below can tell
    // which of the two is stored.
    TypeLine(*g, {{"MateCode", "M1"}, {"TotalQty", "4"}, {"Qty", "4"}, {"Price", "9"}});
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Text("SELECT TypeCode || '/' || PageCode || '/' || InStock FROM InOut"), "1/P1/A");
    // Saving keeps the typed price; the order's price comes in only with the check.
    EXPECT_EQ(Number("SELECT COALESCE(Price, 0) FROM InOutDtl"), 9);
    CloseAll();
    Exec("UPDATE InOut SET InOutDate='2004-01-15'");

    auto* pList = Open<CPurcInView>(RUNTIME_CLASS(CPurcInView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& lg = *pList->GetGrid();
    lg.Requery();
    ASSERT_EQ(lg.GetRowCount(), 1);
    EXPECT_EQ(lg.GetTitle(), "Purchase In List");
    // The receipt was made without choosing a supplier, so the name is empty although its order
    // has one.
    EXPECT_EQ(lg.GetCellTextByName(0, "SuppName"), "");
    EXPECT_EQ(lg.GetCellTextByName(0, "InStock"), "A");
    EXPECT_EQ(lg.GetCellTextByName(0, "PageCode"), "P1");
    lg.SelectRow(0, TRUE);
    // The answer has to wait in the queue, because the question comes up while SendMessage is
    // still running.
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_LIST_CHECK);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes().size(), 2u) << "the question and the success";
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='R1'"), 1);
    // Checking the receipt books its 4 pieces on the order line and replaces the price of 9 with
    // the order's 3.
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='P1'"), 4);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl"), 3);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A material received into two lots on two lines, typed key by key: each
// line keeps what was typed into it, and the check brings each lot its
// own line's quantity.
TEST_P(PurcStockPagesTest, TwoLinesOfOneMaterialInTwoLotsKeepWhatWasTypedIntoEach)
{
    Exec("UPDATE UserInfo SET CurAccState=0, PurcIn_To_Purc=0");
    Build().Mate("BOARD", {.name = "Shelf board"});
    Build().PurcOrder("P1", {.checked = 1, .suppCode = "S1"}).PurcLine("P1", "BOARD", 20, 3);
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    CPurcInDlg* v = NewReceipt("P1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *Lines(*v);
    // Typed by keys rather than set through TypeLine, so that each cell is left as it is in real
    // use. That is what writes the line.
    TypeLineByKeys(g, {{"MateCode", "BOARD"}, {"Lot", "L1"}, {"TotalQty", "10"}, {"Qty", "10"}});
    TypeLineByKeys(g, {{"MateCode", "BOARD"}, {"Lot", "L2"}, {"TotalQty", "5"}, {"Qty", "5"}});
    EXPECT_EQ(TakeBoxes(), Strings());
    // Ordered by ID, the order in which the lines were written, so a value that slipped into the
    // other line would show.
    const CString strLines = "SELECT MateCode || '/' || Lot || '/' || CAST(TotalQty AS INTEGER) || "
                             "'/' || CAST(Qty AS INTEGER) FROM InOutDtl ORDER BY ID";
    const Strings typed{"BOARD/L1/10/10", "BOARD/L2/5/5"};
    EXPECT_EQ(Column(strLines), typed) << "each cell is written as it is left";
    // What the grid shows is checked apart from what is stored. The blank last row is left out.
    Strings shown;
    for (int n = 0; n < g.GetRowCount(); ++n)
        if (g.GetRowState(n) != GridRowBlank)
            shown.push_back(g.GetCellTextByName(n, "MateCode").str() + "/" +
                            g.GetCellTextByName(n, "Lot").str() + "/" +
                            std::to_string(atoi(g.GetCellTextByName(n, "Qty"))));
    EXPECT_EQ(shown, (Strings{"BOARD/L1/10", "BOARD/L2/5"}));
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    // Save finds the lines already written and must neither repeat nor change them.
    EXPECT_EQ(Column(strLines), typed);
    CloseAll();
    Exec("UPDATE InOut SET InOutDate='2004-01-15'");

    auto* pList = Open<CPurcInView>(RUNTIME_CLASS(CPurcInView));
    ASSERT_NE(pList, nullptr);
    RunListCommand(*pList, ID_LIST_CHECK);
    TakeBoxes();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='R1'"), 1);
    EXPECT_EQ(Column("SELECT Lot || '/' || CAST(Qty AS INTEGER) FROM OnHand WHERE "
                     "MateCode='BOARD' ORDER BY Lot"),
              (Strings{"L1/10", "L2/5"}));
    // Both lots count towards the one order line: 10 and 5 make 15 of the 20 ordered.
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='P1'"), 15);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A line picked from the receipt's order comes up with the order line's
// price and the newest lot its material holds in the receipt's stock, as a
// generated receipt would carry them, and keeps both as written.
TEST_P(PurcStockPagesTest, ALinePickedFromTheOrderIsProposedItsPriceAndALotTheMaterialHas)
{
    Exec("UPDATE UserInfo SET PurcIn_To_Purc=1");
    // L7 comes after L6 but has nothing on hand, and only L6 has stock in A, so the proposal must
    // pass over L7 and take L6.
    Build()
        .Lot("M1", "L6", 4, 2)
        .Lot("M1", "L7", 0, 2)
        .OnHand("A", "M1", "L6", 4)
        .PurcOrder("P1", {.checked = 1, .suppCode = "S1"})
        .PurcLine("P1", "M1", 10, 3.25);
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    CPurcInDlg* v = NewReceipt("P1");
    ASSERT_NE(v, nullptr);
    // NewReceipt has already put P1 in the lookup, but only this notifies the page, which then
    // fills the list of order lines.
    Choose(*v, kPurcInOrderCtrlId, "P1");
    auto* g = dynamic_cast<CPurcInDtlGrid*>(Lines(*v));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->GetPurcDtlCombo(), nullptr);
    if (g->GetRowCount() == 0 || g->GetRowState(g->GetRowCount() - 1) != GridRowBlank) g->AddRow();
    const int nRow = g->GetRowCount() - 1;
    PickInCell(*g, nRow, *g->GetPurcDtlCombo(), "M1");
    g->SetCurCell(nRow, CPurcInDtlGrid::kQtyColumn);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(g->GetCellTextByName(nRow, "Lot"), "L6");
    EXPECT_EQ(g->GetCellTextByName(nRow, "Price"), "3.25");
    // Read without a Save, so the line was written when its cell was left. The quantity is the
    // full 10, as nothing has been received yet. The price times 100 is compared as an integer,
    // 3.25 giving 325, so the way a provider prints decimals does not matter.
    EXPECT_EQ(Text("SELECT MateCode || '/' || Lot || '/' || CAST(Qty AS INTEGER) || '/' || "
                   "CAST(Price * 100 AS INTEGER) FROM InOutDtl"),
              "M1/L6/10/325");
    CloseAll();
}

// A quick purchase's second line of one material, after a first line that
// kept the default lot, is taken with its own lot.
TEST_P(PurcStockPagesTest, AQuickPurchasesSecondLineOfAMaterialTakesItsOwnLot)
{
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    CPurcQuickDlg* v = OpenPage<CPurcQuickDlg>(RUNTIME_CLASS(CPurcQuickDlg), "Purc Quick", nullptr);
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "Q1");
    Type(*v, kPurcInStockCtrlId, "A");
    Choose(*v, kPurcQuickSuppCtrlId, "S1");
    CDLDBGrid& g = *Lines(*v);
    // No lot is typed here and the line is stored with P01. The next line names L2, so the two
    // lines of M1 have different keys.
    TypeLineByKeys(g, {{"MateCode", "M1"}, {"Qty", "2"}});
    TypeLineByKeys(g, {{"MateCode", "M1"}, {"Lot", "L2"}, {"Qty", "1"}});
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || CAST(Qty AS INTEGER) FROM InOutDtl "
                     "ORDER BY ID"),
              (Strings{"M1/P01/2", "M1/L2/1"}));
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    CloseAll();
}

// ------------------------------------------------------- the return out

class PurcRetOutTest : public PurcStockPagesTest
{
protected:
    // Adds the checked return order RT1 to the base data and turns on the option that copies a
    // return order's lines. M1 is returned 3 times with 1 already posted, so a copy of the full
    // quantity (3) can be told from a copy of the remainder (2).
    void SetUp() override
    {
        PurcStockPagesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("UPDATE UserInfo SET PurcRetOut_To_PurcRet=1");
        Build()
            .PurcOrder("RT1", {.checked = 1, .typeCode = "2", .suppCode = "S1"})
            .PurcLine("RT1", "M1", 3, 2, 1)
            .PurcLine("RT1", "M2", 2, 5);
    }
    // Leaves the return order unchosen, so each test decides when and how often it is picked.
    CPurcRetOutDlg* NewReturnOut()
    {
        CPurcRetOutDlg* v =
            OpenPage<CPurcRetOutDlg>(RUNTIME_CLASS(CPurcRetOutDlg), "Purchase Return Out", nullptr);
        if (!v) return nullptr;
        Type(*v, 248, "RO1");
        Type(*v, kPurcRetOutStockCtrlId, "A");
        return v;
    }
    // Each row as material, quantity and row state. In the expected texts state 2 is a row not yet
    // saved and 0 one loaded from the account. Blank rows are left out.
    static Strings RowTexts(CDLDBGrid& g)
    {
        Strings rows;
        for (int n = 0; n < g.GetRowCount(); ++n)
            if (g.GetRowState(n) != GridRowBlank)
                rows.push_back(g.GetCellTextByName(n, "MateCode").str() + "/" +
                               std::to_string(atoi(g.GetCellTextByName(n, "Qty"))) + "/" +
                               std::to_string(g.GetRowState(n)));
        return rows;
    }
};

TEST_P(PurcRetOutTest, APickAppendsUnsavedRowsThatOnlySaveWrites)
{
    CPurcRetOutDlg* v = NewReturnOut();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetModuleId(), 32);
    CDLDBGrid* g = Lines(*v);
    ASSERT_NE(dynamic_cast<CPurcRetOutDtlGrid*>(g), nullptr);
    // Uses lot L1, so this line would not collide with the M2 line that the pick appends.
    TypeLine(*g, {{"MateCode", "M2"}, {"Lot", "L1"}, {"Qty", "1"}});
    Choose(*v, kPurcInOrderCtrlId, "RT1");
    RunUntilIdle();
    // The full return quantity, after the row already there.
    EXPECT_EQ(RowTexts(*g), (Strings{"M2/1/2", "M1/3/2", "M2/2/2"}));
    // The appended rows exist in the grid alone until Save.
    EXPECT_EQ(Count("InOutDtl"), 0);
    EXPECT_EQ(TakeBoxes(), Strings());
    Picture("purchase-return-out-appended.png");

    // Close without Save writes nothing.
    m_boxes.PushAnswer(IDNO);
    CloseAll();
    TakeBoxes();
    EXPECT_EQ(Count("InOutDtl"), 0);

    v = NewReturnOut();
    ASSERT_NE(v, nullptr);
    Choose(*v, kPurcInOrderCtrlId, "RT1");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    // The appended lines name no lot or work procedure of their own here and are stored with P01
    // and AllWP.
    EXPECT_EQ(Column("SELECT MateCode || '/' || CAST(Qty AS INTEGER) || '/' || Lot || '/' || WP "
                     "FROM InOutDtl WHERE InOutCode='RO1' ORDER BY MateCode"),
              (Strings{"M1/3/P01/AllWP", "M2/2/P01/AllWP"}));
    EXPECT_EQ(Text("SELECT TypeCode || '/' || PageCode || '/' || OutStock FROM InOut"),
              "64/RT1/A");
    CloseAll();

    // Opening the saved page appends nothing.
    v = OpenPage<CPurcRetOutDlg>(RUNTIME_CLASS(CPurcRetOutDlg), "Purchase Return Out", "RO1");
    ASSERT_NE(v, nullptr);
    // State 0 and still two rows: showing the stored order's code on opening does not count as a
    // pick.
    EXPECT_EQ(RowTexts(*Lines(*v)), (Strings{"M1/3/0", "M2/2/0"}));
}

// Each pick appends both lines of RT1, which makes four rows. The second pair has the same
// material, lot and work procedure as the first, so the save fails on the key and one box reports
// it.
TEST_P(PurcRetOutTest, PickingTwiceIsRefusedByTheKeyAndWritesNothing)
{
    CPurcRetOutDlg* v = NewReturnOut();
    ASSERT_NE(v, nullptr);
    Choose(*v, kPurcInOrderCtrlId, "RT1");
    Choose(*v, kPurcInOrderCtrlId, "RT1");
    EXPECT_EQ(RowTexts(*Lines(*v)).size(), 4u);
    EXPECT_NE(v->Save(), 1);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(Count("InOutDtl"), 0);
    EXPECT_EQ(Count("InOut"), 0);
}

TEST_P(PurcRetOutTest, OptionOffOnlySetsThePageCodeAndAFailedReadKeepsTheRows)
{
    // Overrides the fixture's setting. The return out reads the option at each pick, which is why
    // it can be changed again below with the page still open; the receipt's grid settles its
    // option when it is built.
    Exec("UPDATE UserInfo SET PurcRetOut_To_PurcRet=0");
    CPurcRetOutDlg* v = NewReturnOut();
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Lines(*v);
    TypeLine(*g, {{"MateCode", "M2"}, {"Qty", "1"}});
    Choose(*v, kPurcInOrderCtrlId, "RT1");
    EXPECT_EQ(RowTexts(*g), Strings{"M2/1/2"});
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(Text("SELECT PageCode FROM InOut"), "RT1");
    EXPECT_EQ(Count("InOutDtl"), 1);

    Exec("UPDATE UserInfo SET PurcRetOut_To_PurcRet=1");
    TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "2"}});
    // Taken with one saved and one unsaved line in the grid, so the comparison shows that a failed
    // read loses neither.
    const Strings before = RowTexts(*g);
    // The option is read, then the return order's lines: that read fails.
    auto* pOrder = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kPurcInOrderCtrlId));
    // The steps of Choose are done by hand here, so that the failure can be armed directly before
    // the notification and counts only the statements it causes.
    pOrder->SetCode("RT1");
    Connection::FailStatementAfter(2);
    pOrder->NotifyParentChanged();
    // Zero turns the failure off again, so that later statements run normally.
    Connection::FailStatementAfter(0);
    EXPECT_EQ(RowTexts(*g), before);
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_P(PurcRetOutTest, PricesOnlyWithTheRightAndThePickedUnitInUnit)
{
    for (bool bPriceRight : {true, false})
    {
        SCOPED_TRACE(bPriceRight ? "with 32.2" : "without 32.2");
        Allow(32, 2, bPriceRight);
        CPurcRetOutDlg* v = NewReturnOut();
        ASSERT_NE(v, nullptr);
        CDLDBGrid* g = Lines(*v);
        EXPECT_EQ(g->GetFieldIndex("Price") >= 0, bPriceRight);
        EXPECT_EQ(g->GetFieldName(CPurcRetOutDtlGrid::kQtyColumn), "Qty");
        EXPECT_EQ(g->GetFieldName(12), "BadQty");
        int nCtrl = 0, nSource = 0, nTarget = 0;
        // There is exactly one map, with or without the price right, and its target has to be the
        // Unit column.
        ASSERT_EQ(g->GetFieldMapCount(), 1);
        g->GetFieldMap(0, &nCtrl, &nSource, &nTarget);
        EXPECT_EQ(nTarget, CPurcRetOutDtlGrid::kUnitColumn);
        EXPECT_EQ(g->GetFieldName(nTarget), "Unit");
        EXPECT_EQ(g->GetFieldInfo(6).FieldWidth, 1);
        CloseAll();
    }
}

// --------------------------------------------------- the quick purchase

TEST_P(PurcStockPagesTest, TheQuickPurchaseWritesItsTotalAndItsListShowsTheStocksName)
{
    for (bool bPriceRight : {true, false})
    {
        SCOPED_TRACE(bPriceRight ? "with 43.2" : "without 43.2");
        // Each pass starts with both tables empty, so Q1 can be used again and the queries without
        // a condition see only the current page.
        Exec("DELETE FROM InOutDtl");
        Exec("DELETE FROM InOut");
        Allow(43, 2, bPriceRight);
        CPurcQuickDlg* v = OpenPage<CPurcQuickDlg>(RUNTIME_CLASS(CPurcQuickDlg), "Purc Quick", nullptr);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetModuleId(), 43);
        EXPECT_NE(v->FindDbObjectByID(kInOutTotalCtrlId), nullptr);
        Type(*v, 248, "Q1");
        Type(*v, kPurcInStockCtrlId, "A");
        Choose(*v, kPurcQuickSuppCtrlId, "S1");
        CDLDBGrid* g = Lines(*v);
        ASSERT_NE(dynamic_cast<CPurcQuickDtlGrid*>(g), nullptr);
        EXPECT_EQ(g->GetFieldIndex("Price") >= 0, bPriceRight);
        EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("DtlNotes")).FieldWidth, 95);
        // Without the right the grid has no Price column, so the line must not name one.
        if (bPriceRight)
            TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "2"}, {"Price", "3"}, {"DtlNotes", "n"}});
        else
            TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "2"}, {"DtlNotes", "n"}});
        ASSERT_EQ(v->Save(), 1);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(Text("SELECT TypeCode || '/' || SuppCode || '/' || InStock FROM InOut"),
                  "8192/S1/A");
        EXPECT_EQ(Number("SELECT COALESCE(Price, 0) FROM InOutDtl"), bPriceRight ? 3 : 0);
        EXPECT_EQ(Text("SELECT DtlNotes FROM InOutDtl"), "n");
        // The total is quantity times price: 2 times 3 is 6 with the right, and 0 where no price
        // could be entered.
        EXPECT_EQ(Number("SELECT Total FROM InOut"), bPriceRight ? 6 : 0);
        CloseAll();
    }
    auto* pList = Open<CPurcQuickView>(RUNTIME_CLASS(CPurcQuickView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& lg = *pList->GetGrid();
    lg.Requery();
    // Only the second pass's page is left, as each pass cleared the tables first.
    ASSERT_EQ(lg.GetRowCount(), 1);
    EXPECT_EQ(lg.GetCellTextByName(0, "DesStockName"), "Main");
    EXPECT_EQ(lg.GetCellTextByName(0, "SuppName"), "Supplier S1");
}

// The line grid ends with hidden written columns after Line Notes: Tab
// from Line Notes of a filled last line skips them and starts a new line
// in its first editable cell, and Tab never stops in a hidden column.
TEST_P(PurcStockPagesTest, TabFromTheQuickPurchasesLineNotesStartsANewLine)
{
    CPurcQuickDlg* v = OpenPage<CPurcQuickDlg>(RUNTIME_CLASS(CPurcQuickDlg), "Purc Quick", nullptr);
    ASSERT_NE(v, nullptr);
    Type(*v, kPurcInStockCtrlId, "A");
    Choose(*v, kPurcQuickSuppCtrlId, "S1");
    CDLDBGrid& g = *Lines(*v);
    TypeLine(g, {{"MateCode", "M1"}, {"Qty", "3"}, {"DtlNotes", "note1"}});
    const int nMate = g.GetFieldIndex("MateCode");
    const int nNotes = g.GetFieldIndex("DtlNotes");
    // The test proves nothing about skipping unless at least one column follows Line Notes.
    ASSERT_LT(nNotes, g.GetFieldCount() - 1) << "hidden columns follow Line Notes";
    g.SetFocus();
    g.SetCurCell(0, nMate);
    RunUntilIdle();
    // Tab through the line: every stop is a visible, editable column.
    auto tab = [&]
    {
        // The key goes to the window with the focus, normally the editor of the current cell, or
        // to the grid when nothing has it. The grid sees the message in pre-translation, as it
        // would in the program's loop, and the result says whether it took the key.
        CWnd* pFocus = CWnd::GetFocus();
        MSG msg{pFocus ? pFocus->m_hWnd : g.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
        const BOOL bTaken = g.PreTranslateMessage(&msg);
        RunUntilIdle();
        return bTaken;
    };
    std::vector<int> stops;
    // Stops when the cursor leaves the first line. The column count bounds it, since a Tab that
    // moves forward cannot need more steps than there are columns.
    for (int n = 0; n < g.GetFieldCount() && g.GetCurRow() == 0; ++n)
    {
        ASSERT_TRUE(tab()) << "Tab stays in the grid after column " << g.GetCurCol();
        // The Tab that opens the new line is not recorded, so the last entry is the column it left
        // from.
        if (g.GetCurRow() == 0) stops.push_back(g.GetCurCol());
    }
    for (int nCol : stops)
        EXPECT_FALSE(g.GetFieldInfo(nCol).IsHidden) << g.GetFieldInfo(nCol).FieldName.str();
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back(), nNotes) << "Line Notes is the line's last stop";
    // The typed line and the one that Tab added.
    EXPECT_EQ(g.GetRowCount(), 2) << "a new line after Line Notes";
    EXPECT_EQ(g.GetCurRow(), 1);
    EXPECT_EQ(g.GetCurCol(), nMate) << "the new line starts at its material";
    EXPECT_EQ(g.GetCellTextByName(0, "DtlNotes"), "note1");
}

TEST_P(PurcStockPagesTest, PicturesOfTheReceiptEditor)
{
    if (IsPostgres()) GTEST_SKIP() << "the editor draws the same on either provider";
    Build().PurcOrder("P1", {.checked = 1, .suppCode = "S1"}).PurcLine("P1", "M1", 10, 3);
    Build().StockPage("R1", {.typeCode = "1", .suppCode = "S1", .inStock = "A"})
        .StockLine("R1", "M1", "P01", 4, 3);
    // The page is built straight in the tables, so its link to the order is set here for the
    // header to show.
    Exec("UPDATE InOut SET PageCode='P1'");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        // The page is opened again under each language so that its texts are made in that
        // language.
        CloseAll();
        ASSERT_NE(OpenPage<CPurcInDlg>(RUNTIME_CLASS(CPurcInDlg), "Purchase In", "R1"), nullptr);
        Picture(nCodePage == 936 ? "purchase-in-chs.png" : "purchase-in-eng.png");
    }
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
}

} // namespace

FAB_BUSINESS_PROVIDERS(PurcStockPagesTest);
// The derived fixture is a suite of its own and needs its own instantiation. This runs its four
// tests; those of the base suite are not repeated under it.
FAB_BUSINESS_PROVIDERS(PurcRetOutTest);
