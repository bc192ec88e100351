// The designer program headless: its arguments, the password taken from the
// environment, start-up with a template opened from the command line, the
// arrow key moving the clicked label, saving, and a picture of the window.
#include "designer/MainFrame.h"
#include "designer/PropTreeItems.h"
#include "designer/PropTreeSheet.h"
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
#include "DialogTestSupport.h"
#include "MenuTestSupport.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "testing/TestFolder.h"
#include "designer/GB2BIG5Dlg.h"
#include "designer/ObjClipboard.h"
#include "designer/UndoStore.h"
#include "platform/win/wm/Clipboard.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptEdit.h"
#include "platform/base/Places.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/print/DevMode.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/image/ImageCodec.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Resource.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/docview/FrameIds.h"
#include "platform/win/docview/RecentFileList.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/docview/PrintInfo.h"
#include "report/model/RptServices.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "resources/designer/DesignerResource.h"
#include "testing/BarPictureChecks.h"
#include "testing/report_print/DialogPrint.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/RptBuild.h"
#include "platform/win/print/Printers.h"
#include "PrintTestSupport.h"

#include "platform/base/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Records what an update handler set.
class CProbeCmdUI : public CCmdUI
{
public:
    explicit CProbeCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    BOOL m_bEnabled = TRUE;
    int m_nCheck = -1;
};

// The folder of the designer's sources' language files.
std::string SourceLangs()
{
    const char* pszData = std::getenv("FAB_TEST_DATA");
    return std::string(pszData ? pszData : ".") + "/../resources/langs/RptLangs";
}

// Writes a template with one label of that caption.
void WriteLabelTemplate(const std::string& path, const char* pszCaption, const char* pszName = "")
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CReportEx report;
    report.m_PageHeader.m_nHeight = 1000;
    auto& label = RptAddTo<CRptLabel>(report.m_PageHeader, 100, -100, 2000, 300);
    label.m_strCaption = pszCaption;
    label.m_strName = pszName;
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    report.Serialize(ar);
}

// The position of the menu bar's popup that holds the command; -1 when none
// does.
int TopMenuWith(HMENU hBar, UINT nID)
{
    for (int i = 0; i < ::GetMenuItemCount(hBar); ++i)
    {
        HMENU hSub = ::GetSubMenu(hBar, i);
        for (int j = 0; hSub && j < ::GetMenuItemCount(hSub); ++j)
            if (::GetMenuItemID(hSub, j) == nID) return i;
    }
    return -1;
}

CString LabelCaption(const std::string& path)
{
    CReportEx report;
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    report.Serialize(ar);
    auto* pLabel = dynamic_cast<CRptLabel*>(report.m_PageHeader.GetObjects().at(0).get());
    return pLabel ? pLabel->m_strCaption : CString();
}

// The text's extent in the object's font, in the units of its font
// height (twips); (0, 0) when the font cannot be made.
CSize TextExtentInFont(const CRptTextObj& obj, const CString& strText)
{
    CDC dc;
    LOGFONT lf;
    obj.GetLogFont(lf);
    CFont font;
    if (!dc.CreateCompatibleDC(nullptr) || !font.CreateFontIndirect(&lf)) return CSize(0, 0);
    CFont* pOld = dc.SelectObject(&font);
    const CSize size = dc.GetTextExtent(strText);
    dc.SelectObject(pOld);
    return size;
}

