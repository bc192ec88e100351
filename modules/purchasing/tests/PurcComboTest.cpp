// The purchase order, order line, return order and return line lookups:
// which pages and lines they list, the line lookups' conditions, what
// picking a line gives, their drop-downs, and the sort by a joined column.
#include "PurchasingTest.h"

#include "common/db/SqlExec.h"
#include "grid/DLTreeListWnd.h"
#include "modules/purchasing/PurcCombos.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/Button.h"
#include "posting/PurcInCheck.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <algorithm>
#include <memory>

namespace
{

class PurcComboTest : public PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Build().Supp("S1").Mate("M1").Mate("M2").Mate("M3");
        // The open order: one line received, one with 3 still to come.
        Build()
            .PurcOrder("P1", {.checked = 1, .suppCode = "S1"})
            .PurcLine("P1", "M1", 10, 1, 10)
            .PurcLine("P1", "M2", 5, 1, 2);
        // Finished, stopped and unchecked orders, an enquiry and a return
        // order, each with an open line.
        const std::pair<const char*, CPageSpec> others[] = {
            {"P2", {.checked = 2}},
            {"P3", {.checked = -1}},
            {"P4", {.checked = 0}},
            {"E1", {.checked = 1, .typeCode = "0"}},
            {"R1", {.checked = 1, .typeCode = "2"}},
        };
        for (const auto& [pszCode, spec] : others)
            Build().PurcOrder(pszCode, spec).PurcLine(pszCode, "M2", 4, 1, 1);
    }
    template <class T> T& Make()
    {
        auto pCombo = std::make_unique<T>();
        T& combo = *pCombo;
        EXPECT_TRUE(combo.CRegisterWnd::Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34),
                                               m_pFrame, 3000 + static_cast<int>(m_combos.size())));
        m_combos.push_back(std::move(pCombo));
        RunUntilIdle();
        return combo;
    }
    void TearDown() override
    {
        for (auto& p : m_combos)
            if (p->m_hWnd) p->DestroyWindow();
        m_combos.clear();
        PurchasingTest::TearDown();
    }
    static std::vector<std::string> ListColumn(CDLLookupCombo& combo, int nCol)
    {
        combo.RequeryList();
        std::vector<std::string> texts;
        CDLDBGrid& g = *combo.GetListGrid();
        for (int n = 0; n < g.GetRowCount(); ++n)
            if (g.GetRowState(n) == GridRowLoaded) texts.push_back(g.GetCellText(n, nCol).str());
        return texts;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    static void ExpectDropDown(CDLLookupCombo& combo)
    {
        EXPECT_EQ(combo.GetDropDownWidth(), 500);
        EXPECT_EQ(combo.GetDropDownHeight(), 250);
        CDLTreeListWnd* pDrop = combo.GetDropDown();
        ASSERT_NE(pDrop, nullptr);
        EXPECT_FALSE(pDrop->m_bAddEditEnabled);
        int nFound = 0;
        for (const auto& pButton : pDrop->GetButtons())
        {
            const int nID = pButton->GetDlgCtrlID();
            if (nID != static_cast<int>(ID_TREELIST_ADD) &&
                nID != static_cast<int>(ID_TREELIST_EDIT))
                continue;
            ++nFound;
            EXPECT_FALSE(pButton->IsWindowEnabled()) << nID;
        }
        EXPECT_EQ(nFound, 2);
    }

    std::vector<std::unique_ptr<CDLLookupCombo>> m_combos;
};

