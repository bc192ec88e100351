// CDLGrid: columns and rows, row states, notifications, creation and
// destruction.
#include "grid/DLGrid.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/win/WindowHelpers.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLLookupCombo.h"
#include "grid/GridInPlaceEdit.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/gdi/Text.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintEdit.h"

#include <algorithm>
#include <exception>

// Keeps the grid's columns and rows as two arrays in memory and creates and tears down the
// window's fonts and editors. A column is numbered three ways: by its index in m_fields, by its
// place among the columns not hidden, and by that place less m_nFirstCol, the columns scrolled off
// to the left. A row has its index in m_rows and a line that skips deleted rows, which are only
// marked and stay in the array. Columns belong before rows, since AddRow gives a row as many cells
// as there are columns at that moment. Deletes and editor changes go through SetModified, which
// posts to the parent, while cell notifications are sent and answered at once.
IMPLEMENT_SERIAL(CDLGrid, CRegisterWnd, 1)

BEGIN_MESSAGE_MAP(CDLGrid, CRegisterWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_CONTEXTMENU()
ON_WM_KEYDOWN()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_MESSAGE(WM_FIELDCHANGED, OnEditorChanged)
ON_NOTIFY_RANGE(DTN_DATETIMECHANGE, 211, 216, OnDateTimeChange)
ON_COMMAND(ID_GRID_EXPORT_EXCEL, OnExportExcel)
ON_COMMAND(ID_GRID_IMPORT_EXCEL, OnImportExcel)
ON_COMMAND(ID_GRID_ADD_ROW, OnAddRow)
ON_COMMAND(ID_GRID_DELETE_SEL_ROWS, OnDeleteSelRows)
ON_COMMAND_RANGE(ID_GRID_PARENT_FIRST, ID_GRID_PARENT_LAST, OnParentCommand)
END_MESSAGE_MAP()

BOOL IsNumericFieldType(int nFieldType)
{
    return nFieldType == GridFieldNumber || nFieldType == GridFieldMoney ||
           nFieldType == GridFieldTotalMoney || nFieldType == GridFieldDouble;
}

BOOL IsTotalledColumn(const CDLGridField& field)
{
    if (field.IsHidden || field.Sum == ColumnSum::Never) return FALSE;
    return field.FieldType == GridFieldNumber || field.FieldType == GridFieldTotalMoney;
}

CDLGrid::CDLGrid() = default;

// After OnDestroy has run, m_fields is already empty, so the loop does nothing and no editor is
// deleted twice. Editors of other kinds are not owned through the column and are left alone.
CDLGrid::~CDLGrid()
{
    // A grid whose window went away without OnDestroy (never created) still
    // owns its column editors.
    for (CDLGridField& field : m_fields)
        if ((field.EditType == 1 || field.EditType == 2 || field.EditType == 4) && field.pEditWnd)
        {
            delete field.pEditWnd;
            field.pEditWnd = nullptr;
        }
}

void CDLGrid::InitBkColor()
{
    // No background of its own: the grid paints every pixel, and header
    // captions are drawn without a background box.
    m_crBkColor = CLR_NONE;
}

BOOL CDLGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, LPCTSTR lpszWindowText,
                     DWORD dwStyle)
{
    return CRegisterWnd::Create(dwStyle, rect, pParentWnd, nID, lpszWindowText);
}

int CDLGrid::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CRegisterWnd::OnCreate(lpCreateStruct) == -1) return -1;

    const CString strFace = "SystemFont"; // the interface font, mapped by the font system
    // The negative height asks for characters 14 units high rather than a line cell of 14.
    m_fontNormal.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS,
                            strFace);
    m_fontBold.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS,
                          strFace);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontNormal.GetSafeHandle()), TRUE);

    m_pEdit = std::make_unique<CGridInPlaceEdit>();
    // Created without WS_VISIBLE, so the 10 by 10 rectangle is only a placeholder that is not
    // seen.
    m_pEdit->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 10, 10), this, IDC_GRID_INPLACE_EDIT);

    CString strText;
    GetWindowText(strText);
    // The window text and the title fill each other in: whichever is empty takes the other's
    // value. When both are set, both stay as they are.
    if (strText.IsEmpty() && !m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    else if (!strText.IsEmpty() && m_strTitle.IsEmpty())
        m_strTitle = strText;

    LoadColumnState();
    return 0;
}

