// The sale stock pages: the sale lookups, the delivery with its order-line
// lookup, the return-in copying its return's lines, the quick sale, their
// lists, prices by rights and the lot rule.
#include "SaleStockPagesTest.h"

#include "common/LanguageTable.h"
#include "common/db/SqlExec.h"
#include "forms/DataInputViewEx.h"
#include "forms/DbObject.h"
#include "grid/DLTreeListWnd.h"
#include "grid/GridColumnDesign.h"
#include "lists/ListViewShared.h"
#include "lists/PageCommands.h"
#include "modules/sales/SaleCombos.h"
#include "modules/sales/SaleInOutDlgs.h"
#include "modules/sales/SaleInOutGrids.h"
#include "modules/sales/SaleInOutViews.h"
#include "platform/host/headless/TestInput.h"
#include "posting/SaleOutCheck.h"
#include "posting/StockCountCheck.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <algorithm>
#include <memory>

namespace
{

// ------------------------------------------------------------ the lookups

class SaleLookupTest : public SaleStockPagesTest
{
protected:
    // Makes a lookup of the wanted class as a child window of the main frame and hands back a
    // reference. The reference stays good while further lookups are made, because m_combos holds
    // pointers: growing the vector moves the pointers, not the lookups.
    template <class T> T& Make()
    {
        auto pCombo = std::make_unique<T>();
        T& combo = *pCombo;
        // The control id is 3000 plus the number of lookups made so far, so two lookups in one
        // test never share an id. EXPECT is used because a function that returns a reference
        // cannot be left by an ASSERT.
        EXPECT_TRUE(combo.CRegisterWnd::Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34),
                                               m_pFrame, 3000 + static_cast<int>(m_combos.size())));
        m_combos.push_back(std::move(pCombo));
        RunUntilIdle();
        return combo;
    }
    // The lookups are children of the main frame, so their windows are destroyed before the base
    // class takes down what it set up. A lookup without a window is passed over.
    void TearDown() override
    {
        for (auto& p : m_combos)
            if (p->m_hWnd) p->DestroyWindow();
        m_combos.clear();
        SaleStockPagesTest::TearDown();
    }
    // Takes its list by value, so the caller's list keeps its order. It is used where a test
    // checks which rows a lookup offers and leaves their order open.
    static Strings Sorted(Strings s)
    {
        std::sort(s.begin(), s.end());
        return s;
    }
    std::vector<std::unique_ptr<CDLLookupCombo>> m_combos;
};

TEST_P(SaleLookupTest, PageLookupsListEachOpenLineOfCheckedPagesOfTheirType)
{
    // The numbers of a line are the quantity ordered and the quantity already delivered. A has 10
    // - 3 = 7 of M1 and 4 - 0 = 4 of M2 open, so it is listed twice, once per open line.
    SalePage("A", "1", 1, {{"M1", 10, 3}, {"M2", 4}});
    // Fully delivered, delivered beyond, unchecked, finished, stopped; a
    // quote and a return.
    SalePage("B", "1", 1, {{"M1", 5, 5}});
    // The open quantity is 5 - 6 = -1 here and 0 for B, so the lookup has to ask for more than
    // zero and not merely for a difference.
    SalePage("C", "1", 1, {{"M1", 5, 6}});
    SalePage("D", "1", 0, {{"M1", 5}});
    SalePage("E", "1", 2, {{"M1", 5}});
    SalePage("F", "1", -1, {{"M1", 5}});
    SalePage("Q", "0", 1, {{"M1", 5}});
    SalePage("R", "2", 1, {{"M3", 2}});

    CSaleCombo& orders = Make<CSaleCombo>();
    CDLDBGrid& list = *orders.GetListGrid();
    EXPECT_EQ(list.GetTitle(), "Sale Order List");
    EXPECT_EQ(list.GetFieldCount(), 11);
    EXPECT_EQ(list.NameColumn, 0);
    EXPECT_FALSE(orders.GetDropDown()->m_bAddEditEnabled);
    // The finished order E is still open to a delivery's check.
    EXPECT_EQ(Sorted(ListCodes(orders)), (Strings{"A", "A", "E"}));
    // Column 4 holds the material code and column 10 the open quantity; without a column number
    // ListCodes gives the page codes of column 0.
    EXPECT_EQ(Sorted(ListCodes(orders, 4)), (Strings{"M1", "M1", "M2"}));
    Strings open = ListCodes(orders, 10);
    // The quantities are cut to whole numbers first, so the comparison does not depend on how many
    // decimals the cell text carries. They are single digits, which makes the text order of Sorted
    // the order of the numbers too.
    std::transform(open.begin(), open.end(), open.begin(),
                   [](const std::string& s) { return std::to_string(std::atoi(s.c_str())); });
    EXPECT_EQ(Sorted(open), (Strings{"4", "5", "7"}));
    // Either row gives the order's bare code.
    int nSecondA = -1;
    // nSeen goes up just on rows of order A, because the right side of && is skipped for the
    // others. It is 0 at the first A and 1 at the second, so nSecondA is the second row of A, or
    // -1 if there is none.
    for (int r = 0, nSeen = 0; r < list.GetRowCount(); ++r)
        if (list.GetCellText(r, 0) == "A" && nSeen++ == 1) nSecondA = r;
    ASSERT_GE(nSecondA, 0);
    // The pick takes the list's current row, so the cell is set before OnListSelect is called.
    list.SetCurCell(nSecondA, 0);
    orders.OnListSelect();
    RunUntilIdle();
    EXPECT_EQ(orders.GetCode(), "A");
    EXPECT_EQ(orders.GetEditText(), "A");

    CSaleReturnCombo& returns = Make<CSaleReturnCombo>();
    EXPECT_EQ(returns.GetListGrid()->GetTitle(), "Sale Return List");
    EXPECT_EQ(ListCodes(returns), Strings{"R"});
    CSampleSaleCombo& samples = Make<CSampleSaleCombo>();
    EXPECT_EQ(samples.GetListGrid()->GetTitle(), "SampleSale List");
    EXPECT_EQ(samples.GetListGrid()->EditorClass, nullptr);
    // No page of this lookup's kind was stored, and the orders, the quote and the return must not
    // turn up in it.
    EXPECT_EQ(ListCodes(samples), Strings());
    EXPECT_EQ(TakeBoxes(), Strings());
}

