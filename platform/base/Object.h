// CObject and its runtime-class records: class names, base-class chains,
// creation by class name and the schema numbers of serialisable classes.
//
// Each class that declares itself dynamic gets one static CRuntimeClass.
// Records register themselves in a name registry when their translation unit
// is initialised; code that creates classes by name from stored data (the
// form engine) also registers its classes explicitly at start-up with
// AfxRegisterClass, so a class is found even when a static library's object
// file would otherwise not be linked.
#pragma once

#include "platform/base/Types.h"

class CArchive;
class CObject;
class CString;

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                    // 0xFFFF when the class is not serialisable
    CObject* (*m_pfnCreateObject)();   // null when the class cannot be created by name
    const CRuntimeClass* m_pBaseClass; // null for CObject

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    bool IsSerializable() const { return m_wSchema != 0xFFFF; }

    // Finds a registered class by name (exact, case-sensitive); null if none.
    static const CRuntimeClass* FromName(const char* lpszClassName);
    // Creates an object of a registered class by name; null if the class is
    // unknown or cannot be created.
    static CObject* CreateObject(const char* lpszClassName);
};

// Adds a class to the name registry (idempotent).
void AfxRegisterClass(const CRuntimeClass* pClass);

// Schema flag: the class reads older schemas itself (GetObjectSchema).
#define VERSIONABLE_SCHEMA (0x80000000)

struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(const CRuntimeClass* pNewClass) { AfxRegisterClass(pNewClass); }
};

class CObject
{
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    bool IsKindOf(const CRuntimeClass* pClass) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass class##class_name;                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                 \
    DECLARE_DYNCREATE(class_name)                                                                  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define FAB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                   \
    const CRuntimeClass class_name::class##class_name = {                                          \
        #class_name, static_cast<int>(sizeof(class_name)), static_cast<UINT>(wSchema), pfnNew,     \
        RUNTIME_CLASS(base_class_name)};                                                           \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                       \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }                                                                                              \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    FAB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    FAB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// Needs platform/base/Archive.h where it is used.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    FAB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)     \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                           \
    {                                                                                              \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                  \
        return ar;                                                                                 \
    }

// The object as a T when it is of that class or one derived from it, else
// null (also for a null object). pClass is T's runtime class.
template <typename T> T* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* p)
{
    return (p && p->IsKindOf(pClass)) ? static_cast<T*>(p) : nullptr;
}
template <typename T> const T* AfxDynamicDownCast(const CRuntimeClass* pClass, const CObject* p)
{
    return (p && p->IsKindOf(pClass)) ? static_cast<const T*>(p) : nullptr;
}

#define DYNAMIC_DOWNCAST(class_name, object)                                                       \
    AfxDynamicDownCast<class_name>(RUNTIME_CLASS(class_name), object)
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
