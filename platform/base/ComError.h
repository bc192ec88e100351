// _com_error: the error a data-access call raises. It carries a result code,
// the provider's description and the source that raised it; ErrorMessage
// gives the standard text of the result code.
#pragma once

#include "platform/base/String.h"

#include <exception>

// Result codes raised by the variant conversions and the data layer.
#ifndef E_POINTER
#define E_POINTER ((HRESULT)0x80004003L)
#endif
#ifndef DISP_E_TYPEMISMATCH
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000AL)
#endif

#ifndef FACILITY_ITF
#define FACILITY_ITF 4
#endif
#ifndef HRESULT_FACILITY
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1fff)
#endif
#ifndef HRESULT_CODE
#define HRESULT_CODE(hr) ((hr)&0xFFFF)
#endif

class _com_error : public std::exception
{
public:
    explicit _com_error(HRESULT hr, const CString& strDescription = CString(),
                        const CString& strSource = CString());

    HRESULT Error() const { return m_hr; }
    // The provider's text; empty when the error carries none.
    CString Description() const { return m_strDescription; }
    CString Source() const { return m_strSource; }
    // The standard text of the result code: the system's message for the
    // code; "IDispatch error #n" for interface codes above 0x200 that have
    // none (n = low word - 0x200); "Unknown error 0x%lX" otherwise.
    CString ErrorMessage() const;

    const char* what() const noexcept override;

private:
    HRESULT m_hr;
    CString m_strDescription;
    CString m_strSource;
    CString m_strWhat;
};

// Throws a _com_error with the given code and description.
[[noreturn]] void _com_issue_error(HRESULT hr, const CString& strDescription = CString());