// Collects the texts of the message boxes shown.
class CBoxLog : public CMessageBoxPresenter
{
public:
    int Show(const CMessageBoxRequest& request) override
    {
        m_texts.push_back(request.strText);
        return m_nAnswer;
    }
    std::vector<CString> m_texts;
    int m_nAnswer = IDOK;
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
        {Args({"a.rpt", "-o", "ACCESS", "/data", "admin", "pw", "acct.edb"}), 1, FALSE, "access",
         "", "", "acct.edb"},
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

TEST(TablovexArgs, PasswordComesThroughThePipeOnceAndIsForgotten)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "s3cret pw", 9), 9);
    ::close(fds[1]);
    ::setenv(kServerPwdFdEnvVar, std::to_string(fds[0]).c_str(), 1);
    // A password in the environment is not taken.
    ::setenv("TABLOVEX_SERVER_PWD", "from-env", 1);
    CTablovexApp app;
    app.TakeServerPwdFromPipe();
    ::unsetenv("TABLOVEX_SERVER_PWD");
    EXPECT_EQ(std::getenv(kServerPwdFdEnvVar), nullptr);
    EXPECT_EQ(::fcntl(fds[0], F_GETFD), -1) << "the pipe is closed";
    EXPECT_TRUE(
        app.ParseDesignerArgs(1, Args({"a.rpt", "-n", "sqlserver", "srv", "sa", "x", "db"})));
    EXPECT_EQ(app.GetArgServerPwd(), "s3cret pw");
    app.ForgetServerPwd();
    EXPECT_EQ(app.GetArgServerPwd(), "");

    // A name that is no pipe (a standard descriptor, no number) is ignored.
    for (const char* psz : {"0", "2", "x", ""})
    {
        ::setenv(kServerPwdFdEnvVar, psz, 1);
        CTablovexApp other;
        other.TakeServerPwdFromPipe();
        EXPECT_EQ(other.GetArgServerPwd(), "") << psz;
        EXPECT_EQ(std::getenv(kServerPwdFdEnvVar), nullptr);
    }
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
        BeforeStart();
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
    // Runs before the designer starts: a test may change the arguments or
    // the program folder here.
    virtual void BeforeStart() {}
    void TearDown() override
    {
        if (m_pFrame) m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        m_app.ExitInstance();
        AfxSetMessageBoxPresenter(m_pOldBoxes);
        std::filesystem::remove(m_path);
    }
    CRptCtrlObj* Object(int i) const
    {
        return m_pDoc->GetReport()->m_PageHeader.GetObjects()[i].get();
    }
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
    // Opens the panel's property sheet, as a click on its caption does.
    void ShowProperties()
    {
        const CPoint pt = m_pFrame->m_wndPanel.GetCaptionRect(0).CenterPoint();
        m_pFrame->m_wndPanel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_pFrame->m_wndPanel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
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

    // The idle pass, as the running program has it: rulers and bars update.
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    RunUntilIdle();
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
    const CRect rcEdge =
        m_pView->DesignToClient(CRect(band.m_rcBand.left + 200, band.m_rcBand.bottom,
                                      band.m_rcBand.left + 201, band.m_rcBand.bottom));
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

namespace
{

TEST_F(TablovexProgram, TabBarHasATabPerChildAndActivatesTheChosenOne)
{
    CMdiTabBar& tabs = m_pFrame->m_wndMdiTabs;
    ASSERT_EQ(tabs.GetItemCount(), 1);
    EXPECT_TRUE(tabs.IsWindowVisible());
    CMDIChildWnd* pFirst = m_pFrame->MDIGetActive();

    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    RunUntilIdle();
    ASSERT_EQ(tabs.GetItemCount(), 2);
    CMDIChildWnd* pSecond = m_pFrame->MDIGetActive();
    ASSERT_NE(pSecond, pFirst);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    CString strTab;
    TCITEM tci{};
    char buf[128] = {};
    tci.mask = TCIF_TEXT;
    tci.pszText = buf;
    tci.cchTextMax = sizeof(buf);
    tabs.GetItem(1, &tci);
    pSecond->GetWindowText(strTab);
    EXPECT_EQ(CString(buf), strTab);

    // Choosing the first tab activates its child.
    tabs.SetCurSel(0);
    NMHDR hdr{tabs.m_hWnd, IDC_MDITABBAR, TCN_SELCHANGE};
    m_pFrame->SendMessage(WM_NOTIFY, IDC_MDITABBAR, reinterpret_cast<LPARAM>(&hdr));
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->MDIGetActive(), pFirst);

    // Closing a child removes its tab (at the next idle pass).
    pSecond->SendMessage(WM_CLOSE);
    RunUntilIdle();
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(tabs.GetItemCount(), 1);
}

// Closing the designer (Alt+F4, File > Exit) asks once for each changed
// template: Cancel keeps everything open, No drops the changes and closes.
TEST_F(TablovexProgram, ClosingAsksOnceForEachChangedTemplate)
{
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    RunUntilIdle();
    CMDIChildWnd* pSecond = m_pFrame->MDIGetActive();
    ASSERT_NE(pSecond, nullptr);
    CDocument* pSecondDoc = pSecond->GetActiveDocument();
    ASSERT_NE(pSecondDoc, nullptr);
    ASSERT_NE(pSecondDoc, m_pDoc);
    m_pDoc->SetModifiedFlag(TRUE);
    pSecondDoc->SetModifiedFlag(TRUE);
    const HWND hFrame = m_pFrame->m_hWnd;

    m_boxes.m_texts.clear();
    m_boxes.m_nAnswer = IDCANCEL;
    m_pFrame->SendMessage(WM_CLOSE);
    RunUntilIdle();
    EXPECT_EQ(m_boxes.m_texts.size(), 1u);
    ASSERT_TRUE(::IsWindow(hFrame));
    EXPECT_TRUE(m_pDoc->IsModified());

    m_boxes.m_texts.clear();
    m_boxes.m_nAnswer = IDNO;
    m_pFrame->SendMessage(WM_CLOSE);
    RunUntilIdle();
    EXPECT_FALSE(::IsWindow(hFrame));
    if (!::IsWindow(hFrame)) m_pFrame = nullptr;
    ASSERT_EQ(m_boxes.m_texts.size(), 2u);
    EXPECT_NE(m_boxes.m_texts[0], m_boxes.m_texts[1]) << "each template is named in its question";
}

TEST_F(TablovexProgram, ChildFrameOffersNoSizingOrNextWindowItems)
{
    // The program's icon is there for the frames and the About box.
    EXPECT_NE(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)), nullptr);
    CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
    CMenu* pMenu = pChild->GetSystemMenu(FALSE);
    ASSERT_NE(pMenu, nullptr);
    for (UINT nID : {SC_SIZE, SC_NEXTWINDOW, SC_PREVWINDOW})
        EXPECT_EQ(pMenu->GetMenuState(nID, MF_BYCOMMAND), static_cast<UINT>(-1)) << nID;
    EXPECT_NE(pMenu->GetMenuState(SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(TablovexProgram, FieldNotificationsReachTheActiveViewOnce)
{
    CRptDataSource source;
    source.m_nNumber = 1;
    m_pFrame->ShowMainFieldList(&source, 0);
    CFieldListBar* pBar = m_pFrame->m_arrMainFieldList.at(0);
    FieldListNotify notify{};
    notify.hdr = {pBar->m_hWnd, 40053, kFieldPressed};
    notify.strField = "Qty";
    notify.nNumber = 1;
    notify.strDesc = "Field Desc";
    m_pFrame->SendMessage(WM_NOTIFY, 40053, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(m_pView->GetPickedField().strField, "Qty");
    EXPECT_EQ(m_pView->GetPickedField().nNumber, 1);
    EXPECT_EQ(m_pView->GetPickedField().hdr.code, kFieldPressed);
    pBar->m_pDataSource = nullptr;
}

TEST_F(TablovexProgram, PropertyCommitRepaintsAndMarksTheTemplateChanged)
{
    EXPECT_FALSE(m_pDoc->IsModified());
    ClickOn(Object(0));
    m_pDoc->SetModifiedFlag(FALSE);
    // The sheet's commit ends with the hook the designer installed.
    CPropTreeSheet* pSheet = m_pFrame->m_pPropSheet;
    ASSERT_NE(pSheet, nullptr);
    // A page row: it edits no member, so only the hook acts.
    CPropTreeItem* pItem = pSheet->GetTree().GetRootItem()->GetChild();
    ASSERT_NE(pItem, nullptr);
    pSheet->GetTree().SendNotify(PTN_ITEMCHANGED, pItem);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(TablovexProgram, DragRecordsTheCurrentObjectsGeometryForUndo)
{
    CRptCtrlObj* pLabel = Object(0);
    CUndoStore* pStore = m_pView->GetUndoStore();
    ASSERT_NE(pStore, nullptr);
    EXPECT_EQ(pStore->GetUndoCount(), 0);
    const CRect rcBefore = pLabel->GetRect();
    const CPoint pt = Centre(pLabel);
    MouseMove(pt);
    MouseDown(pt);
    MouseMove(CPoint(pt.x + 10, pt.y));
    MouseMove(CPoint(pt.x + 30, pt.y));
    MouseUp(CPoint(pt.x + 30, pt.y));
    RunUntilIdle();
    ASSERT_GT(pLabel->GetRect().left, rcBefore.left);
    ASSERT_EQ(pStore->GetUndoCount(), 1);

    // The entry holds the four geometry fields, before and after.
    std::vector<BYTE> buffer(static_cast<size_t>(pStore->GetUndoSize()));
    int nSize = 0, nKind = 0, nRedo = 0;
    ASSERT_EQ(pStore->Undo(buffer.data(), &nSize, &nKind, &nRedo), 1);
    EXPECT_EQ(nKind, CUndoStore::kFieldChanges);
    EXPECT_EQ(nRedo, 1);
    const int* const pFields[4] = {&pLabel->m_nLeft, &pLabel->m_nTop, &pLabel->m_nWidth,
                                   &pLabel->m_nHeight};
    const std::uint64_t nLabelId = m_pView->ObjectId(pLabel);
    const int nBefore[4] = {rcBefore.left, rcBefore.top, rcBefore.Width(),
                            std::abs(rcBefore.Height())};
    size_t nAt = 0;
    for (int i = 0; i < 4; ++i)
    {
        UndoFieldChangeHeader header{};
        std::memcpy(&header, buffer.data() + nAt, sizeof(header));
        EXPECT_EQ(header.nObject, nLabelId);
        EXPECT_EQ(header.nField, i);
        ASSERT_EQ(header.nSize, 4);
        int nOld = 0, nNew = 0;
        std::memcpy(&nOld, buffer.data() + nAt + sizeof(header), 4);
        std::memcpy(&nNew, buffer.data() + nAt + sizeof(header) + 4, 4);
        EXPECT_EQ(nOld, nBefore[i]) << i;
        EXPECT_EQ(nNew, *pFields[i]) << i;
        nAt += sizeof(header) + 8;
    }
    EXPECT_EQ(nAt, static_cast<size_t>(nSize));
    EXPECT_TRUE(pStore->HasFile());
}

// The history's file is made in the program's temporary folder (the
// runtime or cache folder, or the test's user folder), not in /tmp.
TEST(TablovexUndoStore, FileLiesInTheProgramsTemporaryFolder)
{
    const std::string prefix = AfxGetTempFolder().str() + "Undo";
    const auto openUndoFiles = [&prefix] {
        int n = 0;
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec))
        {
            const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
            if (!ec && target.compare(0, prefix.size(), prefix) == 0) ++n;
        }
        return n;
    };
    const int nBefore = openUndoFiles();
    CUndoStore store;
    ASSERT_TRUE(store.HasFile());
    EXPECT_EQ(openUndoFiles(), nBefore + 1);
}

TEST(TablovexUndoStore, RecordUndoRedoMoveTheCounts)
{
    CUndoStore store;
    EXPECT_EQ(store.Undo(nullptr, nullptr, nullptr, nullptr), 0);
    for (BYTE b : {BYTE{1}, BYTE{2}})
        EXPECT_EQ(store.Record(std::vector<BYTE>(3, b), 1, 0), 1);
    BYTE buffer[8] = {};
    int nSize = 0, nKind = 0, nExtra = 0, nRedo = 0;
    EXPECT_EQ(store.Undo(nullptr, &nSize, &nKind, &nRedo), -1);
    ASSERT_EQ(store.Undo(buffer, &nSize, &nKind, &nRedo), 1);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(nSize, 3);
    EXPECT_EQ(store.GetUndoCount(), 1);
    EXPECT_EQ(store.GetRedoCount(), 1);
    ASSERT_EQ(store.Redo(buffer, &nSize, &nKind, &nExtra, &nRedo), 1);
    EXPECT_EQ(nRedo, 0);
    ASSERT_EQ(store.Undo(buffer, &nSize, &nKind, &nRedo), 1);
    // A new record after an Undo drops the step Redo could re-apply.
    int nId = -1;
    EXPECT_EQ(store.Record(std::vector<BYTE>(2, 9), 1, 0, &nId), 1);
    EXPECT_EQ(nId, 1);
    EXPECT_EQ(store.GetRedoCount(), 0);
    EXPECT_EQ(store.Redo(buffer, &nSize, &nKind, &nExtra, &nRedo), 0);
    ASSERT_EQ(store.Undo(buffer, &nSize, &nKind, &nRedo), 1);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(nSize, 2);
    ASSERT_EQ(store.Undo(buffer, &nSize, &nKind, &nRedo), 1);
    EXPECT_EQ(buffer[0], 1);
}

// The designer started on a path alone.
class TablovexPathAlone : public TablovexProgram
{
protected:
    void BeforeStart() override { m_argv = {"tablovex", m_path.c_str()}; }
};

TEST_F(TablovexPathAlone, OpensTheExistingTemplateAtThePath)
{
    ASSERT_EQ(m_pDoc->GetReport()->m_PageHeader.GetObjects().size(), 4u);
    EXPECT_EQ(m_pDoc->GetPathName(), CString(m_path.c_str()));
    EXPECT_FALSE(m_pDoc->IsModified());
}

class TablovexNewPath : public TablovexProgram
{
protected:
    void BeforeStart() override
    {
        m_newPath = m_path + ".new.rpt";
        m_argv = {"tablovex", m_newPath.c_str()};
    }
    std::string m_newPath;
};

TEST_F(TablovexNewPath, MakesANewTemplateSavedUnderAMissingPath)
{
    EXPECT_TRUE(m_pDoc->GetReport()->m_PageHeader.GetObjects().empty());
    EXPECT_EQ(m_pDoc->GetPathName(), CString(m_newPath.c_str()));
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    RunUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(m_newPath));
    EXPECT_TRUE(m_boxes.m_texts.empty());
    std::filesystem::remove(m_newPath);
}

// The designer started from a program folder of its own: language files,
// skins and the help page.
class TablovexInFolder : public TablovexProgram
{
protected:
    void BeforeStart() override
    {
        std::filesystem::copy(SourceLangs(), m_folder.Path("RptLangs"),
                              std::filesystem::copy_options::recursive);
        m_folder.Write("Skins/autumn.esf", "[MainFrame]\nBtnFace=#DCE4EC\n");
        m_folder.Write("Skins/bad.smf", "no skin here\n");
        m_folder.Write("Skins/more/ocean.smf", "[MainFrame]\nBtnFace=#C0D0E0\n");
        AfxSetProgramFolder(m_folder.Path().c_str());
    }
    void TearDown() override
    {
        // The next start finds no skin and the programs' own language.
        m_app.GetIniFile().SetInt("Options", "Skin", -1);
        GetLangTable().SetLanguage(437, FALSE);
        TablovexProgram::TearDown();
        AfxSetProgramFolder(nullptr);
    }
    CProbeCmdUI Update(UINT nID)
    {
        CProbeCmdUI ui(nID);
        m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }
    CTestFolder m_folder;
};

TEST_F(TablovexInFolder, LanguageCommandsSwitchTheMenuAndDisableTheCurrentOne)
{
    GetLangTable().SetLanguage(437, FALSE);
    m_pFrame->SendMessage(WM_COMMAND, ID_LANG_CHS);
    RunUntilIdle();
    EXPECT_EQ(GetLangTable().GetCurCodePage(), 936);
    EXPECT_FALSE(Update(ID_LANG_CHS).m_bEnabled);
    EXPECT_EQ(Update(ID_LANG_CHS).m_nCheck, 1);
    EXPECT_TRUE(Update(ID_LANG_ENG).m_bEnabled);
    EXPECT_EQ(Update(ID_LANG_ENG).m_nCheck, 0);
    EXPECT_EQ(TranslateText("Main Field List:%d"), "主数据源 %d 的字段(只印第一行)");

    m_pFrame->SendMessage(WM_COMMAND, ID_LANG_CHT);
    RunUntilIdle();
    EXPECT_EQ(GetLangTable().GetCurCodePage(), 950);
    EXPECT_FALSE(Update(ID_LANG_CHT).m_bEnabled);
    EXPECT_TRUE(Update(ID_LANG_CHS).m_bEnabled);
    HMENU hBar = ::GetMenu(m_pFrame->m_hWnd);
    CString strFile;
    ::GetMenuString(hBar, TopMenuWith(hBar, ID_FILE_NEW), strFile.GetBuffer(64), 64, MF_BYPOSITION);
    strFile.ReleaseBuffer();
    EXPECT_EQ(strFile, "檔案(&F)");
    EXPECT_EQ(TranslateText("对象属性表"), "物件屬性表");
    // No window closed.
    EXPECT_EQ(m_pFrame->MDIGetActive()->GetActiveView(), m_pView);
}

// The About box, the print dialog's PDF printer and the property sheet's
// option lists are in the interface's language, as the menus are.
TEST_F(TablovexInFolder, AboutBoxPrinterAndPropertyListsSpeakTheInterfacesLanguage)
{
    struct Case
    {
        int nCodePage;
        const char* pszCaption;
        const char* pszOK;
        const char* pszVersion;
        const char* pszPdf;
        const char* pszMainDB;
        const char* pszSunken;
        const char* pszAccountFile;
    } cases[] = {
        {936, "关于 Tablovex", "确定", "Tablovex 3.41 版", "打印到 PDF 文件", "主数据源", "凹陷",
         "账套文件"},
        {437, "About Tablovex", "OK", "Tablovex 3.41", "Print to PDF file", "Main DB", "Sunken",
         "Account file"},
    };
    CDialogScript dialogs;
    for (const Case& c : cases)
    {
        GetLangTable().SetLanguage(c.nCodePage, FALSE);
        CString strOK;
        CString strVersion;
        dialogs.Push(
            [&](CDialog* p)
            {
                p->GetDlgItem(IDOK)->GetWindowText(strOK);
                p->GetDlgItem(IDC_ABOUT_VERSION)->GetWindowText(strVersion);
                p->EndDialog(IDOK);
            });
        m_pFrame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
        EXPECT_EQ(dialogs.GetLast().strCaption, c.pszCaption);
        EXPECT_EQ(strOK, c.pszOK);
        EXPECT_EQ(strVersion, c.pszVersion);

        std::vector<std::string> printers;
        dialogs.Push(
            [&](CDialog* p)
            {
                const HWND hList = ::GetDlgItem(p->m_hWnd, IDC_PRINT_PRINTER);
                const auto nCount = ::SendMessage(hList, CB_GETCOUNT, 0, 0);
                for (int i = 0; i < nCount; ++i)
                {
                    char buf[256] = {};
                    ::SendMessage(hList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
                    printers.emplace_back(buf);
                }
                p->EndDialog(IDCANCEL);
            });
        m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        RunUntilIdle();
        EXPECT_NE(std::find(printers.begin(), printers.end(), c.pszPdf), printers.end())
            << printers.size() << " printers";

        m_pFrame->m_pPropSheet->ShowObject(m_pDoc->GetReport());
        ASSERT_EQ(CPropTreeSheet::s_SourceType.GetSize(), 2);
        EXPECT_EQ(CPropTreeSheet::s_SourceType[0], c.pszMainDB);
        ASSERT_EQ(CPropTreeSheet::s_Effect.GetSize(), 4);
        EXPECT_EQ(CPropTreeSheet::s_Effect[2], c.pszSunken);
        // The database types by what they open; the codes stored stay.
        ASSERT_EQ(CPropTreeSheet::s_DBType.GetSize(), 2);
        EXPECT_EQ(CPropTreeSheet::s_DBType[1], c.pszAccountFile);
        EXPECT_EQ(CPropTreeSheet::s_DBTypeValue[1], "ACCESS");
    }
}

// The report's database type is named as what it opens, in the
// interface's language: the designer the main program starts on its
// account file (type "access" on the command line) says account file, and
// the other type is the database server.
TEST_F(TablovexInFolder, TheReportNamesItsDatabaseTypeAsWhatItOpens)
{
    CReport& report = *m_pDoc->GetReport();
    EXPECT_EQ(report.GetDBSetting().m_strDBType, "access");
    struct Case
    {
        int nCodePage;
        const char* pszLang;
        const char* pszFile;
        const char* pszServer;
    } cases[] = {
        {936, "chs", "账套文件", "数据库服务器"},
        {950, "cht", "帳套檔案", "資料庫伺服器"},
        {437, "eng", "Account file", "Database server"},
    };
    ShowProperties();
    CPropTreeSheet& sheet = *m_pFrame->m_pPropSheet;
    for (const Case& c : cases)
    {
        GetLangTable().SetLanguage(c.nCodePage, FALSE);
        sheet.ShowObject(&report);
        RunUntilIdle();
        auto* pRow =
            dynamic_cast<CPropTreeItemStrCombo*>(sheet.FindRow(&report.m_DBSetting.m_strDBType));
        ASSERT_NE(pRow, nullptr) << c.pszLang;
        EXPECT_EQ(pRow->GetCount(), 2) << c.pszLang;
        CString strShown;
        if (pRow->GetCurSel() >= 0) pRow->GetLBText(pRow->GetCurSel(), strShown);
        EXPECT_EQ(strShown, c.pszFile) << c.pszLang;
        EXPECT_GE(pRow->FindStringExact(-1, c.pszServer), 0) << c.pszLang;
        EXPECT_STREQ(reinterpret_cast<LPCTSTR>(pRow->GetValue()), "ACCESS") << c.pszLang;
        // Focused, the row says below the rows what each type opens.
        EXPECT_NE(pRow->GetDescription().Find(c.pszServer), -1) << c.pszLang;
        pRow->Select();
        sheet.GetTree().SetFocusedItem(pRow);
        RunUntilIdle();

        const std::string shot = ::testing::TempDir() + "tablovex-db-type-" + c.pszLang + ".png";
        CRect rcSheet;
        sheet.GetWindowRect(&rcSheet);
        EXPECT_TRUE(SaveScreenImage(rcSheet, shot.c_str()));
        std::printf("database type picture: %s\n", shot.c_str());
    }
    EXPECT_EQ(report.GetDBSetting().m_strDBType, "access"); // showing changes nothing
}

// In Chinese the save question's buttons and the preview's page are
// Chinese too, as the rest of the designer is.
TEST_F(TablovexInFolder, SaveQuestionButtonsAndPreviewPageSpeakTheInterfacesLanguage)
{
    GetLangTable().SetLanguage(936, FALSE);
    EXPECT_EQ(AfxTranslateFrameworkText("&Yes"), "是(&Y)");
    EXPECT_EQ(AfxTranslateFrameworkText("&No"), "否(&N)");
    EXPECT_EQ(AfxTranslateFrameworkText("Cancel"), "取消");

    // The save question as the program draws it, for a look at its buttons.
    static std::string s_shot;
    s_shot = ::testing::TempDir() + "tablovex-save-question-chs.png";
    SetTimer(nullptr, 0, 10,
             [](HWND, UINT, UINT_PTR id, DWORD)
             {
                 KillTimer(nullptr, id);
                 const HWND hBox = GetActiveWindow();
                 UpdateWindow(hBox);
                 EXPECT_TRUE(WriteWindowImage(hBox, s_shot.c_str()));
                 ::PostMessage(hBox, WM_KEYDOWN, VK_ESCAPE, 0);
             });
    CMessageBoxRequest request;
    request.strText = AfxTranslateFrameworkText("Save changes to %1?");
    request.strText.Replace("%1", m_pDoc->GetTitle());
    request.strCaption = "Tablovex";
    request.nType = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    EXPECT_EQ(CWindowMessageBox().Show(request), IDCANCEL);
    std::printf("save question: %s\n", s_shot.c_str());

    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    CString strStatus;
    m_pFrame->m_wndStatusBar.GetPaneText(0, strStatus);
    EXPECT_EQ(strStatus, "第 1 页");
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
}

// Started from the main program, the designer speaks the language it is
// told, whatever it last chose itself, and keeps it as its own choice.
class TablovexToldChinese : public TablovexInFolder
{
protected:
    void BeforeStart() override
    {
        TablovexInFolder::BeforeStart();
        m_lang.emplace(kLanguageEnvVar, "936");
    }
    std::optional<ScopedEnv> m_lang;
};

TEST_F(TablovexToldChinese, ShowsTheLanguageItIsToldAndKeepsIt)
{
    EXPECT_EQ(GetLangTable().GetCurCodePage(), 936);
    HMENU hBar = ::GetMenu(m_pFrame->m_hWnd);
    CString strFile;
    ::GetMenuString(hBar, TopMenuWith(hBar, ID_FILE_NEW), strFile.GetBuffer(64), 64, MF_BYPOSITION);
    strFile.ReleaseBuffer();
    EXPECT_EQ(strFile, "文件(&F)");
    EXPECT_EQ(m_app.GetProfileInt("Langs", "CurLang", -1), 936u);
}

TEST_F(TablovexInFolder, SkinItemsNameTheFilesAndChoosingOneAppliesIt)
{
    // Opening the Skins menu puts "<none>", "<default>" and the three files
    // in place of its placeholder.
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    HMENU hBar = ::GetMenu(m_pFrame->m_hWnd);
    ASSERT_NE(hBar, nullptr);
    const int nSkins = TopMenuWith(hBar, ID_SKIN_FIRST);
    ASSERT_GE(nSkins, 0);
    HMENU hSkins = ::GetSubMenu(hBar, nSkins);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hSkins),
                          MAKELPARAM(nSkins, FALSE));
    ASSERT_EQ(::GetMenuItemCount(hSkins), 5);
    CString strThird;
    ::GetMenuString(hSkins, 2, strThird.GetBuffer(64), 64, MF_BYPOSITION);
    strThird.ReleaseBuffer();
    EXPECT_EQ(strThird, "autumn");
    EXPECT_EQ(::GetMenuItemID(hSkins, 3), static_cast<UINT>(ID_SKIN_FIRST + 3));

    // The fourth item applies the second file found.
    m_pFrame->SendMessage(WM_COMMAND, ID_SKIN_FIRST + 3);
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->m_nSkin, 3);
    EXPECT_EQ(m_app.GetIniFile().GetInt("Options", "Skin", -1), 3);
    ASSERT_EQ(m_boxes.m_texts.size(), 1u); // bad.smf is no skin
    EXPECT_EQ(m_boxes.m_texts[0], "Can't load skin success. May be the file format is wrong.");

    m_pFrame->SendMessage(WM_COMMAND, ID_SKIN_FIRST + 2);
    RunUntilIdle();
    EXPECT_EQ(m_app.GetIniFile().GetInt("Options", "Skin", -1), 2);
    EXPECT_EQ(m_boxes.m_texts.size(), 1u);
    m_pFrame->SendMessage(WM_COMMAND, ID_SKIN_FIRST);
    RunUntilIdle();
    EXPECT_EQ(m_app.GetIniFile().GetInt("Options", "Skin", -1), 0);
}

