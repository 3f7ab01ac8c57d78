// Render-to-texture targets: drawing into them, reading them back, blurring, and coming back after a
// device reset; on OpenGL for pixels and on the recording device for the bookkeeping.
#include "graphics/dx8_image_cache.h"

#include "foundation/memory_ledger.h"

#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace graphics_test;

namespace {

// Binds a render target like a picture.
class TargetImage : public Image {
public:
    explicit TargetImage(ImageCache* t) : target(t) {}
    bool Bind(int stage) override { return target->Bind(stage); }
    ImageCache* target;
};

class RenderTargetTest : public ::testing::Test {
protected:
    void Start(bool gl, int w = 1024, int h = 768) {
        screen::ResetScreenValues();
        StartGraphics(g, gl, w, h);
        if (HasFatalFailure() || IsSkipped())
            return;
        g->SetDefaultRenderStates();
        screen::values.pixelSnap = true;
    }
    void TearDown() override {
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
    }

    DX8ImageCache* Acquire(int w, int h, int bits = 32) {
        return static_cast<DX8ImageCache*>(Graphics::AcquireRenderTarget(w, h, bits, "test", "Acquire", 1));
    }
    // A flat quad in design pixels, untextured.
    void Fill(float x, float y, float w, float h, uint32_t color) {
        gfx::Vertex v[6];
        gfx::BuildQuad({x / 1024, y / 768}, {w / 1024, h / 768}, {0, 0}, {1, 1}, color, v);
        g->SetTexture(0, nullptr);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
    }
    void DrawPicture(Image* image, float x, float y, float w, float h) {
        gfx::Vertex v[6];
        gfx::BuildQuad({x / 1024, y / 768}, {w / 1024, h / 768}, {0, 0}, {1, 1}, 0xFFFFFFFF, v);
        g->SetTexture(0, image);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
    }
    std::vector<uint32_t> BackBuffer() { return BackBufferPixels(g); }
    uint32_t BufferPixel(DX8ImageCache* t, int x, int y) {
        uint32_t p;
        std::memcpy(&p, t->PixelBuffer().data() + (size_t(y) * size_t(t->PixelBufferWidth()) + size_t(x)) * 4,
                    4);
        return p;
    }

    Dx8Graphics* g = nullptr;
};

} // namespace

