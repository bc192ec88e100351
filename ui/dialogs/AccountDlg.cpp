// The account dialog: its controls, the set-up of each mode, the type-change
// handler, the browse button and OK's checks and settings writes.
#include "ui/dialogs/AccountDlg.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/FileDialog.h"
#include "ui/controls/FileEditCtrl.h"

// Asks for an account file, a user name and a password, with one set of controls serving several
// modes. OnInitDialog builds the controls, fills the type list and calls ApplyMode, which puts
// starting values into the string members and shows them through ShowData. OnOK goes the other
// way: ReadData copies the control texts into the members, which are then checked. The type combo
// is hidden but still in use, as its selection decides which settings OnDBTypeChange reads. OnOK
// writes no settings; RememberLogin does that as a separate step.
IMPLEMENT_DYNAMIC(CAccountDlg, CEBBaseDialog)

BEGIN_MESSAGE_MAP(CAccountDlg, CEBBaseDialog)
ON_CONTROL(CBN_SELCHANGE, CAccountDlg::IDC_DBTYPE, OnDBTypeChange)
ON_COMMAND(CAccountDlg::IDC_BROWSE, OnBrowse)
ON_COMMAND(CAccountDlg::IDC_OK, OnOK)
ON_COMMAND(CAccountDlg::IDC_CANCEL, OnCancel)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{

// The type names serve both as entries of the type combo and as prefixes of settings keys, as in
// "ACCESS_DBName". Changing one would cut off the values saved under the old prefix.
constexpr const char* kFileType = "ACCESS";
constexpr const char* kServerType = "SQLSERVER";
constexpr const char* kSection = "Login";
// Pairs of description and pattern parted by bars; the double bar ends the list.
constexpr const char* kBrowseFilter = "Account Files(*.edb)|*.edb|All Files(*.*)|*.*||";

// The shown block (account name, user, password, OK and Cancel) spans this
// many pixels from its top-left control; it is moved to the client's centre.
// Its labels are wide enough for "Account Name" in the interface font.
constexpr int kBlockLeft = 9;
constexpr int kBlockTop = 32;
// From the labels' left edge at 9 to the browse button's right edge at 307 is 298, and from 32
// down to the lower buttons' bottom at 172 is 140. These must follow when CreateControls places a
// control beyond those edges.
constexpr int kBlockWidth = 298;
constexpr int kBlockHeight = 140;
// The room around the block.
constexpr int kMarginX = 32;
constexpr int kMarginY = 28;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTabStop = kChild | WS_TABSTOP;

// pszText is the English text that is translated when the label is created. rc is in client
// pixels, before the shown block is moved.
struct LabelSpec
{
    UINT nID;
    const char* pszText;
    RECT rc;
};

// The labels in creation order: the connection group's, then the shown ones.
constexpr LabelSpec kGroupLabels[] = {
    {CAccountDlg::IDC_DBTYPE_LABEL, "DB Type", {14, 32, 84, 53}},
    {CAccountDlg::IDC_SERVER_LABEL, "Server Name", {21, 70, 91, 91}},
    {CAccountDlg::IDC_SERVERACC_LABEL, "Server Acc", {21, 104, 91, 125}},
    {CAccountDlg::IDC_SERVERPASS_LABEL, "Server Pass", {21, 139, 91, 160}},
};

// The controls of the connection group, never shown.
constexpr UINT kConnectionGroup[] = {
    CAccountDlg::IDC_DBTYPE_LABEL,     CAccountDlg::IDC_DBTYPE,
    CAccountDlg::IDC_SERVER_LABEL,     CAccountDlg::IDC_SERVER,
    CAccountDlg::IDC_SERVERACC_LABEL,  CAccountDlg::IDC_SERVERACC,
    CAccountDlg::IDC_SERVERPASS_LABEL, CAccountDlg::IDC_SERVERPASS,
};

// The controls moved to the centre.
constexpr UINT kShownBlock[] = {
    CAccountDlg::IDC_DBNAME_LABEL,   CAccountDlg::IDC_USERNAME_LABEL,
    CAccountDlg::IDC_USERPASS_LABEL, CAccountDlg::IDC_DBNAME,
    CAccountDlg::IDC_USERNAME,       CAccountDlg::IDC_USERPASS,
    CAccountDlg::IDC_BROWSE,         CAccountDlg::IDC_OK,
    CAccountDlg::IDC_CANCEL,
};

// Gives an empty string when the control or its window does not exist.
CString WindowText(const CWnd* pWnd)
{
    CString str;
    if (pWnd && pWnd->m_hWnd) pWnd->GetWindowText(str);
    return str;
}

// Does nothing when the control or its window does not exist, so the value stays in the member
// alone.
void SetText(CWnd* pWnd, const CString& str)
{
    if (pWnd && pWnd->m_hWnd) pWnd->SetWindowText(str);
}

} // namespace

