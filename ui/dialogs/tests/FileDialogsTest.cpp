// The folder picker with its recent-folder history and the file dialog
// with an unlimited selection, driven through the scripted dialog point.
#include "testing/TestFolder.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/wm/WinApi.h"
#include "ui/dialogs/HistoryCombo.h"
#include "ui/dialogs/ULFileDialog.h"
#include "ui/dialogs/XFolderDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{

// Drops the last character without looking at it, so the path must end in a slash, as the test
// folder's own path does. The dialogs report folders without that slash.
std::string NoSlash(const std::string& path)
{
    return path.substr(0, path.size() - 1);
}

// Delivers the queued messages through the framework's pre-translation,
// as the application's loop does (so the dialog sees Enter).
void Pump()
{
    MSG msg;
    // PM_NOREMOVE just looks whether a message is waiting and leaves it for AfxPumpMessage to
    // fetch. Removing it here would bypass the pre-translation. The loop also stops when the pump
    // returns FALSE, as it does on WM_QUIT.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!AfxPumpMessage()) break;
}

// Writes count files named by the pattern with their number.
void WriteNumbered(const CTestFolder& dir, const char* pattern, int count)
{
    // The pattern is a printf format with one integer, and numbering starts at 0. "f%02d/x" with a
    // count of 51 gives f00/x to f50/x, which also creates 51 folders.
    for (int i = 0; i < count; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), pattern, i);
        dir.Write(name, "x");
    }
}

// Selects every file of the dialog's list, as Home and Shift+End do.
void SelectAll(CDialog* p)
{
    ::SetFocus(::GetDlgItem(*p, lst2));
    // The keys go to the window with the focus, so the list gets it first. The closing Pump
    // delivers them, so the selection is complete when the function returns.
    PressKey(VK_HOME);
    PressKey(VK_END, ModShift);
    Pump();
}

// A key that isn't there reads as an empty string, which the tests use to check that a history
// entry doesn't exist.
CString Profile(const char* key)
{
    return AfxGetApp()->GetProfileString("FolderHistory", key);
}

class FileDialogsTest : public ::testing::Test
{
protected:
    FileDialogsTest()
    {
        InstallWindowDrawing();
        // A null key name deletes the whole section, so no history from an earlier test or run is
        // loaded. This needs m_app, which already exists because members are built before the
        // constructor's body runs.
        AfxGetApp()->WriteProfileString("FolderHistory", nullptr, nullptr);
    }
    CWinApp m_app{"FileDialogsTest"};
    HeadlessHost m_host{SIZE{1024, 768}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
    CTestFolder m_dir;
};

// The combo belongs to the picker's own child window, not to the file dialog around it. That is
// why the tests reach it through their dialog object, while standard controls such as edt1 are
// found through the callback's pointer.
void SetComboText(CDialog* pChild, const char* text)
{
    pChild->GetDlgItem(IDC_XFOLDER_COMBO)->SetWindowText(text);
}

} // namespace

