// The drawing kinds: the trace puzzle's dots along the layout's paths, its coverage, wrong-stroke and
// stroke-count rules and its rounds; the ink-blot puzzle's settings, its test grid from the blot picture
// and its completion rule; and the warnings of both for bad content.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../scene/scene_test_support.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/state_cache.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_inkblot.h"
#include "hom/minigame/hom_minigame_traceline.h"
#include "test_ho_fixture.h"

using hom::HOMMinigameInkBlot;
using hom::HOMMinigameTraceLine;
using rooms_test::LogCapture;

namespace {

// The games are built through the factory from script tables and layout files written by the test,
// and are then played through the shared mouse. The games list owns them, so the pointers that
// Make returns last until TearDown.
class DrawingFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        screen::SetScreenSize(1024, 768);
        Release();
    }
    void TearDown() override {
        // The button is let go here as well as in SetUp, because the mouse outlives the fixture.
        // The games are destroyed before the renderer that they may have drawn their pictures
        // from.
        Release();
        games.clear();
        if (graphics != nullptr) {
            Graphics::DestroyInstance();
            graphics = nullptr;
        }
        ui::SpriteSet::ResetForTests();
        SceneFixture::TearDown();
    }
    static void Release() {
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.buttons[input::Mouse::kLeft].down = false;
        mouse.position = math::Vec2(0.0f, 0.0f);
    }
    static math::Vec2 Px(float x, float y) { return math::Vec2(x / 1024.0f, y / 768.0f); }
    // The text carries six decimals, so a position read back from the layout can be off by about
    // 0.0005 pixels. The tests therefore compare dot positions with a tolerance.
    static std::string Pos(float x, float y) {
        const math::Vec2 p = Px(x, y);
        return "{ " + std::to_string(p.x) + ", " + std::to_string(p.y) + " }";
    }
    // A layout of straight paths, each from one pixel point to another.
    void WritePaths(const std::string& name, const std::vector<std::pair<math::Vec2, math::Vec2>>& legs) {
        // Each leg takes two fresh waypoint ids and one path that joins them: the first leg uses 1
        // and 2, the second 3 and 4. Legs therefore share no waypoint, even where their ends
        // coincide.
        std::string waypoints = "Waypoints = {\n";
        std::string paths = "Paths = {\n";
        int uid = 1;
        for (const auto& leg : legs) {
            waypoints +=
                "{ UID = " + std::to_string(uid) + ", Pos = " + Pos(leg.first.x, leg.first.y) + " },\n";
            waypoints +=
                "{ UID = " + std::to_string(uid + 1) + ", Pos = " + Pos(leg.second.x, leg.second.y) + " },\n";
            paths += "{ " + std::to_string(uid) + ", " + std::to_string(uid + 1) + " },\n";
            uid += 2;
        }
        Write("layouts/" + name + ".lua", waypoints + "}\n" + paths + "}\n");
        // Files rewritten within the same second must be read again.
        script::StateCache::ResetForTests();
    }
    // Round items "r1".."rN", each entry naming its layout; the record "draw".
    void WriteTrace(const std::string& params, const std::vector<std::string>& layouts) {
        // The list entries all carry the name "draw", which the record's ItemList refers to, and
        // their order is the order of the rounds. The params string is pasted unchanged into
        // Parameters.
        std::string items;
        std::string list;
        for (size_t i = 0; i < layouts.size(); ++i) {
            const std::string name = "r" + std::to_string(i + 1);
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },";
            list += "{ Name = 'draw', Item = '" + name + "', CustomData = '" + layouts[i] + "' },";
        }
        WriteTables(
            items, list,
            "{ Name = 'draw', Type = 'traceline', ItemList = 'draw', CustomData = 'pen', Parameters = '" +
                params + "' },");
        // The tables just describe the items. Each one must also be put in the room, or the game
        // reports that it could not find it and skips the entry.
        for (size_t i = 0; i < layouts.size(); ++i) {
            AddItem("r" + std::to_string(i + 1));
        }
    }
    template <typename T> T* Make(const std::string& kind) {
        // Create also loads the game, so the tables, layouts, room items and any log capture must
        // be ready before Make is called.
        hom::HOMMinigameBase* made = hom::HOMMinigameFactory::Instance().Create(
            kind, MinigameData::Instance().Find("draw"), room.get(), nullptr);
        // Ownership passes to the list before the cast, so a game of an unexpected type is still
        // freed. Make then returns null, which is why the tests assert on the pointer before using
        // it.
        games.emplace_back(made);
        auto* game = dynamic_cast<T*>(made);
        EXPECT_NE(game, nullptr) << kind;
        if (game != nullptr) {
            game->playMin = math::Vec2(0.0f, 0.0f);
            game->playMax = math::Vec2(1.0f, 1.0f);
        }
        return game;
    }
    // The frame time can be chosen so that a test can run through the delay between rounds in a
    // few long frames.
    static void Pen(hom::HOMMinigameBase& game, const math::Vec2& pixels, bool down, float dt = 0.02f) {
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.position = Px(pixels.x, pixels.y);
        mouse.buttons[input::Mouse::kLeft].down = down;
        game.Tick(dt);
    }
    // A stroke through the pixel points, 4 pixels a frame, then the release.
    static void Stroke(hom::HOMMinigameBase& game, const std::vector<math::Vec2>& corners) {
        Pen(game, corners.front(), true);
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
            const math::Vec2 a = corners[i];
            const math::Vec2 b = corners[i + 1];
            const math::Vec2 d = b - a;
            // Rounding up keeps each frame at four pixels or less: 217 pixels take 55 frames. The
            // minimum of one keeps the division below valid when two corners coincide.
            const int steps = std::max(1, int(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / 4.0f)));
            for (int s = 1; s <= steps; ++s) {
                Pen(game, a + d * (float(s) / float(steps)), true);
            }
        }
        // The release repeats the last corner. The game judges the stroke in this frame, so the
        // result can be checked right after Stroke returns.
        Pen(game, corners.back(), false);
    }
    static int Covered(const HOMMinigameTraceLine& game) {
        int n = 0;
        for (const auto& dot : game.dots) {
            n += dot.covered ? 1 : 0;
        }
        return n;
    }

    scene_test::NotingGraphics* graphics = nullptr;
};

