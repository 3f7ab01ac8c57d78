/*
 * Checks a 2D curve through control points and a cache that lays evenly spaced samples along it.
 * Lengths are worked out when asked for and kept in the points, where -1 marks a length that an
 * edit has made stale. Samples are likewise built on the first request, but an edit does not drop
 * them: FreeSamples or Clear has to be called before new ones appear. Most expectations rest on
 * straight lines along x, where the distance along the curve equals the x coordinate.
 */
#include "foundation/spline2d.h"

#include <gtest/gtest.h>

#include <cmath>

using math::Spline2D;
using math::SplineCache2D;
using math::Vec2;

namespace {

// A template so that it serves both the plain spline and the cache. Points lie one unit apart, so
// count points give a length of count - 1.
template <class S> void AddLine(S& spline, int count) {
    for (int i = 0; i < count; ++i)
        spline.AddPoint(Vec2(static_cast<float>(i), 0.0f));
}

// Counts deletions so that ownership of the points can be checked.
class CountingSpline : public Spline2D {
public:
    // Clear has to run here: by the time the base destructor runs, virtual calls no longer reach
    // this class and the deletions would go uncounted.
    ~CountingSpline() override { Clear(); }
    void DeletePoint(std::unique_ptr<Point> point) override {
        ++deleted;
        Spline2D::DeletePoint(std::move(point));
    }
    int deleted = 0;
};

} // namespace

TEST(Spline2D, StraightLineMeasuresAndPositionsByDistance) {
    Spline2D spline;
    AddLine(spline, 4);
    EXPECT_NEAR(spline.GetLength(), 3.0f, 1e-3f);

    struct Case {
        float t;
        Vec2 expected;
    } cases[] = {{1.5f, {1.5f, 0.0f}}, {1.2f, {1.2f, 0.0f}}, {10.0f, {3.0f, 0.0f}}, {-1.0f, {0.0f, 0.0f}}};
    for (const auto& c : cases) {
        // The start value of 99 makes sure that a call which writes nothing is noticed. Distances
        // before the start or past the end give the first or last point.
        Vec2 out{99.0f, 99.0f};
        spline.GetPosition(out, c.t, Spline2D::kByDistance);
        EXPECT_NEAR(out.x, c.expected.x, 0.02f) << "t " << c.t;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << "t " << c.t;
    }
}

TEST(Spline2D, PositionKindsAndBounds) {
    Spline2D spline;
    Vec2 out{5.0f, 5.0f};
    spline.AddPoint(Vec2(1.0f, 1.0f));
    // With a single point the result is set to zero; it is neither left at its old value nor set
    // to that point.
    spline.GetPosition(out, 0.5f, Spline2D::kByDistance);
    EXPECT_EQ(out, Vec2(0.0f, 0.0f)) << "fewer than two points";
    EXPECT_FLOAT_EQ(spline.GetLength(), 0.0f);

    spline.Clear();
    AddLine(spline, 4); // length 3
    // Half of the length 3 is a distance of 1.5.
    spline.GetPosition(out, 0.5f, Spline2D::kByFraction);
    EXPECT_NEAR(out.x, 1.5f, 0.02f);
    // Segment 1 plus a distance 0.25 along it.
    spline.GetPosition(out, 1.25f, Spline2D::kBySegment);
    EXPECT_NEAR(out.x, 1.25f, 0.02f);
    // Past the last segment index: the last point.
    spline.GetPosition(out, 3.0f, Spline2D::kBySegment);
    EXPECT_EQ(out, Vec2(3.0f, 0.0f));
}

