// The splash transition (primitive kinds, ink-blot generations, the alpha-only mask and colour-only
// picture on OpenGL) and floating texts.
#include <gtest/gtest.h>

#include "graphics/font_manager.h"
#include "graphics/strman.h"
#include "platform/image_test_files.h"
#include "scene/vfx_simpletext.h"
#include "scene/vfx_splashtrans.h"
#include "vfx_test_support.h"

using namespace vfx_test;

TEST(VfxSplashKinds, FactoryMakesTheThreeKindsByNameIgnoringCase) {
    LogCapture log; // the kinds' pictures are missing here
    util::Random::ResetForTests();
    vfx::VFXSplash splash(0, 0); // no target: the kinds are still made
    EXPECT_TRUE(log.Contains("Unable to make a splash of 0 x 0 pixels"));
    EXPECT_NE(dynamic_cast<VFXSplashSprite*>(splash.AddPrimitive("sprite")), nullptr);
    EXPECT_NE(dynamic_cast<VFXSplashSprite*>(splash.AddPrimitive("Circle")), nullptr);
    EXPECT_NE(dynamic_cast<VFXSplashInkBlob*>(splash.AddPrimitive("INKBLOT")), nullptr);
    EXPECT_EQ(splash.AddPrimitive("splat"), nullptr);
    EXPECT_EQ(splash.Primitives().size(), 3u);
    EXPECT_TRUE(log.Contains("img/circle.png"));
    // Without sprites and target nothing is drawn or ticked.
    splash.RenderToTarget(1.0f);
    EXPECT_FLOAT_EQ(splash.Primitives()[0]->fade.remaining, 1.0f);
}

TEST(VfxSplashKinds, InkBlotGenerationsCountDownToZero) {
    LogCapture log;
    util::Random::ResetForTests();
    util::Random::Instance().Seed(7);
    vfx::VFXSplash splash(0, 0);
    auto* blot = static_cast<VFXSplashInkBlob*>(splash.AddPrimitive("inkblot"));
    blot->SetFade(0.5f, 2.0f, 10.0f);
    blot->SetPosition({0.5f, 0.5f});
    // Every tick is longer than the longest spawn interval, so the blot spawns once per tick.
    for (int i = 0; i < 7; ++i)
        blot->Tick(2.5f);
    const auto& list = splash.Primitives();
    ASSERT_EQ(list.size(), 6u);
    for (int i = 1; i <= 5; ++i) {
        auto* child = static_cast<VFXSplashInkBlob*>(list[size_t(i)].get());
        EXPECT_EQ(child->generationsLeft, 5 - i);
        EXPECT_FLOAT_EQ(child->valueFrom, 0.0f);
        EXPECT_FLOAT_EQ(child->valueTo, 2.0f);
        EXPECT_FLOAT_EQ(child->fade.duration, 8.0f);
        EXPECT_FLOAT_EQ(child->fade.remaining, 8.0f);
        EXPECT_FLOAT_EQ(child->angleMax - child->angleMin, 60.0f);
        EXPECT_GE(child->spawn.duration, 0.3f);
        EXPECT_LE(child->spawn.duration, 2.0f);
    }
    EXPECT_EQ(blot->generationsLeft, 0);
    // A blot with nothing left never spawns.
    auto* last = static_cast<VFXSplashInkBlob*>(list[5].get());
    for (int i = 0; i < 3; ++i)
        last->Tick(2.5f);
    EXPECT_EQ(splash.Primitives().size(), 6u);
}

namespace {

class SplashPixels : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!g)
            return;
        dir = std::make_unique<ScratchDir>();
        dir->WriteBytes("from.png", imagetest::PngArgb(8, 8, std::vector<uint32_t>(64, 0xFFFF0000u)));
        dir->WriteBytes("to.png", imagetest::PngArgb(8, 8, std::vector<uint32_t>(64, 0xFF0000FFu)));
        dir->WriteBytes("square.png",
                        imagetest::PngArgb(64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFFFFu)));
        dir->WriteBytes("img/circle.png",
                        imagetest::PngArgb(32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFFu)));
        for (ui::UISprite* s : {&from, &to}) {
            s->Setup(s == &from ? "from.png" : "to.png", {0, 0}, {1, 1}, false);
            s->pos = {0, 0};
            s->size = {1, 1};
        }
    }
    void TearDown() override {
        from.Release();
        to.Release();
        dir.reset();
        GlTest::TearDown();
    }
    std::unique_ptr<ScratchDir> dir;
    ui::UISprite from, to;
};

