// _variant_t: the typed value the data layer hands out and takes in, with the
// type changes the field readers rely on.
//
// Values follow the variant types callers test by number (VT_I4 = 3, ...).
// Texts are UTF-8 in bstrVal. Booleans are -1 (true) and 0 (false); any
// non-zero number reads as true. Currency is a 64-bit count of 1/10,000.
// Decimal is a scaled integer: Lo64 / 10^scale, negative when sign is
// DECIMAL_NEG (the 96-bit range of the original is cut to 64 bits; larger
// values raise DISP_E_OVERFLOW). Dates are day numbers (0 = 1899-12-30
// 00:00, the time of day as the fraction) and turn into ISO texts:
// "YYYY-MM-DD" at midnight, "YYYY-MM-DD HH:MM:SS" otherwise. Numbers become
// text and back in the C locale. A failed type change throws _com_error with
// DISP_E_TYPEMISMATCH (the value has no meaning in the new type, NULL
// included) or DISP_E_OVERFLOW (out of the new type's range).
#pragma once

#include "platform/base/ComError.h"
#include "platform/base/String.h"

#include <memory>
#include <vector>

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;

enum VARENUM : VARTYPE
{
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_DECIMAL = 14,
    VT_UI1 = 17,
    VT_I8 = 20,
    VT_ARRAY = 0x2000,
};

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
#define DECIMAL_NEG ((BYTE)0x80)

struct CY
{
    LONGLONG int64;
};

struct DECIMAL
{
    BYTE scale;
    BYTE sign;
    ULONGLONG Lo64;
};

class _variant_t
{
public:
    _variant_t() : llVal(0) {}
    _variant_t(short sSrc, VARTYPE vtSrc = VT_I2);
    _variant_t(int nSrc) : vt(VT_I4), llVal(0) { lVal = nSrc; }
    _variant_t(long lSrc);
    _variant_t(BYTE bSrc) : vt(VT_UI1), llVal(0) { bVal = bSrc; }
    _variant_t(float fltSrc) : vt(VT_R4), llVal(0) { fltVal = fltSrc; }
    _variant_t(double dblSrc, VARTYPE vtSrc = VT_R8);
    _variant_t(bool bSrc) : vt(VT_BOOL), llVal(0) { boolVal = bSrc ? VARIANT_TRUE : VARIANT_FALSE; }
    _variant_t(const CY& cySrc) : vt(VT_CY), llVal(0) { cyVal = cySrc; }
    _variant_t(const DECIMAL& decSrc) : vt(VT_DECIMAL) { decVal = decSrc; }
    _variant_t(const char* pszSrc) : vt(VT_BSTR), llVal(0), bstrVal(pszSrc) {}
    _variant_t(const CString& strSrc) : vt(VT_BSTR), llVal(0), bstrVal(strSrc) {}

    static _variant_t Null();
    static _variant_t FromDate(DATE dt) { return _variant_t(dt, VT_DATE); }
    static _variant_t FromI8(LONGLONG ll);
    // A VT_ARRAY | VT_UI1 value holding a copy of the bytes.
    static _variant_t FromBytes(const void* pData, size_t nBytes);

    void Clear();
    bool IsNull() const { return vt == VT_NULL; }
    bool IsNullOrEmpty() const { return vt == VT_NULL || vt == VT_EMPTY; }

    // Changes the value in place to vtNew (or sets it to pSrc changed to
    // vtNew). Throws _com_error on a failed change and then leaves the value
    // untouched.
    void ChangeType(VARTYPE vtNew, const _variant_t* pSrc = nullptr);

    // The bytes of a VT_ARRAY | VT_UI1 value; empty for any other type.
    const std::vector<BYTE>& GetBytes() const;

    // Same type and same value (texts and bytes compared exactly).
    bool operator==(const _variant_t& other) const;
    bool operator!=(const _variant_t& other) const { return !(*this == other); }

    // Type-changed copies; they throw as ChangeType does.
    explicit operator long() const;
    explicit operator double() const;
    explicit operator bool() const;
    explicit operator CString() const;

    VARTYPE vt = VT_EMPTY;
    union
    {
        LONG lVal;
        SHORT iVal;
        BYTE bVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        DATE date;
        CY cyVal;
        LONGLONG llVal;
        DECIMAL decVal;
    };
    CString bstrVal;

private:
    std::shared_ptr<const std::vector<BYTE>> m_pBytes;
};

// ISO date texts as the variant changes them (see above). Parse accepts
// "YYYY-MM-DD" and "YYYY-MM-DD HH:MM[:SS[.fff]]" ('/' for '-' and 'T' for the
// blank allowed, surrounding blanks ignored) and returns false for anything
// else, including impossible dates such as 2007-02-30.
bool ParseIsoDateText(const char* pszText, DATE& dtOut);
CString FormatIsoDateText(DATE dt);
// Day number of a calendar date and time; false when a part is out of range.
bool DateFromParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond,
                   DATE& dtOut);
// Calendar parts of a day number (rounded to the second); false outside the
// years 100 to 9999.
bool DateToParts(DATE dt, int& nYear, int& nMonth, int& nDay, int& nHour, int& nMinute,
                 int& nSecond);
