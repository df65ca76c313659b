/*
 * Creates each service of the machine once in the constructor, in member order, and owns it. Get
 * builds a fresh Services from the members on each call, dereferencing every owned pointer.
 */
#include "app/system_services_owner.h"

#include <utility>

#include "core/qt_text.h"
#include "core/update_page.h"
#include "platform/program_folders.h"

namespace velmora {

namespace {
// Turns each module folder into a Qt path string, the form in which the bell is given its folders.
QStringList BellModuleFolders()
{
    QStringList folders;
    for (const std::filesystem::path& folder : ModuleFolders())
        folders << FromNativePath(folder.native());
    return folders;
}
} // namespace

SystemServicesOwner::SystemServicesOwner(std::unique_ptr<SkinEngineLoader> skinEngine)
    : m_updatePage(UpdatePageAddress()), m_files(CreateSystemFileSystem()), m_clock(CreateSystemClock()),
      m_power(CreateSystemPower()), m_processes(CreateSystemProcessStarter()), m_bell(BellModuleFolders()),
      m_folderFiles(CreateSystemFolderFiles()), m_skinEngine(std::move(skinEngine))
{}

SystemServicesOwner::~SystemServicesOwner() = default;

Services SystemServicesOwner::Get()
{
    return Services{*m_files, *m_clock,       m_browser,    *m_power,      *m_processes,
                    m_bell,   *m_folderFiles, m_fileDialog, *m_skinEngine, m_updatePage};
}

} // namespace velmora