// The sale order lookup of a delivery offers exactly the orders the
// delivery's check accepts: checked or finished, not unchecked or stopped.
// The check's verdict on a delivery naming the order, and the lookup's
// (listed, taken when typed); the checks are rolled back.
TEST_P(SaleLookupTest, TheOrderLookupOffersExactlyWhatTheDeliverysCheckAccepts)
{
    // One order per state, with the one answer expected from the delivery's check, the lookup's
    // list and the typed code alike.
    struct Source
    {
        const char* pszCode;
        int nState;
        bool bAccepted;
    };
    const Source sources[] = {
        {"OPEN", 1, true}, {"DONE", 2, true}, {"NEW", 0, false}, {"STOPPED", -1, false}};
    // The delivery takes 1 from a lot with 10 on hand, and the orders below have 5 open, so
    // quantities give no ground for a refusal and the verdict turns on the order's state.
    Build()
        .OnHand("A", "M1", "L1", 10)
        .StockPage("D", {.typeCode = "2", .custCode = "C1", .outStock = "A"})
        .StockLine("D", "M1", "L1", 1, 2);
    for (const Source& src : sources)
        SalePage(src.pszCode, "1", src.nState, {{"M1", 5}});
    CSaleCombo& orders = Make<CSaleCombo>();
    for (const Source& src : sources)
    {
        SCOPED_TRACE(src.pszCode);
        // The same delivery is pointed at one order after another. The statement needs no
        // condition, since D is the one stock page this test stores.
        Exec(CString("UPDATE InOut SET PageCode='") + src.pszCode + "'");
        // The check runs inside a transaction that is rolled back whatever it answers. Otherwise
        // the delivery would stay checked after OPEN, and DONE would be tried with a delivery
        // already posted.
        ASSERT_GT(BeginTrans(), 0);
        const int nChecked = CheckSaleOut("InOut", "D", 1);
        RollbackTrans();
        // The boxes are taken right after the check, so a refusal is shown with the failed verdict
        // and does not mix with boxes from the lookup.
        const Strings boxes = TakeBoxes();
        EXPECT_EQ(nChecked == 1, src.bAccepted) << ::testing::PrintToString(boxes);

        orders.RequeryList();
        const Strings listed = ListCodes(orders);
        EXPECT_EQ(std::find(listed.begin(), listed.end(), src.pszCode) != listed.end(),
                  src.bAccepted)
            << "listed";
        // The code left from the previous round is cleared and the remaining text selected, so the
        // typed code replaces it and GetCode can give this order's code just by the typing.
        orders.SetCode("");
        ::SetFocus(orders.GetEditPart()->m_hWnd);
        ::SendMessage(orders.GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
        TypeText(src.pszCode);
        RunUntilIdle();
        // Both halves are needed: the text has to be taken, and the code then held has to be the
        // order typed and not some other row.
        const bool bTaken = orders.TakeTypedText() && orders.GetCode() == src.pszCode;
        EXPECT_EQ(bTaken, src.bAccepted) << "taken when typed";
        RunUntilIdle();
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleLookupTest, LineLookupsAreEmptyUntilTheOwnerSetsTheirCondition)
{
    // The apostrophe would end an SQL string early if the code were put into the condition as it
    // stands. M2 is fully delivered, 4 of 4, to show that this lookup does not look at the open
    // quantity.
    SalePage("A'1", "1", 1, {{"M1", 10, 3}, {"M2", 4, 4}});
    SalePage("R", "2", 1, {{"M3", 2}});
    CSaleDtlCombo& lines = Make<CSaleDtlCombo>();
    EXPECT_EQ(lines.GetListGrid()->GetTitle(), "Sale Order Dtl");
    EXPECT_EQ(lines.GetListGrid()->GetFieldCount(), 7);
    EXPECT_EQ(ListCodes(lines), Strings());
    // Every line of the order, delivered or not; the code is quoted.
    lines.SetSaleCode("A'1");
    lines.RequeryList();
    EXPECT_EQ(Sorted(ListCodes(lines)), (Strings{"M1", "M2"}));
    // The code is compared as a whole: A is the beginning of A'1 but finds no line. SetSaleCode
    // changes the condition, and the rows are read again by RequeryList.
    lines.SetSaleCode("A");
    lines.RequeryList();
    EXPECT_EQ(ListCodes(lines), Strings());

    CSaleRetDtlCombo& retLines = Make<CSaleRetDtlCombo>();
    EXPECT_EQ(retLines.GetListGrid()->GetTitle(), "Sale Return Dtl");
    EXPECT_EQ(retLines.GetListGrid()->GetFieldCount(), 5);
    EXPECT_EQ(ListCodes(retLines), Strings());
    // Here the caller writes the SQL condition, quotes included, while SetSaleCode above takes the
    // bare code and quotes it.
    retLines.SetListCondition(" SaleCode='R' ");
    retLines.RequeryList();
    EXPECT_EQ(ListCodes(retLines), Strings{"M3"});
    EXPECT_EQ(TakeBoxes(), Strings());
}

// ----------------------------------------------------------- the delivery

TEST_P(SaleStockPagesTest, TheDeliverysStoredLayoutAndItsBuiltInHeader)
{
    auto* v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
    ASSERT_NE(v, nullptr);
    // This is the type code the delivery's pages are stored under; the tests below build their
    // deliveries with typeCode 2 for the same reason.
    EXPECT_EQ(v->m_strTypeValue, "2");
    EXPECT_EQ(v->GetModuleId(), 25);
    EXPECT_NE(dynamic_cast<CSaleOutDtlGrid*>(Lines(*v)), nullptr);
    EXPECT_NE(dynamic_cast<CSaleCombo*>(v->GetDlgItem(kSaleSourceCtrlId)), nullptr);
    CloseAll();

    // With the layout rows of Form_6 gone, the editor opened next has to build its header from
    // code. The page was closed first, so this is a new editor and not the one already laid out.
    Exec("DELETE FROM Form_6");
    v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
    ASSERT_NE(v, nullptr);
    for (UINT nID : {248u, 252u, 255u, 256u, 201u, 257u, 253u})
        EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
    EXPECT_EQ(v->FindDbObjectByID(257)->Caption, "Sale Order");
    EXPECT_EQ(v->FindDbObjectByID(253)->Caption, "Out Stock");
    // The order lookup has to stand under the same control id in both headers, because the tests
    // choose the order through kSaleSourceCtrlId.
    EXPECT_NE(dynamic_cast<CSaleCombo*>(v->GetDlgItem(kSaleSourceCtrlId)), nullptr);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleStockPagesTest, WithTheOptionOnTheLookupFollowsTheOrderAndAPickBringsItsOpenQuantity)
{
    SalePage("A", "1", 1, {{"M1", 10, 3}, {"M2", 4}});
    SalePage("B", "1", 1, {{"M3", 6}});
    // A line without an order code.
    Build().SaleLine("", "M3", 9);
    auto* v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "D1");
    auto* g = dynamic_cast<CSaleOutDtlGrid*>(Lines(*v));
    ASSERT_NE(g, nullptr);
    auto* pLines = dynamic_cast<CSaleDtlCombo*>(g->GetMateEditor());
    ASSERT_NE(pLines, nullptr);
    EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("MateCode")).pEditWnd, pLines);
    // No order is chosen yet, so the restriction is to an empty order code, and the one line
    // stored without an order, M3, answers to it.
    EXPECT_EQ(ListCodes(*pLines), Strings{"M3"});

    Choose(*v, kSaleSourceCtrlId, "A");
    EXPECT_EQ(ListCodes(*pLines), (Strings{"M1", "M2"}));

    // A row is added unless the grid already ends in a blank one, so nRow is a blank line in
    // either case and the pick does not overwrite a line with contents.
    if (g->GetRowCount() == 0 || g->GetRowState(g->GetRowCount() - 1) != GridRowBlank)
        g->AddRow();
    const int nRow = g->GetRowCount() - 1;
    PickInCell(*g, nRow, *pLines, "M1");
    EXPECT_EQ(g->GetCellTextByName(nRow, "MateCode"), "M1");
    // The pick brings what is still to be delivered, 10 ordered - 3 delivered = 7, and not the
    // quantity ordered.
    EXPECT_EQ(atof(g->GetCellTextByName(nRow, "Qty")), 7);

    Choose(*v, kSaleSourceCtrlId, "B");
    EXPECT_EQ(ListCodes(*pLines), Strings{"M3"});
    // Switched off while the page is open: the last restriction stays.
    Exec("UPDATE UserInfo SET SaleOut_To_Sale=0");
    Choose(*v, kSaleSourceCtrlId, "A");
    EXPECT_EQ(ListCodes(*pLines), Strings{"M3"});
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleStockPagesTest, WithTheOptionOffAnyMaterialIsPickedAndQtyIsLeftAlone)
{
    // The option is set before the page is opened, because the grid settles on its material editor
    // when it is made. Switching it on later, at the end of this test, leaves the plain material
    // lookup in place.
    Exec("UPDATE UserInfo SET SaleOut_To_Sale=0");
    SalePage("A", "1", 1, {{"M1", 10, 3}});
    auto* v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
    ASSERT_NE(v, nullptr);
    auto* g = dynamic_cast<CSaleOutDtlGrid*>(Lines(*v));
    ASSERT_NE(g, nullptr);
    auto* pMate = dynamic_cast<CMateCombo*>(g->GetMateEditor());
    ASSERT_NE(pMate, nullptr);
    // The plain material lookup sets up no field map in this grid, in keeping with a pick that
    // leaves Qty alone.
    EXPECT_EQ(g->GetFieldMapCount(), 0);
    g->AddRow();
    const int nRow = g->GetRowCount() - 1;
    PickInCell(*g, nRow, *pMate, "M2");
    EXPECT_EQ(g->GetCellTextByName(nRow, "MateCode"), "M2");
    // No open quantity is brought: the new line's empty quantity.
    EXPECT_EQ(atof(g->GetCellTextByName(nRow, "Qty")), 0);
    // Switched on after the grid was made: the material list stays whole.
    Exec("UPDATE UserInfo SET SaleOut_To_Sale=1");
    Choose(*v, kSaleSourceCtrlId, "A");
    pMate->RequeryList();
    EXPECT_EQ(ListCodes(*pMate), (Strings{"M1", "M2", "M3"}));
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleStockPagesTest, TheLineColumnsFollowEachKindsPriceRight)
{
    // pszWith and pszWithout are the column names in grid order, joined by bars; the two differ
    // just by Price and SubTotal. nRightsByte is the number the editors give as their module id:
    // 25, 31 and 42.
    struct Case
    {
        const CRuntimeClass* pEditor;
        const char* pszTitle;
        int nRightsByte;
        const char* pszWith;
        const char* pszWithout;
        // Whether the price can be typed by a user who may see it: not on a delivery, but on a
        // return-in and a quick sale.
        bool bPriceEditable;
    } cases[] = {
        {RUNTIME_CLASS(CSaleOutDlg), "Sale Out", 25,
         "ID|InOutCode|MateCode|Name|Script|Unit|Custom1|Custom2|Custom3|Lot|WP|Qty|ViceQty|Price|"
         "SubTotal|BadQty|Photo|SaleCode|TopProdCode|ParentMateCode",
         "ID|InOutCode|MateCode|Name|Script|Unit|Custom1|Custom2|Custom3|Lot|WP|Qty|ViceQty|BadQty|"
         "Photo|SaleCode|TopProdCode|ParentMateCode",
         false},
        {RUNTIME_CLASS(CSaleRetInDlg), "Sale Return In", 31,
         "ID|InOutCode|MateCode|Name|Script|Unit|Custom1|Custom2|Custom3|Lot|WP|Qty|BadQty|Price|"
         "SubTotal|Photo|SaleCode|TopProdCode|ParentMateCode",
         "ID|InOutCode|MateCode|Name|Script|Unit|Custom1|Custom2|Custom3|Lot|WP|Qty|BadQty|Photo|"
         "SaleCode|TopProdCode|ParentMateCode",
         true},
        {RUNTIME_CLASS(CSaleQuickDlg), "Sale Quick", 42,
         "ID|InOutCode|MateCode|Name|Script|Unit|Custom1|Custom2|Custom3|Lot|WP|Qty|BadQty|Price|"
         "SubTotal|Photo|DtlNotes|SaleCode|TopProdCode|ParentMateCode",
         "ID|InOutCode|MateCode|Name|Script|Unit|Custom1|Custom2|Custom3|Lot|WP|Qty|BadQty|Photo|"
         "DtlNotes|SaleCode|TopProdCode|ParentMateCode",
         true},
    };
    for (const Case& c : cases)
        for (bool bPriceRight : {true, false})
        {
            SCOPED_TRACE(std::string(c.pszTitle) + (bPriceRight ? " with" : " without") +
                         " the price right");
            // The right is set before the editor is opened and the page is closed at the end of
            // the round, so the columns are built anew under the right being tried.
            Allow(c.nRightsByte, 2, bPriceRight);
            auto* v = Open<CBasicInOutDlg>(c.pEditor, c.pszTitle);
            ASSERT_NE(v, nullptr);
            CDLDBGrid* g = Lines(*v);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(Names(*g), bPriceRight ? c.pszWith : c.pszWithout);
            // Without the right the two columns are absent, so there is no field to ask about.
            if (bPriceRight)
            {
                EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("Price")).IsEditable != 0,
                          c.bPriceEditable);
                // The subtotal stays closed to typing even in the editors whose price can be
                // typed.
                EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("SubTotal")).IsEditable, 0);
            }
            EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("Custom1")).FieldWidth, 1);
            EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("Lot")).EditType, GridEditLookup);
            EXPECT_NE(dynamic_cast<CLotCombo*>(g->GetFieldInfo(g->GetFieldIndex("Lot")).pEditWnd),
                      nullptr);
            // Line notes exist in the quick sale alone; in the other two grids GetFieldIndex gives
            // a negative number and the width is not asked for.
            if (g->GetFieldIndex("DtlNotes") >= 0)
            {
                EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("DtlNotes")).FieldWidth, 95);
            }
            CloseAll();
        }
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleStockPagesTest, ALotLongerThanTwelveBytesIsRefusedBeforeTheLineIsWritten)
{
    struct Case
    {
        const CRuntimeClass* pEditor;
        const char* pszTitle;
        UINT nStockId;
    } cases[] = {{RUNTIME_CLASS(CSaleOutDlg), "Sale Out", kSaleOutStockCtrlId},
                 {RUNTIME_CLASS(CSaleRetInDlg), "Sale Return In", kSaleRetInStockCtrlId},
                 {RUNTIME_CLASS(CSaleQuickDlg), "Sale Quick", kSaleOutStockCtrlId}};
    // The first lot has six Chinese characters, which at two bytes each make exactly 12 and fit;
    // the added 1 makes 13. The limit thus counts bytes of a double-byte code page: in UTF-8 the
    // first lot would already take 18.
    for (const Case& c : cases)
        for (const char* pszLot : {"批次批次批次", "批次批次批次1"})
        {
            SCOPED_TRACE(std::string(c.pszTitle) + " " + pszLot);
            // The six rounds use the same page code P1, so what the round before saved is removed,
            // the lines before their pages.
            Exec("DELETE FROM InOutDtl");
            Exec("DELETE FROM InOut");
            auto* v = Open<CBasicInOutDlg>(c.pEditor, c.pszTitle);
            ASSERT_NE(v, nullptr);
            Type(*v, 248, "P1");
            Type(*v, c.nStockId, "A");
            TypeLine(*Lines(*v), {{"MateCode", "M1"}, {"Lot", pszLot}, {"Qty", "1"}});
            const bool bFits = std::string(pszLot) == "批次批次批次";
            EXPECT_EQ(v->Save() == 1, bFits);
            EXPECT_EQ(TakeBoxes(),
                      bFits ? Strings()
                            : Strings{"The lot 批次批次批次1 is longer than 12 bytes!"});
            // A refused lot must leave neither the line nor the page behind, so both tables are
            // counted.
            EXPECT_EQ(Count("InOutDtl"), bFits ? 1 : 0);
            EXPECT_EQ(Count("InOut"), bFits ? 1 : 0);
            // The answer is queued before the close, since a question about unsaved data is asked
            // inside CloseAll. TakeBoxes then empties the record, so the next round starts with no
            // boxes.
            m_boxes.PushAnswer(IDNO);
            CloseAll();
            TakeBoxes();
        }
}

