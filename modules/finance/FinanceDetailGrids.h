// The detail grids of the finance pages.
//
// CGatheringDtlGrid and CPaymentDtlGrid: the lines of a receipt (payment),
// each settling one line of a checked stock document of the partner. The
// document column is edited through a CInOutCombo (control 211) whose pick
// fills the row's material, lot and, as the amount to settle, the line's
// open amount. The two grids are one body driven by their kind.
//
// CRevInitDtlGrid and CPayInitDtlGrid: the partners of an opening-balance
// page, one row per partner with the balance it starts with; the partner
// column is edited through the partner's lookup combo (control 211).
#pragma once

#include "grid/CustomGrid.h"

#include <vector>

class CDLLookupCombo;
class CInOutCombo;

// The control id of the line editor and of the partner editor.
constexpr UINT kFinanceGridEditorId = 211;

// What differs between the receipt and the payment detail grid.
struct CMoneyDtlKind
{
    const char* pszTable;      // "GatheringDtl"
    const char* pszLinkField;  // "GatheringCode"
    const char* pszDocField;   // "SaleOutCode"
    const char* pszOrder;      // "GatheringDtl.ID"
    const char* pszLinkCaption;
    const char* pszDocCaption;
    const char* pszPayedCaption;
    const char* pszNotPayedCaption;
    const char* pszAmountCaption;
    int nMoneyType;            // type of the Payed, NotPayed and Amount columns
    std::vector<int> typeCodes;
};

const CMoneyDtlKind& GatheringDtlKind();
const CMoneyDtlKind& PaymentDtlKind();

// The grid's SELECT text for the kind: the detail rows with their stock
// document, its line (found by document, material and lot) and the
// material.
CString MoneyDtlQuery(const CMoneyDtlKind& k);

// The document line's Qty, SubTotal, Payed or NotPayed as the grid shows
// it: as the line counts for the partner, negative on a return, as the
// row's amount is, so every column's total adds up as the page does. The
// query names the tables InOut and InOutDtl.
CString MoneyDtlLineSql(const CString& strColumn);

class CMoneyDtlGrid : public CCustomGrid
{
    DECLARE_DYNAMIC(CMoneyDtlGrid)
public:
    void SetupColumns() override;
    // The line editor; null until SetupColumns made it.
    CInOutCombo* GetLineEditor() const { return m_pLineEditor; }
    const CMoneyDtlKind& Kind() const { return *m_pKind; }

protected:
    explicit CMoneyDtlGrid(const CMoneyDtlKind& kind);

    const CMoneyDtlKind* m_pKind;
    CInOutCombo* m_pLineEditor = nullptr;
};

class CGatheringDtlGrid : public CMoneyDtlGrid
{
    DECLARE_DYNCREATE(CGatheringDtlGrid)
public:
    CGatheringDtlGrid();
};

class CPaymentDtlGrid : public CMoneyDtlGrid
{
    DECLARE_DYNCREATE(CPaymentDtlGrid)
public:
    CPaymentDtlGrid();
};

// What differs between the receivable and the payable opening grid.
struct CInitDtlKind
{
    const char* pszTable;         // "RevInitDtl"
    const char* pszLinkField;     // "RevInitCode"
    const char* pszPartnerField;  // "CustCode"
    const char* pszPartnerTable;  // "Cust"
    const char* pszPartnerCombo;  // runtime class name of the partner combo
    const char* pszLinkCaption;
    const char* pszPartnerCaption;
    const char* pszNameCaption;
    bool bNotesColumn;
};

class CInitDtlGrid : public CCustomGrid
{
    DECLARE_DYNAMIC(CInitDtlGrid)
public:
    void SetupColumns() override;
    // The partner editor; null until SetupColumns made it (or when the
    // partner combo's class is not registered).
    CDLLookupCombo* GetPartnerEditor() const { return m_pPartnerEditor; }

protected:
    explicit CInitDtlGrid(const CInitDtlKind& kind);

    const CInitDtlKind* m_pKind;
    CDLLookupCombo* m_pPartnerEditor = nullptr;
};

class CRevInitDtlGrid : public CInitDtlGrid
{
    DECLARE_DYNCREATE(CRevInitDtlGrid)
public:
    CRevInitDtlGrid();
};

class CPayInitDtlGrid : public CInitDtlGrid
{
    DECLARE_DYNCREATE(CPayInitDtlGrid)
public:
    CPayInitDtlGrid();
};
