// The import wizard: stepping through its pages with Next and Prev, the
// values read after Finish, the header row's up-down control, and the
// pages drawn in English and Simplified Chinese.
#include "ui/dialogs/tests/PromptTest.h"

#include "grid/ImportWizardDlg.h"
#include "platform/win/ctrl/SpinButtonCtrl.h"

namespace
{

using ImportWizardTest = UiDialogTest;

// The dialog script hands each callback a plain CDialog*. The cast is unchecked, so call this only
// while the running dialog is the import wizard.
CImportWizardDlg& Wizard(CDialog* p)
{
    return *static_cast<CImportWizardDlg*>(p);
}

// Zero-based index of the page shown. The -1 start value matches no page, so a call that leaves n
// unset fails the comparison.
int ActiveTab(CDialog* p)
{
    int n = -1;
    Wizard(p).GetTabs().GetActiveTab(&n);
    return n;
}

// The control must exist in p itself, because the GetDlgItem result is dereferenced directly.
// Controls on a wizard page are children of the page, not of the dialog.
bool Enabled(CDialog* p, int nID)
{
    return ::IsWindowEnabled(p->GetDlgItem(nID)->m_hWnd) != FALSE;
}

TEST_F(ImportWizardTest, NextBecomesFinishOnTheLastPageAndPrevDisablesItselfOnTheFirst)
{
    // The callback is queued before DoModal because it runs inside the modal loop. The values are
    // read from dlg afterwards, once Finish has closed it.
    CImportWizardDlg dlg;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CImportWizardPage& page = Wizard(p).GetSheetPage();
            EXPECT_EQ(Caption(*p), "Import data from file");
            EXPECT_EQ(Wizard(p).GetTabs().GetTabCount(), 2);
            EXPECT_EQ(ActiveTab(p), 0);
            EXPECT_EQ(Text(page, IDC_WIZARD_SHEET), "Sheet1");
            EXPECT_EQ(Text(page, IDC_WIZARD_HEADER_ROW), "1");
            const HWND hCombo = page.GetDlgItem(IDC_WIZARD_SHEET)->m_hWnd;
            // A combo box with an edit part gives the focus to that child window, so either handle
            // counts.
            EXPECT_TRUE(::GetFocus() == hCombo || ::IsChild(hCombo, ::GetFocus()))
                << "the sheet name has the focus";

            Click(*p, IDC_WIZARD_PREV);
            EXPECT_FALSE(Enabled(p, IDC_WIZARD_PREV)) << "Prev on the first page";
            EXPECT_EQ(ActiveTab(p), 0);
            EXPECT_EQ(Text(*p, IDC_WIZARD_NEXT), "&Next >");

            // Both values must survive going to the second page, back and forward again. They are
            // compared with dlg's own getters after the dialog has ended.
            page.SetDlgItemText(IDC_WIZARD_SHEET, "库存 Stock");
            page.SetDlgItemText(IDC_WIZARD_HEADER_ROW, "3");
            Click(*p, IDC_WIZARD_NEXT);
            EXPECT_EQ(ActiveTab(p), 1);
            EXPECT_EQ(Text(*p, IDC_WIZARD_NEXT), "&Finish");
            EXPECT_TRUE(Enabled(p, IDC_WIZARD_PREV)) << "a page to go back to";
            // The first Next only changes the page. The dialog must still be running, or the
            // clicks below would have no wizard to act on.
            EXPECT_TRUE(p->IsModalRunning());

            Click(*p, IDC_WIZARD_PREV);
            EXPECT_EQ(ActiveTab(p), 0);
            EXPECT_EQ(Text(*p, IDC_WIZARD_NEXT), "&Next >");
            Click(*p, IDC_WIZARD_NEXT);
            Click(*p, IDC_WIZARD_NEXT); // Finish
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_IMPORTWIZARD));
    EXPECT_STREQ(dlg.GetSheetName(), "库存 Stock");
    EXPECT_EQ(dlg.GetHeaderRow(), 3);
}

TEST_F(ImportWizardTest, HeaderRowRunsFromOneToTenThousandAndANonNumberKeepsThePage)
{
    CImportWizardDlg dlg;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CImportWizardPage& page = Wizard(p).GetSheetPage();
            auto* pSpin = static_cast<CSpinButtonCtrl*>(page.GetDlgItem(IDC_WIZARD_HEADER_SPIN));
            int nLower = 0, nUpper = 0;
            pSpin->GetRange32(nLower, nUpper);
            EXPECT_EQ(nLower, 1);
            EXPECT_EQ(nUpper, 10000);
            EXPECT_EQ(pSpin->GetBuddy()->m_hWnd, page.GetDlgItem(IDC_WIZARD_HEADER_ROW)->m_hWnd);

            // Empty text stands for the non-number: Next shows one message and stays on page 0.
            // The script then has to cancel, or DoModal would not return.
            page.SetDlgItemText(IDC_WIZARD_HEADER_ROW, "");
            Click(*p, IDC_WIZARD_NEXT);
            EXPECT_EQ(ActiveTab(p), 0) << "refused with a message";
            Click(*p, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(m_boxes.GetLog().size(), 1u);
    EXPECT_STREQ(m_boxes.GetLog()[0].strText, "Please enter an integer.");
}

// Both pages drawn headless, to be looked at: English, then Simplified
// Chinese.
TEST_F(ImportWizardTest, PagesDrawnInEnglishAndSimplifiedChinese)
{
    for (const auto& [nCodePage, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        UseLanguage(nCodePage, pszName);
        CImportWizardDlg dlg;
        // Structured bindings cannot be captured directly in C++17, so both are copied through
        // init-captures.
        m_dialogs.Push(
            [&, pszName = pszName, nCodePage = nCodePage](CDialog* p)
            {
                EXPECT_EQ(Text(*p, IDC_WIZARD_NEXT), nCodePage == 936 ? "下一步(&N)" : "&Next >");
                EXPECT_TRUE(Draw(*p, std::string("import-wizard-1-") + pszName));
                Click(*p, IDC_WIZARD_NEXT);
                EXPECT_TRUE(Draw(*p, std::string("import-wizard-2-") + pszName));
                Click(*p, IDCANCEL);
            });
        dlg.DoModal();
    }
}

} // namespace
