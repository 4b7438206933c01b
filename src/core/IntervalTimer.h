#pragma once
// A repeating countdown on the platform clock (seconds).
class IntervalTimer {
public:
    // Sets the interval and the time remaining to seconds.
    void setInterval(double seconds);
    // The first call starts the clock; later calls do nothing.
    void start();
    // Counts down the time since the last look while time remains; true once it has run out.
    bool expired();
    // exact: a full interval again; otherwise the interval is added to what is
    // left, so an overshoot shortens the next period.
    void restart(bool exact);

    double remaining = 0.0;
    double lastTime = 0.0;
    double interval = 0.0;
    bool started = false;

    static double now();   // s3eTimerGetUST / 1000
};
