// Documents through their templates and the application: new, open, save,
// save as, the save-changes question answered each way, a save that fails,
// the recent files in the profile and the menu, and the command line.
#include "DocViewTestSupport.h"

#include "platform/base/Archive.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/Exceptions.h"
#include "platform/base/WinApp.h"
#include "platform/win/docview/DocManager.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/MDIFrameWnd.h"
#include "platform/win/docview/RecentFileList.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/res/Menu.h"
#include "resources/framework/AfxRes.h"

#include <filesystem>
#include <functional>

namespace
{

// These ids must match the numbers in the script below, where 700 names both a string and a menu
// and 701 just a string.
constexpr UINT kNoteRes = 700;
constexpr UINT kReportRes = 701;

// Each template string holds seven fields: window title, document name, name for File New, filter
// name, filter extension, registered type id and registered type name. In the raw literal the \n
// stays two characters, which the resource compiler turns into the separator. The report string
// starts with \n, so its window title is empty. In the menu, the recent-file item stands at
// position 5, counting the separator at 4.
const char* const kDocumentScript = R"(
STRINGTABLE
{
    700 "Notes\nNote\nNote\nNote Files (*.note)\n.note\nNotes.Document\nNote Document"
    701 "\nReport\nReport\nReports (*.rpt)\n.rpt\nReport.Document\nReport Document"
}
MENU 700
{
    POPUP "&File"
    {
        MENUITEM "&New", ID_FILE_NEW
        MENUITEM "&Open...", ID_FILE_OPEN
        MENUITEM "&Save", ID_FILE_SAVE
        MENUITEM "Save &As...", ID_FILE_SAVE_AS
        MENUITEM SEPARATOR
        MENUITEM "Recent File", ID_FILE_MRU_FILE1
        MENUITEM SEPARATOR
        MENUITEM "E&xit", ID_APP_EXIT
    }
}
)";

// Shared log of what the views and the application were asked to do, in call order. It outlives a
// test, so the fixture clears it, and tests clear it again before a step whose events they
// compare.
std::vector<std::string> g_events;

// A document that is one string. Its file is that string as CArchive stores it: for a short text,
// one length byte and then the characters.
class CNoteDoc : public CDocument
{
    DECLARE_DYNCREATE(CNoteDoc)
public:
    CString m_strText;
    // Static because the template creates the documents itself, and a test must be able to set the
    // failure without holding the object. The fixture resets it for the next test.
    static inline bool s_bFailStore = false;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_strText;
            // Thrown after the text went into the archive, so the save breaks off with output
            // already produced. The close test relies on this to show that the old file survives.
            if (s_bFailStore) AfxThrowArchiveException(CArchiveException::genericException);
        }
        else
        {
            ar >> m_strText;
        }
    }
    // A single-document template reuses the same document object for New and Open, so the old text
    // has to go here or it would show up in the next document.
    void DeleteContents() override { m_strText.Empty(); }
    void Edit(const char* pszText)
    {
        m_strText = pszText;
        SetModifiedFlag();
        // The hint 7 logs as "update 7", which keeps an edit apart from the "update 0" of a view's
        // first update.
        UpdateAllViews(nullptr, 7);
    }
};
IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)

class CNoteView : public CView
{
    DECLARE_DYNCREATE(CNoteView)
public:
    void OnInitialUpdate() override
    {
        // Logged before the base call, because the base class calls OnUpdate with hint 0. That
        // gives the order "initial update", "update 0" which the tests compare.
        g_events.push_back("initial update");
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        g_events.push_back("update " + std::to_string(lHint));
        CView::OnUpdate(pSender, lHint, pHint);
    }
};
IMPLEMENT_DYNCREATE(CNoteView, CView)

class CNoteApp : public CWinApp
{
public:
    CNoteApp() : CWinApp("NoteTest") {}

protected:
    // Stands in for printing, so a test can see that the command arrived without a printer.
    afx_msg void OnPrintDirect() { g_events.push_back("print"); }
    DECLARE_MESSAGE_MAP()
};

// CWinApp implements New and Open but leaves it to the derived class to map them; without these
// entries the menu commands would find no handler. Save and Save As are left to the document.
BEGIN_MESSAGE_MAP(CNoteApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnPrintDirect)
END_MESSAGE_MAP()

