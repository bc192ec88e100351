// The opening balances of receivables and payables: checking sets the
// partners' balances and unchecking restores them, from the list and from
// an editor that belongs to no list; the detail table's key refuses a
// partner twice; the editors' default header and grids; the lists.
#include "FinanceTest.h"

#include "testing/reconciliation/AccountReconciliation.h"

namespace
{

using Strings = std::vector<std::string>;

// One row per kind of opening-balance page. Each test loops over the rows and runs the same
// assertions on both, so a difference between the kinds belongs here as a field, not as a branch
// in a test.
struct InitTwin
{
    const char* pszName;
    const CRuntimeClass* pEditor;
    const CRuntimeClass* pList;
    const CRuntimeClass* pGrid;
    const char* pszTitle;
    const char* pszTable;
    const char* pszDtlTable;
    // Column of the detail table that holds the header's Code, I1 in these tests.
    const char* pszLinkField;
    const char* pszPartnerTable;
    const char* pszPartnerField;
    // Layout table of the editor. The default-header test empties it first so that no stored rows
    // shape the form.
    const char* pszLayout;
    int nAlign; // of the list's Checked and InitDate columns
    // True where the detail grid has a sixth column, at index 5; the other kind stops at five.
    bool bNotes;
};

const InitTwin kTwins[] = {
    {"receivable", RUNTIME_CLASS(CRevInitDlg), RUNTIME_CLASS(CRevInitView),
     RUNTIME_CLASS(CRevInitDtlGrid), "Rev Initial", "RevInit", "RevInitDtl", "RevInitCode", "Cust",
     "CustCode", "Form_33", 0, true},
    {"payable", RUNTIME_CLASS(CPayInitDlg), RUNTIME_CLASS(CPayInitView),
     RUNTIME_CLASS(CPayInitDtlGrid), "Pay Initial", "PayInit", "PayInitDtl", "PayInitCode", "Supp",
     "SuppCode", "Form_35", 2, false},
};

class OpeningBalanceTest : public FinanceTest
{
protected:
    // Partners A (balance 5) and B (7), each owing it on a checked stock
    // document of one line; page I1 opening A at 100 and B at -20.
    void BuildPage(const InitTwin& t)
    {
        // The partner table decides the kind. Customers get type code 2, custCode and a movement
        // of -1; suppliers get type code 1, suppCode and a movement of 1.
        const bool bCustomer = CString(t.pszPartnerTable) == "Cust";
        Build().Mate("M1");
        if (bCustomer)
            Build().Cust("A", 5).Cust("B", 7);
        else
            Build().Supp("A", 5).Supp("B", 7);
        // Each starting balance is backed by a document, DA or DB, with a line, a movement and an
        // account row for the same amount. AccountReconciles is expected to hold before any
        // opening is added, so a bare balance on the partner would not do.
        for (auto [pszPartner, dBalance] : {std::pair{"A", 5.0}, std::pair{"B", 7.0}})
        {
            const CString strDoc = CString("D") + pszPartner;
            CPageSpec spec{.checked = 1, .typeCode = bCustomer ? "2" : "1"};
            (bCustomer ? spec.custCode : spec.suppCode) = pszPartner;
            Build()
                .StockPage(strDoc, spec)
                .StockLine(strDoc, "M1", "L1", 1, dBalance)
                .StockMove(strDoc, "", "M1", "L1", bCustomer ? -1 : 1)
                .Row(CString("INSERT INTO ") + (bCustomer ? "RevAccTrans" : "PayAccTrans") + "(" +
                         t.pszPartnerField + ", PageCode, InportQty, Balance) VALUES(?, ?, ?, ?)",
                     {_variant_t(pszPartner), _variant_t(strDoc.GetString()), _variant_t(dBalance),
                      _variant_t(dBalance)});
        }
        // Checked is left out of the insert: the page has to start unchecked for the check command
        // to have work to do.
        Build().Row(CString("INSERT INTO ") + t.pszTable + "(Code, InitDate) VALUES('I1', ?)",
                    {_variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt)});
        // The negative opening makes B's balance change sign when checked, which a pair of
        // positive openings would not cover.
        for (auto [pszPartner, dBalance] : {std::pair{"A", 100.0}, std::pair{"B", -20.0}})
            Build().Row(CString("INSERT INTO ") + t.pszDtlTable + "(" + t.pszLinkField + ", " +
                            t.pszPartnerField + ", Balance) VALUES('I1', ?, ?)",
                        {_variant_t(pszPartner), _variant_t(dBalance)});
    }
    // Sorted by code, so A's balance comes first in the expected lists and B's second, both as
    // text.
    Strings Balances(const InitTwin& t)
    {
        return Column(CString("SELECT Balance FROM ") + t.pszPartnerTable + " ORDER BY Code");
    }
    // Reads the whole detail table without a page filter, which works because I1 is the only page
    // present.
    Strings Before(const InitTwin& t)
    {
        return Column(CString("SELECT BalanceBefore FROM ") + t.pszDtlTable + " ORDER BY " +
                      t.pszPartnerField);
    }
    // Must run at the end of each loop pass that called BuildPage, since both kinds reuse the
    // codes M1, DA, DB and I1. It clears both account tables whichever kind ran, but only this
    // kind's partner table.
    void ResetInit(const InitTwin& t)
    {
        for (const char* pszTable : {t.pszTable, t.pszDtlTable, t.pszPartnerTable})
            Exec(CString("DELETE FROM ") + pszTable);
        for (const char* pszTable : {"RevAccTrans", "PayAccTrans", "InOut", "InOutDtl",
                                     "StockInOutTrans", "OnHand", "Mate"})
            Exec(CString("DELETE FROM ") + pszTable);
    }
};

