#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The words the program was started with after its own name, in UTF-8, whatever characters
/// they hold: where the system keeps them as UTF-16 (Windows) they are read from there, not
/// through argv's local code page; elsewhere they are argv as given.
std::vector<std::string> ProgramWords(int argc, char** argv);

/// Where the command line writes its lines (given in UTF-8), as the reader shows them: a console
/// gets characters, a pipe or file UTF-8. Everything is written when it is destroyed.
class ConsoleOutput
{
public:
    virtual ~ConsoleOutput() = default;
    /// Writes text to the standard output.
    virtual void Out(std::string_view text) = 0;
    /// Writes text to the standard error.
    virtual void Err(std::string_view text) = 0;
};

/// Who asks for the console output.
enum class ConsoleUser
{
    ConsoleProgram, // has the console it was started in, if any
    WindowProgram,  // has none of its own: it joins the one it was started from, if any
};

/// The output of the program's command line.
std::unique_ptr<ConsoleOutput> OpenConsoleOutput(ConsoleUser user);

} // namespace velmora
