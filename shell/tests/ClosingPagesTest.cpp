// Pages closed from the main window's menus, on the started main program
// with a fresh account of each provider: Close Window, Close All Windows
// and the language switch ask about every page with unsaved changes as
// quitting does (Yes saves, No discards, Cancel leaves every page open).
#include "shell/MainFrame.h"
#include "shell/Mirolan2007App.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "forms/DataInputView.h"
#include "modules/masterdata/MatePage.h"
#include "modules/masterdata/PartnerPage.h"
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
        for (const char* pszLang : {"eng", "chs"})
        {
            const std::string strLang = std::string("Langs/") + pszLang + "/";
            const std::string strIni = strLang + "vq_" + pszLang + ".ini";
            std::filesystem::create_directories(s_pFolder->Path(strLang));
            std::filesystem::copy_file(std::string(TestLangResources()) + strIni,
                                       s_pFolder->Path(strIni));
        }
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
                row.strTable == "Form_1")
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
    const std::string question = "The data is not saved, Save it to be continue?";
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

INSTANTIATE_TEST_SUITE_P(Providers, ClosingPagesTest,
                         ::testing::Values(TestProvider::Sqlite, TestProvider::Postgres),
                         ProviderName);

} // namespace