TEST_F(TablovexInFolder, HelpOpensTheLanguagesPageOrNamesTheMissingOne)
{
    // A stand-in for the desktop's opener writes what it was asked to open,
    // under another name first, so the file is whole once it is there.
    const std::string strOut = m_folder.Path("opened.txt");
    m_folder.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" > '" + strOut + ".part' && mv '" +
                                       strOut + ".part' '" + strOut + "'\n");
    std::filesystem::permissions(m_folder.Path("bin/xdg-open"), std::filesystem::perms::owner_all);
    const std::string strOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (m_folder.Path("bin") + ":" + strOldPath).c_str(), 1);

    GetLangTable().SetLanguage(437, FALSE);
    const std::string strHelp = m_folder.Path("RptLangs/eng/Tablovex.html");
    ASSERT_TRUE(std::filesystem::exists(strHelp));
    m_pFrame->SendMessage(WM_COMMAND, ID_HELP_CONTENT);
    for (int i = 0; i < 100 && !std::filesystem::exists(strOut); ++i)
        ::usleep(20000);
    EXPECT_EQ(CTestFolder::Read(strOut), strHelp + "\n");
    EXPECT_TRUE(m_boxes.m_texts.empty());

    std::filesystem::remove(strHelp);
    m_pFrame->SendMessage(WM_COMMAND, ID_HELP_CONTENT);
    ::setenv("PATH", strOldPath.c_str(), 1);
    ASSERT_EQ(m_boxes.m_texts.size(), 1u);
    EXPECT_EQ(m_boxes.m_texts[0], CString("Can't find the help file. ") + strHelp.c_str() + "!");
}

TEST_F(TablovexProgram, GB2BIG5ConvertsEveryTemplateOfTheTreeAndSkipsBrokenOnes)
{
    CTestFolder source;
    CTestFolder target;
    WriteLabelTemplate(source.Path("a.rpt"), "出库单", "单据");
    WriteLabelTemplate(source.Path("sub/a.rpt"), "发货单");
    WriteLabelTemplate(source.Path("sub/b.rpt"), "简体");
    source.Write("broken.rpt", "not a template");
    target.Write("broken.rpt", "kept");
    m_pDoc->SetModifiedFlag(FALSE);

    CStringArray failed;
    m_pDoc->ConvertFolderToBig5(source.Path().c_str(), target.Path().c_str(), failed);
    EXPECT_FALSE(g_bLoadAsBig5);
    ASSERT_EQ(failed.GetSize(), 1);
    EXPECT_EQ(failed[0], CString(source.Path("broken.rpt").c_str()));
    // A template that could not be read leaves its target as it was.
    EXPECT_EQ(CTestFolder::Read(target.Path("broken.rpt")), "kept");
    // Of the two of one name, the one converted last stays.
    EXPECT_EQ(LabelCaption(target.Path("a.rpt")), "發貨單");
    EXPECT_EQ(LabelCaption(target.Path("b.rpt")), "簡體");
    // The source stays as it was; a normal load converts nothing.
    EXPECT_EQ(LabelCaption(source.Path("a.rpt")), "出库单");
    // The document shows the last converted template under its new name.
    EXPECT_EQ(m_pDoc->GetPathName(), CString(target.Path("b.rpt").c_str()));
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(m_pView->GetReport(), m_pDoc->GetReport());

    // In place: the source folder is the target.
    CStringArray failedInPlace;
    m_pDoc->ConvertFolderToBig5(target.Path().c_str(), target.Path().c_str(), failedInPlace);
    EXPECT_EQ(LabelCaption(target.Path("b.rpt")), "簡體");
}

// Every built-in template of the program folder, in each language, opens in
// the designer and saves back byte for byte, but for the connection settings
// the designer puts in from its own start.
TEST_F(TablovexProgram, OpensAndSavesEveryBuiltInTemplateUnchanged)
{
    CTestFolder saved;
    int nTemplates = 0;
    for (const char* pszLang : {"chs", "cht", "eng"})
    {
        const std::string folder =
            std::string(TestProgramFolder()) + "Langs/" + pszLang + "/Report";
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            SCOPED_TRACE(entry.path().string());
            ++nTemplates;
            ASSERT_TRUE(m_pDoc->OnOpenDocument(entry.path().string().c_str()));
            const std::string out = saved.Path("out.rpt");
            ASSERT_TRUE(m_pDoc->OnSaveDocument(out.c_str()));

            CReportEx expected;
            {
                CFile file(entry.path().string().c_str(), CFile::modeRead);
                CArchive ar(&file, CArchive::load);
                expected.Serialize(ar);
            }
            const CRptDBSetting& opened = m_pDoc->GetReport()->m_DBSetting;
            expected.m_DBSetting.m_strServerName = opened.m_strServerName;
            expected.m_DBSetting.m_strServerAcc = opened.m_strServerAcc;
            expected.m_DBSetting.m_strDBName = opened.m_strDBName;
            expected.m_DBSetting.m_strDBType = opened.m_strDBType;
            const std::string want = saved.Path("want.rpt");
            {
                CFile file(want.c_str(), CFile::modeCreate | CFile::modeWrite);
                CArchive ar(&file, CArchive::store);
                expected.Serialize(ar);
                ar.Close();
            }
            EXPECT_EQ(CTestFolder::Read(out), CTestFolder::Read(want));
        }
    }
    EXPECT_GE(nTemplates, 18);
    EXPECT_TRUE(m_boxes.m_texts.empty());
}

} // namespace

namespace
{

TEST_F(TablovexProgram, PrintingLaysThePagesOutFirst)
{
    CClientDC screen(m_pView);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    dc.m_bPrinting = TRUE;
    CPrintInfo info;
    info.SetMaxPage(0xFFFF);
    m_pView->OnPrepareDC(&dc, &info);
    m_pView->OnBeginPrinting(&dc, &info);
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_GE(info.GetMaxPage(), 1u);
    EXPECT_LT(info.GetMaxPage(), 0xFFFFu);
    m_pView->OnEndPrinting(&dc, &info);
}

} // namespace

namespace
{

TEST_F(TablovexProgram, ClosedToolBoxLosesItsCheckMarkAndStaysHiddenNextTime)
{
    CProbeCmdUI shown(ID_VIEW_TOOLBOX);
    m_pFrame->OnCmdMsg(ID_VIEW_TOOLBOX, CN_UPDATE_COMMAND_UI, &shown, nullptr);
    EXPECT_EQ(shown.m_nCheck, 1);
    // The user closes the tool box.
    m_pFrame->ShowControlBar(&m_pFrame->m_wndToolBox, FALSE, FALSE);
    CProbeCmdUI closed(ID_VIEW_TOOLBOX);
    m_pFrame->OnCmdMsg(ID_VIEW_TOOLBOX, CN_UPDATE_COMMAND_UI, &closed, nullptr);
    EXPECT_EQ(closed.m_nCheck, 0);
    EXPECT_FALSE(m_pFrame->m_bShowToolBox);
    m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    EXPECT_EQ(m_app.GetProfileInt("Options", "ToolBox", 1), 0);
    m_app.WriteProfileInt("Options", "ToolBox", 1);
}

} // namespace

namespace
{

TEST_F(TablovexProgram, GB2BIG5DialogAsksForTwoFolders)
{
    CGB2BIG5Dlg dlg(m_pFrame);
    ASSERT_TRUE(dlg.Create(IDD_GB2BIG5, m_pFrame));
    dlg.ShowWindow(SW_SHOW);
    RunUntilIdle();
    EXPECT_TRUE(dlg.m_editSource.GetFlags() & FEC_FOLDER);
    EXPECT_TRUE(dlg.m_editTarget.GetFlags() & FEC_FOLDER);
    dlg.m_editSource.SetWindowText("/data/in");
    dlg.m_editTarget.SetWindowText("/data/out");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_strSource, "/data/in");
    EXPECT_EQ(dlg.m_strTarget, "/data/out");
    const std::string shot = ::testing::TempDir() + "tablovex-gb2big5.png";
    CRect rc;
    dlg.GetWindowRect(&rc);
    EXPECT_TRUE(SaveScreenImage(rc, shot.c_str()));
    std::printf("GB2BIG5 dialog picture: %s\n", shot.c_str());
    dlg.DestroyWindow();
}

} // namespace

namespace
{

// A template stored for a server, opened by a path alone (no type argument).
class TablovexServerTemplate : public TablovexProgram
{
protected:
    void BeforeStart() override
    {
        CReportEx report;
        CRptDBSetting& db = report.GetDBSetting();
        db.SetDBType("SQLSERVER");
        db.SetServerName("srv");
        db.SetServerAcc("sa");
        db.SetDBName("stock");
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
        ar.Close();
        m_argv = {"tablovex", m_path.c_str()};
    }
};

TEST_F(TablovexServerTemplate, KeepsItsTypeButTakesTheDesignersConnectionValues)
{
    const CRptDBSetting& db = m_pDoc->GetReport()->GetDBSetting();
    EXPECT_EQ(db.m_strDBType, "SQLSERVER");
    EXPECT_EQ(db.m_strServerName, "");
    EXPECT_EQ(db.m_strServerAcc, "");
    EXPECT_EQ(db.m_strDBName, "");
}

// Whether the recent-file list names the path.
bool RecentListNames(CWinApp& app, const std::string& path)
{
    CRecentFileList* pList = app.m_pRecentFileList;
    for (int i = 0; pList && i < pList->GetSize(); ++i)
        if ((*pList)[i] == CString(path.c_str())) return true;
    return false;
}

TEST_F(TablovexNewPath, TheRecentListWaitsForTheSaveAndFailuresNameWhatIsMissing)
{
    ASSERT_NE(m_app.m_pRecentFileList, nullptr);
    EXPECT_FALSE(RecentListNames(m_app, m_newPath)) << "named before it was saved";

    // The template names no database: the message says which property to
    // fill in, where the report's properties are, and names no empty
    // database.
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_CONNECT);
    RunUntilIdle();
    ASSERT_EQ(m_boxes.m_texts.size(), 1u);
    EXPECT_NE(m_boxes.m_texts[0].Find("Database property"), -1) << m_boxes.m_texts[0].GetString();
    EXPECT_EQ(m_boxes.m_texts[0].Find("FAIL To Open DB"), -1) << "an empty name was named";
    EXPECT_TRUE(m_pFrame->m_arrMainFieldList.empty());
    // A click on the paper outside the bands shows the report's rows,
    // Database among them.
    const CPoint pt = m_pView->DesignToClient(CRect(200, 200, 200, 200)).TopLeft();
    m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    RunUntilIdle();
    EXPECT_NE(m_pFrame->m_pPropSheet->FindRow(&m_pDoc->GetReport()->GetDBSetting().m_strDBName),
              nullptr);

    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    RunUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(m_newPath));
    EXPECT_TRUE(RecentListNames(m_app, m_newPath));

    // The file goes away; opening it from the list names it and says it
    // is missing, and the list lets it go.
    m_pDoc->OnCloseDocument();
    RunUntilIdle();
    std::filesystem::remove(m_newPath);
    CRecentFileList& list = *m_app.m_pRecentFileList;
    int nEntry = -1;
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == CString(m_newPath.c_str())) nEntry = i;
    ASSERT_GE(nEntry, 0);
    m_boxes.m_texts.clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + static_cast<UINT>(nEntry));
    RunUntilIdle();
    ASSERT_EQ(m_boxes.m_texts.size(), 1u);
    EXPECT_EQ(m_boxes.m_texts[0], CString(("The template " + m_newPath + " was not found.").c_str()));
    EXPECT_FALSE(RecentListNames(m_app, m_newPath));

    // A file that is there but is no template is named as unreadable.
    { std::ofstream(m_newPath) << "not a template"; }
    m_boxes.m_texts.clear();
    EXPECT_EQ(m_app.OpenDocumentFile(m_newPath.c_str()), nullptr);
    ASSERT_EQ(m_boxes.m_texts.size(), 1u);
    EXPECT_NE(m_boxes.m_texts[0].Find(m_newPath.c_str()), -1) << m_boxes.m_texts[0].GetString();
    EXPECT_NE(m_boxes.m_texts[0].Find("could not be read"), -1);
    std::filesystem::remove(m_newPath);
    m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
}

TEST_F(TablovexNewPath, TakesThePathOnceAndLaterNewTemplatesAreUnnamed)
{
    const std::string strName = std::filesystem::path(m_newPath).filename().string();
    EXPECT_EQ(m_pDoc->GetTitle(), CString(strName.c_str()));
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    RunUntilIdle();
    auto* pView = dynamic_cast<CTablovexView*>(m_pFrame->MDIGetActive()->GetActiveView());
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pView->GetDocument(), m_pDoc);
    EXPECT_TRUE(pView->GetDocument()->GetPathName().IsEmpty());
    EXPECT_EQ(pView->GetDocument()->GetTitle().Left(6), "Report");
    EXPECT_EQ(m_app.GetTemplatePath(), "");
}

} // namespace

