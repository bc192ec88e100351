// CDLDBGrid: the grid bound to a query on the application's connection.
//
// The owner sets a SELECT text and condition texts; the grid builds its
// query, opens it and keeps only the visible page of records in its row
// array. Scrolling moves the recordset to the page top and refills the
// rows. Cells are formatted from the database value by column type (with
// the application's decimals or the decimals of the material in the row),
// totals of chosen columns are kept over the whole recordset, and edited
// rows are written back by their row state as soon as a cell is committed.
//
// The implementation is split by concern: DLDBGrid.cpp (query, page fill,
// row loading, totals, locating, messages), DLDBGridPaging.cpp (recordset
// position, scroll bar, keys and wheel), DLDBGridSave.cpp (inserts,
// updates, deletes and the lookup mappings), DLDBGridExcel.cpp (export and
// import of workbooks), DLDBGridCommands.cpp (the list commands: editors,
// delete, filter, Show Image) and DLDBGridFind.cpp (the Find dialog and
// the find worker).
#pragma once

#include "common/db/ADORecordset.h"
#include "grid/DLGrid.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

// Sent by a lookup combo to its parent when its code changed: wParam its
// control id, lParam 0 after a pick by the user, 1 when the value was set
// while loading.
constexpr UINT WM_LOOKUPCHANGED = WM_USER + 200;
// Sent by a grid to its parent when a find ended with a result or a record
// was located (wParam 0, lParam 0).
constexpr UINT WM_GRID_FOUND = WM_USER + 10000;
// Posted by the find worker to its grid when the recordset is filtered
// (wParam the find's serial number).
constexpr UINT WM_GRID_FINDDONE = WM_USER + 10001;

// The list commands the record lists route to their grid (the grid itself
// handles Transfer), and the grid's own context-menu extras.
constexpr UINT ID_LIST_NEW = 41007;
constexpr UINT ID_LIST_DELETE = 41008;
constexpr UINT ID_LIST_VIEW = 41009;
constexpr UINT ID_LIST_EDIT = 41010;
constexpr UINT ID_LIST_FILTER = 41014;
constexpr UINT ID_LIST_UNFILTER = 41015;
constexpr UINT ID_LIST_TRANSFER = 41035;
constexpr UINT ID_GRID_SHOW_IMAGE = 1010;
constexpr UINT ID_GRID_COPY_SQL = 1012;

// String-table entries of the list commands' messages. The main program's
// resource header defines the same entry as a macro; a file that includes
// both (one unity batch, say) takes that one.
#ifndef IDS_NO_TABLE_OR_KEY
constexpr UINT IDS_NO_TABLE_OR_KEY = 4008;
#endif
#ifndef IDS_SELECT_A_ROW
constexpr UINT IDS_SELECT_A_ROW = 4010;
#endif
constexpr UINT IDS_CONFIRM_DELETE_SELECTED = 4011;

// WM_NOTIFY codes of the database grid to its owner: the totals were
// recomputed; rows were loaded into the page.
constexpr UINT GN_TOTALSCHANGED = 1;
constexpr UINT GN_ROWSLOADED = 1724;

// What a lookup combo that is a column editor of the grid offers the grid's
// lookup mappings: the text of its drop-down list's current row in a
// column (empty when the list has no current row). The lookup combo
// implements it, so the grid needs no knowledge of the combo's class.
class IGridLookupSource
{
public:
    virtual ~IGridLookupSource() = default;
    virtual CString GetListCurrentText(int nCol) = 0;
};

class CView;

class CDLDBGrid : public CDLGrid
{
    DECLARE_SERIAL(CDLDBGrid)
public:
    CDLDBGrid();
    ~CDLDBGrid() override;

    // The application's price and quantity decimals: the grid formats with
    // these unless the row's material gives its own.
    static constexpr int kAppDecimals = 4;

    // Overrides of the grid.
    void UpdateVScrollBar() override;
    BOOL OnCellCommitted(int nRow) override;
    void DropLookupValues(int nRow, int nCtrlId) override;
    BOOL IsLastRow(int nRow) override;
    int GetMaxRows() override;
    void SetMaxRows(int n) override;
    void MoveUp() override;
    void MoveDown() override;
    CDLGridRow* AddRow() override;
    int DeleteSelectedRows() override;
    void SetSortState(int nCol, int bAscending) override;

