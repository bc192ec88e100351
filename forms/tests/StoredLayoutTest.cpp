// Views built from stored layouts on a fresh account of each provider: the
// geometry texts, which table a title uses, loading with its failures, and
// saving with its failures.
#include "LayoutViewTest.h"

#include "common/db/SqlExec.h"
#include "forms/LayoutTable.h"
#include "grid/GridClasses.h"
#include "platform/data/Connection.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/controls/PrintEdit.h"

namespace
{

// Two built-in fields, as an editor builds them in code.
void TwoBuiltInFields(CLayoutTestView& v)
{
    v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 248, "Code", "Code", kFieldString, 1, "10", "10", "60",
                  "16", "80", "10", "120", "18", 1, 1, "");
    v.AddDbObject(RUNTIME_CLASS(CPrintEdit), 251, "Name", "Name", kFieldString, 1, "10", "40", "60",
                  "16", "80", "40", "120", "18", 1, 1, "");
}

class StoredLayoutTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        BusinessTest::SetUp();
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }

    void Rows(const CString& strTable, const std::vector<CLayoutRowSpec>& rows)
    {
        if (!IsTableExist(App().GetDatabase(), strTable))
        {
            ASSERT_EQ(CreateLayoutTable(strTable), 1);
        }
        for (const CLayoutRowSpec& row : rows)
            Build().Row(LayoutRowInsertSql(strTable), LayoutRowValues(row));
    }
    CLayoutTestView* View(const CString& strTitle, int nWidth = 800, int nHeight = 560)
    {
        m_pView = MakeLayoutView(m_host, strTitle, nWidth, nHeight, TwoBuiltInFields);
        return m_pView;
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
            ids.push_back(m_pView->GetDbObject(i)->ID);
        return ids;
    }
    std::vector<std::string> Captions(const CString& strTable)
    {
        return Column("SELECT Caption FROM " + strTable + " ORDER BY SortID");
    }

    CEditorHostWnd m_host;
    CLayoutTestView* m_pView = nullptr;
};

TEST_P(StoredLayoutTest, GeometryTextsToPixelsAndBack)
{
    if (IsPostgres()) GTEST_SKIP() << "no data of the provider is involved";
    Rows("Layout_Geo", {{.nID = 1,
                         .pszCaption = "A",
                         .x1 = "25%",
                         .y1 = "11.2871%",
                         .w1 = "69",
                         .h1 = "16",
                         .x2 = "40%",
                         .y2 = "10%",
                         .w2 = "20%",
                         .h2 = "18"},
                        {.nID = 2,
                         .pszCaption = "B",
                         .nAlign = 4,
                         .x1 = "50%",
                         .y1 = "50%",
                         .x2 = "100%",
                         .y2 = "100%",
                         .w2 = "120",
                         .h2 = "18"}});
    CLayoutTestView* v = View("Geo");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetDbObjectCount(), 2);
    CDbObject* a = v->FindDbObjectByID(1);
    CDbObject* b = v->FindDbObjectByID(2);
    // 25% of 800 is 200; 11.2871% of 560 is 63.2 (+0.5, truncated: 63).
    // The caption, stored at (200, 63) and 69 x 16, is shown on its
    // control's text line; the texts below still give its stored place.
    const CRect rcCaption = ChildRectOf(a->GetCaptionWnd());
    EXPECT_EQ(rcCaption.left, 200);
    EXPECT_GE(rcCaption.Width(), 69);
    EXPECT_LE(std::abs(rcCaption.CenterPoint().y - 65), 1);
    EXPECT_EQ(ChildRectOf(a->GetCtrlWnd()), CRect(320, 56, 480, 74));
    // Alignment 4 names the bottom-right corner: it sits on the view's.
    EXPECT_EQ(ChildRectOf(b->GetCtrlWnd()), CRect(680, 542, 800, 560));
    // Its caption keeps that corner too, growing up and left to its text.
    EXPECT_EQ(ChildRectOf(b->GetCaptionWnd()).BottomRight(), CPoint(400, 280));

    // Back to texts, each value in its own kind.
    v->UpdateLayoutText(a);
    EXPECT_EQ(a->X1, "25.0000%");
    EXPECT_EQ(a->Y1, "11.2500%") << "63 of 560";
    EXPECT_EQ(a->W1, "69");
    EXPECT_EQ(a->H1, "16");
    v->UpdateLayoutText(b);
    EXPECT_EQ(b->X2, "100.0000%");
    EXPECT_EQ(b->Y2, "100.0000%");
    EXPECT_EQ(b->W2, "120");
    EXPECT_EQ(b->X1, "50.0000%") << "the right edge, as the alignment names it";

    // A caption moved to x 200 in a view 1000 wide.
    v->MoveWindow(0, 0, 1000, 560);
    a->GetCaptionWnd()->MoveWindow(200, 63, 69, 16);
    v->UpdateLayoutText(a);
    EXPECT_EQ(a->X1, "20.0000%");
    EXPECT_EQ(a->W1, "69");

    // A view without a client area: percentages of 800 wide, 560 high.
    v->MoveWindow(0, 0, 0, 0);
    a->GetCaptionWnd()->MoveWindow(200, 140, 69, 16);
    v->UpdateLayoutText(a);
    EXPECT_EQ(a->X1, "25.0000%");
    EXPECT_EQ(a->Y1, "25.0000%");
}

