#include "grid/ImportWizardDlg.h"

#include "common/LanguageTable.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/wm/WinApi.h"
#include "resources/ui/UiResource.h"

namespace
{

// Height of the tab strip and the room the container keeps for it.
constexpr int kTabHeight = 32;
constexpr int kTabArea = 48;
constexpr int kIconSize = 32;
// The header row's up-down range.
constexpr int kFirstHeaderRow = 1;
constexpr int kLastHeaderRow = 10000;

} // namespace

// Page 1.

CImportWizardPage::CImportWizardPage() : CDialog(IDD_IMPORTWIZARD_SHEET, nullptr) {}

BOOL CImportWizardPage::Create(CWnd* pParent)
{
    return CDialog::Create(IDD_IMPORTWIZARD_SHEET, pParent);
}

void CImportWizardPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZARD_SHEET_LABEL, m_stSheet);
    DDX_Control(pDX, IDC_WIZARD_HEADER_LABEL, m_stHeader);
    DDX_Control(pDX, IDC_WIZARD_SHEET, m_cbSheet);
    DDX_Control(pDX, IDC_WIZARD_HEADER_SPIN, m_spinHeader);
    DDX_CBString(pDX, IDC_WIZARD_SHEET, m_strSheetName);
    DDX_Text(pDX, IDC_WIZARD_HEADER_ROW, m_nHeaderRow);
}

BOOL CImportWizardPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spinHeader.SetBuddy(GetDlgItem(IDC_WIZARD_HEADER_ROW));
    m_spinHeader.SetRange32(kFirstHeaderRow, kLastHeaderRow);
    m_spinHeader.SetPos32(m_nHeaderRow);
    TranslateDialog(this);
    return TRUE;
}

// Page 2.

CImportWizardListPage::CImportWizardListPage() : CDialog(IDD_IMPORTWIZARD_LIST, nullptr) {}

BOOL CImportWizardListPage::Create(CWnd* pParent)
{
    return CDialog::Create(IDD_IMPORTWIZARD_LIST, pParent);
}

void CImportWizardListPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZARD_LIST, m_list);
    DDX_Control(pDX, IDC_WIZARD_TIP, m_stTip);
}

BOOL CImportWizardListPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this);
    return TRUE;
}

// The wizard.

BEGIN_MESSAGE_MAP(CImportWizardDlg, CDialog)
ON_COMMAND(IDC_WIZARD_NEXT, OnNext)
ON_COMMAND(IDC_WIZARD_PREV, OnPrev)
END_MESSAGE_MAP()

CImportWizardDlg::CImportWizardDlg(CWnd* pParent) : CDialog(IDD_IMPORTWIZARD, pParent) {}

void CImportWizardDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZARD_NEXT, m_btnNext);
    DDX_Control(pDX, IDC_WIZARD_PREV, m_btnPrev);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
}

BOOL CImportWizardDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The container takes the place of the frame, which only marks it.
    CRect rcPages(0, 0, 0, 0);
    if (CWnd* pFrame = GetDlgItem(IDC_WIZARD_FRAME))
    {
        pFrame->GetWindowRect(&rcPages);
        ScreenToClient(&rcPages);
        pFrame->ShowWindow(SW_HIDE);
    }
    if (!m_tabs.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ULTS_TOP, IDC_WIZARD_TABS))
    {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    ::SetWindowPos(m_tabs.m_hWnd, HWND_TOP, rcPages.left, rcPages.top, rcPages.Width(),
                   rcPages.Height(), SWP_SHOWWINDOW);
    m_pageSheet.Create(&m_tabs);
    m_pageList.Create(&m_tabs);
    m_tabs.AddTab(&m_pageSheet, TranslateText("1"));
    m_tabs.AddTab(&m_pageList, TranslateText("2"));
    m_tabs.SetTabIcon(0, IDI_WIZARD_SHEET, kIconSize, kIconSize);
    m_tabs.SetTabIcon(1, IDI_WIZARD_LIST, kIconSize, kIconSize);
    TranslateDialog(this);
    TranslateDialog(&m_tabs);
    m_tabs.SetActiveTab(0);
    m_tabs.GetBuddy()->SetTabHeight(kTabHeight);
    m_tabs.SetTabAreaSize(kTabArea, TRUE);

    // Start in the sheet name, the first value asked for.
    if (CWnd* pSheet = m_pageSheet.GetDlgItem(IDC_WIZARD_SHEET)) pSheet->SetFocus();
    return FALSE; // the focus was set above: keep it there
}

BOOL CImportWizardDlg::UpdatePages()
{
    return m_pageSheet.UpdateData(TRUE) && m_pageList.UpdateData(TRUE);
}

void CImportWizardDlg::OnNext()
{
    // A header row that is no number is refused (with its message) and
    // keeps the wizard where it is.
    if (!UpdatePages()) return;
    int nActive = 0;
    m_tabs.GetActiveTab(&nActive);
    const int nCount = m_tabs.GetTabCount();
    if (nActive >= nCount - 1)
    {
        EndDialog(IDOK);
        return;
    }
    m_tabs.SetActiveTab(nActive + 1);
    m_btnNext.SetWindowText(TranslateText(nActive + 1 == nCount - 1 ? "Finish(&F)" : "Next(&N)"));
    // A step forward always leaves a page to go back to.
    m_btnPrev.EnableWindow(TRUE);
}

void CImportWizardDlg::OnPrev()
{
    if (!UpdatePages()) return;
    int nActive = 0;
    m_tabs.GetActiveTab(&nActive);
    if (nActive > 0)
    {
        m_tabs.SetActiveTab(nActive - 1);
        m_btnPrev.EnableWindow(TRUE);
        // Back from the last page the button steps forward again.
        m_btnNext.SetWindowText(TranslateText("Next(&N)"));
    }
    else
        m_btnPrev.EnableWindow(FALSE);
}
