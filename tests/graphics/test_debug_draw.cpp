// Debug shapes through the renderer: culling, vertices, draw calls and states per flush, and pixels on
// OpenGL.
#include "graphics/debug_draw.h"

#include "foundation/spline2d.h"
#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace graphics_test;
using math::Vec2;

namespace {

struct DrawCall {
    uint32_t type;
    std::vector<gfx::Vertex> vertices;
};

// The renderer on the recording device, keeping each draw's vertices and the state calls in order.
class CapturingGraphics : public Dx8Graphics {
public:
    void DrawPrimitive(const gfx::Vertex* v, uint32_t count, uint32_t type) override {
        draws.push_back({type, std::vector<gfx::Vertex>(v, v + count)});
        Dx8Graphics::DrawPrimitive(v, count, type);
    }
    void SetRenderState(uint32_t id, uint32_t value) override {
        calls.push_back("rs " + std::to_string(id) + " " + std::to_string(value));
        Dx8Graphics::SetRenderState(id, value);
    }
    void SetStageOp(uint32_t stage, uint32_t setting, uint32_t value) override {
        calls.push_back("op " + std::to_string(stage) + " " + std::to_string(setting) + " " +
                        std::to_string(value));
        Dx8Graphics::SetStageOp(stage, setting, value);
    }
    void SetTransform(uint32_t kind, const math::Matrix4& m) override {
        const bool identity = std::equal(m.m, m.m + 16, math::Matrix4{}.m);
        calls.push_back("transform " + std::to_string(kind) + (identity ? " identity" : " other"));
        Dx8Graphics::SetTransform(kind, m);
    }
    bool SetTexture(uint32_t stage, Image* image) override {
        calls.push_back("texture " + std::to_string(stage) + (image ? " image" : " none"));
        return Dx8Graphics::SetTexture(stage, image);
    }

    std::vector<DrawCall> draws;
    std::vector<std::string> calls;
};

class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        dd::DebugDraw::Instance().Flush(); // nothing left from another test
        auto graphics = std::make_unique<CapturingGraphics>();
        graphics->sleep = [](int) {};
        graphics->driverFactory = [] { return gfxdev::Driver::CreateRecording(); };
        ASSERT_TRUE(graphics->Init());
        ASSERT_TRUE(graphics->CreateDevice(1024, 768, false, false));
        ASSERT_TRUE(graphics->BeginScene());
        g = graphics.get();
        Graphics::SetInstance(std::move(graphics));
    }
    void TearDown() override {
        dd::DebugDraw::Instance().Flush();
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
    }

    std::vector<DrawCall> Flush() {
        g->draws.clear();
        g->calls.clear();
        EXPECT_TRUE(dd::DebugDraw::Instance().Flush());
        return g->draws;
    }
    static size_t TotalVertices(const std::vector<DrawCall>& draws) {
        size_t n = 0;
        for (const auto& d : draws)
            n += d.vertices.size();
        return n;
    }

    dd::DebugDraw& draw = dd::DebugDraw::Instance();
    CapturingGraphics* g = nullptr;
};

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Pixel position of a line-list vertex.
std::pair<float, float> At(const gfx::Vertex& v) {
    return {v.x, v.y};
}

// Segments of a line list as unordered pixel pairs, for comparing outlines drawn in another order.
std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> Segments(const DrawCall& d) {
    std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> out;
    for (size_t i = 0; i + 1 < d.vertices.size(); i += 2)
        out.insert(std::minmax(At(d.vertices[i]), At(d.vertices[i + 1])));
    return out;
}

