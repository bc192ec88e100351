// CDLDBGrid: writing rows back by their state (inserts and updates through
// the grid's recordset, deletes through SQL), the row operations that lead
// to writing, and the lookup mappings.
//
// Every committed cell writes its row at once. A grid whose page gave it a
// guard writes each row (and each page save its rows) in one transaction
// that holds the page first, so no line reaches a page another station has
// checked, stopped or finished meanwhile. An update writes only the cells
// the user changed and finds its record only while those columns still
// hold the values read, so another user's change is never overwritten
// unseen. The lines written are noted by their unique column, so that a
// declined change puts back those lines alone.
#include "grid/DLDBGrid.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/Shell.h"
#include "common/SqlText.h"
#include "common/business/RowLock.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Time.h"
#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"

namespace
{

CString TodayText()
{
    return CTime::GetCurrentTime().Format("%Y-%m-%d");
}

} // namespace

// ------------------------------------------------------------ the texts

BOOL CDLDBGrid::IsWrittenColumn(int nCol) const
{
    return IsWrittenColumn(nCol, LastLinkColumn());
}

int CDLDBGrid::LastLinkColumn() const
{
    return ParentFieldList.GetSize() > 0
               ? GetFieldIndex(ParentFieldList[ParentFieldList.GetSize() - 1])
               : -1;
}

BOOL CDLDBGrid::IsWrittenColumn(int nCol, int nLastLinkCol) const
{
    const CDLGridField& field = m_fields[nCol];
    if (nCol == UniqueField || nCol == nLastLinkCol) return FALSE;
    if (field.IsEditable) return TRUE;
    for (const CString& strField : m_writtenUntyped)
        if (field.FieldName.CompareNoCase(strField) == 0) return TRUE;
    return FALSE;
}

CString CDLDBGrid::WrittenText(int nRow, int nCol, BOOL bUpdate, int nQtyDot, int nPriceDot) const
{
    const CDLGridField& field = m_fields[nCol];
    CString str = GetCellText(nRow, nCol);
    switch (field.FieldType)
    {
    case GridFieldString:
        if (str.IsEmpty() && field.FieldName == "Lot") str = "P01";
        // An emptied work procedure is all procedures, as a new line's is,
        // and so is its name as the grid shows it: no line names none.
        if (field.FieldName == "WP" && (str.IsEmpty() || str == WorkProcedureName("AllWP")))
            str = "AllWP";
        break;
    case GridFieldDate:
        if (str.IsEmpty()) str = TodayText();
        break;
    case GridFieldNumber:
    case GridFieldMoney:
    case GridFieldTotalMoney:
    case GridFieldDouble:
        if (bUpdate && !str.IsEmpty())
        {
            int nDecimals = 4;
            if (field.FieldType == GridFieldNumber) nDecimals = nQtyDot;
            if (field.FieldType == GridFieldMoney) nDecimals = nPriceDot;
            if (field.FieldType == GridFieldTotalMoney) nDecimals = 2;
            FormatNumberText(str, nDecimals, TRUE);
        }
        RemoveCommas(str);
        if (str.IsEmpty()) str = "0";
        break;
    case GridFieldBool:
        // The cell shows the translated word; the field takes the number.
        if (str.IsEmpty() || str == TranslateText("No") || str == "No")
            str = "0";
        else if (str == TranslateText("Yes") || str == "Yes")
            str = "1";
        break;
    default:
        break;
    }
    if (bUpdate && str.IsEmpty() && field.FieldName == "Lot") str = "P01";
    return str;
}

// ------------------------------------------------------------ the writes

BOOL CDLDBGrid::WriteUnderPage(const std::function<BOOL()>& write)
{
    m_bPageRefused = FALSE;
    if (!m_pageGuard) return write();
    CWriteTransaction transaction;
    if (!transaction.IsOK()) return FALSE;
    if (!m_pageGuard())
    {
        transaction.End(FALSE);
        m_bPageRefused = TRUE;
        // Nothing was written: the rows show what is stored.
        DropPendingEdit();
        Requery();
        return FALSE;
    }
    if (!transaction.IsOwn()) return write();
    // Rows written and then rolled back are as they were before, and the
    // lines noted as written are those that stayed.
    const CWrittenLines written = m_written;
    const CRowsSnapshot rows = TakeRowsSnapshot();
    const BOOL bWritten = write();
    if (transaction.End(bWritten)) return TRUE;
    m_written = written;
    if (bWritten || m_bBatchWrite) RestoreRowsSnapshot(rows);
    return FALSE;
}

