// The level tree on a fresh account of each provider: loading flat,
// hierarchical and numeric levels, the list condition of a branch, finding
// items by code, the rights of a level, the deletion of a branch in one
// transaction and a parent cycle in the data.
#include "LookupTest.h"

#include "common/LanguageTable.h"
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBTreeCtrl.h"
#include "platform/data/Connection.h"
#include "platform/win/dlg/DialogRun.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace
{

// A parent that reflects notifications to the tree first, as the program's
// windows do, and records the codes that reach it.
class CDBTreeParentWnd : public CWnd
{
public:
    std::vector<UINT> m_codes;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const BOOL bDone = CWnd::OnNotify(wParam, lParam, pResult);
        m_codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return bDone;
    }
};

class DBTreeTest : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        if (IsSkipped()) return;
        Exec("INSERT INTO CustType (Code, ParentCode, Name) VALUES ('A', '', 'Retail')");
        Exec("INSERT INTO CustType (Code, ParentCode, Name) VALUES ('A1', 'A', 'Shops')");
        Exec("INSERT INTO CustType (Code, ParentCode, Name) VALUES ('A2', 'A', 'Markets')");
        Exec("INSERT INTO CustType (Code, ParentCode, Name) VALUES ('A11', 'A1', 'Kiosks')");
        Exec("INSERT INTO CustType (Code, ParentCode, Name) VALUES ('B', NULL, 'Trade')");
        Exec("CREATE TABLE FlatLevel (Code int, Name varchar(20))");
        Exec("INSERT INTO FlatLevel VALUES (1, 'Buy')");
        Exec("INSERT INTO FlatLevel VALUES (2, 'Make')");
        Exec("CREATE TABLE NumLevel (Code int, ParentCode int, Name varchar(20))");
        Exec("INSERT INTO NumLevel VALUES (1, 0, 'one')");
        Exec("INSERT INTO NumLevel VALUES (2, -1, 'two')");
        Exec("INSERT INTO NumLevel VALUES (3, 1, 'three')");
        Exec("INSERT INTO NumLevel VALUES (4, NULL, 'four')");
    }
    void TearDown() override
    {
        m_pTree.reset();
        if (m_treeParent.m_hWnd) m_treeParent.DestroyWindow();
        LookupTest::TearDown();
    }

    CDLDBTreeCtrl& Make(DWORD dwRights = 1)
    {
        m_pTree = std::make_unique<CDLDBTreeCtrl>();
        m_pTree->SetMultiSelection(false);
        m_pTree->AddLevel("CustType", "CustType", "SELECT * FROM CustType", "Code", 0, "Name",
                          "ParentCode", "Cust.TypeCode", dwRights);
        m_pTree->AddLevel("FromType", "FlatLevel", "SELECT * FROM FlatLevel ORDER BY Code", "Code",
                          1, "", "", "Mate.FromType", dwRights);
        m_pTree->AddLevel("Num", "NumLevel", "SELECT * FROM NumLevel", "Code", 1, "Name",
                          "ParentCode", "X.Num", 0);
        m_treeParent.Create(nullptr, "tree parent", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 400),
                            &m_parent, 1);
        EXPECT_TRUE(m_pTree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS |
                                        TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                    CRect(0, 0, 300, 400), &m_treeParent, 101));
        m_pTree->LoadLevels();
        return *m_pTree;
    }

    // The items as "text" lines, two blanks a level.
    std::string Dump() const
    {
        std::string s;
        std::function<void(HTREEITEM, int)> add = [&](HTREEITEM h, int nDepth)
        {
            for (; h; h = m_pTree->GetNextSiblingItem(h))
            {
                s += std::string(static_cast<size_t>(2 * nDepth), ' ') +
                     m_pTree->GetItemText(h).str() + "|\n";
                add(m_pTree->GetChildItem(h), nDepth + 1);
            }
        };
        add(m_pTree->GetRootItem(), 0);
        return s;
    }
    HTREEITEM Find(const char* pszCode) const
    {
        HTREEITEM hFound = nullptr;
        std::function<void(HTREEITEM)> look = [&](HTREEITEM h)
        {
            for (; h && !hFound; h = m_pTree->GetNextSiblingItem(h))
            {
                if (m_pTree->GetParentItem(h) && m_pTree->GetItemCode(h) == pszCode) hFound = h;
                look(m_pTree->GetChildItem(h));
            }
        };
        look(m_pTree->GetRootItem());
        return hFound;
    }

    std::unique_ptr<CDLDBTreeCtrl> m_pTree;
    CDBTreeParentWnd m_treeParent;
    CDialogScript m_dialogs;
};

