// Blur, lighting and zoom on OpenGL: target sizes, the capture cycle, the box blur, carrying the
// picture over a device reset, the light map multiplied over the screen and the masked magnifier.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/dx8_image_cache.h"
#include "platform/image_test_files.h"
#include "scene/vfx_blur.h"
#include "scene/vfx_lighting.h"
#include "scene/vfx_zoom.h"
#include "vfx_test_support.h"

using namespace vfx_test;

namespace {

class TargetEffects : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (g)
            dir = std::make_unique<ScratchDir>();
    }
    void TearDown() override {
        dir.reset();
        GlTest::TearDown();
    }
    std::unique_ptr<ScratchDir> dir;
};

bool Near(uint32_t a, uint32_t b, int tolerance = 2) {
    return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance &&
           std::abs(Blue(a) - Blue(b)) <= tolerance;
}

TEST_F(TargetEffects, BlurTargetSizeKernelAndCaptureCycle) {
    VFX_REQUIRE_GL(g);
    vfx::VFXBlur blur;
    blur.Init(1024, 768, 32, 0.5f, 3);
    ASSERT_NE(blur.target, nullptr);
    EXPECT_EQ(blur.target->GetWidth(), 512);
    EXPECT_EQ(blur.target->GetHeight(), 512);
    EXPECT_FLOAT_EQ(blur.texScale.x, 1.0f);
    EXPECT_FLOAT_EQ(blur.texScale.y, 0.75f);
    ASSERT_NE(blur.weights, nullptr);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(blur.weights[size_t(i)], 1.0f);
    ImageCache* first = blur.target;
    blur.Init(256, 256, 32, 1.0f, 5); // a second Init changes nothing
    EXPECT_EQ(blur.target, first);
    EXPECT_EQ(blur.kernelSize, 3);

    EXPECT_FALSE(blur.EndCapture());      // nothing begun
    EXPECT_TRUE(blur.Draw({0, 0}, 1.0f)); // no picture yet: asks for a capture
    EXPECT_TRUE(blur.needsCapture);
    ASSERT_TRUE(g->BeginScene());
    blur.BeginCapture();
    EXPECT_TRUE(blur.capturing);
    EXPECT_TRUE(blur.Draw({0, 0}, 1.0f)); // while capturing nothing is drawn
    EXPECT_TRUE(blur.EndCapture());
    g->EndScene();
    EXPECT_FALSE(blur.needsCapture);

    vfx::VFXBlur one;
    one.Init(64, 64, 32, 1.0f, 1);
    EXPECT_NE(one.target, nullptr);
    EXPECT_EQ(one.weights, nullptr);

    LogCapture log;
    for (auto [w, h, s, k] :
         {std::tuple{0, 64, 1.0f, 3}, {64, -1, 1.0f, 3}, {64, 64, 0.0f, 3}, {64, 64, 1.0f, 0}}) {
        vfx::VFXBlur bad;
        bad.Init(w, h, 32, s, k);
        EXPECT_EQ(bad.target, nullptr) << w << " " << h << " " << s << " " << k;
        EXPECT_FALSE(bad.Draw({0, 0}, 1.0f));
    }
    EXPECT_EQ(log.Count("Unable to set up a blur of "), 4);
}

