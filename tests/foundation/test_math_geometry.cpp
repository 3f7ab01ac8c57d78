#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/geometry.h"
#include "foundation/screen_values.h"
#include "foundation/shake_detector.h"

namespace {

using math::Vec2;

TEST(MathGeometry, RectsOverlapIsStrict) {
    struct Case {
        Vec2 bMin;
        Vec2 bMax;
        bool overlap;
    };
    // a is [0, 1] x [0, 1].
    const Case cases[] = {
        {{1.0f, 0.0f}, {2.0f, 1.0f}, false},    // shares the right edge
        {{0.0f, 1.0f}, {1.0f, 2.0f}, false},    // shares the bottom edge
        {{1.0f, 1.0f}, {2.0f, 2.0f}, false},    // shares a corner
        {{0.9f, 0.5f}, {2.0f, 2.0f}, true},     // overlaps
        {{0.25f, 0.25f}, {0.75f, 0.75f}, true}, // inside
        {{-1.0f, -1.0f}, {2.0f, 2.0f}, true},   // around
        {{0.5f, 1.5f}, {0.6f, 2.0f}, false},    // apart on y only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::RectsOverlap({0.0f, 0.0f}, {1.0f, 1.0f}, c.bMin, c.bMax), c.overlap)
            << c.bMin.x << "," << c.bMin.y;
        EXPECT_EQ(math::RectsOverlap(c.bMin, c.bMax, {0.0f, 0.0f}, {1.0f, 1.0f}), c.overlap);
    }
}

TEST(MathGeometry, ClosestPointOnSegment) {
    const Vec2 a(0.0f, 0.0f);
    const Vec2 b(2.0f, 0.0f);
    Vec2 out;
    math::ClosestPointOnSegment(out, a, b, {0.5f, 3.0f}, true);
    EXPECT_EQ(out, Vec2(0.5f, 0.0f));
    math::ClosestPointOnSegment(out, a, b, {3.0f, 1.0f}, true);
    EXPECT_EQ(out, b);
    math::ClosestPointOnSegment(out, a, b, {3.0f, 1.0f}, false); // on the line beyond b
    EXPECT_EQ(out, Vec2(3.0f, 0.0f));
    math::ClosestPointOnSegment(out, a, b, {-1.0f, 1.0f}, true);
    EXPECT_EQ(out, a);

    EXPECT_FLOAT_EQ(math::DistanceToSegment(a, b, {1.0f, -2.0f}), 2.0f);
    EXPECT_FLOAT_EQ(math::DistanceToSegment(a, b, {5.0f, 4.0f}), 5.0f);
}

TEST(MathGeometry, DegenerateSegmentGivesItsPoint) {
    const Vec2 a(0.3f, 0.4f);
    Vec2 out(9.0f, 9.0f);
    for (bool clamp : {true, false}) {
        math::ClosestPointOnSegment(out, a, a, {1.0f, 2.0f}, clamp);
        EXPECT_EQ(out, a);
    }
    EXPECT_FLOAT_EQ(math::DistanceToSegment(a, a, {0.3f, 1.4f}), 1.0f);
    EXPECT_FLOAT_EQ(math::DistanceToSegment(a, a, a), 0.0f);
}

TEST(MathGeometry, CircleSegmentContact) {
    const Vec2 a(0.0f, 0.0f);
    const Vec2 b(4.0f, 0.0f);
    float depth = -1.0f;
    Vec2 normal;
    ASSERT_TRUE(math::CircleSegmentContact({1.0f, 1.5f}, 1.0f, a, b, 1.0f, depth, normal));
    EXPECT_FLOAT_EQ(depth, 0.5f);
    EXPECT_EQ(normal, Vec2(0.0f, 1.0f));

    // Past the end the nearest point is the end itself.
    ASSERT_TRUE(math::CircleSegmentContact({5.0f, 0.0f}, 0.5f, a, b, 0.6f, depth, normal));
    EXPECT_NEAR(depth, 0.1f, 1e-6f);
    EXPECT_EQ(normal, Vec2(1.0f, 0.0f));

    // The centre on the segment: full depth, no direction to push.
    ASSERT_TRUE(math::CircleSegmentContact({2.0f, 0.0f}, 0.5f, a, b, 0.25f, depth, normal));
    EXPECT_FLOAT_EQ(depth, 0.75f);
    EXPECT_EQ(normal, Vec2());

    depth = -1.0f;
    EXPECT_FALSE(math::CircleSegmentContact({1.0f, 2.5f}, 1.0f, a, b, 1.0f, depth, normal));
    EXPECT_FALSE(math::CircleSegmentContact({0.0f, 0.0f}, 1.0f, a, {0.0000001f, 0.0f}, 1.0f, depth, normal));
    EXPECT_EQ(depth, -1.0f); // untouched without contact
}

TEST(MathGeometry, SegmentIntersection) {
    Vec2 out;
    ASSERT_TRUE(math::SegmentIntersection({0.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}, {2.0f, 0.0f}, out));
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);