TEST_P(StoredLayoutTest, TableOfATitle)
{
    Build().Row("INSERT INTO FormList(Code,Title) VALUES('90','Listed Form')");
    Build().Row("INSERT INTO FormList(Code,Title) VALUES('','EmptyCode')");
    struct Case
    {
        const char* pszTitle;
        const char* pszTable;
    } cases[] = {
        {"Listed Form", "Form_90"},
        {"Sale Order", "Form_2"},
        {"Unlisted", "Layout_Unlisted"},
        {"EmptyCode", "Layout_EmptyCode"},
        {"", "Layout_"},
        // Not plain names: no table until a save lists the title.
        {"Not listed", ""},
        {"x';DROP TABLE Empl;--", ""},
        // "Layout_" and 53 letters is the longest name PostgreSQL keeps whole
        // with its "PK_" constraint; a longer title is listed like the above.
        {"Llllllllllllllllllllllllllllllllllllllllllllllllllll3",
         "Layout_Llllllllllllllllllllllllllllllllllllllllllllllllllll3"},
        {"Llllllllllllllllllllllllllllllllllllllllllllllllllll54", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDataInputViewEx::FindLayoutTableName(c.pszTitle), c.pszTable) << c.pszTitle;
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(StoredLayoutTest, LoadsRowsInSortOrderWithTheirValues)
{
    Build().Row("INSERT INTO FormList(Code,Title) VALUES('90','Listed Form')");
    Rows("Form_90", {{.nID = 7, .pszCaption = "Seven", .pszField = "F7"},
                     {.nID = 3, .pszCaption = "Three", .pszField = "F3", .bStatic = 0},
                     {.nID = 5, .pszCaption = "Five", .pszClass = "CDateTimeMC"}});
    Exec("UPDATE Form_90 SET DefFieldValue='dv', Font1='f1', Font2='f2', bg1=11, bg2=12, "
         "ExtWidth=650, ExtHeight=300, BorderType=4 WHERE ID=3");
    CLayoutTestView* v = View("Listed Form");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(v->m_nHeadCalls, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{7, 3, 5}));
    CDbObject* p = v->FindDbObjectByID(3);
    EXPECT_EQ(p->Caption, "Three");
    EXPECT_EQ(p->FieldName, "F3");
    EXPECT_EQ(p->DefFieldValue, "dv");
    EXPECT_EQ(p->Font1, "f1");
    EXPECT_EQ(p->Font2, "f2");
    EXPECT_EQ(p->bg1, 11);
    EXPECT_EQ(p->bg2, 12);
    EXPECT_EQ(p->ExtWidth, 650);
    EXPECT_EQ(p->ExtHeight, 300);
    EXPECT_EQ(p->bStatic, 0);
    EXPECT_FALSE(p->GetCaptionWnd()->IsWindowVisible()) << "bStatic 0 hides the caption";
    EXPECT_EQ(p->BorderType, 1) << "the stored border type is not read back";
    EXPECT_EQ(v->FindDbObjectByID(5)->GetClassName(), "CDateTimeMC");
    EXPECT_EQ(v->FindDbObjectByID(7)->GetCtrlWnd()->GetDlgCtrlID(), 7);
}

// A layout the user changed keeps its places: fields of its own heights off
// any common row, each caption only put on its field's text line, short of
// the field by a gap; a caption wider than its room grows to the left.
TEST_P(StoredLayoutTest, AUserChangedLayoutKeepsItsPlaces)
{
    if (IsPostgres()) GTEST_SKIP() << "no data of the provider is involved";
    Build().Row("INSERT INTO FormList(Code,Title) VALUES('91','Changed Form')");
    Rows("Form_91",
         {{.nID = 1, .pszCaption = "Short", .x1 = "100", .y1 = "40", .w1 = "40", .h1 = "16",
           .x2 = "160", .y2 = "40", .w2 = "150", .h2 = "18"},
          {.nID = 2, .pszCaption = "A caption far wider than its room", .x1 = "420", .y1 = "53",
           .w1 = "60", .h1 = "16", .x2 = "480", .y2 = "50", .w2 = "150", .h2 = "30"},
          {.nID = 3, .pszCaption = "Date", .pszClass = "CDateTimeMC", .x1 = "100", .y1 = "90",
           .w1 = "40", .h1 = "16", .x2 = "160", .y2 = "91", .w2 = "150", .h2 = "21"}});
    CLayoutTestView* v = View("Changed Form");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(ChildRectOf(v->FindDbObjectByID(1)->GetCtrlWnd()), CRect(160, 40, 310, 58));
    EXPECT_EQ(ChildRectOf(v->FindDbObjectByID(2)->GetCtrlWnd()), CRect(480, 50, 630, 80));
    EXPECT_EQ(ChildRectOf(v->FindDbObjectByID(3)->GetCtrlWnd()), CRect(160, 91, 310, 112));
    for (int nID : {1, 2, 3})
    {
        SCOPED_TRACE(nID);
        CDbObject* pObj = v->FindDbObjectByID(nID);
        const CRect rcCtrl = ChildRectOf(pObj->GetCtrlWnd());
        const CRect rcCaption = ChildRectOf(pObj->GetCaptionWnd());
        EXPECT_NEAR(rcCaption.CenterPoint().y, rcCtrl.CenterPoint().y, 1);
        EXPECT_LE(rcCaption.right + kFormCaptionGap, rcCtrl.left);
    }
    // The long caption took room on its left, beyond its stored 420.
    const CRect rcLong = ChildRectOf(v->FindDbObjectByID(2)->GetCaptionWnd());
    EXPECT_LT(rcLong.left, 420);
    EXPECT_EQ(rcLong.right, 480 - kFormCaptionGap);
    EXPECT_EQ(ChildRectOf(v->FindDbObjectByID(1)->GetCaptionWnd()).left, 100);
}

TEST_P(StoredLayoutTest, MissingOrEmptyTableGivesTheBuiltInFields)
{
    // Missing: the provider's message, then the built-in fields.
    CLayoutTestView* v = View("NoSuchLayout");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(v->m_nHeadCalls, 1);
    EXPECT_EQ(Ids(), (std::vector<int>{248, 251}));
    EXPECT_FALSE(IsTableExist(App().GetDatabase(), "Layout_NoSuchLayout")) << "nothing created";

    // Empty: the built-in fields without a message.
    ASSERT_EQ(CreateLayoutTable("Layout_Empty"), 1);
    v = View("Empty");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Ids(), (std::vector<int>{248, 251}));

    // A title that is not a plain name has no table yet: built-in fields,
    // no message.
    v = View("My Own Page");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Ids(), (std::vector<int>{248, 251}));
}

