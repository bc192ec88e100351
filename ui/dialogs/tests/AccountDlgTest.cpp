// The account dialog, headless: what OK accepts, appends and writes to the
// settings file (whose text is the oracle), the names it proposes, the
// browse button, the mode set-up, the centred block, showing it again with
// the last values, and pictures in English and Chinese.
#include "PromptTest.h"

#include "common/app/DBWinApp.h"
#include "testing/TestFolder.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/FileDialog.h"
#include "ui/dialogs/AccountDlg.h"

#include <string>

namespace
{

// Gives each test an application whose settings file lies in a test folder of its own. Tests queue
// a script for the dialog, run DoModal, which plays it, and then compare the members, the message
// boxes and the file's text.
class AccountDlgTest : public UiDialogTest
{
protected:
    AccountDlgTest() { m_app.GetIniFile().Open(IniPath().c_str()); }

    std::string IniPath() const { return m_dir.Path("Fabrikon.ini"); }
    std::string IniText() const { return CTestFolder::Read(IniPath()); }
    void WriteIni(const std::string& text)
    {
        m_dir.Write("Fabrikon.ini", text);
        // A new CIniFile takes the place of the old one, so no value read before the write can
        // linger in the application.
        m_app.GetIniFile() = CIniFile();
        m_app.GetIniFile().Open(IniPath().c_str());
    }

    // Types the values into the shown dialog and presses OK.
    static void Fill(CDialog* p, const char* pszName, const char* pszUser, const char* pszPass)
    {
        // A null leaves the field as the dialog filled it, which lets a test check a proposal; an
        // empty string clears the field.
        if (pszName) p->SetDlgItemText(CAccountDlg::IDC_DBNAME, pszName);
        if (pszUser) p->SetDlgItemText(CAccountDlg::IDC_USERNAME, pszUser);
        if (pszPass) p->SetDlgItemText(CAccountDlg::IDC_USERPASS, pszPass);
        Click(*p, CAccountDlg::IDC_OK);
    }

    // The control that has the focus, counted as the combo box when it is
    // the combo's edit part.
    static int FocusId(CDialog* p)
    {
        HWND h = ::GetFocus();
        // A combo's edit is a child of the combo and not of the dialog, so going up one level
        // gives the id the tests know. No focus at all gives 0.
        if (h && ::GetParent(h) != p->m_hWnd) h = ::GetParent(h);
        return h ? ::GetDlgCtrlID(h) : 0;
    }

    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        // Clearing the log makes a later call return just the boxes shown since this one.
        m_boxes.Clear();
        return texts;
    }

    // The folder is declared before the application, so it is destroyed after it and still exists
    // while the application shuts down.
    CTestFolder m_dir;
    CDBWinApp m_app{"Fabrikon"};
};

} // namespace

TEST_F(AccountDlgTest, OkAppendsEdbOnlyForANewAccountWhoseFileNameHasNoDot)
{
    struct Case
    {
        int nMode;
        const char* pszTyped;
        const char* pszResult;
    };
    // The paths separate a dot in a folder from one in the file name: "/data/v1.2/Shop" still gets
    // the ending, while "Shop.v2" counts as having one although it is not edb. The other three
    // modes leave "Shop" alone.
    const Case cases[] = {
        {CAccountDlg::kCreate, "Shop", "Shop.edb"},
        {CAccountDlg::kCreate, "Shop.db", "Shop.db"},
        {CAccountDlg::kCreate, "/data/v1.2/Shop", "/data/v1.2/Shop.edb"},
        {CAccountDlg::kCreate, "/tmp/tmp.x1/Shop.v2", "/tmp/tmp.x1/Shop.v2"},
        {CAccountDlg::kOpen, "Shop", "Shop"},
        {CAccountDlg::kDelete, "Shop", "Shop"},
        {CAccountDlg::kSelectSource, "Shop", "Shop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nMode) + " " + c.pszTyped);
        CAccountDlg dlg;
        dlg.m_nMode = c.nMode;
        // The script must be queued before DoModal, which does not return until the dialog has
        // ended.
        m_dialogs.Push([&](CDialog* p) { Fill(p, c.pszTyped, "admin", ""); });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strDBName, c.pszResult);
        EXPECT_EQ(dlg.m_strDBType, "ACCESS");
        EXPECT_EQ(dlg.m_strServerName, "");
    }
    // One check after the loop covers all the cases: none of them raised a message box.
    EXPECT_TRUE(Boxes().empty());
}