TEST_F(SplashPixels, PrimitivesRevealTheToPictureWhereTheyPaint) {
    VFX_REQUIRE_GL(g);
    vfx::VFXSplash splash(1024, 768);
    ASSERT_NE(splash.GetTarget(), nullptr);
    EXPECT_EQ(splash.GetTarget()->GetWidth(), 1024);
    EXPECT_EQ(splash.GetTarget()->GetHeight(), 1024);
    EXPECT_NE(splash.GetTarget()->GetLabel().find("vfx_splashtrans : 157 (vfx::VFXSplash::VFXSplash)"),
              std::string::npos);
    splash.SetSprites(&from, &to);
    vfx::VFXSplashPrimitive* square = splash.AddPrimitive("sprite");
    square->Load("square.png");
    square->SetPosition({0.5f, 0.2f}); // centre (512, 153.6), 64 x 64 pixels
    square->SetFade(1.0f, 1.0f, 1.0f);

    auto px = Frame([&] {
        splash.RenderToTarget(0.0f);
        splash.Render({0, 0}, 1.0f);
    });
    // Inside the painted square the "to" picture, elsewhere the "from" picture; upright, and the target
    // covers the screen with its used part only.
    EXPECT_EQ(At(px, 512, 153), 0xFF0000FFu);
    EXPECT_EQ(At(px, 481, 123), 0xFF0000FFu);
    EXPECT_EQ(At(px, 542, 184), 0xFF0000FFu);
    EXPECT_EQ(At(px, 512, 190), 0xFFFF0000u);
    EXPECT_EQ(At(px, 512, 614), 0xFFFF0000u);
    EXPECT_EQ(At(px, 20, 20), 0xFFFF0000u);
    EXPECT_EQ(At(px, 1000, 760), 0xFFFF0000u);
    // The colour-write mask is back to all channels after the pass.
    EXPECT_EQ(g->renderStateCache[gfx::kRsColorWrite], 255u);

    // An ink blot grows from nothing at (0.25, 0.75) and reveals more as it grows.
    vfx::VFXSplashPrimitive* blot = splash.AddPrimitive("inkblot");
    blot->SetPosition({0.25f, 0.75f});
    blot->SetFade(0.0f, 4.0f, 1.0f);
    px = Frame([&] {
        splash.RenderToTarget(0.0f);
        splash.Render({0, 0}, 1.0f);
    });
    EXPECT_EQ(At(px, 256, 576), 0xFFFF0000u);
    px = Frame([&] {
        splash.RenderToTarget(1.0f);
        splash.Render({0, 0}, 1.0f);
    });
    EXPECT_EQ(At(px, 256, 576), 0xFF0000FFu);
    EXPECT_EQ(At(px, 256 + 60, 576), 0xFF0000FFu);
    EXPECT_TRUE(splash.HitTest({0.25f, 0.75f}));
    EXPECT_FALSE(splash.HitTest({0.9f, 0.9f}));
}

TEST_F(SplashPixels, InkShowsOnlyOverTheToPicture) {
    VFX_REQUIRE_GL(g);
    vfx::VFXSplash splash(1024, 768);
    // Both pictures cover (256, 192) to (512, 384); blots spill over the picture's edge and lie beside it.
    for (ui::UISprite* s : {&from, &to}) {
        s->pos = {0.25f, 0.25f};
        s->size = {0.25f, 0.25f};
    }
    splash.SetSprites(&from, &to);
    for (const math::Vec2 at : {math::Vec2(0.25f, 0.25f), math::Vec2(0.5f, 0.4f), math::Vec2(0.75f, 0.75f)}) {
        vfx::VFXSplashPrimitive* square = splash.AddPrimitive("sprite");
        square->Load("square.png");
        square->SetPosition(at);
    }
    const auto px = Frame(
        [&] {
            splash.RenderToTarget(0.0f);
            splash.Render({0, 0}, 1.0f);
        },
        0xFF00FF00u);
    EXPECT_EQ(At(px, 260, 196), 0xFF0000FFu);
    EXPECT_EQ(At(px, 508, 300), 0xFF0000FFu);
    EXPECT_EQ(At(px, 400, 300), 0xFFFF0000u);
    // Nothing of the ink lands outside the picture, however far the blots reach.
    int marked = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if ((x < 256 || x >= 512 || y < 192 || y >= 384) && At(px, x, y) != 0xFF00FF00u)
                ++marked;
    EXPECT_EQ(marked, 0);
}