void CDLGrid::OnDestroy()
{
    // Has to come first: RemoveAllFields below empties the columns whose state is being saved.
    SaveState();
    m_rows.clear();
    // WM_DESTROY reaches a window before its children are destroyed, so the column editors still
    // have their windows here and are taken down in an orderly way.
    RemoveAllFields();
    m_pEdit.reset();
    CRegisterWnd::OnDestroy();
}

// ---------------------------------------------------------------- columns

void CDLGrid::AddField(LPCTSTR FieldName, LPCTSTR FieldCaption, int FieldType, int FieldWidth,
                       int FieldFormat, LPCTSTR FullFieldName, int IsHidden, int IsEditable,
                       int EditType, CWnd* pEditWnd, LPCTSTR TableName)
{
    CDLGridField field;
    field.FieldName = FieldName;
    field.FullFieldName = FullFieldName;
    field.FieldCaption = FieldCaption;
    field.FieldType = FieldType;
    // Out-of-range widths are pulled to the nearest limit: -5 becomes 0 and 20000 becomes 10000.
    field.FieldWidth = std::clamp(FieldWidth, 0, kMaxColumnWidth);
    // Taken after the clamp, so it is the width the column really starts with that a saved user
    // width is compared to.
    field.GivenWidth = field.FieldWidth;
    field.FieldFormat = FieldFormat;
    field.IsHidden = IsHidden;
    field.IsEditable = IsEditable;
    field.EditType = EditType;
    field.pEditWnd = pEditWnd;
    field.TableName = TableName;
    m_fields.push_back(field);
}

void CDLGrid::AddField(const GridColumnRow& column)
{
    AddField(column, column.pszCaption ? TranslateText(column.pszCaption) : CString());
}

void CDLGrid::AddField(const GridColumnRow& column, const CString& strCaption)
{
    AddField(column.pszField, strCaption, column.nType, column.nWidth, column.nAlign,
             column.pszFullName, column.nHidden, column.nEditable, column.nEditType, column.pEditor,
             column.pszTable);
    // The long overload has no parameter for this, so it is written into the record that call has
    // just appended.
    m_fields.back().Sum = column.sum;
}

void CDLGrid::RemoveAllFields()
{
    try
    {
        for (CDLGridField& field : m_fields)
        {
            if ((field.EditType == 1 || field.EditType == 2 || field.EditType == 4) &&
                field.pEditWnd)
            {
                CWnd* pEditor = field.pEditWnd;
                // The column forgets the editor before the window is destroyed, so a message
                // handled during DestroyWindow, such as one reaching OnEditorChanged, no longer
                // finds it in m_fields.
                field.pEditWnd = nullptr;
                if (pEditor->m_hWnd) pEditor->DestroyWindow();
                delete pEditor;
            }
        }
        m_fields.clear();
        // The key names and link values go with the columns, so they have to be set again after
        // the columns are reloaded.
        KeyFieldList.RemoveAll();
        ParentFieldValues.RemoveAll();
    }
    catch (const std::exception&)
    {
        AfxMessageBox("CDLGrid::RemoveAllFields Error!", MB_OK);
    }
}

int CDLGrid::GetFieldIndex(LPCTSTR lpszName) const
{
    // When two columns share a name, the first one is found.
    for (int i = 0; i < GetFieldCount(); ++i)
        if (m_fields[i].FieldName.CompareNoCase(lpszName) == 0) return i;
    return -1;
}

CString CDLGrid::GetFieldName(int nCol) const
{
    return nCol >= 0 && nCol < GetFieldCount() ? m_fields[nCol].FieldName : CString();
}

CString CDLGrid::GetFieldCaption(int nCol) const
{
    return nCol >= 0 && nCol < GetFieldCount() ? m_fields[nCol].FieldCaption : CString();
}

CDLGridField CDLGrid::GetFieldInfo(int nCol) const
{
    return nCol >= 0 && nCol < GetFieldCount() ? m_fields[nCol] : CDLGridField();
}

int CDLGrid::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < GetFieldCount() ? m_fields[nCol].FieldWidth : 0;
}

