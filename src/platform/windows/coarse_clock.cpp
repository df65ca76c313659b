/*
 * Milliseconds since the system started, from its 64-bit tick count.
 */
#include "platform/coarse_clock.h"

#include <windows.h>

namespace velmora {

std::int64_t CoarseMilliseconds()
{
    return static_cast<std::int64_t>(::GetTickCount64());
}

} // namespace velmora
