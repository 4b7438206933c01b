/*
 * Counts down seconds on the platform's millisecond clock, subtracting the elapsed time at each
 * expired() call.
 */
#include "core/IntervalTimer.h"

#include "platform/s3eTimer.h"

double IntervalTimer::now() {
    return static_cast<double>(s3eTimerGetUST()) / 1000.0;
}

void IntervalTimer::setInterval(double seconds) {
    interval = seconds;
    remaining = seconds;
}

void IntervalTimer::start() {
    if (started)
        return;
    lastTime = now();
    started = true;
}

bool IntervalTimer::expired() {
    // Once the time has run out, lastTime is no longer advanced until a restart refills remaining.
    if (remaining > 0.0) {
        const double t = now();
        remaining -= t - lastTime;
        lastTime = t;
    }
    return remaining <= 0.0;
}

void IntervalTimer::restart(bool exact) {
    if (exact)
        remaining = interval;
    else
        remaining += interval;
}