// A new delivery P1 from stock A, any material allowed, with a blank line
// started in its grid.
class SaleOutLineTest : public SaleStockPagesTest
{
protected:
    void SetUp() override
    {
        SaleStockPagesTest::SetUp();
        // An ASSERT or a skip in the base SetUp ends that function alone and control comes back
        // here, so it has to be asked for before the account and the frame are used.
        if (IsSkipped() || HasFatalFailure()) return;
        // This has to come before the open, since the grid chooses its material editor when it is
        // made.
        Exec("UPDATE UserInfo SET SaleOut_To_Sale=0");
        v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "P1");
        Type(*v, kSaleOutStockCtrlId, "A");
        g = dynamic_cast<CSaleOutDtlGrid*>(Lines(*v));
        ASSERT_NE(g, nullptr);
        pMate = g->GetMateEditor();
        ASSERT_NE(pMate, nullptr);
        g->AddRow();
        nRow = g->GetRowCount() - 1;
        nMate = g->GetFieldIndex("MateCode");
    }

    // SetUp fills these five in order. If an ASSERT there fails the rest keep their starting
    // values, and GoogleTest does not run the test body, so the tests use them without asking
    // again.
    CSaleOutDlg* v = nullptr;
    CSaleOutDtlGrid* g = nullptr;
    CDLLookupCombo* pMate = nullptr;
    int nRow = -1;
    int nMate = -1;
};