TEST_F(FileDialogsTest, TypedFolderIsReturnedAndComesFirstNextTime)
{
    // Writing a file inside it is what creates the folder; the file's content plays no part.
    m_dir.Write("甲/x", "1");
    m_dir.Write("乙/x", "1");
    const std::string a = m_dir.Path("甲");
    const std::string b = m_dir.Path("乙");
    {
        CXFolderDialog dlg(NoSlash(m_dir.Path()).c_str());
        m_dialogs.Push(
            [&](CDialog* p)
            {
                // The name and type boxes and the dialog's own OK are hidden.
                for (int id : {stc3, edt1, stc2, cmb1, IDOK})
                    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(*p, id))) << id;
                // With an empty history the combo shows the starting folder.
                CString shown;
                dlg.GetDlgItem(IDC_XFOLDER_COMBO)->GetWindowText(shown);
                EXPECT_EQ(shown, NoSlash(m_dir.Path()).c_str());
                // A missing folder is refused and the dialog stays open.
                SetComboText(&dlg, "/no/such/folder");
                // The picker has an OK button of its own with its own ID, and the command goes to
                // the child window that holds it.
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_XFOLDER_OK, BN_CLICKED), 0);
                // Lets anything queued by the command run first, so a dialog about to close
                // wouldn't be mistaken for one that stays open.
                Pump();
                EXPECT_TRUE(p->IsModalRunning());
                SetComboText(&dlg, a.c_str());
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_XFOLDER_OK, BN_CLICKED), 0);
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPath(), a.c_str());
        EXPECT_EQ(m_dialogs.GetLast().strCaption, "Select Folder");
        // Two OKs were pressed but one box was shown, so the message belongs to the missing folder
        // and the valid one was accepted silently.
        ASSERT_EQ(m_boxes.GetLog().size(), 1u);
        EXPECT_EQ(m_boxes.GetLog()[0].strText, "The folder '/no/such/folder' isn't accessible.");
    }
    // Folder0000 is the newest entry of the history, and Folder holds the current item. After the
    // first choice both name the same folder.
    EXPECT_EQ(Profile("Folder0000"), a.c_str());
    EXPECT_EQ(Profile("Folder"), a.c_str());

    // Next time: b, then a again in other letter case is no new item.
    CXFolderDialog second;
    m_dialogs.Push(
        [&](CDialog*)
        {
            CString first;
            // Item 0 is the folder chosen in the first dialog, read back from the profile by a
            // second dialog object.
            static_cast<CComboBox*>(second.GetDlgItem(IDC_XFOLDER_COMBO))->GetLBText(0, first);
            EXPECT_EQ(first, a.c_str());
            SetComboText(&second, b.c_str());
            second.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_XFOLDER_OK, BN_CLICKED), 0);
        });
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(Profile("Folder0000"), b.c_str());
    EXPECT_EQ(Profile("Folder0001"), a.c_str());
    // Choosing b moved a from Folder0000 to Folder0001. The empty third key shows that nothing was
    // stored twice.
    EXPECT_EQ(Profile("Folder0002"), "");
}