    // Added hooks, in this order.
    // Reloads the cells of row nRow from the record of the grid's query
    // whose key (KeyFieldList entry 0) is code. TRUE when it was found.
    virtual BOOL LoadRowByCode(const CString& code, int nRow, int nPriceDot, int nQtyDot);
    // Marks every row of the page deleted and saves.
    virtual void DeleteAllRecords();
    // Column set-up during window creation; nothing here.
    virtual void SetupColumns();
    // Asked before row nRow is inserted or updated; FALSE refuses the write
    // (the grid writes nothing and reports the row as not written, so a
    // page save rolls back). The grid that refuses tells the user why. Here
    // a line without a material (RowHasMaterial), a line whose material was
    // typed and names no material (RowMaterialFound) and a line whose work
    // procedure or stock names none (RowCodesFound) are refused; a grid
    // that overrides this asks its base too.
    virtual BOOL CanWriteRow(int nRow);
    // A new line's material was typed (its cell committed) before the line
    // was ever written: a grid proposes here what the line goes on with
    // (its lot, a price), before the line is judged and written. Nothing
    // here.
    virtual void OnLineMaterialTyped(int nRow);
    // An imported line was inserted from row nRow, in the insert's
    // transaction: a grid writes here what a typed line gets once it is
    // written. FALSE (shown) fails the line. Nothing here.
    virtual BOOL OnImportedLineAdded(int nRow);
    // The column named strField is written with the line though the user
    // does not type into it: the grid fills it in (a price it proposes).
    void WriteUntypedColumn(const CString& strField) { m_writtenUntyped.push_back(strField); }

    // Query and loading.
    void Requery();
    BOOL OpenQuery(const CString& strExtra);
    // Builds the load query (conditions, link part, sort) and opens it on
    // the recordset. FALSE without a SELECT text or when it does not open.
    BOOL BuildAndOpenQuery(CADORecordset& rs, const CString& strExtra);
    // The query text BuildAndOpenQuery opens; empty without a SELECT text.
    CString BuildQueryText(const CString& strExtra);
    // The order the rows are shown in, as the load query's ORDER BY list:
    // the sorted column when the user sorted one, else the default order,
    // a bare column name qualified with the table; empty for none.
    CString GetOrderText();
    void FillPage();
    int UpdateRecordCount();
    void FillRowFromCode(int nRow, const CString& code);
    BOOL LoadRowByKeys(const CStringArray& values, int nRow, int nPriceDot, int nQtyDot);
    void RefreshCurrentRow();
    // Fills row n again from its record, found by the row's key fields as
    // they were written (an empty lot as "P01", an empty work procedure as
    // "AllWP"); the row stays as it is when no record has that key.
    void RefreshRow(int nRow);
    // Fills row nRow again from its own record: the one whose unique
    // column holds the value the row was loaded with (the row stays as it
    // is when that record is gone). A row without a unique value is found
    // by its key as RefreshRow and FillRowFromCode find it.
    void ReloadRow(int nRow);
    // Replaces the text without repaint and without touching the row state;
    // the caller passes a valid cell.
    void SetCellTextRaw(int nRow, int nCol, const CString& strText);
    int GetQueryTime() const { return QueryTime; }
    int GetFillTime() const { return FillTime; }
    int GetFindTime() const { return FindTime; }

    // Positioning (records from 1 for MoveToRecord, from 0 elsewhere).
    void MoveToRecord(int n);
    void SetTopRow(int n);
    int GetTopRow() const { return GetRowNumberBase(); }
    BOOL ScrollToRecord(int i);
    void ScrollDown(int n);
    void ScrollUp(int n);
    BOOL LocateRecord(const CString& key);
    BOOL LocateKey(const CString& key);
    void RequeryAndLocate(const CString& key);

    // Totals.
    void UpdateAllTotal();
    double GetColumnTotal(int n) const;
    CString GetTotalControlIds() const;

