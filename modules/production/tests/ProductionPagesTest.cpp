// The take-material, return-material and produce-return pages in their
// lists and editors, and the produce-in list: New with the stored layout
// and with the default header, lines saved, Check and Uncheck from the list
// and from an editor without a list, the produce-order rule of the
// material pages, each list showing only its kind, and the price columns
// of the line grids.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "grid/DLLookupCombo.h"
#include "grid/tests/PumpMessages.h"
#include "modules/production/ProductionLineGrids.h"
#include "modules/production/ProductionPageDlgs.h"
#include "modules/production/ProductionPageViews.h"
#include "platform/host/headless/TestInput.h"
#include "posting/CheckDispatch.h"
#include "posting/TakeMateCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{

using Strings = std::vector<std::string>;

// One row of the table that drives the tests. A test walks kKinds or a list of its own and reads
// class, titles, layout and type number from the row, so a new kind of page is added by adding a
// row. Several tests tell the kinds apart by address (k == &kReturn), so a row must be passed by
// pointer or reference; a copy would take the wrong branch.
struct Kind
{
    const CRuntimeClass* pList;
    // NewFromList accepts the opened view only if it is of this class, and the list's grid must
    // name the same class as its editor.
    const CRuntimeClass* pEditor;
    const char* pszGrid; // of the default header
    const char* pszTitle;
    // Serves twice: as the name given to StoreLayouts and as the table a test empties to make the
    // page fall back to its default header.
    const char* pszLayout;
    // Saved in InOut.TypeCode. MaterialPagesTest::Page also derives the direction of the stock
    // move from it.
    int nTypeCode;
    // Pairs of control ID and caption. The first pair matters beyond its content: its combo is the
    // one whose position in the header is checked.
    std::vector<std::pair<int, const char*>> head; // the default header's combos
    const char* pszListTitle;
    // Untranslated and in grid order. The list test runs each through TranslateText before it
    // compares, so the expectation follows the language in use.
    Strings captions; // the list's columns
};

const Kind kTake{RUNTIME_CLASS(CTakeMate),
                 RUNTIME_CLASS(CTakeMateDlg),
                 "CMateInOutDtlGrid",
                 "Take Material",
                 "Form_25",
                 128,
                 {{253, "Out Stock"}, {254, "Workroom"}, {257, "Produce Order"}},
                 "Take Material List",
                 {"CurState", "Relate Produce Order", "PageCode", "Date", "Out Stock",
                  "ProduceDepart", "Notes"}};
// The captions swap against a take, the columns do not: 253 is still saved as OutStock and 254 as
// InStock. Here 253 is the workroom that gives the material back and 254 the stock that receives
// it, and 254 comes first in the header.
const Kind kReturn{
    RUNTIME_CLASS(CReturnMate),
    RUNTIME_CLASS(CReturnMateDlg),
    "CRetMateDtlGrid",
    "Return Material",
    "Form_26",
    256,
    {{254, "In Stock"}, {253, "Workroom"}, {257, "Produce Order"}},
    "Return Material List",
    {"CurState", "Relate Produce Order", "PageCode", "Date", "ProduceDepart", "In Stock", "Notes"}};
// The order combo leads this header, so the position check in the layout test lands on 257 here
// and not on a stock.
const Kind kProduceRet{RUNTIME_CLASS(CProduceRetView),
                       RUNTIME_CLASS(CProduceRetDlg),
                       "CInOutDtlGrid",
                       "ProduceRet",
                       "Form_51",
                       512,
                       {{257, "Produce Order"}, {253, "Out Stock"}, {254, "In Stock"}},
                       "Produce Ret List",
                       {"CurState", "Relate Produce Order", "PageCode", "Date", "OutStock",
                        "ProduceDepart", "Notes", "CreateDate"}};
const Kind kProduceIn{
    RUNTIME_CLASS(CProduceInView),
    RUNTIME_CLASS(CProduceInDlg),
    "CProduceInDtlGrid",
    "Produce In",
    "Form_24",
    16,
    {{253, "Out Stock"}, {257, "Produce Order"}, {254, "In Stock"}},
    "Produce In List",
    {"CurState", "PageCode", "Date", "ProduceDepart", "In Stock", "Relate Produce Order", "Notes"}};
const Kind kAddMate{
    RUNTIME_CLASS(CAddMate),
    RUNTIME_CLASS(CAddMateDlg),
    "CMateInOutDtlGrid",
    "Add Material",
    "Form_27",
    1024,
    {{253, "Out Stock"}, {254, "Workroom"}, {257, "Produce Order"}},
    "Add Material List",
    {"CurState", "PageCode", "Date", "Out Stock", "Workroom", "Relate Produce Order", "Notes"}};
// Pointers to the constants above, so that a loop variable can be compared with &kReturn and the
// like.
const Kind* const kKinds[] = {&kTake, &kReturn, &kProduceRet, &kProduceIn, &kAddMate};