TEST_P(DBTreeTest, LoadsFlatHierarchicalAndNumericLevels)
{
    Make();
    // Each root is "All" and its level's caption as one phrase.
    const std::string all = "All ";
    // The account comes with the customer types 1 and 2.
    EXPECT_EQ(Dump(), all +
                          "CustType|\n"
                          "  1 Customer|\n"
                          "  2 Prospective Customer|\n"
                          "  A Retail|\n"
                          "    A1 Shops|\n"
                          "      A11 Kiosks|\n"
                          "    A2 Markets|\n"
                          "  B Trade|\n" +
                          all +
                          "FromType|\n"
                          "  1 |\n"
                          "  2 |\n" +
                          all +
                          "Num|\n"
                          "  1 one|\n"
                          "    3 three|\n"
                          "  2 two|\n"
                          "  4 four|\n");
    // Roots use the level image, records the record image.
    int nImage = -1, nSel = -1;
    m_pTree->GetItemImage(m_pTree->GetRootItem(), nImage, nSel);
    EXPECT_EQ(nImage, 1);
    m_pTree->GetItemImage(Find("A"), nImage, nSel);
    EXPECT_EQ(nImage, 0);
}

TEST_P(DBTreeTest, ListConditionCoversTheBranchInWalkOrder)
{
    Make();
    EXPECT_EQ(m_pTree->GetListCondition(m_pTree->GetRootItem()), "");
    EXPECT_EQ(m_pTree->GetListCondition(nullptr), "");
    // The join lower-cases its sides outside the quoted codes.
    EXPECT_EQ(m_pTree->GetListCondition(Find("A1")).str(),
              "cust.typecode='A1' OR cust.typecode='A11'");
    EXPECT_EQ(m_pTree->GetListCondition(Find("A")).str(),
              "cust.typecode='A' or cust.typecode='A1' or cust.typecode='A2' OR "
              "cust.typecode='A11'");
    EXPECT_EQ(m_pTree->GetListCondition(Find("3")).str(), "x.num=3");
    // The condition narrows the list to the branch's rows.
    Exec("INSERT INTO Cust (Code, TypeCode, Name) VALUES ('C1', 'A11', 'c1')");
    Exec("INSERT INTO Cust (Code, TypeCode, Name) VALUES ('C2', 'A2', 'c2')");
    Exec("INSERT INTO Cust (Code, TypeCode, Name) VALUES ('C3', 'A1', 'c3')");
    Exec("INSERT INTO Cust (Code, TypeCode, Name) VALUES ('C4', 'B', 'c4')");
    EXPECT_EQ(Column("SELECT Code FROM Cust WHERE " + m_pTree->GetListCondition(Find("A1")) +
                     " ORDER BY Code"),
              (std::vector<std::string>{"C1", "C3"}));
}

TEST_P(DBTreeTest, SelectItemByCodeTakesTheFirstAndClearsOnAMiss)
{
    Make();
    // "4" is held by a NumLevel item only; "1" by a customer type, a
    // FromType item and a NumLevel item: the upper one wins.
    EXPECT_TRUE(m_pTree->SelectItemByCode("4"));
    EXPECT_EQ(m_pTree->GetItemText(m_pTree->GetSelectedItem()), "4 four");
    EXPECT_TRUE(m_pTree->SelectItemByCode("1"));
    HTREEITEM hSel = m_pTree->GetSelectedItem();
    EXPECT_EQ(m_pTree->GetItemText(m_pTree->GetRootItem(hSel)).str(),
              "All CustType");
    EXPECT_EQ(m_pTree->GetSelectedCode(), "1");
    // The new caret item reached the parent as -498.
    EXPECT_NE(std::find(m_treeParent.m_codes.begin(), m_treeParent.m_codes.end(),
                        static_cast<UINT>(-498)),
              m_treeParent.m_codes.end());
    EXPECT_FALSE(m_pTree->SelectItemByCode("ZZ"));
    EXPECT_EQ(m_pTree->GetSelectedItem(), nullptr);
    EXPECT_EQ(m_pTree->GetFirstSelectedItem(), nullptr);
    EXPECT_EQ(m_pTree->GetSelectedCode(), "");
}

