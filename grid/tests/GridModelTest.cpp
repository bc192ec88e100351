// The grid's model: row states through committed edits, the row limit,
// deleting rows, column look-ups and out-of-range getters, and the editors
// a column may use.
#include "GridTest.h"

#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

// Types a text into the in-place edit of a cell and commits it.
static void EditCell(CTestGrid& g, int nRow, int nCol, const char* pszText)
{
    ASSERT_TRUE(g.SetCurCell(nRow, nCol));
    CPrintEdit* pEdit = g.GetInPlaceEdit();
    pEdit->SetWindowText(pszText);
    pEdit->SendMessage(EM_SETMODIFY, TRUE);
    ASSERT_TRUE(g.CommitCurCell());
}

TEST_F(GridTest, CommittedEditsMoveRowStatesOnce)
{
    CTestGrid& g = MakeGrid(1); // row 0 loaded
    g.AddRow();                 // row 1 blank
    g.AddRow();                 // row 2 blank
    RunUntilIdle();

    struct Case
    {
        int row, col;
        const char* text;
        int state;
    };
    const Case cases[] = {
        {1, 0, "", GridRowBlank},     // an empty key keeps a blank row blank
        {1, 1, "", GridRowAdded},     // any other column gives it data
        {2, 0, "C9", GridRowAdded},   // a key text too
        {2, 1, "more", GridRowAdded}, // later edits keep 2
        {0, 1, "renamed", GridRowChanged}, {0, 2, "5", GridRowChanged}, // and 3
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        EditCell(g, c.row, c.col, c.text);
        EXPECT_EQ(g.GetRowState(c.row), c.state);
        EXPECT_STREQ(g.GetCellText(c.row, c.col), c.text);
    }
    // Each commit was announced with its cell.
    const auto commits = m_parent.Of(GN_CELLCOMMITTED);
    ASSERT_EQ(commits.size(), std::size(cases));
    EXPECT_EQ(commits[4].row, 0);
    EXPECT_EQ(commits[4].col, 1);

    // A deleted row stays deleted when edited.
    g.SetRowState(0, GridRowDeleted);
    EditCell(g, 0, 1, "again");
    EXPECT_EQ(g.GetRowState(0), GridRowDeleted);
}

TEST_F(GridTest, DeletedRowsCountTowardTheRowLimit)
{
    CTestGrid& g = MakeGrid(2);
    g.SetMaxRows(2);
    g.SelectRow(1, TRUE);
    g.DeleteSelectedRows();
    ASSERT_EQ(g.GetRowState(1), GridRowDeleted);
    EXPECT_EQ(g.GetLiveRowCount(), 1);
    EXPECT_EQ(g.AddRow(), nullptr);
    g.SetMaxRows(3);
    ASSERT_NE(g.AddRow(), nullptr);
    EXPECT_EQ(g.GetRow(2)->arrCells.GetSize(), 3);
    EXPECT_EQ(g.GetRowState(2), GridRowBlank);
}

TEST_F(GridTest, DeletingSelectedRowsKeepsBlankRowsAndClearsTheCurrentCell)
{
    CTestGrid& g = MakeGrid(2);
    g.AddRow(); // row 2, blank
    g.SetCurCell(0, 1);
    g.SelectRow(0, TRUE);
    g.SelectRow(2, TRUE);
    m_parent.m_nFieldChanged = 0;

    g.SetReadOnly(TRUE);
    g.DeleteSelectedRows(); // a read-only grid deletes nothing
    EXPECT_EQ(g.GetRowState(0), GridRowLoaded);

    g.SetReadOnly(FALSE);
    EXPECT_EQ(g.DeleteSelectedRows(), 0);
    EXPECT_EQ(g.GetRowState(0), GridRowDeleted);
    EXPECT_EQ(g.GetRowState(1), GridRowLoaded);
    EXPECT_EQ(g.GetRowState(2), GridRowBlank);
    EXPECT_FALSE(g.GetRow(2)->IsSelected());
    EXPECT_EQ(g.GetCurRow(), -1);
    EXPECT_EQ(g.GetCurCol(), -1);
    EXPECT_TRUE(g.IsModified());
    RunUntilIdle();
    EXPECT_EQ(m_parent.m_nFieldChanged, 1); // 3024 reached the parent

    // Lines skip the deleted row.
    EXPECT_EQ(g.GetRowLine(1), 0);
    EXPECT_EQ(g.GetRowOfLine(0), 1);
    EXPECT_EQ(g.GetRowOfLine(1), 2);
    g.SetCellTextAt(0, 1, "first line");
    EXPECT_STREQ(g.GetCellText(1, 1), "first line");
}

