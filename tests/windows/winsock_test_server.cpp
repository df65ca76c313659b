#include "winsock_test_server.h"

#include <stdexcept>
#include <ws2tcpip.h>

namespace velmora {

bool SendAll(SOCKET client, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take fewer bytes than offered, so the loop continues from the offset reached; 0
        // or an error means the client is gone.
        const int written = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (written <= 0)
            return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

std::vector<std::string> LinesStartingWith(const std::string& head, const std::string& start)
{
    std::vector<std::string> lines;
    // Splits on CRLF, and a last piece without CRLF is still checked. For "A\r\nB\r\n" the pieces
    // are "A" and "B", and the loop ends when at reaches the end.
    for (std::size_t at = 0; at < head.size();) {
        const std::size_t end = head.find("\r\n", at);
        const std::string line = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.starts_with(start))
            lines.push_back(line);
        at = end == std::string::npos ? head.size() : end + 2;
    }
    return lines;
}

WinsockTestServer::WinsockTestServer(Answer answer) : m_answer(std::move(answer))
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        throw std::runtime_error("no Winsock");
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0, so bind takes a free port, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot start the test server");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

WinsockTestServer::~WinsockTestServer()
{
    // A closed listener ends the accept the thread waits in.
    closesocket(m_listener);
    m_thread.join();
    WSACleanup();
}

std::string WinsockTestServer::Url(const std::string& path) const
{
    return "http://" + Address() + path;
}

std::string WinsockTestServer::Address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> WinsockTestServer::Heads() const
{
    const std::lock_guard lock(m_mutex);
    return m_heads;
}

void WinsockTestServer::Serve()
{
    for (;;) {
        const SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        std::string head;
        char chunk[4096];
        // Reads until the blank line ending the head, or until the client closes or fails.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int received = recv(client, chunk, sizeof chunk, 0);
            if (received <= 0)
                break;
            head.append(chunk, static_cast<std::size_t>(received));
        }
        // Cuts after the CRLF of the last header line, dropping the blank line and any body bytes
        // read with it; "GET / HTTP/1.1\r\nHost: a\r\n\r\nxy" keeps "GET / HTTP/1.1\r\nHost:
        // a\r\n".
        head.resize(head.find("\r\n\r\n") == std::string::npos ? head.size() : head.find("\r\n\r\n") + 2);
        {
            const std::lock_guard lock(m_mutex);
            // Recorded before the answer is sent, so Heads already holds this request once its
            // answer has reached the client.
            m_heads.push_back(head);
        }
        m_answer(client, head);
        // Shutting down the sending side marks the end of the answer before the socket is closed.
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}

} // namespace velmora