    // Saving rows by their state. bSave 0 reloads the rows (the pending
    // edits stay); otherwise every new, changed and deleted row is written
    // (bAll: every loaded row too). FALSE when a write failed: the rows
    // from that one on stay as they were and nothing is reloaded.
    BOOL SaveChanges(BOOL bSave, BOOL bAll);
    BOOL SaveRow(int nRow, BOOL bSave, BOOL bAll);
    BOOL AddRecord(int nRow, int nFlag);
    BOOL UpdateRecord(int nRow);
    // Deletes the record row nRow was loaded from (by its unique column).
    // A grid whose records may only go under a rule of its own refuses here
    // (FALSE, told): the save reports the row as not written.
    virtual BOOL DeleteRecord(int nRow);

    // Lookup mappings: picking in the in-cell lookup combo nCtrlId copies
    // its list's column nSourceCol into the current row's column nTargetCol.
    void AddFieldMap(int nCtrlId, int nSourceCol, int nTargetCol);
    // The same into the current row's column named strTargetField, found
    // by GetFieldIndex each time the pick is copied, so a column the user
    // moved or inserted columns before still receives it; nothing is
    // copied while no column has that name.
    void AddFieldMap(int nCtrlId, int nSourceCol, const CString& strTargetField);
    int GetFieldMapCount() const { return static_cast<int>(MapCtrlIds.size()); }
    void GetFieldMap(int n, int* pnCtrlId, int* pnSourceCol, int* pnTargetCol) const;
    LRESULT OnLookupPick(WPARAM nCtrlId, LPARAM lParam);

    // Editor views opened from this grid; a destroyed view forgets itself.
    void RememberView(CWnd* pView);
    void RemoveIdFromList(CWnd* pView);
    int GetRememberedViewCount() const { return static_cast<int>(m_views.size()); }

    // List commands: open the editor of a new record, of the current row's
    // record or of the record with a key, through the EditorClass view,
    // else the data-input form page, else the code/name dialog (nothing
    // when the grid opens no records, see OpensRecords).
    void OnNewRecord();
    void OnEditRecord();
    void EditRecord(const CString& key);
    void OnViewRecord();
    // Deletes the selected (or current) rows' records through the record
    // list that owns the grid, with their detail lines, then re-queries.
    void DeleteSelectedRecords();
    void OnFilter();
    void ClearFilter();

    // Find: the program's one Find dialog and the worker that filters the
    // recordset to the records whose visible columns hold the text.
    void OnFind();
    void OnFindNext();
    LRESULT OnFindReplace(WPARAM wParam, LPARAM lParam);
    // The registered message (FINDMSGSTRING) the Find dialog tells with.
    static UINT GetFindMessage();
    // Stores the text of the next find; the other values are not used.
    void SetFindParams(LPCTSTR lpszText, int n1 = 0, int n2 = 0, int n3 = 0, int n4 = 0, int n5 = 0,
                       int n6 = 0, int n7 = 0);
    void StartFind();
    // Stops a running find and waits for it; its result is dropped.
    void StopFind();
    // Lets a running find end without stopping it; its result still
    // arrives as a message.
    void WaitFind();
    BOOL IsFinding() const { return FindThread != nullptr; }
    // The recordset filter of a find: one condition per visible text
    // column (contains the text) and, when the text is a number, per
    // visible numeric column (equals it), joined with OR; empty for an
    // empty text.
    CString BuildFindFilter(const CString& text) const;

    // Context-menu extras.
    void OnShowImage();
    void OnCopySQL();
    void OnTransfer();
    void OnBuildContextMenu(CMenu* pMenu) override;

    // Other accessors.
    void SetExtraCondition(const CString& str) { ExtraCondition = str; }
    CString GetFormTitle() const { return DataInputDlg; }
    int FindField(const CString& strName) const { return GetFieldIndex(strName); }
    CString GetCellTextByName(int nRow, const CString& strName) const;
    CADORecordset& GetRecordset() { return Recordset; }
    BOOL GetSubPageLink() const { return m_bSubPageLink; }
    void SetSubPageLink(BOOL bLink) { m_bSubPageLink = bLink; }

