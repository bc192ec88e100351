// Views: painting through OnPrepareDC and OnDraw, scroll positions in
// MM_TEXT and in the y-up MM_TWIPS, the bars, the wheel, and a form view
// made from a Chinese template: its data, its tab order and its scrolling.
#include "DocViewTestSupport.h"

#include "platform/base/WinApp.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FormView.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/ScrollView.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/Text.h"
#include "resources/framework/AfxRes.h"

#include <cstdio>

namespace
{

constexpr UINT kFormRes = 720;
constexpr UINT kFormDialog = 721;

const char* const kViewScript = R"RC(
STRINGTABLE
{
    720 "客户资料\n客户\n客户\n客户文件 (*.cus)\n.cus\nCustomer.Document\n客户文件"
}
MENU 720
{
    POPUP "文件(&F)"
    {
        MENUITEM "新建(&N)", ID_FILE_NEW
        MENUITEM "保存(&S)", ID_FILE_SAVE
    }
    POPUP "编辑(&E)"
    {
        MENUITEM "复制(&C)", ID_EDIT_COPY
    }
}
DIALOGEX 721 0, 0, 230, 150
STYLE WS_CHILD | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "客户编号(&N):", 100, "Static", 0, 7, 9, 52, 10
    CONTROL "", 101, "Edit", WS_TABSTOP | WS_BORDER | 0x0080, 62, 7, 150, 13
    CONTROL "客户名称(&M):", 102, "Static", 0, 7, 28, 52, 10
    CONTROL "", 103, "Edit", WS_TABSTOP | WS_BORDER | 0x0080, 62, 26, 150, 13
    CONTROL "联系地址:", 104, "Static", 0, 7, 47, 52, 10
    CONTROL "", 105, "Edit", WS_TABSTOP | WS_BORDER | 0x0080, 62, 45, 150, 13
    CONTROL "保存", 106, "Button", WS_TABSTOP, 62, 120, 50, 14
    CONTROL "取消", 107, "Button", WS_TABSTOP, 120, 120, 50, 14
}
)RC";

class CViewDoc : public CDocument
{
    DECLARE_DYNCREATE(CViewDoc)
};
IMPLEMENT_DYNCREATE(CViewDoc, CDocument)

// Draws a grid of labelled squares every inch of the document and records
// where the document's origin fell on the device.
class CGridView : public CScrollView
{
    DECLARE_DYNCREATE(CGridView)
public:
    static inline int s_nMapMode = MM_TEXT;
    static inline SIZE s_total = {1000, 2000};
    CPoint m_originOnDevice{-1, -1};
    CPoint m_twipsOnDevice{-1, -1};

    void OnInitialUpdate() override
    {
        SetScrollSizes(s_nMapMode, s_total);
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* pDC) override
    {
        POINT pts[2] = {{0, 0}, {1440, -2880}};
        ::LPtoDP(pDC->GetSafeHdc(), pts, 2);
        m_originOnDevice = CPoint(pts[0].x, pts[0].y);
        m_twipsOnDevice = CPoint(pts[1].x, pts[1].y);
        const int step = m_nMapMode == MM_TWIPS ? 1440 : 100;
        const int sign = m_nMapMode == MM_TWIPS ? -1 : 1;
        CBrush blue(RGB(0x2F, 0x6F, 0xBF));
        CFont font; // nine points in whatever units the mapping mode has
        font.CreatePointFont(90, "宋体", pDC);
        CFont* pOldFont = pDC->SelectObject(&font);
        for (int y = 0; y < std::abs(static_cast<int>(m_totalLog.cy)); y += step)
            for (int x = 0; x < m_totalLog.cx; x += step)
            {
                const int inset = step / 10;
                CRect rc(x + inset, sign * (y + inset), x + step - inset,
                         sign * (y + step - inset));
                if (((x + y) / step) % 2 == 0) pDC->FillRect(&rc, &blue);
                CString strLabel;
                strLabel.Format("%d,%d", x / step, y / step);
                pDC->TextOut(x + inset, sign * (y + inset), strLabel, strLabel.GetLength());
            }
        pDC->SelectObject(pOldFont);
    }
};
IMPLEMENT_DYNCREATE(CGridView, CScrollView)

