// The HTTPS download of the version check on libcurl.
#include "shell/HttpClient.h"

#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WinStyles.h"

#include <curl/curl.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace
{

// Set up once per process, before the first handle.
void InitCurl()
{
    // The once flag makes sessions that start at the same time wait until the global set-up has
    // finished, and keeps it from running twice.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpsAddress(const CString& strURL)
{
    CString strLower = strURL;
    strLower.MakeLower();
    return strLower.Left(8) == "https://";
}

// What one transfer collects.
struct Transfer
{
    CHttpSession* pSession;
    std::string body;
    std::string headers;
    std::chrono::steady_clock::time_point start;
    // Set when OnBody stops the transfer. libcurl reports that only as a general write error, so
    // Download needs this flag to tell it apart from other failures.
    bool bTooLarge = false;
};

size_t OnBody(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* t = static_cast<Transfer*>(pUser);
    // The body never grows past the cap, so the subtraction below cannot wrap below zero. With 100
    // bytes of room left, a block of 100 is taken and one of 101 ends the transfer.
    const size_t nBytes = nSize * nCount;
    // Past the cap the transfer ends here: returning less than was given
    // makes libcurl stop reading.
    if (nBytes > CHttpClient::kMaxBodyBytes - t->body.size())
    {
        t->bTooLarge = true;
        return 0;
    }
    t->body.append(pData, nBytes);
    // Whole seconds, half a second rounded up.
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t->start).count();
    // A result of 0 chooses the message without a rate, which avoids a division by zero. For 20480
    // bytes after 2.4 seconds the divisor is 2 and the rate shown is 10.0.
    const long nSeconds = std::lround(dSeconds);
    const int nRead = static_cast<int>(t->body.size());
    if (nSeconds > 0)
        t->pSession->ShowStatus("Read %d bytes (%0.1f Kb/s)", nRead,
                                static_cast<double>(nRead) / 1024.0 / nSeconds);
    else
        t->pSession->ShowStatus("Read %d bytes", nRead);
    return nBytes;
}

size_t OnHeader(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    // libcurl passes one header line per call without a terminating zero, so the code goes by the
    // byte count and checks for five bytes before it compares the prefix.
    auto* t = static_cast<Transfer*>(pUser);
    const size_t nBytes = nSize * nCount;
    // A new status line starts the headers of the next answer (after a
    // redirect or an interim answer): only the last answer's are kept.
    if (nBytes >= 5 && std::string(pData, 5) == "HTTP/") t->headers.clear();
    t->headers.append(pData, nBytes);
    return nBytes;
}

} // namespace

CHttpSession::CHttpSession(const CString& strAgent, CWnd* pStatusWnd)
    : m_pStatusWnd(pStatusWnd), m_strAgent(strAgent)
{
    // Must come before curl_easy_init, which relies on the global set-up.
    InitCurl();
    m_pCurl = curl_easy_init();
}

CHttpSession::~CHttpSession()
{
    Close();
}

void CHttpSession::Close()
{
    // Close runs twice when CloseSession deletes the session, once directly and once from the
    // destructor. Setting the handle to null makes the second call do nothing.
    if (m_pCurl) curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
    m_pCurl = nullptr;
}