    // Touching at an end point counts.
    ASSERT_TRUE(math::SegmentIntersection({0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, out));
    EXPECT_EQ(out, Vec2(1.0f, 0.0f));

    out = Vec2(7.0f, 7.0f);
    EXPECT_FALSE(math::SegmentIntersection({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, out));
    EXPECT_FALSE(math::SegmentIntersection({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {2.0f, 0.0f}, out));
    // The lines cross, the segments do not.
    EXPECT_FALSE(math::SegmentIntersection({0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, -1.0f}, {2.0f, 1.0f}, out));
    EXPECT_EQ(out, Vec2(7.0f, 7.0f));
}

TEST(MathGeometry, PointInPolygonEvenOdd) {
    // An L shape: the notch at the top right is outside.
    const std::vector<Vec2> shape = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f},
                                     {2.0f, 1.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}};
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {{{0.5f, 0.5f}, true},   {{1.5f, 1.5f}, true},  {{1.5f, 0.5f}, false},
                          {{-0.1f, 1.0f}, false}, {{2.5f, 1.5f}, false}, {{0.5f, 1.0f}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(math::PointInPolygon(c.p, shape.data(), static_cast<int>(shape.size())), c.inside)
            << c.p.x << "," << c.p.y;

    EXPECT_FALSE(math::PointInPolygon({0.5f, 0.5f}, shape.data(), 0));
    EXPECT_FALSE(math::PointInPolygon({0.5f, 0.5f}, nullptr, 3));
    // All points on one line: every edge is skipped or never crossed.
    const Vec2 flat[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    EXPECT_FALSE(math::PointInPolygon({0.5f, 1.0f}, flat, 3));
}

TEST(MathGeometry, PointInRotatedRect) {
    screen::ResetScreenValues();
    const Vec2 centre(0.5f, 0.5f);
    const Vec2 size(0.2f, 0.1f);
    struct Case {
        Vec2 offset;
        bool inside;
    };
    // Unturned and centred: pos +- size / 2.
    const Case flat[] = {{{0.09f, 0.04f}, true},  {{-0.09f, -0.04f}, true}, {{0.11f, 0.0f}, false},
                         {{-0.11f, 0.0f}, false}, {{0.0f, 0.06f}, false},   {{0.0f, -0.06f}, false}};
    for (const Case& c : flat)
        EXPECT_EQ(math::PointInRotatedRect(centre + c.offset, centre, size, 0.0f, true), c.inside)
            << c.offset.x << "," << c.offset.y;

    // A quarter turn: the long side stands upright, the width becoming 0.2 * W / H of the height.
    const Case turned[] = {{{0.0f, 0.12f}, true},  {{0.0f, -0.12f}, true}, {{0.04f, 0.0f}, true},
                           {{0.0f, 0.15f}, false}, {{0.06f, 0.0f}, false}, {{0.09f, 0.0f}, false}};
    for (const Case& c : turned)
        EXPECT_EQ(math::PointInRotatedRect(centre + c.offset, centre, size, 90.0f, true), c.inside)
            << c.offset.x << "," << c.offset.y;
}

// Feeds the pointer from x = from to x = to in steps of 0.01 (excluding from), returning the first
// non-zero level and where it came.
struct Stroke {
    int level = 0;
    float at = -1.0f;
};
Stroke Move(math::ShakeDetector& shake, int from, int to) {
    Stroke result;
    const int step = to > from ? 1 : -1;
    for (int i = from + step; i != to + step; i += step) {
        const int level = shake.AddPosition({static_cast<float>(i) * 0.01f, 0.5f});
        if (level != 0 && result.level == 0) {
            result.level = level;
            result.at = static_cast<float>(i) * 0.01f;
        }
    }
    return result;
}

TEST(MathShakeDetector, SecondReversalReportsTheLevel) {
    math::ShakeDetector shake(2, 1.0f, 0.05f, 0.1f, 0.2f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(shake.AddPosition({0.0f, 0.5f}), 0);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_EQ(Move(shake, 0, 12).level, 0);
    EXPECT_EQ(Move(shake, 12, 0).level, 0); // first reversal, one stroke of 0.11 counted
    EXPECT_EQ(shake.GetReversals(), 1);
    EXPECT_EQ(shake.GetLevel(), 2);
    const Stroke second = Move(shake, 0, 12);
    EXPECT_EQ(second.level, 2);
    EXPECT_FLOAT_EQ(second.at, 0.01f); // reported at the reversal itself
    // Every further reversal reports again until the owner resets.
    EXPECT_EQ(Move(shake, 12, 0).level, 2);
    shake.Reset();
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(shake.GetReversals(), 0);
}

TEST(MathShakeDetector, PauseStartsTheCountAgain) {
    math::ShakeDetector shake(2, 1.0f, 0.05f, 0.1f, 0.2f);
    shake.Reset({0.0f, 0.5f});
    Move(shake, 0, 12);
    Move(shake, 12, 11); // first reversal
    EXPECT_EQ(shake.GetReversals(), 1);
    shake.Update(0.6f);
    shake.Update(0.6f); // over the time-out since that reversal
    EXPECT_EQ(shake.GetReversals(), 0);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_EQ(Move(shake, 11, 0).level, 0);
    EXPECT_EQ(Move(shake, 0, 12).level, 0); // counted as the first again
    EXPECT_EQ(shake.GetReversals(), 1);
    EXPECT_EQ(Move(shake, 12, 0).level, 2);
}

TEST(MathShakeDetector, StrokesAreRatedByLength) {
    struct Case {
        int length; // in steps of 0.01
        int level;
    };
    const Case cases[] = {{4, 0}, {7, 1}, {15, 2}, {30, 3}};
    for (const Case& c : cases) {
        math::ShakeDetector shake(1, 1.0f, 0.05f, 0.1f, 0.2f);
        shake.Reset({0.0f, 0.5f});
        Move(shake, 0, c.length + 1); // the reversal comes one step back
        EXPECT_EQ(Move(shake, c.length + 1, 0).level, c.level) << c.length;
        EXPECT_EQ(shake.GetReversals(), c.level == 0 ? 0 : 1);
    }
    // Standing still or moving on in the same direction never counts.
    math::ShakeDetector shake(1, 1.0f, 0.0f, 0.0f, 0.0f);
    shake.Reset({0.5f, 0.5f});
    EXPECT_EQ(shake.AddPosition({0.5f, 0.5f}), 0);
    EXPECT_EQ(shake.AddPosition({0.6f, 0.5f}), 0);
    EXPECT_EQ(shake.AddPosition({0.7f, 0.6f}), 0);
    EXPECT_EQ(shake.GetReversals(), 0);
    EXPECT_EQ(shake.AddPosition({0.6f, 0.6f}), 3); // every stroke rates 3 with thresholds of 0
}

TEST(MathShakeDetector, UpdateDoesNothingWhileInactive) {
    math::ShakeDetector shake(1, 0.5f, 0.05f, 0.1f, 0.2f);
    shake.Update(10.0f);
    EXPECT_FALSE(shake.IsActive());
    shake.Setup(1, 0.5f, 0.05f, 0.1f, 0.2f);
    EXPECT_FALSE(shake.IsActive());
}

} // namespace
