// CDLGrid: the owner-drawn grid window every grid of the program is built
// on, with its column record CDLGridField and row record CDLGridRow.
//
// The grid keeps its columns and rows in memory as texts, draws them itself
// and edits one cell at a time through an editor window placed over the
// cell. Every row carries a state that tells a saving subclass what to do
// with it (GridRowState). Deleted rows stay in the row array but are never
// drawn; a row's display position (its line) counts only the live rows
// before it.
//
// The implementation is split by concern: DLGrid.cpp (model, creation,
// messages), DLGridDraw.cpp (geometry and painting), DLGridInput.cpp (mouse,
// keyboard, current cell and moves), DLGridEdit.cpp (editors and scroll
// bars), DLGridMenu.cpp (sorting, totals, context menu, saved state),
// DLGridExcel.cpp (export and import of workbooks).
#pragma once

#include "grid/GridColumnRow.h"
#include "platform/base/Collections.h"
#include "platform/base/String.h"
#include "platform/base/Archive.h"
#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"
#include "ui/controls/RegisterWnd.h"

#include <memory>
#include <span>
#include <vector>

class CArchive;
class CDC;
class CMenu;
class CPrintEdit;
class CGridInPlaceEdit;
class CDLLookupCombo;

// Row states: what a saving grid does with the row.
enum GridRowState : int
{
    GridRowLoaded = 0,  // loaded and unchanged
    GridRowBlank = 1,   // added and still blank (never saved)
    GridRowAdded = 2,   // added and holding data (inserted)
    GridRowChanged = 3, // loaded and changed (updated)
    GridRowDeleted = 4  // deleted (deleted on save, never drawn)
};

// Editor kinds of a column (CDLGridField::EditType).
enum GridEditType : int
{
    GridEditInPlace = 0,  // the grid's own in-place edit
    GridEditCodeName = 1, // a code/name combo
    GridEditDate = 2,     // a date picker (CDateTimeMC)
    GridEditLookup = 4    // a lookup combo
};

// Column type codes shared with the form engine; the grid itself acts on
// the numeric ones (totals, commas removed for editing) and on notes (not
// sortable).
enum GridFieldType : int
{
    GridFieldNumber = 0,
    GridFieldBool = 1,
    GridFieldString = 2,
    GridFieldDate = 3,
    GridFieldBinary = 4,
    GridFieldMoney = 5,
    GridFieldTotalMoney = 6,
    GridField3State = 7,
    GridFieldImage = 8,
    GridFieldCurDate = 9,
    GridFieldNotes = 10,
    GridFieldDouble = 11
};

BOOL IsNumericFieldType(int nFieldType);

// Where a column's width comes from. A width from content replaces only the
// one the code gave; the user's width is never replaced, and it is the one
// the saved column state keeps.
enum class ColumnWidthSource : int
{
    Default = 0, // the width the code (or the stored layout) gave
    Content = 1, // measured from the header and the first rows shown
    Set = 2      // the user's: dragged, set by code, or restored from the saved state
};

// Notification codes the grid sends to its owner (WM_NOTIFY, GridNotify).
constexpr UINT GN_CELLCOMMITTED = 4096; // a cell edit was committed
constexpr UINT GN_LEAVEROW = 4097;      // the current row is being left
constexpr UINT GN_ROWCHANGED = 4098;    // the current row changed

// Sent to the parent while the context menu is built (wParam the grid,
// lParam the CMenu*); items 4700 to 4900 come back to the parent as
// WM_COMMAND.
constexpr UINT WM_GRID_BUILDMENU = 1011;
constexpr UINT ID_GRID_PARENT_FIRST = 4700;
constexpr UINT ID_GRID_PARENT_LAST = 4900;

// Context-menu commands.
constexpr UINT ID_GRID_EXPORT_EXCEL = 1003;
constexpr UINT ID_GRID_IMPORT_EXCEL = 1004;
constexpr UINT ID_GRID_ADD_ROW = 1008;
constexpr UINT ID_GRID_DELETE_SEL_ROWS = 1009;
constexpr UINT ID_GRID_COPY = 57634;
constexpr UINT ID_GRID_FIND = 41011;
constexpr UINT ID_GRID_FIND_NEXT = 41012;

// The id of the in-place edit; the date pickers of a grid use 211 to 216.
constexpr UINT IDC_GRID_INPLACE_EDIT = 210;

