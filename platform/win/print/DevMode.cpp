/*
 * Finds standard papers in a fixed table and converts printer settings and names to and from
 * global memory blocks. The lookups return pointers into the static table, which callers must not
 * free. The block makers fill their memory under a lock and hand it back unlocked. ReadDevNames
 * takes apart the layout NewDevNamesBlock produces, but checks sizes and offsets itself.
 */
#include "platform/win/print/DevMode.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace print
{

namespace
{

// The standard papers, portrait, tenths of a millimetre.
constexpr Paper kPapers[] = {
    {DMPAPER_LETTER, "Letter", 2159, 2794, "na_letter_8.5x11in"},
    {DMPAPER_LEGAL, "Legal", 2159, 3556, "na_legal_8.5x14in"},
    {DMPAPER_A3, "A3", 2970, 4200, "iso_a3_297x420mm"},
    {DMPAPER_A4, "A4", 2100, 2970, "iso_a4_210x297mm"},
    {DMPAPER_A5, "A5", 1480, 2100, "iso_a5_148x210mm"},
    {DMPAPER_B4, "B4", 2500, 3540, "iso_b4_250x353mm"},
    {DMPAPER_B5, "B5", 1820, 2570, "jis_b5_182x257mm"},
};

} // namespace

const Paper* PaperByCode(short code)
{
    for (const Paper& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

// Case is ignored, so "a4" finds "A4".
const Paper* PaperByForm(const char* formName)
{
    if (!formName) return nullptr;
    for (const Paper& p : kPapers)
        if (strcasecmp(p.formName, formName) == 0) return &p;
    return nullptr;
}

// Both sides may differ by up to 10 tenths of a millimetre: 2110 x 2960 still matches A4, 2111 x
// 2960 does not. Sides are not swapped, so a landscape 2970 x 2100 finds nothing.
const Paper* PaperBySize(int width, int length)
{
    for (const Paper& p : kPapers)
        if (std::abs(p.width - width) <= 10 && std::abs(p.length - length) <= 10) return &p;
    return nullptr;
}

// Copies the fixed structure only, without any driver data that dmDriverExtra may announce.
HGLOBAL NewDevModeBlock(const DEVMODE& dm)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    if (!h) return nullptr;
    std::memcpy(GlobalLock(h), &dm, sizeof(DEVMODE));
    GlobalUnlock(h);
    return h;
}

HGLOBAL NewDevNamesBlock(const std::string& driver, const std::string& device,
                         const std::string& output, bool isDefault)
{
    // The 3 extra bytes are the terminators. With an 8-byte header, "drv", "dev" and "out" need 20
    // bytes and start at 8, 12 and 16.
    const size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
    // Offsets are stored as 16-bit WORDs and could not reach all of a larger block.
    if (size > 0xFFFF) return nullptr;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) return nullptr;
    char* base = static_cast<char*>(GlobalLock(h));
    auto* dn = reinterpret_cast<DEVNAMES*>(base);
    size_t at = sizeof(DEVNAMES);
    auto put = [&](const std::string& s, WORD& offset)
    {
        offset = static_cast<WORD>(at);
        std::memcpy(base + at, s.c_str(), s.size() + 1);
        at += s.size() + 1;
    };
    put(driver, dn->wDriverOffset);
    put(device, dn->wDeviceOffset);
    put(output, dn->wOutputOffset);
    dn->wDefault = isDefault ? DN_DEFAULTPRN : 0;
    GlobalUnlock(h);
    return h;
}

bool ReadDevNames(HGLOBAL hDevNames, std::string& driver, std::string& device, std::string& output)
{
    const size_t size = GlobalSize(hDevNames);
    if (size < sizeof(DEVNAMES)) return false;
    const char* base = static_cast<const char*>(GlobalLock(hDevNames));
    if (!base) return false;
    const auto* dn = reinterpret_cast<const DEVNAMES*>(base);
    // Each name must start inside the block and end before its end.
    auto get = [&](WORD offset, std::string& out)
    {
        if (offset < sizeof(DEVNAMES) || offset >= size) return false;
        // The search is limited to the bytes left in the block, so a name without a terminator is
        // rejected, not read past the end.
        const void* end = std::memchr(base + offset, '\0', size - offset);
        if (!end) return false;
        out.assign(base + offset, static_cast<const char*>(end));
        return true;
    };
    // Stops at the first bad name, so on false the earlier strings may already have been
    // overwritten.
    const bool ok = get(dn->wDriverOffset, driver) && get(dn->wDeviceOffset, device) &&
                    get(dn->wOutputOffset, output);
    GlobalUnlock(hDevNames);
    return ok;
}

} // namespace print
