#include "shell/MainActions.h"

#include "shell/MainFrame.h"
#include "lists/ListActions.h"
#include "pages/DataInputDlgList.h"
#include "report/print/TemplateBackup.h"
#include "ui/dialogs/DataClear.h"

void RegisterMainActions()
{
    // Each library's registration function is called here as the library
    // joins the program.
    RegisterDataClearActions();
    RegisterSystemParameterAction();
    RegisterReportTemplateActions();
    RegisterListActions();
    RegisterPageKindListClass();
}
