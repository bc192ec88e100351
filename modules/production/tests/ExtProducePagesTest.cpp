// The outsourcing stock pages: the stored layouts a new account carries,
// the issue's supplier list and its default header, the receipt's lines with
// their production codes, each list with its kind, captions and routine, the
// prices of the return grid, the supplier code's length, and the editors as
// a user sees them.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "grid/DLLookupCombo.h"
#include "modules/production/ExtProduce.h"
#include "modules/production/ExtProduceGrids.h"
#include "modules/production/ExtProducePages.h"
#include "posting/CheckDispatch.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "testing/report_print/PdfText.h"

#include <algorithm>

namespace extproduce_pages_test
{

using Strings = std::vector<std::string>;

// Drives the outsourcing issue, receipt and return through their real lists, editors and prints,
// with one ExtKind record per kind so that the same loop can check all three. The fixture opens a
// list, starts a new record and reads layouts, captions and lookup offers back as strings, which
// compare and print easily. A test first writes its rows with Build and Exec, then acts through
// typing, commands or Save, and finally reads the tables, the grids and the message boxes. Boxes
// collect until TakeBoxes fetches them, so a test that compares them has to take the earlier ones
// first.
struct ExtKind
{
    // The list view's class; NewFromList and the list tests open it by this.
    const CRuntimeClass* pList;
    // Must be the class the list's grid names as its EditorClass, which one of the tests compares.
    const CRuntimeClass* pEditor;
    // The title the editor is opened with; it also names the trace of a failure and the picture
    // files.
    const char* pszTitle;
    // The table with the stored layout. Deleting its rows is how a test gets the editor's default
    // header.
    const char* pszLayout;
    // The InOut.TypeCode of the kind. The tests also make page codes from it, such as K32768.
    int nTypeCode;
    Strings captions; // the list's columns, before translation
    // The default header's lookups: id, caption, field.
    std::vector<std::tuple<int, const char*, const char*>> head;
};

// Without a stored layout control 254 is a workroom stock, while the stored Form_49 shows the
// outside firm there; both write InStock.
const ExtKind kIssue{
    RUNTIME_CLASS(CExtTakeMateView),
    RUNTIME_CLASS(CExtTakeMateDlg),
    "ExtTakeMate",
    "Form_49",
    32768,
    {"CurState", "PageCode", "Date", "Out Stock", "ExtSupp", "ExtProduce", "Notes"},
    {{253, "Out Stock", "OutStock"},
     {254, "Workroom", "InStock"},
     {257, "ExtProduce", "PageCode"}}};
// The goods come from the firm, so it stands on the out side: the stored layout has the supplier
// lookup at 253 on OutStock, the reverse of the issue and the return.
const ExtKind kReceipt{
    RUNTIME_CLASS(CExtProduceInView),
    RUNTIME_CLASS(CExtProduceInDlg),
    "ExtProduceIn",
    "Form_50",
    65536,
    {"CurState", "PageCode", "Date", "ExtSupp", "In Stock", "ExtProduce", "Notes"},
    {{253, "Out Stock", "OutStock"},
     {257, "ExtProduceIn", "PageCode"},
     {254, "In Stock", "InStock"}}};
// The goods go back to the firm, so as on the issue the supplier is the InStock of the page.
const ExtKind kReturn{
    RUNTIME_CLASS(CExtProduceRetView),
    RUNTIME_CLASS(CExtProduceRetDlg),
    "ExtProduceRet",
    "Form_52",
    131072,
    {"CurState", "PageCode", "Date", "OutStock", "ExtSupp", "Relate Produce Order", "Notes"},
    {{253, "Out Stock", "OutStock"},
     {257, "Produce Order", "PageCode"},
     {254, "In Stock", "InStock"}}};
// Holds the addresses of the records, not copies, so that a loop can ask for a kind with k ==
// &kIssue.
const ExtKind* const kExtKinds[] = {&kIssue, &kReceipt, &kReturn};

// The rows each form is to hold: id, caption, class, field type, field,
// label box, control box, default value, drop-down size.
const std::map<std::string, Strings> kStoredRows = {
    {"Form_49",
     {"249|Type|CPrintEdit|2|TypeCode|0.0000% 0.0000% 142 16|0.0000% 0.0000% 142 16|32768|0 0",
      "248|PageCode|CPrintEdit|2|Code|11.3208% 11.5993% 42 18|19.7617% 11.5993% 171 24||0 0",
      "255|Employee|CEmployeeCombo|2|EmplCode|56.5045% 13.5325% 50 16|65.5412% 11.5993% 170 "
      "24||650 300",
      "257|ExtProduce|CExtProduceCombo|2|PageCode|11.3208% 20.0351% 78 18|19.7617% 19.3322% "
      "171 24||650 300",
      "252|Date|CDateTimeMC|3|InOutDate|56.5045% 20.3866% 68 16|65.5412% 19.3322% 170 24||0 0",
      "254|ExtSupp|CSuppCombo|2|InStock|11.3208% 27.9438% 68 16|19.7617% 27.0650% 173 24||650 "
      "300",
      "253|Out Stock|CStkNameCombo|2|OutStock|56.5045% 27.7680% 68 16|65.5412% 27.0650% 170 "
      "24||650 300",
      "201|Detail:|CMateInOutDtlGrid|2||4.2701% 33.5677% 76 17|3.5750% 37.9613% 92.9494% "
      "57.9965%||0 0",
      "256|Notes|CNotesEdit|2|Notes|11.9166% 33.7434% 42 18|3.8729% 36.9069% 92.7507% "
      "55.0088%||0 0"}},
    {"Form_50",
     {"249|Type|CPrintEdit|2|TypeCode|0.0000% 0.0000% 142 16|0.0000% 0.0000% 142 16|65536|0 0",
      "248|PageCode|CPrintEdit|2|Code|11.3208% 12.4780% 42 18|20.2582% 11.7750% 169 24||0 0",
      "255|Employee|CEmployeeCombo|2|EmplCode|55.6107% 13.0053% 50 16|64.8461% 11.7750% 169 "
      "24||650 300",
      "257|ExtProduce|CExtProduceOrStoppedCombo|2|PageCode|11.3208% 19.5079% 78 18|20.2582% "
      "18.9807% 169 24||650 300",
      "252|Date|CDateTimeMC|3|InOutDate|55.6107% 20.7381% 68 16|64.9454% 18.9807% 169 24||0 0",
      "253|ExtSupp|CSuppCombo|2|OutStock|11.3208% 27.4165% 66 18|20.2582% 26.1863% 169 24||650 "
      "300",
      "254|In Stock|CStkNameCombo|2|InStock|55.6107% 27.0650% 68 16|64.9454% 26.1863% 169 "
      "24||650 300",
      "201|Detail:|CProduceInDtlGrid|2||4.1708% 33.7434% 84 12|4.1708% 37.9613% 92.3535% "
      "57.9965%||0 0",
      "256|Notes|CNotesEdit|2|Notes|13.5055% 33.2162% 42 18|4.1708% 36.9069% 92.3535% "
      "60.1054%||0 0"}},
    {"Form_52",
     {"249|Type|CPrintEdit|2|TypeCode|0.0000% 0.0000% 142 16|0.0000% 0.0000% 142 16|131072|0 0",
      "248|PageCode|CPrintEdit|2|Code|11.3208% 12.4780% 42 18|20.2582% 11.7750% 169 24||0 0",
      "255|Employee|CEmployeeCombo|2|EmplCode|55.6107% 13.0053% 50 16|64.8461% 11.7750% 169 "
      "24||650 300",
      "257|Produce Order|CExtProduceOrStoppedCombo|2|PageCode|11.3208% 19.5079% 84 18|20.2582% "
      "18.9807% 169 24||650 300",
      "252|Date|CDateTimeMC|3|InOutDate|55.6107% 20.7381% 68 16|64.9454% 18.9807% 169 24||0 0",
      "253|OutStock|CStkNameCombo|2|OutStock|11.3208% 28.6467% 68 16|20.2582% 27.4165% 169 "
      "24||650 300",
      "254|ExtSupp|CSuppCombo|2|InStock|55.6107% 28.2952% 68 16|64.9454% 27.4165% 169 24||650 "
      "300",
      "201|Detail:|CInOutDtlGrid|2||4.7666% 34.7979% 84 12|4.7666% 39.0158% 92.3535% "
      "57.9965%||0 0",
      "256|Notes|CNotesEdit|2|Notes|13.5055% 34.7979% 33 16|4.7666% 39.0158% 92.3535% "
      "57.9965%||0 0"}},
};

class ExtProducePagesTest : public ProductionTest
{
protected:
    // Starts a new page the way a user does, from the list's grid. Gives null when the list does
    // not open or another view than the kind's editor becomes active, so callers assert the result
    // before using it.
    CBasicInOutDlg* NewFromList(const ExtKind& k)
    {
        auto* pList = Open<CBasicInOutView>(k.pList);
        if (!pList) return nullptr;
        pList->GetGrid()->OnNewRecord();
        // The active view is read only after the pending messages have been handled.
        RunUntilIdle();
        auto* v = dynamic_cast<CBasicInOutDlg*>(m_pFrame->GetActiveView());
        return v && v->IsKindOf(k.pEditor) ? v : nullptr;
    }
    // The stored rows of a form in the order of kStoredRows' texts.
    Strings StoredRows(const char* pszForm)
    {
        Strings rows;
        RecordsetPtr pSet = OpenSet(CString("SELECT * FROM ") + pszForm);
        // A table that does not open gives no rows, so the comparison with the expected texts
        // fails instead of the test crashing.
        if (!pSet) return rows;
        for (; !pSet->IsEOF(); pSet->MoveNext())
        {
            auto s = [&](const char* f)
            { return std::string(GetFieldString(pSet, f).GetString()); };
            auto n = [&](const char* f) { return std::to_string(GetFieldInt(pSet, f)); };
            // The order and separators must stay those of kStoredRows. An empty default value
            // leaves two bars side by side, as in "||0 0", and the last pair is the drop-down
            // size.
            rows.push_back(n("ID") + "|" + s("Caption") + "|" + s("RuntimeClass") + "|" +
                           n("FieldType") + "|" + s("FieldName") + "|" + s("X1") + " " + s("Y1") +
                           " " + s("W1") + " " + s("H1") + "|" + s("X2") + " " + s("Y2") + " " +
                           s("W2") + " " + s("H2") + "|" + s("DefFieldValue") + "|" +
                           n("ExtWidth") + " " + n("ExtHeight"));
        }
        CloseSet(pSet);
        return rows;
    }
    // Reads the captions as the grid holds them, after translation, so the expected ones have to
    // be translated too.
    static Strings Captions(CDLDBGrid& g)
    {
        Strings out;
        for (int i = 0; i < g.GetFieldCount(); ++i)
            out.push_back(g.GetFieldCaption(i).str());
        return out;
    }
    // The codes in the row order of the lookup's list; callers compare the order as well, X before
    // Y.
    static Strings Offered(CDLLookupCombo& combo)
    {
        Strings out;
        CDLDBGrid& g = *combo.GetListGrid();
        for (int r = 0; r < g.GetRowCount(); ++r)
            out.push_back(g.GetCellTextByName(r, "Code").str());
        return out;
    }
    // An outside firm X (type 2) and one of type 1.
    void Suppliers()
    {
        // Both types are needed: with the outside firm alone, a narrowed list and a full one would
        // look the same.
        Build().Supp("X").Supp("Y");
        Exec("UPDATE Supp SET TypeCode='2' WHERE Code='X'");
        Exec("UPDATE Supp SET TypeCode='1' WHERE Code='Y'");
    }
};

TEST_P(ExtProducePagesTest, ANewAccountStoresTheThreeLayouts)
{
    StoreLayouts({"Form_49", "Form_50", "Form_52"});
    for (const auto& [form, expected] : kStoredRows)
    {
        SCOPED_TRACE(form);
        Strings rows = StoredRows(form.c_str());
        Strings want = expected;
        // The rows are read without an ORDER BY and the expected texts are not in ID order, so
        // both sides are sorted before they are compared.
        std::sort(rows.begin(), rows.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(rows, want);
    }
}

// Runs in two halves that depend on their order: first the editors on their stored layouts, where
// the supplier lookups are compared, then the same editors after their layout rows are deleted.
TEST_P(ExtProducePagesTest, TheIssueOffersOutsideFirmsAndWithoutItsLayoutAWorkroomStock)
{
    Suppliers();
    StoreLayouts({"Form_49", "Form_50", "Form_52"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    CBasicInOutDlg* v = NewFromList(kIssue);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetTypeCodeValue(), "32768");
    auto* pSupp = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(254));
    ASSERT_NE(pSupp, nullptr);
    // The firm is kept in the stock column the goods go into, so a page has no supplier field of
    // its own.
    EXPECT_EQ(v->FindDbObjectByID(254)->FieldName, "InStock");
    // Y is a supplier too, but of type 1, and must not be offered on an issue.
    EXPECT_EQ(Offered(*pSupp), Strings{"X"});
    CloseAll();
    // The receipt's and the return's supplier lookups are not narrowed.
    for (const ExtKind* k : {&kReceipt, &kReturn})
    {
        SCOPED_TRACE(k->pszTitle);
        v = NewFromList(*k);
        ASSERT_NE(v, nullptr);
        // The firm's control changes sides with the direction of the goods: 253 on the receipt,
        // 254 on the return.
        auto* p = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(k == &kReceipt ? 253 : 254));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Offered(*p), (Strings{"X", "Y"}));
        CloseAll();
    }

