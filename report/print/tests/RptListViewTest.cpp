// The report centre on a fresh account of each provider, as a tab of the
// view-tab frame: its icons and commands by right and selection, the
// designer started through the stand-in designer (New, Modify, and Edit's
// round trip), Delete, print and preview by title, and the templates
// backed up into files and imported from them.
#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "testing/TestFolder.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Places.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/WinApi.h"
#include "report/model/Report.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/RptListView.h"
#include "report/print/RptPrintView.h"
#include "report/print/TemplateBackup.h"
#include "report/print/TemplateRoundTrip.h"
#include "resources/framework/AfxRes.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"
#include "ui/dialogs/XFolderDialog.h"
#include "ui/frames/MultiViewFrame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Drives the report centre view inside a real frame window on a headless host, once for each
// database provider, and checks what it leaves in the list, the template tables, the folders and
// the message boxes. The fixture builds the frame with a plain back view, then each test stores
// rows, opens the view, selects titles and sends commands to it. The designer is a stub program
// steered by environment variables, which must be set before the command that starts it; it leaves
// a record file that the tests read and remove. Answers to message boxes and scripts for dialogs
// are likewise queued before the command that shows them, since that command does not return until
// the dialog has ended.
void RegisterShellResources();

namespace
{

using Strings = std::vector<std::string>;

// The bytes of an empty template on the given paper.
std::string TemplateBytes(short nPaperSize)
{
    // The paper size is the only difference between two results of this function, which is enough
    // to make their bytes differ while both stay readable templates.
    CReport report;
    report.SetPaperSize(nPaperSize);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
        // The archive buffers what it writes, so it is closed before the length is taken;
        // otherwise the tail could be missing.
        ar.Close();
    }
    const auto nLength = static_cast<size_t>(file.GetLength());
    // Detach hands the memory over to the caller, so the bytes are copied into the string and the
    // block is freed here.
    BYTE* p = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(p), nLength);
    free(p);
    return bytes;
}

// Makes the missing parent folders first and replaces a file that is already there. The stream is
// a temporary, so the file is closed when the statement ends and a designer started next reads the
// full content.
void WriteFile(const std::string& strPath, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
    std::ofstream(strPath, std::ios::binary) << bytes;
}

// Holds no data. It exists because a view is created with a document in its context, and the
// frame's views share it.
class CCentreTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CCentreTestDoc)
};
IMPLEMENT_DYNCREATE(CCentreTestDoc, CDocument)

class CBackTestView : public CView
{
    DECLARE_DYNCREATE(CBackTestView)
public:
    // OnDraw is pure in the base class, so even a view that paints nothing has to define it.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBackTestView, CView)

class CCentreFrame : public CMultiViewFrame
{
public:
    void ShowViewTabs(BOOL) override {}
};

// Sets the folder picker's folder and presses its OK.
void PickFolder(CDialog* p, const std::string& strFolder)
{
    // The combo is not looked for in the dialog itself but in each of its direct children, since
    // the picker's controls sit one level deeper. The first child that has the combo also receives
    // the OK click.
    for (HWND h = ::GetWindow(*p, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (HWND hCombo = ::GetDlgItem(h, IDC_XFOLDER_COMBO))
        {
            ::SetWindowText(hCombo, strFolder.c_str());
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_XFOLDER_OK, BN_CLICKED), 0);
            return;
        }
    ADD_FAILURE() << "no folder picker";
}

// Owns all that a test needs around the view. The members are built before SetUp runs, so both
// template contents and both folders are ready there, and the folders outlive the frame, which
// TearDown destroys.
class RptListViewTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it is asked for
        // here; going on would use an account that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // The static makes the registration run once per process, however many tests and providers
        // follow.
        static const bool registered = (RegisterShellResources(), InstallWindowDrawing(), true);
        (void)registered;
        // The launcher finds the designer by the name tablovex in the program folder. A link there
        // to the stub puts it in the designer's place, and the recorded first argument shows this
        // path.
        std::filesystem::create_symlink(TestBuildPath(FAB_STUB_DESIGNER),
                                        m_program.Path("tablovex"));
        AfxSetProgramFolder(m_program.Path().c_str());
        ::setenv("FAB_STUB_RECORD", m_work.Path("record.txt").c_str(), 1);
        ::setenv("FAB_STUB_SOURCE", m_work.Path("edited.rpt").c_str(), 1);
        // This file is what the stub uses as the result of editing. Tests rewrite it when a later
        // run has to give other bytes.
        m_work.Write("edited.rpt", m_edited);
        Stub("copy", 0);
        // Bit 0 of this byte is the right to change templates. Without it New, Modify, Edit,
        // Delete, backup and import are disabled.
        App().GetAllowment()[1] = 0x01;