    // State the owners and the list commands read and write.
    int StopFlag = 0;
    const CRuntimeClass* EditorClass = nullptr;
    CString SQLText;
    CString TypeCondition;
    CString ListCondition;
    CString FilterText;
    CString TableName;
    CString SortText;
    CString OrderBy;
    CString ExtraCondition;
    CString DataInputDlg;
    // Whether a grid without an editor class or form page falls back to the
    // code/name dialog over its table. An overview whose table is no
    // code/name list (it shows the rows of several kinds, or lines) sets it
    // FALSE: it opens nothing.
    BOOL CodeNameFallback = TRUE;
    // Whether New and Edit open anything: an editor class, a form page or
    // the code/name fallback.
    BOOL OpensRecords() const
    {
        return EditorClass != nullptr || !DataInputDlg.IsEmpty() || CodeNameFallback;
    }
    // The column whose value a lookup combo shows after the code; -1 none.
    int NameColumn = -1;
    std::mutex FindLock;
    std::unique_ptr<std::thread> FindThread;
    int FindFailed = 0;
    CString FindText;
    int RecordCount = 0;
    CADORecordset Recordset;
    std::unique_ptr<CWnd> ImageWnd;
    std::vector<int> TotalFieldList_RelateID;
    std::vector<double> Totals;
    std::vector<int> MapCtrlIds;
    std::vector<int> MapSourceCols;
    std::vector<int> MapTargetCols;
    std::vector<CString> MapTargetFields; // empty: the map names its column by index
    int QueryTime = 0;
    int FillTime = 0;
    int FindTime = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnCopy();
    // Every record of the recordset to a new workbook opened on the
    // desktop; sheet rows into the table as new records.
    afx_msg void OnExportExcel();
    afx_msg void OnImportExcel();
    DECLARE_MESSAGE_MAP()

    // Runs on the find worker: filters Recordset by the find's filter and
    // posts the result; -1 when stopped.
    virtual int DoFind();
    static int FindThreadProc(CDLDBGrid* pGrid);
    // The worker's result, on the user-interface thread: the page, the
    // current cell and message 11024.
    afx_msg LRESULT OnFindDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFindMessage(WPARAM wParam, LPARAM lParam);
    // The view an editor opened from this grid is linked to, and the
    // lookup combo it writes the saved code into.
    CView* GetEditorListView() const;
    CWnd* GetEditorLinkCombo() const;
    // The code/name dialog over TableName, in add mode or on the key.
    void RunCodeNameDialog(BOOL bAdd, const CString& key);
    // Inside the caller's transaction: locks the record's row and refuses
    // a page that is checked, stopped or finished with its message; TRUE
    // when the record may be deleted (FALSE, shown, when the row cannot be
    // locked or read).
    BOOL MayDeletePage(const CString& strKeyField, const CString& key);

    // Whether the desktop has an application for the exported workbook.
    virtual BOOL CanOpenExportedWorkbook();
    // Opens the exported workbook with the desktop's application for it;
    // FALSE when that cannot be started.
    virtual BOOL OpenExportedWorkbook(const CString& strPath);

    // The identity of the record a row was loaded from: the values of the
    // key fields and of the unique column as read, so a save finds its
    // record whatever the row's position or its edited cells; and the
    // row's cells and its columns' values as read, so a save writes only
    // the cells the user changed and finds the record only while it still
    // holds what the user saw.
    struct RecordKeys
    {
        CStringArray values; // one per entry of RecordKeyFields()
        CString unique;      // the UniqueField column's value
        BOOL hasUnique = FALSE;
        std::vector<CString> cells;                  // per column, as loaded
        std::vector<std::optional<_variant_t>> read; // per column, as read
    };

public:
    // The rows as they stand, with what each was loaded from. A page save
    // that rolls back puts them back (and reopens the query on the rows as
    // stored), so its next try writes the same edits against the same
    // records.
    struct CRowsSnapshot
    {
        std::vector<CDLGridRow> rows;
        std::vector<std::optional<RecordKeys>> keys;
        BOOL bModified = FALSE;
    };
    CRowsSnapshot TakeRowsSnapshot() const;
    void RestoreRowsSnapshot(const CRowsSnapshot& snapshot);