TEST_P(SaleOutLineTest, ALineWhoseMaterialIsNotFoundIsRefusedNamedAndKeptForCorrecting)
{
    // The user types a code into the material cell and leaves it.
    auto typeMaterial = [&](const char* pszCode)
    {
        g->SetFocus();
        g->SetCurCell(nRow, nMate);
        RunUntilIdle();
        ::SetFocus(pMate->GetEditPart()->m_hWnd);
        ::SendMessage(pMate->GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
        TypeText(pszCode);
        RunUntilIdle();
        // Moving to another cell is what makes the grid take the typed text and look the material
        // up. A refusal brings the current cell back to the material column.
        g->SetCurCell(nRow, g->GetFieldIndex("Qty"));
        RunUntilIdle();
    };
    const Strings refused{"Line 1: material 'Table l' is not found!"};

    typeMaterial("Table l");
    // The same message is expected twice: here on leaving the cell, and again from Save, which
    // checks the line anew and stops before it writes the page or the line.
    EXPECT_EQ(TakeBoxes(), refused);
    EXPECT_EQ(g->GetCurCol(), nMate) << "the cell keeps the text for correcting";
    EXPECT_EQ(g->GetCellTextByName(nRow, "MateCode"), "Table l");
    EXPECT_EQ(v->Save(), 0);
    EXPECT_EQ(TakeBoxes(), refused);
    EXPECT_EQ(Count("InOutDtl"), 0);
    EXPECT_EQ(Count("InOut"), 0);
    EXPECT_EQ(g->GetCellTextByName(nRow, "MateCode"), "Table l");
    // The cell's stored text and the text in its editor are separate, and both must keep what was
    // typed, so the user corrects it and does not have to start over.
    EXPECT_STREQ(pMate->GetEditText(), "Table l");

    // Corrected to a material, the line and the page are saved.
    typeMaterial("M1");
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Column("SELECT MateCode FROM InOutDtl"), Strings{"M1"});
    EXPECT_EQ(Count("InOut"), 1);
}

TEST_P(SaleOutLineTest, ADeliveryWhoseOnlyLineWasDiscardedWithEscapeIsNotSaved)
{
    // The user starts a line, takes its material back with Escape and
    // leaves the blank line.
    g->SetFocus();
    g->SetCurCell(nRow, nMate);
    RunUntilIdle();
    ::SetFocus(pMate->GetEditPart()->m_hWnd);
    // Escape goes to the material cell's editor, before anything is typed. The line stays blank,
    // so leaving it raises no message and it does not count as a line for the save.
    PressKey(VK_ESCAPE);
    RunUntilIdle();
    g->SetCurCell(nRow, g->GetFieldIndex("Qty"));
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings());

    const Strings refused{"Page P1 has no lines."};
    EXPECT_EQ(v->Save(), 0);
    EXPECT_EQ(TakeBoxes(), refused);
    EXPECT_EQ(Count("InOut"), 0);
    EXPECT_EQ(Count("InOutDtl"), 0);

    // Given a line, the same page is saved with it.
    TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "2"}});
    EXPECT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Column("SELECT MateCode FROM InOutDtl WHERE InOutCode='P1'"), Strings{"M1"});

    // Its line deleted again, the saved page keeps its line in the account.
    g->DeleteRow(0);
    // The grid is marked as changed by hand after the deletion from code, so the Save below has a
    // change to deal with.
    g->SetModified(TRUE);
    RunUntilIdle();
    EXPECT_EQ(v->Save(), 0);
    EXPECT_EQ(TakeBoxes(), refused);
    // The refusal comes before the deletion reaches the account: the line stored by the successful
    // save above is still there.
    EXPECT_EQ(Count("InOutDtl"), 1);
}