TEST_F(FileDialogsTest, ChoosingFromTheComboNavigatesWithoutClosing)
{
    m_dir.Write("目标/x", "1");
    const std::string target = m_dir.Path("目标");
    AfxGetApp()->WriteProfileString("FolderHistory", "Folder0000", target.c_str());
    // A folder that no longer exists is dropped at loading.
    AfxGetApp()->WriteProfileString("FolderHistory", "Folder0001", "/gone/away");
    CXFolderDialog dlg("/");
    m_dialogs.Push(
        [&](CDialog* p)
        {
            auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_XFOLDER_COMBO));
            // Two entries were stored but one folder exists, so one item is left. The steps below
            // select item 0 and make no sense without it, hence the ASSERT.
            ASSERT_EQ(pCombo->GetCount(), 1);
            pCombo->SetCurSel(0);
            // SetCurSel sends no notification to the parent, so the test sends the one a user's
            // choice would cause.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_XFOLDER_COMBO, CBN_SELENDOK),
                            reinterpret_cast<LPARAM>(pCombo->m_hWnd));
            Pump();
            EXPECT_TRUE(p->IsModalRunning());
            char folder[1024] = {};
            // Asks the file dialog itself for its current folder, which proves that it really
            // moved and that the combo didn't merely show the path.
            p->SendMessage(CDM_GETFOLDERPATH, sizeof(folder), reinterpret_cast<LPARAM>(folder));
            EXPECT_EQ(std::string(folder), target);
            CString name;
            p->GetDlgItem(edt1)->GetWindowText(name);
            // The name box has to be empty after the move; a path left there would be taken for a
            // file name.
            EXPECT_EQ(name, "");
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(FileDialogsTest, HistoryKeepsFiftyAndDeletesTheKeyPushedOut)
{
    // One folder more than the limit of 50: f00 to f49 fill the history, and f50 is kept to push
    // an entry out.
    WriteNumbered(m_dir, "f%02d/x", 51);
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
    auto makeCombo = [&](CHistoryCombo& combo)
    {
        ASSERT_TRUE(combo.Create(CBS_DROPDOWN | CBS_SORT | WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                                 CRect(0, 0, 200, 200), &parent, 5));
        // The style is asked for above but must be gone from the window. The history is ordered by
        // last use, and a sorting combo would destroy that order.
        EXPECT_FALSE(combo.GetStyle() & CBS_SORT);
        // The limit and the access check are set before loading, so that they apply to the entries
        // as they are read.
        combo.SetHistoryLimit(50);
        combo.SetCheckAccess(TRUE);
        combo.LoadFromProfile("FolderHistory", "Folder");
    };
    {
        CHistoryCombo combo;
        makeCombo(combo);
        // New items go to the top. f00 is added first and sinks to index 49, which is why it is
        // found under Folder0049 after saving.
        for (int i = 0; i < 50; ++i)
            combo.AddString(
                m_dir.Path("f" + std::string(i < 10 ? "0" : "") + std::to_string(i)).c_str());
        combo.SaveToProfile(FALSE);
    }
    EXPECT_EQ(Profile("Folder0049"), m_dir.Path("f00").c_str());
    {
        CHistoryCombo combo;
        makeCombo(combo);
        EXPECT_EQ(combo.GetCount(), 50);
        // A duplicate in other letter case moves to the top, no new item.
        CString top;
        combo.GetLBText(10, top);
        CString upper = top;
        upper.MakeUpper();
        combo.AddString(upper);
        EXPECT_EQ(combo.GetCount(), 50);
        // Starts at 1 because index 0 now holds the moved entry. No other item may match it when
        // letter case is ignored.
        for (int i = 1; i < combo.GetCount(); ++i)
        {
            CString item;
            combo.GetLBText(i, item);
            EXPECT_NE(item.CompareNoCase(top), 0) << i;
        }
        // The list is full and f50 is new, so the count can stay at 50 only if an old entry is
        // dropped. After saving, f50 is Folder0000, the last key in use is Folder0049 and
        // Folder0050 is empty.
        combo.AddString(m_dir.Path("f50").c_str());
        EXPECT_EQ(combo.GetCount(), 50);
        combo.SaveToProfile(FALSE);
    }
    EXPECT_EQ(Profile("Folder0000"), m_dir.Path("f50").c_str());
    EXPECT_NE(Profile("Folder0049"), "");
    EXPECT_EQ(Profile("Folder0050"), "");
    // The current item is restored.
    {
        CHistoryCombo combo;
        makeCombo(combo);
        CString current;
        combo.GetWindowText(current);
        EXPECT_EQ(current, Profile("Folder"));
    }
    // The combos are children of this window and have gone out of scope by now, so the parent is
    // destroyed last.
    parent.DestroyWindow();
}

