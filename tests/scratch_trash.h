#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "scratch_folder.h"

namespace velmora {

/// Points the desktop's data folder, and with it the trash, at a scratch folder beside the test's
/// files for as long as it lives, so that a test never fills the user's own trash.
class ScratchTrash
{
public:
    ScratchTrash() : m_data("velmora-data")
    {
        if (const char* saved = std::getenv("XDG_DATA_HOME"))
            m_saved = saved;
        ::setenv("XDG_DATA_HOME", m_data.Path().c_str(), 1);
    }
    ScratchTrash(const ScratchTrash&) = delete;
    ScratchTrash& operator=(const ScratchTrash&) = delete;
    ~ScratchTrash()
    {
        if (m_saved)
            ::setenv("XDG_DATA_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    /// The trash's folder of the files put into it.
    std::filesystem::path Files() const { return m_data.Path() / "Trash" / "files"; }
    /// The trash's folder of what it knows of each file.
    std::filesystem::path Info() const { return m_data.Path() / "Trash" / "info"; }

private:
    ScratchFolder m_data;
    std::optional<std::string> m_saved;
};

} // namespace velmora
