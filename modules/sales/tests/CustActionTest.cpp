// Customer actions: the grid of the customer page (its columns and editors,
// new rows saved with the page) and the list of command 44112 (built afresh
// each time, every customer's actions, Delete of one action by its ID).
#include "SalesTest.h"

#include "common/LanguageTable.h"
#include "grid/ComboBoxMC.h"
#include "lists/BasicListViewEx.h"
#include "lists/ListOpening.h"
#include "modules/sales/CustActionGrid.h"
#include "modules/sales/CustActionList.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/base/Time.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/frames/NamedActions.h"

#include <memory>
#include <set>

namespace
{

// Shared steps for the customer action tests. AddAction writes rows straight into the table,
// RunCustAction opens the list through its command, and ViewTitles shows which views the frame
// then holds.
class CustActionTest : public SalesTest
{
protected:
    // The titles of the open views, one entry per view.
    std::multiset<std::string> ViewTitles()
    {
        // A multiset keeps a title twice when two views carry it; a plain set would hide a second
        // copy, and the count of 1 checked after running the command twice would prove nothing.
        std::multiset<std::string> titles;
        for (int i = 0; i < m_pFrame->GetEntryCount(); ++i)
            if (const ViewEntry* p = m_pFrame->GetEntry(i)) titles.insert(p->title.str());
        return titles;
    }

    // Runs the command by its ID, lets the queued messages finish, then takes the active view. The
    // result is null when that view is of another class, so callers check it before use.
    CCustActionListView* RunCustAction()
    {
        // EXPECT rather than ASSERT, because googletest's fatal assertions cannot be used in a
        // function that returns a value.
        EXPECT_EQ(CNamedActions::Run(ID_CUST_ACTION), 1);
        RunUntilIdle();
        return dynamic_cast<CCustActionListView*>(m_pFrame->GetActiveView());
    }