// The path length in pixels and the number of dots that should lie along it.
struct DotsCase {
    const char* name;
    float lengthPx;
    int dots;
};

class DotsAlongAPath : public DrawingFixture, public ::testing::WithParamInterface<DotsCase> {};

TEST_P(DotsAlongAPath, DotsLieEveryTwentyFourPixelsAlongTheCurve) {
    const DotsCase& c = GetParam();
    // A layout of its own: the script cache keeps a file it has run.
    const std::string name = std::string("leg_") + c.name;
    // The path is level, so a dot's x alone shows how far along it lies, and its y must stay at
    // 300.
    WritePaths(name, {{math::Vec2(100.0f, 300.0f), math::Vec2(100.0f + c.lengthPx, 300.0f)}});
    WriteTrace("", {name});
    auto* game = Make<HOMMinigameTraceLine>("traceline");
    ASSERT_NE(game, nullptr);
    // The first round is already set up when the game has been made, before Start.
    ASSERT_EQ(game->round, 0);
    ASSERT_EQ(int(game->dots.size()), c.dots) << c.name;
    // Each from the spline's position at its distance: on the curve, in order, the first at its start.
    float last = 0.0f;
    for (int i = 0; i < c.dots; ++i) {
        const math::Vec2 at = game->dots[size_t(i)].position;
        EXPECT_NEAR(at.y * 768.0f, 300.0f, 0.05f) << c.name << " dot " << i;
        // Dots must advance by at least a pixel each and stay between the path's ends. Their exact
        // gaps are not checked here; the count is what pins the 24 pixel step.
        EXPECT_GE(at.x * 1024.0f, i == 0 ? 99.95f : last + 1.0f) << c.name << " dot " << i;
        EXPECT_LE(at.x * 1024.0f, 100.05f + c.lengthPx) << c.name << " dot " << i;
        EXPECT_FALSE(game->dots[size_t(i)].covered);
        last = at.x * 1024.0f;
    }
    if (c.dots > 0) {
        EXPECT_NEAR(game->dots[0].position.x * 1024.0f, 100.0f, 0.05f);
    }
}

