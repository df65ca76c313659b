#pragma once

#include <string>

namespace velmora {

/// The user's home folder: $HOME when it is an absolute path, otherwise the one of the user's
/// password entry; empty when neither gives an absolute path.
std::string HomeFolder();

} // namespace velmora
