// Feeds arbitrary text to the capital numerals and the English words as a
// money amount from a column, and the first bytes as the integers of dates and digit strings.
// Each gives a text; anything else (a crash, a sanitizer report, a leak) is
// a fault.
#include "report/model/CapitalNumerals.h"
#include "testing/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

void FuzzCapitalNumerals(const uint8_t* pData, size_t nSize)
{
    const CString strAmount(std::string(reinterpret_cast<const char*>(pData), nSize));
    AmountToCapital(strAmount);
    AmountToEnglishWords(strAmount);
    int n = 0;
    if (nSize > 0) std::memcpy(&n, pData, std::min(nSize, sizeof(n)));
    DigitsToCapital(n);
    NumberToCapital(n);
}

FAB_FUZZ_TARGET(FuzzCapitalNumerals)
