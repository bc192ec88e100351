// The receivable and payable statements of one partner over a range of
// days: CRevAccList (customer, journal RevAccTrans, work table RevAccList)
// and CPayAccList (supplier, PayAccTrans, PayAccList), one body on the
// statement base with the twin's names in a table; and their journal grids
// CRevAccGrid and CPayAccGrid. The customer and supplier lists write this
// month's row of the connection's work table, open the view on the partner
// and call its CalcAccList through kCalcRevAccList / kCalcPayAccList.
#pragma once

#include "grid/DLDBGrid.h"
#include "pages/AccListView.h"

// The header controls of a partner statement besides the shared ones.
constexpr UINT kPartnerAccComboId = 248;
constexpr UINT kPartnerAccGridId = 201;

// What differs between the twin statements (the program's own names).
struct PartnerAccKind
{
    int nRightsByte;         // RightsByte::RevAcc or PayAcc
    const char* pszTitle;    // form title, which keys the stored layout
    const char* pszJournal;  // RevAccTrans or PayAccTrans
    const char* pszDate;     // RevDate or PayDate
    const char* pszPartner;  // CustCode or SuppCode
    const char* pszWorkTable; // RevAccList or PayAccList
    const char* pszCombo;    // CCustCombo or CSuppCombo
    const char* pszCaption;  // "Cust" or "Supp"
    const char* pszGrid;     // CRevAccGrid or CPayAccGrid
};

class CPartnerAccList : public CAccListView
{
    DECLARE_DYNAMIC(CPartnerAccList)
public:
    // The eleven header fields when the account holds no stored layout.
    void CreateHeadCtrls() override;
    // Recomputes the statement of the combo's partner for the pickers'
    // range, writes the four amounts into the connection's work-table row
    // and the header's edits, and requeries the journal grid. A missing
    // control does nothing; no partner only requeries the grid.
    void CalcAccList(int nFlag) override;
    const PartnerAccKind& GetKind() const { return m_kind; }
    // Loading the record sets the fields' read-only state by rights; the
    // journal grid stays read-only whatever they give.
    void ShowRecord() override;

protected:
    explicit CPartnerAccList(const PartnerAccKind& kind);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // 1224 from the partner combo: a nonzero notice (the record loading)
    // recomputes; any notice points the grid's link value at the partner,
    // without a requery.
    afx_msg LRESULT OnComboChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    PartnerAccKind m_kind;
};

class CRevAccList : public CPartnerAccList
{
    DECLARE_DYNCREATE(CRevAccList)
public:
    CRevAccList();
};

class CPayAccList : public CPartnerAccList
{
    DECLARE_DYNCREATE(CPayAccList)
public:
    CPayAccList();
};

// The journal rows of one partner; read-only and never saved.
class CPartnerAccGrid : public CDLDBGrid
{
    DECLARE_DYNAMIC(CPartnerAccGrid)
public:
    void SetupColumns() override;

protected:
    explicit CPartnerAccGrid(bool bRevenue) : m_bRevenue(bRevenue) {}
    bool m_bRevenue;
};

class CRevAccGrid : public CPartnerAccGrid
{
    DECLARE_SERIAL(CRevAccGrid)
public:
    CRevAccGrid() : CPartnerAccGrid(true) {}
};

class CPayAccGrid : public CPartnerAccGrid
{
    DECLARE_SERIAL(CPayAccGrid)
public:
    CPayAccGrid() : CPartnerAccGrid(false) {}
};

// Registers CalcAccList under kCalcRevAccList and kCalcPayAccList.
void RegisterStatementActions();
