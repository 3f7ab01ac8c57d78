#pragma once
// Float colour, channels normally 0 to 1. Nothing here clamps: fades and tints may pass through
// values outside that range and come back.
#include <cstdint>

namespace math {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr void Set(float r_, float g_, float b_, float a_) {
        r = r_;
        g = g_;
        b = b_;
        a = a_;
    }
    constexpr void Clear() { Set(0.0f, 0.0f, 0.0f, 0.0f); }
    constexpr void Assign(const Color& c) { *this = c; }

    static constexpr void Add(Color& out, const Color& x, const Color& y) {
        out.Set(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    static constexpr void Sub(Color& out, const Color& x, const Color& y) {
        out.Set(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    static constexpr void Scale(Color& out, const Color& c, float s) {
        out.Set(c.r * s, c.g * s, c.b * s, c.a * s);
    }
    static constexpr void ScaleBy(Color& out, float s, const Color& c) {
        out.Set(s * c.r, s * c.g, s * c.b, s * c.a);
    }

    constexpr Color operator+(const Color& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color operator-(const Color& c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};

// One channel for 8-bit ARGB: value * 255 truncated toward zero, low 8 bits kept (so 1.2 wraps, as
// drawing always did). NaN and values beyond the 32-bit range give 0 rather than undefined behaviour.
uint32_t PackChannel(float value);

// 0xAARRGGBB.
uint32_t PackColor(float r, float g, float b, float a);
inline uint32_t PackColor(const Color& c) {
    return PackColor(c.r, c.g, c.b, c.a);
}

} // namespace math
