// CArchive: the binary archive through which serialisable objects are
// written to and read from a file (a CFile on disk or a CMemFile in memory).
// Report templates (".rpt") are exactly the bytes an archive holds, so the
// byte format is fixed:
//
// - Integers are little-endian: BYTE, char and bool take 1 byte, WORD and
//   short 2, int, UINT (LONG, DWORD, COLORREF), float 4, double and LONGLONG
//   8. LONGLONG is this system's `long`, so a field declared plain `long`
//   takes 8 bytes: declare 32-bit stored fields int or LONG.
// - A text is a length prefix and its bytes in GB18030 (the length counts
//   those bytes; no terminator): below 255 one byte; 255 to 65533 the byte
//   0xFF and a WORD; longer ones 0xFF, the WORD 0xFFFF and a DWORD.
// - A count is a WORD below 0xFFFF, otherwise 0xFFFF and a DWORD.
// - An object reference is a WORD 0 for no object; for an object not yet
//   written, its class and then its record; for an object already written,
//   its index. A class not yet written is the WORD 0xFFFF, its schema as a
//   WORD, the WORD length of its name and the name (ASCII); a class already
//   written is the WORD 0x8000 | its index. Classes and objects are numbered
//   together in order of appearance from 1. An index above 0x7FFE takes the
//   long form: the WORD 0x7FFF and a DWORD, the index for an object and
//   0x80000000 | the index for a class.
//
// Loading never trusts the stream: a short stream throws CArchiveException
// (endOfFile), an unknown class or one that is not what the caller asked for
// badClass, a stored schema that a class without VERSIONABLE_SCHEMA does not
// have badSchema, and a reference to an index that was never read badIndex.
// Texts and counts longer than what is left of a file of known length, or
// than kArchiveMaxLoadLength, are refused before anything is allocated, and
// object nesting is limited to kArchiveMaxObjectDepth. After an exception
// the archive stays usable: a caller that catches it may read on from where
// the stream now stands.
#pragma once

#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <type_traits>
#include <unordered_map>
#include <vector>

class CFile;

// Longest text (in stored bytes) and largest count a loading archive accepts.
// Every stored element takes at least one byte, so a count above what is
// left of the file is refused too. Templates hold texts of a few hundred
// bytes; 64 MiB leaves room for any picture or BLOB kept in an archive.
constexpr DWORD kArchiveMaxLoadLength = 64u * 1024u * 1024u;
// Deepest nesting of objects read through references (an object whose
// record reads an object whose record reads ...). Report templates nest
// fewer than ten levels; the limit keeps a crafted file from exhausting the
// stack.
constexpr int kArchiveMaxObjectDepth = 256;
// Longest class name accepted in a class tag.
constexpr WORD kArchiveMaxClassName = 64;

