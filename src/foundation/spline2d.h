#pragma once
// Editable 2D curves through control points, measured by arc length, and a cache of positions at a
// fixed arc-length spacing for objects that follow a path every frame.
#include "foundation/vec2.h"

#include <memory>
#include <vector>

namespace math {

class Spline2D {
public:
    // Interpolation kinds. Hermite uses the Catmull-Rom tangents and so gives the same curve.
    enum Interpolation : int { kCatmullRom = 0, kHermite = 1, kLinear = 2 };

    // Kinds of GetPosition's t: a distance along the curve, a segment index plus a distance along that
    // segment, or a fraction of the whole length.
    enum PositionKind : int { kByDistance = 0, kBySegment = 1, kByFraction = 2 };

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        float length = -1.0f; // of the curve from this point to the next; -1 = not measured yet
        int user = 0;
    };

    Spline2D() = default;
    virtual ~Spline2D() = default;
    Spline2D(const Spline2D&) = delete;
    Spline2D& operator=(const Spline2D&) = delete;

    virtual void Clear();
    // Frees one point that has left the list; subclasses may watch deletions.
    virtual void DeletePoint(std::unique_ptr<Point> point);

    void AddPoint(const Vec2& pos) { InsertPoint(pos, -1); }
    void InsertPoint(const Vec2& pos, int index);
    void RemovePoint(int index);
    void SetPoint(int index, const Vec2& pos);
    Point* GetPoint(int index) const;
    int GetPointCount() const { return static_cast<int>(points.size()); }

    bool PickPoint(const Vec2& pos, int& index, float radius) const;
    bool FindNearestSegment(const Vec2& pos, int& index, Vec2& point, float tolerance) const;
    bool ProjectPoint(const Vec2& pos, float& distance, float tolerance);
    bool GetNearestPosition(const Vec2& pos, Vec2& position, float tolerance);

    void GetPosition(Vec2& out, float t, int kind);
    float GetLength();
    void MeasureSegment(int index);
    void InterpolateSegment(Vec2& out, int index, float t) const;
    Vec2 Interpolate(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) const;
    static Vec2 CatmullRom(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t);

    int maxPoints = 50;
    unsigned samplesPerSegment = 20;
    float yScale = 1.0f;
    float pickRadius = 0.02f;
    float tolerance = 0.02f;
    int interpolation = kCatmullRom;

protected:
    // The four control points around segment index: the ends repeat where a neighbour is missing.
    void SegmentPoints(int index, Vec2& p0, Vec2& p1, Vec2& p2, Vec2& p3) const;
    float SegmentLength(int index);
    float ScaledDistance(const Vec2& a, const Vec2& b) const;

    std::vector<std::unique_ptr<Point>> points;
    float totalLength = -1.0f;
};

class SplineCache2D : public Spline2D {
public:
    struct Sample {
        float x = 0.0f;
        float y = 0.0f;
        float distance = 0.0f; // along the curve, where the sample was taken
    };

    explicit SplineCache2D(float spacing_) : spacing(spacing_) {}
    ~SplineCache2D() override = default;

    void Clear() override;

    void BuildSamples();
    int GetSampleCount();
    Vec2 GetSample(int index);
    void LerpSamples(int index, Vec2& out, float f);
    void GetSamplePosition(Vec2& out, float s);
    float FindNearestSample(const Vec2& pos, const Vec2& weights);
    void FreeSamples();

    const std::vector<Sample>& GetSamples() const { return samples; }
    float GetSpacing() const { return spacing; }

private:
    void BuildIfNeeded() {
        if (samples.empty())
            BuildSamples();
    }

    std::vector<Sample> samples;
    float spacing;
};

} // namespace math
