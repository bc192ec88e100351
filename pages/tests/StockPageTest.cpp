// Stock page editors and lists on a fresh account of each provider, in a
// stand-in main window: the editor of a page kind opened by its title
// through the action registry, the stock page editor's built-in fields,
// its code change and total, and the stock list's names of the stocks.
#include "PageFrameTest.h"

#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptTemplateText.h"
#include "testing/report_print/RptBuild.h"
#include "forms/DataInputViewEx.h"
#include "forms/LayoutTable.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "pages/BasicInOutDlg.h"
#include "pages/FormTemplateView.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintEdit.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

#include <cstdio>
#include <cstdlib>

void RegisterShellResources();

namespace
{

// The lines of a stock page: material, quantity and amount (the total),
// linked by InOutCode.
class CStockLineGrid : public CDLDBGrid
{
    // The runtime class record lets the fixture register this grid and lets a page create it from
    // RUNTIME_CLASS alone, so the class must keep a default constructor.
    DECLARE_DYNCREATE(CStockLineGrid)
public:
    void SetupColumns() override { SetupStandInLines(*this, "InOutDtl", "InOutCode"); }
};
IMPLEMENT_DYNCREATE(CStockLineGrid, CDLDBGrid)

// An additional-issue page: type 1024, the lines and the total.
class CIssuePageDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CIssuePageDlg)
public:
    // The same 34 stands in the list that StockPageTest hands its base class, so the two have to
    // change together.
    CIssuePageDlg() { m_nRightsByte = 34; }
    // Pages are created from their runtime class and take no constructor arguments, so a test
    // picks the form's shape through this static. It is read while the head controls are made and
    // must be set before the page opens.
    static inline bool s_bWithTotal = true;
    void InitTypeCode() override { SetTypeCode(1024); }
    void CreateHeadCtrls() override
    {
        // The base call adds the built-in fields first. The line grid then makes six objects,
        // which is the count the built-in fields test expects when the total is switched off.
        CBasicInOutDlg::CreateHeadCtrls();
        AddStandInLineGrid(*this, RUNTIME_CLASS(CStockLineGrid), "Lines");
        if (s_bWithTotal)
            AddDbObject(RUNTIME_CLASS(CPrintEdit), kInOutTotalCtrlId, "Total", "Total", kFieldMoney,
                        1, "68.5294%", "85%", "50", "16", "73.1373%", "85%", "118", "24", 1, 1, "");
    }
};
IMPLEMENT_DYNCREATE(CIssuePageDlg, CBasicInOutDlg)

// Stands in for the stock module's line grid, found by its class name.
class CInOutDtlGrid : public CDLDBGrid
{
    // It has no columns of its own because the test only looks at how it is made. It is left out
    // of the fixture's class list so that the lookup by name can be seen to fail first.
    DECLARE_DYNCREATE(CInOutDtlGrid)
};
IMPLEMENT_DYNCREATE(CInOutDtlGrid, CDLDBGrid)

// The stock list with the page code and the two stock names.
class CStockPageList : public CBasicInOutView
{
    DECLARE_DYNCREATE(CStockPageList)
public:
    void SetupList() override
    {
        CBasicInOutView::SetupList();
        CDLDBGrid& g = *m_pGrid;
        g.AddField("Code", "Code", GridFieldString, 80, 0, "InOut.Code", 0, 0, 0, nullptr, "InOut");
        g.AddField("SourceStockName", "From", GridFieldString, 90, 0, "StockWorkroom.Name", 0, 0, 0,
                   nullptr, "StockWorkroom");
        // The two names come from separate sources, StockWorkroom and StockWorkroom1, so one row
        // can show a different stock on each side.
        g.AddField("DesStockName", "To", GridFieldString, 90, 0, "StockWorkroom1.Name", 0, 0, 0,
                   nullptr, "StockWorkroom1");
        // Key and cells go by column position: 0 is the code, 1 the From name, 2 the To name. A
        // column put in front would move the key and the cells the list test reads.
        g.AddKeyField(0);
        // Sorting by code puts P1 in row 0 and P2 in row 1, which the list test relies on.
        g.OrderBy = "InOut.Code";
    }
};
IMPLEMENT_DYNCREATE(CStockPageList, CBasicInOutView)