TEST_P(DBTreeTest, RightsDecideEveryEdit)
{
    Make();
    HTREEITEM hRoot = m_pTree->GetRootItem();
    EXPECT_TRUE(m_pTree->IsLevelEditable(Find("A")));
    EXPECT_TRUE(m_pTree->CanInsertChild(hRoot));
    EXPECT_TRUE(m_pTree->CanDeleteItem(Find("A1")));
    // A root is never renamed, and no item is added at the top.
    EXPECT_FALSE(m_pTree->CanEditLabel(hRoot));
    EXPECT_TRUE(m_pTree->CanEditLabel(Find("A1")));
    EXPECT_FALSE(m_pTree->CanInsertChild(nullptr));
    EXPECT_FALSE(m_pTree->CanInsertChild(TVI_ROOT));
    // The Num level has rights 0.
    HTREEITEM hNum = Find("3");
    EXPECT_FALSE(m_pTree->IsLevelEditable(hNum));
    EXPECT_FALSE(m_pTree->CanEditLabel(hNum));
    EXPECT_FALSE(m_pTree->CanDeleteItem(hNum));
    EXPECT_FALSE(m_pTree->CanInsertChild(hNum));
    EXPECT_FALSE(m_pTree->IsLevelEditable(nullptr));
    // Without a dialog a new child stays as inserted, with no code.
    EXPECT_TRUE(m_pTree->NewChildItem(Find("B")));
    HTREEITEM hNew = m_pTree->GetChildItem(Find("B"));
    ASSERT_NE(hNew, nullptr);
    EXPECT_EQ(m_pTree->GetItemCode(hNew), "");
    EXPECT_EQ(m_pTree->GetSelectedItem(), hNew);
    EXPECT_FALSE(m_pTree->EditItemLabel(hNew)); // no dialog
    // Delete on a rights-0 item deletes nothing.
    m_pTree->SelectItem(hNum);
    m_boxes.PushAnswer(IDYES);
    EXPECT_FALSE(m_pTree->DeleteItemCmd(hNum));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM NumLevel"), 4);
}