class ProductionPagesTest : public ProductionTest
{
protected:
    // Goes the way a user does: open the list, press New on its grid, let the queued messages run,
    // then take whatever view has become active. Gives null when the list did not open or when the
    // active view is not the kind's editor, so a caller must test the result before it types.
    CBasicInOutDlg* NewFromList(const Kind& k)
    {
        auto* pList = Open<CBasicInOutView>(k.pList);
        if (!pList) return nullptr;
        pList->GetGrid()->OnNewRecord();
        RunUntilIdle();
        auto* v = dynamic_cast<CBasicInOutDlg*>(m_pFrame->GetActiveView());
        return v && v->IsKindOf(k.pEditor) ? v : nullptr;
    }
    // Null when the page has no such control or it is not a grid. Some callers dereference the
    // result at once and so count on the page having its line grid.
    static CDLDBGrid* Lines(CDataInputView& v)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(kInOutDetailGridId));
    }
    // In field order, so comparing the result with a list of captions also catches a column that
    // has moved.
    static Strings Captions(CDLDBGrid& g)
    {
        Strings out;
        for (int i = 0; i < g.GetFieldCount(); ++i)
            out.push_back(g.GetFieldCaption(i).str());
        return out;
    }
    // A new page K1 of the kind from its list, out of stock A and into W
    // (the stocks as the kind names them); null when it did not open.
    CBasicInOutDlg* NewPageK1(const Kind& k)
    {
        // The code K1 is reused for each kind in a loop, so the page of the pass before has to be
        // gone first.
        ClearPages();
        CBasicInOutDlg* v = NewFromList(k);
        if (!v) return nullptr;
        Type(*v, 248, "K1");
        TypeIntoField(*v, 253, "A");
        Type(*v, 254, "W");
        return v;
    }
    // Removes lines, pages and stock transactions but leaves OnHand and the counters in
    // ProduceMate as they are. A test that checked a page must uncheck it before calling this, or
    // the moved quantities stay behind for the next case.
    void ClearPages()
    {
        Exec("DELETE FROM InOutDtl");
        Exec("DELETE FROM InOut");
        Exec("DELETE FROM StockInOutTrans");
    }
};

TEST_P(ProductionPagesTest, NewOpensTheStoredLayoutAndWithoutItTheDefaultHeader)
{
    // All layouts are stored once, before the loop. Each pass then uses its own layout first and
    // empties only that table, so the kinds still to come keep theirs.
    StoreLayouts({"Form_25", "Form_26", "Form_51", "Form_24", "Form_27"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const Kind* k : kKinds)
    {
        SCOPED_TRACE(k->pszTitle);
        CBasicInOutDlg* v = NewFromList(*k);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(v->m_strFormTitle, k->pszTitle);
        EXPECT_EQ(v->GetTypeCodeValue(), std::to_string(k->nTypeCode).c_str());
        // Nine is what the default header has: six common controls and three combos. A stored
        // layout may hold more, so this is a lower bound, while the default header below is
        // counted exactly.
        EXPECT_GE(v->GetDbObjectCount(), 9);
        ASSERT_NE(v->FindDbObjectByID(257), nullptr);
        // The order lookup offers what the page's check accepts: the pages
        // that give back to an order or receive from it offer stopped
        // orders too, the material return outsourcing orders as well.
        const CString strOrderLookup = k == &kReturn       ? "CReturnMateOrderCombo"
                                       : k == &kProduceRet ? "CProduceOrderOrStoppedCombo"
                                       : k == &kProduceIn  ? "CProduceOrderOrStoppedCombo"
                                                           : "CProduceOrderCombo";
        EXPECT_EQ(v->FindDbObjectByID(257)->GetClassName(), strOrderLookup);
        EXPECT_EQ(v->FindDbObjectByID(257)->FieldName, "PageCode");
        CloseAll();

        // Only the rows go, the table stays. With no stored rows the next New has to build the
        // default header.
        Exec(CString("DELETE FROM ") + k->pszLayout);
        v = NewFromList(*k);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TakeBoxes(), Strings());
        // The controls that the default headers have in common; the kind's own combos are added
        // from its row.
        std::vector<int> ids = {248, 252, 255, 256, 249, 201};
        for (const auto& [nID, pszCaption] : k->head)
            ids.push_back(nID);
        // Six common IDs and three combos make 9. The exact count, together with finding each ID
        // below, shows that the header has these controls and no others. It is an ASSERT because
        // the lines below use the found objects without a null test.
        ASSERT_EQ(v->GetDbObjectCount(), static_cast<int>(ids.size()));
        for (int nID : ids)
            EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
        CDbObject* pGrid = v->FindDbObjectByID(kInOutDetailGridId);
        EXPECT_EQ(pGrid->GetClassName(), k->pszGrid);
        // Positions are kept as percent text and compared as text, so a change in the last digit
        // fails here.
        EXPECT_EQ(pGrid->X2, "7.5490%");
        EXPECT_EQ(pGrid->H2, "35.7496%");
        EXPECT_EQ(v->GetSubPageCount(), 1);
        for (const auto& [nID, pszCaption] : k->head)
        {
            CDbObject* p = v->FindDbObjectByID(nID);
            EXPECT_EQ(p->Caption, pszCaption);
            EXPECT_EQ(p->ExtWidth, 650);
            // Of the stock combos only the return's 253 has a class of its own, since its workroom
            // may also be an outsourcer;
            // AReturnTakesTheOutsourcerOfAnOutsourcingOrderAsItsWorkroom types one into it.
            if (nID == 257)
                EXPECT_EQ(p->GetClassName(), strOrderLookup);
            else if (k == &kReturn && nID == 253)
                EXPECT_EQ(p->GetClassName(), "CReturnMateWorkroomCombo");
            else
                EXPECT_EQ(p->GetClassName(), "CStkNameCombo");
        }
        // The place belongs to the first combo, not to an ID: it is 253 on a take, 254 on a return
        // and 257 on a produce return, each at the same coordinates.
        CDbObject* pFirst = v->FindDbObjectByID(k->head[0].first);
        EXPECT_EQ(pFirst->X1, "10.1961%");
        EXPECT_EQ(pFirst->X2, "20.5882%");
        EXPECT_EQ(pFirst->Y2, "18.6161%");
        EXPECT_EQ(Overlaps(*v), Strings());
        CloseAll();
    }
}