class StockPageTest : public PagePrintTest
{
protected:
    StockPageTest() : PagePrintTest({RUNTIME_CLASS(CStockLineGrid)}, {22, 34}) {}
    void SetUpAccount() override
    {
        PagePrintTest::SetUpAccount();
        // The static outlives a test, and some tests leave it false, so each one starts again with
        // the total shown.
        CIssuePageDlg::s_bWithTotal = true;
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        PagePrintTest::TearDown();
    }
    // Opens or activates the page under its title. A null code gives a new page. The result is
    // null when the view is missing or of another class, so callers assert on it before use.
    CIssuePageDlg* OpenPage(const char* pszCode, const char* pszTitle = "IssuePage")
    {
        auto* pView = dynamic_cast<CIssuePageDlg*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CIssuePageDlg), pszTitle, pszCode));
        RunUntilIdle();
        return pView;
    }
    // Plays a user's edit of one control. The control must exist on the page, as its pointer is
    // not checked.
    void Type(CDataInputView& v, int nID, const char* pszText)
    {
        CWnd* pWnd = v.GetDlgItem(nID);
        pWnd->SetWindowText(pszText);
        // Text set by a program does not count as an edit, so the modify flag is set by hand, and
        // after the text. Only then is the page told which field changed, with the control's ID in
        // the last argument.
        pWnd->SendMessage(EM_SETMODIFY, 1);
        v.SendMessage(WM_FIELDCHANGED, 0, nID);
    }
    void NotifyLinesChanged(CWnd& v)
    {
        // The notice is built as the grid itself would send it, with its handle and ID.
        // SendMessage returns after the page has handled it, so the local structure lives long
        // enough and callers can check the total at once.
        NMHDR nm{v.GetDlgItem(kInOutDetailGridId)->m_hWnd, kInOutDetailGridId, 1};
        v.SendMessage(WM_NOTIFY, kInOutDetailGridId, reinterpret_cast<LPARAM>(&nm));
    }
    void Picture(CWnd& v, const std::string& name)
    {
        // The page is marked for repainting and the queue is drained before and after the forced
        // paint, so the saved image of the whole frame does not show an older state.
        v.Invalidate();
        RunUntilIdle();
        ::UpdateWindow(v.m_hWnd);
        RunUntilIdle();
        const char* env = std::getenv("FAB_PAGES_PNG_DIR");
        // An unset or empty variable falls back to the test's temporary folder. The file name is
        // joined on directly, so a folder given here must end with its separator.
        const std::string dir = env && *env ? env : ::testing::TempDir();
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, (dir + name).c_str()));
        std::printf("stock page picture %s%s\n", dir.c_str(), name.c_str());
    }
};

