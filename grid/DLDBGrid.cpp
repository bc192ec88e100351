// CDLDBGrid: the query, the page fill, loading single rows, the totals,
// locating records and the window messages.
#include "grid/DLDBGrid.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/DateText.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/wm/Clock.h"
#include "ui/controls/PrintEdit.h"
#include "ui/frames/ViewHooks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// Shows the result of a database query as pages of grid rows and keeps each row tied to its
// record. OpenQuery joins the stored conditions into one statement and opens Recordset; FillPage
// then copies as many records as the page holds into m_rows and remembers each row's keys. Those
// keys, the unique value before the key fields, let later calls seek the row's record or load it
// again. A running find works on the same Recordset, so methods that replace it call StopFind, and
// several that move it call WaitFind. Totals are summed once and kept until m_bTotalsStale is set.
IMPLEMENT_SERIAL(CDLDBGrid, CDLGrid, 1)

// The Find dialog's registered message.
static UINT s_nFindMessage = CDLDBGrid::GetFindMessage();

// The Find dialog's message number is known only at run time, so its entry refers to the variable
// s_nFindMessage, not to a constant.
BEGIN_MESSAGE_MAP(CDLDBGrid, CDLGrid)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupPick)
ON_COMMAND(ID_GRID_COPY, OnCopy)
ON_COMMAND(ID_GRID_EXPORT_EXCEL, OnExportExcel)
ON_COMMAND(ID_GRID_IMPORT_EXCEL, OnImportExcel)
ON_COMMAND(ID_GRID_FIND, OnFind)
ON_COMMAND(ID_GRID_FIND_NEXT, OnFindNext)
ON_COMMAND(ID_GRID_SHOW_IMAGE, OnShowImage)
ON_COMMAND(ID_GRID_COPY_SQL, OnCopySQL)
ON_COMMAND(ID_LIST_TRANSFER, OnTransfer)
ON_MESSAGE(WM_GRID_FINDDONE, OnFindDone)
ON_REGISTERED_MESSAGE(s_nFindMessage, OnFindMessage)
END_MESSAGE_MAP()

namespace
{

BOOL IsQuotedKeyType(int nType)
{
    // A key column of a type not listed here must hold a number: ColumnCriterion gives no
    // criterion for it when the value is, say, "A12".
    return nType == GridFieldString || nType == GridFieldDate || nType == GridFieldNotes;
}

// The text types whose column may carry the row's material code.
BOOL IsPlainTextType(int nType)
{
    return nType == GridFieldString || nType == GridFieldDate || nType == GridFieldCurDate ||
           nType == GridFieldNotes;
}

// Whether a value of the variant type is a whole number as the database
// holds it (an integer column, a count).
bool IsWholeNumberType(VARTYPE vt)
{
    // Floating, currency and decimal variants are left out, so a value of 1 in such a column keeps
    // the decimals it is given.
    return vt == VT_I2 || vt == VT_I4 || vt == VT_I8 || vt == VT_UI1;
}

// Formats a database value as the cell text of a column type; the types
// not named here keep the value.
void FormatByType(int nType, CString& str, int nPriceDot, int nQtyDot)
{
    switch (nType)
    {
    case GridFieldNumber:
        // Quantities follow nQtyDot and prices nPriceDot; the total and double types use neither.
        FormatNumberText(str, nQtyDot, TRUE);
        break;
    case GridFieldBool:
        // Either provider's false: the number 0 or the boolean's word.
        str = TranslateText(str == "0" || str.CompareNoCase("false") == 0 ? "No" : "Yes");
        break;
    case GridFieldMoney:
        FormatDecimalText(str, nPriceDot, TRUE);
        break;
    case GridFieldTotalMoney:
        FormatMoneyText(str);
        break;
    case GridField3State:
        // A state without a key keeps its database text.
        if (const char* pszKey = PageStateKey(str)) str = TranslateText(pszKey);
        break;
    case GridFieldDouble:
        FormatNumberText(str, 4, TRUE);
        break;
    default:
        break;
    }
}

} // namespace

CDLDBGrid::CDLDBGrid() = default;

CDLDBGrid::~CDLDBGrid()
{
    // The find uses the recordset closed below, so it has to end first.
    StopFind();
    if (ImageWnd && ImageWnd->m_hWnd) ImageWnd->DestroyWindow();
    ImageWnd.reset();
    if (Recordset.IsOpen()) Recordset.Close();
}

// ---------------------------------------------------------------- messages

int CDLDBGrid::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from WM_CREATE makes Windows give up the window.
    if (CDLGrid::OnCreate(lpCreateStruct) == -1) return -1;
    // Called from here and not from the constructor, so that the override of a derived class runs.
    // The saved column state follows because it needs the columns in place.
    SetupColumns();
    LoadColumnState();
    return 0;
}

void CDLDBGrid::OnDestroy()
{
    StopFind();
    // The editors opened from this list outlive it when its tab closes
    // first: they forget the list instead of reaching into it later.
    for (CWnd* pView : m_views)
        if (auto* pEntry = dynamic_cast<IDataEntryView*>(pView)) pEntry->SetListView(nullptr);
    m_views.clear();
    CDLGrid::OnDestroy();
}

void CDLDBGrid::OnClose()
{
    StopFind();
    CDLGrid::OnClose();
}

void CDLDBGrid::OnCopy()
{
    OnEditCopy();
}

void CDLDBGrid::SetupColumns() {}

void CDLDBGrid::RememberView(CWnd* pView)
{
    // The list holds plain pointers and owns nothing. A view must be taken out with
    // RemoveIdFromList before it is deleted, otherwise OnDestroy would cast a dead pointer.
    if (pView) m_views.push_back(pView);
}

