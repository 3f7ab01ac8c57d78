#pragma once
// 2D vector for screen positions and sizes. Screen positions are fractions of the design width and
// height, y growing downward. Single precision throughout, the angle factors as the engine always used.
#include <cmath>

namespace math {

// Degrees to radians and back. Not pi/180: content was tuned with these exact factors.
inline constexpr float kDegToRad = 0.01745f;
inline constexpr float kRadToDeg = 57.2957f;
inline constexpr float kQuarterTurn = 1.57079f;
inline constexpr float kHalfTurn = 3.14158f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 Add(const Vec2& v) const { return {x + v.x, y + v.y}; }
    constexpr Vec2 Sub(const Vec2& v) const { return {x - v.x, y - v.y}; }
    constexpr Vec2 Scale(float s) const { return {x * s, y * s}; }
    // A divisor of 0 is taken as 1 (as Normalize does), so nothing turns into inf or NaN.
    constexpr Vec2 Divide(float s) const {
        const float inv = 1.0f / (s == 0.0f ? 1.0f : s);
        return {x * inv, y * inv};
    }
    constexpr Vec2 Negate() const { return {-x, -y}; }

    constexpr Vec2& AddAssign(const Vec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Vec2& SubAssign(const Vec2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    constexpr Vec2& ScaleAssign(float s) {
        x *= s;
        y *= s;
        return *this;
    }

    static constexpr float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
    float Length() const { return std::sqrt(x * x + y * y); }

    // A length of 0 is taken as 1, so the zero vector stays zero.
    Vec2& Normalize() {
        float len = Length();
        if (len == 0.0f)
            len = 1.0f;
        x /= len;
        y /= len;
        return *this;
    }

    // (v.y, -v.x) of unit length; zero for the zero vector.
    static Vec2 NormalPerpendicular(const Vec2& v) {
        float len = v.Length();
        if (len == 0.0f)
            len = 1.0f;
        return {v.y / len, -v.x / len};
    }

    // In place, by degrees; y down, so positive angles turn clockwise on screen.
    Vec2& Rotate(float degrees) {
        const float r = degrees * kDegToRad;
        const float c = std::cos(r);
        const float s = std::sin(r);
        const float nx = c * x - s * y;
        const float ny = c * y + s * x;
        x = nx;
        y = ny;
        return *this;
    }

    constexpr Vec2 operator+(const Vec2& v) const { return Add(v); }
    constexpr Vec2 operator-(const Vec2& v) const { return Sub(v); }
    constexpr Vec2 operator*(float s) const { return Scale(s); }
    constexpr Vec2 operator/(float s) const { return Divide(s); }
    constexpr Vec2 operator-() const { return Negate(); }
    constexpr Vec2& operator+=(const Vec2& v) { return AddAssign(v); }
    constexpr Vec2& operator-=(const Vec2& v) { return SubAssign(v); }
    constexpr Vec2& operator*=(float s) { return ScaleAssign(s); }
    constexpr bool operator==(const Vec2&) const = default;
};

// The scalar-first form.
constexpr Vec2 Scale(float s, const Vec2& v) {
    return {s * v.x, s * v.y};
}
constexpr Vec2 operator*(float s, const Vec2& v) {
    return Scale(s, v);
}

} // namespace math