class Documents : public DialogTest
{
protected:
    // The members already exist when this body runs, so m_app can be used. A null entry name
    // deletes the whole profile section, so that recent files written by one test don't appear in
    // the next.
    Documents()
    {
        RegisterTestResources(kDocumentScript);
        g_events.clear();
        CNoteDoc::s_bFailStore = false;
        m_app.WriteProfileString("Recent File List", nullptr, nullptr);
    }
    // Runs before the members are destroyed, so documents a test left open close while m_app and
    // the folder still exist.
    ~Documents() override { m_app.CloseAllDocuments(TRUE); }

    void AddSingle()
    {
        // The application owns the template from here on. The frame class is a plain CFrameWnd, so
        // the first document's frame also becomes the main window.
        m_app.AddDocTemplate(new CSingleDocTemplate(
            kNoteRes, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CNoteView)));
    }
    // Answers the next file-name question with the name and OK.
    void AnswerFileName(const CString& strName)
    {
        // The file dialog is modal and runs inside the command, so the answer has to be queued
        // before the command is sent. The name is captured by value because the callers pass
        // temporaries that are gone by then.
        m_dialogs.Push(
            [strName](CDialog* pDlg)
            {
                pDlg->SetDlgItemText(AFX_IDC_FILE_NAME, strName);
                pDlg->SendMessage(WM_COMMAND, IDOK, 0);
            });
    }
    CFrameWnd* MainFrame() const { return static_cast<CFrameWnd*>(m_app.m_pMainWnd); }
    CNoteDoc* ActiveDoc() const
    {
        // Null when there is no main window; callers that go on to use the document need an open
        // frame.
        return MainFrame() ? static_cast<CNoteDoc*>(MainFrame()->GetActiveDocument()) : nullptr;
    }
    // SendMessage returns after the command is carried out, dialogs included, so the caller can
    // check the result on the next line.
    void Command(UINT nID) { MainFrame()->SendMessage(WM_COMMAND, nID, 0); }
    CString WindowText(CWnd* pWnd) const
    {
        CString str;
        pWnd->GetWindowText(str);
        return str;
    }

    CNoteApp m_app;
    CTempFolder m_folder;
};

TEST_F(Documents, NewSaveSaveAsAndCloseAnsweredEachWay)
{
    AddSingle();
    m_app.LoadStdProfileSettings(4);
    CCommandLineInfo info;
    // A default command line means File New, so this creates the first document, its frame and its
    // view.
    ASSERT_TRUE(m_app.ProcessShellCommand(info));
    CNoteDoc* pDoc = ActiveDoc();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"initial update", "update 0"}));
    // The title is the document name field of string 700, and the frame's caption adds the window
    // title field: "Note" and "Notes" give "Note - Notes".
    EXPECT_EQ(pDoc->GetTitle(), "Note");
    EXPECT_EQ(WindowText(MainFrame()), "Note - Notes");
    EXPECT_TRUE(MainFrame()->IsWindowVisible());
    CString strClass;
    ::GetClassName(MainFrame()->GetActiveView()->m_hWnd, strClass.GetBuffer(64), 64);
    strClass.ReleaseBuffer();
    EXPECT_EQ(strClass, "AfxFrameOrView42");

    // Save of an untitled document asks for a name, and adds the extension.
    pDoc->Edit("first");
    AnswerFileName(m_folder.File("a"));
    Command(ID_FILE_SAVE);
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Save As");
    EXPECT_EQ(pDoc->GetPathName(), m_folder.File("a.note"));
    EXPECT_EQ(pDoc->GetTitle(), "a.note");
    EXPECT_EQ(WindowText(MainFrame()), "a.note - Notes");
    EXPECT_FALSE(pDoc->IsModified());
    const std::string firstFile = ReadWholeFile(m_folder.File("a.note"));
    // Searches instead of comparing whole contents, because the archive writes a length before the
    // text.
    EXPECT_NE(firstFile.find("first"), std::string::npos);

    // Save of a named document asks nothing.
    pDoc->Edit("second");
    Command(ID_FILE_SAVE);
    // The log still holds just the Save As dialog from the first save, so this save opened none.
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_NE(ReadWholeFile(m_folder.File("a.note")).find("second"), std::string::npos);

    // Save As takes the new name; the old file keeps what it had.
    pDoc->Edit("third");
    AnswerFileName(m_folder.File("b.note"));
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(pDoc->GetPathName(), m_folder.File("b.note"));
    EXPECT_NE(ReadWholeFile(m_folder.File("a.note")).find("second"), std::string::npos);
    EXPECT_NE(ReadWholeFile(m_folder.File("b.note")).find("third"), std::string::npos);
    // The exact list also shows that the saves left no temporary files behind.
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"a.note", "b.note"}));

    // Close: Cancel keeps the document, a cancelled name dialog too.
    pDoc->Edit("fourth");
    m_boxes.PushAnswer(IDCANCEL);
    MainFrame()->SendMessage(WM_CLOSE);
    ASSERT_NE(MainFrame(), nullptr);
    ASSERT_TRUE(IsWindow(MainFrame()->m_hWnd));
    EXPECT_EQ(m_boxes.GetLast().strText, "Save changes to b.note?");
    EXPECT_TRUE(pDoc->IsModified());

    // Yes with a save that fails: the old file stays whole, no temporary
    // file is left, and the frame stays open.
    CNoteDoc::s_bFailStore = true;
    // The answers are used in order: Yes to the save question, then OK to the message that reports
    // the failure.
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDOK);
    MainFrame()->SendMessage(WM_CLOSE);
    ASSERT_TRUE(IsWindow(MainFrame()->m_hWnd));
    EXPECT_EQ(m_boxes.GetLast().strText, "Failed to save document.");
    EXPECT_NE(ReadWholeFile(m_folder.File("b.note")).find("third"), std::string::npos);
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"a.note", "b.note"}));
    EXPECT_TRUE(pDoc->IsModified());

    // Yes saves, then the frame closes.
    CNoteDoc::s_bFailStore = false;
    m_boxes.PushAnswer(IDYES);
    // The frame object deletes itself when its window is destroyed, so the handle is taken first
    // and just the handle is tested afterwards.
    const HWND hFrame = MainFrame()->m_hWnd;
    MainFrame()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_NE(ReadWholeFile(m_folder.File("b.note")).find("fourth"), std::string::npos);
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 0);
}

