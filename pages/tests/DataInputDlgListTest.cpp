// The page-kind list in a stand-in main window on a fresh account of each
// provider: New, Properties, Delete, Edit through the designer's stand-in,
// Backup into a folder, Import of files, and the double click that opens a
// kind's editor.
#include "PageFrameTest.h"

#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "common/db/SqlExec.h"
#include "testing/TestFolder.h"
#include "forms/PageDataInputView.h"
#include "lists/ListViewShared.h"
#include "pages/DataInputDlgList.h"
#include "pages/DataInputDlgPropertiesDlg.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/FileDialog.h"
#include "report/print/TemplateRoundTrip.h"
#include "resources/ui/UiResource.h"
#include "ui/dialogs/XFolderDialog.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"
#include "ui/frames/ViewTitle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

// Answers the folder picker from inside a dialog script. The combo and the OK button sit in a
// child window of the dialog, not in the dialog itself, so the direct children are searched for
// the one that holds the combo, and the click goes to that child. If no child has it, the test
// fails and no OK is sent.
void PickFolder(CDialog* p, const std::string& strFolder)
{
    for (HWND h = ::GetWindow(*p, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (HWND hCombo = ::GetDlgItem(h, IDC_XFOLDER_COMBO))
        {
            ::SetWindowText(hCombo, strFolder.c_str());
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_XFOLDER_OK, BN_CLICKED), 0);
            return;
        }
    ADD_FAILURE() << "no folder picker";
}

class DataInputDlgListTest : public PageFrameTest
{
protected:
    // The base SetUp may skip or fail the test. The guard then leaves before the list class and
    // the rights byte are touched.
    void SetUp() override
    {
        PageFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterPageKindListClass();
        // The page-kind commands depend on this rights byte: the first test clears it at its end
        // and expects Import to be disabled.
        m_app.GetAllowment()[1] = 0x01;
    }

