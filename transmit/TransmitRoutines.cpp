// The table of the follow-on routines by module id.
#include "transmit/TransmitRoutines.h"

TransmitRoutine GetTransmitRoutine(unsigned int nModuleID)
{
    switch (nModuleID)
    {
    case 22: // sale quotes
        return CopySalePage;
    case 52:
        return SaleToInPages;
    case 54:
        return SaleToOutPages;
    case 57:
        return CopyStockPage;
    case 61: // OEM produce orders
        return OEMOrderToOutPage;
    default:
        return nullptr;
    }
}
