// What a page list with its customer level looks like in the main window,
// in English and in Simplified Chinese. The pictures go into the test
// run's temporary folder.
#include "ListViewTest.h"

#include "common/LanguageTable.h"
#include "platform/host/headless/TestInput.h"

#include <cstdio>

namespace
{

// Fills an account with customers and sale orders, then opens the sale list once per language and
// saves the main window as a picture. The language is set before the list opens, and the list is
// closed at the end of each round so the next starts afresh. The test fails if an image cannot be
// saved, but does not compare its content.
std::string OutputPath(const std::string& name)
{
    return ::testing::TempDir() + name;
}

} // namespace

TEST_P(ListViewTest, PictureOfAPageListWithLevelsAndRows)
{
    if (IsPostgres()) GTEST_SKIP() << "one picture is enough";
    Build()
        .Row("INSERT INTO Cust(Code, Name, Balance) VALUES('C1', '华东机电 East Electric', 0)")
        .Row("INSERT INTO Cust(Code, Name, Balance) VALUES('C2', '北方五金 North Hardware', 0)")
        .Row("INSERT INTO Cust(Code, Name, Balance) VALUES('C3', 'Riverside Tools', 0)");
    for (int i = 1; i <= 14; ++i)
    {
        CString strCode;
        strCode.Format("SO2004%03d", i);
        CString strDate;
        strDate.Format("2004-01-%02d", i + 3);
        // The remainders mix states and customers: orders 4, 8 and 12 get checked 1, orders 7 and
        // 14 get 2, the rest 0. Every third order goes to C3, other odd ones to C1 and other even
        // ones to C2.
        Build().SaleOrder(strCode, {.date = strDate,
                                    .checked = i % 4 == 0 ? 1 : (i % 7 == 0 ? 2 : 0),
                                    .custCode = i % 3 == 0 ? "C3" : (i % 2 ? "C1" : "C2")});
    }
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CSaleListView& sale = Open<CSaleListView>();
        CDLDBGrid& g = *sale.GetGrid();
        CDLDBTreeCtrl& tree = *sale.GetTree();
        tree.Expand(tree.GetRootItem(), TVE_EXPAND);
        g.SetCurCell(2, 1);
        g.SelectRow(4, TRUE);
        sale.Invalidate();
        RunUntilIdle();
        ::UpdateWindow(m_pFrame->m_hWnd);
        RunUntilIdle();
        const std::string path =
            OutputPath(std::string("pagelist-") + (nCodePage == 936 ? "chs" : "eng") + ".png");
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, path.c_str()));
        std::printf("page list picture: %s\n", path.c_str());
        sale.SendMessage(WM_COMMAND, ID_LIST_CLOSE);
        Pump();
    }
}
