#pragma once
// 3D vector of the camera and the debug drawing's circles and arrows.
#include <cmath>

namespace math {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    constexpr void Assign(const Vec3& v) { *this = v; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    // A length of 0 is taken as 1, so the zero vector stays zero.
    Vec3& Normalize() {
        float len = Length();
        if (len == 0.0f)
            len = 1.0f;
        x /= len;
        y /= len;
        z /= len;
        return *this;
    }

    static constexpr Vec3 Cross(const Vec3& u, const Vec3& v) {
        return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    }

    // A unit vector at right angles to v, crossed with the z axis (the y axis when v lies close to z).
    static Vec3 PerpendicularZ(const Vec3& v) {
        const Vec3 axis = std::fabs(v.z) > 0.99f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f);
        return Cross(axis, v).Normalize();
    }
    // The same with the x axis (the y axis when v lies close to x).
    static Vec3 PerpendicularX(const Vec3& v) {
        const Vec3 axis = std::fabs(v.x) > 0.99f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
        return Cross(axis, v).Normalize();
    }

    constexpr bool operator==(const Vec3&) const = default;
};

} // namespace math
