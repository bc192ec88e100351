// The resource look-up before any resource is compiled into the program:
// nothing is found.
#include "platform/win/res/Resource.h"

HRSRC FindResource(HMODULE, LPCSTR, LPCSTR)
{
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo)
{
    return hResInfo ? reinterpret_cast<HGLOBAL>(hResInfo) : nullptr;
}

LPVOID LockResource(HGLOBAL hResData)
{
    return hResData;
}
