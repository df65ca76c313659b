#pragma once

#include <filesystem>

namespace velmora {

/// A path in the form under which the file system tells names apart: where names that differ
/// only in case name the same file (Windows), its letters in upper case; elsewhere the path as it is.
std::filesystem::path::string_type CaseFolded(const std::filesystem::path::string_type& path);

/// True when to names the file at from by another case of its name: two spellings of one name
/// where names ignore case, never elsewhere.
bool IsCaseRename(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace velmora
