// The customer and supplier lists and pages on a fresh account of each
// provider: the lists' columns, rights and tree, the month's statement
// through the list's command with a stand-in statement view and action,
// the pages from their stored layouts and the supplier's default header,
// the contacts saved with the page and copied into the partner row, and
// code changes carried into every table naming the partner, all or
// nothing.
#include "MasterDataTest.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "modules/masterdata/PartnerList.h"
#include "modules/masterdata/PartnerPage.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

#include <iterator>
#include <vector>

// Stand-ins for the sales module's grids that the customer form names, the
// purchasing module's history that the supplier form names, and the
// finance module's receivable statement view.
class CSaleHistGrid : public CDLDBGrid
{
    // The macro pair gives the class a runtime class that carries its name and can create an
    // object. That is how a layout that knows only the name of a grid can get one, so the name
    // must match the one the form uses.
    DECLARE_DYNCREATE(CSaleHistGrid)
};
IMPLEMENT_DYNCREATE(CSaleHistGrid, CDLDBGrid)

class CPurcHistGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CPurcHistGrid)
};
IMPLEMENT_DYNCREATE(CPurcHistGrid, CDLDBGrid)

class CCustActionGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CCustActionGrid)
};
IMPLEMENT_DYNCREATE(CCustActionGrid, CDLDBGrid)

class CRevAccList : public CView
{
    // The statement command opens this view by its runtime class, and the test later finds it
    // again by the same class and the customer's code.
    DECLARE_DYNCREATE(CRevAccList)
public:
    // CView leaves OnDraw pure virtual, so even a view that shows nothing must define it before
    // its runtime class can create one.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CRevAccList, CView)

namespace
{

// Puts a grid's whole column set into one string, so that a single comparison covers names, order,
// captions and settings. Columns are parted by '|', and each reads
// Name=Caption:type:width:format:hidden:editable, followed by @ and the full field name when there
// is one. The column Code, for example, gives "Code=" with its caption and then ":2:75:0:0:0".
std::string FieldsOf(const CDLDBGrid& grid)
{
    std::string s;
    for (int c = 0; c < grid.GetFieldCount(); ++c)
    {
        const CDLGridField f = grid.GetFieldInfo(c);
        // Five numbers of at most eleven characters, each with a colon, need 60 characters and the
        // closing zero, so 64 is enough. The caption is added outside this buffer, because its
        // length has no such limit.
        char sz[64];
        // The width the code gives; the list shows its content's.
        std::snprintf(sz, sizeof sz, ":%d:%d:%d:%d:%d", f.FieldType, f.GivenWidth, f.FieldFormat,
                      f.IsHidden, f.IsEditable);
        s += (c ? "|" : "") + f.FieldName.str() + "=" + f.FieldCaption.str() + sz;
        if (!f.FullFieldName.IsEmpty()) s += "@" + f.FullFieldName.str();
    }
    return s;
}

// Joins the first column of the rows in the order the grid shows them, as in "C1,C2,C3"; an empty
// grid gives an empty string. A test with more than one row must therefore set the grid's order
// first, or the comparison depends on the provider.
std::string Codes(const CDLDBGrid& grid)
{
    std::string s;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        s += (r ? "," : "") + grid.GetCellText(r, 0).str();
    return s;
}

class PartnerTest : public MasterDataTest
{
protected:
    // The base account comes first, as the layout rows go into its tables. Of all the layouts the
    // schema can build, only the rows of the two partner forms are inserted; the supplier page
    // reads Form_13, which one test deletes again to get the default header.
    void SetUpAccount() override
    {
        MasterDataTest::SetUpAccount();
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_11" || row.strTable == "Form_13") Exec(row.strInsert);
        // The tests sign on as employee E1. The test of the lists without the ReadAll right relies
        // on this code when it expects only the partners whose EmplCode is E1.
        App().SetUserCode("E1");
    }

