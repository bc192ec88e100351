// CAddTestDataDlg: the "Add Test Data" dialog. It shows 21 counts of the
// demonstration data and fills the open account with the sample rows on
// "Add(&A)" (CSampleData). While the numbered rows are written, one
// waiting window message is handled per row, so Cancel can stop a set;
// the fill then goes on with the following steps.
#pragma once

#include "account/SampleData.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ProgressCtrl.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

class CAddTestDataDlg : public CDialog, private CSampleRowHook
{
public:
    // The edits the counts are bound to, in the order of m_nCounts.
    static constexpr int kCountIds[21] = {326, 333, 328, 341, 348, 336, 337, 349, 338, 339, 343,
                                          335, 340, 342, 327, 332, 344, 325, 334, 330, 329};

    explicit CAddTestDataDlg(CWnd* pParent = nullptr);

    int m_nCounts[21];
    // 1 while idle, 0 while the fill runs; Cancel sets it to 1 to stop a
    // running set of numbered rows.
    int m_nStop = 1;
    CProgressCtrl m_progress;

    // The count of employees (edit 328), the only count the fill uses.
    int& EmployeeCount() { return m_nCounts[2]; }

    // The numbered rows, with the dialog's progress and stop flag.
    int InsertNumberedRows(const CString& strPrefix, const CString& strTable, int nCount,
                           const CString& strTypeField, const CString& strTypeValue);
    int InsertNumberedRows(const CString& strPrefix, const CString& strTable, int nCount,
                           const CString& strTypeField, int nTypeValue);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The texts the dialog's translation reaches: captions, headings and
    // buttons.
    CStatic m_captions[21];
    CStatic m_headings[4];
    CButton m_btnAdd;
    CButton m_btnCancel;

    void BeginSet() override;
    BOOL BeforeRow(int nRow, int nCount) override;
};