// The block of notifications 4096 to 4098: the header, then row and column.
struct NMDLGRID
{
    NMHDR hdr;
    int nRow;
    int nCol;
};

// One column. Held by value in the grid's column array; its index there is
// the column index everywhere.
struct CDLGridField
{
    CString FieldName;     // looked up case-insensitively
    CString FullFieldName; // qualified name for SQL ("Mate.Name")
    CString FieldCaption;  // header text, already translated
    int FieldType = 0;     // GridFieldType
    int FieldWidth = 0;    // pixels
    int FieldFormat = 0;   // 0 left, 1 right, 2 centre (others left)
    int IsHidden = 0;
    int IsEditable = 0;
    int EditType = 0;         // GridEditType
    CWnd* pEditWnd = nullptr; // editor of kinds 1, 2, 4; owned by the grid
    CString TableName;
    // Not stored with the layout: where FieldWidth came from, and the width
    // AddField was given (a saved user width holds only while the column is
    // still given the width it was changed from).
    ColumnWidthSource WidthSource = ColumnWidthSource::Default;
    int GivenWidth = 0;
    // Not stored with the layout either: whether the totals line adds the
    // column up (IsTotalledColumn).
    ColumnSum Sum = ColumnSum::ByType;
};

// The quantity columns of a goods line (SetColumnsNotBelowZero).
inline constexpr const char* kGoodsQuantityColumns[] = {"Qty", "ViceQty", "BadQty", "TotalQty"};

// Whether the totals line adds the column up: a shown column of
// quantities (Number) or amounts (TotalMoney) that is not marked
// ColumnSum::Never. Prices (Money), rates (Double), hidden columns and
// every other type are never added.
BOOL IsTotalledColumn(const CDLGridField& field);

// One row: its state, one text per column and its flags (bit 0: selected).
struct CDLGridRow
{
    int nState = GridRowBlank;
    CStringArray arrCells;
    int nFlags = 0;

    BOOL IsSelected() const { return (nFlags & 1) != 0; }
};

// The owner of a grid that is a record list. The record-list views
// implement it, so the grid can tell its parent is one, and have the list
// delete its records, without knowing the view's class.
class IGridListOwner
{
public:
    virtual ~IGridListOwner() = default;
    // Deletes the record of row nRow whose key field holds strKey. FALSE
    // stops the grid's delete of the selected rows. By default "DELETE FROM
    // <table> WHERE <key field>=<key>" on the program's connection, without
    // showing errors; a table or field that is no plain name deletes
    // nothing.
    virtual BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                              const CString& strKey);
    // Deletes what belongs to a record just deleted; its result is not
    // used. Nothing by default.
    virtual BOOL DeleteRelated(int nRow, const CString& strTable, const CString& strKeyField,
                               const CString& strKey);
    // The column of <table>Dtl that holds a record's key: its lines go with
    // the record. By default the table's and key field's names joined
    // (SaleDtl.SaleCode); empty deletes no lines.
    virtual CString GetDetailLinkField(const CString& strTable, const CString& strKeyField)
    {
        return strTable + strKeyField;
    }
};

// The owner of a grid shown in a lookup combo's drop-down window: it gives
// the combo, so that an editor opened from the grid writes the code it
// saves back into that combo.
class IGridLinkComboOwner
{
public:
    virtual ~IGridLinkComboOwner() = default;
    virtual CWnd* GetLinkCombo() = 0;
};

class CDLGrid : public CRegisterWnd
{
    DECLARE_SERIAL(CDLGrid)
public:
    CDLGrid();
    ~CDLGrid() override;