    CPartnerView* OpenList(const CRuntimeClass* pClass) { return Open<CPartnerView>(pClass); }
    CPartnerPage* OpenCust(const char* pszCode)
    {
        return Open<CPartnerPage>(RUNTIME_CLASS(CCustDlg), "Customer", pszCode);
    }
    CPartnerPage* OpenSupp(const char* pszCode)
    {
        return Open<CPartnerPage>(RUNTIME_CLASS(CSuppDlg), "Supplier", pszCode);
    }
    // Both partner pages have their contact grid at control 201, so one helper serves both kinds.
    // The result of the cast is used at once: the page must be open and hold a grid under that id.
    static CDLDBGrid& Contacts(CPartnerPage& v)
    {
        return *dynamic_cast<CDLDBGrid*>(v.GetDlgItem(201));
    }
    // A new contact row in the page's contact grid.
    static void AddContact(CPartnerPage& v, const char* pszName, const char* pszPhone,
                           const char* pszMail)
    {
        CDLDBGrid& g = Contacts(v);
        // A fatal assertion in a helper leaves only the helper. The test that called it goes on,
        // so a failure here also shows up as missing contacts in the checks that follow.
        ASSERT_NE(g.AddRow(), nullptr);
        // The new row is taken to be the last one, so its index is the row count less one, read
        // after the row was added.
        const int r = g.GetRowCount() - 1;
        g.SetCellText(r, g.GetFieldIndex("ContactName"), pszName);
        g.SetCellText(r, g.GetFieldIndex("HandPhone"), pszPhone);
        g.SetCellText(r, g.GetFieldIndex("EMail"), pszMail);
        // The cells are filled from code and not by typing, so the row's state and the grid's
        // modified flag are set by hand as well. The page's Save is then expected to insert the
        // row.
        g.SetRowState(r, GridRowAdded);
        g.SetModified(TRUE);
        RunUntilIdle();
    }
    std::string CustContact(const char* pszCode)
    {
        CString strSql;
        strSql.Format("SELECT ContactName || '/' || HandPhone || '/' || EMail FROM Cust WHERE "
                      "Code=%s",
                      SqlQuote(pszCode).GetString());
        return Text(strSql);
    }
    // Writes one receivable journal row directly. The balance is stored as given and not worked
    // out from the amounts, so the caller has to pass rows whose balances follow on from each
    // other. The date is bound as a date value, which spares the test a date text for each
    // provider.
    void Journal(const char* pszCode, const COleDateTime& when, double dIn, double dOut,
                 double dBalance)
    {
        Build().Row("INSERT INTO RevAccTrans(RevDate, CustCode, InportQty, OutportQty, Balance) "
                    "VALUES(?, ?, ?, ?, ?)",
                    {_variant_t::FromDate(when.m_dt), _variant_t(pszCode), _variant_t(dIn),
                     _variant_t(dOut), _variant_t(dBalance)});
    }
    // Selects the grid row of the code.
    static void Select(CDLDBGrid& g, const char* pszCode)
    {
        // Compares the code in column 0 and stops at the first match, leaving that row current for
        // the command sent next. If no row matches, the failure below is recorded, but the calling
        // test still runs on with whatever row was current.
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetCellText(r, 0) == pszCode)
            {
                g.SetCurCell(r, 0);
                return;
            }
        FAIL() << pszCode;
    }
};

// Opens each list twice, with and without the amount right, and compares the full column string.
// Without the right, exactly the three money columns must be gone while the columns before and
// after them stay as they were.
TEST_P(PartnerTest, ListsShowTheirColumnsWithBalancesOnlyWithTheAmountRight)
{
    // Builds one expected column in the form FieldsOf writes. Width 75, not hidden and not
    // editable are fixed here, because they hold for each column of both lists. col("Balance",
    // "Rev Balance", 6, 1) gives "Balance=", the translated caption and ":6:75:1:0:0".
    const auto col = [](const char* f, const char* c, int t, int a, const char* sql = "")
    {
        char sz[64];
        std::snprintf(sz, sizeof sz, ":%d:75:%d:0:0", t, a);
        std::string s = std::string(f) + "=" + TranslateText(c).str() + sz;
        if (*sql) s += std::string("@") + sql;
        return s;
    };
    const auto join = [](const std::vector<std::string>& parts)
    {
        std::string s;
        for (const std::string& p : parts)
            s += (s.empty() ? "" : "|") + p;
        return s;
    };
    const std::vector<std::string> custHead = {col("Code", "ShortName", 2, 0),
                                               col("Name", "Name", 2, 0),
                                               col("TypeCode", "TypeCode", 2, 0),
                                               col("CustType", "CustType", 2, 0, "CustType.Name"),
                                               col("RegionCode", "RegionCode", 2, 0),
                                               col("Region", "Region", 2, 0, "Region.Name"),
                                               col("AreaCode", "AreaCode", 2, 0),
                                               col("Tel1", "Tel", 2, 0),
                                               col("Fax", "Fax", 2, 0),
                                               col("Website", "Website", 2, 0),
                                               col("ContactName", "Contact", 2, 0),
                                               col("HandPhone", "HandPhone", 2, 0),
                                               col("EMail", "EMail", 2, 0)};
    const std::vector<std::string> custMoney = {
        col("PreBalance", "Cust PreBalance", 6, 1), col("Balance", "Rev Balance", 6, 1),
        col("InFactBalance", "InFact Balance", 6, 1, "(Cust.Balance-Cust.PreBalance)")};
    const std::vector<std::string> custTail = {col("EmplName", "Sales", 2, 0, "Empl.Name"),
                                               col("CreateDate", "CreateDate", 3, 0)};
    const std::vector<std::string> suppHead = {col("Code", "ShortName", 2, 0),
                                               col("Name", "Name", 2, 0),
                                               col("TypeCode", "TypeCode", 2, 0),
                                               col("SuppType", "SuppType", 2, 0, "SuppType.Name"),
                                               col("RegionCode", "RegionCode", 2, 0),
                                               col("Region", "Region", 2, 0, "Region.Name"),
                                               col("AreaCode", "AreaCode", 2, 0),
                                               col("Tel1", "Tel", 2, 0),
                                               col("Fax", "Fax", 2, 0),
                                               col("ContactName", "Contact", 2, 0),
                                               col("HandPhone", "HandPhone", 2, 0)};
    const std::vector<std::string> suppMoney = {
        col("PreBalance", "Supp PreBalance", 6, 1), col("Balance", "Pay Balance", 6, 1),
        col("InFactBalance", "InFact Balance", 6, 1, "(Supp.Balance-Supp.PreBalance)")};
    const std::vector<std::string> suppTail = {col("EmplName", "Purcs", 2, 0, "Empl.Name"),
                                               col("CreateDate", "CreateDate", 3, 0)};
    // The first list is taken by value and extended, so the same head can be used again for the
    // string without the money columns, where an empty list stands in the middle.
    const auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b,
                           const std::vector<std::string>& c)
    {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    // The customer's balance of 250 and the advance of 50 set next are the numbers behind the last
    // check of this test: 250 - 50 = 200 in the InFactBalance column.
    Build().Cust("C1", 250).Supp("S1", 70);
    Exec("UPDATE Cust SET PreBalance=50");

    // The column counts follow from the lists above: 13 + 3 + 2 = 18 for customers and 11 + 3 + 2
    // = 16 for suppliers. A column added to a list must be entered in its head, money or tail part
    // and in this count.
    struct
    {
        const CRuntimeClass* pClass;
        int nRights;
        const char* pszTable;
        const char* pszTitle;
        const char* pszEditor;
        std::string strAll, strNoMoney;
        size_t nAll;
    } lists[] = {
        {RUNTIME_CLASS(CCustView), 14, "Cust", "Customer List", "CCustDlg",
         join(concat(custHead, custMoney, custTail)), join(concat(custHead, {}, custTail)), 18},
        {RUNTIME_CLASS(CSuppView), 16, "Supp", "Supplier List", "CSuppDlg",
         join(concat(suppHead, suppMoney, suppTail)), join(concat(suppHead, {}, suppTail)), 16}};
    for (const auto& l : lists)
    {
        SCOPED_TRACE(l.pszTitle);
        CPartnerView* v = OpenList(l.pClass);
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        EXPECT_EQ(g.GetFieldCount(), static_cast<int>(l.nAll));
        EXPECT_EQ(FieldsOf(g), l.strAll);
        EXPECT_EQ(v->m_nAllowmentNo, l.nRights);
        EXPECT_STREQ(g.TableName, l.pszTable);
        EXPECT_STREQ(g.GetTitle(), l.pszTitle);
        EXPECT_STREQ(g.GetKeyFieldList(), "Code");
        ASSERT_NE(g.EditorClass, nullptr);
        EXPECT_STREQ(g.EditorClass->m_lpszClassName, l.pszEditor);
        // No type condition is set on opening, so the list starts with partners of every type.
        EXPECT_TRUE(g.TypeCondition.IsEmpty());
        EXPECT_EQ(g.GetRowCount(), 1);
        m_pFrame->CloseAllViews();
        RunUntilIdle();

        // Right 2 of the list's own rights number is the one for amounts. The view was closed
        // before and is opened anew after the change, and it must then have three columns fewer:
        // 15 for customers and 13 for suppliers.
        Allow(l.nRights, 2, false);
        v = OpenList(l.pClass);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(FieldsOf(*v->GetGrid()), l.strNoMoney);
        EXPECT_EQ(v->GetGrid()->GetFieldCount(), static_cast<int>(l.nAll) - 3);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
    // The loop has left the customers' amount right off, and without it the column looked up next
    // would not be in the grid.
    Allow(14, 2, true);
    auto* v = OpenList(RUNTIME_CLASS(CCustView));
    ASSERT_NE(v, nullptr);
    const int nInFact = v->GetGrid()->GetFieldIndex("InFactBalance");
    // Find returning 0 means that the text begins with 200, so the check holds whatever decimals
    // the amount format puts behind it.
    EXPECT_EQ(v->GetGrid()->GetCellText(0, nInFact).Find("200"), 0)
        << v->GetGrid()->GetCellText(0, nInFact).str();
}

// C1 and S2 belong to E1, the signed-on employee. C2 belongs to somebody else and C3 to nobody,
// and neither may appear without the right: a partner with an empty employee code is not open to
// everyone.
TEST_P(PartnerTest, WithoutReadAllOnlyThePartnersInTheEmployeesChargeAreListed)
{
    Build().Cust("C1").Cust("C2").Cust("C3").Supp("S1").Supp("S2");
    Exec("UPDATE Cust SET EmplCode='E1' WHERE Code='C1'");
    Exec("UPDATE Cust SET EmplCode='E2' WHERE Code='C2'");
    Exec("UPDATE Cust SET EmplCode='' WHERE Code='C3'");
    Exec("UPDATE Supp SET EmplCode='E1' WHERE Code='S2'");
    struct
    {
        const CRuntimeClass* pClass;
        int nByte;
        const char* pszAll;
        const char* pszOwn;
    } lists[] = {{RUNTIME_CLASS(CCustView), 14, "C1,C2,C3", "C1"},
                 {RUNTIME_CLASS(CSuppView), 16, "S1,S2", "S2"}};
    for (const auto& l : lists)
    {
        SCOPED_TRACE(l.nByte);
        CPartnerView* v = OpenList(l.pClass);
        ASSERT_NE(v, nullptr);
        // The expected strings depend on the row order, so the list is sorted by code and read
        // again before it is compared.
        v->GetGrid()->OrderBy = "Code";
        v->GetGrid()->Requery();
        EXPECT_EQ(Codes(*v->GetGrid()), l.pszAll);
        m_pFrame->CloseAllViews();
        RunUntilIdle();

        // ReadAll of the other partner kind does not count.
        Allow(l.nByte, 7, false);
        v = OpenList(l.pClass);
        ASSERT_NE(v, nullptr);
        v->GetGrid()->OrderBy = "Code";
        v->GetGrid()->Requery();
        EXPECT_EQ(Codes(*v->GetGrid()), l.pszOwn);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

// Goes through the four combinations of the two add rights and opens both lists for each. A type
// level follows the right of its own kind, while the region level, which customers and suppliers
// share, can be edited with either right and is closed only when both are off.
TEST_P(PartnerTest, TheTreeEditsTypesWithTheKindsAddRightAndRegionsWithEither)
{
    struct
    {
        int nCustAdd, nSuppAdd;
        bool bCustType, bSuppType, bRegion;
    } cases[] = {{1, 1, true, true, true},
                 {1, 0, true, false, true},
                 {0, 1, false, true, true},
                 {0, 0, false, false, false}};
    for (const auto& c : cases)
    {
        // The trace number shows the case in two digits: 11 for both rights, 10 for customers
        // only, 1 for suppliers only and 0 for none.
        SCOPED_TRACE(c.nCustAdd * 10 + c.nSuppAdd);
        Allow(14, 3, c.nCustAdd != 0);
        Allow(16, 3, c.nSuppAdd != 0);
        for (const CRuntimeClass* pClass : {RUNTIME_CLASS(CCustView), RUNTIME_CLASS(CSuppView)})
        {
            CPartnerView* v = OpenList(pClass);
            ASSERT_NE(v, nullptr);
            CDLDBTreeCtrl* pTree = v->GetTree();
            ASSERT_NE(pTree, nullptr);
            ASSERT_NE(pTree->GetEditDialog(), nullptr);
            // The tree has its types and its regions under two top items, in this order. The type
            // root is the tree's root item and the region root is its next sibling, so a change of
            // order would swap the two checks.
            const HTREEITEM hType = pTree->GetRootItem();
            const HTREEITEM hRegion = pTree->GetNextSiblingItem(hType);
            ASSERT_TRUE(hType && hRegion);
            const bool bCust = pClass == RUNTIME_CLASS(CCustView);
            EXPECT_EQ(pTree->GetItemText(hType), bCust ? "All Customer Type" : "All Supplier Type");
            EXPECT_EQ(pTree->GetItemText(hRegion), "All Region");
            EXPECT_EQ(pTree->IsLevelEditable(hType), bCust ? c.bCustType : c.bSuppType);
            EXPECT_EQ(pTree->IsLevelEditable(hRegion), c.bRegion);
            m_pFrame->CloseAllViews();
            RunUntilIdle();
        }
    }
    // In Chinese the roots read as Chinese phrases too.
    GetLangTable().SetLanguage(936, FALSE);
    // The list is opened after the language change, so that the tree builds its root texts in
    // Chinese.
    CPartnerView* v = OpenList(RUNTIME_CLASS(CCustView));
    ASSERT_NE(v, nullptr);
    CDLDBTreeCtrl* pTree = v->GetTree();
    const HTREEITEM hType = pTree->GetRootItem();
    EXPECT_EQ(pTree->GetItemText(hType), "全部客户类别");
    EXPECT_EQ(pTree->GetItemText(pTree->GetNextSiblingItem(hType)), "全部地区");
    m_pFrame->CloseAllViews();
    RunUntilIdle();
}

// A partner saved as a new user saves it, with the page's own type, is
// in the list as it next opens: the list opens on every type.
TEST_P(PartnerTest, APartnerSavedWithThePagesDefaultTypeIsInTheListAsItOpens)
{
    struct
    {
        const CRuntimeClass* pPage;
        const char* pszTitle;
        const CRuntimeClass* pList;
        const char* pszCode;
    } cases[] = {{RUNTIME_CLASS(CCustDlg), "Customer", RUNTIME_CLASS(CCustView), "NEWC"},
                 {RUNTIME_CLASS(CSuppDlg), "Supplier", RUNTIME_CLASS(CSuppView), "NEWS"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszTitle);
        auto* v = Open<CPartnerPage>(c.pPage, c.pszTitle);
        ASSERT_NE(v, nullptr);
        // Starts an empty record and then fills only the code and the name. The type is left as
        // the page sets it, since the test is about that default: a list that opened on a narrower
        // type could hide the partner just saved.
        v->OnNewRecord();
        RunUntilIdle();
        Type(*v, 248, c.pszCode);
        Type(*v, 251, "New partner");
        ASSERT_EQ(v->Save(), 1);
        EXPECT_TRUE(TakeBoxes().empty());
        CloseAll();

        CPartnerView* l = OpenList(c.pList);
        ASSERT_NE(l, nullptr);
        CDLDBTreeCtrl* pTree = l->GetTree();
        ASSERT_NE(pTree, nullptr);
        // The selected item is the root of the types, meaning all of them. The new partner is the
        // only one of its kind in the account, so the list must show its code and nothing else.
        EXPECT_EQ(pTree->GetSelectedItem(), pTree->GetRootItem());
        EXPECT_EQ(Codes(*l->GetGrid()), c.pszCode);
        CloseAll();
    }
}

// The statements of a test row, split at ';'.
std::vector<CString> SplitStatements(const char* pszRows)
{
    // Lets one test case hold several statements while each is still run on its own. "a;b" gives
    // "a" and "b", a semicolon at the end adds no empty piece, and text without one comes back
    // whole. The split knows nothing of SQL quotes, so a value in the rows must not contain a
    // semicolon.
    std::vector<CString> rows;
    std::string text(pszRows);
    for (size_t start = 0, end; start < text.size(); start = end + 1)
    {
        end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        rows.push_back(text.substr(start, end - start).c_str());
    }
    return rows;
}

// Each case adds one thing that names the partner or leaves it an amount, tries the delete and
// expects the message that names the obstacle. The partner row must still be there afterwards. At
// the end, amounts and orders that do not count are left in place, and the delete must go through.
TEST_P(PartnerTest, DeleteRefusesAPartnerTheBooksStillName)
{
    struct Case
    {
        const CRuntimeClass* pList;
        const char* pszCode;
        const char* pszRow; // what names the partner
        const char* pszRefusal;
    };
    // The second case writes the code as 'c1' although the customer is C1, and the refusal is
    // still expected: the search for references must not depend on upper or lower case.
    const Case cases[] = {
        {RUNTIME_CLASS(CCustView), "C1", "INSERT INTO Sale(Code, CustCode) VALUES('SO1', 'C1')",
         "Customer C1 is on page SO1, can't delete it!"},
        {RUNTIME_CLASS(CCustView), "C1", "INSERT INTO InOut(Code, CustCode) VALUES('DO1', 'c1')",
         "Customer C1 is on page DO1, can't delete it!"},
        {RUNTIME_CLASS(CCustView), "C1",
         "INSERT INTO Gathering(Code, CustCode) VALUES('G1', 'C1')",
         "Customer C1 is on page G1, can't delete it!"},
        {RUNTIME_CLASS(CCustView), "C1",
         "INSERT INTO RevInitDtl(RevInitCode, CustCode) VALUES('OB1', 'C1')",
         "Customer C1 is on page OB1, can't delete it!"},
        {RUNTIME_CLASS(CCustView), "C1",
         "INSERT INTO RevAccTrans(CustCode, PageCode) VALUES('C1', 'DO2')",
         "Customer C1 has journal rows of page DO2, can't delete it!"},
        {RUNTIME_CLASS(CCustView), "C1", "UPDATE Cust SET Balance=12.5",
         "Customer C1 still has a balance of 12.5, can't delete it!"},
        {RUNTIME_CLASS(CCustView), "C1", "UPDATE Cust SET PreBalance=-3",
         "Customer C1 still has an advance of -3, can't delete it!"},
        {RUNTIME_CLASS(CSuppView), "S1", "INSERT INTO Purc(Code, SuppCode) VALUES('PU1', 'S1')",
         "Supplier S1 is on page PU1, can't delete it!"},
        {RUNTIME_CLASS(CSuppView), "S1", "INSERT INTO InOut(Code, SuppCode) VALUES('PI1', 'S1')",
         "Supplier S1 is on page PI1, can't delete it!"},
        {RUNTIME_CLASS(CSuppView), "S1",
         "INSERT INTO Payment(Code, SuppCode) VALUES('P1', 'S1')",
         "Supplier S1 is on page P1, can't delete it!"},
        {RUNTIME_CLASS(CSuppView), "S1",
         "INSERT INTO PayInitDtl(PayInitCode, SuppCode) VALUES('OB2', 'S1')",
         "Supplier S1 is on page OB2, can't delete it!"},
        {RUNTIME_CLASS(CSuppView), "S1",
         "INSERT INTO PayAccTrans(SuppCode, PageCode) VALUES('S1', 'PI2')",
         "Supplier S1 has journal rows of page PI2, can't delete it!"},
        {RUNTIME_CLASS(CSuppView), "S1", "UPDATE Supp SET Balance=0.01",
         "Supplier S1 still has a balance of 0.01, can't delete it!"},
        // The outsourcer of a routing step, and of a step of an open order.
        {RUNTIME_CLASS(CSuppView), "S1",
         "INSERT INTO WPListDtl(MateCode, WP, ProduceType, ExtSupp) VALUES('M1', 'W1', 1, 'S1')",
         "Supplier S1 does a step of the routing of M1, can't delete it!"},
        {RUNTIME_CLASS(CSuppView), "S1",
         "INSERT INTO ProduceOrder(Code, WorkRoomCode, Checked) VALUES('PO1', 'D1', 1);"
         "INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP, ProduceType, ExtSupp) "
         "VALUES('PO1', 'M1', 'W1', 1, 'S1')",
         "Supplier S1 is on page PO1, can't delete it!"},
    };
    // Takes away whatever a case added, in the tables of both kinds, and sets the amounts back to
    // 0. Otherwise the obstacle of one case would still refuse the next and its message would be
    // the wrong one. The two partners stay, as they are created only once. A case that uses
    // another table must add it here.
    const auto clear = [this]
    {
        for (const char* pszTable :
             {"Sale", "InOut", "Gathering", "RevInitDtl", "RevAccTrans", "Purc", "Payment",
              "PayInitDtl", "PayAccTrans", "WPListDtl", "ProduceFinishDtl", "ProduceOrder"})
            Exec(CString("DELETE FROM ") + pszTable);
        Exec("UPDATE Cust SET Balance=0, PreBalance=0");
        Exec("UPDATE Supp SET Balance=0, PreBalance=0");
    };
    const auto remove = [this](CPartnerView& v, const char* pszCode)
    {
        CDLDBGrid& g = *v.GetGrid();
        // The case has changed the tables behind an open list, so the rows are read again before
        // one is selected.
        g.Requery();
        Select(g, pszCode);
        // The answer has to be queued before the command is sent, because the question is asked
        // while SendMessage is still running. Only the question gets an answer; the refusal that
        // may follow is just recorded.
        m_boxes.PushAnswer(IDYES);
        v.SendMessage(WM_COMMAND, ID_LIST_DELETE);
        RunUntilIdle();
    };
    Build().Cust("C1").Supp("S1");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszRefusal);
        CPartnerView* v = OpenList(c.pList);
        ASSERT_NE(v, nullptr);
        for (const CString& strRow : SplitStatements(c.pszRow))
            Exec(strRow);
        remove(*v, c.pszCode);
        // The order of the boxes is part of the check: the question comes first, and the reason
        // for the refusal only after it was answered with yes.
        EXPECT_EQ(TakeBoxes(),
                  (std::vector<std::string>{"Delete all selected items?", c.pszRefusal}));
        EXPECT_EQ(Count(c.pList == RUNTIME_CLASS(CCustView) ? "Cust" : "Supp"), 1);
        clear();
    }
    // A balance within half a cent is none, a finished or stopped order's
    // step keeps nobody; with nothing left in the books both partners go.
    Exec("UPDATE Cust SET Balance=0.004");
    // The balance of 0.004 just set is below 0.005 and counts as nothing, while 0.01 was refused
    // above. The orders here have Checked 2 and -1; the same step on an order with Checked 1 kept
    // the supplier in the last case.
    Exec("INSERT INTO ProduceOrder(Code, WorkRoomCode, Checked) VALUES('PO2', 'D1', 2)");
    Exec("INSERT INTO ProduceOrder(Code, WorkRoomCode, Checked) VALUES('PO3', 'D1', -1)");
    for (const char* pszOrder : {"PO2", "PO3"})
        Exec(CString("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP, ProduceType, "
                     "ExtSupp) VALUES('") +
             pszOrder + "', 'M1', 'W1', 1, 'S1')");
    for (const CRuntimeClass* pList : {RUNTIME_CLASS(CCustView), RUNTIME_CLASS(CSuppView)})
    {
        CPartnerView* v = OpenList(pList);
        ASSERT_NE(v, nullptr);
        remove(*v, pList == RUNTIME_CLASS(CCustView) ? "C1" : "S1");
        // The question alone means that no refusal came up. The count after the loop then shows
        // that both rows are really gone.
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Delete all selected items?"});
    }
    EXPECT_EQ(Count("Cust") + Count("Supp"), 0);
}

// Right 0 of number 1 decides over the import in both lists. It is switched while the views are
// open, so the command must look at the right each time its state is asked for and not keep what
// it found when the list opened.
TEST_P(PartnerTest, ImportNeedsTheSystemSetupRight)
{
    CPartnerView* pCust = OpenList(RUNTIME_CLASS(CCustView));
    CPartnerView* pSupp = OpenList(RUNTIME_CLASS(CSuppView));
    ASSERT_TRUE(pCust && pSupp);
    for (bool bOn : {true, false})
    {
        Allow(1, 0, bOn);
        EXPECT_EQ(AfxIsCommandEnabled(pCust, CPartnerView::kImportCmd, TRUE) != 0, bOn);
        EXPECT_EQ(AfxIsCommandEnabled(pSupp, CPartnerView::kImportCmd, TRUE) != 0, bOn);
    }
}

// The statement command needs two things: the linked view class and a registered action. The test
// first takes away one and then the other, each time expecting a greyed item. With both present it
// runs the command and checks the work table, the view that opens and the call to the action.
TEST_P(PartnerTest, TheStatementOpensTheLinkedViewOnTheCodeAndRunsItsAction)
{
    CTime first, last;
    GetThisMonthRange(first, last);
    // Only the date parts of the month's range are used, so both days start at midnight and the
    // hours added below are exact.
    const COleDateTime firstDay(first.GetYear(), first.GetMonth(), first.GetDay(), 0, 0, 0);
    const COleDateTime lastDay(last.GetYear(), last.GetMonth(), last.GetDay(), 0, 0, 0);
    Build().Cust("ABC").Cust("C2");
    // The four rows lie around the limits of the month. This one is an hour before it and gives
    // the opening balance of 100. The next two are inside: 100 + 40 - 15 = 125. The last is at
    // midnight after the last day and must not count.
    Journal("ABC", firstDay - COleDateTimeSpan(0, 1, 0, 0), 100, 0, 100);
    Journal("ABC", firstDay + COleDateTimeSpan(0, 9, 0, 0), 40, 0, 140);
    // Three in the afternoon of the last day still belongs to the month. A range that ended at
    // midnight of that day would lose this row and close at 140 in place of 125.
    Journal("ABC", lastDay + COleDateTimeSpan(0, 15, 0, 0), 0, 15, 125);
    Journal("ABC", lastDay + COleDateTimeSpan(1, 0, 0, 0), 500, 0, 625);

    CPartnerView* v = OpenList(RUNTIME_CLASS(CCustView));
    ASSERT_NE(v, nullptr);
    // The view is linked; without its action the item stays greyed.
    CNamedActions::Unregister(kCalcRevAccList);
    EXPECT_FALSE(AfxIsCommandEnabled(v, 4811, TRUE));
    EXPECT_FALSE(v->IsStatementLinked());
    // The payable statement view is not linked in this program.
    CPartnerView* pSupp = OpenList(RUNTIME_CLASS(CSuppView));
    ASSERT_NE(pSupp, nullptr);
    // Here the action exists and the view does not, the reverse of the customers' check above. An
    // action alone must not enable the item.
    CNamedActionStandIn payAction(kCalcPayAccList, [](const NamedActionArgs&) { return 1; });
    EXPECT_FALSE(AfxIsCommandEnabled(pSupp, 4812, TRUE));
    // Opening the supplier list made it the active view, so the customer list is brought back
    // before its command is tried.
    m_pFrame->ActiveView(RUNTIME_CLASS(CCustView));
    RunUntilIdle();

    // The action writes into this list through a reference. The list is declared first so that it
    // outlives the action object, since locals are destroyed in reverse order.
    std::vector<std::pair<CView*, CString>> calls;
    CNamedActionStandIn revAction(kCalcRevAccList,
                                  [&](const NamedActionArgs& a)
                                  {
                                      calls.emplace_back(a.pView, a.strCode);
                                      return 1;
                                  });
    EXPECT_TRUE(AfxIsCommandEnabled(v, 4811, TRUE));
    CDLDBGrid& g = *v->GetGrid();
    Select(g, "ABC");
    v->SendMessage(WM_COMMAND, 4811);
    RunUntilIdle();
    EXPECT_TRUE(TakeBoxes().empty());
    // Reading a single code and single sums works because the command leaves one row in the work
    // table, that of the selected customer.
    EXPECT_EQ(Text("SELECT Code FROM RevAccList"), "ABC");
    EXPECT_EQ(Number("SELECT BalBefore FROM RevAccList"), 100);
    EXPECT_EQ(Number("SELECT BalAfter FROM RevAccList"), 125);
    EXPECT_EQ(Number("SELECT InTotal FROM RevAccList"), 40);
    EXPECT_EQ(Number("SELECT OutTotal FROM RevAccList"), 15);
    ASSERT_EQ(calls.size(), 1u);
    // The action must get the statement view itself, and that view must be the active one. Being
    // handed the list would mean that the action ran on the wrong window.
    ASSERT_NE(calls[0].first, nullptr);
    EXPECT_TRUE(calls[0].first->IsKindOf(RUNTIME_CLASS(CRevAccList)));
    EXPECT_EQ(calls[0].first, m_pFrame->GetActiveView());
    EXPECT_EQ(calls[0].second, "ABC");
    EXPECT_GE(m_pFrame->FindView(RUNTIME_CLASS(CRevAccList), nullptr, "ABC"), 0);

    // Without a current row the work table is only emptied.
    m_pFrame->ActiveView(RUNTIME_CLASS(CCustView));
    RunUntilIdle();
    Exec("DELETE FROM Cust");
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 0);
    // Called directly and not through the menu command, with no row in the list. The table must be
    // emptied, so that no earlier statement is left in it, and the action must not run: the number
    // of calls stays at 1.
    v->OnStatement();
    EXPECT_EQ(Count("RevAccList"), 0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_P(PartnerTest, TheCustomerPageIsItsStoredLayoutWithFourTabs)
{
    Build().Cust("C1");
    CPartnerPage* v = OpenCust("C1");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(v->m_strKeyFieldName, "Code");
    EXPECT_EQ(v->m_strTableName, "Cust");
    EXPECT_EQ(v->m_strFormTitle, "Customer");
    EXPECT_EQ(v->m_nRightsByte, 14);
    // The count depends on the stored layout rows, so it changes together with them when a control
    // is added to or taken from the form.
    EXPECT_EQ(v->GetDbObjectCount(), 22);
    ASSERT_EQ(v->GetTabGroupCtrls().size(), 1u);
    EXPECT_EQ(v->GetTabGroupCtrls()[0]->GetItemCount(), 4);
    std::vector<int> tabs;
    // Collects the controls of the first tab group in their stored order. The order matters as
    // much as the ids, because it must put the contacts first and match the four tabs counted
    // above.
    for (CDbObject* p : v->GetTabGroupMembers())
        if (p->nTabGroup == 0) tabs.push_back(p->ID);
    EXPECT_EQ(tabs, (std::vector<int>{201, 202, 266, 203}));
    ASSERT_TRUE(dynamic_cast<CCustContactGrid*>(v->GetDlgItem(201)));
    // The link value ties the grid's rows to the open customer; it is the value that new contacts
    // belong to.
    EXPECT_EQ(Contacts(*v).GetLinkValue(0), "C1");
    // The employee combo without its extra items.
    auto* pEmployee = dynamic_cast<CComboBoxMC*>(v->GetDlgItem(353));
    ASSERT_NE(pEmployee, nullptr);
    EXPECT_EQ(pEmployee->GetExtraItemCount(), 0);
}

TEST_P(PartnerTest, TabRunsDownEachColumnOfTheHeaderBeforeTheNext)
{
    if (IsPostgres()) GTEST_SKIP() << "the keys move the focus alike on either provider";
    Build().Cust("C1").Supp("S1");
    // The control ids the focus visits, from the code on, pressing Tab
    // (Shift+Tab walks the same way back).
    auto walk = [&](CPartnerPage& v, int nSteps, UINT nModifiers)
    {
        std::vector<int> ids;
        // Each walk starts from the code field again, so the result does not depend on where the
        // walk before it ended.
        v.GetDlgItem(248)->SetFocus();
        RunUntilIdle();
        for (int n = 0; n < nSteps; ++n)
        {
            PressKey(VK_TAB, nModifiers);
            PumpWaitingMessages();
            // The focus can sit in a window inside a control, such as the edit field of a combo
            // box. The loop climbs until it reaches a direct child of the page, whose id is the
            // one to compare. If the focus has left the page the climb ends at no window, and 0 is
            // recorded.
            HWND h = ::GetFocus();
            while (h && ::GetParent(h) != v.m_hWnd)
                h = ::GetParent(h);
            ids.push_back(h ? ::GetDlgCtrlID(h) : 0);
        }
        return ids;
    };
    // The left column has 8 stops and the right one 9, and the contact grid follows: 18 steps
    // after the code field. The numbers do not rise steadily, because the order follows the places
    // on the page and not the control ids.
    const std::vector<int> custLeft{251, 354, 252, 253, 254, 249, 350, 268};
    const std::vector<int> custRight{355, 353, 255, 256, 257, 258, 259, 260, 267};
    std::vector<int> cust = custLeft;
    cust.insert(cust.end(), custRight.begin(), custRight.end());
    cust.push_back(201);

    CPartnerPage* v = OpenCust("C1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(walk(*v, static_cast<int>(cust.size()), ModNone), cust);
    // One step back from the code field, the first stop, must land on the last one, the contact
    // grid.
    EXPECT_EQ(walk(*v, 1, ModShift), std::vector<int>{201}) << "wraps to the grid";
    CloseAll();

    // The supplier's page alike.
    const std::vector<int> supp{251, 354, 252, 253, 254, 249, 350, 268,
                                355, 353, 255, 256, 257, 258, 259, 260, 267};
    v = OpenSupp("S1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(walk(*v, static_cast<int>(supp.size()), ModNone), supp);
}

// Both grids are checked by one loop, so a difference between customers and suppliers has to be
// listed as data: the table, the link column and the sort order. The customers' order names its
// table while the suppliers' does not.
TEST_P(PartnerTest, TheContactGridsShareOneColumnSetUp)
{
    Build().Cust("C1").Supp("S1");
    struct
    {
        bool bCust;
        const char* pszCode;
        const char* pszTable;
        const char* pszLink;
        const char* pszOrder;
    } pages[] = {{true, "C1", "CustContact", "CustCode", "CustContact.ID"},
                 {false, "S1", "SuppContact", "SuppCode", "ID"}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.pszTable);
        CPartnerPage* v = p.bCust ? OpenCust(p.pszCode) : OpenSupp(p.pszCode);
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = Contacts(*v);
        EXPECT_EQ(g.SQLText, CString("Select ") + p.pszTable + ".* From " + p.pszTable);
        EXPECT_EQ(g.TableName, p.pszTable);
        EXPECT_EQ(g.OrderBy, p.pszOrder);
        EXPECT_EQ(g.GetParentFieldList(), p.pszLink);
        EXPECT_EQ(g.GetKeyFieldList(), "ContactName");
        ASSERT_EQ(g.GetFieldCount(), 16);
        // The first two columns, the row's ID and the code of the partner, are needed to save a
        // contact but are not shown. Field 2 is thus the first one a user sees, and it must be
        // editable.
        const CDLGridField id = g.GetFieldInfo(0), link = g.GetFieldInfo(1);
        EXPECT_TRUE(id.FieldName == "ID" && id.IsHidden && !id.IsEditable && id.FieldWidth == 30);
        EXPECT_TRUE(link.FieldName == p.pszLink && link.IsHidden && link.FieldWidth == 30);
        const CDLGridField birthday = g.GetFieldInfo(g.GetFieldIndex("Birthday"));
        // The birthday is edited through a date control owned by the grid. It must exist with its
        // fixed id as soon as the page is open, yet stay invisible while no birthday cell is being
        // edited.
        EXPECT_EQ(birthday.EditType, GridEditDate);
        ASSERT_NE(birthday.pEditWnd, nullptr);
        EXPECT_TRUE(birthday.pEditWnd->IsKindOf(RUNTIME_CLASS(CDateTimeMC)));
        EXPECT_EQ(birthday.pEditWnd->GetDlgCtrlID(), 212);
        EXPECT_FALSE(birthday.pEditWnd->IsWindowVisible());
        EXPECT_EQ(g.GetFieldInfo(g.GetFieldIndex("QQICQ")).FieldCaption, TranslateText("QQ/ICQ"));
        EXPECT_EQ(g.GetFieldInfo(15).FieldType, GridFieldNotes);
        EXPECT_TRUE(g.GetFieldInfo(2).IsEditable && g.GetFieldInfo(2).FieldWidth == 75);
    }
}

// Opens the same supplier first with the stored layout and its 21 objects, then after the layout
// rows are deleted. The page must come up without a message, with the 15 objects of its built-in
// header and the supplier's data in them.
TEST_P(PartnerTest, TheSupplierPageWithoutItsLayoutShowsTheDefaultHeader)
{
    Build().Supp("S1");
    CPartnerPage* v = OpenSupp("S1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetDbObjectCount(), 21);
    EXPECT_NE(dynamic_cast<CPurcHistGrid*>(v->GetDlgItem(202)), nullptr)
        << "the purchase history opens with its tab";
    EXPECT_EQ(v->GetTabGroupCtrls().size(), 1u);
    m_pFrame->CloseAllViews();
    RunUntilIdle();

    // The first page is already closed here, so the next one has to read the layout again and
    // finds no rows.
    Exec("DELETE FROM Form_13");
    v = OpenSupp("S1");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
    ASSERT_EQ(v->GetDbObjectCount(), 15);
    // There are 15 different ids and the object count was just checked to be 15, so finding each
    // of them proves that there is no other object.
    const int ids[] = {248, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 353, 266, 249, 201};
    for (int i = 0; i < 15; ++i)
        EXPECT_NE(v->FindDbObjectByID(ids[i]), nullptr) << ids[i];
    EXPECT_EQ(v->FindDbObjectByID(248)->Caption, "编号");
    EXPECT_EQ(v->FindDbObjectByID(353)->ExtWidth, 650);
    EXPECT_FALSE(v->FindDbObjectByID(249)->bStatic || v->FindDbObjectByID(249)->bObjWnd);
    // The default header brings no tab for the purchase history; the contact grid is the only sub
    // page, and it is the same window as control 201.
    ASSERT_EQ(v->GetSubPageCount(), 1);
    EXPECT_EQ(v->GetSubPage(0), v->GetDlgItem(201));
    EXPECT_NE(dynamic_cast<CSuppContactGrid*>(v->GetSubPage(0)), nullptr);
    CString strName;
    v->GetDlgItem(251)->GetWindowText(strName);
    // The name from the supplier's row shows that the default header is bound to the data and not
    // merely drawn.
    EXPECT_EQ(strName, "Supplier S1");
}

// Follows one page through four saves: two new contacts, a duplicate that is refused, the same
// page without the duplicate, and all contacts deleted. Customer C2 has a contact of its own, so
// that a copy reaching other customers' rows would be noticed.
TEST_P(PartnerTest, ContactsAreSavedWithThePageAndTheFirstByNameIsCopied)
{
    Build().Cust("C1").Cust("C2");
    Build().CustContact("C2", "Other", "999", "o@example.com");
    Exec("UPDATE Cust SET ContactName='Other', HandPhone='999', EMail='o@example.com' WHERE "
         "Code='C2'");
    CPartnerPage* v = OpenCust("C1");
    ASSERT_NE(v, nullptr);
    // Zhang is entered before Li O'Hara on purpose. The copy must take the first by name, not the
    // first entered, and the apostrophe in the second name must come through the SQL whole.
    AddContact(*v, "Zhang", "555-1", "z@example.com");
    AddContact(*v, "Li O'Hara", "555-2", "l@example.com");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Column("SELECT ContactName FROM CustContact WHERE CustCode='C1' ORDER BY "
                     "ContactName"),
              (std::vector<std::string>{"Li O'Hara", "Zhang"}));
    EXPECT_EQ(CustContact("C1"), "Li O'Hara/555-2/l@example.com");
    EXPECT_EQ(CustContact("C2"), "Other/999/o@example.com");

    // A second contact of one name is refused by the key: nothing of the
    // save is written and no customer's contact is touched.
    Exec("UPDATE Cust SET ContactName='Manual' WHERE Code='C1'");
    // A change in the header goes into the same save as the duplicate contact. If the header were
    // written on its own, the new name would stay in the table although the save failed.
    Type(*v, 251, "Renamed");
    AddContact(*v, "Zhang", "555-3", "z2@example.com");
    EXPECT_EQ(v->Save(), 0);
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CustContact WHERE CustCode='C1'"), 2);
    EXPECT_EQ(Text("SELECT Name FROM Cust WHERE Code='C1'"), "Customer C1");
    // The value set by hand is still there, so the copy of the first contact did not survive the
    // failed save either.
    EXPECT_EQ(Text("SELECT ContactName FROM Cust WHERE Code='C1'"), "Manual");
    EXPECT_EQ(CustContact("C2"), "Other/999/o@example.com");

    // Without the duplicate the same page saves.
    CDLDBGrid& g = Contacts(*v);
    // A row in the blank state is not saved, which takes the duplicate, the last row added, out of
    // the next save. The new name typed before is still in the page and is written now.
    g.SetRowState(g.GetRowCount() - 1, GridRowBlank);
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(Text("SELECT Name FROM Cust WHERE Code='C1'"), "Renamed");
    // The save that succeeds copies the contact again and so replaces the name Manual.
    EXPECT_EQ(CustContact("C1"), "Li O'Hara/555-2/l@example.com");

    // All contacts deleted: the last copied values stay.
    for (int r = 0; r < g.GetRowCount(); ++r)
        if (g.GetRowState(r) != GridRowBlank) g.SetRowState(r, GridRowDeleted);
    // The row states were set from code, so the grid must be told that it has changes. The rows
    // stay in the grid as deleted ones until the page is saved.
    g.SetModified(TRUE);
    Type(*v, 251, "Customer C1 again");
    RunUntilIdle();
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CustContact WHERE CustCode='C1'"), 0);
    EXPECT_EQ(CustContact("C1"), "Li O'Hara/555-2/l@example.com");
    EXPECT_TRUE(TakeBoxes().empty());
}

// Gives a customer and a supplier the same code P1 and one row in each table that names either.
// Changing one partner's code must move all rows of its own kind and none of the other's, and a
// rename that fails halfway must leave everything as it was.
TEST_P(PartnerTest, RenamesMoveExactlyTheListedColumnsOfTheirOwnKind)
{
    // One customer and one supplier with the same code, each named by
    // every table that refers to its kind.
    Build().Cust("P1").Supp("P1").Mate("M1");
    // These nine tables name the customer in CustCode, and InOut makes ten. The eight supplier
    // tables below have InOut and the material's last supplier besides, ten again. That is why the
    // expected results are vectors of ten numbers.
    static const char* const custTables[] = {"Sale",       "SalePrice", "CustContact",
                                             "CustAction", "Gathering", "RevAccTrans",
                                             "RevInitDtl", "MatePrice", "ReceivableAccount"};
    static const char* const suppTables[] = {"Purc",    "PurcPrice",   "SuppContact", "SuppAction",
                                             "Payment", "PayAccTrans", "PayInitDtl",  "SuppRev"};
    // The tables whose key needs more than the partner's code get a code
    // or a contact name of their own.
    const auto extra = [](const char* t) -> std::pair<CString, CString>
    {
        // Returns the extra column and its value for the INSERT, each with its comma. For Sale the
        // statement becomes INSERT INTO Sale(Code, CustCode) VALUES('Sale1', 'P1'); for a table
        // without such a need both parts are empty.
        const CString s = t;
        if (s == "Sale" || s == "Purc" || s == "Gathering" || s == "Payment")
            return {"Code, ", "'" + s + "1', "};
        if (s == "CustContact" || s == "SuppContact") return {"ContactName, ", "'A', "};
        return {"", ""};
    };
    for (const char* t : custTables)
        Exec(CString("INSERT INTO ") + t + "(" + extra(t).first + "CustCode) VALUES(" +
             extra(t).second + "'P1')");
    for (const char* t : suppTables)
        Exec(CString("INSERT INTO ") + t + "(" + extra(t).first + "SuppCode) VALUES(" +
             extra(t).second + "'P1')");
    // One page names both partners under the same code, so a rename that went by the value and not
    // by the column would show up here.
    Exec("INSERT INTO InOut(Code, CustCode, SuppCode) VALUES('IO1', 'P1', 'P1')");
    Exec("UPDATE Mate SET LastSuppCode='P1'");
    const auto count = [&](const char* t, const char* c, const char* code)
    {
        CString strSql;
        strSql.Format("SELECT COUNT(*) FROM %s WHERE %s=%s", t, c, SqlQuote(code).GetString());
        return Number(strSql);
    };
    // Gives one count for each place, in a fixed order. Comparing the whole vector shows which
    // table was missed, where a sum could hide one row too few behind one too many.
    const auto custRefs = [&](const char* code)
    {
        std::vector<double> n;
        for (const char* t : custTables)
            n.push_back(count(t, "CustCode", code));
        n.push_back(count("InOut", "CustCode", code));
        return n;
    };
    const auto suppRefs = [&](const char* code)
    {
        std::vector<double> n;
        for (const char* t : suppTables)
            n.push_back(count(t, "SuppCode", code));
        n.push_back(count("InOut", "SuppCode", code));
        n.push_back(count("Mate", "LastSuppCode", code));
        return n;
    };
    ASSERT_EQ(custRefs("P1"), std::vector<double>(10, 1));
    ASSERT_EQ(suppRefs("P1"), std::vector<double>(10, 1));

    // A failure in the middle of the renames (the contacts' key refuses
    // the new code: P9 already has a contact A) rolls the whole save back.
    Exec("INSERT INTO CustContact(CustCode, ContactName) VALUES('P9', 'A')");
    CPartnerPage* v = OpenCust("P1");
    ASSERT_NE(v, nullptr);
    // P1 has a contact A as well, so moving it to P9 would make the same key twice, and the
    // database refuses it.
    Type(*v, 248, "P9");
    EXPECT_EQ(v->Save(), 0);
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(custRefs("P1"), std::vector<double>(10, 1));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Cust WHERE Code='P1'"), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Sale WHERE CustCode='P9'"), 0)
        << "the renames before the failing one are undone";
    // The page keeps its changes after the failed save. The next save can therefore use the same
    // page, with P9 still typed in, once the contact in the way is deleted.
    EXPECT_TRUE(v->IsRecordModified());
    Exec("DELETE FROM CustContact WHERE CustCode='P9'");

    ASSERT_EQ(v->Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(custRefs("P9"), std::vector<double>(10, 1));
    EXPECT_EQ(custRefs("P1"), std::vector<double>(10, 0));
    EXPECT_EQ(suppRefs("P1"), std::vector<double>(10, 1)) << "the supplier P1 is untouched";

    CPartnerPage* s = OpenSupp("P1");
    ASSERT_NE(s, nullptr);
    Type(*s, 248, "P8");
    ASSERT_EQ(s->Save(), 1);
    EXPECT_EQ(suppRefs("P8"), std::vector<double>(10, 1));
    EXPECT_EQ(suppRefs("P1"), std::vector<double>(10, 0));
    // The customer renamed before keeps its rows while the supplier's code moves, so the two kinds
    // are apart in both directions.
    EXPECT_EQ(custRefs("P9"), std::vector<double>(10, 1));
}

// An outsourcer's code also stands where it is the processor of an
// outsourcing order and where it stands in for a stock: the pages that
// issue material to it or receive goods from it, its on-hand cells, the
// stock journal, the routing steps and completion rows it does. A rename
// reaches all of them; a stock's own rows and a customer with the same code
// stay. A stock or workroom with the old or the new code refuses the
// rename, as their rows could not be told apart.
TEST_P(PartnerTest, ASupplierRenameReachesEveryPlaceThatNamesItsCode)
{
    // Supplier and customer share the code X, and S1 is a real stock. The rows below mix them, so
    // that each place shows whether the rename picks by the meaning of the column.
    Build().Supp("X").Cust("X").Stock("S1").Mate("M");
    struct Place
    {
        const char* pszTable;
        const char* pszColumn;
        const char* pszRow;
    };
    // Each entry is a column to check and the statement that fills it. The entry without a
    // statement checks a second column of the journal row inserted just before it; inserting again
    // would make its count 2. Each column thus holds X exactly once, and the nine counts are all
    // 1.
    const Place places[] = {
        {"ProduceOrder", "WorkRoomCode",
         "INSERT INTO ProduceOrder(Code, TypeCode, WorkRoomCode) VALUES('E1', '1', 'X')"},
        {"InOut", "InStock",
         "INSERT INTO InOut(Code, TypeCode, OutStock, InStock) VALUES('I1', '32768', 'S1', 'X')"},
        {"InOut", "OutStock",
         "INSERT INTO InOut(Code, TypeCode, OutStock, InStock, SuppCode) VALUES('G1', '65536', "
         "'X', 'S1', 'X')"},
        {"OnHand", "StockCode",
         "INSERT INTO OnHand(StockCode, MateCode, Lot, Qty) VALUES('X', 'M', 'L', 20)"},
        {"StockInOutTrans", "StockCode",
         "INSERT INTO StockInOutTrans(MateCode, StockCode, InOutCode, InStockCode) VALUES('M', "
         "'X', 'I1', 'X')"},
        {"StockInOutTrans", "InStockCode", nullptr},
        {"WPListDtl", "ExtSupp", "INSERT INTO WPListDtl(MateCode, WP, ExtSupp) VALUES('M', 'W1', 'X')"},
        {"ProduceFinishDtl", "ExtSupp",
         "INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP, ExtSupp) VALUES('O1', 'M', "
         "'W1', 'X')"},
        {"Mate", "ExtSupp", "UPDATE Mate SET ExtSupp='X'"},
    };
    for (const Place& p : places)
        if (p.pszRow) Exec(p.pszRow);
    // The stock's own rows and the customer's.
    Exec("INSERT INTO OnHand(StockCode, MateCode, Lot, Qty) VALUES('S1', 'M', 'L', 5)");
    Exec("INSERT INTO Sale(Code, CustCode) VALUES('SO1', 'X')");
    const auto named = [&](const char* pszCode)
    {
        std::vector<double> n;
        for (const Place& p : places)
        {
            CString strSql;
            strSql.Format("SELECT COUNT(*) FROM %s WHERE %s=%s", p.pszTable, p.pszColumn,
                          SqlQuote(pszCode).GetString());
            n.push_back(Number(strSql));
        }
        return n;
    };
    const std::vector<double> once(std::size(places), 1);
    ASSERT_EQ(named("X"), once);

    CPartnerPage* v = OpenSupp("X");
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "X9");
    // The text behind the assertion is evaluated only if it fails. The boxes are therefore still
    // there for the next check when the save succeeds, and in the failure message when it does
    // not.
    ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(named("X9"), once);
    EXPECT_EQ(named("X"), std::vector<double>(std::size(places), 0));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM OnHand WHERE StockCode='S1'"), 1);
    // Both pages name the stock S1, I1 as the one that issues and G1 as the one that receives, so
    // 2 rows must remain.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut WHERE OutStock='S1' OR InStock='S1'"), 2);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Sale WHERE CustCode='X'"), 1);

    // A code a stock has, old or new, is refused and nothing moves.
    for (const char* pszStock : {"X9", "S2"})
    {
        SCOPED_TRACE(pszStock);
        // In the first pass the stock X9 has the supplier's present code. It is removed before the
        // second pass, in which the stock S2 has the wanted code. Only one of the two reasons is
        // present each time, and the message must name that stock.
        Exec(CString("DELETE FROM StockWorkroom WHERE Code='X9'"));
        Build().Stock(pszStock);
        CPartnerPage* s = OpenSupp("X9");
        ASSERT_NE(s, nullptr);
        // The same new code is typed in both passes. In the first no stock S2 exists yet, so the
        // refusal can only come from the old code X9.
        Type(*s, 248, "S2");
        EXPECT_EQ(s->Save(), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                                   std::string("A stock or workroom has the code ") + pszStock +
                                   ": its stock cells could not be told from the supplier's, so "
                                   "the code can't be changed!"});
        EXPECT_EQ(named("X9"), once);
        EXPECT_EQ(Number("SELECT COUNT(*) FROM Supp WHERE Code='X9'"), 1);
        // The refused code is still typed in the page as an unsaved change. The flag is cleared
        // before the views are closed, so that nothing of it is carried into the next pass.
        s->SetRecordModified(FALSE);
        CloseAll();
    }
}

// The supplier list keeps an outsourcer while its outsourcing orders, the
// pages that move material to or from it, or its stock cells name it.
TEST_P(PartnerTest, DeleteRefusesAnOutsourcerWithOpenWork)
{
    Build().Supp("X").Mate("M");
    // In these rows the supplier's code stands only where a workroom or a stock would: SuppCode is
    // left out of the InOut pages on purpose, so the refusal must come from the stock columns. For
    // a cell on hand the message names the material, since there is no page to name.
    const std::pair<const char*, const char*> cases[] = {
        {"INSERT INTO ProduceOrder(Code, TypeCode, WorkRoomCode) VALUES('E1', '1', 'X')",
         "Supplier X is on page E1, can't delete it!"},
        {"INSERT INTO InOut(Code, TypeCode, InStock) VALUES('I1', '32768', 'X')",
         "Supplier X is on page I1, can't delete it!"},
        {"INSERT INTO InOut(Code, TypeCode, OutStock) VALUES('G1', '65536', 'X')",
         "Supplier X is on page G1, can't delete it!"},
        {"INSERT INTO OnHand(StockCode, MateCode, Lot, Qty) VALUES('X', 'M', 'L', 20)",
         "Supplier X still holds M, can't delete it!"},
    };
    for (const auto& [pszRow, pszRefusal] : cases)
    {
        SCOPED_TRACE(pszRefusal);
        Exec(pszRow);
        CPartnerView* v = OpenList(RUNTIME_CLASS(CSuppView));
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        g.Requery();
        Select(g, "X");
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, ID_LIST_DELETE);
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Delete all selected items?", pszRefusal}));
        EXPECT_EQ(Count("Supp"), 1);
        // Empties the three tables the cases write to, so that the next case has only its own
        // obstacle.
        for (const char* pszTable : {"ProduceOrder", "InOut", "OnHand"})
            Exec(CString("DELETE FROM ") + pszTable);
    }
    // A produce order whose workroom has the code, and an empty cell, keep
    // nothing.
    Exec("INSERT INTO ProduceOrder(Code, TypeCode, WorkRoomCode) VALUES('O1', '0', 'X')");
    // Each of the two rows differs from a refused case in one value: TypeCode '0' where the order
    // above had '1', and a quantity of 0 where the cell had 20. The delete must now go through
    // with the question alone.
    Exec("INSERT INTO OnHand(StockCode, MateCode, Lot, Qty) VALUES('X', 'M', 'L', 0)");
    CPartnerView* v = OpenList(RUNTIME_CLASS(CSuppView));
    ASSERT_NE(v, nullptr);
    v->GetGrid()->Requery();
    Select(*v->GetGrid(), "X");
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, ID_LIST_DELETE);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Delete all selected items?"});
    EXPECT_EQ(Count("Supp"), 0);
}

} // namespace

