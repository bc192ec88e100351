// The prompt dialogs: what each returns after OK and Cancel, the integer
// exchange of the year combos, the month list, the quick dates, and the
// dialogs drawn in English and Simplified Chinese.
#include "PromptTest.h"

#include "platform/win/ctrl/ComboBox.h"
#include "ui/dialogs/PromptDialogs.h"

#include <vector>

namespace
{

// Reads the list through messages, so it works on a control of the dialog without a combo object.
// CB_GETLBTEXT takes no length, so an item has to fit into the 64 bytes with its null.
std::vector<std::string> ComboItems(const CDialog& dlg, int nID)
{
    std::vector<std::string> items;
    const auto nCount = static_cast<int>(dlg.SendDlgItemMessage(nID, CB_GETCOUNT));
    for (int i = 0; i < nCount; ++i)
    {
        char sz[64] = {};
        dlg.SendDlgItemMessage(nID, CB_GETLBTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(sz));
        items.emplace_back(sz);
    }
    return items;
}

} // namespace

using PromptDialogsTest = UiDialogTest;

TEST_F(PromptDialogsTest, TextDialogGivesTheEditedTextOnlyAfterOk)
{
    // The same edit is made in both rounds, so the button alone decides the result: OK gives "new
    // 名称", and Cancel leaves the "old" set before.
    for (const int nButton : {IDOK, IDCANCEL})
    {
        CTextInputDialog dlg;
        dlg.SetPrompt("Title of the list");
        dlg.SetText("old");
        m_dialogs.Push(
            [&](CDialog* p)
            {
                EXPECT_EQ(Text(*p, IDC_INPUT_PROMPT), "Title of the list");
                EXPECT_EQ(Text(*p, IDC_INPUT_EDIT), "old");
                // The user can type at once; the focus must not sit on a button when the dialog
                // opens.
                EXPECT_EQ(::GetFocus(), p->GetDlgItem(IDC_INPUT_EDIT)->m_hWnd);
                EXPECT_EQ(Caption(*p), "Input") << "English shows the caption in English";
                p->SetDlgItemText(IDC_INPUT_EDIT, "new 名称");
                Click(*p, nButton);
            });
        EXPECT_EQ(dlg.DoModal(), nButton);
        EXPECT_STREQ(dlg.GetText(), nButton == IDOK ? "new 名称" : "old");
        EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_TEXTINPUT));
    }
}

TEST_F(PromptDialogsTest, YearDialogsGiveFourDigitYearsAndRefuseNonNumbers)
{
    {
        CYearInputDialog dlg;
        dlg.SetPrompt("Year");
        m_dialogs.Push(
            [&](CDialog* p)
            {
                EXPECT_EQ(Text(*p, IDC_INPUT_YEAR), "2007");
                EXPECT_TRUE(ComboItems(*p, IDC_INPUT_YEAR).empty()) << "the list stays empty";
                p->SetDlgItemText(IDC_INPUT_YEAR, "99");
                Click(*p, IDOK);
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // A short year is padded with zeros and not moved into a century: "99" becomes "0099", not
        // "1999".
        EXPECT_STREQ(dlg.GetValue(), "0099");
    }
    {
        CYearMonthInputDialog dlg;
        m_dialogs.Push([&](CDialog* p) { Click(*p, IDOK); });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The value is the four-digit year followed by the two-digit month, so 2007 and month 1
        // give "200701".
        EXPECT_STREQ(dlg.GetValue(), "200701") << "accepted unchanged";
    }
    // Checked before the next dialog opens, so the one box counted at the end must come from the
    // year that isn't a number.
    EXPECT_TRUE(m_boxes.GetLog().empty());

    CYearMonthInputDialog dlg;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->SetDlgItemText(IDC_INPUT_YEAR, "two thousand");
            Click(*p, IDOK);
            // The refused OK leaves the dialog usable, and the same dialog then accepts 2024 and
            // 11 as "202411".
            EXPECT_TRUE(p->IsModalRunning()) << "a non-number keeps the dialog open";
            p->SetDlgItemText(IDC_INPUT_YEAR, "2024");
            p->SetDlgItemText(IDC_INPUT_MONTH, "11");
            Click(*p, IDOK);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetValue(), "202411");
    ASSERT_EQ(m_boxes.GetLog().size(), 1u);
    EXPECT_STREQ(m_boxes.GetLog()[0].strText, "Please enter an integer.");
}

TEST_F(PromptDialogsTest, MonthComboListsTheTwelveMonthsPaddedToTwoPlaces)
{
    CYearMonthInputDialog dlg;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // The list pads with a space, " 1", while the returned value pads with a zero, "01".
            // The two forms mustn't be mixed up when either is changed.
            const std::vector<std::string> expected{" 1", " 2", " 3", " 4", " 5", " 6",
                                                    " 7", " 8", " 9", "10", "11", "12"};
            EXPECT_EQ(ComboItems(*p, IDC_INPUT_MONTH), expected);
            // A drop-down combo box keeps the focus in its edit.
            const HWND hYear = p->GetDlgItem(IDC_INPUT_YEAR)->m_hWnd;
            EXPECT_TRUE(::GetFocus() == hYear || ::IsChild(hYear, ::GetFocus()))
                << "not the OK button, the first tab stop";
            Click(*p, IDCANCEL);
        });
    dlg.DoModal();
}

