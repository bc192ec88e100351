// The editors of the three purchase page kinds, all on the common purchase
// editor: the enquiry (TypeCode 0, rights byte 20), the order (1, byte 21)
// and the return order (2, byte 37). Each names its form and sets its
// type; header, lines, total, supplier fill and code change are the base's.
#pragma once

#include "pages/BasicPurcDlg.h"

class CPurcDlg : public CBasicPurcDlg
{
    DECLARE_DYNCREATE(CPurcDlg)
public:
    CPurcDlg();
    void InitTypeCode() override;
};

class CPurcQuoteDlg : public CBasicPurcDlg
{
    DECLARE_DYNCREATE(CPurcQuoteDlg)
public:
    CPurcQuoteDlg();
    void InitTypeCode() override;
};

class CPurcReturnDlg : public CBasicPurcDlg
{
    DECLARE_DYNCREATE(CPurcReturnDlg)
public:
    CPurcReturnDlg();
    void InitTypeCode() override;
};