    for (const ExtKind* k : kExtKinds)
    {
        SCOPED_TRACE(k->pszTitle);
        // With its table empty the editor has to build the header from its own defaults.
        Exec(CString("DELETE FROM ") + k->pszLayout);
        v = NewFromList(*k);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TakeBoxes(), Strings());
        // The controls the three default headers have in common. With the three lookups of the
        // kind that makes nine, and the equal count below proves there is no further one.
        std::vector<int> ids = {248, 252, 255, 256, 249, 201};
        for (const auto& [nID, pszCaption, pszField] : k->head)
            ids.push_back(nID);
        ASSERT_EQ(v->GetDbObjectCount(), static_cast<int>(ids.size()));
        // The receipt's default grid differs from the CProduceInDtlGrid its stored layout names.
        EXPECT_EQ(v->FindDbObjectByID(201)->GetClassName(),
                  k == &kIssue ? "CMateInOutDtlGrid" : "CInOutDtlGrid");
        for (const auto& [nID, pszCaption, pszField] : k->head)
        {
            CDbObject* p = v->FindDbObjectByID(nID);
            ASSERT_NE(p, nullptr) << nID;
            EXPECT_EQ(p->Caption, pszCaption);
            EXPECT_EQ(p->FieldName, pszField);
            EXPECT_EQ(p->ExtWidth, 650);
            // The receipt and the return accept a stopped order too.
            EXPECT_EQ(p->GetClassName(), nID != 257     ? "CStkNameCombo"
                                         : k == &kIssue ? "CExtProduceCombo"
                                                        : "CExtProduceOrStoppedCombo");
        }
        // The workroom is a stock lookup with no supplier type.
        EXPECT_EQ(dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(254)), nullptr);
        // The default positions are checked as laid out in the window, where no two controls may
        // cover each other.
        EXPECT_EQ(Overlaps(*v), Strings());
        Picture(*m_pFrame, std::string("ext-default-") + k->pszTitle + ".png");
        CloseAll();
    }
}

