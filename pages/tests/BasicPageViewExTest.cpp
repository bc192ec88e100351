// The page-list base on a fresh account of each provider: its report name
// and filter, its popup with the column commands directly in it, and the
// column rows it stores under its grid title.
#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "grid/GridColumnDesign.h"
#include "lists/BasicListViewEx.h"
#include "pages/BasicPageViewEx.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "resources/shell/ShellResource.h"
#include "resources/ui/UiResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <string>
#include <vector>

namespace
{

// The base of the tests below. Each test builds its views directly and drives them through their
// public commands, without a main frame; dialogs are answered by functions queued in m_dialogs.
class PageListExTest : public BusinessTest
{
protected:
    // The drawing, the window classes and the resources are installed before the base class sets
    // up the account, so they are in place for whatever it and the tests create.
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterShellResources();
        BusinessTest::SetUp();
    }

    // Turns a menu into comparable texts: "-" for a separator, otherwise the command id and the
    // caption. Submenus are excluded from the separator test because a submenu of 8 items has the
    // state 0x0800, the very bit of MF_SEPARATOR.
    static std::vector<std::string> Items(CMenu& menu)
    {
        std::vector<std::string> items;
        for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
        {
            // A submenu's state holds its item count in the high byte.
            if (!menu.GetSubMenu(i) && (menu.GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR))
            {
                items.push_back("-");
                continue;
            }
            CString strText;
            menu.GetMenuString(i, strText, MF_BYPOSITION);
            CString strItem;
            strItem.Format("%u %s", menu.GetMenuItemID(i), strText.GetString());
            items.push_back(strItem.str());
        }
        return items;
    }

    HeadlessHost m_host{SIZE{800, 600}};
    // An answer has to be pushed before the command that opens its dialog, since the command does
    // not return until the dialog is closed.
    CDialogScript m_dialogs;
};

// Checks how the report name comes from the grid title, which conditions enter the report filter,
// and that a record list's own report title wins over the grid title.
TEST_P(PageListExTest, ReportNameAndFilterFollowTheGridNotTheQuickFind)
{
    CBasicPageViewEx view;
    CDLDBGrid& g = *view.GetGrid();
    g.TableName = "Sale";
    struct Case
    {
        const char* title;
        const char* name;
    } cases[] = {{"12Sale Orders", "XSale Orders"}, {"2006", "X"}, {"Sale2", "Sale2"}, {"", ""}};
    // Digits at the start of a title become a single X, however many there are: "12Sale Orders"
    // gives "XSale Orders" and "2006" gives "X". Digits further on stay, as in "Sale2", and an
    // empty title gives an empty name.
    for (const Case& c : cases)
    {
        g.SetTitle(c.title);
        CString strName;
        view.GetReportName(strName);
        EXPECT_STREQ(strName, c.name) << c.title;
    }
    // The type, list and filter conditions are joined in this order and lower-cased except for the
    // quoted 'C1'. The two blanks before the first "and" come from the blank that ends
    // TypeCondition. ExtraCondition, which holds the quick find, must not appear.
    g.TypeCondition = " Sale.TypeCode='1' ";
    g.ListCondition = "Sale.CustCode='C1'";
    g.FilterText = "Sale.Checked=0";
    g.ExtraCondition = "Sale.Code LIKE '%S1%'";
    // Starts as "x" so that the test shows the call empties the condition rather than leaving it
    // untouched.
    CString strFilter, strCondition = "x";
    view.GetReportFilter(strFilter);
    view.GetReportCondition(strCondition);
    EXPECT_STREQ(strFilter, " sale.typecode='1'  and sale.custcode='C1' AND sale.checked=0");
    EXPECT_STREQ(strCondition, "");

    // A record list with a template of its own names the template by it.
    CBasicListViewEx list;
    list.GetGrid()->SetTitle("12Customers");
    CString strListName;
    list.GetReportName(strListName);
    EXPECT_STREQ(strListName, "XCustomers");
    // The list's own title follows the same rule for leading digits, so "9Own" becomes "XOwn".
    list.m_sReportTitle = "9Own";
    list.GetReportName(strListName);
    EXPECT_STREQ(strListName, "XOwn");
}

TEST_P(PageListExTest, PopupHoldsTheColumnCommandsDirectlyAndTheRecordListASubmenu)
{
    // Language 936 is Simplified Chinese, which the expected captions below are written in.
    GetLangTable().SetLanguage(936, FALSE);
    CBasicPageViewEx view;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    view.BuildContextMenu(&menu);
    EXPECT_EQ(Items(menu),
              (std::vector<std::string>{"-", "-", "4837 在当前列前插入字段",
                                        "4838 在当前列后插入字段", "4839 删除字段", "4840 编辑字段",
                                        "4841 保存列设置到数据库", "4842 左移", "4843 右移", "-"}));
    // The menu is destroyed before the same object creates the next popup; otherwise the object
    // would still hold the first one.
    menu.DestroyMenu();

    CBasicListViewEx list;
    ASSERT_TRUE(menu.CreatePopupMenu());
    list.BuildContextMenu(&menu);
    // A submenu has no command id: GetMenuItemID returns -1, which %u prints as 4294967295. This
    // entry is what tells the record list from the page list, whose commands stand directly in the
    // popup.
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"-", "-", "4294967295 表格设置", "-"}));
    menu.DestroyMenu();
}

