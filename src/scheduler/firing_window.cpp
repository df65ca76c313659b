/*
 * Turns the previous and current tick moments into the inclusive span of seconds one tick fires,
 * clamping every moment before it is compared.
 */
#include "scheduler/firing_window.h"

#include <algorithm>
#include <cstdint>

#include "core/time_text.h"

namespace velmora {

namespace {
DateTime SecondsLater(DateTime moment, std::int64_t seconds)
{
    return DateTime::FromFields(moment.Year(), moment.Month(), moment.Day(), moment.Hour(), moment.Minute(),
                                static_cast<int>(moment.Second() + seconds));
}
} // namespace

FiringWindow FiringWindow::ForTick(std::optional<DateTime> previous, DateTime now)
{
    now = ClampDateTime(now);
    if (!previous || ClampDateTime(*previous) > now)
        return {now, now};
    const DateTime earliest = SecondsLater(now, -kCatchUpSeconds);
    // Previous 10:00:05 and now 10:00:08 give 10:00:06 to 10:00:08; a tick repeating the previous
    // second gives an empty window.
    return {std::max(SecondsLater(ClampDateTime(*previous), 1), earliest), now};
}

bool FiringWindow::Contains(DateTime target) const
{
    target = ClampDateTime(target);
    return m_first <= target && target <= m_last;
}

} // namespace velmora
