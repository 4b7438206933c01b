/*
 * Both calls return the same platform millisecond clock, nowMs.
 */
#include "platform/s3eTimer.h"

#include "platform/PlatformState.h"

uint64_t s3eTimerGetMs()
{
    return platform::detail::nowMs();
}

uint64_t s3eTimerGetUST()
{
    return platform::detail::nowMs();
}
