// Overlay animations on a fake clock: how long each kind runs, what it draws at a given moment, when a
// closing kind lets its overlay go, and the mini-game zoom's properties. No renderer: the captures find
// no render target and draw nothing, the timing and the numbers are the same.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_overlay_anims.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_item.h"
#include "room_fx_test_support.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMOverlay;
using hom::HOMOverlayAnimFactory;

// Seconds of fake time for each tick. The fast crossfade lasts exactly one step.
constexpr float kStep = 0.01f;

// Steps until the overlay stops animating; the seconds that took.
float RunOut(HOMOverlay& overlay, int limit = 1000) {
    // The limit ends the loop after ten simulated seconds if an animation never stops. The
    // caller's check of the duration then fails instead of the test hanging.
    float elapsed = 0.0f;
    for (int i = 0; i < limit && overlay.animating; ++i) {
        overlay.Tick(kStep);
        elapsed += kStep;
    }
    return elapsed;
}

// The factory is one shared instance, so a second registration that took effect would also change
// "fadein" for tests that run later in the same process.
TEST(OverlayAnimFactory, KnowsTheFourteenKindsWithoutRegardToCaseAndKeepsTheFirstRegistration) {
    HOMOverlayAnimFactory& factory = HOMOverlayAnimFactory::Instance();
    for (const char* kind : {"zoomfadein", "zoomfadeout", "fadein", "fadeout", "zoomin", "zoomout",
                             "statefadein", "statefadeout", "crossfadein", "crossfadeout", "fastcrossfadein",
                             "fastcrossfadeout", "gamestart", "GameEnd"})
        EXPECT_TRUE(factory.IsRegistered(kind)) << kind;

    HOMOverlay overlay("probe", nullptr);
    EXPECT_EQ(factory.Create("", &overlay), nullptr);
    EXPECT_EQ(factory.Create("nosuchkind[1]", &overlay), nullptr);
    // A spec is a name followed by arguments in square brackets. The name is matched without
    // regard to case, and the text between the brackets reaches the animation unchanged in args.
    std::unique_ptr<hom::HOMOverlayAnim> made = factory.Create("ZoomFadeIn[1.5]", &overlay);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->args, "1.5");
    EXPECT_EQ(made->overlay, &overlay);

    // Being static, the flag can be set by a lambda that captures nothing.
    static bool replacementUsed = false;
    factory.Register("fadein", [](HOMOverlay* o) -> hom::HOMOverlayAnim* {
        replacementUsed = true;
        return new hom::HOMOverlayAnim(o, 1.0f);
    });
    made = factory.Create("fadein", &overlay);
    EXPECT_FALSE(replacementUsed) << "a second registration of a name is ignored";
    // The original "fadein" makes a HOMOverlayZoomFade, while the replacement would make a plain
    // HOMOverlayAnim, so the cast tells them apart even without the flag.
    EXPECT_NE(dynamic_cast<hom::HOMOverlayZoomFade*>(made.get()), nullptr);
}

struct RunCase {
    const char* spec;
    bool onClose;   // given to Close rather than Open
    float duration; // seconds until the overlay stops animating (within one step)
};

class OverlayAnimRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(OverlayAnimRun, RunsItsDurationAndClosesTheOverlayOnlyWhenClosing) {
    const RunCase& c = GetParam();
    HOMOverlay overlay("probe", nullptr);
    if (c.onClose) {
        // An empty spec opens the overlay without an animation, so the time measured belongs to
        // the closing one alone.
        overlay.Open("", "");
        overlay.Close(c.spec);
    } else {
        overlay.Open(c.spec, "");
    }
    ASSERT_TRUE(overlay.animating);
    EXPECT_FALSE(overlay.closed);
    const float elapsed = RunOut(overlay);
    EXPECT_FALSE(overlay.animating);
    EXPECT_EQ(overlay.animation, nullptr);
    // One step allows for the duration ending between two ticks, and the extra half step for the
    // rounding of repeated float additions.
    EXPECT_NEAR(elapsed, c.duration, 1.5f * kStep);
    // Running out of time closes the overlay only if the animation was given to Close. One given
    // to Open has to leave it open.
    EXPECT_EQ(overlay.closed, c.onClose);
}

