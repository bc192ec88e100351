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
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "resources/designer/DesignerResource.h"
#include "testing/report_print/RptBuild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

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

// The designer started on a template with two labels and a horizontal line
// in its page header, opened from the command line.
class TablovexProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterDesignerResources();
        m_path = ::testing::TempDir() + "designer-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rpt";
        {
            CReportEx report;
            report.m_PageHeader.m_nHeight = 1500;
            auto& label = RptAddTo<CRptLabel>(report.m_PageHeader, 1440, -300, 3000, 400);
            label.m_strCaption = "出库单 Delivery";
            auto& second = RptAddTo<CRptLabel>(report.m_PageHeader, 5000, -300, 2000, 400);
            second.m_strCaption = "Second";
            RptAddTo<CRptLine>(report.m_PageHeader, 1440, -1000, 5000, 20);
            RptAddTo<CRptRect>(report.m_PageHeader, 1440, -1100, 2000, 300);
            CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            report.Serialize(ar);
        }
        m_argv = {"tablovex", m_path.c_str(), "-o", "access", "", "", "", "acct"};
        AfxSetProgramArgs(static_cast<int>(m_argv.size()), m_argv.data());
        m_pOldBoxes = AfxSetMessageBoxPresenter(&m_boxes);
        ASSERT_TRUE(m_app.InitInstance());
        RunUntilIdle();
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
        ASSERT_NE(pChild, nullptr);
        m_pView = dynamic_cast<CTablovexView*>(pChild->GetActiveView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
    }
    void TearDown() override
    {
        if (m_pFrame) m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        m_app.ExitInstance();
        AfxSetMessageBoxPresenter(m_pOldBoxes);
        std::filesystem::remove(m_path);
    }
    CRptCtrlObj* Object(int i) const { return m_pDoc->GetReport()->m_PageHeader.GetObjects()[i].get(); }
    // The object's centre on the screen.
    CPoint Centre(CRptCtrlObj* pObject) const
    {
        CRect rcView;
        pObject->GetRectInView(rcView);
        CPoint pt = m_pView->DesignToClient(rcView).CenterPoint();
        m_pView->ClientToScreen(&pt);
        return pt;
    }
    void ClickOn(CRptCtrlObj* pObject)
    {
        const CPoint pt = Centre(pObject);
        MouseMove(pt);
        MouseDown(pt);
        MouseUp(pt);
        RunUntilIdle();
    }
    void ShiftClickOn(CRptCtrlObj* pObject)
    {
        CPoint pt = Centre(pObject);
        m_pView->ScreenToClient(&pt);
        m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(pt.x, pt.y));
        m_pView->SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(pt.x, pt.y));
    }

    std::string m_path;
    std::vector<const char*> m_argv;
    CBoxLog m_boxes;
    CMessageBoxPresenter* m_pOldBoxes = nullptr;
    CTablovexApp m_app;
    CMainFrame* m_pFrame = nullptr;
    CTablovexView* m_pView = nullptr;
    CTablovexDoc* m_pDoc = nullptr;
};

