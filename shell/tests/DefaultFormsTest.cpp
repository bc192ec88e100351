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

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

class DefaultFormsTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellClasses();
        RegisterMainActions();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        if (IsPostgres()) GTEST_SKIP() << "the layouts read the same on either provider";
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            Build().Row(row.strInsert);
    }
    void TearDown() override
    {
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }

    // FormList titles by code, and each form's classes.
    std::map<std::string, std::string> Titles()
    {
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
    std::map<std::string, std::vector<std::string>> classes;
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        classes[row.strTable.str()].push_back(row.strRuntimeClass.str());
    const std::map<std::string, std::string> titles = Titles();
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
        ASSERT_EQ(m_pView->GetDbObjectCount(), static_cast<int>(classes[table].size()));
        std::multiset<std::string> made;
        for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
        {
            CWnd* pCtrl = m_pView->GetDbObject(i)->GetCtrlWnd();
            if (pCtrl && pCtrl->m_hWnd) made.insert(pCtrl->GetRuntimeClass()->m_lpszClassName);
        }
        for (const std::string& name : classes[table])
            EXPECT_TRUE(made.contains(name)) << name << " was not made";
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        ++nLoaded;
    }
    EXPECT_EQ(nLoaded, 46);
}

TEST_P(DefaultFormsTest, PicturesOfASalePageAStockPageAndAMasterRecord)
{
    const std::vector<std::pair<const char*, const char*>> forms = {
        {"Sale Quote", "default-sale-quote"},
        {"Exchange", "default-exchange"},
        {"Employee Allowment", "default-employee"},
        {"Cust Rev Trans", "default-cust-rev-trans"}};
    for (const int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        for (const auto& [title, file] : forms)
        {
            SCOPED_TRACE(title);
            m_pView = MakeLayoutView(m_host, title, 1024, 700);
            ASSERT_NE(m_pView, nullptr);
            EXPECT_EQ(m_pView->m_nHeadCalls, 0);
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
    ASSERT_EQ(titles.size(), kLayoutTables.size());
    std::set<std::string> compared;
    for (const auto& [form, title] : titles)
    {
        SCOPED_TRACE(form + " \"" + title + "\"");
        ASSERT_TRUE(kLayoutTables.contains(form));
        const CString strTable = kLayoutTables.at(form).c_str();
        Conn()->Execute("DELETE FROM " + strTable + " WHERE Code='zz-new'");
        Conn()->Execute("INSERT INTO " + strTable + " (Code) VALUES ('zz-new')");
        Recordset rs;
        rs.Open("SELECT * FROM " + strTable + " WHERE Code='zz-new'", Conn());
        ASSERT_FALSE(rs.IsEOF());

        m_pView = MakeLayoutView(m_host, title.c_str(), 800, 560);
        ASSERT_NE(m_pView, nullptr);
        m_pView->m_strTableName = strTable;
        m_pView->SetKeyFieldName("Code");
        m_pView->PrepareNewRecord();
        for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
        {
            CDbObject* pObj = m_pView->GetDbObject(i);
            if (pObj->FieldName.IsEmpty() || pObj->FieldName.CompareNoCase("Code") == 0 ||
                !pObj->DefFieldValue.IsEmpty())
                continue;
            if (dynamic_cast<CDateTimeMC*>(pObj->GetCtrlWnd())) continue;
            const long nIndex = rs.GetFields().Find(pObj->FieldName);
            if (nIndex < 0) continue;
            const _variant_t value = rs.GetFields().GetItem(nIndex).GetValue();
            if (value.vt == VT_NULL || value.vt == VT_EMPTY) continue;
            const CString strExpected = CString(value);
            EXPECT_TRUE(SameValue(pObj->GetFieldValueStr(), strExpected))
                << pObj->FieldName.str() << ": shown \"" << pObj->GetFieldValueStr().str()
                << "\", the table's default \"" << strExpected.str() << "\"";
            compared.insert(strTable.str() + "." + pObj->FieldName.str());
        }
        Conn()->Execute("DELETE FROM " + strTable + " WHERE Code='zz-new'");
    }
    for (const char* pszField :
         {"Mate.QtyDot", "Mate.PriceDot", "Mate.Price", "Mate.PurcAheadDay", "Mate.PurcMinBatch"})
        EXPECT_TRUE(compared.contains(pszField)) << pszField;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(DefaultFormsTest);
