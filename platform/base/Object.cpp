/*
 * Maps class names to runtime-class records and answers type questions by following base pointers.
 * Registration fills a mutex-guarded map; creation by name looks a record up there and calls its
 * factory. Objects reach their own record through the virtual GetRuntimeClass, so a type check
 * follows the object's actual class.
 */
#include "platform/base/Object.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace
{
// Function-local so that it exists before any static registrar runs.
struct ClassRegistry
{
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*> byName;
};

ClassRegistry& Registry()
{
    static ClassRegistry registry;
    return registry;
}
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at this record, so a class counts as derived from itself; a null pBaseClass
    // matches nothing and gives false.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass) return true;
    return false;
}

void AfxRegisterClass(const CRuntimeClass* pClass)
{
    if (!pClass || !pClass->m_lpszClassName) return;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // The map keeps the pointer, so the record must outlive it. A second class with the same name
    // replaces the first.
    reg.byName[pClass->m_lpszClassName] = pClass;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName) return nullptr;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.byName.find(lpszClassName);
    return it == reg.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}