TEST_P(ProductionPagesTest, LinesAreSavedWithTheDefaultLotAndWorkProcedureAndTheOrderFillsNothing)
{
    Build().Stock("A").Stock("W").Mate("M1").Mate("M2").ProduceOrder("O1", {.checked = 1});
    for (const Kind* k : kKinds)
    {
        SCOPED_TRACE(k->pszTitle);
        CBasicInOutDlg* v = NewPageK1(*k);
        ASSERT_NE(v, nullptr);
        CDLDBGrid* g = Lines(*v);
        ASSERT_NE(g, nullptr);
        // No lot is typed here, so the line has to get the default P01. The second line brings its
        // own lot L7, which the default must not overwrite.
        TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "3"}});
        TypeLine(*g, {{"MateCode", "M2"}, {"Lot", "L7"}, {"Qty", "1"}});
        auto* pOrder = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(257));
        ASSERT_NE(pOrder, nullptr);
        // Sets the order from code and then does by hand what an edit would: mark the combo as
        // modified and tell the page. It comes after the lines are in, so if naming an order added
        // or changed lines, the comparison below would show it.
        pOrder->SetCode("O1");
        pOrder->SetModified(1);
        pOrder->NotifyParentChanged();
        RunUntilIdle();
        ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_EQ(TakeBoxes(), Strings());
        // Exactly the two typed lines: M1 with the default lot, M2 with L7, both with the default
        // work procedure AllWP.
        EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || WP FROM InOutDtl WHERE "
                         "InOutCode='K1' ORDER BY MateCode"),
                  (Strings{"M1/P01/AllWP", "M2/L7/AllWP"}));
        // A was typed into 253 and W into 254 on each kind, whatever the captions say, so a take
        // gives A/W/O1/128 and a return A/W/O1/256.
        EXPECT_EQ(Text("SELECT OutStock || '/' || InStock || '/' || PageCode || '/' || "
                       "CAST(TypeCode AS VARCHAR(10)) FROM InOut WHERE Code='K1'"),
                  "A/W/O1/" + std::to_string(k->nTypeCode));
        CloseAll();
    }
}

// Two lines of one material in two lots, typed key by key on every kind:
// each line keeps what was typed into it, whether the kind's lines are
// keyed by the material alone or by the material with its order's codes.
TEST_P(ProductionPagesTest, TwoLinesOfOneMaterialInTwoLotsKeepWhatWasTypedOnEveryKind)
{
    Build().Stock("A").Stock("W").Mate("M1");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const Kind* k : kKinds)
    {
        SCOPED_TRACE(k->pszTitle);
        CBasicInOutDlg* v = NewPageK1(*k);
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *Lines(*v);
        TypeLineByKeys(g, {{"MateCode", "M1"}, {"Lot", "L1"}, {"Qty", "4"}});
        TypeLineByKeys(g, {{"MateCode", "M1"}, {"Lot", "L2"}, {"Qty", "3"}});
        EXPECT_EQ(TakeBoxes(), Strings());
        // Read before Save is called: lines typed by keys must already be in InOutDtl by now.
        // Ordering by ID gives the order they were entered in, so a second line that overwrote the
        // first would show as a wrong or missing row.
        EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || CAST(Qty AS INTEGER) FROM "
                         "InOutDtl WHERE InOutCode='K1' ORDER BY ID"),
                  (Strings{"M1/L1/4", "M1/L2/3"}));
        ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
        CloseAll();
    }
}