// OK alone writes nothing: the caller has the values remembered once the
// account opened.
TEST_F(AccountDlgTest, RememberWritesTheLoginKeysButNoPasswordAndSelectSourceWritesNothing)
{
    // The foreign section is there to show that writing the login keys leaves the rest of the file
    // as it was.
    WriteIni("[Options]\r\nSkin=2\r\n");
    CAccountDlg create;
    create.m_nMode = CAccountDlg::kCreate;
    // The null user keeps the name the create mode fills in, which is why "admin" is expected
    // below.
    m_dialogs.Push([](CDialog* p) { Fill(p, "Plant", nullptr, "pw-secret"); });
    ASSERT_EQ(create.DoModal(), IDOK);
    EXPECT_EQ(create.m_strUserName, "admin");
    EXPECT_EQ(create.m_strUserPass, "pw-secret");
    EXPECT_EQ(IniText(), "[Options]\r\nSkin=2\r\n") << "nothing before the account opened";
    create.RememberLogin();
    // The whole file is compared, so an extra key, a changed order or a lost blank line would fail
    // too. "Plant" appears with the ending that OK appended.
    const std::string written = "[Options]\r\nSkin=2\r\n\r\n[Login]\r\nDBType=ACCESS\r\n"
                                "ACCESS_ServerName=\r\nACCESS_ServerAcc=\r\n"
                                "ACCESS_DBName=Plant.edb\r\nACCESS_UserName=admin\r\n\r\n";
    EXPECT_EQ(IniText(), written);

    // An open with another user only changes the values.
    CAccountDlg open;
    // The mode is left at its default here, and a name with an ending keeps it.
    m_dialogs.Push([](CDialog* p) { Fill(p, "Other.edb", "li", "pw-2"); });
    ASSERT_EQ(open.DoModal(), IDOK);
    open.RememberLogin();
    EXPECT_EQ(IniText(), "[Options]\r\nSkin=2\r\n\r\n[Login]\r\nDBType=ACCESS\r\n"
                         "ACCESS_ServerName=\r\nACCESS_ServerAcc=\r\n"
                         "ACCESS_DBName=Other.edb\r\nACCESS_UserName=li\r\n\r\n");
    // The passwords typed so far share the start "pw-", so one search covers both; the next search
    // rules out a key named for a password.
    EXPECT_EQ(IniText().find("pw-"), std::string::npos);
    EXPECT_EQ(IniText().find("Pass"), std::string::npos);

    // The select-source values differ from the remembered ones in name, user and password, so a
    // write of them would show against this copy.
    const std::string before = IniText();
    CAccountDlg source;
    source.m_nMode = CAccountDlg::kSelectSource;
    m_dialogs.Push([](CDialog* p) { Fill(p, "/elsewhere/Source.edb", "wang", "pw-3"); });
    ASSERT_EQ(source.DoModal(), IDOK);
    source.RememberLogin();
    EXPECT_EQ(source.m_strDBName, "/elsewhere/Source.edb");
    EXPECT_EQ(source.m_strUserName, "wang");
    EXPECT_EQ(IniText(), before);
}

