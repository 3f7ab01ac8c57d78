// Overlay effects: the kinds the factory makes, the blur's opacity on a made-up clock (up at 2 per
// second, down at 3), only the newest blur drawing, and the capture drawing the state's scene passes
// without this overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/dx8_graphics.h"
#include "graphics/graphics_test_support.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_overlay_effects.h"
#include "hom_rooms/rooms_test_support.h"
#include "scene/vfx_blur.h"

namespace {

using hom::HOMBlurEffect;
using hom::HOMOverlay;

// Opens overlays with a named effect, moves them on by hand through Tick and Close, and reads the
// blur's fields after each step. Time passes only as Tick is told, so the expected opacities are
// plain arithmetic on rate and seconds. Blurs know of each other through the list behind
// LiveBlurs, so the overlays one test keeps open affect one another. The capture tests add
// graphics and a current state whose scene passes record what they were drawn with.
class OverlayEffectTest : public rooms_test::RoomsFixture {
protected:
    static std::unique_ptr<HOMOverlay> OpenWith(const std::string& effect) {
        auto overlay = std::make_unique<HOMOverlay>("overlay", nullptr);
        overlay->Open(std::string(), effect);
        return overlay;
    }
    // Gives null both for an overlay without an effect and for one with another kind of effect.
    // The overlay keeps ownership, so the pointer is good only until the overlay drops its effect.
    static HOMBlurEffect* BlurOf(const HOMOverlay& overlay) {
        return dynamic_cast<HOMBlurEffect*>(overlay.effect.get());
    }
    // Ticks in small steps until done says so; the time it took, or -1 after 5 seconds.
    template <typename Done> static float TickUntil(HOMOverlay& overlay, Done done) {
        // A millisecond step keeps the overshoot small: the opacity moves 0.002 a step while
        // rising and 0.003 while falling.
        constexpr float kStep = 0.001f;
        for (int i = 1; i <= 5000; ++i) {
            overlay.Tick(kStep);
            // Asked after the tick, so a condition that already holds still costs one step and the
            // shortest answer is 0.001.
            if (done())
                return float(i) * kStep;
        }
        // The callers' range checks fail on this value: 0.1 - 1 is far from the 0.335 expected of
        // a rise.
        return -1.0f;
    }
};

TEST_F(OverlayEffectTest, TheFactoryMakesEachKindWithItsSettings) {
    struct Kind {
        const char* spec;
        float scale;
        float maxAlpha;
        int kernel;
        float tint;
    };
    // The suffix "less" changes only the kernel, "more" changes the scale and the greatest
    // opacity, and the dark kinds differ only in tint. The last name's mixed case shows that the
    // lookup ignores case.
    const Kind kinds[] = {
        {"blur", 0.25f, 0.67f, 5, 1.0f},          {"blur_less", 0.25f, 0.67f, 3, 1.0f},
        {"blur_more", 0.125f, 0.85f, 5, 1.0f},    {"darkblur", 0.25f, 0.67f, 5, 0.5f},
        {"darkblur_less", 0.25f, 0.67f, 3, 0.5f}, {"DarkBlur_More", 0.125f, 0.85f, 5, 0.5f},
    };
    HOMOverlay overlay("overlay", nullptr);
    hom::HOMOverlayEffectFactory& factory = hom::HOMOverlayEffectFactory::Instance();
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.spec);
        std::unique_ptr<hom::HOMOverlayEffect> made = factory.Create(kind.spec, &overlay);
        auto* blur = dynamic_cast<HOMBlurEffect*>(made.get());
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(blur->overlay, &overlay);
        EXPECT_FLOAT_EQ(blur->scale, kind.scale);
        EXPECT_FLOAT_EQ(blur->maxAlpha, kind.maxAlpha);
        EXPECT_EQ(blur->kernel, kind.kernel);
        EXPECT_FLOAT_EQ(blur->red, kind.tint);
        EXPECT_FLOAT_EQ(blur->green, kind.tint);
        EXPECT_FLOAT_EQ(blur->blue, kind.tint);
        EXPECT_FLOAT_EQ(blur->alpha, 0.0f);
        EXPECT_TRUE(blur->IsBusy());
        EXPECT_TRUE(blur->DrawsWhileAnimating());
    }

    // The text between the brackets becomes the effect's argument, without the brackets.
    std::unique_ptr<hom::HOMOverlayEffect> shadow = factory.Create("shadow[ui_img/frame.png]", &overlay);
    ASSERT_NE(dynamic_cast<hom::HOMShadowEffect*>(shadow.get()), nullptr);
    EXPECT_EQ(shadow->argument, "ui_img/frame.png");
    EXPECT_FALSE(shadow->IsBusy());
    EXPECT_FALSE(shadow->DrawsWhileAnimating());
    EXPECT_TRUE(shadow->NeedsSceneBelow());

    // Each name misses differently: nothing at all, a known name with an unknown suffix, a known
    // name run on into a longer word, and brackets with no name before them.
    for (const char* unknown : {"", "shadow_default", "blurry", "[blur]"})
        EXPECT_EQ(factory.Create(unknown, &overlay), nullptr) << unknown;
    // An overlay opened with an unknown name has no effect and still opens.
    std::unique_ptr<HOMOverlay> plain = OpenWith("shadow_default");
    EXPECT_TRUE(plain->open);
    EXPECT_EQ(plain->effect, nullptr);
}

