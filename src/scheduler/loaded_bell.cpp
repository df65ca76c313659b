/*
 * Defers finding the bell module until the first ring, then passes StartLooping and StopAll to the
 * module's bell; StopAll does nothing while no bell was loaded.
 */
#include "scheduler/loaded_bell.h"

#include <utility>

#include <QLibrary>

#include "scheduler/bell_module.h"

namespace velmora {

LoadedBell::LoadedBell(QStringList moduleFolders) : m_moduleFolders(std::move(moduleFolders)) {}

LoadedBell::~LoadedBell() = default;

void LoadedBell::StartLooping()
{
    Load();
    if (m_bell)
        m_bell->StartLooping();
}

void LoadedBell::StopAll()
{
    if (m_bell)
        m_bell->StopAll();
}

void LoadedBell::Load()
{
    // Only one search is ever made, so a missing module is not looked for again on every ring.
    if (m_loadTried)
        return;
    m_loadTried = true;
    for (const QString& folder : m_moduleFolders) {
        // QLibrary leaves the module loaded when it goes, so the bell's code outlives it.
        QLibrary module(folder + u'/' + QLatin1StringView(kBellModuleName));
        if (const auto makeBell = reinterpret_cast<MakeBellFunction>(module.resolve(kMakeBellSymbol))) {
            m_bell.reset(makeBell());
            return;
        }
    }
}

} // namespace velmora
