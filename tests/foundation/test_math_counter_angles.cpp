/*
 * Pins the exact numbers that a countdown timer, a set of angle helpers and a turning angle
 * tracker give, mostly at their edges. Tables pair inputs with expected results, and loops copy an
 * input first where the helper changes its argument in place. Headings are in degrees, with 0
 * pointing up and y growing downwards. Tests that depend on the screen shape reset the shared
 * screen size before they measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/angles.h"
#include "foundation/counter.h"
#include "foundation/screen_values.h"

namespace {

using math::Vec2;

// Progress is 1 - remaining / duration, so 1.5 left of 2 gives 0.25. IsDone needs remaining below
// zero, so Tick has to floor just under zero: with a floor of exactly 0 the counter would never
// finish.
TEST(MathCounter, TickFloorsJustBelowZero) {
    math::Counter c(2.0f);
    EXPECT_FLOAT_EQ(c.GetProgress(), 0.0f);
    c.Tick(0.5f);
    EXPECT_FLOAT_EQ(c.GetProgress(), 0.25f);
    EXPECT_FALSE(c.IsDone());
    c.Tick(1.5f);
    EXPECT_EQ(c.remaining, 0.0f);
    EXPECT_FALSE(c.IsDone()); // exactly 0 still runs
    c.Tick(5.0f);
    EXPECT_EQ(c.remaining, -0.00001f);
    EXPECT_TRUE(c.IsDone());
    EXPECT_EQ(c.GetProgress(), 1.0f);

    c.Advance(5.0f); // Advance alone has no floor
    EXPECT_FLOAT_EQ(c.remaining, -5.00001f);
    EXPECT_EQ(c.GetProgress(), 1.0f);
}

// A duration of 0 would make the usual ratio 0 / 0, so the sign of remaining decides instead:
// above zero gives 0, anything else gives 1.
TEST(MathCounter, ZeroDurationGivesAProgressNotNaN) {
    struct Case {
        float remaining;
        float progress;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-0.0f, 1.0f}, {-0.00001f, 1.0f}, {-1.0f, 1.0f}, {0.5f, 0.0f}};
    for (const Case& c : cases) {
        const math::Counter counter(0.0f, c.remaining);
        EXPECT_EQ(counter.GetProgress(), c.progress) << c.remaining;
    }
    math::Counter instant(0.0f);
    instant.Tick(0.0f);
    EXPECT_EQ(instant.GetProgress(), 1.0f);
}

TEST(MathCounter, TickAdvancesThroughTheVirtualSlot) {
    struct DoubleSpeed : math::Counter {
        using math::Counter::Counter;
        void Advance(float dt) override { math::Counter::Advance(dt * 2.0f); }
    };
    DoubleSpeed c(4.0f);
    math::Counter& base = c;
    // Through the base reference only virtual dispatch reaches the doubled step: 4 - 2 * 1 = 2.
    // The next tick would reach 2 - 20 = -18, and the floor still holds because it is applied
    // after Advance.
    base.Tick(1.0f);
    EXPECT_FLOAT_EQ(c.remaining, 2.0f);
    base.Tick(10.0f);
    EXPECT_EQ(c.remaining, -0.00001f);
}

TEST(MathAngles, WrapAngleIntoOneTurn) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{-725.0f, 355.0f}, {720.0f, 0.0f},   {360.0f, 0.0f},
                          {0.0f, 0.0f},      {359.5f, 359.5f}, {-0.5f, 359.5f}};
    for (const Case& c : cases) {
        float a = c.in;
        math::WrapAngle(a);
        EXPECT_FLOAT_EQ(a, c.out) << c.in;
    }
}

TEST(MathAngles, WrapAngleEndsOnHugeAndNonFiniteValues) {
    // Repeatedly adding or subtracting 360 would never end for 1e30, where neighbouring floats lie
    // much further apart than one turn. Both comparisons are false for NaN, so non-finite input
    // must also come out as an ordinary angle.
    for (float in : {1e30f, -1e30f, 3.0e9f, std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        float a = in;
        math::WrapAngle(a);
        EXPECT_GE(a, 0.0f) << in;
        EXPECT_LT(a, 360.0f) << in;
    }
    float big = 360.0f * 5000.0f + 90.0f;
    math::WrapAngle(big);
    EXPECT_FLOAT_EQ(big, 90.0f);
}

TEST(MathAngles, SnapToSteps) {
    struct Case {
        float value;
        int steps;
        float min;
        float max;
        float out;
    };
    // Steps count the intervals, not the stops: 3 steps over 10 to 40 lie 10 apart, and 15 is
    // midway, so it becomes 20. Fewer than 2 steps or a reversed range leave the value alone.
    const Case cases[] = {
        {0.3f, 4, 0.0f, 1.0f, 0.25f},    {0.4f, 4, 0.0f, 1.0f, 0.5f},   {1.2f, 4, 0.0f, 1.0f, 1.0f},
        {-3.0f, 4, 0.0f, 1.0f, 0.0f},    {0.375f, 4, 0.0f, 1.0f, 0.5f}, // the middle goes up
        {0.3f, 1, 0.0f, 1.0f, 0.3f},     {0.3f, 0, 0.0f, 1.0f, 0.3f},   {0.3f, 4, 1.0f, 0.0f, 0.3f},
        {15.0f, 3, 10.0f, 40.0f, 20.0f}, {1.0f, 4, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float v = c.value;
        math::SnapToSteps(v, c.steps, c.min, c.max);
        EXPECT_FLOAT_EQ(v, c.out) << c.value << " steps " << c.steps;
    }
}

TEST(MathAngles, HeadingsRoundTrip) {
    struct Case {
        Vec2 v;
        float degrees;
    };
    // Straight up comes back as 360, not 0, because the angle is atan2(x, y) in degrees plus 180,
    // and atan2(0, -1) is already 180.
    const Case cases[] = {
        {{0.0f, 1.0f}, 180.0f}, {{1.0f, 0.0f}, 270.0f}, {{-1.0f, 0.0f}, 90.0f}, {{0.0f, -1.0f}, 360.0f}};
    for (const Case& c : cases) {
        const float angle = math::VectorAngle(c.v);
        EXPECT_NEAR(angle, c.degrees, 1e-3f);
        const Vec2 dir = math::DirectionFromAngle(angle);
        // 0.01745 is short of pi/180: about 0.0012 off after a whole turn.
        EXPECT_NEAR(dir.x, c.v.x, 2e-3f);
        EXPECT_NEAR(dir.y, c.v.y, 2e-3f);
    }
    const Vec2 up = math::DirectionFromAngle(0.0f);
    EXPECT_EQ(up.x, -0.0f);
    EXPECT_EQ(up.y, -std::sin(1.57079f));

    const Vec2 from(0.2f, 0.7f);
    const Vec2 to(0.5f, 0.3f);
    Vec2 toward = to - from;
    toward.Normalize();
    const Vec2 dir = math::DirectionFromAngle(math::AngleTo(from, to));
    EXPECT_NEAR(dir.x, toward.x, 2e-3f);
    EXPECT_NEAR(dir.y, toward.y, 2e-3f);

    EXPECT_NEAR(math::AngleBetween({1.0f, 0.0f}, {0.0f, 1.0f}), 90.0f, 1e-3f);
    EXPECT_NEAR(math::AngleBetween({0.0f, 1.0f}, {1.0f, 0.0f}), -90.0f, 1e-3f);
    // The result is the second atan2(y, x) angle minus the first. These vectors lie either side of
    // its seam at 180 degrees: -174.29 - 174.29 = -348.58, although they are only 11.42 apart.
    EXPECT_NEAR(math::AngleBetween({-1.0f, 0.1f}, {-1.0f, -0.1f}), -(360.0f - 11.4212f),
                1e-2f); // not wrapped
}

TEST(MathAngles, ScreenAngleMeasuresInPixels) {
    screen::ResetScreenValues();
    // A diagonal of the normalised screen is not 45 degrees on a 4:3 screen.
    const float angle = math::ScreenAngle({0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(angle, std::atan2(1024.0f, 768.0f) * 57.2957f + 180.0f);
    EXPECT_NEAR(math::AngleTo({0.0f, 0.0f}, {1.0f, 1.0f}), 225.0f, 1e-3f);
    screen::SetScreenSize(768, 768);
    EXPECT_FLOAT_EQ(math::ScreenAngle({0.0f, 0.0f}, {1.0f, 1.0f}), math::AngleTo({0.0f, 0.0f}, {1.0f, 1.0f}));
    screen::ResetScreenValues();
}

TEST(MathAngleTracker, DistanceTakesTheShortWay) {
    math::AngleTracker t;
    t.Init(90.0f, 10.0f);
    EXPECT_TRUE(t.initialised);
    t.SetTarget(350.0f);
    EXPECT_FLOAT_EQ(t.Distance(), 20.0f);
    t.Set(0.0f);
    t.SetTarget(180.0f);
    EXPECT_FLOAT_EQ(t.Distance(), 180.0f);
}

TEST(MathAngleTracker, UpdateTurnsAcrossZeroAndArrives) {
    math::AngleTracker t;
    t.Init(90.0f, 10.0f);
    t.SetTarget(350.0f);
    t.Update(0.1f);
    EXPECT_FLOAT_EQ(t.current, 1.0f);
    t.Update(0.1f);
    // Each update turns at most 90 * 0.1 = 9 degrees: 10, 1, -8. The third wraps -8 to 352, finds
    // only 2 degrees left and lands on the target exactly instead of overshooting.
    EXPECT_FLOAT_EQ(t.current, -8.0f); // left outside until the next update
    t.Update(0.1f);
    EXPECT_EQ(t.current, 350.0f);
    t.Update(0.1f);
    EXPECT_EQ(t.current, 350.0f);

    t.Set(100.0f);
    t.SetTarget(130.0f);
    t.Update(0.1f);
    EXPECT_FLOAT_EQ(t.current, 109.0f);
    t.SetTarget(50.0f);
    t.Update(0.1f);
    EXPECT_FLOAT_EQ(t.current, 100.0f);
}

TEST(MathAngleTracker, Directions) {
    screen::ResetScreenValues();
    math::AngleTracker t;
    t.Init(0.0f, 90.0f);
    const Vec2 dir = t.GetDirection();
    EXPECT_NEAR(dir.x, -1.0f, 1e-5f); // 90 degrees points left
    const Vec2 screenDir = t.GetScreenDirection();
    EXPECT_EQ(screenDir.x, dir.x);
    EXPECT_FLOAT_EQ(screenDir.y, dir.y * (1024.0f / 768.0f));

    t.Set(0.0f);
    // The quarter turn is added in radians as 1.57079, slightly less than pi/2, so y comes out
    // near -0.00001 rather than 0.
    const Vec2 perp = t.GetPerpendicularDirection();
    EXPECT_EQ(perp.x, -std::sin(1.57079f));
    EXPECT_EQ(perp.y, -std::sin(3.14158f));
    EXPECT_NEAR(perp.y, 0.0f, 1e-4f);
}

} // namespace