// These sizes are in dialog units and only a start: CreateControls later sizes the window in
// pixels to fit the block.
CAccountDlg::CAccountDlg()
{
    m_dlgTempl.x = 167;
    m_dlgTempl.y = 96;
    m_dlgTempl.cx = 210;
    m_dlgTempl.cy = 130;
}

CAccountDlg::~CAccountDlg() = default;

// kOpen has no case of its own; it and any unlisted mode value get the default title.
CString CAccountDlg::ModeTitle(int nMode)
{
    switch (nMode)
    {
    case kCreate:
        return TranslateText("Create New Account");
    case kDelete:
        return TranslateText("Delete Account");
    case kSetup:
        return TranslateText("Setup Account Parameter");
    case kSelectSource:
        return TranslateText("Select Source Account");
    default:
        return TranslateText("Open Account");
    }
}

// An empty result can mean a missing key, an empty value or no application object; callers treat
// them alike and fall back to a default.
CString CAccountDlg::ReadLogin(const CString& strKey)
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->GetIniFile().GetString(kSection, strKey, "") : CString();
}

// Without an application object the value is dropped silently.
void CAccountDlg::WriteLogin(const CString& strKey, const CString& strValue)
{
    if (CDBWinApp* pApp = GetDBApp()) pApp->GetIniFile().SetString(kSection, strKey, strValue);
}

// The order matters: the type list needs its control, and ApplyMode needs the filled list, because
// ShowData selects the type in it and OnDBTypeChange reads that selection back.
BOOL CAccountDlg::OnInitDialog()
{
    if (!CEBBaseDialog::OnInitDialog()) return FALSE;
    CenterWindow();
    CreateControls();

    m_pDBType->ResetContent();
    // The combo is not sorted, so the server type is entry 0 here and the file type entry 1. In
    // the other modes the file type is the only entry.
    if (m_nMode == kSelectSource) m_pDBType->AddString(kServerType);
    m_pDBType->AddString(kFileType);

    ApplyMode();
    return TRUE;
}