TEST_F(SplashPixels, LostDeviceSkipsTheMaskFrameAndTheNextFrameRecovers) {
    VFX_REQUIRE_GL(g);
    vfx::VFXSplash splash(1024, 768);
    splash.SetSprites(&from, &to);
    vfx::VFXSplashPrimitive* square = splash.AddPrimitive("sprite");
    square->Load("square.png");
    square->SetPosition({0.5f, 0.5f});
    LoseDevice();
    splash.RenderToTarget(0.25f);
    EXPECT_FLOAT_EQ(square->fade.remaining, 1.0f); // the frame was skipped whole
    ResetDevice();
    const auto px = Frame([&] {
        splash.RenderToTarget(0.25f);
        splash.Render({0, 0}, 1.0f);
    });
    EXPECT_FLOAT_EQ(square->fade.remaining, 0.75f);
    EXPECT_EQ(At(px, 512, 384), 0xFF0000FFu);
    EXPECT_EQ(At(px, 100, 384), 0xFFFF0000u);
}

namespace {

class FloatingText : public ::testing::Test {
protected:
    void SetUp() override { screen::ResetScreenValues(); }
    void TearDown() override { screen::ResetScreenValues(); }
    ui_test::FontScope font{"floaty"};
};

} // namespace

TEST_F(FloatingText, RisesFadesAndIsCentred) {
    vfx::SimpleTextSFX texts(0, "floaty", 2.0f, 3, true);
    texts.AddTextW(L"ab", {0.5f, 0.5f}, 0xFF102030u);
    ASSERT_EQ(texts.GetActiveCount(), 1);
    const math::Vec2 size = texts.GetEntry(1)->size; // the cursor moved on before handing one out
    EXPECT_NEAR(size.x, 20.0f / 1024, 1e-6);
    EXPECT_NEAR(size.y, 20.0f / 768, 1e-6);
    texts.Tick(1.0f);
    texts.Render({0, 0}, 1.0f);
    EXPECT_NEAR(font.font->lastPosition.x, 0.5f - size.x / 2, 1e-6);
    EXPECT_NEAR(font.font->lastPosition.y, 0.5f - size.y / 2 - 0.05f, 1e-6);
    EXPECT_EQ(font.font->lastColor, 0x7F102030u);
    EXPECT_EQ(font.font->lastText, L"ab");
    texts.Tick(1.5f);
    EXPECT_EQ(texts.GetActiveCount(), 0);
    const int draws = font.font->drawCalls;
    texts.Render({0, 0}, 1.0f);
    EXPECT_EQ(font.font->drawCalls, draws);
}

TEST_F(FloatingText, FullPoolDropsTextsAndAnExpiredEntryIsReused) {
    vfx::SimpleTextSFX texts(0, "floaty", 1.0f, 3, false);
    texts.AddTextW(L"a", {0.1f, 0.1f}, 0xFFFFFFFFu);
    texts.Tick(0.5f);
    texts.AddTextW(L"b", {0.2f, 0.2f}, 0xFFFFFFFFu);
    texts.AddTextW(L"c", {0.3f, 0.3f}, 0xFFFFFFFFu);
    texts.AddTextW(L"d", {0.4f, 0.4f}, 0xFFFFFFFFu); // dropped
    EXPECT_EQ(texts.GetActiveCount(), 3);
    texts.Tick(0.6f); // "a" runs out
    EXPECT_EQ(texts.GetActiveCount(), 2);
    texts.AddTextW(L"e", {0.5f, 0.5f}, 0xFFFFFFFFu);
    EXPECT_EQ(texts.GetActiveCount(), 3);
    EXPECT_EQ(texts.GetEntry(1)->text, L"e");
    texts.AddTextW(L"", {0.5f, 0.5f}, 0xFFFFFFFFu);
    EXPECT_EQ(texts.GetActiveCount(), 3);

    // A text id the string table lacks shows the id itself; an empty id nothing.
    vfx::SimpleTextSFX ids(0, "floaty", 1.0f, 2, false);
    ids.AddText("NO_SUCH_TEXT", {0.5f, 0.5f}, 0xFFFFFFFFu);
    ids.AddText("", {0.5f, 0.5f}, 0xFFFFFFFFu);
    EXPECT_EQ(ids.GetActiveCount(), 1);
    EXPECT_EQ(ids.GetEntry(1)->text, L"NO_SUCH_TEXT");

    // No font, or no capacity: nothing is ever shown.
    vfx::SimpleTextSFX none(0, "missing font", 1.0f, 2, false);
    none.AddTextW(L"x", {0.5f, 0.5f}, 0xFFFFFFFFu);
    vfx::SimpleTextSFX empty(0, "floaty", 1.0f, 0, false);
    empty.AddTextW(L"x", {0.5f, 0.5f}, 0xFFFFFFFFu);
    EXPECT_EQ(none.GetActiveCount() + empty.GetActiveCount(), 0);
}

} // namespace
