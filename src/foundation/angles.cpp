/*
 * Converts between vectors and headings in degrees, and turns an angle toward a target over time.
 * The heading functions pass x before y to atan2 and add 180, which puts zero at the top of the
 * screen; DirectionFromAngle undoes this. AngleTracker is set up with Init, aimed with SetTarget
 * and moved by calling Update with the elapsed time.
 */
#include "foundation/angles.h"

#include <cmath>

#include "foundation/screen_values.h"

namespace math {

namespace {
// Beyond this the step-by-step wrap would take thousands of rounds (and never end once 360 is below
// the float's spacing).
constexpr float kWrapLoopLimit = 360.0f * 1024.0f;
} // namespace

void WrapAngle(float& angle) {
    if (!std::isfinite(angle)) {
        angle = 0.0f;
        return;
    }
    // fmod keeps the sign: -400000 becomes -40, which the loop below lifts to 320.
    if (std::fabs(angle) > kWrapLoopLimit)
        angle = std::fmod(angle, 360.0f);
    while (angle < 0.0f)
        angle += 360.0f;
    // This loop must come second: a tiny negative angle plus 360 rounds to exactly 360, and is
    // brought to 0 here.
    while (angle >= 360.0f)
        angle -= 360.0f;
}

void SnapToSteps(float& value, int steps, float min, float max) {
    if (steps < 2 || min > max)
        return;
    if (value < min) {
        value = min;
        return;
    }
    if (value > max) {
        value = max;
        return;
    }
    const float width = (max - min) / static_cast<float>(steps);
    float from = min;
    for (int i = 0; i < steps; ++i) {
        const float to = from + width;
        if (value >= from && value <= to) {
            // With 4 steps over 0 to 1 each part is 0.25 wide. 0.3 lies below the middle 0.375 and
            // becomes 0.25, while 0.375 itself becomes 0.5.
            value = (from + width * 0.5f > value) ? from : to;
            return;
        }
        from = to;
    }
    // Accumulated rounding left the value in no part: it stays.
}

float AngleBetween(const Vec2& a, const Vec2& b) {
    // These are ordinary angles from the x axis, not headings. From 170 to -170 degrees the result
    // is -340, not 20.
    return (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg;
}

float AngleTo(const Vec2& from, const Vec2& to) {
    // A point straight above gives about 360 rather than 0, since atan2 of zero and a negative
    // number is 180.
    return std::atan2(to.x - from.x, to.y - from.y) * kRadToDeg + 180.0f;
}

float ScreenAngle(const Vec2& from, const Vec2& to) {
    const double w = screen::values.width;
    const double h = screen::values.height;
    const float dx = static_cast<float>(to.x * w) - static_cast<float>(from.x * w);
    const float dy = static_cast<float>(to.y * h) - static_cast<float>(from.y * h);
    return std::atan2(dx, dy) * kRadToDeg + 180.0f;
}

float VectorAngle(const Vec2& v) {
    return std::atan2(v.x, v.y) * kRadToDeg + 180.0f;
}

Vec2 DirectionFromAngle(float degrees) {
    const float r = degrees * kDegToRad;
    // The sine a quarter turn ahead is the cosine, so 0 gives (0, -1) and 90 gives (-1, 0).
    return {-std::sin(r), -std::sin(r + kQuarterTurn)};
}

void AngleTracker::Init(float speed_, float angle) {
    current = angle;
    target = angle;
    speed = speed_;
    initialised = true;
}

void AngleTracker::Set(float angle) {
    current = angle;
    target = angle;
}

float AngleTracker::Distance() const {
    // For 350 and 10 the plain difference is 340, so the result is 20. This needs both angles
    // within one turn; SetTarget does not wrap its argument.
    float d = std::fabs(target - current);
    if (d > 180.0f)
        d = 360.0f - d;
    return d;
}

void AngleTracker::Update(float dt) {
    float step = dt * speed;
    // One correction each: the previous step can have left current at most one step outside.
    if (current >= 360.0f)
        current -= 360.0f;
    else if (current < 0.0f)
        current += 360.0f;
    if (target >= 360.0f)
        target -= 360.0f;
    else if (target < 0.0f)
        target += 360.0f;

    const float gap = std::fabs(target - current);
    if (gap > 180.0f)
        step = -step; // the shorter way crosses 0/360
    const float size = std::fabs(step);
    // The second test catches arrival across zero: from 358 to 1 with a step of 5 the gap is 357,
    // above 355, so current lands on the target instead of passing it.
    if (gap < size || gap > 360.0f - size) {
        current = target;
        return;
    }
    if (target > current)
        current += step;
    else
        current -= step;
}

Vec2 AngleTracker::GetScreenDirection() const {
    Vec2 dir = GetDirection();
    dir.y *= screen::values.widthRatio;
    return dir;
}

Vec2 AngleTracker::GetPerpendicularDirection() const {
    const float r = current * kDegToRad;
    // The same as DirectionFromAngle for current plus 90 degrees.
    return {-std::sin(r + kQuarterTurn), -std::sin(r + kHalfTurn)};
}

} // namespace math