TEST_P(PurcComboTest, TheOrderLookupListsEachOpenLineOfCheckedAndFinishedOrdersOnly)
{
    CPurcCombo& combo = Make<CPurcCombo>();
    ExpectDropDown(combo);
    EXPECT_EQ(Sorted(ListColumn(combo, 0)), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(ListColumn(combo, 4), (std::vector<std::string>{"M2", "M2"}));
    EXPECT_EQ(std::stod(ListColumn(combo, 10).at(0)), 3);
    EXPECT_EQ(combo.GetListGrid()->GetTitle(), "Purchase Order List");

    // Lines of the same order are listed once each.
    Build().PurcLine("P1", "M3", 2, 1, 0);
    EXPECT_EQ(Sorted(ListColumn(combo, 0)), (std::vector<std::string>{"P1", "P1", "P2"}));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

// The order lookup of a receipt offers exactly the orders the receipt's
// check accepts: checked (P1) or finished (P2), not stopped (P3) or
// unchecked (P4). The check's verdict on a receipt naming the order, and
// the lookup's (listed, taken when typed); the checks are rolled back.
TEST_P(PurcComboTest, TheOrderLookupOffersExactlyWhatTheReceiptsCheckAccepts)
{
    Exec("UPDATE UserInfo SET CurAccState=0, PurcInQtyNotGreat=0");
    Exec("UPDATE Purc SET SuppCode='S1'");
    Build()
        .Stock("K")
        .StockPage("G", {.typeCode = "1", .suppCode = "S1", .inStock = "K"})
        .StockLine("G", "M2", "L1", 1, 1);
    Exec("UPDATE InOutDtl SET TotalQty=Qty");
    const std::pair<const char*, bool> sources[] = {
        {"P1", true}, {"P2", true}, {"P3", false}, {"P4", false}};
    CPurcCombo& combo = Make<CPurcCombo>();
    for (const auto& [pszCode, bAccepted] : sources)
    {
        SCOPED_TRACE(pszCode);
        Exec(CString("UPDATE InOut SET PageCode='") + pszCode + "'");
        ASSERT_GT(BeginTrans(), 0);
        const int nChecked = CheckPurcIn("InOut", "G", 1);
        RollbackTrans();
        const std::vector<std::string> boxes = TakeBoxes();
        EXPECT_EQ(nChecked == 1, bAccepted) << ::testing::PrintToString(boxes);

        const std::vector<std::string> listed = ListColumn(combo, 0);
        EXPECT_EQ(std::find(listed.begin(), listed.end(), pszCode) != listed.end(), bAccepted)
            << "listed";
        combo.SetCode("");
        ::SetFocus(combo.GetEditPart()->m_hWnd);
        ::SendMessage(combo.GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
        TypeText(pszCode);
        RunUntilIdle();
        const bool bTaken = combo.TakeTypedText() && combo.GetCode() == pszCode;
        EXPECT_EQ(bTaken, bAccepted) << "taken when typed";
        RunUntilIdle();
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(PurcComboTest, TheReturnLookupListsOpenReturnOrdersAndSortsByTheLinesMaterial)
{
    CPurcReturnCombo& combo = Make<CPurcReturnCombo>();
    ExpectDropDown(combo);
    EXPECT_EQ(ListColumn(combo, 0), (std::vector<std::string>{"R1"}));
    CDLDBGrid& g = *combo.GetListGrid();
    g.SetSortState(4, TRUE);
    EXPECT_NE(g.BuildQueryText("").Find("ORDER BY PurcDtl.MateCode"), -1)
        << g.BuildQueryText("").str();
    EXPECT_EQ(ListColumn(combo, 0), (std::vector<std::string>{"R1"}));

    // A return order with every line shipped is not listed.
    Exec("UPDATE PurcDtl SET PostedQty=Qty WHERE PurcCode='R1'");
    EXPECT_TRUE(ListColumn(combo, 0).empty());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(PurcComboTest, TheLineLookupIsEmptyUntilItsOrderIsSet)
{
    CPurcDtlCombo& combo = Make<CPurcDtlCombo>();
    ExpectDropDown(combo);
    EXPECT_TRUE(ListColumn(combo, 0).empty());
    combo.SetPurcCode("P1");
    EXPECT_EQ(ListColumn(combo, 0), (std::vector<std::string>{"M1", "M2"}));
    EXPECT_EQ(std::stod(ListColumn(combo, 6).at(1)), 3);

    // A code holding a quote is found as it is.
    Build().PurcOrder("P'9", {.checked = 1}).PurcLine("P'9", "M1", 1);
    combo.SetPurcCode("P'9");
    EXPECT_EQ(ListColumn(combo, 0), (std::vector<std::string>{"M1"}));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(PurcComboTest, TheReturnLineLookupListsTheLinesOfTheReturnOrderItsCallerSets)
{
    Build().Mate("M4", {.name = "Bolt"}).PurcLine("R1", "M4", 7, 1, 0);
    CPurcRetDtlCombo& combo = Make<CPurcRetDtlCombo>();
    ExpectDropDown(combo);
    CDLDBGrid& g = *combo.GetListGrid();
    EXPECT_EQ(g.GetTitle(), "Purchase Return Dtl");
    ASSERT_EQ(g.GetFieldCount(), 5);
    EXPECT_EQ(g.GetFieldInfo(4).FieldType, GridFieldNumber);
    // Nothing until the return order is set; then its lines only, shipped
    // or not, with the material's name.
    EXPECT_TRUE(ListColumn(combo, 0).empty());
    combo.SetListCondition(" PurcCode='R1' ");
    g.SortText = "PurcDtl.MateCode";
    EXPECT_EQ(ListColumn(combo, 0), (std::vector<std::string>{"M2", "M4"}));
    EXPECT_EQ(ListColumn(combo, 1), (std::vector<std::string>{"Material", "Bolt"}));
    EXPECT_EQ(std::stod(ListColumn(combo, 4).at(1)), 7);

    // Picking a line gives its material, which the combo shows and marks
    // as entered.
    g.SetCurCell(1, 0);
    combo.OnListSelect();
    RunUntilIdle();
    EXPECT_EQ(combo.GetCode(), "M4");
    EXPECT_NE(combo.GetEditText().Find("M4"), -1) << combo.GetEditText().str();
    EXPECT_TRUE(combo.IsModified());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

} // namespace

FAB_BUSINESS_PROVIDERS(PurcComboTest);
