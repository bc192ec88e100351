// Printing a record list and a page list through their report templates,
// on a fresh account of each provider: the print dialog writes a PDF that
// holds exactly the rows of the list's conditions (one row per page), and a
// list without a stored template says so and opens the empty preview.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"
#include "ListViewTest.h"

#include "common/Blob.h"
#include "grid/GridClasses.h"
#include "lists/BasicListViewEx.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/PreviewView.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/print/RptPrintView.h"
#include "resources/framework/AfxRes.h"
#include "testing/report_print/RptBuild.h"

#include <cctype>
#include <fstream>

namespace
{

// Materials of a type as a record list; its grid title begins with digits.
class CTypedMateListEx : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CTypedMateListEx)
public:
    static const CRuntimeClass* Class() { return RUNTIME_CLASS(CTypedMateListEx); }
    void SetupList() override
    {
        CDLDBGrid& g = *m_pGrid;
        g.SQLText = "SELECT * FROM Mate";
        g.TableName = "Mate";
        g.OrderBy = "Code";
        g.SetTitle("12Materials");
        g.AddField("Code", "Code", GridFieldString, 80, 0, "Mate.Code", 0, 0, 0, nullptr, "Mate");
        g.AddField("Name", "Name", GridFieldString, 200, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
        g.AddKeyField(0);
        g.SetReadOnly(TRUE);
        m_sTypeField = "Mate.TypeCode";
        m_nAllowmentNo = kListRightsByte;
    }
};
IMPLEMENT_DYNCREATE(CTypedMateListEx, CBasicListViewEx)

class ListPrintTest : public ListViewTest
{
protected:
    void SetUp() override
    {
        ListViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Build()
            .Mate("M1", {.typeCode = "T1", .price = 1})
            .Mate("M2", {.typeCode = "T1", .price = 2})
            .Mate("M3", {.typeCode = "T2", .price = 3})
            .Mate("M4", {.typeCode = "T1", .price = 5});
    }

    void StoreTemplate(const CString& strTitle, const char* pszTable = "Mate")
    {
        Build().Row("INSERT INTO _vqys_ReportTemplateList (Title) VALUES (?)",
                    {_variant_t(strTitle)});
        ASSERT_TRUE(RptStoreLayout(App().GetDatabase(),
                                   "SELECT * FROM _vqys_ReportTemplateList WHERE Title=" +
                                       SqlQuote(strTitle),
                                   RptOneRowAPageTemplate(pszTable), m_files.File("layout.rpt")));
    }

    // The material codes of a PDF file in the order they print.
    std::vector<std::string> PrintedCodes(const std::string& path)
    {
        const std::string text = m_files.File("print.txt");
        EXPECT_EQ(printtest::RunProgram({"pdftotext", path, text}), 0);
        const std::string all = printtest::ReadFile(text);
        std::vector<std::string> codes;
        for (size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i] == 'M' && std::isdigit(static_cast<unsigned char>(all[i + 1])))
                codes.push_back(all.substr(i, 2));
        return codes;
    }

    void AnswerPrintDialog(const std::string& path)
    {
        m_dialogs.Push(
            [=](CDialog* p)
            {
                TypeIntoItem(p, IDC_PRINT_FILENAME, path.c_str());
                ClickDialogItem(p, IDOK);
            });
    }

    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
};

TEST_P(ListPrintTest, PrintsExactlyTheRowsOfTheListsConditionsThroughItsXTemplate)
{
    StoreTemplate("XMaterials");
    CTypedMateListEx& list = Open<CTypedMateListEx>();
    CDLDBGrid& g = *list.GetGrid();
    list.SetTypeValueText("T1", TRUE);
    g.FilterText = "Mate.Price<4";
    // A quick find narrows the grid but not the report.
    g.SetExtraCondition("Mate.Code='M2'");
    g.Requery();
    Pump();
    const std::string path = m_files.File("list.pdf");
    AnswerPrintDialog(path);
    list.SendMessage(WM_COMMAND, ID_LIST_PRINT);
    Pump();
    EXPECT_EQ(Boxes(), std::vector<std::string>());
    EXPECT_EQ(printtest::ReadPdfPages(path).size(), 2u) << "M1 and M2";
}

// The rows print in the order the list shows them; a template whose query
// cannot take that order prints in its own, without a message.
TEST_P(ListPrintTest, PrintsTheRowsInTheOrderTheListShows)
{
    using Codes = std::vector<std::string>;
    for (const auto& [pszTable, expected] :
         {std::pair{"Mate", Codes{"M4", "M3", "M2", "M1"}},
          std::pair{"Mate AS m", Codes{"M1", "M2", "M3", "M4"}}})
    {
        SCOPED_TRACE(pszTable);
        Build().Row("DELETE FROM _vqys_ReportTemplateList");
        StoreTemplate("XMaterials", pszTable);
        CTypedMateListEx& list = Open<CTypedMateListEx>();
        list.GetGrid()->SetSortState(0, FALSE);
        Pump();
        const std::string path = m_files.File("sorted.pdf");
        AnswerPrintDialog(path);
        list.SendMessage(WM_COMMAND, ID_LIST_PRINT);
        Pump();
        EXPECT_EQ(Boxes(), std::vector<std::string>());
        EXPECT_EQ(PrintedCodes(path), expected);
    }
}

TEST_P(ListPrintTest, AListWithoutAStoredTemplateSaysSoAndOpensTheEmptyPreview)
{
    CTypedMateListEx& list = Open<CTypedMateListEx>();
    list.SendMessage(WM_COMMAND, ID_LIST_PRINT_PREVIEW);
    Pump();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The report file XMaterials could not be loaded."});
    EXPECT_NE(dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView()), nullptr);
}

FAB_BUSINESS_PROVIDERS(ListPrintTest);

} // namespace
