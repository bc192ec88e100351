#include "modules/purchasing/PurcDlg.h"

IMPLEMENT_DYNCREATE(CPurcDlg, CBasicPurcDlg)
IMPLEMENT_DYNCREATE(CPurcQuoteDlg, CBasicPurcDlg)
IMPLEMENT_DYNCREATE(CPurcReturnDlg, CBasicPurcDlg)

CPurcDlg::CPurcDlg()
{
    m_strFormTitle = "Purchase Order";
    m_nRightsByte = 21;
}

void CPurcDlg::InitTypeCode()
{
    SetTypeCode(1);
}

CPurcQuoteDlg::CPurcQuoteDlg()
{
    m_strFormTitle = "Purchase Enquire";
    m_nRightsByte = 20;
}

void CPurcQuoteDlg::InitTypeCode()
{
    SetTypeCode(0);
}

CPurcReturnDlg::CPurcReturnDlg()
{
    m_strFormTitle = "Purchase Return";
    m_nRightsByte = 37;
}

void CPurcReturnDlg::InitTypeCode()
{
    SetTypeCode(2);
}