// The receipt's stored layout uses the finished-goods receipt's grid: its
// lines carry the sale, top product and parent codes and show the customer.
TEST_P(ExtProducePagesTest, TheReceiptLinesCarryTheProductionCodes)
{
    Suppliers();
    // The customer is set on the sale order alone. When the line shows C7, the grid must have
    // reached it through the line's sale code.
    Build()
        .Stock("S1")
        .Cust("C7")
        .Mate("P1")
        .SaleOrder("SO-1", {.custCode = "C7"})
        .StockPage("G1", {.typeCode = "65536", .inStock = "S1", .outStock = "X"})
        .StockLine("G1", "P1", "P01", 4, 2.5);
    // The production codes are written afterwards, as the line is built without them; T1 and PM1
    // need no material rows to be shown.
    Exec("UPDATE InOutDtl SET SaleCode='SO-1', TopProdCode='T1', ParentMateCode='PM1'");
    StoreLayouts({"Form_50"});
    auto* v = Open<CExtProduceInDlg>(RUNTIME_CLASS(CExtProduceInDlg), "ExtProduceIn", "G1");
    ASSERT_NE(v, nullptr);
    auto* g = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId));
    ASSERT_NE(g, nullptr);
    // Confirms that the stored layout decided the grid class; the default header would give
    // CInOutDtlGrid and make the field checks below meaningless.
    EXPECT_STREQ(g->GetRuntimeClass()->m_lpszClassName, "CProduceInDtlGrid");
    ASSERT_GE(g->GetRowCount(), 1);
    for (const auto& [field, value] :
         std::vector<std::pair<const char*, const char*>>{{"SaleCode", "SO-1"},
                                                          {"Cust", "C7"},
                                                          {"TopProdCode", "T1"},
                                                          {"ParentMateCode", "PM1"}})
        EXPECT_STREQ(g->GetCellTextByName(0, field), value) << field;
    EXPECT_NE(v->GetRelationCombo(), nullptr);
    EXPECT_EQ(TakeBoxes(), Strings());
}