// The openings add to what the partners owe already (5 and 7).
TEST_P(OpeningBalanceTest, CheckingAddsTheOpeningsAndUncheckingTakesThemOff)
{
    for (const InitTwin& t : kTwins)
    {
        SCOPED_TRACE(t.pszName);
        BuildPage(t);
        auto* pList = Open<CFinanceListView>(t.pList);
        ASSERT_NE(pList, nullptr);
        RunListCommand(*pList, ID_LIST_CHECK);
        // A: 5 + 100 = 105. B: 7 - 20 = -13.
        EXPECT_EQ(Balances(t), (Strings{"105", "-13"}));
        // Checking also records on each detail row what the partner owed beforehand.
        EXPECT_EQ(Before(t), (Strings{"5", "7"}));
        EXPECT_TRUE(AccountReconciles(Conn()));
        RunListCommand(*pList, ID_LIST_UNCHECK);
        EXPECT_EQ(Balances(t), (Strings{"5", "7"}));
        EXPECT_TRUE(AccountReconciles(Conn()));
        CloseAll();
        // Drops whatever boxes the list commands raised, so that the comparison further down sees
        // only the editor's.
        TakeBoxes();

        // An editor opened by itself: module id 2 names no routine, the
        // editor runs its kind's own.
        auto* v = Open<COpeningBalanceDlg>(t.pEditor, t.pszTitle, "I1");
        ASSERT_NE(v, nullptr);
        // The answer is queued before the command because SendMessage returns only after the
        // handler has run, question included.
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Balances(t), (Strings{"105", "-13"}));
        EXPECT_EQ(Number(CString("SELECT Checked FROM ") + t.pszTable), 1);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdUncheck);
        RunUntilIdle();
        EXPECT_EQ(Balances(t), (Strings{"5", "7"}));
        EXPECT_EQ(Number(CString("SELECT Checked FROM ") + t.pszTable), 0);
        // An exact match: one question per command, in this order, and no error box beside them.
        EXPECT_EQ(TakeBoxes(), (Strings{"Check this page? A checked page can't be edited.",
                                        "Uncheck this page? It can then be edited again."}));
        CloseAll();
        EXPECT_TRUE(AccountReconciles(Conn()));
        ResetInit(t);
    }
}

TEST_P(OpeningBalanceTest, APartnerListedTwiceIsRefusedByTheKey)
{
    for (const InitTwin& t : kTwins)
    {
        SCOPED_TRACE(t.pszName);
        BuildPage(t);
        auto* v = Open<COpeningBalanceDlg>(t.pEditor, t.pszTitle, "I1");
        ASSERT_NE(v, nullptr);
        auto* g = dynamic_cast<CInitDtlGrid*>(v->GetDlgItem(kInitDetailGridCtrl));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetRowCount(), 2);
        // Taken before AddRow, the count is the zero-based index of the row about to be appended,
        // here 2.
        const int nRow = g->GetRowCount();
        ASSERT_NE(g->AddRow(), nullptr);
        g->SetCellText(nRow, g->GetFieldIndex(t.pszPartnerField), "A");
        g->SetCellText(nRow, g->GetFieldIndex("Balance"), "1");
        // The cells were set by code, so the row, the grid and the record are marked as changed by
        // hand to give Save a new row to write.
        g->SetRowState(nRow, GridRowAdded);
        g->SetModified(TRUE);
        v->SetRecordModified(TRUE);
        // Save returns 0 when the insert is refused; a box tells the user, and the table keeps its
        // two rows.
        EXPECT_EQ(v->Save(), 0);
        EXPECT_FALSE(TakeBoxes().empty());
        EXPECT_EQ(Count(t.pszDtlTable), 2);
        // The refused row leaves the editor modified, so closing it may ask about saving; No lets
        // it close.
        m_boxes.PushAnswer(IDNO);
        CloseAll();
        TakeBoxes();
        ResetInit(t);
    }
}

