/*
 * Checks the small value types for vectors, colours, matrices and screen ratios, along with a
 * guard that puts a flag back when its scope ends. Expected values are worked out by hand or with
 * the same rounded constants as the code under test, so many comparisons can be exact. The screen
 * values are global and outlive a test, so the last test finishes by resetting them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/color.h"
#include "foundation/matrix4.h"
#include "foundation/scoped_restore.h"
#include "foundation/screen_values.h"
#include "foundation/vec2.h"
#include "foundation/vec3.h"

namespace {

using math::Color;
using math::Vec2;
using math::Vec3;

TEST(MathVec2, NormalizeKeepsZeroAndScalesToUnit) {
    Vec2 zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vec2(0.0f, 0.0f));

    Vec2 v(3.0f, 4.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    // The perpendicular is (y, -x) divided by the length, so (3, 4) gives (0.8, -0.6). A zero
    // vector has no direction and stays zero instead of turning into NaN.
    EXPECT_EQ(Vec2::NormalPerpendicular(Vec2()), Vec2());
    const Vec2 perp = Vec2::NormalPerpendicular(Vec2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(perp.x, 0.8f);
    EXPECT_FLOAT_EQ(perp.y, -0.6f);
}

TEST(MathVec2, RotateUsesTheEngineDegreeFactor) {
    Vec2 v(1.0f, 0.0f);
    v.Rotate(90.0f);
    const float r = 90.0f * 0.01745f;
    EXPECT_EQ(v.x, std::cos(r));
    EXPECT_EQ(v.y, std::sin(r));
    // 90 * 0.01745 is short of pi/2, so x stays a hair above zero.
    EXPECT_GT(v.x, 0.0001f);

    // A positive angle turns the x axis towards the y axis, so -90 brings (0, 1) back to x. The
    // short degree factor leaves about 0.0003 in y, hence its wider tolerance.
    Vec2 w(0.0f, 1.0f);
    w.Rotate(-90.0f);
    EXPECT_NEAR(w.x, 1.0f, 1e-6f);
    EXPECT_NEAR(w.y, 0.0f, 1e-3f);
}

TEST(MathVec2, DivideByZeroLeavesTheVectorFinite) {
    const Vec2 v(3.0f, -6.0f);
    EXPECT_EQ(v.Divide(0.0f), v);
    EXPECT_EQ(v / 0.0f, v);
    EXPECT_EQ(v.Divide(-0.0f), v);
    // The expected value multiplies by a rounded reciprocal, which can differ in the last bit from
    // dividing each component by 3.
    EXPECT_EQ(v.Divide(3.0f), Vec2(3.0f * (1.0f / 3.0f), -6.0f * (1.0f / 3.0f)));
}

TEST(MathVec2, ArithmeticForms) {
    const Vec2 a(1.0f, 2.0f);
    const Vec2 b(3.0f, -4.0f);
    EXPECT_EQ(a.Add(b), Vec2(4.0f, -2.0f));
    EXPECT_EQ(a.Sub(b), Vec2(-2.0f, 6.0f));
    EXPECT_EQ(math::Scale(2.0f, a), a.Scale(2.0f));
    EXPECT_EQ(a.Negate(), Vec2(-1.0f, -2.0f));
    EXPECT_FLOAT_EQ(Vec2::Dot(a, b), -5.0f);
    EXPECT_FLOAT_EQ(b.Length(), 5.0f);
    Vec2 c = a;
    // The chain works on c itself only if each call returns a reference: (4, -2), then (8, -4),
    // then (7, -5). With returned copies c would stop at (4, -2).
    c.AddAssign(b).ScaleAssign(2.0f).SubAssign(Vec2(1.0f, 1.0f));
    EXPECT_EQ(c, Vec2(7.0f, -5.0f));
}

TEST(MathVec3, PerpendicularsAreUnitAndSwitchAxisNearTheirOwn) {
    struct Case {
        Vec3 v;
        bool alongZ;
        Vec3 expected;
    };
    // Crossing a vector with an axis parallel to it gives zero, which cannot be normalised. Near
    // that axis the y axis takes its place: y crossed with z gives x, and y crossed with x gives
    // -z.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, true, {0.0f, 1.0f, 0.0f}},   // z axis crossed with x
        {{0.0f, 0.0f, 1.0f}, true, {1.0f, 0.0f, 0.0f}},   // close to z: the y axis is used
        {{0.0f, 1.0f, 0.0f}, false, {0.0f, 0.0f, 1.0f}},  // x axis crossed with y
        {{1.0f, 0.0f, 0.0f}, false, {0.0f, 0.0f, -1.0f}}, // close to x: the y axis is used
    };
    for (const Case& c : cases) {
        const Vec3 p = c.alongZ ? Vec3::PerpendicularZ(c.v) : Vec3::PerpendicularX(c.v);
        EXPECT_NEAR(p.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-6f);
    }
    const Vec3 v(0.3f, -2.0f, 0.5f);
    for (const Vec3& p : {Vec3::PerpendicularZ(v), Vec3::PerpendicularX(v)}) {
        EXPECT_NEAR(p.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(p.x * v.x + p.y * v.y + p.z * v.z, 0.0f, 1e-6f);
    }
    Vec3 zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vec3());
}

TEST(MathColor, ChannelArithmeticDoesNotClamp) {
    const Color a(0.8f, 0.5f, 0.2f, 1.0f);
    const Color b(0.7f, 0.6f, 0.3f, 0.5f);
    Color out;
    Color::Add(out, a, b);
    EXPECT_FLOAT_EQ(out.r, 1.5f);
    EXPECT_FLOAT_EQ(out.a, 1.5f);
    Color::Sub(out, b, a);
    EXPECT_FLOAT_EQ(out.r, -0.1f);
    EXPECT_FLOAT_EQ(out.a, -0.5f);
    Color::Scale(out, a, 2.0f);
    EXPECT_EQ(out, Color(1.6f, 1.0f, 0.4f, 2.0f));
    Color::ScaleBy(out, 0.5f, a);
    EXPECT_EQ(out, Color(0.4f, 0.25f, 0.1f, 0.5f));
    out.Clear();
    EXPECT_EQ(out, Color());
    out.Assign(a);
    EXPECT_EQ(out, a);
}

TEST(MathColor, PackTruncatesAndKeepsTheLowByte) {
    struct Case {
        float value;
        uint32_t channel;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A channel is value * 255 cut to an integer, of which the low byte is kept: 0.5 gives 127.5,
    // then 127, or 0x7F. NaN, infinities and 1e20 do not fit an integer, and C++ leaves that
    // conversion undefined, so they must be caught beforehand and give 0.
    const Case cases[] = {
        {0.0f, 0x00},    {1.0f, 0xFF}, {0.5f, 0x7F}, {0.999f, 0xFE}, // truncated, not rounded
        {1.2f, 0x32},                                                // 306 wraps to 50
        {-0.5f, 0x81},                                               // -127 in two's complement
        {-0.001f, 0x00},                                             // truncated toward zero
        {nan, 0x00},     {inf, 0x00},  {-inf, 0x00}, {1e20f, 0x00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::PackChannel(c.value), c.channel) << c.value;
        EXPECT_EQ(math::PackColor(c.value, 0.0f, 0.0f, 0.0f), c.channel << 16) << c.value;
    }
    // From the top byte down the order is alpha, red, green, blue, although the arguments start
    // with red and end with alpha.
    EXPECT_EQ(math::PackColor(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u);
    EXPECT_EQ(math::PackColor(0.0f, 0.0f, 0.0f, 0.0f), 0u);
    EXPECT_EQ(math::PackColor(Color(0.0f, 1.0f, 0.5f, 0.5f)), 0x7F00FF7Fu);
}

TEST(MathMatrix4, IdentityAssignAndPlaneDefault) {
    math::Matrix4 m;
    // Filling with 7 first means Identity has to write all sixteen elements, zeros included, to
    // pass the check below.
    for (float& f : m.m)
        f = 7.0f;
    m.At(1, 2) = 3.0f;
    EXPECT_EQ(m.m[6], 3.0f); // row-major
    math::Matrix4 copy;
    copy.Assign(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copy.m[i], m.m[i]);
    m.Identity();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(m.At(row, column), row == column ? 1.0f : 0.0f);

    const math::Plane plane;
    EXPECT_EQ(plane.a, 0.0f);
    EXPECT_EQ(plane.b, 1.0f);
    EXPECT_EQ(plane.c, 0.0f);
    EXPECT_EQ(plane.d, 0.0f);
}

TEST(ScopedRestore, WritesTheSavedValueBack) {
    bool flag = true;
    {
        util::ScopedRestore restore(&flag, false);
        EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(flag);
    {
        // Without a second argument the guard saves the flag but does not change it. Restore
        // writes the saved value early yet does not disarm the guard, so the false set afterwards
        // is overwritten again when the scope ends.
        util::ScopedRestore restore(&flag);
        flag = false;
        restore.Restore();
        EXPECT_TRUE(flag);
        flag = false;
    }
    EXPECT_TRUE(flag);
    util::ScopedRestore none(nullptr, true); // no flag: nothing to write
    none.Restore();
}

TEST(ScreenValues, SizeSetsRatiosAndReciprocals) {
    screen::SetScreenSize(800, 600);
    screen::values.offsetX = 12;
    screen::values.pixelSnap = true;
    EXPECT_EQ(screen::values.width, 800u);
    EXPECT_FLOAT_EQ(screen::values.widthRatio, 800.0f / 600.0f);
    screen::SetScreenSize(1024, 768);
    // These can be compared exactly: 768 / 1024 is 0.75 and 1 / 1024 is a power of two, while the
    // others are the nearest floats to 4/3 and 1/768.
    EXPECT_EQ(screen::values.heightRatio, 0.75f);
    EXPECT_EQ(screen::values.widthRatio, 1.3333334f);
    EXPECT_EQ(screen::values.inverseWidth, 0.0009765625f);
    EXPECT_EQ(screen::values.inverseHeight, 0.0013020834f);
    EXPECT_EQ(screen::values.offsetX, 12); // size changes leave the offset and snapping alone
    EXPECT_TRUE(screen::values.pixelSnap);

    // Unlike a size change, a reset also clears the offset and pixel snapping, so the global
    // matches a newly constructed ScreenValues.
    screen::ResetScreenValues();
    const screen::ScreenValues fresh;
    EXPECT_EQ(screen::values.width, 1024u);
    EXPECT_EQ(screen::values.height, 768u);
    EXPECT_EQ(screen::values.widthRatio, fresh.widthRatio);
    EXPECT_EQ(screen::values.inverseHeight, 0.0013020834f);
    EXPECT_EQ(screen::values.offsetX, 0);
    EXPECT_FALSE(screen::values.pixelSnap);
}

} // namespace
