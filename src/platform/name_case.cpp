/*
 * Decides whether a rename only changes case: the normalized paths must differ, yet fold to the
 * same form.
 */
#include "platform/name_case.h"

namespace velmora {

bool IsCaseRename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::filesystem::path normalFrom = from.lexically_normal();
    const std::filesystem::path normalTo = to.lexically_normal();
    return normalFrom != normalTo && CaseFolded(normalFrom.native()) == CaseFolded(normalTo.native());
}

} // namespace velmora
