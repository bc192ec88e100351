// What callers of the common dialogs rely on, one row per message or code:
// the CDN_* notifications, the CDM_* messages, the BFFM_* messages and
// FNERR_BUFFERTOOSMALL at the edge of the caller's buffer.
#include "DialogTestSupport.h"

#include "testing/TestFolder.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/dlg/FolderBrowse.h"

#include <cstring>
#include <functional>

namespace
{

// Logs each notification override as one line, in order of arrival, so that a row can compare the
// whole sequence instead of counting calls. OFN_NOCHANGEDIR is added to the caller's flags, so
// browsing in one row leaves the process's current directory as it was for the next. The filter
// holds two pairs and nFilterIndex counts from 1, so "Reports" is 2.
class CLoggingFileDialog : public CFileDialog
{
public:
    CLoggingFileDialog(BOOL bOpen, DWORD flags)
        : CFileDialog(bOpen, nullptr, nullptr, flags | OFN_NOCHANGEDIR,
                      "All files|*.*|Reports|*.rpt||")
    {
    }
    std::vector<std::string> m_log;
    int m_refuse = 0; // how many CDN_FILEOK to refuse

protected:
    void OnInitDone() override { m_log.push_back("INITDONE"); }
    void OnFolderChange() override
    {
        m_log.push_back("FOLDERCHANGE " + std::string(static_cast<LPCTSTR>(GetFolderPath())));
    }
    void OnFileNameChange() override { m_log.push_back("SELCHANGE"); }
    void OnTypeChange() override
    {
        m_log.push_back("TYPECHANGE " + std::to_string(m_ofn.nFilterIndex));
    }
    BOOL OnFileNameOK() override
    {
        m_log.push_back("FILEOK " + std::string(static_cast<LPCTSTR>(GetPathName())));
        // Nonzero refuses the file. With m_refuse at 1 the first call returns TRUE and leaves 0,
        // the second returns FALSE and leaves -1; with the default 0 the first file is accepted.
        return m_refuse-- > 0;
    }
};

// Cuts the closing separator off Path(), so the result equals the folder path a dialog reports and
// rows can append "/name" to it.
std::string Base(const CTestFolder& dir)
{
    return dir.Path().substr(0, dir.Path().size() - 1);
}

} // namespace

// Runs each row in a new dialog on the same folder. The row's act is queued before DoModal and
// runs while the dialog is open; afterwards the log must match exactly, so an extra notification
// fails a row just as a missing one does.
TEST_F(DialogTest, MatrixOfFileDialogNotifications)
{
    CTestFolder dir;
    dir.Write("甲.txt", "1");
    dir.Write("乙.txt", "2");
    dir.Write("子/丙.txt", "3");
    const std::string base = Base(dir);
    struct Row
    {
        const char* what;
        std::function<void(CDialog*, CLoggingFileDialog&)> act;
        std::vector<std::string> expected; // the log after INITDONE and the first FOLDERCHANGE
    };
    const Row rows[] = {
        {"CDN_FOLDERCHANGE on a typed folder and Alt+Up",
         [](CDialog*, CLoggingFileDialog&)
         {
             // No focus is set first, so the keys go to the control that has it when the dialog
             // opens. Enter on a folder's name opens the folder instead of accepting it, which is
             // why no FILEOK line is expected.
             TypeText("子");
             PressKey(VK_RETURN);
             PressKey(VK_UP, ModAlt);
             Pump();
         },
         {"FOLDERCHANGE " + base + "/子", "FOLDERCHANGE " + base}},
        {"CDN_SELCHANGE on each selection change of the list, not on folders",
         [](CDialog* p, CLoggingFileDialog&)
         {
             ::SetFocus(::GetDlgItem(*p, lst2));
             PressKey(VK_HOME); // the folder "子": the name box keeps its text
             Pump();
             PressKey(VK_DOWN); // one notice, though two items changed
             Pump();
         },
         {"SELCHANGE", "SELCHANGE"}},
        {"CDN_TYPECHANGE when another file type is chosen; the list follows",
         [](CDialog* p, CLoggingFileDialog&)
         {
             ::SetFocus(::GetDlgItem(*p, cmb1));
             PressKey(VK_DOWN);
             Pump();
             auto* pList = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(*p, lst2)));
             ASSERT_EQ(pList->GetItemCount(), 1); // only the folder: no reports here
             PressKey(VK_ESCAPE);
         },
         {"TYPECHANGE 2"}},
        {"CDN_FILEOK answered nonzero keeps the dialog open",
         [](CDialog* p, CLoggingFileDialog& dlg)
         {
             // One refusal: the first Enter is turned down and the second, with the name still in
             // the box, goes through. Both attempts log the same path.
             dlg.m_refuse = 1;
             TypeText("甲.txt");
             PressKey(VK_RETURN);
             Pump();
             EXPECT_TRUE(p->IsModalRunning());
             PressKey(VK_RETURN);
         },
         {"FILEOK " + base + "/甲.txt", "FILEOK " + base + "/甲.txt"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CLoggingFileDialog dlg(TRUE, OFN_FILEMUSTEXIST);
        dlg.m_ofn.lpstrInitialDir = base.c_str();
        m_dialogs.Push([&](CDialog* p) { row.act(p, dlg); });
        dlg.DoModal();
        std::vector<std::string> expected{"INITDONE", "FOLDERCHANGE " + base};
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
        EXPECT_EQ(dlg.m_log, expected);
    }
}