// An argument that is not a number, or is negative, falls back to the kind's own duration:
// "zoomfadein[abc]" and "zoomfadein[-2]" both run 0.5 seconds. The state fades and the plain
// opening crossfade take 1 second by default.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OverlayAnimRun,
    ::testing::Values(RunCase{"zoomfadein", false, 0.5f}, RunCase{"zoomfadein[1.5]", false, 1.5f},
                      RunCase{"zoomfadein[abc]", false, 0.5f}, RunCase{"zoomfadein[-2]", false, 0.5f},
                      RunCase{"fadein", false, 0.5f}, RunCase{"zoomin", false, 0.5f},
                      RunCase{"zoomfadeout", true, 0.5f}, RunCase{"fadeout", true, 0.5f},
                      RunCase{"zoomout[0.25]", true, 0.25f}, RunCase{"statefadein", false, 1.0f},
                      RunCase{"statefadeout", true, 1.0f}, RunCase{"crossfadein", false, 1.0f},
                      RunCase{"fastcrossfadein", false, 0.01f},
                      // Its start-up tick ends it: gone on the first update, whatever its duration.
                      RunCase{"crossfadeout", true, kStep}, RunCase{"fastcrossfadeout", true, kStep},
                      // An opening kind used to close still lets the overlay go when it ends.
                      RunCase{"fadein", true, 0.5f}));

// "[1]" has arguments but no name, so it counts as unknown. Without an animation there is no end
// to wait for, and Close itself has to close the overlay before any tick.
TEST(OverlayAnim, AnUnknownOrEmptyCloseAnimationClosesAtOnce) {
    for (const char* spec : {"", "nosuchkind", "[1]"}) {
        HOMOverlay overlay("probe", nullptr);
        overlay.Open("", "");
        overlay.Close(spec);
        EXPECT_TRUE(overlay.closed) << spec;
        EXPECT_FALSE(overlay.animating) << spec;
    }
}

struct FrameCase {
    const char* spec;
    float at; // seconds after the start
    float alpha;
    float zoom;
};

class ZoomFadeFrame : public ::testing::TestWithParam<FrameCase> {};

// The animation is made and started directly instead of through Open, and one tick carries it to
// the wanted moment. This checks the numbers apart from the overlay's own handling.
TEST_P(ZoomFadeFrame, AlphaAndZoomFollowTheProgress) {
    const FrameCase& c = GetParam();
    HOMOverlay overlay("probe", nullptr);
    std::unique_ptr<hom::HOMOverlayAnim> anim = HOMOverlayAnimFactory::Instance().Create(c.spec, &overlay);
    auto* zoomFade = dynamic_cast<hom::HOMOverlayZoomFade*>(anim.get());
    ASSERT_NE(zoomFade, nullptr);
    zoomFade->Start();
    zoomFade->Tick(c.at);
    EXPECT_NEAR(zoomFade->GetAlpha(), c.alpha, 1e-4f);
    EXPECT_NEAR(zoomFade->GetZoom(), c.zoom, 1e-4f);
}

// Progress is time over duration, 0.5 seconds unless given. "fadeout" at 0.4 is at 0.8, so alpha
// is 0.2 and zoom stays 1; "zoomout" at 0.1 is at 0.2, so zoom is 0.8 and alpha stays 1. A tick
// far past the end, 3 seconds in, holds the final values.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ZoomFadeFrame,
    ::testing::Values(FrameCase{"zoomfadein", 0.0f, 0.0f, 0.0f},
                      FrameCase{"zoomfadein", 0.125f, 0.25f, 0.25f},
                      FrameCase{"zoomfadeout", 0.125f, 0.75f, 0.75f}, FrameCase{"fadein", 0.25f, 0.5f, 1.0f},
                      FrameCase{"fadeout", 0.4f, 0.2f, 1.0f}, FrameCase{"zoomin", 0.25f, 1.0f, 0.5f},
                      FrameCase{"zoomout", 0.1f, 1.0f, 0.8f}, FrameCase{"zoomfadein[2]", 1.0f, 0.5f, 0.5f},
                      FrameCase{"zoomfadein", 3.0f, 1.0f, 1.0f}));

// An overlay that notes where it is asked to draw.
class DrawProbe : public HOMOverlay {
public:
    DrawProbe() : HOMOverlay("probe", nullptr) {}
    // AnimationDraws decides who draws, and exactly one counter rises for each call. The animation
    // is really rendered, so its drawing code runs here too, without a render target.
    void RenderContent(const math::Vec2& offset, float) override {
        if (AnimationDraws()) {
            ++animationDraws;
            animation->Render(offset, 1.0f);
            return;
        }
        ++ownDraws;
    }
    int ownDraws = 0;
    int animationDraws = 0;
};

