// The editors of the opening balances of receivables (CRevInitDlg, RevInit
// pages) and payables (CPayInitDlg, PayInit pages): a header with code,
// date, employee and notes, and the grid of partners with the balance each
// starts with. One body, COpeningBalanceDlg, serves both.
//
// The module id 2 names no check routine of its own, so Check and Uncheck
// from an editor opened without its list run the kind's routine.
#pragma once

#include "forms/PageDataInputView.h"
#include "posting/CheckFrame.h"

constexpr UINT kInitEmployeeCtrl = 255;
constexpr UINT kInitDetailGridCtrl = 201;

class COpeningBalanceDlg : public CPageDataInputViewEx
{
    DECLARE_DYNAMIC(COpeningBalanceDlg)
public:
    void CreateHeadCtrls() override;
    void OnPageKind(const CString& strTitle) override;
    // These pages keep no type field.
    virtual void InitTypeCode() {}

protected:
    COpeningBalanceDlg(LPCTSTR pszTable, LPCTSTR pszFormTitle, const CRuntimeClass* pGrid,
                       CheckRoutine pfnCheck);

    // Makes the view; then the employee list offers employees only. A
    // layout without the employee combo skips that.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    const CRuntimeClass* m_pGridClass;
    CheckRoutine m_pfnKindCheck;
};

class CRevInitDlg : public COpeningBalanceDlg
{
    DECLARE_DYNCREATE(CRevInitDlg)
public:
    CRevInitDlg();
};

class CPayInitDlg : public COpeningBalanceDlg
{
    DECLARE_DYNCREATE(CPayInitDlg)
public:
    CPayInitDlg();
};
