// Feeds arbitrary bytes to the clipboard as the private file another
// process of ours left in the per-user folder: the clipboard reads it when
// it is opened (and when a format is asked for while it is closed), and the
// data of each format is then read back as a program would. Anything but
// an answer (a crash, a sanitizer report, a leak) is a fault.
#include "platform/base/GlobalMemory.h"
#include "platform/base/Places.h"
#include "platform/win/wm/Clipboard.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

void FuzzClipboardFile(const uint8_t* pData, size_t nSize)
{
    // The per-user folder is the scratch folder while the file is read.
    const char* pszOld = std::getenv(kUserFolderEnvVar);
    const std::optional<std::string> old =
        pszOld ? std::optional<std::string>(pszOld) : std::nullopt;
    setenv(kUserFolderEnvVar, fuzzsupport::ScratchFolder::Path().c_str(), 1);
    fuzzsupport::WriteScratchFile("Clipboard.dat", pData, nSize);

    const UINT formats[] = {CF_TEXT, RegisterClipboardFormat("CRptLabel"),
                            RegisterClipboardFormat("CRptLine")};
    IsClipboardFormatAvailable(formats[1]);
    if (OpenClipboard(nullptr))
    {
        std::vector<BYTE> copy;
        for (UINT format : formats)
        {
            HGLOBAL h = GetClipboardData(format);
            if (!h) continue;
            const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
            if (p) std::vector<BYTE>(p, p + GlobalSize(h)).swap(copy);
            GlobalUnlock(h);
        }
        // The next input starts from an empty clipboard.
        EmptyClipboard();
        CloseClipboard();
    }

    if (old)
        setenv(kUserFolderEnvVar, old->c_str(), 1);
    else
        unsetenv(kUserFolderEnvVar);
}

FAB_FUZZ_TARGET(FuzzClipboardFile)
