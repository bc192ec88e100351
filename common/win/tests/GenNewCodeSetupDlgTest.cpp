// The numbering setup dialog on a fresh account of each provider: the list
// of layouts, loading and saving an entry, and the texts it refuses.
#include "common/win/GenNewCodeSetupDlg.h"
#include "common/win/LanguageWin.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/WinApi.h"
#include "resources/common/CommonResource.h"
#include "testing/fixtures/BusinessFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// Drives the real dialog through window messages and checks the outcome in the database, once for
// each provider. A test hands Run a step that is executed while the dialog is modal; inside it the
// helpers choose entries, save and read texts as a user would. Afterwards the test compares rows
// of GenNewCodeSetup and, in most cases, the message boxes recorded meanwhile. FirstRow condenses
// the first layout's row into one text, so a before-and-after comparison shows whether anything
// was written.
class GenNewCodeSetupDlgTest : public BusinessTest
{
protected:
    // Drawing, resources and language hooks go in ahead of the base set-up, since the hooks have
    // to be installed before the language table's Init.
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterCommonResources();
        InstallLanguageWindowHooks();
        BusinessTest::SetUp();
    }
    void TearDown() override
    {
        BusinessTest::TearDown();
        // The hooks and the translator are process-wide, so they are cleared here to keep them
        // from reaching the next test.
        CLanguageTable::SetWindowHooks(CLanguageWindowHooks{});
        SetMessageBoxTextTranslator(nullptr);
    }

    // Opens the dialog and runs the step inside it; then closes it with
    // "&Close". The dialog's result.
    INT_PTR Run(std::function<void(CGenNewCodeSetupDlg&)> step)
    {
        CGenNewCodeSetupDlg dlg;
        // Queued before DoModal, which does not return until the dialog is closed. The step and
        // the closing click therefore run inside that call, and the captured references are still
        // valid.
        m_dialogs.Push(
            [&](CDialog* p)
            {
                step(*static_cast<CGenNewCodeSetupDlg*>(p));
                p->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
            });
        return dlg.DoModal();
    }

    using BusinessTest::Text;
    // This overload would hide the base class's Text, which takes a query, if the
    // using-declaration above did not bring that one in as well.
    static std::string Text(CDialog& dlg, int nID)
    {
        CString str;
        dlg.GetDlgItemText(nID, str);
        return str.str();
    }
    static void Save(CDialog& dlg) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)); }
    // Chooses an entry as the user does: the selection, then its end.
    static void Choose(CDialog& dlg, int nIndex)
    {
        dlg.SendDlgItemMessage(IDC_GENNEWCODE_ITEMS, CB_SETCURSEL, static_cast<WPARAM>(nIndex));
        // CB_SETCURSEL sends no notification to the parent, so the message that makes the dialog
        // load the entry is sent by hand.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GENNEWCODE_ITEMS, CBN_SELENDOK),
                        reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_GENNEWCODE_ITEMS)->m_hWnd));
    }
    static std::vector<std::string> Items(CDialog& dlg)
    {
        std::vector<std::string> items;
        auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_GENNEWCODE_ITEMS));
        for (int i = 0; i < pCombo->GetCount(); ++i)
        {
            CString str;
            pCombo->GetLBText(i, str);
            items.push_back(str.str());
        }
        return items;
    }
    // The first layout's row, all values as one text.
    std::string FirstRow()
    {
        return Text("SELECT " + CString(kColumns) +
                    " FROM GenNewCodeSetup WHERE ID=" + CString(FirstId().c_str()));
    }
    // The dialog lists its entries in ID order, so the smallest ID belongs to the entry at index
    // 0.
    std::string FirstId() { return Text("SELECT MIN(ID) FROM GenNewCodeSetup"); }

    // In SQL a null operand makes a whole concatenation null, so an empty column would wipe out
    // the row text. The '~' stands in for a null spacer and keeps it distinct from an empty one.
    static constexpr const char* kColumns =
        "sLogoName || '|' || COALESCE(sSpacer1,'~') || '|' || COALESCE(sSpacer2,'~') || '|' || "
        "bAutoCode || '|' || bIncludeLogo || '|' || nOrderLen";

    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
};

