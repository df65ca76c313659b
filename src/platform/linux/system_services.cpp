/*
 * Creates the Linux implementation of each non-file system service (clock, power through logind,
 * detached process starts and skin engine loading) as a new object the caller owns.
 */
#include "platform/system_services.h"

#include "platform/linux/detached_process_starter.h"
#include "platform/linux/dl_skin_engine_loader.h"
#include "platform/linux/logind_power.h"
#include "platform/linux/system_clock.h"

namespace velmora {

std::unique_ptr<Clock> CreateSystemClock()
{
    return std::make_unique<SystemClock>();
}

std::unique_ptr<Power> CreateSystemPower()
{
    return std::make_unique<LogindPower>();
}

std::unique_ptr<ProcessStarter> CreateSystemProcessStarter()
{
    return std::make_unique<DetachedProcessStarter>();
}

std::unique_ptr<SkinEngineLoader> CreateSystemSkinEngineLoader()
{
    return std::make_unique<DlSkinEngineLoader>();
}

} // namespace velmora