TEST_P(OpeningBalanceTest, TheDefaultHeaderTheGridsAndTheLists)
{
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const InitTwin& t : kTwins)
    {
        SCOPED_TRACE(t.pszName);
        Exec(CString("DELETE FROM ") + t.pszLayout);
        auto* v = Open<COpeningBalanceDlg>(t.pEditor, t.pszTitle);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_strFormTitle, t.pszTitle);
        EXPECT_EQ(v->GetModuleId(), 2);
        ASSERT_EQ(v->GetDbObjectCount(), 6);
        // With the count fixed at six above, finding these six ids proves that the default header
        // holds nothing else.
        for (int nID : {248, 252, 255, 256, 249, 201})
            EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
        EXPECT_EQ(v->FindDbObjectByID(255)->ExtWidth, 650);
        CDbObject* pGridObj = v->FindDbObjectByID(201);
        EXPECT_TRUE(pGridObj->GetCtrlWnd()->IsKindOf(t.pGrid));
        EXPECT_EQ(pGridObj->H2, "35.7496%");
        EXPECT_EQ(v->GetSubPageCount(), 1);
        auto* g = dynamic_cast<CInitDtlGrid*>(pGridObj->GetCtrlWnd());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetFieldCount(), t.bNotes ? 6 : 5);
        if (t.bNotes)
        {
            // The width the code gives; the editor shows its content's.
            EXPECT_EQ(g->GetFieldInfo(5).GivenWidth, 150);
        }
        EXPECT_EQ(g->GetKeyColumn(), 2);
        EXPECT_EQ(g->GetTotalFieldList(), "Balance");
        EXPECT_NE(g->GetPartnerEditor(), nullptr);
        CloseAll();

        auto* pList = Open<CFinanceListView>(t.pList);
        ASSERT_NE(pList, nullptr);
        CDLDBGrid& lg = *pList->GetGrid();
        EXPECT_EQ(lg.SQLText, CString("Select ") + t.pszTable + ".*\tfrom " + t.pszTable);
        ASSERT_EQ(lg.GetFieldCount(), 4);
        // Columns 0 and 2 follow the kind's alignment, while column 1 between them stays 0 for
        // both.
        EXPECT_EQ(lg.GetFieldInfo(0).FieldFormat, t.nAlign);
        EXPECT_EQ(lg.GetFieldInfo(2).FieldFormat, t.nAlign);
        EXPECT_EQ(lg.GetFieldInfo(1).FieldFormat, 0);
        EXPECT_EQ(pList->m_nAllowmentNo, 2);
        EXPECT_EQ(lg.EditorClass, t.pEditor);
        CloseAll();
    }
    // A stored layout without the employee combo still opens.
    Exec("DELETE FROM Form_35");
    // Refills the emptied table with the schema's own layout rows, so that removing one leaves a
    // stored layout lacking just that control.
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_35") Exec(row.strInsert);
    Exec("DELETE FROM Form_35 WHERE ID=255");
    auto* v = Open<COpeningBalanceDlg>(RUNTIME_CLASS(CPayInitDlg), "Pay Initial");
    ASSERT_NE(v, nullptr);
    // The default header does contain 255, so its absence shows that the stored rows were used
    // instead of the defaults.
    EXPECT_EQ(v->FindDbObjectByID(255), nullptr);
    EXPECT_NE(v->FindDbObjectByID(201), nullptr);
    CloseAll();
    // No boxes were taken earlier in this test, so this covers every editor and list opened in the
    // loop as well.
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

// TEST_P only defines the cases; they run once the suite is instantiated with its parameters.
FAB_BUSINESS_PROVIDERS(OpeningBalanceTest);
