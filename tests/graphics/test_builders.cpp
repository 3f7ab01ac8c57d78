// Screen values, quad builders, colours, pixel rows and the render-target pool.
#include "graphics/graphics.h"
#include "graphics/image_cache.h"

#include "foundation/screen_values.h"
#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using graphics_test::LogCapture;
using math::Vec2;

namespace {
// Screen values are global state, so they are reset both before and after each test; a snap flag
// or letterbox offset set in one test must not reach the next.
class Builders : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        Graphics::SetScreenGlobals(1024, 768);
    }
    void TearDown() override { screen::ResetScreenValues(); }
    // Room for the two triangles of one quad. Each build overwrites it, and it starts
    // uninitialised, so read it after a builder has run.
    gfx::Vertex v[6];
};

TEST_F(Builders, ScreenGlobals) {
    EXPECT_EQ(screen::values.width, 1024u);
    EXPECT_EQ(screen::values.height, 768u);
    // The height ratio is 768 / 1024 and the width ratio is its reciprocal, 1024 / 768.
    EXPECT_FLOAT_EQ(screen::values.heightRatio, 0.75f);
    EXPECT_FLOAT_EQ(screen::values.widthRatio, 1.3333334f);
    EXPECT_FLOAT_EQ(screen::values.inverseWidth, 0.0009765625f);
    EXPECT_FLOAT_EQ(screen::values.inverseHeight, 0.0013020834f);
}

TEST_F(Builders, QuadCornersOrderAndSnapping) {
    // Positions and sizes go in as fractions of the screen and come out in pixels less half a
    // pixel: the right edge is 1 * 1024 - 0.5 = 1023.5.
    ASSERT_EQ(gfx::BuildQuad({0, 0}, {1, 1}, {0, 0}, {1, 1}, 0xFF112233, v), 6);
    // bottom-left, top-left, bottom-right, top-right, bottom-right, top-left
    const float xs[6] = {-0.5f, -0.5f, 1023.5f, 1023.5f, 1023.5f, -0.5f};
    const float ys[6] = {767.5f, -0.5f, 767.5f, -0.5f, 767.5f, -0.5f};
    const float us[6] = {0, 0, 1, 1, 1, 0};
    const float vs[6] = {1, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, xs[i]) << i;
        EXPECT_EQ(v[i].y, ys[i]) << i;
        EXPECT_EQ(v[i].u, us[i]) << i;
        EXPECT_EQ(v[i].v, vs[i]) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].color, 0xFF112233u);
    }

    struct Case {
        float posPixels;
        float sizePixels;
        float left; // after the -0.5 shift
        float right;
    };
    // Position rounds to nearest and size rounds up, with a small tolerance: 2.001 grows to 3 but
    // 2.0004 stays 2. In the second case left is 10 - 0.5 = 9.5 and right is 10 + 3 - 0.5 = 12.5.
    const Case cases[] = {
        {10.5f, 2.0f, 10.5f, 12.5f},   // 10.5 rounds to 11; 2 stays 2
        {10.49f, 2.001f, 9.5f, 12.5f}, // 10.49 rounds to 10; 2.001 becomes 3
        {10.0f, 2.0004f, 9.5f, 11.5f}, // 2.0004 becomes 2
    };
    screen::values.pixelSnap = true;
    for (const auto& c : cases) {
        // Dividing by 1024, a power of two, is exact, so the builder gets back the very pixel
        // value of the case and the exact comparisons hold.
        gfx::BuildQuad({c.posPixels / 1024.0f, 0}, {c.sizePixels / 1024.0f, 0.5f}, {0, 0}, {1, 1}, 0, v);
        // Vertices 1 and 3 are the top-left and top-right corners, so their x values are the
        // quad's two edges.
        EXPECT_EQ(v[1].x, c.left) << c.posPixels;
        EXPECT_EQ(v[3].x, c.right) << c.sizePixels;
    }
    // The letterbox offset moves every vertex.
    screen::values.offsetX = 128;
    screen::values.offsetY = 4;
    gfx::BuildQuad({0, 0}, {1, 1}, {0, 0}, {1, 1}, 0, v);
    EXPECT_EQ(v[1].x, 127.5f);
    EXPECT_EQ(v[1].y, 3.5f);
}

