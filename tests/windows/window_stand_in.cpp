// Stands in for the windowed program: records the words it was started with (UTF-8, one a line)
// in started.txt beside itself, which appears only once it is whole.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/program_console.h"
#include "platform/program_folders.h"

int main(int argc, char** argv)
{
    const std::filesystem::path folder = velmora::RunningProgramFolder();
    {
        std::ofstream record(folder / "started.tmp", std::ios::binary);
        for (const std::string& word : velmora::ProgramWords(argc, argv))
            record << word << '\n';
    }
    std::filesystem::rename(folder / "started.tmp", folder / "started.txt");
    return 0;
}
