// The exit picture clicked through a real X server while the program's window deletes 200,000
// files: the process ends at once, most files stay, and the settings file holds the running time
// whole, though a chat request is still waiting for its answer.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "batch/program_run.h"
#include "platform/code_page.h"
#include "support/file_bytes.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 200000;

// Reads one line from fd, waiting at most timeout for it; nothing at its end or on time-out.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char byte = 0;
        if (::read(fd, &byte, 1) != 1)
            return std::nullopt;
        if (byte == '\n')
            return line;
        line += byte;
    }
}

// Starts a program with extra environment variables; its standard output goes to outFd when given.
pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& environment, int outFd = -1,
            int keptFd = -1)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    for (const std::string& variable : environment)
        ::putenv(const_cast<char*>(variable.c_str()));
    if (outFd >= 0)
        ::dup2(outFd, STDOUT_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keptFd)
            ::close(fd);
    }
    BecomeCommand(command);
}

// Waits for a process to end, at most timeout; its wait status, or nothing when it still runs.
std::optional<int> WaitFor(pid_t child, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    do {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < deadline);
    return std::nullopt;
}

// Ends a process of the test's own when the test is done with it, however it ends.
class OwnProcess
{
public:
    explicit OwnProcess(pid_t id) : m_id(id) {}
    OwnProcess(const OwnProcess&) = delete;
    OwnProcess& operator=(const OwnProcess&) = delete;
    ~OwnProcess()
    {
        if (m_id > 0 && !m_ended) {
            ::kill(m_id, SIGKILL);
            ::waitpid(m_id, nullptr, 0);
        }
    }
    pid_t Id() const { return m_id; }
    void Ended() { m_ended = true; }

private:
    pid_t m_id;
    bool m_ended = false;
};

// A virtual X server of the test's own, on a display number it picks itself.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        m_server.emplace(
            Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                  -1, fds[1]));
        ::close(fds[1]);
        if (const std::optional<std::string> number = ReadLine(fds[0], std::chrono::seconds(30)))
            m_name = ":" + *number;
        ::close(fds[0]);
        EXPECT_FALSE(m_name.empty()) << "Xvfb did not start";
    }
    const std::string& Name() const { return m_name; }

private:
    std::optional<OwnProcess> m_server;
    std::string m_name;
};

// A chat server that takes connections and never answers.
class SilentServer
{
public:
    SilentServer() : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_fd, 8), 0);
        EXPECT_EQ(::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        m_port = ntohs(address.sin_port);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    ~SilentServer() { ::close(m_fd); }
    int Port() const { return m_port; }
    /// Whether a client has connected (the connection waits, never taken, never answered).
    bool WasCalled() const
    {
        pollfd waiting{m_fd, POLLIN, 0};
        return ::poll(&waiting, 1, 0) == 1;
    }

private:
    int m_fd;
    int m_port = 0;
};

TEST(LeaveDuringRun, TheExitPictureEndsTheProcessAtOnceAndMostFilesStay)
{
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty());
    SilentServer chat;
    BatchFolder home;
    BatchFolder folder;
    folder.PutEmptyFiles(kFiles);
    fs::create_directory(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);

    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const std::string local = "http://127.0.0.1:1/";
    std::vector<std::string> environment = {
        "HOME=" + home.Path().native(),   "XDG_RUNTIME_DIR=" + (home / "runtime").native(),
        "DISPLAY=" + display.Name(),      "QT_QPA_PLATFORM=xcb",
        "VELMORA_UPDATE_URL=" + local,    "VELMORA_BAIKE_URL=" + local,
        "VELMORA_TRANSLATE_URL=" + local, "VELMORA_CHAT_URL=http://127.0.0.1:" + std::to_string(chat.Port()) + "/"};
    // Under the sanitizers: libxkbcommon-x11 copies a keymap name with strndup from a buffer that
    // holds no zero byte after it, which is allowed but which the strict string check reports.
    if (const char* sanitizerOptions = std::getenv("ASAN_OPTIONS"))
        environment.push_back(std::string("ASAN_OPTIONS=") + sanitizerOptions + ":strict_string_checks=0");
    OwnProcess window(Start({VELMORA_BATCH_RUN_WINDOW, folder.Path().native()}, environment, output[1]));
    ::close(output[1]);
    const std::optional<std::string> running = ReadLine(output[0], std::chrono::seconds(120));
    ::close(output[0]);
    ASSERT_TRUE(running) << "the run did not start";
    std::smatch place;
    ASSERT_TRUE(std::regex_match(*running, place, std::regex("running (\\d+) (\\d+)"))) << *running;

    const Clock::time_point clickedAt = Clock::now();
    OwnProcess click(
        Start({"xdotool", "mousemove", "--sync", place[1], place[2], "click", "1"}, {"DISPLAY=" + display.Name()}));
    const std::optional<int> clicked = WaitFor(click.Id(), std::chrono::seconds(30));
    ASSERT_TRUE(clicked && WIFEXITED(*clicked) && WEXITSTATUS(*clicked) == 0) << "xdotool failed";
    click.Ended();

    // Generous: the point is that the run does not go on to its end (seconds more).
    const std::optional<int> status = WaitFor(window.Id(), std::chrono::seconds(10));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clickedAt);
    ASSERT_TRUE(status) << "the process did not end";
    window.Ended();
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "3: the run went on to its end";
    EXPECT_LT(took, std::chrono::milliseconds(2000));

    EXPECT_TRUE(chat.WasCalled()) << "the chat request was not under way";
    const int left = folder.EntryCount();
    EXPECT_GT(left, kFiles / 2);
    const fs::path dataFolder = home / "Documents" / "Tarvik";
    const std::string settings = ReadBytes(dataFolder / "软件配置.ini");
    EXPECT_TRUE(std::regex_match(settings, std::regex(LocalFromUtf8("\\[启动项\\]\r\n主题=\r\n启动时间=[0-9]+\r\n"))))
        << settings;
    // Nothing half-written was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataFolder), fs::directory_iterator()), 1);
    std::printf("%d of %d files left; the process ended %lld ms after the click\n", left, kFiles,
                static_cast<long long>(took.count()));
}

} // namespace
} // namespace velmora