    // The records of the grid's table under a value of its first link
    // field, every column as stored, in the order of the unique column. A
    // page takes them when it is loaded or saved; as the grid writes each
    // committed row at once, declining the page's changes puts them back.
    struct CStoredLines
    {
        CString strLink;                           // the link value read
        std::vector<CString> columns;              // the table's columns
        std::vector<std::vector<_variant_t>> rows; // per record, per column
        BOOL bRead = FALSE;                        // FALSE: leave strLink's alone
    };
    // The lines the grid wrote since ForgetWrittenLines, by the text of
    // their unique column (a line added, changed, deleted or moved under
    // another link value): only these are put back. bUnnamed is set when a
    // line was written that could not be named (a grid without a unique
    // column, a new line whose record was not found again); a put-back then
    // makes every line as stored. left holds what each named line held
    // right after this grid last wrote it, every column as read (none: the
    // grid deleted it), so a put-back can tell a line another station
    // changed or deleted since; a line missing from it (its record could
    // not be read) is put back as before.
    using CLineValues = std::vector<_variant_t>;
    struct CWrittenLines
    {
        std::set<CString> ids;
        std::map<CString, std::optional<CLineValues>> left;
        BOOL bUnnamed = FALSE;
    };
    const CWrittenLines& GetWrittenLines() const { return m_written; }
    void ForgetWrittenLines() { m_written = CWrittenLines(); }
    void SetWrittenLines(const CWrittenLines& written) { m_written = written; }

    // The guard of the page that owns the grid's lines: asked inside the
    // transaction of every write of a line (a cell left, a row added or
    // deleted, a page save), before anything is written; FALSE refuses the
    // write (the guard told why), and the rows then show what is stored
    // again. Without a guard the lines are written as they come.
    void SetPageGuard(std::function<BOOL()> guard) { m_pageGuard = std::move(guard); }
    // Whether the page guard refused the last write of a line.
    BOOL WasRefusedByPage() const override { return m_bPageRefused; }

    // Whether the grid has a table and link field to take them from.
    BOOL HasStoredLines() const;
    // FALSE (shown) when the records could not be read.
    BOOL ReadStoredLines(const CString& strLink, CStoredLines& lines) const;
    // Inside the caller's transaction: deletes every record under each of
    // clearLinks, then puts back the lines written: each line of written
    // (found by its unique column, under any link value) is made as stored
    // in lines again, or deleted when lines does not hold it, while it
    // still holds what the grid left in it; a line another station changed
    // or deleted since stays as that station left it, and is named (by its
    // key, else its unique value) in pChanged. Every other line stays as it
    // stands, whoever wrote it. When written names no line (bUnnamed) or
    // the grid has no unique column, the records under lines.strLink are
    // made exactly the stored ones (nothing is written when they stand so
    // already). FALSE (shown) after a failed statement.
    BOOL PutBackStoredLines(const CStoredLines& lines, const std::vector<CString>& clearLinks,
                            const CWrittenLines& written, std::vector<CString>* pChanged = nullptr);
    // Inside the caller's transaction: deletes the records under the link
    // value that this grid did not write (GetWrittenLines), or with bAll
    // every one; a grid that cannot name the lines it wrote deletes none but
    // with bAll. *pnRemoved counts the records deleted. FALSE (shown) after
    // a failed statement.
    BOOL RemoveLinesNotWritten(const CString& strLink, BOOL bAll, int* pnRemoved);

protected:
    // The FieldName of the unique column when it is a plain name, else
    // empty.
    CString UniqueColumnName() const;
    // A unique column's value as the grid's rows hold it as text.
    static CString UniqueText(const _variant_t& value);
    // Refuses a row the table's key already holds on another line of the
    // page (shown, naming the line and its code); the row keeps its cells.
    void RefuseDuplicateLine(int nRow) const;
    // Refuses a row whose record another user changed or deleted since it
    // was read (shown); the row keeps its cells.
    void RefuseChangedRow() const;
    // The recordset fields that identify a record: the key fields' names.
    CStringArray RecordKeyFields() const;
    void RememberRecordKeys(int nRow, CADORecordset& rs);
    const RecordKeys* GetRecordKeys(int nRow) const;
    // Positions Recordset on the record row nRow was loaded from; FALSE
    // when that record is gone.
    BOOL SeekRowRecord(int nRow);

