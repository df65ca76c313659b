#pragma once

// A program run as a child process, the way a user's shell runs it, with its output caught in
// files: what the tests of the real programs share.
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "batch/batch_folder.h"

namespace velmora {

/// What a finished program left: its exit status (-1 when it did not exit) and its output.
struct Ran
{
    int status = -1;
    std::string out;
    std::string err;
};

/// In a forked child: becomes the command (a program, found on PATH when not a path, and its
/// words); ends the child with status 127 when it cannot.
[[noreturn]] inline void BecomeCommand(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

/// Starts the command (a program, found on PATH when not a path, and its words) with its home,
/// state and trash in home, no display at all and the extra environment; its output goes to
/// out.txt and err.txt in home.
inline pid_t StartProgram(const std::vector<std::string>& command, const BatchFolder& home,
                          const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home.Path() / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ::unsetenv(display);
    for (const auto& [name, value] : environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    ::dup2(::open((home / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    ::dup2(::open((home / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    BecomeCommand(command);
}

/// Waits for a program StartProgram started with the same home to end.
inline Ran FinishedProgram(pid_t child, const BatchFolder& home)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, home.Read("out.txt"), home.Read("err.txt")};
}

} // namespace velmora
