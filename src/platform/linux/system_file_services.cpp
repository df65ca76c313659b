#include "platform/linux/linux_file_system.h"
#include "platform/linux/linux_folder_files.h"
#include "platform/system_services.h"

// Apart from the other services, so that a program that only works on files (the command line)
// links none of the libraries they bring in (Qt for D-Bus and process starts).
namespace velmora {

std::unique_ptr<FileSystem> CreateSystemFileSystem()
{
    return std::make_unique<LinuxFileSystem>();
}

std::unique_ptr<FolderFiles> CreateSystemFolderFiles()
{
    return std::make_unique<LinuxFolderFiles>();
}

} // namespace velmora