    // One row's cells from the current record of rs.
    void AppendRowFromRecord(CADORecordset& rs, int nPriceDot, int nQtyDot);
    // The texts every column of the grid shows for the record: the
    // decimals of its material where a column names one, the words of
    // coded columns.
    void RecordCellTexts(CADORecordset& rs, int nPriceDot, int nQtyDot, CStringArray& cells);
    // Replaces the cells of row nRow by the current record of rs, the way
    // a single reloaded row is formatted.
    void FillRowFromRecord(CADORecordset& rs, int nRow, int nPriceDot, int nQtyDot);
    // The cell text of column nCol from rs by the page fill's table; empty
    // for a column whose field the query does not return.
    CString CellTextFromRecord(CADORecordset& rs, int nCol, int nPriceDot, int nQtyDot);
    // Notes the columns whose field the query just opened does not return
    // (a column added by hand with a wrong name) and names those not named
    // before in one message, so the page fill reads them as empty instead
    // of failing once per row.
    void NoteFieldsMissingFromQuery();
    // The material's QtyDot and PriceDot, read once per open query.
    BOOL LookupMateDots(const CString& strCode, int& nQtyDot, int& nPriceDot);
    // Reads in one statement the decimals of the materials on the nLines
    // records from Recordset's current one that are not known yet, and
    // puts Recordset back where it stood.
    void ReadPageMateDots(int nLines);
    // The criterion that finds a key in Recordset; empty when the key
    // column is missing or a numeric key is no number.
    CString KeyCriterion(const CString& key) const;
    // The same for a value of the unique column; empty without a unique
    // column or value.
    CString UniqueCriterion(const CString& strUnique) const;
    // The criterion "field=value" with the value written as column nCol's
    // type takes it; empty for a numeric column and a value that is no
    // number.
    CString ColumnCriterion(int nCol, const CString& strField, const CString& value) const;
    // Fills row nRow from the record of the grid's query whose unique
    // column holds strUnique; FALSE when there is none.
    BOOL LoadRowByUnique(const CString& strUnique, int nRow);
    // ReloadRow for the record whose unique value is strUnique, or, when
    // that is empty, for the record under strKey.
    void ReloadRow(int nRow, const CString& strUnique, const CString& strKey);
    // The unique column's value of the record Recordset stands on, as the
    // rows hold it; right after an insert the value the database gave the
    // new record. Empty when the grid has no unique column or the record
    // holds none (a unique column the database does not fill in).
    CString CurrentRecordUnique();
    // The top limited as a scroll by the user is: the last page position,
    // 0 and the scroll range.
    int LimitTop(int nTop) const;
    void ShowCurrentEditor();
    BOOL BuildSortText();
    // The text written for column nCol of row nRow by an insert or update.
    CString WrittenText(int nRow, int nCol, BOOL bUpdate, int nQtyDot, int nPriceDot) const;
    BOOL IsWrittenColumn(int nCol) const;
    // The same with the last link field's column (LastLinkColumn) found
    // once by a caller asking for every column; -1 when there is none.
    BOOL IsWrittenColumn(int nCol, int nLastLinkCol) const;
    int LastLinkColumn() const;
    // TRUE when the column carries the row's material code.
    BOOL IsMateCodeColumn(int nCol) const;
    // The material row nRow's written MateCode cell names when it is a new
    // line's or differs from the text the line was loaded with; empty
    // otherwise, or when the grid writes no MateCode column (the link
    // column of a material's own detail grid is not written).
    CString TypedLineMaterial(int nRow) const;
    // FALSE when the material TypedLineMaterial gives names no material of
    // the account (told with the line and the text when bTell) or its row
    // could not be read (shown). The row is read in the material table
    // itself, whatever the cell's lookup lists, and held for update inside
    // a transaction on a server, so the material stays until the line is
    // written.
    BOOL RowMaterialFound(int nRow, BOOL bTell);
    // The column of the material the grid writes (MateCode), or -1.
    int WrittenMaterialColumn() const;
    // FALSE (told, naming the line) when the grid writes a material column
    // and row nRow's is empty: a line of goods names its goods.
    BOOL RowHasMaterial(int nRow) const;
    // Row nRow is a new line, never written, whose material is not typed
    // yet: the cells committed in it wait in the row, unwritten, until the
    // material is typed (or a page save refuses the line, RowHasMaterial).
    BOOL AwaitsMaterial(int nRow) const;
    // A new line that holds no text in any column the grid writes (the
    // user typed into it and emptied it again): a save passes it over.
    BOOL IsEmptyNewRow(int nRow) const;
    // Row nRow is a new line, never written, whose material was just typed
    // while its whole key (material, lot, work procedure and the production
    // codes the grid writes, an empty lot as "P01") stands on another line
    // of the page: it waits, unwritten and untold, for its lot and work
    // procedure, which can only be typed now. The next cell committed in it
    // (or the page's save) writes it, and a key still held is refused then,
    // naming the lot and work procedure. Only grids that write a lot.
    BOOL AwaitsLot(int nRow);
    // FALSE (told, naming the line and the code) when a work-procedure
    // (WP) or stock (StockCode) column the grid writes names no work
    // procedure or stock in a new line or one the user changed; "AllWP",
    // all procedures, is always one.
    BOOL RowCodesFound(int nRow) const;
    // FALSE (told, naming the line and the column) when a cell does not
    // suit the column it is written into: a number column's text is no
    // number, or a text is longer than its field holds (GBK bytes, as the
    // account counts them). Asked by every insert and update, so a typed
    // and an imported line are told alike, before the database refuses.
    BOOL RowValuesFit(int nRow);
    // TRUE when the cell is a new line's, or differs from the text the line
    // was loaded with.
    BOOL IsCellTyped(int nRow, int nCol) const;
    void RepaintRow(int nRow);

