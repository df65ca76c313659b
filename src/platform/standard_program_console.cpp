#include <iostream>

#include "platform/program_console.h"

// Where the system hands a program its words and its output as bytes, UTF-8 passes through as it is.
namespace velmora {

namespace {

class StandardOutput final : public ConsoleOutput
{
public:
    std::ostream& Out() override { return std::cout; }
    std::ostream& Err() override { return std::cerr; }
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