TEST_F(Documents, NoDropsTheChangesAndOpenReadsTheFileBack)
{
    AddSingle();
    m_app.OnFileNew();
    m_app.m_pMainWnd = MainFrame();
    ActiveDoc()->Edit("kept");
    AnswerFileName(m_folder.File("c.note"));
    Command(ID_FILE_SAVE);
    // From here the file holds "kept" and the document "dropped", so the text tells whether a
    // later step read the file or left the document alone.
    ActiveDoc()->Edit("dropped");

    // File Open over a modified document asks first; No drops the changes.
    m_boxes.PushAnswer(IDNO);
    AnswerFileName(m_folder.File("c.note"));
    // The same path is already open: the document is activated, not read.
    Command(ID_FILE_OPEN);
    EXPECT_EQ(ActiveDoc()->m_strText, "dropped");
    // Activating an open document asks nothing, so the queued No may still be waiting; it must not
    // answer the question of the next step.
    m_boxes.Clear();

    // The same bytes under a new path: the open can't be taken for an activation, and reading it
    // must bring back "kept".
    WriteWholeFile(m_folder.File("d.note"), ReadWholeFile(m_folder.File("c.note")));
    m_boxes.PushAnswer(IDNO);
    AnswerFileName(m_folder.File("d.note"));
    Command(ID_FILE_OPEN);
    EXPECT_EQ(m_boxes.GetLast().strText, "Save changes to c.note?");
    EXPECT_EQ(ActiveDoc()->m_strText, "kept");
    EXPECT_EQ(ActiveDoc()->GetPathName(), m_folder.File("d.note"));
    EXPECT_FALSE(ActiveDoc()->IsModified());
    // The dropped edit must not have reached the old file on the way.
    EXPECT_NE(ReadWholeFile(m_folder.File("c.note")).find("kept"), std::string::npos);

    // A file that is not there: reported, and the document stays as it was.
    m_boxes.PushAnswer(IDOK);
    // The document is unmodified, so the one box to answer is the failure message. The open fails
    // before the current document is emptied, which is why text and path survive.
    EXPECT_EQ(m_app.OpenDocumentFile(m_folder.File("missing.note")), nullptr);
    EXPECT_EQ(m_boxes.GetLast().strText, "Failed to open document.");
    EXPECT_EQ(ActiveDoc()->m_strText, "kept");
    EXPECT_EQ(ActiveDoc()->GetPathName(), m_folder.File("d.note"));

    // A file that cannot be read as a document: the document starts afresh.
    WriteWholeFile(m_folder.File("bad.note"), "\xFF\xFF\xFF\xFF\xFF");
    m_boxes.PushAnswer(IDOK);
    // Unlike a missing file, this one opens and fails while it is being read, when the current
    // document has already been emptied. What remains is an untitled, unmodified document.
    EXPECT_EQ(m_app.OpenDocumentFile(m_folder.File("bad.note")), nullptr);
    EXPECT_EQ(ActiveDoc()->m_strText, "");
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Note");
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

TEST_F(Documents, RecentFilesInTheProfileAndTheMenu)
{
    AddSingle();
    for (const char* name : {"one.note", "two.note", "three.note"})
        WriteWholeFile(m_folder.File(name), std::string("\x01x", 2));
    // Written before the settings are loaded, since loading reads the list from the profile. The
    // size 2 is what later pushes this entry out.
    m_app.WriteProfileString("Recent File List", "File1", m_folder.File("three.note"));
    m_app.LoadStdProfileSettings(2);
    ASSERT_NE(m_app.m_pRecentFileList, nullptr);
    EXPECT_EQ((*m_app.m_pRecentFileList)[0], m_folder.File("three.note"));

    // The list goes from three to one, three and then to two, one; with two places, three.note
    // falls off the end.
    ASSERT_NE(m_app.OpenDocumentFile(m_folder.File("one.note")), nullptr);
    ASSERT_NE(m_app.OpenDocumentFile(m_folder.File("two.note")), nullptr);
    // Two entries: the older ones dropped out.
    m_app.ExitInstance();
    // ExitInstance writes the list back to the profile. File3 yields the default "none", so no
    // third entry was stored.
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File1"), m_folder.File("two.note"));
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File2"), m_folder.File("one.note"));
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File3", "none"), "none");

    // The menu: one item per entry from the first recent-file command on.
    CMenu* pFile = MainFrame()->GetMenu()->GetSubMenu(0);
    // The recent-file items are filled in when the popup is about to open, so the message is sent
    // by hand. The second entry takes position 6 and moves the separator from 6 to 7.
    MainFrame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pFile->m_hMenu), 0);
    ASSERT_EQ(pFile->GetMenuItemID(5), ID_FILE_MRU_FILE1);
    ASSERT_EQ(pFile->GetMenuItemID(6), ID_FILE_MRU_FILE2);
    EXPECT_EQ(pFile->GetMenuItemID(7), 0u); // the separator follows
    CString strItem;
    pFile->GetMenuString(5, strItem, MF_BYPOSITION);
    // Just the number and the file name are compared, because the folder part depends on the
    // machine and may be shortened.
    EXPECT_EQ(strItem.Left(3), "&1 ");
    EXPECT_EQ(strItem.Right(8), "two.note");
    EXPECT_EQ(pFile->GetMenuState(ID_FILE_MRU_FILE2, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // Choosing the second entry opens it and puts it first; a file that is
    // gone leaves the list after its failure is shown.
    m_boxes.PushAnswer(IDNO);
    // The second entry is one.note, so opening it turns the list from two, one into one, two. The
    // same command then refers to two.note, whose file is removed next.
    Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(ActiveDoc()->GetPathName(), m_folder.File("one.note"));
    EXPECT_EQ((*m_app.m_pRecentFileList)[0], m_folder.File("one.note"));
    std::filesystem::remove(m_folder.File("two.note").str());
    m_boxes.PushAnswer(IDOK);
    Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(m_boxes.GetLast().strText, "Failed to open document.");
    EXPECT_EQ((*m_app.m_pRecentFileList)[0], m_folder.File("one.note"));
    // The failed entry is gone and nothing moved up behind it, so the second place is empty.
    EXPECT_EQ((*m_app.m_pRecentFileList)[1], "");

    // With the list empty the menu shows its original item, disabled.
    m_app.m_pRecentFileList->Remove(0);
    // The popup has to be prepared again before it shows the change. The extra item disappears,
    // and position 6 is the separator once more, with id 0.
    MainFrame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pFile->m_hMenu), 0);
    pFile->GetMenuString(5, strItem, MF_BYPOSITION);
    EXPECT_EQ(strItem, "Recent File");
    EXPECT_EQ(pFile->GetMenuItemID(6), 0u);
    EXPECT_NE(pFile->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(Documents, TheRecentFileListShortensLongPaths)
{
    // Three places, and 30 characters at most for a displayed name.
    CRecentFileList list(0, "Recent File List", "File%d", 3, 30);
    list.Add("/home/user/projects/factory/reports/monthly.rpt");
    list.Add("/tmp/a.rpt");
    list.Add("/TMP/A.rpt"); // the same name without regard to case moves first
    EXPECT_EQ(list[0], "/TMP/A.rpt");
    EXPECT_EQ(list[1], "/home/user/projects/factory/reports/monthly.rpt");
    EXPECT_EQ(list[2], "");
    CString strName;
    // The current folder doesn't match, so the 47-character path is shortened from the middle.
    // "/home/.../reports/monthly.rpt" has 29 characters; putting "/factory" back would make 37,
    // over the limit of 30.
    ASSERT_TRUE(list.GetDisplayName(strName, 1, "/elsewhere", 10));
    EXPECT_EQ(strName, "/home/.../reports/monthly.rpt");
    // The file lies directly in the current folder, whose length of 35 is passed along, so the
    // name alone is shown.
    ASSERT_TRUE(list.GetDisplayName(strName, 1, "/home/user/projects/factory/reports", 35));
    EXPECT_EQ(strName, "monthly.rpt");
    // The third add replaced an entry instead of adding one, so index 2 is empty and has no name
    // to show.
    EXPECT_FALSE(list.GetDisplayName(strName, 2, nullptr, 0));
}

TEST_F(Documents, MultiDocTemplateNumbersUntitledDocumentsAndSharesOpenOnes)
{
    auto* pTemplate = new CMultiDocTemplate(kReportRes, RUNTIME_CLASS(CNoteDoc),
                                            RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CNoteView));
    m_app.AddDocTemplate(pTemplate);
    CString str;
    // An empty field counts as absent: string 701 begins with the separator, so it has no window
    // title.
    EXPECT_FALSE(pTemplate->GetDocString(str, CDocTemplate::windowTitle));
    ASSERT_TRUE(pTemplate->GetDocString(str, CDocTemplate::filterName));
    EXPECT_EQ(str, "Reports (*.rpt)");
    ASSERT_TRUE(pTemplate->GetDocString(str, CDocTemplate::regFileTypeName));
    EXPECT_EQ(str, "Report Document");

    // A null path creates a new untitled document. Unlike the single-document template, this one
    // makes a separate document and frame for each call and numbers the titles.
    CDocument* pFirst = pTemplate->OpenDocumentFile(nullptr);
    CDocument* pSecond = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(pFirst->GetTitle(), "Report1");
    EXPECT_EQ(pSecond->GetTitle(), "Report2");
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 2);

    WriteWholeFile(m_folder.File("r.rpt"), std::string("\x01y", 2));
    CDocument* pOpened = m_app.OpenDocumentFile(m_folder.File("r.rpt"));
    ASSERT_NE(pOpened, nullptr);
    // Another spelling of the same path must find the open document, so paths are compared in full
    // form and the count stays at 3.
    EXPECT_EQ(m_app.OpenDocumentFile(m_folder.File("./r.rpt")), pOpened);
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 3);

    // A failed open closes the frame made for it and the document with it.
    m_boxes.PushAnswer(IDOK);
    EXPECT_EQ(m_app.OpenDocumentFile(m_folder.File("none.rpt")), nullptr);
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 3);

    // Closing one frame of an unmodified document closes the document.
    POSITION pos = pSecond->GetFirstViewPosition();
    // The frame is reached through the document's view; GetNextView also advances pos.
    CFrameWnd* pFrame = pSecond->GetNextView(pos)->GetParentFrame();
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 2);
}

