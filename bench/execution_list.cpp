// Writes an execution list of the given number of rows where the program, started with the same
// HOME, loads it: the rows are due years from now, so none runs while bench/run measures the idle
// program with a long list.
//
//   velmora_bench_execution_list <rows>

#include <cstdio>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "platform/system_services.h"
#include "scheduler/execution_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <rows>\n", argv[0]);
        return 2;
    }
    using namespace velmora;
    const int count = std::stoi(argv[1]);
    std::vector<ExecutionRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        const std::u16string number16(number.begin(), number.end());
        rows.push_back({number16, u"2040年1月1日12时", u"/bin/true " + number16});
    }
    const auto files = CreateSystemFileSystem();
    const std::filesystem::path folder = DataFolder();
    if (!files->EnsureFolder(folder) || !files->WriteFile(ExecutionListFile(folder), ExecutionFileBytes(rows))) {
        std::fprintf(stderr, "%s: writing the list in %s failed\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
