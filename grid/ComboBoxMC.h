// CComboBoxMC: an owner-drawn drop-down combo box over the rows of one small
// code table (action levels, payment styles, employees ...). Its value is
// the code of the picked row. Above the rows it can offer extra items that
// act on the table itself: "All" (no particular code), "Add", "Edit" and
// "Delete" (through the table's code/name dialog) and "Find".
//
// The six subclasses bind it to their tables. Forms create them by class
// name and read and write the code as a field value; grids use them as the
// editor of a kind-1 column.
#pragma once

#include "grid/DLGrid.h"
#include "ui/controls/MyComboBox.h"

#include <memory>
#include <vector>

class CCodeNameDataInputDialog;

// Item data of the extra items; a table row carries its row number (0 up).
enum ComboMCItem : int
{
    ComboMCAll = -1,
    ComboMCAdd = -2,
    ComboMCEdit = -3,
    ComboMCDelete = -4,
    ComboMCFind = -5
};

class CComboBoxMC : public CMyComboBox
{
    DECLARE_SERIAL(CComboBoxMC)
public:
    CComboBoxMC(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);
    ~CComboBoxMC() override;

    // Stores the Add/Edit/Delete option and makes the window with the given
    // style plus the owner-drawn drop-down styles; fills itself at once.
    using CMyComboBox::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, int bAddEditDelete);

    // The options take effect at the next Refill.
    void SetOptions(int bAll, int bAddEditDelete, int bFind);

    // The table's operations, in this order.
    virtual void Refill();
    virtual void OnInitList();
    virtual void OnAll();
    virtual void OnAdd();
    virtual void OnEdit();
    virtual void OnDelete();
    virtual void OnFind();
    virtual void BuildSQL();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Makes the code the value and selects its row (the first of rows with
    // the same code; "All" or nothing when no row has it). A changed code
    // is reported to the owner (WM_NOTIFY, code 1).
    void SetCode(const CString& strCode);
    CString GetCode() const { return m_strCode; }
    int IsModified() const { return m_bModified; }
    // A non-zero flag also posts WM_FIELDCHANGED (3024) to the parent.
    void SetModified(int bModified);

    // The number of extra items the options put above the rows.
    int GetExtraItemCount() const;
    CCodeNameDataInputDialog* GetDialog() const { return m_pDialog.get(); }
    const CString& GetQueryText() const { return m_strQuery; }
    const CString& GetSelectText() const { return m_strSelect; }
    int GetKeyColumn() const { return m_nKeyCol; }
    const std::vector<CDLGridField>& GetColumns() const { return m_columns; }
    // The key of the n-th table row of the list; empty out of range.
    CString GetRowKey(int n) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSelEndOk();
    // A choice made with the keys is the value as soon as the field shows
    // it (the arrows, a typed first letter, Enter or Tab away), as a pick
    // with the mouse is; each returns FALSE so the parent is told as well.
    afx_msg BOOL OnSelChange();
    afx_msg BOOL OnEditChange();
    afx_msg BOOL OnLeaveChoice();
    DECLARE_MESSAGE_MAP()

    // Makes the row's key the value and marks it changed; an extra item
    // (nData < 0) or the current value changes nothing.
    void TakeRow(int nData);

    // Subclass set-up: select text, the two columns (0 is shown), which of
    // them is the key, and the dialog.
    void SetupTable(LPCTSTR lpszSelect, LPCTSTR lpszDisplayField, LPCTSTR lpszSecondField,
                    int nKeyCol, std::unique_ptr<CCodeNameDataInputDialog> pDialog);
    // Sends the change report (WM_NOTIFY code 1) to the owner, else the
    // parent.
    void NotifyCodeChanged();
    // Appends one framed extra item.
    void AddExtraItem(LPCTSTR lpszText, int nData);
    // Whether the user may run Add (3), Edit (1) or Delete (4) on the table;
    // a refusal is shown. The base allows every one.
    virtual BOOL CanChangeTable(int nAction);

    std::unique_ptr<CCodeNameDataInputDialog> m_pDialog;
    CString m_strSelect;
    std::vector<CDLGridField> m_columns;
    int m_nKeyCol = 0;
    CString m_strQuery;
    int m_bAddEditDelete = 0;
    int m_bFind = 0;
    int m_bAll = 0;
    int m_bModified = 0;
    CStringArray m_keys;
    CString m_strCode;
};

// The six code tables. Each constructor takes (all, addEditDelete, find).
class CActionLevelCombo : public CComboBoxMC
{
    DECLARE_SERIAL(CActionLevelCombo)
public:
    CActionLevelCombo(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);
};

class CActionStyleCombo : public CComboBoxMC
{
    DECLARE_SERIAL(CActionStyleCombo)
public:
    CActionStyleCombo(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);
};

class CBusinessChanceCombo : public CComboBoxMC
{
    DECLARE_SERIAL(CBusinessChanceCombo)
public:
    CBusinessChanceCombo(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);
};

// The employees: adding, editing and deleting follow the employee rights
// (byte 0: bit 3 new, bit 1 edit, bit 4 delete), and the user "admin" is
// never deleted.
class CEmployeeCombo : public CComboBoxMC
{
    DECLARE_SERIAL(CEmployeeCombo)
public:
    CEmployeeCombo(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);

protected:
    BOOL CanChangeTable(int nAction) override;
};

class CFromTypeCombo : public CComboBoxMC
{
    DECLARE_SERIAL(CFromTypeCombo)
public:
    CFromTypeCombo(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);
};

class CPayStyleCombo : public CComboBoxMC
{
    DECLARE_SERIAL(CPayStyleCombo)
public:
    CPayStyleCombo(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);
};
