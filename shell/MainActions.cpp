#include "shell/MainActions.h"

#include "forms/CustomLabelDlg.h"
#include "pages/FormTemplateView.h"
#include "shell/MainFrame.h"
#include "ui/dialogs/DataClear.h"

void RegisterMainActions()
{
    // Each library's registration function is called here as the library
    // joins the program.
    RegisterDataClearActions();
    RegisterSystemParameterAction();
    RegisterFormActions();
    RegisterPageActions();
}