// Outsourcing order EP gives X the step WP2 of STOOL (4 at 5.00) and both
// steps of TBL. On a new Outsourced In naming EP, STOOL typed and left
// with Tab takes its lot and step from EP's one line of it; TBL, made on
// two lines, keeps the defaults (lot P01, All Procedures) for the user to
// change. Checked from the editor, the TBL line matches no line of EP:
// refused, nothing posted. Without it the 4 stools come in, X is owed 20.00 and
// EP's line has received them.
TEST_P(ExtProducePagesTest, AReceiptLineTypedByHandTakesTheStepOfItsOrderLine)
{
    Suppliers();
    Build()
        .Stock("S1")
        .Mate("STOOL")
        .Mate("TBL")
        .WorkProcedure("WP1")
        .WorkProcedure("WP2")
        .Lot("STOOL", "L1", 0, 0)
        .ProduceOrder("EP", {.checked = 1, .typeCode = "1", .suppCode = "X"});
    // STOOL gets one order line and TBL two with the same lot, so that only STOOL leads to a
    // single step. The differing prices let the amount owed show which line was received.
    for (const auto& [pszMate, pszWP, dQty, dPrice] :
         {std::tuple{"STOOL", "WP2", 4.0, 5.0}, std::tuple{"TBL", "WP1", 2.0, 1.0},
          std::tuple{"TBL", "WP2", 2.0, 1.0}})
        Build().Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Lot, WP, Qty, Price) "
                    "VALUES('EP', ?, 'L1', ?, ?, ?)",
                    {_variant_t(pszMate), _variant_t(pszWP), _variant_t(dQty), _variant_t(dPrice)});
    StoreLayouts({"Form_50"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    CBasicInOutDlg* v = NewFromList(kReceipt);
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "G1");
    TypeIntoField(*v, 254, "S1");
    TypeIntoField(*v, 253, "X");
    TypeIntoField(*v, 257, "EP");
    auto* g = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId));
    ASSERT_NE(g, nullptr);
    // The grid's own material lookup, through which a line's material is typed.
    auto* pMate = dynamic_cast<CDLLookupCombo*>(g->GetDlgItem(211));
    ASSERT_NE(pMate, nullptr);
    const int nQtyCol = g->GetFieldIndex("Qty");
    struct Line
    {
        const char* pszMate;
        const char* pszQty;
        const char* pszLot; // as the line shows it once the material is in
        const char* pszWP;
    };
    // The expected lot and step are those right after the material is entered: L1 and WP2 from the
    // order for STOOL, the defaults for TBL.
    for (const Line& l : {Line{"STOOL", "4", "L1", "WP2"}, Line{"TBL", "1", "P01", "AllWP"}})
    {
        SCOPED_TRACE(l.pszMate);
        const int nRow = TypeNewLineMaterial(*g, *pMate, l.pszMate);
        EXPECT_EQ(g->GetCellTextByName(nRow, "Lot").str(), l.pszLot);
        EXPECT_EQ(g->GetCellTextByName(nRow, "WP").str(), l.pszWP);
        // On with Tab past the lot and the step to the quantity.
        for (int n = 0; n < 4 && g->GetCurCol() != nQtyCol; ++n)
        {
            PressKey(VK_TAB);
            DeliverInput();
        }
        ASSERT_EQ(g->GetCurCol(), nQtyCol);
        // Read again because the cursor has now passed through the lot and step cells, which must
        // not put the defaults back.
        EXPECT_EQ(g->GetCellTextByName(nRow, "WP").str(), l.pszWP);
        TypeText(l.pszQty);
        DeliverInput();
        PressKey(VK_TAB);
        DeliverInput();
    }
    ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
    // Shows that the lot and step were stored and not merely displayed; ordering by ID keeps the
    // order of entry.
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || WP FROM InOutDtl WHERE "
                     "InOutCode='G1' ORDER BY ID"),
              (Strings{"STOOL/L1/WP2", "TBL/P01/AllWP"}));
    // Gives the page a fixed date, so the check does not depend on the day the test runs.
    Exec("UPDATE InOut SET InOutDate='2004-01-15' WHERE Code='G1'");
    // The answer is queued before the command, because the check asks its question while
    // SendMessage is still running.
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, kCmdCheck);
    RunUntilIdle();
    const Strings boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    // Only the last box is compared; the question answered above may stand before it.
    EXPECT_EQ(boxes.back(),
              "Page(G1): the outsourcing order EP has no line of TBL in lot P01 at All "
              "Procedures for the sale order, top product and parent material this "
              "line names.");
    // The refusal holds for the whole page: the STOOL line, which does match, has posted nothing
    // to stock or to the supplier's account either.
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='G1'"), 0);
    EXPECT_EQ(Count("StockInOutTrans"), 0);
    EXPECT_EQ(Count("PayAccTrans"), 0);

    // Removes the line without a match behind the editor's back; the same open page is then
    // checked a second time.
    Exec("DELETE FROM InOutDtl WHERE MateCode='TBL'");
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, kCmdCheck);
    RunUntilIdle();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='G1'"), 1)
        << ::testing::PrintToString(TakeBoxes());
    // The 4 stools at the order's price of 5.00 make 20.00; the receipt line itself was typed
    // without a price.
    EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='X'"), 20, 0.005);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE MateCode='STOOL'"), 4);
    // Receiving the stools must leave the order checked, as the TBL lines are still open.
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='EP'"), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
    CloseAll();
}

