// CDataImport: the workbook import into a record list's table, and the
// import of another account: the source's dialog, its connection and the
// login on it.
#include "forms/DataImport.h"

#include "account/CreateMDB.h"
#include "account/Password.h"
#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADODatabase.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "grid/GridWorkbook.h"
#include "grid/ImportWizardDlg.h"
#include "grid/SpreadSheet.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/FileDialog.h"
#include "ui/dialogs/AccountDlg.h"

#include <vector>

namespace
{

constexpr const char* kWrongLogin = "User name or Password is wrong! Please try again.";

// A number read from a sheet as "3.0" or "3.00" is stored as "3".
CString DropZeroDecimals(const CString& strValue)
{
    if (strValue.Find('.') < 0 || !IsNumericGrouped(strValue)) return strValue;
    CString str = strValue;
    if (str.Right(3) == ".00")
        str = str.Left(str.GetLength() - 3);
    else if (str.Right(2) == ".0")
        str = str.Left(str.GetLength() - 2);
    return str;
}

// One imported column: the sheet column it is read from, the field it is
// written to and the column's type.
struct ImportColumn
{
    INT_PTR nSheetColumn;
    CString strField;
    int nType;
};

// The value of one cell for its column's type: texts lose a ".0" or ".00"
// of a number, an empty date is today, numbers lose their commas and an
// empty one is 0. FALSE for a number cell that is no number.
bool CellValue(const ImportColumn& column, const CString& strCell, _variant_t& value)
{
    switch (column.nType)
    {
    case GridFieldString:
    case GridFieldNotes:
        value = _variant_t(DropZeroDecimals(strCell));
        return true;
    case GridFieldDate:
    case GridFieldCurDate:
        value = _variant_t(strCell.IsEmpty() ? DateTextFromToday(0) : strCell);
        return true;
    default:
    {
        CString str = strCell;
        str.Remove(',');
        if (str.IsEmpty()) str = "0";
        if (!IsNumeric(str)) return false;
        // Bound as text, the engine converts it to the column's type.
        value = _variant_t(str);
        return true;
    }
    }
}

enum class RowInsert
{
    Inserted,
    Exists, // the table holds the row's key already; nothing was written
    Failed, // any other failure, shown to the user
};

// Inserts one sheet row on the program's connection. A key the table holds
// already is not an error to show: the caller asks about it. Any other
// failure shows its short text; the statement goes to the log.
RowInsert InsertSheetRow(const CString& strSql, const std::vector<_variant_t>& params)
{
    constexpr const char* kOperation = "CDataImport::ImportFromExcel";
    try
    {
        CheckUnexpectedDataFailure();
        CDBWinApp* pApp = GetDBApp();
        if (!pApp || !pApp->GetConnection()) _com_issue_error(E_POINTER);
        pApp->GetConnection()->Execute(strSql, params);
        return RowInsert::Inserted;
    }
    catch (const DataError& e)
    {
        if (e.IsDuplicateKey()) return RowInsert::Exists;
        ReportComError(e, kOperation, strSql);
    }
    catch (const _com_error& e)
    {
        ReportComError(e, kOperation, strSql);
    }
    catch (...)
    {
        ReportUnknownErrorContinue();
    }
    return RowInsert::Failed;
}

// ASCII letters compared without regard to case, as the stored form of a
// password folds them.
bool SameClearPassword(const CString& strStored, const CString& strTyped)
{
    if (strStored.GetLength() != strTyped.GetLength()) return false;
    for (int i = 0; i < strStored.GetLength(); ++i)
    {
        char a = strStored[i], b = strTyped[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

} // namespace

BOOL CDataImport::ImportFromExcel(CDLDBGrid* pGrid)
{
    if (!pGrid || pGrid->TableName.IsEmpty() || !SqlIsPlainName(pGrid->TableName)) return FALSE;
    AfxMessageBox(TranslateText("Caution: Select the correct sheet name and header line."));
    CFileDialog dlg(TRUE, "xls", nullptr, OFN_HIDEREADONLY, TranslateText(kGridWorkbookFilter),
                    nullptr);
    if (dlg.DoModal() != IDOK) return FALSE;
    CImportWizardDlg wizard(pGrid->GetSafeHwnd() ? pGrid : nullptr);
    if (wizard.DoModal() != IDOK) return FALSE;

    const CString strSheet = wizard.GetSheetName();
    CSpreadSheet sheet(dlg.GetPathName(), strSheet);
    if (sheet.GetRowCount() < 1 || sheet.GetColumnCount() < 1)
    {
        CString strText;
        strText.Format(TranslateText("Can't find the sheet name(%s) OR The excel file is empty!"),
                       strSheet.GetString());
        AfxMessageBox(strText);
        return FALSE;
    }

    // The header row's cells matched against the captions of the visible
    // columns of the grid's own table.
    const long nHeader = wizard.GetHeaderRow();
    CStringArray header;
    sheet.ReadRow(header, nHeader);
    std::vector<ImportColumn> columns;
    for (int nCol = 0; nCol < pGrid->GetFieldCount(); ++nCol)
    {
        const CDLGridField field = pGrid->GetFieldInfo(nCol);
        if (field.IsHidden != 0 || !field.FullFieldName.IsEmpty() ||
            !SqlIsPlainName(field.FieldName))
            continue;
        for (INT_PTR k = 0; k < header.GetSize(); ++k)
            if (header[k] == field.FieldCaption)
            {
                columns.push_back({k, field.FieldName, field.FieldType});
                break;
            }
    }
    CString strSql = "INSERT INTO " + pGrid->TableName + "(";
    CString strValues;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        strSql += (i ? "," : "") + columns[i].strField;
        strValues += i ? ",?" : "?";
    }
    strSql += ") VALUES(" + strValues + ")";

    CWaitCursor wait;
    CStringArray values;
    // A row the list holds already (a run stopped half-way and started
    // again) is left as it is: the user skips it, skips every such row
    // without being asked again, or stops the import.
    bool bSkipExisting = false;
    for (long nRow = nHeader + 1; nRow <= sheet.GetRowCount(); ++nRow)
    {
        if (!sheet.ReadRow(values, nRow)) break;
        std::vector<_variant_t> params;
        BOOL bDone = TRUE;
        for (const ImportColumn& column : columns)
        {
            const CString strCell =
                column.nSheetColumn < values.GetSize() ? values[column.nSheetColumn] : CString();
            _variant_t value;
            if (!CellValue(column, strCell, value))
            {
                CString strText;
                strText.Format(TranslateText("Invalid number: %s"), strCell.GetString());
                AfxMessageBox(strText);
                bDone = FALSE;
                break;
            }
            params.push_back(std::move(value));
        }
        if (bDone)
        {
            const RowInsert result = InsertSheetRow(strSql, params);
            if (result == RowInsert::Exists)
            {
                if (bSkipExisting) continue;
                CString strText;
                strText.Format(TranslateText("Row %ld of the sheet is already in the list and "
                                             "stays as it is. Yes skips every row already in the "
                                             "list, No skips this row only, Cancel stops the "
                                             "import."),
                               nRow);
                const int nAnswer = AfxMessageBox(strText, MB_YESNOCANCEL | MB_ICONQUESTION);
                if (nAnswer == IDCANCEL) break;
                bSkipExisting = nAnswer == IDYES;
                continue;
            }
            bDone = result == RowInsert::Inserted;
        }
        if (!bDone &&
            AfxMessageBox(TranslateText("To be continue?"), MB_YESNO | MB_ICONQUESTION) == IDNO)
            break;
    }
    AfxMessageBox(TranslateText("Finish import from Excel!"));
    return TRUE;
}

BOOL CDataImport::ImportOtherAccount()
{
    CAccountDlg dlg;
    dlg.m_nMode = CAccountDlg::kSelectSource;
    if (dlg.DoModal() != IDOK)
    {
        dlg.m_strUserPass.Empty();
        return FALSE;
    }
    AfxMessageBox(TranslateText("Import data will cost some minute, Please wait..."));
    const BOOL bDone =
        ImportFromAccount(dlg.m_strServerName, dlg.m_strServerAcc, dlg.m_strServerPass,
                          dlg.m_strDBName, dlg.m_strUserName, dlg.m_strUserPass, dlg.m_strDBType);
    dlg.m_strUserPass.Empty();
    return bDone;
}

BOOL CDataImport::ImportFromAccount(const CString& strServerName, const CString& strServerAcc,
                                    const CString& strServerPass, const CString& strDBName,
                                    const CString& strUserName, const CString& strUserPass,
                                    const CString& strDBType)
{
    CWaitCursor wait;
    CDBWinApp* pApp = GetDBApp();
    if (!pApp || !IsDBOpen()) return FALSE;
    CADODatabase source;
    if (!CCreateMDB().Connect(source, strServerName, strServerAcc, strServerPass, strDBName,
                              strDBType))
        return FALSE;
    // The source's employees and rights are copied: only someone who may
    // log in to it may import it.
    if (!CheckSourceLogin(source.GetConnection(), strUserName, strUserPass))
    {
        AfxMessageBox(TranslateText(kWrongLogin));
        source.Close();
        return FALSE;
    }
    const BOOL bDone = ImportAllTables(source.GetConnection(), pApp->GetConnection());
    if (bDone) AfxMessageBox(TranslateText("Success Import Data!"), MB_OK | MB_ICONINFORMATION);
    source.Close();
    return bDone;
}

BOOL CDataImport::ImportAllTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget)
{
    CWaitCursor wait;
    CStringArray failed;
    if (ImportAllTables(pSource, pTarget, failed)) return TRUE;
    ShowFailures(failed);
    return FALSE;
}

void CDataImport::ShowFailures(const CStringArray& failed) const
{
    CString strNames;
    JoinStrings(strNames, ',', failed);
    CString strText;
    strText.Format(TranslateText("These tables were not copied completely: %s"),
                   strNames.GetString());
    for (INT_PTR i = 0; i < m_reasons.GetSize(); ++i)
        strText += "\n" + m_reasons[i];
    strText += "\n" + TranslateText("Nothing was copied: the account is as it was.");
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

void CDataImport::ShowFailedTables(const CStringArray& failed)
{
    CString strNames;
    JoinStrings(strNames, ',', failed);
    CString strText;
    strText.Format(TranslateText("These tables were not copied completely: %s"),
                   strNames.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDataImport::CheckSourceLogin(const ConnectionPtr& pConnection, const CString& strUserName,
                                   const CString& strUserPass)
{
    if (!pConnection || strUserName.IsEmpty()) return FALSE;
    const int nVersion = ReadAccountVersion(pConnection);
    try
    {
        Recordset rs;
        rs.Open("SELECT Code,EmplPass FROM Empl WHERE Code=? OR Name=?", pConnection,
                {_variant_t(strUserName), _variant_t(strUserName)});
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const _variant_t& value = rs.GetCollect("EmplPass");
            const CString strStored = value.IsNullOrEmpty() ? CString() : CString(value);
            const bool bMatch = nVersion <= CDataImport::kLastClearPasswordVersion
                                    ? SameClearPassword(strStored, strUserPass)
                                    : VerifyPassword(strStored, strUserPass) != FALSE;
            if (bMatch) return TRUE;
        }
    }
    catch (const _com_error&)
    {
    }
    return FALSE;
}
