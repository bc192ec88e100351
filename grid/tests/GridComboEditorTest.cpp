// The combos as cell editors of a grid on a fresh account of each
// provider: a lookup combo (kind 4) with its field map, its link value and
// the rows taken over from its drop-down, and a code/name combo (kind 1).
#include "LookupTest.h"

#include "grid/ComboBoxMC.h"
#include "grid/DLTreeListWnd.h"
#include "grid/LookupCombos.h"
#include "platform/win/ctrl/ComboBox.h"

#include <memory>
#include <string>
#include <utility>

namespace
{

constexpr UINT kMateComboId = 211;
constexpr UINT kLotComboId = 212;

class GridComboEditorTest : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Mate("M01", {.name = "Bolt"})
            .Mate("M02", {.name = "Nut"})
            .Mate("M03", {.name = "Washer"})
            .Mate("X10", {.name = "Pin"})
            .Lot("M01", "L-A")
            .Lot("M01", "L-B")
            .Lot("M02", "L-C")
            .SaleOrder("S1")
            .SaleLine("S1", "M01", 1, 2);
    }
    void TearDown() override
    {
        if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
        m_pGrid.reset();
        LookupTest::TearDown();
    }

    // Lines of sale S1: SaleCode (hidden link), MateCode (key, material
    // combo), Name (filled from the pick), Qty, DtlNotes (lot combo).
    CDLDBGrid& MakeGrid()
    {
        m_pGrid = std::make_unique<CDLDBGrid>();
        CDLDBGrid& g = *m_pGrid;
        EXPECT_TRUE(g.Create(CRect(10, 10, 700, 300), &m_parent, 100, "Lines"));
        m_pMate = new CMateCombo;
        m_pMate->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), &g, kMateComboId);
        m_pLot = new CLotCombo;
        m_pLot->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), &g, kLotComboId);
        g.AddField("SaleCode", "Sale", GridFieldString, 60, 0, "SaleDtl.SaleCode", 1, 1, 0, nullptr,
                   "SaleDtl");
        g.AddField("MateCode", "Material", GridFieldString, 90, 0, "SaleDtl.MateCode", 0, 1,
                   GridEditLookup, m_pMate, "SaleDtl");
        g.AddField("Name", "Name", GridFieldString, 130, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
        g.AddField("Qty", "Qty", GridFieldNumber, 80, 1, "SaleDtl.Qty", 0, 1, 0, nullptr,
                   "SaleDtl");
        g.AddField("DtlNotes", "Lot", GridFieldString, 90, 0, "SaleDtl.DtlNotes", 0, 1,
                   GridEditLookup, m_pLot, "SaleDtl");
        g.AddKeyField(1);
        g.ParentFieldList.Add("SaleCode");
        g.ParentFieldValues.Add("S1");
        g.SQLText = "SELECT SaleDtl.*, Mate.Name FROM SaleDtl LEFT JOIN Mate ON "
                    "Mate.Code=SaleDtl.MateCode";
        g.TableName = "SaleDtl";
        g.OrderBy = "MateCode";
        g.AddFieldMap(kMateComboId, 1, 2); // the list's Name into the row's Name
        g.SetReadOnly(FALSE);
        g.Requery();
        Pump();
        m_parent.Clear();
        return g;
    }

    std::vector<std::string> Lines()
    {
        return Column("SELECT MateCode FROM SaleDtl WHERE SaleCode='S1' ORDER BY MateCode");
    }

    std::unique_ptr<CDLDBGrid> m_pGrid;
    CMateCombo* m_pMate = nullptr; // owned by the grid
    CLotCombo* m_pLot = nullptr;
};

