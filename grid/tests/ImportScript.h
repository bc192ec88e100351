// Shared by the tests that import a workbook into a grid: writes a sheet
// with a header row, and queues the answers of the import's open dialog and
// its wizard (the path, the sheet, the header row) as a user gives them.
#pragma once

#include "grid/ImportWizardDlg.h"
#include "grid/SpreadSheet.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/FileDialog.h"
#include "resources/ui/UiResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The first row is the header row.
inline void WriteTestSheet(const std::string& path, const char* pszSheet,
                           const std::vector<std::vector<const char*>>& rows)
{
    CSpreadSheet sheet(path.c_str(), pszSheet);
    sheet.BeginBatch();
    for (size_t r = 0; r < rows.size(); ++r)
    {
        CStringArray values;
        for (const char* p : rows[r])
            values.Add(p);
        ASSERT_TRUE(r == 0 ? sheet.AddHeaderRow(values) : sheet.PutRow(values));
    }
    ASSERT_TRUE(sheet.Commit()) << sheet.GetLastErrorText().str();
}

inline void QueueImportAnswers(CDialogScript& dialogs, const std::string& path,
                               const char* pszSheet = "Sheet1", int nHeader = 1)
{
    dialogs.Push(
        [path](CDialog* p)
        {
            p->SetDlgItemText(edt1, path.c_str());
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
    dialogs.Push(
        [pszSheet, nHeader](CDialog* p)
        {
            auto& page = static_cast<CImportWizardDlg*>(p)->GetSheetPage();
            page.SetDlgItemText(IDC_WIZARD_SHEET, pszSheet);
            page.SetDlgItemInt(IDC_WIZARD_HEADER_ROW, nHeader);
            p->SendMessage(WM_COMMAND, IDC_WIZARD_NEXT, 0);
            p->SendMessage(WM_COMMAND, IDC_WIZARD_NEXT, 0);
        });
}