TEST_F(GridTest, ColumnLookUpsAndOutOfRangeGetters)
{
    CTestGrid& g = MakeGrid(2);
    EXPECT_EQ(g.GetFieldIndex("code"), 0);
    EXPECT_EQ(g.GetFieldIndex("QTY"), 2);
    EXPECT_EQ(g.GetFieldIndex("nothing"), -1);
    EXPECT_EQ(g.GetKeyColumn(), 0);

    EXPECT_STREQ(g.GetCellText(-1, 0), "");
    EXPECT_STREQ(g.GetCellText(2, 0), "");
    EXPECT_STREQ(g.GetCellText(0, 3), "");
    EXPECT_STREQ(g.GetFieldName(7), "");
    EXPECT_STREQ(g.GetFieldCaption(-1), "");
    EXPECT_EQ(g.GetColumnWidth(3), 0);
    g.SetCellText(5, 0, "ignored");
    g.SetColumnWidth(9, 50);
    EXPECT_EQ(g.GetRowLine(9), -1);

    // Hidden columns are not visible ones.
    g.AddField("Id", "Id", GridFieldNumber, 40, 0, "Mate.Id", 1, 0, 0, nullptr, "Mate");
    g.AddField("Note", "Note", GridFieldNotes, 90, 0, "Mate.Note", 0, 0, 0, nullptr, "Mate");
    EXPECT_EQ(g.GetVisibleColumnCount(), 4);
    EXPECT_EQ(g.GetFieldOfVisibleColumn(3), 4);
    EXPECT_EQ(g.GetFieldOfVisibleColumn(4), -1);
    EXPECT_EQ(g.GetVisibleIndexOfField(4), 3);
    EXPECT_EQ(g.GetVisibleIndexOfField(5), -1);

    g.TotalFieldList.Add("Qty");
    g.ParentFieldList.Add("BillNo");
    g.ParentFieldList.Add("Line");
    g.ParentFieldValues.SetSize(2);
    g.SetLinkValue(1, "B-7");
    g.SetLinkValue(2, "ignored");
    EXPECT_STREQ(g.GetLinkField(1), "Line");
    EXPECT_STREQ(g.GetLinkValue(1), "B-7");
    EXPECT_STREQ(g.GetParentFieldList(), "BillNo;Line");

    g.RemoveAllFields();
    EXPECT_EQ(g.GetFieldCount(), 0);
    EXPECT_EQ(g.GetKeyColumn(), -1);
    EXPECT_EQ(g.ParentFieldValues.GetSize(), 0);
    EXPECT_STREQ(g.GetTotalFieldList(), "Qty");
    EXPECT_EQ(g.GetLinkFieldCount(), 2);
    EXPECT_EQ(g.GetRowCount(), 2); // rows are not touched
}

