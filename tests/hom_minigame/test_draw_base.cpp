// The draw base: the pen's strokes resampled 12 pixels apart, the point cap, the play-area margin, the
// line quads in batches, the line texture and pen effect by name, and the completion flow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../scene/scene_test_support.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "test_draw_kind.h"
#include "test_ho_fixture.h"

using draw_test::TestDraw;
using rooms_test::LogCapture;

namespace {

// Make returns plain pointers into the games list, so a test's pointer is good until games.clear()
// runs, either in the test itself or in TearDown. The renderer is optional: graphics stays null
// for the tests that do not call StartRenderer.
class DrawFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        screen::SetScreenSize(1024, 768);
    }
    void TearDown() override {
        // The games go first, while the renderer and the sprite and part2d caches still exist. The
        // mouse is one shared instance, so a button left down would reach the next test as a held
        // pen.
        games.clear();
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.buttons[input::Mouse::kLeft].down = false;
        mouse.position = math::Vec2(0.0f, 0.0f);
        if (graphics != nullptr) {
            Graphics::DestroyInstance();
            graphics = nullptr;
        }
        ui::SpriteSet::ResetForTests();
        part2d::Part2DCache::ResetForTests();
        SceneFixture::TearDown();
    }
    // The fields are pasted as Lua text into the one minigame record "draw". The two empty strings
    // leave the item and item list tables without entries.
    void WriteGame(const std::string& fields) {
        WriteTables("", "", "{ Name = 'draw', Type = 'test_draw', " + fields + " },");
    }
    // The default CustomData names the line picture "pen". Each call rewrites the record and adds
    // one more game; earlier games stay alive until the list is cleared.
    TestDraw* Make(const std::string& fields = "CustomData = 'pen'") {
        WriteGame(fields);
        auto game = std::make_unique<TestDraw>(room.get());
        TestDraw* raw = game.get();
        raw->Load(MinigameData::Instance().Find("draw"));
        // The whole screen is the play area.
        raw->playMin = math::Vec2(0.0f, 0.0f);
        // Both corners are set after Load, so that nothing Load does can replace them. A test that
        // wants a smaller area changes them again.
        raw->playMax = math::Vec2(1.0f, 1.0f);
        games.push_back(std::move(game));
        return raw;
    }
    // Each axis is divided by its own screen size, so equal pixel distances differ between the
    // axes: 12 pixels across and 9 pixels down both come to 0.01171875.
    static math::Vec2 Px(float x, float y) { return math::Vec2(x / 1024.0f, y / 768.0f); }
    // One frame with the pen at p (pixels), the button down or up.
    static void Pen(hom::HOMMinigameBase& game, const math::Vec2& p, bool down) {
        input::Mouse& mouse = input::Mouse::Instance();
        // Position and button must both be in place before Tick, because the tests expect this
        // same frame to start, extend or end the stroke.
        mouse.position = Px(p.x, p.y);
        mouse.buttons[input::Mouse::kLeft].down = down;
        game.Tick(0.02f);
    }
    // Points in pixels, rounded.
    static std::vector<math::Vec2> PointsInPixels(const TestDraw& game) {
        // Dividing by 768 and multiplying back need not return the exact number, so the rounding
        // is what lets the tests compare points with plain equality.
        std::vector<math::Vec2> out;
        for (const auto& point : game.points) {
            out.emplace_back(std::round(point.position.x * 1024.0f), std::round(point.position.y * 768.0f));
        }
        return out;
    }
    // The recording renderer with the line picture "pen" as a sprite entry.
    bool StartRenderer() {
        graphics = scene_test::StartRecordingGraphics();
        if (graphics == nullptr) {
            return false;
        }
        scene_test::AddPicture("pen", 8, 8);
        return true;
    }

    scene_test::NotingGraphics* graphics = nullptr;
};

// The last entry of path is the release position and all entries before it are frames with the
// button held. An empty kept list means that the whole stroke was dropped at the release.
struct PenCase {
    const char* name;
    // The press, the moves with the button held, then the release; in pixels.
    std::vector<math::Vec2> path;
    std::vector<math::Vec2> kept;
};

class PenStrokes : public DrawFixture, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenStrokes, PointsAreKeptTwelvePixelsApart) {
    const PenCase& c = GetParam();
    TestDraw* game = Make();
    game->Start();
    // The loop stops one short of the end, since the last entry belongs to the release. A path of
    // five entries gives four held frames and one release.
    for (size_t i = 0; i + 1 < c.path.size(); ++i) {
        Pen(*game, c.path[i], true);
        EXPECT_TRUE(game->IsDrawing()) << c.name << " step " << i;
    }
    Pen(*game, c.path.back(), false);
    EXPECT_FALSE(game->IsDrawing()) << c.name;
    EXPECT_EQ(PointsInPixels(*game), c.kept) << c.name;
    // The first stroke of a fresh game has id 0, and its points carry a flag of 0.
    for (const auto& point : game->points) {
        EXPECT_EQ(point.strokeId, 0) << c.name;
        EXPECT_EQ(point.flag, 0) << c.name;
    }
}

