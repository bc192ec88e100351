// The open and save dialogs driven through the scripted dialog point and
// the test input: typed names and folders, the list, multiple selections
// past the caller's buffer, the overwrite question, links, and a child
// template that hides the standard controls and talks through CDN_*/CDM_*.
#include "DialogTestSupport.h"

#include "testing/TestFolder.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Resource.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{

constexpr const char* kReportFilter = "Report files(*.rpt)|*.rpt|All files(*.*)|*.*||";

// Reads the first column from top to bottom in display order, so comparing the result with a
// vector checks the filter and the sorting together.
std::vector<std::string> ListNames(CDialog* pDlg)
{
    std::vector<std::string> names;
    HWND hList = ::GetDlgItem(*pDlg, lst2);
    auto* pList = static_cast<CListCtrl*>(CWnd::FromHandle(hList));
    for (int i = 0; i < pList->GetItemCount(); ++i)
        names.push_back(static_cast<LPCTSTR>(pList->GetItemText(i, 0)));
    return names;
}

// Asks the dialog itself through the common dialog message, with the buffer size in wParam. The
// buffer starts zeroed, so a call that writes nothing yields an empty string.
CString FolderOf(CDialog* pDlg)
{
    char buf[1024] = {};
    pDlg->SendMessage(CDM_GETFOLDERPATH, sizeof(buf), reinterpret_cast<LPARAM>(buf));
    return buf;
}

CString Text(HWND hWnd)
{
    char buf[256] = {};
    ::GetWindowText(hWnd, buf, sizeof(buf));
    return buf;
}

// Drops the last byte without looking at it, so the path must end in a separator: "/tmp/x/"
// becomes "/tmp/x". The tests need this form because they append "/name" themselves and compare
// with folder paths that have no trailing slash.
std::string NoSlash(const std::string& path)
{
    return path.substr(0, path.size() - 1);
}

class FileDialogTest : public DialogTest
{
protected:
    // One file that matches the report filter, one that does not, a folder with a file inside, and
    // a dot file. The lists expected below never contain the dot file, even though its extension
    // matches the filter.
    FileDialogTest()
    {
        m_dir.Write("报表一.rpt", "1");
        m_dir.Write("b.txt", "22");
        m_dir.Write("子目录/内部.rpt", "3");
        m_dir.Write(".hidden.rpt", "4");
    }
    CTestFolder m_dir;
};

} // namespace

TEST_F(FileDialogTest, OpenListsFoldersFirstFiltersAndOpensTypedFolders)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                    kReportFilter);
    const std::string folder = NoSlash(m_dir.Path());
    // The record keeps a bare pointer, so the string behind it has to outlive DoModal. That is why
    // the folder is a named local and not a temporary.
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    // Answers the message box for the missing file. It has to be queued before DoModal, because
    // the box comes up while the script below is running inside that call.
    m_boxes.PushAnswer(IDOK);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            EXPECT_EQ(FocusId(), edt1);
            EXPECT_EQ(FolderOf(p), folder.c_str());
            // The folder first, then the files the first filter lets through.
            EXPECT_EQ(ListNames(p), (std::vector<std::string>{"子目录", "报表一.rpt"}));
            // A typed folder opens; Alt+Up goes back to its parent.
            TypeText("子目录");
            PressKey(VK_RETURN);
            // Key presses are only queued, so without this pump the checks below would still see
            // the old folder and list.
            Pump();
            EXPECT_EQ(FolderOf(p), (folder + "/子目录").c_str());
            EXPECT_EQ(ListNames(p), (std::vector<std::string>{"内部.rpt"}));
            PressKey(VK_UP, ModAlt);
            Pump();
            EXPECT_EQ(FolderOf(p), folder.c_str());
            // A missing file is refused through the message box.
            ::SetFocus(::GetDlgItem(*p, edt1));
            TypeText("缺少.rpt");
            PressKey(VK_RETURN);
            Pump();
            // The refusal must leave the dialog running, with the same script going on to type a
            // valid name.
            EXPECT_TRUE(p->IsModalRunning());
            p->SetDlgItemText(edt1, "");
            ::SetFocus(::GetDlgItem(*p, edt1));
            TypeText("报表一.rpt");
            // No pump follows: the last Enter stays queued, and the dialog's own loop handles it
            // once the script returns, which ends DoModal with IDOK.
            PressKey(VK_RETURN);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), (folder + "/报表一.rpt").c_str());
    EXPECT_EQ(dlg.GetFileName(), "报表一.rpt");
    EXPECT_EQ(dlg.GetFileExt(), "rpt");
    EXPECT_EQ(dlg.GetFileTitle(), "报表一");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Open");
    // Exactly one box for the whole run: opening the typed folder and choosing the existing file
    // must ask nothing. The assert also protects the index on the next line.
    ASSERT_EQ(m_boxes.GetLog().size(), 1u);
    EXPECT_NE(m_boxes.GetLog()[0].strText.Find("缺少.rpt"), -1);
}