TEST_F(AccountDlgTest, EmptyNameOrUserKeepsTheDialogOpenWithTheFocusThere)
{
    CAccountDlg dlg;
    dlg.m_nMode = CAccountDlg::kDelete;
    // One script presses OK twice in the same run, which works because a refused OK leaves the
    // dialog open. The closing Cancel is what ends DoModal.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            Fill(p, "", "admin", "");
            EXPECT_TRUE(p->IsModalRunning());
            EXPECT_EQ(FocusId(p), CAccountDlg::IDC_DBNAME);
            // The name is now filled and the user emptied, so this OK passes the first check and
            // stops at the second.
            Fill(p, "Shop", "", "");
            EXPECT_TRUE(p->IsModalRunning());
            EXPECT_EQ(FocusId(p), CAccountDlg::IDC_USERNAME);
            Click(*p, CAccountDlg::IDC_CANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The order matters as well: one box for each refused OK, the name's first.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Account name can't be empty!",
                                                 "User name can't be empty!"}));
    EXPECT_EQ(IniText(), "") << "nothing is written before both checks passed";
}

TEST_F(AccountDlgTest, ProposalsAndTheModeSetUp)
{
    struct Case
    {
        int nMode;
        int nCodePage;
        const char* pszLang;
        const char* pszCaption;
        const char* pszName;
        bool bUserEnabled;
    };
    // Each row pairs a language with a mode. In the create row the proposed name already has its
    // ending and the user field is disabled; in the others the name is bare and the user can be
    // typed.
    const Case cases[] = {
        {CAccountDlg::kOpen, 437, "eng", "Open Account", "Account01", true},
        {CAccountDlg::kOpen, 936, "chs", "打开账套", "账套01", true},
        {CAccountDlg::kCreate, 936, "chs", "新建账套", "账套01.edb", false},
        {CAccountDlg::kDelete, 437, "eng", "Delete Account", "Account01", true},
        {CAccountDlg::kSelectSource, 437, "eng", "Select Source Account", "Account01", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCaption);
        // The language is chosen before the dialog starts, because captions and proposed names are
        // settled at its start.
        UseLanguage(c.nCodePage, c.pszLang);
        CAccountDlg dlg;
        dlg.m_nMode = c.nMode;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                EXPECT_EQ(Caption(*p), c.pszCaption);
                EXPECT_EQ(Text(*p, CAccountDlg::IDC_DBNAME), c.pszName);
                // The comparison with FALSE turns the BOOL into a bool, so a non-zero value other
                // than 1 can't fail the test.
                EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(*p, CAccountDlg::IDC_USERNAME)) != FALSE,
                          c.bUserEnabled);
                if (c.nMode == CAccountDlg::kCreate)
                {
                    EXPECT_EQ(Text(*p, CAccountDlg::IDC_USERNAME), "admin");
                }
                if (c.nMode == CAccountDlg::kOpen)
                {
                    EXPECT_EQ(FocusId(p), CAccountDlg::IDC_USERPASS);
                }
                // The two lists check both sides of the set-up: the first group of controls must
                // be hidden in all five rows, the second must be shown.
                for (int nID : {106, 1200, 100, 250, 101, 251, 102, 252})
                    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(*p, nID))) << nID;
                for (int nID : {103, 253, 257, 104, 254, 105, 255, 700, 701})
                    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(*p, nID))) << nID;
                auto* pType = static_cast<CComboBox*>(p->GetDlgItem(CAccountDlg::IDC_DBTYPE));
                // Selecting a source offers one database type more than the other modes.
                EXPECT_EQ(pType->GetCount(), c.nMode == CAccountDlg::kSelectSource ? 2 : 1);
                Click(*p, CAccountDlg::IDC_CANCEL);
            });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(AccountDlgTest, BrowsedFileFillsTheFullPathAndEmptiesTheFolder)
{
    m_dir.Write("accounts/Plant.edb", "x");
    const std::string path = m_dir.Path("accounts/Plant.edb");
    for (const int nMode : {CAccountDlg::kOpen, CAccountDlg::kCreate})
    {
        SCOPED_TRACE(nMode);
        CAccountDlg dlg;
        dlg.m_nMode = nMode;
        // Browsing, then OK.
        m_dialogs.Push(
            [&](CDialog* p)
            {
                // The click opens the file dialog inside this script, and that dialog takes the
                // second script from the queue. The click returns when the file dialog has closed,
                // so the path can be checked at once.
                Click(*p, CAccountDlg::IDC_BROWSE);
                EXPECT_EQ(Text(*p, CAccountDlg::IDC_DBNAME), path);
                EXPECT_EQ(Text(*p, CAccountDlg::IDC_SERVER), "");
                // The null name keeps the browsed path in the field for OK.
                Fill(p, nullptr, "admin", "");
            });
        m_dialogs.Push(
            [&](CDialog* p)
            {
                p->SetDlgItemText(edt1, path.c_str());
                // This sends the same command as the file dialog's own OK button.
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
        // The file already exists, so browsing in the create mode asks whether to overwrite it;
        // the answer has to be queued before the dialog runs.
        if (nMode == CAccountDlg::kCreate) m_boxes.PushAnswer(IDYES); // overwrite?
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strDBName, path.c_str());
        dlg.RememberLogin();
        EXPECT_NE(IniText().find("ACCESS_DBName=" + path + "\r\n"), std::string::npos);
        // Left-over scripts or answers would otherwise be used by the next mode's run.
        m_dialogs.Clear();
        m_boxes.Clear();
    }
}

TEST_F(AccountDlgTest, ShownAgainItHoldsTheLastValues)
{
    CAccountDlg dlg;
    m_dialogs.Push([](CDialog* p) { Fill(p, "Plant.edb", "li", "wrong"); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The same object is shown a second time, as after a failed login, so the values must come
    // from its members; nothing was written to the settings file in between.
    m_dialogs.Push(
        [](CDialog* p)
        {
            EXPECT_EQ(Text(*p, CAccountDlg::IDC_DBNAME), "Plant.edb");
            EXPECT_EQ(Text(*p, CAccountDlg::IDC_USERNAME), "li");
            EXPECT_EQ(Text(*p, CAccountDlg::IDC_USERPASS), "wrong");
            auto* pNames = static_cast<CComboBox*>(p->GetDlgItem(CAccountDlg::IDC_DBNAME));
            // The typed name joins the list beside the proposal and does not replace it.
            EXPECT_EQ(pNames->GetCount(), 2) << "the first proposal and the typed name";
            Click(*p, CAccountDlg::IDC_CANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(AccountDlgTest, TheShownBlockIsCentredInADialogSizedToItAndDrawsInBothLanguages)
{
    for (const auto& [nCodePage, pszLang] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        UseLanguage(nCodePage, pszLang);
        // The stored name is a full path, so the picture shows the dialog with a long entry.
        WriteIni("[Login]\r\nACCESS_DBName=/home/factory/Plant.edb\r\nACCESS_UserName=admin\r\n");
        CAccountDlg dlg;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                CRect client;
                p->GetClientRect(&client);
                CRect name, cancel;
                p->GetDlgItem(CAccountDlg::IDC_DBNAME_LABEL)->GetWindowRect(&name);
                p->GetDlgItem(CAccountDlg::IDC_CANCEL)->GetWindowRect(&cancel);
                // Both rectangles are brought into the dialog's client coordinates, where the
                // margins can be measured.
                p->ScreenToClient(&name);
                p->ScreenToClient(&cancel);
                // The block is 298 by 140 pixels. In a client area of 362 by 196 this puts its
                // corner at (362 - 298) / 2 = 32 and (196 - 140) / 2 = 28.
                EXPECT_EQ(name.left, (client.Width() - 298) / 2);
                EXPECT_EQ(name.top, (client.Height() - 140) / 2);
                EXPECT_EQ(cancel.bottom - name.top, 140);
                // The dialog is as large as its block and a margin, no larger.
                EXPECT_EQ(client.Size(), CSize(298 + 64, 140 + 56));
                // The language is part of the picture's name, so the two runs do not share one.
                EXPECT_TRUE(Draw(*p, std::string("account-dialog-") + pszLang));
                Click(*p, CAccountDlg::IDC_CANCEL);
            });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}
