// The lists and pages of stocks, departments and work procedures on a fresh
// account of each provider: the lists' configuration, the import's rights,
// the pages from their stored layouts and without them, and the code
// changes that carry a stock's or work procedure's code into the tables
// naming it, all or nothing.
#include "MasterDataTest.h"

#include "account/CreateMDB.h"
#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "lists/ListViewShared.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "modules/masterdata/MasterRecordKinds.h"
#include "modules/masterdata/MasterRecordPage.h"
#include "modules/masterdata/MasterRecordView.h"
#include "platform/data/SqlQuote.h"
#include "posting/GoodBadCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "platform/win/framework/CmdUI.h"

#include <array>
#include <vector>

namespace
{

// What one list view must be set up with; the test opens the view and compares its grid and rights
// number with these values.
struct ListCase
{
    const CRuntimeClass* pView;
    const char* pszSql;
    const char* pszTable;
    const char* pszTitle;
    int nRights;
    const char* pszEditor;
    const char* pszCodes; // the rows' codes, in the list's order
};

// Joins the first column's cells with commas in the shown order; in these lists that column is the
// code.
std::string Codes(const CDLDBGrid& grid)
{
    std::string s;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        s += (r ? "," : "") + grid.GetCellText(r, 0).str();
    return s;
}

// Writes the column set-up as one string, so that a change in order, caption, type, width or flags
// fails a single comparison. A column reads name=caption:type:width:hidden:editable, for example
// "Notes=Notes:10:75:0:0" when the caption is not translated, and columns are parted by "|".
std::string FieldsOf(const CDLDBGrid& grid)
{
    std::string s;
    for (int c = 0; c < grid.GetFieldCount(); ++c)
    {
        const CDLGridField f = grid.GetFieldInfo(c);
        char sz[48];
        // The width the code gives; the list shows its content's.
        std::snprintf(sz, sizeof sz, ":%d:%d:%d:%d", f.FieldType, f.GivenWidth, f.IsHidden,
                      f.IsEditable);
        s += (c ? "|" : "") + f.FieldName.str() + "=" + f.FieldCaption.str() + sz;
    }
    return s;
}

// BuildReferences and StockRefs belong together: the first puts S1 exactly once into each column
// that the second counts, so a full set of references is fifteen ones. A new column in StockRefs
// needs a matching row in BuildReferences, and the number 15 in the rename tests has to follow.
class MasterRecordTest : public MasterDataTest
{
protected:
    // Every table that can name stock or workroom S1, department D1, and
    // the tables that name work procedure W1.
    void BuildReferences()
    {
        // S2 is the bystander: rows naming it must come through a rename of S1 unchanged.
        Build().Stock("S1", "Main").Stock("S2", "Other").Mate("M1", {.stockCode = "S1"});
        Exec("UPDATE Mate SET WorkroomCode='S1' WHERE Code='M1'");
        // The two pages mirror each other, so S1 stands once as the receiving and once as the
        // issuing stock.
        Build().StockPage("P1", {.inStock = "S1", .outStock = "S2"});
        Build().StockPage("P2", {.inStock = "S2", .outStock = "S1"});
        Build()
            .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('W1', 'Cutting')")
            .OnHand("S1", "M1", "L1", 3, "W1")
            .Row("INSERT INTO StockAllowment(UserCode, StockCode) VALUES('admin', 'S1')")
            .Row("INSERT INTO StockInOutTrans(MateCode, StockCode, InStockCode, OutStockCode, WP) "
                 "VALUES('M1', 'S1', 'S1', 'S1', 'W1')")
            .Row("INSERT INTO TransTotal(StockCode, MateCode, Lot) VALUES('S1', 'M1', 'L1')")
            .Row("INSERT INTO Department(Code, Name) VALUES('D1', 'Assembly')")
            .Row("INSERT INTO WPListDtl(MateCode, WP) VALUES('M1', 'W1')")
            .Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP) VALUES('PO1', "
                 "'M1', 'W1')")
            .Row("INSERT INTO BOM(ProdCode, WP, MateCode) VALUES('M1', 'W1', 'M2')")
            .Row("INSERT INTO ProduceOrder(Code, WorkRoomCode, TypeCode) VALUES('PO1', 'S1', '0')")
            .Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, WP) VALUES('PO1', "
                 "'M1', 'W1')")
            .Row("INSERT INTO ProduceFinish(Code, WorkRoomCode) VALUES('PF1', 'S1')")
            .Row("UPDATE WPListDtl SET Workroom='S1'")
            .Row("UPDATE ProduceFinishDtl SET Workroom='S1'")
            .Row("INSERT INTO InOutDtl(InOutCode, MateCode, WP) VALUES('P1', 'M1', 'W1')")
            // An outsourcing order names its supplier, here one whose code
            // is also a stock's.
            .Row("INSERT INTO ProduceOrder(Code, WorkRoomCode, TypeCode) VALUES('EX1', 'S1', '1')");
    }

    // Where stock S1 (or its new code) stands: one count per column that
    // names stocks.
    std::vector<double> StockRefs(const char* pszCode)
    {
        // Table and column pairs; the order fixes which position of the returned vector belongs to
        // which column, so a failed comparison can be traced back to its column.
        static const char* const columns[][2] = {
            {"Mate", "StockCode"},           {"InOut", "InStock"},
            {"InOut", "OutStock"},           {"OnHand", "StockCode"},
            {"StockAllowment", "StockCode"}, {"StockInOutTrans", "StockCode"},
            {"TransTotal", "StockCode"},     {"StockInOutTrans", "InStockCode"},
            {"StockInOutTrans", "OutStockCode"}, {"StockWorkroom", "Code"},
            {"Mate", "WorkroomCode"},            {"ProduceOrder", "WorkRoomCode"},
            {"ProduceFinish", "WorkRoomCode"},   {"ProduceFinishDtl", "Workroom"},
            {"WPListDtl", "Workroom"}};
        std::vector<double> counts;
        for (const auto& c : columns)
        {
            // The code goes through SqlQuote because a test counts a code holding a quote. Orders
            // are limited to TypeCode '0', since the work room column of an outsourcing order
            // holds a supplier's code: EX1 also reads 'S1' and would make the count 2.
            CString strSql;
            strSql.Format("SELECT COUNT(*) FROM %s WHERE %s=%s%s", c[0], c[1],
                          SqlQuote(pszCode).GetString(),
                          CString(c[0]) == "ProduceOrder" ? " AND TypeCode='0'" : "");
            counts.push_back(Number(strSql));
        }
        return counts;
    }

    CStkNameDlg* OpenStock(const char* pszCode)
    {
        return Open<CStkNameDlg>(RUNTIME_CLASS(CStkNameDlg), "Stock", pszCode);
    }
};