void CDLGrid::SetColumnWidth(int nCol, int nWidth, ColumnWidthSource source)
{
    if (nCol < 0 || nCol >= GetFieldCount()) return;
    // Only the record changes here. The caller sees to the repaint, the scroll bar and an open
    // editor.
    m_fields[nCol].FieldWidth = std::clamp(nWidth, 0, kMaxColumnWidth);
    m_fields[nCol].WidthSource = source;
}

ColumnWidthSource CDLGrid::GetColumnWidthSource(int nCol) const
{
    return nCol >= 0 && nCol < GetFieldCount() ? m_fields[nCol].WidthSource
                                               : ColumnWidthSource::Default;
}

UINT CDLGrid::GetColumnAlignment(int nCol) const
{
    if (nCol < 0 || nCol >= GetFieldCount()) return DT_LEFT;
    const CDLGridField& field = m_fields[nCol];
    // Tested before the type, so a number column with format 2 is centred. A number column with
    // format 0 still goes right through the next test.
    if (field.FieldFormat == 2) return DT_CENTER;
    if (field.FieldFormat == 1 || IsNumericFieldType(field.FieldType)) return DT_RIGHT;
    return DT_LEFT;
}

BOOL CDLGrid::IsColumnEditable(int nCol) const
{
    return m_bEditable && nCol >= 0 && nCol < GetFieldCount() && m_fields[nCol].IsEditable;
}

BOOL CDLGrid::IsColumnStop(int nCol) const
{
    return IsColumnEditable(nCol) && !m_fields[nCol].IsHidden;
}

int CDLGrid::GetVisibleColumnCount() const
{
    int n = 0;
    for (const CDLGridField& field : m_fields)
        if (!field.IsHidden) ++n;
    return n;
}

std::vector<int> CDLGrid::GetSeenColumns() const
{
    std::vector<int> columns;
    // A width of 4 counts as collapsed and is left out, while 5 is seen.
    for (int i = 0; i < GetFieldCount(); ++i)
        if (!m_fields[i].IsHidden && m_fields[i].FieldWidth > kCollapsedWidth) columns.push_back(i);
    return columns;
}

int CDLGrid::GetFieldOfVisibleColumn(int k) const
{
    if (k < 0) return -1;
    // k is counted down only on shown columns, because the hidden test comes first. With field 0
    // hidden and fields 1 and 2 shown, k = 1 passes field 1, drops to 0 and returns field 2.
    for (int i = 0; i < GetFieldCount(); ++i)
        if (!m_fields[i].IsHidden && k-- == 0) return i;
    return -1;
}

int CDLGrid::GetVisibleIndexOfField(int nCol) const
{
    if (nCol < 0 || nCol >= GetFieldCount()) return -1;
    int n = 0;
    // A hidden column is not refused: it gets the place of the next shown column. With field 1
    // hidden among three, fields 1 and 2 both give 1.
    for (int i = 0; i < nCol; ++i)
        if (!m_fields[i].IsHidden) ++n;
    return n;
}

int CDLGrid::GetFieldOfScreenColumn(int k) const
{
    // Without the test for a negative k, -1 in a grid scrolled by 2 would name visible column 1,
    // which is off the screen.
    return k < 0 ? -1 : GetFieldOfVisibleColumn(k + m_nFirstCol);
}

int CDLGrid::GetScreenIndexOfField(int nCol) const
{
    const int k = GetVisibleIndexOfField(nCol);
    // A column scrolled off to the left gives a negative result too: with m_nFirstCol 2, visible
    // column 0 gives -2 and column 1 gives -1. Test for below zero, and do not read -1 as an
    // invalid column alone.
    return k < 0 ? -1 : k - m_nFirstCol;
}

int CDLGrid::GetScreenColumnCount() const
{
    const int n = GetVisibleColumnCount() - m_nFirstCol;
    return n > 0 ? n : 0;
}

// ------------------------------------------------- key, total, link fields

void CDLGrid::AddKeyField(int nCol)
{
    // The name is kept, not the index, so the key is looked up afresh by GetKeyColumn. A column
    // added twice is listed twice.
    if (nCol >= 0 && nCol < GetFieldCount()) KeyFieldList.Add(m_fields[nCol].FieldName);
}