// In the third case 110 is 10 pixels from the start and skipped, 113 is 13 away and kept, 120 is 7
// from 113 and skipped, and the release at 126 is 13 away and kept. A stroke left with its
// starting point alone is dropped, which is why the first two cases and the exact twelve end
// empty.
INSTANTIATE_TEST_SUITE_P(
    Table, PenStrokes,
    ::testing::Values(
        PenCase{"click_without_movement", {{100, 100}, {100, 100}}, {}},
        PenCase{"wiggle_under_the_spacing", {{100, 100}, {105, 100}, {111, 100}}, {}},
        PenCase{"spaced_points_and_a_far_release",
                {{100, 100}, {110, 100}, {113, 100}, {120, 100}, {126, 100}},
                {{100, 100}, {113, 100}, {126, 100}}},
        PenCase{
            "release_near_the_last_point", {{100, 100}, {113, 100}, {120, 100}}, {{100, 100}, {113, 100}}},
        PenCase{"exactly_twelve_adds_nothing", {{100, 100}, {112, 100}, {112, 100}}, {}},
        // The spacing is measured in screen-width units on both axes: ten pixels down are enough.
        PenCase{"vertical_in_width_units", {{100, 100}, {100, 110}, {100, 110}}, {{100, 100}, {100, 110}}}),
    [](const ::testing::TestParamInfo<PenCase>& info) { return std::string(info.param.name); });

// A cap of 1000 settles at 1001 points, since a point is still accepted when exactly 1000 are
// held. A cap of 0 means no limit: 5 old points plus 1501 new ones leave 1506.
TEST_F(DrawFixture, ALongStrokeKeepsItsNewestPointsAndOlderStrokesGoFirstAndWhole) {
    struct Case {
        int max;
        size_t expected;
    };
    for (const Case& c : {Case{1000, 1001u}, Case{0, 1506u}}) {
        TestDraw* game = Make();
        game->maxPoints = c.max;
        game->Start();
        // An older stroke of five points.
        game->BeginStroke(Px(50, 50));
        // The steps land at 63, 76, 89 and 102, each 13 pixels on. The release repeats 102 and
        // adds nothing, which gives the five points asserted below.
        for (int i = 1; i < 5; ++i) {
            game->ContinueStroke(Px(50.0f + 13.0f * float(i), 50), 0.02f);
        }
        game->EndStroke(Px(102, 50));
        ASSERT_EQ(game->points.size(), 5u);
        // A zig-zag, each point 13 pixels from the one before and a quarter pixel lower than it.
        auto zig = [](int i) { return Px(i % 2 == 0 ? 200.0f : 213.0f, 100.0f + 0.25f * float(i)); };
        game->BeginStroke(zig(0));
        size_t seenAfterOlderGone = 0;
        for (int i = 1; i <= 1500; ++i) {
            // The stroke calls are made directly, without the mouse. Each zig-zag step is longer
            // than the spacing, so each call adds one point, and the quarter pixel drop makes
            // every position distinct, so that an equality check identifies a single point.
            game->ContinueStroke(zig(i), 0.02f);
            ASSERT_LE(game->points.size(), c.max > 0 ? size_t(c.max) + 1 : 2000u);
            // At i = 995 the new stroke has 996 points, which with the 5 old ones makes 1001. The
            // next point would be one too many, so the five go together and 997 remain.
            if (c.max > 0 && i == 995) {
                // 1001 points: the older stroke is still there.
                EXPECT_EQ(game->points.front().strokeId, 0);
            }
            if (c.max > 0 && i == 996) {
                // The next point removed the whole older stroke, not one point of the new one.
                EXPECT_EQ(game->points.front().strokeId, 1);
                seenAfterOlderGone = game->points.size();
            }
        }
        EXPECT_EQ(game->points.size(), c.expected) << c.max;
        EXPECT_EQ(game->points.back().position, zig(1500));
        if (c.max > 0) {
            EXPECT_EQ(seenAfterOlderGone, 997u);
            // The newest 1001 points, oldest first.
            EXPECT_EQ(game->points.front().position, zig(500));
            // While the stroke is open, currentPoint is the index of its newest point, so it has
            // to follow the points that are removed from the front. Ending the stroke sets it to
            // -1.
            EXPECT_EQ(game->currentPoint, 1000);
        }
        game->EndStroke(zig(1500));
        EXPECT_EQ(game->currentPoint, -1);
        // This destroys the game before the next case makes its own, so the pointer must not be
        // used past this line.
        games.clear();
    }
}