TEST_F(RenderTargetTest, DrawIntoTargetThenDrawItUprightAndReadItBack) {
    Start(true);
    DX8ImageCache* t = Acquire(64, 32);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetWidth(), 64);
    EXPECT_EQ(t->GetHeight(), 32);
    EXPECT_FALSE(t->IsValid());
    EXPECT_FALSE(t->ReadPixels()); // nothing drawn yet

    ASSERT_TRUE(g->BeginScene());
    g->Clear(0xFF0000FF, 1.0f, 0, true, false, false);
    ASSERT_TRUE(t->Begin());
    t->Clear(0xFF00FF00);
    Fill(0, 0, 64, 8, 0xFFFF0000); // a red band along the top
    t->End();
    EXPECT_TRUE(t->IsValid());
    TargetImage image(t);
    DrawPicture(&image, 100, 200, 64, 32);
    g->EndScene();

    const auto px = BackBuffer();
    EXPECT_EQ(px[200 * 1024 + 100], 0xFFFF0000u); // top row of the target is the top of the picture
    EXPECT_EQ(px[207 * 1024 + 163], 0xFFFF0000u);
    EXPECT_EQ(px[208 * 1024 + 100], 0xFF00FF00u);
    EXPECT_EQ(px[231 * 1024 + 163], 0xFF00FF00u);
    EXPECT_EQ(px[232 * 1024 + 100], 0xFF0000FFu); // the frame itself was not touched by the target
    EXPECT_EQ(px[0], 0xFF0000FFu);

    ASSERT_TRUE(t->ReadPixels());
    ASSERT_EQ(t->PixelBuffer().size(), size_t(64 * 32 * 4));
    EXPECT_EQ(BufferPixel(t, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(BufferPixel(t, 63, 7), 0xFFFF0000u);
    EXPECT_EQ(BufferPixel(t, 10, 8), 0xFF00FF00u);
    t->FreePixels();
    EXPECT_EQ(t->PixelBufferWidth(), 0);
    EXPECT_TRUE(t->PixelBuffer().empty());
}

TEST_F(RenderTargetTest, BeginTakesOffsetAndFilteringAndEndGivesThemBack) {
    Start(true);
    DX8ImageCache* t = Acquire(32, 32);
    ASSERT_NE(t, nullptr);
    g->SetLinearFiltering(true);
    screen::values.offsetX = 128;
    screen::values.offsetY = 16;
    ASSERT_TRUE(t->Begin());
    EXPECT_EQ(screen::values.offsetX, 0);
    EXPECT_EQ(screen::values.offsetY, 0);
    EXPECT_FALSE(g->linearFiltering);
    EXPECT_EQ(g->device->GetTextureStageState(0, gfxdev::kTssMagFilter), gfxdev::kTexfPoint);
    EXPECT_FALSE(t->Begin()); // already drawing into it
    t->End();
    EXPECT_EQ(screen::values.offsetX, 128);
    EXPECT_EQ(screen::values.offsetY, 16);
    EXPECT_TRUE(g->linearFiltering);
    t->End(); // a second End changes nothing
    EXPECT_EQ(screen::values.offsetX, 128);
}

TEST_F(RenderTargetTest, LetterboxedFrameIsNotClippedAfterATarget) {
    Start(true);
    // Full screen 1280 x 768 around the design: the frame's viewport is the whole back buffer.
    g->OnDeviceLost();
    ASSERT_TRUE(g->ResetDevice(1280, 768, false));
    g->windowed = false;
    g->marginX = 128;
    DX8ImageCache* t = Acquire(16, 16);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    ASSERT_TRUE(t->Begin());
    t->Clear(0xFFFFFFFF);
    t->End();
    gfxdev::Viewport vp;
    g->device->GetViewport(vp);
    EXPECT_EQ(vp.width, 1280u);
    EXPECT_EQ(vp.height, 768u);
    Fill(1000, 10, 24, 10, 0xFF00FF00); // the right edge of the design area
    g->EndScene();
    const auto px = BackBuffer();
    EXPECT_EQ(px[12 * 1280 + 128 + 1020], 0xFF00FF00u); // design x 1020 is pixel 1148
    EXPECT_EQ(px[12 * 1280 + 128 + 1023], 0xFF00FF00u);
}

TEST_F(RenderTargetTest, ReusedTargetIsClearedWithoutTouchingTheFrame) {
    Start(true);
    DX8ImageCache* t = Acquire(16, 16);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Begin());
    t->Clear(0xFFFFFFFF);
    t->End();
    Graphics::ReleaseRenderTarget(t);

    ASSERT_TRUE(g->BeginScene());
    g->Clear(0xFFFF0000, 1.0f, 0, true, false, false);
    DX8ImageCache* again = Acquire(16, 16); // lent again mid-frame: cleared to 0
    ASSERT_EQ(again, t);
    EXPECT_NE(again->GetLabel().find("Reused"), std::string::npos);
    g->EndScene();
    EXPECT_EQ(BackBuffer()[5 * 1024 + 5], 0xFFFF0000u);
    // Nothing drawn yet: an empty pass makes its content readable.
    ASSERT_TRUE(again->Begin());
    again->End();
    ASSERT_TRUE(again->ReadPixels());
    EXPECT_EQ(BufferPixel(again, 5, 5), 0u);
}

