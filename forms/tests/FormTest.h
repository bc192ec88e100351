// Test support for the data-entry views: a small editor over one table,
// shown in a top-level window that records the close requests it gets.
#pragma once

#include "forms/DataInputView.h"
#include "platform/base/String.h"
#include "platform/win/framework/Wnd.h"

#include <vector>

// The window an editor sits in: it records WM_CLOSEVIEW with its close
// code.
class CEditorHostWnd : public CWnd
{
public:
    std::vector<WPARAM> m_closeCodes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// An editor of table T: Code (edit 248, String), Notes (edit 101, String),
// Qty (edit 102, Number) and BillDate (date 103, Date), in that order.
class CTestEditor : public CDataInputView
{
public:
    CTestEditor();
    // Calls of the rename hook: (new, old) pairs; m_bFailRename makes it
    // fail.
    std::vector<std::pair<CString, CString>> m_renames;
    BOOL m_bFailRename = FALSE;
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    void AddStandardFields();
};

// Makes an editor in a new host window of 760 x 460, its fields added and
// its initial update run.
CTestEditor* MakeEditor(CEditorHostWnd& host, LPCTSTR pszTable, int nRightsByte = 5);

// The edit of field id n, and its text typed as the user would (the modify
// flag set and the record marked modified through the field message).
CWnd* FieldWnd(CDataInputView& view, int nID);
void TypeInto(CDataInputView& view, int nID, LPCTSTR pszText);