// Opens the three lists in turn and checks that they share one column set-up and differ in table,
// title, rights number and editor class.
TEST_P(MasterRecordTest, EachListShowsItsWholeTableWithTheFourColumns)
{
    Build().Stock("S2").Stock("S1");
    Build()
        .Row("INSERT INTO Department(Code, Name) VALUES('D1', 'Assembly')")
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('W1', 'Cutting')")
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('W2', 'Welding')");
    const ListCase cases[] = {
        {RUNTIME_CLASS(CStkNameView), "Select * from StockWorkroom", "StockWorkroom", "Stock List",
         2, "CStkNameDlg", nullptr},
        {RUNTIME_CLASS(CDepartmentView), "Select * from Department", "Department",
         "Department List", 2, "CDepartmentDlg", "D1"},
        {RUNTIME_CLASS(CWorkProcedureView), "Select * from WorkProcedure", "WorkProcedure",
         "WorkProcedure List", 18, "CWorkProcedureDlg", "AllWP,W1,W2"},
    };
    // The captions are built with TranslateText, as the lists show them, so the expectation holds
    // in whatever language the test runs.
    const std::string strColumns = "Code=" + TranslateText("ShortName").str() + ":2:75:0:0|Name=" +
                                   TranslateText("Name").str() + ":2:75:0:0|Notes=" +
                                   TranslateText("Notes").str() + ":10:75:0:0|CreateDate=" +
                                   TranslateText("CreateDate").str() + ":3:75:0:0";
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.pszTitle);
        auto* v = Open<CMasterRecordView>(c.pView);
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        EXPECT_STREQ(g.SQLText, c.pszSql);
        EXPECT_STREQ(g.TableName, c.pszTable);
        EXPECT_STREQ(g.GetTitle(), c.pszTitle);
        EXPECT_EQ(FieldsOf(g), strColumns);
        EXPECT_STREQ(g.GetKeyFieldList(), "Code");
        EXPECT_EQ(v->m_nAllowmentNo, c.nRights);
        ASSERT_NE(g.EditorClass, nullptr);
        EXPECT_STREQ(g.EditorClass->m_lpszClassName, c.pszEditor);
        EXPECT_EQ(v->GetTree(), nullptr);
        // With no condition of any of the three sorts the grid reads its whole table.
        EXPECT_TRUE(g.TypeCondition.IsEmpty() && g.ExtraCondition.IsEmpty() &&
                    g.ListCondition.IsEmpty());
        // For the stocks it is enough that S1 appears in the list; the other two tables are
        // compared row for row.
        if (c.pszCodes)
            EXPECT_EQ(Codes(g), c.pszCodes);
        else
            EXPECT_NE(Codes(g).find("S1"), std::string::npos) << Codes(g);
    }
    if (!IsPostgres())
    {
        // A fixed window size, so that the picture does not depend on the size the frame started
        // with.
        m_pFrame->MoveWindow(0, 0, 900, 600);
        Open<CMasterRecordView>(RUNTIME_CLASS(CStkNameView));
        Picture("stock-list.png");
    }
}