// The pool keeps a target given back, but not its texture: spare targets hold no pixels, and the one
// lent again is made anew, cleared, and draws like a new one.
TEST_F(RenderTargetTest, AGivenBackTargetHoldsNoTextureUntilLentAgain) {
    Start(true);
    const int64_t before = util::MemoryLedger::Held(util::MemoryOwner::Textures);
    DX8ImageCache* t = Acquire(256, 128);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(util::MemoryLedger::Held(util::MemoryOwner::Textures) - before, 256 * 128 * 4);
    ASSERT_TRUE(t->Begin());
    t->Clear(0xFFFFFFFF);
    t->End();
    Graphics::ReleaseRenderTarget(t);
    EXPECT_EQ(t->GetTexture(), nullptr);
    EXPECT_FALSE(t->IsValid());
    EXPECT_EQ(util::MemoryLedger::Held(util::MemoryOwner::Textures), before);
    const auto& spare = g->renderTargetPool->Free();
    ASSERT_NE(std::find(spare.begin(), spare.end(), t), spare.end());

    LogCapture log;
    DX8ImageCache* again = Acquire(256, 128);
    ASSERT_EQ(again, t);
    EXPECT_NE(again->GetLabel().find("Reused"), std::string::npos);
    EXPECT_FALSE(log.Contains("recreating render target")); // not a device reset
    EXPECT_NE(again->GetTexture(), nullptr);
    EXPECT_EQ(util::MemoryLedger::Held(util::MemoryOwner::Textures) - before, 256 * 128 * 4);
    ASSERT_TRUE(again->Begin());
    Fill(0, 0, 4, 4, 0xFF405060);
    again->End();
    ASSERT_TRUE(again->ReadPixels());
    EXPECT_EQ(BufferPixel(again, 1, 1), 0xFF405060u);
    EXPECT_EQ(BufferPixel(again, 100, 100), 0u); // cleared, not the white drawn before
}

TEST_F(RenderTargetTest, BoxBlurReusesBlurredValuesAndDarkensEdges) {
    Start(true);
    struct Case {
        float weight;
        float divisor;
        uint32_t topLeft;
        uint32_t secondOnRow;
    } cases[] = {
        // 4 x 255 / 9 = 113; the next pixel sums 113 + 5 x 255 = 1388, / 9 = 154.
        {1.0f, 0.0f, 113, 154},
        // A divisor given: it is used instead of the weights' sum.
        {1.0f, 18.0f, 56, 73},
        // Weights summing to 0 and no divisor: factor 1, the low 8 bits of each sum.
        {0.0f, 0.0f, 1020 & 0xFF, (1020 + 5 * 255) & 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        DX8ImageCache* t = Acquire(4, 4);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->Begin());
        t->Clear(0xFFFFFFFF);
        t->End();
        const float weights[9] = {c.weight, c.weight, c.weight, c.weight, c.weight,
                                  c.weight, c.weight, c.weight, c.weight};
        t->Convolve(weights, 3, 3, c.divisor);
        ASSERT_TRUE(t->ReadPixels());
        EXPECT_EQ(BufferPixel(t, 0, 0), c.topLeft * 0x01010101u);
        EXPECT_EQ(BufferPixel(t, 1, 0), c.secondOnRow * 0x01010101u);
        Graphics::ReleaseRenderTarget(t);
    }
}

TEST_F(RenderTargetTest, ContentCarriedOverADeviceResetByReadAndWrite) {
    Start(true);
    DX8ImageCache* t = Acquire(8, 8);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Begin());
    t->Clear(0xFF102030);
    Fill(0, 0, 4, 8, 0xFFA0B0C0);
    t->End();
    ASSERT_TRUE(t->ReadPixels());

    g->device->SimulateDeviceLoss(1);
    EXPECT_FALSE(g->BeginScene());
    g->deviceLost = true;
    EXPECT_FALSE(t->Begin()); // the device is lost: nothing happens
    EXPECT_FALSE(t->WritePixels());
    EXPECT_EQ(screen::values.offsetX, 0);
    g->OnDeviceLost();
    EXPECT_EQ(t->GetTexture(), nullptr);
    EXPECT_FALSE(t->IsValid());
    ASSERT_TRUE(g->ResetDevice(1024, 768, false));

    LogCapture log;
    ASSERT_TRUE(t->WritePixels());
    EXPECT_TRUE(log.Contains("recreating render target 8x8"));
    EXPECT_TRUE(t->IsValid());
    ASSERT_TRUE(g->BeginScene());
    g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    TargetImage image(t);
    DrawPicture(&image, 0, 0, 8, 8);
    g->EndScene();
    const auto px = BackBuffer();
    EXPECT_EQ(px[3 * 1024 + 3], 0xFFA0B0C0u);
    EXPECT_EQ(px[3 * 1024 + 4], 0xFF102030u);

    // A buffer of another size is refused.
    t->FreePixels();
    EXPECT_FALSE(t->WritePixels());
}