    // Brings up the list view, which SetUp's class registration has to precede because the class
    // is looked up by name. Rows that a test adds through Kind go in before this call, so that the
    // list shows them once its pending messages are pumped.
    CDataInputDlgList& Open()
    {
        CView* pView = m_pFrame->ActiveView(CRuntimeClass::FromName("CDataInputDlgList"));
        EXPECT_NE(pView, nullptr);
        PumpWaitingMessages();
        return *static_cast<CDataInputDlgList*>(pView);
    }
    // Takes the first column in display order, so comparisons with it check order as well as
    // content. The expected lists in these tests run in descending title order, not in order of
    // creation: "New kind", "Gone", "A".
    static Strings Items(CDataInputDlgList& view)
    {
        Strings items;
        CListCtrl* pList = view.GetListCtrl();
        for (int i = 0; i < pList->GetItemCount(); ++i)
            items.push_back(pList->GetItemText(i, 0).str());
        return items;
    }
    // Leaves exactly the rows with the given titles selected: the others are switched off too, so
    // nothing remains from an earlier call. A title that is not in the list is passed over
    // silently.
    static void Select(CDataInputDlgList& view, const Strings& titles)
    {
        CListCtrl* pList = view.GetListCtrl();
        for (int i = 0; i < pList->GetItemCount(); ++i)
        {
            const std::string text = pList->GetItemText(i, 0).str();
            const bool bOn = std::find(titles.begin(), titles.end(), text) != titles.end();
            pList->SetItemState(i, bOn ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
    }
    // Inserts a kind on table Sale, key Code and module 23, the values that later tests expect to
    // read back. The title is bound as a parameter, so a quote in it needs no escaping.
    void Kind(const char* pszTitle, const char* pszLayOut = nullptr)
    {
        Build().Row("INSERT INTO _vqys_FormTemplateList(Title, TableName, KeyFieldList, ModuleID) "
                    "VALUES(?, "
                    "'Sale', 'Code', 23)",
                    {_variant_t(pszTitle)});
        // Without a layout the row stands alone. With one, the bytes go through a scratch file
        // that each call overwrites, and the row must already be there, since the save finds it by
        // its title.
        if (!pszLayOut) return;
        m_files.Write("layout.rpt", pszLayOut);
        ASSERT_TRUE(VQSaveBLOB2DB(App().GetDatabase(),
                                  CString("SELECT * FROM _vqys_FormTemplateList WHERE Title=") +
                                      SqlQuote(pszTitle),
                                  "LayOut", m_files.Path("layout.rpt").c_str()));
    }
    std::string Stored(const char* pszTitle)
    {
        long nBytes = 0;
        std::unique_ptr<BYTE[]> pBytes;
        if (!LoadBLOB2File(App().GetDatabase(),
                           CString("SELECT LayOut FROM _vqys_FormTemplateList WHERE Title=") +
                               SqlQuote(pszTitle),
                           "LayOut", nBytes, pBytes))
            return "<none>";
        return std::string(reinterpret_cast<const char*>(pBytes.get()), nBytes);
    }

    CDialogScript m_dialogs;
    CTestFolder m_files;
};

TEST_P(DataInputDlgListTest, NewPropertiesAndDeleteWorkOnTheRows)
{
    Kind("Repairs");
    CDataInputDlgList& view = Open();
    EXPECT_EQ(Items(view), Strings{"Repairs"});
    EXPECT_EQ(view.GetDocument()->GetTitle(), ViewDocumentTitle("Custom Form"));
    // One script for each of the two New commands below, in order. The first title carries quotes
    // to try the SQL on it; the empty one must bring the message and add no row.
    for (const char* pszTyped : {"Loans 'x'", ""})
        m_dialogs.Push(
            [pszTyped](CDialog* p)
            {
                p->SetDlgItemText(IDC_INPUT_EDIT, pszTyped);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_NEW);
    view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_NEW);
    EXPECT_EQ(Items(view), (Strings{"Repairs", "Loans 'x'"}));
    EXPECT_EQ(TakeBoxes(), Strings{"The title can't be empty!"});

    Select(view, {"Repairs"});
    std::string shown;
    // The script runs while SendMessage below is still waiting on the dialog, so capturing the
    // local by reference is sound.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CString str;
            p->GetDlgItemText(IDC_DATAINPUTDLG_MODULEID, str);
            shown = str.str();
            // The typed title must not take effect: the queries below still find the row as
            // 'Repairs', now with module 25 in place of 23, and the count stays at 2.
            p->SetDlgItemText(IDC_DATAINPUTDLG_TITLE, "Renamed");
            p->SetDlgItemText(IDC_DATAINPUTDLG_MODULEID, "25");
            p->SetDlgItemText(IDC_DATAINPUTDLG_CAPTION, "Repair page");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_PROPERTIES);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, 244u);
    EXPECT_EQ(shown, "23");
    EXPECT_EQ(Number("SELECT ModuleID FROM _vqys_FormTemplateList WHERE Title='Repairs'"), 25);
    EXPECT_EQ(Text("SELECT Caption FROM _vqys_FormTemplateList WHERE Title='Repairs'"),
              "Repair page");
    EXPECT_EQ(Count("_vqys_FormTemplateList"), 2);

    // Delete: the row goes, a missing template file is no error.
    const std::string path = CDataInputDlgList::GetReportFile("Repairs").str();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete and no
    // longer open when Delete removes it.
    std::ofstream(path) << "bytes";
    for (const char* pszTitle : {"Repairs", "Loans 'x'"})
    {
        Select(view, {pszTitle});
        // The answer has to be queued before the command, because the question is asked while
        // SendMessage runs. Each pass needs its own Yes.
        m_boxes.PushAnswer(IDYES);
        view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_DELETE);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Count("_vqys_FormTemplateList"), 0);
    EXPECT_TRUE(Items(view).empty());

    m_app.GetAllowment()[1] = 0;
    EXPECT_FALSE(AfxIsCommandEnabled(&view, ID_DATAINPUTDLG_IMPORT, FALSE));
}

