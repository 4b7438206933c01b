#pragma once
// Counts the frames put on the screen and, every five seconds of the clock it
// is given, says how many frames a second that was.
#include <cstdint>
#include <optional>

namespace gfx {

class FrameCounter {
public:
    static constexpr uint64_t kPeriodMs = 5000;

    // One frame shown at nowMs. Returns the frames a second of the period that
    // ends with this frame, once a period has passed since the last report (or
    // since the first frame).
    std::optional<double> frame(uint64_t nowMs);

private:
    bool started_ = false;
    uint64_t periodStart_ = 0;
    uint32_t frames_ = 0;   // shown since periodStart_
};

} // namespace gfx
