// Support for the fuzz targets (fuzz/ beside the code each one feeds) and
// for the ordinary tests that replay their saved inputs. Header only: the
// fuzz targets are built without the tests, and the tests of every folder
// include it by its path from the root.
#pragma once

#include "testing/paths/TestPaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fuzzsupport
{

// The files of a saved corpus, in name order, as (file name, bytes). The
// folder is a path from the checkout (the tests' corpus macros); only the
// tests call this, and they link fab_test_paths.
inline std::vector<std::pair<std::string, std::string>> ReadCorpus(const char* pszFolder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(TestSourcePath(pszFolder)))
    {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(entry.path().filename().string(),
                           std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs a fuzz target's body over every file of its saved corpus, in name
// order; returns how many there were. A fault shows as the sanitizer's
// report or the body's own abort; the fuzz target run over the folder
// names the file.
template <class Body> size_t ReplayCorpus(const char* pszFolder, Body body)
{
    const auto files = ReadCorpus(pszFolder);
    for (const auto& [name, bytes] : files)
        body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return files.size();
}

// A folder of this process's own for readers that take a path; removed
// with its content when the process ends normally.
class ScratchFolder
{
public:
    static const std::string& Path()
    {
        static ScratchFolder folder;
        return folder.m_path;
    }

private:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fab-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }

    std::string m_path;
};

// Writes the bytes to a file of that name in the scratch folder (replacing
// it) and returns its path.
inline std::string WriteScratchFile(const char* pszName, const void* pData, size_t nSize)
{
    const std::string path = ScratchFolder::Path() + pszName;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    return path;
}

} // namespace fuzzsupport

// Defines libFuzzer's entry point over a target's body in the fuzz target
// itself (built with FAB_FUZZ_ENTRY); in the tests, which call the body,
// it stands for nothing.
#ifdef FAB_FUZZ_ENTRY
#define FAB_FUZZ_TARGET(body)                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)                      \
    {                                                                                              \
        body(pData, nSize);                                                                        \
        return 0;                                                                                  \
    }
#else
#define FAB_FUZZ_TARGET(body)
#endif
