// The purchase order editor and its line grid: the stored layout and the
// base's header, the supplier fill, lines picked through the material
// lookup, the saved lines and total, the price rights and the custom
// captions; pictures of the editor in Chinese and English.
#include "PurchasingTest.h"

#include "forms/DataInputViewEx.h"
#include "grid/tests/PumpMessages.h"
#include "modules/purchasing/PurcDetailGrid.h"
#include "modules/purchasing/PurcDlg.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/AppLoop.h"

namespace
{

class PurcEditorTest : public PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Build().Supp("S1").Mate("M1", {.name = "Bolt"}).Mate("M2", {.name = "Nut"});
        Exec("UPDATE Mate SET LastPurcPrice=2.5, Unit='pcs' WHERE Code='M1'");
        Exec("UPDATE Mate SET LastPurcPrice=4, Unit='kg' WHERE Code='M2'");
        Exec("UPDATE Supp SET ContactName='Ms Li', Tel1='555-1', Address='1 Road' WHERE "
             "Code='S1'");
        Build().Row("INSERT INTO SuppContact(SuppCode, ContactName) VALUES('S1', 'Mr Wang')");
    }

    CPurcDlg* OpenOrder(LPCTSTR pszCode)
    {
        return Open<CPurcDlg>(RUNTIME_CLASS(CPurcDlg), "Purchase Order", pszCode);
    }
    static CPurcDetailGrid* Lines(CWnd& v)
    {
        return dynamic_cast<CPurcDetailGrid*>(v.GetDlgItem(kPurcDetailGridId));
    }
    static CString TextOf(CWnd& v, int nID)
    {
        CString s;
        v.GetDlgItem(nID)->GetWindowText(s);
        return s;
    }
    // Picks the material in the row's material cell through the lookup and
    // commits the cell.
    void PickMate(CDLDBGrid& g, int nRow, const char* pszCode)
    {
        g.SetFocus();
        g.SetCurCell(nRow, 2);
        RunUntilIdle();
        auto* pCombo = dynamic_cast<CMateCombo*>(g.GetDlgItem(CPurcDetailGrid::kMateComboId));
        ASSERT_NE(pCombo, nullptr);
        CDLDBGrid& list = *pCombo->GetListGrid();
        int nListRow = -1;
        for (int n = 0; n < list.GetRowCount(); ++n)
            if (list.GetCellText(n, 0) == pszCode) nListRow = n;
        ASSERT_GE(nListRow, 0) << pszCode;
        list.SetCurCell(nListRow, 0);
        pCombo->OnListSelect();
        RunUntilIdle();
    }
    // Types the text into the row's cell and commits it.
    void TypeCell(CDLDBGrid& g, int nRow, int nCol, const char* pszText)
    {
        g.SetCurCell(nRow, nCol);
        RunUntilIdle();
        g.SetCellText(nRow, nCol, pszText);
        if (g.GetRowState(nRow) == GridRowLoaded) g.SetRowState(nRow, GridRowChanged);
        if (g.GetRowState(nRow) == GridRowBlank) g.SetRowState(nRow, GridRowAdded);
        g.SetModified(TRUE);
    }
};

TEST_P(PurcEditorTest, ANewOrderWithASupplierAndTwoLinesSavesLinesAndTotal)
{
    CPurcDlg* v = OpenOrder(nullptr);
    ASSERT_NE(v, nullptr);
    // Built from the account's Form_4.
    EXPECT_EQ(v->m_strTypeValue, "1");
    EXPECT_EQ(v->GetModuleId(), 21);
    CPurcDetailGrid* g = Lines(*v);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetFieldCount(), 16);

    auto* pSupp = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kPurcSupplierCtrlId));
    ASSERT_NE(pSupp, nullptr);
    pSupp->SetCode("S1");
    v->SendMessage(WM_LOOKUPCHANGED, kPurcSupplierCtrlId, 0);
    EXPECT_EQ(TextOf(*v, 254), "Mr Wang");
    EXPECT_EQ(TextOf(*v, 255), "1 Road");

    CWnd* pCode = v->GetDlgItem(kKeyFieldCtrlId);
    pCode->SetWindowText("PO-T1");
    pCode->SendMessage(EM_SETMODIFY, 1);
    v->SendMessage(WM_FIELDCHANGED, 0, kKeyFieldCtrlId);
    if (g->GetRowCount() == 0) g->AddRow();
    PickMate(*g, g->GetRowCount() - 1, "M1");
    TypeCell(*g, g->GetRowCount() - 1, 9, "4");
    g->AddRow();
    PickMate(*g, g->GetRowCount() - 1, "M2");
    TypeCell(*g, g->GetRowCount() - 1, 9, "3");
    EXPECT_EQ(g->GetCellText(g->GetRowCount() - 1, CPurcDetailGrid::kPriceColumn), "4.00");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});

    EXPECT_EQ(Column("SELECT MateCode || '/' || CAST(Qty AS INTEGER) || '/' || CAST(Price*10 AS "
                     "INTEGER) FROM PurcDtl WHERE PurcCode='PO-T1' ORDER BY MateCode"),
              (std::vector<std::string>{"M1/4/25", "M2/3/40"}));
    EXPECT_EQ(Text("SELECT SuppCode || '/' || TypeCode || '/' || Checked FROM Purc"), "S1/1/0");
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Purc WHERE Code='PO-T1'"), 22);
}

