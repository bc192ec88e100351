// What kind of value a field of a data type holds.
#pragma once

#include "platform/data/DataTypes.h"

// Whether a field of this data type holds a number.
inline bool IsNumberDataType(int nType)
{
    switch (nType)
    {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adUnsignedTinyInt:
    case adBigInt:
    case adNumeric:
        return true;
    default:
        return false;
    }
}
