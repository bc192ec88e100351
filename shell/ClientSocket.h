// CClientSocket: the main window's network client, which would tell a
// server which account each station opens and closes. Nothing in the
// program makes one, so the main window's notices go nowhere; the class
// keeps the record format such a client writes.
//
// A record is a 32-bit length (little-endian) and that many bytes of text
// without a terminator: the client's name, ':', the text, ';'.
#pragma once

#include "platform/base/String.h"

#include <memory>

class CArchive;

class CClientSocket
{
public:
    CClientSocket() = default;
    ~CClientSocket();
    CClientSocket(const CClientSocket&) = delete;
    CClientSocket& operator=(const CClientSocket&) = delete;

    // Writes one record. FALSE when not connected or when the write fails
    // (the archive is then dropped, and later records return TRUE without
    // being written); TRUE otherwise, also with no archive.
    BOOL SendText(CString strText, BOOL bWithName);

    // Takes the archive the records go to (null: none).
    void SetArchive(std::unique_ptr<CArchive> pArchive);
    BOOL HasArchive() const { return m_pArchiveOut != nullptr; }

    BOOL m_bConnected = FALSE;
    CString m_strName;

private:
    std::unique_ptr<CArchive> m_pArchiveOut;
};