TEST_P(StockPageTest, APageKindOpensByTitleThroughTheRegistry)
{
    Build().Cust("C1").SaleOrder("Q1", {.custCode = "C1"});
    // The title is what the action is given to find this row. The checks below trace the row into
    // the view: module 22, table Sale, and the first of the two listed keys, Code, as the key
    // field name.
    Build().Row("INSERT INTO _vqys_FormTemplateList(Title, Caption, TableName, ModuleID, "
                "KeyFieldList) VALUES('Quote', 'Quotes', 'Sale', 22, 'Code;TypeCode')");
    // A form's layout table is named Layout_ followed by its title, so this one belongs to Quote.
    ASSERT_EQ(CreateLayoutTable("Layout_Quote"), 1);
    RegisterPageActions();
    NamedActionArgs args;
    args.strTitle = "Quote";
    args.strCode = "Q1";
    args.bHasCode = TRUE;
    EXPECT_EQ(CNamedActions::Run(kOpenFormTemplateView, args), 1);
    RunUntilIdle();
    // The action only reports that it ran, so the view is looked up by class, title and code. A
    // negative index means it is not open and must not reach GetEntry.
    const int nIndex = m_pFrame->FindView(RUNTIME_CLASS(CPageDataInputViewEx), "Quote", "Q1");
    ASSERT_GE(nIndex, 0);
    auto* pView = dynamic_cast<CPageDataInputViewEx*>(m_pFrame->GetEntry(nIndex)->view);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetModuleId(), 22);
    EXPECT_EQ(pView->m_strTableName, "Sale");
    EXPECT_EQ(pView->m_strKeyFieldName, "Code");
    EXPECT_EQ(pView->GetCode(), "Q1");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(StockPageTest, WithoutALayoutTheFiveBuiltInFields)
{
    CIssuePageDlg::s_bWithTotal = false;
    CIssuePageDlg* v = OpenPage(nullptr);
    ASSERT_NE(v, nullptr);
    struct Field
    {
        int nID;
        const char* pszClass;
        const char* pszField;
        int nType;
        bool bShown;
    } fields[] = {{248, "CPrintEdit", "Code", kFieldString, true},
                  {252, "CDateTimeMC", "InOutDate", kFieldDate, true},
                  {255, "CEmployeeCombo", "EmplCode", kFieldString, true},
                  {256, "CNotesEdit", "Notes", kFieldString, true},
                  {249, "CPrintEdit", "TypeCode", kFieldNumber, false}};
    ASSERT_EQ(v->GetDbObjectCount(), 6) << "the five and the test editor's lines";
    for (const Field& f : fields)
    {
        CDbObject* p = v->FindDbObjectByID(f.nID);
        ASSERT_NE(p, nullptr) << f.nID;
        EXPECT_EQ(p->GetClassName(), CString(f.pszClass));
        EXPECT_EQ(p->FieldName, CString(f.pszField));
        EXPECT_EQ(p->FieldType, f.nType);
        // The type code field is kept as a data object without a window, so it is the one entry
        // expected to have none.
        EXPECT_EQ(p->bObjWnd != 0, f.bShown) << p->ID;
    }
    // The hidden field carries the page kind as its default value, the 1024 set in InitTypeCode,
    // so a new page has its kind although nobody can type it.
    EXPECT_EQ(v->FindDbObjectByID(249)->DefFieldValue, "1024");
    EXPECT_EQ(v->FindDbObjectByID(255)->ExtWidth, 650);
    EXPECT_EQ(v->GetTypeCodeValue(), "1024");
    EXPECT_EQ(v->m_strTypeFieldName, "TypeCode");
}

