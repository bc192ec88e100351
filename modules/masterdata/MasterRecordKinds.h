// The master records that share one pattern: a record list with four fixed
// columns and a workbook import, a page laid out from the account's stored
// layout that carries a changed code into the tables naming it, and a lookup
// combo whose drop-down lists the table. Each kind is one row of values;
// the classes of the pattern read their row and add only what a kind does
// differently.
#pragma once

#include "lists/ListColumns.h"

#include <span>

class CCmdUI;
struct CRuntimeClass;

// One column that holds a kind's code in another table.
struct MasterCodeColumn
{
    const char* pszTable;
    const char* pszColumn;
};

// The drop-down of a kind's lookup combo: a list grid without a tree, its
// rows loaded when it is made, its New and Edit buttons off.
struct MasterDropDown
{
    const char* pszTitle;
    const char* pszSql;
    const char* pszOrderBy;
    // Rights number of the drop-down window; -1 for none.
    int nAllowmentNo;
    std::span<const ListColumnSpec> columns;
    // The column whose text fills the combo's edit part.
    int nShownColumn;
};

struct MasterRecordKind
{
    // The table, and the list's query over it.
    const char* pszTable;
    const char* pszListSql;
    const char* pszListTitle;
    // Rights number (byte of the employee's rights) of the list and page.
    int nAllowmentNo;
    // Update handler of the list's import command.
    void (*pfnUpdateImport)(CCmdUI* pCmdUI);
    // The page that edits a row (the list's and the drop-down's editor).
    const CRuntimeClass* pEditorClass;
    // The page's window text when it is made, and its form title (which
    // selects its stored layout).
    const char* pszPageTitle;
    const char* pszFormTitle;
    // The columns that follow a changed code, in the order they are
    // written.
    std::span<const MasterCodeColumn> renames;
    // Null when the kind's combo lives elsewhere.
    const MasterDropDown* pDropDown;
    // Null, or which columns of the account's catalogue also follow a
    // changed code (after the list above), so tables added later follow as
    // well: true for a column that holds the kind's codes. strAlso may be
    // given a condition on the table's other columns that the rows must
    // meet as well (the rows of that table whose column holds codes of
    // another kind are left as they are).
    bool (*pfnHoldsCode)(const CString& strTable, const CString& strColumn, CString& strAlso);
};

// Stocks and workrooms, departments, work procedures.
extern const MasterRecordKind kStockKind;
extern const MasterRecordKind kDepartmentKind;
extern const MasterRecordKind kWorkProcedureKind;

// The four columns of every master list: code, name, notes, creation date.
std::span<const ListColumnSpec> MasterListColumns();

// Enables the command for employees with the Read right of the stock and
// department setup (2/0), greys it otherwise. The update handler of the
// master lists' import.
void OnUpdateStockRight(CCmdUI* pCmdUI);