TEST_P(GenNewCodeSetupDlgTest, ListsTitlesInIdOrderTranslatedAndShowsTheFirst)
{
    // Set before the expected titles are built and before the dialog opens, so both are translated
    // into the same language.
    GetLangTable().SetLanguage(936, FALSE);
    std::vector<std::string> expected;
    for (const std::string& title : Column("SELECT sTitle FROM GenNewCodeSetup ORDER BY ID"))
        expected.push_back(TranslateText(title.c_str()).str());
    // Without this, two empty lists would compare as equal and prove nothing.
    ASSERT_GT(expected.size(), 10u);

    Run(
        [&](CGenNewCodeSetupDlg& dlg)
        {
            EXPECT_EQ(Items(dlg), expected);
            EXPECT_EQ(Items(dlg)[0], "物料") << "the material layout, in Chinese";
            EXPECT_EQ(dlg.SendDlgItemMessage(IDC_GENNEWCODE_ITEMS, CB_GETCURSEL), 0);
            EXPECT_EQ(Text(dlg, IDC_GENNEWCODE_LOGONAME), "MA");
            EXPECT_EQ(Text(dlg, IDC_GENNEWCODE_ORDERLEN), "4");
            CString caption;
            dlg.GetWindowText(caption);
            EXPECT_EQ(caption.str(), "编号设置");
            EXPECT_EQ(Text(dlg, IDC_GENNEWCODE_AUTOCODE_LABEL), "自动编号");
            EXPECT_EQ(Text(dlg, IDOK), "保存(&S)");
        });
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(GenNewCodeSetupDlgTest, DatabaseTrueShowsTickedAndSavesAsOne)
{
    Exec("UPDATE GenNewCodeSetup SET bAutoCode=-1, bIncludeLogo=0 WHERE ID=" +
         CString(FirstId().c_str()));
    // Makes sure that -1 really is in the column; otherwise the check for 1 after saving could
    // pass without the dialog having changed anything.
    ASSERT_EQ(
        Number("SELECT bAutoCode * 1 FROM GenNewCodeSetup WHERE ID=" + CString(FirstId().c_str())),
        -1);
    Run(
        [&](CGenNewCodeSetupDlg& dlg)
        {
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_GENNEWCODE_AUTOCODE), 1u);
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_GENNEWCODE_INCLUDELOGO), 0u);
            Save(dlg);
            EXPECT_TRUE(dlg.IsModalRunning()) << "Save keeps the dialog open";
        });
    // Read as a number, not as a flag (a flag reads -1 and 1 alike).
    EXPECT_EQ(
        Number("SELECT bAutoCode * 1 FROM GenNewCodeSetup WHERE ID=" + CString(FirstId().c_str())),
        1);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(GenNewCodeSetupDlgTest, ChoosingAnotherEntryDiscardsUnsavedChanges)
{
    const std::string before = FirstRow();
    Run(
        [&](CGenNewCodeSetupDlg& dlg)
        {
            dlg.SetDlgItemText(IDC_GENNEWCODE_LOGONAME, "ZZ");
            // Choosing an entry reads its row into the controls. Coming back to entry 0 reads its
            // row again, so "MA" appears instead of the typed "ZZ".
            Choose(dlg, 1);
            EXPECT_EQ(Text(dlg, IDC_GENNEWCODE_LOGONAME), "PQ");
            Choose(dlg, 0);
            EXPECT_EQ(Text(dlg, IDC_GENNEWCODE_LOGONAME), "MA");
        });
    EXPECT_EQ(FirstRow(), before);
}

struct RefusedCase
{
    const char* pszName;
    int nID;
    const char* pszText;
    const char* pszBox; // the box's beginning; null: the provider's message
};

// Each case changes a good field and a bad one together. If the row stays the same, the good
// change was held back as well, so there was no partial save.
TEST_P(GenNewCodeSetupDlgTest, RefusedTextsSaveNothing)
{
    const RefusedCase cases[] = {
        {"two-character spacer", IDC_GENNEWCODE_SPACER1, "--", nullptr},
        {"nine-character logo", IDC_GENNEWCODE_LOGONAME, "ABCDEFGHI", nullptr},
        {"order length not a whole number", IDC_GENNEWCODE_ORDERLEN, "4x",
         "Please enter an integer."},
    };
    for (const RefusedCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Taken anew for each case, so a failure in one does not distort the comparison in the
        // next.
        const std::string before = FirstRow();
        Run(
            [&](CGenNewCodeSetupDlg& dlg)
            {
                dlg.SetDlgItemText(IDC_GENNEWCODE_SPACER2, "/"); // a change that would go in
                dlg.SetDlgItemText(c.nID, c.pszText);
                Save(dlg);
                EXPECT_TRUE(dlg.IsModalRunning());
            });
        EXPECT_EQ(FirstRow(), before) << "nothing saved";
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        // The wording of a database refusal differs between providers, so for those cases just the
        // number of boxes is checked.
        if (c.pszBox)
        {
            EXPECT_EQ(boxes[0], c.pszBox);
        }
    }
}

