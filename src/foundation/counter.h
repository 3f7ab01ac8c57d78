#pragma once
// Count-down timer behind every timed effect. Owners read and write both fields directly: start with
// remaining = duration, stop with remaining = -1. It runs while remaining >= 0.

namespace math {

class Counter {
public:
    constexpr Counter() = default;
    constexpr explicit Counter(float duration_) : duration(duration_), remaining(duration_) {}
    constexpr Counter(float duration_, float remaining_) : duration(duration_), remaining(remaining_) {}
    constexpr Counter(const Counter&) = default;
    constexpr Counter& operator=(const Counter&) = default;
    virtual ~Counter() = default;

    virtual void Advance(float dt) { remaining -= dt; }

    // A finished counter stays just below zero, so restarting or reading progress stays cheap.
    virtual void Tick(float dt) {
        Advance(dt);
        if (remaining < kDoneValue)
            remaining = kDoneValue;
    }

    bool IsDone() const { return remaining < 0.0f; }

    // 0 at the start, 1 when done. A zero duration has no span to measure: progress is 1 unless time
    // is still left (then 0), never NaN. Inline: particles read it for each of thousands every frame.
    float GetProgress() const {
        if (duration == 0.0f)
            return remaining > 0.0f ? 0.0f : 1.0f;
        const float progress = 1.0f - remaining / duration;
        return progress < 0.0f ? 0.0f : progress > 1.0f ? 1.0f : progress;
    }

    static constexpr float kDoneValue = -0.00001f;

    float duration = 0.0f;  // seconds
    float remaining = 0.0f; // seconds
};

} // namespace math
