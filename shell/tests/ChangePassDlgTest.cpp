// Change Password on both providers: the dialog's controls, the
// confirmation tested before the old password, an empty old password for
// an employee saved without one, a wrong old password, admin's change
// leaving the rights alone, and pictures of the dialog in English and
// Chinese.
#include "shell/ChangePassDlg.h"

#include "account/Password.h"
#include "common/LanguageTable.h"
#include "common/db/DatabaseError.h"
#include "common/db/OpenSet.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WinStyles.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

class ChangePasswordTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        BusinessTest::SetUp();
    }

    // The employee with that stored password, logged in.
    void LogIn(const char* pszCode, const CString& strStored)
    {
        Conn()->Execute("DELETE FROM Empl WHERE Code=?", {_variant_t(pszCode)});
        Conn()->Execute("INSERT INTO Empl (Code,Name,EmplPass) VALUES (?,?,?)",
                        {_variant_t(pszCode), _variant_t(pszCode), _variant_t(strStored)});
        App().SetUserCode(pszCode);
    }
    CString Stored(const char* pszCode)
    {
        return Text("SELECT EmplPass FROM Empl WHERE Code='" + CString(pszCode) + "'").c_str();
    }
    // Types the three texts and presses OK.
    void Answer(const char* pszOld, const char* pszNew, const char* pszConfirm)
    {
        m_dialogs.Push(
            [=](CDialog* p)
            {
                p->SetDlgItemText(CChangePassDlg::IDC_OLDPASS, pszOld);
                p->SetDlgItemText(CChangePassDlg::IDC_NEWPASS, pszNew);
                p->SetDlgItemText(CChangePassDlg::IDC_CONFIRM, pszConfirm);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
};

TEST_P(ChangePasswordTest, ConfirmationFirstThenTheOldPasswordThenStored)
{
    LogIn("li", EncodePassword("Old-1"));
    // A confirmation that differs: message 199, and the dialog stays open
    // with the focus on the confirmation and its text selected; corrected,
    // OK goes on.
    HWND hFocus = nullptr;
    HWND hConfirm = nullptr;
    DWORD nStart = 9, nEnd = 9;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->SetDlgItemText(CChangePassDlg::IDC_OLDPASS, "wrong");
            p->SetDlgItemText(CChangePassDlg::IDC_NEWPASS, "New-2");
            p->SetDlgItemText(CChangePassDlg::IDC_CONFIRM, "New-3");
            p->SendMessage(WM_COMMAND, IDOK, 0);
            hConfirm = p->GetDlgItem(CChangePassDlg::IDC_CONFIRM)->m_hWnd;
            hFocus = ::GetFocus();
            ::SendMessage(hConfirm, EM_GETSEL, reinterpret_cast<WPARAM>(&nStart),
                          reinterpret_cast<LPARAM>(&nEnd));
            p->SetDlgItemText(CChangePassDlg::IDC_CONFIRM, "New-2");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    // The wrong old password is then message 211.
    EXPECT_FALSE(RunChangePassword(nullptr));
    EXPECT_EQ(hFocus, hConfirm);
    EXPECT_EQ(nStart, 0u);
    EXPECT_EQ(nEnd, 5u);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"New password is different to the password confirm!",
                                        "The old password is wrong!"}));
    // The check of the stored routine stands on its own as well.
    EXPECT_FALSE(ChangeUserPassword("Old-1", "New-2", "New-3"));
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"New password is different to the password confirm!"});
    EXPECT_TRUE(VerifyPassword(Stored("li"), "Old-1"));

    // Cancel stores nothing and says nothing.
    m_dialogs.PushCommand(IDCANCEL);
    EXPECT_FALSE(RunChangePassword(nullptr));
    Answer("Old-1", "New-2", "New-2");
    EXPECT_TRUE(RunChangePassword(nullptr));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The password is changed."});
    EXPECT_TRUE(VerifyPassword(Stored("li"), "New-2"));
    EXPECT_FALSE(VerifyPassword(Stored("li"), "Old-1"));
    // The stored text is the hash, never the typed password.
    EXPECT_EQ(Stored("li").Find("New-2"), -1);
}

TEST_P(ChangePasswordTest, EmptyPasswordsAndAdmin)
{
    // A new employee saved without a password: the empty old one is right,
    // and an empty new one is stored as the hash of the empty text.
    LogIn("new", EncodePassword(""));
    Answer("", "", "");
    EXPECT_TRUE(RunChangePassword(nullptr));
    EXPECT_TRUE(VerifyPassword(Stored("new"), ""));
    Answer("", "Pw-9", "Pw-9");
    EXPECT_TRUE(RunChangePassword(nullptr));
    EXPECT_TRUE(VerifyPassword(Stored("new"), "Pw-9"));

    // No row for the user: the old password counts as wrong.
    App().SetUserCode("nobody");
    Answer("", "x", "x");
    EXPECT_FALSE(RunChangePassword(nullptr));
    EXPECT_EQ(TakeBoxes().back(), "The old password is wrong!");

    // admin changes the password the same way; the rights stay.
    LogIn("admin", EncodePassword("a"));
    Exec("UPDATE Empl SET Allowment=NULL WHERE Code='admin'");
    const std::string strRightsBefore = Text("SELECT Allowment FROM Empl WHERE Code='admin'");
    Answer("a", "b", "b");
    EXPECT_TRUE(RunChangePassword(nullptr));
    EXPECT_TRUE(VerifyPassword(Stored("admin"), "b"));
    EXPECT_EQ(Text("SELECT Allowment FROM Empl WHERE Code='admin'"), strRightsBefore);
    // A code with a quote goes through the quoting.
    LogIn("o'neil", EncodePassword("q"));
    Answer("q", "r", "r");
    EXPECT_TRUE(RunChangePassword(nullptr));
    EXPECT_TRUE(VerifyPassword(Stored("o''neil"), "r"));
}