// An employee's stock rights are bytes by position, matching the stocks in their order. Deleting a
// stock from the middle must therefore pull the later bytes forward, and a refused delete must
// leave them alone.
TEST_P(MasterRecordTest, AStockDeleteRefusesWhatTheBooksNameAndKeepsTheRightsOnTheirStocks)
{
    // Emptied first so that A, B and C take positions 0, 1 and 2, which the expected blocks rely
    // on.
    Exec("DELETE FROM StockWorkroom");
    Build().Stock("A").Stock("B").Stock("C").Mate("M1");
    // Rights by position: A read (1), B write (2), C setup (4); E2 has no
    // block at all.
    Exec("INSERT INTO Empl(Code, Name, StockAllowment) VALUES('E1', 'One', 0x010204)");
    Exec("INSERT INTO Empl(Code, Name) VALUES('E2', 'Two')");
    // Returns the first four bytes of an employee's stored block, one more than there are stocks,
    // so the place left empty behind the last stock is seen too.
    auto block = [this](const char* pszCode)
    {
        RecordsetPtr pSet =
            OpenSet(CString("SELECT StockAllowment FROM Empl WHERE Code=") + SqlQuote(pszCode));
        // Zeroed at the start, so an employee who is not found reads as 0, 0, 0, 0.
        std::array<BYTE, 256> bytes{};
        if (pSet && !pSet->IsEOF())
            LoadRightsBlock(pSet->GetCollect("StockAllowment"), bytes.data(), bytes.size());
        CloseSet(pSet);
        return std::vector<int>(bytes.begin(), bytes.begin() + 4);
    };
    auto* v = Open<CMasterRecordView>(RUNTIME_CLASS(CStkNameView));
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    // Deletes B through the list's own command and returns the message boxes that followed the
    // question: one refusal, or nothing when the delete went through.
    auto deleteB = [&]()
    {
        // The rows are changed by plain SQL between calls, so the grid is read again and an old
        // selection dropped before B is looked up by its code.
        g.Requery();
        g.ClearSelection();
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetCellText(r, 0) == "B")
            {
                g.SetCurCell(r, 0);
                g.SelectRow(r, TRUE);
            }
        // The answer is queued before the command is sent, because SendMessage returns only after
        // the question has been answered.
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, ID_LIST_DELETE);
        RunUntilIdle();
        std::vector<std::string> boxes = TakeBoxes();
        if (!boxes.empty()) boxes.erase(boxes.begin()); // the question
        return boxes;
    };

    struct Case
    {
        const char* pszRow;
        const char* pszRefusal;
    };
    // Each row gives one reason to refuse. The second names the stock as 'b' and holds bad goods
    // only, so the check has to ignore case and look at OnHandBad as well as Qty.
    const Case cases[] = {
        {"INSERT INTO OnHand(StockCode, MateCode, Lot, Qty) VALUES('B', 'M1', 'L1', 2)",
         "Stock B still holds M1, can't delete it!"},
        {"INSERT INTO OnHand(StockCode, MateCode, Lot, OnHandBad) VALUES('b', 'M1', 'L1', 1)",
         "Stock B still holds M1, can't delete it!"},
        {"INSERT INTO InOut(Code, InStock) VALUES('IO1', 'B')",
         "Stock B is on page IO1, can't delete it!"},
        {"INSERT INTO InOut(Code, OutStock) VALUES('IO2', 'B')",
         "Stock B is on page IO2, can't delete it!"},
        {"INSERT INTO StockInOutTrans(MateCode, StockCode, InOutCode) VALUES('M1', 'B', 'IO3')",
         "Stock B has journal rows of page IO3, can't delete it!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszRefusal);
        Exec(c.pszRow);
        EXPECT_EQ(deleteB(), std::vector<std::string>{c.pszRefusal});
        EXPECT_EQ(Number("SELECT COUNT(*) FROM StockWorkroom WHERE Code='B'"), 1);
        EXPECT_EQ(block("E1"), (std::vector<int>{1, 2, 4, 0}));
        // The tables are emptied after each case, so that the next refusal can come only from its
        // own row.
        for (const char* pszTable : {"OnHand", "InOut", "StockInOutTrans"})
            Exec(CString("DELETE FROM ") + pszTable);
    }

    // An empty cell goes with the stock; C's rights move onto C's new place,
    // in the logged-in employee's rights too.
    Build().OnHand("B", "M1", "L1", 0).OnHand("A", "M1", "L1", 0);
    // E1 becomes the logged-in employee before the delete, so the rights held in memory can be
    // checked beside the stored ones.
    m_app.SetUserCode("E1");
    EXPECT_EQ(deleteB(), std::vector<std::string>{});
    EXPECT_EQ(Column("SELECT Code FROM StockWorkroom ORDER BY ID"),
              (std::vector<std::string>{"A", "C"}));
    // B's cell with quantity 0 did not hinder the delete and is gone; A's equally empty cell
    // stays.
    EXPECT_EQ(Column("SELECT StockCode FROM OnHand"), std::vector<std::string>{"A"});
    // From 1, 2, 4, 0 the byte at B's position 1 is taken out, so C's 4 moves from position 2 to 1
    // and a zero fills the end.
    EXPECT_EQ(block("E1"), (std::vector<int>{1, 4, 0, 0}));
    EXPECT_EQ(block("E2"), (std::vector<int>{0, 0, 0, 0}));
    // The application's copy must shift in the same way: C is now at index 1, and index 2 is
    // cleared.
    EXPECT_EQ(m_app.GetStockAllowment()[1], 4);
    EXPECT_EQ(m_app.GetStockAllowment()[2], 0);
}

