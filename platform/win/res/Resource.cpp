// The resource registry and its look-ups.
#include "platform/win/res/Resource.h"

#include "platform/base/CodePage.h"
#include "platform/base/String.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/wm/HandleSpace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>

namespace
{

// The address of an Entry is the HRSRC handed to callers, so an Entry must stay where it was
// allocated.
struct Entry
{
    const BYTE* pData = nullptr;
    size_t nSize = 0;
};

// Type and name: a number, or 0 and an upper-cased text.
using Key = std::tuple<WORD, std::string, WORD, std::string>;

// The mutex guards both containers. Each address in live belongs to an Entry owned by entries, and
// nothing is ever erased, so a handle once given out stays known.
struct Registry
{
    std::mutex mutex;
    std::map<Key, std::unique_ptr<Entry>> entries;
    std::set<const Entry*> live;
};

Registry& Resources()
{
    // Built on the first call, so a set can register without depending on the order of static
    // initialisation.
    static Registry registry;
    return registry;
}

// A number or an upper-cased name from a resource or type name; "#105" is
// the number 105. False for a null name.
bool SplitName(LPCSTR lpName, WORD& wId, std::string& name)
{
    wId = 0;
    name.clear();
    if (!lpName) return false;
    if (IS_INTRESOURCE(lpName))
    {
        // A small number travels in the pointer value itself, so this case must come before
        // anything reads lpName as text.
        wId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpName));
        return wId != 0;
    }
    if (lpName[0] == '#' && lpName[1])
    {
        char* pEnd = nullptr;
        const unsigned long v = std::strtoul(lpName + 1, &pEnd, 10);
        // "#105" parses fully and gives 105. "#0", "#70000" and "#12x" fail a test here and go on
        // as ordinary text names, the last one as "#12X".
        if (pEnd && !*pEnd && v > 0 && v <= 0xFFFF)
        {
            wId = static_cast<WORD>(v);
            return true;
        }
    }
    name = lpName;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return !name.empty();
}

// The text wins when an entry has both a text and a number.
LPCSTR NameOf(WORD wId, const char* pszName)
{
    return pszName ? pszName : MAKEINTRESOURCE(wId);
}

// Pictures go to the picture registry under their loader's kind.
bool RegisterPicture(const AFX_RESOURCE_ENTRY& e)
{
    // A custom type keeps its entry in this registry whatever wType says. So does a single RT_ICON
    // (3), since icons are taken by their group type, 14.
    if (e.pszType) return false;
    UINT nKind;
    if (e.wType == 2)
        nKind = IMAGE_BITMAP;
    else if (e.wType == 14)
        nKind = IMAGE_ICON;
    else if (e.wType == 12)
        nKind = IMAGE_CURSOR;
    else
        return false;
    RegisterImageResource(nKind, NameOf(e.wId, e.pszName), e.pData, e.nSize);
    return true;
}

// Compares the handle as an address and never reads through it, so a stray value gives null.
const Entry* Lookup(HRSRC hResInfo)
{
    const auto* p = reinterpret_cast<const Entry*>(hResInfo);
    Registry& r = Resources();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.live.count(p) ? p : nullptr;
}

} // namespace

void AfxRegisterResources(const AFX_RESOURCE_ENTRY* pEntries, size_t nEntries,
                          const AFX_STRING_ENTRY* pStrings, size_t nStrings)
{
    for (size_t i = 0; i < nStrings; ++i)
        AfxSetStringResource(pStrings[i].nID, pStrings[i].pszText);
    Registry& r = Resources();
    for (size_t i = 0; i < nEntries; ++i)
    {
        const AFX_RESOURCE_ENTRY& e = pEntries[i];
        if (RegisterPicture(e)) continue;
        Key key;
        // The names are references into key, so SplitName fills the key in place.
        auto& [wType, typeName, wId, name] = key;
        // An entry with neither number nor text becomes a null name here, which SplitName refuses,
        // and is skipped.
        if (!SplitName(e.pszType ? e.pszType : MAKEINTRESOURCE(e.wType), wType, typeName) ||
            !SplitName(NameOf(e.wId, e.pszName), wId, name))
            continue;
        std::lock_guard<std::mutex> lock(r.mutex);
        // A new key gets a null slot, which the next step fills and records in live.
        std::unique_ptr<Entry>& slot = r.entries[key];
        if (!slot)
        {
            slot = std::make_unique<Entry>();
            r.live.insert(slot.get());
        }
        // Replaced in place, so a handle found before sees the new data.
        slot->pData = e.pData;
        slot->nSize = e.nSize;
    }
}

HINSTANCE AfxGetInstanceHandle()
{
    static const HINSTANCE hModule = reinterpret_cast<HINSTANCE>(winsys::NewHandleValue());
    return hModule;
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR)
{
    return AfxGetResourceHandle();
}

HRSRC FindResource(HMODULE, LPCSTR lpName, LPCSTR lpType)
{
    Key key;
    auto& [wType, typeName, wId, name] = key;
    if (!SplitName(lpType, wType, typeName) || !SplitName(lpName, wId, name)) return nullptr;
    Registry& r = Resources();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.entries.find(key);
    return it == r.entries.end() ? nullptr : reinterpret_cast<HRSRC>(it->second.get());
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo)
{
    const Entry* p = Lookup(hResInfo);
    if (!p) return nullptr;
    // An empty resource still loads: its data is an empty, valid place.
    static const BYTE kEmpty[8] = {};
    // The result is the data pointer itself, which is why LockResource can return its argument
    // unchanged.
    return const_cast<BYTE*>(p->pData ? p->pData : kEmpty);
}

LPVOID LockResource(HGLOBAL hResData)
{
    return hResData;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo)
{
    const Entry* p = Lookup(hResInfo);
    return p ? static_cast<DWORD>(p->nSize) : 0;
}

BOOL AfxIsResourceData(LPCVOID p)
{
    if (!p) return FALSE;
    Registry& r = Resources();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A linear search that matches the first byte of a resource's data; a pointer further inside
    // gives FALSE. VerQueryValue uses this to tell a bare resource from a caller's buffer.
    for (const auto& [key, entry] : r.entries)
        if (entry->pData == p) return TRUE;
    return FALSE;
}

int LoadString(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax <= 0) return 0;
    CString text;
    if (!AfxGetStringResource(uID, text))
    {
        lpBuffer[0] = '\0';
        return 0;
    }
    // One byte is kept for the 0: with cchBufferMax 4, "abcdef" becomes "abc" and the result is 3.
    const CString cut = Utf8CutBytes(text, cchBufferMax - 1);
    std::memcpy(lpBuffer, cut.GetString(), static_cast<size_t>(cut.GetLength()));
    lpBuffer[cut.GetLength()] = '\0';
    return cut.GetLength();
}

DWORD GetModuleFileName(HMODULE, LPSTR lpFilename, DWORD nSize)
{
    if (!lpFilename || nSize == 0) return 0;
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no 0 and cuts silently, so a completely filled buffer may hold a partial path
    // and counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= path.size())
    {
        lpFilename[0] = '\0';
        return 0;
    }
    path.resize(static_cast<size_t>(n));
    const size_t copied = std::min<size_t>(path.size(), nSize - 1);
    std::memcpy(lpFilename, path.data(), copied);
    lpFilename[copied] = '\0';
    // A 10-byte path with nSize 8 copies 7 bytes and returns 8; with nSize 11 it copies all 10 and
    // returns 10. A result equal to nSize therefore means a cut path.
    return copied < path.size() ? nSize : static_cast<DWORD>(copied);
}