TEST_F(Builders, GradientCornerRotatedOrientedAndLines) {
    gfx::BuildGradientQuad({0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}, 1, 2, 3, 4, v);
    // The four colours run clockwise from the top-left corner: 1 top-left, 2 top-right, 3
    // bottom-right, 4 bottom-left. The list follows the vertex order, which starts at the
    // bottom-left.
    const uint32_t colours[6] = {4, 1, 3, 2, 3, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[i].color, colours[i]) << i;

    // Corners are given as top-left, bottom-left, top-right, bottom-right. With both optional
    // arrays null, the quad gets the full texture and opaque white.
    const Vec2 corners[4] = {{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}};
    gfx::BuildCornerQuad(v, corners, nullptr, nullptr);
    EXPECT_EQ(v[0].x, -0.5f); // corner 1: bottom-left
    EXPECT_EQ(v[0].y, 383.5f);
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(v[2].x, 511.5f); // corner 3
    EXPECT_EQ(v[2].color, 0xFFFFFFFFu);

    // 0 degrees: unturned corners, no half-pixel shift.
    gfx::BuildRotatedQuad({0.5f, 0.5f}, {0.25f, 0.25f}, 0.0f, {0, 0}, {1, 1}, 0, v);
    // The first argument is the centre and the second the full size: 256 by 192 pixels around
    // (512, 384) puts the top-left at (384, 288). This builder starts at the top-left, not the
    // bottom-left.
    EXPECT_NEAR(v[0].x, 384.0f, 0.01f);
    EXPECT_NEAR(v[0].y, 288.0f, 0.01f);
    EXPECT_NEAR(v[2].x, 640.0f, 0.01f);
    EXPECT_NEAR(v[5].y, 480.0f, 0.01f);
    // 90 degrees, square in pixels: the first vertex (uv1) lands where the bottom-left corner was.
    gfx::BuildRotatedQuad({0.5f, 0.5f}, {128.0f / 1024, 128.0f / 768}, 90.0f, {0, 0}, {1, 1}, 0, v);
    // The square is 128 pixels wide, so its corners lie 64 from (512, 384). The top-left corner
    // (448, 320) turns to (448, 448).
    EXPECT_NEAR(v[0].x, 448.0f, 0.1f);
    EXPECT_NEAR(v[0].y, 448.0f, 0.1f);

    gfx::Vertex q[6];
    // Orientation 7 must match the plain quad byte for byte.
    gfx::BuildOrientedQuad(7, {0.1f, 0.2f}, {0.3f, 0.4f}, {0, 0}, {1, 1}, 5, v);
    gfx::BuildQuad({0.1f, 0.2f}, {0.3f, 0.4f}, {0, 0}, {1, 1}, 5, q);
    EXPECT_EQ(std::memcmp(v, q, sizeof q), 0);
    gfx::BuildOrientedQuad(2, {0.1f, 0.2f}, {0.3f, 0.4f}, {0, 0}, {1, 1}, 5, v);
    // A half turn leaves the positions alone and swaps the two texture corners.
    gfx::BuildQuad({0.1f, 0.2f}, {0.3f, 0.4f}, {1, 1}, {0, 0}, 5, q);
    EXPECT_EQ(std::memcmp(v, q, sizeof q), 0);
    // Quarter turn: the pixel width is the unturned pixel height.
    gfx::BuildOrientedQuad(1, {0, 0}, {0.25f, 0.5f}, {0, 0}, {1, 1}, 5, v);
    EXPECT_NEAR(v[2].x - v[1].x, 384.0f, 0.01f); // corner 3 minus corner 0
    EXPECT_NEAR(v[0].y - v[1].y, 256.0f, 0.01f);

    // A line of zero length has no direction to widen along. All six vertices must fall on one
    // point, and a NaN from dividing by the length would fail these comparisons.
    gfx::BuildThickLine({0.3f, 0.3f}, {0.3f, 0.3f}, 0.01f, 1, 1, {0, 0}, {1, 1}, v);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(v[i].x, v[0].x);
        EXPECT_EQ(v[i].y, v[0].y);
    }
    gfx::BuildLineQuad({0, 0}, {1, 0}, 0.01f, 7, 8, v);
    EXPECT_NEAR(v[0].y, -10.24f, 1e-3f); // F - p: widening scaled by W
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].v, 0.5f);
    EXPECT_EQ(v[0].color, 7u);
    EXPECT_EQ(v[1].color, 8u);
}