// One right is granted at a time. Byte 18 is the rights number of the work procedure list itself,
// yet it does not open that list's import; byte 0 does.
TEST_P(MasterRecordTest, ImportNeedsTheStockSetupOrForWorkProceduresTheSystemRight)
{
    auto* pStocks = Open<CMasterRecordView>(RUNTIME_CLASS(CStkNameView));
    auto* pDepartments = Open<CMasterRecordView>(RUNTIME_CLASS(CDepartmentView));
    auto* pProcedures = Open<CMasterRecordView>(RUNTIME_CLASS(CWorkProcedureView));
    ASSERT_TRUE(pStocks && pDepartments && pProcedures);
    const auto enabled = [](CMasterRecordView* v)
    { return AfxIsCommandEnabled(v, CMasterRecordView::kImportCmd, TRUE) != 0; };
    struct
    {
        int nByte;
        // The first flag stands for the stock and the department list, which follow the same
        // right.
        bool bStocks, bProcedures;
    } rights[] = {{2, true, false}, {0, false, true}, {18, false, false}};
    for (const auto& r : rights)
    {
        SCOPED_TRACE(r.nByte);
        // Cleared on each round, so that a right granted for the case before cannot enable the
        // command.
        AllowNothing();
        Allow(r.nByte, 0, true);
        EXPECT_EQ(enabled(pStocks), r.bStocks);
        EXPECT_EQ(enabled(pDepartments), r.bStocks);
        EXPECT_EQ(enabled(pProcedures), r.bProcedures);
    }
}