// Lays the controls out at fixed client positions, gives them the font, sizes the dialog to the
// shown block and then shifts that block to the centre. The creation order is also the tab order.
void CAccountDlg::CreateControls()
{
    const CString strFace = "SystemFont"; // the interface font, mapped by the font system
    // The dialog can be shown more than once, so an earlier font is released before the member
    // takes a new one.
    m_font.DeleteObject();
    // The size is in tenths of a point: 90 is 9 point.
    m_font.CreatePointFont(90, strFace);

    auto label = [this](const LabelSpec& spec)
    {
        // Centred in the field's height, as the field centres its line: the
        // label stands on the field's text baseline.
        auto p = std::make_unique<CStatic>();
        p->Create(TranslateText(spec.pszText), kChild | SS_CENTERIMAGE, spec.rc, this, spec.nID);
        // The list keeps the label objects alive until OnDestroy; a CStatic that went out of scope
        // here would take its window with it.
        m_labels.push_back(std::move(p));
    };
    const auto edit = [this](UINT nID, DWORD dwStyle, const RECT& rc)
    {
        auto p = std::make_unique<CEdit>();
        p->Create(kTabStop | dwStyle, rc, this, nID);
        return p;
    };

    label(kGroupLabels[0]);
    m_pDBType = std::make_unique<CComboBox>();
    // The 221 pixels of height include the dropped list.
    m_pDBType->Create(kTabStop | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(91, 28, 280, 249), this,
                      IDC_DBTYPE);
    label(kGroupLabels[1]);
    m_pServer = std::make_unique<CFileEditCtrl>();
    m_pServer->Create(FEC_FOLDER, 0, "", kTabStop | WS_BORDER | ES_AUTOHSCROLL,
                      CRect(91, 69, 280, 90), this, IDC_SERVER);
    label(kGroupLabels[2]);
    m_pServerAcc = edit(IDC_SERVERACC, WS_BORDER | ES_AUTOHSCROLL, CRect(91, 103, 280, 124));
    label(kGroupLabels[3]);
    m_pServerPass =
        edit(IDC_SERVERPASS, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, CRect(91, 138, 280, 159));

    label({IDC_DBNAME_LABEL, "Account Name", {9, 32, 91, 53}});
    m_pDBName = std::make_unique<CComboBox>();
    // The name leaves room for a browse button wide enough for "Browse…".
    m_pDBName->Create(kTabStop | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL,
                      CRect(91, 32, 238, 252), this, IDC_DBNAME);
    m_pBrowse = std::make_unique<CButton>();
    m_pBrowse->Create(TranslateText("Sel"), kTabStop | BS_PUSHBUTTON, CRect(240, 32, 307, 53), this,
                      IDC_BROWSE);
    label({IDC_USERNAME_LABEL, "User Name", {9, 66, 91, 87}});
    m_pUserName = edit(IDC_USERNAME, WS_BORDER | ES_AUTOHSCROLL, CRect(91, 66, 280, 87));
    label({IDC_USERPASS_LABEL, "User Pass", {9, 101, 91, 122}});
    m_pUserPass =
        edit(IDC_USERPASS, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, CRect(91, 101, 280, 122));
    m_pOK = std::make_unique<CButton>();
    m_pOK->Create(TranslateText("OK(&O)"), kTabStop | BS_DEFPUSHBUTTON, CRect(65, 148, 150, 172),
                  this, IDC_OK);
    m_pCancel = std::make_unique<CButton>();
    m_pCancel->Create(TranslateText("Cancel(&C)"), kTabStop | BS_PUSHBUTTON,
                      CRect(175, 148, 260, 172), this, IDC_CANCEL);
    // The dialog finds the button for the Enter key by this id; BS_DEFPUSHBUTTON above gives the
    // button its look.
    SetDefID(IDC_OK);

    // Reaches every child made so far; a control created after this loop would keep the system
    // font.
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
        pChild->SetFont(&m_font, FALSE);

    // The dialog as large as the block and its margins, centred again.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Window size less client size is the frame, which is added to the wanted client area: 298 + 2
    // * 32 = 362 wide and 140 + 2 * 28 = 196 high.
    SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + kBlockWidth + 2 * kMarginX,
                 window.Height() - client.Height() + kBlockHeight + 2 * kMarginY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The resize kept the top-left corner, so the dialog is off centre until this call.
    CenterWindow();
    GetClientRect(&client);
    // With a client of 362 x 196, dx is 32 - 9 = 23 and dy is 28 - 32 = -4, so the block's corner
    // moves from (9, 32) to (32, 28).
    const int dx = (client.Width() - kBlockWidth) / 2 - kBlockLeft;
    const int dy = (client.Height() - kBlockHeight) / 2 - kBlockTop;
    for (const UINT nID : kShownBlock)
    {
        CWnd* pWnd = GetDlgItem(nID);
        CRect rc;
        pWnd->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its
        // parent's client coordinates.
        ScreenToClient(&rc);
        rc.OffsetRect(dx, dy);
        pWnd->MoveWindow(&rc, FALSE);
    }
}

