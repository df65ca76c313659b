#include "servers/self_signed_https_server.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora {
namespace {

// Port 0 asks the kernel to choose any free port.
sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

} // namespace

// Binds port 0, reads back the chosen port and releases it at once.
int FreeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(0);
    socklen_t size = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

SelfSignedHttpsServer::SelfSignedHttpsServer(const std::map<std::string, std::string>& responses, int port)
{
    // The process id plus a counter keeps the folders of several servers in this and other
    // processes apart.
    static int serial = 0;
    m_folder = std::filesystem::temp_directory_path() /
               ("velmora-tls-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(m_folder);
    for (const auto& [name, response] : responses)
        std::ofstream(m_folder / name, std::ios::binary) << response;
    const std::string key = (m_folder / "key.pem").string();
    const std::string certificate = Certificate().string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key + "' -out '" + certificate + "' >/dev/null 2>&1";
    // If the certificate cannot be made, no child is started and Ready stays false; the destructor
    // still removes the folder.
    if (std::system(make.c_str()) != 0)
        return;
    m_port = port != 0 ? port : FreeLoopbackPort();
    const std::string portText = std::to_string(m_port);
    // -HTTP answers each request with the file of its path, taken as a whole raw response.
    const char* const argv[] = {"openssl", "s_server",          "-quiet", "-HTTP",     "-accept", portText.c_str(),
                                "-cert",   certificate.c_str(), "-key",   key.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Requests are resolved against the working directory, so the child starts inside the folder
    // of responses.
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawnp looks openssl up on PATH; a failed spawn leaves m_pid 0 so the destructor kills
    // nothing.
    if (posix_spawnp(&m_pid, "openssl", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
        m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    m_ready = m_pid != 0 && AwaitListening();
}

SelfSignedHttpsServer::~SelfSignedHttpsServer()
{
    if (m_pid != 0) {
        // SIGTERM, then waitpid so the child is reaped before its folder is removed.
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    std::filesystem::remove_all(m_folder);
}

std::string SelfSignedHttpsServer::Url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

bool SelfSignedHttpsServer::AwaitListening() const
{
    // 200 tries 50 ms apart give the child about ten seconds to start listening.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = LoopbackAddress(m_port);
        // A connection that succeeds shows s_server is listening; the probe is closed at once.
        const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        if (connected)
            return true;
        usleep(50000);
    }
    return false;
}

} // namespace velmora
