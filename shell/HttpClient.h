// CHttpClient: the small synchronous download of the version check, over
// HTTPS only (libcurl). Certificates are always checked, redirects are
// followed only to https:// addresses, and the whole download ends at the
// time-out. The body stays in memory and is read up to kMaxBodyBytes: a
// larger answer is refused, and no byte past the cap is read.
//
// CHttpSession: one open session of a client (the transfer handle, the
// agent and the status text it reports to an optional window).
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

#include <cstddef>

class CWnd;

class CHttpSession
{
public:
    CHttpSession(const CString& strAgent, CWnd* pStatusWnd);
    ~CHttpSession();
    CHttpSession(const CHttpSession&) = delete;
    CHttpSession& operator=(const CHttpSession&) = delete;

    // TRUE when the transfer handle could be made.
    BOOL IsOpen() const { return m_pCurl != nullptr; }
    void Close();

    // Formats the status text (printf style, at most 511 characters),
    // keeps it and, with a status window, shows it there at once.
    void ShowStatus(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    const CString& GetStatusText() const { return m_strStatus; }

    CWnd* m_pStatusWnd; // not owned; may be null
    const CString& GetAgent() const { return m_strAgent; }
    void* GetHandle() const { return m_pCurl; }

private:
    void* m_pCurl = nullptr; // CURL*
    CString m_strAgent;
    CString m_strStatus;
};

class CHttpClient
{
public:
    // The longest a connection may take to be made, whatever the time-out.
    static constexpr DWORD kConnectTimeoutMs = 10000;
    // The largest body a download keeps; the update file is a few lines.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    CHttpClient() = default;
    virtual ~CHttpClient();
    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;

    // The longest a whole download may take, in milliseconds; 0: no limit.
    void SetReceiveTimeout(DWORD dwMilliseconds) { m_dwReceiveTimeout = dwMilliseconds; }
    // A proxy for the sessions opened from now on.
    void SetProxy(const CString& strHost, int nPort);
    // The file of certificate authorities to trust; empty: the system's.
    void SetCaFile(const CString& strPath) { m_strCaFile = strPath; }

    // Closes any open session and opens a new one. TRUE when it exists.
    BOOL OpenSession(const CString& strAgent, CWnd* pStatusWnd);
    void CloseSession();

    // Downloads the address into strBody. FALSE when the address is not an
    // https:// one, when no connection could be made, the transfer failed
    // or the answer is larger than kMaxBodyBytes (IsAnswerTooLarge; the body
    // is then empty); the last error text says why. The status code is not
    // tested: a server's error page comes back as the body.
    BOOL Download(const CString& strURL, CString& strBody, const CString& strAgent,
                  CWnd* pStatusWnd);

    DWORD GetStatusCode() const { return m_dwStatusCode; }
    // The header lines of the last answer (the last one when redirected),
    // each ending in CR LF.
    const CString& GetRawHeaders() const { return m_strRawHeaders; }
    const CString& GetLastError() const { return m_strLastError; }
    // TRUE when the last download was refused for its size.
    BOOL IsAnswerTooLarge() const { return m_bTooLarge; }
    CHttpSession* GetSession() const { return m_pSession; }

private:
    CHttpSession* m_pSession = nullptr; // owned
    DWORD m_dwReceiveTimeout = 0;
    BYTE m_bUseProxy = 0;
    int m_nProxyPort = 0;
    CString m_strProxyHost;
    CString m_strCaFile;
    DWORD m_dwStatusCode = 0;
    BOOL m_bTooLarge = FALSE;
    CString m_strLastError;
    CString m_strRawHeaders;
};
