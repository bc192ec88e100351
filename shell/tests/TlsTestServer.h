// A loopback HTTPS server for the download tests: a self-signed certificate
// for 127.0.0.1 made at run time in the test's folder (the openssl command
// line), and a thread that answers every request with the same bytes. The
// certificate file is what the client trusts through its CA setting.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TlsTestServer
{
public:
    // Makes the certificate and key in strFolder and starts listening.
    explicit TlsTestServer(const std::string& strFolder)
        : m_cert(strFolder + "/server-cert.pem"), m_key(strFolder + "/server-key.pem")
    {
        const std::string cmd =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            m_key + "' -out '" + m_cert + "' >/dev/null 2>&1";
        m_bReady = std::system(cmd.c_str()) == 0;
        m_fd = Listen(m_nPort);
        m_bReady = m_bReady && m_fd >= 0;
    }
    ~TlsTestServer() { Stop(); }

    bool IsReady() const { return m_bReady; }
    int Port() const { return m_nPort; }
    const std::string& CertFile() const { return m_cert; }
    std::string Url(const std::string& path = "/Brimot/download/MirolanUpdate.INI") const
    {
        return "https://127.0.0.1:" + std::to_string(m_nPort) + path;
    }

    // Answers every request with the bytes until stopped.
    void Serve(std::string response)
    {
        // A client that hangs up mid-answer must not end the test process.
        ::signal(SIGPIPE, SIG_IGN);
        m_response = std::move(response);
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(m_ctx, m_cert.c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(m_ctx, m_key.c_str(), SSL_FILETYPE_PEM);
        m_thread = std::thread([this] { Loop(); });
    }

    void Stop()
    {
        m_bStop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        if (m_ctx) SSL_CTX_free(m_ctx);
        m_ctx = nullptr;
    }

    // The answer's bytes written to clients so far.
    size_t Sent() const { return m_nSent; }

    // An answer with a Content-Length header.
    static std::string Plain(const std::string& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // The requests' heads as received.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    // An answer with a chunked body, cut in pieces of nChunk bytes.
    static std::string Chunked(int nStatus, const std::string& body, size_t nChunk,
                               const std::string& extraHeaders = "")
    {
        std::string out = "HTTP/1.1 " + std::to_string(nStatus) +
                          (nStatus == 200 ? " OK" : " Not Found") +
                          "\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n" +
                          extraHeaders + "Connection: close\r\n\r\n";
        for (size_t i = 0; i < body.size(); i += nChunk)
        {
            const std::string piece = body.substr(i, nChunk);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        return out + "0\r\n\r\n";
    }

private:
    static int Listen(int& nPort)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd, 8) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        {
            ::close(fd);
            return -1;
        }
        nPort = ntohs(addr.sin_port);
        return fd;
    }

    void Loop()
    {
        while (!m_bStop)
        {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0) continue;
            SSL* ssl = SSL_new(m_ctx);
            SSL_set_fd(ssl, client);
            if (SSL_accept(ssl) == 1)
            {
                std::string head;
                char buf[1024];
                while (head.find("\r\n\r\n") == std::string::npos)
                {
                    const int n = SSL_read(ssl, buf, sizeof buf);
                    if (n <= 0) break;
                    head.append(buf, static_cast<size_t>(n));
                }
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(head);
                }
                // In pieces, counting what the client took: a client that
                // stops reading ends the answer early.
                for (size_t nAt = 0; nAt < m_response.size() && !m_bStop;)
                {
                    const size_t nPiece = std::min<size_t>(16384, m_response.size() - nAt);
                    const int n = SSL_write(ssl, m_response.data() + nAt, static_cast<int>(nPiece));
                    if (n <= 0) break;
                    nAt += static_cast<size_t>(n);
                    m_nSent += static_cast<size_t>(n);
                }
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(client);
        }
    }

    std::string m_cert;
    std::string m_key;
    bool m_bReady = false;
    int m_fd = -1;
    int m_nPort = 0;
    SSL_CTX* m_ctx = nullptr;
    std::string m_response;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<size_t> m_nSent{0};
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};