TEST_P(SaleStockPagesTest, ASavedDeliveryRestrictsItsLookupAndIsCheckedFromItsList)
{
    SalePage("A", "1", 1, {{"M1", 10, 3}, {"M2", 4}});
    SalePage("B", "1", 1, {{"M3", 6}});
    Build().StockPage("D1", {.typeCode = "2", .custCode = "C1", .outStock = "A"})
        .StockLine("D1", "M1", "P01", 4);
    // The link to order A is written by a statement of its own, after the page exists. The editor
    // opened below has to take its restriction from this stored value, with no order being chosen.
    Exec("UPDATE InOut SET PageCode='A' WHERE Code='D1'");
    // Other kinds are never in the list.
    Build().StockPage("RI1", {.typeCode = "32", .custCode = "C1", .inStock = "B"});
    Build().StockPage("Q1", {.typeCode = "4096", .custCode = "C1", .outStock = "A"});

    auto* v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out", "D1");
    ASSERT_NE(v, nullptr);
    auto* g = dynamic_cast<CSaleOutDtlGrid*>(Lines(*v));
    ASSERT_NE(g, nullptr);
    // RowTexts gives material, quantity and row state. State 0 is a row as it is stored; rows not
    // yet saved show 2, as in the return-in tests below.
    EXPECT_EQ(RowTexts(*g), Strings{"M1/4/0"});
    ASSERT_NE(g->GetMateEditor(), nullptr);
    EXPECT_EQ(ListCodes(*g->GetMateEditor()), (Strings{"M1", "M2"}));
    // The editor is closed before the page is checked from the list, so no open copy of D1 is in
    // play.
    CloseAll();

    auto* pList = Open<CSaleOutView>(RUNTIME_CLASS(CSaleOutView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& lg = *pList->GetGrid();
    lg.Requery();
    EXPECT_EQ(lg.GetTitle(), "Sale Out List");
    // The return-in RI1 and the quick sale Q1 are in the same table and are kept out by their type
    // codes 32 and 4096, which leaves D1.
    ASSERT_EQ(lg.GetRowCount(), 1);
    EXPECT_EQ(lg.GetFieldCaption(lg.GetFieldIndex("OutStock")), "Out Stock");
    EXPECT_EQ(lg.GetCellTextByName(0, "OutStock"), "A");
    EXPECT_EQ(lg.GetCellTextByName(0, "CustName"), "Customer C1");
    EXPECT_EQ(lg.GetCellTextByName(0, "PageCode"), "A");
    RunListCommand(*pList, ID_LIST_CHECK);
    TakeBoxes();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='D1'"), 1);
    // The order line had 3 delivered and this delivery adds its 4, so the check makes it 7.
    // Undoing the check below has to take off the same 4 and come back to 3, not to 0.
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='A' AND MateCode='M1'"), 7);
    RunListCommand(*pList, ID_LIST_UNCHECK);
    TakeBoxes();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='D1'"), 0);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='A' AND MateCode='M1'"), 3);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A delivery drawing one material from two lots, typed key by key against
// its order: each line keeps the lot and quantity typed into it, and the
// check takes from each lot what its line says, no more in all than was
// typed.
TEST_P(SaleStockPagesTest, ADeliveryFromTwoLotsTakesFromEachLotWhatItsLineSays)
{
    // The opening stock is a page that is checked like a real one, and not rows put straight into
    // OnHand, so the stock it leaves has a page behind it. It gives 10 of M1 in lot L1 at 2 and 10
    // in lot L2 at 3.
    Build()
        .StockPage("OS", {.typeCode = "2048", .inStock = "A"})
        .StockLine("OS", "M1", "L1", 10, 2)
        .StockLine("OS", "M1", "L2", 10, 3);
    ASSERT_EQ(
        ::RunInTransaction(*Conn(), "CheckPage", [] { return CheckStockInit("InOut", "OS", 1); }),
        PageOutcome::Succeeded);
    // The fourth number of a line is its price: 10 ordered, 0 delivered, at 5.
    SalePage("S1", "1", 1, {{"M1", 10, 0, 5}});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    auto* v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "D1");
    Type(*v, kSaleOutStockCtrlId, "A");
    Choose(*v, kSaleSourceCtrlId, "S1");
    CDLDBGrid& g = *Lines(*v);
    TypeLineByKeys(g, {{"MateCode", "M1"}, {"Lot", "L1"}, {"Qty", "4"}});
    TypeLineByKeys(g, {{"MateCode", "M1"}, {"Lot", "L2"}, {"Qty", "3"}});
    EXPECT_EQ(TakeBoxes(), Strings());
    // The quantity is cast to a whole number so that both providers give the same text. Ordering
    // by ID lists the lines in the order they were typed.
    const CString strLines = "SELECT MateCode || '/' || Lot || '/' || CAST(Qty AS INTEGER) FROM "
                             "InOutDtl WHERE InOutCode='D1' ORDER BY ID";
    const Strings typed{"M1/L1/4", "M1/L2/3"};
    // The lines are already in the account before the page is saved. The Save that follows must
    // neither write them twice nor change them, which is why the same query is run again.
    EXPECT_EQ(Column(strLines), typed) << "each cell is written as it is left";
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Column(strLines), typed);
    CloseAll();

    auto* pList = Open<CSaleOutView>(RUNTIME_CLASS(CSaleOutView));
    ASSERT_NE(pList, nullptr);
    RunListCommand(*pList, ID_LIST_CHECK);
    TakeBoxes();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='D1'"), 1);
    // Lot by lot: L1 has 10 - 4 = 6 left and L2 has 10 - 3 = 7. Taking both lines from one lot
    // would give the same sum of 13, so the lots are compared singly.
    EXPECT_EQ(Column("SELECT Lot || '/' || CAST(Qty AS INTEGER) FROM OnHand WHERE MateCode='M1' "
                     "ORDER BY Lot"),
              (Strings{"L1/6", "L2/7"}));
    // The two lines count together against the one order line: 4 + 3 = 7 of the 10 ordered.
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='S1'"), 7);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A delivery line picked from its order comes up with the order line's
// price and the newest lot its material holds in the stock the goods leave
// (not a newer lot that holds nothing), keeps both as written, and its
// check takes the goods from that lot.
TEST_P(SaleStockPagesTest, ADeliveryLinePickedFromItsOrderIsProposedItsPriceAndALotTheStockHolds)
{
    Build()
        .StockPage("OS", {.typeCode = "2048", .inStock = "A"})
        .StockLine("OS", "M1", "L1", 10, 2)
        .StockLine("OS", "M1", "L2", 10, 3);
    ASSERT_EQ(
        ::RunInTransaction(*Conn(), "CheckPage", [] { return CheckStockInit("InOut", "OS", 1); }),
        PageOutcome::Succeeded);
    // L3 is entered as a lot with quantity 0 and gets no stock in A. The proposal has to go by
    // what the stock holds and not by the list of lots, or L3 would be taken.
    Build().Lot("M1", "L3", 0, 3);
    SalePage("S1", "1", 1, {{"M1", 6, 0, 5}});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    auto* v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "D1");
    // The stock is entered before the material is picked, because the lot proposed depends on
    // which stock the goods leave.
    Type(*v, kSaleOutStockCtrlId, "A");
    Choose(*v, kSaleSourceCtrlId, "S1");
    auto* g = dynamic_cast<CSaleOutDtlGrid*>(Lines(*v));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->GetMateEditor(), nullptr);
    if (g->GetRowCount() == 0 || g->GetRowState(g->GetRowCount() - 1) != GridRowBlank) g->AddRow();
    const int nRow = g->GetRowCount() - 1;
    PickInCell(*g, nRow, *g->GetMateEditor(), "M1");
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(g->GetCellTextByName(nRow, "Lot"), "L2");
    // The price is the order line's 5, not the 3 at which lot L2 was taken in.
    EXPECT_EQ(g->GetCellTextByName(nRow, "Price"), "5.00");
    const CString strLines = "SELECT MateCode || '/' || Lot || '/' || CAST(Qty AS INTEGER) || '/' "
                             "|| CAST(Price AS INTEGER) FROM InOutDtl WHERE InOutCode='D1'";
    // The picked line is read from the account before the page is saved: lot L2, the open quantity
    // 6 - 0 = 6, and price 5. The save below must leave these values alone.
    EXPECT_EQ(Column(strLines), Strings{"M1/L2/6/5"});
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    CloseAll();

    auto* pList = Open<CSaleOutView>(RUNTIME_CLASS(CSaleOutView));
    ASSERT_NE(pList, nullptr);
    RunListCommand(*pList, ID_LIST_CHECK);
    TakeBoxes();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='D1'"), 1);
    // The 6 come out of L2, which keeps 10 - 6 = 4, and L1 is not touched.
    EXPECT_EQ(Column("SELECT Lot || '/' || CAST(Qty AS INTEGER) FROM OnHand WHERE MateCode='M1' "
                     "ORDER BY Lot"),
              (Strings{"L1/10", "L2/4"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// ------------------------------------------------------ the return-in

class SaleRetInTest : public SaleStockPagesTest
{
protected:
    void SetUp() override
    {
        SaleStockPagesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A checked return with three lines, none of them received yet. It is the source the tests
        // below copy from; they know it by the code R1.
        SalePage("R1", "2", 1, {{"M1", 3}, {"M2", 2}, {"M3", 1}});
    }
    // Opens a new return-in and fills in code RI1 and stock B, but does not save it. It gives null
    // if the editor did not open, which callers have to check. It can be called again in a test
    // once the earlier page was dropped unsaved.
    CSaleRetInDlg* NewReturnIn()
    {
        auto* v = Open<CSaleRetInDlg>(RUNTIME_CLASS(CSaleRetInDlg), "Sale Return In");
        if (!v) return nullptr;
        Type(*v, 248, "RI1");
        Type(*v, kSaleRetInStockCtrlId, "B");
        return v;
    }
};

TEST_P(SaleRetInTest, APickCopiesTheReturnsLinesAsNewRowsThatTheSaveWrites)
{
    CSaleRetInDlg* v = NewReturnIn();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetModuleId(), 31);
    CDLDBGrid* g = Lines(*v);
    ASSERT_NE(dynamic_cast<CSaleRetInDtlGrid*>(g), nullptr);
    Choose(*v, kSaleSourceCtrlId, "R1");
    RunUntilIdle();
    // The copied quantities are 3, 2 and 1, and the 2 at the end is the state of a row added but
    // not saved.
    EXPECT_EQ(RowTexts(*g), (Strings{"M1/3/2", "M2/2/2", "M3/1/2"}));
    // Copied rows stay in the grid until the page is saved, unlike the cells typed into a
    // delivery, which reach the account as they are left.
    EXPECT_EQ(Count("InOutDtl"), 0);
    EXPECT_EQ(TakeBoxes(), Strings());
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Column("SELECT MateCode || '/' || CAST(Qty AS INTEGER) FROM InOutDtl WHERE "
                     "InOutCode='RI1' ORDER BY MateCode"),
              (Strings{"M1/3", "M2/2", "M3/1"}));
    EXPECT_EQ(Text("SELECT TypeCode || '/' || PageCode || '/' || InStock FROM InOut"), "32/R1/B");

    // A second pick appends the three lines again after the stored ones.
    Choose(*v, kSaleSourceCtrlId, "R1");
    // The first three rows are in state 0, as the save left them, and the second copy stands
    // behind them in state 2. The pick neither replaces the stored rows nor merges with them.
    EXPECT_EQ(RowTexts(*g),
              (Strings{"M1/3/0", "M2/2/0", "M3/1/0", "M1/3/2", "M2/2/2", "M3/1/2"}));
    // The same material, lot and procedure twice is refused by the key, and
    // nothing is written; with lots of their own the three are stored.
    EXPECT_NE(v->Save(), 1);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    // The count is still that of the first save, so a refusal on one copied line must not leave
    // another one written.
    EXPECT_EQ(Count("InOutDtl"), 3);
    const int nLot = g->GetFieldIndex("Lot");
    // Just the rows still in the added state get lot L2. The stored rows keep their lot, so M1 now
    // stands once under its old lot and once under L2, and the key no longer clashes.
    for (int n = 0; n < g->GetRowCount(); ++n)
        if (g->GetRowState(n) == GridRowAdded) g->SetCellText(n, nLot, "L2");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Count("InOutDtl"), 6);
    EXPECT_EQ(Column("SELECT MateCode FROM InOutDtl WHERE Lot='L2' ORDER BY MateCode"),
              (Strings{"M1", "M2", "M3"}));
}

