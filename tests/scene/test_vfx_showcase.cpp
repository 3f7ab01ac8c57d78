// The effects' showcase pages on OpenGL with the built sample content: each page's frame after a few
// seconds, its effect upright and where it belongs; and every render-target page drawing again after a
// device loss in the middle of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "foundation/frame_timer.h"
#include "game/showcase_page.h"
#include "game/showcase_vfx_common.h"
#include "graphics/font_manager.h"
#include "scene/part2d_cache.h"
#include "ui/ui_manager.h"
#include "vfx_test_support.h"

using namespace vfx_test;
namespace fs = std::filesystem;

namespace {

class VfxShowcase : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!g)
            return;
        previous = fs::current_path();
        fs::current_path(fs::path(ENGINE_BINARY_DIR) / "content");
        ui::UIManager::ResetForTests();
        part2d::Part2DCache::ResetForTests();
        util::FrameTimer::ResetForTests();
        font = std::make_unique<ui_test::FontScope>("title");
        font->font->paint = true;
    }
    void TearDown() override {
        if (g) {
            page.reset();
            font.reset();
            ui::UIManager::ResetForTests();
            part2d::Part2DCache::ResetForTests();
            fs::current_path(previous);
        }
        GlTest::TearDown();
    }

    void Open(const std::string& name) {
        for (const auto& entry : showcase::PageRegistry::List())
            if (entry.name == name)
                page = entry.make();
        ASSERT_NE(page, nullptr) << name;
        page->Enter();
    }
    // Frames at 60 a second, as the showcase runs them; a frame the device refuses is skipped and the
    // device reset, as the game loop does. The pixels of the last frame.
    std::vector<uint32_t> Run(int frames, const std::function<void(int)>& before = {}) {
        std::vector<uint32_t> px;
        for (int i = 0; i < frames; ++i) {
            if (before)
                before(i);
            util::FrameTimer& timer = util::FrameTimer::Instance();
            timer.totalTime += 1.0f / 60.0f;
            page->Tick(1.0f / 60.0f);
            if (!g->BeginScene()) {
                g->OnDeviceLost();
                g->ResetDevice(1024, 768, false);
                continue;
            }
            g->SetDefaultRenderStates();
            g->Clear(0xFF000000u, 1.0f, 0, true, false, false);
            page->RenderUnderUI();
            page->RenderOverUI();
            g->EndScene();
            if (i == frames - 1)
                px = graphics_test::BackBufferPixels(g);
        }
        if (const char* dump = std::getenv("VFX_DUMP"); dump && !px.empty()) {
            const auto tga = MakeTga(1024, 768, px);
            const std::string name = std::string(dump) + "/" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".tga";
            std::ofstream(name, std::ios::binary)
                .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
        }
        return px;
    }
    // A picture of the content drawn alone over the screen, as the pages draw their backdrops.
    std::vector<uint32_t> Picture(const std::string& file, uint32_t tint = 0xFFFFFFFFu) {
        showcase::Backdrop b;
        b.Show(file);
        b.sprite.color = tint;
        return Frame([&] { b.Render(); });
    }
    // Pixels of a rectangle that differ from a reference by more than a threshold in any channel.
    static int Changed(const std::vector<uint32_t>& px, const std::vector<uint32_t>& ref, int x0, int y0,
                       int x1, int y1, int threshold = 40) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t a = At(px, x, y), b = At(ref, x, y);
                if (std::abs(Red(a) - Red(b)) > threshold || std::abs(Green(a) - Green(b)) > threshold ||
                    std::abs(Blue(a) - Blue(b)) > threshold)
                    ++n;
            }
        return n;
    }
    // Pixels of a rectangle near a colour.
    static int Count(const std::vector<uint32_t>& px, uint32_t colour, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Near(At(px, x, y), colour, 3);
        return n;
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 6) {
        return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance &&
               std::abs(Blue(a) - Blue(b)) <= tolerance;
    }

    fs::path previous;
    std::unique_ptr<showcase::ShowcasePage> page;
    std::unique_ptr<ui_test::FontScope> font;
};