// Sends the CDM_* messages straight to the open dialog and checks replies and controls. The last
// part uses a save dialog of its own, since the default extension shows in the name returned after
// IDOK.
TEST_F(DialogTest, MatrixOfFileDialogMessages)
{
    CTestFolder dir;
    const std::string base = Base(dir);
    struct Row
    {
        const char* what;
        std::function<void(CDialog*)> check;
    };
    const Row rows[] = {
        {"CDM_GETSPEC: the size with its 0, as much as fits copied",
         [](CDialog* p)
         {
             p->SetDlgItemText(edt1, "报表.rpt");
             char small[4] = {'x', 'x', 'x', 'x'};
             // The reply counts the whole name and its 0, though only three bytes and a 0 fit
             // here. A caller can compare it with its buffer size to see that the text was cut.
             EXPECT_EQ(p->SendMessage(CDM_GETSPEC, sizeof(small), reinterpret_cast<LPARAM>(small)),
                       static_cast<LRESULT>(std::strlen("报表.rpt") + 1));
             EXPECT_EQ(small[3], '\0');
             char one[1] = {'x'};
             p->SendMessage(CDM_GETSPEC, 1, reinterpret_cast<LPARAM>(one));
             EXPECT_EQ(one[0], '\0');
         }},
        {"CDM_GETFOLDERPATH and CDM_GETFILEPATH",
         [&](CDialog* p)
         {
             char buf[512];
             EXPECT_EQ(
                 p->SendMessage(CDM_GETFOLDERPATH, sizeof(buf), reinterpret_cast<LPARAM>(buf)),
                 static_cast<LRESULT>(base.size() + 1));
             EXPECT_EQ(buf, base);
             // No such file was written to the folder: the path is the folder, "/" and the text of
             // the name box, whether or not the file exists.
             p->SetDlgItemText(edt1, "a.txt");
             p->SendMessage(CDM_GETFILEPATH, sizeof(buf), reinterpret_cast<LPARAM>(buf));
             EXPECT_EQ(buf, base + "/a.txt");
         }},
        {"CDM_SETCONTROLTEXT and CDM_HIDECONTROL on the standard ids",
         [](CDialog* p)
         {
             for (int id : {IDOK, IDCANCEL, stc2, stc3, edt1, cmb1, ctl1, lst2})
             {
                 SCOPED_TRACE(id);
                 ASSERT_NE(::GetDlgItem(*p, id), nullptr);
                 p->SendMessage(CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>("文字"));
                 char text[32] = {};
                 ::GetWindowText(::GetDlgItem(*p, id), text, sizeof(text));
                 if (id != ctl1 && id != lst2 && id != cmb1)
                 {
                     EXPECT_STREQ(text, "文字");
                 }
                 p->SendMessage(CDM_HIDECONTROL, id, 0);
                 EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(*p, id)));
             }
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, "All|*.*||");
        dlg.m_ofn.lpstrInitialDir = base.c_str();
        // No check closes the dialog, so the expected IDCANCEL is how a dialog ends that its
        // script leaves open.
        m_dialogs.Push(row.check);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }

    // CDM_SETDEFEXT changes the extension a saved name gets.
    CFileDialog save(FALSE, "txt", nullptr, OFN_NOCHANGEDIR, "All|*.*||");
    save.m_ofn.lpstrInitialDir = base.c_str();
    m_dialogs.Push(
        [](CDialog* p)
        {
            // Has to come before Enter, when the name is completed. The typed name has no
            // extension, so it gets "csv" in place of the "txt" given to the constructor.
            p->SendMessage(CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>("csv"));
            TypeText("清单");
            PressKey(VK_RETURN);
        });
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetFileName(), "清单.csv");
}

