// Page editors on a fresh account of each provider: the page kind read
// from _vqys_FormTemplateList, and Check, Uncheck, Finish and Unfinish run
// from the editor through the open list or the page kind's routine, each
// in one transaction.
#include "FormTest.h"

#include "common/db/SqlExec.h"
#include "forms/LayoutTable.h"
#include "forms/PageDataInputView.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "common/app/DBWinApp.h"
#include "lists/DLTreeListView.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/controls/PrintEdit.h"

#include <functional>

namespace
{

// The fields of a sale page: its code and its address.
template <class Base> class CSalePageEditor : public Base
{
public:
    CSalePageEditor()
    {
        this->m_strTableName = "Sale";
        this->m_strKeyFieldName = "Code";
    }
    void CreateHeadCtrls() override
    {
        Base::CreateHeadCtrls();
        this->AddDbObject(RUNTIME_CLASS(CPrintEdit), 248, "Code", "Code", kFieldString, 1, "10",
                          "10", "60", "16", "80", "10", "120", "18", 1, 1, "");
        this->AddDbObject(RUNTIME_CLASS(CPrintEdit), 101, "Address", "Address", kFieldString, 1,
                          "10", "40", "60", "16", "80", "40", "200", "18", 1, 1, "");
    }
};

// A built-in editor carries its module id in code.
class CBaseEditor : public CSalePageEditor<CPageDataInputView>
{
public:
    CBaseEditor() { m_nRightsByte = 22; }
};
class CKindEditor : public CSalePageEditor<CPageDataInputViewEx>
{
};

// The list the editor was opened from: sale pages by code with their
// state; its routine is the test's.
class CStandInSaleList : public CDLTreeListView
{
public:
    std::function<int(const CString&, int)> m_routine;
    std::vector<std::string> m_calls; // "check|table|code|flag", with the transaction level
    void SetupList() override
    {
        CDLDBGrid& g = *m_pGrid;
        g.SQLText = "SELECT * FROM Sale";
        g.TableName = "Sale";
        g.OrderBy = "Code";
        g.AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "Sale");
        g.AddField("Checked", "State", GridFieldNumber, 80, 0, "", 0, 0, 0, nullptr, "Sale");
        g.AddKeyField(0);
        g.SetReadOnly(TRUE);
    }
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override
    {
        return Record("check", lpszTable, strCode, nFlag);
    }
    int FinishPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override
    {
        return Record("finish", lpszTable, strCode, nFlag);
    }
    void OnDraw(CDC*) override {}

private:
    int Record(const char* pszWhat, LPCTSTR lpszTable, const CString& strCode, int nFlag)
    {
        CString str;
        str.Format("%s|%s|%s|%d|level %d", pszWhat, lpszTable, strCode.GetString(), nFlag,
                   static_cast<int>(GetAppConnection()->GetTransactionLevel()));
        m_calls.push_back(str.str());
        return m_routine ? m_routine(strCode, nFlag) : 1;
    }
    static ConnectionPtr GetAppConnection()
    {
        return dynamic_cast<CDBWinApp*>(AfxGetApp())->GetConnection();
    }
};

class PageEditorTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        App().GetAllowment()[22] = 0xFF;
        App().GetAllowment()[38] = 0xFF;
        Build().Cust("C1").SaleOrder("Q1", {.custCode = "C1"});
        Kind("Quote", "Sale", 22, "Code;TypeCode", "");
        Kind("2007Sale", "Sale", 38, "", "");
        Kind("Custom", "Sale", 22, "Code", "07Quote");
        // Their forms have no stored layout: the built-in fields.
        for (const char* pszTable : {"Layout_Quote", "Layout_2007Sale"})
            ASSERT_EQ(CreateLayoutTable(pszTable), 1);
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }
    void Kind(const char* pszTitle, const char* pszTable, int nModule, const char* pszKeys,
              const char* pszReport)
    {
        Build().Row("INSERT INTO _vqys_FormTemplateList(Title, Caption, TableName, ModuleID, "
                    "KeyFieldList, ReportList) VALUES(?, ?, ?, ?, ?, ?)",
                    {_variant_t(CString(pszTitle)), _variant_t(CString("Caption of ") + pszTitle),
                     _variant_t(CString(pszTable)), _variant_t(nModule),
                     _variant_t(CString(pszKeys)), _variant_t(CString(pszReport))});
    }
    template <class Editor> Editor& Make(const char* pszTitle, const char* pszCode)
    {
        m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 760, 460,
                        nullptr, nullptr);
        auto* pView = new Editor; // owned by its window
        pView->OnOpenTitle(pszTitle);
        EXPECT_TRUE(pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 460),
                                  &m_host, 1));
        pView->OnInitialUpdate();
        pView->SetAddNewMode(FALSE);
        pView->SetCode(pszCode, FALSE);
        pView->ShowRecord();
        RunUntilIdle();
        m_pView = pView;
        return *pView;
    }
    void OpenList()
    {
        m_pList = new CStandInSaleList;
        ASSERT_TRUE(m_pList->Create(nullptr, "list", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                    &m_host, 2));
        m_pList->GetGrid()->Requery();
        m_pList->GetGrid()->SetCurRow(0);
        m_pView->SetListView(m_pList);
    }
    void Command(UINT nID)
    {
        m_pView->SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }
    int Checked() { return static_cast<int>(Number("SELECT Checked FROM Sale WHERE Code='Q1'")); }

    CEditorHostWnd m_host;
    CStandInSaleList* m_pList = nullptr; // owned by its window
    CDataInputView* m_pView = nullptr;
};

