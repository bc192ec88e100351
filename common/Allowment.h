// The logged-in employee's rights, as every menu and button asks them.
#pragma once

#include "platform/base/Types.h"

// Non-zero when bit nBit (0-7) of byte nByte (0-63) of the employee's rights
// block is set; 0 for an index out of range or when the application is not a
// CDBWinApp.
int HasAllowment(int nByte, int nBit);
// The same over the 256-byte stock rights block (byte 0-255).
int HasStockAllowment(int nByte, int nBit);