TEST_F(Documents, NewWindowShowsTheActiveDocumentInAnotherChild)
{
    auto* pMain = new CMDIFrameWnd;
    ASSERT_TRUE(pMain->CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                nullptr, nullptr));
    // The child frames are created inside the application's main window, so it has to be set
    // before the template opens a document.
    m_app.m_pMainWnd = pMain;
    auto* pTemplate = new CMultiDocTemplate(kReportRes, RUNTIME_CLASS(CNoteDoc),
                                            RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CNoteView));
    m_app.AddDocTemplate(pTemplate);
    pMain->SendMessage(WM_COMMAND, ID_WINDOW_NEW); // no document yet: nothing
    CDocument* pDoc = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);

    pMain->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    std::vector<CFrameWnd*> frames;
    // Each child frame holds one view, so walking the views yields the frames in the order they
    // were opened, the new window last.
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos;)
        frames.push_back(pDoc->GetNextView(pos)->GetParentFrame());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_EQ(pMain->MDIGetActive(), frames[1]);

    // Closing one of the two frames keeps the document open.
    frames[1]->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 1);
    // The document closes with its last frame, so the count drops to 0 here and not at the close
    // before.
    frames[0]->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 0);
    // The frame object deletes itself with its window, so the application's pointer is cleared
    // first and the fixture's clean-up doesn't meet a dead window.
    m_app.m_pMainWnd = nullptr;
    pMain->DestroyWindow();
}

