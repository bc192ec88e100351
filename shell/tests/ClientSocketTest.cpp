// The dormant network client's records: name, colon, text, semicolon after
// a 32-bit little-endian length; nothing while not connected; a failed
// write drops the archive and later records go nowhere.
#include "shell/ClientSocket.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// A file whose writes fail once it holds the given number of bytes.
class CFullFile : public CMemFile
{
public:
    explicit CFullFile(UINT nRoom) : m_nRoom(nRoom) {}
    void Write(const void* lpBuf, UINT nCount) override
    {
        if (GetLength() + nCount > m_nRoom) throw CFileException(CFileException::diskFull);
        CMemFile::Write(lpBuf, nCount);
    }

private:
    UINT m_nRoom;
};

std::string Bytes(CMemFile& file)
{
    const auto nLength = static_cast<size_t>(file.GetLength());
    BYTE* p = file.Detach();
    std::string str(reinterpret_cast<const char*>(p), nLength);
    free(p);
    return str;
}

TEST(ClientSocket, RecordsCarryLengthNameAndText)
{
    CMemFile file;
    CClientSocket client;
    client.m_strName = "STATION-A";
    client.SetArchive(std::make_unique<CArchive>(&file, CArchive::store));
    EXPECT_FALSE(client.SendText("Open DB plant", TRUE)) << "not connected";
    client.m_bConnected = TRUE;
    EXPECT_TRUE(client.SendText("Open DB plant", TRUE));
    EXPECT_TRUE(client.SendText("Close DB plant;", FALSE));
    client.SetArchive(nullptr);
    const std::string first = "STATION-A:Open DB plant;";
    const std::string second = "Close DB plant;";
    EXPECT_EQ(Bytes(file), std::string(1, static_cast<char>(first.size())) + std::string(3, '\0') +
                               first + std::string(1, static_cast<char>(second.size())) +
                               std::string(3, '\0') + second);
}

TEST(ClientSocket, AFailedWriteDropsTheArchive)
{
    CFullFile file(10);
    CClientSocket client;
    client.m_bConnected = TRUE;
    client.m_strName = "B";
    client.SetArchive(std::make_unique<CArchive>(&file, CArchive::store));
    EXPECT_FALSE(client.SendText("a text longer than the room", TRUE));
    EXPECT_FALSE(client.HasArchive());
    EXPECT_TRUE(client.SendText("next", TRUE));
}

} // namespace
