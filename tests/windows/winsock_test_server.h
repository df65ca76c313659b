#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <winsock2.h>

namespace velmora {

/// An HTTP server on 127.0.0.1 at a free port for the Windows build's tests, serving one
/// connection at a time on a thread of its own. For each connection it reads the request head
/// (the request line and header lines up to the empty line) and hands it, with the socket, to
/// the answer function, which writes whatever it likes; the connection is closed afterwards.
class WinsockTestServer
{
public:
    using Answer = std::function<void(SOCKET client, const std::string& head)>;

    explicit WinsockTestServer(Answer answer);
    ~WinsockTestServer();
    WinsockTestServer(const WinsockTestServer&) = delete;
    WinsockTestServer& operator=(const WinsockTestServer&) = delete;

    /// "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path = "/") const;
    /// "127.0.0.1:<port>", as a proxy is named.
    std::string Address() const;
    /// Every request head received so far.
    std::vector<std::string> Heads() const;

private:
    void Serve();

    Answer m_answer;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_heads;
    std::thread m_thread;
};

/// Sends all bytes; false when the client went away.
bool SendAll(SOCKET client, const std::string& bytes);

/// The header lines of a request head that begin with start (case-sensitive), in their order.
std::vector<std::string> LinesStartingWith(const std::string& head, const std::string& start);

} // namespace velmora