int CDLGrid::GetKeyColumn() const
{
    // Only the first key field counts here. The result is also -1 when no column has that name.
    return KeyFieldList.GetSize() > 0 ? GetFieldIndex(KeyFieldList[0]) : -1;
}

CString CDLGrid::GetKeyFieldList() const
{
    CString s;
    JoinStrings(s, ';', KeyFieldList);
    return s;
}

CString CDLGrid::GetTotalFieldList() const
{
    CString s;
    JoinStrings(s, ';', TotalFieldList);
    return s;
}

CString CDLGrid::GetParentFieldList() const
{
    CString s;
    JoinStrings(s, ';', ParentFieldList);
    return s;
}

CString CDLGrid::GetLinkField(int n) const
{
    return n >= 0 && n < ParentFieldList.GetSize() ? ParentFieldList[n] : CString();
}

CString CDLGrid::GetLinkValue(int n) const
{
    return n >= 0 && n < ParentFieldValues.GetSize() ? ParentFieldValues[n] : CString();
}

void CDLGrid::SetLinkValue(int n, LPCTSTR lpszValue)
{
    // Writes only into an entry that exists and never grows the array, so ParentFieldValues has to
    // be filled to its size beforehand.
    if (n >= 0 && n < ParentFieldValues.GetSize()) ParentFieldValues[n] = lpszValue;
}

// ------------------------------------------------------------ cells, rows

CDLGridRow* CDLGrid::GetRow(int nRow) const
{
    // The row stays owned by m_rows. Adding rows does not move it, as the array holds pointers,
    // but clearing the rows makes the returned pointer invalid.
    return IsValidRow(nRow) ? m_rows[nRow].get() : nullptr;
}

CString CDLGrid::GetCellText(int nRow, int nCol) const
{
    const CDLGridRow* pRow = GetRow(nRow);
    // The row's own cell count is tested as well as the column count, because a row made before a
    // column was added has fewer cells. Such a cell reads as empty.
    if (!pRow || nCol < 0 || nCol >= GetFieldCount() || nCol >= pRow->arrCells.GetSize())
        return CString();
    return pRow->arrCells[nCol];
}

void CDLGrid::SetCellText(int nRow, int nCol, LPCTSTR lpszText)
{
    CDLGridRow* pRow = GetRow(nRow);
    // A write outside the row is dropped silently. A successful write changes the text alone: the
    // row state, the modified flag and the screen are up to the caller.
    if (!pRow || nCol < 0 || nCol >= pRow->arrCells.GetSize()) return;
    pRow->arrCells[nCol] = lpszText;
}

CString CDLGrid::GetCurCellText() const
{
    return IsCurCellValid() ? GetCellText(m_nCurRow, m_nCurCol) : CString();
}

void CDLGrid::SetCellTextAt(int nLine, int k, LPCTSTR lpszText)
{
    // k counts shown columns from the first one, not from the scroll position. A line or column
    // not found becomes -1, and SetCellText then drops the write.
    SetCellText(GetRowOfLine(nLine), GetFieldOfVisibleColumn(k), lpszText);
}

int CDLGrid::GetRowState(int nRow) const
{
    const CDLGridRow* pRow = GetRow(nRow);
    return pRow ? pRow->nState : -1;
}

void CDLGrid::SetRowState(int nRow, int nState)
{
    if (CDLGridRow* pRow = GetRow(nRow)) pRow->nState = nState;
}

void CDLGrid::SelectRow(int nRow, BOOL bSelect)
{
    CDLGridRow* pRow = GetRow(nRow);
    if (!pRow) return;
    if (bSelect)
        pRow->nFlags |= 1;
    else
        pRow->nFlags &= ~1;
    // Bit 0 alone was changed above, so other flags of the row survive.
    InvalidateRow(nRow);
}

void CDLGrid::ClearSelection()
{
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_rows[i]->IsSelected())
        {
            m_rows[i]->nFlags &= ~1;
            InvalidateRow(i);
        }
}

int CDLGrid::GetSelectedCount() const
{
    int n = 0;
    for (const auto& pRow : m_rows)
        if (pRow->IsSelected()) ++n;
    return n;
}

int CDLGrid::GetFirstSelectedRow() const
{
    return GetNextSelectedRow(-1);
}