TEST(OverlayAnim, TheAnimationDrawsInPlaceOfTheOverlayUntilItEndsAndAClosingCrossfadeLetsTheOverlayDraw) {
    DrawProbe opening;
    opening.Open("zoomfadein", "");
    opening.RenderContent({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(opening.animationDraws, 1);
    // Once the animation has run out it is gone, and the next call has to fall through to the
    // overlay's own drawing.
    RunOut(opening);
    opening.RenderContent({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(opening.ownDraws, 1);

    DrawProbe closing;
    closing.Open("", "");
    closing.Close("crossfadeout");
    // The overlay is animating and still draws itself, so animating alone does not tell who draws.
    ASSERT_TRUE(closing.animating);
    closing.RenderContent({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(closing.animationDraws, 0) << "a closing crossfade keeps the overlay drawing itself";
    EXPECT_EQ(closing.ownDraws, 1);
}

// A game that draws its play area as a red band over a blue one.
class BandGame : public hom::HOMMinigameBase {
public:
    BandGame() : HOMMinigameBase(nullptr) {}
    void RenderFront(const math::Vec2& offset, float zoom) override {
        Graphics* g = Graphics::Instance();
        if (!g)
            return;
        // The full width but half the height of the play area: the size of one band. The second
        // quad starts this height lower.
        const math::Vec2 half((playMax.x - playMin.x), (playMax.y - playMin.y) * 0.5f);
        gfx::Vertex v[12];
        gfx::BuildQuad((playMin - offset) * zoom, half * zoom, {0.0f, 0.0f}, {1.0f, 1.0f}, room_fx_test::kRed,
                       v);
        // Each quad takes six vertices, two triangles, so the blue band begins at index 6 and the
        // draw call covers all 12. The offset is subtracted before the zoom is applied, which is
        // what lets a capture move the play area to its target's corner.
        gfx::BuildQuad((playMin + math::Vec2(0.0f, half.y) - offset) * zoom, half * zoom, {0.0f, 0.0f},
                       {1.0f, 1.0f}, room_fx_test::kBlue, v + 6);
        // No texture is bound, so the bands appear in their plain vertex colours and the pixels
        // can be compared exactly.
        g->SetTexture(0, nullptr);
        g->DrawPrimitive(v, 12, gfx::kTriangleList);
    }
};

// The mini-game zoom on a mini-game overlay whose game's play area is given, on OpenGL (the zoom needs
// its render target).
class MinigameZoom : public room_fx_test::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // A fatal failure or a skip inside the base SetUp returns only from that function, so this
        // one has to check before it goes on to build objects.
        if (HasFatalFailure() || IsSkipped())
            return;
        hom::HOMMinigameOverlayAnim::RegisterProperties();
        overlay = std::make_unique<hom::HOMMinigameOverlay>(nullptr, false);
        auto game = std::make_unique<BandGame>();
        game->playMin = {0.25f, 0.25f};
        game->playMax = {0.75f, 0.75f};
        overlay->GetHolder()->game = std::move(game);
    }
    void TearDown() override {
        // The animation points at the overlay without owning it, so it goes first. Both are
        // released before the base fixture tears down.
        anim.reset();
        overlay.reset();
        PictureFixture::TearDown();
    }
    // Makes the animation and starts it by hand, so it is ticked apart from the overlay. The
    // fixture holds one animation at a time: a new call destroys the previous one, and pointers
    // from earlier calls must not be used after it. Returns null if the spec gives no mini-game
    // zoom.
    hom::HOMMinigameOverlayAnim* Make(const std::string& spec) {
        anim = HOMOverlayAnimFactory::Instance().Create(spec, overlay.get());
        auto* zoom = dynamic_cast<hom::HOMMinigameOverlayAnim*>(anim.get());
        if (zoom)
            zoom->Start();
        return zoom;
    }
    hom::HOMMinigameBase* Game() { return overlay->GetHolder()->game.get(); }

    rooms_test::LogCapture log;
    std::unique_ptr<hom::HOMMinigameOverlay> overlay;
    std::unique_ptr<hom::HOMOverlayAnim> anim;
};

TEST_F(MinigameZoom, ThePlayAreaIsCapturedUprightAndDrawnAtItsPlaceWhenTheZoomEnds) {
    hom::HOMMinigameOverlayAnim* start = Make("gamestart[nozoom|nofade]");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->target, nullptr);
    // The tick covers the full default duration. With "nozoom" and "nofade" the picture is at full
    // size and strength, so the band colours must match exactly. On a frame 1024 pixels wide the
    // play area spans x from 256 to 768: 512 is its middle and 200 lies outside.
    start->Tick(0.5f);
    const std::vector<uint32_t> px = Frame([&] { start->Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_EQ(room_fx_test::At(px, 512, 220), room_fx_test::kRed) << "the top of the play area";
    EXPECT_EQ(room_fx_test::At(px, 512, 550), room_fx_test::kBlue);
    EXPECT_EQ(room_fx_test::At(px, 200, 150), 0xFF000000u) << "nothing outside it";

    hom::HOMMinigameOverlayAnim* half = Make("gamestart");
    ASSERT_NE(half, nullptr);
    // Halfway through, zoom and alpha are both 0.5. Red at half strength over black gives about
    // 128, with a small tolerance for rounding.
    half->Tick(0.25f);
    const std::vector<uint32_t> mid = Frame([&] { half->Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_NEAR(room_fx_test::Red(room_fx_test::At(mid, 512, 330)), 128, 4) << "half size, half faded";
    EXPECT_EQ(room_fx_test::At(mid, 512, 250), 0xFF000000u) << "half the play area's size";
}

TEST_F(MinigameZoom, OpensFromTheScreenCentreOntoThePlayAreaAndClosesBack) {
    // The play area is moved off centre before Make, so that the way from the screen centre to its
    // own centre, (0.4, 0.3), can be seen in the position.
    Game()->playMin = {0.2f, 0.1f};
    Game()->playMax = {0.6f, 0.5f};
    hom::HOMMinigameOverlayAnim* start = Make("gamestart");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->IsFinished());
    EXPECT_NEAR(start->size.x, 0.4f, 1e-6f);
    EXPECT_NEAR(start->captureOffset.x, 0.2f, 1e-6f);
    EXPECT_NEAR(start->GetPosition().x, 0.5f, 1e-6f);
    EXPECT_NEAR(start->GetZoom(), 0.0f, 1e-6f);
    // 0.4 of 1024 pixels is 409.6, so the picture fills about 0.8 of the target's width, and uvMax
    // keeps the unused rest from being drawn.
    EXPECT_NEAR(start->uvMax.x, 0.4f * 1024.0f / 512.0f, 1e-5f) << "410 pixels wide: a 512 target";
    start->Tick(0.25f);
    // Halfway from (0.5, 0.5) to (0.4, 0.3) is (0.45, 0.4). Zoom and alpha are at 0.5 as well.
    EXPECT_NEAR(start->GetPosition().x, 0.45f, 1e-5f);
    EXPECT_NEAR(start->GetPosition().y, 0.4f, 1e-5f);
    EXPECT_NEAR(start->GetZoom(), 0.5f, 1e-5f);
    EXPECT_NEAR(start->GetAlpha(), 0.5f, 1e-5f);

    hom::HOMMinigameOverlayAnim* end = Make("gameend");
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(end->GetPosition().x, 0.4f, 1e-6f) << "closing starts at the play area's centre";
    // Just past the 0.5 seconds, so the zoom has finished and the position rests on the screen
    // centre. The animation itself closes the overlay here; the overlay is not ticked.
    end->Tick(0.51f);
    EXPECT_NEAR(end->GetPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(end->GetZoom(), 0.0f, 1e-5f);
    EXPECT_TRUE(overlay->closed) << "gameend's finish closes its overlay";
}

TEST_F(MinigameZoom, PropertiesMoveTheOuterPointSpinAndTime) {
    hom::HOMItem chest(nullptr);
    chest.name = "chest";
    chest.position = {0.7f, 0.7f};
    chest.size = {0.1f, 0.2f};
    // Properties are separated by "|" and carry their own bracketed values. The item is found as
    // "Chest" although its name is "chest", and the zoom starts from its centre: 0.7 + 0.1 / 2 =
    // 0.75 across and 0.7 + 0.2 / 2 = 0.8 down.
    hom::HOMMinigameOverlayAnim* start = Make("gamestart[item[Chest]|rotate[2]|time[1]]");
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(start->startPos.x, 0.75f, 1e-6f);
    EXPECT_NEAR(start->startPos.y, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(start->counter.duration, 1.0f);
    start->Tick(0.125f);
    // Two turns are 720 degrees, and an eighth of the second gives 90. The time property sets the
    // pace for the spin as well.
    EXPECT_NEAR(start->GetAngle(), 90.0f, 1e-3f) << "two turns over one second";

    // The mouse position has to be set before Make, which fixes the outer point. For a closing
    // zoom this point is endPos, for an opening one startPos.
    ui::UIManager::Instance().mousePos = {0.9f, 0.1f};
    hom::HOMMinigameOverlayAnim* end = Make("gameend[mouse|nofade]");
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(end->endPos.x, 0.9f, 1e-6f);
    end->Tick(0.25f);
    EXPECT_FLOAT_EQ(end->GetAlpha(), 1.0f);
    EXPECT_NEAR(end->GetZoom(), 0.5f, 1e-5f);

    // The move is relative to the screen centre: 0.5 + 0.1 = 0.6 and 0.5 - 0.1 = 0.4.
    hom::HOMMinigameOverlayAnim* moved = Make("gamestart[move[0.1,-0.1]|nozoom|rotate[-1]]");
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->startPos.x, 0.6f, 1e-6f);
    EXPECT_NEAR(moved->startPos.y, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(moved->GetZoom(), 1.0f);
    moved->Tick(0.125f);
    // A quarter of the default 0.5 seconds turns it by -90 degrees, reported as 270.
    EXPECT_NEAR(moved->GetAngle(), 270.0f, 1e-3f) << "a negative count turns the other way";

    // The pixel position is worked out from the current screen size and not written as fixed
    // numbers, so the test holds at any resolution. Dividing integers first gives whole pixels,
    // and the expected fraction uses the same rounded value.
    hom::HOMMinigameOverlayAnim* pixels = Make("gamestart[px[" + std::to_string(screen::values.Width() / 4) +
                                               "," + std::to_string(screen::values.Height() / 2) + "]]");
    ASSERT_NE(pixels, nullptr);
    EXPECT_NEAR(pixels->startPos.x, float(screen::values.Width() / 4) / float(screen::values.Width()), 1e-5f);
    EXPECT_NEAR(pixels->startPos.y, float(screen::values.Height() / 2) / float(screen::values.Height()),
                1e-5f);
}

struct WarningCase {
    const char* spec;
    const char* message;
};

class MinigameZoomWarning : public MinigameZoom, public ::testing::WithParamInterface<WarningCase> {};

// A bad property is reported once and then dropped, and the zoom still runs with its defaults:
// from the screen centre, for 0.5 seconds.
TEST_P(MinigameZoomWarning, BadPropertiesAreReportedAndKeepTheScreenCentre) {
    hom::HOMMinigameOverlayAnim* start = Make(GetParam().spec);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(log.Count(GetParam().message), 1) << GetParam().spec;
    EXPECT_NEAR(start->startPos.x, 0.5f, 1e-6f);
    EXPECT_NEAR(start->startPos.y, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(start->counter.duration, 0.5f);
    EXPECT_FALSE(start->IsFinished());
}

// The cases are too few numbers, text in place of numbers, an item that does not exist, an empty
// value and an unknown property name.
INSTANTIATE_TEST_SUITE_P(
    Properties, MinigameZoomWarning,
    ::testing::Values(WarningCase{"gamestart[pos[0.1]]", "Property 'pos' requires two numbers!!!"},
                      WarningCase{"gamestart[px[x,y]]", "Property 'px' requires two numbers!!!"},
                      WarningCase{"gamestart[move[1]]", "Property 'move' requires two numbers!!!"},
                      WarningCase{"gamestart[item[nothing_here]]", "Could not find item nothing_here !!!"},
                      WarningCase{"gamestart[time[]]",
                                  "Property 'time' requires a valid floating point number!!!"},
                      WarningCase{"gamestart[spin[3]]", "Unrecognized parameter spin !!!"}));

TEST_F(MinigameZoom, AnOverlayWithoutAPlayableGameOpensWithoutAnimation) {
    {
        HOMOverlay plain("plain", nullptr);
        plain.Open("gamestart", "");
        EXPECT_EQ(log.Count("Overlay is not the correct type!!! Expecting minigame overlay!!!"), 1);
        // The animation cannot run on this type of overlay, so the first tick ends it. The overlay
        // stays open, because the failed animation was an opening one.
        plain.Tick(kStep);
        EXPECT_FALSE(plain.animating);
        EXPECT_FALSE(plain.closed);
    }
    // Equal corners make a play area of no size, which leaves nothing to capture.
    Game()->playMax = Game()->playMin;
    overlay->SetAnim("gamestart");
    EXPECT_EQ(log.Count("Invalid minigame size!!!"), 1);
    // The qualified name calls the base class's Tick directly and bypasses any override in the
    // mini-game overlay, so only the animation handling runs.
    overlay->HOMOverlay::Tick(kStep);
    EXPECT_FALSE(overlay->animating);

    // The game is removed last because Game() would return null from here on.
    overlay->GetHolder()->game.reset();
    overlay->SetAnim("gameend");
    EXPECT_EQ(log.Count("Could not get minigame from overlay!!!"), 1);
    overlay->HOMOverlay::Tick(kStep);
    EXPECT_FALSE(overlay->animating);
}

} // namespace