// Each page is opened twice, first with its stored layout and then with the layout table emptied,
// to tell the two ways of building the header apart.
TEST_P(MasterRecordTest, PagesLoadTheirStoredLayoutsAndWithoutThemTheirDefaults)
{
    Build().Stock("S1").Row("INSERT INTO Department(Code, Name) VALUES('D1', 'Assembly')");
    Build().Row("INSERT INTO WorkProcedure(Code, Name) VALUES('W1', 'Cutting')");
    struct
    {
        const CRuntimeClass* pClass;
        const char* pszTitle;
        const char* pszCode;
        const char* pszLayout;
        // The fields left when no layout is stored: none for stock and department, three for the
        // work procedure.
        int nDefaultFields;
    } pages[] = {{RUNTIME_CLASS(CStkNameDlg), "Stock", "S1", "Form_29", 0},
                 {RUNTIME_CLASS(CDepartmentDlg), "Department", "D1", "Form_30", 0},
                 {RUNTIME_CLASS(CWorkProcedureDlg), "WorkProcedure", "W1", "Form_41", 3}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.pszTitle);
        auto* v = Open<CMasterRecordPage>(p.pClass, p.pszTitle, p.pszCode);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        ASSERT_EQ(v->GetDbObjectCount(), 3);
        EXPECT_EQ(v->m_strKeyFieldName, "Code");
        EXPECT_EQ(v->m_strFormTitle, p.pszTitle);
        EXPECT_EQ(v->m_strTableName, v->GetKind().pszTable);
        CString strShown;
        // A filled name control shows that the row's data was loaded, not just the controls
        // created.
        v->GetDlgItem(251)->GetWindowText(strShown);
        EXPECT_NE(strShown, "");
        // The open page was built from the stored layout; closing it makes the next Open build a
        // new one.
        m_pFrame->CloseAllViews();
        RunUntilIdle();

        Exec(CString("DELETE FROM ") + p.pszLayout);
        v = Open<CMasterRecordPage>(p.pClass, p.pszTitle, p.pszCode);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetDbObjectCount(), p.nDefaultFields);
    }
    // Relies on the order of the cases: the work procedure comes last, so its page without a
    // stored layout is still the active view.
    auto* v = dynamic_cast<CWorkProcedureDlg*>(m_pFrame->GetActiveView());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_strTypeFieldName, "");
    EXPECT_EQ(v->m_strTypeValue, "-1");
    // Paired by index with the field names below: control 248 must edit Code, 251 Name and 261
    // Notes.
    const int ids[] = {248, 251, 261};
    const char* const fields[] = {"Code", "Name", "Notes"};
    for (int i = 0; i < 3; ++i)
    {
        CDbObject* pObj = v->FindDbObjectByID(ids[i]);
        ASSERT_NE(pObj, nullptr);
        EXPECT_EQ(pObj->FieldName, fields[i]);
        EXPECT_TRUE(pObj->bStatic && pObj->bObjWnd);
    }
    EXPECT_EQ(v->FindDbObjectByID(248)->Caption, "编号");
    EXPECT_EQ(v->FindDbObjectByID(261)->GetClassName(), "CNotesEdit");
    CString strName;
    v->GetDlgItem(251)->GetWindowText(strName);
    EXPECT_EQ(strName, "Cutting");
    if (!IsPostgres()) Picture("work-procedure-default.png");
}