void CDLDBGrid::RemoveIdFromList(CWnd* pView)
{
    // Removes each entry equal to the pointer, so a view remembered twice is gone after one call.
    // The pointer is compared, not followed.
    std::erase(m_views, pView);
}

// ------------------------------------------------------------------ query

CString CDLDBGrid::BuildQueryText(const CString& strExtra)
{
    // Blanks are no query: they would reach the database as a bare WHERE
    // or ORDER BY.
    CString strSql = SQLText;
    // Trims a copy just for the test; the statement below is built on SQLText as stored.
    if (strSql.Trim().IsEmpty()) return CString();

    // Link part: the filter, then one condition per link field that is a
    // column, its value quoted by the column's type.
    CString strLink = FilterText;
    for (int i = 0; i < ParentFieldList.GetSize(); ++i)
    {
        const int nCol = GetFieldIndex(ParentFieldList[i]);
        // A link field that is not among the columns has no known type for its value and adds no
        // condition.
        if (nCol < 0) continue;
        // A link without a value is compared as an empty text.
        const CString strValue = i < ParentFieldValues.GetSize() ? ParentFieldValues[i] : CString();
        CString strCond;
        // With table Item, text field OrderCode and value A1 the condition reads Item.OrderCode=
        // followed by the quoted A1. The table name keeps it unambiguous when the query joins
        // other tables.
        strCond.Format("%s.%s=", TableName.GetString(), ParentFieldList[i].GetString());
        switch (m_fields[nCol].FieldType)
        {
        case GridFieldNumber:
        case GridFieldBool:
        case GridFieldDouble:
            // A value that is no number is quoted, so the provider refuses
            // it as a mismatch instead of reading it as SQL.
            strCond += IsNumeric(strValue) ? strValue : SqlQuote(strValue);
            break;
        case GridFieldString:
        case GridFieldDate:
            strCond += SqlQuote(strValue);
            break;
        default:
            break;
        }
        strLink = JoinAnd(strLink, strCond, "");
    }

    // Folds five sources into one condition: type, list, filter with links, extra condition and
    // the caller's own part. An empty source must not leave a stray AND, which is why each step
    // goes through JoinAnd.
    CString strCond = JoinAnd(TypeCondition, ListCondition, "WHERE");
    strCond = JoinAnd(strCond, strLink, "WHERE");
    strCond = JoinAnd(strCond, ExtraCondition, "WHERE");
    strCond = JoinAnd(strCond, strExtra, "WHERE");
    CString strQuery = AddWhereClause(SQLText, strCond);

    const CString strOrder = GetOrderText();
    // ORDER BY has to close the statement, so it is added after the conditions are in place.
    if (!strOrder.IsEmpty()) strQuery += " ORDER BY " + strOrder;
    return strQuery;
}

CString CDLDBGrid::GetOrderText()
{
    BuildSortText();
    // A sort chosen on a column wins over the stored OrderBy.
    const CString& strSort = !SortText.IsEmpty() ? SortText : OrderBy;
    // A text with a dot is taken as already qualified. Otherwise "Code DESC" on table Item becomes
    // "Item.Code DESC".
    if (strSort.IsEmpty() || strSort.Find('.') >= 0) return strSort;
    return TableName + "." + strSort;
}

BOOL CDLDBGrid::BuildAndOpenQuery(CADORecordset& rs, const CString& strExtra)
{
    // Works on the caller's recordset, so the single-row loads can run the grid's query without
    // moving the position of Recordset.
    const CString strQuery = BuildQueryText(strExtra);
    if (strQuery.IsEmpty()) return FALSE;
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    if (!rs.Open(pApp->GetConnection(), strQuery, CADORecordset::openQuery, TRUE)) return FALSE;
    // Changes go to the grid's table also when the query joins others.
    if (!TableName.IsEmpty() && rs.m_pRecordset) rs.m_pRecordset->SetUniqueTable(TableName);
    return TRUE;
}

BOOL CDLDBGrid::OpenQuery(const CString& strExtra)
{
    StopFind(); // the new recordset replaces the one a running find filters
    const DWORD dwStart = timeGetTime();
    if (!BuildAndOpenQuery(Recordset, strExtra))
    {
        // The time is reset on failure, while RecordCount and the totals keep their old state.
        QueryTime = 0;
        return FALSE;
    }
    // The subtraction is unsigned, so it stays right when the millisecond clock wraps to zero in
    // between.
    QueryTime = static_cast<int>(timeGetTime() - dwStart);
    RecordCount = static_cast<int>(Recordset.GetRecordCount());
    m_bTotalsStale = TRUE;
    // Decimals may have changed in the material table, so the cache lasts for one open query.
    m_mateDots.clear();
    NoteFieldsMissingFromQuery();
    return TRUE;
}