class CCustomerView : public CFormView
{
    DECLARE_DYNCREATE(CCustomerView)
public:
    CCustomerView() : CFormView(kFormDialog) {}
    CString m_strCode = "C-0017";
    CString m_strName = "上海精密机械厂";

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 101, m_strCode);
        DDX_Text(pDX, 103, m_strName);
    }
};
IMPLEMENT_DYNCREATE(CCustomerView, CFormView)

class Views : public DialogTest
{
protected:
    Views()
    {
        RegisterTestResources(kViewScript);
        CGridView::s_nMapMode = MM_TEXT;
        CGridView::s_total = {1000, 2000};
    }
    ~Views() override { m_app.CloseAllDocuments(TRUE); }

    // An SDI frame of the given view class with a client of about 400 x 300.
    template <typename T> T* OpenView(const CRuntimeClass* pViewClass)
    {
        m_app.AddDocTemplate(new CSingleDocTemplate(kFormRes, RUNTIME_CLASS(CViewDoc),
                                                    RUNTIME_CLASS(CFrameWnd), pViewClass));
        m_app.OnFileNew();
        auto* pFrame = static_cast<CFrameWnd*>(m_app.m_pMainWnd);
        EXPECT_NE(pFrame, nullptr);
        if (!pFrame) return nullptr;
        pFrame->SetWindowPos(nullptr, 10, 10, 420, 360, SWP_NOZORDER);
        auto* pView = static_cast<T*>(pFrame->GetActiveView());
        CRect rc;
        pFrame->GetClientRect(&rc);
        pView->MoveWindow(&rc);
        Pump();
        return pView;
    }

    CWinApp m_app{"ViewTest"};
};

TEST_F(Views, ScrollPositionsInPixels)
{
    CGridView* pView = OpenView<CGridView>(RUNTIME_CLASS(CGridView));
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(pView->GetStyle() & WS_HSCROLL);
    CRect rcClient;
    pView->GetClientRect(&rcClient);

    pView->ScrollToPosition(CPoint(100, 500));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(100, 500));
    EXPECT_EQ(pView->GetDeviceScrollPosition(), CPoint(100, 500));
    pView->UpdateWindow();
    EXPECT_EQ(pView->m_originOnDevice, CPoint(-100, -500));

    // Past the end stops at the last full view; before the start at 0.
    pView->ScrollToPosition(CPoint(5000, 5000));
    EXPECT_EQ(pView->GetScrollPosition(),
              CPoint(1000 - rcClient.Width(), 2000 - rcClient.Height()));
    pView->ScrollToPosition(CPoint(-10, -10));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));

    // A line is a tenth of a page, a page a tenth of the total.
    pView->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 20));
    pView->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    pView->SendMessage(WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(100, 220));

    // The wheel scrolls three lines a notch, towards the user going down.
    pView->SetFocus();
    const POINT inView = ClientToScreenPoint(pView->m_hWnd, POINT{50, 50});
    Wheel(inView, -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(100, 280));
    Wheel(inView, 2 * WHEEL_DELTA);
    Pump();
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(100, 160));

    // A bigger window needs no horizontal bar, and its position goes back.
    pView->SetScrollSizes(MM_TEXT, CSize(rcClient.Width() - 10, 2000));
    EXPECT_FALSE(pView->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 160));
}

