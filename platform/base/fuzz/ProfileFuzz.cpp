// Feeds arbitrary bytes to the profile as its file: the reads the programs
// make at start-up (an integer, a text, a binary window placement), then a
// write through the locked read-change-replace cycle, which parses the file
// again and rewrites every line it holds. Whatever the file held, the value
// just written must read back unchanged; anything else (a crash, a sanitizer
// report, a leak, a different value) is a fault.
#include "platform/base/Profile.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

void FuzzProfile(const uint8_t* pData, size_t nSize)
{
    const std::string path = fuzzsupport::WriteScratchFile("fuzz.profile", pData, nSize);
    CProfile profile(CString(path.c_str()), "Fabrikon");
    profile.GetProfileInt("Langs", "CurLang", -1);
    profile.GetProfileString("Settings", "LastFolder");
    BYTE* pBytes = nullptr;
    UINT nBytes = 0;
    if (profile.GetProfileBinary("Settings", "FrameWndPlacement", &pBytes, &nBytes))
        delete[] pBytes;

    // A value with every kind of character the writer escapes.
    const char kValue[] = " a=b;#[c]\\d\te\r\nf\x01\x7f ";
    if (profile.WriteProfileString("Settings", "LastFolder", kValue) &&
        profile.GetProfileString("Settings", "LastFolder") != kValue)
        std::abort();
    profile.WriteProfileString("Langs", nullptr, nullptr);
}

FAB_FUZZ_TARGET(FuzzProfile)