constexpr uint32_t kCream1 = 0xFFF3E9D2u; // the first spread's paper
constexpr uint32_t kCream2 = 0xFFEEF0DAu; // the second's
constexpr uint32_t kSeal = 0xFFB5462Eu;   // the red seal on both

TEST_F(VfxShowcase, EveryEffectHasItsPage) {
    VFX_REQUIRE_GL(g);
    for (const char* name : {"book", "splash", "texts", "blur", "lights", "zoom", "fountain", "snow", "water",
                             "smoke", "lightning", "lines", "grid"})
        EXPECT_GE(showcase::PageRegistry::IndexOf(name), 0) << name;
}

TEST_F(VfxShowcase, BookTurnsItsPageOverTheNewSpread) {
    VFX_REQUIRE_GL(g);
    Open("book");
    // The first turn (forward) starts after half a second; 29 frames later it is three tenths through.
    // Spread at (205, 115), 614 x 461. The leaf (the old right page) has lifted from the right and lies
    // over the left page, between the fold (from x 430 at the top to 300 at the bottom) and its outer
    // edge (from 620 down to 395).
    const auto px = Run(60);
    EXPECT_TRUE(Near(At(px, 250, 540), kCream1)) << std::hex << At(px, 250, 540); // old left page
    EXPECT_TRUE(Near(At(px, 420, 420), kCream1)) << std::hex << At(px, 420, 420); // the leaf
    EXPECT_TRUE(Near(At(px, 480, 540), kCream2)) << std::hex << At(px, 480, 540); // new left page
    EXPECT_TRUE(Near(At(px, 740, 540), kCream2)) << std::hex << At(px, 740, 540); // new right page
    EXPECT_TRUE(Near(At(px, 660, 463), kSeal, 12)); // its seal, low on the right
    // Upright: the old left page's title is at its top, nothing at its bottom.
    int title = 0, mirrored = 0;
    for (int y = 150; y < 195; ++y)
        for (int x = 253; x < 300; ++x)
            title += Red(At(px, x, y)) < 150;
    for (int y = 496; y < 541; ++y)
        for (int x = 215; x < 250; ++x)
            mirrored += Red(At(px, x, y)) < 150;
    EXPECT_GT(title, 50);
    EXPECT_EQ(mirrored, 0);
    EXPECT_EQ(At(px, 100, 400), 0xFF000000u); // outside the spread
}

TEST_F(VfxShowcase, SplashRevealsTheWaterThroughItsCircleAndBlots) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    const auto pond = Picture("effects/water_bg.png");
    Open("splash");
    const auto px = Run(120);
    EXPECT_TRUE(Near(At(px, 512, 346), At(pond, 512, 346))); // the circle's middle
    EXPECT_TRUE(Near(At(px, 225, 522), At(pond, 225, 522))); // the first blot, low on the left
    EXPECT_TRUE(Near(At(px, 225, 246), At(room, 225, 246))); // not its mirror image
    EXPECT_TRUE(Near(At(px, 20, 20), At(room, 20, 20)));
    EXPECT_TRUE(Near(At(px, 1000, 740), At(room, 1000, 740)));
}