// The user's keys and clicks, each delivered as the program's loop does
// (pre-translation first).
void Deliver()
{
    for (int n = 0; n < 3; ++n)
    {
        PumpWaitingMessages();
        RunUntilIdle();
    }
}

// Enter in Qty opens the price cell with its value (the material's last
// purchase price) selected; the click on it that follows keeps it selected,
// so the 5 typed replaces it rather than joining it.
TEST_P(PurcEditorTest, APriceTypedAfterEnterInQtyAndAClickOnThePriceIsTheLinesPrice)
{
    CPurcDlg* v = OpenOrder(nullptr);
    ASSERT_NE(v, nullptr);
    CWnd* pCode = v->GetDlgItem(kKeyFieldCtrlId);
    pCode->SetWindowText("PO-T2");
    pCode->SendMessage(EM_SETMODIFY, 1);
    v->SendMessage(WM_FIELDCHANGED, 0, kKeyFieldCtrlId);
    CPurcDetailGrid* g = Lines(*v);
    ASSERT_NE(g, nullptr);
    if (g->GetRowCount() == 0) g->AddRow();
    const int nRow = g->GetRowCount() - 1;
    const int nPrice = CPurcDetailGrid::kPriceColumn;
    PickMate(*g, nRow, "M1");
    g->SetCurCell(nRow, nPrice - 1);
    Deliver();
    TypeText("3");
    PressKey(VK_RETURN);
    Deliver();
    ASSERT_EQ(g->GetCurCol(), nPrice) << "Enter moves on to the price";
    m_host.Clock().Advance(1000);
    ClickClient(g->m_hWnd, g->GetCellRect(nRow, nPrice).CenterPoint());
    Deliver();
    TypeText("5");
    PressKey(VK_RETURN);
    Deliver();
    EXPECT_EQ(g->GetCellText(nRow, nPrice), "5.00");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM PurcDtl WHERE PurcCode='PO-T2'"), 3);
    EXPECT_DOUBLE_EQ(Number("SELECT Price FROM PurcDtl WHERE PurcCode='PO-T2'"), 5);
}

TEST_P(PurcEditorTest, WithoutAStoredLayoutTheBasesHeader)
{
    Exec("DELETE FROM Form_4");
    Build().PurcOrder("P1", {.suppCode = "S1"});
    CPurcDlg* v = OpenOrder("P1");
    ASSERT_NE(v, nullptr);
    // The produce plan field is the base's own.
    ASSERT_NE(v->FindDbObjectByID(267), nullptr);
    EXPECT_NE(Lines(*v), nullptr);
}

struct RightsCase
{
    const char* pszName;
    bool bPriceRight; // 21.2
    bool bGoodsPrice; // 8.0
};

