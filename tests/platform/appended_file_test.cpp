#include "platform/appended_file.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lines of varied lengths, long enough together to cross several of the stretches the file is
// written through, with lines cut across their ends.
std::string Lines(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "renamed\t/some/folder/file" + std::to_string(k) + std::string(static_cast<std::size_t>(k % 97), 'x') +
                "\n";
    return text;
}

class AppendedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-appended-XXXXXX").native();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Appends text to the file line by line in a child process that ends as given; its exit code.
    int AppendInChild(const std::string& text, bool killed, rlim_t sizeLimit = RLIM_INFINITY)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{sizeLimit, sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            AppendedFile file(File());
            bool appended = file.IsOpen();
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t end = text.find('\n', start) + 1;
                appended = file.Append(std::string_view(text).substr(start, end - start)) && appended;
                start = end;
            }
            if (killed)
                std::raise(SIGKILL);
            file.Close();
            std::_Exit(appended ? 0 : 3);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

    fs::path File() const { return m_folder / "changes"; }

    fs::path m_folder;
};

TEST_F(AppendedFileTest, EndsWithTheLastByteAppendedAfterWhatWasThere)
{
    std::ofstream(File(), std::ios::binary) << "earlier\n";
    const std::string lines = Lines(3000);
    ASSERT_EQ(AppendInChild(lines, false), 0);
    EXPECT_EQ(ReadAll(File()), "earlier\n" + lines);
}

TEST_F(AppendedFileTest, AKilledProcessLeavesEveryAppendFollowedOnlyByZeroBytes)
{
    const std::string lines = Lines(1500);
    ASSERT_EQ(AppendInChild(lines, true), -SIGKILL);
    const std::string left = ReadAll(File());
    ASSERT_GE(left.size(), lines.size());
    EXPECT_EQ(left.substr(0, lines.size()), lines);
    EXPECT_EQ(left.find_first_not_of('\0', lines.size()), std::string::npos);
}

TEST_F(AppendedFileTest, AFileThatCannotGrowFailsTheAppendAndKeepsWhatFitted)
{
    // The size limit stands for a full disk: the room cannot be reserved, and writing stops there.
    const std::string lines = Lines(3000);
    ASSERT_EQ(AppendInChild(lines, false, 100'000), 3);
    EXPECT_EQ(ReadAll(File()), lines.substr(0, 100'000));
}

} // namespace
} // namespace velmora
