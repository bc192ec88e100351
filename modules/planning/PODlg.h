// CPODlg: the produce plan editor (PO with its lines in PODtl and its bought
// materials in POMate). The header has no type field: a plan is loaded,
// saved and numbered by its code, and the hidden Type object gives a new
// plan TypeCode "0", the kind the material request counts.
//
// After line edits a save asks whether the material list is to be rebuilt:
// Yes saves again and, when that save went through, rebuilds the list from
// the stored lines (in the rebuild's own transaction, which keeps the old
// list when it fails) and requeries both grids. A changed code moves the
// lines, the materials and the purchase and produce orders made from the
// plan in the save's transaction: a failed move fails the save.
#pragma once

#include "forms/PageDataInputView.h"

constexpr UINT kPODtlGridId = 201;
constexpr UINT kPOMateGridId = 202;
constexpr UINT kPOEmplCtrlId = 254;

class CPODlg : public CPageDataInputViewEx
{
    DECLARE_DYNCREATE(CPODlg)
public:
    CPODlg();

    // Saves the page; after line edits asks string 224 (RebuildMateList).
    // TRUE when the page was saved.
    virtual BOOL SavePage();
    // Asks string 224; on Yes saves again and rebuilds the material list.
    void RebuildMateList();
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    // The four tables that hold the plan's code follow it; FALSE at the
    // first statement that fails.
    static BOOL RenamePageCode(const CString& strNewCode, const CString& strOldCode);
    void CreateHeadCtrls() override;
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);

protected:
    // A loaded plan starts with no line edits.
    void OnRecordLoaded() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSaveCmd() { SavePage(); }
    afx_msg void OnLeaveDtlRow(NMHDR*, LRESULT*);
    afx_msg void OnLineNotify(NMHDR*, LRESULT* pResult);
    afx_msg void OnLineCommitted(NMHDR*, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // A line cell was committed since the plan was loaded or saved: the
    // grid writes committed cells at once, which clears its own mark.
    BOOL m_bLinesEdited = FALSE;
};