// Sets title, visibility, enabled state and starting values for m_nMode. All controls must exist,
// as they are used here without a null check.
void CAccountDlg::ApplyMode()
{
    SetWindowText(ModeTitle(m_nMode));

    const bool bUserShown = m_nMode != kSetup;
    for (const UINT nID : {IDC_USERNAME_LABEL, IDC_USERNAME, IDC_USERPASS_LABEL, IDC_USERPASS})
        GetDlgItem(nID)->ShowWindow(bUserShown ? SW_SHOW : SW_HIDE);
    // For kOpen and kSetup these states stand, since OnDBTypeChange returns at once in those
    // modes. In the others that handler sets the server fields again, unless the dialog was
    // confirmed before.
    if (m_nMode == kOpen)
    {
        m_pDBType->EnableWindow(FALSE);
        m_pServerAcc->EnableWindow(FALSE);
        m_pServerPass->EnableWindow(FALSE);
        m_pServer->EnableWindow(TRUE);
    }
    else
    {
        for (CWnd* pWnd : std::initializer_list<CWnd*>{m_pDBType.get(), m_pServer.get(),
                                                       m_pServerAcc.get(), m_pServerPass.get()})
            pWnd->EnableWindow(TRUE);
    }
    m_pUserName->EnableWindow(m_nMode != kCreate);
    if (m_nMode == kCreate) m_pUserName->SetWindowText("admin");

    // A dialog shown again after a failed open keeps the values typed last:
    // the settings file still names the account that opened before.
    if (!m_bConfirmed)
    {
        m_strDBType = kFileType;
        m_strServerName.Empty();
        // The name and user worked out here last only in kOpen and kSetup. In the other modes the
        // OnDBTypeChange call below reads them again for the selected type.
        if (m_nMode == kCreate)
            m_strDBName = ProposeNewAccountName(ReadLogin("ACCESS_DBName"));
        else if (m_nMode != kSelectSource)
        {
            m_strDBName = ReadLogin("ACCESS_DBName");
            if (m_strDBName.IsEmpty()) m_strDBName = TranslateText("Account") + "01";
        }
        m_strUserName = m_nMode == kCreate ? CString("admin") : ReadLogin("ACCESS_UserName");
    }

    ShowData();
    // Selecting an entry in code sends no CBN_SELCHANGE, so the handler is called directly. It
    // must follow ShowData, which makes the selection that it reads.
    if (!m_bConfirmed) OnDBTypeChange();
    if (m_nMode == kOpen) GotoDlgCtrl(m_pUserPass.get());
    FillNameList();

    // Hidden but not destroyed: OnDBTypeChange still fills these controls and ReadData still reads
    // the server fields.
    for (const UINT nID : kConnectionGroup)
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
    m_pBrowse->ShowWindow(SW_SHOW);
}

// Adds the current name to m_arrDBName unless it is there already, then rebuilds the list from
// that array. The comparison is exact, so names that differ in case are kept as two entries.
void CAccountDlg::FillNameList()
{
    bool bHeld = false;
    for (INT_PTR i = 0; i < m_arrDBName.GetSize() && !bHeld; ++i)
        bHeld = m_arrDBName[i] == m_strDBName;
    if (!bHeld) m_arrDBName.Add(m_strDBName);
    m_pDBName->ResetContent();
    for (INT_PTR i = 0; i < m_arrDBName.GetSize(); ++i)
        m_pDBName->AddString(m_arrDBName[i]);
    // Selecting fills the edit part with the entry; the text stays as it
    // was when no entry begins with it.
    m_pDBName->SelectString(-1, m_strDBName);
}