TEST_F(VfxShowcase, FloatingTextsRiseFromWhereTheyAppear) {
    VFX_REQUIRE_GL(g);
    Open("texts");
    const auto px = Run(20); // "Found!" at (0.3, 0.6), a third of its way up
    int yellow = 0, top = 1000, bottom = 0;
    for (int y = 380; y < 500; ++y)
        for (int x = 240; x < 380; ++x) {
            // Pale yellow, a little faded over the room.
            const uint32_t p = At(px, x, y);
            if (Red(p) > 200 && Green(p) > 170 && Red(p) - Blue(p) > 50) {
                ++yellow;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(yellow, 100);
    // Centred on the point, then risen: 20 pixels high, about 25 pixels up.
    EXPECT_GT(top, 420);
    EXPECT_LT(bottom, 455);
}

TEST_F(VfxShowcase, BlurSoftensTheRoomAndKeepsItUpright) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    Open("blur");
    const auto px = Run(3);
    // The window's left edge (x 640) softened: between the wall and the frame.
    const int wall = Blue(At(room, 600, 250)), frame = Blue(At(room, 660, 250)),
              edge = Blue(At(px, 640, 250));
    EXPECT_GT(edge, std::min(wall, frame) + 4);
    EXPECT_LT(edge, std::max(wall, frame) - 4);
    // The table top is still at the bottom, brown; the wall above it is grey-blue.
    EXPECT_GT(Red(At(px, 400, 485)), Blue(At(px, 400, 485)));
    EXPECT_LT(Red(At(px, 400, 283)), Blue(At(px, 400, 283)));
    // The sharp inset at the top left shows the room small.
    EXPECT_TRUE(Near(At(px, 20 + 4, 24 + 4), At(room, 14, 14), 12));
}

TEST_F(VfxShowcase, LightsBrightenTheRoomWhereTheyStand) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    Open("lights");
    const auto px = Run(10);
    // Under the lamp nearly the room itself; in a far corner only the ambient share of it.
    EXPECT_GT(Red(At(px, 368, 422)), Red(At(room, 368, 422)) * 3 / 4);
    EXPECT_LT(Red(At(px, 1010, 10)), Red(At(room, 1010, 10)) / 4 + 2);
    // The torch starts at the bottom middle.
    EXPECT_GT(Red(At(px, 512, 614)), Red(At(room, 512, 614)) / 2);
}

TEST_F(VfxShowcase, MagnifierShowsTheAreaUnderTheMouseTwiceAsLarge) {
    VFX_REQUIRE_GL(g);
    const auto paper = Picture("effects/book_1.png");
    Open("zoom");
    page->OnMouseMove({0.5f, 0.5f}, {737.0f / 1024, 561.0f / 768});
    const auto px = Run(2);
    // The seal (at 760, 580, radius 80) seen through the lens centred at (737, 561): twice as far out.
    EXPECT_TRUE(Near(At(paper, 850, 560), kCream1));
    EXPECT_TRUE(Near(At(px, 850, 560), kSeal, 12)) << std::hex << At(px, 850, 560);
    EXPECT_TRUE(Near(At(px, 737, 561), At(paper, 737, 561), 12));
    // Outside the lens the page as it is.
    EXPECT_TRUE(Near(At(px, 200, 200), At(paper, 200, 200)));
    EXPECT_TRUE(Near(At(px, 900, 400), At(paper, 900, 400)));
}

TEST_F(VfxShowcase, FountainRisesFromItsSpout) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    Open("fountain");
    const auto px = Run(2);
    const int above = Changed(px, room, 380, 200, 644, 650);
    const int below = Changed(px, room, 380, 670, 644, 760);
    EXPECT_GT(above, 500);
    EXPECT_LT(below, above / 20);
}

TEST_F(VfxShowcase, SnowFallsOverTheWholeScreen) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    Open("snow");
    const auto px = Run(2);
    EXPECT_GT(Changed(px, room, 0, 0, 512, 384, 30), 30);
    EXPECT_GT(Changed(px, room, 512, 384, 1024, 768, 30), 30);
}

TEST_F(VfxShowcase, WaterRipplesBelowItsSurfaceOnly) {
    VFX_REQUIRE_GL(g);
    const auto pond = Picture("effects/water_bg.png");
    Open("water");
    const auto px = Run(40);
    // Above the surface the picture as it is; below, the same picture shaded to 200/255 and rippled.
    EXPECT_EQ(Changed(px, pond, 0, 0, 1024, 300, 2), 0);
    const int ripples = Changed(px, pond, 0, 320, 1000, 760, 60);
    EXPECT_GT(ripples, 0);
    int close = 0, total = 0;
    for (int y = 330; y < 760; y += 7)
        for (int x = 0; x < 990; x += 7, ++total)
            close += std::abs(Blue(At(px, x, y)) - Blue(At(pond, x, y)) * 200 / 255) <= 12;
    EXPECT_GT(close, total * 8 / 10); // upright: the gradient runs the same way
}

TEST_F(VfxShowcase, SmokeRisesAboveItsTwoVents) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    Open("smoke");
    const auto px = Run(2);
    EXPECT_GT(Changed(px, room, 200, 300, 420, 700, 20), 500);
    EXPECT_GT(Changed(px, room, 640, 300, 820, 690, 20), 500);
    EXPECT_LT(Changed(px, room, 0, 0, 1024, 100, 20), 200);
}