TEST_P(SaleRetInTest, CopiedRowsAreDroppedUnsavedAndLoadingOrTheOptionOffCopiesNothing)
{
    CSaleRetInDlg* v = NewReturnIn();
    ASSERT_NE(v, nullptr);
    Choose(*v, kSaleSourceCtrlId, "R1");
    EXPECT_EQ(RowTexts(*Lines(*v)).size(), 3u);
    // The unsaved page is declined at the close, and its three copied rows must go with it without
    // reaching the account.
    m_boxes.PushAnswer(IDNO);
    CloseAll();
    TakeBoxes();
    EXPECT_EQ(Count("InOutDtl"), 0);

    // A stored return-in that names R1 but has one line of its own. Opening it sets the same
    // lookup a pick would set, and must not bring in the three lines of R1.
    Build().StockPage("RI2", {.typeCode = "32", .inStock = "B"}).StockLine("RI2", "M1", "P01", 1);
    Exec("UPDATE InOut SET PageCode='R1' WHERE Code='RI2'");
    v = Open<CSaleRetInDlg>(RUNTIME_CLASS(CSaleRetInDlg), "Sale Return In", "RI2");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(RowTexts(*Lines(*v)), Strings{"M1/1/0"});
    CloseAll();

    // The option is changed with no return-in open, and the next page has to follow it: the pick
    // still sets the return but copies no lines.
    Exec("UPDATE UserInfo SET SaleRetIn_To_SaleRet=0");
    v = NewReturnIn();
    ASSERT_NE(v, nullptr);
    Choose(*v, kSaleSourceCtrlId, "R1");
    EXPECT_EQ(RowTexts(*Lines(*v)), Strings());
    EXPECT_EQ(TakeBoxes(), Strings());

    // The option is read, the page's lines reloaded (and the page's total
    // written from them), then the return's lines read: that read fails and
    // adds nothing.
    Exec("UPDATE UserInfo SET SaleRetIn_To_SaleRet=1");
    auto* pReturn = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kSaleSourceCtrlId));
    ASSERT_NE(pReturn, nullptr);
    pReturn->SetCode("R1");
    // The code is set before the counter is armed and the parent is told after, so the five
    // statements counted are those the pick's handler runs. The counter is back at 0 before the
    // checks.
    Connection::FailStatementAfter(5);
    pReturn->NotifyParentChanged();
    Connection::FailStatementAfter(0);
    EXPECT_EQ(RowTexts(*Lines(*v)), Strings());
    // The failed read has to be reported once, and the grid stays empty rather than holding part
    // of the return.
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_P(SaleRetInTest, APickedMaterialsUnitShowsWithTheOptionOffAlsoInAMovedColumn)
{
    Exec("UPDATE UserInfo SET SaleRetIn_To_SaleRet=0");
    CSaleRetInDlg* v = NewReturnIn();
    ASSERT_NE(v, nullptr);
    auto* g = dynamic_cast<CSaleRetInDtlGrid*>(Lines(*v));
    ASSERT_NE(g, nullptr);
    auto* pMate = dynamic_cast<CMateCombo*>(g->GetMateEditor());
    ASSERT_NE(pMate, nullptr);
    // The user stores the grid's columns as a design and moves Unit left:
    // the picked unit still lands in Unit.
    ASSERT_TRUE(g->GetLayoutStore().SaveGrid(g->GetParentTitle(), g->GetTitle(), *g));
    // The stored design names the lookup class for the material column, so the column still has a
    // material editor once the grid is built from the design.
    Exec("UPDATE _vqys_DataSheetList_Fields SET ExtPopupWnd='CMateCombo' WHERE "
         "FieldName='MateCode'");
    const int nUnitBefore = g->GetFieldIndex("Unit");
    // Row -1 with the column of Unit makes Unit the current column without choosing a line, which
    // is what the move command goes by.
    g->SetCurCell(-1, nUnitBefore);
    g->SendMessage(WM_COMMAND, ID_GRID_MOVE_FIELD_LEFT, 0);
    RunUntilIdle();
    ASSERT_EQ(g->GetFieldIndex("Unit"), nUnitBefore - 1) << Names(*g);
    // The editor is asked for again because the grid's columns have changed since; the pointer
    // taken before the move is not used further.
    pMate = dynamic_cast<CMateCombo*>(g->GetFieldInfo(g->GetFieldIndex("MateCode")).pEditWnd);
    ASSERT_NE(pMate, nullptr);
    g->AddRow();
    const int nRow = g->GetRowCount() - 1;
    PickInCell(*g, nRow, *pMate, "M2");
    EXPECT_EQ(g->GetCellTextByName(nRow, "Unit"), "kg");
    // The column that now stands where Unit was stays empty, which shows that the pick finds its
    // target by field name and not by a remembered position.
    EXPECT_EQ(g->GetCellText(nRow, nUnitBefore), "");

}

TEST_P(SaleRetInTest, TheListShowsReturnsIntoStockAndChecksThem)
{
    Build().StockPage("RI1", {.typeCode = "32", .custCode = "C1", .inStock = "B"})
        .StockLine("RI1", "M1", "P01", 2);
    Exec("UPDATE InOut SET PageCode='R1' WHERE Code='RI1'");
    // A delivery in the same table, to show that the list goes by type: one row is expected below,
    // the return-in.
    Build().StockPage("D1", {.typeCode = "2", .custCode = "C1", .outStock = "A"});
    auto* pList = Open<CSaleRetIn>(RUNTIME_CLASS(CSaleRetIn));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& lg = *pList->GetGrid();
    lg.Requery();
    EXPECT_EQ(lg.GetTitle(), "Sale Return In List");
    ASSERT_EQ(lg.GetRowCount(), 1);
    EXPECT_EQ(lg.GetFieldName(1), "PageCode");
    EXPECT_EQ(lg.GetCellTextByName(0, "PageCode"), "R1");
    EXPECT_EQ(lg.GetCellTextByName(0, "DesStockName"), "Returns");
    RunListCommand(*pList, ID_LIST_CHECK);
    TakeBoxes();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='RI1'"), 1);
    // Checking brings the line's 2 into stock B, which held no M1 before.
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='M1' AND StockCode='B'"), 2);
    RunListCommand(*pList, ID_LIST_UNCHECK);
    TakeBoxes();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='RI1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleRetInTest, PictureOfTheReturnInWithCopiedLines)
{
    if (IsPostgres()) GTEST_SKIP() << "the editor draws the same on either provider";
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CSaleRetInDlg* v = NewReturnIn();
        ASSERT_NE(v, nullptr);
        Choose(*v, kSaleSourceCtrlId, "R1");
        Picture(nCodePage == 936 ? "sale-return-in-copied-chs.png"
                                 : "sale-return-in-copied-eng.png");
        // The page is dropped unsaved, so the second language can enter the same code RI1.
        m_boxes.PushAnswer(IDNO);
        CloseAll();
        TakeBoxes();
    }
    GetLangTable().SetLanguage(437, FALSE);
}

// ---------------------------------------------------- the quick sale