TEST_P(PurcEditorTest, ThePriceRightsDecideWhatTheGridShowsWritesAndCopies)
{
    const RightsCase cases[] = {
        {"no price right", false, true},
        {"price right without goods price", true, false},
        {"both rights", true, true},
    };
    for (const RightsCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        Exec("DELETE FROM PurcDtl");
        Exec("DELETE FROM Purc");
        Build().PurcOrder("P1", {.suppCode = "S1"}).PurcLine("P1", "M1", 2, 7);
        Allow(21, 2, c.bPriceRight);
        Allow(8, 0, c.bGoodsPrice);
        CPurcDlg* v = OpenOrder("P1");
        ASSERT_NE(v, nullptr);
        CPurcDetailGrid& g = *Lines(*v);
        const CDLGridField price = g.GetFieldInfo(CPurcDetailGrid::kPriceColumn);
        const CDLGridField sub = g.GetFieldInfo(CPurcDetailGrid::kSubTotalColumn);
        EXPECT_EQ(price.FieldName, "Price");
        EXPECT_EQ(price.IsHidden != 0, !c.bPriceRight);
        EXPECT_EQ(sub.IsHidden != 0, !c.bPriceRight);
        EXPECT_EQ(price.IsEditable != 0, c.bPriceRight);
        // The map fills the price cell even where the column is hidden;
        // such a cell is never written.
        EXPECT_EQ(g.GetFieldMapCount(), c.bGoodsPrice ? 1 : 0);

        // The stored price stays when the quantity changes.
        TypeCell(g, 0, 9, "5");
        ASSERT_TRUE(g.SaveChanges(TRUE, FALSE));
        EXPECT_EQ(Number("SELECT Price FROM PurcDtl WHERE MateCode='M1'"), 7);
        EXPECT_EQ(Number("SELECT Qty FROM PurcDtl WHERE MateCode='M1'"), 5);

        // A picked material: its last purchase price only with both rights,
        // a second pick replacing it.
        if (g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
        const int nNew = g.GetRowCount() - 1;
        PickMate(g, nNew, "M1");
        PickMate(g, nNew, "M2");
        TypeCell(g, nNew, 9, "1");
        if (c.bPriceRight && c.bGoodsPrice)
            EXPECT_EQ(g.GetCellText(nNew, CPurcDetailGrid::kPriceColumn), "4.00");
        else if (c.bPriceRight)
            TypeCell(g, nNew, CPurcDetailGrid::kPriceColumn, "9");
        else
            g.SetCellText(nNew, CPurcDetailGrid::kPriceColumn, "9");
        ASSERT_TRUE(g.SaveChanges(TRUE, FALSE));
        const double dExpected = !c.bPriceRight ? 0 : (c.bGoodsPrice ? 4 : 9);
        EXPECT_EQ(Number("SELECT COALESCE(Price, 0) FROM PurcDtl WHERE MateCode='M2'"), dExpected);

        // Nothing the user can take out of the grid holds a hidden price:
        // the copied cell is the current one, which moves past hidden
        // columns, and the find looks at visible columns only.
        g.SetCurCell(0, 9);
        g.MoveRight();
        EXPECT_EQ(g.GetCurCol(), c.bPriceRight ? CPurcDetailGrid::kPriceColumn : 12);
        CString strFilter = g.BuildFindFilter("7");
        EXPECT_EQ(strFilter.Find("Price") >= 0, c.bPriceRight) << strFilter.str();
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    }
}

TEST_P(PurcEditorTest, WithoutCustomLabelsTheCustomColumnsHaveEmptyCaptions)
{
    Exec("DELETE FROM CustomLabel");
    Build().PurcOrder("P1", {.suppCode = "S1"});
    CPurcDlg* v = OpenOrder("P1");
    ASSERT_NE(v, nullptr);
    CPurcDetailGrid& g = *Lines(*v);
    const char* const expected[16] = {"ID",          "PurcCode", "MateCode",    "Name",
                                      "Script",      "Unit",     "MateCustom1", "MateCustom2",
                                      "MateCustom3", "Qty",      "Price",       "SubTotal",
                                      "DtlNotes",    "ShipDate", "PostedQty",   "Photo"};
    ASSERT_EQ(g.GetFieldCount(), 16);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(g.GetFieldName(n), expected[n]) << n;
    for (int n = 6; n <= 8; ++n)
        EXPECT_EQ(g.GetFieldCaption(n), "") << n;
    for (int n : {0, 1, 15})
        EXPECT_TRUE(g.GetFieldInfo(n).IsHidden) << n;
}

TEST_P(PurcEditorTest, PicturesOfAnOrderWithLines)
{
    if (IsPostgres()) GTEST_SKIP() << "the editor draws the same on either provider";
    Build().PurcOrder("PO0001", {.suppCode = "S1"}).PurcLine("PO0001", "M1", 4, 2.5);
    Build().PurcLine("PO0001", "M2", 3, 4);
    Exec("UPDATE Purc SET Contact='Mr Wang', Address='1 Road', Total=22");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        m_pFrame->CloseAllViews();
        ASSERT_NE(OpenOrder("PO0001"), nullptr);
        Picture(nCodePage == 936 ? "purchase-order-chs.png" : "purchase-order-eng.png");
    }
    GetLangTable().SetLanguage(437, FALSE);
    m_pFrame->CloseAllViews();
}

} // namespace

FAB_BUSINESS_PROVIDERS(PurcEditorTest);
