// Reading and writing the owned object lists of a template (the objects of a
// band, the groups of a sub-body, the sub-bodies of a report): an element
// count, then one object reference per element.
//
// A template is outside input. Every element read must be a new object of
// the list's class: a null entry, an object of another class or a second
// reference to an object that is already part of the tree is damage, and
// reading stops with a CArchiveException, so no object is ever owned twice.
// The loop is bounded by the stream: every element takes at least two bytes
// or ends the read with an exception.
#pragma once

#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"

#include <memory>
#include <vector>

namespace RptArchiveIO
{
// Throws the exception for a damaged object list.
[[noreturn]] void ThrowDamagedList(CArchive& ar, const char* pszWhat);

template <class T> void WriteList(CArchive& ar, const std::vector<std::unique_ptr<T>>& items)
{
    ar.WriteCount(static_cast<DWORD_PTR>(items.size()));
    for (const auto& pItem : items)
        ar.WriteObject(pItem.get());
}

// Reads an owned list into items (which the caller has emptied), calling
// onRead(item) right after each element is taken into ownership. pClass is
// T's runtime class. An element is new when it has no owner yet; onRead
// must give it one.
template <class T, class OnRead>
void ReadList(CArchive& ar, const CRuntimeClass* pClass, std::vector<std::unique_ptr<T>>& items,
              OnRead onRead)
{
    DWORD_PTR nCount = ar.ReadCount();
    for (DWORD_PTR i = 0; i < nCount; ++i)
    {
        CObject* pObject = ar.ReadObject(pClass);
        if (!pObject) ThrowDamagedList(ar, "an empty entry in an object list");
        // ReadObject has checked the class; an object that already has an
        // owner was read before and is referenced a second time.
        T* pItem = static_cast<T*>(pObject);
        if (pItem->GetOwner()) ThrowDamagedList(ar, "an object referenced twice");
        items.emplace_back(pItem);
        onRead(*pItem);
    }
}
} // namespace RptArchiveIO
