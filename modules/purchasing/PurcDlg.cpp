/*
 * Gives each purchase editor its identity: the constructor sets form title and rights byte,
 * InitTypeCode the page type. The three values of a class must name the same page kind, since
 * nothing here compares them.
 */
#include "modules/purchasing/PurcDlg.h"
#include "common/Rights.h"

IMPLEMENT_DYNCREATE(CPurcDlg, CBasicPurcDlg)
IMPLEMENT_DYNCREATE(CPurcQuoteDlg, CBasicPurcDlg)
IMPLEMENT_DYNCREATE(CPurcReturnDlg, CBasicPurcDlg)

CPurcDlg::CPurcDlg()
{
    m_strFormTitle = "Purchase Order";
    m_nRightsByte = RightsByte::PurchaseOrder;
}

void CPurcDlg::InitTypeCode()
{
    SetTypeCode(PurcTypeCode::PurcOrder);
}

CPurcQuoteDlg::CPurcQuoteDlg()
{
    m_strFormTitle = "Purchase Enquire";
    m_nRightsByte = RightsByte::PurchaseEnquire;
}

void CPurcQuoteDlg::InitTypeCode()
{
    SetTypeCode(PurcTypeCode::PurcQuote);
}

CPurcReturnDlg::CPurcReturnDlg()
{
    m_strFormTitle = "Purchase Return";
    m_nRightsByte = RightsByte::PurcReturn;
}

void CPurcReturnDlg::InitTypeCode()
{
    SetTypeCode(PurcTypeCode::PurcReturn);
}