TEST(CommandLine, FormsOfTheCommandLine)
{
    // The first argument is the program's own name. In the third case an unknown flag is skipped
    // and the second free argument, "access", doesn't replace the file name. With -pt the free
    // arguments are file, printer, driver and port, in that order. -Embedding leaves the command
    // at FileNew and just turns the splash off.
    struct Case
    {
        std::vector<const char*> args;
        int nCommand;
        const char* pszFile;
        const char* pszPrinter;
        BOOL bSplash;
    } cases[] = {
        {{"prog"}, CCommandLineInfo::FileNew, "", "", TRUE},
        {{"prog", "a.rpt"}, CCommandLineInfo::FileOpen, "a.rpt", "", TRUE},
        {{"prog", "a.rpt", "-n", "access"}, CCommandLineInfo::FileOpen, "a.rpt", "", TRUE},
        {{"prog", "/p", "a.rpt"}, CCommandLineInfo::FilePrint, "a.rpt", "", TRUE},
        {{"prog", "-pt", "a.rpt", "Laser", "drv", "lp0"},
         CCommandLineInfo::FilePrintTo,
         "a.rpt",
         "Laser",
         TRUE},
        {{"prog", "/dde"}, CCommandLineInfo::FileDDE, "", "", TRUE},
        {{"prog", "-Embedding"}, CCommandLineInfo::FileNew, "", "", FALSE},
        {{"prog", "/UNREGSERVER"}, CCommandLineInfo::AppUnregister, "", "", TRUE},
    };
    CWinApp app("CommandLineTest");
    for (const Case& c : cases)
    {
        AfxSetProgramArgs(static_cast<int>(c.args.size()), c.args.data());
        // A fresh object for each case, since parsing adds to what it already holds.
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        // Names a failing case by its last argument.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(info.m_nShellCommand, c.nCommand);
        EXPECT_EQ(info.m_strFileName, c.pszFile);
        EXPECT_EQ(info.m_strPrinterName, c.pszPrinter);
        EXPECT_EQ(info.m_bShowSplash, c.bSplash);
    }
    // Leaves no arguments behind for later tests in the same process.
    AfxSetProgramArgs(0, nullptr);
}

