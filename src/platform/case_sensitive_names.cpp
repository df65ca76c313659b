#include "platform/name_case.h"

// File systems of this kind tell names apart by every byte.
namespace velmora {

std::filesystem::path::string_type CaseFolded(const std::filesystem::path::string_type& path)
{
    return path;
}

} // namespace velmora
