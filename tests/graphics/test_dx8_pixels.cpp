// Pixels through the renderer on OpenGL: quads land on the same pixels as on the original platform.
#include "graphics/dx8_graphics.h"

#include "graphics_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

using namespace graphics_test;

namespace {

class Dx8Pixels : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        PrepareGl();
        g = MakeGraphics(true);
        if (!g->Init()) {
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        }
        ASSERT_TRUE(g->CreateDevice(1024, 768, false, false));
        g->SetDefaultRenderStates();
        screen::values.pixelSnap = true;
    }
    void TearDown() override { screen::ResetScreenValues(); }

    // A picture with distinct, opaque texels.
    std::unique_ptr<gfxdev::Texture> MakePicture(uint32_t w, uint32_t h, std::vector<uint32_t>& pixels) {
        std::unique_ptr<gfxdev::Texture> tex;
        EXPECT_EQ(g->device->CreateTexture(w, h, 1, 0, gfxdev::kFmtA8R8G8B8, gfxdev::kPoolManaged, tex),
                  gfxdev::kOk);
        pixels.resize(size_t(w) * h);
        for (uint32_t i = 0; i < pixels.size(); ++i)
            pixels[i] =
                0xFF000000u | ((i * 37) & 0xFF) << 16 | ((i * 11 + 7) & 0xFF) << 8 | ((i * 5 + 3) & 0xFF);
        gfxdev::LockedRect lr;
        EXPECT_EQ(tex->LockRect(0, lr, nullptr, gfxdev::kLockDiscard), gfxdev::kOk);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &pixels[y * w], w * 4);
        tex->UnlockRect(0);
        return tex;
    }

    std::vector<uint32_t> BackBuffer() { return BackBufferPixels(g.get()); }

    std::unique_ptr<Dx8Graphics> g;
};