namespace
{

// A printer that is always there: the application's own DEVMODE block.
class CFixedPrinter : public CWinAppPrintHost
{
public:
    BOOL GetPrinterDeviceDefaults(CWinApp& app, PRINTDLG* pPrintDlg) override
    {
        if (!app.m_hDevMode)
        {
            app.m_hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
            auto* dm = static_cast<DEVMODE*>(GlobalLock(app.m_hDevMode));
            dm->dmSize = sizeof(DEVMODE);
            dm->dmOrientation = DMORIENT_PORTRAIT;
            dm->dmPaperSize = DMPAPER_A4;
            GlobalUnlock(app.m_hDevMode);
        }
        pPrintDlg->hDevMode = app.m_hDevMode;
        pPrintDlg->hDevNames = app.m_hDevNames;
        return TRUE;
    }
    void OnFilePrintSetup(CWinApp&) override {}
};

// A landscape template on Letter paper, opened by a path alone.
class TablovexLandscape : public TablovexProgram
{
protected:
    void BeforeStart() override
    {
        CReportEx report;
        report.SetOrientation(DMORIENT_LANDSCAPE);
        report.SetPaperSize(DMPAPER_LETTER);
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
        ar.Close();
        m_argv = {"tablovex", m_path.c_str()};
    }
    void TearDown() override
    {
        TablovexProgram::TearDown();
        if (m_pOldPrinter) AfxSetWinAppPrintHost(m_pOldPrinter);
        GlobalFree(m_app.m_hDevMode);
        m_app.m_hDevMode = nullptr;
    }
    CFixedPrinter m_printer;
    CWinAppPrintHost* m_pOldPrinter = nullptr;
};

TEST_F(TablovexLandscape, OpeningTheTemplateGivesThePrinterItsPaper)
{
    // With a printer (the views put the system's printer layer in place as
    // they are made, so the stand-in comes after them), open it again.
    m_pOldPrinter = AfxSetWinAppPrintHost(&m_printer);
    ASSERT_TRUE(m_pDoc->OnOpenDocument(m_path.c_str()));
    ASSERT_NE(m_app.m_hDevMode, nullptr);
    auto* dm = static_cast<DEVMODE*>(GlobalLock(m_app.m_hDevMode));
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm->dmFields & (DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH),
              static_cast<DWORD>(DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH));
    GlobalUnlock(m_app.m_hDevMode);
}

} // namespace

namespace
{

// Editing in the design view, by commands and injected mouse and key events.
class TablovexEditing : public TablovexProgram
{
protected:
    CRptSection& Band() const { return m_pDoc->GetReport()->m_PageHeader; }
    // The client point of a point in the page header's coordinates.
    CPoint InBand(int x, int y) const
    {
        const CPoint o = Band().GetOrigin();
        return m_pView->DesignToClient(CRect(x + o.x, y + o.y, x + o.x, y + o.y)).TopLeft();
    }
    // The page header's coordinates of a client point.
    CPoint BandPoint(CPoint pt) const
    {
        const CPoint p = m_pView->ClientToDesign(pt);
        return CPoint(p.x - Band().GetOrigin().x, p.y - Band().GetOrigin().y);
    }
    void Press(CPoint pt, UINT nFlags = 0)
    {
        m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | nFlags, MAKELPARAM(pt.x, pt.y));
        m_pView->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(pt.x, pt.y));
        RunUntilIdle();
    }
    void Command(UINT nID)
    {
        m_pFrame->SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }
    BOOL Enabled(UINT nID)
    {
        CProbeCmdUI probe(nID);
        m_pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.m_bEnabled;
    }
    void Drag(CRptCtrlObj* pObject, int dx)
    {
        // Each press elsewhere, so two drags never make a double click.
        CPoint pt = Centre(pObject);
        pt.x += 8 * (m_nDrags++ % 3) - 8;
        MouseMove(pt);
        MouseDown(pt);
        MouseMove(CPoint(pt.x + dx / 2, pt.y));
        MouseMove(CPoint(pt.x + dx, pt.y));
        MouseUp(CPoint(pt.x + dx, pt.y));
        RunUntilIdle();
    }
    size_t Count() const { return Band().GetObjects().size(); }
    // Enter as the program's message loop has it: the windows from the
    // focused one up see it before it is dispatched.
    void Enter()
    {
        MSG msg{::GetFocus(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        if (!AfxPreTranslateMessage(&msg)) ::DispatchMessage(&msg);
        RunUntilIdle();
    }
    int m_nDrags = 0;
};

TEST_F(TablovexEditing, ToolsInsertAtThePressAndShiftKeepsTheTool)
{
    Command(40015);
    EXPECT_EQ(m_pView->GetTool(), 1);
    const CPoint pt = InBand(8000, -700);
    Press(pt, MK_SHIFT);
    ASSERT_EQ(Count(), 5u);
    auto* pLabel = dynamic_cast<CRptLabel*>(Band().GetObjects().back().get());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->GetRect().TopLeft(), BandPoint(pt));
    EXPECT_EQ(m_pView->GetCurObject(), pLabel);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pView->GetTool(), 1) << "Shift keeps the tool";
    // Without Shift the tool ends after the next object.
    Command(40022);
    Press(InBand(8000, -1200));
    EXPECT_EQ(Count(), 6u);
    EXPECT_NE(dynamic_cast<CRptRect*>(Band().GetObjects().back().get()), nullptr);
    EXPECT_EQ(m_pView->GetTool(), 0);
    // The Delete key removes the current object.
    PressKey(VK_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Count(), 5u);
    EXPECT_EQ(m_pView->GetCurObject(), nullptr);
    EXPECT_EQ(m_pView->GetCurItem(), m_pDoc->GetReport());
}

TEST_F(TablovexEditing, FieldReleaseOverABandPlacesTheLabelAndItsField)
{
    CRptDataSource source;
    m_pFrame->ShowMainFieldList(&source, 0);
    CFieldListBar* pBar = m_pFrame->m_arrMainFieldList.at(0);
    FieldListNotify notify{};
    notify.hdr = {pBar->m_hWnd, 40052, kFieldPressed};
    notify.strField = "Qty";
    notify.nKind = 1;
    notify.nNumber = 0;
    notify.strDesc = "数量 Quantity";
    m_pFrame->SendMessage(WM_NOTIFY, 40052, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(m_pView->GetTool(), 14);
    const CPoint pt = InBand(7000, -600);
    m_pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    RunUntilIdle();
    EXPECT_EQ(m_pView->GetTool(), 0);
    ASSERT_EQ(Count(), 6u);
    auto* pField = dynamic_cast<CRptEdit*>(Band().GetObjects()[4].get());
    auto* pLabel = dynamic_cast<CRptLabel*>(Band().GetObjects()[5].get());
    ASSERT_NE(pField, nullptr);
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->m_strCaption, "数量 Quantity");
    EXPECT_EQ(pLabel->GetRect().TopLeft(), BandPoint(pt));
    EXPECT_EQ(pField->m_strField, "Qty");
    EXPECT_EQ(pField->m_nDataSrcType, 1);
    // 1.2 default label widths right of the label (drawing fits the label
    // to its text later).
    EXPECT_EQ(pField->GetRect().left,
              BandPoint(pt).x + static_cast<int>(CRptLabel().m_nWidth * 1.2));
    EXPECT_EQ(pField->GetRect().top, pLabel->m_nTop);
    EXPECT_EQ(pField->m_nSelected, 1);
    EXPECT_EQ(m_pView->GetCurObject(), pLabel);
    // The field list of data source 2 (bar 40054) does not arm the tool.
    notify.hdr = {pBar->m_hWnd, 40054, kFieldPressed};
    m_pFrame->SendMessage(WM_NOTIFY, 40054, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(m_pView->GetTool(), 0);
    pBar->m_pDataSource = nullptr;
}

TEST_F(TablovexEditing, AlignSizeAndZOrderActOnTheMarkedObjects)
{
    CRptCtrlObj* pFirst = Object(0);
    CRptCtrlObj* pSecond = Object(1);
    pSecond->m_nTop = -500;
    pSecond->m_nHeight = 200;
    ClickOn(pFirst);
    ShiftClickOn(pSecond);
    ASSERT_EQ(m_pView->GetCurObject(), pFirst);
    struct Case
    {
        UINT nID;
        int CRptCtrlObj::*pField;
    };
    for (const Case& c : {Case{40039, &CRptCtrlObj::m_nLeft}, Case{40041, &CRptCtrlObj::m_nTop}})
    {
        Command(c.nID);
        EXPECT_EQ(pSecond->*c.pField, pFirst->*c.pField) << c.nID;
    }
    // Same width and height (labels fit their text when drawn): the line
    // takes the rectangle's.
    CRptCtrlObj* pLine = Object(2);
    CRptCtrlObj* pRect = Object(3);
    ClickOn(pRect);
    pLine->m_nSelected = 1;
    Command(40046);
    EXPECT_EQ(pLine->m_nWidth, pRect->m_nWidth);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_FALSE(Enabled(40045));
    EXPECT_FALSE(Enabled(40050));
    EXPECT_TRUE(Enabled(40039));
    // Z-order: to the end of the band's list (drawn last) and back.
    m_pDoc->SetModifiedFlag(FALSE);
    Command(40037);
    EXPECT_EQ(Band().GetObjects().back().get(), pRect);
    EXPECT_TRUE(m_pDoc->IsModified());
    Command(40038);
    EXPECT_EQ(Band().GetObjects().front().get(), pRect);
}

TEST_F(TablovexEditing, CopyPastesRightOfTheOriginalAndCutTakesEveryMarkedObject)
{
    CRptCtrlObj* pLabel = Object(0);
    ClickOn(pLabel);
    Command(ID_EDIT_COPY);
    // Into the band: its caption bar makes it the current item.
    CPoint ptCaption = m_pView->DesignToClient(Band().m_rcCaption).CenterPoint();
    m_pView->ClientToScreen(&ptCaption);
    MouseMove(ptCaption);
    MouseDown(ptCaption);
    MouseUp(ptCaption);
    RunUntilIdle();
    ASSERT_EQ(m_pView->GetCurItem(), &Band());
    ASSERT_TRUE(Enabled(ID_EDIT_PASTE));
    m_pDoc->SetModifiedFlag(FALSE);
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(Count(), 5u);
    auto* pCopy = dynamic_cast<CRptLabel*>(Band().GetObjects().back().get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->m_strCaption, "出库单 Delivery");
    const int nFive =
        m_pView->ClientToDesign(CPoint(5, 0)).x - m_pView->ClientToDesign(CPoint(0, 0)).x;
    EXPECT_EQ(pCopy->m_nLeft, pLabel->m_nLeft + nFive);
    EXPECT_EQ(pCopy->m_nTop, pLabel->m_nTop);
    EXPECT_EQ(m_pView->GetCurObject(), pCopy);
    EXPECT_TRUE(m_pDoc->IsModified());
    // Again: the offset does not add up.
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(Count(), 6u);
    EXPECT_EQ(Band().GetObjects().back()->m_nLeft, pCopy->m_nLeft);

    // A data source's record pastes nothing and leaves the template as it was.
    m_pDoc->SetModifiedFlag(FALSE);
    EXPECT_EQ(m_pView->PasteObject("CRptDataSource"), 0);
    EXPECT_EQ(Count(), 6u);
    EXPECT_FALSE(m_pDoc->IsModified());

    // Cut with three objects: the current one travels, all three go.
    ClickOn(Object(1));
    ShiftClickOn(Object(3));
    ShiftClickOn(Object(5));
    Command(ID_EDIT_CUT);
    EXPECT_EQ(Count(), 3u);
    EXPECT_EQ(m_pView->GetClipboard().GetAvailableFormat(), "CRptLabel");
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE)) << "nothing is current";
}

TEST_F(TablovexEditing, APasteReadsWhatAnotherDesignerCopied)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CObjClipboard clipboard;
        CRptLabel label;
        label.m_strCaption = "从另一个 designer";
        label.SetRect(300, -200, 2300, -600);
        _exit(clipboard.CopyObject(nullptr, "CRptLabel", &label) == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ClickOn(Object(0));
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(Count(), 5u);
    auto* pCopy = dynamic_cast<CRptLabel*>(Band().GetObjects().back().get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->m_strCaption, "从另一个 designer");
    EXPECT_EQ(pCopy->m_nTop, -200);
}

TEST_F(TablovexEditing, ADamagedRecordSaysDropFailedAndAddsNothing)
{
    const UINT nFormat = RegisterClipboardFormat("CRptLabel");
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(hMem), "\xff\xff\xff", 3);
    GlobalUnlock(hMem);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(nFormat, hMem);
    CloseClipboard();
    ClickOn(Object(0));
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Count(), 4u);
    ASSERT_FALSE(m_boxes.m_texts.empty());
    EXPECT_EQ(m_boxes.m_texts.back(), "Drop failed");
}

TEST_F(TablovexEditing, UndoAndRedoFollowTheDragsOfLiveObjectsOnly)
{
    CRptCtrlObj* pLabel = Object(0);
    const CRect rcBefore = pLabel->GetRect();
    Drag(pLabel, 40);
    const CRect rcAfter = pLabel->GetRect();
    ASSERT_NE(rcAfter, rcBefore);
    m_pDoc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pLabel->GetRect(), rcBefore);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_TRUE(Enabled(ID_EDIT_REDO));
    Command(ID_EDIT_REDO);
    EXPECT_EQ(pLabel->GetRect(), rcAfter);
    // A new drag after an Undo drops the Redo step.
    Command(ID_EDIT_UNDO);
    Drag(pLabel, 20);
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pLabel->GetRect(), rcBefore);

    // Once the dragged object is deleted its entries are gone.
    Drag(pLabel, 40);
    EXPECT_EQ(m_pView->GetUndoStore()->GetUndoCount(), 1);
    CRptCtrlObj* pSecond = Object(1);
    Drag(pSecond, 30);
    ASSERT_EQ(m_pView->GetUndoStore()->GetUndoCount(), 2);
    ClickOn(pSecond);
    PressKey(VK_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Count(), 3u);
    EXPECT_EQ(m_pView->GetUndoStore()->GetUndoCount(), 1);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pLabel->GetRect(), rcBefore)
        << "the label's drag is taken back, not the deleted one's";
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));

    // A key move is not recorded: Undo takes back the drag before it.
    const CRect rcNow = pLabel->GetRect();
    Drag(pLabel, 30);
    PressKey(VK_RIGHT);
    RunUntilIdle();
    ASSERT_NE(pLabel->GetRect(), rcNow);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pLabel->GetRect(), rcNow);
}

} // namespace