TEST_P(StoredLayoutTest, UnknownClassStopsTheView)
{
    Rows("Layout_Broken", {{.nID = 1, .pszCaption = "Fine"},
                           {.nID = 2, .pszCaption = "Odd one", .pszClass = "cprintedit"},
                           {.nID = 3, .pszCaption = "Never"}});
    EXPECT_EQ(View("Broken"), nullptr);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Can't create control 'Odd one'."}));
    EXPECT_EQ(GetRuntimeClassByName("CPrintEdit"), RUNTIME_CLASS(CPrintEdit));
    EXPECT_EQ(GetRuntimeClassByName("cprintedit"), nullptr) << "names compare exactly";
    EXPECT_EQ(GetRuntimeClassByName("CNoSuchControl"), nullptr);

    // A known class that cannot be made into a control stops it the same way.
    Exec("DELETE FROM Layout_Broken");
    Rows("Layout_Broken", {{.nID = 1, .pszCaption = "Fine"},
                           {.nID = 2, .pszCaption = "A view", .pszClass = "CDataInputViewEx"}});
    EXPECT_EQ(View("Broken"), nullptr);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Can't create the field object 'A view'."}));
}

TEST_P(StoredLayoutTest, SaveWritesEveryRowAndReadsBack)
{
    CLayoutTestView* v = View("Unlisted");
    ASSERT_NE(v, nullptr);
    TakeBoxes(); // the missing table's message
    CDbObject* p = v->FindDbObjectByID(251);
    p->Caption = "It's \"quoted\"";
    p->DefFieldValue = "O'Neil";
    p->ExtWidth = 650;
    p->ExtHeight = 300;
    p->nTabGroup = 1;
    p->nTabGroupIndex = 2;
    p->BorderType = 3;
    ASSERT_EQ(v->DoSaveLayout("Unlisted"), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Captions("Layout_Unlisted"), (std::vector<std::string>{"Code", "It's \"quoted\""}));
    EXPECT_EQ(Text("SELECT DefFieldValue FROM Layout_Unlisted WHERE ID=251"), "O'Neil");
    EXPECT_EQ(Text("SELECT RuntimeClass FROM Layout_Unlisted WHERE ID=251"), "CPrintEdit");
    EXPECT_EQ(Number("SELECT BorderType FROM Layout_Unlisted WHERE ID=251"), 3);
    EXPECT_NE(Number("SELECT bStatic FROM Layout_Unlisted WHERE ID=251"), 0);
    EXPECT_EQ(Number("SELECT nTabGroupIndex FROM Layout_Unlisted WHERE ID=251"), 2);
    EXPECT_EQ(Text("SELECT X1 FROM Layout_Unlisted WHERE ID=248"), "10");

    // A second save replaces the rows, in the list order.
    CDbObject* pRemoved = v->FindDbObjectByID(248);
    v->RemoveDbObject(pRemoved);
    delete pRemoved;
    ASSERT_EQ(v->DoSaveLayout("Unlisted"), 1);
    EXPECT_EQ(Captions("Layout_Unlisted"), (std::vector<std::string>{"It's \"quoted\""}));

    v = View("Unlisted");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(v->m_nHeadCalls, 0);
    ASSERT_EQ(Ids(), (std::vector<int>{251}));
    p = v->FindDbObjectByID(251);
    EXPECT_EQ(p->Caption, "It's \"quoted\"");
    EXPECT_EQ(p->ExtWidth, 650);
    EXPECT_EQ(p->nTabGroup, 1);
    EXPECT_EQ(p->BorderType, 1) << "written, not read back";
}