TEST_P(SaleStockPagesTest, AQuickSaleWithTheDefaultHeaderKeepsItsLinesAndTheirTotal)
{
    // The default header is tried first, with Form_44 emptied. The second round puts the layout
    // rows back from the schema, so it does not depend on what the account held at the start.
    for (bool bStoredLayout : {false, true})
    {
        SCOPED_TRACE(bStoredLayout ? "stored layout" : "default header");
        Exec("DELETE FROM InOutDtl");
        Exec("DELETE FROM InOut");
        if (!bStoredLayout) Exec("DELETE FROM Form_44");
        else
            for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
                if (row.strTable == "Form_44") Exec(row.strInsert);
        auto* v = Open<CSaleQuickDlg>(RUNTIME_CLASS(CSaleQuickDlg), "Sale Quick");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetModuleId(), 42);
        // The default header has no total field, so for that round the total checked in the
        // account below cannot have come from a control on the form.
        EXPECT_EQ(v->FindDbObjectByID(kInOutTotalCtrlId) != nullptr, bStoredLayout);
        EXPECT_NE(dynamic_cast<CCustCombo*>(v->GetDlgItem(kSaleQuickCustCtrlId)), nullptr);
        if (!bStoredLayout)
        {
            EXPECT_EQ(v->FindDbObjectByID(257)->Caption, "Cust");
            // The control with id 257 is the order in a delivery's built-in header but the
            // customer here, and no field of the header may be bound to PageCode.
            for (int n = 0; n < v->GetDbObjectCount(); ++n)
                EXPECT_NE(v->GetDbObject(n)->FieldName, "PageCode");
        }
        Type(*v, 248, "Q1");
        Type(*v, kSaleOutStockCtrlId, "A");
        CDLDBGrid* g = Lines(*v);
        ASSERT_NE(dynamic_cast<CSaleQuickDtlGrid*>(g), nullptr);
        TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "2"}, {"Price", "3"}, {"DtlNotes", "n"}});
        // The customer picked after the line: the line stays, nothing else
        // of the header changes.
        Choose(*v, kSaleQuickCustCtrlId, "C1");
        // Quantity 2 and row state 2, added but not saved: choosing the customer must not reload
        // the grid and lose the line.
        EXPECT_EQ(RowTexts(*g), Strings{"M1/2/2"});
        CString strNotes;
        v->GetDlgItem(256)->GetWindowText(strNotes);
        EXPECT_EQ(strNotes, "");
        ASSERT_EQ(v->Save(), 1);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(Text("SELECT TypeCode || '/' || CustCode || '/' || OutStock FROM InOut"),
                  "4096/C1/A");
        EXPECT_EQ(Text("SELECT DtlNotes FROM InOutDtl"), "n");
        // With or without a total on the form, the page keeps its lines' total.
        EXPECT_EQ(Number("SELECT COALESCE(Total, 0) FROM InOut"), 6);
        CloseAll();
    }
    Exec("UPDATE InOut SET InOutDate='2004-01-15'");
    auto* pList = Open<CSaleQuickView>(RUNTIME_CLASS(CSaleQuickView));
    ASSERT_NE(pList, nullptr);
    // The delivery is stored after the list was opened, so the list has to be read again before
    // its single row says that deliveries are kept out.
    Build().StockPage("D1", {.typeCode = "2", .custCode = "C1", .outStock = "A"});
    CDLDBGrid& lg = *pList->GetGrid();
    lg.Requery();
    EXPECT_EQ(lg.GetTitle(), "Sale Quick List");
    ASSERT_EQ(lg.GetRowCount(), 1);
    EXPECT_EQ(lg.GetFieldCaption(lg.GetFieldIndex("Total")), "Total Amount");
    EXPECT_EQ(atof(lg.GetCellTextByName(0, "Total")), 6);
    EXPECT_EQ(lg.GetCellTextByName(0, "CustName"), "Customer C1");
    RunListCommand(*pList, ID_LIST_CHECK);
    EXPECT_EQ(TakeBoxes().size(), 2u) << "the question and the success";
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='Q1'"), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleStockPagesTest, PictureOfTheDeliveryWithItsOrderLinesDroppedDown)
{
    if (IsPostgres()) GTEST_SKIP() << "the editor draws the same on either provider";
    SalePage("A", "1", 1, {{"M1", 10, 3}, {"M2", 4}});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        auto* v = Open<CSaleOutDlg>(RUNTIME_CLASS(CSaleOutDlg), "Sale Out");
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "D1");
        Choose(*v, kSaleSourceCtrlId, "A");
        auto* g = dynamic_cast<CSaleOutDtlGrid*>(Lines(*v));
        ASSERT_NE(g, nullptr);
        // The order is chosen before the line is begun, so the list dropped down for the picture
        // holds the lines of order A.
        g->AddRow();
        g->SetFocus();
        g->SetCurCell(g->GetRowCount() - 1, g->GetFieldIndex("MateCode"));
        RunUntilIdle();
        g->GetMateEditor()->ShowDropDown();
        RunUntilIdle();
        Picture(nCodePage == 936 ? "sale-out-lookup-chs.png" : "sale-out-lookup-eng.png");
        // The drop-down is a window of its own.
        ASSERT_NE(g->GetMateEditor()->GetDropDown(), nullptr);
        SavePicture(*g->GetMateEditor()->GetDropDown(), "FAB_SALES_PNG_DIR", "sales",
                    nCodePage == 936 ? "sale-out-order-lines-chs.png"
                                     : "sale-out-order-lines-eng.png");
        // The drop-down is closed before the page, so it is not left open over an editor that is
        // going away. The page is then declined, and D1 can be entered again in the second
        // language.
        g->GetMateEditor()->HideDropDown();
        m_boxes.PushAnswer(IDNO);
        CloseAll();
        TakeBoxes();
    }
    GetLangTable().SetLanguage(437, FALSE);
}

// A new quick sale Q1 from stock A to customer C1, typed by keys and clicks
// as the program's loop delivers them.
class SaleQuickKeysTest : public SaleStockPagesTest
{
protected:
    void SetUp() override
    {
        SaleStockPagesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 20 of each on hand at 1.
        Exec("UPDATE Mate SET Total=20 WHERE Code IN ('M1', 'M2')");
        // The quantity 20 stands in three places, the material's total, its lot and its stock.
        // They have to agree, since the tests end by reconciling the account.
        Build()
            .Lot("M1", "P01", 20, 1)
            .Lot("M2", "P01", 20, 1)
            .OnHand("A", "M1", "P01", 20)
            .OnHand("A", "M2", "P01", 20)
            .WorkProcedure("W1");
        v = Open<CSaleQuickDlg>(RUNTIME_CLASS(CSaleQuickDlg), "Sale Quick");
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "Q1");
        Type(*v, kSaleOutStockCtrlId, "A");
        Choose(*v, kSaleQuickCustCtrlId, "C1");
        g = Lines(*v);
        ASSERT_NE(g, nullptr);
        // A row is added just when the grid comes up empty, so the tests can rely on row 0 being
        // there.
        if (g->GetRowCount() == 0) g->AddRow();
    }
    // Handling one message can post another, such as the change of focus after a Tab, so messages
    // and idle work are run in three rounds and not once.
    static void Deliver()
    {
        for (int n = 0; n < 3; ++n)
        {
            PumpWaitingMessages();
            RunUntilIdle();
        }
    }
    // A click on the cell of line nRow under the column.
    void Click(int nRow, const char* pszField)
    {
        // The clock moves on before the click, so two clicks in a row are not taken for a double
        // click.
        m_host.Clock().Advance(1000);
        ClickClient(g->m_hWnd, g->GetCellRect(nRow, g->GetFieldIndex(pszField)).CenterPoint());
        Deliver();
    }
    // Keys: text typed, then Tab.
    static void TypeTab(const char* pszText)
    {
        TypeText(pszText);
        Deliver();
        // Tab leaves the cell, and leaving it is what makes the grid take, check and write the
        // text.
        PressKey(VK_TAB);
        Deliver();
    }
    // The editor's Check, answered Yes.
    void Check()
    {
        // The question is asked while the command is being handled, and SendMessage does not
        // return until that is over, so the answer has to be queued beforehand.
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
    }
    // Reads the lines from the account and not from the grid, as material/lot/procedure/quantity
    // in the order they were written, so a test can tell a written line from one that waits in the
    // grid.
    Strings StoredLines()
    {
        return Column("SELECT MateCode || '/' || Lot || '/' || WP || '/' || CAST(Qty AS INT) FROM "
                      "InOutDtl ORDER BY ID");
    }

    CSaleQuickDlg* v = nullptr;
    CDLDBGrid* g = nullptr;
};