namespace
{
// A template shorter than the default printable height still lies on white
// paper when no printer is installed.
TEST_F(TablovexEditing, AShortTemplateLiesOnWhitePaper)
{
    Band().m_nHeight = 300;
    m_pView->UpdatePageLayout();
    m_pView->UpdateScrollSizes();
    ASSERT_LT(m_pView->GetContentHeight(), 6000);
    m_pView->Invalidate();
    m_pView->UpdateWindow();
    RunUntilIdle();
    const CPoint pt = m_pView->DesignToClient(CRect(0, 0, 0, 0)).TopLeft();
    CClientDC dc(m_pView);
    // The report header's body, below its caption bar.
    const CRect rcHeader = m_pView->DesignToClient(m_pDoc->GetReport()->m_RptHeader.m_rcBand);
    EXPECT_EQ(dc.GetPixel(pt.x + 10, rcHeader.bottom - 3), RGB(255, 255, 255));
}
} // namespace

namespace
{
TEST_F(TablovexEditing, BoldAndAlignmentFollowTheCurrentTextObject)
{
    auto* pLabel = dynamic_cast<CRptLabel*>(Object(0));
    ASSERT_NE(pLabel, nullptr);
    ClickOn(pLabel);
    auto check = [this](UINT nID)
    {
        CProbeCmdUI probe(nID);
        m_pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.m_nCheck;
    };
    EXPECT_EQ(check(40007), 0);
    Command(40007);
    EXPECT_EQ(pLabel->m_nBold, 1);
    EXPECT_EQ(check(40007), 1);
    EXPECT_TRUE(m_pDoc->IsModified());
    // The format bar asks the view for the format and sees bold.
    CHARHDR query{};
    query.hdr = {m_pFrame->m_wndFormatBar.m_hWnd, 40044, FN_GETFORMAT};
    m_pFrame->SendMessage(WM_NOTIFY, 40044, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(query.cf.dwEffects & CFE_BOLD, static_cast<DWORD>(CFE_BOLD));
    EXPECT_EQ(query.cf.yHeight, pLabel->m_nFontSize * 20);
    Command(40007);
    EXPECT_EQ(pLabel->m_nBold, 0);
    // A size chosen in the bar.
    CHARHDR apply{};
    apply.hdr = {m_pFrame->m_wndFormatBar.m_hWnd, 40044, FN_SETFORMAT};
    apply.cf.cbSize = sizeof(CHARFORMAT);
    apply.cf.dwMask = CFM_SIZE;
    apply.cf.yHeight = 18 * 20;
    m_pFrame->SendMessage(WM_NOTIFY, 40044, reinterpret_cast<LPARAM>(&apply));
    EXPECT_EQ(pLabel->m_nFontSize, 18);

    // Alignment: left 3, centre 4, right 5; the column decides the check.
    for (const auto& [nID, nMode] :
         {std::pair{40011u, 3}, std::pair{40012u, 4}, std::pair{40013u, 5}})
    {
        Command(nID);
        EXPECT_EQ(pLabel->m_nAlignMode, nMode);
        EXPECT_EQ(check(nID), 1);
    }
    pLabel->m_nAlignMode = 7;
    EXPECT_EQ(check(40012), 1);
    EXPECT_EQ(check(40011), 0);

    // A rectangle: enabled, indeterminate, nothing changes.
    ClickOn(Object(3));
    EXPECT_TRUE(Enabled(40007));
    EXPECT_EQ(check(40007), 2);
    Command(40007);
    EXPECT_EQ(pLabel->m_nBold, 0);
}
} // namespace

namespace
{
TEST_F(TablovexEditing, ANewLabelTakesItsTypedCaptionAndWidensOnEnter)
{
    Command(40015);
    const CPoint pt = InBand(7000, -1150);
    CPoint ptScreen = pt;
    m_pView->ClientToScreen(&ptScreen);
    MouseMove(ptScreen);
    MouseDown(ptScreen);
    MouseUp(ptScreen);
    RunUntilIdle();
    auto* pLabel = dynamic_cast<CRptLabel*>(m_pView->GetCurObject());
    ASSERT_NE(pLabel, nullptr);
    ASSERT_TRUE(m_pView->IsEditing());
    EXPECT_FALSE(Enabled(40007)) << "text style waits for the editor";
    const int nWidth = pLabel->m_nWidth;
    m_pView->GetCaptionEdit().SetWindowText("");
    TypeText("合计金额 Total amount of the delivery");
    RunUntilIdle();

    // The picture with the editor open.
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    RunUntilIdle();
    const std::string shot = ::testing::TempDir() + "tablovex-caption-editor.png";
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    EXPECT_TRUE(SaveScreenImage(rcFrame, shot.c_str()));
    std::printf("caption editor picture: %s\n", shot.c_str());

    m_pDoc->SetModifiedFlag(FALSE);
    Enter();
    EXPECT_FALSE(m_pView->IsEditing());
    EXPECT_EQ(pLabel->m_strCaption, "合计金额 Total amount of the delivery");
    EXPECT_GT(pLabel->m_nWidth, nWidth);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pView->GetCurObject(), pLabel);
    // Enter again opens it on the current label; a press elsewhere closes it.
    Enter();
    EXPECT_TRUE(m_pView->IsEditing());
    ClickOn(Object(3));
    EXPECT_FALSE(m_pView->IsEditing());
    EXPECT_EQ(m_pView->GetCurObject(), Object(3));
}
} // namespace

namespace
{
// Keys as the program's loop has them: the frame's accelerators first.
void PumpKeys()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && AfxPumpMessage())
    {
    }
}

TEST_F(TablovexEditing, InsertDeleteAndShiftKeysCopyCutPasteAndUndo)
{
    CRptCtrlObj* pLabel = Object(0);
    ClickOn(pLabel);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    ASSERT_EQ(m_pView->GetClipboard().GetAvailableFormat(), "");

    PressKey(VK_INSERT, ModCtrl);
    PumpKeys();
    EXPECT_EQ(m_pView->GetClipboard().GetAvailableFormat(), "CRptLabel");
    EXPECT_EQ(Count(), 4u);
    PressKey(VK_INSERT, ModShift);
    PumpKeys();
    ASSERT_EQ(Count(), 5u);
    CRptCtrlObj* pCopy = Band().GetObjects().back().get();
    EXPECT_EQ(m_pView->GetCurObject(), pCopy);
    // The pasted copy's drag is taken back.
    const CRect rcPasted = pCopy->GetRect();
    Drag(pCopy, 40);
    ASSERT_NE(pCopy->GetRect(), rcPasted);
    PressKey(VK_BACK, ModAlt);
    PumpKeys();
    EXPECT_EQ(pCopy->GetRect(), rcPasted);
    // Shift+Delete cuts the copy, the Delete key's own deletion not added.
    PressKey(VK_DELETE, ModShift);
    PumpKeys();
    EXPECT_EQ(Count(), 4u);
    EXPECT_EQ(Band().GetObjects()[0].get(), pLabel);
}

TEST_F(TablovexEditing, ZoomMovesAndScalesTheOpenCaptionEditorAndKeepsTheTyping)
{
    auto* pLabel = dynamic_cast<CRptLabel*>(Object(0));
    const int nFontSize = pLabel->m_nFontSize;
    ClickOn(pLabel);
    // The tracker follows a zoom.
    Command(ID_VIEW_ZOOM150);
    ASSERT_EQ(m_pView->GetZoom(), 150);
    CRect rcView;
    pLabel->GetRectInView(rcView);
    EXPECT_EQ(m_pView->GetTracker().m_rect.TopLeft(), m_pView->DesignToClient(rcView).TopLeft());

    auto editorFont = [this]
    {
        LOGFONT lf{};
        m_pView->GetCaptionEdit().GetFont()->GetLogFont(&lf);
        return std::abs(lf.lfHeight);
    };
    auto editorRect = [this]
    {
        CRect rc;
        m_pView->GetCaptionEdit().GetWindowRect(&rc);
        m_pView->ScreenToClient(&rc);
        return rc;
    };
    Command(ID_VIEW_ZOOM100);
    Enter();
    ASSERT_TRUE(m_pView->IsEditing());
    const int nHeight100 = editorFont();
    // As high as the label's text is drawn: its points in twips, on screen.
    EXPECT_EQ(nHeight100,
              m_pView->DesignToClient(CRect(0, 0, 0, -pLabel->m_nFontSize * 20)).Height());
    m_pView->GetCaptionEdit().SetWindowText("");
    TypeText("Zoomed");
    RunUntilIdle();

    for (const UINT nID : {UINT{ID_VIEW_ZOOM150}, UINT{ID_VIEW_ZOOMOUT}, UINT{ID_VIEW_FITWIDTH}})
    {
        Command(nID);
        ASSERT_TRUE(m_pView->IsEditing()) << nID;
        pLabel->GetRectInView(rcView);
        EXPECT_EQ(editorRect().TopLeft(), m_pView->DesignToClient(rcView).TopLeft()) << nID;
        CString strText;
        m_pView->GetCaptionEdit().GetWindowText(strText);
        EXPECT_EQ(strText, "Zoomed") << nID;
    }
    Command(ID_VIEW_ZOOM150);
    EXPECT_NEAR(editorFont(), nHeight100 * 3 / 2, 1);
    EXPECT_EQ(pLabel->m_strCaption, "出库单 Delivery") << "a zoom stores nothing";
    Enter();
    EXPECT_EQ(pLabel->m_strCaption, "Zoomed");
    EXPECT_EQ(pLabel->m_nFontSize, nFontSize);
}

TEST_F(TablovexEditing, AReleaseOnABandsBottomEdgeMovesTheEdgeAndKeepsTheTool)
{
    m_pView->UpdateWindow();
    CRptSection& band = Band();
    const int nHeight = band.m_nHeight;
    ASSERT_GT(nHeight, -band.GetMinBottom());
    const CRect rcEdge =
        m_pView->DesignToClient(CRect(band.m_rcBand.left + 200, band.m_rcBand.bottom,
                                      band.m_rcBand.left + 201, band.m_rcBand.bottom));
    CPoint pt(rcEdge.left, rcEdge.top);
    m_pView->ClientToScreen(&pt);
    // The mouse comes from a field list with the field tool armed; its
    // release on the edge takes the edge along until the next release.
    m_pView->SetTool(14);
    MouseMove(pt);
    MouseUp(pt);
    MouseMove(CPoint(pt.x, pt.y - 60));
    MouseMove(CPoint(pt.x, pt.y - 200));
    MouseUp(CPoint(pt.x, pt.y - 200));
    RunUntilIdle();
    EXPECT_EQ(band.m_nHeight, -band.GetMinBottom());
    EXPECT_EQ(Count(), 4u) << "no field was placed";
    EXPECT_EQ(m_pView->GetTool(), 14);
    EXPECT_EQ(m_pView->GetCurItem(), &band);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(TablovexEditing, ThePictureToolInsertsOnlyAPictureThatLoads)
{
    const std::string picture =
        ::testing::TempDir() + "designer-picture-" + std::to_string(getpid()) + ".bmp";
    const std::string notPicture =
        ::testing::TempDir() + "designer-notes-" + std::to_string(getpid()) + ".bmp";
    ImagePixels image;
    image.width = 8;
    image.height = 4;
    image.pixels.assign(32, 0xFFFF0000u);
    const std::vector<BYTE> bytes = EncodeBmp(image);
    {
        CFile file(picture.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        CFile notes(notPicture.c_str(), CFile::modeCreate | CFile::modeWrite);
        notes.Write("hello", 5);
    }
    CDialogScript dialogs;
    auto choose = [&dialogs](const std::string& path)
    {
        dialogs.Push(
            [path](CDialog*)
            {
                TypeText(path.c_str());
                PressKey(VK_RETURN);
            });
    };

    // Cancelled, and a file that is no picture: nothing is inserted.
    Command(40020);
    Press(InBand(8000, -700));
    EXPECT_EQ(dialogs.GetLast().nResult, IDCANCEL);
    EXPECT_EQ(Count(), 4u);
    choose(notPicture);
    Command(40020);
    Press(InBand(8000, -700));
    EXPECT_EQ(dialogs.GetLast().nResult, IDOK);
    EXPECT_EQ(Count(), 4u);
    m_boxes.m_texts.clear();

    choose(picture);
    Command(40020);
    m_pDoc->SetModifiedFlag(FALSE);
    const CPoint pt = InBand(8000, -700);
    Press(pt);
    EXPECT_EQ(dialogs.GetLast().strCaption, "Please select image file");
    ASSERT_EQ(Count(), 5u);
    auto* pImage = dynamic_cast<CRptImage*>(Band().GetObjects().back().get());
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->m_strImageFile, picture.c_str());
    EXPECT_TRUE(pImage->GetPicture().IsLoaded());
    EXPECT_EQ(pImage->GetRect().TopLeft(), BandPoint(pt));
    EXPECT_EQ(m_pView->GetCurObject(), pImage);
    EXPECT_TRUE(m_pDoc->IsModified());
    std::filesystem::remove(picture);
    std::filesystem::remove(notPicture);
}

TEST_F(TablovexEditing, PreviewDropsTheSelection)
{
    ClickOn(Object(0));
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    EXPECT_EQ(m_pView->GetCurObject(), nullptr);
    EXPECT_EQ(m_pView->GetCurItem(), m_pDoc->GetReport());
    // The preview takes the main window's place.
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->MDIGetActive()->GetActiveView(), m_pView);
    EXPECT_TRUE(m_boxes.m_texts.empty());
}
} // namespace

namespace
{
TEST_F(TablovexEditing, SubBodyAndGroupToolsAndDeletingBandsThroughTheirOwners)
{
    CReportEx* pReport = m_pDoc->GetReport();
    Command(40025);
    Press(InBand(8000, -700));
    ASSERT_EQ(pReport->GetSubBodies().size(), 1u);
    CRptSubBody* pSub = pReport->GetSubBodies()[0].get();
    EXPECT_TRUE(m_pDoc->IsModified());
    // The group tool acts only in a sub-body's band.
    Command(40026);
    Press(InBand(8000, -700));
    EXPECT_TRUE(pSub->GetGroups().empty());
    m_pView->UpdateWindow();
    RunUntilIdle();
    const CRect rcContent = pSub->m_Content.m_rcBand;
    const int y = rcContent.bottom + (rcContent.top > rcContent.bottom ? 150 : -150);
    const CPoint ptContent =
        m_pView->DesignToClient(CRect(rcContent.left + 900, y, rcContent.left + 900, y)).TopLeft();
    ASSERT_EQ(m_pView->HitObject(ptContent.x, ptContent.y), &pSub->m_Content);
    Command(40026);
    Press(ptContent);
    ASSERT_EQ(pSub->GetGroups().size(), 1u);
    CRptGroup* pGroup = pSub->GetGroups()[0].get();

    // A band of the report goes through the report, a group's band is
    // hidden by its group; the owner becomes the current item.
    m_pView->ShowItem(&Band());
    ASSERT_EQ(m_pView->DeleteSelection(), 1);
    EXPECT_EQ(pReport->m_nPageHeaderVisible, 0);
    EXPECT_EQ(m_pView->GetCurItem(), pReport);
    m_pView->ShowItem(&pGroup->m_Header);
    m_pView->DeleteSelection();
    EXPECT_EQ(pGroup->m_nHeaderVisible, 0);
    EXPECT_EQ(m_pView->GetCurItem(), pGroup);
    // A band without an owner: nothing happens.
    CRptSection loose;
    m_pView->ShowItem(&loose);
    m_pDoc->SetModifiedFlag(FALSE);
    EXPECT_EQ(m_pView->DeleteSelection(), 0);
    EXPECT_FALSE(m_pDoc->IsModified());
    m_pView->ShowItem(pReport);
}

TEST_F(TablovexEditing, ADoubleClickOpensTheEditorOnALabelOnly)
{
    auto* pField = &RptAddTo<CRptEdit>(Band(), 5000, -1200, 2000, 300);
    ClickOn(pField);
    CPoint pt = Centre(pField);
    m_pView->ScreenToClient(&pt);
    m_pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_FALSE(m_pView->IsEditing());
    CRptCtrlObj* pLabel = Object(0);
    ClickOn(pLabel);
    pt = Centre(pLabel);
    m_pView->ScreenToClient(&pt);
    m_pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(m_pView->IsEditing());
}
} // namespace