void CDLDBGrid::NoteWrittenLine(const CString& strUnique, LineWrite write)
{
    if (strUnique.IsEmpty() || UniqueColumnName().IsEmpty())
    {
        m_written.bUnnamed = TRUE;
        return;
    }
    m_written.ids.insert(strUnique);
    // What the line holds now, in the write's transaction: a put-back
    // restores it only while it still holds that.
    std::optional<CLineValues> line;
    if (write == LineWrite::Deleted)
        m_written.left[strUnique] = std::nullopt;
    else if (ReadLine(strUnique, line))
        m_written.left[strUnique] = std::move(line);
    else
        m_written.left.erase(strUnique);
}

void CDLDBGrid::NoteRowWrittenAgain(int nRow)
{
    const RecordKeys* pKeys = GetRecordKeys(nRow);
    if (pKeys && pKeys->hasUnique) NoteWrittenLine(pKeys->unique);
}

CString CDLDBGrid::CurrentRecordUnique()
{
    const CString strUnique = UniqueColumnName();
    if (strUnique.IsEmpty() || !Recordset.IsOpen()) return CString();
    _variant_t value;
    if (!Recordset.GetFieldValue(strUnique, value, FALSE)) return CString();
    return UniqueText(value);
}

void CDLDBGrid::NoteAddedLine()
{
    // The new record is named by the unique value its insert gave it,
    // never by its key: a material may stand on other lines of the page.
    NoteWrittenLine(HasStoredLines() ? CurrentRecordUnique() : CString());
}

BOOL CDLDBGrid::CanWriteRow(int nRow)
{
    return RowHasMaterial(nRow) && RowMaterialFound(nRow, TRUE) && RowCodesFound(nRow);
}

CString CDLDBGrid::TypedLineMaterial(int nRow) const
{
    const int nCol = GetFieldIndex("MateCode");
    if (nCol < 0 || !IsValidRow(nRow) || !IsWrittenColumn(nCol)) return CString();
    const CString strCode = GetCellText(nRow, nCol);
    if (strCode.IsEmpty() || GetRowState(nRow) == GridRowAdded) return strCode;
    // A stored line keeps the material it was read with unchecked.
    const RecordKeys* pKeys = GetRecordKeys(nRow);
    const size_t n = static_cast<size_t>(nCol);
    if (pKeys && n < pKeys->cells.size() && pKeys->cells[n] == strCode) return CString();
    return strCode;
}