// Saves a new code through the page and then counts both codes, so a column left behind shows up
// as well as one that was carried over.
TEST_P(MasterRecordTest, AStockRenameCarriesTheCodeIntoEveryColumnNamingIt)
{
    BuildReferences();
    CStkNameDlg* v = OpenStock("S1");
    ASSERT_NE(v, nullptr);
    // A quote in the new code is data, not SQL.
    Type(*v, 248, "S1'X");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    // One row per column under the new code and none under the old: the references moved, and none
    // was lost or doubled.
    EXPECT_EQ(StockRefs("S1'X"), std::vector<double>(15, 1));
    EXPECT_EQ(StockRefs("S1"), std::vector<double>(15, 0));
    // Pages P1 and P2 both name S2 on their other side, and both must still do so.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut WHERE InStock='S2' OR OutStock='S2'"), 2);
    // The outsourcing order's S1 is a supplier's code, so the stock's rename must not touch it.
    EXPECT_EQ(Text("SELECT WorkRoomCode FROM ProduceOrder WHERE Code='EX1'"), "S1");
}

// Tries three codes on the same open page: one whose save is broken off midway, one that is too
// long and one that just fits. The last save proves that the page can still be used after two
// failures.
TEST_P(MasterRecordTest, AFailedStockRenameLeavesEverythingOnTheOldCode)
{
    BuildReferences();
    const std::vector<double> before = StockRefs("S1");
    // Makes sure the references exist beforehand; comparing with an empty start would prove
    // nothing.
    ASSERT_EQ(before, std::vector<double>(15, 1));

    CStkNameDlg* v = OpenStock("S1");
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "S9");
    // Lets the save begin and fails a later statement, so the transaction has to take back what
    // was already written. The 0 after the save switches the failure off again before the counts
    // are read.
    Connection::FailStatementAfter(5);
    EXPECT_EQ(v->Save(), 0);
    Connection::FailStatementAfter(0);
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(StockRefs("S1"), before);
    EXPECT_EQ(StockRefs("S9"), std::vector<double>(15, 0));
    // The page still counts as modified, so the typed code is kept and can be corrected or saved
    // again.
    EXPECT_TRUE(v->IsRecordModified());

    // Sixteen bytes (eight Chinese characters) do not fit the stock pages'
    // columns: refused before any statement, naming the limit.
    Type(*v, 248, "仓库一二三四五六");
    EXPECT_EQ(v->Save(), 0);
    const std::vector<std::string> boxes = TakeBoxes();
    // Exactly one box is required before its text is read, since boxes[0] needs an element.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("15"), std::string::npos) << boxes[0];
    EXPECT_EQ(StockRefs("S1"), before);
    EXPECT_TRUE(v->IsRecordModified());

    // Fifteen bytes do.
    Type(*v, 248, "仓库一二三四五X");
    // Seven Chinese characters of two bytes and the X make 15, exactly the limit.
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(StockRefs("仓库一二三四五X"), before);
}

// The fifteen byte limit comes from the stock pages' columns. No page names S1 here, so a code of
// 18 characters is accepted and must reach the material's row uncut.
TEST_P(MasterRecordTest, AStockNoPageNamesTakesALongCode)
{
    Build().Stock("S1").Mate("M1", {.stockCode = "S1"});
    CStkNameDlg* v = OpenStock("S1");
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "WAREHOUSE-NORTH-01");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(Text("SELECT StockCode FROM Mate"), "WAREHOUSE-NORTH-01");
}

