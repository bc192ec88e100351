// A form with every kind of field, drawn headless and written to a PNG file
// (FAB_FIELDS_PNG names it; else the test's temporary folder), with a few
// pixels checked.
#include "FieldTest.h"

#include "platform/win/framework/DCWindow.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/GroupBoxMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/PrintStatic.h"
#include "ui/controls/RegisterWnd.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// A self-drawn panel with a hatched background.
class CHatchedPanel : public CRegisterWnd
{
public:
    // The erase colour, which stays visible between the hatch lines because OnPaint draws nothing
    // but the lines.
    void InitBkColor() override { m_crBkColor = RGB(235, 245, 255); }

protected:
    afx_msg void OnPaint()
    {
        // CPaintDC validates the update region; a WM_PAINT handler that left it invalid would be
        // asked to paint again and again.
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        CBrush hatch(HS_DIAGCROSS, RGB(120, 150, 210));
        // In transparent mode the gaps between the hatch lines keep what is beneath them. The
        // default opaque mode would fill them with the DC's own background colour.
        dc.SetBkMode(TRANSPARENT);
        dc.FillRect(&rc, &hatch);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHatchedPanel, CRegisterWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

} // namespace

class FormPicture : public FieldTest
{
protected:
    // Gives the label for a field whose top is y. The label is 18 pixels high and starts 4 lower,
    // so for y = 36 it covers 40 to 58 and sits within the field's 36 to 60. Without pParent it
    // goes on the form; with one, x and y count from that parent's client area.
    CPrintStatic* Label(const char* pszText, int x, int y, CWnd* pParent = nullptr)
    {
        auto* p = new CPrintStatic;
        // Ownership passes to m_owned before the window is made, so the returned pointer is only
        // borrowed and stays good until the fixture ends.
        m_owned.emplace_back(p);
        // The labels share the id 0xFFFF, so they cannot be told apart by id; a caller that needs
        // one keeps the pointer.
        p->Create(pszText, WS_CHILD | WS_VISIBLE, CRect(x, y + 4, x + 100, y + 22),
                  pParent ? pParent : &m_form, 0xFFFF);
        return p;
    }
    // Hands the object to m_owned as a CWnd but returns it with its own type, so the test can
    // still reach the members of T.
    template <typename T> T* Own(T* p)
    {
        m_owned.emplace_back(p);
        return p;
    }