TEST_F(FileDialogTest, ListSortsByTheClickedColumnWithFoldersFirst)
{
    // 5000 bytes against the single byte of 报表一.rpt gives the two sizes a clear order, and the
    // .rpt extension lets the file through the filter.
    m_dir.Write("a-large.rpt", std::string(5000, 'x'));
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, kReportFilter);
    const std::string folder = NoSlash(m_dir.Path());
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // Builds the notification that a header click would send and hands it straight to the
            // dialog, so the test does not depend on where the header is drawn.
            NMLISTVIEW click{};
            click.hdr.hwndFrom = ::GetDlgItem(*p, lst2);
            click.hdr.idFrom = lst2;
            click.hdr.code = LVN_COLUMNCLICK;
            click.iItem = -1;
            click.iSubItem = 1; // size, growing
            p->SendMessage(WM_NOTIFY, lst2, reinterpret_cast<LPARAM>(&click));
            EXPECT_EQ(ListNames(p),
                      (std::vector<std::string>{"子目录", "报表一.rpt", "a-large.rpt"}));
            // The same column a second time reverses the order of the files, while the folder
            // keeps its place at the top in both directions.
            p->SendMessage(WM_NOTIFY, lst2, reinterpret_cast<LPARAM>(&click)); // shrinking
            EXPECT_EQ(ListNames(p),
                      (std::vector<std::string>{"子目录", "a-large.rpt", "报表一.rpt"}));
        });
    // The script returns without choosing or closing anything, and a dialog left like that ends as
    // cancelled.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Keeps the selection in buffers of its own when the caller's is too small,
// the way a caller with an unlimited selection does.
class CUnlimitedFileDialog : public CFileDialog
{
public:
    using CFileDialog::CFileDialog;
    std::string m_names;
    std::string m_folder;
    std::vector<std::string> m_log;

protected:
    // Runs on a selection change and measures first: both messages are sent with a one-byte buffer
    // just for the length they return. The window asked is the parent, since this object is the
    // child inside the real dialog.
    void OnFileNameChange() override
    {
        char one[1];
        CWnd* pParent = GetParent();
        const int namesSize =
            static_cast<int>(pParent->SendMessage(CDM_GETSPEC, 1, reinterpret_cast<LPARAM>(one)));
        const int folderSize = static_cast<int>(
            pParent->SendMessage(CDM_GETFOLDERPATH, 1, reinterpret_cast<LPARAM>(one)));
        m_log.push_back("sel");
        // When the names and the folder fit the caller's buffer together, nothing is copied and
        // m_names and m_folder keep what they held before.
        if (static_cast<int>(m_ofn.nMaxFile) >= namesSize + folderSize) return;
        // One spare zero byte beyond the reported length guarantees a terminator for the strlen
        // calls below.
        m_names.assign(static_cast<size_t>(namesSize) + 1, '\0');
        m_folder.assign(static_cast<size_t>(folderSize) + 1, '\0');
        pParent->SendMessage(CDM_GETSPEC, namesSize + 1, reinterpret_cast<LPARAM>(m_names.data()));
        pParent->SendMessage(CDM_GETFOLDERPATH, folderSize + 1,
                             reinterpret_cast<LPARAM>(m_folder.data()));
        // Cuts the padding off at the first zero. Without this, m_folder would carry trailing zero
        // bytes and the comparison with the plain folder string in the test would fail.
        m_names.resize(std::strlen(m_names.c_str()));
        m_folder.resize(std::strlen(m_folder.c_str()));
    }
};