        m_pFrame = new CCentreFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 640, 420)));
        App().m_pMainWnd = m_pFrame;
        m_pDoc = new CCentreTestDoc;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBackTestView);
        context.m_pCurrentDoc = m_pDoc;
        CView* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(pBack);
        // The back view is where the frame returns when the report centre is closed, so it has to
        // be known before a test sends Close.
        m_pFrame->SetBackView(pBack);
        RunUntilIdle();
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp left early, and then there is no window to take
        // down.
        if (m_pFrame)
        {
            // The application's pointer is cleared first, so that nothing reaches a frame that is
            // being destroyed through it.
            App().m_pMainWnd = nullptr;
            if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        }
        // The environment belongs to the whole process, so a value left here, such as a Save As
        // name, would steer the designer in a later test.
        for (const char* psz :
             {"FAB_STUB_RECORD", "FAB_STUB_SOURCE", "FAB_STUB_ACTION", "FAB_STUB_EXIT",
              "FAB_STUB_SAVEAS"})
            ::unsetenv(psz);
        AfxSetProgramFolder(nullptr);
        BusinessTest::TearDown();
    }

    // Sets what the stub does and the code it exits with, from the next start on. The child
    // process inherits the environment at its start, so a call made later does not affect a
    // designer already running.
    void Stub(const char* pszAction, int nExit)
    {
        ::setenv("FAB_STUB_ACTION", pszAction, 1);
        ::setenv("FAB_STUB_EXIT", std::to_string(nExit).c_str(), 1);
    }

    // A row of the table titled strTitle, with the bytes as its LayOut.
    void StoreTemplate(const char* pszTable, const CString& strTitle, const std::string& bytes)
    {
        // The title is bound as a parameter, which lets it hold an apostrophe; a table name cannot
        // be bound and is joined into the text.
        Build().Row(CString("INSERT INTO ") + pszTable + "(Title) VALUES(?)",
                    {_variant_t(strTitle)});
        // With no bytes the row is left without a layout, the case of a template that was listed
        // but has no content.
        if (bytes.empty()) return;
        m_work.Write("stored.rpt", bytes);
        // The blob is written into the row just added, found by its title. Two rows of one title
        // would make this ambiguous, so tests use a title once per table.
        ASSERT_TRUE(VQSaveBLOB2DB(App().GetDatabase(),
                                  CString("SELECT * FROM ") + pszTable +
                                      " WHERE Title=" + SqlQuote(strTitle),
                                  "LayOut", m_work.Path("stored.rpt").c_str()));
    }
    // The default bytes are not a readable template. They serve tests that only compare content or
    // titles and never have the report parsed.
    void StoreCustom(const CString& strTitle, const std::string& bytes = "layout")
    {
        StoreTemplate(kCustomTemplateTable, strTitle, bytes);
    }
    // Gives an empty string both for a row without a layout and for a missing row, so a test that
    // must tell them apart looks at the list or the row count as well.
    std::string Stored(const char* pszTable, const CString& strTitle)
    {
        long nBytes = 0;
        std::unique_ptr<BYTE[]> p;
        LoadBLOB2File(App().GetDatabase(),
                      CString("SELECT LayOut FROM ") + pszTable +
                          " WHERE Title=" + SqlQuote(strTitle),
                      "LayOut", nBytes, p);
        return nBytes > 0 ? std::string(reinterpret_cast<const char*>(p.get()), nBytes) : "";
    }

    // Makes the report centre the active view of the frame. When the result is not that class the
    // pointer is null, so callers assert it before they use it.
    CRptListView* Open()
    {
        auto* pView =
            dynamic_cast<CRptListView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CRptListView)));
        EXPECT_NE(pView, nullptr);
        RunUntilIdle();
        return pView;
    }
    // Returns the titles in the order shown, so comparing the result also checks the sorting.
    Strings Items(CRptListView* pView) const
    {
        Strings items;
        CListCtrl* pList = pView->GetListCtrl();
        for (int i = 0; i < pList->GetItemCount(); ++i)
            items.push_back(pList->GetItemText(i, 0).str());
        return items;
    }
    // Sets the state of each row, so rows selected before and not named now are deselected. A text
    // that matches no row selects nothing and reports nothing.
    void Select(CRptListView* pView, const Strings& texts)
    {
        CListCtrl* pList = pView->GetListCtrl();
        for (int i = 0; i < pList->GetItemCount(); ++i)
        {
            bool bSelect = false;
            for (const std::string& t : texts)
                bSelect = bSelect || pList->GetItemText(i, 0).str() == t;
            pList->SetItemState(i, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
    }
    // Asks the view's own update handlers, the same source a menu would use for greying an item.
    static BOOL Enabled(CRptListView* pView, UINT nID)
    {
        return AfxIsCommandEnabled(pView, nID, TRUE);
    }
    // Sends the command as a menu would and then runs the queue empty, so that posted follow-up
    // work is done before the test looks at the result.
    static void Command(CRptListView* pView, UINT nID)
    {
        pView->SendMessage(WM_COMMAND, nID, 0);
        RunUntilIdle();
    }

    // The result ends with a slash, so tests append a file name directly.
    std::string Folder() const { return GetTemplateEditFolder(TRUE).str(); }

    // The stand-in designer's record: started without waiting, so it is
    // waited for here.
    Strings Record()
    {
        // Polls up to 500 times with 10 ms between, about five seconds in all. A record counts as
        // finished once it holds a "CWD " entry; reading earlier could give only part of the
        // lines.
        const std::string path = m_work.Path("record.txt");
        for (int i = 0; i < 500; ++i)
        {
            std::string text = CTestFolder::Read(path);
            if (text.find("CWD ") != std::string::npos)
            {
                Strings lines;
                size_t start = 0;
                // Takes only lines closed by a newline: "a\nb\nc" gives "a" and "b", and the
                // unfinished rest is dropped.
                for (size_t end; (end = text.find('\n', start)) != std::string::npos;
                     start = end + 1)
                    lines.push_back(text.substr(start, end - start));
                // Removed once read, so that the next call waits for a new run instead of
                // returning this one again.
                std::filesystem::remove(path);
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After the timeout the list is empty. Callers check the size or use at(), so a designer
        // that never started fails the test there.
        return {};
    }
    // Speaks of the time since the record was last removed, not of the last command, so tests
    // remove it before they rely on false.
    bool DesignerRan() const { return std::filesystem::exists(m_work.Path("record.txt")); }

    CTestFolder m_program;
    CTestFolder m_work;
    // Scripts are taken by dialogs as they open, so a test pushes one before it sends the command.
    CDialogScript m_dialogs;
    HeadlessHost m_host{SIZE{1024, 768}};
    CCentreFrame* m_pFrame = nullptr;
    CCentreTestDoc* m_pDoc = nullptr;
    // Two readable templates with different bytes: the one stored at first and the one the
    // designer returns. Equality with one of them tells whether an edit reached the account.
    const std::string m_original = TemplateBytes(9);
    const std::string m_edited = TemplateBytes(11);
};

TEST_P(RptListViewTest, ListsTitlesDescendingAndEnablesCommandsByRightAndSelection)
{
    CRptListView* pView = Open();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(Items(pView).empty());
    EXPECT_TRUE(std::filesystem::is_directory(Folder())) << "the template folder is made";
    // The control id matters to the double-click test, which sends a notification under it.
    EXPECT_EQ(pView->GetListCtrl()->GetDlgCtrlID(), IDC_RPTLIST_LIST);
    CString strText;
    pView->GetWindowText(strText);
    EXPECT_EQ(strText, "Extended Report Center");
    // Titled with its own name, not under the main page's.
    EXPECT_EQ(pView->GetDocument()->GetTitle().Find("Extended Report Center"), 0)
        << pView->GetDocument()->GetTitle().GetString();
    // Empty, it says what New does.
    ASSERT_TRUE(::IsWindow(pView->GetEmptyHint().m_hWnd));
    EXPECT_TRUE(pView->GetEmptyHint().IsWindowVisible());
    pView->GetEmptyHint().GetWindowText(strText);
    EXPECT_GT(strText.Find("New (Ctrl+N)"), 0) << strText.GetString();
    EXPECT_EQ(pView->GetReportTitle(), "");
    // These need a selected row. The same list is checked twice, first with nothing selected and
    // then with one title, so the selection is the only thing that changes the answer.
    const UINT selectionCommands[] = {ID_FILE_PRINT,     ID_FILE_PRINT_PREVIEW,
                                      ID_RPTLIST_MODIFY, ID_RPTLIST_EDIT,
                                      ID_RPTLIST_DELETE, ID_BACKUP_CUSTOM_REPORT_TEMPLATE};
    for (UINT nID : selectionCommands)
        EXPECT_FALSE(Enabled(pView, nID)) << nID;
    for (UINT nID : std::initializer_list<UINT>{ID_RPTLIST_NEW, ID_IMPORT_EXT_REPORT_TEMPLATE,
                                                ID_RPTLIST_REFRESH, ID_RPTLIST_CLOSE})
        EXPECT_TRUE(Enabled(pView, nID)) << nID;

    // Rows come in on refresh; an empty title shows no icon.
    StoreCustom("A");
    // The row stays in the table but is left out of the list, which is why three rows give two
    // items below.
    StoreCustom("");
    StoreCustom("B");
    Command(pView, ID_RPTLIST_REFRESH);
    EXPECT_EQ(Items(pView), (Strings{"B", "A"}));
    EXPECT_FALSE(pView->GetEmptyHint().IsWindowVisible());
    Select(pView, {"A"});
    for (UINT nID : selectionCommands)
        EXPECT_TRUE(Enabled(pView, nID)) << nID;

    // Without right byte 1 bit 0 only printing, refresh and close stay.
    App().GetAllowment()[1] = 0xFE;
    for (UINT nID : {ID_RPTLIST_NEW, ID_RPTLIST_MODIFY, ID_RPTLIST_EDIT, ID_RPTLIST_DELETE,
                     ID_BACKUP_CUSTOM_REPORT_TEMPLATE, ID_IMPORT_EXT_REPORT_TEMPLATE})
        EXPECT_FALSE(Enabled(pView, nID)) << nID;
    // "A" is still selected here, so printing stays enabled by the selection alone.
    for (UINT nID : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_RPTLIST_REFRESH})
        EXPECT_TRUE(Enabled(pView, nID)) << nID;
    // Sent directly to the view, past any greyed menu item, to show that the handler is not
    // reached either.
    Command(pView, ID_RPTLIST_NEW);
    EXPECT_FALSE(DesignerRan()) << "a disabled command does not run";

    // Close asks the frame.
    Command(pView, ID_RPTLIST_CLOSE);
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pFrame->GetBackView());
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(RptListViewTest, PrintsAndPreviewsThroughTheTitleWithoutLeadingDigits)
{
    // Only "XSales" has a layout. A preview opened from "2006Sales" therefore proves that the
    // looked-up title was used and not the item's own text.
    StoreCustom("XSales", m_original);
    StoreCustom("2006Sales", "");
    StoreCustom("Other", "");
    CRptListView* pView = Open();
    ASSERT_NE(pView, nullptr);
    const struct
    {
        const char* item;
        // The title the report is looked up by: leading digits are replaced by an X, so
        // "2006Sales" becomes "XSales", while a title without leading digits stays as it is.
        const char* title;
    } cases[] = {{"2006Sales", "XSales"}, {"Other", "Other"}, {"XSales", "XSales"}};
    for (const auto& c : cases)
    {
        Select(pView, {c.item});
        EXPECT_EQ(pView->GetReportTitle(), c.title);
    }

    // The double click previews as the command does.
    Select(pView, {"2006Sales"});
    // The notification is built by hand as the list control would send it; the parent view
    // recognises it by the control id and the code.
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = pView->GetListCtrl()->m_hWnd;
    activate.hdr.idFrom = IDC_RPTLIST_LIST;
    activate.hdr.code = NM_DBLCLK;
    pView->SendMessage(WM_NOTIFY, IDC_RPTLIST_LIST, reinterpret_cast<LPARAM>(&activate));
    RunUntilIdle();
    auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    RunUntilIdle();
    // Closing the preview must bring back the very same view object, not a new one.
    EXPECT_EQ(m_pFrame->GetActiveView(), pView);

    // No template of that title: the print view goes again, silently.
    Select(pView, {"Other"});
    Command(pView, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(m_pFrame->GetActiveView(), pView);
    // -1 means that no print view is left in the frame, so a failed preview does not leave an
    // empty tab behind.
    EXPECT_EQ(m_pFrame->FindView(RUNTIME_CLASS(CRptPrintView), nullptr, nullptr), -1);
    EXPECT_TRUE(TakeBoxes().empty());
}

// New waits for the designer and lists the template it saved, stored
// under the file's title; each New proposes a name of its own, so a
// template made before is never replaced; what is saved with Save As under
// another name is stored and listed under it. Modify starts the designer
// on the file and does not wait.
TEST_P(RptListViewTest, NewListsTheTemplateTheDesignerSavedAndModifyDoesNotWait)
{
    StoreCustom("Sales");
    // This title has a slash and is used at the end, where it must be refused as a file name.
    StoreCustom("a/b");
    CRptListView* pView = Open();
    ASSERT_NE(pView, nullptr);
    const std::string strFolder = Folder();
    // The proposed file name is a translated text, so the test derives it in the same way and
    // holds in whatever language is current.
    const std::string strNew = strFolder + TranslateText(RPTLIST_NEW_TEMPLATE).GetString();
    const Strings before = Items(pView);
    // The new template's title: the file name in the interface's language.
    const std::string strTitle =
        std::filesystem::path(TranslateText(RPTLIST_NEW_TEMPLATE).GetString()).stem().string();
    // Where the new title falls among the others depends on its language, so lists that contain it
    // are compared without regard to order.
    const auto sorted = [](Strings items)
    {
        std::sort(items.begin(), items.end());
        return items;
    };

    // Closed without saving: nothing new.
    Stub("none", 0);
    Command(pView, ID_RPTLIST_NEW);
    Strings record = Record();
    ASSERT_GE(record.size(), 4u);
    EXPECT_EQ(record[0], "ARG " + m_program.Path() + "tablovex");
    EXPECT_EQ(record[1], "ARG " + strNew);
    EXPECT_EQ(record[2], "ARG -n");
    // The designer is told the language the user works in.
    EXPECT_NE(std::find(record.begin(), record.end(),
                        "LANG " + std::to_string(GetLangTable().GetCurCodePage())),
              record.end());
    EXPECT_EQ(Items(pView), before);

    // Saved: stored under the file's title and listed at once.
    Stub("copy", 0);
    Command(pView, ID_RPTLIST_NEW);
    // New returns only after the designer has ended and the file was stored, so the account can be
    // read at once.
    EXPECT_EQ(Stored(kCustomTemplateTable, strTitle.c_str()), m_edited);
    EXPECT_EQ(sorted(Items(pView)), sorted(Strings{strTitle, before[0], before[1]}));
    EXPECT_TRUE(TakeBoxes().empty());

    // New again: a name of its own, a new template; the first keeps its
    // content.
    WriteFile(m_work.Path("edited.rpt"), m_original);
    Command(pView, ID_RPTLIST_NEW);
    // The previous New's record was never taken, but this one has waited for its designer, so the
    // file read here belongs to the latest run.
    record = Record();
    ASSERT_GE(record.size(), 3u);
    EXPECT_EQ(record[1], "ARG " + strFolder + strTitle + "1.rpt");
    EXPECT_EQ(record[2], "ARG -n");
    EXPECT_EQ(Stored(kCustomTemplateTable, strTitle.c_str()), m_edited);
    EXPECT_EQ(Stored(kCustomTemplateTable, (strTitle + "1").c_str()), m_original);
    EXPECT_EQ(sorted(Items(pView)), sorted(Strings{strTitle, strTitle + "1", before[0], before[1]}));
    EXPECT_TRUE(TakeBoxes().empty());

    // A failed designer or a damaged file stores nothing, and says so; the
    // file the failed one left is not taken over by the next New.
    Stub("copy", 1);
    Command(pView, ID_RPTLIST_NEW);
    EXPECT_EQ(Record().at(1), "ARG " + strFolder + strTitle + "2.rpt");
    Stub("damage", 0);
    Command(pView, ID_RPTLIST_NEW);
    EXPECT_EQ(Record().at(1), "ARG " + strFolder + strTitle + "3.rpt");
    EXPECT_EQ(TakeBoxes(), (Strings{"The designer ended with code 1; the template was not stored.",
                                    "The edited template cannot be read; it was not stored."}));
    EXPECT_EQ(Stored(kCustomTemplateTable, (strTitle + "2").c_str()), "");
    EXPECT_EQ(Stored(kCustomTemplateTable, (strTitle + "3").c_str()), "");

    // Saved with Save As under another name: stored and listed under it.
    ::setenv("FAB_STUB_SAVEAS", "mats.rpt", 1);
    Stub("saveas", 0);
    Command(pView, ID_RPTLIST_NEW);
    // The stub still copies the file rewritten above, so the content expected under the new name
    // is m_original.
    EXPECT_EQ(Stored(kCustomTemplateTable, "mats"), m_original);
    EXPECT_NE(std::find(Items(pView).begin(), Items(pView).end(), "mats"), Items(pView).end());
    EXPECT_TRUE(TakeBoxes().empty());
    // Saved as a stored template's name: replaced only after a Yes.
    StoreCustom("Plan");
    ::setenv("FAB_STUB_SAVEAS", "Plan.rpt", 1);
    // No answer was queued, so the question ends without a Yes and the stored bytes stay.
    Command(pView, ID_RPTLIST_NEW);
    EXPECT_EQ(TakeBoxes(), Strings{"A template named \"Plan\" is stored already. Replace it with "
                                   "the one saved in the designer?"});
    EXPECT_EQ(Stored(kCustomTemplateTable, "Plan"), "layout");
    // The answer serves the next message box, so it is queued just before the command that asks.
    m_boxes.PushAnswer(IDYES);
    // Other bytes than before, so the check below sees the template of this run.
    WriteFile(m_work.Path("edited.rpt"), m_edited);
    Command(pView, ID_RPTLIST_NEW);
    EXPECT_EQ(Stored(kCustomTemplateTable, "Plan"), m_edited);
    TakeBoxes();
    // Modify does not wait. With the old record still in place, Record() would return the last
    // New's lines before the designer started by Modify had written its own.
    std::filesystem::remove(m_work.Path("record.txt"));

    Select(pView, {"Sales"});
    Command(pView, ID_RPTLIST_MODIFY);
    record = Record();
    ASSERT_GE(record.size(), 3u);
    EXPECT_EQ(record[1], "ARG " + strFolder + "Sales.rpt");
    EXPECT_EQ(record[2], "ARG -n");
    EXPECT_EQ(Stored(kCustomTemplateTable, "Sales"), "layout") << "the account is not touched";

    // A title that cannot name a file is refused before anything starts.
    Select(pView, {"a/b"});
    Command(pView, ID_RPTLIST_MODIFY);
    EXPECT_EQ(TakeBoxes(), Strings{"The report name \"a/b\" cannot name a template file."});
    // A designer started without waiting would write its record only some time after the command
    // returned, so a check made at once would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(DesignerRan());
}

TEST_P(RptListViewTest, EditStoresTheTemplateBackOnlyWhenTheDesignerSucceeds)
{
    // The apostrophe checks that the title is quoted in the statements that load and store the
    // layout; the slash in the last title makes it unfit as a file name.
    StoreCustom("Bob's Sales", m_original);
    StoreCustom("Empty", "");
    StoreCustom("a/b", m_original);
    CRptListView* pView = Open();
    ASSERT_NE(pView, nullptr);
    Select(pView, {"Bob's Sales"});

    // Each case must leave the account as it was and show one message. A crash has no exit code of
    // its own and is reported as -1, whatever the exit value set for the stub.
    const struct
    {
        const char* action;
        int exit;
        const char* message;
    } failures[] = {
        {"copy", 1, "The designer ended with code 1; the template was not stored."},
        {"crash", 0, "The designer ended with code -1; the template was not stored."},
        {"damage", 0, "The edited template cannot be read; it was not stored."},
    };
    for (const auto& f : failures)
    {
        Stub(f.action, f.exit);
        Command(pView, ID_RPTLIST_EDIT);
        EXPECT_TRUE(DesignerRan()) << f.action;
        // Removed in each round, so that DesignerRan() in the next one cannot be satisfied by an
        // old record.
        std::filesystem::remove(m_work.Path("record.txt"));
        EXPECT_EQ(Stored(kCustomTemplateTable, "Bob's Sales"), m_original) << f.action;
        EXPECT_EQ(TakeBoxes(), Strings{f.message}) << f.action;
    }

    Stub("copy", 0);
    Command(pView, ID_RPTLIST_EDIT);
    EXPECT_EQ(Stored(kCustomTemplateTable, "Bob's Sales"), m_edited);
    // The edited file stays in the template folder after it was stored, with the same bytes as the
    // row.
    EXPECT_EQ(CTestFolder::Read(Folder() + "Bob's Sales.rpt"), m_edited);
    EXPECT_TRUE(TakeBoxes().empty());
    // Descending without regard to case: E, B, a. Compared by bytes, "a/b" would stand first,
    // since small letters come after capitals.
    EXPECT_EQ(Items(pView), (Strings{"Empty", "Bob's Sales", "a/b"}))
        << "not refilled, not changed";

    // Empty bytes start nothing; an unsafe title is refused.
    std::filesystem::remove(m_work.Path("record.txt"));
    Select(pView, {"Empty"});
    Command(pView, ID_RPTLIST_EDIT);
    // A row without a layout gives nothing to edit, and this is passed over without a message.
    EXPECT_TRUE(TakeBoxes().empty());
    Select(pView, {"a/b"});
    Command(pView, ID_RPTLIST_EDIT);
    EXPECT_EQ(TakeBoxes(), Strings{"The report name \"a/b\" cannot name a template file."});
    EXPECT_FALSE(DesignerRan());
    EXPECT_EQ(Stored(kCustomTemplateTable, "a/b"), m_original);
}

TEST_P(RptListViewTest, DeleteAsksThenRemovesTheFileAndTheRow)
{
    StoreCustom("Bob's");
    StoreCustom("Keep");
    StoreCustom("../x");
    CRptListView* pView = Open();
    ASSERT_NE(pView, nullptr);
    const std::string strFile = Folder() + "Bob's.rpt";
    WriteFile(strFile, "x");
    // Lies one folder above the template folder, just where the title "../x" would lead if it were
    // joined to the path unchecked.
    WriteFile(Folder() + "../x.rpt", "outside");

    // Enter answers the question with its default button, No.
    Select(pView, {"Bob's"});
    Command(pView, ID_RPTLIST_DELETE);
    EXPECT_EQ(TakeBoxes(), Strings{"Delete the report file " + strFile + "?"});
    EXPECT_TRUE(std::filesystem::exists(strFile));
    // The two files are not counted here; three rows still stored means the row survived the No as
    // well as the file did.
    EXPECT_EQ(Count(kCustomTemplateTable), 3);

    m_boxes.PushAnswer(IDYES);
    Command(pView, ID_RPTLIST_DELETE);
    EXPECT_FALSE(std::filesystem::exists(strFile));
    EXPECT_EQ(Column("SELECT Title FROM _vqys_CustomReportList ORDER BY Title"),
              (Strings{"../x", "Keep"}));
    EXPECT_EQ(Items(pView), (Strings{"Keep", "../x"}));
    TakeBoxes();

    // A title that cannot name a file: the row goes, no file is touched.
    Select(pView, {"../x"});
    m_boxes.PushAnswer(IDYES);
    Command(pView, ID_RPTLIST_DELETE);
    // The question names the bare title here, while for "Bob's" it named the full path, because no
    // path is formed from a title that cannot name a file.
    EXPECT_EQ(TakeBoxes(), (Strings{"Delete the report file ../x?",
                                    "The report name \"../x\" cannot name a template file."}));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "../x.rpt"));
    EXPECT_EQ(Items(pView), Strings{"Keep"});
}

TEST_P(RptListViewTest, BackupWritesEachTemplateAsItsFileAndSkipsUnsafeTitles)
{
    StoreTemplate(kBuiltInTemplateTable, "A", "bytes of A");
    StoreTemplate(kBuiltInTemplateTable, "B's", "bytes of B");
    StoreTemplate(kBuiltInTemplateTable, "Empty", "");
    StoreTemplate(kBuiltInTemplateTable, "../evil", "outside");
    // The same title in both tables with different bytes, so the content of A.rpt tells which
    // table a backup read.
    StoreTemplate(kCustomTemplateTable, "A", "custom A");
    CTestFolder target;
    // The folder as a picker gives it, without the trailing slash.
    const CString strFolder = WithTrailingSlash(target.Path("new/sub").c_str());
    EXPECT_EQ(strFolder, (target.Path("new/sub") + "/").c_str());
    // FALSE picks the built-in table. The folder new/sub was not made by the test and has to exist
    // afterwards. A title skipped as a file name is reported but does not turn the result to
    // FALSE.
    EXPECT_TRUE(BackupTemplateTable(FALSE, strFolder));
    EXPECT_EQ(CTestFolder::Read(target.Path("new/sub/A.rpt")), "bytes of A");
    EXPECT_EQ(CTestFolder::Read(target.Path("new/sub/B's.rpt")), "bytes of B");
    EXPECT_FALSE(std::filesystem::exists(target.Path("new/sub/Empty.rpt")));
    // "../evil" joined to new/sub/ would land here, one folder up.
    EXPECT_FALSE(std::filesystem::exists(target.Path("new/evil.rpt")));
    EXPECT_EQ(TakeBoxes(), Strings{"The report name \"../evil\" cannot name a template file."});

    // One title of the user's table; a file that cannot be made is named,
    // and a symbolic link in its place is not written through.
    EXPECT_TRUE(BackupReportTemplate("A", 1, strFolder));
    EXPECT_EQ(CTestFolder::Read(target.Path("new/sub/A.rpt")), "custom A");
    std::filesystem::remove(target.Path("new/sub/A.rpt"));
    // A directory under the file's name makes opening it for writing fail, whatever rights the
    // user running the test has.
    std::filesystem::create_directory(target.Path("new/sub/A.rpt"));
    EXPECT_FALSE(BackupReportTemplate("A", 1, strFolder));
    EXPECT_EQ(TakeBoxes(), Strings{"The report template \"A\" was not written: Is a directory"});
    std::filesystem::remove(target.Path("new/sub/A.rpt"));
    target.Write("elsewhere.txt", "keep");
    std::filesystem::create_symlink(target.Path("elsewhere.txt"), target.Path("new/sub/A.rpt"));
    EXPECT_FALSE(BackupReportTemplate("A", 1, strFolder));
    EXPECT_EQ(TakeBoxes(), Strings{"The report template \"A\" was not written: the file is a "
                                   "symbolic link"});
    EXPECT_EQ(CTestFolder::Read(target.Path("elsewhere.txt")), "keep");

    // The whole table goes on past a template not written and says so.
    std::filesystem::remove(target.Path("new/sub/A.rpt"));
    // With ".rpt" the name comes to 259 bytes, while the usual file systems allow 255 for one
    // name.
    const std::string longTitle(255, 'L'); // the column's width; its file name is longer
    StoreTemplate(kBuiltInTemplateTable, longTitle.c_str(), "long");
    EXPECT_FALSE(BackupTemplateTable(FALSE, strFolder));
    EXPECT_EQ(TakeBoxes(), (Strings{"The report name \"../evil\" cannot name a template file.",
                                    "The report template \"" + longTitle +
                                        "\" was not written: File name too long"}));
    EXPECT_EQ(CTestFolder::Read(target.Path("new/sub/B's.rpt")), "bytes of B");
}

TEST_P(RptListViewTest, SelectionBackupReportsATemplateNotWrittenAndGoesOn)
{
    StoreCustom("A", "bytes of A");
    StoreCustom("B", "bytes of B");
    StoreCustom("C", "bytes of C");
    CRptListView* pView = Open();
    ASSERT_NE(pView, nullptr);
    CTestFolder target;
    // A cannot be written: its file is a link to the full device, and a
    // backup never writes through a link.
    std::filesystem::create_symlink("/dev/full", target.Path("A.rpt"));
    Select(pView, {"A", "B"});
    // Without its trailing slash, as a folder picker gives it, so the command has to add the slash
    // before it appends file names.
    const std::string strFolder = target.Path().substr(0, target.Path().size() - 1);
    m_dialogs.Push([&](CDialog* p) { PickFolder(p, strFolder); });
    Command(pView, ID_BACKUP_CUSTOM_REPORT_TEMPLATE);
    EXPECT_EQ(TakeBoxes(),
              Strings{"The report template \"A\" was not written: the file is a symbolic link"});
    // B is written although A before it failed: one refused template does not end the backup.
    EXPECT_EQ(CTestFolder::Read(target.Path("B.rpt")), "bytes of B");
    EXPECT_FALSE(std::filesystem::exists(target.Path("C.rpt"))) << "not selected";

    // Cancelled: nothing.
    std::filesystem::remove(target.Path("B.rpt"));
    // No script is queued this time, so the picker closes without an OK.
    Command(pView, ID_BACKUP_CUSTOM_REPORT_TEMPLATE);
    EXPECT_FALSE(std::filesystem::exists(target.Path("B.rpt")));

    // A write that fails half-way (files may grow to 4 bytes only) shows the
    // system's reason.
    std::filesystem::remove(target.Path("A.rpt"));
    // Passing the size limit raises this signal, which by default ends the process. Ignored, the
    // write returns an error instead, and that is what the backup has to report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard limit is kept, because a process without privileges
    // could not raise it again.
    const rlimit small{4, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The template has 10 bytes and 4 fit, so the write fails part way. The result is kept and
    // checked after the limit is restored, as the limit would also strike files written by the
    // test program itself.
    const BOOL bWritten = BackupReportTemplate("A", 1, target.Path().c_str());
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(TakeBoxes(), Strings{"The data file Error because of this error: File too large"});
}

TEST_P(RptListViewTest, ImportsStoreFilesIntoTheRowsOfTheirTitles)
{
    StoreTemplate(kBuiltInTemplateTable, "A", "old A");
    CTestFolder files;
    files.Write("A.rpt", "new A");
    files.Write("B.rpt", "new B");
    files.Write("C's.rpt", "new C");

    const std::string strFolder = files.Path().substr(0, files.Path().size() - 1);
    // Queues one run of the file dialog: the first OK on a folder name moves into it, the second
    // accepts the names. The name pointer is captured by value because the script runs after this
    // lambda has returned.
    auto choose = [&](const char* pszNames)
    {
        m_dialogs.Push(
            [&, pszNames](CDialog* p)
            {
                p->GetDlgItem(edt1)->SetWindowText(strFolder.c_str());
                p->SendMessage(WM_COMMAND, IDOK, 0);
                RunUntilIdle();
                p->GetDlgItem(edt1)->SetWindowText(pszNames);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    };

    // Built-in templates: a missing row ends the import; no row is added.
    choose("B.rpt");
    OnImportReportTemplate(m_pFrame);
    const Strings boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u) << "the store's own message first";
    EXPECT_EQ(boxes[1], "Report templates imported: 0.");
    EXPECT_EQ(Count(kBuiltInTemplateTable), 1);
    // "A" has a row and is replaced, "B" has none and ends the import, so "C's" is never reached
    // and the count is 1.
    EXPECT_EQ(ImportReportTemplates({files.Path("A.rpt").c_str(), files.Path("B.rpt").c_str(),
                                     files.Path("C's.rpt").c_str()}),
              1);
    EXPECT_EQ(Stored(kBuiltInTemplateTable, "A"), "new A");
    TakeBoxes();

    // The user's templates through the report centre: the missing rows are
    // added, the list refilled.
    StoreCustom("A", "old A");
    StoreCustom("C's", "old C");
    CRptListView* pView = Open();
    ASSERT_NE(pView, nullptr);
    // Several files are given in one field, each in quotation marks, the form the file dialog uses
    // for a multiple choice.
    choose("\"A.rpt\" \"B.rpt\" \"C's.rpt\"");
    Command(pView, ID_IMPORT_EXT_REPORT_TEMPLATE);
    // Two rows are replaced and the one for "B" is added; both kinds count as imported.
    EXPECT_EQ(TakeBoxes(), Strings{"Report templates imported: 3."});
    EXPECT_EQ(Stored(kCustomTemplateTable, "A"), "new A");
    EXPECT_EQ(Stored(kCustomTemplateTable, "B"), "new B");
    EXPECT_EQ(Stored(kCustomTemplateTable, "C's"), "new C");
    EXPECT_EQ(Items(pView), (Strings{"C's", "B", "A"}));
}

// While a popup menu runs, saves it as a picture and dismisses it.
class CPopupProbe : public CWnd
{
public:
    // Set before each message is posted, as the probe saves to whatever path stands here when the
    // message arrives.
    std::string m_strPath;
    bool m_bSaved = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_APP is the probe's trigger and arrives while the menu's own message loop is running;
        // the other messages take the normal way.
        if (message != WM_APP) return CWnd::WindowProc(message, wParam, lParam);
        for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetNextWindow(h, GW_HWNDNEXT))
        {
            char cls[16] = {};
            ::GetClassName(h, cls, sizeof(cls));
            // #32768 is the window class the system gives to popup menus. Each top-level window is
            // tried, since the menu cannot be asked for directly.
            if (std::string(cls) == "#32768" && ::IsWindowVisible(h))
            {
                ::UpdateWindow(h);
                m_bSaved = SaveWindowImage(h, m_strPath.c_str());
            }
        }
        ::EndMenu();
        // The menu has been told to end by now. Without that, the call that opened it would never
        // return to the test.
        return 0;
    }
};

TEST_P(RptListViewTest, PicturesInEnglishAndChinese)
{
    if (IsPostgres()) GTEST_SKIP() << "the same window";
    for (const char* pszTitle : {"01销售日报 Daily Sales", "Stock 库存", "生产计划", "Purchase"})
        StoreCustom(pszTitle);
    // A window that is never shown. It exists to have a handle that messages can be posted to.
    CPopupProbe probe;
    ASSERT_TRUE(
        probe.CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    for (const char* pszLang : {"eng", "chs"})
    {
        // English comes first and uses the language already set; the switch is made before the
        // view is opened, so its texts are loaded in Chinese.
        if (std::string(pszLang) == "chs")
            GetLangTable().SetLanguage(
                936, FALSE, TestSourcePath("resources/langs/Langs/chs/vq_chs.ini").c_str());
        CRptListView* pView = Open();
        ASSERT_NE(pView, nullptr);
        Select(pView, {"Stock 库存"});
        pView->SetFocus();
        m_pFrame->UpdateWindow();
        const std::string strView = ::testing::TempDir() + "report_centre_" + pszLang + ".png";
        EXPECT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, strView.c_str())) << strView;
        std::printf("picture: %s\n", strView.c_str());

        probe.m_strPath = ::testing::TempDir() + "report_centre_popup_" + pszLang + ".png";
        probe.m_bSaved = false;
        // Posted and not sent: it waits in the queue until the menu's loop takes it out. Sent, it
        // would run at once, before there is a menu to picture.
        probe.PostMessage(WM_APP);
        CRect rc;
        pView->GetWindowRect(&rc);
        // Blocks until the menu is dismissed. The position is in screen coordinates, hence the
        // offset from the view's window rectangle.
        pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->m_hWnd),
                           MAKELPARAM(rc.left + 120, rc.top + 80));
        RunUntilIdle();
        EXPECT_TRUE(probe.m_bSaved) << probe.m_strPath;
        std::printf("picture: %s\n", probe.m_strPath.c_str());
        Command(pView, ID_RPTLIST_CLOSE);
    }
    // The language table is shared by the whole process, so it is put back for the tests that
    // follow.
    GetLangTable().SetLanguage(437, FALSE);
    probe.DestroyWindow();
}

// Instantiates the tests above for the providers; without it the parameterised tests would not
// run.
FAB_BUSINESS_PROVIDERS(RptListViewTest);

} // namespace
