#pragma once
// Angles in degrees. 0 degrees points up the screen (negative y), 90 degrees points left.
#include "foundation/vec2.h"

namespace math {

// Into [0, 360).
void WrapAngle(float& angle);

// Snaps value to the nearest of steps equal parts of [min, max] (a value in the middle goes up);
// values outside the range are clamped. Nothing happens for steps < 2 or min > max.
void SnapToSteps(float& value, int steps, float min, float max);

// The signed turn from a to b in degrees, not wrapped.
float AngleBetween(const Vec2& a, const Vec2& b);
// The heading from one point to another, in [0, 360].
float AngleTo(const Vec2& from, const Vec2& to);
// As AngleTo, with both differences taken in screen pixels.
float ScreenAngle(const Vec2& from, const Vec2& to);
// The heading of v; the inverse of DirectionFromAngle.
float VectorAngle(const Vec2& v);
// The unit vector of a heading: (-sin r, -cos r).
Vec2 DirectionFromAngle(float degrees);

// An angle that turns toward a target at a fixed speed, the shorter way round.
class AngleTracker {
public:
    void Init(float speed_, float angle);
    void Set(float angle);
    void SetTarget(float angle) { target = angle; }
    // Between current and target, measured the shorter way.
    float Distance() const;
    void Update(float dt);

    Vec2 GetDirection() const { return DirectionFromAngle(current); }
    // The direction with y scaled by W / H, so it looks the same length on screen.
    Vec2 GetScreenDirection() const;
    Vec2 GetPerpendicularDirection() const;

    float current = 0.0f; // degrees
    float target = 0.0f;  // degrees
    float speed = 0.0f;   // degrees per second
    bool initialised = false;
};

} // namespace math