TEST_P(StockPageTest, ACodeChangeMovesLinesAndJournalInOneTransaction)
{
    // One header, two lines and one journal row all hold the code P1, so the change of code has to
    // reach three tables.
    Build().Mate("A1").Mate("A2").StockPage("P1", {.typeCode = "1024"});
    Build().StockLine("P1", "A1", "P01", 1, 2).StockLine("P1", "A2", "P01", 3, 4);
    Build().Row("INSERT INTO StockInOutTrans(MateCode, InOutCode, StockCode) VALUES('A1', 'P1', "
                "'S1')");
    CIssuePageDlg* v = OpenPage("P1");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId))->GetRowCount(), 2);

    // The journal's rename failing (its table is away) rolls the header
    // and the lines back; the next try writes the same edits.
    Type(*v, kKeyFieldCtrlId, "P2");
    Exec("ALTER TABLE StockInOutTrans RENAME TO StockTransAway");
    EXPECT_EQ(v->Save(), 0);
    EXPECT_FALSE(TakeBoxes().empty()); // the provider's message
    // The table gets its name back before the checks, because the journal count below reads it.
    Exec("ALTER TABLE StockTransAway RENAME TO StockInOutTrans");
    EXPECT_EQ(Text("SELECT Code FROM InOut"), "P1");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode='P1'"), 2);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans WHERE InOutCode='P1'"), 1);
    // The rollback touches the database only. The page still holds P2 and counts as modified,
    // which is why the second Save needs no retyping.
    EXPECT_TRUE(v->IsRecordModified());
    EXPECT_EQ(v->GetCode(), "P2");

    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(Text("SELECT Code FROM InOut"), "P2");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode='P2'"), 2);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans WHERE InOutCode='P2'"), 1);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(StockPageTest, TheTotalFollowsTheLinesIntoThePage)
{
    Build().Mate("A1").Mate("A2").StockPage("P1", {.typeCode = "1024"});
    // The figures are quantity, then price. The prices add up to 1200.5 + 4 = 1204.5, the total
    // shown, while the amounts give 1 x 1200.5 + 3 x 4 = 1212.5, the total stored. The two sums
    // differ on purpose, so neither can pass for the other.
    Build().StockLine("P1", "A1", "P01", 1, 1200.5).StockLine("P1", "A2", "P01", 3, 4);
    CIssuePageDlg* v = OpenPage("P1");
    ASSERT_NE(v, nullptr);
    NotifyLinesChanged(*v);
    CString strShown;
    v->GetDlgItem(kInOutTotalCtrlId)->GetWindowText(strShown);
    EXPECT_EQ(strShown, "1,204.50");
    // The page stores its lines' amounts, Qty*Price each, whatever column
    // the form's total sums (the stand-in grid sums the prices).
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM InOut WHERE Code='P1'"), 1212.5);
    if (!IsPostgres())
    {
        // As the user sees it, each language in an editor opened in it.
        m_pFrame->MoveWindow(0, 0, 1024, 700);
        for (int nCodePage : {437, 936})
        {
            GetLangTable().SetLanguage(nCodePage, FALSE);
            // Closing the views makes OpenPage build a new editor instead of activating the open
            // one. It also ends the page behind v, which must not be used again until it is
            // reassigned.
            m_pFrame->CloseAllViews();
            CIssuePageDlg* pShown = OpenPage("P1");
            ASSERT_NE(pShown, nullptr);
            NotifyLinesChanged(*pShown);
            Picture(*pShown, nCodePage == 936 ? "stock-page-chs.png" : "stock-page-eng.png");
        }
        // The language table is shared, and other checks compare English messages, so English is
        // put back.
        GetLangTable().SetLanguage(437, FALSE);
        m_pFrame->CloseAllViews();
    }

    // A new page without a code shows its total and writes none.
    Exec("UPDATE InOut SET Total=0");
    CIssuePageDlg* pNew = OpenPage(nullptr);
    ASSERT_NE(pNew, nullptr);
    NotifyLinesChanged(*pNew);
    // All totals were set to 0 just before, so a sum of 0 shows that the new page wrote to no
    // stored page, P1 included.
    EXPECT_EQ(Number("SELECT SUM(Total) FROM InOut"), 0);

    // Without field 266 the page still keeps its lines' total.
    m_pFrame->CloseAllViews();
    CIssuePageDlg::s_bWithTotal = false;
    v = OpenPage("P1");
    ASSERT_NE(v, nullptr);
    NotifyLinesChanged(*v);
    // The total was 0 until this notice, so 1212.5 can only come from a fresh write, made without
    // a total control on the form.
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM InOut WHERE Code='P1'"), 1212.5);
}