TEST_P(ExtProducePagesTest, EachListShowsItsKindWithItsCaptionsAndChecksThroughItsRoutine)
{
    Exec("UPDATE UserInfo SET CurAccState=0, AllowNegativeOnHand=0, TakeMate_To_Produce=0");
    Suppliers();
    // Stock W starts with 8 of M and each page moves 2, so an issue or return takes it to 6 and a
    // receipt to 10. The order line of 10 leaves room for all of them.
    Build()
        .Stock("W")
        .Mate("M")
        .Lot("M", "P01", 12, 1.5)
        .OnHand("W", "M", "P01", 8)
        .ProduceOrder("E", {.checked = 1, .typeCode = "1", .suppCode = "X"})
        .ProduceOrderLine("E", "M", 10)
        .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('E', 'M', 10)");
    Exec("UPDATE ProduceOrderDtl SET Price=2");
    for (const ExtKind* k : kExtKinds)
    {
        // Issue and return name the firm on the in side and W on the out side; the receipt swaps
        // them.
        const bool bToFirm = k->nTypeCode != 65536;
        const CString strCode = CString("K") + std::to_string(k->nTypeCode).c_str();
        Build()
            .StockPage(strCode, {.typeCode = std::to_string(k->nTypeCode).c_str(),
                                 .inStock = bToFirm ? "X" : "W",
                                 .outStock = bToFirm ? "W" : "X"})
            .StockLine(strCode, "M", "P01", 2);
    }
    // A page of a fourth kind, which must appear in none of the three lists.
    Build().StockPage("P16", {.typeCode = "16", .inStock = "W", .outStock = "D"});
    // Puts the pages under order E, whose line and material row the checks can then find.
    Exec("UPDATE InOut SET PageCode='E'");
    Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");
    for (const ExtKind* k : kExtKinds)
    {
        SCOPED_TRACE(k->pszTitle);
        auto* pList = Open<CProductionPageView>(k->pList);
        ASSERT_NE(pList, nullptr);
        CDLDBGrid& g = *pList->GetGrid();
        g.Requery();
        // Four pages exist by now, so a single row proves that the list filters by its kind.
        ASSERT_EQ(g.GetRowCount(), 1);
        const std::string code = "K" + std::to_string(k->nTypeCode);
        EXPECT_EQ(g.GetCellTextByName(0, "Code").str(), code);
        Strings expected;
        for (const std::string& s : k->captions)
            expected.push_back(TranslateText(s.c_str()).str());
        EXPECT_EQ(Captions(g), expected);
        EXPECT_EQ(g.EditorClass, k->pEditor);
        EXPECT_EQ(pList->m_nAllowmentNo, pList->GetKind().nModuleID);
        EXPECT_NE(GetCheckRoutine(pList->GetKind().nModuleID), nullptr);
        // The routine must be the same whether it is looked up by the kind or by its module
        // number.
        EXPECT_EQ(KindCheckRoutine(pList->GetKind()), GetCheckRoutine(pList->GetKind().nModuleID));
        const CString strState =
            CString("SELECT Checked FROM InOut WHERE Code='") + code.c_str() + "'";
        RunListCommand(*pList, ID_LIST_CHECK);
        // The boxes are taken only when the comparison fails, to show why the check was refused.
        EXPECT_EQ(Number(strState), 1) << ::testing::PrintToString(TakeBoxes());
        // One ledger row for the page's one line.
        EXPECT_EQ(Number(CString("SELECT COUNT(*) FROM StockInOutTrans WHERE InOutCode='") +
                         code.c_str() + "'"),
                  1);
        EXPECT_TRUE(AccountReconciles(Conn()));
        // Undone within the same pass, so that the next kind starts from the same 8 on hand.
        RunListCommand(*pList, ID_LIST_UNCHECK);
        EXPECT_EQ(Number(strState), 0) << ::testing::PrintToString(TakeBoxes());
        CloseAll();
    }
    // After three rounds of check and uncheck the stock is back at its first quantity; a one-sided
    // posting would show here.
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='W'"), 8);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ExtProducePagesTest, TheReturnGridShowsPricesWithTheReturnsRightOnly)
{
    for (bool bPrice : {true, false})
    {
        SCOPED_TRACE(bPrice ? "priced" : "no price right");
        Allow(50, 2, bPrice);
        // Set to the opposite of the return's own right in both passes, so a grid that reads the
        // wrong one fails whichever pass runs.
        Allow(49, 2, !bPrice); // the produce return's byte does not count
        // The grid is created directly on the frame, without an editor, since only its columns are
        // of interest.
        auto g = std::make_unique<CExtProduceRetDtlGrid>();
        ASSERT_TRUE(
            g->Create(CRect(0, 0, 600, 300), m_pFrame, 201, nullptr, WS_CHILD | WS_VISIBLE));
        Strings fields;
        for (int i = 0; i < g->GetFieldCount(); ++i)
            fields.push_back(g->GetFieldInfo(i).FieldName.str());
        Strings expected = {"ID",   "InOutCode", "MateCode", "Name",    "Script",
                            "Unit", "Custom1",   "Custom2",  "Custom3", "Lot",
                            "WP",   "Qty",       "BadQty"};
        // The price and the subtotal come and go together, between BadQty and Photo, so the place
        // of the later column moves with the right.
        if (bPrice)
        {
            expected.push_back("Price");
            expected.push_back("SubTotal");
        }
        expected.push_back("Photo");
        EXPECT_EQ(fields, expected);
        EXPECT_EQ(g->SQLText.Right(2), ") ");
        EXPECT_EQ(g->GetTitle(), TranslateText("Detail"));
        // The window is destroyed while its object still exists, and before the next pass creates
        // another with the same id.
        g->DestroyWindow();
    }
}

TEST_P(ExtProducePagesTest, ASupplierCodeLongerThanTheStockColumnIsRefused)
{
    // The code has 16 characters. The supplier table holds it, but the page keeps the firm in its
    // stock column, which is shorter.
    Build().Supp("X234567890123456").Mate("M");
    // Type 2 makes the supplier one that the issue's lookup offers.
    Exec("UPDATE Supp SET TypeCode='2'");
    StoreLayouts({"Form_49"});
    CBasicInOutDlg* v = NewFromList(kIssue);
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "I1");
    // A page with a line: only the processor is wrong.
    auto* g = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId));
    ASSERT_NE(g, nullptr);
    TypeLine(*g, {{"MateCode", "M"}, {"Qty", "1"}});
    auto* pSupp = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(254));
    ASSERT_NE(pSupp, nullptr);
    // Sets the code directly and then reports the change as an edit, so that the page takes the
    // value over before Save.
    pSupp->SetCode("X234567890123456");
    pSupp->SetModified(1);
    pSupp->NotifyParentChanged();
    RunUntilIdle();
    // Drops whatever the selection itself brought up, so the comparison below sees the boxes of
    // Save alone.
    TakeBoxes();
    EXPECT_EQ(v->Save(), 0);
    EXPECT_EQ(TakeBoxes(), Strings{"The value of 'Processor' is too long!"});
    // The header is refused before anything is written, so no page without its lines stays behind.
    EXPECT_EQ(Count("InOut"), 0);
}