TEST_P(ChangePasswordTest, AFailedChangeKeepsTheOldPasswordAndLeavesNoHashInTheLog)
{
    LogIn("li", EncodePassword("Old-1"));
    std::remove(DatabaseLogPath().GetString());
    // Each statement of the change fails in turn, until the change runs
    // through: every failure keeps the old password, and the log tells
    // the statement without the new password's hash.
    int nFailed = 0;
    for (int k = 1; k < 10; ++k)
    {
        SCOPED_TRACE(k);
        Connection::FailStatementAfter(k);
        const BOOL bChanged = ChangeUserPassword("Old-1", "New-2", "New-2");
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (bChanged) break;
        ++nFailed;
        EXPECT_TRUE(VerifyPassword(Stored("li"), "Old-1"));
    }
    EXPECT_GE(nFailed, 2);
    EXPECT_TRUE(VerifyPassword(Stored("li"), "New-2"));
    std::string log;
    if (std::FILE* pFile = std::fopen(DatabaseLogPath().GetString(), "r"))
    {
        for (int ch; (ch = std::fgetc(pFile)) != EOF;)
            log.push_back(static_cast<char>(ch));
        std::fclose(pFile);
    }
    EXPECT_NE(log.find("Update Empl Set EmplPass=? Where Code=?"), std::string::npos) << log;
    EXPECT_EQ(log.find("argon2"), std::string::npos) << log;
}

FAB_BUSINESS_PROVIDERS(ChangePasswordTest);

class ChangePassDlgPictureTest : public ::testing::TestWithParam<int>
{
protected:
    ChangePassDlgPictureTest() { InstallWindowDrawing(); }
    ~ChangePassDlgPictureTest() override
    {
        GetLangTable().SetLanguage(437, FALSE);
        AfxSetProgramFolder(nullptr);
    }
    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
};

TEST_P(ChangePassDlgPictureTest, ControlsAndPicture)
{
    AfxSetProgramFolder(TestLangResources());
    GetLangTable().Init("Langs/", 437, 123, FALSE);
    GetLangTable().SetLanguage(GetParam(), FALSE);
    const std::string path =
        ::testing::TempDir() + "change-password-" + (GetParam() == 936 ? "chs" : "eng") + ".png";
    std::vector<std::string> texts;
    DWORD dwEditStyle = 0;
    CChangePassDlg dlg;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            for (UINT nID : {100u, 101u, 102u, 1u, 2u})
            {
                CString str;
                p->GetDlgItemText(static_cast<int>(nID), str);
                texts.push_back(str.str());
            }
            dwEditStyle = static_cast<DWORD>(
                ::GetWindowLong(p->GetDlgItem(CChangePassDlg::IDC_NEWPASS)->m_hWnd, GWL_STYLE));
            // Every label shows its whole text left of its field, and the
            // dialog keeps only a margin around the controls.
            for (const auto& [nLabel, nEdit] :
                 {std::pair{CChangePassDlg::IDC_OLDPASS_LABEL, CChangePassDlg::IDC_OLDPASS},
                  std::pair{CChangePassDlg::IDC_NEWPASS_LABEL, CChangePassDlg::IDC_NEWPASS},
                  std::pair{CChangePassDlg::IDC_CONFIRM_LABEL, CChangePassDlg::IDC_CONFIRM}})
            {
                CWnd* pLabel = p->GetDlgItem(nLabel);
                CRect rcLabel, rcEdit;
                pLabel->GetWindowRect(&rcLabel);
                p->GetDlgItem(nEdit)->GetWindowRect(&rcEdit);
                CString strLabel;
                pLabel->GetWindowText(strLabel);
                CClientDC dc(pLabel);
                CFont* pOld = dc.SelectObject(pLabel->GetFont());
                EXPECT_LE(dc.GetTextExtent(strLabel).cx, rcLabel.Width()) << strLabel.GetString();
                dc.SelectObject(pOld);
                EXPECT_LE(rcLabel.right, rcEdit.left);
            }
            CRect client;
            p->GetClientRect(&client);
            EXPECT_LT(client.Height(), 147 + 2 * 40);
            p->SetDlgItemText(CChangePassDlg::IDC_OLDPASS, "secret");
            p->UpdateWindow();
            RunUntilIdle();
            EXPECT_TRUE(SaveWindowImage(p->m_hWnd, path.c_str()));
            p->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    if (GetParam() == 936)
    {
        EXPECT_EQ(m_dialogs.GetLast().strCaption, "修改密码");
        EXPECT_EQ(texts, (std::vector<std::string>{"旧密码", "新密码", "确认密码", "确定(&O)",
                                                   "取消(&C)"}));
    }
    else
    {
        EXPECT_EQ(m_dialogs.GetLast().strCaption, "Change Password");
        EXPECT_EQ(texts, (std::vector<std::string>{"Old password", "New password",
                                                   "Confirm password", "&OK", "&Cancel"}));
    }
    EXPECT_TRUE(dwEditStyle & ES_PASSWORD);
    EXPECT_TRUE(dwEditStyle & ES_AUTOHSCROLL);
    std::printf("change password picture: %s\n", path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, ChangePassDlgPictureTest, ::testing::Values(437, 936));

} // namespace
