#pragma once

#include <filesystem>

namespace velmora {

/// Gives the file at from the other case of its name that to spells; where the system answers
/// such a rename without changing the name (Wine), through a temporary name of its own.
bool RenameCase(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace velmora