TEST_P(DBTreeTest, TheItemDialogAddsAChildUnderItsParentAndRenamesIt)
{
    Make();
    m_pTree->SetEditDialog(new CCodeNameDataInputDialog);
    const auto item = [](CDialog* p, int nID)
    {
        CString str;
        p->GetDlgItemText(nID, str);
        return str.str();
    };

    // Cancel: the new item goes again and nothing is written.
    m_dialogs.Push([](CDialog* p) { p->SendMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_TRUE(m_pTree->NewChildItem(Find("A")));
    EXPECT_EQ(m_pTree->GetChildItem(Find("A2")), nullptr);
    EXPECT_EQ(Dump().find("New Item"), std::string::npos);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CustType"), 7);

    // OK: the dialog, set up from the level, writes the row with the
    // parent's code; the item shows the code and name and becomes current.
    m_dialogs.Push(
        [&item](CDialog* p)
        {
            EXPECT_EQ(item(p, CDataInputDialog::kCodeCaptionId), TranslateText("Code").str());
            EXPECT_EQ(item(p, CCodeNameDataInputDialog::kNameCaptionId), "CustType");
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "A3");
            p->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Depots");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_TRUE(m_pTree->NewChildItem(Find("A")));
    EXPECT_EQ(m_dialogs.GetLast().strCaption, CString("CustType"));
    EXPECT_EQ(Text("SELECT ParentCode FROM CustType WHERE Code='A3'"), "A");
    EXPECT_EQ(Text("SELECT Name FROM CustType WHERE Code='A3'"), "Depots");
    HTREEITEM hNew = Find("A3");
    ASSERT_NE(hNew, nullptr);
    EXPECT_EQ(m_pTree->GetParentItem(hNew), Find("A"));
    EXPECT_EQ(m_pTree->GetItemText(hNew), "A3 Depots");
    EXPECT_EQ(m_pTree->GetSelectedItem(), hNew);

    // Rename: the dialog loads the row, the new code and name go to the
    // same row and to the item.
    m_dialogs.Push(
        [&item](CDialog* p)
        {
            EXPECT_EQ(item(p, CDataInputDialog::kCodeEditId), "A3");
            EXPECT_EQ(item(p, CCodeNameDataInputDialog::kNameEditId), "Depots");
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "A4");
            p->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Depot's");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_TRUE(m_pTree->EditItemLabel(hNew));
    EXPECT_EQ(m_pTree->GetItemText(hNew), "A4 Depot's");
    EXPECT_EQ(m_pTree->GetItemCode(hNew), "A4");
    EXPECT_EQ(Text("SELECT Name FROM CustType WHERE Code='A4'"), "Depot's");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CustType WHERE Code='A3'"), 0);
    EXPECT_EQ(Text("SELECT ParentCode FROM CustType WHERE Code='A4'"), "A");

    // A child of a level root has no parent code.
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "C");
            p->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Export");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_TRUE(m_pTree->NewChildItem(m_pTree->GetRootItem()));
    EXPECT_EQ(Text("SELECT COALESCE(ParentCode, '') FROM CustType WHERE Code='C'"), "");
    EXPECT_EQ(m_pTree->GetParentItem(Find("C")), m_pTree->GetRootItem());

    // A level root is not renamed: no dialog opens.
    EXPECT_FALSE(m_pTree->EditItemLabel(m_pTree->GetRootItem()));
    EXPECT_EQ(m_dialogs.GetLog().size(), 4u);
}

TEST_P(DBTreeTest, ABranchIsDeletedTogetherOrNotAtAll)
{
    Make();
    m_pTree->SelectItem(Find("A1"));
    // No: nothing happens.
    m_boxes.PushAnswer(IDNO);
    EXPECT_FALSE(m_pTree->DeleteItemCmd(Find("A1")));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CustType"), 7);

    // The second DELETE fails: the first is rolled back, the item stays.
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDOK);
    Connection::FailStatementAfter(2);
    EXPECT_FALSE(m_pTree->DeleteItemCmd(Find("A1")));
    Connection::FailStatementAfter(0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CustType"), 7);
    EXPECT_NE(Find("A1"), nullptr);
    EXPECT_NE(Find("A11"), nullptr);

    m_boxes.Clear();
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(m_pTree->DeleteItemCmd(Find("A1")));
    EXPECT_EQ(Column("SELECT Code FROM CustType ORDER BY Code"),
              (std::vector<std::string>{"1", "2", "A", "A2", "B"}));
    EXPECT_EQ(Find("A1"), nullptr);
    EXPECT_EQ(Find("A11"), nullptr);
    EXPECT_NE(Find("A2"), nullptr);

    // A root deletes nothing.
    m_pTree->SelectItem(m_pTree->GetRootItem());
    m_boxes.PushAnswer(IDYES);
    EXPECT_FALSE(m_pTree->DeleteItemCmd(m_pTree->GetRootItem()));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CustType"), 5);
}

TEST_P(DBTreeTest, AParentCycleLoadsOnce)
{
    Exec("CREATE TABLE CycleLevel (Code varchar(10), ParentCode varchar(10), Name varchar(20))");
    Exec("INSERT INTO CycleLevel VALUES ('X', '', 'x')");
    Exec("INSERT INTO CycleLevel VALUES ('Y', 'X', 'y')");
    Exec("INSERT INTO CycleLevel VALUES ('X', 'Y', 'x again')");
    m_pTree = std::make_unique<CDLDBTreeCtrl>();
    m_pTree->AddLevel("Cycle", "CycleLevel", "SELECT * FROM CycleLevel", "Code", 0, "Name",
                      "ParentCode", "T.Code", 1);
    ASSERT_TRUE(m_pTree->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 101));
    m_pTree->LoadLevels();
    EXPECT_EQ(Dump(), "All Cycle|\n  X x|\n    Y y|\n");
}

FAB_BUSINESS_PROVIDERS(DBTreeTest);

} // namespace
