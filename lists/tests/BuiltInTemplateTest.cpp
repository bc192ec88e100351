// The built-in report templates of the program folder: every detail list
// and every form of a new account finds the template of its title in each
// language, every template reads only columns its statements give on each
// provider and prints without a message into a small file, and one prints
// from a seeded account.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"
#include "ListViewTest.h"

#include "common/Blob.h"
#include "lists/BasicListViewEx.h"
#include "lists/DetailLists.h"
#include "lists/ListActions.h"
#include "lists/ListReport.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/PrintDialog.h"
#include "report/model/Report.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptEdit.h"
#include "report/model/RptSection.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/BuiltInTemplate.h"
#include "testing/report_print/DialogPrint.h"
#include "testing/report_print/RptPdfDriver.h"
#include "resources/framework/AfxRes.h"
#include "ui/frames/NamedActions.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace
{

std::string TemplatePath(const char* pszLang, const CString& strName)
{
    return BuiltInTemplatePath(TestProgramFolder(), pszLang, strName);
}

// The templates the build wrote for one language, by title.
std::vector<std::string> TemplateTitles(const char* pszLang)
{
    std::vector<std::string> titles;
    const std::string folder = std::string(TestProgramFolder()) + "Langs/" + pszLang + "/Report/";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".rpt") titles.push_back(entry.path().stem().string());
    std::sort(titles.begin(), titles.end());
    return titles;
}

bool LoadTemplate(const std::string& path, CReport& report)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead)) return false;
    CArchive ar(&file, CArchive::load);
    report.Serialize(ar);
    ar.Close();
    return true;
}

// Every band of the report: the six fixed ones, then each sub-body's
// header, content and footer and its groups' header and footer.
std::vector<const CRptSection*> Bands(const CReport& report)
{
    std::vector<const CRptSection*> bands = {&report.m_RptHeader,   &report.m_RptFooter,
                                             &report.m_PageHeader,  &report.m_PageFooter,
                                             &report.m_TopMainBody, &report.m_BottomMainBody};
    for (const auto& pSub : report.GetSubBodies())
    {
        bands.insert(bands.end(), {&pSub->m_Header, &pSub->m_Content, &pSub->m_Footer});
        for (const auto& pGroup : pSub->GetGroups())
            bands.insert(bands.end(), {&pGroup->m_Header, &pGroup->m_Footer});
    }
    return bands;
}

std::string Lower(CString str)
{
    str.MakeLower();
    return str.GetString();
}

// A link field may name its table: "InOutDtl.InOutCode" is the column
// InOutCode of the lines.
std::string ColumnOf(const CString& strField)
{
    const std::string name = Lower(strField);
    return name.substr(name.rfind('.') + 1);
}

// The columns a statement gives, in lower case (PostgreSQL folds unquoted
// names); empty with a failure when it does not run.
std::set<std::string> Columns(const ConnectionPtr& pConnection, CRptDataSource& source)
{
    source.SetConnection(pConnection);
    source.SetFilter(" 1=0 ");
    std::set<std::string> columns;
    EXPECT_EQ(source.Open(), 1) << source.GetSQL().GetString();
    CStringArray names;
    if (source.GetRecordset().IsOpen() && source.GetRecordset().GetFieldNames(names))
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            columns.insert(Lower(names[i]));
    source.GetRecordset().Close();
    return columns;
}

class BuiltInTemplateFilesTest : public BusinessTest
{
};

// What the lists and editors of a new account print through: the detail
// lists' titles and every form's title, by the report-name rule.
TEST_P(BuiltInTemplateFilesTest, EveryFormOfANewAccountFindsTheTemplateOfItsTitleInEachLanguage)
{
    if (IsPostgres()) GTEST_SKIP() << "the same seeded titles";
    std::vector<CString> titles;
    Recordset rs;
    rs.Open("SELECT Title FROM FormList ORDER BY Code", Conn());
    for (; !rs.IsEOF(); rs.MoveNext())
        titles.push_back(static_cast<CString>(rs.GetCollect("Title")));
    ASSERT_GE(titles.size(), 40u);
    for (const CDetailList& list : GetDetailLists())
        titles.push_back(list.pszTitle);
    for (const CString& strTitle : titles)
        for (const char* pszLang : {"chs", "cht", "eng"})
            EXPECT_TRUE(std::filesystem::is_regular_file(
                TemplatePath(pszLang, ListReport::ReportName(strTitle))))
                << strTitle.GetString() << " in " << pszLang;
    // The languages hold the same templates.
    EXPECT_EQ(TemplateTitles("chs"), TemplateTitles("eng"));
    EXPECT_EQ(TemplateTitles("cht"), TemplateTitles("eng"));
}