TEST_F(DialogTest, MatrixOfBufferTooSmallAtTheEdge)
{
    CTestFolder dir;
    dir.Write("a.txt", "1");
    dir.Write("bb.txt", "2");
    const std::string base = Base(dir);
    // folder 0 "a.txt" 0 "bb.txt" 0 0
    const size_t need = base.size() + 1 + 6 + 7 + 1;
    // With a base of 10 bytes, need is 10 + 1 + 6 + 7 + 1 = 25: a buffer of 25 holds the two names
    // and one of 24 does not. A single "a.txt" takes 10 + 7 = 17, so 17 passes and 16 fails.
    struct Row
    {
        DWORD nMaxFile;
        bool multi;
        INT_PTR result;
        DWORD error;
    };
    const Row rows[] = {
        {static_cast<DWORD>(need), true, IDOK, 0},
        {static_cast<DWORD>(need - 1), true, IDCANCEL, FNERR_BUFFERTOOSMALL},
        {static_cast<DWORD>(base.size() + 7), false, IDOK, 0}, // "/a.txt" and its 0
        {static_cast<DWORD>(base.size() + 6), false, IDCANCEL, FNERR_BUFFERTOOSMALL},
        {1, false, IDCANCEL, FNERR_BUFFERTOOSMALL}, // no room even for the size
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nMaxFile);
        // The four extra bytes lie beyond the size the dialog is told. They keep their 'x' unless
        // something writes too far, which the check of buffer[row.nMaxFile] shows for the first of
        // them.
        std::vector<char> buffer(row.nMaxFile + 4, 'x');
        CFileDialog dlg(TRUE, nullptr, nullptr,
                        OFN_NOCHANGEDIR | (row.multi ? OFN_ALLOWMULTISELECT : 0), "All|*.*||");
        dlg.m_ofn.lpstrFile = buffer.data();
        dlg.m_ofn.nMaxFile = row.nMaxFile;
        // lpstrFile is also read as the initial name, so it must start as an empty string and not
        // as a run of 'x'.
        buffer[0] = '\0';
        dlg.m_ofn.lpstrInitialDir = base.c_str();
        m_dialogs.Push(
            [&](CDialog*)
            {
                TypeText(row.multi ? "\"a.txt\" \"bb.txt\"" : "a.txt");
                PressKey(VK_RETURN);
            });
        EXPECT_EQ(dlg.DoModal(), row.result);
        EXPECT_EQ(CommDlgExtendedError(), row.error);
        EXPECT_EQ(buffer[row.nMaxFile], 'x'); // nothing written past the buffer
        if (row.error && row.nMaxFile >= 2)
        {
            // On FNERR_BUFFERTOOSMALL the first two bytes hold the size needed. A buffer of 1
            // can't take them, hence the test for 2; memcpy avoids reading a WORD through a char
            // buffer that need not be aligned.
            WORD size = 0;
            std::memcpy(&size, buffer.data(), sizeof(size));
            EXPECT_EQ(size, row.multi ? need : base.size() + 7);
        }
    }
}

