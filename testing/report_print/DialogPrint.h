// Printing a view into a PDF file through the print dialog in the tests, as
// a user does: the dialog script answers the next print dialog with the
// PDF printer writing to a file, and FAB_KEEP_PRINT keeps the printed file
// for a look.
#pragma once

#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/dlg/tests/DialogTestSupport.h"
#include "resources/framework/AfxRes.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Queues the answer to the next print dialog: the PDF printer writing to
// path, with the pages from-to when given.
inline void AnswerPrintDialog(CDialogScript& dialogs, const std::string& path,
                              const char* pszFrom = nullptr, const char* pszTo = nullptr)
{
    dialogs.Push(
        [=](CDialog* p)
        {
            TypeIntoItem(p, IDC_PRINT_FILENAME, path.c_str());
            if (pszFrom)
            {
                ClickDialogItem(p, IDC_PRINT_PAGES);
                TypeIntoItem(p, IDC_PRINT_FROM, pszFrom);
                TypeIntoItem(p, IDC_PRINT_TO, pszTo);
            }
            ClickDialogItem(p, IDOK);
        });
}

// The view's print command (nCmd) answered into the PDF file at path, and
// the messages it queued run.
inline void PrintThroughDialog(CDialogScript& dialogs, CWnd& view, const std::string& path,
                               UINT nCmd = ID_FILE_PRINT)
{
    AnswerPrintDialog(dialogs, path);
    view.SendMessage(WM_COMMAND, nCmd);
    RunUntilIdle();
}

// FAB_KEEP_PRINT names a folder that keeps the printed files: the file at
// path, when written, is copied there under its own name.
inline void KeepPrint(const std::string& path)
{
    const char* pszKeep = std::getenv("FAB_KEEP_PRINT");
    if (pszKeep && *pszKeep && std::filesystem::is_regular_file(path))
        std::filesystem::copy_file(
            path, std::filesystem::path(pszKeep) / std::filesystem::path(path).filename(),
            std::filesystem::copy_options::overwrite_existing);
}