TEST_F(DebugDrawTest, CullingWhenQueued) {
    struct Case {
        const char* what;
        Vec2 a, b;
        bool kept;
    };
    const Case lines[] = {
        {"both left", {-0.5f, 0.2f}, {-0.1f, 0.8f}, false},
        {"crosses the left edge", {-0.5f, 0.2f}, {0.5f, 0.2f}, true},
        {"both right", {1.1f, 0.2f}, {1.5f, 0.8f}, false},
        {"both above", {0.2f, -0.1f}, {0.8f, -0.3f}, false},
        {"both below", {0.2f, 1.1f}, {0.8f, 1.3f}, false},
        {"left and above, not the same edge", {-0.1f, 0.5f}, {0.5f, -0.1f}, true},
        {"on the edge", {0.0f, 0.0f}, {0.0f, 1.0f}, true},
    };
    for (const auto& c : lines) {
        draw.AddLine2D(c.a, c.b, kWhite, false);
        draw.AddBox2D(c.a, c.b, kWhite, false);
        EXPECT_EQ(draw.LineCount(), c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(draw.BoxCount(), c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(TotalVertices(Flush()), c.kept ? 2u + 8u : 0u) << c.what;
    }

    struct CircleCase {
        Vec2 centre;
        float radius;
        bool kept;
    };
    const CircleCase circles[] = {
        {{1.05f, 0.5f}, 0.1f, true},   {{1.05f, 0.5f}, 0.04f, false}, {{-0.05f, 0.5f}, 0.04f, false},
        {{-0.05f, 0.5f}, 0.06f, true}, {{0.5f, -0.2f}, 0.1f, false},  {{0.5f, 1.2f}, 0.3f, true},
    };
    for (const auto& c : circles) {
        draw.AddCircle2D(c.centre, c.radius, kWhite, false);
        EXPECT_EQ(draw.CircleCount(), c.kept ? 1 : 0) << c.centre.x << "," << c.centre.y << " r " << c.radius;
        draw.Flush();
    }
}

TEST_F(DebugDrawTest, LineWithArrowAndScreenOffset) {
    screen::values.offsetX = 128;
    screen::values.offsetY = 4;
    draw.AddLine2D({0.25f, 0.5f}, {0.75f, 0.5f}, 0x80112233, true);
    const auto draws = Flush();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, gfx::kLineList);
    const auto& v = draws[0].vertices;
    ASSERT_EQ(v.size(), 10u);
    for (const auto& vx : v) {
        EXPECT_EQ(vx.color, 0x80112233u);
        EXPECT_EQ(vx.z, 0.0f);
        EXPECT_EQ(vx.rhw, 1.0f);
        EXPECT_EQ(vx.u, 0.0f);
        EXPECT_EQ(vx.v, 0.0f);
    }
    // The line itself: no half-pixel shift, the offset added.
    EXPECT_FLOAT_EQ(v[0].x, 256.0f + 128.0f);
    EXPECT_FLOAT_EQ(v[0].y, 384.0f + 4.0f);
    EXPECT_FLOAT_EQ(v[1].x, 768.0f + 128.0f);
    // Four lines from the tip: to itself, to each barb (0.2 of the length back, 0.1 aside).
    const float tipX = 768.0f + 128.0f;
    for (int i = 2; i < 10; i += 2) {
        EXPECT_FLOAT_EQ(v[i].x, tipX);
        EXPECT_FLOAT_EQ(v[i].y, 388.0f);
    }
    EXPECT_FLOAT_EQ(v[3].x, tipX);
    EXPECT_FLOAT_EQ(v[7].x, tipX);
    EXPECT_FLOAT_EQ(v[5].x, (0.75f - 0.1f) * 1024.0f + 128.0f);
    EXPECT_FLOAT_EQ(v[5].y, (0.5f - 0.05f) * 768.0f + 4.0f); // n = (d.y, -d.x) points up here
    EXPECT_FLOAT_EQ(v[9].x, (0.75f - 0.1f) * 1024.0f + 128.0f);
    EXPECT_FLOAT_EQ(v[9].y, (0.5f + 0.05f) * 768.0f + 4.0f);
}

TEST_F(DebugDrawTest, FlushSetsStatesAndEmptiesTheQueues) {
    draw.AddLine2D({0.1f, 0.1f}, {0.2f, 0.2f}, kWhite, false);
    draw.AddBox2D({0.1f, 0.1f}, {0.2f, 0.2f}, kWhite, false);
    draw.AddCircle2D({0.5f, 0.5f}, 0.1f, kWhite, false);
    math::Spline2D spline;
    spline.AddPoint({0.1f, 0.1f});
    spline.AddPoint({0.9f, 0.9f});
    draw.AddSpline(&spline, 0.01f, kWhite, false, {0, 0}, 1.0f);
    ASSERT_EQ(Flush().size(), 1u); // all outlines share one line list
    const std::vector<std::string> expected = {
        "transform 0 identity",
        "texture 0 none",
        "rs 5 0",
        "rs 4 0",
        "rs 3 0",
        "rs 0 1",
        "rs 6 7",
        "rs 7 8",
        "op 0 4 3",
        "op 0 0 6",
        "op 0 1 8",
        "op 0 5 3",
        "op 0 2 6",
        "op 0 3 8",
        "op 1 4 5",
    };
    EXPECT_EQ(g->calls, expected);
    EXPECT_EQ(draw.LineCount() + draw.BoxCount() + draw.CircleCount() + draw.SplineCount(), 0);
    // The second flush in a row draws nothing.
    EXPECT_TRUE(Flush().empty());
    // Without a renderer the queue is dropped, and nothing is left for the next frame.
    draw.AddLine2D({0.1f, 0.1f}, {0.2f, 0.2f}, kWhite, false);
    Graphics::DestroyInstance();
    EXPECT_TRUE(draw.Flush());
    EXPECT_EQ(draw.LineCount(), 0);
}

TEST_F(DebugDrawTest, FullLineBufferDrawsEarly) {
    for (int i = 0; i < 1500; ++i)
        draw.AddLine2D({0.1f, float(i) / 1500.0f}, {0.9f, float(i) / 1500.0f}, kWhite, false);
    const auto draws = Flush();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertices.size(), 2998u);
    EXPECT_EQ(draws[1].vertices.size(), 2u);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].y, 1499.0f / 1500.0f * 768.0f); // queueing order kept
}