void CDLDBGrid::NoteFieldsMissingFromQuery()
{
    // Rebuilt at each open and read by CellTextFromRecord. m_fieldsNamed, in contrast, keeps
    // growing, so a missing field is reported once and not again at each requery.
    m_fieldsNotInQuery.clear();
    CStringArray names;
    // With no names to compare, the list stays empty and each column is read as usual.
    if (!Recordset.GetFieldNames(names)) return;
    const auto holds = [](const std::vector<CString>& list, const CString& str)
    { return std::find(list.begin(), list.end(), str) != list.end(); };
    CString strNewNames;
    for (const CDLGridField& field : m_fields)
    {
        // Picture and binary columns show a word, never their field.
        if (field.FieldName.IsEmpty() || field.FieldType == GridFieldBinary ||
            field.FieldType == GridFieldImage)
            continue;
        bool bReturned = false;
        for (INT_PTR i = 0; i < names.GetSize() && !bReturned; ++i)
            bReturned = names[i].CompareNoCase(field.FieldName) == 0;
        CString strLower = field.FieldName;
        strLower.MakeLower();
        // Two columns on the same missing field are listed once.
        if (bReturned || holds(m_fieldsNotInQuery, strLower)) continue;
        m_fieldsNotInQuery.push_back(strLower);
        if (holds(m_fieldsNamed, strLower)) continue;
        m_fieldsNamed.push_back(strLower);
        strNewNames += (strNewNames.IsEmpty() ? "" : ", ") + field.FieldName;
    }
    if (strNewNames.IsEmpty()) return;
    CString strText;
    strText.Format(TranslateText("The query of the list %s has no field %s: the column stays "
                                 "empty."),
                   GetTitle().GetString(), strNewNames.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

void CDLDBGrid::Requery()
{
    CWaitCursor wait;
    // When the query fails the rows on screen stay as they were.
    if (OpenQuery(CString())) FillPage();
}

int CDLDBGrid::UpdateRecordCount()
{
    RecordCount = Recordset.IsOpen() ? static_cast<int>(Recordset.GetRecordCount()) : 0;
    return RecordCount;
}

BOOL CDLDBGrid::BuildSortText()
{
    const int nCol = GetSortColumn();
    // An editable grid is not sorted by column: SortText is emptied and GetOrderText falls back to
    // OrderBy.
    if (!m_bEditable && nCol >= 0 && nCol < GetFieldCount())
    {
        const CDLGridField& field = m_fields[nCol];
        // The full name is preferred because it can carry its own table: "Mate.Code" sorted
        // downwards gives "Mate.Code DESC ", which GetOrderText leaves alone.
        SortText = field.FullFieldName.IsEmpty() ? field.FieldName : field.FullFieldName;
        if (!GetSortAscending()) SortText += " DESC ";
        return TRUE;
    }
    SortText.Empty();
    return FALSE;
}

void CDLDBGrid::SetSortState(int nCol, int bAscending)
{
    // Compared before the base call, which takes over the new state. Setting the same state again
    // therefore costs no query.
    const BOOL bChanged = nCol != GetSortColumn() || bAscending != GetSortAscending();
    CDLGrid::SetSortState(nCol, bAscending);
    if (bChanged)
    {
        BuildSortText();
        Requery();
    }
    if (m_hWnd) Invalidate();
}

// -------------------------------------------------------------- page fill

void CDLDBGrid::FillPage()
{
    if (SQLText.IsEmpty() || !Recordset.IsOpen()) return;
    CWaitCursor wait;
    const DWORD dwStart = timeGetTime();
    // Kept across the rebuild, since the current cell is reset before the rows go; SetCurRow puts
    // it back at the end.
    const int nCurRow = m_nCurRow;
    UpdateRecordCount();
    ResetCurCell();
    DeleteAllRows();
    m_rows.clear();
    // The keys are stored by row address. Left behind, an old entry could be taken for a new row
    // that is allocated at the same address.
    m_recordKeys.clear();

    // Rows count from 0 and records from 1: with top row 20 the page starts at record 21.
    if (GetTopRow() >= 0) MoveToRecord(GetTopRow() + 1);
    const int nLines = GetPageRowCount();
    // Reads ahead over the page and returns to its first record, so it must come before the loop
    // that consumes the records.
    ReadPageMateDots(nLines);
    for (int i = 0; i < nLines; ++i)
    {
        {
            std::lock_guard<std::mutex> lock(FindLock);
            // Checked under the lock for each row, so a stop request ends the page early with the
            // rows read so far.
            if (StopFlag) break;
        }
        if (Recordset.IsEOF()) break;
        AppendRowFromRecord(Recordset, kAppDecimals, kAppDecimals);
        Recordset.MoveNext();
    }

    // Comes after the rows because it may run through the whole recordset.
    UpdateAllTotal();
    UpdateVScrollBar();
    WidenNumberColumns();
    // The rows bring their numbers, and the row-number column's width, which
    // places every column, follows the last number (it shrinks on an empty
    // page): the whole grid is drawn again, not only the cells.
    if (m_hWnd)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        InvalidateInParents(rcClient);
    }
    SetCurRow(nCurRow);
    FillTime = static_cast<int>(timeGetTime() - dwStart);
    NotifyParent(GN_ROWSLOADED);
}

void CDLDBGrid::ReadPageMateDots(int nLines)
{
    int nMateCol = -1;
    // Takes the first matching column, the same choice RecordCellTexts makes; the two must agree
    // or the cached codes would not be those asked for.
    for (int i = 0; i < GetFieldCount() && nMateCol < 0; ++i)
        if (IsPlainTextType(m_fields[i].FieldType) && IsMateCodeColumn(i)) nMateCol = i;
    if (nMateCol < 0 || Recordset.IsEOF()) return;

    // Remembered because the loop below moves through the page that FillPage is about to read.
    const long nStart = Recordset.GetAbsolutePosition();
    if (nStart < 1) return; // no place to come back to: each row asks for its own
    std::vector<CString> missing;
    for (int i = 0; i < nLines && !Recordset.IsEOF(); ++i)
    {
        const CString strCode = CellTextFromRecord(Recordset, nMateCol, kAppDecimals, kAppDecimals);
        // Skips empty, cached and repeated codes: for a page with A, B, A and B already cached,
        // just A is asked for. One query with an IN list then replaces one query per material.
        if (!strCode.IsEmpty() && !m_mateDots.contains(strCode) &&
            std::find(missing.begin(), missing.end(), strCode) == missing.end())
            missing.push_back(strCode);
        Recordset.MoveNext();
    }
    // Has to happen before the early returns below, or FillPage would start behind the page.
    Recordset.SetAbsolutePosition(static_cast<int>(nStart));
    if (missing.empty()) return;

    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return;
    CString strList;
    for (const CString& strCode : missing)
        strList += (strList.IsEmpty() ? "" : ",") + SqlQuote(strCode);
    CADORecordset rs;
    if (!rs.Open(pApp->GetConnection(),
                 "SELECT Code, QtyDot, PriceDot FROM Mate WHERE Code IN (" + strList + ")",
                 CADORecordset::openQuery, TRUE))
        return; // each row asks for its own material then
    // Marks each code as looked up but not found; the records returned then overwrite their marks.
    // A code without a record is thus not asked for again by LookupMateDots.
    for (const CString& strCode : missing)
        m_mateDots.emplace(strCode, std::pair{-1, -1});
    for (; !rs.IsEOF(); rs.MoveNext())
        m_mateDots[RsFieldString(rs, "Code")] = {RsFieldInt(rs, "QtyDot"),
                                                 RsFieldInt(rs, "PriceDot")};
}

BOOL CDLDBGrid::LookupMateDots(const CString& strCode, int& nQtyDot, int& nPriceDot)
{
    // The cache is filled for a page by ReadPageMateDots; a single-row load may reach a code that
    // is not in it yet.
    auto it = m_mateDots.find(strCode);
    if (it == m_mateDots.end())
    {
        CDBWinApp* pApp = GetDBApp();
        if (!pApp) return FALSE;
        CADORecordset rs;
        const CString strSql = "SELECT QtyDot, PriceDot FROM Mate WHERE Code=" + SqlQuote(strCode);
        // The pair -1, -1 stands for "not found" and is cached like a real result, also when the
        // query fails.
        std::pair<int, int> dots{-1, -1};
        if (rs.Open(pApp->GetConnection(), strSql, CADORecordset::openQuery, TRUE) && !rs.IsEOF())
            dots = {RsFieldInt(rs, "QtyDot"), RsFieldInt(rs, "PriceDot")};
        it = m_mateDots.emplace(strCode, dots).first;
    }
    // The output arguments stay untouched, so the caller goes on with the decimals it passed in.
    if (it->second.first < 0) return FALSE;
    nQtyDot = it->second.first;
    nPriceDot = it->second.second;
    return TRUE;
}

CString CDLDBGrid::CellTextFromRecord(CADORecordset& rs, int nCol, int nPriceDot, int nQtyDot)
{
    const CDLGridField& field = m_fields[nCol];
    CString strLower = field.FieldName;
    strLower.MakeLower();
    // Answers without asking the recordset for a field that the query does not return.
    if (std::find(m_fieldsNotInQuery.begin(), m_fieldsNotInQuery.end(), strLower) !=
        m_fieldsNotInQuery.end())
        return CString();
    switch (field.FieldType)
    {
    case GridFieldBinary:
        return TranslateText("Binary");
    case GridFieldImage:
        return TranslateText("Image");
    default:
        break;
    }
    // A number column read from a whole-number column (a code such as the
    // material's source, a count of days) shows no decimals: "1", not
    // "1.00".
    if (field.FieldType == GridFieldNumber)
    {
        _variant_t value;
        // Changes the local copy of the argument, so the next column gets its quantity decimals
        // unchanged.
        if (rs.GetFieldValue(field.FieldName, value, FALSE) && IsWholeNumberType(value.vt))
            nQtyDot = 0;
    }
    CString str;
    rs.GetFieldValue(field.FieldName, str, "", TRUE);
    FormatByType(field.FieldType, str, nPriceDot, nQtyDot);
    return str;
}

BOOL CDLDBGrid::IsMateCodeColumn(int nCol) const
{
    const CDLGridField& field = m_fields[nCol];
    // A hidden code column does not steer the decimals.
    if (field.IsHidden) return FALSE;
    CString strName = field.FieldName;
    strName.MakeLower();
    CString strLowerTable = TableName;
    strLowerTable.MakeLower();
    // A plain "code" counts in the material table alone, because elsewhere it is the code of
    // something else.
    return strName == "matecode" || strName == "prodcode" ||
           (strName == "code" && strLowerTable == "mate");
}

void CDLDBGrid::RecordCellTexts(CADORecordset& rs, int nPriceDot, int nQtyDot, CStringArray& cells)
{
    cells.SetSize(GetFieldCount());
    CString strMate;
    BOOL bLooked = FALSE;
    for (int i = 0; i < GetFieldCount(); ++i)
    {
        if (!strMate.IsEmpty() && !bLooked)
        {
            // Runs at the column after the material code, once per row. In the order Qty,
            // MateCode, Price, the quantity is formatted with the decimals passed in and the price
            // with the material's own. Moving the code column therefore changes which cells follow
            // the material.
            LookupMateDots(strMate, nQtyDot, nPriceDot);
            bLooked = TRUE;
        }
        const CString str = CellTextFromRecord(rs, i, nPriceDot, nQtyDot);
        if (IsPlainTextType(m_fields[i].FieldType) && strMate.IsEmpty() && IsMateCodeColumn(i))
            strMate = str;
        cells[i] = str;
    }
}

void CDLDBGrid::AppendRowFromRecord(CADORecordset& rs, int nPriceDot, int nQtyDot)
{
    auto pRow = std::make_unique<CDLGridRow>();
    pRow->nState = GridRowLoaded;
    pRow->nFlags = 0;
    RecordCellTexts(rs, nPriceDot, nQtyDot, pRow->arrCells);
    // The row lives on the heap, so its address, under which its keys are stored, stays the same
    // when the vector grows.
    m_rows.push_back(std::move(pRow));
    // Has to follow the push, as the row is found by its index and its finished cells are copied.
    RememberRecordKeys(GetRowCount() - 1, rs);
}

// ------------------------------------------------------- single-row loads

void CDLDBGrid::SetCellTextRaw(int nRow, int nCol, const CString& strText)
{
    // Without checks: the row must exist and its cell array must already cover the column.
    m_rows[nRow]->arrCells[nCol] = strText;
}

CString CDLDBGrid::GetCellTextByName(int nRow, const CString& strName) const
{
    const int nCol = GetFieldIndex(strName);
    return nCol < 0 ? CString() : GetCellText(nRow, nCol);
}

void CDLDBGrid::FillRowFromCode(int nRow, const CString& code)
{
    if (nRow >= 0 && nRow < GetRowCount()) LoadRowByCode(code, nRow, kAppDecimals, kAppDecimals);
}

CString CDLDBGrid::KeyCriterion(const CString& key) const
{
    // Uses the first key field alone. An empty result means there is no criterion, and callers
    // must not pass it to FindFirst.
    if (KeyFieldList.GetSize() == 0) return CString();
    const int nCol = GetFieldIndex(KeyFieldList[0]);
    if (nCol < 0) return CString();
    const CDLGridField& field = m_fields[nCol];
    return ColumnCriterion(
        nCol, field.FullFieldName.IsEmpty() ? field.FieldName : field.FullFieldName, key);
}

CString CDLDBGrid::UniqueCriterion(const CString& strUnique) const
{
    // An empty unique value is no identity, so the caller falls back to the key fields.
    if (UniqueField < 0 || UniqueField >= GetFieldCount() || strUnique.IsEmpty()) return CString();
    return ColumnCriterion(UniqueField, m_fields[UniqueField].FieldName, strUnique);
}

CString CDLDBGrid::ColumnCriterion(int nCol, const CString& strField, const CString& value) const
{
    CString strValue = value;
    // Text is quoted and numbers go in bare: 7 on a number field ID gives " ID=7 ". A value such
    // as "7 OR 1=1" is no number and yields an empty criterion, so it does not reach the filter.
    if (IsQuotedKeyType(m_fields[nCol].FieldType))
        strValue = SqlQuote(value);
    else if (!IsNumeric(value))
        return CString();
    CString str;
    str.Format(" %s=%s ", strField.GetString(), strValue.GetString());
    return str;
}

void CDLDBGrid::FillRowFromRecord(CADORecordset& rs, int nRow, int nPriceDot, int nQtyDot)
{
    CString strMate;
    BOOL bLooked = FALSE;
    for (int i = 0; i < GetFieldCount(); ++i)
    {
        if (!strMate.IsEmpty() && !bLooked)
        {
            // As in RecordCellTexts, the material's decimals apply to the columns after its code.
            LookupMateDots(strMate, nQtyDot, nPriceDot);
            bLooked = TRUE;
        }
        const CDLGridField& field = m_fields[i];
        CString str;
        switch (field.FieldType)
        {
        case GridFieldBinary:
            str = TranslateText("Binary");
            break;
        case GridFieldImage:
            str = TranslateText("Image");
            break;
        case GridFieldString:
            rs.GetFieldValue(field.FieldName, str, "", TRUE);
            if (strMate.IsEmpty() && IsMateCodeColumn(i)) strMate = str;
            break;
        case GridFieldDate:
        case GridFieldCurDate:
            rs.GetFieldValue(field.FieldName, str, "", TRUE);
            // Dates are padded here in addition to being read, which CellTextFromRecord does not
            // do.
            PadDateText(str);
            break;
        case GridFieldNumber:
        case GridFieldBool:
        case GridFieldMoney:
        case GridFieldTotalMoney:
        case GridField3State:
        case GridFieldDouble:
            rs.GetFieldValue(field.FieldName, str, "", TRUE);
            FormatByType(field.FieldType, str, nPriceDot, nQtyDot);
            break;
        default: // notes and any other type
            break;
        }
        SetCellTextRaw(nRow, i, str);
    }
    // After the loop, because the remembered copy is taken from the cells just written.
    RememberRecordKeys(nRow, rs);
    WidenNumberColumns();
}

BOOL CDLDBGrid::LoadRowByCode(const CString& code, int nRow, int nPriceDot, int nQtyDot)
{
    if (nRow < 0 || nRow >= GetRowCount()) return FALSE;
    CADORecordset rs;
    // A recordset of its own leaves the position of the page's Recordset alone. It holds the
    // grid's whole result, in which the key is then searched.
    if (!BuildAndOpenQuery(rs, CString())) return FALSE;
    const CString strCriterion = KeyCriterion(code);
    if (strCriterion.IsEmpty() || !rs.FindFirst(strCriterion)) return FALSE;
    FillRowFromRecord(rs, nRow, nPriceDot, nQtyDot);
    return TRUE;
}

BOOL CDLDBGrid::LoadRowByUnique(const CString& strUnique, int nRow)
{
    if (!IsValidRow(nRow)) return FALSE;
    // Tested before opening, so a row without a usable unique value costs no query.
    const CString strCriterion = UniqueCriterion(strUnique);
    if (strCriterion.IsEmpty()) return FALSE;
    CADORecordset rs;
    if (!BuildAndOpenQuery(rs, CString()) || !rs.FindFirst(strCriterion)) return FALSE;
    FillRowFromRecord(rs, nRow, kAppDecimals, kAppDecimals);
    return TRUE;
}

void CDLDBGrid::ReloadRow(int nRow)
{
    const RecordKeys* pKeys = GetRecordKeys(nRow);
    const CString strKey =
        KeyFieldList.GetSize() > 0 ? GetCellTextByName(nRow, KeyFieldList[0]) : CString();
    // The choice yields a copy of the unique value. That matters because the reload replaces the
    // entry pKeys points to.
    ReloadRow(nRow, pKeys && pKeys->hasUnique ? pKeys->unique : CString(), strKey);
}

void CDLDBGrid::ReloadRow(int nRow, const CString& strUnique, const CString& strKey)
{
    if (!IsValidRow(nRow)) return;
    // A row that has a unique value is that record and no other: a record
    // no longer there leaves the row as it is.
    if (!UniqueCriterion(strUnique).IsEmpty())
        LoadRowByUnique(strUnique, nRow);
    else if (KeyFieldList.GetSize() == 1)
        FillRowFromCode(nRow, strKey);
    else
        RefreshRow(nRow);
}

BOOL CDLDBGrid::LoadRowByKeys(const CStringArray& values, int nRow, int nPriceDot, int nQtyDot)
{
    if (nRow < 0 || nRow >= GetRowCount()) return FALSE;
    CString strCond;
    for (int k = 0; k < KeyFieldList.GetSize(); ++k)
    {
        const int nCol = GetFieldIndex(KeyFieldList[k]);
        // The full name is preferred, since this condition goes into the WHERE part of a query
        // that may join tables.
        const CString strField = nCol >= 0 && !m_fields[nCol].FullFieldName.IsEmpty()
                                     ? m_fields[nCol].FullFieldName
                                     : KeyFieldList[k];
        // A key without a value is compared with an empty text and not left out, which would match
        // more records.
        const CString strValue = k < values.GetSize() ? values[k] : CString();
        strCond = JoinAnd(strCond, strField + "=" + SqlQuote(strValue), "");
    }
    CADORecordset rs;
    // Unlike LoadRowByCode, the keys narrow the query itself, and the first record returned fills
    // the row.
    if (!BuildAndOpenQuery(rs, strCond)) return FALSE;
    if (rs.IsBOF() || rs.IsEOF()) return FALSE;
    FillRowFromRecord(rs, nRow, nPriceDot, nQtyDot);
    return TRUE;
}

void CDLDBGrid::RefreshCurrentRow()
{
    RefreshRow(m_nCurRow);
}

void CDLDBGrid::RefreshRow(int nRow)
{
    if (!IsValidRow(nRow)) return;
    // The key as it was written: an empty lot or work procedure was stored
    // as its default, and the record is found by that.
    CStringArray values;
    for (int k = 0; k < KeyFieldList.GetSize(); ++k)
    {
        // Text keys pass through WrittenText to get the stored form; other types and keys without
        // a column use the cell text.
        const int nCol = GetFieldIndex(KeyFieldList[k]);
        values.Add(nCol >= 0 && m_fields[nCol].FieldType == GridFieldString
                       ? WrittenText(nRow, nCol, FALSE, kAppDecimals, kAppDecimals)
                       : GetCellTextByName(nRow, KeyFieldList[k]));
    }
    LoadRowByKeys(values, nRow, kAppDecimals, kAppDecimals);
}

// ------------------------------------------------------ record identities

CStringArray CDLDBGrid::RecordKeyFields() const
{
    CStringArray fields;
    for (int k = 0; k < KeyFieldList.GetSize(); ++k)
        fields.Add(KeyFieldList[k]);
    return fields;
}

void CDLDBGrid::RememberRecordKeys(int nRow, CADORecordset& rs)
{
    const CDLGridRow* pRow = GetRow(nRow);
    if (!pRow) return;
    RecordKeys keys;
    const CStringArray fields = RecordKeyFields();
    for (int k = 0; k < fields.GetSize(); ++k)
    {
        const int nCol = GetFieldIndex(fields[k]);
        CString str;
        // Read from the record and not from the cell, which holds formatted text. A key field
        // without a column is still read, by its own name.
        rs.GetFieldValue(nCol >= 0 ? m_fields[nCol].FieldName : fields[k], str, "", FALSE);
        keys.values.Add(str);
    }
    if (UniqueField >= 0 && UniqueField < GetFieldCount())
    {
        rs.GetFieldValue(m_fields[UniqueField].FieldName, keys.unique, "", FALSE);
        // Set even when the value is empty; UniqueCriterion sorts that case out.
        keys.hasUnique = TRUE;
    }
    keys.cells.reserve(static_cast<size_t>(GetFieldCount()));
    // One entry per column. It stays an empty variant where the column is not written or its field
    // cannot be read, so the index still matches the column.
    keys.read.resize(static_cast<size_t>(GetFieldCount()));
    for (int i = 0; i < GetFieldCount(); ++i)
    {
        keys.cells.push_back(pRow->arrCells.GetSize() > i ? pRow->arrCells[i] : CString());
        _variant_t value;
        if (IsWrittenColumn(i) && !m_fields[i].FieldName.IsEmpty() &&
            rs.GetFieldValue(m_fields[i].FieldName, value, FALSE))
            keys.read[static_cast<size_t>(i)] = std::move(value);
    }
    // Replaces the row's earlier entry, so a reloaded row is identified by its new values.
    m_recordKeys[pRow] = std::move(keys);
}

CDLDBGrid::CRowsSnapshot CDLDBGrid::TakeRowsSnapshot() const
{
    CRowsSnapshot snapshot;
    snapshot.bModified = m_bModified;
    for (const auto& pRow : m_rows)
    {
        snapshot.rows.push_back(*pRow);
        auto it = m_recordKeys.find(pRow.get());
        // Holds one entry per row, empty for a row without remembered keys, so that rows and keys
        // share the same index.
        snapshot.keys.push_back(it == m_recordKeys.end() ? std::nullopt
                                                         : std::optional(it->second));
    }
    return snapshot;
}

void CDLDBGrid::RestoreRowsSnapshot(const CRowsSnapshot& snapshot)
{
    WaitFind(); // a running find uses the recordset
    ResetCurCell();
    m_rows.clear();
    m_recordKeys.clear();
    for (size_t i = 0; i < snapshot.rows.size(); ++i)
    {
        // The copies get new addresses, which is why the keys are stored again under each new row.
        auto pRow = std::make_unique<CDLGridRow>(snapshot.rows[i]);
        if (i < snapshot.keys.size() && snapshot.keys[i])
            m_recordKeys[pRow.get()] = *snapshot.keys[i];
        m_rows.push_back(std::move(pRow));
    }
    // The recordset held what was rolled back.
    OpenQuery(CString());
    // OpenQuery marks the totals stale when it succeeds; this covers a failed open as well.
    m_bTotalsStale = TRUE;
    SetModified(snapshot.bModified);
    if (m_hWnd) Invalidate();
}

const CDLDBGrid::RecordKeys* CDLDBGrid::GetRecordKeys(int nRow) const
{
    const CDLGridRow* pRow = GetRow(nRow);
    if (!pRow) return nullptr;
    auto it = m_recordKeys.find(pRow);
    // The pointer leads into the map and is valid until the row's entry is erased or the map is
    // cleared.
    return it == m_recordKeys.end() ? nullptr : &it->second;
}

BOOL CDLDBGrid::SeekRowRecord(int nRow)
{
    WaitFind(); // a running find uses the recordset
    const CStringArray fields = RecordKeyFields();
    const RecordKeys* pKeys = GetRecordKeys(nRow);
    // The row's unique value names its record alone; its key fields may
    // name others too (a material on another lot or step).
    if (pKeys && pKeys->hasUnique)
        if (const CString strCriterion = UniqueCriterion(pKeys->unique); !strCriterion.IsEmpty())
            return Recordset.FindFirst(strCriterion);
    if (fields.GetSize() == 0 || !pKeys)
    {
        // Without key fields a row has no identity but its position.
        MoveToRecord(GetTopRow() + nRow + 1);
        return Recordset.IsOpen() && !Recordset.IsEOF() && !Recordset.IsBOF();
    }
    CString strCriterion;
    for (int k = 0; k < fields.GetSize() && k < pKeys->values.GetSize(); ++k)
    {
        const int nCol = GetFieldIndex(fields[k]);
        if (!strCriterion.IsEmpty()) strCriterion += " AND ";
        // Uses the values remembered when the row was loaded, so a row whose key cell was edited
        // since still finds its record.
        strCriterion +=
            (nCol >= 0 ? m_fields[nCol].FieldName : fields[k]) + "=" + SqlQuote(pKeys->values[k]);
    }
    return Recordset.FindFirst(strCriterion);
}

// ------------------------------------------------------------------ totals

void CDLDBGrid::UpdateAllTotal()
{
    WaitFind(); // a running find uses the recordset
    // The recordset's rows do not change while paging, so the sums are
    // taken once per open and after each save.
    if (m_bTotalsStale || static_cast<int>(Totals.size()) != TotalFieldList.GetSize())
    {
        Totals.clear();
        for (int t = 0; t < TotalFieldList.GetSize(); ++t)
        {
            const CString& strField = TotalFieldList[t];
            double dTotal = 0;
            if (!strField.IsEmpty() && Recordset.IsOpen())
            {
                try
                {
                    const long nPos = Recordset.GetAbsolutePosition();
                    // BOF and EOF together mean an empty recordset, on which ADO's MoveFirst
                    // raises an error.
                    if (!(Recordset.IsBOF() && Recordset.IsEOF())) Recordset.MoveFirst();
                    // The column is found once, on the first row, not by
                    // name on every row; a value is read as the typed reader
                    // reads it (a date as its day number), and one that
                    // cannot be read is reported as that reader reports it.
                    const Field* pField = nullptr;
                    auto readValue = [&](double& d) -> bool
                    {
                        try
                        {
                            if (!pField) pField = &Recordset.m_pRecordset->GetFields()[strField];
                            const _variant_t& v = pField->GetValue();
                            // Null and empty values add 0 instead of failing the conversion.
                            d = v.IsNullOrEmpty() ? 0.0
                                : v.vt == VT_DATE ? v.date
                                                  : static_cast<double>(v);
                            return true;
                        }
                        catch (const _com_error& e)
                        {
                            CString strDetail;
                            strDetail.Format("FieldName=%s", strField.GetString());
                            Recordset.ReportComError(e, "CADORecordset::GetFieldValue", strDetail);
                            return false;
                        }
                    };
                    while (!Recordset.IsEOF())
                    {
                        double d = 0;
                        if (!readValue(d))
                        {
                            // One unreadable value sets the whole total to 0, so a partial sum is
                            // not shown as if complete.
                            dTotal = 0;
                            break;
                        }
                        // Rounding comes before adding: the total is the sum of the rounded
                        // values, which can differ from the rounded sum.
                        RoundValue(d, 2, 1);
                        dTotal += d;
                        Recordset.MoveNext();
                    }
                    // Before the first or behind the last record ADO reports a negative position,
                    // which cannot be set again; the recordset then stays at its end.
                    if (nPos >= 1 && nPos <= RecordCount) Recordset.SetAbsolutePosition(nPos);
                }
                catch (const _com_error& e)
                {
                    ReportComError(e, "CDLDBGrid::UpdateAllTotal", strField);
                    dTotal = 0;
                }
            }
            // Pushed for an empty field name and after an error too, so Totals keeps the indexes
            // of TotalFieldList and the size check above holds.
            Totals.push_back(dTotal);
        }
        m_bTotalsStale = FALSE;
    }

    if (CWnd* pParent = m_hWnd ? GetParent() : nullptr)
    {
        // Control ids and totals are paired by index up to the shorter list.
        for (size_t k = 0; k < TotalFieldList_RelateID.size() && k < Totals.size(); ++k)
        {
            CWnd* pChild = pParent->GetDlgItem(TotalFieldList_RelateID[k]);
            auto* pEdit = DYNAMIC_DOWNCAST(CPrintEdit, pChild);
            // A missing control or one of another class is passed over.
            if (!pEdit) continue;
            char sz[64];
            std::snprintf(sz, sizeof sz, "%.2f", Totals[k]);
            CString str = sz;
            FormatMoneyText(str);
            pEdit->SetWindowText(str);
            // Setting the text clears an edit control's modified flag, so it is set again
            // afterwards and the new total counts as a change.
            pEdit->SendMessage(EM_SETMODIFY, 1);
        }
    }
    // Sent on each call, also when the kept sums were reused.
    NotifyParent(GN_TOTALSCHANGED);
}

double CDLDBGrid::GetColumnTotal(int n) const
{
    return n >= 0 && n < static_cast<int>(Totals.size()) ? Totals[n] : 0.0;
}

CString CDLDBGrid::GetTotalControlIds() const
{
    CString str;
    for (size_t k = 0; k < TotalFieldList_RelateID.size(); ++k)
    {
        // Builds the list form that the sheet row uses: ids 12 and 15 give "12;15".
        if (k) str += ";";
        str.AppendFormat("%d", TotalFieldList_RelateID[k]);
    }
    return str;
}

// ---------------------------------------------------------------- locating

BOOL CDLDBGrid::LocateRecord(const CString& key)
{
    WaitFind(); // a running find uses the recordset
    CWaitCursor wait;
    const CString strCriterion = KeyCriterion(key);
    if (strCriterion.IsEmpty() || !Recordset.FindFirst(strCriterion)) return FALSE;
    const long a = Recordset.GetAbsolutePosition();
    if (m_hWnd) SetRedraw(FALSE);
    // Positions count from 1 and rows from 0, so record 37 scrolls to 36. Drawing is held back
    // until the scroll is done.
    ScrollToRecord(static_cast<int>(a) - 1);
    if (m_hWnd) SetRedraw(TRUE);
    return TRUE;
}

BOOL CDLDBGrid::LocateKey(const CString& key)
{
    WaitFind(); // a running find uses the recordset
    if (KeyFieldList.GetSize() == 0) return FALSE;
    const CString strCriterion = KeyCriterion(key);
    if (strCriterion.IsEmpty() || !Recordset.FindFirst(strCriterion)) return FALSE;
    const long a = Recordset.GetAbsolutePosition();
    ClearSelection();
    // The old row is left before scrolling, as its index would mean another record afterwards.
    SetCurRow(-1);
    ScrollToRecord(static_cast<int>(a) - 1);
    // Computed after the scroll, which may move the top row: record 37 with top row 30 is row 6.
    SetCurCell(static_cast<int>(a) - GetTopRow() - 1, 0);
    if (m_hWnd)
    {
        Invalidate();
        if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_GRID_FOUND, 0, 0);
    }
    return TRUE;
}

