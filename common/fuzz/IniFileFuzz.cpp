// Feeds arbitrary bytes to the settings-file reader as a settings file and
// as a language file, in the 8-bit form the programs use and in the 16-bit
// form, then looks up values the way the programs do and rewrites the file
// from memory. Anything but an answer (a crash, a sanitizer report, a leak)
// is a fault.
#include "common/IniFile.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

void FuzzIniFile(const uint8_t* pData, size_t nSize)
{
    for (BOOL bWide : {FALSE, TRUE})
    {
        const std::string path = fuzzsupport::WriteScratchFile("fuzz.ini", pData, nSize);
        CIniFile ini;
        ini.Open(path.c_str(), bWide);
        ini.GetString("Login", "DBType", "");
        ini.GetInt("Login", "Port", 0);
        ini.GetFloat("Print", "Margin");
        ini.GetValue("String", "&File");
        ini.GetString("", "", "");
        ini.SetString("Login", "ServerName", "host1");
    }
}

FAB_FUZZ_TARGET(FuzzIniFile)
