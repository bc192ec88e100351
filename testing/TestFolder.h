// Test helper: a fresh temporary folder for the lifetime of the object, with
// small helpers to write and read files in it byte for byte.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class CTestFolder
{
public:
    CTestFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fab-common-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_root = pattern;
    }
    ~CTestFolder()
    {
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    // The folder with a trailing '/'.
    std::string Path() const { return m_root + "/"; }
    std::string Path(const std::string& name) const { return m_root + "/" + name; }

    // Writes the bytes to the file (creating its folders).
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_root;
};

// Points the per-user folder (profile, settings) at a temporary folder while
// the object lives.
class CTestUserFolder
{
public:
    CTestUserFolder()
    {
        if (const char* old = std::getenv("FABRIKON_USER_DIR"))
        {
            m_old = old;
            m_hadOld = true;
        }
        setenv("FABRIKON_USER_DIR", m_folder.Path().c_str(), 1);
    }
    ~CTestUserFolder()
    {
        if (m_hadOld)
            setenv("FABRIKON_USER_DIR", m_old.c_str(), 1);
        else
            unsetenv("FABRIKON_USER_DIR");
    }
    CTestUserFolder(const CTestUserFolder&) = delete;
    CTestUserFolder& operator=(const CTestUserFolder&) = delete;

    const CTestFolder& Folder() const { return m_folder; }

private:
    CTestFolder m_folder;
    std::string m_old;
    bool m_hadOld = false;
};