// An order typed into a page's header that its lookup leaves out stops
// the save with the state the order is in, never with "not in the list":
// a finished order for every page, a stopped one for an issue (its returns
// and receipts may name it), an order not checked yet for every page.
TEST_P(ProductionPagesTest, TheSaveNamesTheStateOfAnOrderTheLookupLeavesOut)
{
    // The three states the messages below speak of: checked 2 is finished, -1 is stopped and 0 is
    // not checked yet.
    Build()
        .Stock("A")
        .Stock("W")
        .Mate("M1")
        .ProduceOrder("PT0001", {.checked = 2})
        .ProduceOrder("PT0002", {.checked = -1})
        .ProduceOrder("PT0003", {.checked = 0});
    const char* const kFinished = "Produce Order: the order \"PT0001\" is finished, all its goods "
                                  "have come in. Pick an order still in production.";
    // The pages that give back or receive are told how the order opens again.
    const char* const kReopens = "Produce Order: the order \"PT0001\" is finished, all its goods "
                                 "have come in. Unchecking its last receipt reopens it.";
    const char* const kStopped = "Produce Order: the order \"PT0002\" is stopped. Only its "
                                 "returns and receipts may name it.";
    const char* const kNew = "Produce Order: the order \"PT0003\" is not checked yet. Check it "
                             "first.";
    // PT0002 shows why page and order are tested as pairs: the same stopped order is refused on a
    // take and on an added-material page, yet saved on a return.
    const struct
    {
        const Kind* pKind;
        const char* pszOrder;
        const char* pszRefusal; // null: the save goes through
    } cases[] = {
        {&kReturn, "PT0001", kReopens},      {&kProduceRet, "PT0001", kReopens},
        {&kProduceIn, "PT0001", kReopens},   {&kTake, "PT0001", kFinished},
        {&kTake, "PT0002", kStopped},        {&kAddMate, "PT0002", kStopped},
        {&kReturn, "PT0002", nullptr},       {&kReturn, "PT0003", kNew},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pKind->pszTitle) + " " + c.pszOrder);
        ClearPages();
        CBasicInOutDlg* v = NewFromList(*c.pKind);
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "K1");
        TypeIntoField(*v, 253, "A");
        Type(*v, 254, "W");
        CDLDBGrid* g = Lines(*v);
        ASSERT_NE(g, nullptr);
        TypeLine(*g, {{"MateCode", "M1"}, {"Qty", "3"}});
        auto* pOrder = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(257));
        ASSERT_NE(pOrder, nullptr);
        ::SetFocus(pOrder->GetEditPart()->m_hWnd);
        ::SendMessage(pOrder->GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
        // The old text was selected just before, so the typed code replaces it. The code is typed
        // and not picked from the list, because the lookup does not offer these orders.
        TypeText(c.pszOrder);
        RunUntilIdle();
        if (c.pszRefusal)
        {
            EXPECT_EQ(v->Save(), 0);
            // The whole list is compared, so a second message, such as a general one about the
            // list, would fail the case as well as a wrong text.
            EXPECT_EQ(TakeBoxes(), Strings{c.pszRefusal});
            // A refused save must leave no header behind.
            EXPECT_EQ(Count("InOut"), 0);
        }
        else
        {
            EXPECT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
            EXPECT_EQ(Text("SELECT PageCode FROM InOut WHERE Code='K1'"), c.pszOrder);
        }
        CloseAll();
        // Drops boxes left over from closing the page, so that the exact comparison in the next
        // case sees only its own.
        TakeBoxes();
    }
}

// The unused material of a stopped outsourcing order comes back from its
// outsourcer: the return's workroom lookup takes the outsourcer's code, in
// the default header and in the stored one, and still refuses a code that
// names no workroom, stock, department or outsourcer.
TEST_P(ProductionPagesTest, AReturnTakesTheOutsourcerOfAnOutsourcingOrderAsItsWorkroom)
{
    // X is set up as a supplier only, not as a stock, so the workroom field can accept it only by
    // way of the outsourcers. The order names X as its supplier and is stopped, a state in which
    // returns are still allowed.
    Build()
        .Stock("A")
        .Supp("X")
        .Mate("M1")
        .ProduceOrder("EP1", {.checked = -1, .typeCode = "1", .suppCode = "X"});
    for (const bool bStored : {false, true})
    {
        SCOPED_TRACE(bStored ? "stored layout" : "default header");
        // Emptied on both passes: the first then gets the default header, the second a freshly
        // stored layout.
        Exec("DELETE FROM Form_26");
        if (bStored) StoreLayouts({"Form_26"});
        for (const char* pszWorkroom : {"X", "NOWHERE"})
        {
            SCOPED_TRACE(pszWorkroom);
            ClearPages();
            CBasicInOutDlg* v = NewFromList(kReturn);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->FindDbObjectByID(253)->GetClassName(), "CReturnMateWorkroomCombo");
            Type(*v, 248, "K1");
            Type(*v, 254, "A");
            TypeLine(*Lines(*v), {{"MateCode", "M1"}, {"Qty", "3"}});
            TypeIntoField(*v, 257, "EP1");
            TypeIntoField(*v, 253, pszWorkroom);
            if (std::string(pszWorkroom) == "X")
            {
                EXPECT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
                // The outsourcer's code is saved in OutStock like any other workroom, since the
                // return takes the material from there.
                EXPECT_EQ(Text("SELECT OutStock || '|' || PageCode FROM InOut WHERE Code='K1'"),
                          "X|EP1");
            }
            else
            {
                EXPECT_EQ(v->Save(), 0);
                EXPECT_EQ(TakeBoxes(), Strings{"Workroom: \"NOWHERE\" is not in the list. Pick an "
                                               "item from the list, or clear the field."});
                EXPECT_EQ(Count("InOut"), 0);
            }
            CloseAll();
            TakeBoxes();
        }
    }
}