// Loads the remembered values of the selected type into members and controls. It runs on the
// combo's notification and directly from ApplyMode; in kOpen and kSetup it changes nothing, so the
// values set there stay.
void CAccountDlg::OnDBTypeChange()
{
    if (m_nMode != kCreate && m_nMode != kDelete && m_nMode != kSelectSource) return;
    const int nSel = m_pDBType->GetCurSel();
    if (nSel < 0) return;
    // The entry's text becomes the key prefix: "SQLSERVER" reads "SQLSERVER_ServerName" and so on.
    m_pDBType->GetLBText(nSel, m_strDBType);

    m_strServerName = ReadLogin(m_strDBType + "_ServerName");
    m_pServer->SetWindowText(m_strServerName);
    m_strServerAcc = ReadLogin(m_strDBType + "_ServerAcc");
    m_pServerAcc->SetWindowText(m_strServerAcc);
    const bool bServer = m_strDBType == kServerType;
    m_strDBName = ReadLogin(m_strDBType + "_DBName");
    // A new file account needs a name not yet taken, looked for in the remembered folder. A server
    // account keeps the remembered name, and an empty one becomes "Account01".
    if (m_nMode == kCreate && !bServer)
        m_strDBName = ProposeNewAccountName(m_strDBName);
    else if (m_strDBName.IsEmpty())
        m_strDBName = "Account01";
    m_pDBName->SetWindowText(m_strDBName);

    // A file account has no server login, so account and password are emptied in member and
    // control alike; what was typed for the server type does not stay behind after a switch.
    if (!bServer)
    {
        m_strServerAcc.Empty();
        m_strServerPass.Empty();
        m_pServerAcc->SetWindowText("");
        m_pServerPass->SetWindowText("");
        m_pServer->ModifyFlags(FEC_DISABLEBROWSE, 0);
        m_pServer->SetWindowText("");
        m_pBrowse->EnableWindow(TRUE);
        SetDlgItemText(IDC_SERVER_LABEL, TranslateText("Folder"));
    }
    else
    {
        m_pServer->ModifyFlags(0, FEC_DISABLEBROWSE);
        m_pBrowse->EnableWindow(FALSE);
        SetDlgItemText(IDC_SERVER_LABEL, TranslateText("Server Name"));
    }

    m_strUserName = m_nMode == kCreate ? CString("admin") : ReadLogin(m_strDBType + "_UserName");
    m_pUserName->SetWindowText(m_strUserName);

    const bool bServerEnabled = m_nMode == kCreate || m_nMode == kSetup || m_nMode == kSelectSource;
    // When deleting, all three fields stay disabled. When creating or selecting a source, the
    // server field is open for either type, but its account and password only for the server type.
    m_pServer->EnableWindow(bServerEnabled);
    m_pServerAcc->EnableWindow(bServerEnabled && bServer);
    m_pServerPass->EnableWindow(bServerEnabled && bServer);
    Invalidate();
}

// Keeps the folder of strPath and tries numbered names in it until one is free. With the
// untranslated word, "data/Old.edb" gives "data/Account01.edb", or "data/Account02.edb" if the
// first exists. A path without a slash gives a bare file name. No file is created, so the name is
// only a proposal; if all 999 are taken, the last one tried is returned.
CString CAccountDlg::ProposeNewAccountName(const CString& strPath)
{
    const int nSlash = strPath.ReverseFind('/');
    const CString strFolder = nSlash >= 0 ? strPath.Left(nSlash + 1) : CString();
    const CString strBase = TranslateText("Account");
    CString strName;
    for (int n = 1; n < 1000; ++n)
    {
        // Two digits are a minimum: 7 becomes "07", while 100 keeps its three.
        strName.Format("%s%s%02d.edb", strFolder.GetString(), strBase.GetString(), n);
        if (!FileExists(strName)) break;
    }
    return strName;
}

void CAccountDlg::OnBrowse()
{
    // TRUE makes this an Open dialog and FALSE a Save As dialog, in which a file that does not
    // exist yet can be named. The overwrite prompt takes effect only in the latter.
    CFileDialog dlg(m_nMode != kCreate, "edb", m_strDBName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    TranslateText(kBrowseFilter), this);
    if (dlg.DoModal() != IDOK) return;
    m_pServer->SetWindowText("");
    // Only the control changes here; m_strDBName follows when OnOK calls ReadData.
    m_pDBName->SetWindowText(dlg.GetPathName());
}

