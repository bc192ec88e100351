// The customer and supplier lists: one list class driven by a row of
// values per partner kind (PartnerListKind). Each lists the partner table
// with the names of its type, region and responsible employee, and, for
// employees who may see amounts, the partner's balances; a level tree on
// the left groups the partners by type and by region.
//
// Besides the commands of every record list it has the statement of the
// current partner for this month (4811 for customers, 4812 for suppliers):
// the statement is written into the kind's work table (BuildStatement),
// then the finance module's statement view opens on the partner's code and
// recomputes it through its named action. Both come by name; until they
// are linked the command is greyed. Command 1004 imports a workbook sheet
// into the partner table for employees with the system setup's Read right.
#pragma once

#include "lists/BasicListViewEx.h"
#include "lists/ListColumns.h"

#include <span>

// The values in which the customer list and the supplier list differ.
struct PartnerListKind
{
    // Rights number (byte of the employee's rights): 14 customers, 16
    // suppliers.
    int nAllowmentNo;
    const char* pszSql;
    const char* pszTable;
    const char* pszTitle;
    // The page that edits a row.
    const CRuntimeClass* pEditorClass;
    // A balance column (GridFieldTotalMoney) is shown only with the kind's
    // amount right.
    std::span<const ListColumnSpec> columns;
    // The first tree level: the partner type.
    const char* pszTypeCaption;
    const char* pszTypeTable;
    const char* pszTypeSql;
    const char* pszTypeListField;
    const char* pszRegionListField;
    // The statement: its context-menu item, the journal with its date and
    // partner columns, the work table, and the view and action (by name)
    // that show it.
    UINT nStatementCmd;
    const char* pszStatementCaption;
    const char* pszJournal;
    const char* pszJournalDate;
    const char* pszJournalPartner;
    const char* pszWorkTable;
    const char* pszStatementView;
    const char* pszStatementAction;
};

// Deletes a customer's (supplier's) row, inside the caller's transaction,
// unless the books still name the partner: its orders, stock pages, money
// pages, opening lines or journal rows, or a balance or advance of half a
// cent or more. A refusal names the partner and what names it. FALSE after
// the refusal or a failure (shown).
enum class PartnerListSide
{
    Customer,
    Supplier
};
BOOL DeletePartner(PartnerListSide side, const CString& strCode);

extern const PartnerListKind kCustListKind;
extern const PartnerListKind kSuppListKind;

class CPartnerView : public CBasicListViewEx
{
    DECLARE_DYNAMIC(CPartnerView)
public:
    static constexpr UINT kImportCmd = 1004;

    // The record list's menu, then a separator, the statement item and a
    // separator. The item is greyed while the statement view or its action
    // is not linked.
    void BuildContextMenu(CMenu* pMenu) override;
    // The query, the own-records condition, the columns, the key and the
    // level tree.
    void SetupList() override;
    // Sets the grid's title; the page class that edits the rows.
    const CRuntimeClass* SetupPageKind() override;
    // The list opens on every partner: its tree's type root selected.
    void OnInitialUpdate() override;
    // A partner the books still name (orders, pages, opening lines,
    // journal rows) or with a balance or advance is refused, naming it and
    // what names it; otherwise its row is deleted.
    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override;

    const PartnerListKind& GetKind() const { return m_kind; }
    // Whether the statement view and its action are both linked.
    BOOL IsStatementLinked() const;

    // The statement of the current partner for this month; without a
    // current row the work table is only emptied.
    afx_msg void OnStatement();
    afx_msg void OnUpdateStatement(CCmdUI* pCmdUI);
    afx_msg void OnImport();

protected:
    explicit CPartnerView(const PartnerListKind& kind);
    DECLARE_MESSAGE_MAP()

    const PartnerListKind& m_kind;
};

// The customers ("Customer List"); command 4811.
class CCustView : public CPartnerView
{
    DECLARE_DYNCREATE(CCustView)
public:
    CCustView();
    afx_msg void OnCustRevTrans() { OnStatement(); }

protected:
    DECLARE_MESSAGE_MAP()
};

// The suppliers ("Supplier List"); command 4812.
class CSuppView : public CPartnerView
{
    DECLARE_DYNCREATE(CSuppView)
public:
    CSuppView();
    afx_msg void OnSuppPayTrans() { OnStatement(); }

protected:
    DECLARE_MESSAGE_MAP()
};