int CDLGrid::GetNextSelectedRow(int nRow) const
{
    // The current row counts as selected even without its flag: with rows 1 and 4 flagged and row
    // 2 current, the walk gives 1, 2, 4. GetSelectedCount counts flags only, so it can be 0 while
    // a row is found here. A start below -1 is treated as -1 to keep the index from going
    // negative.
    for (int i = nRow < -1 ? 0 : nRow + 1; i < GetRowCount(); ++i)
        if (m_rows[i]->IsSelected() || i == m_nCurRow) return i;
    return -1;
}

int CDLGrid::GetLiveRowCount() const
{
    int n = 0;
    for (const auto& pRow : m_rows)
        if (pRow->nState != GridRowDeleted) ++n;
    return n;
}

int CDLGrid::GetRowLine(int nRow) const
{
    if (!IsValidRow(nRow)) return -1;
    int nLine = 0;
    for (int i = 0; i < nRow; ++i)
        if (m_rows[i]->nState != GridRowDeleted) ++nLine;
    return nLine;
}

int CDLGrid::GetRowOfLine(int nLine) const
{
    if (nLine < 0) return -1;
    // The reverse of GetRowLine: nLine is counted down on live rows only, so a deleted row is
    // never returned.
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_rows[i]->nState != GridRowDeleted && nLine-- == 0) return i;
    return -1;
}

BOOL CDLGrid::IsValidRow(int nRow) const
{
    return nRow >= 0 && nRow < GetRowCount();
}

BOOL CDLGrid::IsValidCell(int nRow, int nCol) const
{
    return IsValidRow(nRow) && nCol >= 0 && nCol < GetFieldCount();
}

BOOL CDLGrid::IsCurCellValid() const
{
    return IsValidCell(m_nCurRow, m_nCurCol);
}

int CDLGrid::GetNextLiveRow(int nRow) const
{
    for (int i = nRow < -1 ? 0 : nRow + 1; i < GetRowCount(); ++i)
        if (m_rows[i]->nState != GridRowDeleted) return i;
    return -1;
}

int CDLGrid::GetPrevLiveRow(int nRow) const
{
    // A start past the end is pulled back to the row count, so passing GetRowCount() finds the
    // last live row.
    for (int i = (nRow > GetRowCount() ? GetRowCount() : nRow) - 1; i >= 0; --i)
        if (m_rows[i]->nState != GridRowDeleted) return i;
    return -1;
}

BOOL CDLGrid::IsRowBlank(int nRow) const
{
    // A missing key column or fewer than four shown columns does not matter: GetCellText gives an
    // empty text for a column of -1, which counts as blank.
    if (!GetCellText(nRow, GetKeyColumn()).IsEmpty()) return FALSE;
    for (int k = 0; k < 4; ++k)
        if (!GetCellText(nRow, GetFieldOfVisibleColumn(k)).IsEmpty()) return FALSE;
    return TRUE;
}

CDLGridRow* CDLGrid::AddRow()
{
    // A negative limit means no limit. Deleted rows still in the array count towards it, and the
    // caller has to be ready for null.
    if (m_nMaxRows >= 0 && GetRowCount() >= m_nMaxRows) return nullptr;
    auto pRow = std::make_unique<CDLGridRow>();
    pRow->nState = GridRowBlank;
    // One empty cell per column, so that SetCellText has somewhere to write.
    pRow->arrCells.SetSize(GetFieldCount());
    m_rows.push_back(std::move(pRow));
    UpdateVScrollBar();
    return m_rows.back().get();
}

BOOL CDLGrid::IsLastRow(int nRow)
{
    // Rows after this one that are deleted do not count, so a row can be the last without being at
    // the end of the array.
    return GetNextLiveRow(nRow) < 0;
}

int CDLGrid::GetMaxRows()
{
    return m_nMaxRows;
}

void CDLGrid::SetMaxRows(int n)
{
    m_nMaxRows = n;
}

void CDLGrid::DeleteAllRows()
{
    // Noted before the clear, so that an already empty grid is not repainted.
    const bool bHadRows = !m_rows.empty();
    m_rows.clear();
    if (bHadRows && m_hWnd)
    {
        CRect rc;
        GetClientRect(&rc);
        InvalidateInParents(rc);
    }
}

