// CDLGrid: the rows to and from the sheet "Sheet1" of a workbook, in the
// columns a user sees only (neither hidden nor collapsed). An export writes
// what the grid shows, its figures as number cells and its dates as date
// cells; an import takes the sheet's cell texts as they are, but for a row
// with a value its column cannot hold, which it leaves out and names.
#include "grid/DLGrid.h"

#include "common/LanguageTable.h"
#include "grid/GridImportRows.h"
#include "grid/GridWorkbook.h"
#include "grid/SpreadSheet.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/FileDialog.h"

#include <algorithm>

namespace
{

// Sheet rows after this one end the import when they are blank.
constexpr long kLastBlankImportRow = 10000;

} // namespace

CString CDLGrid::AskExportPath()
{
    CString strParent;
    if (CWnd* pParent = GetParent()) pParent->GetWindowText(strParent);
    // The proposed name: the window's title, which is in the user's language
    // (the grid's own title is the untranslated name of its list); the
    // grid's, translated, only for a window without a title.
    CString strName = strParent.IsEmpty() ? TranslateText(m_strTitle) : strParent;
    strName.Replace('/', '-');
    CFileDialog dlg(FALSE, "xlsx", strName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    TranslateText(kGridWorkbookSaveFilter), this);
    return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
}

void CDLGrid::OnExportExcel()
{
    const CString strPath = AskExportPath();
    if (strPath.IsEmpty()) return;

    const std::vector<int> columns = GetSeenColumns();
    CStringArray header;
    std::vector<int> types;
    for (const int nCol : columns)
    {
        const CDLGridField& field = m_fields[nCol];
        header.Add(field.FieldCaption);
        types.push_back(field.FieldType);
    }
    std::vector<CStringArray> rows;
    for (int r = 0; r < GetRowCount(); ++r)
    {
        if (m_rows[r]->nState == GridRowDeleted) continue;
        CStringArray& values = rows.emplace_back();
        for (const int nCol : columns)
            values.Add(GetShownCellText(r, nCol));
    }
    CString strError;
    if (!WriteGridWorkbook(strPath, header, rows, strError, types))
        AfxMessageBox(strError, MB_ICONERROR);
}

void CDLGrid::OnImportExcel()
{
    CFileDialog dlg(TRUE, "xls", nullptr, OFN_HIDEREADONLY, TranslateText(kGridWorkbookFilter),
                    nullptr);
    if (dlg.DoModal() != IDOK) return;

    CSpreadSheet sheet(dlg.GetPathName(), "Sheet1");
    if (sheet.GetRowCount() < 1 || sheet.GetColumnCount() < 1)
    {
        // A file that could not be read says why under the message.
        CString strText = TranslateText("The excel file can't be empty!");
        CString strReason = sheet.GetLastErrorText();
        strReason.TrimRight("\n");
        if (!strReason.IsEmpty()) strText += "\n" + strReason;
        AfxMessageBox(strText);
        return;
    }

    CGridImportRows import(*this);
    const std::vector<int>& columns = import.GetColumns();
    CStringArray values;
    sheet.ReadRow(values, 1); // the header row is not imported
    if (const CString strWrong = import.CheckHeader(values); !strWrong.IsEmpty())
    {
        AfxMessageBox(strWrong, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (long r = 2; r <= sheet.GetRowCount(); ++r)
    {
        if (!sheet.ReadRow(values, r)) break;
        const int n =
            std::min(static_cast<int>(columns.size()), static_cast<int>(values.GetSize()));
        bool bBlank = true;
        for (int k = 0; k < n && bBlank; ++k)
            bBlank = values[k].IsEmpty();
        if (bBlank && r > kLastBlankImportRow) break;
        if (!import.TakeRow(r, values)) continue;
        if (!AddRow()) break; // the row limit
        const int nRow = GetRowCount() - 1;
        SetRowState(nRow, GridRowAdded);
        for (int k = 0; k < n; ++k)
            SetCellText(nRow, columns[k], values[k]);
        SetModified(TRUE);
    }
    Invalidate();
    OnImportFinished();
    if (const CString strLeftOut = import.GetLeftOutText(); !strLeftOut.IsEmpty())
        AfxMessageBox(strLeftOut, MB_OK | MB_ICONEXCLAMATION);
    AfxMessageBox(TranslateText("Finish import from Excel!"));
}
