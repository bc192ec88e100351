// The runtime classes ui/ registers at start-up.
#include "ui/UiClasses.h"

#include "ui/controls/ColumnTreeView.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/GroupBoxMC.h"
#include "ui/controls/MyButton.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/PrintStatic.h"
#include "ui/controls/RelationGridCtrl.h"
#include "ui/controls/RegisterWnd.h"
#include "ui/controls/ShockwaveFlash.h"

// A control that is to be created from a stored class name needs an entry in this table, as the
// loop registers nothing else. RUNTIME_CLASS refers to a static object of the class, and that
// reference is what makes the linker take the control's object file from the library.
void RegisterUiClasses()
{
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CMyButton),      RUNTIME_CLASS(CRegisterWnd),
        RUNTIME_CLASS(CPrintEdit),     RUNTIME_CLASS(CNotesEdit),
        RUNTIME_CLASS(CReadOnlyEdit),  RUNTIME_CLASS(CPasswordEdit),
        RUNTIME_CLASS(CPrintButton),   RUNTIME_CLASS(CPrintCheck),
        RUNTIME_CLASS(CPrintStatic),   RUNTIME_CLASS(CGroupBoxMC),
        RUNTIME_CLASS(CDateTimeMC),    RUNTIME_CLASS(CShockwaveFlash),
        RUNTIME_CLASS(CDLImgCtrl),     RUNTIME_CLASS(CRelationGridCtrl),
        RUNTIME_CLASS(CColumnTreeView)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
}
