// CUndoStore: the history of a design view's mouse moves and resizes, kept
// in a temporary file that lives as long as the store. Each entry is a block
// of bytes with a kind; the view's entries (kind 1) are field changes: the
// object, the field, its size, the bytes before and the bytes after.
#pragma once

#include "platform/base/String.h"

#include <cstddef>
#include <vector>

class CObject;

class CUndoStore
{
public:
    // Creates the temporary file ("Undo" prefix); when that fails, says so
    // in a message box and keeps no entries.
    CUndoStore();
    virtual ~CUndoStore();
    CUndoStore(const CUndoStore&) = delete;
    CUndoStore& operator=(const CUndoStore&) = delete;

    // Appends an entry after the entries Undo can take back (dropping those
    // Redo could re-apply); 1, or 0 without a file. The id is the undo
    // count before the call.
    int Record(std::vector<BYTE> bytes, int nKind, int nExtra, int* pId = nullptr);
    // The latest entry's bytes into the buffer (at least GetUndoSize long):
    // 1, 0 with nothing to undo, -1 without a buffer.
    int Undo(BYTE* pBuffer, int* pSize, int* pKind, int* pRedoCount);
    // The entry after them: 1, 0 with nothing to redo, -1 without a buffer.
    int Redo(BYTE* pBuffer, int* pSize, int* pKind, int* pExtra, int* pRedoCount);
    int GetUndoSize() const;
    int GetRedoSize() const;
    int GetUndoCount() const { return m_nUndo; }
    int GetRedoCount() const { return m_nRedo; }
    const CString& GetFileName() const { return m_strFileName; }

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
    };
    bool ReadEntry(const Entry& entry, BYTE* pBuffer);

    int m_fd = -1;
    CString m_strFileName;
    int m_nUndo = 0;
    int m_nRedo = 0;
    long m_nPos = 0; // where the next entry's bytes go
    std::vector<Entry> m_entries;
};

// One field change of a kind-1 entry, as it lies in the entry's bytes,
// followed by the n bytes before and the n bytes after the change.
struct UndoFieldChangeHeader
{
    CObject* pObject;
    void* pField;
    int nSize;
};

// Appends a field change to an entry being built.
void AppendFieldChange(std::vector<BYTE>& bytes, CObject* pObject, void* pField, int nSize,
                       const void* pBefore, const void* pAfter);