// A stock page through a page template made from its text: the header
// fields, the lines linked to the page with their total, the page's total in
// capital numerals and the signature lines, in Simplified Chinese.
TEST_P(StockPageTest, APagePrintsThroughATemplateMadeFromItsText)
{
    Build()
        .Mate("M1", {.name = "Bolt", .price = 100})
        .Mate("M2", {.name = "Nut", .price = 1})
        .StockPage("P1", {.typeCode = "1024"})
        .StockPage("P2", {.typeCode = "1024"})
        .StockLine("P1", "M1", "P01", 2, 5.5)
        .StockLine("P1", "M2", "P01", 3, 9)
        .StockLine("P2", "M2", "P01", 7, 1);
    // 38 is the sum of P1's amounts, 2 x 5.5 + 3 x 9 = 11 + 27. Setting it here gives the capital
    // numerals a value that agrees with the lines.
    Exec("UPDATE InOut SET Total=38, Notes='urgent' WHERE Code='P1'");
    CRptTemplateText text;
    // The Link line ties InOutCode of the detail query to Code of the header, which keeps P2's
    // line out of P1's print. The detail query itself has no filter by page.
    ASSERT_TRUE(text.Parse(
        "Title: 05Stock\n"
        "Sql: SELECT * FROM InOut\n"
        "Field: Code | Code | Text\n"
        "Field: InOutDate | Date | Date\n"
        "Field: Notes | Notes | Text\n"
        "Detail: SELECT InOutDtl.*, Mate.Name, InOutDtl.Qty*InOutDtl.Price AS Amount FROM InOutDtl "
        "LEFT JOIN Mate ON InOutDtl.MateCode=Mate.Code ORDER BY InOutDtl.MateCode\n"
        "Link: InOutCode | Code\n"
        "Column: MateCode | Goods Code | 80 | Text\n"
        "Column: Name | MateName | 120 | Text\n"
        "Column: Qty | Qty | 60 | Number | Total\n"
        "Column: Price | Unit Price | 60 | Money\n"
        "Column: Amount | SubTotal | 70 | Money | Total\n"
        "Capital: Total | Total\n"
        "Sign: Checker\n"
        "Sign: FillBy\n"))
        << text.GetError().GetString();
    CReport report;
    // Labels are translated while the report is built, through the function passed to Build, so
    // Chinese is needed for that call only.
    GetLangTable().SetLanguage(936, FALSE);
    text.Build(report, [](const CString& s) { return TranslateText(s); });
    GetLangTable().SetLanguage(437, FALSE);
    const std::string layout = m_files.File("layout.rpt");
    {
        // The inner block sets the order: closing the archive flushes its buffer into the file,
        // then the file closes at the end of the block. Only after that is the layout complete on
        // disk for RptStoreTemplateFile.
        CFile file;
        ASSERT_TRUE(file.Open(layout.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
        ar.Close();
    }
    // The template is stored as XStock, the report name that a page titled 05Stock asks for.
    ASSERT_TRUE(RptStoreTemplateFile(App().GetDatabase(), "XStock", layout));
    for (const char* pszTable : {"Layout_05Stock", "Layout_NoTemplate"})
        ASSERT_EQ(CreateLayoutTable(pszTable), 1);
    CIssuePageDlg* v = OpenPage("P1", "05Stock");
    ASSERT_NE(v, nullptr);

    const std::vector<printtest::PdfPage> pages = PrintToPdf(*v, "stock-page.pdf");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(pages.size(), 1u);
}

TEST_P(StockPageTest, PrintWithNoPrintsTheStoredPageByTheXTemplate)
{
    Build().StockPage("P1", {.typeCode = "1024"}).StockPage("P2", {.typeCode = "1024"});
    Exec("UPDATE InOut SET Notes='stored'");
    Build().Row("INSERT INTO _vqys_ReportTemplateList (Title) VALUES ('XStock')");
    // The row inserted above must exist first, because the layout is stored into the record this
    // query finds.
    ASSERT_TRUE(RptStoreLayout(App().GetDatabase(),
                               "SELECT * FROM _vqys_ReportTemplateList WHERE Title='XStock'",
                               RptOneRowAPageTemplate("InOut"), m_files.File("layout.rpt")));
    for (const char* pszTable : {"Layout_05Stock", "Layout_NoTemplate"})
        ASSERT_EQ(CreateLayoutTable(pszTable), 1);
    CIssuePageDlg* v = OpenPage("P1", "05Stock");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetReportName(), "XStock");

    // Edited and not saved: No drops the edits and prints the stored page.
    Type(*v, 256, "shown only");
    // The answer is queued before printing starts, since the question comes up inside PrintToPdf.
    m_boxes.PushAnswer(IDNO);
    const std::vector<printtest::PdfPage> pages = PrintToPdf(*v, "stored-page.pdf");
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"The data is not saved. Save it before going on?"}));
    // The template prints one row a page and InOut holds P1 and P2, so an unfiltered print would
    // give two pages.
    EXPECT_EQ(pages.size(), 1u) << "the page's own filter";
    EXPECT_FALSE(v->IsRecordModified());
    CString strNotes;
    v->GetDlgItem(256)->GetWindowText(strNotes);
    EXPECT_EQ(strNotes, "stored");
    EXPECT_EQ(Text("SELECT Notes FROM InOut WHERE Code='P1'"), "stored");

    // Yes with a save that fails (the journal's table is away for the
    // rename): no print.
    Type(*v, kKeyFieldCtrlId, "P9");
    Exec("ALTER TABLE StockInOutTrans RENAME TO StockTransAway");
    m_boxes.PushAnswer(IDYES);
    // This handler is meant to stay unused. Should the print dialog open after all, it is
    // cancelled and the pending count drops to 0, which the check below reports.
    m_dialogs.Push([](CDialog* p) { ClickDialogItem(p, IDCANCEL); });
    v->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    RunUntilIdle();
    Exec("ALTER TABLE StockTransAway RENAME TO StockInOutTrans");
    EXPECT_EQ(m_dialogs.GetPendingCount(), 1) << "the print dialog never opened";
    EXPECT_TRUE(v->IsRecordModified());
    EXPECT_EQ(Count("InOut"), 2);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut WHERE Code='P9'"), 0);
    // The unused handler and the failed save's message are cleared, so the last checks see only
    // what editing the template causes.
    m_dialogs.Clear();
    TakeBoxes();

    // Editing the template of a kind without stored bytes does nothing.
    CIssuePageDlg* pOther = OpenPage("P2", "NoTemplate");
    ASSERT_NE(pOther, nullptr);
    pOther->OnEditReportTemplate();
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(m_dialogs.GetPendingCount(), 0);
}