// A work procedure's code is followed into each table with a WP column, while a department has no
// references to carry and changes its own row alone.
TEST_P(MasterRecordTest, AWorkProcedureRenameReachesEveryColumnNamingItADepartmentOnlyItsRow)
{
    BuildReferences();
    // A table added to the account later follows too.
    Exec("CREATE TABLE ShiftPlan (Code VARCHAR(15), WP VARCHAR(15))");
    // The table is made inside the test, so its changed row shows that a rename also reaches
    // columns the account did not have when it was created.
    Exec("INSERT INTO ShiftPlan(Code, WP) VALUES('A', 'W1')");
    auto* pWP = Open<CMasterRecordPage>(RUNTIME_CLASS(CWorkProcedureDlg), "WorkProcedure", "W1");
    ASSERT_NE(pWP, nullptr);
    Type(*pWP, 248, "W9");
    ASSERT_EQ(pWP->Save(), 1);
    // The set-up gives each of these tables a single row under W1, so reading one value is enough
    // to show that it changed.
    for (const char* pszTable : {"WPListDtl", "OnHand", "ProduceFinishDtl", "BOM", "StockInOutTrans",
                                 "ProduceOrderDtl", "InOutDtl", "ShiftPlan"})
    {
        EXPECT_EQ(Text(CString("SELECT WP FROM ") + pszTable), "W9") << pszTable;
    }
    EXPECT_EQ(Number("SELECT COUNT(*) FROM WorkProcedure WHERE Code='W9'"), 1);

    auto* pDept = Open<CMasterRecordPage>(RUNTIME_CLASS(CDepartmentDlg), "Department", "D1");
    ASSERT_NE(pDept, nullptr);
    Type(*pDept, 248, "D9");
    ASSERT_EQ(pDept->Save(), 1);
    EXPECT_EQ(Text("SELECT Code FROM Department"), "D9");
    // Checked once for both saves: neither rename may have shown a message.
    EXPECT_TRUE(TakeBoxes().empty());
}

// Goods checked into a workroom under a work procedure, both renamed, then
// the page unchecked: it takes back from the renamed cell, and no cell under
// an old code appears.
TEST_P(MasterRecordTest, AnUncheckAfterRenamesTakesBackFromTheRenamedCell)
{
    // The cell of K1 and W1 starts with 10 pieces and the page's line moves 3. Whatever the check
    // books, the uncheck has to bring the cell back to 10.
    Build()
        .Stock("K1", "Workroom")
        .Mate("M", {.price = 2, .total = 20})
        .Lot("M", "L1", 20, 2)
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('W1', 'Cutting')")
        .OnHand("K1", "M", "L1", 10, "W1")
        .StockPage("G1", {.typeCode = "16384", .inStock = "K1"})
        .StockLine("G1", "M", "L1", 3);
    // The line gets its work procedure before the check, so that the posting goes to the W1 cell
    // the set-up has filled.
    Exec("UPDATE InOutDtl SET WP='W1'");
    // The last argument gives the direction: 1 checks the page, -1 further down takes the check
    // back.
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", 1), 1);

    auto* pWP = Open<CMasterRecordPage>(RUNTIME_CLASS(CWorkProcedureDlg), "WorkProcedure", "W1");
    ASSERT_NE(pWP, nullptr);
    Type(*pWP, 248, "W9");
    // Both renames happen while the page is checked, so the cell and the journal rows written by
    // the check have to take the new codes too.
    ASSERT_EQ(pWP->Save(), 1);
    CStkNameDlg* pStock = OpenStock("K1");
    ASSERT_NE(pStock, nullptr);
    Type(*pStock, 248, "K9");
    ASSERT_EQ(pStock->Save(), 1);

    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", -1), 1);
    // Each cell becomes one string of stock, work procedure, quantity and bad quantity. A leftover
    // cell under K1 or W1 would add a second element and fail the comparison. The casts to int
    // keep decimals out of the text, so the providers give the same result.
    EXPECT_EQ(Column("SELECT StockCode || '/' || WP || ' ' || CAST(Qty AS int) || ' ' || "
                     "CAST(OnHandBad AS int) FROM OnHand ORDER BY ID"),
              std::vector<std::string>{"K9/W9 10 0"});
    // Counts journal rows that still carry either old code; a row that followed just one of the
    // two renames is caught as well.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans WHERE StockCode<>'K9' OR WP<>'W9'"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    // Beyond the single cell, the account's books as a whole must still agree after the check, two
    // renames and the uncheck.
    EXPECT_TRUE(AccountReconciles(Conn()));
}

} // namespace

// Runs each TEST_P above once per provider, so the SQL in these tests has to be valid for all of
// them.
FAB_BUSINESS_PROVIDERS(MasterRecordTest);