    // WriteUntypedColumn's fields.
    std::vector<CString> m_writtenUntyped;
    BOOL m_bTotalsStale = TRUE;
    BOOL m_bInScrollUpdate = FALSE;
    // code -> QtyDot, PriceDot (-1 for a code no material has); emptied when
    // the query is opened again, so a requery shows changed decimals.
    std::map<CString, std::pair<int, int>> m_mateDots;
    std::map<const CDLGridRow*, RecordKeys> m_recordKeys;
    // Column fields (lower case) the open query does not return, and those
    // already named to the user.
    std::vector<CString> m_fieldsNotInQuery;
    std::vector<CString> m_fieldsNamed;
    std::vector<CWnd*> m_views;
    BOOL m_bSubPageLink = TRUE;
    // Set while SaveChanges writes its rows: an update leaves the
    // recordset open as it is.
    BOOL m_bBatchWrite = FALSE;

    // Runs write in one transaction (the caller's when one is open) after
    // the page guard held the page. FALSE when the guard refused (the rows
    // then show what is stored), the transaction could not begin or end, or
    // write failed; when a transaction begun here ends without its writes,
    // the rows are as before, with their edits.
    BOOL WriteUnderPage(const std::function<BOOL()>& write);
    // Notes a line written (inserted or updated) or deleted: its unique
    // column's text, or bUnnamed, and what the line holds now.
    enum class LineWrite
    {
        Written,
        Deleted
    };
    void NoteWrittenLine(const CString& strUnique, LineWrite write = LineWrite::Written);
    // Notes row nRow's line again after a write of the grid's own besides
    // its inserts and updates (a column the page fills in after the row
    // was written), so that a put-back still finds it as this grid left it.
    void NoteRowWrittenAgain(int nRow);
    // The unique column's value for its text, typed as the column is.
    _variant_t UniqueValue(const CString& strUnique) const;
    // Reads the record whose unique column holds strUnique, every column
    // (none when no record holds it). FALSE when it could not be read.
    BOOL ReadLine(const CString& strUnique, std::optional<CLineValues>& line) const;
    // After an insert: notes the new record by the unique value the
    // database gave it (unnamed when it gave none).
    void NoteAddedLine();
    CWrittenLines m_written;
    std::function<BOOL()> m_pageGuard;
    BOOL m_bPageRefused = FALSE;

    // The running find: its serial number (a result of another is
    // dropped), its filter (made on the user-interface thread before the
    // worker starts) and what the worker found. The worker writes the
    // result before it posts WM_GRID_FINDDONE; the user-interface thread
    // reads it after joining the worker.
    int m_nFindSerial = 0;
    CString m_strFindFilter;
    BOOL m_bFindWait = FALSE;
    struct FindResult
    {
        BOOL found = FALSE;
        BOOL refused = FALSE;
        DWORD start = 0;
        std::unique_ptr<_com_error> error;
    } m_findResult;
};
