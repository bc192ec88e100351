// Printing the purchase lists and pages through the built-in templates on a
// fresh account of each provider: each list through its list template and
// each page kind through its page template, into a PDF through the print
// dialog, read back as text; and the order list with its popup as a
// picture.
#include "PurchasingTest.h"

#include "lists/ListViewShared.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "common/DateText.h"
#include "modules/purchasing/PurcDlg.h"
#include "modules/purchasing/PurcDueLists.h"
#include "modules/purchasing/PurcInOutDlgs.h"
#include "modules/purchasing/PurcInOutViews.h"
#include "modules/purchasing/PurcView.h"
#include "modules/purchasing/PurchasingModule.h"
#include "testing/report_print/PdfText.h"

#include "account/AccountSchema.h"

namespace
{

// Holds what a test wants done while a popup menu is open. A menu runs its own loop until it
// closes, so the test cannot act in line, and a timer callback has no argument for user data,
// which is why the action travels through a global.
std::function<void()> g_inMenu;
// Works with a timer set without a window, whose ID the system chose and hands back in nID. It
// stops that timer before running the action, so one SetTimer gives one call.
void CALLBACK InMenuTimer(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    // The action is empty outside a shot, so a tick that comes after the test has cleared it does
    // nothing.
    if (g_inMenu) g_inMenu();
}

class PurcPrintTest : public PagePrintTest
{
protected:
    PurcPrintTest()
        : PagePrintTest({RUNTIME_CLASS(CSupplierLookupStandIn), RUNTIME_CLASS(CStockFieldStandIn)},
                        {8, 20, 21, 24, 32, 37, 43})
    {
        RegisterPurchasingModule();
    }
};

// One row drives both the loop that stores the pages and the loop that prints them. In each table
// pszOther is the next row's pszCode, wrapping at the end: ENQ-7 refuses ORD-7, ORD-7 refuses
// RET-7, RET-7 refuses ENQ-7. A new row must keep that ring closed.
struct PrintCase
{
    // Stored as the page's TypeCode and also used in the file names: "0" gives list-0.pdf and
    // page-0.pdf.
    const char* pszKind;
    const CRuntimeClass* pList;
    const CRuntimeClass* pEditor;
    const char* pszListTemplate;
    // Names the stored template and is also passed to ActiveView as the title of the page, so the
    // two must stay the same text.
    const char* pszPageTemplate;
    const char* pszCode;
    const char* pszOther; // a page of another kind, never in the list
};

TEST_P(PurcPrintTest, EachListAndPagePrintsThroughItsTemplate)
{
    // Inserts the built-in layout rows of these three form tables only. Form_4 is the one the
    // order editor is built from.
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_3" || row.strTable == "Form_4" || row.strTable == "Form_22")
            Exec(row.strInsert);
    Build().Supp("S1").Mate("M1", {.name = "Hex Bolt"}).Mate("M2", {.name = "Wing Nut"});
    const PrintCase cases[] = {
        {"0", RUNTIME_CLASS(CPurcQuoteView), RUNTIME_CLASS(CPurcQuoteDlg), "Purchase Enquire List",
         "Purchase Enquire", "ENQ-7", "ORD-7"},
        {"1", RUNTIME_CLASS(CPurcView), RUNTIME_CLASS(CPurcDlg), "Purchase Order List",
         "Purchase Order", "ORD-7", "RET-7"},
        {"2", RUNTIME_CLASS(CPurcReturn), RUNTIME_CLASS(CPurcReturnDlg), "Purchase Return List",
         "Purchase Return", "RET-7", "ENQ-7"},
    };
    // All three kinds are stored before the first list is printed. If each were stored just before
    // its own print, ORD-7 would be missing from the first list merely because it did not exist
    // yet.
    for (const PrintCase& c : cases)
    {
        StoreBuiltInTemplate("eng", c.pszListTemplate);
        StoreBuiltInTemplate("eng", c.pszPageTemplate);
        Build()
            .PurcOrder(c.pszCode, {.typeCode = c.pszKind, .suppCode = "S1"})
            .PurcLine(c.pszCode, "M1", 4, 2)
            .PurcLine(c.pszCode, "M2", 3, 1);
    }
    for (const PrintCase& c : cases)
    {
        SCOPED_TRACE(c.pszKind);
        m_pFrame->CloseAllViews();
        CView* pList = m_pFrame->ActiveView(c.pList);
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        const std::string listPdf = std::string("list-") + c.pszKind + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, listPdf, ID_LIST_PRINT).size(), 1u);
        std::string text = PdfText(m_files.File(listPdf));
        EXPECT_NE(text.find(c.pszCode), std::string::npos) << text;
        // The other page is already in the account, so its absence shows that the list keeps to
        // its own kind.
        EXPECT_EQ(text.find(c.pszOther), std::string::npos) << text;

