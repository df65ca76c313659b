#pragma once

#include <filesystem>

namespace velmora {

/// The user's documents folder as the desktop names it, without creating it; empty when the
/// platform cannot tell.
std::filesystem::path DocumentsFolder();

/// The folder the program keeps its per-user state in (its own, beneath the user's state folder),
/// without creating it; empty when the platform cannot tell.
std::filesystem::path StateFolder();

} // namespace velmora