TEST_P(PageEditorTest, PageKindGivesTableRightsKeyReportAndRoutines)
{
    if (IsPostgres()) GTEST_SKIP() << "one reading of a row; the provider is not involved";
    CKindEditor& v = Make<CKindEditor>("Quote", "Q1");
    EXPECT_EQ(v.m_strFormTitle, "Quote");
    EXPECT_EQ(v.m_strTableName, "Sale");
    EXPECT_EQ(v.m_strTitle, "Caption of Quote");
    EXPECT_EQ(v.GetModuleId(), 22);
    EXPECT_EQ(v.m_strKeyFieldName, "Code") << "the first part of the key list";
    EXPECT_TRUE(v.HasCheckRoutine());
    EXPECT_TRUE(v.HasFollowOnRoutine());
    EXPECT_EQ(v.GetReportName(), "Quote");

    struct Case
    {
        const char* pszTitle;
        int nModule;
        const char* pszKey;
        bool bCheck;
        const char* pszReport;
    } cases[] = {
        {"2007Sale", 38, "Before", false, "XSale"}, // empty key list keeps the key field
        {"Custom", 22, "Code", true, "XQuote"},     // the custom report title
        {"Missing", -1, "Before", false, "Missing"},
    };
    for (const Case& c : cases)
    {
        CKindEditor e;
        e.m_strKeyFieldName = "Before";
        e.m_strTableName = "Kept";
        e.LoadPageKind(c.pszTitle);
        EXPECT_EQ(e.m_strFormTitle, c.pszTitle);
        EXPECT_EQ(e.GetModuleId(), c.nModule) << c.pszTitle;
        EXPECT_EQ(e.m_strKeyFieldName, c.pszKey) << c.pszTitle;
        EXPECT_EQ(e.HasCheckRoutine(), c.bCheck) << c.pszTitle;
        EXPECT_EQ(e.GetReportName(), c.pszReport) << c.pszTitle;
        EXPECT_EQ(e.m_strTableName, c.nModule < 0 ? "Kept" : "Sale");
    }
    // Kinds without a check routine.
    for (int nModule : {38, 39, 45, 64})
    {
        Exec("UPDATE _vqys_FormTemplateList SET ModuleID=" + CString(std::to_string(nModule)) +
             " WHERE Title='Quote'");
        CKindEditor e;
        e.LoadPageKind("Quote");
        EXPECT_FALSE(e.HasCheckRoutine()) << nModule;
    }
    EXPECT_TRUE(TakeBoxes().empty());
}

// The page's field range answers only for the page's own objects: while the
// editor is the active view, the main window's commands in that range
// (generation commands 140 and 141, the parameters 166) reach the frame.
TEST_P(PageEditorTest, TheFieldRangeLeavesOtherCommandsToTheFrame)
{
    if (IsPostgres()) GTEST_SKIP() << "command routing only; the provider is not involved";
    CKindEditor& v = Make<CKindEditor>("Quote", "Q1");
    EXPECT_TRUE(v.OnCmdMsg(101, CN_COMMAND, nullptr, nullptr)) << "the Address field";
    for (UINT nID : {140u, 141u, 166u})
        EXPECT_FALSE(v.OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr)) << nID;
}

TEST_P(PageEditorTest, CheckWithoutAListRunsThePageKindsRoutine)
{
    CKindEditor& v = Make<CKindEditor>("Quote", "Q1");
    m_boxes.PushAnswer(IDYES);
    Command(kCmdCheck);
    EXPECT_EQ(Checked(), 1);
    EXPECT_TRUE(v.IsReadOnly()) << "shown again as checked";
    TakeBoxes();

    // Checking a checked page fails in its routine: rolled back, unchanged.
    m_boxes.PushAnswer(IDYES);
    Command(kCmdCheck);
    EXPECT_EQ(Checked(), 1);
    TakeBoxes();

    // Uncheck goes the other way (direction -1).
    m_boxes.PushAnswer(IDYES);
    Command(kCmdUncheck);
    EXPECT_EQ(Checked(), 0);
    EXPECT_FALSE(v.IsReadOnly());
    TakeBoxes();

    // A No to the question does nothing.
    m_boxes.PushAnswer(IDNO);
    Command(kCmdCheck);
    EXPECT_EQ(Checked(), 0);
}