TEST(Spline2D, CatmullRomPassesThroughControlPoints) {
    const Vec2 p0(0, 0), p1(1, 2), p2(3, 1), p3(4, 4);
    // The curve runs from the second to the third argument as t goes from 0 to 1; the outer two
    // only shape it.
    EXPECT_EQ(Spline2D::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    const Vec2 end = Spline2D::CatmullRom(p0, p1, p2, p3, 1.0f);
    EXPECT_NEAR(end.x, p2.x, 1e-6f);
    EXPECT_NEAR(end.y, p2.y, 1e-6f);

    Spline2D spline;
    spline.interpolation = Spline2D::kLinear;
    // The linear kind ignores the outer points: halfway between (1, 2) and (3, 1) is (2, 1.5).
    const Vec2 mid = spline.Interpolate(p0, p1, p2, p3, 0.5f);
    EXPECT_EQ(mid, Vec2(2.0f, 1.5f));
}

TEST(Spline2D, EditsInvalidateLengths) {
    Spline2D spline;
    AddLine(spline, 4);
    EXPECT_NEAR(spline.GetLength(), 3.0f, 1e-3f);

    // Moving the last point out to x = 5 lengthens the curve; the cached total must not survive.
    spline.SetPoint(3, Vec2(5.0f, 0.0f));
    EXPECT_EQ(spline.GetPoint(3)->length, -1.0f);
    // A point holds the length of the segment that starts at it, so moving point 3 also makes the
    // one stored in point 2 stale.
    EXPECT_EQ(spline.GetPoint(2)->length, -1.0f);
    // A stale total would still be 3. The bound stays below the straight distance of 5 to leave
    // room for measuring the curve in steps.
    EXPECT_GT(spline.GetLength(), 4.5f);

    spline.InsertPoint(Vec2(0.5f, 0.0f), 1);
    EXPECT_EQ(spline.GetPointCount(), 5);
    // Point 0 did not move, but its segment now ends at the inserted point, so its length must be
    // measured again.
    EXPECT_EQ(spline.GetPoint(0)->length, -1.0f);
    EXPECT_FLOAT_EQ(spline.GetPoint(1)->x, 0.5f);

    spline.RemovePoint(1);
    EXPECT_EQ(spline.GetPointCount(), 4);
    EXPECT_EQ(spline.GetPoint(0)->length, -1.0f);
    EXPECT_FLOAT_EQ(spline.GetPoint(1)->x, 1.0f);

    // Out of range: ignored.
    spline.RemovePoint(7);
    spline.SetPoint(-1, Vec2(9, 9));
    EXPECT_EQ(spline.GetPointCount(), 4);
    EXPECT_EQ(spline.GetPoint(4), nullptr);
    EXPECT_EQ(spline.GetPoint(-1), nullptr);
}

TEST(Spline2D, InsertRefusedAtMaximumAndPointsFreed) {
    {
        CountingSpline spline;
        // The spline holds at most 50 points, so the last ten calls are refused without an error.
        for (int i = 0; i < 60; ++i)
            spline.AddPoint(Vec2(static_cast<float>(i), 0.0f));
        EXPECT_EQ(spline.GetPointCount(), 50);
        spline.InsertPoint(Vec2(-1.0f, 0.0f), 0);
        EXPECT_EQ(spline.GetPointCount(), 50);
        EXPECT_FLOAT_EQ(spline.GetPoint(0)->x, 0.0f);

        spline.RemovePoint(0);
        EXPECT_EQ(spline.deleted, 1);
        spline.Clear();
        // One from RemovePoint and 49 from Clear. The refused points never went through
        // DeletePoint, or the count would be higher.
        EXPECT_EQ(spline.deleted, 50);
        EXPECT_EQ(spline.GetPointCount(), 0);
    }
    // A spline destroyed without Clear must not leak its points (checked under the sanitizer build).
    Spline2D leftover;
    AddLine(leftover, 3);
}

TEST(Spline2D, PickPointTakesTheEarlierAndScalesY) {
    Spline2D spline;
    spline.AddPoint(Vec2(0.50f, 0.50f));
    spline.AddPoint(Vec2(0.51f, 0.50f));
    int index = -1;
    // The pick position lies midway between both points, 0.005 from each. It succeeds with a
    // tolerance of 0, so zero does not mean exact hits only; 0.09, tried next, is too far until
    // 0.2 is passed.
    ASSERT_TRUE(spline.PickPoint(Vec2(0.505f, 0.5f), index, 0.0f));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(spline.PickPoint(Vec2(0.6f, 0.5f), index, 0.0f));
    EXPECT_TRUE(spline.PickPoint(Vec2(0.6f, 0.5f), index, 0.2f));

    // y distances are divided by the y scale: 0.03 apart in y counts as 0.015.
    spline.yScale = 2.0f;
    EXPECT_TRUE(spline.PickPoint(Vec2(0.5f, 0.53f), index, 0.0f));
}

TEST(Spline2D, NearestSegmentAndProjection) {
    Spline2D spline;
    AddLine(spline, 4);
    int index = -1;
    Vec2 point;
    // The segment is returned by the index of its first point, together with the foot of the
    // perpendicular on it, here (1.25, 0).
    ASSERT_TRUE(spline.FindNearestSegment(Vec2(1.25f, 0.01f), index, point, 0.0f));
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(point.x, 1.25f, 1e-6f);
    EXPECT_NEAR(point.y, 0.0f, 1e-6f);
    EXPECT_FALSE(spline.FindNearestSegment(Vec2(1.25f, 0.5f), index, point, 0.0f));

    float distance = -1.0f;
    // The result is a distance along the curve, ready for GetPosition by distance;
    // GetNearestPosition below gives the place itself.
    ASSERT_TRUE(spline.ProjectPoint(Vec2(1.3f, 0.015f), distance, 0.0f));
    EXPECT_NEAR(distance, 1.3f, 0.01f);
    // Found by the widened chord search, but further than the tolerance from the curve.
    EXPECT_FALSE(spline.ProjectPoint(Vec2(1.3f, 0.05f), distance, 0.0f));

    Vec2 nearest;
    ASSERT_TRUE(spline.GetNearestPosition(Vec2(1.7f, -0.01f), nearest, 0.0f));
    EXPECT_NEAR(nearest.x, 1.7f, 0.01f);
    EXPECT_NEAR(nearest.y, 0.0f, 1e-3f);
}

// With every point in one place each segment has length zero, and dividing by it would spread NaN
// into the results. Positions must still be the shared point for every kind, while projecting onto
// such a curve reports failure.
TEST(Spline2D, CoincidentPointsStayFinite) {
    Spline2D spline;
    for (int i = 0; i < 3; ++i)
        spline.AddPoint(Vec2(0.3f, 0.4f));
    EXPECT_NEAR(spline.GetLength(), 0.0f, 1e-5f);
    for (int kind : {0, 1, 2}) {
        Vec2 out;
        spline.GetPosition(out, 0.5f, kind);
        EXPECT_NEAR(out.x, 0.3f, 1e-5f) << "kind " << kind;
        EXPECT_NEAR(out.y, 0.4f, 1e-5f) << "kind " << kind;
    }
    float distance = 0.0f;
    EXPECT_FALSE(spline.ProjectPoint(Vec2(0.3f, 0.4f), distance, 0.0f));
}

TEST(SplineCache2D, SamplesAreEvenlySpacedByArcLength) {
    SplineCache2D cache(0.1f);
    cache.AddPoint(Vec2(0, 0));
    cache.AddPoint(Vec2(1, 0.5f));
    cache.AddPoint(Vec2(2, 0));
    cache.AddPoint(Vec2(3, 1));
    const float length = cache.GetLength();
    const int count = cache.GetSampleCount();
    ASSERT_GT(count, 2);
    EXPECT_LE(count, static_cast<int>(std::ceil(length / 0.1f)));
    EXPECT_EQ(cache.GetSample(0), Vec2(0, 0));

    const auto& samples = cache.GetSamples();
    float walked = 0.0f;
    for (int i = 1; i < count; ++i) {
        // The remainder is carried from sample to sample: single gaps vary by up to one quarter step,
        // the path walked stays within a quarter step of i spacings.
        const Vec2 a(samples[i - 1].x, samples[i - 1].y);
        const Vec2 b(samples[i].x, samples[i].y);
        const float gap = (b - a).Length();
        walked += gap;
        EXPECT_GT(gap, 0.05f) << i;
        EXPECT_LT(gap, 0.15f) << i;
        EXPECT_NEAR(walked, 0.1f * i, 0.05f) << i;
        EXPECT_GT(samples[i].distance, samples[i - 1].distance);
        Vec2 onCurve;
        // The distance stored with a sample must lead back to the same place on the curve, so
        // samples and GetPosition have to measure length in the same way.
        cache.GetPosition(onCurve, samples[i].distance, Spline2D::kByDistance);
        EXPECT_NEAR(onCurve.x, samples[i].x, 1e-5f);
        EXPECT_NEAR(onCurve.y, samples[i].y, 1e-5f);
    }
    EXPECT_LE(samples.back().distance, length);
}

TEST(SplineCache2D, SampleCountIsLengthOverSpacingRoundedUp) {
    // Straight lines whose float length divided by the spacing is a whole number: that many samples,
    // and no extra one at the very end.
    struct Case {
        // 0.3f is slightly more than three times 0.1f, so the exact quotient lies just above 3 and
        // rounding it up would give 4. Divided as floats it comes out as 3, with samples at about
        // 0, 0.1 and 0.2 and none at the end point.
        float length, spacing;
        int count;
    } cases[] = {{0.3f, 0.1f, 3}, {0.6f, 0.1f, 6}, {1.1f, 0.1f, 11}, {0.7f, 0.01f, 70}};
    for (const auto& c : cases) {
        SplineCache2D cache(c.spacing);
        cache.interpolation = Spline2D::kLinear;
        cache.AddPoint(Vec2(0, 0));
        cache.AddPoint(Vec2(c.length, 0));
        EXPECT_EQ(cache.GetSampleCount(), c.count) << c.length << " / " << c.spacing;
    }
}

TEST(SplineCache2D, SampleLookupClampsAndInterpolates) {
    SplineCache2D cache(0.25f);
    AddLine(cache, 2); // length 1: three or four samples about 0.25 apart
    const int count = cache.GetSampleCount();
    ASSERT_GE(count, 3);
    EXPECT_EQ(cache.GetSample(-5), cache.GetSample(0));
    EXPECT_EQ(cache.GetSample(100), cache.GetSample(count - 1));

    const Vec2 s1 = cache.GetSample(1);
    const Vec2 s2 = cache.GetSample(2);
    const Vec2 half = (s1 + s2) * 0.5f;
    Vec2 out;
    cache.LerpSamples(1, out, 0.5f);
    EXPECT_NEAR(out.x, half.x, 1e-6f);
    cache.LerpSamples(1, out, 7.0f); // f clamped to 1
    EXPECT_EQ(out, s2);
    // The whole part picks the sample and the fraction blends towards the next one, so 2.0 is
    // sample 2 itself and 1.5 lies halfway between samples 1 and 2.
    cache.GetSamplePosition(out, 2.0f);
    EXPECT_EQ(out, s2);
    cache.GetSamplePosition(out, 1.5f);
    EXPECT_NEAR(out.x, half.x, 1e-6f);
    // 1e30 does not fit an int, and converting it would be undefined, so the value has to be
    // clamped while it is still a float.
    cache.GetSamplePosition(out, 1e30f);
    EXPECT_EQ(out, cache.GetSample(count - 1));
    cache.GetSamplePosition(out, -1e30f);
    EXPECT_EQ(out, cache.GetSample(0));
}

TEST(SplineCache2D, NearestSampleIsAFraction) {
    SplineCache2D cache(0.1f);
    cache.AddPoint(Vec2(0, 0));
    cache.AddPoint(Vec2(0.95f, 0)); // ten samples
    ASSERT_EQ(cache.GetSampleCount(), 10);
    const Vec2 middle = cache.GetSample(5);
    // The fraction is the index over the number of samples, 5 / 10, and not over the last index,
    // which would give 5 / 9. The second argument weights the x and y differences.
    EXPECT_FLOAT_EQ(cache.FindNearestSample(middle, Vec2(1, 1)), 0.5f);
    // A zero weight on x leaves every sample equally near: the first wins.
    EXPECT_FLOAT_EQ(cache.FindNearestSample(middle, Vec2(0, 1)), 0.0f);

    SplineCache2D empty(0.1f);
    EXPECT_FLOAT_EQ(empty.FindNearestSample(Vec2(0, 0), Vec2(1, 1)), 0.0f);
    EXPECT_EQ(empty.GetSample(3), Vec2(0, 0));
}

TEST(SplineCache2D, EditsKeepSamplesUntilFreed) {
    SplineCache2D cache(0.1f);
    AddLine(cache, 2);
    const int before = cache.GetSampleCount();
    cache.AddPoint(Vec2(2, 0));
    // The new point doubles the line, yet the old samples are still served; a caller that edits
    // and forgets FreeSamples keeps seeing the former curve.
    EXPECT_EQ(cache.GetSampleCount(), before);
    cache.FreeSamples();
    EXPECT_GT(cache.GetSampleCount(), before);
    cache.Clear();
    EXPECT_EQ(cache.GetPointCount(), 0);
    EXPECT_EQ(cache.GetSampleCount(), 0);
}

TEST(SplineCache2D, DegenerateSplinesStayInsideTheirSamples) {
    // Coincident points: no length, one sample.
    SplineCache2D same(0.001f);
    for (int i = 0; i < 4; ++i)
        same.AddPoint(Vec2(0.2f, 0.2f));
    EXPECT_EQ(same.GetSampleCount(), 1);
    // Index 3 is clamped to the only sample there is.
    EXPECT_EQ(same.GetSample(3), Vec2(0.2f, 0.2f));

    // Shorter than one spacing: n = 1, and no second sample may be stored.
    SplineCache2D shorter(1.0f);
    shorter.AddPoint(Vec2(0, 0));
    shorter.AddPoint(Vec2(0.9f, 0));
    // 0.9 / 1.0 rounds up to 1, so the start point is the only sample.
    EXPECT_EQ(shorter.GetSampleCount(), 1);
}
