// Feeds arbitrary bytes to the template reader. A damaged template must end
// in a CException (or load); anything else (a crash, a sanitizer report, a
// leak) is a fault.
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "report/model/Report.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::vector<BYTE> bytes(pData, pData + nSize);
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CReport report;
    try
    {
        report.Serialize(ar);
    }
    catch (const CException&)
    {
    }
    return 0;
}