TEST_F(FileDialogTest, MultipleSelectionPastTheBufferReportsBufferTooSmall)
{
    // A folder of its own, with no subfolder, so that selecting from the first row to the last
    // picks exactly the 40 files.
    CTestFolder many;
    for (int i = 0; i < 40; ++i)
    {
        char name[64];
        // The two-digit number makes name order equal to number order, which the checks on the
        // first and last path rely on. In UTF-8 a name takes 38 bytes, so 40 quoted names need at
        // least 1600, far beyond MAX_PATH.
        std::snprintf(name, sizeof(name), "月度报表-第%02d号-成品仓库.rpt", i);
        many.Write(name, "x");
    }
    const std::string folder = NoSlash(many.Path());
    auto selectAll = [](CDialog* p)
    {
        ::SetFocus(::GetDlgItem(*p, lst2));
        // Home puts the selection on the first row and Shift+End extends it to the last. The pump
        // lets the selection settle before Enter is queued for the dialog's loop.
        PressKey(VK_HOME);
        PressKey(VK_END, ModShift);
        Pump();
        PressKey(VK_RETURN);
    };

    // The default buffer: the dialog ends with FNERR_BUFFERTOOSMALL and
    // the size it needs, while the selection was still readable.
    CUnlimitedFileDialog small(TRUE, nullptr, nullptr,
                               OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                               kReportFilter);
    small.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(selectAll);
    EXPECT_EQ(small.DoModal(), IDCANCEL);
    // The return value alone looks like a user's cancel; the extended error tells the two apart.
    // It is read before the next dialog runs, since it describes the latest one.
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD need = 0;
    // On this error the first two bytes of the file buffer hold the needed size as a WORD instead
    // of text. Copying them out avoids reading a char buffer through a WORD pointer.
    std::memcpy(&need, small.m_ofn.lpstrFile, sizeof(need));
    EXPECT_GT(need, MAX_PATH);
    EXPECT_EQ(small.m_folder, folder);
    // The names arrive as one string with each name in quotes, so 40 files give 80 quote marks.
    // This proves that the whole selection was read, not a truncated part.
    EXPECT_EQ(std::count(small.m_names.begin(), small.m_names.end(), '"'), 80);
    EXPECT_FALSE(small.m_log.empty());

    // A buffer of the caller's own that is large enough: every path.
    std::vector<char> buffer(8192, '\0');
    CFileDialog large(TRUE, nullptr, nullptr,
                      OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kReportFilter);
    large.m_ofn.lpstrFile = buffer.data();
    // The size must be set together with the pointer. 8192 bytes hold the folder and 40 names of
    // 39 bytes with their terminators, 1560 in total, with plenty to spare.
    large.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    large.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(selectAll);
    ASSERT_EQ(large.DoModal(), IDOK);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    std::vector<std::string> paths;
    // GetNextPathName moves the position on and sets it to null after the last name, which ends
    // the loop.
    for (POSITION pos = large.GetStartPosition(); pos;)
        paths.push_back(static_cast<LPCTSTR>(large.GetNextPathName(pos)));
    ASSERT_EQ(paths.size(), 40u);
    EXPECT_EQ(paths.front(), folder + "/月度报表-第00号-成品仓库.rpt");
    EXPECT_EQ(paths.back(), folder + "/月度报表-第39号-成品仓库.rpt");
    // With several files the buffer begins with the folder as a string of its own, followed by the
    // bare names, so the plain path getter returns just the folder.
    EXPECT_EQ(large.GetPathName(), folder.c_str());
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing)
{
    m_dir.Write("plan.xls", "old");
    const std::string folder = NoSlash(m_dir.Path());
    struct Case
    {
        const char* typed;
        std::vector<int> answers; // the overwrite questions' answers
        int result;
        const char* chosen;
        size_t questions;
    };
    // Traced: "plan" has no extension, becomes plan.xls and meets the file written above, so there
    // is one question. "新计划" gets the extension too but no such file exists. "notes.txt" already
    // has an extension and keeps it, although the filter names *.xls.
    const Case cases[] = {
        {"plan", {IDYES}, IDOK, "plan.xls", 1},
        {"plan", {IDNO}, IDCANCEL, "", 1}, // a "No" keeps the dialog open
        {"新计划", {}, IDOK, "新计划.xls", 0},
        {"notes.txt", {}, IDOK, "notes.txt", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // A new script for each row, so one row's answers and logged questions cannot leak into
        // the next and the count starts from zero.
        CMessageBoxScript boxes;
        for (int a : c.answers)
            boxes.PushAnswer(a);
        CFileDialog dlg(FALSE, "xls", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                        "Spreadsheets|*.xls||");
        dlg.m_ofn.lpstrInitialDir = folder.c_str();
        m_dialogs.Push(
            [&](CDialog* p)
            {
                EXPECT_EQ(Text(::GetDlgItem(*p, IDOK)), "&Save");
                TypeText(c.typed);
                PressKey(VK_RETURN);
                // Pumping here lets the overwrite question come and go inside the script. After a
                // "No" the dialog is still open when the script returns, so that row ends in
                // IDCANCEL with an empty name.
                Pump();
            });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.GetFileName(), c.chosen);
        ASSERT_EQ(boxes.GetLog().size(), c.questions);
        if (c.questions)
        {
            EXPECT_EQ(boxes.GetLog()[0].GetButtons(), static_cast<UINT>(MB_YESNO));
            // Enter does not replace the file.
            EXPECT_EQ(boxes.GetLog()[0].GetDefaultAnswer(), IDNO);
            EXPECT_NE(boxes.GetLog()[0].strText.Find("plan.xls"), -1);
        }
    }
}

