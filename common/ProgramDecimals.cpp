/*
 * Keeps two process-wide numbers in plain variables; a set replaces both, and nothing is
 * range-checked.
 */
#include "common/ProgramDecimals.h"

namespace
{
int g_nPriceDot = 2;
int g_nQtyDot = 2;
} // namespace

int GetProgramPriceDot()
{
    return g_nPriceDot;
}

int GetProgramQtyDot()
{
    return g_nQtyDot;
}

void SetProgramDecimals(int nPriceDot, int nQtyDot)
{
    g_nPriceDot = nPriceDot;
    g_nQtyDot = nQtyDot;
}