TEST_P(GridComboEditorTest, ALookupComboEditsTheKeyCopiesMappedColumnsAndWritesThrough)
{
    CDLDBGrid& g = MakeGrid();
    ASSERT_EQ(g.GetRowCount(), 1);
    g.SetFocus();
    g.SetCurCell(0, 1);
    Pump();
    ASSERT_TRUE(g.IsEditorVisible(0, 1));
    EXPECT_STREQ(m_pMate->GetCode(), "M01");
    EXPECT_STREQ(m_pMate->GetEditText(), "M01") << "the cell's text as stored";
    EXPECT_FALSE(m_pMate->IsModified());
    EXPECT_EQ(::GetFocus(), m_pMate->GetEditPart()->m_hWnd);
    EXPECT_FALSE(g.CanDrawCellText(0, 1));

    // A pick in the list: the mapped column follows at once, the combo's
    // 3024 marks the grid, and the commit writes the row.
    CDLDBGrid& list = *m_pMate->GetListGrid();
    list.SetCurCell(1, 0);
    m_pMate->OnListSelect();
    Pump();
    EXPECT_STREQ(g.GetCellText(0, 2), "Nut");
    EXPECT_TRUE(g.IsModified());
    EXPECT_GT(m_parent.m_nFieldChanged, 0) << "the grid passes 3024 on";
    g.SetCurCell(0, 3);
    Pump();
    EXPECT_STREQ(g.GetCellText(0, 1), "M02");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"M02"}));
    EXPECT_STREQ(m_pMate->GetCode(), "") << "cleared after the commit";

    // A typed code that names no material is refused where the line is
    // written: the line and the text are named, the line keeps the text
    // for correcting and the stored line stays.
    g.SetCurCell(0, 1);
    Pump();
    ::SetFocus(m_pMate->GetEditPart()->m_hWnd);
    ::SendMessage(m_pMate->GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
    TypeText("Q77");
    Pump();
    list.SetCurRow(-1);
    TakeBoxes();
    g.SetCurCell(0, 3);
    Pump();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Line 1: material 'Q77' is not found!"});
    EXPECT_EQ(g.GetCurCol(), 1) << "the move is refused";
    EXPECT_STREQ(g.GetCellText(0, 1), "Q77");
    EXPECT_STREQ(m_pMate->GetEditText(), "Q77");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"M02"}));
    // Nor does saving the grid write it.
    EXPECT_FALSE(g.SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Line 1: material 'Q77' is not found!"});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"M02"}));

    // A material the lookup's own condition leaves out of its list is a
    // material all the same: the line takes it.
    const CString strCondition = list.TypeCondition;
    m_pMate->SetListCondition("Mate.Code<>'M03'");
    m_pMate->RequeryList();
    ::SetFocus(m_pMate->GetEditPart()->m_hWnd);
    ::SendMessage(m_pMate->GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
    TypeText("M03");
    WaitForFind(list);
    Key(m_pMate->GetEditPart()->m_hWnd, VK_RETURN);
    g.SetCurCell(0, 3);
    Pump();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_STREQ(g.GetCellText(0, 1), "M03");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"M03"}));
    m_pMate->SetListCondition(strCondition);
    m_pMate->RequeryList();

    // The code of a material, typed in any case, is taken with its name.
    g.SetCurCell(0, 1);
    Pump();
    ::SetFocus(m_pMate->GetEditPart()->m_hWnd);
    ::SendMessage(m_pMate->GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
    TypeText("x10");
    WaitForFind(list);
    Key(m_pMate->GetEditPart()->m_hWnd, VK_RETURN);
    g.SetCurCell(0, 3);
    Pump();
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_STREQ(g.GetCellText(0, 1), "X10");
    EXPECT_STREQ(g.GetCellText(0, 2), "Pin");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"X10"}));
}

TEST_P(GridComboEditorTest, LeftAndRightAtTheEndsOfTheTextMoveTheGridsCell)
{
    CDLDBGrid& g = MakeGrid();
    g.SetCurCell(0, 1);
    Pump();
    const HWND hEdit = m_pMate->GetEditPart()->m_hWnd;
    ASSERT_EQ(::GetFocus(), hEdit);
    ::SendMessage(hEdit, EM_SETSEL, 1, 1);
    Key(hEdit, VK_RIGHT);
    EXPECT_EQ(g.GetCurCol(), 1) << "inside the text the caret moves";
    ::SendMessage(hEdit, EM_SETSEL, 3, 3);
    Key(hEdit, VK_RIGHT);
    EXPECT_EQ(g.GetCurCol(), 3) << "the read-only Name column is skipped";

    g.SetCurCell(0, 4);
    Pump();
    const HWND hLotEdit = m_pLot->GetEditPart()->m_hWnd;
    ::SendMessage(hLotEdit, EM_SETSEL, 0, 0);
    Key(hLotEdit, VK_LEFT);
    EXPECT_EQ(g.GetCurCol(), 3);
}

TEST_P(GridComboEditorTest, TheLotListTakesTheRowsKeyAsItsLinkValue)
{
    CDLDBGrid& g = MakeGrid();
    CDLDBGrid& lots = *m_pLot->GetListGrid();
    g.SetCurCell(0, 4);
    Pump();
    EXPECT_STREQ(lots.GetLinkValue(0), "M01");
    ASSERT_EQ(lots.GetRowCount(), 2);
    EXPECT_STREQ(lots.GetCellText(0, 1), "L-A");

    // Committing a new key passes it to the lot list at once.
    g.SetCurCell(0, 1);
    Pump();
    m_pMate->GetListGrid()->SetCurCell(1, 0);
    m_pMate->OnListSelect();
    Pump(); // the combo's 3024 marks the grid modified
    g.SetCurCell(0, 3);
    Pump();
    EXPECT_STREQ(lots.GetLinkValue(0), "M02");
    g.SetCurCell(0, 4);
    Pump();
    ASSERT_EQ(lots.GetRowCount(), 1);
    EXPECT_STREQ(lots.GetCellText(0, 1), "L-C");
}

