/*
 * Counts frames over a period; once kPeriodMs has passed it returns frames per second and
 * restarts, and a first call or a clock going back restarts with no result.
 */
#include "platform/FrameCounter.h"

namespace gfx {

std::optional<double> FrameCounter::frame(uint64_t nowMs)
{
    if (!started_ || nowMs < periodStart_) {
        started_ = true;
        periodStart_ = nowMs;
        frames_ = 0;
        return std::nullopt;
    }
    ++frames_;
    const uint64_t elapsed = nowMs - periodStart_;
    if (elapsed < kPeriodMs)
        return std::nullopt;
    const double perSecond = frames_ * 1000.0 / static_cast<double>(elapsed);
    periodStart_ = nowMs;
    frames_ = 0;
    return perSecond;
}

} // namespace gfx
