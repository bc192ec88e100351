/*
 * Reads and writes texts, counts and object graphs as a buffered binary stream over a CFile, in
 * the one direction chosen at construction. When storing, bytes gather in m_buf until it runs full
 * or Flush or Close writes them; when loading, ReadSome and FillBuffer take them back out. Classes
 * and objects share one row of numbers, kept in m_storeMap or m_loadMap, and a repeated one is
 * stored as its number only. Reader and writer must therefore add entries in exactly the same
 * order. Close must run while the file still exists, and it is the call that lets write errors
 * reach the caller.
 */
#include "platform/base/Archive.h"

#include "platform/base/CodePage.h"
#include "platform/base/File.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace
{
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// Indices run from 1 to this; the long form's top bit marks a class.
constexpr DWORD kMaxMapIndex = 0x7FFFFFFE;

constexpr BYTE kTextLongByte = 0xFF;
constexpr WORD kTextLongWord = 0xFFFF;
// A WORD length of 0xFFFE marks a text stored as 16-bit characters, which
// this format never holds.
constexpr WORD kTextWideMark = 0xFFFE;

constexpr size_t kMinBufSize = 16;
constexpr size_t kMaxBufSize = 1024 * 1024;
// Texts are read in pieces of this size, so memory follows the bytes that
// actually arrive even from a stream whose length is unknown.
constexpr size_t kTextChunk = 64 * 1024;

// ASCII bytes are the same in UTF-8 and GB18030, so a text that passes can skip the conversion in
// both directions. An empty text passes.
bool IsAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Restores a value when the scope ends, also by an exception.
class DepthGuard
{
public:
    // The count goes up before ReadObject tests it, and the destructor takes it down again even
    // when that test throws.
    explicit DepthGuard(int& n) : m_n(n) { ++m_n; }
    ~DepthGuard() { --m_n; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_n;
};
} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_bLoading((nMode & load) != 0),
      m_bNoFlushOnDelete((nMode & bNoFlushOnDelete) != 0)
{
    if (!m_pFile)
        throw CArchiveException(CArchiveException::genericException, CString(), "(no file)");
    m_strFileName = m_pFile->GetFilePath();
    size_t nSize = nBufSize > 0 ? static_cast<size_t>(nBufSize) : 4096;
    // A size of 0 or less becomes 4096, 8 becomes 16, and anything above 1 MiB becomes 1 MiB.
    m_buf.resize(std::clamp(nSize, kMinBufSize, kMaxBufSize));
    // The filler entry makes a position in the vector equal to the index in the stream, and leaves
    // index 0 free to mean a null object.
    if (m_bLoading) m_loadMap.emplace_back(); // index 0: no object
}

CArchive::~CArchive()
{
    // With bNoFlushOnDelete, bytes still in the buffer are dropped unless the caller has called
    // Close itself.
    if (!m_pFile || m_bNoFlushOnDelete) return;
    try
    {
        Close();
    }
    catch (...)
    {
        // A destructor cannot report; callers that care call Close.
    }
}

void CArchive::Throw(int nCause, const char* pszDetail) const
{
    throw CArchiveException(nCause, m_strFileName, pszDetail ? CString(pszDetail) : CString());
}

void CArchive::CheckStoring() const
{
    // Close and Abort clear m_pFile, so this test comes first and a closed archive is reported as
    // closed, whatever its direction.
    if (!m_pFile) Throw(CArchiveException::genericException, "(archive closed)");
    if (m_bLoading) Throw(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    if (!m_pFile) Throw(CArchiveException::genericException, "(archive closed)");
    if (!m_bLoading) Throw(CArchiveException::writeOnly);
}

// Reversing bytes undoes itself, so the same routine converts to and from the stream's order. On a
// big-endian machine 01 02 03 04 becomes 04 03 02 01. The two buffers must not overlap.
void CArchive::StoreLittleEndian(void* pDest, const void* pSrc, size_t n)
{
    if constexpr (std::endian::native == std::endian::little)
    {
        std::memcpy(pDest, pSrc, n);
    }
    else
    {
        auto* d = static_cast<BYTE*>(pDest);
        const auto* s = static_cast<const BYTE*>(pSrc);
        for (size_t i = 0; i < n; ++i)
            d[i] = s[n - 1 - i];
    }
}

// Hands out the schema once: a second call during the same Serialize gets kNoSchema. ReadObject
// sets the value just before it calls Serialize.
UINT CArchive::GetObjectSchema()
{
    UINT n = m_nObjectSchema;
    m_nObjectSchema = kNoSchema;
    return n;
}

// ---------------------------------------------------------------------------
// Buffer

void CArchive::Flush()
{
    if (!m_pFile) return;
    if (!m_bLoading)
    {
        if (m_nBufEnd > 0)
        {
            size_t n = m_nBufEnd;
            // Emptied before the write, so that when Write throws, a later Flush or the Close in
            // the destructor does not send the same bytes again.
            m_nBufEnd = 0;
            m_pFile->Write(m_buf.data(), static_cast<UINT>(n));
        }
        return;
    }
    // Gives the read-ahead back to the file. If 4096 bytes were buffered and 100 used, the file
    // moves back by 3996 and stands right behind the last byte the caller has read.
    size_t nUnread = m_nBufEnd - m_nBufPos;
    m_nBufPos = m_nBufEnd = 0;
    if (nUnread > 0)
    {
        try
        {
            m_pFile->Seek(-static_cast<LONGLONG>(nUnread), CFile::current);
        }
        catch (const CFileException&)
        {
            // A stream that cannot seek loses the read-ahead bytes.
        }
    }
}

void CArchive::Close()
{
    if (!m_pFile) return;
    Flush();
    // Not reached when Flush throws, so the archive stays attached to the file in that case. The
    // CFile itself is left open, and a second Close does nothing.
    m_pFile = nullptr;
}

// Lets go of the file without writing or seeking. Unwritten bytes are lost, and the destructor
// then finds no file and does nothing.
void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nBufPos = m_nBufEnd = 0;
}

void CArchive::WriteBytes(const void* p, size_t n)
{
    CheckStoring();
    if (n == 0) return; // an empty block may come without a buffer
    const auto* src = static_cast<const BYTE*>(p);
    // With a buffer of 16 holding 10 bytes, a block of 6 just fits and is not flushed yet, one of
    // 7 flushes the ten and starts the buffer again, and one of 16 flushes and goes straight to
    // the file. The flush before a direct write keeps the bytes in order.
    size_t nFree = m_buf.size() - m_nBufEnd;
    if (n <= nFree)
    {
        std::memcpy(m_buf.data() + m_nBufEnd, src, n);
        m_nBufEnd += n;
        return;
    }
    Flush();
    if (n < m_buf.size())
    {
        std::memcpy(m_buf.data(), src, n);
        m_nBufEnd = n;
        return;
    }
    while (n > 0)
    {
        UINT nPart = static_cast<UINT>(std::min<size_t>(n, 0x40000000));
        m_pFile->Write(src, nPart);
        src += nPart;
        n -= nPart;
    }
}

// Makes nWanted unread bytes available at m_nBufPos and returns how many there are, which is less
// only when the file has ended. nWanted must not exceed the buffer size, because the buffer never
// grows.
size_t CArchive::FillBuffer(size_t nWanted)
{
    size_t nHave = m_nBufEnd - m_nBufPos;
    if (nHave >= nWanted) return nHave;
    if (m_nBufPos > 0)
    {
        // Unread bytes move to the front to make room behind them; memmove is needed because the
        // two ranges can overlap.
        std::memmove(m_buf.data(), m_buf.data() + m_nBufPos, nHave);
        m_nBufPos = 0;
        m_nBufEnd = nHave;
    }
    while (m_nBufEnd < nWanted)
    {
        // Asks for all the free space, not just the missing bytes, so small reads rarely touch the
        // file. The loop goes on after a short read.
        UINT n =
            m_pFile->Read(m_buf.data() + m_nBufEnd, static_cast<UINT>(m_buf.size() - m_nBufEnd));
        if (n == 0) break;
        m_nBufEnd += n;
    }
    return m_nBufEnd - m_nBufPos;
}

size_t CArchive::ReadSome(void* p, size_t n)
{
    CheckLoading();
    if (n == 0) return 0; // an empty block may come without a buffer
    auto* dest = static_cast<BYTE*>(p);
    size_t nDone = std::min(n, m_nBufEnd - m_nBufPos);
    std::memcpy(dest, m_buf.data() + m_nBufPos, nDone);
    m_nBufPos += nDone;
    if (nDone == n) return nDone;
    // The buffer is used up at this point, so reading past it keeps the order. With a buffer of 16
    // and 5 bytes left in it, a read of 40 copies 5 and takes the other 35 directly.
    if (n - nDone >= m_buf.size())
    {
        // Large blocks go straight from the file.
        while (nDone < n)
        {
            UINT nPart = static_cast<UINT>(std::min<size_t>(n - nDone, 0x40000000));
            UINT nGot = m_pFile->Read(dest + nDone, nPart);
            if (nGot == 0) break;
            nDone += nGot;
        }
        return nDone;
    }
    size_t nAvail = FillBuffer(n - nDone);
    size_t nTake = std::min(nAvail, n - nDone);
    std::memcpy(dest + nDone, m_buf.data() + m_nBufPos, nTake);
    m_nBufPos += nTake;
    return nDone + nTake;
}

void CArchive::ReadExact(void* p, size_t n)
{
    // When this throws, the bytes that did arrive are already in p and used up from the stream.
    if (ReadSome(p, n) != n) Throw(CArchiveException::endOfFile);
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    return static_cast<UINT>(ReadSome(lpBuf, nMax));
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    WriteBytes(lpBuf, nMax);
}

// Tests a length taken from the stream before memory is set aside for it. ReadCount uses it too,
// so a count is held to at least one byte per element: 1000 elements with 999 bytes left are
// refused.
void CArchive::CheckLoadLength(ULONGLONG n)
{
    if (n > kArchiveMaxLoadLength)
        Throw(CArchiveException::genericException, "(length above the archive's limit)");
    size_t nBuffered = m_nBufEnd - m_nBufPos;
    if (n <= nBuffered) return;
    // The file's length is known for disk and memory files; a stream that
    // cannot tell its position is read piece by piece instead.
    ULONGLONG nLength, nPosition;
    try
    {
        nLength = m_pFile->GetLength();
        nPosition = m_pFile->GetPosition();
    }
    catch (const CFileException&)
    {
        return;
    }
    // The file position is already behind the buffered bytes, so they are added back. Length 100,
    // position 80 and 10 bytes buffered leave 30, and a length of 31 throws endOfFile.
    ULONGLONG nLeft = nBuffered + (nLength > nPosition ? nLength - nPosition : 0);
    if (n > nLeft) Throw(CArchiveException::endOfFile);
}

// ---------------------------------------------------------------------------
// Texts and counts

CArchive& CArchive::operator<<(const CString& str)
{
    // The length written in front is the number of converted bytes, not of characters.
    std::string bytes = IsAscii(str.str()) ? str.str() : Utf8ToGb18030(str);
    size_t n = bytes.size();
    // 254 bytes take a one-byte length and 255 take 0xFF plus a WORD. From 0xFFFE on, the 32-bit
    // form is used, because that WORD value is reserved as the wide mark.
    if (n < 0xFF)
    {
        *this << static_cast<BYTE>(n);
    }
    else if (n < kTextWideMark)
    {
        *this << kTextLongByte << static_cast<WORD>(n);
    }
    else
    {
        if (n > 0xFFFFFFFFu) Throw(CArchiveException::genericException, "(text too long)");
        *this << kTextLongByte << kTextLongWord << static_cast<UINT>(n);
    }
    WriteBytes(bytes.data(), n);
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    BYTE by;
    *this >> by;
    DWORD n = by;
    if (by == kTextLongByte)
    {
        WORD w;
        *this >> w;
        n = w;
        if (w == kTextWideMark) Throw(CArchiveException::badIndex, "(16-bit text)");
        if (w == kTextLongWord)
        {
            UINT dw;
            *this >> dw;
            n = dw;
        }
    }
    CheckLoadLength(n);
    std::string bytes;
    // A text of 150000 bytes is read as 65536, 65536 and 18928, so a length that promises too much
    // fails at the first missing piece.
    while (bytes.size() < n)
    {
        size_t nPart = std::min<size_t>(n - bytes.size(), kTextChunk);
        size_t nOld = bytes.size();
        bytes.resize(nOld + nPart);
        ReadExact(bytes.data() + nOld, nPart);
    }
    str = IsAscii(bytes) ? CString(std::move(bytes)) : Gb18030ToUtf8(bytes);
    return *this;
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by;
    *this >> by;
    b = by != 0;
    return *this;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // Unlike a text length, 0xFFFE is an ordinary count here. 65534 takes two bytes; 65535 takes
    // six, the escape WORD and the 32-bit value.
    if (dwCount < 0xFFFF)
    {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    if (dwCount > 0xFFFFFFFFu) Throw(CArchiveException::genericException, "(count too large)");
    *this << static_cast<WORD>(0xFFFF) << static_cast<UINT>(dwCount);
}

DWORD_PTR CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    DWORD n = w;
    if (w == 0xFFFF)
    {
        UINT dw;
        *this >> dw;
        n = dw;
    }
    CheckLoadLength(n);
    return n;
}

// ---------------------------------------------------------------------------
// Classes and objects: storing

DWORD CArchive::NextStoreIndex()
{
    if (m_nStoreNext > kMaxMapIndex)
        Throw(CArchiveException::genericException, "(too many objects)");
    return m_nStoreNext++;
}

void CArchive::WriteIndexTag(DWORD nIndex, bool bClass)
{
    // Object 5 is written as 0x0005 and class 5 as 0x8005. Index 0x7FFF needs the long form for
    // two reasons: as an object it would equal the escape itself, and as a class it would become
    // 0xFFFF, the new class tag.
    if (nIndex < kBigObjectTag)
        *this << static_cast<WORD>(bClass ? (kClassTag | nIndex) : nIndex);
    else
        *this << kBigObjectTag << static_cast<UINT>(bClass ? (kBigClassTag | nIndex) : nIndex);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (!pClassRef || !pClassRef->IsSerializable() || !pClassRef->m_lpszClassName)
        Throw(CArchiveException::badClass, pClassRef ? pClassRef->m_lpszClassName : nullptr);
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end())
    {
        WriteIndexTag(it->second, true);
        return;
    }
    size_t nLen = std::strlen(pClassRef->m_lpszClassName);
    // ReadTag refuses the same name lengths, so a name that could not be loaded again is stopped
    // before its tag is written.
    if (nLen == 0 || nLen > kArchiveMaxClassName)
        Throw(CArchiveException::badClass, pClassRef->m_lpszClassName);
    *this << kNewClassTag << static_cast<WORD>(pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA)
          << static_cast<WORD>(nLen);
    WriteBytes(pClassRef->m_lpszClassName, nLen);
    m_storeMap.emplace(pClassRef, NextStoreIndex());
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb)
    {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address. They must stay alive while the archive stores, since
    // another object placed at a freed address would be written as a reference to the old one.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end())
    {
        WriteIndexTag(it->second, false);
        return;
    }
    // The class takes its number before the object. In a new archive the first object gives class
    // 1 and object 2, and a second object of that class is 3. ReadObject adds its entries in the
    // same order.
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before its record, so the record may refer back to it.
    m_storeMap.emplace(pOb, NextStoreIndex());
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Numbers an object whose record is not written by WriteObject, so that later references can reach
// it. Both directions must call it at the same point of the stream, or the numbers after it no
// longer match.
void CArchive::MapObject(const CObject* pOb)
{
    if (!m_pFile) Throw(CArchiveException::genericException, "(archive closed)");
    if (m_bLoading)
    {
        LoadEntry entry;
        entry.pOb = const_cast<CObject*>(pOb);
        m_loadMap.push_back(entry);
    }
    else if (pOb && m_storeMap.find(pOb) == m_storeMap.end())
    {
        m_storeMap.emplace(pOb, NextStoreIndex());
    }
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// ---------------------------------------------------------------------------
// Classes and objects: loading

const CRuntimeClass* CArchive::ReadTag(UINT& nSchema, DWORD& nObIndex)
{
    // The result is a class when an object record or class reference follows. Otherwise it is
    // null, and nObIndex holds the number of an object already read, or 0 for a null object.
    CheckLoading();
    nSchema = kNoSchema;
    nObIndex = 0;
    WORD wTag;
    *this >> wTag;

    DWORD nClassIndex;
    // The two special values are tested before the class bit, because 0xFFFF has that bit set as
    // well.
    if (wTag == kBigObjectTag)
    {
        UINT dw;
        *this >> dw;
        if (!(dw & kBigClassTag))
        {
            nObIndex = dw;
            return nullptr;
        }
        nClassIndex = dw & ~kBigClassTag;
    }
    else if (wTag == kNewClassTag)
    {
        // Every new class tag takes an index, also when the class cannot be
        // used, so that later indices keep the writer's numbering.
        if (m_loadMap.size() > kMaxMapIndex)
            Throw(CArchiveException::badIndex, "(too many objects)");
        // Kept as a position, not a reference, since the vector can move its entries when it
        // grows. The entry stays dead until each test below has passed, so a later tag that names
        // a refused class throws badIndex.
        size_t nEntry = m_loadMap.size();
        LoadEntry dead;
        dead.bClass = true;
        dead.bDead = true;
        m_loadMap.push_back(dead);

        WORD wSchema, wLen;
        *this >> wSchema >> wLen;
        if (wLen == 0 || wLen > kArchiveMaxClassName)
            Throw(CArchiveException::badClass, "(bad class name length)");
        char szName[kArchiveMaxClassName + 1] = {};
        ReadExact(szName, wLen);
        // A zero inside the name would end it early: the lookup would then find the class of a
        // shorter name.
        if (std::memchr(szName, '\0', wLen)) Throw(CArchiveException::badClass, "(bad class name)");
        const CRuntimeClass* pClass = CRuntimeClass::FromName(szName);
        if (!pClass || !pClass->IsSerializable()) Throw(CArchiveException::badClass, szName);
        UINT nClassSchema = pClass->m_wSchema & ~VERSIONABLE_SCHEMA;
        // A class at schema 2 that meets a record of schema 1 reads it only when it is
        // versionable, and then receives the 1 through nSchema. Otherwise the load stops with
        // badSchema.
        if (wSchema != nClassSchema && !(pClass->m_wSchema & VERSIONABLE_SCHEMA))
            Throw(CArchiveException::badSchema, szName);
        LoadEntry& entry = m_loadMap[nEntry];
        entry.pClass = pClass;
        entry.nSchema = wSchema;
        entry.bDead = false;
        nSchema = wSchema;
        return pClass;
    }
    else if (wTag & kClassTag)
    {
        nClassIndex = wTag & ~kClassTag;
    }
    else
    {
        nObIndex = wTag;
        return nullptr;
    }

    if (nClassIndex == 0 || nClassIndex >= m_loadMap.size()) Throw(CArchiveException::badIndex);
    const LoadEntry& entry = m_loadMap[nClassIndex];
    if (!entry.bClass || entry.bDead) Throw(CArchiveException::badIndex);
    nSchema = entry.nSchema;
    return entry.pClass;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                         DWORD* pObTag)
{
    UINT nSchema;
    DWORD nObIndex;
    const CRuntimeClass* pClass = ReadTag(nSchema, nObIndex);
    if (!pClass)
    {
        // Without pObTag the caller has no way to receive an object number, so anything but a
        // class is an error.
        if (!pObTag) Throw(CArchiveException::badIndex, "(object where a class was expected)");
        *pObTag = nObIndex;
        return nullptr;
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass, pClass->m_lpszClassName);
    m_nObjectSchema = nSchema;
    if (pSchema) *pSchema = nSchema;
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    DepthGuard depth(m_nDepth);
    if (m_nDepth > kArchiveMaxObjectDepth)
        Throw(CArchiveException::badIndex, "(objects nested too deeply)");

    UINT nSchema;
    DWORD nObIndex;
    const CRuntimeClass* pClass = ReadTag(nSchema, nObIndex);
    if (!pClass)
    {
        if (nObIndex == 0) return nullptr;
        if (nObIndex >= m_loadMap.size()) Throw(CArchiveException::badIndex);
        const LoadEntry& entry = m_loadMap[nObIndex];
        // The index may name a class or an object whose load failed, and neither can be handed
        // out. A live entry may still be in the middle of its own Serialize, which is how objects
        // that refer to each other are read.
        if (entry.bClass || entry.bDead) Throw(CArchiveException::badIndex);
        if (pClassRefRequested && (!entry.pOb || !entry.pOb->IsKindOf(pClassRefRequested)))
            Throw(CArchiveException::badClass);
        return entry.pOb;
    }

    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass, pClass->m_lpszClassName);
    if (!pClass->m_pfnCreateObject) Throw(CArchiveException::badClass, pClass->m_lpszClassName);
    if (m_loadMap.size() > kMaxMapIndex) Throw(CArchiveException::badIndex, "(too many objects)");

    // Owned here until Serialize succeeds, then passed to the caller; the map keeps a plain
    // pointer. A later reference returns that same pointer, so it must not be deleted once per
    // read.
    std::unique_ptr<CObject> pOb(pClass->CreateObject());
    if (!pOb) Throw(CArchiveException::badClass, pClass->m_lpszClassName);
    size_t nEntry = m_loadMap.size();
    LoadEntry entry;
    entry.pOb = pOb.get();
    m_loadMap.push_back(entry);

    // Objects read inside Serialize set their own schema. Putting the old value back lets the
    // outer object still ask for its schema after reading a member.
    UINT nSavedSchema = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try
    {
        pOb->Serialize(*this);
    }
    catch (...)
    {
        m_nObjectSchema = nSavedSchema;
        // The object is deleted, and with it whatever it already owned
        // (every entry read after it): later references must reach none.
        for (size_t i = nEntry; i < m_loadMap.size(); ++i)
        {
            // Class entries stay usable because the failed object does not own them. If object 2
            // fails after class 3 and object 4 were read, 2 and 4 become dead and 3 remains.
            if (m_loadMap[i].bClass) continue;
            m_loadMap[i].pOb = nullptr;
            m_loadMap[i].bDead = true;
        }
        throw;
    }
    m_nObjectSchema = nSavedSchema;
    return pOb.release();
}

CArchive& CArchive::operator>>(CObject*& pOb)
{
    // The old pointer is overwritten, not deleted, and keeps its value if the read throws. With no
    // class requested, any serializable type is accepted, so the caller must check the type where
    // it matters.
    pOb = ReadObject(nullptr);
    return *this;
}

CArchive& CArchive::operator>>(const CObject*& pOb)
{
    pOb = ReadObject(nullptr);
    return *this;
}