int CDLGrid::DeleteSelectedRows()
{
    if (!m_bEditable || m_rows.empty()) return 0;
    bool bTouched = false;
    for (int i = 0; i < GetRowCount(); ++i)
    {
        if (!m_rows[i]->IsSelected()) continue;
        // The current cell is given up while the row still has its old state, before it is marked.
        if (i == m_nCurRow) SetCurCell(-1, -1);
        // A blank row holds nothing to delete, so it stays as the row to type into and only loses
        // its selection.
        if (m_rows[i]->nState == GridRowBlank)
            m_rows[i]->nFlags &= ~1;
        else
            m_rows[i]->nState = GridRowDeleted;
        bTouched = true;
    }
    // With no row selected, the grid is not reported as modified.
    if (!bTouched) return 0;
    SetModified(TRUE);
    if (m_hWnd)
    {
        CRect rc;
        GetClientRect(&rc);
        InvalidateInParents(rc);
    }
    return 0;
}

void CDLGrid::DeleteRow(int nRow)
{
    if (!IsValidRow(nRow)) return;
    if (nRow == m_nCurRow) SetCurCell(-1, -1);
    if (m_rows[nRow]->nState == GridRowBlank)
        m_rows[nRow]->nFlags &= ~1;
    else
        m_rows[nRow]->nState = GridRowDeleted;
    SetModified(TRUE);
    if (m_hWnd)
    {
        CRect rc;
        GetClientRect(&rc);
        InvalidateInParents(rc);
    }
}

void CDLGrid::ReservedHook() {}

void CDLGrid::OnPrepareImportedRow(int) {}

void CDLGrid::OnImportFinished() {}

// ------------------------------------------------------- state, messages

void CDLGrid::SetModified(BOOL bModified)
{
    m_bModified = bModified;
    // Only setting the flag is announced; clearing it is silent. The message is posted, so the
    // parent handles it after the running handler has returned.
    if (bModified && m_hWnd)
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
}

LRESULT CDLGrid::NotifyParent(UINT nCode)
{
    return CNotifyOwner(this, nCode);
}

LRESULT CDLGrid::NotifyCell(UINT nCode, int nRow, int nCol)
{
    // Without a window, or without an owner and parent, the result is 0, the same as an answer of
    // 0 from the target.
    if (!m_hWnd) return 0;
    CWnd* pTarget = GetOwner();
    if (!pTarget) pTarget = GetParent();
    if (!pTarget) return 0;
    // The block lives on the stack, so it has to be sent and not posted, and the receiver must not
    // keep the pointer.
    NMDLGRID nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = nCode;
    nm.nRow = nRow;
    nm.nCol = nCol;
    return pTarget->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT CDLGrid::OnEditorChanged(WPARAM wParam, LPARAM)
{
    // The sender is known only by the pointer it passed: it is looked up
    // among the grid's own editors before it is used.
    CWnd* pSender = reinterpret_cast<CWnd*>(wParam);
    if (!pSender) return 0;
    if (pSender == m_pEdit.get())
    {
        // An edit control clears its undo state when its text is set by WM_SETTEXT, so text loaded
        // by the program does not count as a change, while typed text does.
        if (m_pEdit->m_hWnd && m_pEdit->SendMessage(EM_CANUNDO)) SetModified(TRUE);
        return 0;
    }
    for (const CDLGridField& field : m_fields)
        if (field.pEditWnd == pSender)
        {
            // Only these three classes mark the grid as modified; a message from another kind of
            // column editor is ignored.
            if (pSender->IsKindOf(RUNTIME_CLASS(CDateTimeMC)) ||
                pSender->IsKindOf(RUNTIME_CLASS(CComboBoxMC)) ||
                pSender->IsKindOf(RUNTIME_CLASS(CDLLookupCombo)))
                SetModified(TRUE);
            break;
        }
    return 0;
}

void CDLGrid::OnDateTimeChange(UINT, NMHDR*, LRESULT* pResult)
{
    SetModified(TRUE);
    if (pResult) *pResult = 0;
}

void CDLGrid::OnParentCommand(UINT nID)
{
    // Sent, not posted, so the parent has finished the command when this returns. The zero lParam
    // makes it look like an ordinary menu command.
    if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_COMMAND, nID, 0);
}
