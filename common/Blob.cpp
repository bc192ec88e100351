// Report template bytes in the account.
#include "common/Blob.h"

#include "common/LanguageTable.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Opening and reading fail separately so that VQSaveBLOB2DB can show a different message for each.
enum class FileRead
{
    Done,
    CannotOpen,
    CannotRead,
};

// The whole content of a regular file.
FileRead ReadWholeFile(const CString& strPath, std::vector<BYTE>& bytes)
{
    const int fd = ::open(strPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileRead::CannotOpen;
    struct stat st = {};
    // Directories, pipes and devices count as not openable, because the size that fstat reports is
    // a byte count to read just for regular files.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return FileRead::CannotOpen;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t nDone = 0;
    // One read may deliver fewer bytes than asked for, so the loop continues from nDone. A signal
    // repeats the call; an error or an early end of file leaves nDone short. Bytes added after
    // fstat are not read.
    while (nDone < bytes.size())
    {
        const ssize_t n = ::read(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nDone += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file that shrank while it was read is not stored half.
    return nDone == bytes.size() ? FileRead::Done : FileRead::CannotRead;
}
} // namespace

BOOL VQSaveBLOB2DB(CADODatabase& db, const CString& strSQL, const CString& strFieldName,
                   const CString& strFilePath)
{
    if (strSQL.IsEmpty() || strFieldName.IsEmpty())
    {
        CString strMessage;
        strMessage.Format("ERROR: Src:%s sSQL:%s sFieldName:%s", strFilePath, strSQL, strFieldName);
        AfxMessageBox(strMessage, MB_OK);
        return FALSE;
    }
    if (strFilePath.IsEmpty()) return FALSE;

    // The row is opened before the file is read, so each later way out has to close the set.
    RecordsetPtr pSet = OpenSet(strSQL, &db);
    if (!pSet) return FALSE; // OpenSet has shown why

    std::vector<BYTE> bytes;
    switch (ReadWholeFile(strFilePath, bytes))
    {
    case FileRead::CannotOpen:
        AfxMessageBox(TranslateText("Open file fail!"), MB_OK);
        CloseSet(pSet);
        return FALSE;
    case FileRead::CannotRead:
        AfxMessageBox(TranslateText("Read file fail!"), MB_OK);
        CloseSet(pSet);
        return FALSE;
    case FileRead::Done:
        break;
    }

    try
    {
        // The appended chunk is pending until Update writes the row. With an empty file nothing is
        // appended, yet Update still runs.
        if (!bytes.empty())
            pSet->GetFields()[strFieldName].AppendChunk(
                _variant_t::FromBytes(bytes.data(), bytes.size()));
        pSet->Update();
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "VQSaveBLOB2DB", "");
        CloseSet(pSet);
        return FALSE;
    }
    CloseSet(pSet);
    return TRUE;
}

BOOL LoadBLOB2File(CADODatabase& db, const CString& strSQL, const CString& strFieldName,
                   long& nBytes, std::unique_ptr<BYTE[]>& pBuffer)
{
    // Cleared before the first check, so an early return does not leave the caller with data from
    // a previous call.
    nBytes = 0;
    pBuffer.reset();
    if (strSQL.IsEmpty() || strFieldName.IsEmpty()) return FALSE;
    CADORecordset rs(db);
    if (!rs.Open(strSQL, TRUE)) return FALSE;
    try
    {
        Field& field = rs.m_pRecordset->GetFields()[strFieldName];
        // A size of 0 or less skips the copy and still returns TRUE with no buffer.
        const long nSize = field.GetActualSize();
        if (nSize > 0)
        {
            const _variant_t chunk = field.GetChunk(nSize);
            const std::vector<BYTE>& data = chunk.GetBytes();
            // Anything but a byte array, such as the content of a text column, is passed over and
            // leaves nBytes at 0.
            if (chunk.vt == (VT_ARRAY | VT_UI1) && !data.empty())
            {
                // The extra zero byte lets the caller read the content as a C string. Five bytes
                // of data give a buffer of six, with nBytes = 5.
                pBuffer = std::make_unique<BYTE[]>(data.size() + 1);
                std::memcpy(pBuffer.get(), data.data(), data.size());
                pBuffer[data.size()] = 0;
                nBytes = static_cast<long>(data.size());
            }
        }
        return TRUE;
    }
    catch (const _com_error&)
    {
        nBytes = 0;
        return FALSE;
    }
}