// Take material T1 and return R1 of 3 of M1 against order O; the order's
// material list allows 10.
class MaterialPagesTest : public ProductionPagesTest
{
protected:
    // Runs the base set-up first and then adds the data the material tests count on: 20 of M1 in
    // both S1 and W, and a checked order O whose material list allows 10. TakeMate_To_Produce
    // starts at 0; the order rule test switches it for each case.
    void SetUpAccount() override
    {
        ProductionPagesTest::SetUpAccount();
        Build()
            .Stock("S1")
            .Stock("W")
            .Mate("M1")
            .OnHand("S1", "M1", "P01", 20)
            .OnHand("W", "M1", "P01", 20)
            .ProduceOrder("O", {.checked = 1})
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O', 'M1', "
                 "10)");
        Exec("UPDATE UserInfo SET CurAccState=0, AllowNegativeOnHand=0, TakeMate_To_Produce=0");
    }
    // A return gives back only what the order's takes carried: 5 of M1 are
    // issued to O from a stock of their own first (again after the pages
    // were cleared).
    void IssueToOrder()
    {
        // The stock is created on the first call only, as ClearPages does not remove it and a
        // later call would insert it again.
        if (Number("SELECT COUNT(*) FROM StockWorkroom WHERE Code='S2'") == 0) Build().Stock("S2");
        // Starts S2 from nothing, so each call has exactly 5 to issue whatever the call before
        // left there.
        Exec("DELETE FROM OnHand WHERE StockCode='S2'");
        // T0 moves the 5 from S2 into W and leaves S1 alone, so the quantities the tests read from
        // S1 do not change through this preparation.
        Build()
            .OnHand("S2", "M1", "P01", 5)
            .StockPage("T0", {.typeCode = "128", .inStock = "W", .outStock = "S2"})
            .StockLine("T0", "M1", "P01", 5)
            .Row("UPDATE InOut SET PageCode='O' WHERE Code='T0'")
            .Row("UPDATE InOutDtl SET WP='AllWP', BadQty=0 WHERE InOutCode='T0'");
        // Checked directly through the routine, without a page or list. A failed ASSERT in a
        // helper leaves only the helper, so the calling test would go on and fail later for want
        // of the issued material.
        ASSERT_EQ(::RunInTransaction(CheckTakeMate, "InOut", "T0", 1), 1)
            << ::testing::PrintToString(TakeBoxes());
    }
    // Writes an unchecked page of 3 of M1 straight to the tables. Takes (128) and added material
    // (1024) go from S1 to W, the other kinds from W to S1. That is why the check test expects S1
    // to lose 3 on a take and gain 3 on a return.
    void Page(const Kind& k, const char* pszCode, const char* pszOrder)
    {
        const bool bTake = k.nTypeCode == 128 || k.nTypeCode == 1024;
        Build()
            .StockPage(pszCode, {.typeCode = std::to_string(k.nTypeCode).c_str(),
                                 .inStock = bTake ? "W" : "S1",
                                 .outStock = bTake ? "S1" : "W"})
            .StockLine(pszCode, "M1", "P01", 3);
        Exec(CString("UPDATE InOut SET PageCode='") + pszOrder + "' WHERE Code='" + pszCode + "'");
        // Has no WHERE and so touches T0's line too, which already holds the same values.
        Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");
    }
    double Checked(const char* pszCode)
    {
        return Number(CString("SELECT Checked FROM InOut WHERE Code='") + pszCode + "'");
    }
};

