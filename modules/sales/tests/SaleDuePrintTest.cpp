// Printing the four sale due lists through their built-in templates on a
// fresh account of each provider, into a PDF through the print dialog,
// read back as text: each list prints its own lines only, and the recent
// list finds its template under the X name whatever N is.
#include "SalesTest.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "lists/ListViewShared.h"
#include "modules/sales/SaleDueLists.h"
#include "testing/report_print/PdfText.h"

#include <algorithm>

namespace
{

class SaleDuePrintTest : public PagePrintTest
{
protected:
    SaleDuePrintTest() : PagePrintTest({}, {23}) { RegisterSalesModule(); }

};

TEST_P(SaleDuePrintTest, EachDueListPrintsItsOwnLines)
{
    Build().Cust("C1").Mate("M1", {.name = "Hex Bolt"});
    Exec("UPDATE UserInfo SET SaleOut_Recent_Days=3");
    const std::pair<const char*, int> orders[] = {{"ORD-OLD", -1}, {"ORD-NOW", 0}, {"ORD-SOON", 3}};
    for (const auto& [pszCode, nDay] : orders)
    {
        Build().SaleOrder(pszCode, {.checked = 1, .custCode = "C1"}).SaleLine(pszCode, "M1", 5);
        Exec(CString("UPDATE SaleDtl SET ShipDate='") + DateTextFromToday(nDay) +
             " 10:30:00' WHERE SaleCode='" + pszCode + "'");
    }
    struct DueCase
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        std::vector<std::string> listed;
    } lists[] = {
        {RUNTIME_CLASS(CSaleDtlOutDateView), "Outdate Sale Out List", {"ORD-OLD"}},
        {RUNTIME_CLASS(CSaleDtlTodayView), "Today Sale Out List", {"ORD-NOW"}},
        {RUNTIME_CLASS(CSaleDtlRecentDayView), "X days Sale Out List", {"ORD-SOON"}},
        {RUNTIME_CLASS(CSaleDtlView), "Sale Dtl List", {"ORD-OLD", "ORD-NOW", "ORD-SOON"}},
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
        // The page's title is the list's, in English; the template is filed
        // under its key.
        EXPECT_NE(text.find(TranslateText(c.pszTemplate).str()), std::string::npos) << text;
        for (const auto& [pszCode, nDay] : orders)
            EXPECT_EQ(text.find(pszCode) != std::string::npos,
                      std::find(c.listed.begin(), c.listed.end(), pszCode) != c.listed.end())
                << pszCode << "\n"
                << text;
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(SaleDuePrintTest);