TEST_F(FileDialogsTest, PictureOfTheFolderPicker)
{
    m_dir.Write("成品仓库/x", "1");
    m_dir.Write("原料仓库/x", "1");
    // Writes the history directly, so the combo has entries to show without running a dialog
    // first.
    AfxGetApp()->WriteProfileString("FolderHistory", "Folder0000", m_dir.Path("成品仓库").c_str());
    AfxGetApp()->WriteProfileString("FolderHistory", "Folder0001", m_dir.Path("原料仓库").c_str());
    CXFolderDialog dlg(NoSlash(m_dir.Path()).c_str());
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // Delivers the queued messages before painting, so the picture shows the dialog in its
            // settled state.
            Pump();
            p->UpdateWindow();
            const std::string path = ::testing::TempDir() + "folder_picker.png";
            EXPECT_TRUE(SaveWindowImage(*p, path.c_str())) << path;
            std::printf("picture: %s\n", path.c_str());
        });
    // The callback presses neither button; the script then ends the dialog, and the result is
    // IDCANCEL.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(FileDialogsTest, UnlimitedSelection)
{
    // Numbers 000 to 299 give 300 files, and the single file below makes 301, the count expected
    // from the selection.
    WriteNumbered(m_dir, "月度报表-第%03d号.rpt", 300);
    m_dir.Write("单个.rpt", "x");
    const std::string folder = NoSlash(m_dir.Path());
    const DWORD flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const char* filter = "Report files(*.rpt)|*.rpt|All files(*.*)|*.*||";
    auto selectAll = [](CDialog* p)
    {
        SelectAll(p);
        PressKey(VK_RETURN);
    };

    CULFileDialog many(TRUE, nullptr, nullptr, flags, filter);
    // The structure keeps the pointer and not a copy of the text, so the string must live until
    // DoModal has returned.
    many.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(selectAll);
    ASSERT_EQ(many.DoModal(), IDOK);
    EXPECT_TRUE(many.HasOwnBuffers());
    std::vector<std::string> paths;
    // GetNextPathName moves the position on and sets it to null after the last name, which ends
    // the loop.
    for (POSITION pos = many.GetStartPosition(); pos;)
        paths.push_back(static_cast<LPCTSTR>(many.GetNextPathName(pos)));
    ASSERT_EQ(paths.size(), 301u);
    EXPECT_EQ(paths.front(), folder + "/单个.rpt");
    EXPECT_EQ(paths.back(), folder + "/月度报表-第299号.rpt");
    // The comparison stops at the first null, so this checks that the buffer begins with the first
    // file's name and not with the folder.
    EXPECT_STREQ(many.GetFileBuffer(), "单个.rpt");

    // A small selection stays in the ordinary buffer.
    CULFileDialog few(TRUE, nullptr, nullptr, flags, filter);
    few.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(
        [](CDialog*)
        {
            // No focus is set before typing, so this also relies on the dialog opening with the
            // focus in the name box.
            TypeText("单个.rpt");
            PressKey(VK_RETURN);
        });
    ASSERT_EQ(few.DoModal(), IDOK);
    EXPECT_FALSE(few.HasOwnBuffers());
    EXPECT_EQ(few.GetFileBuffer(), few.m_ofn.lpstrFile);
    POSITION pos = few.GetStartPosition();
    EXPECT_EQ(few.GetNextPathName(pos), (folder + "/单个.rpt").c_str());
    EXPECT_EQ(pos, nullptr);

    // A large selection, then Cancel: still IDCANCEL.
    CULFileDialog cancelled(TRUE, nullptr, nullptr, flags, filter);
    cancelled.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(
        [](CDialog* p)
        {
            SelectAll(p);
            // Sent when all files are selected, so handling of the large selection has already
            // been at work and must not turn Cancel into OK.
            p->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST_F(FileDialogsTest, NameWithAQuoteIsRefusedInAMultipleSelection)
{
    m_dir.Write("a.rpt", "x");
    m_dir.Write("say \"hi\".rpt", "x");
    CULFileDialog dlg(TRUE, nullptr, nullptr,
                      OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                      "Report files(*.rpt)|*.rpt||");
    const std::string folder = NoSlash(m_dir.Path());
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    m_dialogs.Push(
        [](CDialog* p)
        {
            // A multiple selection is written as names in double quotes, so a name that itself
            // contains a quote can't be told apart from the separators. The dialog has to refuse
            // it and stay open.
            SelectAll(p);
            PressKey(VK_RETURN);
            Pump();
            EXPECT_TRUE(p->IsModalRunning());
            // On its own the name is fine.
            p->GetDlgItem(edt1)->SetWindowText("say \"hi\".rpt");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    POSITION pos = dlg.GetStartPosition();
    EXPECT_EQ(dlg.GetNextPathName(pos), (folder + "/say \"hi\".rpt").c_str());
    // One box for two attempts: the selection was refused, and the single name then went through
    // without a message.
    ASSERT_EQ(m_boxes.GetLog().size(), 1u);
    EXPECT_NE(m_boxes.GetLog()[0].strText.Find("double quote"), -1);
}
