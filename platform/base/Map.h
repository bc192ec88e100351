// Hash maps: the CMap template and the typed maps the system's code uses
// (CMapStringToPtr, CMapStringToString, CMapStringToOb, CMapPtrToPtr,
// CMapWordToPtr). Keys compare exactly (text keys are case-sensitive).
//
// Walking a map:
//
//     POSITION pos = map.GetStartPosition();
//     while (pos)
//     {
//         map.GetNextAssoc(pos, key, value);
//         ...
//     }
//
// The order is unspecified. Removing the key just returned, or any key
// already passed, while walking is safe. Adding keys while walking may make
// the walk skip or repeat entries; removing the entry the POSITION names
// next leaves the POSITION dangling. Maps of pointers do not own what they
// point to.
#pragma once

#include "platform/base/Collections.h"

#include <unordered_map>

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject
{
    using Table = std::unordered_map<KEY, VALUE>;
    using Pair = typename Table::value_type;

public:
    // nBlockSize is accepted for the callers' sake.
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_table.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_table.empty(); }
    // The hash table sizes itself; kept for the callers' sake.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        (void)bAllocNow;
        m_table.reserve(nHashSize);
    }

    // TRUE and the value when the key is present; rValue is left alone otherwise.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        auto it = m_table.find(KEY(key));
        if (it == m_table.end()) return FALSE;
        rValue = it->second;
        return TRUE;
    }
    // The value of the key, added (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key) { return m_table[KEY(key)]; }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { m_table[KEY(key)] = newValue; }
    // FALSE when the key was not present.
    BOOL RemoveKey(ARG_KEY key) { return m_table.erase(KEY(key)) ? TRUE : FALSE; }
    void RemoveAll() { m_table.clear(); }

    // Null when the map is empty.
    POSITION GetStartPosition() const
    {
        return m_table.empty() ? nullptr : ToPos(*m_table.begin());
    }
    // Returns the entry at rNextPosition and moves it on (null after the last).
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (!rNextPosition || rNextPosition == BEFORE_START_POSITION)
            ThrowCollectionUsageError("CMap::GetNextAssoc with a null POSITION");
        const Pair& entry = *reinterpret_cast<const Pair*>(rNextPosition);
        // The position is the entry itself (nodes never move); find it again
        // to step to the next one.
        auto it = m_table.find(entry.first);
        if (it != m_table.end()) ++it;
        rKey = entry.first;
        rValue = entry.second;
        rNextPosition = it == m_table.end() ? nullptr : ToPos(*it);
    }

private:
    static POSITION ToPos(const Pair& entry)
    {
        return reinterpret_cast<POSITION>(const_cast<Pair*>(&entry));
    }

    Table m_table;
};

extern template class CMap<CString, const char*, void*, void*>;
extern template class CMap<CString, const char*, CString, const char*>;
extern template class CMap<CString, const char*, CObject*, CObject*>;
extern template class CMap<void*, void*, void*, void*>;
extern template class CMap<WORD, WORD, void*, void*>;

class CMapStringToPtr : public CMap<CString, const char*, void*, void*>
{
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToString : public CMap<CString, const char*, CString, const char*>
{
    DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

// Object pointers not owned by the map.
class CMapStringToOb : public CMap<CString, const char*, CObject*, CObject*>
{
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*>
{
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
