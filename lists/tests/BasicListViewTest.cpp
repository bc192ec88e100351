// The basic list view on fresh accounts of each provider: the commands that
// need an editor class, the page commands it never offers, the right click,
// and the delete of the records through the list (its quoting of the key).
#include "ListViewTest.h"

#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/wm/WinKeys.h"

namespace
{
using Strings = std::vector<std::string>;
}

TEST_P(ListViewTest, BasicListGreysTheRecordCommandsWithoutAnEditorClass)
{
    Materials();
    CMateBasicListView& list = Open<CMateBasicListView>();
    CDLDBGrid& g = *list.GetGrid();
    EXPECT_FALSE(list.IsTreeList());
    g.SetCurCell(1, 0);
    g.SelectRow(2, TRUE);
    const UINT records[] = {41007, 41008, 41009, 41010};
    const UINT pages[] = {41019, 41020, 41031, 41032};
    for (UINT nID : records)
        EXPECT_FALSE(IsEnabled(list, nID)) << nID;
    g.EditorClass = RUNTIME_CLASS(CEditorStandIn);
    for (UINT nID : records)
        EXPECT_TRUE(IsEnabled(list, nID)) << nID;
    // Never a list of pages: the page commands stay greyed.
    for (UINT nID : pages)
        EXPECT_FALSE(IsEnabled(list, nID)) << nID;
    for (UINT nID : {41011u, 41014u, 41021u, 57607u})
        EXPECT_TRUE(IsEnabled(list, nID)) << nID;
    EXPECT_FALSE(AfxIsCommandEnabled(&list, 41035, TRUE)) << "no Transfer in a basic list";

    list.SetAllowmentNo(-1);
    for (UINT nID : records)
        EXPECT_FALSE(IsEnabled(list, nID)) << nID;
    EXPECT_FALSE(IsEnabled(list, 41011));
    EXPECT_TRUE(IsEnabled(list, 41021));
}

TEST_P(ListViewTest, BasicListOffersOnlyTheGridsItemsWithoutASelectedRow)
{
    Materials();
    CMateBasicListView& list = Open<CMateBasicListView>();
    CDLDBGrid& g = *list.GetGrid();
    g.ClearSelection();
    g.SetCurCell(-1, -1);
    // Below the last row: no row becomes current.
    const CRect rcLast = g.GetRowRect(3);
    const POINT at = ClientToScreenPoint(g.m_hWnd, CPoint(rcLast.left + 40, rcLast.bottom + 30));
    MouseMove(at);
    MouseDown(at, MouseButton::Right);
    MouseUp(at, MouseButton::Right);
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(g.GetFirstSelectedRow(), -1);
    // The list's own items need a row; the grid's (find, export) do not.
    EXPECT_EQ(list.m_record.nPopups, 1);
    ASSERT_FALSE(list.m_record.popupItems.empty());
    EXPECT_EQ(list.m_record.popupItems.front(), "1008 Add Row");
    const Strings& items = list.m_record.popupItems;
    EXPECT_NE(std::find(items.begin(), items.end(), "1003 Export to Excel..."), items.end());
    EXPECT_EQ(list.m_record.nBuildMenus, 0);
}

TEST_P(ListViewTest, DeleteGoesThroughTheListWithTheKeyQuoted)
{
    Materials();
    Build().Mate("Q'1", {.name = "Quoted"});
    CMateBasicListView& list = Open<CMateBasicListView>();
    CDLDBGrid& g = *list.GetGrid();
    g.EditorClass = RUNTIME_CLASS(CEditorStandIn);
    ASSERT_EQ(GridColumn(g, 0), (Strings{"B01", "B02", "N01", "Q'1", "W01"}));
    g.SetCurCell(3, 0);
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    list.SendMessage(WM_COMMAND, ID_LIST_DELETE);
    EXPECT_EQ(Column("SELECT Code FROM Mate ORDER BY Code"), (Strings{"B01", "B02", "N01", "W01"}));
    EXPECT_EQ(GridColumn(g, 0), (Strings{"B01", "B02", "N01", "W01"}));

    // A table or key field that is no plain name deletes nothing.
    EXPECT_FALSE(list.DeleteRecord(0, "Mate; DROP TABLE Mate", "Code", "B01"));
    EXPECT_FALSE(list.DeleteRecord(0, "Mate", "Code=Code OR 1", "B01"));
    EXPECT_EQ(Count("Mate"), 4);
    EXPECT_TRUE(list.DeleteRecord(0, "Mate", "Code", "B01"));
    EXPECT_EQ(Count("Mate"), 3);
}
