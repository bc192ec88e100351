/*
 * Holds the out-of-line half of the array templates: the two throwing helpers that the inline
 * checks call, and one shared instantiation for each common element type.
 */
#include "platform/base/Collections.h"

#include "platform/base/Exceptions.h"

void ThrowCollectionIndexError(const char* pszOperation, INT_PTR nIndex, INT_PTR nSize)
{
    CString strText;
    // The casts make both arguments match %lld whatever the width of INT_PTR.
    strText.Format("%s: index %lld is out of range (size %lld)", pszOperation,
                   static_cast<long long>(nIndex), static_cast<long long>(nSize));
    throw CNotSupportedException(strText);
}

void ThrowCollectionUsageError(const char* pszWhat)
{
    throw CNotSupportedException(pszWhat);
}

// Keep this list in step with the header's extern template lines, which stop other sources from
// instantiating these types themselves.
template class CArray<CString, const CString&>;
template class CArray<void*, void*>;
template class CArray<CObject*, CObject*>;
template class CArray<BYTE, BYTE>;
template class CArray<UINT, UINT>;
template class CArray<WORD, WORD>;

IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
