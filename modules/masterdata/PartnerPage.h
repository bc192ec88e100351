// The customer and supplier pages and their contact grids.
//
// A partner page edits one Cust (Supp) row through the form engine from the
// account's stored layout; the grids of the layout are its sub pages on the
// partner's code. After a save that succeeded the first contact (by name)
// is copied into the partner row. A changed code is carried into every
// table naming the partner inside the save's transaction, so a failure
// leaves the row and every reference on the old code.
#pragma once

#include "grid/DLDBGrid.h"
#include "modules/masterdata/MasterRecordPage.h"

// The partner pages' common part: the creation handler and the save.
class CPartnerPage : public CMasterRecordPage
{
    DECLARE_DYNAMIC(CPartnerPage)
public:
    // The WM_CREATE of the partner pages: the key field "Code", the form
    // engine's creation (-1 when that fails), then the employee combo 353,
    // when the layout has one, without its extra items and refilled.
    int MasterPageOnCreate(LPCREATESTRUCT lpCreateStruct);

    // The form engine's save, then, when it succeeded, the copy of the
    // first contact into the partner row.
    BOOL SaveRecord() override;

protected:
    CPartnerPage(const MasterRecordKind& kind, int (*pfnSyncContact)(const CString&));
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    int (*m_pfnSyncContact)(const CString&);
};

// A customer (form "Customer"): the page is exactly its stored layout.
class CCustDlg : public CPartnerPage
{
    DECLARE_DYNCREATE(CCustDlg)
public:
    CCustDlg();
};

// A supplier (form "Supplier"): without a stored layout a default header
// of fifteen fields with the contact grid as its only sub page.
class CSuppDlg : public CPartnerPage
{
    DECLARE_DYNCREATE(CSuppDlg)
public:
    CSuppDlg();
    void CreateHeadCtrls() override;
    // Refused (shown) while a stock or workroom has the old code: the
    // places where the supplier stands in for a stock could not be told
    // from that stock's.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
};

// The contact persons of a partner: one column set-up for both kinds, the
// grid linked to the page's code and keyed by the contact's name.
class CPartnerContactGrid : public CDLDBGrid
{
    DECLARE_DYNAMIC(CPartnerContactGrid)
public:
    void SetupColumns() override;

    // The control id of the birthday column's date picker.
    static constexpr UINT kBirthdayEditorId = 212;

protected:
    CPartnerContactGrid(const char* pszTable, const char* pszOrderBy, const char* pszLinkField);

    const char* m_pszTable;
    const char* m_pszOrderBy;
    const char* m_pszLinkField;
};

class CCustContactGrid : public CPartnerContactGrid
{
    DECLARE_DYNCREATE(CCustContactGrid)
public:
    CCustContactGrid();
};

class CSuppContactGrid : public CPartnerContactGrid
{
    DECLARE_DYNCREATE(CSuppContactGrid)
public:
    CSuppContactGrid();
};

// The kinds of the partner pages (table, titles, rights, the columns that
// follow a changed code).
extern const MasterRecordKind kCustPageKind;
extern const MasterRecordKind kSuppPageKind;
