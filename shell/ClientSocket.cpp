/*
 * Frames a text as one length-prefixed record and writes it to the archive handed over by
 * SetArchive.
 */
#include "shell/ClientSocket.h"

#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"

// Defined here because the header only declares CArchive, and deleting it needs the full type.
CClientSocket::~CClientSocket() = default;

void CClientSocket::SetArchive(std::unique_ptr<CArchive> pArchive)
{
    m_pArchiveOut = std::move(pArchive);
}

BOOL CClientSocket::SendText(CString strText, BOOL bWithName)
{
    // Closes the record exactly once: "ab" becomes "ab;", "ab;" stays.
    if (strText.IsEmpty() || strText.Right(1) != ";") strText += ";";
    if (!m_bConnected) return FALSE;
    if (!m_pArchiveOut) return TRUE;
    if (bWithName)
    {
        CString strRecord;
        strRecord.Format("%s:%s", m_strName.GetString(), strText.GetString());
        strText = strRecord;
    }
    // Lowest byte first: 300 goes out as 44, 1, 0, 0.
    const auto nLength = static_cast<unsigned>(strText.GetLength());
    const BYTE length[4] = {static_cast<BYTE>(nLength), static_cast<BYTE>(nLength >> 8),
                            static_cast<BYTE>(nLength >> 16), static_cast<BYTE>(nLength >> 24)};
    try
    {
        m_pArchiveOut->Write(length, 4);
        m_pArchiveOut->Write(strText.GetString(), nLength);
        m_pArchiveOut->Flush();
    }
    catch (const CFileException&)
    {
        // Abort comes first so that destroying the archive does not write to the failed file
        // again.
        m_pArchiveOut->Abort();
        m_pArchiveOut.reset();
        return FALSE;
    }
    return TRUE;
}
