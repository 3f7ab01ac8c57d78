// The close-up zoom: the overlay drawn through a render target of the next powers of two above the
// screen, growing out of (or shrinking onto) its item while it fades, checked in pixels on OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/screen_values.h"
#include "game/morv_overlay_anim.h"
#include "gameflow/flow_test_support.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"

namespace {

// An overlay whose content is the whole screen in red.
class RedOverlay : public hom::HOMOverlay {
public:
    RedOverlay() : HOMOverlay("red", nullptr) {}
    void RenderContent(const math::Vec2&, float) override {
        Graphics* g = Graphics::Instance();
        gfx::Vertex v[6];
        gfx::BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 0xFFFF0000u, v);
        g->SetTexture(0, nullptr);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
        ++draws;
    }
    int draws = 0;
};

class ChapterZoom : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        graphics = flow_test::InstallGlGraphics();
        if (!graphics) {
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL context here";
        }
        graphics->SetDefaultRenderStates();
        screen::SetScreenSize(1024, 768);
    }
    void TearDown() override {
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
    }
    // The animation after `seconds`, drawn over black; the frame read back.
    std::vector<uint32_t> DrawAt(MORVOverlayAnim& anim, float seconds) {
        anim.Start();
        anim.Tick(seconds);
        EXPECT_TRUE(graphics->BeginScene());
        graphics->SetDefaultRenderStates();
        graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
        anim.Render({0.0f, 0.0f}, 1.0f);
        graphics->EndScene();
        return flow_test::ReadBackBuffer(*graphics);
    }
    static int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }

    Dx8Graphics* graphics = nullptr;
    RedOverlay overlay;
};

TEST_F(ChapterZoom, TheTargetIsTheNextPowersOfTwoAboveTheScreen) {
    struct Case {
        uint32_t width, height;
        int targetWidth, targetHeight;
        float uvX, uvY;
    } cases[] = {{1024, 768, 1024, 1024, 1.0f, 0.75f}, {1280, 800, 2048, 1024, 0.625f, 0.78125f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        screen::SetScreenSize(c.width, c.height);
        MORVOverlayAnim anim(&overlay, 0.0f, 1.0f, false);
        anim.Start();
        EXPECT_EQ(anim.targetWidth, c.targetWidth);
        EXPECT_EQ(anim.targetHeight, c.targetHeight);
        ASSERT_NE(anim.GetTarget(), nullptr);
        EXPECT_EQ(anim.GetTarget()->GetWidth(), c.targetWidth);
        EXPECT_EQ(anim.GetTarget()->GetHeight(), c.targetHeight);
        EXPECT_FLOAT_EQ(screen::values.Width() / float(anim.targetWidth), c.uvX);
        EXPECT_FLOAT_EQ(screen::values.Height() / float(anim.targetHeight), c.uvY);
    }
}

// An eighth of a second in, the opening zoom covers the middle quarter of the screen's width at a quarter
// strength; the closing one three quarters at three quarters' strength.
TEST_F(ChapterZoom, GrowsAndShrinksAboutTheCentreWhileFading) {
    struct Case {
        float from, to;
        bool closes;
        int red;      // in the middle
        int edgeLeft; // the quad's left edge, in pixels
    } cases[] = {{0.0f, 1.0f, false, 64, 384}, {1.0f, 0.0f, true, 191, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closes ? "out" : "in");
        MORVOverlayAnim anim(&overlay, c.from, c.to, c.closes);
        const std::vector<uint32_t> frame = DrawAt(anim, 0.125f);
        ASSERT_EQ(frame.size(), 1024u * 768u);
        EXPECT_GT(overlay.draws, 0);
        EXPECT_NEAR(Red(flow_test::Pixel(frame, 512, 384)), c.red, 3);
        EXPECT_NEAR(Red(flow_test::Pixel(frame, c.edgeLeft + 4, 384)), c.red, 3);
        EXPECT_EQ(Red(flow_test::Pixel(frame, c.edgeLeft - 4, 384)), 0);
        EXPECT_EQ(Red(flow_test::Pixel(frame, 512, 20)), 0);
    }
}

// The zoom starts at the item: at a quarter second the opening quad's centre is half-way between the
// item and the screen's centre.
TEST_F(ChapterZoom, StartsFromTheTargetPoint) {
    MORVOverlayAnim anim(&overlay, 0.0f, 1.0f, false);
    anim.targetPoint = {0.875f, 0.5f};
    const std::vector<uint32_t> frame = DrawAt(anim, 0.25f);
    EXPECT_FLOAT_EQ(anim.offset.x, 0.1875f);
    // The quad spans 0.4375 .. 0.9375 of the width.
    EXPECT_EQ(Red(flow_test::Pixel(frame, 440, 384)), 0);
    EXPECT_NEAR(Red(flow_test::Pixel(frame, 460, 384)), 128, 3);
    EXPECT_NEAR(Red(flow_test::Pixel(frame, 950, 384)), 128, 3);
    EXPECT_EQ(Red(flow_test::Pixel(frame, 970, 384)), 0);
}

TEST(ChapterZoomTiming, FinishesAfterHalfASecondWithOrWithoutATarget) {
    // Without a graphics object there is no render target, and the timing is the same.
    if (Graphics::Instance())
        GTEST_SKIP() << "a graphics object is installed";
    for (bool closes : {false, true}) {
        SCOPED_TRACE(closes);
        RedOverlay overlay;
        MORVOverlayAnim anim(&overlay, closes ? 1.0f : 0.0f, closes ? 0.0f : 1.0f, closes);
        anim.Start();
        EXPECT_EQ(anim.GetTarget(), nullptr);
        anim.Tick(0.49f);
        EXPECT_FALSE(anim.IsFinished());
        EXPECT_FALSE(overlay.closed);
        anim.Tick(0.02f);
        EXPECT_TRUE(anim.IsFinished());
        EXPECT_EQ(overlay.closed, closes);
        EXPECT_EQ(overlay.draws, 0);
    }
}

} // namespace