TEST_P(StoredLayoutTest, TitleWithBlanksIsListedAtItsFirstSave)
{
    const double nMax = Number("SELECT MAX(ID) FROM FormList");
    const long nListed = Count("FormList");
    CLayoutTestView* v = View("My Own Page");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->DoSaveLayout("My Own Page"), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    ASSERT_EQ(Count("FormList"), nListed + 1);
    EXPECT_GT(Number("SELECT MAX(ID) FROM FormList"), nMax);
    // The seeded codes run up to 53.
    EXPECT_EQ(Text("SELECT Code FROM FormList WHERE Title='My Own Page'"), "54");
    EXPECT_EQ(Captions("Form_54"), (std::vector<std::string>{"Code", "Name"}));

    // From now on the title uses its code; no second row.
    ASSERT_EQ(v->DoSaveLayout("My Own Page"), 1);
    EXPECT_EQ(Count("FormList"), nListed + 1);
    ASSERT_EQ(v->DoSaveLayout("Another page"), 1);
    EXPECT_EQ(Text("SELECT Code FROM FormList WHERE Title='Another page'"), "55");
    // Saved as a listed title: that form's own table.
    ASSERT_EQ(v->DoSaveLayout("Sale Order"), 1);
    EXPECT_EQ(Captions("Form_2"), (std::vector<std::string>{"Code", "Name"}));
    EXPECT_EQ(Count("FormList"), nListed + 2);

    v = View("My Own Page");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_nHeadCalls, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{248, 251}));
}