namespace
{
// The pictures of the tool box's strip (resources/designer/toolbox4017.png),
// left to right, by what a press in a band with the button's tool then
// holds: a class name, or a word for the tools that add no plain object.
const char* const kToolBoxPictures[] = {
    "select",    "CRptLabel",     "CRptEdit",  "CRptLine", "CRptRect",
    "CRptEllipse", "picture",     "CRptCheck", "CRptOption", "CRptOptionGrp",
    "sub-body",  "group",         "CRptParameter", "CRptDataSource"};

TEST_F(TablovexEditing, EveryToolBoxButtonInsertsWhatItsPictureShows)
{
    CToolBar& box = m_pFrame->m_wndToolBox;
    CReportEx* pReport = m_pDoc->GetReport();
    CDialogScript dialogs; // the picture tool's file dialog is cancelled
    int nButtons = 0;
    for (int i = 0; i < box.GetToolBarCtrl().GetButtonCount(); ++i)
    {
        UINT nID = 0, nStyle = 0;
        int iImage = 0;
        box.GetButtonInfo(i, nID, nStyle, iImage);
        if (nID == 0) continue;
        ++nButtons;
        ASSERT_LT(iImage, static_cast<int>(std::size(kToolBoxPictures)));
        const std::string shows = kToolBoxPictures[iImage];
        SCOPED_TRACE(shows);
        Command(nID);
        if (shows == "select")
        {
            EXPECT_EQ(m_pView->GetTool(), 0);
            continue;
        }
        const size_t nBefore = Count();
        if (shows == "sub-body")
        {
            Press(InBand(8000, -700));
            EXPECT_EQ(pReport->GetSubBodies().size(), 1u);
        }
        else if (shows == "group")
        {
            ASSERT_EQ(pReport->GetSubBodies().size(), 1u) << "the sub-body button comes first";
            CRptSubBody* pSub = pReport->GetSubBodies()[0].get();
            m_pView->UpdateWindow();
            RunUntilIdle();
            const CRect rc = pSub->m_Content.m_rcBand;
            const int y = rc.bottom + (rc.top > rc.bottom ? 150 : -150);
            Press(m_pView->DesignToClient(CRect(rc.left + 900, y, rc.left + 900, y)).TopLeft());
            EXPECT_EQ(pSub->GetGroups().size(), 1u);
        }
        else if (shows == "picture")
        {
            Press(InBand(8000, -700));
            EXPECT_EQ(dialogs.GetLast().strCaption, "Please select image file");
            EXPECT_EQ(Count(), nBefore);
        }
        else
        {
            Press(InBand(8000, -700));
            // A new label opens its caption editor; Enter keeps it.
            if (m_pView->IsEditing()) Enter();
            ASSERT_EQ(Count(), nBefore + 1);
            EXPECT_STREQ(Band().GetObjects().back()->GetRuntimeClass()->m_lpszClassName,
                         shows.c_str());
        }
    }
    EXPECT_EQ(nButtons, static_cast<int>(std::size(kToolBoxPictures)));
}

// Every button of the tool box, the format bar and the alignment bar has
// a tip, and every tip is in the three language files.
TEST_F(TablovexProgram, EveryPictureBarButtonHasATipInEveryLanguage)
{
    std::map<std::string, std::set<std::string>> keys;
    for (const char* pszLang : {"chs", "cht", "eng"})
    {
        std::ifstream in(SourceLangs() + "/" + pszLang + "/vq_" + pszLang + ".ini");
        ASSERT_TRUE(in) << pszLang;
        for (std::string line; std::getline(in, line);)
            if (const size_t eq = line.find('='); eq != std::string::npos)
                keys[pszLang].insert(line.substr(0, eq));
    }
    for (CToolBar* pBar : {static_cast<CToolBar*>(&m_pFrame->m_wndToolBox),
                           static_cast<CToolBar*>(&m_pFrame->m_wndFormatBar),
                           &m_pFrame->m_wndAlignBar})
    {
        for (int i = 0; i < pBar->GetToolBarCtrl().GetButtonCount(); ++i)
        {
            UINT nID = 0, nStyle = 0;
            int iImage = 0;
            pBar->GetButtonInfo(i, nID, nStyle, iImage);
            // Separators, and the places of the format bar's font boxes.
            if (nID == 0 || (nStyle & TBBS_SEPARATOR)) continue;
            SCOPED_TRACE(nID);
            NMTTDISPINFO info{};
            info.hdr.hwndFrom = pBar->m_hWnd;
            info.hdr.idFrom = nID;
            info.hdr.code = TTN_NEEDTEXT;
            m_pFrame->SendMessage(WM_NOTIFY, nID, reinterpret_cast<LPARAM>(&info));
            const std::string tip = info.lpszText ? info.lpszText : info.szText;
            EXPECT_FALSE(tip.empty());
            CString strPrompt;
            m_pFrame->GetMessageString(nID, strPrompt);
            EXPECT_EQ(strPrompt.GetString(), tip) << "the status bar says what the tip says";
            for (const char* pszLang : {"chs", "cht", "eng"})
                EXPECT_TRUE(keys[pszLang].count(tip)) << tip << " in " << pszLang;
        }
    }
}

// The four picture bars show a picture of its own for every button, free of
// key-colour fringes, and a disabled look that differs from the enabled one.
TEST_F(TablovexProgram, EveryPictureBarButtonHasItsOwnCleanPictureAndADisabledLook)
{
    barpictures::ExpectBarPictures(m_pFrame->m_wndToolBar, "standard bar");
    barpictures::ExpectBarPictures(m_pFrame->m_wndFormatBar, "format bar");
    barpictures::ExpectBarPictures(m_pFrame->m_wndAlignBar, "align bar");
    barpictures::ExpectBarPictures(m_pFrame->m_wndToolBox, "tool box");
}

// A template three pages long in the preview: its bar's buttons follow
// the page shown and the zoom, and Escape ends it.
TEST_F(TablovexEditing, PreviewBarFollowsThePagesAndEscapeEndsIt)
{
    m_pDoc->GetReport()->m_TopMainBody.m_nHeight = 40000;
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    ASSERT_GE(pPreview->GetPrintInfo()->GetMaxPage(), 3u);
    CWnd* pBar = m_pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(pBar, nullptr);
    auto buttons = [&]
    {
        // The idle pass, as the running program has it.
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        RunUntilIdle();
        std::string s;
        for (UINT nID : {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV,
                         AFX_ID_PREVIEW_NUMPAGE, AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT,
                         AFX_ID_PREVIEW_CLOSE})
        {
            CWnd* pButton = pBar->GetDlgItem(static_cast<int>(nID));
            CString strText;
            if (pButton) pButton->GetWindowText(strText);
            s += pButton && pButton->IsWindowEnabled() ? "+" : "-";
            s += strText.IsEmpty() ? "?" : "";
        }
        return s;
    };
    auto click = [&](UINT nID)
    {
        CWnd* pButton = pBar->GetDlgItem(static_cast<int>(nID));
        CRect rc;
        pButton->GetClientRect(&rc);
        ClickClient(pButton->m_hWnd, rc.CenterPoint());
        RunUntilIdle();
    };
    // Print, Next, Prev, One/Two Page, Zoom In, Zoom Out, Close.
    EXPECT_EQ(buttons(), "++-++-+");
    click(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(pPreview->GetCurrentPage(), 2u);
    EXPECT_EQ(buttons(), "+++++-+");
    click(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(pPreview->GetCurrentPage(), 1u);
    click(AFX_ID_PREVIEW_ZOOMIN);
    click(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(buttons(), "++-+-++");
    click(AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(pPreview->GetPageCount(), 2u);
    // To the last pages: Next Page, which had the focus, is disabled.
    click(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(buttons(), "+-++-++");

    const std::string shot = ::testing::TempDir() + "tablovex-preview.png";
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    EXPECT_TRUE(SaveScreenImage(rcFrame, shot.c_str()));
    std::printf("preview picture: %s\n", shot.c_str());

    PressKey(VK_ESCAPE);
    PumpKeys();
    EXPECT_EQ(m_pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_EQ(m_pFrame->MDIGetActive()->GetActiveView(), m_pView);
    EXPECT_TRUE(m_boxes.m_texts.empty());
}

// A page header taller than the page: the preview says so once, naming the
// band and the room a page has, before the window changes, and does not
// start; the window is as it was, and painting it says nothing more.
TEST_F(TablovexEditing, APageHeaderTallerThanThePageIsSaidOnceAndNoPreviewStarts)
{
    m_pDoc->GetReport()->m_nPageFooterVisible = 0;
    m_pDoc->GetReport()->SetMargins(0, 1440, 0, 1440);
    Band().m_nHeight = 20000;
    m_pView->UpdateScrollSizes();
    // The property sheet shows the template as the preview command leaves
    // it.
    m_pView->ShowItem(m_pDoc->GetReport());
    auto picture = [&]
    {
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        RunUntilIdle();
        ::RedrawWindow(m_pFrame->m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_FRAME);
        RunUntilIdle();
        CRect rcFrame;
        m_pFrame->GetWindowRect(&rcFrame);
        const std::string shot = ::testing::TempDir() + "tablovex-tall-header.png";
        EXPECT_TRUE(SaveScreenImage(rcFrame, shot.c_str()));
        std::ifstream in(shot, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = picture();
    // Whether the window had changed for a preview when the message came.
    struct CBoxSeesTheWindow : CMessageBoxPresenter
    {
        CWnd* pFrame = nullptr;
        std::vector<CString> texts;
        bool bBarShown = false;
        int Show(const CMessageBoxRequest& request) override
        {
            texts.push_back(request.strText);
            bBarShown = bBarShown || pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR) != nullptr;
            return IDOK;
        }
    } box;
    box.pFrame = m_pFrame;
    CMessageBoxPresenter* pOld = AfxSetMessageBoxPresenter(&box);
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    ASSERT_EQ(box.texts.size(), 1u);
    // The room is the A4 paper's height less the two margins, in inches as
    // the rulers show it.
    EXPECT_STREQ(box.texts[0],
                 "The Page Header is 13.89 in high, but a page has room for 9.69 in between its "
                 "margins.");
    EXPECT_FALSE(box.bBarShown);
    EXPECT_EQ(m_pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_EQ(m_pFrame->MDIGetActive()->GetActiveView(), m_pView);
    EXPECT_TRUE(picture() == before) << "the window differs after the message";
    EXPECT_EQ(box.texts.size(), 1u);
    AfxSetMessageBoxPresenter(pOld);
}

// Closing a preview gives the window back as it was: no strip of the
// preview's bar above the tab bar, and the status bar's idle text instead
// of the preview's last page.
TEST_F(TablovexEditing, AClosedPreviewLeavesTheWindowAsItWas)
{
    m_pDoc->GetReport()->m_TopMainBody.m_nHeight = 40000;
    m_pView->UpdateScrollSizes();
    ASSERT_EQ(m_pView->GetCurObject(), nullptr);
    auto picture = [&](const char* pszName)
    {
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        RunUntilIdle();
        ::UpdateWindow(m_pFrame->m_hWnd);
        ::RedrawWindow(m_pFrame->m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_FRAME);
        RunUntilIdle();
        CRect rcFrame;
        m_pFrame->GetWindowRect(&rcFrame);
        const std::string shot = ::testing::TempDir() + "tablovex-around-preview-" + pszName + ".png";
        EXPECT_TRUE(SaveScreenImage(rcFrame, shot.c_str()));
        std::printf("window %s a preview: %s\n", pszName, shot.c_str());
        std::ifstream in(shot, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto status = [&]
    {
        CString str;
        m_pFrame->m_wndStatusBar.GetPaneText(0, str);
        return std::string(str.GetString());
    };
    const std::string before = picture("before");
    const std::string statusBefore = status();

    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    RunUntilIdle();
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    RunUntilIdle();
    ASSERT_EQ(pPreview->GetCurrentPage(), 2u);
    EXPECT_NE(status(), statusBefore) << "the preview names its page";
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    ASSERT_EQ(m_pFrame->MDIGetActive()->GetActiveView(), m_pView);

    EXPECT_EQ(status(), statusBefore);
    EXPECT_TRUE(picture("after") == before) << "the window differs after the preview";
}

// Escape in the caption editor: a label just made is taken back, an
// existing label keeps its caption.
TEST_F(TablovexEditing, EscapeInTheCaptionEditorCancelsTheEdit)
{
    m_pDoc->SetModifiedFlag(FALSE);
    Command(40015);
    CPoint pt = InBand(7000, -1150);
    m_pView->ClientToScreen(&pt);
    MouseMove(pt);
    MouseDown(pt);
    MouseUp(pt);
    RunUntilIdle();
    ASSERT_TRUE(m_pView->IsEditing());
    ASSERT_EQ(Count(), 5u);
    TypeText("abc");
    PressKey(VK_ESCAPE);
    PumpKeys();
    EXPECT_FALSE(m_pView->IsEditing());
    EXPECT_EQ(Count(), 4u) << "no empty label is left behind";
    EXPECT_EQ(m_pView->GetCurObject(), nullptr);
    EXPECT_FALSE(m_pDoc->IsModified());

    auto* pLabel = dynamic_cast<CRptLabel*>(Object(0));
    ASSERT_NE(pLabel, nullptr);
    const CString strCaption = pLabel->m_strCaption;
    ClickOn(pLabel);
    Enter();
    ASSERT_TRUE(m_pView->IsEditing());
    m_pView->GetCaptionEdit().SetWindowText("");
    TypeText("changed");
    PressKey(VK_ESCAPE);
    PumpKeys();
    EXPECT_FALSE(m_pView->IsEditing());
    EXPECT_EQ(pLabel->m_strCaption, strCaption);
    EXPECT_EQ(Count(), 4u);
    EXPECT_EQ(m_pView->GetCurObject(), pLabel);
    EXPECT_FALSE(m_pDoc->IsModified());
}
} // namespace

namespace
{
// The designer with the PDF printer as its printer: the design view and
// the printed file measure the same paper.
class TablovexWideMargins : public TablovexProgram
{
protected:
    void SetUp() override
    {
        TablovexProgram::SetUp();
        if (HasFatalFailure()) return;
        HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
        ASSERT_TRUE(GetPrinterHandles(print::kPdfPrinterName, &hDevMode, &hDevNames));
        m_app.SelectPrinter(hDevNames, hDevMode);
        CReportEx* pReport = m_pDoc->GetReport();
        // An inch all round; a bar across the page header's whole width at
        // its top, one across the page footer at its bottom.
        pReport->SetMargins(1440, 1440, 1440, 1440);
        pReport->m_nRptHeaderVisible = pReport->m_nRptFooterVisible = 0;
        pReport->m_nTopMainBodyVisible = pReport->m_nBottomMainBodyVisible = 0;
        while (!pReport->m_PageHeader.GetObjects().empty())
            pReport->m_PageHeader.RemoveObject(pReport->m_PageHeader.GetObjects().back().get());
        pReport->m_PageFooter.m_nHeight = 300;
        m_pView->UpdatePageLayout();
        m_pView->UpdateWindow();
        RunUntilIdle();
        const int nWidth = pReport->m_PageHeader.m_nWidth;
        ASSERT_GT(nWidth, 0);
        m_pHeaderBar = &RptAddTo<CRptRect>(pReport->m_PageHeader, 0, 0, nWidth, 300);
        m_pHeaderBar->m_nFrameType = 1;
        RptAddTo<CRptRect>(pReport->m_PageFooter, 0, 0, nWidth, 300).m_nFrameType = 1;
        m_pView->Invalidate();
        m_pView->UpdateWindow();
        RunUntilIdle();
    }
    CRptRect* m_pHeaderBar = nullptr;
};

// Where the dark pixels of the first page of a PDF drawn at 36 dots per
// inch (40 twips a dot) begin and end: left, top, right, bottom dots.
CRect InkBounds(const std::string& pdf, const std::string& prefix)
{
    if (printtest::RunProgram({"pdftoppm", "-r", "36", "-gray", "-f", "1", "-l", "1", "-singlefile",
                               pdf, prefix}) != 0)
        return CRect();
    const std::string pgm = printtest::ReadFile(prefix + ".pgm");
    std::istringstream in(pgm);
    std::string magic;
    int nWidth = 0, nHeight = 0, nMax = 0;
    in >> magic >> nWidth >> nHeight >> nMax;
    in.get();
    if (magic != "P5" || nWidth <= 0 || nHeight <= 0 || !in) return CRect();
    const auto nOffset = static_cast<size_t>(in.tellg());
    CRect rc(nWidth, nHeight, -1, -1);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            const size_t at = nOffset + static_cast<size_t>(y) * static_cast<size_t>(nWidth) +
                              static_cast<size_t>(x);
            if (at >= pgm.size() || static_cast<unsigned char>(pgm[at]) >= 128) continue;
            rc.left = std::min(rc.left, static_cast<LONG>(x));
            rc.top = std::min(rc.top, static_cast<LONG>(y));
            rc.right = std::max(rc.right, static_cast<LONG>(x));
            rc.bottom = std::max(rc.bottom, static_cast<LONG>(y));
        }
    return rc;
}

TEST_F(TablovexWideMargins, PrintedObjectsLandWhereTheDesignViewShowsThem)
{
    // Where the design view shows the header's bar on its paper, in twips
    // from the paper's top-left corner.
    CRect rcContent, rcPage, rcPrintable;
    m_pView->GetPageRects(rcContent, rcPage, rcPrintable);
    CRect rcPaper;
    m_pView->LogicalToClientRect(rcPage, rcPaper);
    rcPaper.NormalizeRect();
    CRect rcView;
    m_pHeaderBar->GetRectInView(rcView);
    const CRect rcBar = m_pView->DesignToClient(rcView);
    const double twipsPerPixel = static_cast<double>(rcPage.Width()) / rcPaper.Width();
    const int nShownLeft = static_cast<int>((rcBar.left - rcPaper.left) * twipsPerPixel);
    const int nShownRight = static_cast<int>((rcBar.right - rcPaper.left) * twipsPerPixel);
    EXPECT_NEAR(nShownLeft, 1440, 2 * twipsPerPixel);
    EXPECT_NEAR(nShownRight, rcPage.Width() - 1440, 2 * twipsPerPixel);

    printtest::TempFolder files;
    const std::string path = files.File("margins.pdf");
    CDialogScript dialogs;
    PrintThroughDialog(dialogs, *m_pView, path);
    EXPECT_TRUE(m_boxes.m_texts.empty());
    const auto pages = printtest::ReadPdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width * 20, rcPage.Width(), 20) << "the view measures the same paper";
    // The ink on paper: the bars, from margin to margin.
    const CRect ink = InkBounds(path, files.File("margins"));
    ASSERT_GE(ink.right, 0) << "nothing printed";
    EXPECT_NEAR(ink.left * 40, nShownLeft, 80);
    EXPECT_NEAR((ink.right + 1) * 40, nShownRight, 80);
    EXPECT_NEAR(ink.top * 40, 1440, 80);
    EXPECT_NEAR((ink.bottom + 1) * 40, pages[0].height * 20 - 1440, 80);
    KeepPrint(path);
}
} // namespace

namespace
{

// The designer on a template whose Top Main Body holds a data source over
// the employees and two text boxes bound to its Code and Name, started on a
// copy of the sample account.
class TablovexConnected : public TablovexProgram
{
protected:
    void BeforeStart() override
    {
        m_account = ::testing::TempDir() + "designer-connect-" + std::to_string(getpid()) + ".edb";
        std::filesystem::copy_file(std::string(TestProgramFolder()) + "SampleDB.edb", m_account,
                                   std::filesystem::copy_options::overwrite_existing);
        CReportEx report;
        report.m_TopMainBody.m_nHeight = 1500;
        auto& source = RptAddTo<CRptDataSource>(report.m_TopMainBody, 100, -100, 600, 400);
        source.SetSQL("SELECT Code, Name FROM Empl ORDER BY Code");
        RptAddTo<CRptEdit>(report.m_TopMainBody, 1000, -100, 1500, 400).SetFieldName("Code");
        RptAddTo<CRptEdit>(report.m_TopMainBody, 3000, -100, 1500, 400).SetFieldName("Name");
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
        ar.Close();
        m_argv = {"tablovex", m_path.c_str(), "-o", "access", "", "", "", m_account.c_str()};
    }
    void TearDown() override
    {
        TablovexProgram::TearDown();
        std::filesystem::remove(m_account);
    }
    // The rows of the main field list bar n, first column.
    std::set<std::string> ListedFields(size_t n) const
    {
        std::set<std::string> fields;
        if (n >= m_pFrame->m_arrMainFieldList.size()) return fields;
        CLayoutListCtrl& list = m_pFrame->m_arrMainFieldList[n]->m_wndList;
        for (int i = 0; i < list.GetItemCount(); ++i)
            fields.insert(list.GetItemText(i, 0).GetString());
        return fields;
    }
    void Connect()
    {
        m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_CONNECT);
        RunUntilIdle();
    }
    // A click on the Properties caption of the side bar, which a connect
    // leaves showing a field list.
    std::string m_account;
};

TEST_F(TablovexConnected, ConnectOnTheViewMenuFillsTheFieldListAndKeepsTheBandCaptions)
{
    // The command is an item of the View menu, in both menus of the program.
    CMenu* pMenu = m_pFrame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    const int nView = TopMenuWith(pMenu->m_hMenu, ID_VIEW_TOOLBOX);
    ASSERT_GE(nView, 0);
    EXPECT_EQ(TopMenuWith(pMenu->m_hMenu, ID_VIEW_CONNECT), nView);
    HMENU hMain = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    EXPECT_EQ(TopMenuWith(hMain, ID_VIEW_CONNECT), TopMenuWith(hMain, ID_VIEW_TOOLBOX));
    ::DestroyMenu(hMain);

    EXPECT_TRUE(ListedFields(0).empty());
    Connect();
    EXPECT_TRUE(m_boxes.m_texts.empty());
    EXPECT_EQ(ListedFields(0), (std::set<std::string>{"Code", "Name"}));
    // Each field is described by the kind of value it holds.
    {
        CLayoutListCtrl& list = m_pFrame->m_arrMainFieldList.at(0)->m_wndList;
        for (int i = 0; i < list.GetItemCount(); ++i)
            EXPECT_EQ(list.GetItemText(i, 1), TranslateText("String")) << list.GetItemText(i, 0).GetString();
    }
    // The side bar opens the list, so the fields are in sight at once.
    VQPanelCtrl& panel = m_pFrame->m_wndPanel;
    ASSERT_GE(panel.m_nActivePage, 0);
    CFieldListBar* pBar = m_pFrame->m_arrMainFieldList.at(0);
    EXPECT_EQ(panel.m_arrPages[static_cast<size_t>(panel.m_nActivePage)].pWnd, pBar);
    EXPECT_TRUE(pBar->IsWindowVisible());
    CRect rcList;
    pBar->m_wndList.GetClientRect(&rcList);
    EXPECT_GT(rcList.Height(), 100);
    CRect rcPanel;
    panel.GetWindowRect(&rcPanel);
    const std::string shot = ::testing::TempDir() + "tablovex-connected-fields.png";
    EXPECT_TRUE(SaveScreenImage(rcPanel, shot.c_str()));
    std::printf("connected field list picture: %s\n", shot.c_str());
    CRptDataSource* pSource = m_pDoc->GetReport()->GetDataSource(0);
    ASSERT_NE(pSource, nullptr);
    EXPECT_TRUE(pSource->GetRecordset().IsOpen());
    EXPECT_EQ(pSource->GetSQL(), "SELECT Code, Name FROM Empl ORDER BY Code");

    // A template with data keeps its band captions in the design view, so
    // the bands can be told apart.
    m_pView->Invalidate();
    m_pView->UpdateWindow();
    CReportEx& report = *m_pDoc->GetReport();
    for (CRptSection* pBand : {&report.m_PageHeader, &report.m_TopMainBody})
    {
        EXPECT_EQ(pBand->m_rcCaption.Height(), -288) << pBand->m_strName.GetString();
        EXPECT_EQ(pBand->m_rcBand.top, pBand->m_rcCaption.bottom) << pBand->m_strName.GetString();
    }
    for (CFieldListBar* pBar : m_pFrame->m_arrMainFieldList)
        pBar->m_pDataSource = nullptr;
}

TEST_F(TablovexConnected, TheFieldRowOffersTheConnectedFieldsAndMarksAnotherName)
{
    CReportEx& report = *m_pDoc->GetReport();
    auto* pCode = dynamic_cast<CRptEdit*>(report.m_TopMainBody.GetObjects().at(1).get());
    ASSERT_NE(pCode, nullptr);
    auto fieldRow = [this]() -> CPropTreeItem*
    {
        CPropTreeItem* pPage = m_pFrame->m_pPropSheet->GetPage(CPropTreeSheet::kPageData);
        for (CPropTreeItem* p = pPage ? pPage->GetChild() : nullptr; p; p = p->GetSibling())
            if (p->GetLabel() == TranslateText("Field")) return p;
        return nullptr;
    };
    // Before connecting the field is a plain text.
    m_pView->SetCurObject(pCode);
    EXPECT_NE(dynamic_cast<CPropTreeItemEdit*>(fieldRow()), nullptr);

    Connect();
    ShowProperties();
    m_pView->SetCurObject(nullptr);
    m_pView->SetCurObject(pCode);
    auto* pRow = dynamic_cast<CPropTreeItemFieldCombo*>(fieldRow());
    ASSERT_NE(pRow, nullptr);
    ASSERT_EQ(pRow->GetCount(), 2);
    CString strFirst, strSecond;
    pRow->GetLBText(0, strFirst);
    pRow->GetLBText(1, strSecond);
    EXPECT_EQ(strFirst, "Code");
    EXPECT_EQ(strSecond, "Name");
    EXPECT_TRUE(pRow->IsListed());

    // Typed as a user does: the list follows the typing and Enter takes
    // the field it found.
    pRow->BeginEdit();
    RunUntilIdle();
    TypeText("Na");
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_EQ(pCode->m_strField, "Name");

    // A name the data source does not give is kept as typed and marked.
    pRow = dynamic_cast<CPropTreeItemFieldCombo*>(fieldRow());
    ASSERT_NE(pRow, nullptr);
    pRow->BeginEdit();
    RunUntilIdle();
    TypeText("Qty");
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_EQ(pCode->m_strField, "Qty");
    pRow = dynamic_cast<CPropTreeItemFieldCombo*>(fieldRow());
    ASSERT_NE(pRow, nullptr);
    EXPECT_FALSE(pRow->IsListed());
    const std::string shot = ::testing::TempDir() + "tablovex-field-row.png";
    CRect rcSheet;
    m_pFrame->m_pPropSheet->GetWindowRect(&rcSheet);
    EXPECT_TRUE(SaveScreenImage(rcSheet, shot.c_str()));
    std::printf("field row picture: %s\n", shot.c_str());
    for (CFieldListBar* pBar : m_pFrame->m_arrMainFieldList)
        pBar->m_pDataSource = nullptr;
}

TEST_F(TablovexConnected, ABoundTextBoxShowsItsWholeFieldAndTheDataRowsExplainTheirRows)
{
    // A new text box from the tool box, in the Top Main Body band.
    CRptSection& band = m_pDoc->GetReport()->m_TopMainBody;
    m_pFrame->SendMessage(WM_COMMAND, ToolCommand(kToolEdit));
    const CPoint o = band.GetOrigin();
    const CPoint pt =
        m_pView->DesignToClient(CRect(o.x + 5000, o.y - 700, o.x + 5000, o.y - 700)).TopLeft();
    m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    RunUntilIdle();
    auto* pEdit = dynamic_cast<CRptEdit*>(m_pView->GetCurObject());
    ASSERT_NE(pEdit, nullptr);
    // Named after its tool and numbered: the template's bound boxes keep
    // their names, the new one is the first text box so named.
    EXPECT_EQ(pEdit->m_strName, TranslateText("文字框") + "1");
    CPropTreeSheet& sheet = *m_pFrame->m_pPropSheet;

    // Its field typed into the Field row: the box widens to show the whole
    // bracketed name in its font, and the Width row shows the new width.
    auto* pField = dynamic_cast<CPropTreeItemEdit*>(sheet.FindRow(&pEdit->m_strField));
    ASSERT_NE(pField, nullptr);
    pField->BeginEdit();
    RunUntilIdle();
    TypeText("CustomerName");
    PressKey(VK_RETURN);
    RunUntilIdle();
    ASSERT_EQ(pEdit->m_strField, "CustomerName");
    const CSize text = TextExtentInFont(*pEdit, pEdit->GetText(nullptr));
    EXPECT_GT(pEdit->m_nWidth, text.cx);
    CPropTreeItem* pWidth = sheet.FindRow(&pEdit->m_nWidth);
    ASSERT_NE(pWidth, nullptr);
    EXPECT_EQ(static_cast<int>(pWidth->GetValue()), pEdit->m_nWidth);
    const int nWide = pEdit->m_nWidth;
    // A shorter name does not narrow it again.
    pField = dynamic_cast<CPropTreeItemEdit*>(sheet.FindRow(&pEdit->m_strField));
    ASSERT_NE(pField, nullptr);
    pField->BeginEdit();
    RunUntilIdle();
    PressKey(VK_END);
    for (int i = 0; i < 8; ++i)
        PressKey(VK_BACK);
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_EQ(pEdit->m_strField, "Cust");
    EXPECT_EQ(pEdit->m_nWidth, nWide);

    // The data rows say what a main data source and a sub-body give.
    CPropTreeItem* pType = sheet.FindRow(&pEdit->m_nDataSrcType);
    ASSERT_NE(pType, nullptr);
    EXPECT_NE(pType->GetDescription().Find("sub-body"), -1) << pType->GetDescription().GetString();
    CRptDataSource* pSource = m_pDoc->GetReport()->GetDataSource(0);
    m_pView->SetCurObject(pSource);
    CPropTreeItem* pSql = sheet.FindRow(&pSource->m_strSQL);
    ASSERT_NE(pSql, nullptr);
    EXPECT_NE(pSql->GetDescription().Find("first row only"), -1) << pSql->GetDescription().GetString();
    // The description shows whole below the rows while the row has the
    // focus: its pane grows to several lines, and a row with a short
    // description gives the room back.
    CPropTree& tree = sheet.GetTree();
    auto paneHeight = [&tree]
    {
        CRect rcTree, rcRows;
        tree.GetClientRect(&rcTree);
        tree.GetRowsWnd().GetClientRect(&rcRows);
        return rcTree.Height() - rcRows.Height();
    };
    const int nShortPane = paneHeight();
    tree.SetFocusedItem(pSql);
    EXPECT_GT(paneHeight(), nShortPane + 40);
    tree.SetFocusedItem(sheet.FindRow(&pSource->m_nNumber));
    EXPECT_EQ(paneHeight(), nShortPane);
    tree.SetFocusedItem(pSql);
    RunUntilIdle();
    CRect rcSheet;
    sheet.GetWindowRect(&rcSheet);
    const std::string shot = ::testing::TempDir() + "tablovex-source-hint.png";
    EXPECT_TRUE(SaveScreenImage(rcSheet, shot.c_str()));
    std::printf("data source hint picture: %s\n", shot.c_str());
    for (CFieldListBar* pBar : m_pFrame->m_arrMainFieldList)
        pBar->m_pDataSource = nullptr;
}

TEST_F(TablovexConnected, OneClickOnAListRowDropsItsListAndASecondPicks)
{
    Connect();
    ShowProperties();
    CReportEx& report = *m_pDoc->GetReport();
    auto* pCode = dynamic_cast<CRptEdit*>(report.m_TopMainBody.GetObjects().at(1).get());
    ASSERT_NE(pCode, nullptr);
    // Bound to a sub-body the template does not have: the Field row has
    // no fields to offer yet.
    pCode->m_nDataSrcType = 1;
    m_pView->SetCurObject(pCode);
    RunUntilIdle();
    CPropTreeSheet& sheet = *m_pFrame->m_pPropSheet;
    EXPECT_EQ(dynamic_cast<CComboBox*>(sheet.FindRow(&pCode->m_strField)), nullptr);
    CWnd& rows = sheet.GetTree().GetRowsWnd();
    auto clickValue = [&rows](CPropTreeItem* pRow)
    {
        CPoint pt = pRow->GetValueRect().CenterPoint();
        rows.ClientToScreen(&pt);
        MouseMove(pt);
        MouseDown(pt);
        MouseUp(pt);
        RunUntilIdle();
    };
    // The list of a choice row drops at the first click and a click on
    // its item takes it: Main DB. The Field row then offers that source's
    // fields at once, and drops them at its first click too.
    struct Case
    {
        void* pMember;
        int nItem;
    } cases[] = {{&pCode->m_nDataSrcType, 0}, {&pCode->m_strField, 1}};
    for (const Case& c : cases)
    {
        auto* pRow = dynamic_cast<CComboBox*>(sheet.FindRow(c.pMember));
        ASSERT_NE(pRow, nullptr);
        clickValue(sheet.FindRow(c.pMember));
        EXPECT_TRUE(pRow->GetDroppedState()) << sheet.FindRow(c.pMember)->GetLabel().GetString();
        const std::string shot = ::testing::TempDir() + "tablovex-dropped-" +
                                 std::to_string(c.nItem) + "-" + std::to_string(&c - cases) + ".png";
        CRect rcSheet;
        sheet.GetWindowRect(&rcSheet);
        rcSheet.bottom += 150;
        SaveScreenImage(rcSheet, shot.c_str());
        std::printf("dropped list picture: %s\n", shot.c_str());
        if (!pRow->GetDroppedState()) continue;
        // The item's place in the dropped list, from its top.
        CRect rcList;
        pRow->GetDroppedControlRect(&rcList);
        const int nItemHeight = pRow->GetItemHeight(0);
        const CPoint pt(rcList.CenterPoint().x,
                        rcList.top + 1 + nItemHeight * c.nItem + nItemHeight / 2);
        MouseMove(pt);
        MouseDown(pt);
        MouseUp(pt);
        RunUntilIdle();
    }
    EXPECT_EQ(pCode->m_nDataSrcType, 0);
    EXPECT_EQ(pCode->m_strField, "Name");
    for (CFieldListBar* pBar : m_pFrame->m_arrMainFieldList)
        pBar->m_pDataSource = nullptr;
}

TEST_F(TablovexConnected, PreviewConnectsFirstOrSaysOnceThatItCannot)
{
    auto preview = [this]()
    {
        m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        RunUntilIdle();
        auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
        ASSERT_NE(pPreview, nullptr);
        pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        RunUntilIdle();
    };
    // Not connected yet: the preview connects, so the rows print.
    preview();
    EXPECT_TRUE(m_boxes.m_texts.empty());
    EXPECT_TRUE(m_pDoc->GetReport()->GetDataSource(0)->GetRecordset().IsOpen());
    for (CFieldListBar* pBar : m_pFrame->m_arrMainFieldList)
        pBar->m_pDataSource = nullptr;
    // The rows come from the same connection the next time.
    preview();
    EXPECT_TRUE(m_boxes.m_texts.empty());

    // A template whose account is gone says so once, then previews.
    m_pDoc->GetReport()->GetDataSource(0)->GetRecordset().Close();
    std::filesystem::remove(m_account);
    preview();
    ASSERT_EQ(m_boxes.m_texts.size(), 1u);
    EXPECT_NE(m_boxes.m_texts[0].Find(m_account.c_str()), -1) << m_boxes.m_texts[0].GetString();
}

TEST_F(TablovexConnected, AFailedConnectionSaysSoOnceAndLeavesTheTemplateAsItWas)
{
    std::filesystem::remove(m_account);
    Connect();
    ASSERT_EQ(m_boxes.m_texts.size(), 1u);
    EXPECT_NE(m_boxes.m_texts[0].Find(m_account.c_str()), -1) << m_boxes.m_texts[0].GetString();
    // The provider's words are for the log only.
    EXPECT_EQ(m_boxes.m_texts[0].Find("SQLite"), -1);
    EXPECT_EQ(m_boxes.m_texts[0].Find("Provider"), -1);
    EXPECT_TRUE(m_pFrame->m_arrMainFieldList.empty());
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(m_pDoc->GetReport()->GetDataSource(0)->GetSQL(),
              "SELECT Code, Name FROM Empl ORDER BY Code");
    // The account file was not made by the attempt.
    EXPECT_FALSE(std::filesystem::exists(m_account));
}

} // namespace

namespace
{

TEST_F(TablovexProgram, AnObjectLeftRightOfItsBandByWiderMarginsComesBackToBeClicked)
{
    CReportEx* pReport = m_pDoc->GetReport();
    m_pView->UpdatePageLayout();
    RunUntilIdle();
    const int nWidth = pReport->m_PageHeader.m_nWidth;
    ASSERT_GT(nWidth, 3000);
    // The label lies near the band's right edge; Page Setup then widens the
    // right margin by two inches.
    CRptCtrlObj* pLabel = Object(1);
    pLabel->SetPos(nWidth - 1000, pLabel->m_nTop);
    const int nLabelWidth = pLabel->m_nWidth;
    m_pDoc->SetModifiedFlag(FALSE);
    CDialogScript dialogs;
    CString strRight;
    dialogs.Push(
        [&strRight](CDialog* p)
        {
            p->GetDlgItemText(IDC_PAGE_RIGHT, strRight);
            CString strWider;
            strWider.Format("%.3f", std::atof(strRight) + 2.0);
            TypeIntoItem(p, IDC_PAGE_RIGHT, strWider);
            ClickDialogItem(p, IDOK);
        });
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PAGESETUP);
    m_pView->UpdateWindow();
    RunUntilIdle();
    EXPECT_EQ(dialogs.GetLast().nResult, IDOK);
    const int nNarrow = pReport->m_PageHeader.m_nWidth;
    ASSERT_LT(nNarrow, nWidth - 1000);
    EXPECT_EQ(pLabel->GetRect().right, nNarrow);
    EXPECT_EQ(pLabel->m_nWidth, nLabelWidth);
    EXPECT_TRUE(m_pDoc->IsModified());
    // It is clicked where it shows now.
    ClickOn(pLabel);
    EXPECT_EQ(m_pView->GetCurObject(), pLabel);
    // The objects inside the band stay where they were.
    EXPECT_EQ(Object(0)->GetRect().left, 1440);
}

} // namespace

namespace
{

TEST_F(TablovexInFolder, NewObjectsAndTheViewMenuLookRightInTheEnglishInterface)
{
    GetLangTable().SetLanguage(437, FALSE);
    // The ruler items are checked while their rulers show.
    for (UINT nID : {ID_VIEW_HRULER_ITEM, ID_VIEW_VRULER_ITEM})
    {
        EXPECT_EQ(Update(nID).m_nCheck, 1) << nID;
        m_pFrame->SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
        EXPECT_EQ(Update(nID).m_nCheck, 0) << nID;
        m_pFrame->SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
        EXPECT_EQ(Update(nID).m_nCheck, 1) << nID;
    }

    // A new option group in the page header: the interface's sans face and
    // wide enough for its whole caption; in the Chinese interface a new
    // label keeps 宋体.
    CRptSection& band = m_pDoc->GetReport()->m_PageHeader;
    auto insert = [&](UINT nTool) -> CRptTextObj*
    {
        m_pFrame->SendMessage(WM_COMMAND, nTool);
        const CPoint o = band.GetOrigin();
        const CPoint pt =
            m_pView->DesignToClient(CRect(o.x + 7500, o.y - 600, o.x + 7500, o.y - 600)).TopLeft();
        m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        m_pView->EndEdit();
        RunUntilIdle();
        return dynamic_cast<CRptTextObj*>(m_pView->GetCurObject());
    };
    auto* pGroup = dynamic_cast<CRptOptionGrp*>(insert(40017));
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->m_strFontName, "Tahoma");
    EXPECT_EQ(pGroup->m_strCaption, "Option Group");
    const CSize caption = TextExtentInFont(*pGroup, pGroup->m_strCaption);
    // The caption starts a tenth of the width from the left edge.
    EXPECT_GT(pGroup->m_nWidth * 9 / 10, caption.cx);
    m_pFrame->SendMessage(WM_COMMAND, ID_LANG_CHS);
    RunUntilIdle();
    CRptTextObj* pLabel = insert(40015);
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->m_strFontName, "宋体");

    // A new template's bands are white, and their colour rows say so.
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    RunUntilIdle();
    auto* pNewView = dynamic_cast<CTablovexView*>(m_pFrame->MDIGetActive()->GetActiveView());
    ASSERT_NE(pNewView, nullptr);
    CReportEx* pNew = pNewView->GetDocument()->GetReport();
    EXPECT_EQ(pNew->m_TopMainBody.m_crBgColor, RGB(255, 255, 255));
    pNewView->ShowItem(&pNew->m_TopMainBody);
    CPropTreeItem* pPage = m_pFrame->m_pPropSheet->GetPage(CPropTreeSheet::kPageFormat);
    CPropTreeItem* pColour = nullptr;
    for (CPropTreeItem* p = pPage ? pPage->GetChild() : nullptr; p; p = p->GetSibling())
        if (dynamic_cast<CPropTreeItemColor*>(p)) pColour = p;
    ASSERT_NE(pColour, nullptr);
    EXPECT_EQ(static_cast<COLORREF>(pColour->GetValue()), RGB(255, 255, 255));

    // Save As asks with the full file dialog, offering the template's type
    // in the interface's language.
    CDialogScript dialogs;
    auto saveAsType = [&]
    {
        CString strType;
        dialogs.Push(
            [&strType](CDialog* p)
            {
                const LRESULT nSel = p->SendDlgItemMessage(cmb1, CB_GETCURSEL, 0, 0);
                char szType[128] = {};
                if (nSel >= 0 && p->SendDlgItemMessage(cmb1, CB_GETLBTEXTLEN, nSel, 0) < 127)
                {
                    p->SendDlgItemMessage(cmb1, CB_GETLBTEXT, nSel,
                                          reinterpret_cast<LPARAM>(szType));
                    strType = szType;
                }
                ClickDialogItem(p, IDCANCEL);
            });
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        RunUntilIdle();
        EXPECT_EQ(dialogs.GetLast().nResult, IDCANCEL);
        return strType;
    };
    m_pFrame->SendMessage(WM_COMMAND, ID_LANG_ENG);
    RunUntilIdle();
    EXPECT_EQ(saveAsType(), "Report files (*.rpt)");
    m_pFrame->SendMessage(WM_COMMAND, ID_LANG_CHS);
    RunUntilIdle();
    EXPECT_EQ(saveAsType(), "报表文件 (*.rpt)");
}

} // namespace
