// Form fonts: the text form, the changes one property at a time and the font
// dialog.
#include "forms/FormFont.h"

#include "platform/win/dlg/DialogRun.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/FontDialog.h"
#include "platform/win/framework/Wnd.h"

#include <gtest/gtest.h>

// Checks a form font through its comma-separated text, which holds the LOGFONT values in order,
// then the face name and the colour. The first test changes one property at a time and compares
// the whole text, so an unwanted change to another value shows up too. The second drives the modal
// font dialog with handlers queued before each ChooseFont call.
TEST(FormFontTest, TextFormAfterEachChange)
{
    CFormFont font;
    EXPECT_EQ(font.GetFontText(), "-12,0,0,0,400,0,0,0,0,0,0,2,18,Times New Roman,0");
    EXPECT_NE(font.GetSafeHandle(), nullptr);
    EXPECT_EQ(font.SetHeight(9), -12);
    EXPECT_EQ(font.GetFontText(), "9,0,0,0,400,0,0,0,0,0,0,2,18,Times New Roman,0");
    // The setters return the previous state, so the second call gives 1.
    EXPECT_EQ(font.SetBold(1), 0);
    EXPECT_EQ(font.SetBold(1), 1);
    EXPECT_EQ(font.GetFontText(), "9,0,0,0,700,0,0,0,0,0,0,2,18,Times New Roman,0");
    EXPECT_EQ(font.SetBold(0), 1);
    // The old weight is 400 because SetBold(0) took 700 back to normal.
    EXPECT_EQ(font.SetWeight(600), 400);

    CFormFont heading("SystemFont");
    EXPECT_TRUE(heading.CreateFormFont("SystemFont", 32, TRUE, 0, 1));
    // CreateFormFont stores the size 32 as -32, whereas SetHeight above kept 9 as given.
    EXPECT_EQ(heading.GetFontText(), "-32,0,0,0,700,0,1,0,0,0,0,2,18,SystemFont,0");
    LOGFONT lf{};
    heading.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -32);
}

TEST(FormFontTest, FontDialogTakesTheChoiceAndItsColourOrNothingOnCancel)
{
    HeadlessHost host;
    CDialogScript dialogs;
    CFormFont font;
    font.SetHeight(9);
    // Cancel changes nothing.
    dialogs.Push([](CDialog* p)
                 { p->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_FALSE(font.ChooseFont());
    EXPECT_EQ(font.GetFontText(), "9,0,0,0,400,0,0,0,0,0,0,2,18,Times New Roman,0");

    // OK with red and bold, without a device context.
    dialogs.Push(
        [](CDialog* p)
        {
            p->SendDlgItemMessage(IDC_FONT_COLOR, CB_SETCURSEL, 9);
            // CB_SETCURSEL sends no CBN_SELCHANGE itself, so the handler sends the notification,
            // as it does for the style list.
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONT_COLOR, CBN_SELCHANGE), 0);
            p->SendDlgItemMessage(IDC_FONT_STYLE, LB_SETCURSEL, 2);
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONT_STYLE, LBN_SELCHANGE), 0);
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
    EXPECT_TRUE(font.ChooseFont());
    EXPECT_EQ(font.GetColor(), RGB(255, 0, 0));
    const CString text = font.GetFontText();
    // Red is the low byte of a COLORREF, so RGB(255, 0, 0) is written as 255.
    EXPECT_EQ(text.Right(4), ",255") << text;
    EXPECT_GE(font.GetLogFontRef().lfWeight, 700);
    EXPECT_NE(font.GetSafeHandle(), nullptr);
}
