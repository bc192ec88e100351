// The bill of materials on the material page, with every module's classes
// linked as in the program, on a fresh account of each provider. The
// components are made after the page was opened, as a user makes them on
// that same page before the product: the material lookup of the grid lists
// them, and a code typed into its cell is taken with Enter and with Tab,
// the line showing the material's name and unit.
#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "grid/DLLookupCombo.h"
#include "modules/finance/FinanceModule.h"
#include "modules/masterdata/MasterDataModule.h"
#include "modules/masterdata/MatePage.h"
#include "modules/planning/PlanningModule.h"
#include "modules/production/ProductionModule.h"
#include "modules/purchasing/PurchasingModule.h"
#include "modules/sales/SalesModule.h"
#include "modules/stock/StockModule.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/TabCtrl.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

// The BOM tab: the sixth of the material page's tab strip.
constexpr int kBomTab = 5;

class MatePageBomTest : public PageFrameTest
{
protected:
    void SetUpAccount() override
    {
        RegisterMasterDataModule();
        RegisterStockModule();
        RegisterSalesModule();
        RegisterPurchasingModule();
        RegisterPlanningModule();
        RegisterProductionModule();
        RegisterFinanceModule();
        std::fill_n(m_app.GetAllowment(), m_app.GetAllowmentSize(), BYTE(0xFF));
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_16") Exec(row.strInsert);
        Build().Stock("S1").Mate("TABLE", {.name = "Oak table", .typeCode = "1", .stockCode = "S1"});
    }

    // The keys and clicks delivered as the program's loop does.
    static void Pump() { PumpWaitingMessages(); }
    static void WaitForFind(CDLDBGrid& list)
    {
        Pump();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (list.IsFinding() && std::chrono::steady_clock::now() < deadline)
        {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Pump();
    }

    // A click on the material cell of a line; on the first empty line it
    // starts a new line.
    static void ClickMateCell(CDLDBGrid& g, int nLine)
    {
        const int nMate = g.GetFieldIndex("MateCode");
        const CRect rcBody = g.GetBodyRect();
        const int x = g.GetScreenColumnLeft(g.GetScreenIndexOfField(nMate)) + 20;
        const int y = rcBody.top + CDLGrid::kRowHeight * nLine + CDLGrid::kRowHeight / 2;
        ClickClient(g.m_hWnd, {x, y});
        Pump();
    }

    static Strings ListCodes(CDLDBGrid& list)
    {
        Strings codes;
        for (int r = 0; r < list.GetRowCount(); ++r)
            codes.push_back(list.GetCellTextByName(r, "Code").str());
        return codes;
    }
};

TEST_P(MatePageBomTest, MaterialsMadeSinceThePageOpenedAreListedAndTakenByTheirCode)
{
    for (const bool bNew : {false, true})
    {
        SCOPED_TRACE(bNew ? "a new product" : "a stored product");
        auto* v = Open<CMateDlg>(RUNTIME_CLASS(CMateDlg), nullptr, "TABLE");
        ASSERT_NE(v, nullptr);
        if (bNew)
        {
            v->OnNewRecord();
            Pump();
            Type(*v, kKeyFieldCtrlId, "CHAIR");
            auto* pStock = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(CMateDlg::kMainStockId));
            ASSERT_NE(pStock, nullptr);
            pStock->SetCode("S1");
            pStock->SetModified(1);
        }
        const CString strProduct = bNew ? "CHAIR" : "TABLE";
        // The components, saved after the page was made.
        Build()
            .Mate("BOARD" + strProduct, {.name = "Oak board", .stockCode = "S1"})
            .Mate("SCREW" + strProduct, {.name = "Wood screw", .stockCode = "S1"});
        Exec("UPDATE Mate SET Unit='pcs'");

        CTabCtrl* pTabs = v->GetTabGroupCtrl(0);
        ASSERT_NE(pTabs, nullptr);
        CRect rcTab;
        ASSERT_TRUE(pTabs->GetItemRect(kBomTab, &rcTab));
        ClickClient(pTabs->m_hWnd, rcTab.CenterPoint());
        Pump();
        auto* g = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(CMateDlg::kBomGridId));
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->IsWindowVisible());
        const int nMate = g->GetFieldIndex("MateCode");
        const int nQty = g->GetFieldIndex("Qty");
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(g->GetFieldInfo(nMate).pEditWnd);
        ASSERT_NE(pCombo, nullptr);
        CDLDBGrid& list = *pCombo->GetListGrid();

        // "..." lists the materials as they are now.
        ClickMateCell(*g, 0);
        ASSERT_EQ(g->GetRowCount(), 1);
        ASSERT_TRUE(g->IsEditorVisible(0, nMate));
        CRect rcCombo;
        pCombo->GetClientRect(&rcCombo);
        ClickClient(pCombo->m_hWnd, {rcCombo.right - 10, rcCombo.CenterPoint().y});
        Pump();
        ASSERT_TRUE(pCombo->IsDropDownVisible());
        const Strings listed = ListCodes(list);
        for (const CString& strCode : {"BOARD" + strProduct, "SCREW" + strProduct})
            EXPECT_EQ(std::count(listed.begin(), listed.end(), strCode.str()), 1)
                << strCode << " among " << ::testing::PrintToString(listed);
        PressKey(VK_ESCAPE);
        Pump();
        ASSERT_FALSE(pCombo->IsDropDownVisible());

        // A code typed and Enter: the code is taken; Enter again moves on,
        // the line showing the material's name and unit.
        TypeText(("BOARD" + strProduct).GetString());
        WaitForFind(list);
        PressKey(VK_RETURN);
        Pump();
        EXPECT_STREQ(pCombo->GetCode(), "BOARD" + strProduct);
        EXPECT_STREQ(pCombo->GetListCurrentText(0), "BOARD" + strProduct);
        PressKey(VK_RETURN);
        Pump();
        EXPECT_EQ(g->GetCurCol(), nQty);
        EXPECT_STREQ(g->GetCellText(0, nMate), "BOARD" + strProduct);
        EXPECT_STREQ(g->GetCellTextByName(0, "Name"), "Oak board");
        EXPECT_STREQ(g->GetCellTextByName(0, "Unit"), "pcs");

        // A code typed and Tab on the next line.
        ClickMateCell(*g, 1);
        ASSERT_EQ(g->GetRowCount(), 2);
        TypeText(("SCREW" + strProduct).GetString());
        WaitForFind(list);
        PressKey(VK_TAB);
        Pump();
        EXPECT_EQ(g->GetCurCol(), nQty);
        EXPECT_STREQ(g->GetCellText(1, nMate), "SCREW" + strProduct);
        EXPECT_STREQ(g->GetCellTextByName(1, "Name"), "Wood screw");
        EXPECT_STREQ(g->GetCellTextByName(1, "Unit"), "pcs");

        ASSERT_EQ(v->Save(), 1);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(Column("SELECT MateCode FROM BOM WHERE ProdCode=" + SqlQuote(strProduct) +
                         " ORDER BY MateCode"),
                  (Strings{("BOARD" + strProduct).str(), ("SCREW" + strProduct).str()}));
        CloseAll();
    }
}

FAB_BUSINESS_PROVIDERS(MatePageBomTest);

} // namespace