TEST_F(DebugDrawTest, FullPoolsDropTheExtraShapes) {
    for (int i = 0; i < dd::DebugDraw::kMaxLines + 10; ++i)
        draw.AddLine2D({0.1f, 0.5f}, {0.9f, 0.5f}, kWhite, false);
    for (int i = 0; i < dd::DebugDraw::kMaxBoxes + 10; ++i)
        draw.AddBox2D({0.1f, 0.5f}, {0.9f, 0.6f}, kWhite, false);
    for (int i = 0; i < dd::DebugDraw::kMaxCircles + 10; ++i)
        draw.AddCircle2D({0.5f, 0.5f}, 0.1f, kWhite, false);
    math::Spline2D spline;
    for (int i = 0; i < dd::DebugDraw::kMaxSplines + 10; ++i)
        draw.AddSpline(&spline, 0.01f, kWhite, false, {0, 0}, 1.0f);
    EXPECT_EQ(draw.LineCount(), dd::DebugDraw::kMaxLines);
    EXPECT_EQ(draw.BoxCount(), dd::DebugDraw::kMaxBoxes);
    EXPECT_EQ(draw.CircleCount(), dd::DebugDraw::kMaxCircles);
    EXPECT_EQ(draw.SplineCount(), dd::DebugDraw::kMaxSplines);
    EXPECT_EQ(TotalVertices(Flush()), size_t(5000 * 2 + 4000 * 8 + 1000 * 32));
}

TEST_F(DebugDrawTest, FilledBoxFlushesLinesFirstAndIgnoresCornerOrder) {
    std::vector<DrawCall> results[2];
    const Vec2 a(0.25f, 0.25f), b(0.5f, 0.75f);
    for (int swapped = 0; swapped < 2; ++swapped) {
        draw.AddLine2D({0.1f, 0.1f}, {0.2f, 0.1f}, kWhite, false);
        draw.AddBox2D(swapped ? b : a, swapped ? a : b, 0xFF00FF00, true);
        results[swapped] = Flush();
        const auto& d = results[swapped];
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0].type, gfx::kLineList); // the pending line before the fill
        EXPECT_EQ(d[0].vertices.size(), 2u);
        EXPECT_EQ(d[1].type, gfx::kTriangleList);
        ASSERT_EQ(d[1].vertices.size(), 6u);
        const float expected[6][2] = {{256, 192}, {512, 192}, {512, 576}, {256, 192}, {512, 576}, {256, 576}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(d[1].vertices[i].x, expected[i][0]) << i;
            EXPECT_FLOAT_EQ(d[1].vertices[i].y, expected[i][1]) << i;
            EXPECT_EQ(d[1].vertices[i].color, dd::DebugDraw::kBoxFill);
        }
        EXPECT_EQ(d[2].type, gfx::kLineList);
        ASSERT_EQ(d[2].vertices.size(), 8u);
        EXPECT_EQ(d[2].vertices[0].color, 0xFF00FF00u);
    }
    const std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> outline = {
        {{256, 192}, {512, 192}},
        {{256, 192}, {256, 576}},
        {{256, 576}, {512, 576}},
        {{512, 192}, {512, 576}}};
    EXPECT_EQ(Segments(results[0][2]), outline);
    EXPECT_EQ(Segments(results[1][2]), outline);
}