    // Makes the window (WS_CHILD | WS_VISIBLE | WS_TABSTOP unless told);
    // its text becomes the title when no title was set.
    using CRegisterWnd::Create;
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, LPCTSTR lpszWindowText = nullptr,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    void InitBkColor() override;

    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The grid's own operations, in this order.
    virtual int SetCurCell(int nRow, int nCol);
    virtual void SetCurRow(int nRow);
    virtual void SetCurCol(int nCol);
    virtual void ResetCurCell();
    virtual void DeleteAllRows();
    virtual BOOL CommitCurCell();
    // Takes text typed into the current cell's lookup editor and not yet
    // taken (Save before leaving the cell), as leaving the cell would.
    // FALSE when the cell refused it: a text that several items hold is
    // named in a message with its line, and the list is opened for the
    // pick; the other refusals say their own reason.
    BOOL TakeTypedLookupText();
    // A line's lookup cell was emptied: the values its pick copied into the
    // line go with it (the grids with lookup mappings).
    virtual void DropLookupValues(int nRow, int nCtrlId);
    virtual void UpdateVScrollBar();
    virtual void UpdateHScrollBar();
    virtual BOOL OnCellCommitted(int nRow);
    // Whether the last write of a row was refused because the page the
    // rows belong to is no longer open (the rows then show what is stored
    // again); never here.
    virtual BOOL WasRefusedByPage() const { return FALSE; }
    virtual BOOL IsLastRow(int nRow);
    virtual int GetMaxRows();
    virtual void SetMaxRows(int n);
    virtual void MoveLeft();
    virtual void MoveRight();
    virtual void MoveUp();
    virtual void MoveDown();
    virtual CDLGridRow* AddRow();
    virtual void DrawGrid(CDC* pDC);
    virtual void OnLeaveRow(int nOldRow);
    virtual void OnLeaveCol(int nOldCol);
    virtual BOOL ValidateCell(int nRow, int nCol);
    // Whether a text typed into the column may stand in its cell: in a
    // number column only a number, or nothing.
    BOOL IsNumberCellText(int nCol, const CString& strText) const;
    virtual void OnRowChanged();
    virtual void OnColChanged();
    virtual void BeginEdit();
    virtual void RefreshEditor();
    virtual BOOL CanDrawCellText(int nRow, int nCol);
    virtual BOOL OnSelectionChanged();
    virtual int DeleteSelectedRows();
    virtual void ReservedHook();
    virtual void OnPrepareImportedRow(int nRow);
    virtual void OnImportFinished();
    virtual void OnBuildContextMenu(CMenu* pMenu);
    virtual void SetSortState(int nCol, int bAscending);

    // Columns.
    void AddField(LPCTSTR FieldName, LPCTSTR FieldCaption, int FieldType, int FieldWidth,
                  int FieldFormat, LPCTSTR FullFieldName, int IsHidden, int IsEditable,
                  int EditType, CWnd* pEditWnd, LPCTSTR TableName);
    // The column of a row, its caption key translated (a null key: no
    // caption).
    void AddField(const GridColumnRow& column);
    // The column of a row, shown under strCaption as given (a caption made
    // by the caller, such as the account's own label); the row's caption
    // key is not used.
    void AddField(const GridColumnRow& column, const CString& strCaption);
    // Destroys and deletes the editor windows of kinds 1, 2 and 4, empties
    // the columns, the key list and the link values (the total and link
    // field lists stay); rows are not touched. A failure shows a message.
    void RemoveAllFields();
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    int GetFieldIndex(LPCTSTR lpszName) const;
    CString GetFieldName(int nCol) const;
    CString GetFieldCaption(int nCol) const;
    // A copy of the record of a valid column; an empty record otherwise.
    CDLGridField GetFieldInfo(int nCol) const;
    int GetColumnWidth(int nCol) const;
    // A width set this way is the user's (or the code's own later choice):
    // content never replaces it, and the saved column state keeps it.
    void SetColumnWidth(int nCol, int nWidth,
                        ColumnWidthSource source = ColumnWidthSource::Set);
    ColumnWidthSource GetColumnWidthSource(int nCol) const;
    // Sizes every shown column whose width is still the one the code gave
    // to max(its caption, its widest cell among the rows loaded) plus
    // padding, within kMinFitWidth..kMaxFitWidth. Measured rows make the
    // width the column's for good (a later refill does not move it); with
    // no rows only the caption is measured and the column stays open to the
    // next fill. Columns given kCollapsedWidth or less stay collapsed.
    // Nothing without a window. Repaints when a width changed.
    void FitColumnsToContent();
    // Widens every shown number column (not the user's, not a collapsed
    // one) that is narrower than its widest figure on the rows shown, so
    // that no figure is cut; never narrows one. Nothing without a window.
    // Repaints when a width changed. Run after rows are filled or a cell
    // is committed.
    void WidenNumberColumns();
    // The DrawText alignment of a column's cells and caption: centred for
    // format 2, right for format 1 and for the numeric types, else left.
    UINT GetColumnAlignment(int nCol) const;
    BOOL IsColumnEditable(int nCol) const;
    // TRUE when the arrows and Tab of an editable grid stop in the column:
    // it is editable and shown (a hidden column is written, never typed).
    BOOL IsColumnStop(int nCol) const;
    // TRUE when Tab (bBack: Shift+Tab) from the current cell reaches
    // another editable, shown cell of the grid: a later (earlier) one in
    // the row, or another live row.
    BOOL HasTabStopBeyond(bool bBack) const;
    int GetVisibleColumnCount() const;
    // The columns a user sees, in column order: shown and wider than a
    // collapsed one. A workbook export writes these and an import fills
    // them, so a sheet laid out as the grid looks goes in as it looks.
    std::vector<int> GetSeenColumns() const;
    int GetFieldOfVisibleColumn(int k) const;
    int GetVisibleIndexOfField(int nCol) const;
    int GetFieldOfScreenColumn(int k) const;
    int GetScreenIndexOfField(int nCol) const;
    int GetScreenColumnCount() const;