// The builders' own floor and ceiling give the library's results bit for bit, the sign of a zero and
// values beyond an int included.
TEST(GfxHelpers, FloorAndCeilAreTheLibrarys) {
    // From 8388608 (2 to the 23rd) upwards a float has no fraction, and 3.0e9 no longer fits an
    // int, so a plain round trip through int would go wrong there.
    std::vector<float> values = {0.0f,       -0.0f,       0.5f,       -0.5f,       0.9999999f, -0.9999999f,
                                 1.0f,       -1.0f,       1.5f,       -1.5f,       2.0000002f, -2.0000002f,
                                 8388607.5f, -8388607.5f, 8388608.0f, -8388609.0f, 3.0e9f,     -3.0e9f,
                                 1.0e30f,    -1.0e30f,    1.0e-30f,   -1.0e-30f,   INFINITY,   -INFINITY};
    // Covers -64 to 64 in steps of 1/64, with a small offset that keeps many values off exact
    // fractions: i = 64 gives 1.001.
    for (int i = -4096; i <= 4096; ++i)
        values.push_back(float(i) / 64.0f + 0.001f * float(i % 7));
    // Comparing with == would treat 0.0 and -0.0 as equal; the bit patterns tell them apart, as
    // for the ceiling of -0.5, which is -0.0.
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    };
    for (float v : values) {
        EXPECT_EQ(bits(math::Floor(v)), bits(std::floor(v))) << v;
        EXPECT_EQ(bits(math::Ceil(v)), bits(std::ceil(v))) << v;
    }
    // NaN is tested apart from the list because its bit pattern may differ; being NaN is enough.
    EXPECT_TRUE(std::isnan(math::Floor(NAN)));
    EXPECT_TRUE(std::isnan(math::Ceil(NAN)));
}

