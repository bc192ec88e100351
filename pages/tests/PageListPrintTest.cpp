// A page list opened in a stand-in main window on a fresh account of each
// provider: its popup with the column commands as the user sees it, and
// printing through its report template: a grid title that begins with digits prints with the "X"
// template, and the PDF holds exactly the pages of the list's type filter (one page of the list a
// printed page).
#include "platform/win/res/tests/MenuTestSupport.h"
#include "DialogTestSupport.h"
#include "PageFrameTest.h"
#include "PrintTestSupport.h"

#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "lists/ListViewShared.h"
#include "pages/BasicPageViewEx.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/report_print/RptBuild.h"
#include "ui/UiClasses.h"
#include "ui/frames/MultiViewFrame.h"

#include <cstdio>
#include <fstream>
#include <functional>

void RegisterShellResources();

namespace
{

// Sale orders as a page list whose grid title begins with digits.
class CSalePageListEx : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CSalePageListEx)
public:
    void SetupList() override
    {
        CDLDBGrid& g = *m_pGrid;
        g.SQLText = "SELECT * FROM Sale";
        g.TableName = "Sale";
        g.OrderBy = "Code";
        g.SetTitle("2004Sale Orders");
        g.AddField("Code", "Code", GridFieldString, 80, 0, "Sale.Code", 0, 0, 0, nullptr, "Sale");
        g.AddKeyField(0);
        g.SetReadOnly(TRUE);
        m_sTypeField = "Sale.TypeCode";
        m_nAllowmentNo = 20;
    }
};
IMPLEMENT_DYNCREATE(CSalePageListEx, CBasicPageViewEx)

// Runs while a menu loop waits: the timer's one shot.
std::function<void()> g_inMenu;
void CALLBACK InMenuTimer(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    if (g_inMenu) g_inMenu();
}

class PageListPrintTest : public PagePrintTest
{
protected:
    PageListPrintTest() : PagePrintTest({}, {20}) {}

    CSalePageListEx* OpenList()
    {
        auto* pList =
            static_cast<CSalePageListEx*>(m_pFrame->ActiveView(RUNTIME_CLASS(CSalePageListEx)));
        RunUntilIdle();
        return pList;
    }
};

TEST_P(PageListPrintTest, PopupShowsTheColumnCommandsDirectly)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    Build().SaleOrder("S1").SaleOrder("S2");
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CSalePageListEx* pList = OpenList();
        ASSERT_NE(pList, nullptr);
        CDLDBGrid& g = *pList->GetGrid();
        const std::string path =
            ::testing::TempDir() + "pagelist-popup-" + (nCodePage == 936 ? "chs" : "eng") + ".png";
        bool bSaved = false;
        g_inMenu = [&]
        {
            bSaved = SaveScreenImage(RECT{0, 0, 900, 600}, path.c_str());
            PressKey(VK_ESCAPE);
        };
        const POINT at = ClientToScreenPoint(g.m_hWnd, g.GetCellRect(0, 0).CenterPoint());
        MouseMove(at);
        MouseDown(at, MouseButton::Right);
        MouseUp(at, MouseButton::Right);
        ::SetTimer(nullptr, 0, 50, InMenuTimer);
        for (int i = 0; i < 50 && !bSaved; ++i)
            RunUntilIdle();
        g_inMenu = nullptr;
        EXPECT_TRUE(bSaved);
        std::printf("page list popup picture: %s\n", path.c_str());
        pList->SendMessage(WM_COMMAND, ID_LIST_CLOSE);
        RunUntilIdle();
    }
}

TEST_P(PageListPrintTest, ATitleStartingWithDigitsPrintsTheListsPagesWithTheXTemplate)
{
    Build()
        .SaleOrder("S1", {.typeCode = "1"})
        .SaleOrder("S2", {.typeCode = "1"})
        .SaleOrder("S3", {.typeCode = "2"});
    Build().Row("INSERT INTO _vqys_ReportTemplateList (Title) VALUES ('XSale Orders')");
    ASSERT_TRUE(RptStoreLayout(App().GetDatabase(),
                               "SELECT * FROM _vqys_ReportTemplateList WHERE Title='XSale Orders'",
                               RptOneRowAPageTemplate("Sale"), m_files.File("layout.rpt")));

    CSalePageListEx* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    pList->SetTypeValueText("1", TRUE);
    const std::vector<printtest::PdfPage> pages = PrintToPdf(*pList, "pages.pdf", ID_LIST_PRINT);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(pages.size(), 2u) << "S1 and S2";
}

FAB_BUSINESS_PROVIDERS(PageListPrintTest);

} // namespace
