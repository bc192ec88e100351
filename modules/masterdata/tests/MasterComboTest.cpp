// The master data's lookup combos on a fresh account of each provider: the
// stock and work-procedure combos list every row and show the code without
// New or Edit; the supplier combo shows the name, its tree narrows the list
// by type and region; the type and region trees follow the rights, and a
// region added in one combo is offered by the next.
#include "MasterDataTest.h"

#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLTreeListWnd.h"
#include "modules/masterdata/MasterLookupCombos.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DialogRun.h"

#include <memory>

namespace
{

// Make adds the number of combos held so far, the new one included, so the first control of a test
// gets 601.
constexpr UINT kComboId = 600;

// Keeps each combo a test makes alive until TearDown, so a test can compare the trees of several
// combos side by side, and a reference returned by Make stays valid for the whole test.
class MasterComboTest : public MasterDataTest
{
protected:
    void TearDown() override
    {
        // The combos are child windows of the fixture's frame, so they are destroyed while the
        // base class's teardown has not yet run.
        m_combos.clear();
        MasterDataTest::TearDown();
    }

    // A combo made by its class name, as a form layout makes it.
    CDLLookupCombo& Make(const char* pszClass)
    {
        // The lookup by name finds classes that are registered; SetUpAccount registers the
        // module's before a test runs.
        const CRuntimeClass* pClass = CRuntimeClass::FromName(pszClass);
        EXPECT_NE(pClass, nullptr) << pszClass;
        auto* pCombo = static_cast<CDLLookupCombo*>(pClass->CreateObject());
        // The vector owns the combo before Create is called, so a failed creation still frees it,
        // and the size used for the control id already counts it.
        m_combos.emplace_back(pCombo);
        EXPECT_TRUE(pCombo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 260, 42),
                                   m_pFrame, kComboId + static_cast<UINT>(m_combos.size())));
        RunUntilIdle();
        return *pCombo;
    }

    // Joins one column's cells with commas in the grid's order, so a single comparison checks both
    // content and sorting; an empty grid gives an empty string.
    static std::string Rows(const CDLDBGrid& grid, int nCol = 0)
    {
        std::string s;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            s += (r ? "," : "") + grid.GetCellText(r, nCol).str();
        return s;
    }

    // The first item of the tree holding the code, depth first.
    static HTREEITEM Find(CDLDBTreeCtrl& tree, const char* pszCode, HTREEITEM hFrom = nullptr)
    {
        // Without a start item the search begins at the roots; each recursive call passes the
        // current item and so walks that item's children.
        for (HTREEITEM h = hFrom ? tree.GetChildItem(hFrom) : tree.GetRootItem(); h;
             h = tree.GetNextSiblingItem(h))
        {
            // An item is tested before its children, so when a code stands on two levels of one
            // branch the upper item is returned.
            if (tree.GetItemCode(h) == pszCode) return h;
            if (HTREEITEM hIn = Find(tree, pszCode, h)) return hIn;
        }
        return nullptr;
    }

    // The tree's root items, in order.
    static std::vector<HTREEITEM> Roots(CDLDBTreeCtrl& tree)
    {
        // A tree can have several roots, as the supplier combo's has for types and regions;
        // callers take the first with [0] or loop over them.
        std::vector<HTREEITEM> roots;
        for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
            roots.push_back(h);
        return roots;
    }

    std::vector<std::unique_ptr<CDLLookupCombo>> m_combos;
    CDialogScript m_dialogs;
};

