// Test helper: a fresh temporary folder for the lifetime of the object,
// removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fab-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing '/'.
    const std::string& Path() const { return m_path; }
    // A file in the folder.
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    std::string File(const std::string& name) const { return Path(name); }
    // The names of the files in the folder.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(m_path, ec))
            out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::string m_path;
};