        CView* pPage = m_pFrame->ActiveView(c.pEditor, c.pszPageTemplate, c.pszCode);
        ASSERT_NE(pPage, nullptr);
        RunUntilIdle();
        const std::string pagePdf = std::string("page-") + c.pszKind + ".pdf";
        EXPECT_EQ(PrintToPdf(*pPage, pagePdf).size(), 1u);
        text = PdfText(m_files.File(pagePdf));
        EXPECT_NE(text.find(c.pszCode), std::string::npos) << text;
        // The lines were built from the codes M1 and M2 and the names were given to the materials,
        // so both names in the text mean both lines were printed with their material's name.
        EXPECT_NE(text.find("Hex Bolt"), std::string::npos) << text;
        EXPECT_NE(text.find("Wing Nut"), std::string::npos) << text;
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(PurcPrintTest, TheStockPagesAndTheDueListsPrintThroughTheirTemplates)
{
    Build().Supp("S1").Stock("A", "Main").Mate("M1", {.name = "Hex Bolt"}).Mate("M2", {.name = "Wing Nut"});
    const PrintCase pages[] = {
        {"1", RUNTIME_CLASS(CPurcInView), RUNTIME_CLASS(CPurcInDlg), "Purchase In List",
         "Purchase In", "PIN-7", "RO-7"},
        {"64", RUNTIME_CLASS(CPurcRetOut), RUNTIME_CLASS(CPurcRetOutDlg),
         "Purchase Return Out List", "Purchase Return Out", "RO-7", "PQ-7"},
        {"8192", RUNTIME_CLASS(CPurcQuickView), RUNTIME_CLASS(CPurcQuickDlg), "Purc Quick List",
         "Purc Quick", "PQ-7", "PIN-7"},
    };
    // As with the orders, every page exists before any list is printed, so that the check for the
    // other page's code means something.
    for (const PrintCase& c : pages)
    {
        StoreBuiltInTemplate("eng", c.pszListTemplate);
        StoreBuiltInTemplate("eng", c.pszPageTemplate);
        Build()
            .StockPage(c.pszCode, {.typeCode = c.pszKind, .suppCode = "S1", .inStock = "A"})
            .StockLine(c.pszCode, "M1", "P01", 4, 2)
            .StockLine(c.pszCode, "M2", "P01", 3, 1);
    }
    for (const PrintCase& c : pages)
    {
        SCOPED_TRACE(c.pszKind);
        m_pFrame->CloseAllViews();
        CView* pList = m_pFrame->ActiveView(c.pList);
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        const std::string listPdf = std::string("list-") + c.pszKind + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, listPdf, ID_LIST_PRINT).size(), 1u);
        std::string text = PdfText(m_files.File(listPdf));
        EXPECT_NE(text.find(c.pszCode), std::string::npos) << text;
        EXPECT_EQ(text.find(c.pszOther), std::string::npos) << text;

