// The public program as the system runs it: the command line without the window's libraries, and
// every other start handed to the window program in the same process.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/uvernum.h>

#include "batch/batch_folder.h"
#include "batch/program_run.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class PublicProgramTest : public ::testing::Test
{
protected:
    pid_t Start(const fs::path& program, const std::vector<std::string>& words,
                const std::vector<std::pair<std::string, std::string>>& environment = {}) const
    {
        std::vector<std::string> command{program.native()};
        command.insert(command.end(), words.begin(), words.end());
        return StartProgram(command, home, environment);
    }

    Ran Finished(pid_t child) const { return FinishedProgram(child, home); }

    Ran Run(const fs::path& program, const std::vector<std::string>& words,
            const std::vector<std::pair<std::string, std::string>>& environment = {}) const
    {
        return Finished(Start(program, words, environment));
    }

    // A copy of the public program alone in a folder of its own, with what stands beside it.
    fs::path LoneProgram() const
    {
        const fs::path copy = alone / "velmora";
        fs::copy_file(VELMORA_PROGRAM, copy);
        return copy;
    }

    BatchFolder home;
    BatchFolder folder;
    BatchFolder alone;
};

// The file names of the libraries the dynamic loader brought in while the program ran, by name
// or path, dlopen included.
std::vector<std::string> LoadedLibraries(const fs::path& logs)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& log : fs::directory_iterator(logs)) {
        std::ifstream in(log.path());
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find("file=");
            if (at != std::string::npos && line.find("[0]") != std::string::npos)
                names.push_back(fs::path(line.substr(at + 5, line.find(' ', at) - at - 5)).filename());
        }
    }
    return names;
}

TEST_F(PublicProgramTest, TheCommandLineLoadsNoLibraryOfTheWindow)
{
    folder.Put("a.txt", "old text");
    folder.Put("b.txt", "\xbe\xc9 old"); // GBK
    const std::string path = folder.Path().native();
    struct Case
    {
        std::vector<std::string> words;
        bool convertsText; // a content mode needs the code page tables (ICU), loaded then only
    };
    const std::vector<Case> cases = {
        {{"--help"}, false},
        {{"batch", "--mode", "3", "--folder", path, "--type", "txt"}, false},
        {{"undo"}, false},
        {{"batch", "--mode", "7", "--folder", path, "--type", "", "--third", "2020-01-02 03:04:05"}, false},
        {{"undo"}, false},
        {{"batch", "--mode", "8", "--folder", path, "--type", "txt", "--third", "old", "--fourth", "新"}, true},
        {{"undo", "--list"}, false},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.words[0] + " " + (run.words.size() > 2 ? run.words[2] : ""));
        BatchFolder logs;
        const Ran ran = Run(VELMORA_PROGRAM, run.words, {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", logs / "ld"}});
        EXPECT_EQ(ran.status, 0) << ran.err;
        const std::vector<std::string> loaded = LoadedLibraries(logs.Path());
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), "libc.so.6"), loaded.end()) << "no loader log read";
        for (const std::string& library : loaded) {
            for (const char* windowOnly :
                 {"libQt", "libX", "libxcb", "libGL", "libEGL", "libglib", "libdbus", "libcurl", "libssl", "libcrypto"})
                EXPECT_FALSE(library.starts_with(windowOnly)) << library;
            EXPECT_TRUE(run.convertsText || !library.starts_with("libicu")) << library;
        }
    }
    // The content mode converted with the tables it loaded: the GBK file is GBK still.
    EXPECT_EQ(folder.Read("b.txt"), "\xbe\xc9 \xd0\xc2");
}

TEST_F(PublicProgramTest, AContentModeWhoseCodePageLibraryCannotBeLoadedStopsWithoutWriting)
{
    // The loader finds a broken ICU first, as on a damaged system.
    alone.Put("libicuuc.so." U_ICU_VERSION_SHORT, "not a library");
    folder.Put("b.txt", "\xbe\xc9 old");
    const Ran ran = Run(VELMORA_PROGRAM,
                        {"batch", "--mode", "8", "--folder", folder.Path().native(), "--type", "txt", "--third", "old",
                         "--fourth", "新"},
                        {{"LD_LIBRARY_PATH", alone.Path().native()}});
    EXPECT_EQ(ran.status, 127);
    EXPECT_NE(ran.err.find("velmora: libicuuc.so." U_ICU_VERSION_SHORT " could not be loaded"), std::string::npos)
        << ran.err;
    EXPECT_EQ(folder.Read("b.txt"), "\xbe\xc9 old");
}

TEST_F(PublicProgramTest, AnyOtherStartBecomesTheWindowProgramKeepingProcessNameEnvironmentAndStatus)
{
    // A shell stands in for the window program: its words come from the program's, and it tells
    // its process, its own name and the environment, and ends with a status of its choosing.
    const fs::path program = LoneProgram();
    fs::copy_file("/bin/sh", alone / "velmora-window");
    const pid_t child = Start(program, {"-c", "echo $$ $0 $VELMORA_MARK; exit 7"}, {{"VELMORA_MARK", "kept"}});
    const Ran ran = Finished(child);
    EXPECT_EQ(ran.status, 7) << ran.err;
    EXPECT_EQ(ran.out, std::to_string(child) + " " + program.native() + " kept\n");
}

TEST_F(PublicProgramTest, AWindowProgramNotFoundOrNotRunnableIsReported)
{
    const fs::path program = LoneProgram();
    const Ran missing = Run(program, {});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("velmora-window could not be started: not found"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find((alone / "velmora-window").native()), std::string::npos) << missing.err;

    alone.Put("velmora-window", "not a program");
    fs::permissions(alone / "velmora-window", fs::perms::owner_read | fs::perms::owner_write);
    const Ran refused = Run(program, {"-stay"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find((alone / "velmora-window").native() + ": Permission denied"), std::string::npos)
        << refused.err;
}

TEST_F(PublicProgramTest, TheBuiltProgramWithoutACommandBecomesTheRealWindowProgramInItsOwnProcess)
{
    const std::vector<std::pair<std::string, std::string>> offscreen = {{"QT_QPA_PLATFORM", "offscreen"},
                                                                        {"VELMORA_UPDATE_URL", "http://127.0.0.1:1/"}};
    const pid_t child = Start(VELMORA_PROGRAM, {}, offscreen);
    const fs::path exe = "/proc/" + std::to_string(child) + "/exe";
    std::error_code error;
    for (int tries = 0; tries < 200 && fs::read_symlink(exe, error).filename() != "velmora-window"; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(fs::read_symlink(exe, error), fs::path(VELMORA_WINDOW_PROGRAM));
    std::ifstream cmdline("/proc/" + std::to_string(child) + "/cmdline");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cmdline), {}), std::string(VELMORA_PROGRAM) + '\0');
    ::kill(child, SIGTERM);
    const Ran ended = Finished(child);
    EXPECT_EQ(ended.err.find("could not be started"), std::string::npos) << ended.err;
}

} // namespace
} // namespace velmora