TEST_F(DebugDrawTest, CircleHasTheSameRadiusInPixelsBothWays) {
    draw.AddCircle2D({0.5f, 0.5f}, 0.125f, 0xFF0000FF, false); // 96 pixels
    draw.AddCircle2D({0.25f, 0.5f}, 0.125f, 0xFF0000FF, true);
    const auto d = Flush();
    // Outline of the first, then the fill of the second after the pending lines, then its outline.
    ASSERT_EQ(d.size(), 3u);
    ASSERT_EQ(d[0].vertices.size(), 32u);
    for (size_t i = 0; i < 32; ++i) {
        const float dx = d[0].vertices[i].x - 512.0f, dy = d[0].vertices[i].y - 384.0f;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 96.0f, 0.01f) << i;
    }
    // Segments join end to start and close the circle.
    for (size_t i = 1; i + 1 < 32; i += 2)
        EXPECT_EQ(At(d[0].vertices[i]), At(d[0].vertices[i + 1]));
    EXPECT_NEAR(d[0].vertices[31].x, d[0].vertices[0].x, 0.01f);
    EXPECT_NEAR(d[0].vertices[31].y, d[0].vertices[0].y, 0.01f);
    EXPECT_EQ(d[1].type, gfx::kTriangleList);
    ASSERT_EQ(d[1].vertices.size(), 48u);
    for (size_t i = 0; i < 48; i += 3) {
        EXPECT_FLOAT_EQ(d[1].vertices[i].x, 256.0f);
        EXPECT_FLOAT_EQ(d[1].vertices[i].y, 384.0f);
        EXPECT_EQ(d[1].vertices[i].color, dd::DebugDraw::kCircleFill);
    }
    EXPECT_EQ(d[2].vertices.size(), 32u);
}

// An editor's path can be freed between the frame that queued it and the flush (the editor closed by a
// change of state): the flush draws the curve as it was queued, reading nothing of the freed path.
TEST_F(DebugDrawTest, ASplineFreedBeforeTheFlushIsDrawnAsQueued) {
    auto spline = std::make_unique<math::Spline2D>();
    spline->samplesPerSegment = 4;
    spline->AddPoint({0.5f, 0.5f});
    spline->AddPoint({0.75f, 0.5f});
    draw.AddSpline(spline.get(), 0.01f, kWhite, true, {0, 0}, 1.0f);
    spline->AddPoint({0.75f, 0.25f});
    spline.reset();
    const auto d = Flush();
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0].vertices.size(), 4u * 2u + 2u * 8u); // one segment of four lines, two markers
    EXPECT_NEAR(d[0].vertices[7].x, 0.75f * 1024.0f, 0.01f);
    EXPECT_NEAR(d[0].vertices[7].y, 0.5f * 768.0f, 0.01f);
}