TEST_P(StockPageTest, TheDetailGridIsMadeByTheStockModulesClassName)
{
    if (IsPostgres()) GTEST_SKIP() << "no data of the provider is involved";
    CIssuePageDlg* v = OpenPage(nullptr);
    ASSERT_NE(v, nullptr);
    // Messages from opening the page are dropped, so the next comparison sees only what
    // CreateDetailGrid reports.
    TakeBoxes();
    // Registration lasts for the whole process. If the class is already known, for example when
    // the test is repeated, the failing half cannot be shown and is passed over.
    if (!GetRuntimeClassByName("CInOutDtlGrid"))
    {
        EXPECT_EQ(v->CreateDetailGrid(), nullptr);
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Can't Create the Grid"}));
        AfxRegisterClass(RUNTIME_CLASS(CInOutDtlGrid));
    }
    CDLDBGrid* pGrid = v->CreateDetailGrid();
    ASSERT_NE(pGrid, nullptr);
    EXPECT_TRUE(pGrid->IsKindOf(RUNTIME_CLASS(CInOutDtlGrid)));
    EXPECT_EQ(pGrid->GetDlgCtrlID(), 200);
    EXPECT_EQ(pGrid->GetParent(), v);
    EXPECT_TRUE(TakeBoxes().empty());
    // The grid returned here is the test's to release: first its window, while the parent page
    // still exists, then the object.
    pGrid->DestroyWindow();
    delete pGrid;
}

TEST_P(StockPageTest, TheListNamesBothStocksAndKeepsPagesWithoutThem)
{
    Build().Stock("S1", "Main store").Stock("S2", "Workshop");
    // P1 goes from S1 to S2, so From must read Main store and To must read Workshop. P2 has
    // neither stock and must still be listed, with an empty name; a join that demanded a match
    // would lose it.
    Build().StockPage("P1", {.inStock = "S2", .outStock = "S1"}).StockPage("P2");
    auto* pList =
        dynamic_cast<CStockPageList*>(m_pFrame->ActiveView(RUNTIME_CLASS(CStockPageList)));
    ASSERT_NE(pList, nullptr);
    RunUntilIdle();
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 2);
    EXPECT_STREQ(g.GetCellText(0, 1), "Main store");
    EXPECT_STREQ(g.GetCellText(0, 2), "Workshop");
    EXPECT_STREQ(g.GetCellText(1, 0), "P2");
    EXPECT_STREQ(g.GetCellText(1, 1), "");
    EXPECT_EQ(g.GetTitle(), "");
    EXPECT_EQ(g.EditorClass, nullptr);
}

} // namespace

// Tests written with TEST_P run only once they are given parameters. This line supplies the
// providers, so each test runs once for each of them.
FAB_BUSINESS_PROVIDERS(StockPageTest);
