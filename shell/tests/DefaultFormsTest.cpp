// The default layouts of a new account in the views, with the classes of
// every module registered as the program registers them: every form loads
// from its rows, each field's control of the class its row names; pictures
// of a sale page, a stock page and master records; and a new record of
// every layout starting from its table's defaults.
#include "forms/tests/LayoutViewTest.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "grid/GridClasses.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "shell/MainActions.h"
#include "shell/ShellClasses.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/PrintButton.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLLookupCombo.h"
#include "forms/DbObject.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// Builds the views of the stored form layouts in a host window and compares them with the rows and
// tables they come from. SetUp registers the classes and actions, then writes every default layout
// row into the test account, so the tests need nothing but a form's title to make its view. Each
// test puts its newest view in m_pView and walks its objects with GetDbObjectCount and
// GetDbObject. Titles ties a form's title to the Form_ name under which its layout rows and its
// bound table are looked up. Most tests end by demanding that no message box was opened.
class DefaultFormsTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellClasses();
        RegisterMainActions();
        BusinessTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it must be asked about here
        // before the account is used.
        if (IsSkipped()) return;
        if (IsPostgres()) GTEST_SKIP() << "the layouts read the same on either provider";
        // The rows must be in the account before a test calls MakeLayoutView, which is given only
        // a title.
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            Build().Row(row.strInsert);
    }
    void TearDown() override
    {
        // A test that was skipped or stopped early may never have created the host window, hence
        // the check of its handle. The window goes before the base fixture is torn down.
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }

    // FormList titles by code, and each form's classes.
    std::map<std::string, std::string> Titles()
    {
        // The key is built to equal strTable of the layout rows: code 11 becomes "Form_11". Being
        // strings, the keys sort as text, so Form_10 comes before Form_2.
        std::map<std::string, std::string> titles;
        Recordset rs;
        rs.Open("SELECT Code, Title FROM FormList", Conn());
        for (; !rs.IsEOF(); rs.MoveNext())
            titles["Form_" + CString(rs.GetCollect("Code")).str()] =
                CString(rs.GetCollect("Title")).str();
        return titles;
    }

    void Picture(const std::string& name)
    {
        SaveLayoutPicture(m_host, *m_pView, "default form", name);
    }

    CEditorHostWnd m_host;
    CLayoutTestView* m_pView = nullptr;
};

TEST_P(DefaultFormsTest, EveryFormLoadsWithTheClassesItsRowsName)
{
    // One entry is kept per layout row, duplicates included, so the length of a form's list is
    // also the number of objects its view must hold.
    std::map<std::string, std::vector<std::string>> classes;
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        classes[row.strTable.str()].push_back(row.strRuntimeClass.str());
    const std::map<std::string, std::string> titles = Titles();
    // A form added to or taken from the default account changes this number, the one after the
    // loop and kLayoutTables together.
    ASSERT_EQ(titles.size(), 46u);
    int nLoaded = 0;
    for (const auto& [table, title] : titles)
    {
        SCOPED_TRACE(table + " \"" + title + "\"");
        for (const std::string& name : classes[table])
            EXPECT_NE(GetRuntimeClassByName(name.c_str()), nullptr) << name << " is not registered";
        m_pView = MakeLayoutView(m_host, title.c_str(), 800, 560);
        ASSERT_NE(m_pView, nullptr);
        EXPECT_EQ(m_pView->m_nHeadCalls, 0);
        // Exactly one object per row is demanded. The name check further down only asks that a
        // class occurs at least once, so this count is what catches a dropped row whose class
        // other rows share.
        ASSERT_EQ(m_pView->GetDbObjectCount(), static_cast<int>(classes[table].size()));
        std::multiset<std::string> made;
        for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
        {
            // An object may have no control, or a control without a window; neither counts as
            // made.
            CWnd* pCtrl = m_pView->GetDbObject(i)->GetCtrlWnd();
            if (pCtrl && pCtrl->m_hWnd) made.insert(pCtrl->GetRuntimeClass()->m_lpszClassName);
        }
        for (const std::string& name : classes[table])
            EXPECT_TRUE(made.contains(name)) << name << " was not made";
        // A form that loads but reports a problem in a message box fails here, under its own
        // trace.
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        ++nLoaded;
    }
    EXPECT_EQ(nLoaded, 46);
}