TEST(GfxHelpers, PackColorCopyRowsAndPrimitiveCounts) {
    // Alpha takes the top byte, then red, green and blue. Fractions are cut off: 0.5 * 255 = 127.5
    // gives 0x7F.
    EXPECT_EQ(gfx::PackColor(1, 0.5f, 0, 1), 0xFFFF7F00u);
    EXPECT_EQ(gfx::PackColor(0, 0, 0, 0), 0u);
    // 2.0 * 255 = 510 = 0x1FE, which leaves 0xFE.
    EXPECT_EQ(gfx::PackColor(2.0f, 0, 0, 1), 0xFFFE0000u);     // wraps to the low 8 bits
    // NaN and 1e30 give 0, while -1 gives -255, whose low byte is 0x01.
    EXPECT_EQ(gfx::PackColor(NAN, 1e30f, -1, 1), 0xFF000001u); // defined for any float

    const uint8_t src[6] = {1, 2, 3, 4, 5, 6};
    uint8_t dst[8] = {};
    // A destination pitch of 2 bytes cannot hold a row of 3, so the copy is refused and nothing is
    // written.
    EXPECT_FALSE(gfx::CopyPixelRows(dst, src, 3, 2, 2, 1));
    EXPECT_EQ(dst[0], 0);
    // With a pitch of 4, each 3-byte row is followed by one padding byte, which keeps its 0.
    EXPECT_TRUE(gfx::CopyPixelRows(dst, src, 3, 2, 4, 1));
    const uint8_t expected[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(std::memcmp(dst, expected, 8), 0);
    EXPECT_TRUE(gfx::CopyPixelRows(dst, src, 3, 2, 3, 1));
    EXPECT_EQ(std::memcmp(dst, src, 6), 0);

    struct Case {
        uint32_t type, count, primitives;
    };
    // Leftover vertices are dropped, so 7 in a triangle list make 2. An unknown type counts as a
    // triangle list, and too few vertices give 0 instead of wrapping below zero.
    const Case cases[] = {{gfx::kPointList, 5, 5},
                          {gfx::kLineList, 5, 2},
                          {gfx::kLineStrip, 5, 4},
                          {gfx::kTriangleList, 7, 2},
                          {gfx::kTriangleStrip, 5, 3},
                          {gfx::kTriangleFan, 5, 3},
                          {99, 6, 2},
                          {gfx::kTriangleFan, 1, 0},
                          {gfx::kLineStrip, 0, 0},
                          {gfx::kTriangleStrip, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(gfx::PrimitiveCount(c.type, c.count), c.primitives) << c.type << " " << c.count;
}

namespace {
// Stands in for a device-backed target: it counts the pool's calls, and Create reports the result
// chosen at construction.
class FakeCache : public ImageCache {
public:
    explicit FakeCache(bool ok) : succeed(ok) {}
    bool Create(int w, int h, int f) override {
        width = w;
        height = h;
        format = f;
        return succeed;
    }
    void Clear(uint32_t) override { ++clears; }
    bool Begin() override { return true; }
    void End() override {}
    void Release() override { ++releases; }
    bool Restore() override { return ++restores > 0; }
    bool Bind(int) override { return true; }
    bool succeed;
    int clears = 0, releases = 0, restores = 0;
};

class FakePool : public ImageCachePool {
public:
    // The flag is copied into each new target, so changing it later affects just those created
    // afterwards.
    ImageCache* CreateCache() override { return new FakeCache(succeed); }
    bool succeed = true;
};
} // namespace

TEST(RenderTargetPool, AcquireReleaseReuseAndPeak) {
    FakePool pool;
    ImageCache* a = pool.Acquire(256, 256, 32, "fx.cpp", "vfx::Fx::Setup", 12);
    ImageCache* b = pool.Acquire(256, 256, 32, "fx.cpp", "vfx::Fx::Setup", 13);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetLabel(), "[256x256x32] fx.cpp : 12 (vfx::Fx::Setup) New");
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(static_cast<FakeCache*>(a)->releases, 1); // a free target drops its device objects
    ImageCache* c = pool.Acquire(256, 256, 32, "x.cpp", "F", 1);
    EXPECT_EQ(c, a); // the first given back
    EXPECT_EQ(c->GetLabel(), "[256x256x32] x.cpp : 1 (F) Reused");
    EXPECT_EQ(static_cast<FakeCache*>(c)->clears, 1);
    // The free target b has the right size but 32 bits, not 16, so a new one is created.
    ImageCache* d = pool.Acquire(256, 256, 16, "x.cpp", "F", 2);
    EXPECT_NE(d, b);
    // The peak counts free targets as well as lent ones: c and d are out and b is free.
    EXPECT_EQ(pool.Peak(), 3u);
    pool.Release(c);
    pool.Release(d);
    pool.Release(d); // given back twice: ignored, it must not be lent twice
    EXPECT_EQ(pool.Free().size(), 3u);
    ImageCache* e = pool.Acquire(64, 64, 32, "x", "F", 3);
    EXPECT_EQ(pool.Used().size(), 1u);
    EXPECT_EQ(pool.Free().size(), 3u);
    EXPECT_EQ(pool.Peak(), 4u);
    pool.ReleaseAll();
    pool.RestoreAll();
    // e is still lent and a is free, so releasing and restoring reach both lists.
    EXPECT_EQ(static_cast<FakeCache*>(e)->releases, 1);
    EXPECT_EQ(static_cast<FakeCache*>(a)->restores, 1);

    // A failed creation dumps the pool's status and gives null.
    LogCapture log;
    pool.succeed = false;
    // No free target is 8 by 8, so creation is tried and fails. The failed target is not counted:
    // used stays 1 and the peak stays 4.
    EXPECT_EQ(pool.Acquire(8, 8, 32, "x", "F", 4), nullptr);
    EXPECT_TRUE(log.Contains("Render Cache status"));
    EXPECT_TRUE(log.Contains("Used : 1"));
    EXPECT_TRUE(log.Contains("Peak : 4"));
    EXPECT_TRUE(log.Contains("Target #0 : [64x64x32] x : 3 (F) New"));
}

TEST(RenderTargetPool, ReserveLeavesFreeTargets) {
    FakePool pool;
    pool.Reserve(2, 1024, 1024, 32);
    EXPECT_EQ(pool.Free().size(), 2u);
    EXPECT_EQ(pool.Used().size(), 0u);
    // Reserved targets count towards the peak although none has been lent.
    EXPECT_EQ(pool.Peak(), 2u);
    ImageCache* t = pool.Acquire(1024, 1024, 32, "a", "b", 1);
    EXPECT_NE(t->GetLabel().find("Reused"), std::string::npos);
    EXPECT_EQ(Graphics::AcquireRenderTarget(8, 8, 32, "a", "b", 1), nullptr); // no graphics object
    // Giving back null with no graphics object must simply return.
    Graphics::ReleaseRenderTarget(nullptr);
}

} // namespace