// The rows go in as S2 before S1 and W2 before W1, so the expected lists also prove that the
// combos sort by code.
TEST_P(MasterComboTest, StockAndWorkProcedureCombosListEveryRowAndShowTheCode)
{
    Build().Stock("S2", "North").Stock("S1", "South");
    Build()
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('W2', 'Welding')")
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('W1', 'Cutting')");
    struct
    {
        const char* pszClass;
        const char* pszTitle;
        // The rights number the drop-down must report; the work procedure combo reports -1.
        int nRights;
        int nColumns;
        // With nullptr only the end of the list is compared: the last five characters must be
        // "S1,S2", whatever stocks come before them.
        const char* pszRows;
        const char* pszCode;
    } cases[] = {{"CStkNameCombo", "StkName List", 2, 3, nullptr, "S2"},
                 {"CWorkProcedureCombo", "WorkProcedure List", -1, 2, "AllWP,W1,W2", "W2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszClass);
        CDLLookupCombo& combo = Make(c.pszClass);
        CDLTreeListWnd* pWnd = combo.GetDropDown();
        ASSERT_NE(pWnd, nullptr);
        EXPECT_EQ(pWnd->GetTree(), nullptr);
        EXPECT_EQ(pWnd->GetAllowmentNo(), c.nRights);
        EXPECT_FALSE(pWnd->m_bAddEditEnabled);
        // The flag above is not enough: the two buttons must also be disabled as windows, while
        // the others are left unchecked.
        for (const auto& pButton : pWnd->GetButtons())
        {
            const UINT nID = static_cast<UINT>(pButton->GetDlgCtrlID());
            if (nID == ID_TREELIST_ADD || nID == ID_TREELIST_EDIT)
            {
                EXPECT_FALSE(pButton->IsWindowEnabled()) << nID;
            }
        }
        CDLDBGrid& grid = *combo.GetListGrid();
        EXPECT_STREQ(grid.GetTitle(), c.pszTitle);
        EXPECT_EQ(grid.GetFieldCount(), c.nColumns);
        EXPECT_EQ(grid.NameColumn, 0);
        EXPECT_STREQ(grid.GetKeyFieldList(), "Code");
        EXPECT_TRUE(grid.TypeCondition.IsEmpty());
        if (c.pszRows)
            EXPECT_EQ(Rows(grid), c.pszRows);
        else
            EXPECT_EQ(Rows(grid).substr(Rows(grid).size() - 5), "S1,S2");
        combo.SetCode(c.pszCode);
        EXPECT_EQ(combo.GetEditText(), c.pszCode);
    }
}

// Three suppliers are spread so that each filter gives its own answer: type T1 holds P1 and P3,
// region R1 holds P2 and P3.
TEST_P(MasterComboTest, TheSupplierComboShowsTheNameAndItsTreeNarrowsTheList)
{
    Build()
        .Row("INSERT INTO SuppType(Code, ParentCode, Name) VALUES('T1', '', 'Metal')")
        .Row("INSERT INTO SuppType(Code, ParentCode, Name) VALUES('T2', '', 'Outsourcing')")
        .Row("INSERT INTO Region(Code, ParentCode, Name) VALUES('R1', '', 'East')")
        .Row("INSERT INTO Region(Code, ParentCode, Name) VALUES('R2', '', 'West')")
        .Row("INSERT INTO Supp(Code, Name, TypeCode, RegionCode) VALUES('P1', 'Acme', 'T1', 'R2')")
        .Row("INSERT INTO Supp(Code, Name, TypeCode, RegionCode) VALUES('P2', 'Bolt', 'T2', 'R1')")
        .Row("INSERT INTO Supp(Code, Name, TypeCode, RegionCode) VALUES('P3', 'Cog', 'T1', 'R1')");
    CDLLookupCombo& combo = Make("CSuppCombo");
    CDLTreeListWnd* pWnd = combo.GetDropDown();
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(pWnd->GetAllowmentNo(), 16);
    EXPECT_EQ(pWnd->GetTypeField(), "Supp.TypeCode");
    EXPECT_TRUE(pWnd->GetTypeCodes().IsEmpty());
    CDLDBGrid& grid = *combo.GetListGrid();
    EXPECT_STREQ(grid.GetTitle(), "Supplier List");
    EXPECT_STREQ(grid.TableName, "Supp");
    EXPECT_EQ(Rows(grid), "P1,P2,P3");

    combo.SetCode("P2");
    // The text must contain the name, wherever it stands, while GetCode still returns the plain
    // code.
    EXPECT_NE(combo.GetEditText().Find("Bolt"), -1) << combo.GetEditText().str();
    EXPECT_EQ(combo.GetCode(), "P2");

    CDLDBTreeCtrl& tree = *pWnd->GetTree();
    EXPECT_FALSE(tree.GetMultiSelection());
    ASSERT_NE(Find(tree, "T1"), nullptr);
    tree.SelectItem(Find(tree, "T1"));
    RunUntilIdle();
    EXPECT_EQ(Rows(grid), "P1,P3");
    // Choosing a region replaces the type chosen before: both conditions together would leave P3
    // alone, but P2 is expected too.
    tree.SelectItem(Find(tree, "R1"));
    RunUntilIdle();
    EXPECT_EQ(Rows(grid), "P2,P3");

    if (!IsPostgres())
    {
        combo.ShowDropDown();
        RunUntilIdle();
        pWnd->Invalidate();
        RunUntilIdle();
        const char* env = std::getenv("FAB_MASTERDATA_PNG_DIR");
        // The variable's value is put in front of the file name as it is, so a directory needs its
        // closing slash.
        const std::string path =
            (env && *env ? std::string(env) : ::testing::TempDir()) + "supplier-combo.png";
        ASSERT_TRUE(SaveWindowImage(pWnd->m_hWnd, path.c_str()));
        std::printf("master data picture %s\n", path.c_str());
        combo.HideDropDown();
    }
}

// Rights are changed between groups of combos, and new combos are made after each change, so each
// group is checked against its own rights.
TEST_P(MasterComboTest, TypeAndRegionTreesFollowTheRights)
{
    Build().Row("INSERT INTO SuppType(Code, ParentCode, Name) VALUES('T1', '', 'Metal')");
    Build().Row("INSERT INTO Region(Code, ParentCode, Name) VALUES('R1', '', 'East')");
    AllowNothing();
    // The first number is the byte in the rights block, the second the right within it; the rest
    // stays at zero.
    Allow(14, 3, true);
    // The customers' Add right: regions, but no supplier types.
    CDLDBTreeCtrl& regions = *Make("CRegionCombo").GetDropDown()->GetTree();
    // The region combo offers a tree alone, so it has no list grid.
    EXPECT_EQ(Make("CRegionCombo").GetListGrid(), nullptr);
    CDLDBTreeCtrl& types = *Make("CSuppTypeCombo").GetDropDown()->GetTree();
    CDLDBTreeCtrl& suppTree = *Make("CSuppCombo").GetDropDown()->GetTree();
    EXPECT_TRUE(regions.CanInsertChild(Roots(regions)[0]));
    EXPECT_TRUE(regions.CanEditLabel(Find(regions, "R1")));
    EXPECT_FALSE(types.CanInsertChild(Roots(types)[0]));
    EXPECT_FALSE(types.CanEditLabel(Find(types, "T1")));
    EXPECT_FALSE(types.CanDeleteItem(Find(types, "T1")));
    // No root of the supplier combo's tree takes a new child here, its region root included,
    // although the region combo allows one under the same rights.
    for (HTREEITEM hRoot : Roots(suppTree))
        EXPECT_FALSE(suppTree.CanInsertChild(hRoot));

    // The suppliers' Add right alone does for regions too; the system
    // setup's Read right opens the type trees.
    AllowNothing();
    Allow(16, 3, true);
    Allow(1, 0, true);
    CDLDBTreeCtrl& regions2 = *Make("CRegionCombo").GetDropDown()->GetTree();
    CDLDBTreeCtrl& types2 = *Make("CSuppTypeCombo").GetDropDown()->GetTree();
    EXPECT_TRUE(regions2.CanInsertChild(Roots(regions2)[0]));
    EXPECT_TRUE(types2.CanInsertChild(Roots(types2)[0]));

    // The counter-check: with nothing granted the region root refuses, so the permissions seen
    // above came from the granted rights.
    AllowNothing();
    CDLDBTreeCtrl& regions3 = *Make("CRegionCombo").GetDropDown()->GetTree();
    EXPECT_FALSE(regions3.CanInsertChild(Roots(regions3)[0]));
}

TEST_P(MasterComboTest, ARegionAddedInOneComboIsOfferedByTheNext)
{
    AllowNothing();
    Allow(14, 3, true);
    CDLDBTreeCtrl& tree = *Make("CRegionCombo").GetDropDown()->GetTree();
    // The script is queued before the tree is asked for a new item, because the input dialog is
    // modal and NewChildItem does not return until it is closed.
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "R7");
            p->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Harbour");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_TRUE(tree.NewChildItem(Roots(tree)[0]));
    EXPECT_EQ(Text("SELECT Name FROM Region WHERE Code='R7'"), "Harbour");

    // A combo made after the insert must show the region, and so must the supplier combo, whose
    // tree holds regions beside the types.
    CDLDBTreeCtrl& next = *Make("CRegionCombo").GetDropDown()->GetTree();
    EXPECT_NE(Find(next, "R7"), nullptr);
    CDLDBTreeCtrl& supp = *Make("CSuppCombo").GetDropDown()->GetTree();
    EXPECT_NE(Find(supp, "R7"), nullptr);
}

} // namespace

// Supplies the provider parameters; without them googletest has nothing to run the TEST_P bodies
// with.
FAB_BUSINESS_PROVIDERS(MasterComboTest);
