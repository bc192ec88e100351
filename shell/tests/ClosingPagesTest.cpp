// Pages closed from the main window's menus, on the started main program
// with a fresh account of each provider: Close Window, Close All Windows
// and the language switch ask about every page with unsaved changes as
// quitting does (Yes saves, No discards, Cancel leaves every page open).
// A page that stands open while it is checked (from its list or from the
// page) shows the checked page and holds no changes.
#include "ProgramFolderTestSupport.h"
#include "shell/MainFrame.h"
#include "shell/Mirolan2007App.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "forms/DataInputView.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListViewShared.h"
#include "modules/masterdata/MatePage.h"
#include "modules/masterdata/PartnerPage.h"
#include "modules/stock/StockPageViews.h"
#include "pages/BasicInOutDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/shell/ShellResource.h"
#include "testing/TestFolder.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "ui/controls/FieldLook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

constexpr int kCustNameId = 251;

class ClosingPagesTest : public ::testing::TestWithParam<TestProvider>
{
protected:
    static void SetUpTestSuite()
    {
        s_pFolder = new CTestFolder;
        FillProgramFolder(*s_pFolder, MainPagePictures::Without);
    }
    static void TearDownTestSuite()
    {
        delete s_pFolder;
        s_pFolder = nullptr;
    }

    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellResources();
        AfxSetProgramTitle("Fabrikon");
        AfxSetProgramFolder(s_pFolder->Path().c_str());
        SetMessageBoxTextTranslator(nullptr);
        // The program started, its Open Account cancelled; then the test's
        // account opened for the user "Admin" with every right.
        static const char* const argv[] = {"fabrikon", "-nologo"};
        AfxSetProgramArgs(2, argv);
        ASSERT_TRUE(m_app.InitInstance());
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        RunUntilIdle();
        m_pAccount = std::make_unique<CFreshAccount>(GetParam(), m_app);
        if (!m_pAccount->IsReady()) GTEST_SKIP() << "no PostgreSQL test server";
        m_app.SetUserCode("Admin");
        std::fill_n(m_app.GetAllowment(), m_app.GetAllowmentSize(), BYTE(0xFF));
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_11" || row.strTable == "Form_16" ||
                row.strTable == "Form_1" || row.strTable == "Form_8")
                m_app.GetConnection()->Execute(row.strInsert);
        m_pFrame->RebuildMenu();
        m_boxes.Clear();
        m_dialogs.Clear();
    }
    void TearDown() override
    {
        m_pAccount.reset();
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        GetLangTable().SetLanguage(437, FALSE);
        AfxSetProgramArgs(0, nullptr);
        AfxSetProgramFolder(nullptr);
    }

    // A new record on the page of that class, its code (and name) typed.
    CDataInputView* NewRecord(const CRuntimeClass* pClass, LPCTSTR pszTitle, const char* pszCode)
    {
        auto* v = dynamic_cast<CDataInputView*>(m_pFrame->ActiveView(pClass, pszTitle));
        RunUntilIdle();
        if (!v) return nullptr;
        v->OnNewRecord();
        RunUntilIdle();
        Type(*v, kKeyFieldCtrlId, pszCode);
        return v;
    }
    static void Type(CDataInputView& v, int nID, const char* pszText)
    {
        CWnd* pWnd = v.GetDlgItem(nID);
        ASSERT_NE(pWnd, nullptr) << nID;
        pWnd->SetWindowText(pszText);
        pWnd->SendMessage(EM_SETMODIFY, 1);
        v.SendMessage(WM_FIELDCHANGED, 0, nID);
    }

    void Command(UINT nID)
    {
        m_pFrame->SendMessage(WM_COMMAND, nID, 0);
        RunUntilIdle();
    }
    Strings TakeBoxes()
    {
        Strings texts;
        for (const CMessageBoxRecord& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        m_boxes.Clear();
        return texts;
    }
    double Number(const CString& strSql)
    {
        Recordset rs;
        rs.Open(strSql, m_app.GetConnection());
        return rs.IsEOF() ? 0 : static_cast<double>(rs.GetFields()[0L].GetValue());
    }
    long Count(const char* pszTable)
    {
        Recordset rs;
        rs.Open(CString("SELECT COUNT(*) FROM ") + pszTable, m_app.GetConnection());
        return static_cast<long>(static_cast<double>(rs.GetFields()[0L].GetValue()));
    }

    static inline CTestFolder* s_pFolder = nullptr;
    CTestUserFolder m_user;
    HeadlessHost m_host{SIZE{1280, 800}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
    CMirolan2007App m_app;
    CMainFrame* m_pFrame = nullptr;
    std::unique_ptr<CFreshAccount> m_pAccount;
};

TEST_P(ClosingPagesTest, CloseWindowCloseAllAndTheLanguageSwitchAskAboutUnsavedPages)
{
    const std::string question = "The data is not saved. Save it before going on?";
    CDataInputView* c = NewRecord(RUNTIME_CLASS(CCustDlg), "Customer", "CU-01");
    ASSERT_NE(c, nullptr);
    Type(*c, kCustNameId, "Pine Shop");
    CDataInputView* m = NewRecord(RUNTIME_CLASS(CMateDlg), nullptr, "BOLT");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m_pFrame->GetEntryCount(), 2);

    // Close All Windows, Cancel to the first page: every page stays.
    m_boxes.PushAnswer(IDCANCEL);
    Command(ID_CLOSE_ALL_VIEWS);
    EXPECT_EQ(TakeBoxes(), Strings{question});
    ASSERT_EQ(m_pFrame->GetEntryCount(), 2);
    EXPECT_EQ(m_pFrame->GetActiveView(), c) << "the page asked about is shown";
    EXPECT_TRUE(c->IsRecordModified());
    EXPECT_TRUE(m->IsRecordModified());

    // The language switch agreed to, then Cancel to the page: the pages
    // and the language stay.
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDCANCEL);
    Command(ID_LANGUAGE_CHS);
    const Strings boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], question);
    EXPECT_EQ(GetLangTable().GetCurCodePage(), 437);
    ASSERT_EQ(m_pFrame->GetEntryCount(), 2);
    EXPECT_TRUE(c->IsRecordModified());

    // Close Window on the material page: Cancel keeps it, No discards it
    // and closes it alone.
    for (int i = 0; i < m_pFrame->GetEntryCount(); ++i)
        if (const ViewEntry* e = m_pFrame->GetEntry(i); e->view == m)
            m_pFrame->ActivateView(m, e->title, e->code);
    RunUntilIdle();
    ASSERT_EQ(m_pFrame->GetActiveView(), m);
    m_boxes.PushAnswer(IDCANCEL);
    Command(ID_CLOSE_ACTIVE_VIEW);
    EXPECT_EQ(TakeBoxes(), Strings{question});
    ASSERT_EQ(m_pFrame->GetEntryCount(), 2);
    EXPECT_EQ(m_pFrame->GetActiveView(), m);
    m_boxes.PushAnswer(IDNO);
    Command(ID_CLOSE_ACTIVE_VIEW);
    EXPECT_EQ(TakeBoxes(), Strings{question});
    ASSERT_EQ(m_pFrame->GetEntryCount(), 1);
    EXPECT_EQ(m_pFrame->GetEntry(0)->view, c);

    // Close All Windows, Yes: the customer is saved and its page closed.
    m_boxes.PushAnswer(IDYES);
    Command(ID_CLOSE_ALL_VIEWS);
    EXPECT_EQ(TakeBoxes(), Strings{question});
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    EXPECT_EQ(Count("Cust"), 1);
    EXPECT_EQ(Count("Mate"), 0);
}

