// Helpers for document and view tests: resources compiled from a script in
// memory and registered for the process, a temporary folder, and the
// headless host with drawing.
#pragma once

#include "DialogTestSupport.h"

#include "platform/base/String.h"

#include <string>

// Compiles the script (WinStyles.h, DialogTemplate.h and AfxRes.h are
// included before it) and registers its resources and strings. Each
// distinct script is registered once per process.
void RegisterTestResources(const std::string& script);

// A fresh folder under the system's temporary folder, removed with the
// object.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const CString& Path() const { return m_strPath; }
    CString File(const char* pszName) const { return m_strPath + "/" + pszName; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    CString m_strPath;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const CString& strPath);
void WriteWholeFile(const CString& strPath, const std::string& data);
