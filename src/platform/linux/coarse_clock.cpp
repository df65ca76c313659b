/*
 * Milliseconds of the coarse monotonic clock: cheap to read, and unmoved when the wall time is
 * set.
 */
#include "platform/coarse_clock.h"

#include <ctime>

namespace velmora {

std::int64_t CoarseMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace velmora
