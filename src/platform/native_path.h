#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

/// A path in the platform's own form, as text: handed to the system as it stands, never taken
/// apart into its parts as a std::filesystem::path is.
using NativePath = std::filesystem::path::string_type;
using NativePathView = std::basic_string_view<NativePath::value_type>;

} // namespace velmora