TEST_F(OverlayEffectTest, ABlurAloneRisesAtTwoPerSecondAndFallsAtThree) {
    std::unique_ptr<HOMOverlay> overlay = OpenWith("blur");
    HOMBlurEffect* blur = BlurOf(*overlay);
    ASSERT_NE(blur, nullptr);
    // Counted in full, this tick would already bring the opacity to its maximum, as 0.5 s at 2 per
    // second is 1.0.
    overlay->Tick(0.5f);
    EXPECT_FLOAT_EQ(blur->alpha, 0.0f) << "the first tick after the start is skipped";
    overlay->Tick(0.1f);
    EXPECT_NEAR(blur->alpha, 0.2f, 1e-5f);
    const float rise = TickUntil(*overlay, [&] { return blur->alpha >= 0.67f - 1e-5f; });
    // From 0 to 0.67 at 2 per second takes 0.335 s, of which the tick above used 0.1.
    EXPECT_NEAR(0.1f + rise, 0.335f, 0.003f);
    overlay->Tick(1.0f);
    EXPECT_FLOAT_EQ(blur->alpha, 0.67f) << "held at its maximum";
    EXPECT_TRUE(blur->NeedsSceneBelow());
    // The top byte of the colour is the opacity, cut down to a whole number: 0.67 * 255 = 170.85
    // gives 170. The lower three bytes are the tint, white for the plain blur.
    EXPECT_EQ(blur->blur->color >> 24, uint32_t(0.67f * 255.0f));
    EXPECT_EQ(blur->blur->color & 0xFFFFFFu, 0xFFFFFFu);

    overlay->Close(std::string());
    ASSERT_EQ(BlurOf(*overlay), blur) << "alone it fades out first";
    EXPECT_TRUE(blur->fadingOut);
    overlay->Tick(0.1f);
    // A tenth of a second at 3 per second takes 0.3 from 0.67.
    EXPECT_NEAR(blur->alpha, 0.37f, 1e-5f);
    // Watches the overlay's pointer and not the blur, because the blur may no longer exist once
    // the overlay has let go of it. The whole fall takes 0.67 / 3, about 0.223 s.
    const float fall = TickUntil(*overlay, [&] { return overlay->effect == nullptr; });
    EXPECT_NEAR(0.1f + fall, 0.223f, 0.003f);
}

TEST_F(OverlayEffectTest, TheDarkBlurIsTintedAndABlurStoppedUnseenFinishes) {
    std::unique_ptr<HOMOverlay> overlay = OpenWith("darkblur_more");
    HOMBlurEffect* blur = BlurOf(*overlay);
    ASSERT_NE(blur, nullptr);
    // An empty tick uses up the skipped first one, so the next counts in full and reaches the cap
    // of 0.85.
    overlay->Tick(0.0f);
    overlay->Tick(1.0f);
    EXPECT_FLOAT_EQ(blur->alpha, 0.85f);
    // 0.85 * 255 = 216.75 is cut to 216, and the half tint 127.5 to 127, which is 0x7F in each
    // channel.
    EXPECT_EQ(blur->blur->color, uint32_t(0.85f * 255.0f) << 24 | 0x7F7F7Fu);

    std::unique_ptr<HOMOverlay> quick = OpenWith("blur");
    ASSERT_NE(BlurOf(*quick), nullptr);
    // Closed before any tick, so the opacity is still 0 and the fade ends on the first tick that
    // counts.
    quick->Close(std::string());
    quick->Tick(0.0f);
    quick->Tick(0.02f);
    EXPECT_EQ(quick->effect, nullptr) << "nothing was left to fade";
}

