/*
 * Hands code and description to the COM error base, keeping kind and statement.
 */
#include "platform/data/DataError.h"

DataError::DataError(HRESULT hr, DataErrorKind kind, const CString& strDescription,
                     const CString& strStatement)
    : _com_error(hr, strDescription, "Fabrikon data"), m_kind(kind), m_strStatement(strStatement)
{
}