// A new kind gets its layout table with its row, so its editor opens on the
// built-in fields without a message; a failure at any step of the two
// leaves neither.
TEST_P(DataInputDlgListTest, ANewKindOpensOnItsBuiltInFieldsWithoutAMessage)
{
    CDataInputDlgList& view = Open();
    const auto typeTitle = [this](const char* pszTyped)
    {
        m_dialogs.Push(
            [pszTyped](CDialog* p)
            {
                p->SetDlgItemText(IDC_INPUT_EDIT, pszTyped);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    };
    // Gives the number of rows with the title and whether the layout table exists. The two must
    // change together: (0, false) after a failure, (1, true) after success.
    const auto made = [this](const char* pszTitle, const char* pszTable)
    {
        return std::pair{Count(CString("_vqys_FormTemplateList WHERE Title=") + SqlQuote(pszTitle)),
                         IsTableExist(App().GetDatabase(), pszTable) != FALSE};
    };
    // Each pass makes a later statement fail, until New gets through without a message. If New ran
    // four statements, passes 1 to 4 would fail and pass 5 would end the loop. The limit of 10
    // stops a New that never succeeds.
    for (int k = 1;; ++k)
    {
        ASSERT_LT(k, 10) << "the new kind is never made";
        typeTitle("Loans");
        Connection::FailStatementAfter(k);
        view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_NEW);
        // Switched off before the checks, whose own statements would otherwise be open to the
        // planned failure.
        Connection::FailStatementAfter(0);
        if (TakeBoxes().empty()) break;
        EXPECT_EQ(made("Loans", "Layout_Loans"), std::pair(0L, false)) << "failing statement " << k;
        // A failed New must also leave no transaction open, or the next pass would start inside
        // it.
        EXPECT_EQ(App().GetConnection()->GetTransactionLevel(), 0);
    }
    EXPECT_EQ(made("Loans", "Layout_Loans"), std::pair(1L, true));
    // A title that names no plain table gets its table at its first layout
    // save; its editor has nothing to read before.
    typeTitle("借款 单");
    view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_NEW);
    EXPECT_EQ(Items(view), (Strings{"借款 单", "Loans"}));
    // Their properties name the page's table and key, as the user sets them.
    Build().Row("UPDATE _vqys_FormTemplateList SET TableName='Sale', KeyFieldList='Code'");

    for (const char* pszTitle : {"Loans", "借款 单"})
    {
        Select(view, {pszTitle});
        view.OpenSelectedKind();
        PumpWaitingMessages();
        auto* pEditor = dynamic_cast<CPageDataInputViewEx*>(m_pFrame->GetActiveView());
        ASSERT_NE(pEditor, nullptr);
        EXPECT_EQ(pEditor->m_strFormTitle, pszTitle);
        EXPECT_EQ(TakeBoxes(), Strings{}) << pszTitle;
        pEditor->SendMessage(WM_COMMAND, ID_LIST_CLOSE);
        PumpWaitingMessages();
        // Drops anything that closing raised, so that the next pass checks only the messages of
        // its own opening.
        TakeBoxes();
    }
}

TEST_P(DataInputDlgListTest, BackupWritesOneFilePerKindAndSkipsAnUnsafeTitle)
{
    Kind("A", "bytes of A");
    Kind("B", "bytes of B");
    Kind("C/D", "bytes of C");
    Kind("E", "bytes of E");
    CDataInputDlgList& view = Open();
    Select(view, {"A", "B", "C/D"});
    CTestFolder target;
    // Cuts the last character, the separator at the end of the path, so the picker gets the plain
    // folder name.
    const std::string strFolder = target.Path().substr(0, target.Path().size() - 1);
    m_dialogs.Push([&](CDialog* p) { PickFolder(p, strFolder); });
    view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_BACKUP);
    EXPECT_EQ(CTestFolder::Read(target.Path("A.rpt")), "bytes of A");
    EXPECT_EQ(CTestFolder::Read(target.Path("B.rpt")), "bytes of B");
    EXPECT_FALSE(std::filesystem::exists(target.Path("E.rpt"))) << "not selected";
    // The slash would make "C/D" a path into a subfolder. That kind alone is refused, with one
    // message, while A and B are still written.
    EXPECT_EQ(TakeBoxes(), Strings{"The report name \"C/D\" cannot name a template file."});
}