TEST_F(TargetEffects, BlurSoftensAnEdgeDrawsUprightAndSurvivesADeviceReset) {
    VFX_REQUIRE_GL(g);
    vfx::VFXBlur blur;
    blur.Init(1024, 768, 32, 1.0f, 3);
    ASSERT_NE(blur.target, nullptr);
    const auto capture = [&] {
        ASSERT_TRUE(g->BeginScene());
        blur.BeginCapture();
        Fill(0, 0, 512, 384, 0xFFFFFFFFu); // white top-left quarter on transparent black
        ASSERT_TRUE(blur.EndCapture());
        g->EndScene();
    };
    capture();
    auto px = Frame([&] { blur.Draw({0, 0}, 1.0f); }, 0xFF000000u);
    // Each pass of the box loses a little to truncation: white stays all but white.
    EXPECT_TRUE(Near(At(px, 100, 100), 0xFFFFFFFFu, 4)) << std::hex << At(px, 100, 100);
    EXPECT_EQ(At(px, 100, 600), 0xFF000000u); // upright: the white part stays at the top
    EXPECT_EQ(At(px, 700, 100), 0xFF000000u);
    // Across the edge the 3 x 3 box leaves values between black and white.
    const int edge = Red(At(px, 511, 100));
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);

    // Kept in system memory over a device loss and written back afterwards.
    ASSERT_TRUE(blur.BackupContents());
    const uint32_t before = At(px, 511, 100);
    LoseDevice();
    EXPECT_FALSE(blur.BackupContents());
    ResetDevice();
    px = Frame([&] { blur.Draw({0, 0}, 1.0f); }, 0xFF000000u);
    EXPECT_TRUE(blur.needsCapture); // the target's picture went with the device
    EXPECT_EQ(At(px, 100, 100), 0xFF000000u);
    ASSERT_TRUE(blur.RestoreContents());
    px = Frame([&] { blur.Draw({0, 0}, 1.0f); }, 0xFF000000u);
    EXPECT_TRUE(Near(At(px, 100, 100), 0xFFFFFFFFu, 4));
    EXPECT_EQ(At(px, 511, 100), before);
}

TEST_F(TargetEffects, LightMapMultipliesTheScreen) {
    VFX_REQUIRE_GL(g);
    dir->WriteBytes("light.png", imagetest::PngArgb(64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFFFFu)));
    vfx::LightingScene scene;
    scene.Init(1024, 1024, 32);
    ASSERT_NE(scene.target, nullptr);
    EXPECT_NE(scene.target->GetLabel().find("vfx_lighting : 136 (vfx::LightingScene::Init)"),
              std::string::npos);
    scene.ambient = 0xFF404040u;
    vfx::LightingScene::Light* light = scene.AddLight("light.png", {0.5f, 0.5f}, 0xFFFFFFFFu, true);
    EXPECT_NEAR(light->size.x, 64.0f / 1024, 1e-6);
    EXPECT_TRUE(light->ownerFlag2);
    // Off the screen to the left after the offset: not drawn; over the left edge: drawn clipped.
    vfx::LightingScene::Light* away = scene.AddLight("light.png", {0.05f, 0.2f}, 0xFFFF0000u, false);
    vfx::LightingScene::Light* edge = scene.AddLight("light.png", {0.27f, 0.2f}, 0xFF00FF00u, false);

    const math::Vec2 offset(0.25f, 0.0f);
    EXPECT_FALSE(away->IsVisible(offset, 1.0f));
    EXPECT_TRUE(edge->IsVisible(offset, 1.0f));
    const auto px = Frame(
        [&] {
            scene.RenderLights(offset, 1.0f);
            Fill(0, 0, 1024, 768, 0xFF808080u); // the finished scene
            scene.Apply();
        },
        0xFF000000u);
    // Ambient: 0x80 times 0x40 / 255; under the white light the scene as it was; under the green light
    // (cut at the screen's left edge) only the scene's green.
    EXPECT_TRUE(Near(At(px, 900, 700), 0xFF202020u)) << std::hex << At(px, 900, 700);
    EXPECT_TRUE(Near(At(px, 256, 384), 0xFF808080u)) << std::hex << At(px, 256, 384);
    EXPECT_TRUE(Near(At(px, 2, 153), 0xFF008000u)) << std::hex << At(px, 2, 153);
    EXPECT_EQ(g->renderStateCache[gfx::kRsAlphaTest], 1u);
    EXPECT_EQ(g->renderStateCache[gfx::kRsSrcBlend], uint32_t(gfx::kBlendSrcAlpha));

    // Removing a light of another scene changes nothing; removing one of this scene closes the gap.
    vfx::LightingScene other;
    vfx::LightingScene::Light* foreign = other.AddLight("light.png", {0.5f, 0.5f}, 0xFFFFFFFFu, false);
    scene.RemoveLight(foreign);
    EXPECT_EQ(scene.lights.size(), 3u);
    scene.RemoveLight(away);
    ASSERT_EQ(scene.lights.size(), 2u);
    EXPECT_EQ(scene.lights[1].get(), edge);
    scene.SetIntensity(0.5f);
    EXPECT_FLOAT_EQ(edge->intensity, 0.5f);
}

