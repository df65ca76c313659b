#include <cstdio>

#include "platform/program_console.h"

// Where the system hands a program its words and its output as bytes, UTF-8 passes through as it is.
namespace velmora {

namespace {

// Through the C library's streams: the C++ ones build every facet of the classic locale when the
// program starts, which made half a megabyte of a command's peak memory.
class StandardOutput final : public ConsoleOutput
{
public:
    StandardOutput() = default;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;
    ~StandardOutput() override { std::fflush(stdout); }

    void Out(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
    void Err(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

} // namespace

std::vector<std::string> ProgramWords(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::unique_ptr<ConsoleOutput> OpenConsoleOutput(ConsoleUser)
{
    return std::make_unique<StandardOutput>();
}

} // namespace velmora