BOOL CDLDBGrid::RowMaterialFound(int nRow, BOOL bTell)
{
    const CString strCode = TypedLineMaterial(nRow);
    if (strCode.IsEmpty()) return TRUE;
    BOOL bFound = FALSE;
    if (!FindMateRow(strCode, bFound)) return FALSE;
    if (bFound) return TRUE;
    if (bTell)
    {
        CString strMsg;
        strMsg.Format(TranslateText("Line %d: material '%s' is not found!"),
                      GetRowNumberBase() + GetRowLine(nRow) + 1, strCode.GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
}

BOOL CDLDBGrid::AddRecord(int nRow, int)
{
    if (!IsValidRow(nRow) || !CanWriteRow(nRow) || !RowValuesFit(nRow)) return FALSE;
    try
    {
        if (!Recordset.AddNew()) return FALSE;
        for (int k = 0; k < ParentFieldList.GetSize(); ++k)
            Recordset.PutFieldValue(ParentFieldList[k], k < ParentFieldValues.GetSize()
                                                            ? ParentFieldValues[k]
                                                            : CString());
        const int nLastLinkCol = LastLinkColumn();
        for (int i = 0; i < GetFieldCount(); ++i)
            if (IsWrittenColumn(i, nLastLinkCol))
                Recordset.PutFieldValue(m_fields[i].FieldName,
                                        WrittenText(nRow, i, FALSE, kAppDecimals, kAppDecimals));
        ::Recordset& rs = *Recordset.m_pRecordset;
        try
        {
            rs.Update();
        }
        catch (const DataError& e)
        {
            Recordset.CancelUpdate();
            if (e.Kind() == DataErrorKind::DuplicateKey)
                RefuseDuplicateLine(nRow);
            else
                ReportComError(e, "CDLDBGrid::AddRecord", "");
            return FALSE;
        }
        Recordset.CancelUpdate(); // the wrapper's edit status: written
        SetRowState(nRow, GridRowLoaded);
        m_bTotalsStale = TRUE;
        NoteAddedLine();
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CDLDBGrid::AddRecord", "");
        try
        {
            Recordset.CancelUpdate();
        }
        catch (const _com_error& e2)
        {
            ReportComError(e2, "CDLDBGrid::AddRecord", "CancelUpdate");
        }
        return FALSE;
    }
}

void CDLDBGrid::RefuseChangedRow() const
{
    AfxMessageBox(TranslateText("This row has been changed or deleted by another user since it "
                                "was read; nothing was saved. Your entries are kept."),
                  MB_OK | MB_ICONEXCLAMATION);
}

void CDLDBGrid::OnLineMaterialTyped(int) {}

BOOL CDLDBGrid::OnImportedLineAdded(int)
{
    return TRUE;
}

void CDLDBGrid::RefuseDuplicateLine(int nRow) const
{
    const CString strKey =
        KeyFieldList.GetSize() > 0 ? GetCellTextByName(nRow, KeyFieldList[0]) : CString();
    const int nLine = GetRowNumberBase() + GetRowLine(nRow) + 1;
    CString strMsg;
    // A line of goods is one of the page's lines by its lot and work
    // procedure as well: the message names them as they were written.
    const int nLotCol = GetFieldIndex("Lot");
    const int nWPCol = GetFieldIndex("WP");
    if (nLotCol >= 0 && IsWrittenColumn(nLotCol))
    {
        const CString strLot = WrittenText(nRow, nLotCol, FALSE, kAppDecimals, kAppDecimals);
        if (nWPCol >= 0 && IsWrittenColumn(nWPCol))
        {
            const CString strWP = WrittenText(nRow, nWPCol, FALSE, kAppDecimals, kAppDecimals);
            strMsg.Format(TranslateText("Line %d: %s in lot %s at work procedure %s is on another "
                                        "line already. Change this line or that one."),
                          nLine, strKey.GetString(), strLot.GetString(),
                          WorkProcedureName(strWP).GetString());
        }
        else
            strMsg.Format(TranslateText("Line %d: %s in lot %s is on another line already. Change "
                                        "this line or that one."),
                          nLine, strKey.GetString(), strLot.GetString());
    }
    else
        strMsg.Format(TranslateText("Line %d: %s is on another line already. Change this line or "
                                    "that one."),
                      nLine, strKey.GetString());
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDLDBGrid::UpdateRecord(int nRow)
{
    if (!IsValidRow(nRow) || !Recordset.IsOpen() || !CanWriteRow(nRow) || !RowValuesFit(nRow))
        return FALSE;
    try
    {
        // The record the row was loaded from, wherever it stands now.
        if (!SeekRowRecord(nRow))
        {
            AfxMessageBox(TranslateText("The record of this row is no longer in the database; "
                                        "the row was not saved."),
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Only what the user changed is written: the link values when they
        // differ from the record's, and the cells whose text differs from
        // the text they were loaded with. Another user's change to any
        // other column stays.
        const RecordKeys* pKeys = GetRecordKeys(nRow);
        std::vector<std::pair<CString, CString>> writes; // field, text
        for (int k = 0; k < ParentFieldList.GetSize(); ++k)
        {
            const int nCol = GetFieldIndex(ParentFieldList[k]);
            if (nCol < 0) continue;
            const CString strValue =
                k < ParentFieldValues.GetSize() ? ParentFieldValues[k] : CString();
            CString strStored;
            Recordset.GetFieldValue(m_fields[nCol].FieldName, strStored, "", FALSE);
            if (strStored != strValue) writes.emplace_back(m_fields[nCol].FieldName, strValue);
        }
        std::vector<int> changedCols;
        int nQtyDot = kAppDecimals;
        int nPriceDot = kAppDecimals;
        CString strMate;
        BOOL bLooked = FALSE;
        for (int i = 0; i < GetFieldCount(); ++i)
        {
            if (!IsWrittenColumn(i)) continue;
            if (!strMate.IsEmpty() && !bLooked)
            {
                LookupMateDots(strMate, nQtyDot, nPriceDot);
                bLooked = TRUE;
            }
            const CString str = WrittenText(nRow, i, TRUE, nQtyDot, nPriceDot);
            if (strMate.IsEmpty() && IsMateCodeColumn(i)) strMate = str;
            const size_t n = static_cast<size_t>(i);
            if (pKeys && n < pKeys->cells.size() && GetCellText(nRow, i) == pKeys->cells[n])
                continue;
            writes.emplace_back(m_fields[i].FieldName, str);
            changedCols.push_back(i);
        }
        // The recordset may have been read again since the row was loaded:
        // a changed column must still hold what the user saw.
        for (int i : changedCols)
        {
            const size_t n = static_cast<size_t>(i);
            if (!pKeys || n >= pKeys->read.size() || !pKeys->read[n]) continue;
            _variant_t current;
            if (Recordset.GetFieldValue(m_fields[i].FieldName, current, FALSE) &&
                current != *pKeys->read[n])
            {
                RefuseChangedRow();
                return FALSE;
            }
        }
        if (!writes.empty())
        {
            Recordset.Edit();
            for (const auto& [strField, strText] : writes)
                Recordset.PutFieldValue(strField, strText);
            ::Recordset& rs = *Recordset.m_pRecordset;
            // The changed columns' values as read join the key in the
            // WHERE: a record another user changed there is not found.
            rs.SetUpdateCriteria(adCriteriaUpdCols);
            try
            {
                rs.Update();
            }
            catch (const DataError& e)
            {
                Recordset.CancelUpdate();
                if (e.Kind() == DataErrorKind::RowChanged)
                    RefuseChangedRow();
                else if (e.Kind() == DataErrorKind::DuplicateKey)
                    RefuseDuplicateLine(nRow);
                else
                    ReportComError(e, "CDLDBGrid::UpdateRecord", "");
                return FALSE;
            }
            Recordset.CancelUpdate(); // the wrapper's edit status: written
            NoteWrittenLine(pKeys && pKeys->hasUnique ? pKeys->unique : CString());
        }
        if (!m_bBatchWrite)
        {
            OpenQuery(CString());
            MoveToRecord(GetTopRow() + nRow + 1);
        }
        SetRowState(nRow, GridRowLoaded);
        return TRUE;
    }
    catch (const _com_error&)
    {
        ShowLastError("ERROR");
        return FALSE;
    }
}

BOOL CDLDBGrid::DeleteRecord(int nRow)
{
    if (!IsValidRow(nRow) || UniqueField < 0 || UniqueField >= GetFieldCount()) return FALSE;
    const CDLGridField& field = m_fields[UniqueField];
    if (!SqlIsPlainName(TableName) || !SqlIsPlainName(field.FieldName)) return FALSE;

    // The value the row was loaded with: an edited cell must not pick
    // another record.
    const RecordKeys* pKeys = GetRecordKeys(nRow);
    CString strValue = pKeys && pKeys->hasUnique ? pKeys->unique : GetCellText(nRow, UniqueField);
    const CString strUnique = strValue;
    if (field.FieldType == GridFieldString || field.FieldType == GridFieldDate)
        strValue = SqlQuote(strValue);
    else
    {
        RemoveCommas(strValue);
        if (strValue.IsEmpty()) return FALSE;
        if (!IsNumeric(strValue))
        {
            AfxMessageBox(TranslateText("The row's key is not a number; nothing was deleted."),
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    CString strSql;
    strSql.Format("Delete From %s Where %s=%s", TableName.GetString(), field.FieldName.GetString(),
                  strValue.GetString());
    if (!ExecuteSQL(strSql, TRUE)) return FALSE;
    SetRowState(nRow, GridRowLoaded);
    m_bTotalsStale = TRUE;
    NoteWrittenLine(strUnique, LineWrite::Deleted);
    return TRUE;
}

// ------------------------------------------------------- saving by state

BOOL CDLDBGrid::SaveRow(int nRow, BOOL bSave, BOOL bAll)
{
    WaitFind(); // a running find uses the recordset
    const CString strKeyField = KeyFieldList.GetSize() > 0 ? KeyFieldList[0] : CString();
    if (!bSave)
    {
        ReloadRow(nRow);
        return TRUE;
    }
    if (!m_bEditable || !m_bModified)
    {
        UpdateRecordCount();
        return FALSE;
    }

    BOOL bResult = FALSE;
    const int nState = GetRowState(nRow);
    if (nState == GridRowBlank) return TRUE;
    if (nState != GridRowLoaded || bAll)
        bResult = WriteUnderPage(
            [&]()
            {
                switch (nState)
                {
                case GridRowLoaded:
                case GridRowChanged:
                    return UpdateRecord(nRow);
                case GridRowAdded:
                    return AddRecord(nRow, 0);
                case GridRowDeleted:
                    return DeleteRecord(nRow);
                default:
                    return FALSE;
                }
            });
    m_bTotalsStale = TRUE;
    // A page no longer open refused the row: the rows were read again.
    if (m_bPageRefused)
    {
        UpdateRecordCount();
        return FALSE;
    }
    if (!bResult && nState == GridRowAdded) SetRowState(nRow, GridRowBlank);

    // The row is read back from its own record: the one its insert made,
    // or the one it was loaded from. Its key may stand on other records
    // too (a material on another lot or step).
    if (bResult && nState == GridRowAdded)
    {
        const CString strNewUnique = CurrentRecordUnique();
        CString strNewKey;
        const int nKeyCol = GetFieldIndex(strKeyField);
        if (KeyFieldList.GetSize() == 1)
            Recordset.GetFieldValue(nKeyCol >= 0 ? m_fields[nKeyCol].FieldName : strKeyField,
                                    strNewKey, "", TRUE);
        // The recordset holds the new record as written, without the
        // values the database filled in (defaults); read it again so a
        // later update of the row finds it.
        OpenQuery(CString());
        ReloadRow(nRow, strNewUnique, strNewKey);
    }
    else if (bResult)
        ReloadRow(nRow);
    UpdateRecordCount();
    return bResult;
}

BOOL CDLDBGrid::SaveChanges(BOOL bSave, BOOL bAll)
{
    WaitFind(); // a running find uses the recordset
    if (!bSave)
    {
        // A refill: the edits not yet written stay pending.
        const BOOL bModified = m_bModified;
        Requery();
        m_bModified = bModified;
        InvalidateBody();
        return TRUE;
    }
    // A rewrite of every row (the link value changed) writes even when no
    // row was edited.
    if (m_bEditable && (m_bModified || bAll))
    {
        // A cell whose row the grid refused to write (and told why) stops
        // the save: a refused new row went back to blank and would be
        // skipped below as if there were nothing to write.
        if (!ValidateCell(m_nCurRow, m_nCurCol)) return FALSE;
        // The rows are written against the recordset as it was loaded: a
        // rewrite under a changed link value must still find every row's
        // record, so nothing is reopened until the last row is written.
        m_bBatchWrite = TRUE;
        const BOOL bAllWritten = WriteUnderPage(
            [&]()
            {
                // The materials the lines name are held in code order before
                // any line is written, so two stations saving lines never
                // wait for each other's materials in a circle; each line's
                // check then finds its material held (on SQLite the
                // materials are found in one read).
                CHeldRowLocks heldMates;
                std::vector<CString> mateCodes;
                for (int i = 0; i < GetRowCount(); ++i)
                    if (GetRowState(i) == GridRowAdded || GetRowState(i) == GridRowChanged)
                        if (CString strCode = TypedLineMaterial(i); !strCode.IsEmpty())
                            mateCodes.push_back(strCode);
                BOOL bWritten = HoldMateRows(std::move(mateCodes));
                for (int i = 0; i < GetRowCount() && bWritten; ++i)
                {
                    // A new line typed into and emptied again holds nothing.
                    if (IsEmptyNewRow(i)) SetRowState(i, GridRowBlank);
                    switch (GetRowState(i))
                    {
                    case GridRowLoaded:
                        if (bAll) bWritten = UpdateRecord(i);
                        break;
                    case GridRowAdded:
                        bWritten = AddRecord(i, 0);
                        break;
                    case GridRowChanged:
                        bWritten = UpdateRecord(i);
                        break;
                    case GridRowDeleted:
                        // A new line deleted before it was ever written
                        // (it waited for its material) has no record.
                        bWritten = GetRecordKeys(i) ? DeleteRecord(i) : TRUE;
                        break;
                    default:
                        break;
                    }
                }
                return bWritten;
            });
        m_bBatchWrite = FALSE;
        // A failed write stops at that row and keeps the rows as they
        // stand, so the caller can roll back and the user keep the edits.
        if (!bAllWritten) return FALSE;
        Requery();
    }
    SetModified(FALSE);
    return TRUE;
}

BOOL CDLDBGrid::OnCellCommitted(int nRow)
{
    m_bPageRefused = FALSE;
    if (nRow < 0 || !Recordset.IsOpen()) return FALSE;
    // A new line waits for its material before it is written: a user who
    // starts with its quantity goes on to the material's cell. Its codes and
    // figures are told at once all the same.
    if (AwaitsMaterial(nRow)) return RowValuesFit(nRow) && RowCodesFound(nRow);
    // The material just typed into a new line: the grid proposes the rest,
    // and a line whose key another line holds waits for its lot.
    if (m_nCommittingCol >= 0 && m_nCommittingCol == WrittenMaterialColumn() &&
        GetRowState(nRow) == GridRowAdded && !GetRecordKeys(nRow))
    {
        OnLineMaterialTyped(nRow);
        if (AwaitsLot(nRow))
        {
            RepaintRow(nRow);
            return RowValuesFit(nRow) && RowCodesFound(nRow);
        }
    }
    if (!SaveRow(nRow, TRUE, FALSE))
    {
        // The rows show what is stored again, and so do the totals.
        if (m_bPageRefused) UpdateAllTotal();
        return FALSE;
    }
    UpdateAllTotal();
    RepaintRow(nRow);
    return TRUE;
}

void CDLDBGrid::RepaintRow(int nRow)
{
    if (!m_hWnd || !IsValidRow(nRow)) return;
    InvalidateRow(nRow);
    InvalidateInParents(GetRowRect(nRow));
}

// ------------------------------------------------ adding, deleting rows

CDLGridRow* CDLDBGrid::AddRow()
{
    CDLGridRow* pRow = nullptr;
    if (GetRowCount() < GetPageRowCount())
        pRow = CDLGrid::AddRow();
    else
    {
        // Make room: the page moves to its last position first.
        SetTopRow(RecordCount - GetPageRowCount() + 1);
        FillPage();
        pRow = CDLGrid::AddRow();
        if (m_hWnd) SetScrollPos(SB_VERT, RecordCount, TRUE);
    }
    // A new row may take the place in memory of a row dropped earlier: it
    // has no record yet.
    if (pRow) m_recordKeys.erase(pRow);
    if (m_hWnd) Invalidate();
    return pRow;
}

int CDLDBGrid::DeleteSelectedRows()
{
    if (!m_bEditable) return 0;
    bool bTouched = false;
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_rows[i]->IsSelected())
        {
            DeleteRow(i);
            bTouched = true;
        }
    SaveChanges(TRUE, FALSE);
    FillPage();
    if (bTouched && m_hWnd)
    {
        CRect rc;
        GetClientRect(&rc);
        InvalidateInParents(rc);
    }
    return 0;
}

void CDLDBGrid::DeleteAllRecords()
{
    for (int i = 0; i < GetRowCount(); ++i)
        DeleteRow(i);
    SaveChanges(TRUE, TRUE);
}

// -------------------------------------------------------- lookup mappings

void CDLDBGrid::AddFieldMap(int nCtrlId, int nSourceCol, int nTargetCol)
{
    MapCtrlIds.push_back(nCtrlId);
    MapSourceCols.push_back(nSourceCol);
    MapTargetCols.push_back(nTargetCol);
    MapTargetFields.emplace_back();
}

void CDLDBGrid::AddFieldMap(int nCtrlId, int nSourceCol, const CString& strTargetField)
{
    MapCtrlIds.push_back(nCtrlId);
    MapSourceCols.push_back(nSourceCol);
    MapTargetCols.push_back(-1);
    MapTargetFields.push_back(strTargetField);
}

void CDLDBGrid::GetFieldMap(int n, int* pnCtrlId, int* pnSourceCol, int* pnTargetCol) const
{
    if (n < 0 || n >= GetFieldMapCount()) return;
    if (pnCtrlId) *pnCtrlId = MapCtrlIds[n];
    if (pnSourceCol) *pnSourceCol = MapSourceCols[n];
    if (pnTargetCol)
        *pnTargetCol =
            MapTargetFields[n].IsEmpty() ? MapTargetCols[n] : GetFieldIndex(MapTargetFields[n]);
}

LRESULT CDLDBGrid::OnLookupPick(WPARAM nCtrlId, LPARAM lParam)
{
    if (lParam != 0) return 0;
    for (int k = 0; k < GetFieldMapCount(); ++k)
    {
        if (MapCtrlIds[k] != static_cast<int>(nCtrlId)) continue;
        CWnd* pChild = m_hWnd ? GetDlgItem(static_cast<int>(nCtrlId)) : nullptr;
        auto* pSource = dynamic_cast<IGridLookupSource*>(pChild);
        if (!pSource) continue;
        const int nTarget =
            MapTargetFields[k].IsEmpty() ? MapTargetCols[k] : GetFieldIndex(MapTargetFields[k]);
        if (nTarget < 0) continue;
        const CString str = pSource->GetListCurrentText(MapSourceCols[k]);
        SetCellText(m_nCurRow, nTarget, str);
        InvalidateCell(m_nCurRow, nTarget);
    }
    return 0;
}