// Each failed check returns without calling the base, which keeps the dialog open with the focus
// on the field concerned.
void CAccountDlg::OnOK()
{
    ReadData();
    if (m_strDBName.IsEmpty())
    {
        AfxMessageBox(TranslateText("Account name can't be empty!"), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(m_pDBName.get());
        return;
    }
    if (m_nMode == kCreate) m_strDBName = WithAccountExtension(m_strDBName);
    if (m_strUserName.IsEmpty())
    {
        AfxMessageBox(TranslateText("User name can't be empty!"), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(m_pUserName.get());
        return;
    }
    m_strDBType.MakeUpper();
    if (m_pDBName->FindString(-1, m_strDBName) < 0) m_pDBName->AddString(m_strDBName);
    // Shows the members again because the name may have gained its extension since it was read.
    ShowData();
    // From now on ApplyMode keeps the entered values when this object is shown again, and does not
    // reload them from the settings.
    m_bConfirmed = TRUE;
    CEBBaseDialog::OnOK();
}

// Saves the login under keys that carry the type as prefix, with neither password among them.
// After kSelectSource nothing is written, so picking a source leaves the remembered login as it
// was.
void CAccountDlg::RememberLogin() const
{
    if (m_nMode == kSelectSource) return;
    WriteLogin("DBType", m_strDBType);
    WriteLogin(m_strDBType + "_ServerName", m_strServerName);
    WriteLogin(m_strDBType + "_ServerAcc", m_strServerAcc);
    WriteLogin(m_strDBType + "_DBName", m_strDBName);
    WriteLogin(m_strDBType + "_UserName", m_strUserName);
}

void CAccountDlg::ShowData()
{
    // The controls exist only between OnInitDialog and OnDestroy; outside that time the members
    // are the only copy.
    if (!m_pDBType) return;
    // A type that is not in the list leaves the selection unchanged.
    const int nType = m_pDBType->FindStringExact(-1, m_strDBType);
    if (nType >= 0) m_pDBType->SetCurSel(nType);
    SetText(m_pServer.get(), m_strServerName);
    SetText(m_pServerAcc.get(), m_strServerAcc);
    SetText(m_pServerPass.get(), m_strServerPass);
    SetText(m_pDBName.get(), m_strDBName);
    SetText(m_pUserName.get(), m_strUserName);
    SetText(m_pUserPass.get(), m_strUserPass);
}

// The type is not read here: m_strDBType is set by ApplyMode and OnDBTypeChange. Without controls
// the members keep their values.
void CAccountDlg::ReadData()
{
    if (!m_pDBName) return;
    m_strDBName = WindowText(m_pDBName.get());
    m_strUserName = WindowText(m_pUserName.get());
    m_strUserPass = WindowText(m_pUserPass.get());
    m_strServerName = WindowText(m_pServer.get());
    m_strServerAcc = WindowText(m_pServerAcc.get());
    m_strServerPass = WindowText(m_pServerPass.get());
}

// WM_DESTROY reaches a parent before its children, so the child windows still exist here and go
// with their objects. The string members are left alone and can be read after the dialog has
// closed.
void CAccountDlg::OnDestroy()
{
    // The control objects go with the windows of this showing; the next
    // showing makes them anew.
    m_labels.clear();
    m_pDBType.reset();
    m_pServer.reset();
    m_pServerAcc.reset();
    m_pServerPass.reset();
    m_pDBName.reset();
    m_pBrowse.reset();
    m_pUserName.reset();
    m_pUserPass.reset();
    m_pOK.reset();
    m_pCancel.reset();
    // The font goes after the controls that were drawing with it.
    m_font.DeleteObject();
    CEBBaseDialog::OnDestroy();
}
