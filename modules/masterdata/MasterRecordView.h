// The record lists of the master records (MasterRecordKinds.h): every row
// of the kind's table with its code, name, notes and creation date, keyed by
// Code, without a tree or a fixed condition. New, Edit and View open the
// kind's page; command 1004 imports the rows of a workbook sheet into the
// table.
#pragma once

#include "lists/BasicListViewEx.h"

struct MasterRecordKind;

class CMasterRecordView : public CBasicListViewEx
{
    DECLARE_DYNAMIC(CMasterRecordView)
public:
    // Command 1004.
    static constexpr UINT kImportCmd = 1004;

    void SetupList() override;
    // Sets the grid's title; the page class that edits the rows.
    const CRuntimeClass* SetupPageKind() override;

    const MasterRecordKind& GetKind() const { return m_kind; }

    afx_msg void OnImport();
    afx_msg void OnUpdateImport(CCmdUI* pCmdUI);

protected:
    explicit CMasterRecordView(const MasterRecordKind& kind);
    DECLARE_MESSAGE_MAP()

    const MasterRecordKind& m_kind;
};

// The stocks and workrooms ("Stock List").
class CStkNameView : public CMasterRecordView
{
    DECLARE_DYNCREATE(CStkNameView)
public:
    CStkNameView();
    // Refuses a stock that holds stock, is named by a page or has journal
    // rows (FALSE after the message). Otherwise deletes it with its empty
    // on-hand rows and moves every employee's per-stock rights of the
    // stocks after it one byte down, so they keep their stocks; all in the
    // grid's transaction.
    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override;
};

// The departments ("Department List").
class CDepartmentView : public CMasterRecordView
{
    DECLARE_DYNCREATE(CDepartmentView)
public:
    CDepartmentView();
};

// The work procedures ("WorkProcedure List"); its import needs the
// system's Read right.
class CWorkProcedureView : public CMasterRecordView
{
    DECLARE_DYNCREATE(CWorkProcedureView)
public:
    CWorkProcedureView();
};
