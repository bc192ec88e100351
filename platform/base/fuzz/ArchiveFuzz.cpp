// Feeds arbitrary bytes to a loading archive, reading objects through the
// runtime-class registry as the programs' own classes do: class tags,
// schemas, object references, counts, texts and raw blocks. Damage must end
// in a CArchiveException; anything else (a crash, a sanitizer report, a
// leak) is a fault.
//
// The classes below read what real records hold. Every object they create
// is tracked, so the harness frees what a reader hands over without ever
// owning an object twice; a second reference to an object is legal archive
// content.
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// The records live in a named namespace: the reading operators that
// IMPLEMENT_SERIAL defines are then not unused internal functions.
namespace archivefuzz
{

std::set<CObject*>& LiveObjects()
{
    static std::set<CObject*> objects;
    return objects;
}

// The base of the records below, asked for by class tags.
class CFuzzObject : public CObject
{
    DECLARE_DYNAMIC(CFuzzObject)
public:
    CFuzzObject() { LiveObjects().insert(this); }
    ~CFuzzObject() override { LiveObjects().erase(this); }
};
IMPLEMENT_DYNAMIC(CFuzzObject, CObject)

// A versionable record: numbers and texts, more of them in later schemas.
class CFuzzItem : public CFuzzObject
{
    DECLARE_SERIAL(CFuzzItem)
public:
    void Serialize(CArchive& ar) override
    {
        const UINT nSchema = ar.GetObjectSchema();
        ar >> m_n >> m_str >> m_d;
        if (nSchema != CArchive::kNoSchema && nSchema >= 2) ar >> m_b >> m_ll >> m_f;
    }

private:
    int m_n = 0;
    CString m_str;
    double m_d = 0;
    bool m_b = false;
    LONGLONG m_ll = 0;
    float m_f = 0;
};
IMPLEMENT_SERIAL(CFuzzItem, CFuzzObject, VERSIONABLE_SCHEMA | 2)

// A record of a fixed schema: any other stored schema is refused.
class CFuzzFixed : public CFuzzObject
{
    DECLARE_SERIAL(CFuzzFixed)
public:
    void Serialize(CArchive& ar) override { ar >> m_w >> m_by >> m_str; }

private:
    WORD m_w = 0;
    BYTE m_by = 0;
    CString m_str;
};
IMPLEMENT_SERIAL(CFuzzFixed, CFuzzObject, 1)

// A record holding a list of objects of any class, one object that must be
// a CFuzzItem, a class tag and a counted raw block.
class CFuzzNode : public CFuzzObject
{
    DECLARE_SERIAL(CFuzzNode)
public:
    void Serialize(CArchive& ar) override
    {
        ar >> m_name;
        const DWORD_PTR nCount = ar.ReadCount();
        for (DWORD_PTR i = 0; i < nCount; ++i)
        {
            CObject* pChild = nullptr;
            ar >> pChild;
            m_children.push_back(pChild);
        }
        m_pItem = ar.ReadObject(RUNTIME_CLASS(CFuzzItem));
        UINT nSchema = 0;
        DWORD nObTag = 0;
        ar.ReadClass(RUNTIME_CLASS(CFuzzObject), &nSchema, &nObTag);
        const DWORD_PTR nBytes = ar.ReadCount();
        m_block.resize(nBytes);
        if (ar.Read(m_block.data(), static_cast<UINT>(nBytes)) != nBytes)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }

private:
    CString m_name;
    std::vector<CObject*> m_children; // tracked, not owned
    CObject* m_pItem = nullptr;
    std::vector<BYTE> m_block;
};
IMPLEMENT_SERIAL(CFuzzNode, CFuzzObject, VERSIONABLE_SCHEMA | 1)

} // namespace archivefuzz

namespace
{
using archivefuzz::LiveObjects;

void ReadAll(std::vector<BYTE>& bytes, int nBufSize)
{
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, nBufSize);
    try
    {
        // Every object read takes at least two bytes or throws, so the loop
        // ends with the stream.
        for (;;)
            ar.ReadObject(nullptr);
    }
    catch (const CException&)
    {
    }
    std::vector<CObject*> left(LiveObjects().begin(), LiveObjects().end());
    for (CObject* pOb : left)
        delete pOb;
}

} // namespace

void FuzzArchive(const uint8_t* pData, size_t nSize)
{
    std::vector<BYTE> bytes(pData, pData + nSize);
    // The archive's usual buffer, and its smallest, which refills mid-value.
    ReadAll(bytes, 4096);
    ReadAll(bytes, 1);
}

FAB_FUZZ_TARGET(FuzzArchive)
