#pragma once

#include <cstdint>

namespace velmora {

/// Milliseconds from a fixed moment, as the system's tick counts them: a few milliseconds coarse,
/// and cheap enough to be read once a file by a run over many.
std::int64_t CoarseMilliseconds();

} // namespace velmora