TEST_F(Documents, ProcessShellCommandOpensTheNamedFileOrFails)
{
    AddSingle();
    m_app.LoadStdProfileSettings(4);
    // The length byte 5 and the letters of "hello" make 6 bytes, the form in which the document
    // reads its string.
    WriteWholeFile(m_folder.File("start.note"), std::string("\x05hello", 6));
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = m_folder.File("start.note");
    ASSERT_TRUE(m_app.ProcessShellCommand(info));
    EXPECT_EQ(ActiveDoc()->m_strText, "hello");
    EXPECT_EQ((*m_app.m_pRecentFileList)[0], m_folder.File("start.note"));
    EXPECT_EQ(WindowText(MainFrame()), "start.note - Notes");

    info.m_strFileName = m_folder.File("gone.note");
    m_boxes.PushAnswer(IDOK);
    // False tells the program's start-up to stop, here because the file is missing; the queued OK
    // closes the failure message.
    EXPECT_FALSE(m_app.ProcessShellCommand(info));
    info.m_nShellCommand = CCommandLineInfo::FileNothing;
    // FileNothing succeeds without opening anything, even though the missing file's name is still
    // set.
    EXPECT_TRUE(m_app.ProcessShellCommand(info));

    // Print: the file is opened and printed, and the program goes no further.
    g_events.clear();
    info.m_nShellCommand = CCommandLineInfo::FilePrint;
    info.m_strFileName = m_folder.File("start.note");
    EXPECT_FALSE(m_app.ProcessShellCommand(info));
    // start.note is still the open document, so it is activated without a new initial update, and
    // the print command is the one event logged.
    EXPECT_EQ(g_events, (std::vector<std::string>{"print"}));
    // Nothing is registered at run time: unregistering only ends the start.
    info.m_nShellCommand = CCommandLineInfo::AppUnregister;
    EXPECT_FALSE(m_app.ProcessShellCommand(info));
}

} // namespace