TEST_P(MaterialPagesTest, CheckedFromTheListAndFromAnEditorWithoutAList)
{
    // The produce return names no order: no receipt of O brought M1 in.
    struct Case
    {
        // A reference, not a copy: the loop compares &c.kind with &kReturn to decide whether the
        // order needs an issue first.
        const Kind& kind;
        const char* pszOrder;
        // These queries need no WHERE because the account has a single ProduceMate row, M1 of
        // order O. Null for the produce return, which names no order and so moves no counter.
        const char* pszCounter; // the order's counter the check moves
        const char* pszStock;   // the stock the check moves
        double dMove;
    } cases[] = {{kTake, "O", "SELECT TakeMateQty FROM ProduceMate", "S1", -3},
                 {kAddMate, "O", "SELECT AddMateQty FROM ProduceMate", "S1", -3},
                 {kReturn, "O", "SELECT ReturnMateQty FROM ProduceMate", "S1", 3},
                 {kProduceRet, "", nullptr, "W", -3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.pszTitle);
        // Issued after the take list's cases: that list would take T0 back.
        if (&c.kind == &kReturn) IssueToOrder();
        Page(c.kind, "K1", c.pszOrder);
        const CString strStock =
            CString("SELECT Qty FROM OnHand WHERE StockCode='") + c.pszStock + "'";
        // Read after the page and any issue are in place, so the expectations are relative. For a
        // take S1 goes from 20 to 17 on Check and back to 20 on Uncheck; for a return it goes to
        // 23 and back.
        const double dBefore = Number(strStock);
        const double dAfter = dBefore + c.dMove;
        const double dCounted = c.pszCounter ? Number(c.pszCounter) : 0;
        auto* pList = Open<CBasicInOutView>(c.kind.pList);
        ASSERT_NE(pList, nullptr);
        RunListCommand(*pList, ID_LIST_CHECK);
        EXPECT_EQ(Checked("K1"), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_EQ(Number(strStock), dAfter);
        if (c.pszCounter)
        {
            EXPECT_EQ(Number(c.pszCounter), dCounted + 3);
        }
        // Besides the single figures, the account as a whole has to agree while the page is
        // checked, and again at the end of the pass after the last Uncheck.
        EXPECT_TRUE(AccountReconciles(Conn()));
        // Unchecking must restore both stock and counter exactly. The editor part below relies on
        // it, as it checks the same page again and compares with the same dBefore and dAfter.
        RunListCommand(*pList, ID_LIST_UNCHECK);
        EXPECT_EQ(Checked("K1"), 0);
        EXPECT_EQ(Number(strStock), dBefore);
        if (c.pszCounter)
        {
            EXPECT_EQ(Number(c.pszCounter), dCounted);
        }
        CloseAll();
        TakeBoxes();

        // An editor opened by itself checks through its kind's routine.
        auto* v = Open<CBasicInOutDlg>(c.kind.pEditor, c.kind.pszTitle, "K1");
        ASSERT_NE(v, nullptr);
        // The answer is queued before the command, because SendMessage returns only once the
        // handler has run and the question would already have been asked.
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Checked("K1"), 1);
        EXPECT_EQ(Number(strStock), dAfter);
        if (c.pszCounter)
        {
            EXPECT_EQ(Number(c.pszCounter), dCounted + 3);
        }
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdUncheck);
        RunUntilIdle();
        EXPECT_EQ(Checked("K1"), 0);
        EXPECT_EQ(Number(strStock), dBefore);
        // Looks through the boxes of both commands. An editor without a list has to find the
        // routine by itself, and this text is what it would show if it found none.
        for (const std::string& box : TakeBoxes())
            EXPECT_EQ(box.find("No check routine"), std::string::npos) << box;
        EXPECT_TRUE(AccountReconciles(Conn()));
        CloseAll();
        if (&c.kind == &kReturn)
        {
            // T0 is unchecked before the pages are deleted, because deleting alone would leave its
            // 5 in W and its share in the order's take counter.
            EXPECT_EQ(::RunInTransaction(CheckTakeMate, "InOut", "T0", -1), 1);
        }
        ClearPages();
    }
}

