/*
 * Compiles resource script text and registers the result for the process, and gives tests a
 * scratch folder with whole-file reads and writes. Compiled sets stay in static storage because
 * the registered entries point into them. A script is keyed by its text, so fixtures can register
 * the same one before every test and it is compiled once.
 */
#include "DocViewTestSupport.h"

#include "platform/win/res/Resource.h"
#include "platform/win/res/tools/ResourceCompiler.h"
#include "testing/paths/TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{

struct Registered
{
    rc::CompiledSet set;
    std::vector<AFX_RESOURCE_ENTRY> entries;
    std::vector<AFX_STRING_ENTRY> strings;
};

} // namespace

void RegisterTestResources(const std::string& script)
{
    static std::set<std::string> done;
    // A deque never moves its elements on emplace_back, so pointers into earlier sets stay valid.
    static std::deque<Registered> kept; // the registered bytes are not copied
    if (!done.insert(script).second) return;
    Registered& reg = kept.emplace_back();
    std::string error;
    rc::CompileOptions options;
    options.includeDirs = {TestSourceRoot()};
    const std::string text = "#include \"platform/win/wm/WinStyles.h\"\n"
                             "#include \"platform/win/dlg/DialogTemplate.h\"\n"
                             "#include \"resources/framework/AfxRes.h\"\n" +
                             script;
    ASSERT_TRUE(rc::CompileResourceText("test.rc", text, options, reg.set, error)) << error;
    // A type or name given by number has an empty string here and is registered as null beside its
    // id.
    for (const auto& res : reg.set.resources)
        reg.entries.push_back({res.typeId, res.typeName.empty() ? nullptr : res.typeName.c_str(),
                               res.id, res.name.empty() ? nullptr : res.name.c_str(),
                               res.bytes.data(), res.bytes.size()});
    for (const auto& str : reg.set.strings)
        reg.strings.push_back({str.id, str.text.c_str()});
    AfxRegisterResources(reg.entries.data(), reg.entries.size(), reg.strings.data(),
                         reg.strings.size());
}

CTempFolder::CTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fabdocXXXXXX").string();
    // mkdtemp fills in the X's in place; if it fails, the path stays empty and the destructor
    // removes nothing.
    if (char* p = ::mkdtemp(pattern.data())) m_strPath = p;
}

CTempFolder::~CTempFolder()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!m_strPath.IsEmpty()) std::filesystem::remove_all(m_strPath.str(), ec);
}

std::vector<std::string> CTempFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_strPath.str()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadWholeFile(const CString& strPath)
{
    std::ifstream in(strPath.str(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const CString& strPath, const std::string& data)
{
    std::ofstream out(strPath.str(), std::ios::binary);
    out << data;
}
