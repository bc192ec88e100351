/*
 * Carries out the two clearing commands, each as a chain of early exits that reaches
 * ClearAccountData only after a Yes. RunDataClear takes its options from the dialog, while
 * UnInitial fills them in itself and shows no dialog. RegisterDataClearActions ties both to their
 * command ids.
 */
#include "ui/dialogs/DataClear.h"

#include "common/LanguageTable.h"
#include "common/business/AccountDataClear.h"
#include "platform/base/MessageBox.h"
#include "ui/dialogs/DataClearDlg.h"
#include "ui/frames/NamedActions.h"

namespace
{

BOOL Confirm(const char* pszQuestion)
{
    // No is the default button, so pressing Enter by reflex starts nothing; any answer but Yes
    // counts as a refusal.
    return AfxMessageBox(TranslateText(pszQuestion), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

} // namespace

BOOL CDataClear::RunDataClear()
{
    CDataClearDlg dlg;
    if (dlg.DoModal() != IDOK) return FALSE;
    if (!Confirm("Are you sure to Clear datas in system? DataClear will clear the datas you "
                 "select. You should backup the account(use 'save as') before."))
        return FALSE;
    // The window is gone by now, but dlg still holds the options that its OK copied into
    // m_options.
    if (!ClearAccountData(dlg.m_options)) return FALSE;
    AfxMessageBox(TranslateText("DataClear Success!"));
    return TRUE;
}

BOOL CDataClear::UnInitial()
{
    CDataClearOptions options;
    options.bAllAccounts = TRUE;
    options.bGeneralPages = TRUE;
    options.bResetUnchecked = TRUE;
    if (!Confirm("Are you sure to UnInitial the system? UnInitial will clear all general pages "
                 "and uncheck initial pages. You should backup the account(use 'save as') "
                 "before."))
        return FALSE;
    if (!ClearAccountData(options)) return FALSE;
    AfxMessageBox(TranslateText("UnInit Success!"));
    return TRUE;
}

void RegisterDataClearActions()
{
    // The lambda captures nothing and builds a fresh CDataClear on each call, so no object has to
    // outlive the registration.
    CNamedActions::Register(kDataClearCommand,
                            [](const NamedActionArgs&) { return CDataClear().RunDataClear(); });
    CNamedActions::Register(kUnInitialCommand,
                            [](const NamedActionArgs&) { return CDataClear().UnInitial(); });
}