TEST_F(Views, ScrollPositionsInTwipsGrowDownwardsNegative)
{
    CGridView::s_nMapMode = MM_TWIPS;
    CGridView::s_total = {14400, 28800}; // 10 by 20 inches
    CGridView* pView = OpenView<CGridView>(RUNTIME_CLASS(CGridView));
    ASSERT_NE(pView, nullptr);
    CWindowDC screen(nullptr);
    const int dpiX = screen.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = screen.GetDeviceCaps(LOGPIXELSY);
    int nMapMode = 0;
    SIZE total{}, page{}, line{};
    pView->GetDeviceScrollSizes(nMapMode, total, page, line);
    EXPECT_EQ(nMapMode, MM_TWIPS);
    EXPECT_EQ(total.cx, 10 * dpiX);
    EXPECT_EQ(total.cy, 20 * dpiY);

    // One inch right and two down is (1440, -2880); it lands at the
    // window's corner.
    pView->ScrollToPosition(CPoint(1440, -2880));
    EXPECT_EQ(pView->GetDeviceScrollPosition(), CPoint(dpiX, 2 * dpiY));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(1440, -2880));
    pView->UpdateWindow();
    EXPECT_EQ(pView->m_twipsOnDevice, CPoint(0, 0));
    EXPECT_EQ(pView->m_originOnDevice, CPoint(-dpiX, -2 * dpiY));

    pView->GetParentFrame()->UpdateWindow();
    const std::string path = ::testing::TempDir() + "docview_scroll_twips.png";
    EXPECT_TRUE(SaveWindowImage(pView->GetParentFrame()->m_hWnd, path.c_str())) << path;
    std::printf("picture: %s\n", path.c_str());
}

TEST_F(Views, FormViewInChineseTabsAndScrolls)
{
    CCustomerView* pForm = OpenView<CCustomerView>(RUNTIME_CLASS(CCustomerView));
    ASSERT_NE(pForm, nullptr);
    CFrameWnd* pFrame = pForm->GetParentFrame();
    EXPECT_EQ(pForm->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    CString strFrame;
    pFrame->GetWindowText(strFrame);
    EXPECT_EQ(strFrame, "客户 - 客户资料");

    // OnInitialUpdate loaded the members into the controls.
    CString strText;
    pForm->GetDlgItem(103)->GetWindowText(strText);
    EXPECT_EQ(strText, "上海精密机械厂");

    // Tab order is the template's, over the tab stops only.
    pFrame->SetActiveWindow();
    pForm->SetFocus();
    Pump();
    EXPECT_EQ(FocusId(), 101);
    const struct
    {
        UINT nModifiers;
        int nExpected;
    } steps[] = {{ModNone, 103}, {ModNone, 105},  {ModNone, 106}, {ModNone, 107},
                 {ModNone, 101}, {ModShift, 107}, {ModShift, 106}};
    for (const auto& step : steps)
    {
        PressKey(VK_TAB, step.nModifiers);
        Pump();
        EXPECT_EQ(FocusId(), step.nExpected);
    }

    // Edits go back to the members through the exchange.
    pForm->GetDlgItem(101)->SetWindowText("C-0018");
    EXPECT_TRUE(pForm->UpdateData(TRUE));
    EXPECT_EQ(pForm->m_strCode, "C-0018");

    // The form is taller than the view: it scrolls, controls and all.
    CRect rcButton;
    pForm->GetDlgItem(106)->GetWindowRect(&rcButton);
    pForm->ScreenToClient(&rcButton);
    const bool bTall = (pForm->GetStyle() & WS_VSCROLL) != 0;
    if (bTall)
    {
        pForm->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        const int nMoved = pForm->GetDeviceScrollPosition().y;
        EXPECT_GT(nMoved, 0);
        CRect rcAfter;
        pForm->GetDlgItem(106)->GetWindowRect(&rcAfter);
        pForm->ScreenToClient(&rcAfter);
        EXPECT_EQ(rcAfter.top, rcButton.top - nMoved);
        pForm->SendMessage(WM_VSCROLL, SB_TOP, 0);
    }

    pFrame->UpdateWindow();
    const std::string path = ::testing::TempDir() + "docview_form_chinese.png";
    EXPECT_TRUE(SaveWindowImage(pFrame->m_hWnd, path.c_str())) << path;
    std::printf("picture: %s\n", path.c_str());

    // A smaller frame makes the form scroll.
    pFrame->SetWindowPos(nullptr, 0, 0, 300, 160, SWP_NOZORDER | SWP_NOMOVE);
    CRect rc;
    pFrame->GetClientRect(&rc);
    pForm->MoveWindow(&rc);
    EXPECT_TRUE(pForm->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(pForm->GetStyle() & WS_HSCROLL);
}

} // namespace
