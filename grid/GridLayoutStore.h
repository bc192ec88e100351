// CGridLayoutStore: the stored column layout of one grid: the rows of a
// fields table (the account's _vqys_DataSheetList_Fields) whose ParentTitle
// and DSheetTitle name the grid. The record lists, the page lists and the
// designable detail grids all read and change their columns through it, so
// every statement on the table is written once.
//
// A row is addressed by its SortIndex, the column's position in the grid.
// Save and move keep a grid's SortIndex values 0, 1, 2 ...; a delete leaves
// a gap, which the next save closes.
//
// Every text goes into SQL through SqlQuote; the table name must be a plain
// name. Statements run through ExecuteSQL, which shows the provider's
// error. The changes that take more than one statement (add, save, move)
// run in one transaction: a failure leaves the rows as they were.
#pragma once

#include "platform/base/String.h"

#include <functional>

class CDLGrid;
class CWnd;

// The table that holds the column layouts of lists and grids.
inline constexpr const char* kGridLayoutTable = "_vqys_DataSheetList_Fields";

// One stored column as the Field Info dialog shows it. FieldCaption is the
// stored (untranslated) text.
struct CGridLayoutRow
{
    int SortIndex = 0;
    CString FieldName;
    CString FieldCaption;
    int FieldType = 0;
    int FieldWidth = 0;
    int FieldFormat = 0;
    CString FullFieldName;
    int IsVisible = 0;
    int IsEditable = 0;
    int EditType = 0;
    CString ExtPopupWnd;
    CString TableName;
};

class CGridLayoutStore
{
public:
    // The rows of strTable with these titles (a list's parent title is
    // empty; the sheet title is the grid's untranslated title).
    CGridLayoutStore(const CString& strTable, const CString& strParentTitle,
                     const CString& strSheetTitle);

    const CString& GetTable() const { return m_strTable; }
    const CString& GetParentTitle() const { return m_strParentTitle; }
    const CString& GetSheetTitle() const { return m_strSheetTitle; }

    // Removes every column of the grid, then appends one per stored row in
    // SortIndex (then ID) order, captions translated. A grid without rows
    // ends up without columns. FALSE when the rows could not be read (after
    // the provider's message); the grid is then empty.
    BOOL LoadInto(CDLGrid& grid) const;
    // The same, with each column's editor window made by makeEditor from
    // the row's ExtPopupWnd (null: none), as the detail grids do; the grid
    // owns the windows made.
    using EditorFactory = std::function<CWnd*(const CString& strExtPopupWnd)>;
    BOOL LoadInto(CDLGrid& grid, const EditorFactory& makeEditor) const;

    // The number of rows stored for the grid; -1 when they could not be
    // counted (after the provider's message).
    int CountRows() const;
    // Deletes every row stored for the grid.
    BOOL DeleteAll() const;

    // Reads the row at position nPos. FALSE when there is none (or the read
    // failed); row is then all empty and 0 but for SortIndex.
    BOOL ReadRow(int nPos, CGridLayoutRow& row) const;

    // Inserts a column named strName (also its caption) at position nPos,
    // visible, of the type and alignment given (a left-aligned text column
    // unless told), after moving the rows at nPos and later one place on
    // when nPos is below nCount (the grid's column count). One transaction.
    BOOL InsertField(int nPos, int nCount, const CString& strName, int nType = -1,
                     int nFormat = 0) const;

    // Deletes the row at position nPos; later rows keep their SortIndex.
    BOOL DeleteField(int nPos) const;

    // Writes the row's values (all but SortIndex) into the row at position
    // nPos. TRUE also when no row has that position.
    BOOL UpdateField(int nPos, const CGridLayoutRow& row) const;

    // Replaces the rows stored under strParentTitle and strSheetTitle (in
    // this store's table) by the grid's columns, numbered from 0 in column
    // order. One transaction: a failed insert keeps the old rows.
    BOOL SaveGrid(const CString& strParentTitle, const CString& strSheetTitle,
                  const CDLGrid& grid) const;

    // Moves the row at position p to position q (clamped to 0 .. nCount - 1),
    // shifting the rows between by one. One transaction.
    BOOL MoveField(int p, int q, int nCount) const;

private:
    // "(ParentTitle='..' AND DSheetTitle='..'" without the closing
    // parenthesis, for the given titles.
    static CString TitleCondition(const CString& strParent, const CString& strSheet);
    CString TitleCondition() const { return TitleCondition(m_strParentTitle, m_strSheetTitle); }
    // FALSE (after a message) when the table is no plain name.
    BOOL CheckTable() const;

    CString m_strTable;
    CString m_strParentTitle;
    CString m_strSheetTitle;
};