class CArchive
{
public:
    enum Mode : UINT
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2
    };

    // Schema reported when no object is being read through a tag (an object
    // serialised directly, or the schema was already taken once).
    static constexpr UINT kNoSchema = static_cast<UINT>(-1);

    // An archive over pFile, which must stay open while the archive lives
    // and is not closed by it. nBufSize is the size of the archive's buffer.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // Closes the archive (writing what is buffered) unless it was closed or
    // aborted, or bNoFlushOnDelete was given; errors are not reported.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_bLoading ? TRUE : FALSE; }
    BOOL IsStoring() const { return m_bLoading ? FALSE : TRUE; }
    // True when a loading archive has no read-ahead bytes left in its buffer.
    BOOL IsBufferEmpty() const { return m_nBufPos == m_nBufEnd ? TRUE : FALSE; }
    CFile* GetFile() const { return m_pFile; }

    // The stored schema of the object being read through a tag, once: the
    // next call returns kNoSchema. kNoSchema also for an object that was
    // serialised directly, so "schema >= n" tests read every field.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Storing: writes the buffer to the file. Loading: gives back the bytes
    // read ahead, so that the file's position is just after what the archive
    // consumed (when the file can seek).
    void Flush();
    // Flushes and detaches from the file (the file stays open).
    void Close();
    // Detaches from the file without writing what is buffered.
    void Abort();

    // Raw bytes. Read returns how many it could read (fewer at the end).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    void WriteCount(DWORD_PTR dwCount);
    // Throws when the count exceeds the limits above.
    DWORD_PTR ReadCount();

    // Writes an object reference (and the object's class and record when
    // the object was not written before). The object's class must be
    // serialisable, else CArchiveException(badClass).
    void WriteObject(const CObject* pOb);
    // Reads an object reference: null, an object read before, or a new
    // object created by class name whose Serialize then reads its record.
    // The object must be of pClassRefRequested (when given) or derived from
    // it. The caller owns a new object; one whose record fails to read is
    // deleted before the exception goes on.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);

    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class tag; with pObTag, an object reference is accepted too,
    // and then the result is null and *pObTag its index. The stored schema
    // goes to *pSchema and becomes the object schema.
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                                   UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    // WriteClass when storing, ReadClass when loading.
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Numbers an object that is serialised directly, so later references to
    // it are written (or read) as its index.
    void MapObject(const CObject* pOb);

    // Storing
    CArchive& operator<<(BYTE by) { return WriteRaw(by); }
    CArchive& operator<<(char ch) { return WriteRaw(ch); }
    CArchive& operator<<(WORD w) { return WriteRaw(w); }
    CArchive& operator<<(short n) { return WriteRaw(n); }
    CArchive& operator<<(int n) { return WriteRaw(n); }
    CArchive& operator<<(UINT n) { return WriteRaw(n); }
    CArchive& operator<<(bool b) { return WriteRaw(static_cast<BYTE>(b ? 1 : 0)); }
    CArchive& operator<<(float f) { return WriteRaw(f); }
    CArchive& operator<<(double d) { return WriteRaw(d); }
    CArchive& operator<<(LONGLONG n) { return WriteRaw(n); }
    CArchive& operator<<(ULONGLONG n) { return WriteRaw(n); }
    CArchive& operator<<(const CString& str);
    CArchive& operator<<(const char* psz) { return *this << CString(psz); }
    template <typename T>
    requires std::is_base_of_v<CObject, T> CArchive& operator<<(const T* pOb)
    {
        WriteObject(pOb);
        return *this;
    }
    // Any other pointer would silently be written as a bool.
    CArchive& operator<<(const void*) = delete;

    // Loading
    CArchive& operator>>(BYTE& by) { return ReadRaw(by); }
    CArchive& operator>>(char& ch) { return ReadRaw(ch); }
    CArchive& operator>>(WORD& w) { return ReadRaw(w); }
    CArchive& operator>>(short& n) { return ReadRaw(n); }
    CArchive& operator>>(int& n) { return ReadRaw(n); }
    CArchive& operator>>(UINT& n) { return ReadRaw(n); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(float& f) { return ReadRaw(f); }
    CArchive& operator>>(double& d) { return ReadRaw(d); }
    CArchive& operator>>(LONGLONG& n) { return ReadRaw(n); }
    CArchive& operator>>(ULONGLONG& n) { return ReadRaw(n); }
    CArchive& operator>>(CString& str);
    CArchive& operator>>(CObject*& pOb);
    CArchive& operator>>(const CObject*& pOb);

private:
    struct LoadEntry
    {
        const CRuntimeClass* pClass = nullptr; // set for a class entry
        CObject* pOb = nullptr;                // set for an object entry
        UINT nSchema = 0;                      // stored schema of a class
        bool bClass = false;
        bool bDead = false; // unknown class, or an object whose record failed
    };

    template <typename T> CArchive& WriteRaw(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        BYTE bytes[sizeof(T)];
        StoreLittleEndian(bytes, &value, sizeof(T));
        WriteBytes(bytes, sizeof(T));
        return *this;
    }
    template <typename T> CArchive& ReadRaw(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        BYTE bytes[sizeof(T)];
        ReadExact(bytes, sizeof(T));
        StoreLittleEndian(&value, bytes, sizeof(T));
        return *this;
    }
    static void StoreLittleEndian(void* pDest, const void* pSrc, size_t n);

    [[noreturn]] void Throw(int nCause, const char* pszDetail = nullptr) const;
    void CheckStoring() const;
    void CheckLoading() const;
    void WriteBytes(const void* p, size_t n);
    void ReadExact(void* p, size_t n);
    size_t ReadSome(void* p, size_t n);
    size_t FillBuffer(size_t nWanted);
    // Throws unless n bytes can still be in the stream (limit and known
    // file length).
    void CheckLoadLength(ULONGLONG n);
    void WriteIndexTag(DWORD nIndex, bool bClass);
    DWORD NextStoreIndex();
    // Reads a class or object tag. Returns the class (new or known) and its
    // schema, or null with *pObIndex set for an object reference (0 = null).
    const CRuntimeClass* ReadTag(UINT& nSchema, DWORD& nObIndex);

    CFile* m_pFile;
    bool m_bLoading;
    bool m_bNoFlushOnDelete;
    CString m_strFileName;
    std::vector<BYTE> m_buf;
    size_t m_nBufPos = 0; // loading: next unread byte
    size_t m_nBufEnd = 0; // loading: end of read-ahead bytes; storing: bytes held
    UINT m_nObjectSchema = kNoSchema;
    int m_nDepth = 0;
    std::unordered_map<const void*, DWORD> m_storeMap;
    DWORD m_nStoreNext = 1;
    std::vector<LoadEntry> m_loadMap;
};
