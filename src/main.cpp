#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>

#include "app/program_start.h"
#include "batch/batch_command.h"
#include "platform/folders.h"
#include "platform/system_services.h"

namespace {

// The command line needs neither a window nor a display, so it is handled before Qt starts.
int RunWithoutWindow(const std::vector<std::string>& words)
{
    const std::unique_ptr<velmora::FileSystem> files = velmora::CreateSystemFileSystem();
    const std::unique_ptr<velmora::FolderFiles> folderFiles = velmora::CreateSystemFolderFiles();
    const std::filesystem::path stateFolder = velmora::StateFolder();
    velmora::CommandTools tools{*files, *folderFiles, stateFolder.empty() ? stateFolder : stateFolder / "journal"};
    return velmora::RunCommandLine(words, tools, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    if (velmora::IsCommandLine(words))
        return RunWithoutWindow(words);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // The installed desktop entry: a Wayland desktop names and draws the window after it.
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    return velmora::ProgramStart();
}
