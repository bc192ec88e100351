// Test helper: points the per-user folder at a fresh temporary folder for the
// lifetime of the object and removes it afterwards, so tests never touch the
// real home folder.
#pragma once

#include "platform/base/Places.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class CTempUserFolder
{
public:
    CTempUserFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fab-user-XXXXXX").string();
        m_root = mkdtemp(pattern.data()) ? pattern : std::string();
        if (const char* old = std::getenv(kUserFolderEnvVar)) m_old = old;
        setenv(kUserFolderEnvVar, m_root.c_str(), 1);
    }
    ~CTempUserFolder()
    {
        if (m_old)
            setenv(kUserFolderEnvVar, m_old->c_str(), 1);
        else
            unsetenv(kUserFolderEnvVar);
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    CTempUserFolder(const CTempUserFolder&) = delete;
    CTempUserFolder& operator=(const CTempUserFolder&) = delete;

    // The folder, without a trailing '/'.
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
    std::optional<std::string> m_old;
};
