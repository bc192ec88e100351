// CUndoStore: the history of a design view's mouse moves and resizes. Each
// entry is a block of bytes with a kind, kept in a file in the program's
// temporary folder ("Undo" prefix, readable by its owner only) that is
// unlinked as soon as it is made, so nothing is left behind however the
// program ends. When the file cannot be made the entries stay in memory.
//
// Every entry names the object it changes by an identity the view hands
// out; DropObject forgets the entries of an object that was deleted, Clear
// all of them when the template is replaced, so no entry is ever applied
// to an object that no longer exists.
#pragma once

#include "platform/base/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CUndoStore
{
public:
    // Creates the temporary file; when that fails, says so in a message box
    // and keeps the entries in memory.
    CUndoStore();
    virtual ~CUndoStore();
    CUndoStore(const CUndoStore&) = delete;
    CUndoStore& operator=(const CUndoStore&) = delete;

    // Appends an entry after the entries Undo can take back (dropping those
    // Redo could re-apply); 1, or 0 when the bytes could not be written. The
    // id is the undo count before the call; nObject the identity of the
    // object the entry changes (0: none).
    int Record(std::vector<BYTE> bytes, int nKind, int nExtra, int* pId = nullptr,
               std::uint64_t nObject = 0);
    // The latest entry's bytes into the buffer (at least GetUndoSize long):
    // 1, 0 with nothing to undo, -1 without a buffer.
    int Undo(BYTE* pBuffer, int* pSize, int* pKind, int* pRedoCount);
    // The entry after them: 1, 0 with nothing to redo, -1 without a buffer.
    int Redo(BYTE* pBuffer, int* pSize, int* pKind, int* pExtra, int* pRedoCount);
    int GetUndoSize() const;
    int GetRedoSize() const;
    int GetUndoCount() const { return m_nUndo; }
    int GetRedoCount() const { return m_nRedo; }
    // Whether the entries live in the temporary file (else in memory).
    bool HasFile() const { return m_fd >= 0; }

    // Forgets every entry of the object, on either side of the history.
    void DropObject(std::uint64_t nObject);
    // Forgets every entry.
    void Clear();

    // Entry kind of the design view's field changes.
    static constexpr int kFieldChanges = 1;

private:
    struct Entry
    {
        int nId;
        int nKind;
        int nExtra;
        int nSize;
        long nPos;
        std::uint64_t nObject;
        std::vector<BYTE> bytes; // without a file
    };
    bool ReadEntry(const Entry& entry, BYTE* pBuffer);

    int m_fd = -1;
    int m_nUndo = 0;
    int m_nRedo = 0;
    long m_nPos = 0; // where the next entry's bytes go
    std::vector<Entry> m_entries;
};

// One field change of a kind-1 entry, as it lies in the entry's bytes,
// followed by the n bytes before and the n bytes after the change. The
// object is the view's identity for it; the field is the view's number for
// one of its members.
struct UndoFieldChangeHeader
{
    std::uint64_t nObject;
    int nField;
    int nSize;
};

// Appends a field change to an entry being built.
void AppendFieldChange(std::vector<BYTE>& bytes, std::uint64_t nObject, int nField, int nSize,
                       const void* pBefore, const void* pAfter);