TEST_F(VfxShowcase, LightningStrikesFromTheSkyToTheGround) {
    VFX_REQUIRE_GL(g);
    Open("lightning");
    const auto px = Run(1);
    // The first strike ends at (461, 653): bright pixels down from the top to there, none far below.
    int high = 0, mid = 0, low = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 200; x < 824; ++x)
            if (Red(At(px, x, y)) > 180 && Blue(At(px, x, y)) > 180)
                (y < 250 ? high : y < 650 ? mid : y > 680 ? low : mid) += 1;
    EXPECT_GT(high, 20);
    EXPECT_GT(mid, 20);
    EXPECT_EQ(low, 0);
}

TEST_F(VfxShowcase, RopesHangFromTheirPegs) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    Open("lines");
    const auto px = Run(1);
    for (int mode = 0; mode < 4; ++mode) {
        const int peg = int((0.14f + 0.24f * float(mode)) * 1024);
        // Rope below the peg; nothing of it above.
        EXPECT_GT(Changed(px, room, peg - 60, 120, peg + 60, 400, 30), 300) << mode;
        EXPECT_EQ(Changed(px, room, peg - 40, 0, peg + 40, 50, 30), 0) << mode;
    }
}

TEST_F(VfxShowcase, GridTracesItsSignWithSparks) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png", 0xFF606060u);
    Open("grid");
    const auto px = Run(90);
    // Sparks and the riding dot along the star's first lines; nothing in the corners.
    EXPECT_GT(Changed(px, room, 300, 130, 720, 500, 50), 100);
    EXPECT_EQ(Changed(px, room, 0, 600, 150, 740, 50), 0);
}

TEST_F(VfxShowcase, RenderTargetPagesDrawAgainAfterADeviceLoss) {
    VFX_REQUIRE_GL(g);
    const auto room = Picture("effects/dark_room.png");
    const auto pond = Picture("effects/water_bg.png");
    const std::map<std::string, std::function<void(const std::vector<uint32_t>&)>> checks = {
        {"splash", [&](const auto& px) { EXPECT_TRUE(Near(At(px, 512, 346), At(pond, 512, 346))); }},
        {"blur", [&](const auto& px) { EXPECT_GT(Red(At(px, 400, 485)), Blue(At(px, 400, 485))); }},
        {"lights",
         [&](const auto& px) { EXPECT_GT(Red(At(px, 368, 422)), Red(At(room, 368, 422)) * 3 / 4); }},
        {"zoom", [&](const auto& px) { EXPECT_TRUE(Near(At(px, 850, 560), kSeal, 12)); }},
        {"water", [&](const auto& px) { EXPECT_GT(Changed(px, pond, 0, 320, 1000, 760, 12), 1000); }},
    };
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        Open(name);
        page->OnMouseMove({0.5f, 0.5f}, {737.0f / 1024, 561.0f / 768});
        Run(20);
        const auto px = Run(40, [&](int i) {
            if (i == 5)
                g->device->SimulateDeviceLoss(2);
        });
        ASSERT_FALSE(px.empty());
        check(px);
        page->Exit();
        page.reset();
    }
    // The book mid-turn: the snapshots went with the device, so the new spread shows whole (none of the
    // old one's paper on the right page); the turn back takes new snapshots and draws again.
    Open("book");
    auto px = Run(60, [&](int i) {
        if (i == 50)
            g->device->SimulateDeviceLoss(1);
    });
    EXPECT_EQ(Count(px, kCream1, 520, 130, 800, 560), 0);
    EXPECT_GT(Count(px, kCream2, 520, 130, 800, 560), 20000);
    px = Run(145); // the turn back starts 0.8 s after the first ends and is three tenths through
    EXPECT_GT(Count(px, kCream2, 520, 130, 800, 560), 2000); // its flap: the old spread's right half
    EXPECT_GT(Count(px, kCream1, 520, 130, 800, 560), 2000); // beneath: the new spread
}

} // namespace