    // A member of the derived fixture, so these objects are destroyed before the members of
    // FieldTest.
    std::vector<std::unique_ptr<CWnd>> m_owned;
};

TEST_F(FormPicture, EveryFieldKind)
{
    // The groups reach x = 740 and y = 520, so the form has to be enlarged to hold them.
    // SWP_NOMOVE makes the two zeros meaningless.
    m_form.SetWindowPos(nullptr, 0, 0, 760, 540, SWP_NOZORDER | SWP_NOMOVE);
    m_form.m_crFace = RGB(240, 240, 236);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Labels run from 20 to 120 and fields from 130 to 330, inside the group's 8 to 360. The rows
    // start 34 apart, which leaves 10 pixels between fields 24 high.
    const int label = 20, field = 130, w = 200, h = 24;

    // The record's fields, one border type each.
    auto* pHead = Own(new CGroupBoxMC);
    pHead->Create("单据 Page", child | BS_FLAT, CRect(8, 8, 360, 300), &m_form, 1);
    Label("Code 编号:", label, 36);
    auto* pCode = Own(new CPrintEdit(FieldBorderBox));
    pCode->Create(child, CRect(field, 36, field + w, 36 + h), &m_form, 101);
    pCode->SetWindowText("PO-2024-0017");
    Label("Supplier 供应商:", label, 70);
    auto* pSupp = Own(new CPrintEdit(FieldBorderLine));
    pSupp->Create(child, CRect(field, 70, field + w, 70 + h), &m_form, 102);
    pSupp->SetWindowText("华东五金 East Metal");
    Label("Amount 金额:", label, 104);
    auto* pAmount = Own(new CPrintEdit(FieldBorderNone, 0, RGB(255, 250, 205)));
    // Set before Create, so the first paint already has the colour.
    pAmount->m_crText = RGB(160, 0, 0);
    pAmount->Create(child | ES_RIGHT, CRect(field, 104, field + w, 104 + h), &m_form, 103);
    pAmount->SetWindowText("12,480.50");
    Label("Maker 制单:", label, 138);
    auto* pMaker = Own(new CReadOnlyEdit);
    pMaker->Create(child, CRect(field, 138, field + w, 138 + h), &m_form, 104);
    // Read-only stops typing but not SetWindowText, so the text can still be filled in afterwards.
    pMaker->SendMessage(EM_SETREADONLY, TRUE);
    pMaker->SetWindowText("admin");
    Label("Password 密码:", label, 172);
    auto* pPass = Own(new CPasswordEdit);
    pPass->Create(child, CRect(field, 172, field + w, 172 + h), &m_form, 105);
    pPass->SetWindowText("secret");
    Label("Notes 备注:", label, 206);
    auto* pNotes = Own(new CNotesEdit);
    pNotes->Create(child, CRect(field, 206, field + w, 206 + 80), &m_form, 106);
    pNotes->SetWindowText("第一行：按合同交货。\r\nSecond line.");

    // A transparent edit over a hatched panel.
    auto* pEtched = Own(new CGroupBoxMC);
    pEtched->Create("Transparent 透明", child, CRect(380, 8, 740, 140), &m_form, 2);
    auto* pPanel = Own(new CHatchedPanel);
    pPanel->Create(child, CRect(396, 40, 724, 124), &m_form, 3);
    auto* pClear = Own(new CPrintEdit(FieldBorderLine, 0, CLR_NONE));
    pClear->m_crText = RGB(0, 0, 120);
    // The panel is the parent here, so the rectangle counts from the panel's corner: left 20 is
    // 396 + 20 = 416 on the form, top 28 is 40 + 28 = 68.
    pClear->Create(child, CRect(20, 28, 300, 52), pPanel, 107);
    pClear->SetWindowText("透明背景 see-through");

    // Check box, button, dates, and a disabled group.
    auto* pOff = Own(new CGroupBoxMC);
    // The group is only a sibling of the controls drawn within it. They are children of the form,
    // so WS_DISABLED on the group leaves them enabled.
    pOff->Create("Disabled 禁用", child | WS_DISABLED | BS_CENTER, CRect(380, 156, 740, 300),
                 &m_form, 4);
    auto* pCheck = Own(new CPrintCheck);
    pCheck->Create("Paid 已付", child | BS_AUTOCHECKBOX, CRect(396, 184, 560, 208), &m_form, 108);
    pCheck->SendMessage(BM_SETCHECK, BST_CHECKED);
    auto* pButton = Own(new CPrintButton);
    pButton->m_nBorderType = FieldBorderBox;
    pButton->Create("Print 打印", child, CRect(580, 180, 720, 212), &m_form, 109);
    Label("Date 日期:", 396, 226);
    auto* pDate = Own(new CDateTimeMC);
    // DTS_SHOWNONE lets the control hold no date at all, which the empty text of the second date
    // field relies on.
    pDate->Create(child | WS_BORDER | DTS_SHOWNONE, CRect(500, 226, 720, 250), &m_form, 110);
    pDate->SetDateText("2024-02-29");
    Label("Due 到期:", 396, 260);
    auto* pDue = Own(new CDateTimeMC);
    pDue->Create(child | WS_BORDER | DTS_SHOWNONE, CRect(500, 260, 720, 284), &m_form, 111);
    pDue->SetDateText("");

    auto* pRight = Own(new CGroupBoxMC);
    pRight->Create("", child | BS_RIGHT, CRect(8, 316, 740, 520), &m_form, 5);
    auto* pGrey = Own(new CRegisterWnd);
    pGrey->Create(child, CRect(24, 344, 724, 504), &m_form, 6);
    // The place counts from the grey panel, and the label's own background is set to the grey
    // expected of the panel below, so that it leaves no visible box.
    Label("Self-drawn 自绘", 12, 8, pGrey)->m_crBack = RGB(192, 192, 192);
    RunUntilIdle();

    // The transparent edit is the last thing touched, so the panel repaints
    // beneath it.
    pClear->SetFocus();
    // Taking the focus selects the whole text. End collapses that selection; without it the typed
    // characters would replace the text instead of being added to it.
    Press(VK_END);
    Type(" ✓");
    m_form.SetFocus();
    RunUntilIdle();

    const char* env = std::getenv("FAB_FIELDS_PNG");
    // A variable that is set but empty counts as not set.
    const std::string path = env && *env ? env : ::testing::TempDir() + "fields.png";
    ASSERT_TRUE(SaveWindowImage(m_form.m_hWnd, path.c_str()));
    std::printf("fields picture: %s\n", path.c_str());

    // The hatching shows through the transparent edit, as it does beside it.
    int hatch = 0;
    // Which columns a hatch line crosses in row 8 depends on where the pattern starts, so one hit
    // among 70 columns is enough.
    for (int x = 200; x < 270; ++x)
        hatch += PixelAt(*pClear, x, 8) == RGB(120, 150, 210);
    EXPECT_GT(hatch, 0);
    // The edit runs from 28 to 52 and is 24 high, so row 23 is its last.
    EXPECT_EQ(PixelAt(*pClear, 250, 23), RGB(0, 0, 0)); // its bottom line
    EXPECT_EQ(PixelAt(*pSupp, 150, 23), RGB(0, 0, 0));
    // The amount is right-aligned, so x = 10 lies clear of the digits and shows the plain
    // background.
    EXPECT_EQ(PixelAt(*pAmount, 10, 12), RGB(255, 250, 205));
    EXPECT_EQ(PixelAt(*pGrey, 600, 100), RGB(192, 192, 192));
    EXPECT_STREQ(TextOf(*pClear), "透明背景 see-through ✓");
    EXPECT_STREQ(pDate->GetDateText(), "2024-02-29");
    EXPECT_STREQ(pDue->GetDateText(), "");
}