TEST_P(GridComboEditorTest, SelTakesOverTheSelectedListRowsAsNewLines)
{
    CDLDBGrid& g = MakeGrid();
    ASSERT_NE(g.AddRow(), nullptr);
    g.SetCurCell(1, 1);
    Pump();
    CDLDBGrid& list = *m_pMate->GetListGrid();
    m_pMate->ShowDropDown();
    list.SelectRow(2, TRUE); // M03
    list.SelectRow(3, TRUE); // X10
    m_pMate->GetDropDown()->SendMessage(WM_COMMAND, ID_TREELIST_SEL);
    Pump();
    EXPECT_FALSE(m_pMate->IsDropDownVisible());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"M01", "M03", "X10"}));
    EXPECT_EQ(g.GetCurRow(), g.GetRowCount() - 1);
    EXPECT_EQ(m_parent.m_nLookupChanged, 0) << "the grid itself is the combo's parent";
    EXPECT_FALSE(g.IsEditorVisible(g.GetCurRow(), g.GetCurCol()));

    // Without selected rows Sel picks the current row.
    list.ClearSelection();
    list.SetCurCell(1, 0);
    m_pMate->GetDropDown()->SendMessage(WM_COMMAND, ID_TREELIST_SEL);
    Pump();
    EXPECT_STREQ(m_pMate->GetCode(), "M02");
}

// A lookup cell the grid has opened keeps its code selected whole through
// the first click into it, so that a typed code replaces the code; the
// next click places the caret. A cell the user left before that click has
// no such click when the user comes back to it.
TEST_P(GridComboEditorTest, TheClickThatOpensALookupCellKeepsItsCodeSelected)
{
    CDLDBGrid& g = MakeGrid();
    g.SetFocus();
    g.SetCurCell(0, 3);
    Pump();
    const HWND hEdit = m_pMate->GetEditPart()->m_hWnd;
    const CPoint ptCode = g.GetCellRect(0, 1).CenterPoint();
    auto click = [&](CPoint pt)
    {
        m_host.Clock().Advance(1000);
        ClickClient(g.m_hWnd, POINT{pt.x, pt.y});
        Pump();
    };
    auto selection = [&]
    {
        DWORD nStart = 0, nEnd = 0;
        ::SendMessage(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&nStart),
                      reinterpret_cast<LPARAM>(&nEnd));
        return std::make_pair(static_cast<int>(nStart), static_cast<int>(nEnd));
    };

    click(ptCode);
    ASSERT_EQ(::GetFocus(), hEdit);
    click(ptCode);
    EXPECT_EQ(selection(), std::make_pair(0, 3)) << "the opening click keeps M01 whole";
    click(ptCode);
    EXPECT_EQ(selection().first, selection().second) << "the next click places the caret";

    g.SetCurCell(0, 3);
    Pump();
    g.SetCurCell(0, 1);
    Pump();
    ASSERT_EQ(::GetFocus(), hEdit);
    ::SetFocus(m_parent.m_hWnd);
    Pump();
    ::SetFocus(hEdit);
    click(ptCode);
    EXPECT_EQ(selection().first, selection().second) << "left before the click, no opening click";

    g.SetCurCell(0, 3);
    Pump();
    click(ptCode);
    click(ptCode);
    TypeText("X10");
    WaitForFind(*m_pMate->GetListGrid());
    EXPECT_STREQ(m_pMate->GetEditText(), "X10") << "typed over the code, not into it";
    Key(hEdit, VK_RETURN);
    g.SetCurCell(0, 3);
    Pump();
    EXPECT_STREQ(g.GetCellText(0, 1), "X10");
}

TEST_P(GridComboEditorTest, ACodeNameComboEditsItsColumn)
{
    CDLGrid grid;
    ASSERT_TRUE(grid.Create(CRect(10, 10, 400, 200), &m_parent, 101));
    auto* pPay = new CPayStyleCombo(0, 0, 0);
    ASSERT_TRUE(pPay->Create(WS_CHILD | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), &grid, 213, 0));
    grid.AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 1, 0, nullptr, "");
    grid.AddField("Pay", "Pay", GridFieldString, 120, 0, "", 0, 1, GridEditCodeName, pPay, "");
    grid.AddKeyField(0);
    grid.SetReadOnly(FALSE);
    CDLGridRow* pRow = grid.AddRow();
    pRow->arrCells[0] = "R1";
    pRow->arrCells[1] = "0002";
    pRow->nState = GridRowLoaded;

    grid.SetCurCell(0, 1);
    Pump();
    ASSERT_TRUE(grid.IsEditorVisible(0, 1));
    EXPECT_STREQ(pPay->GetCode(), "0002");
    CRect rc;
    pPay->GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), grid.GetCellRect(0, 1).Width() - 4);

    // The user picks another row: 3024 marks the grid, the move commits.
    int nItem = 0;
    while (nItem < pPay->SendMessage(CB_GETCOUNT) &&
           pPay->GetRowKey(static_cast<int>(
               pPay->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nItem)))) != "0003")
        ++nItem;
    pPay->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nItem));
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(213, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(pPay->m_hWnd));
    Pump();
    EXPECT_TRUE(grid.IsModified());
    grid.SetCurCell(0, 0);
    Pump();
    EXPECT_STREQ(grid.GetCellText(0, 1), "0003");
    EXPECT_EQ(grid.GetRowState(0), GridRowChanged);
    EXPECT_STREQ(pPay->GetCode(), "");
    grid.DestroyWindow();
}

FAB_BUSINESS_PROVIDERS(GridComboEditorTest);

} // namespace
