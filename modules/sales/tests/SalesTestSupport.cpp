/*
 * Defines the run-time class data of three window classes and routes WM_CREATE for one.
 */
#include "SalesTest.h"

IMPLEMENT_DYNCREATE(CCustDlg, CMultiMainSubViewEx)
IMPLEMENT_DYNCREATE(CCustContactGrid, CDLDBGrid)
IMPLEMENT_DYNCREATE(CRegionCombo, CDepartmentCombo)

BEGIN_MESSAGE_MAP(CCustDlg, CMultiMainSubViewEx)
ON_WM_CREATE()
END_MESSAGE_MAP()
