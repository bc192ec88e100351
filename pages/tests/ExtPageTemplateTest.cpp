// The built-in print template of the material issue to an outside firm,
// as the program folder ships it: a page of a fresh account of each
// provider prints through it from its editor, in each language, on one
// sheet and without a message.
#include "DialogTestSupport.h"
#include "PageFrameTest.h"
#include "PrintTestSupport.h"

#include "common/Blob.h"
#include "forms/LayoutTable.h"
#include "grid/DLDBGrid.h"
#include "pages/BasicInOutDlg.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/PrintDialog.h"
#include "resources/framework/AfxRes.h"

#include <cstdlib>
#include <filesystem>
#include <string>

void RegisterShellResources();

namespace
{

// The issue's lines: material, lot and quantity, linked by InOutCode.
class CExtIssueLineGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CExtIssueLineGrid)
public:
    void SetupColumns() override
    {
        AddField("MateCode", "MateCode", GridFieldString, 90, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("Lot", "Lot", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
        AddField("InOutCode", "Page", GridFieldString, 60, 0, "", 1, 0, 0, nullptr, "InOutDtl");
        AddKeyField(0);
        ParentFieldList.Add("InOutCode");
        ParentFieldValues.Add("");
        SQLText = "SELECT * FROM InOutDtl";
        TableName = "InOutDtl";
        OrderBy = "MateCode";
        SetTitle("Detail");
        SetReadOnly(FALSE);
    }
};
IMPLEMENT_DYNCREATE(CExtIssueLineGrid, CDLDBGrid)

// An issue to an outside firm (type 32768) with its lines, opened under
// the form title whose built-in template it prints through.
class CExtIssuePageDlg : public CBasicInOutDlg
{
    DECLARE_DYNCREATE(CExtIssuePageDlg)
public:
    CExtIssuePageDlg() { m_nRightsByte = 47; }
    void InitTypeCode() override { SetTypeCode(32768); }
    void CreateHeadCtrls() override
    {
        CBasicInOutDlg::CreateHeadCtrls();
        AddDbObject(RUNTIME_CLASS(CExtIssueLineGrid), kInOutDetailGridId, "Detail:", "",
                    kFieldString, 1, "7.2549%", "22%", "40", "16", "7.2549%", "22%", "85.7843%",
                    "38%", 0, 1, "");
    }
};
IMPLEMENT_DYNCREATE(CExtIssuePageDlg, CBasicInOutDlg)

std::string BuiltInTemplate(const char* pszLang, const char* pszTitle)
{
    return std::string(FAB_PROGRAM_FOLDER) + "Langs/" + pszLang + "/Report/" + pszTitle + ".rpt";
}

class ExtPageTemplateTest : public PageFrameTest
{
protected:
    void SetUpAccount() override { m_app.GetAllowment()[47] = 0xFF; }
    void SetUp() override
    {
        AfxRegisterClass(RUNTIME_CLASS(CExtIssueLineGrid));
        PageFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RunUntilIdle();
    }

    // The account holds the template of the title in one language, as a new
    // account of that language loads it from the program folder.
    void StoreBuiltInTemplate(const char* pszLang, const char* pszTitle)
    {
        Exec("DELETE FROM _vqys_ReportTemplateList WHERE Title=" + SqlQuote(pszTitle));
        Build().Row("INSERT INTO _vqys_ReportTemplateList (Title) VALUES (?)",
                    {_variant_t(pszTitle)});
        ASSERT_TRUE(VQSaveBLOB2DB(App().GetDatabase(),
                                  "SELECT * FROM _vqys_ReportTemplateList WHERE Title=" +
                                      SqlQuote(pszTitle),
                                  "LayOut", BuiltInTemplate(pszLang, pszTitle).c_str()));
    }

    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
};

TEST_P(ExtPageTemplateTest, AnIssueToTheOutsideFirmPrintsThroughItsBuiltInTemplate)
{
    Build()
        .Stock("S1", "原料仓")
        .Supp("F1")
        .Mate("M1", {.name = "螺栓"})
        .Mate("M2", {.name = "螺母"})
        .StockPage("ETM1", {.typeCode = "32768", .inStock = "F1", .outStock = "S1"})
        .StockPage("ETM2", {.typeCode = "32768", .inStock = "F1", .outStock = "S1"})
        .StockLine("ETM1", "M1", "P01", 120, 0.5)
        .StockLine("ETM1", "M2", "P02", 80.5, 0.2)
        .StockLine("ETM2", "M2", "P01", 7, 1)
        .Row("INSERT INTO Empl(Code, Name) VALUES('E01', '张三')");
    Exec("UPDATE Mate SET Script='M8x30', Unit='个'");
    Exec("UPDATE InOut SET PageCode='EP1', EmplCode='E01', Notes='加急' WHERE Code='ETM1'");
    // The stored layout names controls of the outsourcing module; the
    // editor's own header stands in for it.
    Exec("DELETE FROM Form_49");

    for (const char* pszLang : {"eng", "chs"})
    {
        SCOPED_TRACE(pszLang);
        StoreBuiltInTemplate(pszLang, "ExtTakeMate");
        m_pFrame->CloseAllViews();
        auto* v = dynamic_cast<CExtIssuePageDlg*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CExtIssuePageDlg), "ExtTakeMate", "ETM1"));
        RunUntilIdle();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetReportName(), "ExtTakeMate");

        const std::string path = m_files.File(std::string("ext-take-mate-") + pszLang + ".pdf");
        m_dialogs.Push(
            [=](CDialog* p)
            {
                TypeIntoItem(p, IDC_PRINT_FILENAME, path.c_str());
                ClickDialogItem(p, IDOK);
            });
        v->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(printtest::ReadPdfPages(path).size(), 1u);
        // FAB_KEEP_PRINT names a folder that keeps the printed pages.
        if (const char* pszKeep = std::getenv("FAB_KEEP_PRINT"))
            std::filesystem::copy_file(
                path, std::filesystem::path(pszKeep) / std::filesystem::path(path).filename(),
                std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(ExtPageTemplateTest);