TEST_F(FileDialogTest, ChosenLinkIsFollowedUnlessAskedNotTo)
{
    m_dir.Write("目标/真实.rpt", "x");
    std::filesystem::create_symlink(m_dir.Path("目标/真实.rpt"), m_dir.Path("链接.rpt"));
    const std::string folder = NoSlash(m_dir.Path());
    // The first pass leaves the flag out and expects the target's path; the second sets it and
    // expects the path of the link itself.
    for (const DWORD extra : {0u, static_cast<unsigned>(OFN_NODEREFERENCELINKS)})
    {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR | extra, kReportFilter);
        dlg.m_ofn.lpstrInitialDir = folder.c_str();
        m_dialogs.Push(
            [](CDialog*)
            {
                TypeText("链接.rpt");
                PressKey(VK_RETURN);
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Following the link resolves the whole path, including links above the test folder, such
        // as a temporary directory that is itself a link. The expected value therefore goes
        // through canonical; the unfollowed path keeps the folder as given.
        EXPECT_EQ(dlg.GetPathName(),
                  (extra ? folder + "/链接.rpt"
                         : std::filesystem::canonical(folder).string() + "/目标/真实.rpt")
                      .c_str());
    }
}

TEST_F(FileDialogTest, PlainCallsTakeBothRecordSizesAndRefuseOthers)
{
    const std::string folder = NoSlash(m_dir.Path());
    // The shorter record lacks the fields added at the end of the structure, so the call must go
    // by lStructSize to know which fields it may read. Both sizes have to give the same result
    // here.
    for (const DWORD size : {static_cast<DWORD>(sizeof(OPENFILENAME)),
                             static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400)})
    {
        // The zeroed first byte means that no name is proposed; the same buffer then receives the
        // chosen path.
        char file[MAX_PATH] = {};
        OPENFILENAME ofn{};
        ofn.lStructSize = size;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof(file);
        ofn.lpstrInitialDir = folder.c_str();
        // Here the parts are separated by zero bytes and the list ends with an empty string,
        // unlike the bar-separated form that CFileDialog takes.
        ofn.lpstrFilter = "Text\0*.txt\0\0";
        ofn.Flags = OFN_NOCHANGEDIR;
        m_dialogs.Push(
            [](CDialog* p)
            {
                // The places bar is there in both sizes unless the full
                // record turns it off.
                EXPECT_NE(::GetDlgItem(*p, ctl1), nullptr);
                EXPECT_EQ(ListNames(p), (std::vector<std::string>{"子目录", "b.txt"}));
                TypeText("b.txt");
                PressKey(VK_RETURN);
            });
        ASSERT_TRUE(GetOpenFileName(&ofn));
        EXPECT_STREQ(file, (folder + "/b.txt").c_str());
        // Both offsets count bytes from the start of the path. For a folder of 6 bytes,
        // "/tmp/x/b.txt" has the name at 7, after the slash, and the extension at 9, after the
        // dot.
        EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
        EXPECT_EQ(ofn.nFileExtension, folder.size() + 3);
    }
    OPENFILENAME bad{};
    // 12 matches neither accepted size, so the call fails with a structure size error. No script
    // is queued for it, as no dialog is expected to appear.
    bad.lStructSize = 12;
    EXPECT_FALSE(GetSaveFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

namespace
{

// A folder picker on the open dialog: its template has a folder box (1002)
// and its own OK (1003); the name and type controls are hidden and the
// folder follows the dialog's current folder.
class CFolderPickDialog : public CFileDialog
{
public:
    // The filter is meant to match no file, which leaves just the folders in the list. The
    // template flag and name are set in the constructor because they must be in the record before
    // DoModal builds the dialog.
    CFolderPickDialog()
        : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING,
                      "Files (*.no-such-file)|*.no-such-file||")
    {
        m_ofn.Flags |= OFN_ENABLETEMPLATE;
        m_ofn.lpTemplateName = "IDD_TEST_FOLDERPICK";
    }
    std::vector<std::string> m_log;
    CString m_strPath;

protected:
    // Runs once the standard controls exist, which hiding and relabelling them requires. The test
    // expects this entry in the log before the first folder report.
    void OnInitDone() override
    {
        m_log.push_back("initdone");
        for (int id : {stc3, edt1, stc2, cmb1})
            HideControl(id);
        SetControlText(IDOK, "选择");
    }
    // Called for the starting folder as well as for later moves, so the folder box and m_strPath
    // are filled before the user does anything.
    void OnFolderChange() override
    {
        m_strPath = GetFolderPath();
        SetDlgItemText(1002, m_strPath);
        m_log.push_back("folder:" + std::string(static_cast<LPCTSTR>(m_strPath)));
    }
    void OnFileNameChange() override { m_log.push_back("sel"); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The child's own OK takes the text of the folder box as the result, then ends the parent,
        // because this window is just the child inside the dialog. The text is read first, while
        // the box certainly exists. Returning TRUE keeps the command from the base class.
        if (LOWORD(wParam) == 1003)
        {
            GetDlgItemText(1002, m_strPath);
            ::EndDialog(::GetParent(m_hWnd), IDOK);
            return TRUE;
        }
        return CFileDialog::OnCommand(wParam, lParam);
    }
};

} // namespace

TEST_F(FileDialogTest, ChildTemplateHidesStandardControlsAndFollowsTheFolder)
{
    const std::vector<BYTE> bytes = CompileTemplate(R"(
DIALOGEX 500 0, 0, 381, 23
STYLE WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT
FONT 8, "MS Sans Serif"
{
    CONTROL "Folder &name:", 1001, "Static", 0, 13, 3, 43, 8
    CONTROL "", 1002, "Edit", WS_TABSTOP | WS_BORDER, 58, 1, 103, 12
    CONTROL "OK", 1003, "Button", 1 | WS_TABSTOP, 165, 2, 40, 14
}
)");
    // The entry points into the compiled bytes, so the vector is declared first and stays alive
    // until the dialog has closed. The name must equal the one the dialog's constructor puts in
    // lpTemplateName.
    const AFX_RESOURCE_ENTRY entry{5,           nullptr, 0, "IDD_TEST_FOLDERPICK", bytes.data(),
                                   bytes.size()};
    AfxRegisterResources(&entry, 1, nullptr, 0);
    const std::string folder = NoSlash(m_dir.Path());
    CFolderPickDialog dlg;
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(
        [&](CDialog* p)
        {
            for (int id : {stc3, edt1, stc2, cmb1})
                EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(*p, id))) << id;
            EXPECT_EQ(Text(::GetDlgItem(*p, IDOK)), "选择");
            // The template lies below the dialog's own controls, above the
            // buttons.
            CRect rcChild, rcList, rcOk;
            dlg.GetWindowRect(&rcChild);
            p->GetDlgItem(lst2)->GetWindowRect(&rcList);
            p->GetDlgItem(IDOK)->GetWindowRect(&rcOk);
            EXPECT_GE(rcChild.top, rcList.bottom);
            EXPECT_LE(rcChild.bottom, rcOk.top);
            // Only folders show; the child moves the dialog to one by
            // setting the hidden name box and sending OK.
            EXPECT_EQ(ListNames(p), (std::vector<std::string>{"子目录"}));
            // Both messages are sent, not posted, so the move is complete when they return and no
            // pump is needed. IDOK with a folder name opens that folder instead of closing the
            // dialog, as the next check confirms.
            p->SendMessage(CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>("子目录"));
            p->SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(p->IsModalRunning());
            CString shown;
            dlg.GetDlgItemText(1002, shown);
            EXPECT_EQ(shown, (folder + "/子目录").c_str());
            dlg.SendMessage(WM_COMMAND, 1003, 0);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPath, (folder + "/子目录").c_str());
    // A lower bound, because selection entries may stand between the folder reports. Just the
    // first two entries and the last one have fixed positions.
    ASSERT_GE(dlg.m_log.size(), 3u);
    EXPECT_EQ(dlg.m_log[0], "initdone");
    EXPECT_EQ(dlg.m_log[1], "folder:" + folder);
    EXPECT_EQ(dlg.m_log.back(), "folder:" + folder + "/子目录");
}

