#pragma once
// Shared by the effects tests: the OpenGL renderer at 1024 x 768 (made when no test made one before),
// frames drawn into the back buffer, pictures written on the spot, and the resets the effects need.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/frame_timer.h"
#include "foundation/random.h"
#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics_test_support.h"
#include "graphics/image.h"
#include "graphics/image_cache.h"
#include "ui/sprite_set.h"
#include "ui/ui_test_support.h"

namespace vfx_test {

using graphics_test::LogCapture;
using ui_test::MakeTga;
using ui_test::ScratchDir;
using ui_test::SolidTga;

// The renderer on OpenGL: the instance a test made before when it draws on OpenGL, else a new one.
// Null where no context can be made (the test then skips, and fails in CI).
inline Dx8Graphics* GlGraphics() {
    auto* g = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
    if (g && g->device && g->d3d && !g->d3d->IsRecording())
        return g;
    graphics_test::PrepareGl();
    auto made = graphics_test::MakeGraphics(true);
    if (!made->Init() || !made->CreateDevice(1024, 768, false, false))
        return nullptr;
    g = made.get();
    Graphics::SetInstance(std::move(made));
    return g;
}

#define VFX_REQUIRE_GL(g)                                                                                    \
    do {                                                                                                     \
        if (!(g)) {                                                                                          \
            if (std::getenv("CI"))                                                                           \
                FAIL() << "no OpenGL context in CI";                                                         \
            GTEST_SKIP() << "no OpenGL 3.3 context here";                                                    \
        }                                                                                                    \
    } while (0)

// Fresh screen values, resources and random numbers for a test that draws.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        g = GlGraphics();
        if (!g)
            return;
        screen::SetScreenSize(1024, 768);
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Dx8Surface::RegisterSurfaceTypes();
        ui::SpriteSet::ResetForTests();
        util::Random::ResetForTests();
        util::Random::Instance().Seed(1234);
        util::SeedRand(1);
        g->SetDefaultRenderStates();
    }
    void TearDown() override {
        if (g) {
            // A test that lost the device leaves it ready for the next.
            if (g->deviceLost || g->device->IsLost()) {
                g->OnDeviceLost();
                g->ResetDevice(1024, 768, false);
            }
            g->SetDefaultRenderStates();
            ui::SpriteSet::ResetForTests();
            res::ResMan::ResetForTests();
        }
        screen::ResetScreenValues();
        util::Random::ResetForTests();
    }

    // A frame cleared to the colour, what draw puts there, and the back buffer's pixels.
    std::vector<uint32_t> Frame(const std::function<void()>& draw, uint32_t clear = 0xFF000000u) {
        EXPECT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->SetLinearFiltering(false);
        g->Clear(clear, 1.0f, 0, true, false, false);
        draw();
        g->EndScene();
        return graphics_test::BackBufferPixels(g);
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
        return px[size_t(y) * 1024 + size_t(x)];
    }
    // An untextured quad in design pixels.
    void Fill(float x, float y, float w, float h, uint32_t color) {
        gfx::Vertex v[6];
        gfx::BuildQuad({x / 1024, y / 768}, {w / 1024, h / 768}, {0, 0}, {1, 1}, color, v);
        g->SetTexture(0, nullptr);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
    }
    // Loses the device as a window switch does, and lets the renderer reset it.
    void LoseDevice() {
        g->device->SimulateDeviceLoss(1);
        EXPECT_FALSE(g->BeginScene());
        g->OnDeviceLost();
        g->deviceLost = true;
    }
    void ResetDevice() { ASSERT_TRUE(g->ResetDevice(1024, 768, false)); }

    Dx8Graphics* g = nullptr;
};

// Channels of 0xAARRGGBB.
inline int Red(uint32_t p) {
    return int((p >> 16) & 0xFF);
}
inline int Green(uint32_t p) {
    return int((p >> 8) & 0xFF);
}
inline int Blue(uint32_t p) {
    return int(p & 0xFF);
}
inline int Alpha(uint32_t p) {
    return int(p >> 24);
}

} // namespace vfx_test