    // Key, total and link fields.
    void AddKeyField(int nCol);
    int GetKeyColumn() const;
    CString GetKeyFieldList() const;
    CString GetTotalFieldList() const;
    CString GetParentFieldList() const;
    int GetLinkFieldCount() const { return static_cast<int>(ParentFieldList.GetSize()); }
    // The n-th link field's name and the master key value it holds; empty
    // when n is out of range.
    CString GetLinkField(int n) const;
    CString GetLinkValue(int n) const;
    void SetLinkValue(int n, LPCTSTR lpszValue);

    // Cells and rows.
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CDLGridRow* GetRow(int nRow) const;
    CString GetCellText(int nRow, int nCol) const;
    // The text a cell shows for the text it stores: the code of a work
    // procedure as its name in the user's language, other texts as they are.
    static CString ShownText(const CString& strCell);
    CString GetShownCellText(int nRow, int nCol) const;
    void SetCellText(int nRow, int nCol, LPCTSTR lpszText);
    CString GetCurCellText() const;
    void SetCellTextAt(int nLine, int k, LPCTSTR lpszText);
    int GetRowState(int nRow) const;
    void SetRowState(int nRow, int nState);
    void SelectRow(int nRow, BOOL bSelect);
    void ClearSelection();
    int GetSelectedCount() const;
    int GetFirstSelectedRow() const;
    int GetNextSelectedRow(int nRow) const;
    int GetLiveRowCount() const;
    int GetRowLine(int nRow) const;
    // The row shown on a line; -1 when no row is.
    int GetRowOfLine(int nLine) const;
    BOOL IsValidRow(int nRow) const;
    BOOL IsValidCell(int nRow, int nCol) const;
    BOOL IsCurCellValid() const;
    // Takes over the rows selected in the lookup combo's drop-down list:
    // each one's key goes into the key column of the blank last row (the
    // first) or of a new row; needs a key field.
    void AppendSelectedRowsFrom(CDLLookupCombo* pCombo);
    // Marks row n deleted (a blank added row only loses its selection),
    // without testing the editable flag.
    void DeleteRow(int nRow);
    int GetCurRow() const { return m_nCurRow; }
    int GetCurCol() const { return m_nCurCol; }

    // The columns, by name, in which a typed figure below 0 is refused as a
    // text that is not a number is: the quantities of a goods line on a
    // page whose kind says which way its goods go. Kept across column
    // reloads. None by default.
    void SetColumnsNotBelowZero(std::span<const char* const> names);
    BOOL IsColumnNotBelowZero(int nCol) const;

