// The game's item glows and its win effect: the inner glow's pulse, the pressed picture, the sweep of the
// win effect over a background, its failures (counted as started and finished) and its skip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/in_game_fixture.h"
#include "game/morv_item_glow.h"
#include "game/morv_win_fx.h"
#include "hom/actions/hom_item_glow.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_end_delay.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/part2d.h"

namespace {

// Tests build a small room and mini-game by hand instead of entering a room of the sample game,
// then step the glow or the win effect with fixed 0.05 s ticks and read its state back. MakeGame
// fills the two members that the win effect tests share. An effect is driven through Init, then
// Tick until it returns true, either directly or by winning the game that holds it.
class GlowWinFXTest : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        ASSERT_TRUE(harness->Start());
    }
    void TearDown() override {
        // The game was made with a raw pointer to the room, so it goes first; the base class then
        // takes the harness down last.
        game.reset();
        room.reset();
        InGameTest::TearDown();
    }
    // A mini-game over a room whose first item, the background, has the given place and size.
    void MakeGame(const math::Vec2& origin, const math::Vec2& size) {
        room = std::make_unique<hom::HOMRoom>();
        auto* background = new hom::HOMItem(room.get());
        background->name = "bg";
        background->position = origin;
        background->size = size;
        room->items.Add(background);
        game = std::make_unique<hom::HOMMinigameBase>(room.get());
    }
    std::unique_ptr<hom::HOMRoom> room;
    std::unique_ptr<hom::HOMMinigameBase> game;
};

TEST_F(GlowWinFXTest, TheGameRegistersItsGlowsAndItsWinEffect) {
    // Declared before the glows, so the item outlives each glow made for it.
    auto item = std::make_unique<hom::HOMItem>();
    item->name = "rm001_note";
    for (const char* kind : {"InnerGlow", "SelectedSprite"}) {
        std::unique_ptr<hom::HOMItemGlow> glow = hom::HOMItemGlowFactory::Create(kind, item.get());
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->kindName, kind);
    }
    EXPECT_NE(dynamic_cast<MORVInnerGlow*>(hom::HOMItemGlowFactory::Create("InnerGlow", item.get()).get()),
              nullptr);
    MakeGame(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    // The text in brackets reaches the effect as its args. The delay is a local, so it is gone
    // before TearDown frees the game it was made with.
    std::unique_ptr<hom::HOMMinigameEndDelay> delay(
        hom::HOMMinigameEndDelayFactory::Instance().Create("MORVWinFX[winfx_gold]", game.get()));
    auto* fx = dynamic_cast<MORVMinigameWinFX*>(delay.get());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->args, "winfx_gold");
}

struct PulseCase {
    float seconds;
    float level;
};

class InnerGlowPulse : public GlowWinFXTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(InnerGlowPulse, RisesToAHalfThenSwingsBetweenNothingAndFourTenths) {
    auto item = std::make_unique<hom::HOMItem>();
    item->name = "rm001_note";
    MORVInnerGlow glow(item.get());
    // The half added before the cut to int rounds to the nearest step: 2.8 / 0.05 may come out
    // just under 56 and would otherwise lose a frame.
    const int steps = int(GetParam().seconds / 0.05f + 0.5f);
    for (int i = 0; i < steps; ++i)
        glow.Tick(0.05f);
    EXPECT_NEAR(glow.GetLevel(), GetParam().level, 1e-4f);
}

// The points fit one slope of 0.5 a second: up to 0.5 at 1 s, down to 0 at 2 s, then 0.8 s up to
// 0.4 and 0.8 s back, so 2.8 s and 4.4 s both stand at the peak.
INSTANTIATE_TEST_SUITE_P(Times, InnerGlowPulse,
                         ::testing::Values(PulseCase{0.0f, 0.0f}, PulseCase{0.5f, 0.25f},
                                           PulseCase{1.0f, 0.5f}, PulseCase{1.5f, 0.25f},
                                           PulseCase{2.0f, 0.0f}, PulseCase{2.8f, 0.4f},
                                           PulseCase{3.6f, 0.0f}, PulseCase{4.4f, 0.4f}));