TEST_P(DefaultFormsTest, PicturesOfASalePageAStockPageAndAMasterRecord)
{
    // Each pair is a form's title in FormList and the stem of its picture's file name. Eleven
    // forms in two languages give 22 pictures.
    const std::vector<std::pair<const char*, const char*>> forms = {
        {"Sale Quote", "default-sale-quote"},
        {"Exchange", "default-exchange"},
        {"Employee Allowment", "default-employee"},
        {"Cust Rev Trans", "default-cust-rev-trans"},
        {"Sale Order", "default-sale-order"},
        {"Material", "default-material"},
        {"Purchase Enquire", "default-purchase-enquire"},
        {"Purchase In", "default-purchase-in"},
        {"Gathering", "default-gathering"},
        {"Purchase Return", "default-purchase-return"},
        {"Supplier", "default-supplier"}};
    for (const int nCodePage : {437, 936})
    {
        // The language is set before the views are made, so each pass builds its forms anew under
        // its own code page.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        for (const auto& [title, file] : forms)
        {
            SCOPED_TRACE(title);
            m_pView = MakeLayoutView(m_host, title, 1024, 700);
            ASSERT_NE(m_pView, nullptr);
            EXPECT_EQ(m_pView->m_nHeadCalls, 0);
            // The suffix keeps the two passes apart: "Sale Quote" gives default-sale-quote-eng.png
            // under 437 and default-sale-quote-chs.png under 936.
            Picture(std::string(file) + (nCodePage == 936 ? "-chs.png" : "-eng.png"));
        }
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

// The table each stored layout's editor binds.
const std::map<std::string, std::string> kLayoutTables = {
    {"Form_1", "Sale"},        {"Form_2", "Sale"},          {"Form_3", "Purc"},
    {"Form_4", "Purc"},        {"Form_5", "InOut"},         {"Form_6", "InOut"},
    {"Form_7", "InOut"},       {"Form_8", "InOut"},         {"Form_9", "PO"},
    {"Form_10", "ProduceOrder"}, {"Form_11", "Cust"},       {"Form_13", "Supp"},
    {"Form_16", "Mate"},       {"Form_19", "Empl"},         {"Form_20", "Sale"},
    {"Form_21", "InOut"},      {"Form_22", "Purc"},         {"Form_23", "InOut"},
    {"Form_24", "InOut"},      {"Form_25", "InOut"},        {"Form_26", "InOut"},
    {"Form_27", "InOut"},      {"Form_28", "UserInfo"},     {"Form_29", "StockWorkroom"},
    {"Form_30", "Department"}, {"Form_31", "InOut"},        {"Form_32", "StkAccList"},
    {"Form_33", "RevInit"},    {"Form_34", "RevAccList"},   {"Form_35", "PayInit"},
    {"Form_36", "PayAccList"}, {"Form_37", "Gathering"},    {"Form_38", "Payment"},
    {"Form_40", "ProduceFinish"}, {"Form_41", "WorkProcedure"}, {"Form_42", "WPList"},
    {"Form_43", "InOut"},      {"Form_44", "Sale"},         {"Form_45", "Purc"},
    {"Form_46", "InOut"},      {"Form_48", "ProduceOrder"}, {"Form_49", "InOut"},
    {"Form_50", "InOut"},      {"Form_51", "InOut"},        {"Form_52", "InOut"},
    {"Form_53", "Sale"},
};

// Compares as numbers when strtod reads both texts to their end, otherwise as text. So "0" equals
// "0.00", while "12a" stops at the "a" and has to match letter for letter. An empty text must be
// kept out of the number branch: strtod would leave its end pointer on the terminator and return
// 0, making "" equal to "0".
bool SameValue(const CString& a, const CString& b)
{
    char* pEndA = nullptr;
    char* pEndB = nullptr;
    const double x = std::strtod(a.GetString(), &pEndA);
    const double y = std::strtod(b.GetString(), &pEndB);
    if (!a.IsEmpty() && !b.IsEmpty() && !*pEndA && !*pEndB) return x == y;
    return a == b;
}

// A new record starts from its table's column defaults wherever its layout
// gives none, so the insert, which writes every field, keeps them. The
// defaults expected are the ones the database itself gives a row that
// names only its code.
TEST_P(DefaultFormsTest, ANewRecordOfEveryLayoutStartsFromItsTablesDefaults)
{
    const std::map<std::string, std::string> titles = Titles();
    // Equal sizes together with the contains check in the loop prove that forms and map entries
    // match one to one.
    ASSERT_EQ(titles.size(), kLayoutTables.size());
    std::set<std::string> compared;
    for (const auto& [form, title] : titles)
    {
        SCOPED_TRACE(form + " \"" + title + "\"");
        ASSERT_TRUE(kLayoutTables.contains(form));
        const CString strTable = kLayoutTables.at(form).c_str();
        // Several forms bind the same table, InOut above all, so the row is removed before it is
        // inserted as well as after the form is done. The insert then always starts without a
        // zz-new row.
        Conn()->Execute("DELETE FROM " + strTable + " WHERE Code='zz-new'");
        Conn()->Execute("INSERT INTO " + strTable + " (Code) VALUES ('zz-new')");
        Recordset rs;
        rs.Open("SELECT * FROM " + strTable + " WHERE Code='zz-new'", Conn());
        ASSERT_FALSE(rs.IsEOF());

        m_pView = MakeLayoutView(m_host, title.c_str(), 800, 560);
        ASSERT_NE(m_pView, nullptr);
        // The view gets the table and key of the row just inserted, before PrepareNewRecord fills
        // the fields, so both sides of the comparison speak of the same table.
        m_pView->m_strTableName = strTable;
        m_pView->SetKeyFieldName("Code");
        m_pView->PrepareNewRecord();
        for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
        {
            CDbObject* pObj = m_pView->GetDbObject(i);
            // Objects bound to no field have nothing to compare, Code was given by the insert, and
            // a default in the layout takes precedence over the table's.
            if (pObj->FieldName.IsEmpty() || pObj->FieldName.CompareNoCase("Code") == 0 ||
                !pObj->DefFieldValue.IsEmpty())
                continue;
            if (dynamic_cast<CDateTimeMC*>(pObj->GetCtrlWnd())) continue;
            const long nIndex = rs.GetFields().Find(pObj->FieldName);
            // Find gives a negative index for a field the table does not have.
            if (nIndex < 0) continue;
            const _variant_t value = rs.GetFields().GetItem(nIndex).GetValue();
            // A column without a default comes back as NULL and says nothing about what the field
            // should show.
            if (value.vt == VT_NULL || value.vt == VT_EMPTY) continue;
            const CString strExpected = CString(value);
            EXPECT_TRUE(SameValue(pObj->GetFieldValueStr(), strExpected))
                << pObj->FieldName.str() << ": shown \"" << pObj->GetFieldValueStr().str()
                << "\", the table's default \"" << strExpected.str() << "\"";
            // The name is kept as table and field, such as "Mate.Price", and the set folds repeats
            // from forms that share a table.
            compared.insert(strTable.str() + "." + pObj->FieldName.str());
        }
        Conn()->Execute("DELETE FROM " + strTable + " WHERE Code='zz-new'");
    }
    // Every skip in the loop could hide a field, and a loop that compares nothing would pass.
    // These five must therefore have reached the comparison.
    for (const char* pszField :
         {"Mate.QtyDot", "Mate.PriceDot", "Mate.Price", "Mate.PurcAheadDay", "Mate.PurcMinBatch"})
        EXPECT_TRUE(compared.contains(pszField)) << pszField;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

// The one-line fields of a new account's forms: one height for edits, date
// pickers, combo boxes and lookups; each caption centred on its field's row
// and short of it by a gap; and on the forms laid out in two columns the
// fields of both columns on one row grid.
TEST_P(DefaultFormsTest, OneLineFieldsShareOneHeightTheirCaptionsCentredOnThem)
{
    struct Form
    {
        const char* pszTitle;
        bool bTwoColumnGrid;
    };
    // The flag turns on the row grid comparison at the end of each pass; the other forms are
    // checked only for heights and captions.
    const Form forms[] = {{"Sale Quote", true},      {"Sale Order", true}, {"Purchase In", false},
                          {"Gathering", true},       {"Stock Check", true}, {"Material", false},
                          {"Customer", true},        {"Supplier", true},
                          {"Purchase Return", true}};
    for (const int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        for (const Form& form : forms)
        {
            SCOPED_TRACE(std::string(form.pszTitle) + (nCodePage == 936 ? " chs" : " eng"));
            m_pView = MakeLayoutView(m_host, form.pszTitle, 1024, 700);
            ASSERT_NE(m_pView, nullptr);
            std::set<std::string> kinds;
            // Distinct top edges of the fields in each half of the view. The halves meet at x =
            // 512 (1024 / 2), and the one-line fields count only while their top is above y = 385
            // (700 * 55 / 100).
            std::set<int> leftTops, rightTops;
            for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
            {
                CDbObject* pObj = m_pView->GetDbObject(i);
                CWnd* pCtrl = pObj->GetCtrlWnd();
                // Hidden fields and those placed in a tab group are not part of the rows being
                // measured.
                if (!pCtrl || !pCtrl->IsWindowVisible() || pObj->nTabGroup >= 0) continue;
                const char* pszKind = nullptr;
                if (dynamic_cast<CComboBoxMC*>(pCtrl))
                    pszKind = "combo";
                else if (dynamic_cast<CDLLookupCombo*>(pCtrl))
                    pszKind = "lookup";
                else if (dynamic_cast<CDateTimeMC*>(pCtrl))
                    pszKind = "date";
                else if (dynamic_cast<CPrintEdit*>(pCtrl) && !(pCtrl->GetStyle() & ES_MULTILINE))
                    pszKind = "edit";
                // Check boxes stand on the rows too, at their own height.
                if (!pszKind && dynamic_cast<CPrintCheck*>(pCtrl) && form.bTwoColumnGrid)
                {
                    // A check box adds its top to the grid but gets no kind, so it leaves the loop
                    // before the height and caption checks.
                    const CRect rcCheck = ChildRectOf(pCtrl);
                    (rcCheck.left < 1024 / 2 ? leftTops : rightTops).insert(rcCheck.top);
                }
                if (!pszKind) continue;
                kinds.insert(pszKind);
                const CRect rcCtrl = ChildRectOf(pCtrl);
                EXPECT_EQ(rcCtrl.Height(), kFormFieldHeight) << pObj->Caption.str() << " " << pszKind;
                if (pObj->GetCaptionWnd() && pObj->GetCaptionWnd()->IsWindowVisible())
                {
                    const CRect rcCaption = ChildRectOf(pObj->GetCaptionWnd());
                    // Centres are whole pixels, so one pixel of difference is allowed: a field
                    // from 10 to 31 centres at 20, a caption from 13 to 29 at 21.
                    EXPECT_NEAR(rcCaption.CenterPoint().y, rcCtrl.CenterPoint().y, 1)
                        << pObj->Caption.str();
                    EXPECT_LE(rcCaption.right + kFormCaptionGap, rcCtrl.left) << pObj->Caption.str();
                }
                // The footer's fields stand below the grid, off the header's
                // grid of rows.
                if (rcCtrl.top < 700 * 55 / 100)
                    (rcCtrl.left < 1024 / 2 ? leftTops : rightTops).insert(rcCtrl.top);
            }
            // Without at least one edit found, the checks in the loop might have run on nothing.
            EXPECT_TRUE(kinds.contains("edit"));
            if (form.bTwoColumnGrid)
            {
                // The longer column may run on by one row.
                std::set<int>& shorter = leftTops.size() <= rightTops.size() ? leftTops : rightTops;
                // On equal sizes the left column counts as the shorter and the right as the
                // longer, so the two references never name the same set.
                std::set<int>& longer = leftTops.size() <= rightTops.size() ? rightTops : leftTops;
                // Five rows beside six pass, five beside seven do not. Every top of the shorter
                // column must then occur exactly in the longer one, so columns of equal size need
                // identical tops.
                EXPECT_LE(longer.size(), shorter.size() + 1);
                for (int nTop : shorter)
                    EXPECT_TRUE(longer.contains(nTop)) << "no field of the other column at " << nTop;
            }
        }
    }
    // A form with all four kinds of field.
    m_pView = MakeLayoutView(m_host, "Sale Quote", 1024, 700);
    ASSERT_NE(m_pView, nullptr);
    // The loop above demands only edits on each form. Counting combo boxes and lookups here proves
    // that those kinds do occur and were measured. A null control casts to null and adds nothing.
    int nCombos = 0, nLookups = 0;
    for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
    {
        CWnd* pCtrl = m_pView->GetDbObject(i)->GetCtrlWnd();
        nCombos += dynamic_cast<CComboBoxMC*>(pCtrl) != nullptr;
        nLookups += dynamic_cast<CDLLookupCombo*>(pCtrl) != nullptr;
    }
    EXPECT_GT(nCombos, 0);
    EXPECT_GT(nLookups, 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

// TEST_P bodies run only for the parameters their suite is instantiated with. The PostgreSQL runs
// end as skipped in SetUp.
FAB_BUSINESS_PROVIDERS(DefaultFormsTest);