TEST_F(RenderTargetTest, CreationFollowsTheDeviceAndReportsFailures) {
    Start(false);
    // A device that needs powers of two enlarges 300 x 200 to 512 x 256.
    g->caps.textureCaps |= gfxdev::kTexCapsPow2;
    DX8ImageCache* t = Acquire(300, 200);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetWidth(), 512);
    EXPECT_EQ(t->GetHeight(), 256);
    EXPECT_EQ(t->GetLabel(), "[512x256x32] test : 1 (Acquire) New");
    g->caps.textureCaps &= ~gfxdev::kTexCapsPow2;

    {
        LogCapture log;
        g->device->FailNext(gfxdev::FailOp::CreateTexture);
        EXPECT_EQ(Acquire(64, 64), nullptr);
        const std::string count = std::to_string(DX8ImageCache::ConstructedCount());
        EXPECT_TRUE(log.Contains("unable to create render target number " + count +
                                 ". [64x64 format: 21] with error : D3DERR_OUTOFVIDEOMEMORY"));
        EXPECT_TRUE(log.Contains("Render Cache status"));
    }
    {
        LogCapture log;
        EXPECT_EQ(Acquire(0, 16), nullptr);
        EXPECT_TRUE(log.Contains("unable to check texture requirements for render to texture 0, 16"));
    }
    // 16-bit targets draw, but their pixels are not copied to the CPU.
    DX8ImageCache* t16 = Acquire(16, 16, 16);
    ASSERT_NE(t16, nullptr);
    ASSERT_TRUE(t16->Begin());
    t16->End();
    EXPECT_FALSE(t16->ReadPixels());
    // 24 and 8 bits become the nearest format a target can have.
    EXPECT_NE(Acquire(16, 16, 24), nullptr);
    EXPECT_NE(Acquire(16, 16, 8), nullptr);

    // Device loss drops every target's objects; a reset is then accepted and Begin restores them.
    g->device->SimulateDeviceLoss(1);
    EXPECT_FALSE(g->BeginScene());
    g->OnDeviceLost();
    EXPECT_TRUE(g->device->LiveDefaultObjects().empty());
    ASSERT_TRUE(g->ResetDevice(1024, 768, false));
    LogCapture log;
    ASSERT_TRUE(t->Begin());
    t->End();
    EXPECT_TRUE(log.Contains("recreating render target 512x256"));
    EXPECT_NE(t->GetTexture(), nullptr);
    EXPECT_EQ(t->PassPair({3, -4}), std::make_pair(3, -4));
}

// Drawing into a target in the middle of a frame (a capture during the update) sets the default states
// for itself; the frame's own blending must hold again after it, on the device and in the pixels.
TEST_F(RenderTargetTest, TheFrameKeepsItsRenderStatesOverATarget) {
    Start(true);
    if (HasFatalFailure() || IsSkipped())
        return;
    DX8ImageCache* t = Acquire(32, 32);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(g->BeginScene());
    g->Clear(0xFF400000, 1.0f, 0, true, false, false);
    g->SetAdditiveBlend(true);
    const uint32_t destBlend = g->device->GetRenderState(gfxdev::kRsDestBlend);
    const uint32_t alphaTest = g->device->GetRenderState(gfxdev::kRsAlphaTestEnable);
    ASSERT_TRUE(t->Begin());
    EXPECT_NE(g->device->GetRenderState(gfxdev::kRsDestBlend), destBlend) << "the target draws with defaults";
    Fill(0, 0, 32, 32, 0xFF00FF00);
    t->End();
    EXPECT_EQ(g->device->GetRenderState(gfxdev::kRsDestBlend), destBlend);
    EXPECT_EQ(g->device->GetRenderState(gfxdev::kRsAlphaTestEnable), alphaTest);
    // Still additive: the red of the quad adds to the red of the frame.
    Fill(100, 100, 64, 64, 0xFF400000);
    g->EndScene();
    const std::vector<uint32_t> px = BackBuffer();
    EXPECT_NEAR(int((px[size_t(132) * 1024 + 132] >> 16) & 0xFF), 0x80, 2);
    EXPECT_NEAR(int((px[size_t(10) * 1024 + 10] >> 16) & 0xFF), 0x40, 2);
}
