#pragma once
// A piecewise-linear curve sampled into a fixed table, so that timed effects read one entry per frame.
#include <array>
#include <vector>

namespace math {

class CurveTable {
public:
    static constexpr int kSamples = 256;

    struct Point {
        float value = 0.0f;
        float time = 0.0f; // 0 to 1
    };

    CurveTable() { samples.fill(0.0f); }

    // The time is clamped to [0, 1]. Nothing changes the table until Build runs again.
    void AddPoint(float value, float time);
    // Stretches the points from the first time to the last over the whole table.
    void Build();
    float Evaluate(float t) const;
    void Clear();

    static bool ComparePointTime(const Point& a, const Point& b) { return a.time < b.time; }

    const std::vector<Point>& GetPoints() const { return points; }
    const std::array<float, kSamples>& GetSamples() const { return samples; }

private:
    std::vector<Point> points;
    std::array<float, kSamples> samples;
};

} // namespace math
