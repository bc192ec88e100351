/*
 * Builds the exception for a failed result code and the texts it reports. The constructor settles
 * the what() text once, taking the caller's description or, when that is empty, the text
 * ErrorMessage derives from the code.
 */
#include "platform/base/ComError.h"

namespace
{
// The system's messages for the result codes this program raises or meets.
const char* SystemMessage(HRESULT hr)
{
    switch (hr)
    {
    case S_OK:
        return "The operation completed successfully.";
    case E_FAIL:
        return "Unspecified error";
    case E_NOTIMPL:
        return "Not implemented";
    case E_POINTER:
        return "Invalid pointer";
    case E_INVALIDARG:
        return "The parameter is incorrect.";
    case E_OUTOFMEMORY:
        return "Not enough storage is available to complete this operation.";
    case DISP_E_TYPEMISMATCH:
        return "Type mismatch.";
    case DISP_E_BADVARTYPE:
        return "Bad variable type.";
    case DISP_E_OVERFLOW:
        return "Out of present range.";
    default:
        return nullptr;
    }
}
} // namespace

_com_error::_com_error(HRESULT hr, const CString& strDescription, const CString& strSource)
    : m_hr(hr), m_strDescription(strDescription), m_strSource(strSource)
{
    // Kept in a member so that the pointer what() returns lives as long as the exception.
    m_strWhat = m_strDescription.IsEmpty() ? ErrorMessage() : m_strDescription;
}

CString _com_error::ErrorMessage() const
{
    if (const char* psz = SystemMessage(m_hr)) return psz;
    CString str;
    // Example: 0x80040201 has facility 4 and low word 0x201, giving "IDispatch error #1".
    // 0x80040200 is not above the limit and gives "Unknown error 0x80040200"; the DWORD cast keeps
    // a negative code from being sign-extended.
    const unsigned code = static_cast<unsigned>(HRESULT_CODE(m_hr));
    if (HRESULT_FACILITY(m_hr) == FACILITY_ITF && code > 0x200)
        str.Format("IDispatch error #%d", static_cast<int>(code - 0x200));
    else
        str.Format("Unknown error 0x%0lX", static_cast<unsigned long>(static_cast<DWORD>(m_hr)));
    return str;
}

const char* _com_error::what() const noexcept
{
    return m_strWhat.GetString();
}

void _com_issue_error(HRESULT hr, const CString& strDescription)
{
    throw _com_error(hr, strDescription);
}
