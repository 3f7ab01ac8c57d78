// Particle grids: shares and the travelling point, passes with delay and looping, the two emission
// modes, editing (join, snap, move, delete), and set files written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/scripthelper.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "scene/vfx_partgrid.h"
#include "scene_test_support.h"

using scene_test::LogCapture;
using scene_test::ScratchDir;

namespace {

class PartGrid : public ::testing::Test {
protected:
    void SetUp() override {
        scene_test::ResetScene();
        screen::SetScreenSize(1024, 768);
        scene_test::AddPicture("dot");
        // One group that spawns once per emission call and lives a tenth of a second unmoving.
        dir.Write("spark.p2d", "Part2D = { { Image = \"dot\", MaxC = 500, GenRate = 0.0001, "
                               "Lifespan = { 0.1, 0.1 }, MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 } } }\n");
    }
    void TearDown() override { scene_test::ResetScene(); }

    // Emissions of the grid's system in one tick, with where they were.
    struct Spawns {
        std::vector<math::Vec2> points;
        static void Note(part2d::Particle* p, void* user) {
            static_cast<Spawns*>(user)->points.push_back(p->position);
        }
    };

    LogCapture log;
    ScratchDir dir;
};

vfx::VFXPartGrid::Line L(math::Vec2 a, math::Vec2 b) {
    vfx::VFXPartGrid::Line l;
    l.from = a;
    l.to = b;
    return l;
}

TEST_F(PartGrid, SharesAndTheTravellingPoint) {
    vfx::VFXPartGrid grid;
    EXPECT_EQ(grid.PointAt(0.5f), math::Vec2(0.0f, 0.0f)); // no lines
    grid.lines = {L({0.1f, 0.1f}, {0.4f, 0.1f}), L({0.4f, 0.1f}, {0.4f, 0.2f})};
    grid.progress.remaining = 3.0f;
    grid.UpdateLineLengths();
    EXPECT_FLOAT_EQ(grid.progress.remaining, 10.0f); // the pass starts again
    EXPECT_NEAR(grid.lines[0].share, 0.75f, 1e-6);
    EXPECT_NEAR(grid.lines[1].share, 0.25f, 1e-6);
    const math::Vec2 half = grid.PointAt(0.5f);
    EXPECT_NEAR(half.x, 0.1f + 0.3f * 2.0f / 3.0f, 1e-6);
    const math::Vec2 late = grid.PointAt(0.9f);
    EXPECT_NEAR(late.x, 0.4f, 1e-6);
    EXPECT_NEAR(late.y, 0.16f, 1e-6);
    EXPECT_EQ(grid.PointAt(1.5f), math::Vec2(0.4f, 0.2f)); // beyond the chain: its end

    // A first line of no length is its start, never 0 / 0.
    grid.lines.insert(grid.lines.begin(), L({0.05f, 0.05f}, {0.05f, 0.05f}));
    grid.UpdateLineLengths();
    EXPECT_EQ(grid.PointAt(0.0f), math::Vec2(0.05f, 0.05f));
    EXPECT_NEAR(grid.PointAt(0.5f).x, half.x, 1e-6);
    // A chain of no length at all has no shares.
    vfx::VFXPartGrid dot;
    dot.lines = {L({0.3f, 0.3f}, {0.3f, 0.3f})};
    dot.UpdateLineLengths();
    EXPECT_EQ(dot.lines[0].share, 0.0f);
    EXPECT_EQ(dot.PointAt(0.0f), math::Vec2(0.3f, 0.3f));
    EXPECT_EQ(dot.PointAt(0.7f), math::Vec2(0.3f, 0.3f));

    // Hits within 10 pixels of a line.
    EXPECT_TRUE(grid.HitTest({0.25f, 0.1f + 9.0f / 768}));
    EXPECT_FALSE(grid.HitTest({0.25f, 0.1f + 11.0f / 768}));
}

TEST_F(PartGrid, DelayThenAPassAlongTheChainThenFinished) {
    vfx::VFXGridSet set;
    set.looping = false;
    vfx::VFXPartGrid* grid = set.AddGrid();
    grid->lines = {L({0.1f, 0.5f}, {0.9f, 0.5f})};
    grid->UpdateLineLengths();
    grid->delay = math::Counter(1.0f, 1.0f);
    grid->progress = math::Counter(2.0f, 2.0f);
    grid->SetParticleSystem("spark.p2d");
    ASSERT_NE(grid->system, nullptr);
    Spawns spawns;
    grid->system->SetSpawnCallback(&Spawns::Note, &spawns);

    float time = 0.0f;
    const auto run = [&](float until) {
        while (time < until - 1e-4f) {
            set.Tick(0.05f);
            time += 0.05f;
        }
    };
    run(0.95f);
    EXPECT_TRUE(spawns.points.empty()); // waiting for the delay
    EXPECT_FALSE(set.IsFinished());
    run(2.0f);
    ASSERT_FALSE(spawns.points.empty());
    // Emitted at the travelling point: half way along after one second of the pass.
    EXPECT_NEAR(spawns.points.back().x, 0.5f, 0.03f);
    EXPECT_NEAR(spawns.points.back().y, 0.5f, 4.0f / 768);
    run(2.95f);
    EXPECT_FALSE(set.IsFinished());
    const size_t emitted = spawns.points.size();
    run(3.1f);
    EXPECT_TRUE(set.IsFinished());
    run(4.0f);
    EXPECT_EQ(spawns.points.size(), emitted);   // no more passes without looping
    EXPECT_EQ(grid->system->GetLiveCount(), 0); // the system kept updating: its particles lived out
}

TEST_F(PartGrid, LoopingPassesFreezeTheirParticlesDuringTheDelay) {
    vfx::VFXGridSet set; // looping by default
    vfx::VFXPartGrid* grid = set.AddGrid();
    grid->lines = {L({0.1f, 0.5f}, {0.9f, 0.5f})};
    grid->UpdateLineLengths();
    grid->delay = math::Counter(1.0f, -1.0f);
    grid->progress = math::Counter(0.5f, 0.5f);
    grid->SetParticleSystem("spark.p2d");
    ASSERT_NE(grid->system, nullptr);
    for (int i = 0; i < 11; ++i) // through the pass and into the delay
        set.Tick(0.05f);
    EXPECT_FLOAT_EQ(grid->progress.remaining, 0.5f);
    const int live = grid->system->GetLiveCount();
    EXPECT_GT(live, 0);
    for (int i = 0; i < 10; ++i) { // their 0.1 seconds would be over long before the delay ends
        set.Tick(0.09f);
        EXPECT_EQ(grid->system->GetLiveCount(), live);
    }
    set.Tick(0.2f); // the delay is over: the next pass runs
    EXPECT_LT(grid->progress.remaining, 0.5f);
    EXPECT_FALSE(set.IsFinished());
}

TEST_F(PartGrid, ContinuousModeEmitsOneMoreThanItsCountAtRandomPoints) {
    const std::pair<int, size_t> modes[] = {{-1, 1}, {0, 1}, {2, 3}};
    for (const auto& [continuous, perTick] : modes) {
        vfx::VFXGridSet set;
        set.spawnContinuousC = continuous;
        vfx::VFXPartGrid* grid = set.AddGrid();
        grid->lines = {L({0.1f, 0.5f}, {0.9f, 0.5f})};
        grid->UpdateLineLengths();
        grid->SetParticleSystem("spark.p2d");
        ASSERT_NE(grid->system, nullptr);
        Spawns spawns;
        grid->system->SetSpawnCallback(&Spawns::Note, &spawns);
        for (int i = 0; i < 20; ++i)
            set.Tick(0.01f);
        EXPECT_EQ(spawns.points.size(), 20 * perTick) << continuous;
        float spread = 0.0f;
        for (const auto& p : spawns.points)
            spread = std::max(spread, p.x);
        // The travelling point moves 0.016 across in 0.2 of its 10 seconds; random points cover the chain.
        if (continuous > 0)
            EXPECT_GT(spread, 0.6f);
        else
            EXPECT_LT(spread, 0.13f);
    }
}

TEST_F(PartGrid, JoinSnapMoveAndDeleteLines) {
    const float px = 1.0f / 768;
    vfx::VFXPartGrid grid;
    grid.AddLine({0.2f, 0.2f}, {0.4f, 0.2f}, true);
    // Its end 5 pixels from the chain's start: put in front, ending exactly on that start.
    grid.AddLine({0.1f, 0.2f}, {0.2f, 0.2f + 5 * px}, true);
    ASSERT_EQ(grid.lines.size(), 2u);
    EXPECT_EQ(grid.lines[0].to, math::Vec2(0.2f, 0.2f));
    // Drawn the wrong way round, it is turned and appended to the chain's end.
    grid.AddLine({0.4f, 0.4f}, {0.4f + 3 * px, 0.2f}, true);
    ASSERT_EQ(grid.lines.size(), 3u);
    EXPECT_EQ(grid.lines[2].from, math::Vec2(0.4f, 0.2f));
    EXPECT_EQ(grid.lines[2].to, math::Vec2(0.4f, 0.4f));
    // Fits nowhere, even reversed: appended unconnected.
    grid.AddLine({0.7f, 0.7f}, {0.8f, 0.8f}, true);
    ASSERT_EQ(grid.lines.size(), 4u);
    EXPECT_EQ(grid.lines[3].from, math::Vec2(0.7f, 0.7f));
    // A line between two joined lines goes in between when both its ends fit.
    vfx::VFXPartGrid gap;
    gap.lines = {L({0.1f, 0.1f}, {0.2f, 0.1f}), L({0.3f, 0.1f}, {0.4f, 0.1f})};
    gap.AddLine({0.2f + 2 * px, 0.1f}, {0.3f, 0.1f - 2 * px}, true);
    ASSERT_EQ(gap.lines.size(), 3u);
    EXPECT_EQ(gap.lines[1].from, math::Vec2(0.2f, 0.1f));
    EXPECT_EQ(gap.lines[1].to, math::Vec2(0.3f, 0.1f));
    // Without connect the line is appended as drawn.
    gap.AddLine({0.4f, 0.1f}, {0.5f, 0.1f}, false);
    EXPECT_EQ(gap.lines.size(), 4u);

    // Moving a point moves every end within snap of it (one end per line).
    grid.MovePoint({0.2f, 0.2f + 4 * px}, {0.25f, 0.3f});
    EXPECT_EQ(grid.lines[0].to, math::Vec2(0.25f, 0.3f));
    EXPECT_EQ(grid.lines[1].from, math::Vec2(0.25f, 0.3f));
    // Deleting near a point removes every line passing within snap.
    EXPECT_TRUE(grid.DeleteLinesNear({0.25f, 0.3f}));
    EXPECT_EQ(grid.lines.size(), 2u);
    EXPECT_FALSE(grid.DeleteLinesNear({0.95f, 0.05f}));
}

TEST_F(PartGrid, SetFilesRoundTripWithoutTheSprite) {
    vfx::VFXGridSet set;
    set.looping = false;
    set.spawnContinuousC = 3;
    vfx::VFXPartGrid* grid = set.AddGrid();
    grid->SetParticleSystem("spark.p2d");
    grid->delay = math::Counter(1.5f, 0.2f);
    grid->progress = math::Counter(4.0f, 1.0f);
    grid->lines = {L({0.1f, 0.2f}, {0.3f, 0.4f}), L({0.3f, 0.4f}, {0.5f, 0.2f})};
    grid->SetSprite("dot");
    EXPECT_TRUE(grid->sprite.HasImage());
    set.AddGrid(); // an empty one too
    ASSERT_TRUE(set.Save("set.lua"));

    vfx::VFXGridSet back;
    ASSERT_TRUE(back.Load("set.lua"));
    EXPECT_FALSE(back.looping);
    EXPECT_EQ(back.spawnContinuousC, 3);
    ASSERT_EQ(back.GetGridCount(), 2);
    const vfx::VFXPartGrid* g = back.GetGrid(0);
    EXPECT_EQ(g->systemName, "spark.p2d");
    EXPECT_NE(g->system, nullptr);
    EXPECT_FLOAT_EQ(g->delay.duration, 1.5f);
    EXPECT_FLOAT_EQ(g->delay.remaining, 1.5f);
    EXPECT_FLOAT_EQ(g->progress.duration, 4.0f);
    ASSERT_EQ(g->lines.size(), 2u);
    EXPECT_NEAR(g->lines[1].to.x, 0.5f, 1e-6);
    EXPECT_NEAR(g->lines[0].share, 0.5f, 1e-6);
    EXPECT_FALSE(g->sprite.HasImage());
    EXPECT_EQ(back.GetGrid(1)->system, nullptr);
    EXPECT_EQ(back.GetGrid(2), nullptr);
    EXPECT_EQ(back.GetTypeName(), std::string("gamebase"));

    // Without SFXGridData the set keeps its values; an empty SFXGridData gives no loop.
    dir.Write("bare.lua", "SFXGrid = { { Lines = { { From = { 0, 0 }, To = { 1, 0 } }, 7 } }, 'x' }\n");
    vfx::VFXGridSet fresh;
    ASSERT_TRUE(fresh.Load("bare.lua"));
    EXPECT_TRUE(fresh.looping);
    EXPECT_EQ(fresh.spawnContinuousC, -1);
    ASSERT_EQ(fresh.GetGridCount(), 1);
    EXPECT_EQ(fresh.GetGrid(0)->lines.size(), 1u);
    dir.Write("empty.lua", "SFXGridData = {}\n");
    ASSERT_TRUE(fresh.Load("empty.lua"));
    EXPECT_FALSE(fresh.looping);
    EXPECT_EQ(fresh.GetGridCount(), 0);
    EXPECT_TRUE(fresh.IsFinished()); // an empty set is finished

    // Unreadable files: logged, and the set is left empty; an unwritable path writes nothing.
    dir.Write("broken.lua", "SFXGrid = {\n");
    EXPECT_FALSE(back.Load("broken.lua"));
    EXPECT_EQ(back.GetGridCount(), 0);
    EXPECT_TRUE(log.Contains("\t Error loading Grid broken.lua"));
    EXPECT_FALSE(back.Load("missing.lua"));
    EXPECT_FALSE(set.Save("no/such/folder/set.lua"));
    EXPECT_TRUE(log.Contains("vfx_partgrid.cpp"));
    EXPECT_TRUE(log.Contains("Unable to open file!"));
}

TEST_F(PartGrid, SetBookkeeping) {
    vfx::VFXGridSet set;
    vfx::VFXPartGrid* a = set.AddGrid();
    vfx::VFXPartGrid* b = set.AddGrid();
    set.Select(b);
    EXPECT_FALSE(a->selected);
    EXPECT_TRUE(b->selected);
    std::unique_ptr<vfx::VFXPartGrid> taken = set.RemoveGridAt(0);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(set.GetGridCount(), 1);
    EXPECT_EQ(set.RemoveGridAt(5), nullptr);
    // A copy takes the system and the timings, not the lines.
    taken->SetParticleSystem("spark.p2d");
    taken->delay = math::Counter(2.0f, 0.1f);
    taken->lines = {L({0, 0}, {1, 1})};
    b->CopyFrom(*taken);
    EXPECT_EQ(b->systemName, "spark.p2d");
    EXPECT_NE(b->system, nullptr);
    EXPECT_NE(b->system, taken->system);
    EXPECT_FLOAT_EQ(b->delay.remaining, 2.0f);
    EXPECT_TRUE(b->lines.empty());
    b->CopyFrom(*b);
    EXPECT_EQ(b->systemName, "spark.p2d");
    EXPECT_TRUE(set.Reset());
    EXPECT_EQ(set.GetGridCount(), 0);

    // A chained line joins the end of the last one.
    vfx::VFXPartGrid* g = set.AddGrid();
    g->AddLine({0.1f, 0.1f}, {0.2f, 0.1f}, true);
    g->AddLine({0.3f, 0.1f}, {0.2f, 0.1f}, true);
    g->UpdateLineLengths();
    ASSERT_EQ(g->lines.size(), 2u);
    EXPECT_EQ(g->lines[1].from, math::Vec2(0.2f, 0.1f));
    EXPECT_NEAR(g->lines[0].share, 0.5f, 1e-6);
}

} // namespace