TEST_P(StoredLayoutTest, LongTitlesAlikeInTheirFirst63BytesKeepTheirOwnLayouts)
{
    // PostgreSQL cuts names at 63 bytes: as "Layout_<title>" these two would
    // have been one table there.
    const CString strLong(std::string(60, 'P').c_str());
    CLayoutTestView* v = View(strLong + "One");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->DoSaveLayout(strLong + "One"), 1);
    v = View(strLong + "Two");
    ASSERT_NE(v, nullptr);
    CDbObject* pRemoved = v->FindDbObjectByID(248);
    v->RemoveDbObject(pRemoved);
    delete pRemoved;
    ASSERT_EQ(v->DoSaveLayout(strLong + "Two"), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Text("SELECT Code FROM FormList WHERE Title='" + strLong + "One'"), "54");
    EXPECT_EQ(Text("SELECT Code FROM FormList WHERE Title='" + strLong + "Two'"), "55");
    EXPECT_EQ(Captions("Form_54"), (std::vector<std::string>{"Code", "Name"}));
    EXPECT_EQ(Captions("Form_55"), (std::vector<std::string>{"Name"}));
}

TEST_P(StoredLayoutTest, FailedSaveKeepsTheOldRows)
{
    CLayoutTestView* v = View("Unlisted");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->DoSaveLayout("Unlisted"), 1);
    TakeBoxes();
    v->FindDbObjectByID(248)->Caption = "Changed";
    v->FindDbObjectByID(251)->Caption = "Changed too";
    // The FormList look-up, the existence test, the delete, the first
    // insert; the second insert fails.
    Connection::FailStatementAfter(5);
    EXPECT_EQ(v->DoSaveLayout("Unlisted"), 0);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "CDataInputViewEx::DoSaveLayout Error!");
    EXPECT_EQ(Captions("Layout_Unlisted"), (std::vector<std::string>{"Code", "Name"}));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);

    // Two fields with one ID fail on the key the same way.
    v->FindDbObjectByID(251)->ID = 248;
    EXPECT_EQ(v->DoSaveLayout("Unlisted"), 0);
    EXPECT_EQ(TakeBoxes().size(), 2u);
    EXPECT_EQ(Captions("Layout_Unlisted"), (std::vector<std::string>{"Code", "Name"}));

    // A title listed by the failing save is not kept either.
    const long nListed = Count("FormList");
    EXPECT_EQ(v->DoSaveLayout("Page with blanks"), 0);
    TakeBoxes();
    EXPECT_EQ(Count("FormList"), nListed);
    EXPECT_FALSE(IsTableExist(App().GetDatabase(), "Form_54"));
}

} // namespace

FAB_BUSINESS_PROVIDERS(StoredLayoutTest);
