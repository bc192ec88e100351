/*
 * Keeps the history as one list split by two counts: the first m_nUndo entries can be taken back,
 * the m_nRedo after them re-applied. Record cuts off the second part and appends; Undo and Redo
 * copy bytes out through ReadEntry and then shift the split by one. With a file, m_nPos stays at
 * or past the end of every undoable entry, so a write never hits bytes that Undo still needs.
 */
#include "designer/UndoStore.h"

#include "common/LanguageTable.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

CUndoStore::CUndoStore()
{
    std::string name = (AfxGetTempFolder() + "UndoXXXXXX").str();
    m_fd = ::mkstemp(name.data());
    if (m_fd >= 0)
    {
        // Only this view reads the file: no other user may, and no name
        // stays behind once it is open.
        ::fchmod(m_fd, S_IRUSR | S_IWUSR);
        ::unlink(name.c_str());
    }
    if (m_fd < 0) AfxMessageBox(TranslateText("Can't create temp file(GetTempPath)!"));
}

CUndoStore::~CUndoStore()
{
    if (m_fd >= 0) ::close(m_fd);
}

int CUndoStore::Record(std::vector<BYTE> bytes, int nKind, int nExtra, int* pId, std::uint64_t nObject)
{
    if (m_nRedo > 0)
    {
        // With 5 entries of which 2 were undone, the list shrinks to 3 and the new entry gets id
        // 3. This comes before the write, so a failed write has dropped them too.
        m_entries.resize(m_entries.size() - static_cast<size_t>(m_nRedo));
        m_nRedo = 0;
    }
    Entry entry{m_nUndo, nKind, nExtra, static_cast<int>(bytes.size()), m_nPos, nObject, {}};
    if (m_fd >= 0)
    {
        const ssize_t nWritten = ::pwrite(m_fd, bytes.data(), bytes.size(), m_nPos);
        if (nWritten != static_cast<ssize_t>(bytes.size())) return 0;
        m_nPos += static_cast<long>(bytes.size());
    }
    else
    {
        entry.bytes = std::move(bytes);
    }
    if (pId) *pId = entry.nId;
    m_entries.push_back(std::move(entry));
    ++m_nUndo;
    return 1;
}

bool CUndoStore::ReadEntry(const Entry& entry, BYTE* pBuffer)
{
    if (m_fd < 0)
    {
        if (entry.nSize > 0) std::memcpy(pBuffer, entry.bytes.data(), entry.bytes.size());
        return true;
    }
    const ssize_t nRead = ::pread(m_fd, pBuffer, static_cast<size_t>(entry.nSize), entry.nPos);
    if (nRead != entry.nSize) return false;
    // The next entry goes after the one read, as the history continues from
    // here.
    m_nPos = entry.nPos + entry.nSize;
    return true;
}

int CUndoStore::Undo(BYTE* pBuffer, int* pSize, int* pKind, int* pRedoCount)
{
    if (m_nUndo == 0) return 0;
    if (!pBuffer) return -1;
    const Entry& entry = m_entries[static_cast<size_t>(m_nUndo - 1)];
    if (!ReadEntry(entry, pBuffer)) return 0;
    // The counts move only after a successful read, so a failed one, also reported as 0, leaves
    // the history as it was.
    --m_nUndo;
    ++m_nRedo;
    if (pSize) *pSize = entry.nSize;
    if (pKind) *pKind = entry.nKind;
    if (pRedoCount) *pRedoCount = m_nRedo;
    return 1;
}

int CUndoStore::Redo(BYTE* pBuffer, int* pSize, int* pKind, int* pExtra, int* pRedoCount)
{
    if (m_nRedo == 0) return 0;
    if (!pBuffer) return -1;
    const Entry& entry = m_entries[static_cast<size_t>(m_nUndo)];
    if (!ReadEntry(entry, pBuffer)) return 0;
    ++m_nUndo;
    --m_nRedo;
    if (pSize) *pSize = entry.nSize;
    if (pKind) *pKind = entry.nKind;
    if (pExtra) *pExtra = entry.nExtra;
    if (pRedoCount) *pRedoCount = m_nRedo;
    return 1;
}

int CUndoStore::GetUndoSize() const
{
    return m_nUndo > 0 ? m_entries[static_cast<size_t>(m_nUndo - 1)].nSize : 0;
}

int CUndoStore::GetRedoSize() const
{
    return m_nRedo > 0 ? m_entries[static_cast<size_t>(m_nUndo)].nSize : 0;
}

void CUndoStore::DropObject(std::uint64_t nObject)
{
    if (nObject == 0) return;
    // Runs from the end so that erasing does not shift entries still to be checked. With objects
    // 7, 9, 7 and counts 2 and 1, dropping 7 takes the redo entry, then one undo entry, and leaves
    // 9 undoable.
    for (size_t i = m_entries.size(); i-- > 0;)
    {
        if (m_entries[i].nObject != nObject) continue;
        if (static_cast<int>(i) < m_nUndo) --m_nUndo;
        else --m_nRedo;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CUndoStore::Clear()
{
    m_entries.clear();
    m_nUndo = 0;
    m_nRedo = 0;
    m_nPos = 0;
}

void AppendFieldChange(std::vector<BYTE>& bytes, std::uint64_t nObject, int nField, int nSize,
                       const void* pBefore, const void* pAfter)
{
    const UndoFieldChangeHeader header{nObject, nField, nSize};
    const size_t nAt = bytes.size();
    // For a 4-byte field and a 16-byte header this adds 24 bytes, the old value at 16 and the new
    // at 20. Growing may move the buffer, so data() is taken afterwards, and pBefore and pAfter
    // must not point into bytes.
    bytes.resize(nAt + sizeof(header) + 2 * static_cast<size_t>(nSize));
    std::memcpy(bytes.data() + nAt, &header, sizeof(header));
    std::memcpy(bytes.data() + nAt + sizeof(header), pBefore, static_cast<size_t>(nSize));
    std::memcpy(bytes.data() + nAt + sizeof(header) + nSize, pAfter, static_cast<size_t>(nSize));
}