namespace
{

// The framework messages and commands the programs rely on, each sent as
// the program sends it, with what must follow.
TEST_F(Documents, MessageAndCommandMatrix)
{
    AddSingle();
    m_app.LoadStdProfileSettings(4);
    WriteWholeFile(m_folder.File("m.note"), std::string("\x04memo", 5));
    // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part
    // of \x07. The length byte 7 and the 7 letters make 8 bytes.
    WriteWholeFile(m_folder.File("dropped.note"), std::string("\x07"
                                                              "dropped",
                                                              8));
    CCommandLineInfo info;
    ASSERT_TRUE(m_app.ProcessShellCommand(info));
    // The frame has to register for dropped files before the WM_DROPFILES row can reach it.
    MainFrame()->DragAcceptFiles();

    struct Row
    {
        const char* pszName;
        std::function<void()> send;
        std::function<void()> check;
    } rows[] = {
        {"WM_INITIALUPDATE",
         [&]
         {
             // Creating the first document has already logged the same two events, so the log is
             // emptied to compare just the ones this message causes.
             g_events.clear();
             MainFrame()->GetActiveView()->SendMessage(WM_INITIALUPDATE);
         },
         [&] {
             EXPECT_EQ(g_events, (std::vector<std::string>{"initial update", "update 0"}));
         }},
        {"ID_FILE_OPEN",
         [&]
         {
             AnswerFileName(m_folder.File("m.note"));
             Command(ID_FILE_OPEN);
         },
         [&] { EXPECT_EQ(ActiveDoc()->m_strText, "memo"); }},
        {"ID_FILE_SAVE",
         [&]
         {
             // The edit gives the save new text to write and sets the modified flag that the check
             // expects to be cleared.
             ActiveDoc()->Edit("memo 2");
             Command(ID_FILE_SAVE);
         },
         [&]
         {
             EXPECT_NE(ReadWholeFile(m_folder.File("m.note")).find("memo 2"), std::string::npos);
             EXPECT_FALSE(ActiveDoc()->IsModified());
         }},
        {"ID_FILE_SAVE_AS",
         [&]
         {
             AnswerFileName(m_folder.File("copy.note"));
             Command(ID_FILE_SAVE_AS);
         },
         [&] { EXPECT_EQ(ActiveDoc()->GetPathName(), m_folder.File("copy.note")); }},
        {"ID_FILE_NEW", [&] { Command(ID_FILE_NEW); },
         [&]
         {
             EXPECT_EQ(ActiveDoc()->GetTitle(), "Note");
             EXPECT_EQ(ActiveDoc()->GetPathName(), "");
             EXPECT_EQ(ActiveDoc()->m_strText, "");
         }},
        {"ID_FILE_MRU_FILE1", [&] { Command(ID_FILE_MRU_FILE1); },
         [&] { EXPECT_EQ(ActiveDoc()->GetPathName(), m_folder.File("copy.note")); }},
        {"ID_FILE_MRU_FILE2", [&] { Command(ID_FILE_MRU_FILE2); },
         [&] { EXPECT_EQ(ActiveDoc()->GetPathName(), m_folder.File("m.note")); }},
        {"WM_DROPFILES",
         [&]
         {
             CRect rc;
             MainFrame()->GetClientRect(&rc);
             DropFiles(ClientToScreenPoint(MainFrame()->m_hWnd, rc.CenterPoint()),
                       {m_folder.File("dropped.note").str()});
             // The drop comes in as host input, so its messages must be handled before the check
             // looks at the document.
             Pump();
         },
         [&]
         {
             EXPECT_EQ(ActiveDoc()->m_strText, "dropped");
             EXPECT_EQ((*m_app.m_pRecentFileList)[0], m_folder.File("dropped.note"));
         }},
    };
    for (const Row& row : rows)
    {
        // Adds the row's name to any failure inside its two functions.
        SCOPED_TRACE(row.pszName);
        row.send();
        row.check();
    }
    // No row should raise a question or an error; if one did, the last box's text is printed.
    EXPECT_EQ(m_boxes.GetCount(), 0) << m_boxes.GetLast().strText;
}

} // namespace