    // The ID is left out of the insert, and the tests read the rows back by ID in the order they
    // were added. The customer code is not checked here, which lets a test add an action for a
    // customer that does not exist.
    void AddAction(const char* pszCust, const char* pszTitle)
    {
        Build().Row("INSERT INTO CustAction(CustCode, CustContact, ActionTitle, ActionDate) "
                    "VALUES(?, 'Li', ?, ?)",
                    {_variant_t(pszCust), _variant_t(pszTitle), _variant_t("2004-03-01")});
    }
};

TEST_P(CustActionTest, TheGridsColumnsAndEditors)
{
    CCustActionGrid grid;
    ASSERT_TRUE(grid.Create(CRect(10, 10, 800, 300), m_pFrame, 100));
    // The fields are in column order counted from 0, and the checks below rely on those positions:
    // ActionDate is 4, ActionStyle 6, BusinessChance 7, ActionLevel 8 and NextActionDate 9.
    EXPECT_EQ(FieldsOf(grid),
              "ID=ID:0:30:1:0:0|CustCode=Customer Code:2:75:1:0:0|"
              "CustContact=Customer Contact:2:75:0:1:0|SelfContact=Our Contact:2:75:0:1:0|"
              "ActionDate=Contact Date:3:75:0:1:2|ActionTitle=Subject:2:75:0:1:0|"
              "ActionStyle=Contact Method:2:75:0:1:1|BusinessChance=Opportunity:2:75:0:1:1|"
              "ActionLevel=Importance:2:75:0:1:1|NextActionDate=Next Contact:3:75:0:1:2|"
              "Content=Content:2:75:0:1:0");
    EXPECT_EQ(grid.SQLText, "Select CustAction.* From CustAction");
    EXPECT_EQ(grid.TableName, "CustAction");
    EXPECT_EQ(grid.OrderBy, "CustAction.ID");
    EXPECT_EQ(grid.UniqueField, 0);
    EXPECT_EQ(grid.GetParentFieldList(), "CustCode");
    // The grid was created directly on the frame with no customer behind it, so the value its rows
    // would take for CustCode is empty.
    EXPECT_EQ(grid.GetLinkValue(0), "");
    EXPECT_EQ(grid.GetKeyFieldList(), "CustCode");

    for (int nCol : {4, 9})
    {
        auto* pPicker = dynamic_cast<CDateTimeMC*>(grid.GetFieldInfo(nCol).pEditWnd);
        ASSERT_NE(pPicker, nullptr) << nCol;
        // Editor IDs follow the column order across both kinds of editor: 211 for column 4, 212 to
        // 214 for the lists in columns 6 to 8, and 215 for column 9.
        EXPECT_EQ(pPicker->GetDlgCtrlID(), nCol == 4 ? 211 : 215);
        const DWORD dwStyle = pPicker->GetStyle();
        // Comparing with the whole mask demands all three bits; a plain non-zero test would pass
        // with one of them. DTS_SHOWNONE is what lets a date picker hold no date.
        EXPECT_EQ(dwStyle & (WS_BORDER | WS_TABSTOP | DTS_SHOWNONE),
                  DWORD(WS_BORDER | WS_TABSTOP | DTS_SHOWNONE));
        EXPECT_FALSE(dwStyle & WS_VISIBLE);
    }
    const struct
    {
        int nCol;
        const CRuntimeClass* pClass;
        int nID;
    } lists[] = {{6, RUNTIME_CLASS(CActionStyleCombo), 212},
                 {7, RUNTIME_CLASS(CBusinessChanceCombo), 213},
                 {8, RUNTIME_CLASS(CActionLevelCombo), 214}};
    for (const auto& l : lists)
    {
        auto* pCombo = dynamic_cast<CComboBoxMC*>(grid.GetFieldInfo(l.nCol).pEditWnd);
        ASSERT_NE(pCombo, nullptr) << l.nCol;
        EXPECT_TRUE(pCombo->IsKindOf(l.pClass));
        EXPECT_EQ(pCombo->GetDlgCtrlID(), l.nID);
        // Entries with negative item data are the list's own commands, not values to choose.
        // Collecting them in a set makes the check independent of their position and of how many
        // ordinary entries the list has.
        std::set<int> extras;
        const auto nCount = static_cast<int>(pCombo->SendMessage(CB_GETCOUNT));
        for (int i = 0; i < nCount; ++i)
        {
            const auto nData = static_cast<int>(pCombo->SendMessage(CB_GETITEMDATA, i));
            if (nData < 0) extras.insert(nData);
        }
        EXPECT_EQ(extras, std::set<int>({ComboMCAdd, ComboMCEdit, ComboMCDelete})) << l.nCol;
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(CustActionTest, ANewRowGetsTheCustomersCodeWhenThePageSavesAndEmptyDatesToday)
{
    auto* v = Open<CCustDlg>(RUNTIME_CLASS(CCustDlg), "Customer");
    ASSERT_NE(v, nullptr) << ::testing::PrintToString(TakeBoxes());
    auto* pGrid = dynamic_cast<CCustActionGrid*>(v->GetDlgItem(203));
    ASSERT_NE(pGrid, nullptr);
    // A new customer has no code yet, so the link value starts empty; the last check of this test
    // sees it become C9 after the save.
    EXPECT_EQ(pGrid->GetLinkValue(0), "");
    EXPECT_EQ(pGrid->GetLiveRowCount(), 0);

    Type(*v, 248, "C9");
    Type(*v, 251, "Nine");
    pGrid->AddRow();
    const int nRow = pGrid->GetRowCount() - 1;
    // Only the contact and the title are filled. The customer code and both dates stay empty, so
    // whatever is stored for them must come from the save.
    pGrid->SetCellText(nRow, pGrid->GetFieldIndex("CustContact"), "Li");
    pGrid->SetCellText(nRow, pGrid->GetFieldIndex("ActionTitle"), "Visit");
    // The cells were set from code and not typed, so the row is marked as added and the grid as
    // modified by hand before the page is saved.
    pGrid->SetRowState(nRow, GridRowAdded);
    pGrid->SetModified(TRUE);
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());

    const std::string today = CTime::GetCurrentTime().Format("%Y-%m-%d").str();
    // Column returns the value of every row, so this also proves that exactly one action was
    // written.
    EXPECT_EQ(Column("SELECT CustCode FROM CustAction"), std::vector<std::string>{"C9"});
    EXPECT_EQ(Text("SELECT CustContact FROM CustAction"), "Li");
    // The first ten characters are the yyyy-mm-dd part; a time that follows the date does not
    // matter here.
    EXPECT_EQ(Text("SELECT ActionDate FROM CustAction").substr(0, 10), today);
    EXPECT_EQ(Text("SELECT NextActionDate FROM CustAction").substr(0, 10), today);
    EXPECT_EQ(pGrid->GetLinkValue(0), "C9");
}

TEST_P(CustActionTest, TheListIsBuiltAfreshListsEveryActionAndDeletesOneByItsID)
{
    EXPECT_TRUE(CNamedActions::IsRegistered(ID_CUST_ACTION));
    Build().Cust("C1").Cust("C2");
    AddAction("C1", "First");
    AddAction("C1", "Second");
    AddAction("C2", "Other");
    // The customer of this action was deleted: it is still listed.
    AddAction("GONE", "Orphan");

    // A second list with its own table and single column stays open while the command runs, to
    // show that building the action list leaves other lists alone.
    CBasicListViewEx* pOther = OpenFreshList("Other List");
    ASSERT_NE(pOther, nullptr);
    pOther->GetGrid()->SQLText = "Select * from Cust";
    pOther->GetGrid()->TableName = "Cust";
    pOther->GetGrid()->AddField("Code", "Code", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
    ShowConfiguredList(*pOther);

    // The command runs twice and the first view's pointer is not kept, as the second run may
    // replace that view. One CustActionList title must remain.
    ASSERT_NE(RunCustAction(), nullptr);
    CCustActionListView* pList = RunCustAction();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(ViewTitles().count("CustActionList"), 1u);
    EXPECT_EQ(ViewTitles().count("Other List"), 1u);
    EXPECT_EQ(pOther->GetGrid()->GetFieldCount(), 1);

    CDLDBGrid& grid = *pList->GetGrid();
    EXPECT_EQ(FieldsOf(grid),
              "CustCode=Customer:2:75:0:0:0|ActionDate=Contact Date:3:75:0:0:0|"
              "CustContact=Customer Contact:2:75:0:0:0|SelfContact=Our Contact:2:75:0:0:0|"
              "ActionTitle=Subject:2:75:0:0:0|ActionStyle=Contact Method:2:75:0:0:0|"
              "BusinessChance=Opportunity:2:75:0:0:0|ActionLevel=Importance:2:75:0:0:0|"
              "NextActionDate=Next Contact:3:75:0:0:0|Content=Content:2:75:0:0:0");
    // The left join keeps an action whose customer code finds no row in Cust; an inner join would
    // drop the GONE row expected below.
    EXPECT_EQ(grid.SQLText, "Select CustAction.*   FROM (CustAction Left Join Cust On "
                            "CustAction.CustCode=Cust.Code) ");
    EXPECT_EQ(grid.TableName, "CustAction");
    EXPECT_EQ(grid.OrderBy, "CustAction.ID");
    EXPECT_EQ(grid.GetTitle(), "CustActionList");
    // The key is the customer's code, matching the customer page as editor. First and Second share
    // the key C1, so it cannot tell one action from the other, which is why the deletion below is
    // checked row by row.
    EXPECT_EQ(grid.GetKeyFieldList(), "CustCode");
    EXPECT_EQ(grid.EditorClass, RUNTIME_CLASS(CCustDlg));
    EXPECT_EQ(pList->m_sTypeField, "");
    std::vector<std::string> shown;
    // Column 0 is the customer code and column 4 the subject, so a row reads like C1/First.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        shown.push_back((grid.GetCellText(r, 0) + "/" + grid.GetCellText(r, 4)).str());
    EXPECT_EQ(shown, (std::vector<std::string>{"C1/First", "C1/Second", "C2/Other",
                                               "GONE/Orphan"}));
    if (!IsPostgres()) Picture("cust-action-list.png");

    // Delete takes the selected action only, not the customer's others.
    grid.SelectRow(0, TRUE);
    // The answer is queued first because the question is asked inside DeleteSelectedRecords.
    m_boxes.PushAnswer(IDYES);
    grid.DeleteSelectedRecords();
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes().size(), 1u);
    // Deleting by customer code would have taken Second along with First.
    EXPECT_EQ(Column("SELECT ActionTitle FROM CustAction ORDER BY ID"),
              (std::vector<std::string>{"Second", "Other", "Orphan"}));
    EXPECT_EQ(grid.GetRowCount(), 3);

    // The orphan goes the same way.
    grid.ClearSelection();
    // With First gone the rows are Second, Other and Orphan, so the orphan is now row 2.
    grid.SelectRow(2, TRUE);
    m_boxes.PushAnswer(IDYES);
    grid.DeleteSelectedRecords();
    EXPECT_EQ(Column("SELECT ActionTitle FROM CustAction ORDER BY ID"),
              (std::vector<std::string>{"Second", "Other"}));

    // The list in Simplified Chinese, to be looked at.
    if (IsPostgres()) return;
    const auto lang = [](const char* pszName)
    {
        // For chs this gives the path ending in chs/vq_chs.ini under the source tree's language
        // folder.
        return TestSourcePath("resources/langs/Langs/") + pszName + "/vq_" + pszName + ".ini";
    };
    // The language is set before the command runs, so the list is built with the Chinese captions.
    GetLangTable().SetLanguage(936, FALSE, lang("chs").c_str());
    ASSERT_NE(RunCustAction(), nullptr);
    Picture("cust-action-list-chs.png");
    // The language table is shared by the whole program, so English is put back for the tests that
    // follow.
    GetLangTable().SetLanguage(437, FALSE, lang("eng").c_str());
}

} // namespace

FAB_BUSINESS_PROVIDERS(CustActionTest);