void CDLDBGrid::RequeryAndLocate(const CString& key)
{
    StopFind(); // the new recordset replaces the one a running find filters
    CWaitCursor wait;
    if (SQLText.IsEmpty())
    {
        AfxMessageBox(TranslateText("Table Name or Key field name can't be null!"), MB_OK);
        return;
    }
    // Builds a separate check query from type, filter, first link and key.
    CString strCond = JoinAnd(TypeCondition, FilterText, "WHERE");
    if (ParentFieldList.GetSize() > 0)
    {
        const CString strValue = ParentFieldValues.GetSize() > 0 ? ParentFieldValues[0] : CString();
        strCond = JoinAnd(strCond, ParentFieldList[0] + "=" + SqlQuote(strValue), "WHERE");
    }
    const int nKeyCol = GetKeyColumn();
    if (nKeyCol >= 0 && !m_fields[nKeyCol].FieldName.IsEmpty())
    {
        CString str;
        str.Format("%s.%s=", TableName.GetString(), m_fields[nKeyCol].FieldName.GetString());
        strCond = JoinAnd(strCond, str + SqlQuote(key), "WHERE");
    }
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return;
    CADORecordset check;
    // If this query cannot be opened, the grid keeps its present recordset and rows.
    if (!check.Open(pApp->GetConnection(), AddWhereClause(SQLText, strCond),
                    CADORecordset::openQuery, TRUE))
        return;

    // From here to the end there must be no early return, or the grid would stay without drawing.
    if (m_hWnd) SetRedraw(FALSE);
    OpenQuery(CString());
    const CString strCriterion = KeyCriterion(key);
    if (!strCriterion.IsEmpty() && Recordset.FindFirst(strCriterion))
    {
        const int a = static_cast<int>(Recordset.GetAbsolutePosition());
        ScrollToRecord(a - 1);
        FillPage();
        // Taken after FillPage, with the final top row: record 12 with top row 10 is row 1.
        const int nRow = a - 1 - GetTopRow();
        SelectRow(nRow, TRUE);
        SetCurRow(nRow);
    }
    if (m_hWnd)
    {
        SetRedraw(TRUE);
        Invalidate();
    }
}

void CDLDBGrid::DropLookupValues(int nRow, int nCtrlId)
{
    if (!IsValidRow(nRow)) return;
    for (size_t k = 0; k < MapCtrlIds.size(); ++k)
    {
        // The three map lists run in parallel; one control may fill several columns, so the loop
        // goes on after a match.
        if (MapCtrlIds[k] != nCtrlId) continue;
        // A target given by name wins over the one given by column number.
        const int nTarget =
            MapTargetFields[k].IsEmpty() ? MapTargetCols[k] : GetFieldIndex(MapTargetFields[k]);
        // The key column keeps its text, so the row does not lose its identity.
        if (nTarget < 0 || nTarget == GetKeyColumn()) continue;
        SetCellText(nRow, nTarget, CString());
        InvalidateCell(nRow, nTarget);
    }
}
