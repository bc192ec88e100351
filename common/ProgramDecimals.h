// The program-wide decimals of prices and quantities: the account's
// UserInfo.PriceDot and QtyDot, read when an account is opened and again
// when the system parameters are saved. They are kept apart from the
// application object's own price and quantity decimals (always 4), with
// which the database grids format their cells.
#pragma once

// 2 and 2 (the settings row's defaults) until an account was opened.
int GetProgramPriceDot();
int GetProgramQtyDot();
void SetProgramDecimals(int nPriceDot, int nQtyDot);
