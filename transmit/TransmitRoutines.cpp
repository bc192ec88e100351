// The table of the follow-on routines by module id.
#include "transmit/TransmitRoutines.h"

#include "common/Rights.h"

TransmitRoutine GetTransmitRoutine(unsigned int nModuleID)
{
    switch (nModuleID)
    {
    case RightsByte::SaleQuote:
        return CopySalePage;
    case RightsByte::FormSaleIn:
        return SaleToInPages;
    case RightsByte::FormSaleOrder:
        return SaleToOutPages;
    case RightsByte::FixIn:
        return CopyStockPage;
    case RightsByte::OEMProduce:
        return OEMOrderToOutPage;
    // A module without a follow-on routine gives null, so the result must be tested before it is
    // called; a call through a null pointer is undefined.
    default:
        return nullptr;
    }
}
