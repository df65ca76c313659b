#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace velmora {

/// An HTTPS server on 127.0.0.1 with a certificate of its own making, run by the openssl tool.
/// Each request for "/name" is answered with the raw HTTP response stored under name.
class SelfSignedHttpsServer
{
public:
    /// Serves at port, or at a free port when it is 0.
    explicit SelfSignedHttpsServer(const std::map<std::string, std::string>& responses, int port = 0);
    ~SelfSignedHttpsServer();
    SelfSignedHttpsServer(const SelfSignedHttpsServer&) = delete;
    SelfSignedHttpsServer& operator=(const SelfSignedHttpsServer&) = delete;

    /// False when the openssl tool could not make the certificate or serve.
    bool Ready() const { return m_ready; }
    /// "https://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path = "/") const;
    /// The certificate, for a client told to trust it.
    std::filesystem::path Certificate() const { return m_folder / "cert.pem"; }

private:
    bool AwaitListening() const;

    std::filesystem::path m_folder;
    int m_port = 0;
    pid_t m_pid = 0;
    bool m_ready = false;
};

/// A port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();

} // namespace velmora