TEST_F(TargetEffects, ZoomStretchesTheSourceThroughTheMask) {
    VFX_REQUIRE_GL(g);
    // Sizes first: 102 x 76 pixels in a 128 x 128 target, 307 x 230 in a 512 x 256 one.
    vfx::VFXZoom sized;
    sized.Setup({0, 0}, {0.1f, 0.1f}, {0.5f, 0.5f}, {0.3f, 0.3f}, "none.png");
    ASSERT_NE(sized.sourceTarget, nullptr);
    EXPECT_EQ(sized.sourceTarget->GetWidth(), 128);
    EXPECT_EQ(sized.sourceTarget->GetHeight(), 128);
    EXPECT_EQ(sized.zoomTarget->GetWidth(), 512);
    EXPECT_EQ(sized.zoomTarget->GetHeight(), 256);
    EXPECT_EQ(sized.sourceWidth, 102);
    EXPECT_EQ(sized.sourceHeight, 76);
    EXPECT_EQ(sized.destWidth, 307);
    EXPECT_EQ(sized.destHeight, 230);
    EXPECT_NE(sized.sourceTarget->GetLabel().find("vfx_zoom : 37"), std::string::npos);
    EXPECT_NE(sized.zoomTarget->GetLabel().find("vfx_zoom : 39"), std::string::npos);

    // A 128 x 96 source (red over green) magnified twice into 256 x 192, masked to its left half.
    std::vector<uint32_t> mask(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            mask[size_t(y * 16 + x)] = 0xFFFFFFFFu;
    dir->WriteBytes("mask.png", imagetest::PngArgb(16, 16, mask));
    vfx::VFXZoom zoom;
    zoom.Setup({0, 0}, {0.125f, 0.125f}, {0.5f, 0.5f}, {0.25f, 0.25f}, "mask.png");
    ASSERT_TRUE(zoom.mask.HasImage());
    zoom.mask.size = {0.25f, 0.25f};
    zoom.SetMaskCentre({0.125f, 0.125f});
    zoom.SetDestPosition({0.25f, 0.5f});
    const auto px = Frame(
        [&] {
            ASSERT_TRUE(zoom.sourceTarget->Begin());
            zoom.sourceTarget->Clear(0xFF000000u);
            Fill(0, 0, 128, 48, 0xFFFF0000u);
            Fill(0, 48, 128, 48, 0xFF00FF00u);
            zoom.sourceTarget->End();
            zoom.Capture(0.0f);
            zoom.Draw({0, 0}, 1.0f);
        },
        0xFF0000FFu);
    // Destination at (256, 384), 256 x 192: red rows 384..479, green 480..575, in the left half only.
    EXPECT_EQ(At(px, 300, 400), 0xFFFF0000u);
    EXPECT_EQ(At(px, 300, 470), 0xFFFF0000u);
    EXPECT_EQ(At(px, 300, 490), 0xFF00FF00u);
    EXPECT_EQ(At(px, 380, 570), 0xFF00FF00u);
    EXPECT_EQ(At(px, 450, 400), 0xFF0000FFu); // masked off
    EXPECT_EQ(At(px, 300, 600), 0xFF0000FFu);
    EXPECT_EQ(g->renderStateCache[gfx::kRsColorWrite], 255u);

    LogCapture log;
    vfx::VFXZoom empty;
    empty.Setup({0, 0}, {0.0f, 0.1f}, {0.5f, 0.5f}, {0.3f, 0.3f}, "mask.png");
    EXPECT_EQ(empty.zoomTarget, nullptr);
    EXPECT_TRUE(log.Contains("Unable to set up a zoom"));
    empty.Capture(0.0f);
    empty.Draw({0, 0}, 1.0f);
}

} // namespace