TEST_F(Dx8Pixels, QuadOfAPictureReproducesItByteForByte) {
    std::vector<uint32_t> picture;
    auto tex = MakePicture(37, 23, picture);
    TextureImage image(g->device.get(), tex.get());
    for (bool linear : {false, true}) {
        ASSERT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->SetLinearFiltering(linear);
        g->Clear(0xFF000000, 1.0f, 0, true, false, false);
        ASSERT_TRUE(g->SetTexture(0, &image));
        gfx::Vertex v[12];
        gfx::BuildQuad({100.0f / 1024, 50.0f / 768}, {37.0f / 1024, 23.0f / 768}, {0, 0}, {1, 1}, 0xFFFFFFFF,
                       v);
        // A sub-rectangle of texels (4,2)-(20,12) at (300, 400): texel centres still line up.
        gfx::BuildQuad({300.0f / 1024, 400.0f / 768}, {16.0f / 1024, 10.0f / 768}, {4.0f / 37, 2.0f / 23},
                       {20.0f / 37, 12.0f / 23}, 0xFFFFFFFF, v + 6);
        g->DrawPrimitive(v, 12, gfx::kTriangleList);
        g->EndScene();
        const auto px = BackBuffer();
        for (uint32_t y = 0; y < 23; ++y)
            for (uint32_t x = 0; x < 37; ++x)
                ASSERT_EQ(px[(50 + y) * 1024 + 100 + x], picture[y * 37 + x])
                    << "texel " << x << "," << y << (linear ? " linear" : " point");
        for (uint32_t y = 0; y < 10; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                ASSERT_EQ(px[(400 + y) * 1024 + 300 + x], picture[(2 + y) * 37 + 4 + x]) << x << "," << y;
        // Nothing outside the quad.
        EXPECT_EQ(px[49 * 1024 + 100], 0xFF000000u);
        EXPECT_EQ(px[50 * 1024 + 99], 0xFF000000u);
        EXPECT_EQ(px[73 * 1024 + 100], 0xFF000000u);
        EXPECT_EQ(px[50 * 1024 + 137], 0xFF000000u);
        EXPECT_TRUE(g->Present());
    }
}

// Draws through the vertex pools go straight into the device's batches: one-pixel quads in the picture
// builder's order and the thick-line builder's, one at a time and 3333 to a draw (as many as a particle
// group puts in one), with draws that cannot be gathered among them and a stream buffer so small that
// batches end everywhere. Each quad fills its own pixel, as when the draws go through the pools' buffers
// one by one (the device watched), and the pools still turn.
TEST_F(Dx8Pixels, DrawsGatheredStraightFromThePoolsFillTheirOwnPixels) {
    constexpr uint32_t kMany = 3333;
    auto colour = [](uint32_t i) { return 0xFF000000u | (i * 2654435761u >> 8); };
    // Pixel i's quad: corners (l, t), (r, t), (r, b), (l, b) at the pixel's edges.
    auto corners = [&](uint32_t i, gfx::Vertex c[4]) {
        const float l = float(i % 1024) - 0.5f, t = float(i / 1024) - 0.5f;
        const float x[4] = {l, l + 1, l + 1, l}, y[4] = {t, t, t + 1, t + 1};
        for (int k = 0; k < 4; ++k)
            c[k] = {x[k], y[k], 0.0f, 1.0f, colour(i), 0.0f, 0.0f};
    };
    // (a, b, c), (d, c, b) as pictures are built, or (a, b, c), (a, d, b) as thick lines are.
    auto quad = [&](uint32_t i, bool line, gfx::Vertex* out) {
        gfx::Vertex c[4];
        corners(i, c);
        const gfx::Vertex picture[6] = {c[3], c[0], c[2], c[1], c[2], c[0]};
        const gfx::Vertex thick[6] = {c[0], c[2], c[1], c[0], c[3], c[2]};
        std::copy(line ? thick : picture, (line ? thick : picture) + 6, out);
    };
    std::vector<gfx::Vertex> many(kMany * 6);
    auto frame = [&](bool watched) {
        g->device->EnableTrace(watched);
        g->device->SetStreamBufferSize(200);
        g->vertexBufferSets.clear();
        EXPECT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->Clear(0xFF000000, 1.0f, 0, true, false, false);
        uint32_t next = 0;
        auto single = [&](bool line) {
            gfx::Vertex v[6];
            quad(next++, line, v);
            g->DrawPrimitive(v, 6, gfx::kTriangleList);
        };
        auto batch = [&](bool line) {
            for (uint32_t k = 0; k < kMany; ++k)
                quad(next++, line, &many[k * 6]);
            g->DrawPrimitive(many.data(), kMany * 6, gfx::kTriangleList);
        };
        auto fan = [&] {
            gfx::Vertex c[4];
            corners(next++, c);
            g->DrawPrimitive(c, 4, gfx::kTriangleFan);
        };
        for (int k = 0; k < 40; ++k)
            single(k % 3 == 0);
        batch(true);
        fan();
        single(true);
        batch(true);
        single(false);
        fan();
        batch(false);
        batch(true);
        for (int k = 0; k < 40; ++k)
            k % 7 == 0 ? fan() : single(k % 2 == 0);
        g->EndScene();
        EXPECT_EQ(g->vertexBufferSets[3]->next, 4u); // the 65536-vertex class took the four large draws
        g->device->EnableTrace(false);
        return std::make_pair(BackBuffer(), next);
    };
    const auto [gathered, count] = frame(false);
    for (uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(gathered[i], colour(i)) << "quad " << i;
    EXPECT_EQ(gathered[count], 0xFF000000u);
    EXPECT_TRUE(frame(true).first == gathered);
}

TEST_F(Dx8Pixels, LetterboxBarsAndAlphaTestDefaults) {
    // Full screen 1280 x 768 around the 1024 x 768 design: 128-pixel bars left and right.
    ASSERT_TRUE(g->ResetDevice(1280, 768, false));
    g->windowed = false;
    g->marginX = 128;
    ASSERT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(0xFFFFFFFF, 1.0f, 0, true, false, false);
    gfx::Vertex v[6];
    // Alpha 2 is not drawn under the default alpha test; alpha 3 is (blended).
    gfx::BuildQuad({0, 0}, {1.0f / 1024, 1.0f / 768}, {0, 0}, {1, 1}, 0x02000000, v);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    gfx::BuildQuad({1.0f / 1024, 0}, {1.0f / 1024, 1.0f / 768}, {0, 0}, {1, 1}, 0xFF0000FF, v);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    g->EndScene();
    const auto px = BackBuffer();
    ASSERT_EQ(px.size(), size_t(1280 * 768));
    EXPECT_EQ(px[0], 0xFF000000u); // left bar
    EXPECT_EQ(px[767 * 1280 + 127], 0xFF000000u);
    EXPECT_EQ(px[128], 0xFFFFFFFFu); // design area starts at 128; alpha 2 left it white
    EXPECT_EQ(px[129], 0xFF0000FFu);
    EXPECT_EQ(px[1151], 0xFFFFFFFFu);
    EXPECT_EQ(px[1152], 0xFF000000u); // right bar
    EXPECT_EQ(px[767 * 1280 + 1279], 0xFF000000u);
}

TEST_F(Dx8Pixels, ScreenshotsAndResetAfterLoss) {
    ASSERT_TRUE(g->BeginScene());
    g->Clear(0xFFFFFFFF, 1.0f, 0, true, false, false);
    gfx::Vertex v[6];
    gfx::BuildQuad({0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}, 0xFFFF0000, v);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    const std::string base = std::string(ENGINE_BINARY_DIR) + "/dx8_shot";
    g->RequestScreenshot(base, false);
    g->EndScene();
    EXPECT_FALSE(g->IsScreenshotPending());
    EXPECT_EQ(std::filesystem::file_size(base + ".bmp"), 54u + 1024 * 3 * 768);

    ASSERT_TRUE(g->BeginScene());
    g->RequestScreenshot(base + "_half", true);
    g->EndScene();
    const std::string half = base + "_half.bmp";
    ASSERT_EQ(std::filesystem::file_size(half), 54u + 512 * 3 * 384);
    FILE* f = std::fopen(half.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes(54 + 512 * 3 * 384);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    // Rows are stored bottom-up: the last row in the file is the top row, red on the left, white on the right
    // (white stays white: no colour key).
    const size_t top = 54 + size_t(383) * 512 * 3;
    EXPECT_EQ(bytes[top + 0], 0x00);
    EXPECT_EQ(bytes[top + 2], 0xFF);
    EXPECT_EQ(bytes[top + 511 * 3], 0xFF);
    std::remove((base + ".bmp").c_str());
    std::remove(half.c_str());

    // Lose the device; the reset path releases the pools and the next frame draws again.
    g->device->SimulateDeviceLoss(1);
    EXPECT_FALSE(g->BeginScene());
    g->OnDeviceLost();
    ASSERT_TRUE(g->ResetDevice(1024, 768, false));
    ASSERT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    g->EndScene();
    EXPECT_EQ(BackBuffer()[0], 0xFFFF0000u);
}

namespace {
// One channel of a blend as the device computes it: source x factor + destination x factor, in 0-1.
float BlendFactor(uint32_t engine, const float s[4], const float d[4], int channel) {
    switch (engine) {
    case gfx::kBlendOne:
        return 1.0f;
    case gfx::kBlendZero:
        return 0.0f;
    case gfx::kBlendSrcColor:
        return s[channel];
    case gfx::kBlendInvSrcColor:
        return 1.0f - s[channel];
    case gfx::kBlendDestColor:
        return d[channel];
    case gfx::kBlendInvDestColor:
        return 1.0f - d[channel];
    case gfx::kBlendDestAlpha:
        return d[3];
    case gfx::kBlendInvDestAlpha:
        return 1.0f - d[3];
    case gfx::kBlendInvSrcAlpha:
        return 1.0f - s[3];
    default: // source alpha, also for any unknown value
        return s[3];
    }
}

void Channels(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}
} // namespace

TEST_F(Dx8Pixels, EveryEngineBlendValueAsSourceAndDestination) {
    const uint32_t source = 0x80FF8040, dest = 0xFF204060; // the back buffer has no alpha: it reads 1
    const std::pair<uint32_t, uint32_t> cases[] = {
        {3, 4}, {4, 3}, {5, 4}, {6, 3},  {7, 8},  {8, 7},  {9, 4},  {10, 3}, {11, 4}, {12, 3}, {0, 4},
        {4, 5}, {4, 6}, {4, 9}, {4, 10}, {3, 11}, {3, 12}, {4, 99}, {3, 3},  {7, 3},  {9, 9},
    };
    ASSERT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(dest, 1.0f, 0, true, false, false);
    gfx::Vertex v[6];
    for (size_t i = 0; i < std::size(cases); ++i) {
        g->SetRenderState(gfx::kRsSrcBlend, cases[i].first);
        g->SetRenderState(gfx::kRsDestBlend, cases[i].second);
        gfx::BuildQuad({float(i) / 1024, 0}, {1.0f / 1024, 1.0f / 768}, {0, 0}, {1, 1}, source, v);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
    }
    g->EndScene();
    const auto px = BackBuffer();
    float s[4], d[4];
    Channels(source, s);
    Channels(dest, d);
    for (size_t i = 0; i < std::size(cases); ++i) {
        float got[4];
        Channels(px[i], got);
        for (int ch = 0; ch < 3; ++ch) {
            const float want = std::min(1.0f, s[ch] * BlendFactor(cases[i].first, s, d, ch) +
                                                  d[ch] * BlendFactor(cases[i].second, s, d, ch));
            EXPECT_NEAR(got[ch], want, 1.5f / 255)
                << "blend " << cases[i].first << "," << cases[i].second << " channel " << ch;
        }
    }
}

TEST_F(Dx8Pixels, CullingColourMaskAndAlphaFunctionByEngineCodes) {
    ASSERT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    gfx::Vertex v[6];
    // The builders' quads run clockwise on screen; swapping two corners of a corner quad mirrors that.
    auto drawBoth = [&](int row) {
        gfx::BuildQuad({0, float(row) / 768}, {1.0f / 1024, 1.0f / 768}, {0, 0}, {1, 1}, 0xFFFFFFFF, v);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
        const math::Vec2 corners[4] = {{2.0f / 1024, float(row) / 768},
                                       {3.0f / 1024, float(row) / 768},
                                       {2.0f / 1024, float(row + 1) / 768},
                                       {3.0f / 1024, float(row + 1) / 768}};
        gfx::BuildCornerQuad(v, corners, nullptr, nullptr);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
    };
    for (uint32_t cull : {0u, 1u, 2u}) {
        g->SetRenderState(gfx::kRsCull, cull);
        drawBoth(int(cull));
    }
    g->SetRenderState(gfx::kRsCull, 2);
    // Red only.
    g->SetRenderState(gfx::kRsColorWrite, 0x11);
    gfx::BuildQuad({0, 4.0f / 768}, {1.0f / 1024, 1.0f / 768}, {0, 0}, {1, 1}, 0xFFFFFFFF, v);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    g->SetRenderState(gfx::kRsColorWrite, 0xF);
    // Alpha test "equal to 0x80": 0x80 is drawn, 0x81 is not.
    g->SetRenderState(gfx::kRsAlphaBlend, 0);
    g->SetRenderState(gfx::kRsAlphaFunc, gfxdev::kCmpEqual);
    g->SetRenderState(gfx::kRsAlphaRef, 0x80);
    for (uint32_t i = 0; i < 2; ++i) {
        gfx::BuildQuad({float(i) / 1024, 5.0f / 768}, {1.0f / 1024, 1.0f / 768}, {0, 0}, {1, 1},
                       (0x80u + i) << 24 | 0x00FFFF, v);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
    }
    g->EndScene();
    const auto px = BackBuffer();
    auto at = [&](int x, int y) { return px[size_t(y) * 1024 + x]; };
    // 0 culls clockwise, 1 counter-clockwise, 2 nothing.
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(at(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(at(2, 1), 0xFF000000u);
    EXPECT_EQ(at(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(at(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(at(0, 4), 0xFFFF0000u);
    EXPECT_EQ(at(0, 5), 0xFF00FFFFu);
    EXPECT_EQ(at(1, 5), 0xFF000000u);
}

TEST_F(Dx8Pixels, TwoTextureIndexedAndUntransformedDraws) {
    auto solid = [&](uint32_t argb, uint32_t format) {
        std::unique_ptr<gfxdev::Texture> tex;
        EXPECT_EQ(g->device->CreateTexture(1, 1, 1, 0, format, gfxdev::kPoolManaged, tex), gfxdev::kOk);
        gfxdev::LockedRect lr;
        EXPECT_EQ(tex->LockRect(0, lr, nullptr, gfxdev::kLockDiscard), gfxdev::kOk);
        *static_cast<uint32_t*>(lr.bits) = argb;
        tex->UnlockRect(0);
        return tex;
    };
    auto red = solid(0xFFFF0000, gfxdev::kFmtA8R8G8B8);
    auto green = solid(0xFF00FF00, gfxdev::kFmtX8R8G8B8);
    TextureImage first(g->device.get(), red.get()), second(g->device.get(), green.get());
    ASSERT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    g->SetTexture(0, &first);
    g->SetTexture(1, &second);
    // Stage 0's result blends over the second texture by its alpha (here the vertex alpha): 0 shows the
    // second texture, 1 the first.
    gfx::Vertex2 quads[8];
    for (int q = 0; q < 2; ++q) {
        const float x0 = float(q) * 2 - 0.5f, x1 = x0 + 2;
        const uint32_t colour = q == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {-0.5f, -0.5f, 1.5f, 1.5f};
        for (int i = 0; i < 4; ++i)
            quads[q * 4 + i] = {xs[i], ys[i], 0, 1, colour, 0.5f, 0.5f, 0.5f, 0.5f};
    }
    const uint16_t idx[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    g->DrawIndexedTwoTex(quads, 8, idx, 12, gfx::kTriangleList);
    EXPECT_EQ(g->device->GetTexture(0), nullptr);
    EXPECT_EQ(g->boundImages[0], nullptr);
    EXPECT_EQ(g->device->GetTexture(1), green.get()); // stays bound, its stage switched off

    // Untransformed: an orthographic projection of one unit per pixel, y up, over the viewport.
    g->SetDefaultRenderStates();
    math::Matrix4 projection;
    projection.At(0, 0) = 2.0f / 1024;
    projection.At(1, 1) = 2.0f / 768;
    projection.At(3, 0) = -1.0f;
    projection.At(3, 1) = -1.0f;
    g->SetTransform(gfx::kWorld, math::Matrix4{});
    g->SetTransform(gfx::kView, math::Matrix4{});
    g->SetTransform(gfx::kProjection, projection);
    const gfx::Vertex3D tri[6] = {{0, 0, 0.5f, 0xFF0000FF, 0, 0}, {3, 0, 0.5f, 0xFF0000FF, 0, 0},
                                  {3, 3, 0.5f, 0xFF0000FF, 0, 0}, {0, 0, 0.5f, 0xFF0000FF, 0, 0},
                                  {3, 3, 0.5f, 0xFF0000FF, 0, 0}, {0, 3, 0.5f, 0xFF0000FF, 0, 0}};
    g->DrawPrimitive3D(tri, 6, gfx::kTriangleList);
    // The same block 5 units to the right through indices: four corners, two triangles.
    const gfx::Vertex3D corners[4] = {{5, 0, 0.5f, 0xFFFF00FF, 0, 0},
                                      {8, 0, 0.5f, 0xFFFF00FF, 0, 0},
                                      {5, 3, 0.5f, 0xFFFF00FF, 0, 0},
                                      {8, 3, 0.5f, 0xFFFF00FF, 0, 0}};
    const uint16_t cornerIdx[6] = {0, 1, 3, 0, 3, 2};
    g->DrawIndexedPrimitive3D(corners, 4, cornerIdx, 6, gfx::kTriangleList);
    g->DrawIndexedPrimitive3D(corners, 4, cornerIdx, 0, gfx::kTriangleList); // no indices: nothing
    // Back to 2D after the defaults: an ordinary quad draws again.
    g->SetDefaultRenderStates();
    gfx::Vertex v[6];
    gfx::BuildQuad({10.0f / 1024, 0}, {1.0f / 1024, 1.0f / 768}, {0, 0}, {1, 1}, 0xFFFFFF00, v);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    g->EndScene();
    const auto px = BackBuffer();
    auto at = [&](int x, int y) { return px[size_t(y) * 1024 + x]; };
    EXPECT_EQ(at(0, 0), 0xFF00FF00u);
    EXPECT_EQ(at(1, 1), 0xFF00FF00u);
    EXPECT_EQ(at(2, 0), 0xFFFF0000u);
    EXPECT_EQ(at(3, 1), 0xFFFF0000u);
    EXPECT_EQ(at(4, 0), 0xFF000000u);
    EXPECT_EQ(at(0, 767), 0xFF0000FFu); // world (0..3, 0..3) is the bottom-left 3 x 3 block
    EXPECT_EQ(at(2, 765), 0xFF0000FFu);
    EXPECT_EQ(at(3, 767), 0xFF000000u);
    EXPECT_EQ(at(0, 764), 0xFF000000u);
    EXPECT_EQ(at(5, 767), 0xFFFF00FFu);
    EXPECT_EQ(at(7, 765), 0xFFFF00FFu);
    EXPECT_EQ(at(8, 767), 0xFF000000u);
    EXPECT_EQ(at(10, 0), 0xFFFFFF00u);
}

// Thick lines as four corners through one index list, streamed (as particle groups draw them, 4999 to a
// draw), fill exactly the pixels of the same lines as six straight vertices through the pools.
TEST_F(Dx8Pixels, ThickLinesFromCornersAndAnIndexListFillTheSixVertexLinesPixels) {
    constexpr int kLines = 6000, kPerDraw = 4999;
    std::vector<uint32_t> texels;
    auto picture = MakePicture(16, 16, texels);
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    struct Line {
        math::Vec2 from, to;
        float half;
        uint32_t colour;
    };
    std::vector<Line> lines;
    for (int i = 0; i < kLines; ++i) {
        const math::Vec2 at(next(), next()), along((next() - 0.5f) * 0.03f, (next() - 0.5f) * 0.03f);
        lines.push_back({at - along, at + along, 0.002f + next() * 0.01f, 0x40000000u | (seed & 0xFFFFFFu)});
    }
    std::vector<uint16_t> indices;
    for (int q = 0; q < kPerDraw; ++q)
        for (uint16_t corner : gfx::kThickLineIndices)
            indices.push_back(uint16_t(q * 4 + corner));
    const math::Vec2 uvA(0.01f, 0.01f), uvB(0.99f, 0.99f);
    auto frame = [&](bool corners) {
        EXPECT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->Clear(0xFF000000, 1.0f, 0, true, false, false);
        g->SetAdditiveBlend(true);
        g->device->SetTexture(0, picture.get());
        std::vector<gfx::Vertex> v(size_t(kPerDraw) * 6);
        for (int first = 0; first < kLines; first += kPerDraw) {
            const int n = std::min(kPerDraw, kLines - first);
            int made = 0;
            for (int i = first; i < first + n; ++i) {
                const Line& l = lines[size_t(i)];
                made += corners ? gfx::BuildThickLineCorners(l.from, l.to, l.half, l.colour, l.colour, uvA,
                                                             uvB, v.data() + made)
                                : gfx::BuildThickLine(l.from, l.to, l.half, l.colour, l.colour, uvA, uvB,
                                                      v.data() + made);
            }
            if (corners)
                g->DrawIndexedStream(v.data(), uint32_t(made), indices.data(), uint32_t(n * 6),
                                     gfx::kTriangleList);
            else
                g->DrawPrimitive(v.data(), uint32_t(made), gfx::kTriangleList);
        }
        g->SetAdditiveBlend(false);
        g->EndScene();
        return BackBuffer();
    };
    const std::vector<uint32_t> six = frame(false);
    const std::vector<uint32_t> four = frame(true);
    ASSERT_EQ(six.size(), four.size());
    EXPECT_GT(std::count_if(six.begin(), six.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }), 10000);
    EXPECT_TRUE(six == four);
}

TEST_F(Dx8Pixels, AHiddenFullScreenWindowComesBackThroughTheResetPath) {
    SDL_Window* window = SDL_CreateWindow("game", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    g->window = window;
    ASSERT_TRUE(g->CreateDevice(1024, 768, true, false));
    auto frame = [&](uint32_t colour) {
        if (!g->BeginScene())
            return false;
        g->SetDefaultRenderStates();
        g->Clear(0xFF000000, 1.0f, 0, true, false, false);
        gfx::Vertex v[6];
        gfx::BuildQuad({0, 0}, {8.0f / 1024, 8.0f / 768}, {0, 0}, {1, 1}, colour, v);
        g->DrawPrimitive(v, 6, gfx::kTriangleList); // the buffer pools are default-pool objects
        g->EndScene();
        return g->Present();
    };
    // What the window handler does after a failed frame.
    auto resetSequence = [&] {
        g->OnDeviceLost();
        return g->ResetDevice(1024, 768, true);
    };
    ASSERT_TRUE(frame(0xFFFF0000));

    // Minimised: hidden and without the focus (an active window would be shown again by the reset).
    SDL_HideWindow(window);
    g->windowState.active = false;
    {
        LogCapture log;
        EXPECT_FALSE(frame(0xFF00FF00));
        EXPECT_TRUE(log.Contains("Device Lost!"));
        resetSequence();
        EXPECT_FALSE(frame(0xFF00FF00)); // still hidden: no frame
        EXPECT_EQ(log.Count("Device Lost!"), 2);
        EXPECT_FALSE(log.Contains("Device not Reset!"));
    }
    SDL_ShowWindow(window);
    g->windowState.active = true;
    {
        LogCapture log;
        EXPECT_FALSE(frame(0xFF00FF00));
        EXPECT_TRUE(log.Contains("Device not Reset!"));
    }
    ASSERT_TRUE(resetSequence());
    ASSERT_TRUE(frame(0xFF00FF00));
    EXPECT_EQ(BackBuffer()[0], 0xFF00FF00u);
    g->ReleaseDevice();
    SDL_DestroyWindow(window);
}

} // namespace