void CHttpSession::ShowStatus(const char* pszFormat, ...)
{
    // Longer texts are cut to 511 characters. Callers pass ready-made text through "%s", so that a
    // percent sign in it is not read as a format.
    char szText[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);
    m_strStatus = szText;
    if (m_pStatusWnd && m_pStatusWnd->m_hWnd)
    {
        // The window is repainted at once because Download blocks its thread, and a normal paint
        // message would wait until the transfer is over.
        m_pStatusWnd->SetWindowText(m_strStatus);
        ::RedrawWindow(m_pStatusWnd->m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

CHttpClient::~CHttpClient()
{
    CloseSession();
}

void CHttpClient::SetProxy(const CString& strHost, int nPort)
{
    // An empty host switches the proxy off. The values are read anew in each Download, so a change
    // also reaches a session that is already open.
    m_bUseProxy = strHost.IsEmpty() ? 0 : 1;
    m_strProxyHost = strHost;
    m_nProxyPort = nPort;
}

BOOL CHttpClient::OpenSession(const CString& strAgent, CWnd* pStatusWnd)
{
    // An earlier session is closed first, since m_pSession owns its object and overwriting the
    // pointer would leak it.
    CloseSession();
    m_dwStatusCode = 0;
    m_pSession = new CHttpSession(strAgent, pStatusWnd);
    if (!m_pSession->IsOpen())
    {
        CloseSession();
        return FALSE;
    }
    return TRUE;
}

void CHttpClient::CloseSession()
{
    if (!m_pSession) return;
    m_pSession->Close();
    delete m_pSession;
    m_pSession = nullptr;
}

BOOL CHttpClient::Download(const CString& strURL, CString& strBody, const CString& strAgent,
                           CWnd* pStatusWnd)
{
    // Results of the previous download are cleared first, so after a failure the body and headers
    // are empty and the status code is 0.
    m_strRawHeaders.Empty();
    m_dwStatusCode = 0;
    m_bTooLarge = FALSE;
    strBody.Empty();
    // An open session is used again, and then strAgent has no effect: the agent given when the
    // session was made is the one sent.
    if (!m_pSession && !OpenSession(strAgent, pStatusWnd))
    {
        m_strLastError = "The connection could not be set up.";
        return FALSE;
    }
    if (pStatusWnd) m_pSession->m_pStatusWnd = pStatusWnd;
    if (!IsHttpsAddress(strURL))
    {
        m_strLastError = "Only https:// addresses are downloaded.";
        m_pSession->ShowStatus("%s", m_strLastError.GetString());
        return FALSE;
    }

    CURL* pCurl = static_cast<CURL*>(m_pSession->GetHandle());
    // Drops the options of the previous transfer, among them the pointers to that call's local
    // Transfer and error buffer, which no longer exist. Every option must therefore be set again
    // after this line.
    curl_easy_reset(pCurl);
    Transfer t{m_pSession, {}, {}, std::chrono::steady_clock::now()};
    char szError[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(pCurl, CURLOPT_URL, strURL.GetString());
    curl_easy_setopt(pCurl, CURLOPT_USERAGENT, m_pSession->GetAgent().GetString());
    curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are followed, so the scheme test above is not enough on its own: this makes a
    // redirect to plain http fail.
    curl_easy_setopt(pCurl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(pCurl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name; the option before it checks the
    // chain of issuers.
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_strCaFile.IsEmpty()) curl_easy_setopt(pCurl, CURLOPT_CAINFO, m_strCaFile.GetString());
    // Never from a cache: every check asks the server.
    curl_easy_setopt(pCurl, CURLOPT_FRESH_CONNECT, 1L);
    // Keeps libcurl from using signals for its timeouts, which would be a problem in a program
    // with several threads.
    curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
    DWORD dwConnect = kConnectTimeoutMs;
    // A receive timeout of 0 sets no limit on the whole transfer, and only connecting is limited.
    // Any other value covers the transfer from start to end, and the connect limit is lowered to
    // it when it is shorter.
    if (m_dwReceiveTimeout != 0)
    {
        curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_dwReceiveTimeout));
        if (m_dwReceiveTimeout < dwConnect) dwConnect = m_dwReceiveTimeout;
    }
    curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(dwConnect));
    CString strProxy;
    if (m_bUseProxy)
    {
        strProxy.Format("%s:%d", m_strProxyHost.GetString(), m_nProxyPort);
        curl_easy_setopt(pCurl, CURLOPT_PROXY, strProxy.GetString());
    }
    else
    {
        // No proxy from the environment either: the session names its own.
        curl_easy_setopt(pCurl, CURLOPT_PROXY, "");
    }
    // An answer that announces more than the cap is refused before its body.
    curl_easy_setopt(pCurl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(CHttpClient::kMaxBodyBytes));
    curl_easy_setopt(pCurl, CURLOPT_ERRORBUFFER, szError);
    curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(pCurl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(pCurl, CURLOPT_HEADERDATA, &t);

    // Blocks until the transfer ends and calls OnBody and OnHeader meanwhile, so t and szError
    // have to live until it returns.
    const CURLcode rc = curl_easy_perform(pCurl);
    // Tested before the general error, because a stop in OnBody also makes rc a failure and would
    // otherwise be reported with libcurl's own text. The second condition covers an answer whose
    // announced size is already over the cap.
    if (t.bTooLarge || rc == CURLE_FILESIZE_EXCEEDED)
    {
        m_bTooLarge = TRUE;
        m_strLastError.Format("The answer is larger than %u KiB.",
                              static_cast<unsigned>(kMaxBodyBytes / 1024));
        m_pSession->ShowStatus("%s", m_strLastError.GetString());
        return FALSE;
    }
    if (rc != CURLE_OK)
    {
        // The buffer holds the more detailed message but may be left empty; then the general text
        // for the code is used.
        CString strError = szError[0] ? szError : curl_easy_strerror(rc);
        m_strLastError = strError.Left(255);
        m_pSession->ShowStatus("%s", m_strLastError.GetString());
        return FALSE;
    }
    // An HTTP error such as 404 also arrives here, since libcurl treats it as a completed
    // transfer. TRUE therefore means only that an answer came, and the caller has to look at the
    // status code.
    long nCode = 0;
    curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &nCode);
    m_dwStatusCode = static_cast<DWORD>(nCode);
    m_strRawHeaders = CString(t.headers);
    strBody = CString(t.body);
    m_pSession->ShowStatus("%s", "");
    return TRUE;
}
