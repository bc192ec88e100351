// CDLDBGrid: the export of every record of the grid's recordset, as the
// grid shows it, to a new workbook where the user chooses, offered to the desktop's spreadsheet
// application, and the import of a sheet's rows as new
// records through the grid's own insert.
#include "grid/DLDBGrid.h"

#include "common/LanguageTable.h"
#include "common/Shell.h"
#include "common/SqlText.h"
#include "common/db/SqlExec.h"
#include "grid/GridImportRows.h"
#include "grid/GridWorkbook.h"
#include "grid/ImportWizardDlg.h"
#include "grid/SpreadSheet.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/FileDialog.h"
#include "ui/controls/FieldLook.h"

#include <algorithm>
#include <string>

namespace
{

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

} // namespace

BOOL CDLDBGrid::CanOpenExportedWorkbook()
{
    return HasDesktopApplication(kGridWorkbookMimeType);
}

BOOL CDLDBGrid::OpenExportedWorkbook(const CString& strPath)
{
    return ShellOpen(strPath);
}

void CDLDBGrid::OnExportExcel()
{
    const CString strPath = AskExportPath();
    if (strPath.IsEmpty()) return;
    WaitFind(); // a running find uses the recordset
    // The header: the captions of the columns a user sees, up to the first
    // caption met before.
    std::vector<int> columns;
    std::vector<int> types;
    CStringArray header;
    for (const int nCol : GetSeenColumns())
    {
        const CString& strCaption = m_fields[nCol].FieldCaption;
        bool bDuplicate = false;
        for (INT_PTR i = 0; i < header.GetSize() && !bDuplicate; ++i)
            bDuplicate = header[i] == strCaption;
        if (bDuplicate)
        {
            AfxMessageBox(TranslateText("The grid can't have same column title!"));
            break;
        }
        header.Add(strCaption);
        columns.push_back(nCol);
        types.push_back(m_fields[nCol].FieldType);
    }

    // One sheet row per record, with the texts the grid shows for it.
    std::vector<CStringArray> rows;
    try
    {
        if (Recordset.IsOpen())
        {
            Recordset.MoveFirst();
            CStringArray cells;
            while (!Recordset.IsEOF() && static_cast<int>(rows.size()) < RecordCount)
            {
                RecordCellTexts(Recordset, kAppDecimals, kAppDecimals, cells);
                CStringArray& values = rows.emplace_back();
                for (int nCol : columns)
                    values.Add(ShownText(cells[nCol]));
                Recordset.MoveNext();
            }
        }
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CDLDBGrid::OnExportExcel", "");
    }
    if (Recordset.IsOpen()) MoveToRecord(GetTopRow() + 1);

    CString strError;
    if (!WriteGridWorkbook(strPath, header, rows, strError, types))
    {
        AfxMessageBox(strError, MB_ICONERROR);
        return;
    }
    // The file is the user's now: it is offered to the desktop's
    // spreadsheet application when there is one, and a failed start says
    // where the file is.
    CString strText;
    if (!CanOpenExportedWorkbook())
    {
        strText.Format(TranslateText("The workbook was saved as %s."), strPath.GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    strText.Format(TranslateText("The workbook was saved as %s. Open it now?"),
                   strPath.GetString());
    if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (OpenExportedWorkbook(strPath)) return;
    strText.Format(TranslateText("The workbook was saved as %s, but it could not be opened."),
                   strPath.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

void CDLDBGrid::OnImportExcel()
{
    // A record list imports into its table itself.
    CWnd* pParent = GetParent();
    if (pParent && dynamic_cast<IGridListOwner*>(pParent))
    {
        pParent->PostMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
        return;
    }

    AfxMessageBox(TranslateText("Caution: Select the correct sheet name and header line."));
    CFileDialog dlg(TRUE, "xls", nullptr, OFN_HIDEREADONLY, TranslateText(kGridWorkbookFilter),
                    nullptr);
    if (dlg.DoModal() != IDOK) return;
    CImportWizardDlg wizard(this);
    if (wizard.DoModal() != IDOK) return;

    const CString strSheet = wizard.GetSheetName();
    CSpreadSheet sheet(dlg.GetPathName(), strSheet);
    if (sheet.GetRowCount() < 1 || sheet.GetColumnCount() < 1)
    {
        CString strText;
        strText.Format(TranslateText("Can't find the sheet name(%s) OR The excel file is empty!"),
                       strSheet.GetString());
        CString strReason = sheet.GetLastErrorText();
        strReason.TrimRight("\n");
        if (!strReason.IsEmpty()) strText += "\n" + strReason;
        AfxMessageBox(strText);
        return;
    }

    // The sheet's columns are those the grid shows, in its order; a header
    // that names them in other places imports nothing.
    const long nHeader = wizard.GetHeaderRow();
    CGridImportRows import(*this);
    const std::vector<int>& columns = import.GetColumns();
    CStringArray values;
    sheet.ReadRow(values, nHeader);
    if (const CString strWrong = import.CheckHeader(values); !strWrong.IsEmpty())
    {
        AfxMessageBox(strWrong, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    BOOL bRefused = FALSE;
    for (long i = nHeader + 1; i <= sheet.GetRowCount() && !bRefused; ++i)
    {
        if (!sheet.ReadRow(values, i)) break;
        const int n =
            std::min(static_cast<int>(columns.size()), static_cast<int>(values.GetSize()));
        bool bBlank = true;
        for (int k = 0; k < n && bBlank; ++k)
            bBlank = values[k].IsEmpty();
        if (bBlank)
        {
            if (AfxMessageBox(TranslateText("There are null row in grid, Continue?"), MB_YESNO) ==
                IDNO)
                break;
            continue;
        }
        // A row with a value its column cannot hold is left out and named
        // at the end.
        if (!import.TakeRow(i, values)) continue;
        // The grid's first row carries each sheet row to the insert.
        if (GetRowCount() == 0 && !CDLGrid::AddRow()) break;
        SetRowState(0, GridRowAdded);
        for (int k = 0; k < n; ++k)
            SetCellText(0, columns[k], DropZeroDecimals(values[k]));
        // A collapsed column takes nothing from the sheet, nor what the
        // row before left in it.
        for (const int nCol : import.GetCollapsedColumns())
            SetCellText(0, nCol, "");
        // Each line is written as a line typed into the grid is: under the
        // page that owns the lines, held first, and refused (told with the
        // save's message) once that page is no longer open; the first
        // refusal ends the import. The master rows a line needs are added
        // in the same transaction, so a refused line adds none.
        WriteUnderPage(
            [this]()
            {
                OnPrepareImportedRow(0);
                return AddRecord(0, 0) && OnImportedLineAdded(0);
            });
        bRefused = m_bPageRefused;
    }

    OnImportFinished();
    if (pParent)
        pParent->PostMessage(WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
    Requery();
    Invalidate();
    if (const CString strLeftOut = import.GetLeftOutText(); !strLeftOut.IsEmpty())
        AfxMessageBox(strLeftOut, MB_OK | MB_ICONEXCLAMATION);
    if (!bRefused) AfxMessageBox(TranslateText("Finish import from Excel!"));
}
