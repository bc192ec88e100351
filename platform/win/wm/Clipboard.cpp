// The clipboard: the contents in this process, the desktop's text through
// the host, and the private file the programs' processes share.
#include "platform/win/wm/Clipboard.h"

#include "platform/base/Places.h"
#include "platform/win/wm/WindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using Bytes = std::vector<BYTE>;

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
constexpr char kMagic[8] = {'F', 'A', 'B', 'C', 'L', 'I', 'P', '1'};
// Larger files are not ours to read.
constexpr size_t kMaxFileBytes = size_t{512} << 20;

struct Contents
{
    std::map<UINT, Bytes> data;
    // Which publication of the programs this is (0: none known), and the
    // desktop's text as it was then, which tells whether another program
    // has written the clipboard since.
    ULONGLONG token = 0;
    CString textSeen;
};

struct ClipboardState
{
    bool open = false;
    HWND owner = nullptr;
    bool changed = false;
    Contents contents;
    std::map<UINT, HGLOBAL> handles; // blocks owned by the clipboard
    std::vector<CString> names;      // registered formats, from kFirstRegistered
};

ClipboardState& State()
{
    static ClipboardState s;
    return s;
}

void FreeHandles()
{
    for (auto& [format, h] : State().handles)
        GlobalFree(h);
    State().handles.clear();
}

CString FilePath()
{
    return AfxGetUserFolder() + "Clipboard.dat";
}

// Standard formats are stored by number ("#1"), registered ones by name,
// since each process numbers its registered formats itself.
CString FormatKey(UINT format)
{
    if (format >= kFirstRegistered && format - kFirstRegistered < State().names.size())
        return State().names[format - kFirstRegistered];
    CString key;
    key.Format("#%u", format);
    return key;
}

UINT FormatFromKey(const CString& key)
{
    if (key.GetLength() > 1 && key[0] == '#')
    {
        const unsigned long n = std::strtoul(key.GetString() + 1, nullptr, 10);
        return n > 0 && n < kFirstRegistered ? static_cast<UINT>(n) : 0;
    }
    return RegisterClipboardFormat(key.GetString());
}

