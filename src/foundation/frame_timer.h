#pragma once
// The smoothed frame step, the running total time and the frames per second of the main loop.

namespace util {

class FrameTimer {
public:
    static constexpr float kMaxStep = 0.1f;

    static FrameTimer& Instance();
    // Tests only: every figure back to zero, the last reading taken now.
    static void ResetForTests();

    // Seconds on the monotonic clock.
    static double Now();

    // Once per frame.
    void Update();
    // The same step with a given clock reading in seconds (tests drive the timer with it).
    void UpdateAt(double now);

    float GetDt() const { return dt; }
    float GetTotalTime() const { return totalTime; }
    float GetFps() const { return fps; }
    int GetTotalUpdates() const { return totalUpdates; }

    float dt = 0.0f;
    float secondAccumulator = 0.0f;
    int framesThisSecond = 0;
    int totalUpdates = 0;
    float totalTime = 0.0f;
    float fps = 0.0f;
    // The running sum behind totalTime.
    double totalTimeSum = 0.0;
    // Kept in double: seconds since boot lose millisecond resolution in a float after a day of uptime.
    double lastReading = 0.0;

private:
    FrameTimer();
};

} // namespace util