TEST_F(PromptDialogsTest, DateDialogUnchangedGivesTodayAndQuickButtonsSetThePicker)
{
    CDateInputDialog dlg;
    // Taken before the dialog opens. The result is compared only if the date is still the same
    // afterwards, so a run across midnight doesn't fail.
    const CString today = COleDateTime::GetCurrentTime().Format("%Y-%m-%d");
    m_dialogs.Push([&](CDialog* p) { Click(*p, IDOK); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Run just before midnight the dialog may see tomorrow.
    if (COleDateTime::GetCurrentTime().Format("%Y-%m-%d") == today)
    {
        EXPECT_STREQ(dlg.GetValue(), today);
    }

    CDateInputDialog quick;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            Click(*p, IDC_INPUT_YEARFIRST);
            Click(*p, IDOK);
        });
    ASSERT_EQ(quick.DoModal(), IDOK);
    CString expected;
    // Needs just the year from the clock, because the button tested goes to 1 January.
    expected.Format("%04d-01-01", COleDateTime::GetCurrentTime().GetYear());
    EXPECT_STREQ(quick.GetValue(), expected);
}

TEST_F(PromptDialogsTest, QuickDatesInDecemberAndInALeapFebruary)
{
    struct Case
    {
        COleDateTime today;
        UINT nID;
        const char* pszDate;
    };
    // Both dates carry a time of day. The first and last days must come back at 00:00:00, while
    // today keeps its time, 13:45:10. December checks that the month's end stays in 2023, and
    // February 2024 has 29 days.
    const COleDateTime december(2023, 12, 15, 13, 45, 10);
    const COleDateTime february(2024, 2, 10, 8, 0, 0);
    for (const Case& c : {
             Case{december, IDC_INPUT_MONTHFIRST, "2023-12-01 00:00:00"},
             Case{december, IDC_INPUT_MONTHLAST, "2023-12-31 00:00:00"},
             Case{december, IDC_INPUT_YEARFIRST, "2023-01-01 00:00:00"},
             Case{december, IDC_INPUT_YEARLAST, "2023-12-31 00:00:00"},
             Case{december, IDC_INPUT_TODAY, "2023-12-15 13:45:10"},
             Case{february, IDC_INPUT_MONTHLAST, "2024-02-29 00:00:00"},
             Case{february, IDC_INPUT_MONTHFIRST, "2024-02-01 00:00:00"},
         })
        EXPECT_STREQ(CDateInputDialog::QuickDate(c.nID, c.today).Format("%Y-%m-%d %H:%M:%S"),
                     c.pszDate)
            << c.nID << " " << c.pszDate;
}

// The dialogs drawn headless, to be looked at: English, then Simplified
// Chinese.
TEST_F(PromptDialogsTest, DrawnInEnglishAndSimplifiedChinese)
{
    for (const auto& [nCodePage, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        // Called before any dialog of the round is built, so that all four come up in the new
        // language.
        UseLanguage(nCodePage, pszName);
        const std::string suffix = std::string("-") + pszName;
        // Queues the drawing for the next dialog to open, so a call to it has to stand directly
        // before the DoModal it belongs to. The callback draws and clicks nothing.
        auto draw = [&](const char* pszDialog)
        {
            // The name is captured by value because the callback runs after draw has returned,
            // when its parameter no longer exists. The other captures are references to variables
            // that last for the whole round.
            m_dialogs.Push(
                [&, pszDialog](CDialog* p)
                {
                    // The button's text shows that the language really took effect, which the
                    // picture alone wouldn't make the test check.
                    EXPECT_EQ(Text(*p, IDOK), nCodePage == 936 ? "确定(&O)" : "&OK") << pszDialog;
                    EXPECT_TRUE(Draw(*p, pszDialog + suffix)) << pszDialog;
                });
        };
        CTextInputDialog text;
        text.SetPrompt("Please enter the new title:");
        text.SetText("Stock list");
        draw("prompt-3046-text");
        text.DoModal();
        CDateInputDialog date;
        date.SetPrompt("Begin date");
        draw("prompt-3047-date");
        date.DoModal();
        CYearMonthInputDialog yearMonth;
        yearMonth.SetPrompt("Month of the report");
        draw("prompt-3048-yearmonth");
        yearMonth.DoModal();
        CYearInputDialog year;
        year.SetPrompt("Year of the report");
        draw("prompt-3049-year");
        year.DoModal();
    }
}
