// Pixels through the renderer on OpenGL: quads land on the same pixels as on the original platform.
#include "graphics/dx8_graphics.h"

#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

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

    std::vector<uint32_t> BackBuffer() {
        gfxdev::Surface* bb = nullptr;
        g->device->GetBackBuffer(bb);
        std::vector<uint32_t> px;
        bb->ReadPixels(px);
        return px;
    }

    std::unique_ptr<Dx8Graphics> g;
};

} // namespace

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
