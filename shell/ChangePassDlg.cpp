/*
 * Lets the logged-in employee replace the password, from the dialog to the stored hash.
 * RunChangePassword shows the dialog, and after OK ChangeUserPassword verifies the old password
 * and writes the new hash inside one transaction. The dialog lays out its controls from a table,
 * widened to suit the translated labels, and passes the three texts between edits and members
 * through ShowData and ReadData. Those members hold plain passwords, so they are wiped by Clear,
 * which the destructor calls as well.
 */
#include "shell/ChangePassDlg.h"

#include "account/Password.h"
#include "common/LanguageTable.h"
#include "common/WipeText.h"
#include "common/app/DBWinApp.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "resources/shell/ShellResource.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/DCWindow.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CChangePassDlg, CEBBaseDialog)

BEGIN_MESSAGE_MAP(CChangePassDlg, CEBBaseDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{

enum class Kind
{
    Label,
    Edit,
    DefaultButton,
    Button
};

// One row of the layout table. pszText is the untranslated text and stays null for edits, which
// start empty; rc is the place before the shift and growth worked out in OnInitDialog.
struct ControlSpec
{
    UINT nID;
    Kind kind;
    const char* pszText;
    RECT rc;
};

// The controls in creation order (and so in tab order), in pixels.
constexpr ControlSpec kControls[] = {
    {CChangePassDlg::IDC_OLDPASS_LABEL, Kind::Label, "Old Pass", {21, 10, 91, 31}},
    {CChangePassDlg::IDC_OLDPASS, Kind::Edit, nullptr, {91, 9, 280, 30}},
    {CChangePassDlg::IDC_NEWPASS_LABEL, Kind::Label, "New Pass", {21, 44, 91, 65}},
    {CChangePassDlg::IDC_NEWPASS, Kind::Edit, nullptr, {91, 43, 280, 64}},
    {CChangePassDlg::IDC_CONFIRM_LABEL, Kind::Label, "Confirm Pass", {21, 79, 91, 100}},
    {CChangePassDlg::IDC_CONFIRM, Kind::Edit, nullptr, {91, 78, 280, 99}},
    {IDOK, Kind::DefaultButton, "OK(&O)", {65, 130, 150, 156}},
    {IDCANCEL, Kind::Button, "Cancel(&C)", {175, 130, 260, 156}},
};

// The pixels the controls span.
constexpr int kBlockLeft = 21;
// The four edges are the extremes of the rectangles in kControls: top 9 comes from the first edit,
// bottom 156 from the buttons. They have to follow when a rectangle in the table moves outside
// them.
constexpr int kBlockTop = 9;
constexpr int kBlockRight = 280;
constexpr int kBlockBottom = 156;
// The room around the block.
constexpr int kMarginX = 32;
constexpr int kMarginY = 28;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTabStop = kChild | WS_TABSTOP;

// A missing control reads as an empty text.
CString EditText(CWnd* pWnd)
{
    CString str;
    if (pWnd) pWnd->GetWindowText(str);
    return str;
}

} // namespace

CChangePassDlg::CChangePassDlg()
{
    // Only a starting size: OnInitDialog resizes the window once the label widths are known.
    m_dlgTempl.cx = 198;
    m_dlgTempl.cy = 108;
}

// Covers the ways out on which no caller clears the texts, such as Cancel in RunChangePassword.
CChangePassDlg::~CChangePassDlg()
{
    Clear();
}

void CChangePassDlg::Clear()
{
    WipeText(m_strOldPass);
    WipeText(m_strNewPass);
    WipeText(m_strConfirmPass);
}

BOOL CChangePassDlg::OnInitDialog()
{
    m_strTitle = TranslateText("Change Password");
    if (!CEBBaseDialog::OnInitDialog()) return FALSE;
    CenterWindow();

    // Releases a font left from an earlier start of the same object before a new one is made.
    m_font.DeleteObject();
    m_font.CreatePointFont(90, "SystemFont"); // the interface font

    // The label column as wide as its longest label in this language; the
    // fields move right by what it grew, the buttons by half of it.
    int nLabelWidth = kControls[0].rc.right - kControls[0].rc.left;
    {
        // Measured with the font the labels will use, since the device context's own font would
        // give other widths. A label of 100 pixels needs 108 with the spare 8, so the column grows
        // from 70 by 38: edits move 38 to the right, buttons 19.
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(&m_font);
        for (const ControlSpec& spec : kControls)
            if (spec.kind == Kind::Label)
                nLabelWidth = std::max(
                    nLabelWidth, static_cast<int>(dc.GetTextExtent(TranslateText(spec.pszText)).cx) + 8);
        dc.SelectObject(pOld);
    }
    const int nGrown = nLabelWidth - (kControls[0].rc.right - kControls[0].rc.left);
    const int nBlockWidth = kBlockRight - kBlockLeft + nGrown;
    const int nBlockHeight = kBlockBottom - kBlockTop;

    // The dialog as large as the block and its margins, centred again.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Window size minus client size is the frame, which is added so that the client area itself
    // gets the wanted size. With a growth of 38 that is 297 + 64 = 361 wide and 147 + 56 = 203
    // high.
    SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + nBlockWidth + 2 * kMarginX,
                 window.Height() - client.Height() + nBlockHeight + 2 * kMarginY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    GetClientRect(&client);
    // The offset from table coordinates to the centred block. For a client of 361 x 203 and a
    // block of 297 x 147, dx is 32 - 21 = 11 and dy is 28 - 9 = 19.
    const int dx = (client.Width() - nBlockWidth) / 2 - kBlockLeft;
    const int dy = (client.Height() - nBlockHeight) / 2 - kBlockTop;
    for (const ControlSpec& spec : kControls)
    {
        CRect rc(spec.rc);
        rc.OffsetRect(dx, dy);
        if (spec.kind == Kind::Label)
            rc.right += nGrown;
        else
            rc.OffsetRect(spec.kind == Kind::Edit ? nGrown : nGrown / 2, 0);
        switch (spec.kind)
        {
        case Kind::Label:
        {
            // Centred in the field's height, as the field centres its line:
            // the label stands on the field's text baseline.
            auto p = std::make_unique<CStatic>();
            p->Create(TranslateText(spec.pszText), kChild | SS_CENTERIMAGE, rc, this, spec.nID);
            m_controls.push_back(std::move(p));
            break;
        }
        case Kind::Edit:
        {
            auto p = std::make_unique<CEdit>();
            p->Create(kTabStop | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, rc, this, spec.nID);
            m_controls.push_back(std::move(p));
            break;
        }
        case Kind::DefaultButton:
        case Kind::Button:
        {
            auto p = std::make_unique<CButton>();
            const DWORD dwStyle =
                spec.kind == Kind::DefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            p->Create(TranslateText(spec.pszText), kTabStop | dwStyle, rc, this, spec.nID);
            m_controls.push_back(std::move(p));
            break;
        }
        }
        m_controls.back()->SetFont(&m_font, FALSE);
    }
    SetDefID(IDOK);
    // The edits must exist by now, as ShowData fills them from the members.
    ShowData();
    GetDlgItem(IDC_OLDPASS)->SetFocus();
    // The focus is placed here.
    return FALSE;
}

void CChangePassDlg::ShowData()
{
    if (CWnd* p = GetDlgItem(IDC_OLDPASS)) p->SetWindowText(m_strOldPass);
    if (CWnd* p = GetDlgItem(IDC_NEWPASS)) p->SetWindowText(m_strNewPass);
    if (CWnd* p = GetDlgItem(IDC_CONFIRM)) p->SetWindowText(m_strConfirmPass);
}

void CChangePassDlg::ReadData()
{
    m_strOldPass = EditText(GetDlgItem(IDC_OLDPASS));
    m_strNewPass = EditText(GetDlgItem(IDC_NEWPASS));
    m_strConfirmPass = EditText(GetDlgItem(IDC_CONFIRM));
}

// Compares only the new password with its confirmation; the old one is checked later, against the
// stored hash, in ChangeUserPassword.
BOOL CChangePassDlg::CheckData()
{
    if (m_strNewPass == m_strConfirmPass) return TRUE;
    CString strText;
    strText.LoadString(IDS_PASSWORD_CONFIRM_DIFFERS);
    AfxMessageBox(TranslateText(strText), MB_OK);
    if (CWnd* pConfirm = GetDlgItem(IDC_CONFIRM))
    {
        pConfirm->SetFocus();
        pConfirm->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;
}

void CChangePassDlg::OnDestroy()
{
    // The edits' texts go with their windows; the objects go here.
    m_controls.clear();
    // Deleted after the controls, which were given this font to draw with.
    m_font.DeleteObject();
    CEBBaseDialog::OnDestroy();
}

namespace
{

void ShowStringBox(UINT nID)
{
    CString strText;
    strText.LoadString(nID);
    AfxMessageBox(TranslateText(strText), MB_OK);
}

} // namespace

BOOL ChangeUserPassword(const CString& strOldPass, const CString& strNewPass,
                        const CString& strConfirmPass)
{
    // Checked again here, so the rule also holds for a caller that does not come through the
    // dialog.
    if (strNewPass != strConfirmPass)
    {
        ShowStringBox(IDS_PASSWORD_CONFIRM_DIFFERS);
        return FALSE;
    }
    CDBWinApp* pApp = GetDBApp();
    const CString strUser = pApp ? pApp->GetUserCode() : CString();
    // The employee's row is read for update and written in one transaction,
    // so a change made at another station in between is never overwritten
    // unseen. The new hash is a bound value: a failed statement's text goes
    // to the log, the hash never does.
    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    if (!transaction.IsOK()) return FALSE;
    // The lock comes before the read, so the hash verified below is still the one in the row when
    // the update runs.
    if (!LockRowForUpdate("Empl", "Code", strUser)) return transaction.End(FALSE);
    RecordsetPtr pSet = OpenSet("Select EmplPass from Empl Where Code=?", {_variant_t(strUser)});
    if (!pSet)
    {
        // The transaction is ended before the message box, here and below; otherwise the row would
        // stay locked until the user closes the box.
        transaction.End(FALSE);
        ShowStringBox(IDS_OLD_PASSWORD_WRONG);
        return FALSE;
    }
    const BOOL bFound = !pSet->IsEOF();
    const CString strStored = bFound ? GetFieldString(pSet, "EmplPass") : CString();
    CloseSet(pSet);
    // A missing row and a wrong old password give the same message.
    if (!bFound || !VerifyPassword(strStored, strOldPass))
    {
        transaction.End(FALSE);
        ShowStringBox(IDS_OLD_PASSWORD_WRONG);
        return FALSE;
    }
    if (!ExecuteSQL("Update Empl Set EmplPass=? Where Code=?",
                    {_variant_t(EncodePassword(strNewPass)), _variant_t(strUser)}))
        return transaction.End(FALSE);
    // The success message waits for the commit; when that fails, the result is FALSE and no
    // success is reported.
    if (!transaction.End(TRUE)) return FALSE;
    ShowStringBox(IDS_PASSWORD_CHANGED);
    return TRUE;
}

BOOL RunChangePassword(CWnd* pParent)
{
    CChangePassDlg dlg;
    dlg.m_pParentWnd = pParent;
    if (dlg.DoModal() != IDOK) return FALSE;
    const BOOL bChanged =
        ChangeUserPassword(dlg.m_strOldPass, dlg.m_strNewPass, dlg.m_strConfirmPass);
    dlg.Clear();
    return bChanged;
}
