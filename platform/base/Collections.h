// Growable arrays: the CArray template and the typed arrays the system's
// code uses (CStringArray, CPtrArray, CObArray, CByteArray, CUIntArray,
// CWordArray, CDWordArray). Elements live in a std::vector; indexes and sizes
// are INT_PTR as the callers expect.
//
// A bad index (negative, or past the end where the element must exist) throws
// CNotSupportedException naming the index and the size, in every build. The
// arrays never assert: a debug build then behaves like a release build, and a
// caller's top-level CException handler reports the fault instead of the
// program reading or writing memory it does not own.
//
// CPtrArray and CObArray hold pointers they do not own; whoever fills them
// deletes the objects (RemoveAll does not).
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <type_traits>
#include <utility>
#include <vector>

// Throws CNotSupportedException for an index outside [0, nSize).
[[noreturn]] void ThrowCollectionIndexError(const char* pszOperation, INT_PTR nIndex,
                                            INT_PTR nSize);
// Throws CNotSupportedException for a misuse other than an index (an empty
// list, a null POSITION, a negative size or count).
[[noreturn]] void ThrowCollectionUsageError(const char* pszWhat);

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject
{
    static_assert(!std::is_same_v<TYPE, bool>,
                  "use BOOL: std::vector<bool> has no element storage");

public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(const CArray&) = default;
    CArray& operator=(CArray&&) noexcept = default;

    // Size
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // New elements are value-initialised (zero for numbers and pointers).
    // nGrowBy is accepted for the callers' sake; growth is the vector's.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        (void)nGrowBy;
        if (nNewSize < 0) ThrowCollectionUsageError("CArray::SetSize with a negative size");
        m_data.resize(static_cast<size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Element access; a bad index throws.
    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked("GetAt", nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked("GetAt", nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement)
    {
        m_data[Checked("SetAt", nIndex)] = newElement;
    }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked("ElementAt", nIndex)]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked("ElementAt", nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return m_data[Checked("operator[]", nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_data[Checked("operator[]", nIndex)]; }
    // Null when the array is empty; invalid after the array grows.
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    // Growing
    // Sets the element at nIndex, growing the array first when nIndex is past
    // the end; a negative index throws.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0) ThrowCollectionIndexError("SetAtGrow", nIndex, GetSize());
        if (nIndex >= GetSize())
        {
            TYPE value(newElement); // newElement may refer into this array
            m_data.resize(static_cast<size_t>(nIndex) + 1);
            m_data[static_cast<size_t>(nIndex)] = std::move(value);
            return;
        }
        m_data[static_cast<size_t>(nIndex)] = newElement;
    }
    // Returns the index of the new element.
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetSize() - 1;
    }
    // Appends a copy of src (src may be this array); returns the index of the
    // first appended element.
    INT_PTR Append(const CArray& src)
    {
        INT_PTR nOldSize = GetSize();
        if (&src == this)
        {
            std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        }
        else
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return nOldSize;
    }
    void Copy(const CArray& src)
    {
        if (&src != this) m_data = src.m_data;
    }

    // Inserting and removing
    // Inserts nCount copies of newElement at nIndex. An index past the end
    // grows the array to nIndex first, as the class library did.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0) ThrowCollectionIndexError("InsertAt", nIndex, GetSize());
        if (nCount < 0) ThrowCollectionUsageError("CArray::InsertAt with a negative count");
        TYPE value(newElement); // newElement may refer into this array
        if (nIndex > GetSize()) m_data.resize(static_cast<size_t>(nIndex));
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), value);
    }
    // Inserts all elements of pNewArray (which may be this array) at nStartIndex.
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (!pNewArray) ThrowCollectionUsageError("CArray::InsertAt with a null array");
        if (nStartIndex < 0) ThrowCollectionIndexError("InsertAt", nStartIndex, GetSize());
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize()) m_data.resize(static_cast<size_t>(nStartIndex));
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    // Removes nCount elements from nIndex; the whole range must exist.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nCount < 0) ThrowCollectionUsageError("CArray::RemoveAt with a negative count");
        if (nIndex < 0 || nIndex > GetSize() - nCount)
            ThrowCollectionIndexError("RemoveAt", nIndex < 0 ? nIndex : nIndex + nCount - 1,
                                      GetSize());
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // Range-for support for our own code.
    typename std::vector<TYPE>::iterator begin() { return m_data.begin(); }
    typename std::vector<TYPE>::iterator end() { return m_data.end(); }
    typename std::vector<TYPE>::const_iterator begin() const { return m_data.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return m_data.end(); }

private:
    size_t Checked(const char* pszOperation, INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            ThrowCollectionIndexError(pszOperation, nIndex, GetSize());
        return static_cast<size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};

extern template class CArray<CString, const CString&>;
extern template class CArray<void*, void*>;
extern template class CArray<CObject*, CObject*>;
extern template class CArray<BYTE, BYTE>;
extern template class CArray<UINT, UINT>;
extern template class CArray<WORD, WORD>;
// DWORD is UINT here, so CDWordArray shares CUIntArray's instantiation.

class CStringArray : public CArray<CString, const CString&>
{
    DECLARE_DYNAMIC(CStringArray)
};

// Pointers not owned by the array.
class CPtrArray : public CArray<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
};

// Object pointers not owned by the array.
class CObArray : public CArray<CObject*, CObject*>
{
    DECLARE_DYNAMIC(CObArray)
};

class CByteArray : public CArray<BYTE, BYTE>
{
    DECLARE_DYNAMIC(CByteArray)
};

class CUIntArray : public CArray<UINT, UINT>
{
    DECLARE_DYNAMIC(CUIntArray)
};

class CWordArray : public CArray<WORD, WORD>
{
    DECLARE_DYNAMIC(CWordArray)
};

class CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_DYNAMIC(CDWordArray)
};