TEST_F(DebugDrawTest, SplineSegmentsAndControlPoints) {
    math::Spline2D spline;
    spline.samplesPerSegment = 4;
    spline.AddPoint({0.5f, 0.5f});
    draw.AddSpline(&spline, 0.05f, kWhite, true, {0, 0}, 1.0f);
    draw.AddSpline(nullptr, 0.05f, kWhite, true, {0, 0}, 1.0f);
    EXPECT_TRUE(Flush().empty()); // one control point, or none: nothing at all

    spline.AddPoint({0.75f, 0.5f});
    spline.AddPoint({0.75f, 0.25f});
    // Offset and scale map a point p to (p - offset) * scale.
    const Vec2 offset(0.25f, 0.0f);
    const float scale = 2.0f;
    draw.AddSpline(&spline, 0.01f, 0xFF00FFFF, false, offset, scale);
    auto d = Flush();
    ASSERT_EQ(d.size(), 1u);
    const auto& v = d[0].vertices;
    ASSERT_EQ(v.size(), 2u * 4u * 2u); // two segments of four lines
    auto mapped = [&](Vec2 p) { return std::make_pair((p.x - 0.25f) * 2.0f * 1024.0f, p.y * 2.0f * 768.0f); };
    EXPECT_EQ(At(v[0]), mapped({0.5f, 0.5f}));
    EXPECT_EQ(At(v[7]), mapped({0.75f, 0.5f})); // the curve passes through the control points
    EXPECT_EQ(At(v[8]), mapped({0.75f, 0.5f}));
    EXPECT_NEAR(v[15].x, mapped({0.75f, 0.25f}).first, 0.01f);
    EXPECT_NEAR(v[15].y, mapped({0.75f, 0.25f}).second, 0.01f);
    for (size_t i = 1; i + 1 < v.size(); i += 2)
        EXPECT_EQ(At(v[i]), At(v[i + 1])) << i;

    // With control points: a marker of four lines around each, half-size (0.00625, 0.00833) x scale.
    draw.AddSpline(&spline, 0.01f, 0xFF00FFFF, true, offset, scale);
    d = Flush();
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0].vertices.size(), 16u + 3u * 8u);
    DrawCall marker{gfx::kLineList, {d[0].vertices.begin() + 16, d[0].vertices.begin() + 24}};
    const auto c = mapped({0.5f, 0.5f});
    const float hw = 0.00625f * 2.0f * 1024.0f, hh = 0.008333334f * 2.0f * 768.0f;
    for (const auto& vx : marker.vertices) {
        EXPECT_NEAR(std::fabs(vx.x - c.first), hw, 0.01f);
        EXPECT_NEAR(std::fabs(vx.y - c.second), hh, 0.01f);
    }
    EXPECT_EQ(Segments(marker).size(), 4u);
}

// The shapes as the player sees them, on the OpenGL device: each test starts a frame cleared to black.
class DebugDrawPixels : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        dd::DebugDraw::Instance().Flush();
        PrepareGl();
        auto owned = MakeGraphics(true);
        if (!owned->Init()) {
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        }
        ASSERT_TRUE(owned->CreateDevice(1024, 768, false, false));
        g = owned.get();
        Graphics::SetInstance(std::move(owned));
        ASSERT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    }

    Dx8Graphics* g = nullptr;
};