// Tests written with TEST_P run only once their suite is given its parameters, here the database
// providers. The fixture's name in this line must be the one used in the tests.
FAB_BUSINESS_PROVIDERS(PartnerTest);

namespace
{

// A fixture of its own gives the pictures a separate suite name, so they can be run or left out
// apart from the other tests. It takes over the account and the helpers, but the tests written for
// the base fixture are not repeated under it.
class PartnerPictureTest : public PartnerTest
{
};

// The customer list with its tree and balances, and the customer page on
// its contact tab, in Chinese and in English.
TEST_P(PartnerPictureTest, TheCustomerListAndPage)
{
    Build()
        .Row("INSERT INTO CustType(Code, ParentCode, Name) VALUES('W9', '', '批发客户')")
        .Row("INSERT INTO Region(Code, ParentCode, Name) VALUES('R9', '', '华东')")
        .Row("INSERT INTO Empl(Code, Name) VALUES('E1', '王伟')")
        .Cust("C001", 12500.5)
        .Cust("C002", 800)
        .CustContact("C001", "李明", "13800000001", "li@example.com")
        .CustContact("C001", "Zhang Wei", "13900000002", "zhang@example.com");
    // Fills the columns the picture should show. With the balance of 12500.5 and this advance of
    // 500, the list's InFactBalance for C001 comes to 12000.5.
    Exec("UPDATE Cust SET Name='上海精密机械有限公司', TypeCode='W9', RegionCode='R9', "
         "EmplCode='E1', Tel1='021-5550100', PreBalance=500, ContactName='李明', "
         "HandPhone='13800000001' WHERE Code='C001'");
    Exec("UPDATE Cust SET Name='Northwind Traders', EmplCode='E1' WHERE Code='C002'");
    // The return comes after the rows are written, so the statements above still run on
    // PostgreSQL.
    if (IsPostgres()) return; // the pictures are taken once, on SQLite
    for (const int nLang : {936, 437})
    {
        // The language is set before the views open, as both the list and the page build their
        // texts on opening. The views are closed at the end of each pass for the same reason.
        GetLangTable().SetLanguage(nLang, FALSE);
        const std::string suffix = nLang == 936 ? "-chs.png" : "-eng.png";
        // Wide enough for every column up to the balances.
        m_pFrame->MoveWindow(0, 0, 1560, 640);
        CPartnerView* v = OpenList(RUNTIME_CLASS(CCustView));
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->GetTree(), nullptr);
        v->GetTree()->Expand(v->GetTree()->GetRootItem(), TVE_EXPAND);
        Picture("customer-list" + suffix);
        m_pFrame->MoveWindow(0, 0, 1100, 640);
        CPartnerPage* p = OpenCust("C001");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Contacts(*p).GetRowCount(), 2);
        Picture("customer-page" + suffix);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
    // The last pass already ends with 437; setting it once more makes the final language
    // independent of the order in the loop.
    GetLangTable().SetLanguage(437, FALSE);
}

} // namespace

FAB_BUSINESS_PROVIDERS(PartnerPictureTest);