// Each statement of each template runs on the provider, every field reads
// a column its source gives, each sub-body's link and key fields are
// columns of the lines and of the main row, and the template prints (with
// no rows) without a message.
TEST_P(BuiltInTemplateFilesTest, EveryTemplateReadsOnlyColumnsItsStatementsGiveAndPrints)
{
    // These read the stock totals' work tables, which the stock reports
    // create when they need them (no account holds them before); the stock
    // module's tests build the tables and print the two templates.
    const std::set<std::string> readWorkTables = {"OnHand All List", "OnHand Total All List"};
    printtest::TempFolder files;
    for (const std::string& title : TemplateTitles("eng"))
    {
        if (readWorkTables.count(title)) continue;
        SCOPED_TRACE(title);
        CReport report;
        ASSERT_TRUE(LoadTemplate(TemplatePath("eng", title.c_str()), report));
        std::vector<std::set<std::string>> mainColumns, subColumns;
        for (int i = 0; i < report.GetDataSourceCount(); ++i)
            mainColumns.push_back(Columns(Conn(), *report.GetDataSource(i)));
        for (const auto& pSub : report.GetSubBodies())
        {
            CSubDataSource& source = *pSub->GetDataSource();
            subColumns.push_back(Columns(Conn(), source));
            if (!source.m_strLinkField.IsEmpty())
            {
                EXPECT_TRUE(subColumns.back().count(ColumnOf(source.m_strLinkField)))
                    << source.m_strLinkField.GetString();
                ASSERT_FALSE(mainColumns.empty()) << "linked lines without a main row";
                EXPECT_TRUE(mainColumns.front().count(ColumnOf(source.m_strMainKeyField)))
                    << source.m_strMainKeyField.GetString();
            }
        }
        for (const CRptSection* pBand : Bands(report))
            for (const auto& pObject : pBand->GetObjects())
            {
                const auto* pField = dynamic_cast<const CRptEdit*>(pObject.get());
                if (!pField || pField->m_strField.IsEmpty() || pField->m_strField[0] == '=')
                    continue;
                const auto& sources = pField->m_nDataSrcType == 0 ? mainColumns : subColumns;
                ASSERT_LT(static_cast<size_t>(pField->m_nDataSrc), sources.size());
                const std::set<std::string>& columns = sources[pField->m_nDataSrc];
                // A field may join columns with "+".
                std::string rest = Lower(pField->m_strField);
                for (size_t nAt = 0; nAt != std::string::npos;)
                {
                    const size_t nPlus = rest.find('+', nAt);
                    const std::string name = rest.substr(nAt, nPlus - nAt);
                    EXPECT_TRUE(columns.count(name)) << "field " << name;
                    nAt = nPlus == std::string::npos ? nPlus : nPlus + 1;
                }
            }

        report.SetConnection(Conn());
        for (int i = 0; i < report.GetDataSourceCount(); ++i)
            report.GetDataSource(i)->SetFilter(" 1=0 ");
        EXPECT_EQ(report.ResolveParameters(), 1);
        const std::string pdf = files.File("template.pdf");
        const RptPdfResult result = PrintReportToPdf(report, pdf);
        EXPECT_TRUE(result.bOk);
        EXPECT_EQ(result.nFailed, 0);
        // A page of captions and lines weighs what its glyphs and lines
        // need: fonts are embedded as small subsets.
        EXPECT_LT(std::filesystem::file_size(pdf), 100u * 1024);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    }
}

FAB_BUSINESS_PROVIDERS(BuiltInTemplateFilesTest);

class BuiltInTemplatePrintTest : public ListViewTest
{
protected:
    void SetUp() override
    {
        ListViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterListActions();
    }

    // The account holds the built-in template as a new account loads it.
    void StoreBuiltInTemplate(const CString& strTitle)
    {
        ASSERT_TRUE(
            RptStoreBuiltInTemplate(App().GetDatabase(), TestProgramFolder(), "eng", strTitle));
    }

    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
};

TEST_P(BuiltInTemplatePrintTest, TheMaterialIssueLinesPrintThroughTheirBuiltInTemplate)
{
    Build()
        .Mate("M1", {.name = "Bolt", .price = 100})
        .Mate("M2", {.name = "Nut", .price = 1})
        .StockPage("T1", {.checked = 1, .typeCode = "128"})
        .StockPage("T2", {.typeCode = "128"})
        .StockPage("E1", {.typeCode = "32768"})
        .StockLine("T1", "M1", "P01", 2, 5)
        .StockLine("T2", "M2", "P01", 3, 9)
        .StockLine("E1", "M1", "P01", 4, 7);
    StoreBuiltInTemplate("TakeMate Dtl List");
    m_app.GetAllowment()[33] = 0x05;
    ASSERT_TRUE(CNamedActions::Run(ID_TAKE_MATE_DTL_LIST));
    Pump();
    auto* pList = dynamic_cast<CBasicListViewEx*>(m_pFrame->GetActiveView());
    ASSERT_NE(pList, nullptr);

    const std::string path = m_files.File("take-mate-dtl-list.pdf");
    AnswerPrintDialog(m_dialogs, path);
    pList->SendMessage(WM_COMMAND, ID_LIST_PRINT);
    Pump();
    EXPECT_EQ(Boxes(), std::vector<std::string>());
    const std::vector<printtest::PdfPage> pages = printtest::ReadPdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    KeepPrint(path);
}

FAB_BUSINESS_PROVIDERS(BuiltInTemplatePrintTest);

} // namespace