// A page that stands open while it is checked, from its list or from the
// page itself, shows the checked page once it is shown again and holds no
// changes: keys pressed in its read-only lookups (Enter, Escape) change
// nothing, and closing its tab asks nothing.
TEST_P(ClosingPagesTest, AnOpenPageCheckedFromItsListShowsCheckedWithoutUnsavedChanges)
{
    CAccountBuilder build(m_app.GetConnection());
    build.Stock("A").Stock("B").Mate("M1").OnHand("A", "M1", "P01", 10);
    m_app.GetConnection()->Execute("UPDATE UserInfo SET CurAccState=0");
    constexpr int kOutStockId = 253;
    for (const bool bFromList : {true, false})
    {
        SCOPED_TRACE(bFromList ? "checked from the list" : "checked from the page");
        const char* pszCode = bFromList ? "K1" : "K2";
        build.StockPage(pszCode, {.typeCode = "4", .inStock = "B", .outStock = "A"})
            .StockLine(pszCode, "M1", "P01", 3);
        m_app.GetConnection()->Execute("UPDATE InOutDtl SET WP='AllWP', BadQty=0");
        auto* pList = dynamic_cast<CInOutView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CInOutView)));
        RunUntilIdle();
        ASSERT_NE(pList, nullptr);
        pList->GetGrid()->Requery();
        pList->GetGrid()->EditRecord(pszCode);
        RunUntilIdle();
        auto* v = dynamic_cast<CBasicInOutDlg*>(m_pFrame->GetActiveView());
        ASSERT_NE(v, nullptr);
        if (bFromList)
        {
            m_pFrame->ActiveView(RUNTIME_CLASS(CInOutView));
            RunUntilIdle();
            CDLDBGrid& g = *pList->GetGrid();
            g.Requery();
            for (int r = 0; r < g.GetRowCount(); ++r)
                g.SelectRow(r, g.GetCellTextByName(r, "Code") == pszCode);
            m_boxes.PushAnswer(IDYES);
            pList->SendMessage(WM_COMMAND, ID_LIST_CHECK);
            RunUntilIdle();
            // The page shown again from its list.
            pList->GetGrid()->EditRecord(pszCode);
            RunUntilIdle();
            ASSERT_EQ(m_pFrame->GetActiveView(), v);
        }
        else
        {
            m_boxes.PushAnswer(IDYES);
            v->SendMessage(WM_COMMAND, kCmdCheck);
            RunUntilIdle();
        }
        EXPECT_EQ(Number(CString("SELECT Checked FROM InOut WHERE Code='") + pszCode + "'"), 1);
        EXPECT_EQ(v->GetChecked(), 1);
        EXPECT_TRUE(v->IsReadOnly());
        TakeBoxes();

        // In the out stock the user presses Enter, then Escape.
        auto* pOut = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kOutStockId));
        ASSERT_NE(pOut, nullptr);
        const CString strShown = pOut->GetEditText();
        pOut->SetFocus();
        RunUntilIdle();
        for (UINT vk : {VK_RETURN, VK_ESCAPE})
        {
            PressKey(vk);
            RunUntilIdle();
        }
        EXPECT_STREQ(pOut->GetCode(), "A");
        EXPECT_EQ(pOut->GetEditText(), strShown);
        EXPECT_FALSE(v->IsRecordModified());
        EXPECT_FALSE(v->HasUnsavedChanges());

        // Closing its tab asks nothing.
        const int nEntries = m_pFrame->GetEntryCount();
        v->SendMessage(WM_COMMAND, 2);
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(m_pFrame->GetEntryCount(), nEntries - 1);
        EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='A'"), bFromList ? 7 : 4);
        EXPECT_TRUE(AccountReconciles(m_app.GetConnection()));
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        TakeBoxes();
    }
}

INSTANTIATE_TEST_SUITE_P(Providers, ClosingPagesTest,
                         ::testing::Values(TestProvider::Sqlite, TestProvider::Postgres),
                         ProviderName);

} // namespace
