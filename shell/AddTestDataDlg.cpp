// The "Add Test Data" dialog: its counts, the fill with progress, Cancel.
#include "shell/AddTestDataDlg.h"

#include "common/LanguageTable.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/wm/MessageQueue.h"
#include "resources/shell/HelpWindowsResource.h"

// Each entry of kDefaults belongs to the edit at the same index of kCountIds; index 2, the
// employee count behind EmployeeCount, starts at 10.
CAddTestDataDlg::CAddTestDataDlg(CWnd* pParent) : CDialog(IDD_ADDTESTDATA, pParent)
{
    // The first fifteen start at 10, then 3, 3, 2, 1, 1 and 1.
    static constexpr int kDefaults[21] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                          10, 10, 10, 10, 3,  3,  2,  1,  1,  1};
    for (int i = 0; i < 21; ++i)
        m_nCounts[i] = kDefaults[i];
}

void CAddTestDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TESTDATA_PROGRESS, m_progress);
    // The captions have consecutive ids, so caption i is found by adding i. The count edits do
    // not, which is why they go through kCountIds below.
    for (int i = 0; i < 21; ++i)
        DDX_Control(pDX, IDC_TESTDATA_CAPTION_FIRST + i, m_captions[i]);
    const int headings[4] = {IDC_TESTDATA_HEADING, IDC_TESTDATA_GROUP1, IDC_TESTDATA_GROUP2,
                             IDC_TESTDATA_GROUP3};
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, headings[i], m_headings[i]);
    DDX_Control(pDX, IDOK, m_btnAdd);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    for (int i = 0; i < 21; ++i)
        DDX_Text(pDX, kCountIds[i], m_nCounts[i]);
}

BOOL CAddTestDataDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.SetRange(0, 100);
    TranslateDialog(this);
    return TRUE;
}

// m_nStop decides what Cancel means: at 1 nothing runs and the dialog closes; at 0 the press only
// raises the flag, and the next BeforeRow answers FALSE.
void CAddTestDataDlg::OnCancel()
{
    if (m_nStop == 1)
    {
        CDialog::OnCancel();
        return;
    }
    m_nStop = 1;
}

void CAddTestDataDlg::BeginSet()
{
    // Cancel stops the set it was pressed in; the next set runs again.
    m_nStop = 0;
    m_progress.SetPos(0);
}

BOOL CAddTestDataDlg::BeforeRow(int nRow, int nCount)
{
    if (m_nStop != 0) return FALSE;
    // One waiting message, so a press of Cancel is seen.
    MSG msg;
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // Row 3 of 20 gives 100 * 3 / 20 = 15. Multiplying first matters, as 3 / 20 alone would be 0
    // in integers.
    m_progress.SetPos(100 * nRow / nCount);
    return TRUE;
}

int CAddTestDataDlg::InsertNumberedRows(const CString& strPrefix, const CString& strTable,
                                        int nCount, const CString& strTypeField,
                                        const CString& strTypeValue)
{
    // Passing this as the hook routes BeginSet and BeforeRow of the set to this dialog.
    return CSampleData(this).InsertNumberedRows(strPrefix, strTable, nCount, strTypeField,
                                                strTypeValue);
}

int CAddTestDataDlg::InsertNumberedRows(const CString& strPrefix, const CString& strTable,
                                        int nCount, const CString& strTypeField, int nTypeValue)
{
    return CSampleData(this).InsertNumberedRows(strPrefix, strTable, nCount, strTypeField,
                                                nTypeValue);
}

void CAddTestDataDlg::OnOK()
{
    m_nStop = 0;
    if (!UpdateData(TRUE))
    {
        // Counts that cannot be read leave the dialog open and idle again, so Cancel closes it.
        m_nStop = 1;
        return;
    }
    CWnd* pOK = GetDlgItem(IDOK);
    // BeforeRow dispatches window messages during the fill; an enabled button could start a second
    // fill inside the first.
    if (pOK) pOK->EnableWindow(FALSE);
    CSampleData(this).Fill(EmployeeCount());
    if (pOK) pOK->EnableWindow(TRUE);
    m_nStop = 1;
    EndDialog(IDOK);
}