// A dot lies at distance 0 and at each further 24 pixels short of the end. 100 pixels hold 0, 24,
// 48, 72 and 96, so five; 121 just takes in the one at 120, so six; 23 has the starting dot alone.
INSTANTIATE_TEST_SUITE_P(Table, DotsAlongAPath,
                         ::testing::Values(DotsCase{"hundred_pixels", 100.0f, 5}, DotsCase{"short", 23.0f, 1},
                                           DotsCase{"just_past_five", 121.0f, 6},
                                           DotsCase{"just_past_one_step", 25.0f, 2}),
                         [](const ::testing::TestParamInfo<DotsCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct RatioCase {
    int covered;
    int total;
    float ratio;
    bool reached;
};

class CoverageRatio : public ::testing::TestWithParam<RatioCase> {};

// A grid that began with initial points and has left of them still uncovered.
struct GridCase {
    float correctRatio;
    int initial;
    int left;
    bool done;
};

class GridCoverage : public ::testing::TestWithParam<GridCase> {};

} // namespace

TEST_P(CoverageRatio, TheCoveredFractionReachesTheRatioInclusively) {
    // ReachesRatio is static and needs no game, so the boundary can be tested with bare numbers.
    const RatioCase& c = GetParam();
    EXPECT_EQ(HOMMinigameTraceLine::ReachesRatio(c.covered, c.total, c.ratio), c.reached)
        << c.covered << "/" << c.total << " at " << c.ratio;
}

// Nine of ten meets 0.9 exactly and counts as reached. Zero of zero is reached too, and a round
// without dots relies on that to finish.
INSTANTIATE_TEST_SUITE_P(Table, CoverageRatio,
                         ::testing::Values(RatioCase{9, 10, 0.9f, true}, RatioCase{8, 10, 0.9f, false},
                                           RatioCase{10, 10, 1.0f, true}, RatioCase{0, 0, 0.9f, true},
                                           RatioCase{1, 2, 0.5f, true}, RatioCase{0, 3, 0.0f, true}));

// Counted in whole points: a ratio of 1 is reached with none left, and float rounding moves no boundary
// (0.8 of 10 allows 2 left, 0.3 of 10 allows 7, 0.9 of 10 allows 1).
TEST_P(GridCoverage, TheInkIsDoneWhenAtMostThePointsTheRatioAllowsAreLeft) {
    // The cleared points, initial minus left, must be no fewer than the ratio times initial.
    // 0.12345 of 250000 is 30862.5, so 30863 cleared pass and 30862 do not. A tiny ratio above 0
    // still asks for one cleared point.
    const GridCase& c = GetParam();
    EXPECT_EQ(HOMMinigameInkBlot::IsCovered(c.correctRatio, c.initial, c.left), c.done)
        << c.initial << " points, " << c.left << " left, ratio " << c.correctRatio;
}

// A ratio of 0.8 of 200 allows 40 left and refuses 41. An empty grid does not count as covered,
// unlike a trace without dots, so a blot game without test points cannot be won by drawing. A
// ratio above 1 is still met when no point is left.
INSTANTIATE_TEST_SUITE_P(Table, GridCoverage,
                         ::testing::Values(GridCase{0.8f, 200, 40, true}, GridCase{0.8f, 200, 41, false},
                                           GridCase{0.8f, 200, 0, true}, GridCase{0.8f, 0, 0, false},
                                           GridCase{1.0f, 100, 0, true}, GridCase{1.0f, 100, 1, false},
                                           GridCase{0.5f, 10, 5, true}, GridCase{0.5f, 10, 6, false},
                                           GridCase{0.9f, 10, 1, true}, GridCase{0.9f, 10, 2, false},
                                           GridCase{0.8f, 10, 2, true}, GridCase{0.8f, 10, 3, false},
                                           GridCase{0.3f, 10, 7, true}, GridCase{0.3f, 10, 8, false},
                                           GridCase{0.0f, 10, 10, true}, GridCase{1.5f, 10, 0, true}));

// The ratio as written, to more places than ten-thousandths and near 0.
INSTANTIATE_TEST_SUITE_P(Written, GridCoverage,
                         ::testing::Values(GridCase{0.12345f, 250000, 219137, true},
                                           GridCase{0.12345f, 250000, 219138, false},
                                           GridCase{0.99999f, 100000, 1, true},
                                           GridCase{0.99999f, 100000, 2, false}, GridCase{1e-7f, 10, 9, true},
                                           GridCase{1e-7f, 10, 10, false},
                                           GridCase{1e-30f, 2000000000, 1999999999, true},
                                           GridCase{1e-30f, 2000000000, 2000000000, false}));

namespace {

struct StrokeCase {
    const char* name;
    // The x at which the stroke along the path ends; it starts at 100, on the first dot.
    float endPx;
    bool done;
};

class TraceCoverage : public DrawingFixture, public ::testing::WithParamInterface<StrokeCase> {};

} // namespace

TEST_P(TraceCoverage, NineOfTenDotsAreEnoughAtTheDefaultRatio) {
    const StrokeCase& c = GetParam();
    // Ten dots, at 100 .. 316 pixels.
    WritePaths("leg", {{math::Vec2(100.0f, 300.0f), math::Vec2(317.0f, 300.0f)}});
    // Empty parameters leave the coverage ratio at its default, which these cases show to lie
    // above 0.8 and no higher than 0.9.
    WriteTrace("", {"leg"});
    auto* game = Make<HOMMinigameTraceLine>("traceline");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->dots.size(), 10u);
    game->Start();
    // A stroke to 292 ends on the ninth dot, 100 + 8 x 24, and one to 268 on the eighth. Nine of
    // ten is enough and eight is not.
    Stroke(*game, {math::Vec2(100.0f, 300.0f), math::Vec2(c.endPx, 300.0f)});
    EXPECT_EQ(game->drawingDone, c.done) << c.name << ": " << Covered(*game) << " covered";
    // The stroke itself sets drawingDone; it takes CheckDone to turn that into done.
    game->CheckDone();
    EXPECT_EQ(game->done, c.done) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TraceCoverage,
                         ::testing::Values(StrokeCase{"nine_dots", 292.0f, true},
                                           StrokeCase{"eight_dots", 268.0f, false},
                                           StrokeCase{"all_ten", 316.0f, true}),
                         [](const ::testing::TestParamInfo<StrokeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DrawingFixture, AStrokeMostlyAwayFromTheDotsIsWipedWithTheWholeDrawing) {
    WritePaths("leg", {{math::Vec2(100.0f, 300.0f), math::Vec2(317.0f, 300.0f)}});
    // A stroke is wrong when too large a share of its points lies away from the dots, here with
    // the limit set to a half. The second stroke below starts on the route and then runs 200
    // pixels straight down, so just its first few points are near a dot.
    WriteTrace("WrongRatio[0.5]", {"leg"});
    auto* game = Make<HOMMinigameTraceLine>("traceline");
    ASSERT_NE(game, nullptr);
    game->Start();
    // A first stroke on the route is kept.
    Stroke(*game, {math::Vec2(100.0f, 300.0f), math::Vec2(160.0f, 300.0f)});
    ASSERT_FALSE(game->points.empty());
    EXPECT_GT(Covered(*game), 0);
    // Then one that leaves it: most of its points lie away from every dot.
    Stroke(*game, {math::Vec2(200.0f, 300.0f), math::Vec2(200.0f, 500.0f)});
    // The earlier good stroke goes as well, and its dots are uncovered again, so the player starts
    // from an empty drawing.
    EXPECT_TRUE(game->points.empty());
    EXPECT_EQ(Covered(*game), 0);
    EXPECT_FALSE(game->drawingDone);
}

TEST_F(DrawingFixture, TheDrawCountWipesTheDrawingAtItsLastInsufficientStroke) {
    WritePaths("leg", {{math::Vec2(100.0f, 300.0f), math::Vec2(317.0f, 300.0f)}});
    // Two strokes are allowed for each attempt. The two short ones below cover too little of the
    // route between them, so the second one triggers the wipe.
    WriteTrace("DrawCount[2]", {"leg"});
    auto* game = Make<HOMMinigameTraceLine>("traceline");
    ASSERT_NE(game, nullptr);
    game->Start();
    Stroke(*game, {math::Vec2(100.0f, 300.0f), math::Vec2(160.0f, 300.0f)});
    EXPECT_FALSE(game->points.empty()) << "the first stroke is kept";
    Stroke(*game, {math::Vec2(180.0f, 300.0f), math::Vec2(220.0f, 300.0f)});
    EXPECT_TRUE(game->points.empty()) << "the second insufficient stroke wipes both";
    // A new attempt: two strokes that together cover the route win.
    Stroke(*game, {math::Vec2(100.0f, 300.0f), math::Vec2(200.0f, 300.0f)});
    Stroke(*game, {math::Vec2(200.0f, 300.0f), math::Vec2(316.0f, 300.0f)});
    // The wipe started the count afresh, or the first stroke of this attempt would have been
    // wiped. The win arrives on the second stroke, so coverage is judged before the count is
    // enforced.
    EXPECT_TRUE(game->drawingDone);
}

TEST_F(DrawingFixture, RoundsWaitASecondThenShowTheNextPicture) {
    WritePaths("leg1", {{math::Vec2(100.0f, 300.0f), math::Vec2(200.0f, 300.0f)}});
    WritePaths("leg2", {{math::Vec2(100.0f, 500.0f), math::Vec2(200.0f, 500.0f)}});
    WritePaths("leg3", {{math::Vec2(600.0f, 500.0f), math::Vec2(700.0f, 500.0f)}});
    WriteTrace("", {"leg1", "leg2", "leg3"});
    auto* game = Make<HOMMinigameTraceLine>("traceline");
    ASSERT_NE(game, nullptr);
    // The picture of the current round is the one that is shown; the pictures of later rounds are
    // taken out of the scene until their turn.
    EXPECT_FALSE(Item("r1")->removed);
    EXPECT_TRUE(Item("r2")->removed);
    EXPECT_TRUE(Item("r3")->removed);
    game->Start();
    Stroke(*game, {math::Vec2(100.0f, 300.0f), math::Vec2(200.0f, 300.0f)});
    EXPECT_FALSE(game->drawingDone) << "not the last round";
    EXPECT_TRUE(game->IsRoundDelayRunning());
    // False means that the rounds have not run out. The call is made while the delay runs, and the
    // round is still 0 further down, so it does not cut the wait short.
    EXPECT_FALSE(game->NextRound(1));
    // No stroke starts during the delay.
    Pen(*game, math::Vec2(100.0f, 500.0f), true, 0.3f);
    EXPECT_FALSE(game->IsDrawing());
    // The two frames add up to 0.6 seconds, still inside the one second delay. The next one brings
    // the total to 1.1 and moves the game on.
    Pen(*game, math::Vec2(100.0f, 500.0f), false, 0.3f);
    EXPECT_EQ(game->round, 0);
    Pen(*game, math::Vec2(100.0f, 500.0f), false, 0.5f);
    EXPECT_EQ(game->round, 1);
    EXPECT_TRUE(Item("r1")->removed);
    EXPECT_FALSE(Item("r2")->removed);
    // The dots have been rebuilt from the second layout, whose path lies at y = 500.
    EXPECT_NEAR(game->dots.front().position.y * 768.0f, 500.0f, 0.05f);
    Stroke(*game, {math::Vec2(100.0f, 500.0f), math::Vec2(200.0f, 500.0f)});
    // One long frame is enough to pass the whole delay.
    Pen(*game, math::Vec2(0.0f, 0.0f), false, 1.1f);
    EXPECT_EQ(game->round, 2);
    Stroke(*game, {math::Vec2(600.0f, 500.0f), math::Vec2(700.0f, 500.0f)});
    EXPECT_TRUE(game->drawingDone);
    // The last round finishes without a delay, and round then stands one past the last index,
    // equal to the number of layouts.
    EXPECT_EQ(game->round, 3);
    EXPECT_TRUE(game->CanComplete());
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(DrawingFixture, BadTraceEntriesAreSkippedAndARoundWithoutPathsIsDoneAtItsFirstStroke) {
    Write("layouts/bare.lua", "Waypoints = { { UID = 1, Pos = { 0.5, 0.5 } } }\n");
    // The first entry has no layout and the second names an item that is not in the room, so both
    // are skipped with a message. The third is accepted even though its layout has a waypoint and
    // no paths.
    WriteTables(
        "{ Name = 'r1', IsVisible = true, IsActive = true },",
        "{ Name = 'draw', Item = 'r1', CustomData = '' },"
        "{ Name = 'draw', Item = 'ghost', CustomData = 'bare' },"
        "{ Name = 'draw', Item = 'r1', CustomData = 'bare' },",
        "{ Name = 'draw', Type = 'traceline', ItemList = 'draw', Layout = 'bare', CustomData = 'pen' },");
    AddItem("r1");
    // The capture has to exist before Make, because the entries are checked while the game loads.
    LogCapture log;
    auto* game = Make<HOMMinigameTraceLine>("traceline");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(log.Count("Item r1 requires layout in itemlist CustomData for minigame draw !!"), 1);
    EXPECT_EQ(log.Count("Warning: Could not find item ghost in room for minigame draw !!"), 1);
    EXPECT_EQ(log.Count("Error!! No spline paths found in layout bare !!"), 1);
    EXPECT_EQ(game->targets.size(), 1u);
    EXPECT_TRUE(game->dots.empty());
    game->Start();
    // The stroke is 40 pixels long, enough to escape the rule that drops a stroke of a single
    // point. With no dots to cover, zero of zero reaches the ratio and the drawing is accepted.
    Stroke(*game, {math::Vec2(100.0f, 100.0f), math::Vec2(140.0f, 100.0f)});
    EXPECT_TRUE(game->drawingDone);
}

TEST_F(DrawingFixture, ATraceWithoutEntriesOrLayoutSaysSo) {
    WriteTables("", "", "{ Name = 'draw', Type = 'traceline', CustomData = 'pen' },");
    LogCapture log;
    auto* game = Make<HOMMinigameTraceLine>("traceline");
    ASSERT_NE(game, nullptr);
    // With no targets no round begins, so round keeps -1. NextRound answers true at once because
    // there is no round 0 to show.
    EXPECT_EQ(game->round, -1);
    EXPECT_EQ(log.Count("Error!! No layout loaded for minigame draw !!"), 1);
    EXPECT_TRUE(game->NextRound(0));
}

namespace {

// The Parameters text and the five values the game should hold after reading it.
struct InkParamCase {
    const char* params;
    float minTime, maxTime, minScale, maxScale, variance;
};

class InkSettings : public DrawingFixture, public ::testing::WithParamInterface<InkParamCase> {};

} // namespace

TEST_P(InkSettings, TheBlotSettingsAreKeptInTheirRanges) {
    const InkParamCase& c = GetParam();
    WriteTables("", "",
                std::string("{ Name = 'draw', Type = 'inkblot', CustomData = 'pen', Parameters = '") +
                    c.params + "' },");
    auto* game = Make<HOMMinigameInkBlot>("inkblot");
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->minTime, c.minTime) << c.params;
    EXPECT_FLOAT_EQ(game->maxTime, c.maxTime) << c.params;
    EXPECT_FLOAT_EQ(game->minScale, c.minScale) << c.params;
    EXPECT_FLOAT_EQ(game->maxScale, c.maxScale) << c.params;
    EXPECT_FLOAT_EQ(game->scaleVariance, c.variance) << c.params;
}

// The first row shows the defaults. The variance is held between 0 and 0.9, and the minimum time
// and scale are raised to at least 0.01. A maximum below its minimum is lifted to it, whichever is
// written first: MaxTime[0.2] with MinTime[0.5] gives 0.5 for both.
INSTANTIATE_TEST_SUITE_P(
    Table, InkSettings,
    ::testing::Values(InkParamCase{"", 0.5f, 1.0f, 1.0f, 2.0f, 0.1f},
                      InkParamCase{"ScaleVariance[1.5]", 0.5f, 1.0f, 1.0f, 2.0f, 0.9f},
                      InkParamCase{"ScaleVariance[-1]", 0.5f, 1.0f, 1.0f, 2.0f, 0.0f},
                      InkParamCase{"MaxTime[0.2], MinTime[0.5]", 0.5f, 0.5f, 1.0f, 2.0f, 0.1f},
                      InkParamCase{"MinTime[0.001], MinScale[0]", 0.01f, 1.0f, 0.01f, 2.0f, 0.1f},
                      InkParamCase{"MinScale[3], MaxScale[2]", 0.5f, 1.0f, 3.0f, 3.0f, 0.1f}));

// The splash needs a FROM and a TO picture, so a list with one entry is refused as a whole with a
// single error.
TEST_F(DrawingFixture, AnInkBlotListOfOneEntryMakesNoSplash) {
    WriteTables("{ Name = 'a', IsVisible = true, IsActive = true },",
                "{ Name = 'draw', Item = 'a', CustomData = 'from' },",
                "{ Name = 'draw', Type = 'inkblot', ItemList = 'draw', CustomData = 'pen' },");
    AddItem("a");
    LogCapture log;
    auto* game = Make<HOMMinigameInkBlot>("inkblot");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(
        log.Count("Error: Inkblot minigame draw requires valid ItemList with at least 2 items to specify "
                  "sprites!!"),
        1);
    EXPECT_EQ(game->splashItem, nullptr);
    // The room still holds just the item the test added, so the refused list left no splash item
    // behind.
    EXPECT_EQ(room->items.Count(), 1);
}

TEST_F(DrawingFixture, InkBlotEntriesThatAreNotSpritePicturesAreRefusedOneByOne) {
    // Each entry fails for its own reason: no CustomData, an item that is not in the room, and two
    // items that are not sprites. The checks go on after a failure, so all four messages appear,
    // followed by the one about the incomplete pair.
    WriteTables("{ Name = 'a', IsVisible = true, IsActive = true },{ Name = 'b', IsVisible = true, IsActive "
                "= true },",
                "{ Name = 'draw', Item = 'a', CustomData = '' },"
                "{ Name = 'draw', Item = 'ghost', CustomData = 'from' },"
                "{ Name = 'draw', Item = 'a', CustomData = 'from' },"
                "{ Name = 'draw', Item = 'b', CustomData = 'sideways' },",
                "{ Name = 'draw', Type = 'inkblot', ItemList = 'draw', CustomData = 'pen' },");
    AddItem("a");
    AddItem("b");
    LogCapture log;
    auto* game = Make<HOMMinigameInkBlot>("inkblot");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(log.Count("Item in list a does not have any CustomData for inkblot!!"), 1);
    EXPECT_EQ(log.Count("Could not find item ghost in room!!"), 1);
    EXPECT_EQ(log.Count("Invalid item specified, expecting item a to be a sprite!!"), 1);
    EXPECT_EQ(log.Count("Invalid item specified, expecting item b to be a sprite!!"), 1);
    EXPECT_EQ(log.Count("Error: Could not find a complete FROM and/or TO image to use for inkblot game!!"),
              1);
    EXPECT_EQ(game->splashItem, nullptr);
    // Drawing cannot win it; the solve still does.
    game->Start();
    Stroke(*game, {math::Vec2(100.0f, 100.0f), math::Vec2(200.0f, 100.0f)});
    // The stroke is long enough to be kept, but it does not complete the game. Solve accepts the
    // drawing regardless of coverage, so a player is not stuck on bad content.
    EXPECT_FALSE(game->drawingDone);
    game->Solve();
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(DrawingFixture, TheTestGridFollowsTheBlotPictureAndTheLayoutsVolumes) {
    graphics = scene_test::StartRecordingGraphics();
    if (graphics == nullptr) {
        GTEST_SKIP() << "no renderer";
    }
    // The picture's size sets the spacing of the points, so it must be registered before the games
    // are made.
    scene_test::AddPicture("blot", 32, 32);
    Write("layouts/box.lua", "Volumes = { { From = { 0.2, 0.2 }, To = { 0.3, 0.35 } } }\n");
    // Both records use the same blot and so get the same spacing. They differ in the layout, which
    // confines the second one to a box.
    WriteTables("", "",
                "{ Name = 'draw', Type = 'inkblot', CustomData = 'blot' },"
                "{ Name = 'boxed', Type = 'inkblot', CustomData = 'blot', Layout = 'box' },");
    auto* open = Make<HOMMinigameInkBlot>("inkblot");
    ASSERT_NE(open, nullptr);
    // (32 + 32 x 4 / 3) / 4 pixels apart; the grid steps half that over the room's bounds.
    EXPECT_NEAR(open->pointSpacing, (32.0f + 32.0f * 1024.0f / 768.0f) / 4.0f, 0.01f);
    // The spacing of 18.67 pixels becomes a step of about 0.0091 in screen-width units. The same
    // step is used on both axes, so a side has 110 points and the full grid 12100.
    const float step = open->pointSpacing / 1024.0f / 2.0f;
    const int side = int(std::ceil(1.0f / step));
    EXPECT_EQ(open->initialGridCount, side * side);
    // The blot's own size also decides how far apart the pen's points lie, in place of the twelve
    // pixels of a plain drawing game.
    EXPECT_EQ(open->GetPointSpacing(), open->pointSpacing);
    // Make looks up the record "draw", so the second record is created by hand and handed to the
    // games list in the same way.
    hom::HOMMinigameBase* made = hom::HOMMinigameFactory::Instance().Create(
        "inkblot", MinigameData::Instance().Find("boxed"), room.get(), nullptr);
    games.emplace_back(made);
    auto* boxed = dynamic_cast<HOMMinigameInkBlot*>(made);
    ASSERT_NE(boxed, nullptr);
    EXPECT_GT(boxed->initialGridCount, 0);
    // The box covers 0.1 by 0.15 of the screen, or 1.5 percent, so its share of the grid is far
    // below the tenth allowed here.
    EXPECT_LT(boxed->initialGridCount, open->initialGridCount / 10);
    for (const math::Vec2& p : boxed->gridPoints) {
        EXPECT_TRUE(p.x >= 0.2f && p.x <= 0.3f && p.y >= 0.2f && p.y <= 0.35f) << p.x << "," << p.y;
    }
    // The volumes limit the pen as well as the grid. Without a layout, the middle of the screen
    // can be drawn on.
    EXPECT_TRUE(boxed->CanDrawAt(math::Vec2(0.25f, 0.25f)));
    EXPECT_FALSE(boxed->CanDrawAt(math::Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(open->CanDrawAt(math::Vec2(0.5f, 0.5f)));
}

} // namespace
