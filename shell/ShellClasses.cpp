/*
 * Registers the runtime classes of the lower libraries and then the shell's own, so that they can
 * be found by name.
 */
#include "shell/ShellClasses.h"

#include "grid/GridClasses.h"
#include "shell/DBAppView.h"
#include "shell/EmplDlg.h"
#include "shell/EmplView.h"
#include "shell/MainFrame.h"
#include "shell/MainToolBar24.h"
#include "shell/Mirolan2007App.h"
#include "shell/Mirolan2007View.h"
#include "shell/QuickFindBar.h"
#include "ui/UiClasses.h"

void RegisterShellClasses()
{
    RegisterUiClasses();
    // The grids and combos that stored form layouts create by name.
    RegisterGridClasses();
    // RUNTIME_CLASS refers to each class directly, which makes the linker keep its object file. A
    // new shell class that is looked up by name needs an entry here.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMirolan2007Doc), RUNTIME_CLASS(CMirolan2007View),
        RUNTIME_CLASS(CDBAppView), RUNTIME_CLASS(CMainToolBar24),  RUNTIME_CLASS(CQuickFindBar),
        RUNTIME_CLASS(CEmplView),  RUNTIME_CLASS(CEmplDlg)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
}