TEST_F(DebugDrawPixels, ShapesLandOnTheirPixels) {
    auto& draw = dd::DebugDraw::Instance();
    // A horizontal line through the middle of pixel row 100, from x 200.5 to 300.5.
    draw.AddLine2D({200.5f / 1024, 100.5f / 768}, {300.5f / 1024, 100.5f / 768}, 0xFF00FF00, false);
    // A filled box over pixels 400-419: translucent red fill, white outline.
    draw.AddBox2D({400.0f / 1024, 400.0f / 768}, {420.0f / 1024, 420.0f / 768}, kWhite, true);
    ASSERT_TRUE(draw.Flush());
    g->EndScene();

    gfxdev::Surface* bb = nullptr;
    ASSERT_EQ(g->device->GetBackBuffer(bb), gfxdev::kOk);
    std::vector<uint32_t> px;
    bb->ReadPixels(px);
    ASSERT_EQ(px.size(), size_t(1024 * 768));
    auto at = [&](int x, int y) { return px[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF; };
    for (int x = 205; x < 296; ++x)
        ASSERT_EQ(at(x, 100), 0x00FF00u) << x;
    EXPECT_EQ(at(250, 99), 0u);
    EXPECT_EQ(at(250, 101), 0u);
    EXPECT_EQ(at(150, 100), 0u);
    // The fill blends 0x80 alpha red over black.
    const uint32_t fill = at(410, 410);
    EXPECT_NEAR(int(fill >> 16), 0x80, 2);
    EXPECT_NEAR(int((fill >> 8) & 0xFF), 0x1D, 2);
    EXPECT_NEAR(int(fill & 0xFF), 0x1D, 2);
    // The outline's top edge, allowing a pixel either way where the edge sits on a pixel boundary.
    bool topLit = at(410, 399) == 0xFFFFFFu || at(410, 400) == 0xFFFFFFu;
    EXPECT_TRUE(topLit);
    EXPECT_EQ(at(410, 430), 0u);
    Graphics::DestroyInstance();
    screen::ResetScreenValues();
}

// Every kind of shape, queued during the frame and flushed once, as the saved screenshot shows it.
TEST_F(DebugDrawPixels, ScreenshotShowsEveryShapeKind) {
    auto px = [](float x, float y) { return Vec2(x / 1024.0f, y / 768.0f); };
    auto& draw = dd::DebugDraw::Instance();
    // A line with its arrow head: red, pointing right along pixel row 100.
    draw.AddLine2D(px(100.5f, 100.5f), px(300.5f, 100.5f), 0xFFFF0000, true);
    // A circle outline of 96 pixels around (700, 300), blue.
    draw.AddCircle2D(px(700.5f, 300.5f), 0.125f, 0xFF0000FF, false);
    // A spline along pixel row 600 with its control points marked, yellow.
    math::Spline2D spline;
    spline.AddPoint(px(100.5f, 600.5f));
    spline.AddPoint(px(300.5f, 600.5f));
    spline.AddPoint(px(500.5f, 600.5f));
    draw.AddSpline(&spline, 0.01f, 0xFFFFFF00, true, {0, 0}, 1.0f);
    // A filled box: translucent red inside a white outline.
    draw.AddBox2D(px(800.0f, 500.0f), px(900.0f, 600.0f), kWhite, true);
    // Wholly off the screen: dropped.
    draw.AddLine2D({-0.5f, 0.5f}, {-0.1f, 0.6f}, kWhite, false);
    ASSERT_TRUE(draw.Flush());

    const std::string base = std::string(ENGINE_BINARY_DIR) + "/debug_draw_shot";
    g->RequestScreenshot(base, false);
    g->EndScene();
    const std::string file = base + ".bmp";
    std::vector<uint8_t> bmp(54 + 1024 * 768 * 3);
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(bmp.data(), 1, bmp.size(), f), bmp.size());
    std::fclose(f);
    std::remove(file.c_str());
    Graphics::DestroyInstance();
    screen::ResetScreenValues();

    // 24-bit rows, bottom-up, blue green red.
    auto at = [&](int x, int y) {
        const size_t i = 54 + (size_t(767 - y) * 1024 + size_t(x)) * 3;
        return uint32_t(bmp[i + 2]) << 16 | uint32_t(bmp[i + 1]) << 8 | bmp[i];
    };
    // Lit at (x, y) or a pixel beside it, where an edge sits on a pixel boundary.
    auto near = [&](int x, int y, uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(x + dx, y + dy) == colour)
                    return true;
        return false;
    };

    for (int x = 105; x < 295; x += 10)
        EXPECT_EQ(at(x, 100), 0xFF0000u) << "line at " << x;
    EXPECT_EQ(at(150, 102), 0u);
    // Barbs 0.2 of the length back and 0.1 of it aside (in screen fractions): they end at (260.5, 85.5)
    // and (260.5, 115.5).
    EXPECT_TRUE(near(270, 89, 0xFF0000));
    EXPECT_TRUE(near(270, 112, 0xFF0000));
    EXPECT_EQ(at(250, 110), 0u);

    EXPECT_TRUE(near(796, 300, 0x0000FF));
    EXPECT_TRUE(near(604, 300, 0x0000FF));
    EXPECT_TRUE(near(700, 204, 0x0000FF));
    EXPECT_TRUE(near(700, 396, 0x0000FF));
    EXPECT_EQ(at(700, 300), 0u) << "an outline only";

    for (int x = 110; x < 495; x += 20)
        EXPECT_EQ(at(x, 600), 0xFFFF00u) << "spline at " << x;
    EXPECT_EQ(at(450, 550), 0u) << "drawn with the point as moved before the flush";
    // The markers: squares of about 13 pixels around each control point.
    for (int cx : {100, 300, 500}) {
        EXPECT_TRUE(near(cx, 594, 0xFFFF00)) << cx;
        EXPECT_TRUE(near(cx - 6, 597, 0xFFFF00)) << cx;
        EXPECT_EQ(at(cx, 590), 0u) << cx;
    }

    const uint32_t fill = at(850, 550);
    EXPECT_NEAR(int(fill >> 16), 0x80, 2);
    EXPECT_NEAR(int((fill >> 8) & 0xFF), 0x1D, 2);
    EXPECT_NEAR(int(fill & 0xFF), 0x1D, 2);
    EXPECT_TRUE(near(850, 500, 0xFFFFFF));
    EXPECT_TRUE(near(900, 550, 0xFFFFFF));
    EXPECT_EQ(at(850, 610), 0u);
}

} // namespace
