// The inner glow in pixels on OpenGL: the item's picture drawn once as it is and twice added over itself
// in the glow's cyan (0x4CE5FF) at the pulse's strength, read back from the frame it was drawn in.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "game/morv_item_glow.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics_test_support.h"
#include "hom/rooms/hom_item.h"
#include "hom_actions/room_fx_test_support.h"
#include "scene/part2d_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGrey = 0x40;
// The picture: 64 x 64 pixels of opaque grey, with its top-left corner at pixel (256, 192).
constexpr int kLeft = 256;
constexpr int kTop = 192;
constexpr int kSide = 64;

class GlowPixels : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        folder = fs::temp_directory_path() / ("glow_pixels_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);
        graphics_test::StartGraphics(g, true);
        if (HasFatalFailure() || IsSkipped())
            return;
        screen::SetScreenSize(1024, 768);
        // No cached particle system may keep a picture of another renderer, here or in the next test.
        part2d::Part2DCache::ResetForTests();
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Dx8Surface::RegisterSurfaceTypes();
        room_fx_test::WriteSolidTga((folder / "glow_item.tga").string(), kSide, kSide,
                                    0xFF000000u | (kGrey << 16) | (kGrey << 8) | kGrey);
    }
    void TearDown() override {
        part2d::Part2DCache::ResetForTests();
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::vector<uint32_t> Draw(MORVInnerGlow& glow, const math::Vec2& offset = math::Vec2(0.0f, 0.0f)) {
        EXPECT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->SetLinearFiltering(false);
        g->Clear(0xFF000000u, 1.0f, 0, true, false, false);
        EXPECT_TRUE(glow.RenderFront(math::Vec2(0.0f, 0.0f), offset, 1.0f));
        g->EndScene();
        return graphics_test::BackBufferPixels(g);
    }

    Dx8Graphics* g = nullptr;
    fs::path previous;
    fs::path folder;
};

struct GlowCase {
    float seconds;
    int alpha; // the tint's alpha: truncate(level x 255)
};

class GlowPulsePixels : public GlowPixels, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(GlowPulsePixels, ThePictureShowsWithTheCyanAddedTwiceAtThePulsesStrength) {
    hom::HOMItem item;
    item.name = "glow_item.tga";
    item.position = math::Vec2(float(kLeft) / 1024.0f, float(kTop) / 768.0f);
    MORVInnerGlow glow(&item);
    for (int i = 0, steps = int(std::lround(GetParam().seconds / 0.05f)); i < steps; ++i)
        glow.Tick(0.05f);
    const std::vector<uint32_t> px = Draw(glow);
    ASSERT_EQ(px.size(), 1024u * 768u);

    // Each additive pass adds tint x picture x alpha.
    const float a = float(GetParam().alpha) / 255.0f;
    const auto expected = [&](int tint) {
        return std::min(255, int(std::lround(kGrey + 2.0f * a * float(tint) * float(kGrey) / 255.0f)));
    };
    for (const auto& [x, y] : {std::pair{kLeft + 2, kTop + 2}, std::pair{kLeft + 32, kTop + 32},
                               std::pair{kLeft + kSide - 3, kTop + kSide - 3}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const uint32_t p = room_fx_test::At(px, x, y);
        EXPECT_NEAR(room_fx_test::Red(p), expected(0x4C), 2);
        EXPECT_NEAR(room_fx_test::Green(p), expected(0xE5), 2);
        EXPECT_NEAR(room_fx_test::Blue(p), expected(0xFF), 2);
    }
    // Nothing outside the picture.
    for (const auto& [x, y] : {std::pair{kLeft - 3, kTop + 32}, std::pair{kLeft + kSide + 2, kTop + 32},
                               std::pair{kLeft + 32, kTop - 3}, std::pair{kLeft + 32, kTop + kSide + 2}})
        EXPECT_EQ(room_fx_test::At(px, x, y) & 0xFFFFFFu, 0u) << x << "," << y;
}

// A scrolled room draws its items moved by its scroll: the glow draws the picture there too, not where the
// item would stand unscrolled.
TEST_F(GlowPixels, InAScrolledRoomThePictureStandsWhereTheRoomDrawsTheItem) {
    constexpr int kScroll = 128;
    hom::HOMItem item;
    item.name = "glow_item.tga";
    item.position = math::Vec2(float(kLeft + kScroll) / 1024.0f, float(kTop) / 768.0f);
    MORVInnerGlow glow(&item);
    const std::vector<uint32_t> px = Draw(glow, math::Vec2(float(kScroll) / 1024.0f, 0.0f));
    ASSERT_EQ(px.size(), 1024u * 768u);
    EXPECT_NEAR(room_fx_test::Red(room_fx_test::At(px, kLeft + 32, kTop + 32)), kGrey, 2);
    EXPECT_EQ(room_fx_test::At(px, kLeft + kScroll + kSide - 8, kTop + 32) & 0xFFFFFFu, 0u);
}

// The level: 0 at first, 0.5 after one second, 0 after two, then 0.4 at each peak 0.8 s later.
INSTANTIATE_TEST_SUITE_P(Times, GlowPulsePixels,
                         ::testing::Values(GlowCase{0.0f, 0}, GlowCase{0.5f, 63}, GlowCase{1.0f, 127},
                                           GlowCase{2.0f, 0}, GlowCase{2.8f, 102}));

} // namespace
