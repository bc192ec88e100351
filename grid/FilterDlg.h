// CFilterDlg: the list filter dialog of a database grid. The user builds up
// to five conditions, one per row (field, operator, one or two values and
// the connector to the next row); on "&Filter" the dialog turns them into
// one SQL condition, which the grid takes as its FilterText.
//
// BuildFilterCondition is the condition builder on its own: it knows
// nothing of windows, so every rule of the text it writes is in one place.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/gdi/Font.h"
#include "ui/dialogs/EBBaseDialog.h"

#include <vector>

class CDLDBGrid;

// One row of the filter as the builder needs it. Values are as typed, but
// the words of the BOOL and 3State lists are their untranslated forms
// ("True", "False", "Not Checked", "Checked", "Finished", "Stoped").
struct CFilterRow
{
    bool bHasField = false; // the row's field combo has a selection
    int nFieldType = 0;     // the column's GridFieldType
    CString strField;       // the field expression written into SQL
    CString strOperator;    // "=", "<>", ">", ">=", "<", "<=", "Like", "NOT Like", "within"
    CString strValue;
    CString strValue2; // the upper bound of "within"
    bool bAnd = true;  // this row's connector: And (else Or) joins the next row
};

// The condition of the rows, joined in order: the first row that gives a
// term starts the result, each later term follows after " AND " or " OR "
// as the connector of the row above it says. Every text value goes in
// through SqlQuote; numbers must read as numbers (C locale) and dates as
// dates, written ISO ('…', or #…# when bAccessDates). A value that does not
// read gives FALSE with the translated message naming it in strError, and
// strResult is left empty.
BOOL BuildFilterCondition(const std::vector<CFilterRow>& rows, bool bAccessDates,
                          CString& strResult, CString& strError);

class CFilterDlg : public CEBBaseDialog
{
public:
    static constexpr int kRows = 5;
    static constexpr int kFieldId = 350;     // + row
    static constexpr int kOperatorId = 355;  // + row
    static constexpr int kValueId = 360;     // + row
    static constexpr int kConnectorId = 365; // + row
    static constexpr int kValue2Id = 370;    // + row

    // The dialog over this grid's columns; its rows start empty.
    explicit CFilterDlg(CDLDBGrid* pGrid);

    // The condition built on "&Filter": a WHERE term joined into the grid's
    // load query, empty for no filter.
    CString GetConditionText() const { return m_strResult; }
    CDLDBGrid* GetGrid() const { return m_pGrid; }

    BOOL OnInitDialog() override;
    void ShowData() override {}
    // Reads every row's texts from the controls; "Like", "NOT Like" and
    // "within" are kept untranslated.
    void ReadData() override;
    // Builds the condition; a value that does not read is shown and keeps
    // the dialog open.
    BOOL CheckData() override;

protected:
    // Refills the operator and value lists of the row for its chosen field.
    void OnFieldChange(UINT nID);
    DECLARE_MESSAGE_MAP()

    // Sizes the window so that its client area just holds the controls.
    void FitToControls();
    // The rows as the builder takes them, from the texts read.
    std::vector<CFilterRow> CollectRows() const;

    CDLDBGrid* m_pGrid = nullptr;
    CComboBox m_field[kRows];
    CComboBox m_operator[kRows];
    CComboBox m_value[kRows];
    CComboBox m_value2[kRows];
    CComboBox m_connector[kRows];
    CStringArray m_arrField;
    CStringArray m_arrOperator;
    CStringArray m_arrValue;
    CStringArray m_arrValue2;
    CStringArray m_arrConnector;
    int m_nFieldSel[kRows]{};     // the field chosen in each row, -1 for none
    int m_nConnectorSel[kRows]{}; // the connector chosen in each row
    CString m_strResult;
    CFont m_font;
    CButton m_btnFilter;
    CButton m_btnCancel;
};