TEST_F(FileDialogTest, PlacesPathBarAndRecentFolders)
{
    const std::string folder = NoSlash(m_dir.Path());
    const std::string inner = folder + "/子目录";
    CFileDialog first(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, kReportFilter);
    first.m_ofn.lpstrInitialDir = inner.c_str();
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // The path bar's last button is this folder, the one before it
            // its parent.
            int last = IDC_FILEDLG_PATHBAR;
            while (last + 1 < IDC_FILEDLG_PATHBAR + 8 &&
                   ::IsWindowVisible(::GetDlgItem(*p, last + 1)))
                ++last;
            EXPECT_EQ(Text(::GetDlgItem(*p, last)), "子目录");
            p->SendMessage(WM_COMMAND, MAKEWPARAM(last - 1, BN_CLICKED), 0);
            EXPECT_EQ(FolderOf(p), folder.c_str());
            // The bar got shorter with the move up, so this id now belongs to a hidden button. If
            // the click still worked, the dialog would return to the inner folder and the relative
            // path typed next would not be found.
            p->SendMessage(WM_COMMAND, MAKEWPARAM(last, BN_CLICKED), 0); // hidden now: nothing
            TypeText("子目录/内部.rpt");
            PressKey(VK_RETURN);
        });
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.GetPathName(), (inner + "/内部.rpt").c_str());

    // The next dialog offers that folder among the places; choosing it goes
    // there.
    CFileDialog second(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, kReportFilter);
    // Starting at the root ensures that reaching the inner folder can come just from the chosen
    // place, not from the initial directory.
    second.m_ofn.lpstrInitialDir = "/";
    m_dialogs.Push(
        [&](CDialog* p)
        {
            HWND hPlaces = ::GetDlgItem(*p, ctl1);
            // A start index of -1 searches the list from the top, and the exact form rejects
            // longer names that merely begin alike. A miss returns LB_ERR, which is negative.
            const int index =
                static_cast<int>(::SendMessage(hPlaces, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>("子目录")));
            ASSERT_GE(index, 0);
            ::SendMessage(hPlaces, LB_SETCURSEL, index, 0);
            // Setting the selection by message does not notify the parent, so the test sends the
            // notification that a user's click would cause.
            p->SendMessage(WM_COMMAND, MAKEWPARAM(ctl1, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(hPlaces));
            EXPECT_EQ(FolderOf(p), inner.c_str());
        });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
}

