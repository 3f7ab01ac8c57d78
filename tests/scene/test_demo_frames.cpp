// The sample game's demo scene drawn on OpenGL from the built content, as the showcase draws it: the
// background layer, a UI band, the foreground layer. A sequence of frames checks that the clouds lie on
// their sides of the UI, that the character changes pose as it walks, and that the fire burns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/resman.h"
#include "graphics/dx8_surface.h"
#include "scene/bg_scene.h"
#include "scene/scene_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBand = 0xFF404850u;

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFu;
}

class DemoFrames : public testing::Test {
protected:
    void SetUp() override {
        content = fs::path(ENGINE_BINARY_DIR) / "content";
        if (!fs::exists(content / "backgrounds" / "tile_a.png") ||
            !fs::exists(content / "anim" / "mega.pak")) {
            if (std::getenv("CI"))
                FAIL() << "the demo scene's content is not built";
            GTEST_SKIP() << "the demo scene's pictures are not built (ImageMagick missing)";
        }
        previous = fs::current_path();
        fs::current_path(content);
        scene_test::ResetScene();
        graphics_test::StartGraphics(g, true);
        if (HasFatalFailure() || IsSkipped())
            return;
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Dx8Surface::RegisterSurfaceTypes();
        ui::SpriteSet::Instance().Load("effects/sprites.lua", true);
        ASSERT_TRUE(scene.Load("backgrounds/demo.lua"));
        scene.Tick(0.0f); // decals load their pictures on their first visible tick
    }
    void TearDown() override {
        scene.ClearElements();
        scene.FreeTiles();
        scene_test::ResetScene();
        res::ResMan::ResetForTests();
        Graphics::DestroyInstance();
        if (!previous.empty())
            fs::current_path(previous);
    }
    // Background layer, an opaque band along the bottom tenth (the UI), foreground layer.
    std::vector<uint32_t> Frame() {
        return ui_test::DrawFrame(g, [this] {
            scene.RenderBackground(1.0f);
            gfx::Vertex band[6];
            gfx::BuildQuad(math::Vec2(0.0f, 0.9f), math::Vec2(1.0f, 0.1f), math::Vec2(), math::Vec2(1, 1),
                           kBand, band);
            g->SetTexture(0, nullptr);
            g->DrawPrimitive(band, 6, gfx::kTriangleList);
            scene.RenderForeground(1.0f);
        });
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y * 1024 + x)]; }
    // Pixels of the box that differ by more than a little between two frames.
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1,
                       int y1) {
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = At(a, x, y), q = At(b, x, y);
                for (int shift : {0, 8, 16})
                    if (std::abs(int(Channel(p, shift)) - int(Channel(q, shift))) > 24) {
                        ++changed;
                        break;
                    }
            }
        return changed;
    }

    fs::path content, previous;
    Dx8Graphics* g = nullptr;
    background::BGScene scene;
};

TEST_F(DemoFrames, CloudsLieOnTheirSidesOfTheUIAndTheCharacterWalksAndTheFireBurns) {
    const std::vector<uint32_t> first = Frame();
    ASSERT_EQ(first.size(), size_t(1024 * 768));
    // The back cloud (Sort -3, at 0.05, 0.86) is under the band; the front one (Sort 2, at 0.55, 0.86) is
    // over it. Both are sampled where the cloud picture is opaque: 150, 60 pixels into it.
    const uint32_t back = At(first, 51 + 150, 660 + 60);
    const uint32_t front = At(first, 563 + 150, 660 + 60);
    EXPECT_EQ(back & 0xFFFFFF, kBand & 0xFFFFFF) << std::hex << back;
    EXPECT_GT(Channel(front, 16), 200u) << std::hex << front;
    EXPECT_GT(Channel(front, 0), 200u) << std::hex << front;
    // Above the band the back cloud shows too.
    EXPECT_GT(Channel(At(first, 51 + 150, 660 + 25), 16), 180u);

    // A fifth of a second later (six frames of 30): the walker's limbs have moved, and the fire has
    // risen above its rectangle.
    const background::BGElement* walker = nullptr;
    for (const auto& element : scene.GetForegroundLayer())
        if (element->GetTypeCode() == background::BGElement::kBiped)
            walker = element.get();
    ASSERT_NE(walker, nullptr);
    const math::Vec2 feet = walker->GetScreenPos(scene.GetCamera(), 1.0f);
    const int fx = int(feet.x * 1024.0f), fy = int(feet.y * 768.0f);
    for (int i = 0; i < 12; ++i)
        scene.Tick(1.0f / 60.0f);
    const std::vector<uint32_t> later = Frame();
    const int walked = Changed(first, later, fx - 50, fy - 170, fx + 50, fy + 4);
    EXPECT_GT(walked, 150) << "the character did not change pose";

    // The fire's rectangle is at (0.62, 0.8) in the scene; its flames rise above it.
    int bright = 0;
    for (int y = 560; y < 614; ++y)
        for (int x = 620; x < 700; ++x) {
            const uint32_t p = At(later, x, y);
            bright += Channel(p, 16) > 220 && Channel(p, 8) > 120;
        }
    EXPECT_GT(bright, 20) << "no flames";
    EXPECT_GT(Changed(first, later, 620, 560, 700, 614), 20);
}

} // namespace