    // Window and state.
    void SetReadOnly(BOOL bReadOnly) { m_bEditable = !bReadOnly; }
    BOOL IsEditable() const { return m_bEditable; }
    // Sets the flag; TRUE also posts WM_FIELDCHANGED (3024) to the parent.
    void SetModified(BOOL bModified);
    // Drops what the current cell's editor holds uncommitted (the editor
    // is emptied and hidden) and clears the modified flag: the page the
    // grid belongs to declined its changes.
    void DropPendingEdit();
    BOOL IsModified() const { return m_bModified; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    // Sends WM_NOTIFY with the bare header to the owner (the parent when
    // there is none); its answer, 0 when there is neither.
    LRESULT NotifyParent(UINT nCode);
    void SetRowNumberBase(int nBase) { m_nRowNumberBase = nBase; }
    int GetRowNumberBase() const { return m_nRowNumberBase; }
    int GetRowNumberWidth() const { return m_nRowNumWidth; }
    int GetFirstShownColumn() const { return m_nFirstCol; }
    void SetOffscreenDrawing(BOOL bOn) { m_bOffscreen = bOn; }
    int GetSortColumn() const { return m_nSortCol; }
    int GetSortAscending() const { return m_bSortAsc; }
    CPrintEdit* GetInPlaceEdit() const;
    CFont* GetNormalFont() { return &m_fontNormal; }
    int GetMouseMode() const { return m_nMouseMode; }

    // Saved column state (section "DLDBGrids").
    void LoadColumnState();
    void LoadState();
    void SaveState();
    // The profile value name of this grid's saved state.
    CString GetStateName() const;

    // The totals line: the sum of each totalled column (IsTotalledColumn)
    // over the rows held.
    void GetTotalText(CString& strText) const;
    // Puts the current cell's text on the clipboard.
    void OnEditCopy();

    // Geometry (client pixels).
    CRect GetCellRect(int nRow, int nCol) const;
    CRect GetRowRect(int nRow) const;
    CRect GetCurCellRect() const;
    CRect GetCurHeaderRect() const;
    CRect GetBodyRect() const;
    int GetPageRowCount() const;
    int GetTotalWidth() const;
    // Left edge of screen column k (k may be the screen column count: the
    // right edge of the last one).
    int GetScreenColumnLeft(int k) const;
    void InvalidateCell(int nRow, int nCol);
    void InvalidateRow(int nRow);
    void InvalidateBody();
    // Invalidates the rectangle (grid client coordinates) here and in
    // every ancestor, the ancestors without erasing.
    void InvalidateInParents(const CRect& rc);
    void ScrollToRow(int n);
    // The line and screen column under a point: line -1 is the header,
    // column -1 the row numbers, -2 outside.
    void HitTestCell(int x, int y, int& nLine, int& nScreenCol) const;
    // 4 on a row border, 5 on the right border of screen column nScreenCol,
    // 0 elsewhere.
    int HitTestBorder(int x, int y, int& nScreenCol) const;
    void ShowEditor(int nRow, int nCol, BOOL bShow);
    // Empties the column's editor and clears its changed flag, as after a
    // commit.
    void ClearEditor(int nCol);
    // Gives the focus back to the editor of a refused cell, unless it stands
    // in the editor already (a lookup's edit part, where a message box put
    // it back).
    static void KeepEditorFocus(CWnd* pEditor);
    BOOL IsEditorVisible(int nRow, int nCol) const;
    // The editor window of a column's kind, when it exists and is of the
    // class its kind names; null otherwise.
    CWnd* GetColumnEditor(int nCol) const;
    // Last visible column (visible index) that fits the client width when
    // drawing starts at visible column nFirst.
    int GetLastVisibleColumn(int nFirst) const;
    int GetFirstColumnForEnd() const;

    // Items of the grid's own state tables.
    CStringArray KeyFieldList;
    CStringArray TotalFieldList;
    CStringArray ParentFieldList;
    CStringArray ParentFieldValues;
    int UniqueField = -1;

    // Colours and metrics.
    static constexpr COLORREF kHeaderColor = RGB(236, 233, 216);
    static constexpr COLORREF kBodyColor = RGB(252, 249, 232);
    static constexpr COLORREF kEditableColor = RGB(255, 255, 255);
    static constexpr COLORREF kLineColor = RGB(120, 120, 120);
    static constexpr COLORREF kSelectedColor = RGB(70, 60, 110);
    static constexpr COLORREF kCurCellColor = RGB(246, 243, 226);
    static constexpr COLORREF kFrameColor = RGB(0, 0, 255);
    static constexpr int kRowHeight = 24;
    static constexpr int kHeaderHeight = 24;
    static constexpr int kTextTop = 4;
    static constexpr int kTextSide = 2;
    // Widths from content: the limits, the air around a text, the room of
    // the sort arrow in a caption, and the widest a collapsed column is.
    static constexpr int kMinFitWidth = 40;
    static constexpr int kMaxFitWidth = 320;
    static constexpr int kFitPadding = 12;
    static constexpr int kSortArrowRoom = 12;
    static constexpr int kCollapsedWidth = 4;
    // The widest a column may be, however its width comes (typed in Column
    // Properties, read from a stored layout or the saved column state): a
    // few screens wide, so the sums of the widths stay far from overflowing.
    static constexpr int kMaxColumnWidth = 10000;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnEditorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDateTimeChange(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    // The rows to and from the sheet "Sheet1" of a workbook.
    afx_msg void OnExportExcel();
    // The save dialog of an export: the workbook's path, proposed as the
    // parent window's text followed by the grid's title; empty on Cancel.
    CString AskExportPath();
    afx_msg void OnImportExcel();
    afx_msg void OnAddRow();
    afx_msg void OnDeleteSelRows();
    afx_msg void OnParentCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

    // Painting steps.
    void DrawBackground(CDC* pDC, const CRect& rcClient);
    void DrawLinesAndHeader(CDC* pDC, const CRect& rcClient);
    void DrawRows(CDC* pDC, const CRect& rcClient);
    void DrawSortArrowUp(CDC* pDC, const CRect& rcBox);
    void DrawSortArrowDown(CDC* pDC, const CRect& rcBox);
    void DrawTrackLine(int x);

    // Header click in a read-only grid: the next step of the sort cycle.
    void AdvanceSortState(int nCol);
    // Sends 4096 to 4098 with a row and a column.
    LRESULT NotifyCell(UINT nCode, int nRow, int nCol);
    // The key-column cell and the cells in visible columns 0 to 3 are empty.
    BOOL IsRowBlank(int nRow) const;
    int GetNextLiveRow(int nRow) const;
    int GetPrevLiveRow(int nRow) const;
    int GetFirstVisibleField() const { return GetFieldOfVisibleColumn(0); }
    // Kind-0 edit: hides it and repaints the area it covered.
    void HideInPlaceEdit();
    // WidenNumberColumns measuring in dc; TRUE when a width changed.
    BOOL WidenNumberColumns(CDC& dc);
    // After widths changed: the scroll bar, the repaint, the open editor.
    void OnColumnWidthsChanged();
    // Scrolls sideways just enough that the whole of column nCol is shown
    // (its start, when it is wider than the client); TRUE when it scrolled.
    BOOL ScrollToShowColumn(int nCol);
    // Makes the in-place edit again with the column's alignment.
    void RecreateInPlaceEdit(int nCol);
    // The vertical bar over nCount rows (one more in an editable grid, for
    // the row to add) with a page of the page's rows, shown; or hidden when
    // bShow is FALSE.
    void SetVScrollRange(int nCount, BOOL bShow);
    // Kind 4: the list of the column's lookup combo takes the current row's
    // key as its link value and is queried again.
    void LoadLookupLink(int nCol);
    // Kinds 1 and 4: the combo shows the text, unmodified.
    void LoadComboEditor(int nCol, const CString& strText);

    std::vector<CDLGridField> m_fields;
    std::vector<std::unique_ptr<CDLGridRow>> m_rows;
    std::vector<CString> m_notBelowZero; // SetColumnsNotBelowZero
    CString m_strTitle;
    BOOL m_bEditable = FALSE;
    BOOL m_bModified = FALSE;
    int m_nCurRow = -1;
    int m_nCurCol = -1;
    // The column whose editor ValidateCell is committing while it runs
    // OnCellCommitted; -1 for a row committed otherwise (rows taken from a
    // lookup list, an import).
    int m_nCommittingCol = -1;
    int m_nMaxRows = -1;
    int m_nSortCol = -1;
    int m_bSortAsc = 1;
    int m_nRowNumberBase = 0;
    int m_nFirstCol = 0;
    BOOL m_bOffscreen = TRUE;
    // The off-screen bitmap, kept between paints: a new one each paint
    // mapped fresh memory every time.
    CBitmap m_bmpOffscreen;
    int m_nRowNumWidth = 16;
    std::unique_ptr<CGridInPlaceEdit> m_pEdit;
    CFont m_fontNormal;
    CFont m_fontBold;
    int m_nMouseMode = 0; // 0 idle, 5 resizing a column
    CPoint m_ptPress{-1, -1};
    int m_nTrackX = -1;
};