TEST_F(DrawFixture, PointsStayALineWidthInsideThePlayArea) {
    TestDraw* game = Make();
    game->Start();
    game->playMin = math::Vec2(0.1f, 0.2f);
    game->playMax = math::Vec2(0.9f, 0.8f);
    // The margin is four pixels in screen-width units, 0.00390625, and the same value is expected
    // on both axes. A left edge of 0.1 therefore holds the pen at 0.10390625.
    const float margin = 4.0f / 1024.0f;
    Pen(*game, math::Vec2(500, 400), true);
    // The moves leave the area at the left, at the top, and at the right and bottom together. With
    // the press they make four points; the release repeats the last position and adds none.
    for (const math::Vec2& p : {math::Vec2(-50, 400), math::Vec2(500, -90), math::Vec2(1200, 900)}) {
        Pen(*game, p, true);
    }
    Pen(*game, math::Vec2(1200, 900), false);
    ASSERT_EQ(game->points.size(), 4u);
    EXPECT_NEAR(game->points[1].position.x, 0.1f + margin, 1e-6f);
    EXPECT_NEAR(game->points[2].position.y, 0.2f + margin, 1e-6f);
    EXPECT_NEAR(game->points[3].position.x, 0.9f - margin, 1e-6f);
    EXPECT_NEAR(game->points[3].position.y, 0.8f - margin, 1e-6f);
}

// Three strokes of two points get the ids 0, 1 and 2. Removing the newest lowers lastStrokeId to
// 1, removing stroke 0 leaves it at 1 because ids are not renumbered, and -1 clears everything and
// resets it to -1.
TEST_F(DrawFixture, StrokesAreRemovedByIdAndTheLoneStrokeRuleCanBeSkipped) {
    TestDraw* game = Make();
    game->Start();
    for (int stroke = 0; stroke < 3; ++stroke) {
        Pen(*game, math::Vec2(100, 100.0f + 50.0f * float(stroke)), true);
        Pen(*game, math::Vec2(200, 100.0f + 50.0f * float(stroke)), true);
        Pen(*game, math::Vec2(200, 100.0f + 50.0f * float(stroke)), false);
    }
    ASSERT_EQ(game->points.size(), 6u);
    EXPECT_EQ(game->lastStrokeId, 2);
    game->RemoveStroke(2);
    EXPECT_EQ(game->points.size(), 4u);
    EXPECT_EQ(game->lastStrokeId, 1);
    game->RemoveStroke(0);
    EXPECT_EQ(game->points.size(), 2u);
    EXPECT_EQ(game->lastStrokeId, 1);
    game->RemoveStroke(-1);
    EXPECT_TRUE(game->points.empty());
    EXPECT_EQ(game->lastStrokeId, -1);

    // A press and release on one spot leaves a single point, which the length rule would otherwise
    // drop.
    game->skipsLengthCheck = true;
    Pen(*game, math::Vec2(300, 300), true);
    Pen(*game, math::Vec2(300, 300), false);
    EXPECT_EQ(game->points.size(), 1u);
}

TEST_F(DrawFixture, SolveWaitsForThePenAndTheAcceptedDrawingCompletesTheGame) {
    TestDraw* game = Make();
    game->Start();
    Pen(*game, math::Vec2(100, 100), true);
    // With the button held, Solve has no effect and the cheat is refused, so a drawing is not
    // finished under a moving pen.
    game->Solve();
    EXPECT_FALSE(game->drawingDone);
    EXPECT_FALSE(game->CanCheatSolve());
    EXPECT_FALSE(game->CheckDone());
    Pen(*game, math::Vec2(100, 100), false);
    game->Solve();
    EXPECT_TRUE(game->drawingDone);
    // The first CheckDone after acceptance returns false although it already sets done and starts
    // the end delay. It returns true once that delay is over, and OnComplete must have run exactly
    // once by then.
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->IsEnding());
    EXPECT_EQ(game->completions, 1);
    // Solve again while the end delay runs skips it.
    game->Solve();
    game->Tick(0.01f);
    EXPECT_TRUE(game->CheckDone());
    EXPECT_EQ(game->completions, 1);
}