void PutU32(Bytes& out, size_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void PutBytes(Bytes& out, const void* p, size_t n)
{
    PutU32(out, n);
    const BYTE* b = static_cast<const BYTE*>(p);
    out.insert(out.end(), b, b + n);
}

// Reads the file's fields, checking every length against what is left.
class Reader
{
public:
    explicit Reader(const Bytes& in) : m_in(in) {}
    bool U32(size_t& v)
    {
        if (m_in.size() - m_pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<size_t>(m_in[m_pos + i]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool U64(ULONGLONG& v)
    {
        size_t lo = 0, hi = 0;
        if (!U32(lo) || !U32(hi)) return false;
        v = (static_cast<ULONGLONG>(hi) << 32) | lo;
        return true;
    }
    bool Block(Bytes& out)
    {
        size_t n = 0;
        if (!U32(n) || m_in.size() - m_pos < n) return false;
        out.assign(m_in.begin() + static_cast<std::ptrdiff_t>(m_pos),
                   m_in.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
        m_pos += n;
        return true;
    }
    bool Text(CString& out)
    {
        Bytes b;
        if (!Block(b)) return false;
        out = CString(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
        return true;
    }
    bool Skip(size_t n)
    {
        if (m_in.size() - m_pos < n) return false;
        m_pos += n;
        return true;
    }

private:
    const Bytes& m_in;
    size_t m_pos = 0;
};

bool ReadWholeFile(const CString& path, Bytes& out)
{
    std::FILE* f = std::fopen(path.GetString(), "rb");
    if (!f) return false;
    out.clear();
    BYTE buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
    {
        out.insert(out.end(), buf, buf + n);
        if (out.size() > kMaxFileBytes)
        {
            ok = false;
            break;
        }
    }
    std::fclose(f);
    return ok;
}

// The programs' last publication; false when there is none or the file is
// not a clipboard file.
bool ReadShared(Contents& out)
{
    Bytes file;
    if (!ReadWholeFile(FilePath(), file)) return false;
    Reader r(file);
    if (file.size() < sizeof(kMagic) || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0)
        return false;
    r.Skip(sizeof(kMagic));
    Contents c;
    size_t count = 0;
    if (!r.U64(c.token) || !r.Text(c.textSeen) || !r.U32(count)) return false;
    for (size_t i = 0; i < count; ++i)
    {
        CString key;
        Bytes data;
        if (!r.Text(key) || !r.Block(data)) return false;
        if (UINT format = FormatFromKey(key)) c.data[format] = std::move(data);
    }
    out = std::move(c);
    return true;
}

// Writes the file whole under a temporary name, then renames it, so that a
// reader never sees half of it. Only this user may read it.
void WriteShared(const Contents& c)
{
    Bytes out(kMagic, kMagic + sizeof(kMagic));
    PutU32(out, static_cast<size_t>(c.token & 0xFFFFFFFFu));
    PutU32(out, static_cast<size_t>(c.token >> 32));
    PutBytes(out, c.textSeen.GetString(), static_cast<size_t>(c.textSeen.GetLength()));
    PutU32(out, c.data.size());
    for (const auto& [format, data] : c.data)
    {
        const CString key = FormatKey(format);
        PutBytes(out, key.GetString(), static_cast<size_t>(key.GetLength()));
        PutBytes(out, data.data(), data.size());
    }
    const CString path = FilePath();
    CString temp;
    temp.Format("%s.%d.tmp", path.GetString(), static_cast<int>(getpid()));
    const int fd = ::open(temp.GetString(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    size_t done = 0;
    while (done < out.size())
    {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && done == out.size();
    if (!ok || std::rename(temp.GetString(), path.GetString()) != 0) std::remove(temp.GetString());
}

ULONGLONG NewToken()
{
    static std::mt19937_64 gen(std::random_device{}() ^ (static_cast<ULONGLONG>(getpid()) << 32));
    ULONGLONG t;
    do
        t = gen();
    while (t == 0);
    return t;
}

CString TextOf(const Bytes& data)
{
    const auto end = std::find(data.begin(), data.end(), BYTE{0});
    return CString(reinterpret_cast<const char*>(data.data()),
                   static_cast<int>(end - data.begin()));
}

void ReplaceContents(Contents&& c)
{
    FreeHandles();
    State().contents = std::move(c);
}

// Brings the contents up to date: a newer publication of another process
// of ours replaces them, and a change on the desktop since the last
// publication leaves only the desktop's text.
void Refresh()
{
    ClipboardState& s = State();
    Contents shared;
    if (ReadShared(shared) && shared.token != s.contents.token) ReplaceContents(std::move(shared));

    // An empty desktop clipboard tells nothing: the process that put our
    // text there may simply have ended, taking the text with it.
    IWindowHost* host = GetWindowHost();
    CString desktop;
    if (!host || !host->GetClipboardText(desktop) || desktop.IsEmpty()) return;
    if (desktop == s.contents.textSeen) return;
    Contents c;
    c.textSeen = desktop;
    Bytes text(desktop.GetString(), desktop.GetString() + desktop.GetLength());
    text.push_back(0);
    c.data[CF_TEXT] = std::move(text);
    ReplaceContents(std::move(c));
}

void Publish()
{
    ClipboardState& s = State();
    Contents& c = s.contents;
    auto text = c.data.find(CF_TEXT);
    c.textSeen = text != c.data.end() ? TextOf(text->second) : CString();
    c.token = NewToken();
    // The desktop's clipboard loses what it held, as EmptyClipboard says.
    if (IWindowHost* host = GetWindowHost()) host->SetClipboardText(c.textSeen);
    WriteShared(c);
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& s = State();
    if (s.open && s.owner != hWndNewOwner) return FALSE;
    if (!s.open)
    {
        s.open = true;
        s.owner = hWndNewOwner;
        s.changed = false;
        Refresh();
    }
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    if (!s.open) return FALSE;
    if (s.changed) Publish();
    s.open = false;
    s.owner = nullptr;
    s.changed = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = State();
    if (!s.open) return FALSE;
    FreeHandles();
    s.contents.data.clear();
    s.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipboardState& s = State();
    // Rendering on request (a null block) is not offered.
    if (!s.open || uFormat == 0 || !hMem) return nullptr;
    const size_t size = GlobalSize(hMem);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(hMem));
    if (!p) return nullptr;
    Bytes data(p, p + size);
    GlobalUnlock(hMem);
    s.contents.data[uFormat] = std::move(data);
    auto old = s.handles.find(uFormat);
    if (old != s.handles.end() && old->second != hMem) GlobalFree(old->second);
    s.handles[uFormat] = hMem;
    s.changed = true;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    ClipboardState& s = State();
    if (!s.open) return nullptr;
    auto it = s.contents.data.find(uFormat);
    if (it == s.contents.data.end()) return nullptr;
    auto h = s.handles.find(uFormat);
    if (h != s.handles.end()) return h->second;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
    if (!block) return nullptr;
    if (void* p = GlobalLock(block))
    {
        if (!it->second.empty()) std::memcpy(p, it->second.data(), it->second.size());
        GlobalUnlock(block);
    }
    s.handles[uFormat] = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    ClipboardState& s = State();
    if (!s.open) Refresh();
    return s.contents.data.count(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(LPCSTR lpszFormat)
{
    if (!lpszFormat || !*lpszFormat) return 0;
    auto& names = State().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].CompareNoCase(lpszFormat) == 0) return kFirstRegistered + static_cast<UINT>(i);
    if (kFirstRegistered + names.size() > kLastRegistered) return 0;
    names.push_back(lpszFormat);
    return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}
