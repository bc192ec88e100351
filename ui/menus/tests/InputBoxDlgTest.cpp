// The input box: the typed text hidden or shown as the owner chose (the
// edit follows the style change made at start), the value after OK and
// Cancel, and the box drawn in English and Simplified Chinese.
#include "ui/dialogs/tests/PromptTest.h"
#include "platform/win/gdi/DCApi.h"
#include "ui/menus/InputBoxDlg.h"

#include <cstdint>

namespace
{

// A digest of the edit's pixels as they are on the screen.
std::uint64_t EditPixels(CDialog& dlg)
{
    CWnd* pEdit = dlg.GetDlgItem(IDC_INPUT_EDIT);
    dlg.UpdateWindow();
    CRect rc;
    pEdit->GetClientRect(&rc);
    HDC hdc = ::GetDC(pEdit->m_hWnd);
    std::uint64_t digest = 1469598103934665603ull;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            digest = (digest ^ ::GetPixel(hdc, x, y)) * 1099511628211ull;
    ::ReleaseDC(pEdit->m_hWnd, hdc);
    return digest;
}

} // namespace

using InputBoxDlgTest = UiDialogTest;

TEST_F(InputBoxDlgTest, TextIsHiddenUnlessTheOwnerClearsHideText)
{
    std::uint64_t digest[2] = {};
    for (const BOOL bHide : {TRUE, FALSE})
    {
        CInputBoxDlg dlg;
        EXPECT_TRUE(dlg.m_bHideText) << "hidden by default";
        dlg.m_strPrompt = "Password of the server account:";
        dlg.m_strValue = "secret";
        dlg.m_bHideText = bHide;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                CWnd* pEdit = p->GetDlgItem(IDC_INPUT_EDIT);
                EXPECT_EQ((pEdit->GetStyle() & ES_PASSWORD) != 0, bHide != FALSE);
                EXPECT_EQ(::GetFocus(), pEdit->m_hWnd);
                EXPECT_EQ(Text(*p, IDC_INPUT_PROMPT), "Password of the server account:");
                digest[bHide ? 0 : 1] = EditPixels(*p);
                p->SetDlgItemText(IDC_INPUT_EDIT, "typed");
                Click(*p, IDOK);
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_STREQ(dlg.m_strValue, "typed");
    }
    EXPECT_NE(digest[0], digest[1]) << "the shown text is drawn differently from the hidden one";

    CInputBoxDlg dlg;
    dlg.m_strValue = "kept";
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->SetDlgItemText(IDC_INPUT_EDIT, "typed");
            Click(*p, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_strValue, "kept");
}

// The box drawn headless, to be looked at, with the text shown: English,
// then Simplified Chinese.
TEST_F(InputBoxDlgTest, DrawnInEnglishAndSimplifiedChinese)
{
    for (const auto& [nCodePage, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        UseLanguage(nCodePage, pszName);
        CInputBoxDlg dlg;
        dlg.m_strPrompt = "请输入SQLServer管理员(sa)的密码：";
        dlg.m_strValue = "visible text";
        dlg.m_bHideText = FALSE;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                EXPECT_EQ(Caption(*p), nCodePage == 437 ? "Input" : "输入框");
                EXPECT_TRUE(Draw(*p, std::string("inputbox-3045-") + pszName));
            });
        dlg.DoModal();
    }
}