TEST_F(TablovexProgram, OpensMovesSavesAndShowsATemplate)
{
    EXPECT_TRUE(m_boxes.m_texts.empty());
    EXPECT_EQ(m_pDoc->GetReport()->GetDBSetting().m_strDBName, "acct");
    EXPECT_EQ(m_pView->GetCurItem(), m_pDoc->GetReport());
    CRptCtrlObj* pLabel = Object(0);

    // Click the label, then move it right with the arrow key.
    ClickOn(pLabel);
    EXPECT_EQ(m_pView->GetCurObject(), pLabel);
    EXPECT_EQ(m_pView->GetCurItem(), pLabel);
    const int nLeft = pLabel->GetRect().left;
    PressKey(VK_RIGHT);
    RunUntilIdle();
    EXPECT_GT(pLabel->GetRect().left, nLeft);
    EXPECT_TRUE(m_pDoc->IsModified());

    const std::string shot = ::testing::TempDir() + "tablovex-main.png";
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    EXPECT_TRUE(SaveScreenImage(rcFrame, shot.c_str()));
    std::printf("designer picture: %s\n", shot.c_str());

    // File > Save writes under the command line's path.
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    RunUntilIdle();
    EXPECT_FALSE(m_pDoc->IsModified());
    CReportEx report;
    CFile file(m_path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    report.Serialize(ar);
    ASSERT_EQ(report.m_PageHeader.GetObjects().size(), 4u);
    EXPECT_EQ(report.m_PageHeader.GetObjects()[0]->GetRect(), pLabel->GetRect());
}

TEST_F(TablovexProgram, ShiftClickMarksAndSwapsTheCurrentObject)
{
    CRptCtrlObj* pFirst = Object(0);
    CRptCtrlObj* pSecond = Object(1);
    ClickOn(pFirst);
    ShiftClickOn(pSecond);
    EXPECT_EQ(m_pView->GetCurObject(), pFirst);
    EXPECT_EQ(pSecond->m_nSelected, 1);
    // Shift-clicking a marked object makes it current and marks the former.
    ShiftClickOn(pSecond);
    EXPECT_EQ(m_pView->GetCurObject(), pSecond);
    EXPECT_EQ(pSecond->m_nSelected, 0);
    EXPECT_EQ(pFirst->m_nSelected, 1);
}

TEST_F(TablovexProgram, ArrowKeysMoveResizeOrDoNothing)
{
    CRptCtrlObj* pFirst = Object(3);
    CRptCtrlObj* pSecond = Object(1);
    ClickOn(pFirst);
    ShiftClickOn(pSecond);
    const CRect rcFirst = pFirst->GetRect();
    const CRect rcSecond = pSecond->GetRect();

    PressKey(VK_RIGHT, ModCtrl);
    RunUntilIdle();
    EXPECT_EQ(pFirst->GetRect(), rcFirst);
    EXPECT_EQ(pSecond->GetRect(), rcSecond);

    // Shift: the current object alone grows.
    PressKey(VK_RIGHT, ModShift);
    PressKey(VK_DOWN, ModShift);
    RunUntilIdle();
    EXPECT_EQ(pFirst->GetRect().left, rcFirst.left);
    EXPECT_GT(pFirst->GetRect().Width(), rcFirst.Width());
    EXPECT_LT(pFirst->GetRect().bottom, rcFirst.bottom);
    EXPECT_EQ(pSecond->GetRect(), rcSecond);

    // No modifier: both move down by the same amount.
    const CRect rcGrown = pFirst->GetRect();
    PressKey(VK_DOWN);
    RunUntilIdle();
    const int nDown = rcGrown.top - pFirst->GetRect().top;
    EXPECT_GT(nDown, 0);
    EXPECT_EQ(rcSecond.top - pSecond->GetRect().top, nDown);
}

TEST_F(TablovexProgram, BandBottomEdgeDragStopsAtItsLowestObject)
{
    // The band's place on the page is known once the view has drawn it.
    m_pView->UpdateWindow();
    CRptSection& band = m_pDoc->GetReport()->m_PageHeader;
    const CRect rcEdge = m_pView->DesignToClient(
        CRect(band.m_rcBand.left + 200, band.m_rcBand.bottom, band.m_rcBand.left + 201,
              band.m_rcBand.bottom));
    CPoint pt(rcEdge.left, rcEdge.top);
    m_pView->ClientToScreen(&pt);
    MouseMove(pt);
    MouseDown(pt);
    MouseMove(CPoint(pt.x, pt.y - 60));
    MouseMove(CPoint(pt.x, pt.y - 200));
    MouseUp(CPoint(pt.x, pt.y - 200));
    RunUntilIdle();
    EXPECT_EQ(band.m_nHeight, -band.GetMinBottom());
    EXPECT_EQ(m_pView->GetCurItem(), &band);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(TablovexProgram, HorizontalLineShowsOnlyItsEndHandles)
{
    m_pView->SetCurObject(Object(2));
    EXPECT_EQ(m_pView->GetTracker().GetHandleMask(), 0xA0u);
    EXPECT_EQ(m_pView->GetTracker().m_rect.Height(), 1);
}

TEST_F(TablovexProgram, FieldListsArePagesOfTheSideBarAndAreReused)
{
    CRptDataSource first;
    CRptDataSource second;
    second.m_nNumber = 1;
    CSubDataSource sub;
    sub.m_nKind = 1;
    const int nPages = m_pFrame->m_wndPanel.GetPageCount();
    m_pFrame->ShowMainFieldList(&first, 0);
    m_pFrame->ShowMainFieldList(&second, 1);
    m_pFrame->ShowSubFieldList(&sub, 0);
    ASSERT_EQ(m_pFrame->m_wndPanel.GetPageCount(), nPages + 3);
    EXPECT_EQ(m_pFrame->m_wndPanel.m_arrPages[0].pWnd, m_pFrame->m_pPropSheet);
    CString strTitle;
    m_pFrame->m_arrMainFieldList[1]->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Main Field List:1");
    // Connecting again keeps the bars and their pages; a source that does not
    // open leaves its list empty.
    m_pFrame->ShowMainFieldList(&first, 0);
    m_pFrame->ClearSubFieldList(0);
    EXPECT_EQ(m_pFrame->m_wndPanel.GetPageCount(), nPages + 3);
    EXPECT_EQ(m_pFrame->m_arrMainFieldList[0]->m_wndList.GetItemCount(), 0);
    for (CFieldListBar* pBar : m_pFrame->m_arrMainFieldList)
        pBar->m_pDataSource = nullptr;
    m_pFrame->m_arrSubFieldList[0]->m_pDataSource = nullptr;
}

} // namespace
