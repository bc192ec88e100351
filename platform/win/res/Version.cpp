// The version block of the program's own file and the queries into it.
//
// The buffer GetFileVersionInfo fills holds the VS_VERSIONINFO block as
// compiled, then a mark, then room where VerQueryValue writes the UTF-8 form
// of a queried text: the text at UTF-16 unit u of the block goes to 3 * u
// bytes into that room, so each text has room for its longest UTF-8 form
// and texts never overlap.
#include "platform/win/res/Version.h"

#include "platform/base/CodePage.h"
#include "platform/win/res/Resource.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

constexpr char kTextRoomMark[4] = {'U', 'T', 'F', '8'};

size_t Align4(size_t n)
{
    return (n + 3) & ~static_cast<size_t>(3);
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// The program's compiled version block; null when it has none.
const BYTE* ProgramVersionBlock(size_t& nSize)
{
    HRSRC hRes = FindResource(nullptr, MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION);
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hRes)));
    nSize = hRes ? SizeofResource(nullptr, hRes) : 0;
    if (!p || nSize < 6 || ReadWord(p) > nSize) return nullptr;
    nSize = ReadWord(p);
    return p;
}

bool IsProgramFile(LPCSTR lpszFile)
{
    if (!lpszFile || !*lpszFile) return false;
    char szModule[4096];
    const DWORD n = GetModuleFileName(nullptr, szModule, sizeof(szModule));
    if (n == 0 || n >= sizeof(szModule)) return false;
    std::error_code ec;
    return std::filesystem::equivalent(lpszFile, szModule, ec) && !ec;
}

size_t BufferSize(size_t nBlock)
{
    return Align4(nBlock) + sizeof(kTextRoomMark) + 3 * (nBlock / 2) + 4;
}

// One node of a version block.
struct Node
{
    size_t start = 0;  // offset of the node
    size_t end = 0;    // offset after its last byte
    std::string key;   // UTF-8
    WORD wType = 0;    // 1 text, 0 binary
    size_t value = 0;  // offset of the value
    size_t nValue = 0; // value size in bytes
    size_t children = 0;
};

bool ReadNode(const BYTE* pBlock, size_t nBlock, size_t at, Node& node)
{
    if (at + 6 > nBlock) return false;
    const WORD wLength = ReadWord(pBlock + at);
    const WORD wValueLength = ReadWord(pBlock + at + 2);
    node.start = at;
    node.end = at + wLength;
    node.wType = ReadWord(pBlock + at + 4);
    if (wLength < 6 || node.end > nBlock) return false;
    size_t p = at + 6;
    std::u16string key;
    for (;; p += 2)
    {
        if (p + 2 > node.end) return false;
        const WORD c = ReadWord(pBlock + p);
        if (!c) break;
        key.push_back(static_cast<char16_t>(c));
    }
    node.key = Utf16ToUtf8(key.data(), key.size());
    node.value = Align4(p + 2);
    node.nValue = node.wType == 1 ? 2u * wValueLength : wValueLength;
    if (node.value + node.nValue > node.end)
    {
        // A node with no value may end right after its key.
        if (node.nValue) return false;
        node.value = node.end;
    }
    node.children = Align4(node.value + node.nValue);
    return true;
}

bool SameKey(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool FindChild(const BYTE* pBlock, size_t nBlock, const Node& parent, const std::string& key,
               Node& child)
{
    for (size_t at = parent.children; at < parent.end;)
    {
        if (!ReadNode(pBlock, nBlock, at, child)) return false;
        if (SameKey(child.key, key)) return true;
        at = Align4(child.end);
    }
    return false;
}

} // namespace

DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle)
{
    if (lpdwHandle) *lpdwHandle = 0;
    size_t nBlock = 0;
    if (!IsProgramFile(lptstrFilename) || !ProgramVersionBlock(nBlock)) return 0;
    return static_cast<DWORD>(BufferSize(nBlock));
}

BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData)
{
    size_t nBlock = 0;
    const BYTE* pBlock = IsProgramFile(lptstrFilename) ? ProgramVersionBlock(nBlock) : nullptr;
    if (!pBlock || !lpData || dwLen < BufferSize(nBlock)) return FALSE;
    auto* pOut = static_cast<BYTE*>(lpData);
    std::memset(pOut, 0, BufferSize(nBlock));
    std::memcpy(pOut, pBlock, nBlock);
    std::memcpy(pOut + Align4(nBlock), kTextRoomMark, sizeof(kTextRoomMark));
    return TRUE;
}

BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen)
{
    if (lplpBuffer) *lplpBuffer = nullptr;
    if (puLen) *puLen = 0;
    if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
    auto* p = static_cast<BYTE*>(const_cast<void*>(pBlock));
    const size_t nBlock = ReadWord(p);
    Node node;
    if (!ReadNode(p, nBlock, 0, node)) return FALSE;

    std::string path = lpSubBlock;
    for (size_t at = 0; at < path.size();)
    {
        size_t next = path.find('\\', at);
        if (next == std::string::npos) next = path.size();
        if (next > at)
        {
            Node child;
            if (!FindChild(p, nBlock, node, path.substr(at, next - at), child)) return FALSE;
            node = child;
        }
        at = next + 1;
    }

    if (node.wType != 1 || node.nValue == 0)
    {
        *lplpBuffer = p + node.value;
        if (puLen) *puLen = static_cast<UINT>(node.nValue);
        return TRUE;
    }
    // A text: its UTF-8 form goes into the room after the block, which only
    // a buffer from GetFileVersionInfo has. The resource itself has none, and
    // nothing may be read past its end.
    if (AfxIsResourceData(pBlock)) return FALSE;
    BYTE* pRoom = p + Align4(nBlock);
    if (std::memcmp(pRoom, kTextRoomMark, sizeof(kTextRoomMark)) != 0) return FALSE;
    std::u16string text;
    for (size_t i = 0; i + 2 <= node.nValue; i += 2)
    {
        const WORD c = ReadWord(p + node.value + i);
        if (!c) break;
        text.push_back(static_cast<char16_t>(c));
    }
    const std::string utf8 = Utf16ToUtf8(text.data(), text.size());
    char* pOut = reinterpret_cast<char*>(pRoom + sizeof(kTextRoomMark) + 3 * (node.value / 2));
    std::memcpy(pOut, utf8.data(), utf8.size());
    pOut[utf8.size()] = '\0';
    *lplpBuffer = pOut;
    if (puLen) *puLen = static_cast<UINT>(utf8.size() + 1);
    return TRUE;
}