TEST_F(FileDialogTest, PictureOfTheOpenDialogWithChineseNames)
{
    m_dir.Write("二〇二六年生产计划.xlsx", std::string(12000, 'x'));
    m_dir.Write("成品入库单.pdf", std::string(3000, 'x'));
    m_dir.Write("车间照片.png", "x");
    m_dir.Write("备份/旧.zip", "x");
    const std::string folder = NoSlash(m_dir.Path());
    CFileDialog dlg(TRUE, nullptr, "报表一.rpt", OFN_NOCHANGEDIR | OFN_ENABLESIZING,
                    "All files (*.*)|*.*||");
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(
        [&](CDialog* p)
        {
            ::SetFocus(::GetDlgItem(*p, lst2));
            PressKey(VK_DOWN);
            PressKey(VK_DOWN);
            Pump();
            // Paints what is still pending, so the saved image shows the selection just made.
            p->UpdateWindow();
            const std::string path = ::testing::TempDir() + "file_dialog_open.png";
            // Saving the picture is the sole check on it; its content is for a person to look at,
            // hence the printed path.
            EXPECT_TRUE(SaveWindowImage(*p, path.c_str())) << path;
            std::printf("picture: %s\n", path.c_str());
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(FileDialogTest, KeyboardAndSizing)
{
    const std::string folder = NoSlash(m_dir.Path());
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR | OFN_ENABLESIZING, kReportFilter);
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // Tab order: name, file type, read-only, Cancel, the action
            // button.
            EXPECT_EQ(FocusId(), edt1);
            std::vector<int> order;
            for (int i = 0; i < 4; ++i)
            {
                PressKey(VK_TAB);
                // Focus moves when the Tab message is delivered, so each step is pumped before the
                // focus is read.
                Pump();
                order.push_back(FocusId());
            }
            EXPECT_EQ(order, (std::vector<int>{cmb1, chx1, IDCANCEL, IDOK}));
            // Type-ahead in the list selects by the first letters.
            ::SetFocus(::GetDlgItem(*p, lst2));
            TypeText("报");
            Pump();
            CString name;
            // The selection is checked through the name box, which also proves that picking a row
            // in the list fills in the name.
            p->GetDlgItemText(edt1, name);
            EXPECT_EQ(name, "报表一.rpt");
            // A larger dialog gives the room to the list; the buttons stay
            // at the bottom right.
            CRect rcList, rcOk, rcClient;
            p->GetDlgItem(lst2)->GetWindowRect(&rcList);
            p->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
            CRect rcBigger;
            p->GetDlgItem(lst2)->GetWindowRect(&rcBigger);
            EXPECT_GT(rcBigger.Width(), rcList.Width());
            EXPECT_GT(rcBigger.Height(), rcList.Height());
            p->GetClientRect(&rcClient);
            p->GetDlgItem(IDOK)->GetWindowRect(&rcOk);
            // Window rectangles are in screen coordinates; the button's must be converted before
            // it can be compared with the client area. Its right and bottom edges stay 8 pixels
            // inside.
            p->ScreenToClient(&rcOk);
            EXPECT_EQ(rcOk.right, rcClient.right - 8);
            EXPECT_EQ(rcOk.bottom, rcClient.bottom - 8);
            PressKey(VK_ESCAPE);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The same object runs again, as a control that browses repeatedly
    // keeps its dialog.
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->CheckDlgButton(chx1, BST_CHECKED);
            // b.txt is not in the list under the report filter, yet a typed name is accepted. It
            // is found because the reused object still has its initial folder.
            TypeText("b.txt");
            PressKey(VK_RETURN);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFileName(), "b.txt");
    EXPECT_TRUE(dlg.GetReadOnlyPref());
}

TEST_F(FileDialogTest, ChoiceChangesTheCurrentFolderUnlessAskedNotTo)
{
    // The current directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string folder = NoSlash(m_dir.Path());
    for (const DWORD flags : {0u, static_cast<unsigned>(OFN_NOCHANGEDIR)})
    {
        // Both passes start from the root; otherwise the second would begin in the folder that the
        // first one left behind.
        std::filesystem::current_path("/");
        CFileDialog dlg(TRUE, nullptr, nullptr, flags, kReportFilter);
        dlg.m_ofn.lpstrInitialDir = folder.c_str();
        m_dialogs.Push(
            [](CDialog*)
            {
                TypeText("子目录/内部.rpt");
                PressKey(VK_RETURN);
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Without the flag the process ends up in the chosen file's folder, one level below the
        // initial one; with it, the root set above remains.
        EXPECT_EQ(std::filesystem::current_path().string(), flags ? "/" : folder + "/子目录");
    }
    std::filesystem::current_path(before);
}