        CView* pPage = m_pFrame->ActiveView(c.pEditor, c.pszPageTemplate, c.pszCode);
        ASSERT_NE(pPage, nullptr);
        RunUntilIdle();
        const std::string pagePdf = std::string("page-") + c.pszKind + ".pdf";
        EXPECT_EQ(PrintToPdf(*pPage, pagePdf).size(), 1u);
        text = PdfText(m_files.File(pagePdf));
        EXPECT_NE(text.find(c.pszCode), std::string::npos) << text;
        EXPECT_NE(text.find("Hex Bolt"), std::string::npos) << text;
        EXPECT_NE(text.find("Wing Nut"), std::string::npos) << text;
    }

    // The due lists: each prints its own lines only.
    Exec("UPDATE UserInfo SET PurcIn_Recent_Days=1");
    // The number is the ship date's distance from today in days: yesterday, today and tomorrow.
    // With PurcIn_Recent_Days at 1, tomorrow's line belongs to the recent days list.
    const std::pair<const char*, int> orders[] = {{"ORD-OLD", -1}, {"ORD-NOW", 0}, {"ORD-SOON", 1}};
    for (const auto& [pszCode, nDay] : orders)
    {
        Build().PurcOrder(pszCode, {.checked = 1, .suppCode = "S1"}).PurcLine(pszCode, "M1", 5);
        // The date is worked out from the current day because the lists compare with it; a fixed
        // date would sooner or later move all three orders into the outdated list.
        Exec(CString("UPDATE PurcDtl SET ShipDate='") + DateTextFromToday(nDay) +
             "' WHERE PurcCode='" + pszCode + "'");
    }
    struct DueCase
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        // The orders whose codes must be in the print; those left out must be absent from it.
        std::vector<std::string> listed;
    } lists[] = {
        {RUNTIME_CLASS(CPurcDtlOutDateView), "Outdate Purchase In List", {"ORD-OLD"}},
        {RUNTIME_CLASS(CPurcDtlTodayView), "Today Purchase In List", {"ORD-NOW"}},
        {RUNTIME_CLASS(CPurcDtlRecentDayView), "X days Purchase In List", {"ORD-SOON"}},
        {RUNTIME_CLASS(CPurcDtlView), "Purchase Dtl List", {"ORD-OLD", "ORD-NOW", "ORD-SOON"}},
    };
    for (const DueCase& c : lists)
    {
        SCOPED_TRACE(c.pszTemplate);
        StoreBuiltInTemplate("eng", c.pszTemplate);
        m_pFrame->CloseAllViews();
        CView* pList = m_pFrame->ActiveView(c.pList);
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        EXPECT_EQ(PrintToPdf(*pList, "due.pdf", ID_LIST_PRINT).size(), 1u);
        const std::string text = PdfText(m_files.File("due.pdf"));
        // Compares being in the text with being in the expected list, so one check covers both
        // directions. For the today list ORD-NOW must be found and the other two must not. No code
        // is part of another, so a search cannot hit the wrong one.
        for (const auto& [pszCode, nDay] : orders)
            EXPECT_EQ(text.find(pszCode) != std::string::npos,
                      std::find(c.listed.begin(), c.listed.end(), pszCode) != c.listed.end())
                << pszCode << "\n" << text;
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(PurcPrintTest, PicturesOfTheOrderListWithItsPopup)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    Build().Supp("S1");
    Build().PurcOrder("ORD-1", {.checked = 1, .suppCode = "S1"});
    Build().PurcOrder("ORD-2", {.checked = -1, .suppCode = "S1"});
    m_pFrame->MoveWindow(0, 0, 900, 600);
    struct Shot
    {
        int nCodePage;
        bool bEditRight;
        const char* pszName;
    };
    const Shot shots[] = {{437, true, "purchase-order-list-eng.png"},
                          {936, true, "purchase-order-list-chs.png"},
                          {437, false, "purchase-order-list-no-edit-right.png"}};
    // An empty variable counts as unset. The file name is appended without a separator, so the
    // directory must end with one.
    const char* env = std::getenv("FAB_PURCHASING_PNG_DIR");
    const std::string dir = env && *env ? env : ::testing::TempDir();
    for (const Shot& shot : shots)
    {
        GetLangTable().SetLanguage(shot.nCodePage, FALSE);
        BYTE& b = m_app.GetAllowment()[21];
        // Without the edit right the byte is 0xFD: only the bit of value 2 is cleared, the other
        // seven stay set.
        b = shot.bEditRight ? 0xFF : static_cast<BYTE>(0xFF & ~2);
        // Language and rights are set first, so the list opened next is created under both.
        m_pFrame->CloseAllViews();
        auto* pList = dynamic_cast<CPurcView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CPurcView)));
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        CDLDBGrid& g = *pList->GetGrid();
        const std::string path = dir + shot.pszName;
        bool bSaved = false;
        // The action captures bSaved and path by reference, so it is valid only within this pass
        // of the loop.
        g_inMenu = [&]
        {
            bSaved = SaveScreenImage(RECT{0, 0, 900, 600}, path.c_str());
            // Escape closes the menu once its picture is taken; otherwise the menu's loop would
            // keep control.
            PressKey(VK_ESCAPE);
        };
        const POINT at = ClientToScreenPoint(g.m_hWnd, g.GetCellRect(0, 1).CenterPoint());
        MouseMove(at);
        MouseDown(at, MouseButton::Right);
        MouseUp(at, MouseButton::Right);
        ::SetTimer(nullptr, 0, 50, InMenuTimer);
        // Ends as soon as the picture is saved. The limit of 50 turns lets a menu that never opens
        // fail the check below instead of looping for ever.
        for (int i = 0; i < 50 && !bSaved; ++i)
            RunUntilIdle();
        // Cleared before the captured locals go out of scope.
        g_inMenu = nullptr;
        EXPECT_TRUE(bSaved);
        std::printf("purchasing picture %s\n", path.c_str());
    }
    GetLangTable().SetLanguage(437, FALSE);
    m_pFrame->CloseAllViews();
}

// TEST_P bodies run only for the parameters their suite is instantiated with; this line supplies
// them.
FAB_BUSINESS_PROVIDERS(PurcPrintTest);

} // namespace
