#include "platform/FrameCounter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Frames at a steady interval from `start`: the reports the counter gives.
std::vector<double> reports(uint64_t start, uint64_t interval, int frames)
{
    gfx::FrameCounter counter;
    std::vector<double> seen;
    for (int i = 0; i < frames; ++i)
        if (const std::optional<double> perSecond = counter.frame(start + static_cast<uint64_t>(i) * interval))
            seen.push_back(*perSecond);
    return seen;
}

} // namespace

TEST(FrameCounter, ReportsFramesASecondEveryFiveSeconds)
{
    const struct { uint64_t interval; int frames; size_t count; double perSecond; } cases[] = {
        {33, 50, 0, 0.0},           // 1.6 s: nothing yet
        {40, 126, 1, 25.0},         // 125 frames after the first, 5 s
        {40, 251, 2, 25.0},
        {20, 251, 1, 50.0},         // 5 s at 50 a second
        {1000, 12, 2, 1.0},         // slow frames: each report after 5 s
    };
    for (const auto& c : cases) {
        const std::vector<double> seen = reports(1000, c.interval, c.frames);
        ASSERT_EQ(seen.size(), c.count) << "every " << c.interval << " ms, " << c.frames << " frames";
        for (double s : seen)
            EXPECT_NEAR(s, c.perSecond, 0.01) << "every " << c.interval << " ms";
    }
}

TEST(FrameCounter, AClockGoingBackStartsAgain)
{
    gfx::FrameCounter counter;
    EXPECT_FALSE(counter.frame(10000));
    EXPECT_FALSE(counter.frame(12000));
    EXPECT_FALSE(counter.frame(500));      // a new clock: a new period from here
    EXPECT_FALSE(counter.frame(5000));
    const std::optional<double> perSecond = counter.frame(5500);
    ASSERT_TRUE(perSecond);
    EXPECT_NEAR(*perSecond, 2 * 1000.0 / 5000.0, 1e-9);
}