TEST_F(GridTest, ColumnsWithoutAFittingEditorCannotBeEdited)
{
    CTestGrid& g = MakeGrid(1);
    // Kind 3 names no editor; kind 2 with an edit box is the wrong class.
    auto* pWrong = new CPrintEdit();
    pWrong->Create(WS_CHILD, CRect(0, 0, 10, 10), &g, 211);
    auto* pDate = new CDateTimeMC();
    pDate->Create(WS_CHILD, CRect(0, 0, 10, 10), &g, 212);
    g.AddField("Kind3", "Kind3", GridFieldString, 60, 0, "T.K3", 0, 1, 3, nullptr, "T");
    g.AddField("Wrong", "Wrong", GridFieldDate, 60, 0, "T.W", 0, 1, 2, pWrong, "T");
    g.AddField("Day", "Day", GridFieldDate, 90, 0, "T.D", 0, 1, 2, pDate, "T");
    for (int i = 0; i < 3; ++i)
        g.GetRow(0)->arrCells.Add("");
    g.SetCellText(0, 3, "k3");
    g.SetCellText(0, 4, "2026-01-02");

    for (int nCol : {3, 4})
    {
        SCOPED_TRACE(nCol);
        g.SetCurCell(0, nCol);
        EXPECT_FALSE(g.IsEditorVisible(0, nCol));
        EXPECT_EQ(g.GetColumnEditor(nCol), nullptr);
        EXPECT_TRUE(g.CommitCurCell());
        EXPECT_EQ(g.GetRowState(0), GridRowLoaded);
    }
    EXPECT_STREQ(g.GetCellText(0, 4), "2026-01-02");

    // The date picker of its own class edits: it commits what it holds.
    g.SetCurCell(0, 5);
    EXPECT_TRUE(g.IsEditorVisible(0, 5));
    pDate->SetDateText("2026-03-04");
    g.SetCurCell(0, 0);
    EXPECT_STREQ(g.GetCellText(0, 5), "2026-03-04");
    EXPECT_EQ(g.GetRowState(0), GridRowChanged);

    // Changes the pickers report set the modified flag.
    g.SetModified(FALSE);
    NMHDR hdr{pDate->m_hWnd, 212, static_cast<UINT>(DTN_DATETIMECHANGE)};
    g.SendMessage(WM_NOTIFY, 212, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_TRUE(g.IsModified());

    // The grid owns the column editors: its destruction deletes them (the
    // sanitizer would report a leak or a double delete).
    g.DestroyWindow();
}

TEST_F(GridTest, EditorChangesSetTheModifiedFlagOnlyWhenTheTextChanged)
{
    CTestGrid& g = MakeGrid(1);
    g.SetCurCell(0, 1);
    Pump();
    m_parent.m_nFieldChanged = 0;
    EXPECT_FALSE(g.IsModified()); // loading the editor is no change
    Type("x");
    EXPECT_TRUE(g.IsModified());
    EXPECT_GE(m_parent.m_nFieldChanged, 1);

    // An unknown sender is ignored.
    g.SetModified(FALSE);
    g.SendMessage(WM_FIELDCHANGED, reinterpret_cast<WPARAM>(&m_parent), 0);
    EXPECT_FALSE(g.IsModified());
}

TEST_F(GridTest, NotificationsOfTheCurrentRow)
{
    CTestGrid& g = MakeGrid(3);
    g.SetCurCell(0, 1);
    m_parent.m_notices.clear();
    g.SetCurCell(2, 1);
    const auto leave = m_parent.Of(GN_LEAVEROW);
    const auto changed = m_parent.Of(GN_ROWCHANGED);
    ASSERT_EQ(leave.size(), 1u);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(leave[0].row, 0);
    EXPECT_EQ(changed[0].row, 2);
    EXPECT_EQ(changed[0].col, 1);

    // A column change alone sends neither.
    m_parent.m_notices.clear();
    g.SetCurCol(2);
    EXPECT_TRUE(m_parent.m_notices.empty());
    EXPECT_EQ(g.GetCurCol(), 2);

    EXPECT_EQ(g.GetFirstSelectedRow(), 2); // the current row counts
    g.SelectRow(0, TRUE);
    EXPECT_EQ(g.GetFirstSelectedRow(), 0);
    EXPECT_EQ(g.GetNextSelectedRow(0), 2);
    EXPECT_EQ(g.GetNextSelectedRow(2), -1);

    g.ResetCurCell();
    EXPECT_FALSE(g.IsCurCellValid());
    EXPECT_FALSE(g.IsModified());
}

TEST_F(GridTest, TitleAndCreation)
{
    CTestGrid& g = MakeGrid(0);
    EXPECT_STREQ(g.GetTitle(), "Items"); // from the window text
    auto pGrid = std::make_unique<CDLGrid>();
    pGrid->SetTitle("Lines");
    ASSERT_TRUE(pGrid->Create(CRect(0, 0, 100, 100), &m_parent, 101));
    CString text;
    pGrid->GetWindowText(text);
    EXPECT_STREQ(text, "Lines");
    ASSERT_NE(pGrid->GetInPlaceEdit(), nullptr);
    EXPECT_EQ(pGrid->GetInPlaceEdit()->GetDlgCtrlID(), static_cast<int>(IDC_GRID_INPLACE_EDIT));
    EXPECT_FALSE(pGrid->GetInPlaceEdit()->IsWindowVisible());

    // Made from its class name, as forms do.
    CObject* pObject = CRuntimeClass::CreateObject("CDLGrid");
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CDLGrid)));
    delete pObject;
    pGrid->DestroyWindow();
}