TEST_F(DrawFixture, AStrokeThroughTheGoalIsAcceptedWhenThePenLifts) {
    TestDraw* game = Make();
    game->goal = Px(300, 100);
    // The radius is in screen-width units: 0.005 is 5.12 pixels, so of the points 20 pixels apart
    // just the one at 300 matches.
    game->goalRadius = 0.005f;
    game->Start();
    Pen(*game, math::Vec2(100, 100), true);
    for (float x = 120; x <= 400; x += 20) {
        // The pen passes the goal at x = 300 in the middle of the stroke, yet nothing is accepted
        // until the release.
        Pen(*game, math::Vec2(x, 100), true);
        EXPECT_FALSE(game->drawingDone);
    }
    EXPECT_FALSE(game->CheckDone());
    Pen(*game, math::Vec2(400, 100), false);
    EXPECT_TRUE(game->drawingDone);
    EXPECT_EQ(game->accepted, 1);
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->won);
    // The points lie at 100, 120 and so on, so x = 300 has index 10. A radius of 0.02 is 20.48
    // pixels and also takes in the point at 280, and the first match, index 9, is returned. The
    // last argument limits the search to one stroke id, with -1 for every stroke; -1 as a result
    // means no match.
    EXPECT_EQ(game->FindPointNear(Px(300, 100), 0.005f, 0), 10);
    EXPECT_EQ(game->FindPointNear(Px(300, 100), 0.02f, 0), 9);
    EXPECT_EQ(game->FindPointNear(Px(300, 100), 0.02f, 1), -1);
    EXPECT_EQ(game->FindPointNear(Px(300, 400), 0.02f, -1), -1);
}

TEST_F(DrawFixture, TheLineTextureDefaultsToTheCursorAndAMissingPenEffectIsLoggedOnce) {
    LogCapture log;
    TestDraw* game = Make("Parameters = 'DrawFX[1]'");
    EXPECT_EQ(
        log.Count("Warning! No line texture in custom data for minigame draw; defaulting to cursor.png"), 1);
    // No such picture here: the line image tried the default.
    EXPECT_EQ(log.Count("Unable to load image ui_img/cursor.png"), 1);
    EXPECT_EQ(game->drawEffect, nullptr);
    EXPECT_EQ(log.Count("invalid part2d file effects/draw_draw.p2d"), 1);
    // Setup still runs although both the texture and the effect failed to load.
    EXPECT_EQ(game->setups, 1);
    // A second game of the same name finds the missing file in the cache and says nothing more.
    games.clear();
    TestDraw* again = Make("Parameters = 'DrawFX[1]'");
    EXPECT_EQ(again->drawEffect, nullptr);
    EXPECT_EQ(log.Count("invalid part2d file effects/draw_draw.p2d"), 1);
}

namespace {

struct BatchCase {
    const char* name;
    // Points per stroke, in order.
    std::vector<int> strokes;
    bool connects;
    // The vertex count of each draw call in order; a line segment takes six vertices.
    std::vector<uint32_t> draws;
};

class LineBatches : public DrawFixture, public ::testing::WithParamInterface<BatchCase> {};

} // namespace

TEST_P(LineBatches, QuadsAreFlushedBeforeTwentyThousandVertices) {
    const BatchCase& c = GetParam();
    // The renderer has to be up before Make, so that the picture "pen" exists when the game loads
    // its line texture.
    ASSERT_TRUE(StartRenderer());
    TestDraw* game = Make();
    game->maxPoints = 0;
    game->connects = c.connects;
    game->evenColour = 0xFF00FF00u;
    for (size_t s = 0; s < c.strokes.size(); ++s) {
        for (int i = 0; i < c.strokes[s]; ++i) {
            // Points are written straight into the list, so the pen's spacing rule does not apply
            // and thousands of them fit on the screen.
            game->points.push_back(hom::HOMDrawPoint{
                math::Vec2(0.1f + 0.0001f * float(i), 0.1f + 0.1f * float(s)), int32_t(s), 0});
        }
    }
    // Forget what was recorded earlier, so the counts below belong to this one RenderFront call.
    graphics->draws.clear();
    game->RenderFront(math::Vec2(0.0f, 0.0f), 1.0f);
    std::vector<uint32_t> counts;
    for (const auto& draw : graphics->draws) {
        counts.push_back(draw.count);
    }
    EXPECT_EQ(counts, c.draws) << c.name;
    if (!graphics->draws.empty() && !graphics->draws[0].vertices.empty()) {
        // Stroke 0 takes the even colour at both ends.
        EXPECT_EQ(graphics->draws[0].vertices[0].color, 0xFF00FF00u) << c.name;
    }
}

// 3334 points make 3333 segments, or 19998 vertices; six more would pass 20000, so the next
// segment opens a new batch. 7001 points split into 3333, 3333 and 334 segments. Two strokes of
// three points give four segments in one batch, or five when the strokes are joined.
INSTANTIATE_TEST_SUITE_P(Table, LineBatches,
                         ::testing::Values(BatchCase{"one_point_draws_nothing", {1}, false, {}},
                                           BatchCase{"one_segment", {2}, false, {6}},
                                           BatchCase{"full_batch", {3334}, false, {19998}},
                                           BatchCase{"one_more_segment", {3335}, false, {19998, 6}},
                                           BatchCase{"several_batches", {7001}, false, {19998, 19998, 2004}},
                                           BatchCase{"strokes_apart", {3, 3}, false, {24}},
                                           BatchCase{"strokes_joined", {3, 3}, true, {30}}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