TEST_P(DataInputDlgListTest, ImportCountsTheStoredFilesAndAddsMissingKinds)
{
    Kind("A", "old A");
    // This file lies in the folder but is not among the names typed below, so it must not add to
    // the count.
    m_files.Write("A.rpt", "new A");
    m_files.Write("New kind.rpt", "new kind");
    CDataInputDlgList& view = Open();
    const std::string strFolder = m_files.Path().substr(0, m_files.Path().size() - 1);
    // The first file does not exist, so it cannot be stored; the next ones
    // still are.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // The dialog is confirmed twice: the first OK only moves it to the folder, the second
            // picks the files. The names are quoted because one of them contains a space.
            p->GetDlgItem(edt1)->SetWindowText(strFolder.c_str());
            p->SendMessage(WM_COMMAND, IDOK, 0);
            RunUntilIdle();
            p->GetDlgItem(edt1)->SetWindowText("\"Gone.rpt\" \"New kind.rpt\"");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_IMPORT);
    const Strings boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    // Only the last message is compared, since the file that cannot be stored may bring one of its
    // own before it.
    EXPECT_EQ(boxes.back(), "Report templates imported: 1.");
    EXPECT_EQ(Stored("New kind"), "new kind");
    // "Gone" is listed although its file was never stored: the kind's row is added even when the
    // import of its file fails.
    EXPECT_EQ(Items(view), (Strings{"New kind", "Gone", "A"}));
}

TEST_P(DataInputDlgListTest, DoubleClickOpensTheEditorThatPropertiesRule)
{
    Kind("Repairs");
    CDataInputDlgList& view = Open();
    Select(view, {"Repairs"});
    // The notification is built by hand and names no row, so the kind to open comes from the
    // selection made just before.
    NMHDR hdr{view.GetListCtrl()->m_hWnd, IDC_ICONLIST_LIST, NM_DBLCLK};
    view.SendMessage(WM_NOTIFY, IDC_ICONLIST_LIST, reinterpret_cast<LPARAM>(&hdr));
    PumpWaitingMessages();
    auto* pEditor = dynamic_cast<CPageDataInputViewEx*>(m_pFrame->GetActiveView());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->m_strFormTitle, "Repairs");
    EXPECT_EQ(pEditor->GetModuleId(), 23);
    EXPECT_EQ(pEditor->m_strTableName, "Sale");
    EXPECT_TRUE(pEditor->IsAddNewMode()) << "an empty code: a new page";
    // Closed before the properties change, so the editor checked further down is a newly opened
    // one.
    pEditor->SendMessage(WM_COMMAND, ID_LIST_CLOSE);
    PumpWaitingMessages();
    TakeBoxes();

    // A new module id in the properties rules the next editor of the kind.
    CDataInputDlgList& again = Open();
    Select(again, {"Repairs"});
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_DATAINPUTDLG_MODULEID, "38");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    again.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_PROPERTIES);
    again.OpenSelectedKind();
    PumpWaitingMessages();
    auto* pNext = dynamic_cast<CPageDataInputViewEx*>(m_pFrame->GetActiveView());
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->GetModuleId(), 38);
    EXPECT_FALSE(pNext->HasCheckRoutine()) << "38 has no check routine";
}

TEST_P(DataInputDlgListTest, PicturesOfTheListAndItsPropertiesDialog)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    Kind("维修单 Repairs");
    Kind("Loans");
    CDataInputDlgList& view = Open();
    for (int nCodePage : {437, 936})
    {
        // The language is set before the dialog opens, so its picture is taken in the same
        // language as the list's. Code page 437 gives the "eng" files and 936 the "chs" files,
        // four pictures in all.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string lang = nCodePage == 936 ? "chs" : "eng";
        Select(view, {"维修单 Repairs"});
        RunUntilIdle();
        ::UpdateWindow(m_pFrame->m_hWnd);
        const std::string list = ::testing::TempDir() + "pagekinds-" + lang + ".png";
        EXPECT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, list.c_str()));
        const std::string dialog = ::testing::TempDir() + "pagekind-properties-" + lang + ".png";
        m_dialogs.Push(
            [&](CDialog* p)
            {
                // Pending work and painting are finished first, so that the picture shows the
                // complete dialog.
                RunUntilIdle();
                ::UpdateWindow(p->m_hWnd);
                EXPECT_TRUE(SaveWindowImage(p->m_hWnd, dialog.c_str()));
                // Cancel leaves the row as it was for the second language's pass.
                p->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        view.SendMessage(WM_COMMAND, ID_DATAINPUTDLG_PROPERTIES);
        std::printf("page-kind pictures: %s %s\n", list.c_str(), dialog.c_str());
    }
}

} // namespace

// Runs the suite once for each provider; a TEST_P body does not run until its suite is
// instantiated.
FAB_BUSINESS_PROVIDERS(DataInputDlgListTest);