// A new page is greyed for Check, Uncheck, Finish and Unfinish until it
// is saved; then the rights decide.
TEST_P(PageEditorTest, ANewPageIsCheckedOnlyAfterItWasSaved)
{
    CKindEditor& v = Make<CKindEditor>("Quote", "Q1");
    const UINT commands[] = {kCmdCheck, kCmdUncheck, kCmdFinishPage, kCmdUnfinishPage};
    for (UINT nID : commands)
        EXPECT_TRUE(AfxIsCommandEnabled(&v, nID, FALSE)) << "a saved page: " << nID;
    v.SetAddNewMode(TRUE);
    v.ShowRecord();
    for (UINT nID : commands)
        EXPECT_FALSE(AfxIsCommandEnabled(&v, nID, FALSE)) << "a new page: " << nID;
    // Ctrl+K on the new page runs nothing.
    Command(kCmdCheck);
    EXPECT_TRUE(TakeBoxes().empty());

    TypeInto(v, 248, "Q2");
    TypeInto(v, 101, "Dock 4");
    ASSERT_TRUE(v.Save());
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Sale WHERE Code='Q2'"), 1);
    for (UINT nID : commands)
        EXPECT_TRUE(AfxIsCommandEnabled(&v, nID, FALSE)) << "saved: " << nID;
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(PageEditorTest, WithoutAListOrARoutineNothingRuns)
{
    // A kind without a routine says so, and nothing else.
    Make<CKindEditor>("2007Sale", "Q1");
    Command(kCmdCheck);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"No check routine for page kind 2007Sale!"}));
    EXPECT_EQ(Checked(), 0);
    m_host.DestroyWindow();

    // The list-bound editor: Check and Finish ask for the list; Uncheck and
    // Unfinish do nothing.
    Make<CBaseEditor>("Quote", "Q1");
    Command(kCmdCheck);
    Command(kCmdFinishPage);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>(
                               2, "The corresponding list is closed. Open it to check the page.")));
    Command(kCmdUncheck);
    Command(kCmdUnfinishPage);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(PageEditorTest, WithTheListOpenItsRoutineRunsInOneTransaction)
{
    Make<CBaseEditor>("Quote", "Q1");
    OpenList();
    ASSERT_TRUE(!HasFatalFailure());
    m_pList->m_routine = [this](const CString& strCode, int nFlag)
    {
        Exec("UPDATE Sale SET Checked=" + CString(nFlag == 1 ? "1" : "0") + " WHERE Code='" +
             strCode + "'");
        return 1;
    };
    m_boxes.PushAnswer(IDYES);
    Command(kCmdCheck);
    m_boxes.PushAnswer(IDYES);
    Command(kCmdFinishPage);
    EXPECT_EQ(m_pList->m_calls,
              (std::vector<std::string>{"check|Sale|Q1|1|level 1", "finish|Sale|Q1|1|level 1"}));
    EXPECT_EQ(Checked(), 1);
    EXPECT_STREQ(m_pList->GetGrid()->GetCellText(0, 1), "1.0000") << "the list's row read again";
    TakeBoxes();

    // A failing routine and a throwing one leave the page as it was.
    m_pList->m_routine = [this](const CString&, int)
    {
        Exec("UPDATE Sale SET Checked=0");
        return 0;
    };
    m_boxes.PushAnswer(IDYES);
    Command(kCmdUncheck);
    EXPECT_EQ(Checked(), 1);
    m_pList->m_routine = [this](const CString&, int) -> int
    {
        Exec("UPDATE Sale SET Checked=0");
        Exec("UPDATE NoSuchTable SET X=1");
        return 1;
    };
    m_boxes.PushAnswer(IDYES);
    Command(kCmdUnfinishPage);
    EXPECT_EQ(Checked(), 1);
    EXPECT_EQ(m_pList->m_calls.back(), "finish|Sale|Q1|-1|level 1");
    EXPECT_FALSE(TakeBoxes().empty()) << "the provider's error is shown";
}

TEST_P(PageEditorTest, AFailedSaveInTheQuestionStopsTheCommand)
{
    CKindEditor& v = Make<CKindEditor>("Quote", "Q1");
    TypeInto(v, 101, "Edited");
    m_boxes.PushAnswer(IDYES); // check it
    m_boxes.PushAnswer(IDYES); // save first
    Connection::FailStatementAfter(1);
    Command(kCmdCheck);
    Connection::FailStatementAfter(0);
    EXPECT_EQ(Checked(), 0);
    EXPECT_TRUE(v.IsRecordModified());
    EXPECT_EQ(Text("SELECT COALESCE(Address, '') FROM Sale"), "");
}

} // namespace

FAB_BUSINESS_PROVIDERS(PageEditorTest);