// The three editors on their stored layouts as a user sees them.
TEST_P(ExtProducePagesTest, TheEditorsInBothLanguages)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    Suppliers();
    Exec("UPDATE Supp SET Name='Harbour Coating' WHERE Code='X'");
    // The Chinese material name appears in both languages' pictures, so the English ones show its
    // characters as well.
    Build().Stock("W", "Paint Store").Mate("M", {.name = "焊接框架"});
    for (const ExtKind* k : kExtKinds)
    {
        const bool bToFirm = k->nTypeCode != 65536;
        const CString strCode = CString("K") + std::to_string(k->nTypeCode).c_str();
        Build()
            .StockPage(strCode, {.typeCode = std::to_string(k->nTypeCode).c_str(),
                                 .inStock = bToFirm ? "X" : "W",
                                 .outStock = bToFirm ? "W" : "X"})
            .StockLine(strCode, "M", "P01", 6, 2.5);
    }
    // Fills the order and the notes, which the page builder was not given, so the pictures have no
    // empty fields there.
    Exec("UPDATE InOut SET PageCode='EP-9', Notes='For order EP-9'");
    StoreLayouts({"Form_49", "Form_50", "Form_52"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    // Code page 437 selects English and 936 Simplified Chinese. The editors are opened anew for
    // each, after the language is set.
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string suffix = nCodePage == 936 ? "-chs.png" : "-eng.png";
        for (const ExtKind* k : kExtKinds)
        {
            const CString strCode = CString("K") + std::to_string(k->nTypeCode).c_str();
            ASSERT_NE(Open<CBasicInOutDlg>(k->pEditor, k->pszTitle, strCode), nullptr);
            Picture(*m_pFrame, std::string("ext-page-") + k->pszTitle + suffix);
            CloseAll();
        }
    }
    // The language table is shared by the whole process, so English is put back for the tests that
    // follow.
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(ExtProducePagesTest, TheFourListsAndTheOrderPrintThroughTheirTemplates)
{
    Suppliers();
    Exec("UPDATE Supp SET Name='Harbour Coating' WHERE Code='X'");
    // EP-7 is an outsourcing order and PO-1 is built without that type; PO-1 must therefore be
    // missing from the printed order list.
    Build()
        .Stock("W", "Paint Store")
        .Mate("P1", {.name = "Frame"})
        .ProduceOrder("EP-7", {.typeCode = "1", .suppCode = "X"})
        .ProduceOrderLine("EP-7", "P1", 4)
        .ProduceOrder("PO-1");
    Exec("UPDATE ProduceOrderDtl SET Price=12.5");
    // The total is stored by hand and fits the line: 4 at 12.50 is 50.00, the text looked for in
    // the prints.
    Exec("UPDATE ProduceOrder SET Total=50, POCode='PLAN-3' WHERE Code='EP-7'");
    for (const ExtKind* k : kExtKinds)
    {
        const bool bToFirm = k->nTypeCode != 65536;
        const CString strCode = CString("K") + std::to_string(k->nTypeCode).c_str();
        Build()
            .StockPage(strCode, {.typeCode = std::to_string(k->nTypeCode).c_str(),
                                 .inStock = bToFirm ? "X" : "W",
                                 .outStock = bToFirm ? "W" : "X"})
            .StockLine(strCode, "P1", "P01", 6, 2.5);
    }
    Exec("UPDATE InOut SET PageCode='EP-7'");
    // Each entry names texts its print must contain and one code of another kind it must not. The
    // page codes differ by their type number, so none is contained in another.
    struct
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        std::vector<const char*> want;
        const char* pszNot; // another kind's page
    } prints[] = {
        {RUNTIME_CLASS(CExtProduceView),
         "ExtProduce List",
         {"EP-7", "Harbour Coating", "PLAN-3", "50.00"},
         "PO-1"},
        {RUNTIME_CLASS(CExtTakeMateView),
         "ExtTakeMate List",
         {"K32768", "Paint Store", "Harbour Coating", "EP-7"},
         "K65536"},
        {RUNTIME_CLASS(CExtProduceInView),
         "ExtProduceIn List",
         {"K65536", "Paint Store", "Harbour Coating", "EP-7"},
         "K131072"},
        {RUNTIME_CLASS(CExtProduceRetView),
         "ExtProduce Ret List",
         {"K131072", "Paint Store", "Harbour Coating", "EP-7"},
         "K32768"},
    };
    for (const auto& p : prints)
    {
        SCOPED_TRACE(p.pszTemplate);
        // The template has to be in the account before the print command looks for it.
        StoreBuiltInTemplate("eng", p.pszTemplate);
        auto* pList = Open<CDLTreeListView>(p.pList);
        ASSERT_NE(pList, nullptr);
        const std::string pdf = std::string(p.pList->m_lpszClassName) + ".pdf";
        // The rows are few enough for one sheet; a second page would mean that the template breaks
        // wrongly.
        EXPECT_EQ(PrintToPdf(*pList, pdf, ID_LIST_PRINT).size(), 1u);
        const std::string text = PdfText(m_files.File(pdf));
        for (const char* pszWant : p.want)
            EXPECT_NE(text.find(pszWant), std::string::npos) << pszWant << "\n" << text;
        // Finding the wanted texts alone would also pass for a print of all kinds, hence the
        // search for a foreign code.
        EXPECT_EQ(text.find(p.pszNot), std::string::npos) << "only its kind";
        EXPECT_EQ(TakeBoxes(), Strings());
        CloseAll();
    }
    // The order itself prints from its editor with a template of its own, after the lists are
    // closed.
    StoreBuiltInTemplate("eng", "ExtProduce");
    auto* v = Open<CDataInputView>(RUNTIME_CLASS(CExtProduceDlg), "ExtProduce", "EP-7");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(PrintToPdf(*v, "order.pdf").size(), 1u);
    const std::string text = PdfText(m_files.File("order.pdf"));
    // Frame is the name of material P1, so the line must print with the material's data and not
    // just its code.
    for (const char* pszWant : {"EP-7", "Harbour Coating", "Frame", "50.00"})
        EXPECT_NE(text.find(pszWant), std::string::npos) << pszWant << "\n" << text;
    EXPECT_EQ(TakeBoxes(), Strings());
}

// Creates the tests above once per database provider; the picture test asks IsPostgres to leave
// out the repeat.
FAB_BUSINESS_PROVIDERS(ExtProducePagesTest);

} // namespace extproduce_pages_test
