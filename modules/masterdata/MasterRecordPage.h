// The pages of the master records. CCodePage is the page of any code
// table: its key field is Code, set before the form engine builds the page
// from the stored layout. CMasterRecordPage adds a kind's values
// (MasterRecordKinds.h): table, titles, rights number, and the columns of
// other tables that follow a changed code, written inside the save's one
// transaction, so a failure leaves the row and every reference on the old
// code and the page keeps its edits.
#pragma once

#include "forms/MultiMainSubView.h"

struct MasterRecordKind;

class CCodePage : public CMultiMainSubViewEx
{
    DECLARE_DYNAMIC(CCodePage)
public:
    // The WM_CREATE of the master pages: the key field "Code", then the
    // form engine's creation; -1 when that fails, else 0.
    int CodePageOnCreate(LPCREATESTRUCT lpCreateStruct);

protected:
    CCodePage() = default;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CMasterRecordPage : public CCodePage
{
    DECLARE_DYNAMIC(CMasterRecordPage)
public:
    // Every column of the kind's rename list follows the new code; FALSE
    // at the first statement that fails, which rolls the save back.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;

    const MasterRecordKind& GetKind() const { return m_kind; }

protected:
    explicit CMasterRecordPage(const MasterRecordKind& kind);

    const MasterRecordKind& m_kind;
};

// A stock or workroom. Stock pages keep their stocks in 15-byte columns,
// so a stock they name cannot take a longer code.
class CStkNameDlg : public CMasterRecordPage
{
    DECLARE_DYNCREATE(CStkNameDlg)
public:
    CStkNameDlg();

    // GBK bytes of the stock columns of the stock pages.
    static constexpr int kStockPageCodeBytes = 15;

    // Refuses a code longer than the stock pages hold for a stock they
    // name, before any statement runs.
    int UpdateRecord() override;
};

class CDepartmentDlg : public CMasterRecordPage
{
    DECLARE_DYNCREATE(CDepartmentDlg)
public:
    CDepartmentDlg();
};

// A work procedure: no type field, and a default header of code, name and
// notes when the account holds no layout.
class CWorkProcedureDlg : public CMasterRecordPage
{
    DECLARE_DYNCREATE(CWorkProcedureDlg)
public:
    CWorkProcedureDlg();
    void CreateHeadCtrls() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