TEST_F(OverlayEffectTest, OnlyTheNewestBlurDrawsAndTheOlderReturnsWhenItGoes) {
    std::unique_ptr<HOMOverlay> older = OpenWith("darkblur");
    HOMBlurEffect* first = BlurOf(*older);
    ASSERT_NE(first, nullptr);
    older->Tick(0.0f);
    older->Tick(0.2f);
    ASSERT_NEAR(first->alpha, 0.4f, 1e-5f);

    std::unique_ptr<HOMOverlay> newer = OpenWith("blur");
    HOMBlurEffect* second = BlurOf(*newer);
    ASSERT_NE(second, nullptr);
    newer->Tick(0.0f);
    // No time has passed in either tick, so an opacity of 0.4 can only have been taken over from
    // the older blur.
    newer->Tick(0.0f);
    EXPECT_TRUE(first->suppressed);
    EXPECT_FALSE(second->suppressed);
    EXPECT_NEAR(second->alpha, 0.4f, 1e-5f) << "starts at the older one's opacity";
    // Unsuppressed, a whole second would carry this blur from 0.4 to its maximum.
    older->Tick(1.0f);
    EXPECT_NEAR(first->alpha, 0.4f, 1e-5f) << "a suppressed blur stands still";
    // Render answers true here too, so its result does not tell whether a picture was drawn.
    EXPECT_TRUE(first->Render(math::Vec2(0.0f, 0.0f), 1.0f)) << "and draws nothing";
    ASSERT_EQ(HOMBlurEffect::LiveBlurs().size(), 2u);

    // Over another blur the newer one gives way at once.
    newer->Close(std::string());
    // The second blur has gone with its overlay's effect; its pointer must not be used from here
    // on.
    EXPECT_EQ(newer->effect, nullptr);
    ASSERT_EQ(HOMBlurEffect::LiveBlurs().size(), 1u);
    EXPECT_FALSE(first->suppressed);
    // The older blur goes on from where it stood, with no tick skipped this time: 0.4 + 0.1 * 2 =
    // 0.6.
    older->Tick(0.1f);
    EXPECT_NEAR(first->alpha, 0.6f, 1e-5f);
    older->Close(std::string());
    EXPECT_TRUE(first->fadingOut);
}

// The scene passes of the current state, counted, with what they saw.
class CountingState : public rooms_test::TestState {
public:
    bool BeforeEnter() override {
        ++beforeEnter;
        return true;
    }
    bool RenderUnderUI() override {
        ++under;
        // Noted during the pass, because the zoom, the filtering and the overlay's active flag are
        // expected back at their old values once the capture is over.
        zoomSeen = view.zoom;
        filteringSeen = Graphics::Instance()->linearFiltering;
        overlayActiveSeen = watched && watched->active;
        return true;
    }
    bool RenderOverUI() override {
        ++over;
        return true;
    }
    static void MakeCurrent(HOMGameState* state) { current = state; }

    HOMOverlay* watched = nullptr;
    int beforeEnter = 0;
    int under = 0;
    int over = 0;
    float zoomSeen = 0.0f;
    bool filteringSeen = false;
    // Starts as true so that a false can only come from a pass that ran and found the overlay
    // inactive.
    bool overlayActiveSeen = true;
};

class BlurCaptureTest : public OverlayEffectTest {
protected:
    void SetUp() override {
        OverlayEffectTest::SetUp();
        graphics_test::StartGraphics(g, false);
    }
    // Undoes the setup in reverse: the current state is cleared first, then the graphics go, and
    // the rooms fixture comes last.
    void TearDown() override {
        CountingState::MakeCurrent(nullptr);
        Graphics::DestroyInstance();
        OverlayEffectTest::TearDown();
    }
    Dx8Graphics* g = nullptr;
};

TEST_F(BlurCaptureTest, TheCaptureDrawsTheScenePassesAloneOnceAStateIsThere) {
    ASSERT_FALSE(HasFatalFailure());
    CountingState state;
    std::unique_ptr<HOMOverlay> overlay = OpenWith("blur_more");
    state.watched = overlay.get();
    HOMBlurEffect* blur = BlurOf(*overlay);
    ASSERT_NE(blur, nullptr);
    overlay->Tick(0.0f);
    overlay->Tick(0.05f);
    ASSERT_NE(blur->blur, nullptr);
    EXPECT_EQ(state.under, 0) << "no current state: nothing to capture yet";
    EXPECT_TRUE(blur->blur->needsCapture);

    CountingState::MakeCurrent(&state);
    // Switched off beforehand, so that filtering seen on inside the pass and off after it shows
    // the capture both setting and restoring it.
    g->SetLinearFiltering(false);
    overlay->Tick(0.05f);
    EXPECT_EQ(state.under, 1);
    EXPECT_EQ(state.over, 1);
    EXPECT_EQ(state.beforeEnter, 0) << "the state's entry work is not run by a capture";
    EXPECT_FLOAT_EQ(state.zoomSeen, 0.125f) << "drawn at the blur's size";
    EXPECT_TRUE(state.filteringSeen);
    EXPECT_FALSE(state.overlayActiveSeen) << "the blurring overlay is not in its own picture";
    EXPECT_TRUE(overlay->active);
    EXPECT_FLOAT_EQ(state.GetViewScale(), 1.0f);
    EXPECT_FALSE(g->linearFiltering);
    EXPECT_FALSE(blur->blur->needsCapture);
    EXPECT_TRUE(blur->Render(math::Vec2(0.0f, 0.0f), 1.0f));

    for (int i = 0; i < 5; ++i)
        overlay->Tick(0.05f);
    EXPECT_EQ(state.under, 1) << "a held capture is not drawn again";
}

} // namespace