// Three everyday ways to a line without a material: the quantity typed
// first, the code typed one Tab too far (into the lot), a stored line's
// code emptied to retype it. A new line waits, unwritten, for its
// material; one still without it stops the save (and so the check) naming
// the line; an emptied code is refused in its cell. No line without a
// material reaches the account.
TEST_P(SaleQuickKeysTest, ALineIsWrittenOnlyWithItsMaterial)
{
    const Strings noMaterial2{"Line 2 has no material code. Type the code in the material code "
                              "column."};
    // The quantity first: it waits in the line, and the material's cell
    // takes the click.
    Click(0, "Qty");
    TypeTab("5");
    EXPECT_EQ(TakeBoxes(), Strings());
    // The 5 is in the grid alone: without its material the line is not written, and no message is
    // raised while the user may still fill it in.
    EXPECT_EQ(StoredLines(), Strings());
    EXPECT_EQ(g->GetCellTextByName(0, "Qty"), "5");
    Click(0, "MateCode");
    EXPECT_EQ(g->GetCurCol(), g->GetFieldIndex("MateCode"));
    TypeTab("M1");
    EXPECT_EQ(TakeBoxes(), Strings());
    // The material completes the line, which is written at once with the 5 typed earlier. Lot P01
    // and procedure AllWP were not typed; they came with the material.
    EXPECT_EQ(StoredLines(), Strings{"M1/P01/AllWP/5"});

    // One Tab too many: the code lands in the lot, the quantity follows.
    if (g->GetRowCount() < 2) g->AddRow();
    Click(1, "MateCode");
    PressKey(VK_TAB);
    Deliver();
    ASSERT_EQ(g->GetCurCol(), g->GetFieldIndex("Lot"));
    TypeTab("M2");
    Click(1, "Qty");
    TypeTab("3");
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(StoredLines(), Strings{"M1/P01/AllWP/5"});
    EXPECT_EQ(v->Save(), 0);
    EXPECT_EQ(TakeBoxes(), noMaterial2);
    EXPECT_EQ(StoredLines(), Strings{"M1/P01/AllWP/5"});
    // The refused save must not have posted any stock movement either.
    EXPECT_EQ(Count("StockInOutTrans"), 0);

    // A stored line's code emptied is refused in its cell, which keeps the
    // focus for the code typed next.
    Click(0, "MateCode");
    PressKey(VK_BACK);
    Deliver();
    PressKey(VK_TAB);
    Deliver();
    EXPECT_EQ(TakeBoxes(), Strings{"Line 1 has no material code. Type the code in the material "
                                   "code column."});
    EXPECT_EQ(g->GetCurCol(), g->GetFieldIndex("MateCode"));
    // The emptied code was refused before it was written, so the account still has M1 in the line.
    EXPECT_EQ(StoredLines(), Strings{"M1/P01/AllWP/5"});
    TypeTab("M1");
    EXPECT_EQ(TakeBoxes(), Strings());

    // The second line mended: its lot emptied, its material typed.
    Click(1, "Lot");
    PressKey(VK_BACK);
    Deliver();
    PressKey(VK_TAB);
    Deliver();
    Click(1, "MateCode");
    TypeTab("M2");
    EXPECT_EQ(TakeBoxes(), Strings());
    // With the wrong lot emptied first, the material can bring its own lot P01, and the line is
    // written with the 3 typed before.
    EXPECT_EQ(StoredLines(), (Strings{"M1/P01/AllWP/5", "M2/P01/AllWP/3"}));
    ASSERT_EQ(v->Save(), 1);
    Check();
    EXPECT_EQ(TakeBoxes().size(), 1u) << "the question alone";
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='Q1'"), 1);
    // Stock A held 20 of each material, 40 together, and the two lines take 5 and 3, which leaves
    // 32.
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM OnHand WHERE StockCode='A'"), 32);
    CloseAll();
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A line's Finished Procedure takes the code of a work procedure (or
// all procedures) and nothing else: a quantity typed one Tab early is
// refused in the cell, naming the line, and the line keeps what it had. A
// Line Notes too long for its column is named with its limit.
TEST_P(SaleQuickKeysTest, ALinesCellsTakeOnlyWhatTheirColumnHolds)
{
    Click(0, "MateCode");
    TypeTab("M1");
    // The line is written as soon as it has its material, so the table below starts from a stored
    // line with quantity 0 and procedure AllWP.
    ASSERT_EQ(StoredLines(), Strings{"M1/P01/AllWP/0"});
    const struct
    {
        const char* pszTyped;
        const char* pszBox; // null: taken
        const char* pszStored;
    } cases[] = {{"100", "Line 1: work procedure '100' is not found!", "M1/P01/AllWP/0"},
                 {"2.5", "Line 1: work procedure '2.5' is not found!", "M1/P01/AllWP/0"},
                 {"W1", nullptr, "M1/P01/W1/0"},
                 {"AllWP", nullptr, "M1/P01/AllWP/0"}};
    // The order of the rows matters: the two refusals have to leave AllWP standing, then W1,
    // entered in SetUp, replaces it, and the last row puts AllWP back.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszTyped);
        Click(0, "WP");
        ASSERT_EQ(g->GetCurCol(), g->GetFieldIndex("WP"));
        PressKey(VK_BACK);
        TypeTab(c.pszTyped);
        EXPECT_EQ(TakeBoxes(), c.pszBox ? Strings{c.pszBox} : Strings());
        EXPECT_EQ(StoredLines(), Strings{c.pszStored});
        if (!c.pszBox) continue;
        EXPECT_EQ(g->GetCurCol(), g->GetFieldIndex("WP")) << "the cell keeps the focus";
        // Escape gives up the refused text. Without it the cell would hold on to the focus, and
        // the next round's click would start from a refusal.
        PressKey(VK_ESCAPE);
        Deliver();
    }

    // 300 characters of line notes: the column holds 255.
    // The notes lie past the grid's right edge: Tab takes the user there.
    Click(0, "Qty");
    // The loop stops after as many Tabs as the grid has fields, so it ends even if the notes are
    // not reached; the ASSERT below then fails.
    for (int n = 0; n < g->GetFieldCount() && g->GetCurCol() != g->GetFieldIndex("DtlNotes"); ++n)
    {
        PressKey(VK_TAB);
        Deliver();
    }
    ASSERT_EQ(g->GetCurCol(), g->GetFieldIndex("DtlNotes"));
    TypeTab(std::string(300, 'n').c_str());
    EXPECT_EQ(TakeBoxes(), Strings{"Line 1, Line Notes: the text is 300 bytes long, but the column "
                                   "holds at most 255 bytes!"});
    // The text is refused as a whole and not cut to 255. COALESCE makes an unset column read as an
    // empty text.
    EXPECT_EQ(Text("SELECT COALESCE(DtlNotes, '') FROM InOutDtl"), "");
    // Closed as the menu closes it: the unsaved page is declined, and its
    // line goes with it.
    m_boxes.PushAnswer(IDNO);
    // Declining to save still counts as permission to go on, so the result is true.
    EXPECT_TRUE(m_pFrame->SaveModifiedViews());
    CloseAll();
    EXPECT_EQ(TakeBoxes(), Strings{"The data is not saved. Save it before going on?"});
    // The line was written to the account while it was typed, although the page was never saved.
    // Declining the save has to take it out again.
    EXPECT_EQ(StoredLines(), Strings());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

} // namespace

// Each fixture with TEST_P bodies needs a line of its own here, derived ones too: instantiating
// SaleStockPagesTest does not run the tests of the fixtures built on it.
FAB_BUSINESS_PROVIDERS(SaleLookupTest);
FAB_BUSINESS_PROVIDERS(SaleStockPagesTest);
FAB_BUSINESS_PROVIDERS(SaleOutLineTest);
FAB_BUSINESS_PROVIDERS(SaleRetInTest);
FAB_BUSINESS_PROVIDERS(SaleQuickKeysTest);
