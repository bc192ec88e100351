// C-locale reading of a leading number.
#include "common/NumberParse.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace
{

locale_t CLocale()
{
    // Built on the first call and reused by every later one.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

} // namespace

double ParseLeadingDouble(const char* psz, bool* pbFound)
{
    if (pbFound) *pbFound = false;
    if (!psz) return 0.0;
    char* pEnd = nullptr;
    double d = strtod_l(psz, &pEnd, CLocale());
    // An unmoved end pointer tells a text without a number from a real 0.
    if (pEnd == psz) return 0.0;
    if (pbFound) *pbFound = true;
    return d;
}