namespace
{

// What MatrixCallback works with, handed over through bi.lParam. It must outlive the
// SHBrowseForFolder call.
struct BrowseRow
{
    std::vector<std::string> log;
    std::function<void(HWND)> onInit;
};

int MatrixCallback(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    auto* pRow = reinterpret_cast<BrowseRow*>(lpData);
    if (uMsg == BFFM_INITIALIZED)
    {
        // Logged before onInit runs, because BFFM_SETSELECTION inside onInit calls this callback
        // again with BFFM_SELCHANGED before it returns. The other way round the log would start
        // with SELCHANGED.
        pRow->log.push_back("INITIALIZED");
        if (pRow->onInit) pRow->onInit(hwnd);
    }
    else if (uMsg == BFFM_SELCHANGED)
    {
        char path[MAX_PATH];
        SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path);
        pRow->log.push_back(std::string("SELCHANGED ") + path);
    }
    return 0;
}

} // namespace

// Each row acts from inside the callback on BFFM_INITIALIZED and may then check the dialog from
// the script. The tree is rooted at the test folder, so the target lies two levels below the root.
TEST_F(DialogTest, MatrixOfFolderBrowserMessages)
{
    CTestFolder dir;
    dir.Write("甲/乙/x", "1");
    const std::string base = Base(dir);
    const std::string target = base + "/甲/乙";
    struct Row
    {
        const char* what;
        std::function<void(HWND)> onInit;
        std::function<void(CDialog*)> check;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"BFFM_SETSELECTION with a path",
         [&](HWND h)
         { ::SendMessage(h, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(target.c_str())); },
         nullptr,
         {"INITIALIZED", "SELCHANGED " + target}},
        {"BFFM_SETSELECTION with an item list",
         [&](HWND h)
         {
             PIDLIST_ABSOLUTE pidl = ILCreateFromPath(target.c_str());
             ::SendMessage(h, BFFM_SETSELECTION, FALSE, reinterpret_cast<LPARAM>(pidl));
             CoTaskMemFree(pidl);
         },
         nullptr,
         {"INITIALIZED", "SELCHANGED " + target}},
        {"BFFM_ENABLEOK, BFFM_SETOKTEXT and BFFM_SETSTATUSTEXT",
         [](HWND h)
         {
             ::SendMessage(h, BFFM_ENABLEOK, 0, FALSE);
             ::SendMessage(h, BFFM_SETOKTEXT, 0, reinterpret_cast<LPARAM>("备份"));
             ::SendMessage(h, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>("状态"));
         },
         [](CDialog* p)
         {
             EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(*p, IDOK)));
             char text[32];
             ::GetWindowText(::GetDlgItem(*p, IDOK), text, sizeof(text));
             EXPECT_STREQ(text, "备份");
             ::GetWindowText(::GetDlgItem(*p, IDC_BROWSE_STATUS), text, sizeof(text));
             EXPECT_STREQ(text, "状态");
         },
         {"INITIALIZED"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        BrowseRow state;
        state.onInit = row.onInit;
        PIDLIST_ABSOLUTE root = ILCreateFromPath(base.c_str());
        BROWSEINFO bi{};
        bi.pidlRoot = root;
        // BIF_STATUSTEXT gives the dialog its status line, which the row with BFFM_SETSTATUSTEXT
        // reads back.
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        bi.lpfn = MatrixCallback;
        bi.lParam = reinterpret_cast<LPARAM>(&state);
        m_dialogs.Push(
            [&](CDialog* p)
            {
                if (row.check) row.check(p);
            });
        EXPECT_EQ(SHBrowseForFolder(&bi), nullptr); // cancelled by the script
        ILFree(root);
        EXPECT_EQ(state.log, row.expected);
    }
}