TEST_P(MaterialPagesTest, TheProduceOrderRuleAndTheNextSelectedPageGoesOn)
{
    Build().ProduceOrder("U", {.checked = 0});
    struct Case
    {
        const char* pszWhy;
        bool bOption;
        const char* pszOrder; // of K1; K2 names O
        // Read as a table: an empty order is refused only while the option is set, an unchecked
        // order in both settings.
        double dChecked;      // K1 after the check
    } cases[] = {{"empty order, option set", true, "", 0},
                 {"empty order, option cleared", false, "", 1},
                 {"unchecked order, option cleared", false, "U", 0},
                 {"unchecked order, option set", true, "U", 0}};
    for (const Kind* k : {&kTake, &kReturn})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(k->pszTitle) + ": " + c.pszWhy);
            Exec(CString("UPDATE UserInfo SET TakeMate_To_Produce=") + (c.bOption ? "1" : "0"));
            if (k == &kReturn) IssueToOrder();
            Page(*k, "K1", c.pszOrder);
            Page(*k, "K2", "O");
            // Keeps the quantities out of the way of the order rule. Two returns of 3 would ask
            // for 6 where only 5 were issued to O; at 1 each they ask for 2, so a refusal of K1
            // can come only from its order.
            Exec("UPDATE InOutDtl SET Qty=1 WHERE InOutCode IN ('K1', 'K2')");
            auto* pList = Open<CBasicInOutView>(k->pList);
            ASSERT_NE(pList, nullptr);
            // One command for both pages. K2 names the good order O and must end up checked even
            // when K1 before it was refused.
            RunListCommand(*pList, ID_LIST_CHECK);
            const Strings boxes = TakeBoxes();
            EXPECT_EQ(Checked("K1"), c.dChecked);
            EXPECT_EQ(Checked("K2"), 1);
            EXPECT_TRUE(AccountReconciles(Conn()));
            if (c.dChecked == 0)
            {
                const std::string expected =
                    *c.pszOrder ? "Correspending ProduceOrder(U)'s state is NOT CHECKED!"
                                : "Page K1 has no production order.";
                // The text is searched for in all the boxes, since the run may show others and the
                // message may be part of a longer one.
                bool bShown = false;
                for (const std::string& box : boxes)
                    bShown = bShown || box.find(expected) != std::string::npos;
                EXPECT_TRUE(bShown) << ::testing::PrintToString(boxes);
            }
            // Takes back whatever was checked, in some cases only K2. Boxes raised on the way are
            // dropped, as they are not what this test is about.
            RunListCommand(*pList, ID_LIST_UNCHECK);
            TakeBoxes();
            CloseAll();
            if (k == &kReturn)
            {
                EXPECT_EQ(::RunInTransaction(CheckTakeMate, "InOut", "T0", -1), 1);
            }
            ClearPages();
        }
    // Looked at after all the cases: S1 is back at its first 20 and the counters at 0, so no case
    // left a quantity behind.
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1'"), 20);
    EXPECT_EQ(Number("SELECT TakeMateQty + ReturnMateQty FROM ProduceMate"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A return naming order O, its lines typed key by key. The order's checked
// takes carried M1 in lot L1 only, M3 in L3 only and M2 in L1 and L2; a take of another
// order and an unchecked take of O carried other lots. A typed material
// brings the one lot its order took, or nothing where the takes carried
// two; a lot typed into the cell replaces what it shows.
TEST_P(MaterialPagesTest, AReturnLineTakesTheLotItsOrderTookAndATypedLotReplacesIt)
{
    Build().Mate("M2").Mate("M3");
    struct Take
    {
        const char* pszCode;
        const char* pszOrder;
        int nChecked;
        const char* pszMate;
        const char* pszLot;
    };
    // T4 and T5 are the decoys. If the lookup ignored the order or the checked state, M1 would
    // have L7 or L8 besides L1, no longer a single lot, and its cell would not show L1.
    const Take takes[] = {{"T1", "O", 1, "M1", "L1"}, {"T2", "O", 1, "M2", "L1"},
                          {"T3", "O", 1, "M2", "L2"}, {"T4", "P", 1, "M1", "L7"},
                          {"T5", "O", 0, "M1", "L8"}, {"T6", "O", 1, "M3", "L3"}};
    for (const Take& t : takes)
    {
        Build()
            .StockPage(t.pszCode, {.typeCode = "128", .inStock = "W", .outStock = "S1"})
            .StockLine(t.pszCode, t.pszMate, t.pszLot, 2);
        // The state is written straight into the row, so no stock moves and no counter changes.
        // That is enough here, as the test looks only at the lots the takes carried.
        Exec(CString("UPDATE InOut SET PageCode='") + t.pszOrder + "', Checked=" +
             std::to_string(t.nChecked).c_str() + " WHERE Code='" + t.pszCode + "'");
    }
    StoreLayouts({"Form_26"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    auto* v = Open<CReturnMateDlg>(RUNTIME_CLASS(CReturnMateDlg), "Return Material");
    ASSERT_NE(v, nullptr);
    v->OnNewRecord();
    RunUntilIdle();
    Type(*v, 248, "R1");
    TypeIntoField(*v, 254, "S1");
    TypeIntoField(*v, 253, "W");
    // The order has to be in the header before any line is typed, because the lot a material
    // brings depends on it.
    TypeIntoField(*v, 257, "O");
    CDLDBGrid& g = *Lines(*v);
    // The material lookup that sits inside the line grid, not a control of the page header.
    auto* pMate = dynamic_cast<CDLLookupCombo*>(g.GetDlgItem(211));
    ASSERT_NE(pMate, nullptr);
    const int nMateCol = g.GetFieldIndex("MateCode");
    const int nLotCol = g.GetFieldIndex("Lot");
    struct Line
    {
        const char* pszMate;
        const char* pszShown; // the lot cell once the material is in
        const char* pszTyped; // typed into the lot cell; null: none
        const char* pszStored;
    };
    // M1 shows L1 and keeps it. M3 shows L3, and the typed L9 replaces it although no take carried
    // that lot. M2 came in two lots, so its cell stays empty until L2 is typed.
    const Line lines[] = {
        {"M1", "L1", nullptr, "L1"}, {"M3", "L3", "L9", "L9"}, {"M2", "", "L2", "L2"}};
    for (const Line& l : lines)
    {
        SCOPED_TRACE(std::string(l.pszMate) + " " + (l.pszTyped ? l.pszTyped : "-"));
        const int nRow = TypeNewLineMaterial(g, *pMate, l.pszMate);
        EXPECT_EQ(g.GetCellText(nRow, nMateCol).str(), l.pszMate);
        EXPECT_EQ(g.GetCellText(nRow, nLotCol).str(), l.pszShown);
        if (l.pszTyped)
        {
            m_host.Clock().Advance(1000);
            ClickClient(g.m_hWnd, g.GetCellRect(nRow, nLotCol).CenterPoint());
            DeliverInput();
            // Stops here if the click did not reach the lot cell; otherwise the text would go into
            // another column and the failure would be hard to read.
            ASSERT_EQ(g.GetCurCol(), nLotCol);
            TypeText(l.pszTyped);
            DeliverInput();
            // Leaves the cell, so that the text read back below is what the grid took over and not
            // what is still being edited.
            PressKey(VK_TAB);
            DeliverInput();
        }
        EXPECT_EQ(g.GetCellText(nRow, nLotCol).str(), l.pszStored);
    }
    ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot FROM InOutDtl WHERE InOutCode='R1' ORDER BY "
                     "ID"),
              (Strings{"M1/L1", "M3/L9", "M2/L2"}));
    EXPECT_EQ(TakeBoxes(), Strings());
    CloseAll();
}

TEST_P(ProductionPagesTest, EachListShowsItsKindWithItsCaptions)
{
    Build().Stock("A").Stock("B").Mate("M1");
    // One page for each of the five kinds and one of type 4, which none of these lists may show.
    // With six pages in the table, a list that did not filter would have 6 rows, not 1.
    for (const char* pszKind : {"16", "128", "256", "512", "1024", "4"})
        Build().StockPage(CString("P") + pszKind,
                          {.typeCode = pszKind, .inStock = "B", .outStock = "A"});
    for (const Kind* k : kKinds)
    {
        SCOPED_TRACE(k->pszListTitle);
        auto* pList = Open<CProductionPageView>(k->pList);
        ASSERT_NE(pList, nullptr);
        CDLDBGrid& g = *pList->GetGrid();
        g.Requery();
        ASSERT_EQ(g.GetRowCount(), 1);
        // The code carries the type number, so the one row is also shown to be the right one: the
        // take list must hold P128.
        EXPECT_STREQ(g.GetCellText(0, g.GetFieldIndex("Code")),
                     ("P" + std::to_string(k->nTypeCode)).c_str());
        EXPECT_EQ(g.GetTitle(), k->pszListTitle);
        Strings expected;
        for (const std::string& s : k->captions)
            expected.push_back(TranslateText(s.c_str()).str());
        EXPECT_EQ(Captions(g), expected);
        // The number the list's rights are looked up by must be the kind's own module number, the
        // same one that finds the check routine below.
        EXPECT_EQ(pList->m_nAllowmentNo, pList->GetKind().nModuleID);
        // The list checks through the routine the editors find by the
        // kind's number.
        EXPECT_NE(GetCheckRoutine(pList->GetKind().nModuleID), nullptr);
        EXPECT_EQ(KindCheckRoutine(pList->GetKind()), GetCheckRoutine(pList->GetKind().nModuleID));
        EXPECT_EQ(g.EditorClass, k->pEditor);
        CloseAll();
    }
}

TEST_P(ProductionPagesTest, TheProduceInListChecksThroughItsRoutine)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    // The order asks for 5 of M1 and the receipt brings 2, so the order stays open and the
    // received quantity can be told from the ordered one. S1 starts without any stock.
    Build()
        .Stock("D")
        .Stock("S1")
        .Mate("M1")
        .ProduceOrder("O", {.checked = 1})
        .ProduceOrderLine("O", "M1", 5);
    Build()
        .StockPage("I1", {.typeCode = "16", .inStock = "S1", .outStock = "D"})
        .StockLine("I1", "M1", "P01", 2);
    // No WHERE is needed, as I1 is the only page in this account.
    Exec("UPDATE InOut SET PageCode='O'");
    Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");
    auto* pList = Open<CProduceInView>(RUNTIME_CLASS(CProduceInView));
    ASSERT_NE(pList, nullptr);
    RunListCommand(*pList, ID_LIST_CHECK);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='I1'"), 1)
        << ::testing::PrintToString(TakeBoxes());
    // The check must show in two places: 2 in stock S1 and 2 received on the order line.
    // Unchecking has to bring the stock back to 0.
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1'"), 2);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
    RunListCommand(*pList, ID_LIST_UNCHECK);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='I1'"), 0);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProductionPagesTest, PriceColumnsFollowEachPagesRightsByte)
{
    struct Case
    {
        const CRuntimeClass* pGrid;
        int nByte;
        int nColumns; // with the prices
        bool bCodes;  // the three production codes
    } cases[] = {{RUNTIME_CLASS(CRetMateDtlGrid), 35, 19, true},
                 {RUNTIME_CLASS(CProduceRetDtlGrid), 49, 16, false}};
    for (const Case& c : cases)
        for (bool bPrice : {true, false})
        {
            SCOPED_TRACE(std::string(c.pGrid->m_lpszClassName) + (bPrice ? " priced" : ""));
            // Grants everything first, so that only the two bits set below can make the price
            // columns come or go.
            std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
            Allow(c.nByte, 2, bPrice);
            Allow(26, 2, !bPrice); // the exchange page's byte does not count
            // The grid is made from its runtime class alone and put straight on the frame, without
            // a page around it, so what it shows follows from the rights and not from a stored
            // layout.
            std::unique_ptr<CDLDBGrid> g(static_cast<CDLDBGrid*>(c.pGrid->CreateObject()));
            ASSERT_TRUE(
                g->Create(CRect(0, 0, 600, 300), m_pFrame, 201, nullptr, WS_CHILD | WS_VISIBLE));
            // Without the right exactly two columns are missing, Price and SubTotal: 19 becomes 17
            // for the material return and 16 becomes 14 for the produce return.
            EXPECT_EQ(g->GetFieldCount(), bPrice ? c.nColumns : c.nColumns - 2);
            EXPECT_EQ(g->GetFieldIndex("Price") >= 0, bPrice);
            EXPECT_EQ(g->GetFieldIndex("SubTotal") >= 0, bPrice);
            EXPECT_LT(g->GetFieldIndex("Notes"), 0);
            EXPECT_EQ(g->GetFieldIndex("TopProdCode") >= 0, c.bCodes);
            // Only the grid without the production codes has a query that ends in a closing
            // bracket and a blank; the one with the codes must end differently.
            EXPECT_EQ(g->SQLText.Right(2) == ") ", !c.bCodes);
            // The window goes first, while the object still exists; the unique_ptr deletes the
            // object at the end of the pass.
            g->DestroyWindow();
        }
}

} // namespace

// A TEST_P suite runs only where it is instantiated, and a derived fixture is a suite of its own,
// so each of the two needs its line here.
FAB_BUSINESS_PROVIDERS(ProductionPagesTest);
FAB_BUSINESS_PROVIDERS(MaterialPagesTest);
