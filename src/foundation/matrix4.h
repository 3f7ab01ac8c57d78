#pragma once
// 4x4 matrix and plane of the camera. Row-major, row vectors: the layout the device's transforms take.

namespace math {

struct Matrix4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr void Identity() {
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    constexpr void Assign(const Matrix4& other) {
        for (int i = 0; i < 16; ++i)
            m[i] = other.m[i];
    }

    constexpr float& At(int row, int column) { return m[row * 4 + column]; }
    constexpr float At(int row, int column) const { return m[row * 4 + column]; }
    constexpr const float* Data() const { return m; }
};

struct Plane {
    float a = 0.0f;
    float b = 1.0f;
    float c = 0.0f;
    float d = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
};

} // namespace math
