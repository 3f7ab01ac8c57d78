/*
 * Smooths the gap between clock readings into a frame step and sums that step into the total time
 * and frame rate, so both follow smoothed time, not the raw clock.
 */
#include "foundation/frame_timer.h"

#include <algorithm>

#include "platform/os/clock.h"

namespace util {

FrameTimer::FrameTimer() : lastReading(Now()) {}

FrameTimer& FrameTimer::Instance() {
    static FrameTimer instance;
    return instance;
}

void FrameTimer::ResetForTests() {
    Instance() = FrameTimer();
}

double FrameTimer::Now() {
    return os::NowSeconds();
}

void FrameTimer::Update() {
    UpdateAt(Now());
}

void FrameTimer::UpdateAt(double now) {
    ++totalUpdates;
    const double previous = lastReading;
    lastReading = now;
    // A clock reading that goes back counts as 0, and a long stall as 0.1 seconds at most.
    const float raw = static_cast<float>(std::clamp(now - previous, 0.0, static_cast<double>(kMaxStep)));
    // Starting from 0 with steady gaps of 0.02, the first two steps are 0.002 and 0.0038.
    dt = std::clamp(0.9f * dt + 0.1f * raw, 0.0f, kMaxStep);
    ++framesThisSecond;
    // Summed in double: a float sum stops growing once dt falls below half its spacing (days of play).
    totalTimeSum += dt;
    totalTime = static_cast<float>(totalTimeSum);
    secondAccumulator += dt;
    if (secondAccumulator >= 1.0f) {
        fps = static_cast<float>(framesThisSecond) / secondAccumulator;
        framesThisSecond = 0;
        // Carries the part beyond one second into the next count.
        secondAccumulator -= 1.0f;
    }
}

} // namespace util