TEST_F(GlowWinFXTest, TheSweepClimbsTheBackgroundThenFadesAndPauses) {
    MakeGame(math::Vec2(0.1f, 0.2f), math::Vec2(0.8f, 0.5f));
    MORVMinigameWinFX fx(game.get(), "winfx_gold");
    // Before Init a tick neither ends the effect nor starts it.
    EXPECT_FALSE(fx.Tick(0.05f));
    fx.Init();
    ASSERT_TRUE(fx.started);
    EXPECT_EQ(fx.GetSystems().size(), 11u);
    EXPECT_EQ(fx.GetPoofs().size(), 11u);
    EXPECT_FLOAT_EQ(fx.GetSweep().duration, 1.0f);
    // Twenty frames of 0.05 s: the line stands at the bottom edge, then climbs by a tenth of H a frame.
    EXPECT_FALSE(fx.Tick(0.05f));
    // The bottom edge is 0.2 + 0.5 = 0.7; the first tick does not move the line yet.
    EXPECT_NEAR(fx.GetLineY(), 0.7f, 1e-5f);
    for (part2d::ParticleSystem* poof : fx.GetPoofs())
        EXPECT_GT(poof->GetLiveCount(), 0);
    for (int i = 0; i < 10; ++i)
        fx.Tick(0.05f);
    // Ten more ticks are half of the 1 s sweep, so the line has climbed half the height: 0.7 -
    // 0.25 = 0.45.
    EXPECT_NEAR(fx.GetLineY(), 0.45f, 1e-4f);
    // Sweep 1 s, fade 0.5 s, pause 0.35 s; each timer starts on the frame on which the one before ran
    // out, so at 20 frames a second the end comes up to two frames before 1.85 s.
    int ticks = 11;
    // The count starts at 11 for the ticks already made. The limit of 200 keeps an effect that
    // never ends from hanging the test.
    while (fx.IsShown() && ticks < 200) {
        EXPECT_FALSE(fx.Tick(0.05f));
        ++ticks;
        if (ticks == 22) {
            EXPECT_NEAR(fx.GetLineY(), 0.2f, 1e-5f);
        }
    }
    // The tolerance is a little over one frame, so 29 to 31 ticks pass.
    EXPECT_NEAR(0.05f * float(ticks), 1.5f, 0.06f);
    while (!fx.Tick(0.05f) && ticks < 200)
        ++ticks;
    // The tick that returned true was not counted in the loop, hence the one added here.
    EXPECT_GE(0.05f * float(ticks + 1), 1.7f);
    EXPECT_LE(0.05f * float(ticks + 1), 1.86f);
    EXPECT_TRUE(fx.finished);
}

TEST_F(GlowWinFXTest, OnlyAForcedSkipEndsTheEffect) {
    MakeGame(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    MORVMinigameWinFX fx(game.get(), "winfx_gold");
    fx.Init();
    fx.Tick(0.05f);
    EXPECT_FALSE(fx.Skip(false));
    EXPECT_FALSE(fx.Tick(0.05f));
    EXPECT_TRUE(fx.Skip(true));
    // Only a few frames have run, far short of the full length, so this end can come only from the
    // skip.
    EXPECT_TRUE(fx.Tick(0.05f));
    fx.Reset();
    EXPECT_FALSE(fx.IsSkipRequested());
    EXPECT_FALSE(fx.started);
}

TEST_F(GlowWinFXTest, ABackgroundWithoutHeightStandsAtItsTopAtOnce) {
    MakeGame(math::Vec2(0.0f, 0.3f), math::Vec2(1.0f, 0.0f));
    MORVMinigameWinFX fx(game.get(), "winfx_gold");
    fx.Init();
    ASSERT_TRUE(fx.started);
    EXPECT_FALSE(fx.Tick(0.05f));
    // Top and bottom edge coincide at 0.3. A NaN from dividing by the height would fail this
    // comparison too.
    EXPECT_FLOAT_EQ(fx.GetLineY(), 0.3f);
}

// The two flags say what is left of the room MakeGame builds; acquires says whether the effect
// still holds particle systems after its failed start.
struct FailCase {
    const char* name;
    const char* args;
    bool withRoom;
    bool withItem;
    bool acquires;
};

class WinFXFailure : public GlowWinFXTest, public ::testing::WithParamInterface<FailCase> {};

// The mini-game must close rather than try the effect again every frame.
TEST_P(WinFXFailure, AStartThatCannotRunCountsAsStartedAndFinished) {
    const FailCase& c = GetParam();
    MakeGame(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    if (!c.withItem)
        room->items.Clear();
    if (!c.withRoom)
        game->room = nullptr;
    game->endDelay = std::make_unique<MORVMinigameWinFX>(game.get(), c.args);
    // The game owns the effect; this pointer is good only while endDelay keeps it.
    auto* fx = static_cast<MORVMinigameWinFX*>(game->endDelay.get());
    // Winning starts the end delay, and no tick runs before the checks, so both flags must be set
    // by the start itself.
    game->Win(false);
    EXPECT_TRUE(fx->started);
    EXPECT_TRUE(fx->finished);
    EXPECT_TRUE(game->IsEnding());
    EXPECT_TRUE(fx->Tick(0.05f));
    // Asked again, a finished effect still reports its end.
    EXPECT_TRUE(fx->Tick(0.05f));
    EXPECT_FALSE(fx->IsShown());
    EXPECT_EQ(!fx->GetSystems().empty(), c.acquires);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinFXFailure,
                         ::testing::Values(FailCase{"NoParticleName", "", true, true, false},
                                           FailCase{"NoRoom", "winfx_gold", false, true, true},
                                           FailCase{"EmptyRoom", "winfx_gold", true, false, true}),
                         [](const ::testing::TestParamInfo<FailCase>& info) {
                             // GoogleTest appends this to the test's name, so each must be unique
                             // and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

} // namespace