TEST_P(GenNewCodeSetupDlgTest, QuoteAndOtherTextsAreSaved)
{
    Run(
        [&](CGenNewCodeSetupDlg& dlg)
        {
            // A single quote would end the SQL literal early if it were not doubled, so this
            // covers the quoting of a spacer; "O'K" does the same for the logo.
            dlg.SetDlgItemText(IDC_GENNEWCODE_SPACER1, "'");
            dlg.SetDlgItemText(IDC_GENNEWCODE_SPACER2, "-");
            dlg.SetDlgItemText(IDC_GENNEWCODE_LOGONAME, "O'K");
            dlg.SetDlgItemText(IDC_GENNEWCODE_ORDERLEN, "6");
            dlg.CheckDlgButton(IDC_GENNEWCODE_INCLUDELOGO, 0);
            Save(dlg);
        });
    EXPECT_TRUE(TakeBoxes().empty());
    // In the order of kColumns: logo O'K, spacers ' and -, automatic numbering still 1 as it was
    // not touched, logo flag cleared to 0, order length 6.
    EXPECT_EQ(FirstRow(), "O'K|'|-|1|0|6");
    // A condition that matched too many rows would have given them this logo too, and the count
    // would exceed 1.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM GenNewCodeSetup WHERE sLogoName='O''K'"), 1)
        << "only the chosen row";
}

TEST_P(GenNewCodeSetupDlgTest, NonNumericKindLoadsAndSavesItsOwnRow)
{
    // Gives one of the table's rows a kind that is not a number. If the kind were converted on the
    // way, "X1" could turn into 0 and address the row of kind 0, which is why that row is checked
    // below.
    Exec("UPDATE GenNewCodeSetup SET TypeCode='X1', sLogoName='XX' WHERE sTableName='Purc' AND "
         "TypeCode='1'");
    const double nPurcRows = Number("SELECT COUNT(*) FROM GenNewCodeSetup WHERE sTableName='Purc'");
    Run(
        [&](CGenNewCodeSetupDlg& dlg)
        {
            Choose(dlg, 2); // Purchase Order
            EXPECT_EQ(Text(dlg, IDC_GENNEWCODE_LOGONAME), "XX");
            dlg.SetDlgItemText(IDC_GENNEWCODE_LOGONAME, "YY");
            Save(dlg);
        });
    EXPECT_EQ(Text("SELECT sLogoName FROM GenNewCodeSetup WHERE TypeCode='X1'"), "YY");
    EXPECT_EQ(
        Text("SELECT sLogoName FROM GenNewCodeSetup WHERE sTableName='Purc' AND TypeCode='0'"),
        "PQ")
        << "kind 0 of the same table is not touched";
    // The same number of rows as before shows that saving updated a row and did not add one.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM GenNewCodeSetup WHERE sTableName='Purc'"), nPurcRows);
}

TEST_P(GenNewCodeSetupDlgTest, EmptyTableGivesAnEmptyListAndNoStatement)
{
    Exec("DELETE FROM GenNewCodeSetup");
    Run(
        [&](CGenNewCodeSetupDlg& dlg)
        {
            EXPECT_TRUE(Items(dlg).empty());
            EXPECT_EQ(dlg.SendDlgItemMessage(IDC_GENNEWCODE_ITEMS, CB_GETCURSEL), CB_ERR);
            // Any statement now would fail with a box.
            Connection::FailStatementAfter(1);
            // With no entries, index 0 is out of range as well, so both saving and choosing have
            // to stop before they reach the database.
            Save(dlg);
            Choose(dlg, 0);
        });
    // Switched back after the dialog has closed, so the armed failure does not hit later
    // statements.
    Connection::FailStatementAfter(0);
    EXPECT_TRUE(TakeBoxes().empty());
}

// The dialog drawn headless, to be looked at: English, then Simplified
// Chinese.
TEST_P(GenNewCodeSetupDlgTest, DrawnInEnglishAndSimplifiedChinese)
{
    for (const auto& [nCodePage, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        // Language and provider are both part of the name, so the runs do not overwrite each
        // other's pictures.
        const std::string path = ::testing::TempDir() + "gennewcodesetup-" + pszName + "-" +
                                 ProviderName({GetParam(), 0}) + ".png";
        bool bWritten = false;
        Run(
            [&](CGenNewCodeSetupDlg& dlg)
            {
                // Carries out any pending painting first, so the picture shows the finished
                // dialog.
                dlg.UpdateWindow();
                bWritten = WriteWindowImage(dlg.m_hWnd, path.c_str()) != FALSE;
            });
        EXPECT_TRUE(bWritten) << path;
    }
}

// TEST_P only defines the test bodies; they run once the suite is instantiated with its
// parameters, here the providers.
FAB_BUSINESS_PROVIDERS(GenNewCodeSetupDlgTest);

} // namespace
