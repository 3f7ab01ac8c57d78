/*
 * Turns loose value and time points into a 256-entry lookup table. AddPoint only gathers points,
 * Build sorts them and draws straight lines between neighbours into the table, and Evaluate picks
 * one entry without interpolating further.
 */
#include "foundation/curve_table.h"

#include <algorithm>

namespace math {

void CurveTable::AddPoint(float value, float time) {
    points.push_back({value, std::clamp(time, 0.0f, 1.0f)});
}

void CurveTable::Clear() {
    points.clear();
    samples.fill(0.0f);
}

void CurveTable::Build() {
    if (points.empty()) {
        samples.fill(0.0f);
        return;
    }
    // Stability matters for points at equal times: they stay in the order added, so the last one
    // added supplies the value of the fill below.
    std::stable_sort(points.begin(), points.end(), ComparePointTime);
    const float a = points.front().time;
    const float b = points.back().time;
    samples.fill(points.back().value);
    // All points at one time have no span to stretch: the table holds the last value.
    if (!(b > a))
        return;

    auto entry = [a, b](float time) {
        // With times from 0.25 to 0.75, a point at 0.5 lands on entry 128, and the last point
        // computes 256, which the clamp brings back to 255.
        const int i = static_cast<int>((time - a) / (b - a) * static_cast<float>(kSamples));
        return std::clamp(i, 0, kSamples - 1);
    };
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const float g = points[k].value;
        const float f = points[k + 1].value;
        const int e = entry(points[k].time);
        const int d = entry(points[k + 1].time);
        if (d < e)
            continue;
        if (d == e) {
            // The earlier value is kept for now; a following segment starts at this same entry and
            // overwrites it with its own first value.
            samples[e] = g;
            continue;
        }
        const float step = static_cast<float>(static_cast<double>(f - g) / static_cast<double>(d - e));
        for (int h = 0; h <= d - e; ++h)
            samples[e + h] = g + static_cast<float>(h) * step;
    }
}

float CurveTable::Evaluate(float t) const {
    const float x = t * static_cast<float>(kSamples);
    // Checked as floats first, so that no value out of int range is converted.
    if (!(x > -1.0f))
        return samples[0];
    // A t of 1 gives 256, one past the table, so it reads the last entry.
    if (x >= static_cast<float>(kSamples))
        return samples[kSamples - 1];
    return samples[std::clamp(static_cast<int>(x), 0, kSamples - 1)];
}

} // namespace math