// Adds one column to a list that has none, then checks the stored row and that loading the layout
// brings the column back.
TEST_P(PageListExTest, ColumnRowsGoUnderTheGridTitleWithAnEmptyParent)
{
    CBasicPageViewEx view;
    CDLDBGrid& g = *view.GetGrid();
    g.SetTitle("Sale Orders");
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_INPUT_EDIT, "Code");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_TRUE(view.OnCmdMsg(ID_GRID_ADD_FIELD_AFTER, CN_COMMAND, nullptr, nullptr));
    // The text before the first bar is the parent title, so a leading bar means that it is empty.
    EXPECT_EQ(Column("SELECT ParentTitle || '|' || DSheetTitle || '|' || FieldName FROM "
                     "_vqys_DataSheetList_Fields"),
              std::vector<std::string>{"|Sale Orders|Code"});
    EXPECT_EQ(g.GetFieldCount(), 1) << "the layout was loaded again";
    // Loads once more by hand, to show that the column can be rebuilt from the stored row.
    view.LoadListLayout();
    EXPECT_STREQ(g.GetFieldName(0), "Code");
}

// A list whose columns its code built (a page list such as the quick
// purchases): Insert Column puts one column where it is asked and keeps
// the others and the list's key; Column Properties shows the column's own
// properties; a command declined stores nothing.
TEST_P(PageListExTest, AColumnCommandOnABuiltInListKeepsItsColumns)
{
    CBasicPageViewEx view;
    CDLDBGrid& g = *view.GetGrid();
    g.SetTitle("Purc Quick List");
    g.AddField("Code", "Code", GridFieldString, 80, 0, "InOut.Code", 0, 0, 0, nullptr, "InOut");
    g.AddField("InOutDate", "Date", GridFieldDate, 90, 2, "InOut.InOutDate", 0, 0, 0, nullptr,
               "InOut");
    g.AddField("Total", "Total", GridFieldTotalMoney, 95, 1, "InOut.Total", 0, 0, 0, nullptr,
               "InOut");
    g.AddKeyField(0);
    // Reads the grid anew at each call, so the same helper gives the columns before and after a
    // command.
    const auto names = [&g]
    {
        std::vector<std::string> v;
        for (int i = 0; i < g.GetFieldCount(); ++i)
            v.push_back(g.GetFieldName(i).str());
        return v;
    };
    // Ordered by SortIndex, so the comparisons check the stored order of the columns and not just
    // their names.
    const CString strStored = "SELECT FieldName FROM _vqys_DataSheetList_Fields WHERE "
                              "DSheetTitle='Purc Quick List' ORDER BY SortIndex";
    // Column Properties shows the column; Cancel stores nothing.
    const auto showsThenAnswers = [this](const char* pszName, const char* pszWidth, UINT nAnswer)
    {
        // The inner function captures by value because it runs later, when the command opens the
        // dialog and the helper's own parameters are gone.
        m_dialogs.Push(
            [=](CDialog* p)
            {
                CString strName, strWidth;
                p->GetDlgItemText(IDC_FIELDINFO_NAME, strName);
                p->GetDlgItemText(IDC_FIELDINFO_WIDTH, strWidth);
                EXPECT_STREQ(strName, pszName);
                EXPECT_STREQ(strWidth, pszWidth);
                p->SendMessage(WM_COMMAND, nAnswer, 0);
            });
    };
    // Column 2 is Total, whose width of 95 the dialog has to show. No rows were loaded, so the row
    // is given as -1.
    g.SetCurCell(-1, 2);
    showsThenAnswers("Total", "95", IDCANCEL);
    // TRUE means that the command was handled, not that something changed; the next two checks
    // show that Cancel stored nothing and left the columns alone.
    EXPECT_TRUE(view.OnCmdMsg(ID_GRID_EDIT_FIELD, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Column(strStored), std::vector<std::string>{});
    EXPECT_EQ(names(), (std::vector<std::string>{"Code", "InOutDate", "Total"}));

    // Column 1 is InOutDate, so inserting before it must put Notes at index 1 and move InOutDate
    // and Total one place on.
    g.SetCurCell(-1, 1);
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_INPUT_EDIT, "Notes");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_TRUE(view.OnCmdMsg(ID_GRID_ADD_FIELD_BEFORE, CN_COMMAND, nullptr, nullptr));
    const std::vector<std::string> want{"Code", "Notes", "InOutDate", "Total"};
    EXPECT_EQ(names(), want);
    // All four columns are stored, not just the new one: before the command the table held no row
    // for this list, and a layout of Notes alone would lose the built-in columns on the next load.
    EXPECT_EQ(Column(strStored), want);
    EXPECT_STREQ(g.GetKeyFieldList(), "Code") << "the list's rows still open by their code";

    // InOutDate now stands at index 2, moved by the insertion. Confirming its unchanged properties
    // with OK must leave the stored names and their order as they were.
    g.SetCurCell(-1, 2);
    showsThenAnswers("InOutDate", "90", IDOK);
    EXPECT_TRUE(view.OnCmdMsg(ID_GRID_EDIT_FIELD, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Column(strStored), want);
}

// TEST_P only defines the tests; they run once the suite is given its parameters, which this line
// does for the database providers.
FAB_BUSINESS_PROVIDERS(PageListExTest);

} // namespace
