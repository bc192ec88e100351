// The designer program headless: its arguments, the password taken from the
// environment, start-up with a template opened from the command line, the
// arrow key moving the clicked label, saving, and a picture of the window.
#include "designer/MainFrame.h"
#include "designer/TablovexApp.h"
#include "designer/TablovexDoc.h"
#include "designer/TablovexView.h"

#include "platform/base/Archive.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/File.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/wm/WinKeys.h"
#include "MenuTestSupport.h"
#include "report/model/RptTextObj.h"
#include "resources/designer/DesignerResource.h"
#include "testing/report_print/RptBuild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

// Collects the texts of the message boxes shown.
class CBoxLog : public CMessageBoxPresenter
{
public:
    int Show(const CMessageBoxRequest& request) override
    {
        m_texts.push_back(request.strText);
        return IDOK;
    }
    std::vector<CString> m_texts;
};

std::vector<CString> Args(std::initializer_list<const char*> list)
{
    std::vector<CString> args{"tablovex"};
    for (const char* psz : list)
        args.emplace_back(psz);
    return args;
}

TEST(TablovexArgs, ReadsFlagTypeAndConnectionValues)
{
    struct Case
    {
        std::vector<CString> args;
        int n;
        BOOL bNew;
        const char* pszType;
        const char* pszServer;
        const char* pszAcc;
        const char* pszDB;
    } cases[] = {
        {Args({}), 0, TRUE, "", "", "", ""},
        {Args({"a.rpt", "-n", "SQLSERVER", "srv", "sa", "ignored", "acct"}), 1, TRUE, "sqlserver",
         "srv", "sa", "acct"},
        {Args({"a.rpt", "-o", "ACCESS", "/data", "admin", "pw", "acct.edb"}), 1, FALSE, "access", "",
         "", "acct.edb"},
        {Args({"a.rpt", "-o", "", "srv", "sa", "pw", "db"}), 1, FALSE, "", "", "", "db"},
        {Args({"a.rpt", "-o", "sqlserver", "-srv", "sa", "pw", "db"}), 1, FALSE, "sqlserver", "srv",
         "sa", "db"},
        {Args({"a.rpt"}), 1, TRUE, "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        CTablovexApp app;
        EXPECT_EQ(app.ParseDesignerArgs(c.n, c.args), c.bNew);
        EXPECT_EQ(app.GetArgDBType(), c.pszType);
        EXPECT_EQ(app.GetArgServerName(), c.pszServer);
        EXPECT_EQ(app.GetArgServerAcc(), c.pszAcc);
        EXPECT_EQ(app.GetArgDBName(), c.pszDB);
        EXPECT_EQ(app.GetArgServerPwd(), "");
    }
}

TEST(TablovexArgs, PasswordComesFromTheEnvironmentOnce)
{
    ::setenv(kServerPwdEnvVar, "s3cret", 1);
    CTablovexApp app;
    app.TakeServerPwdFromEnvironment();
    EXPECT_EQ(std::getenv(kServerPwdEnvVar), nullptr);
    EXPECT_TRUE(app.ParseDesignerArgs(1, Args({"a.rpt", "-n", "sqlserver", "srv", "sa", "x", "db"})));
    EXPECT_EQ(app.GetArgServerPwd(), "s3cret");
}

TEST(TablovexProgram, OpensMovesSavesAndShowsATemplate)
{
    RegisterDesignerResources();
    const std::string path = ::testing::TempDir() + "designer-fixture.rpt";
    {
        CReportEx report;
        report.m_PageHeader.m_nHeight = 1500;
        auto& label = RptAddTo<CRptLabel>(report.m_PageHeader, 1440, -300, 3000, 400);
        label.m_strCaption = "出库单 Delivery";
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
    }
    const char* argv[] = {"tablovex", path.c_str(), "-o", "access", "", "", "", "acct"};
    AfxSetProgramArgs(8, argv);
    CBoxLog boxes;
    CMessageBoxPresenter* pOld = AfxSetMessageBoxPresenter(&boxes);
    CTablovexApp app;
    ASSERT_TRUE(app.InitInstance());
    for (const CString& str : boxes.m_texts)
        std::printf("box: %s\n", str.GetString());
    RunUntilIdle();
    auto* pFrame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    auto* pView = dynamic_cast<CTablovexView*>(pChild->GetActiveView());
    ASSERT_NE(pView, nullptr);
    CTablovexDoc* pDoc = pView->GetDocument();
    ASSERT_EQ(pDoc->GetReport()->m_PageHeader.GetObjects().size(), 1u);
    CRptCtrlObj* pLabel = pDoc->GetReport()->m_PageHeader.GetObjects()[0].get();
    EXPECT_EQ(pDoc->GetReport()->GetDBSetting().m_strDBName, "acct");

    // Click the label, then move it right with the arrow key.
    CRect rcView;
    pLabel->GetRectInView(rcView);
    const CRect rcClient = pView->DesignToClient(rcView);
    CPoint pt = rcClient.CenterPoint();
    pView->ClientToScreen(&pt);
    MouseMove(pt);
    MouseDown(pt);
    MouseUp(pt);
    RunUntilIdle();
    EXPECT_EQ(pView->GetCurObject(), pLabel);
    const int nLeft = pLabel->GetRect().left;
    PressKey(VK_RIGHT);
    RunUntilIdle();
    EXPECT_GT(pLabel->GetRect().left, nLeft);
    EXPECT_TRUE(pDoc->IsModified());

    const std::string shot = ::testing::TempDir() + "tablovex-main.png";
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    EXPECT_TRUE(SaveScreenImage(rcFrame, shot.c_str()));
    std::printf("designer picture: %s\n", shot.c_str());

    ASSERT_TRUE(pDoc->OnSaveDocument(path.c_str()));
    {
        CReportEx report;
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        report.Serialize(ar);
        ASSERT_EQ(report.m_PageHeader.GetObjects().size(), 1u);
        EXPECT_EQ(report.m_PageHeader.GetObjects()[0]->GetRect().left, pLabel->GetRect().left);
    }
    pFrame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    AfxSetMessageBoxPresenter(pOld);
}

} // namespace
