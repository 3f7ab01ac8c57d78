// Soft bodies: the Softbody table and what makes it valid, the springs of each type, the clamping presets,
// fixed steps, the floor, the wind and wave forces, and drawing as a mesh or as a strip.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "foundation/scripthelper.h"
#include "scene/scene_test_support.h"
#include "scene/sfx_softbody.h"

namespace {

using scene_test::LogCapture;
using vfx::SFXSoftbody;

// Counts the steps the body runs.
class StepCounter : public vfx::SFXSoftbodyForce {
public:
    using SFXSoftbodyForce::SFXSoftbodyForce;
    // A test calls the body's Tick and not this class, so the three other overrides can stay
    // empty.
    void Start() override {}
    void Tick(float dt) override { steps.push_back(dt); }
    void Read(const script::LuaObject&) override {}
    void Write(script::WriteLua&) const override {}
    // One entry for each step, in order, holding the dt it was given. A test clears it before each
    // measurement.
    std::vector<float> steps;
};

// Shared setup for the soft body tests: a clean scene, one known 64 x 32 picture named cloth, a
// scratch folder for the scripts and a captured log.
class Softbody : public testing::Test {
protected:
    // The reset has to come first, so that the picture is added to the fresh scene.
    void SetUp() override {
        scene_test::ResetScene();
        scene_test::AddPicture("cloth", 64, 32);
    }
    // Runs after each test, though only the drawing tests start the recording graphics.
    void TearDown() override {
        Graphics::DestroyInstance();
        scene_test::ResetScene();
    }
    // A body (local layout) read from the members of a Softbody table; the answer is Load's.
    bool Make(SFXSoftbody& body, const std::string& members) {
        // The file name is the same on each call, so a second Make in a test replaces the first
        // table.
        dir.Write("body.sbd", "Softbody = { " + members + " }");
        return body.Load("body.sbd");
    }
    // Collects (column, row) pairs. A set makes the comparison independent of the order in which
    // the body stores its nodes.
    std::set<std::pair<int, int>> Pinned(SFXSoftbody& body) {
        std::set<std::pair<int, int>> cells;
        for (const SFXSoftbody::Node& node : body.GetNodes())
            if (node.pinned)
                cells.insert({node.column, node.row});
        return cells;
    }

    scene_test::ScratchDir dir;
    LogCapture log;
};

TEST_F(Softbody, ATableMakesABodyOnlyWithAPictureAGridAndPositiveMassStrengthAndFriction) {
    // Each entry breaks one rule and keeps the rest valid, so a failure points at that rule. An
    // empty Type is refused, while an unknown one such as 'anything' is accepted in the springs
    // test.
    const char* invalid[] = {
        "Image = 'cloth', Width = 0, Height = 2",
        "Image = 'cloth', Width = 2, Height = 0",
        "Image = '', Width = 2, Height = 2",
        "Image = 'cloth', Width = 2, Height = 2, Mass = 0",
        "Image = 'cloth', Width = 2, Height = 2, SpringStrength = 0",
        "Image = 'cloth', Width = 2, Height = 2, Friction = 0",
        "Image = 'cloth', Width = 2, Height = 2, Type = ''",
    };
    for (const char* members : invalid) {
        // A new body for each table, so that no result can come from an earlier load.
        SFXSoftbody body(true);
        EXPECT_FALSE(Make(body, members)) << members;
        EXPECT_FALSE(body.IsCreated()) << members;
    }
    SFXSoftbody body(true);
    dir.Write("none.sbd", "x = 1");
    EXPECT_FALSE(body.Load("none.sbd"));
    // A script without a Softbody table fails quietly. This must be checked before the missing
    // file is loaded below, because the log keeps what it captured.
    EXPECT_FALSE(log.Contains("Error loading Softbody"));
    EXPECT_FALSE(body.Load("gone.sbd"));
    EXPECT_TRUE(log.Contains("\t Error loading Softbody object gone.sbd"));
    EXPECT_TRUE(log.Contains("[MSG_ERROR]"));

    ASSERT_TRUE(Make(body, "Image = 'cloth', Width = 4, Height = 3"));
    EXPECT_TRUE(body.IsCreated());
    // Sizes are fractions of a 1024 x 768 screen: 64 / 1024 = 0.0625 wide and 32 / 768 = 0.0417
    // high.
    EXPECT_EQ(body.GetNaturalSize(), math::Vec2(64.0f / 1024.0f, 32.0f / 768.0f));
    // Without SpringTension the thresholds are clamped to (0.0001, 1).
    EXPECT_EQ(body.springTension, math::Vec2(0.0001f, 1.0f));
    EXPECT_TRUE(Make(body, "Image = 'cloth', Width = 2, Height = 2, SpringTension = { 5, 5 }"));
    // 5 is above both upper limits, which are 1 for the first threshold and 2 for the second.
    EXPECT_EQ(body.springTension, math::Vec2(1.0f, 2.0f));
    // A picture that does not load: read, but nothing is made.
    EXPECT_TRUE(Make(body, "Image = 'gone.png', Width = 2, Height = 2"));
    // Load answers for the table and IsCreated for the grid, so a caller needs both. The same body
    // was created by the load before, and that does not carry over.
    EXPECT_FALSE(body.IsCreated());
    // Grids the scratch arrays cannot draw are refused.
    EXPECT_TRUE(Make(body, "Image = 'cloth', Width = 200, Height = 200"));
    EXPECT_FALSE(body.IsCreated());
    EXPECT_TRUE(log.Contains("Soft body grid 200 x 200 refused"));
}

TEST_F(Softbody, EachTypeBuildsItsKindsOfSprings) {
    // The sums behind the totals: cloth has structural and shear springs, 12 + 8 = 20; paper adds
    // the 7 bend springs for 27; rigid adds the 6 braces for 33. An unknown type is built as
    // rigid.
    struct Case {
        const char* type;
        size_t springs;
    } cases[] = {
        // 3 x 3: structural 12, shear 8, bend 3 + 3 + 1, braces 6.
        {"cloth", 20},
        {"paper", 27},
        {"rigid", 33},
        {"anything", 33},
    };
    for (const Case& c : cases) {
        SFXSoftbody body(true);
        ASSERT_TRUE(
            Make(body, std::string("Image = 'cloth', Width = 3, Height = 3, Type = '") + c.type + "'"));
        EXPECT_EQ(body.GetSprings().size(), c.springs) << c.type;
        // Springs begin at their rest length, so a new body is not under tension before the first
        // step.
        for (const SFXSoftbody::Spring& spring : body.GetSprings())
            EXPECT_FLOAT_EQ(spring.length, spring.restLength);
    }
    // The two long braces are six times as strong.
    SFXSoftbody rigid(true);
    // No Type is given here, and the braces are still built.
    ASSERT_TRUE(Make(rigid, "Image = 'cloth', Width = 3, Height = 3, SpringStrength = 2"));
    int strong = 0;
    // The comparison adds 0 or 1. Testing floats for equality works because 2 * 6 = 12 is exact.
    for (const SFXSoftbody::Spring& spring : rigid.GetSprings())
        strong += spring.strength == 12.0f;
    EXPECT_EQ(strong, 2);
}

TEST_F(Softbody, ClampingPresetsPinCornersAndEdges) {
    using Cells = std::set<std::pair<int, int>>;
    // Cells are (column, row) from the top left, so in this 5 x 4 grid the last column is 4 and
    // the last row 3. Case in the name does not matter, and an unknown name pins nothing.
    struct Case {
        const char* clamping;
        Cells pinned;
    } cases[] = {
        {"top", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"banner", {{0, 0}, {4, 0}, {0, 3}, {4, 3}}},
        {"FLAG_LEFT", {{0, 0}, {0, 3}}},
        {"flag_right", {{4, 0}, {4, 3}}},
        {"flag_top", {{0, 0}, {4, 0}}},
        {"left", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {"right", {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},
        {"nowhere", {}},
    };
    for (const Case& c : cases) {
        SFXSoftbody body(true);
        ASSERT_TRUE(Make(body, std::string("Image = 'cloth', Width = 5, Height = 4, Clamping = '") +
                                   c.clamping + "'"));
        EXPECT_EQ(Pinned(body), c.pinned) << c.clamping;
    }
    // The same flags again change nothing (a node unpinned by hand stays unpinned).
    SFXSoftbody body(true);
    ASSERT_TRUE(Make(body, "Image = 'cloth', Width = 5, Height = 4, Clamping = 'banner'"));
    body.GetNode(0, 0)->pinned = false;
    // 15 sets all four corner bits, which is what 'banner' already chose, so the call leaves the
    // nodes alone.
    body.PinNodes(15);
    EXPECT_FALSE(body.GetNode(0, 0)->pinned);
    // Different flags do rebuild the pins: bit 1 is the top left corner, which is pinned again
    // while the other three are freed.
    body.PinNodes(1);
    EXPECT_EQ(Pinned(body), (Cells{{0, 0}}));
}

TEST_F(Softbody, TicksRunFixedStepsOfFourMilliseconds) {
    SFXSoftbody body(true);
    ASSERT_TRUE(Make(body, "Image = 'cloth', Width = 2, Height = 2"));
    auto counter = std::make_unique<StepCounter>(&body);
    // The body takes ownership in AddForce, so the plain pointer is fetched before the move. It is
    // good only while the body keeps the force.
    StepCounter* steps = counter.get();
    body.AddForce(std::move(counter));
    // 0.01 is two and a half steps and runs as 3 whole ones. Zero and negative times run none, and
    // 1000 seconds, which would be 250000 steps, stops at the limit.
    struct Case {
        float dt;
        size_t steps;
    } cases[] = {
        {0.01f, 3}, {0.004f, 1}, {0.0f, 0}, {-1.0f, 0}, {1000.0f, size_t(SFXSoftbody::kMaxStepsPerTick)}};
    for (const Case& c : cases) {
        steps->steps.clear();
        body.Tick(c.dt);
        EXPECT_EQ(steps->steps.size(), c.steps) << c.dt;
        for (float step : steps->steps)
            EXPECT_FLOAT_EQ(step, 0.004f);
    }
    // With substeps off the whole time goes to the forces as a single step, unchanged, hence the
    // exact comparison.
    body.substeps = false;
    steps->steps.clear();
    body.Tick(0.03f);
    EXPECT_EQ(steps->steps, std::vector<float>{0.03f});
}

TEST_F(Softbody, GravityPullsFreeNodesDownToTheFloorAndPinnedOnesStay) {
    SFXSoftbody body(true);
    ASSERT_TRUE(
        Make(body, "Image = 'cloth', Width = 4, Height = 3, Clamping = 'top', HasFloor = true, Gravity = 5"));
    // The floor lies at the layout height of the bottom row, row 2 of 3.
    const float floor = body.NodePosition(0, 2).y;
    const math::Vec2 pinned = body.GetNode(1, 0)->position;
    // Two seconds in all, enough for the free nodes to sag and press on the floor.
    for (int i = 0; i < 100; ++i)
        body.Tick(0.02f);
    EXPECT_EQ(body.GetNode(1, 0)->position, pinned);
    EXPECT_GT(body.GetNode(1, 1)->position.y, body.NodePosition(1, 1).y);
    for (const SFXSoftbody::Node& node : body.GetNodes())
        EXPECT_LE(node.position.y, floor + 1e-6f);
    // The floor check alone would accept a height of minus infinity and says nothing about x, so a
    // simulation that blew up is looked for here.
    for (const SFXSoftbody::Node& node : body.GetNodes())
        EXPECT_TRUE(std::isfinite(node.position.x) && std::isfinite(node.position.y));
}

TEST_F(Softbody, WindBlowsInGustsAndPausesAndTheWaveLiftsFreeNodes) {
    SFXSoftbody body(true);
    // Both ends of each range are equal, which makes the picked durations, pauses and
    // accelerations predictable.
    ASSERT_TRUE(Make(body,
                     "Image = 'cloth', Width = 3, Height = 2, Gravity = 0, Clamping = 'flag_left', "
                     "Forces = { { Type = 'wind', Duration = { 0.1, 0.1 }, Delay = { 0.2, 0.2 }, "
                     "Acceleration = { 0.5, 0.5 } }, { Type = 'WAVE', Amplitude = 0.01, HorzScale = 1 }, "
                     "{ Type = 'storm' } }, Force = { Type = 'wave' }"));
    // The single Force table is ignored when Forces is there; the unknown type is skipped.
    ASSERT_EQ(body.GetForces().size(), 2u);
    auto* wind = dynamic_cast<SFXSoftbodyForceWind*>(body.GetForces()[0].get());
    ASSERT_NE(wind, nullptr);
    EXPECT_TRUE(wind->blowing);
    EXPECT_FLOAT_EQ(wind->acceleration, 0.5f);
    EXPECT_FLOAT_EQ(wind->smoothening, -1.0f);
    std::vector<vfx::SFXSoftbody::Node> nodes(2);
    // Velocity gains acceleration times time: 0.5 * 0.1 = 0.05. With smoothening at -1 the gust
    // has full strength from its start.
    wind->Apply(0.1f, nodes);
    EXPECT_NEAR(nodes[0].velocity.x, 0.05f, 1e-6f);
    // 0.11 outlasts the gust of 0.1, so the wind changes to its pause: acceleration 0 and a timer
    // of 0.2.
    wind->Tick(0.11f);
    EXPECT_FALSE(wind->blowing);
    EXPECT_EQ(wind->acceleration, 0.0f);
    EXPECT_NEAR(wind->timer.duration, 0.2f, 1e-6f);
    // Applying the wind in a pause adds nothing, so the velocity stays at 0.05.
    wind->Apply(0.1f, nodes);
    EXPECT_NEAR(nodes[0].velocity.x, 0.05f, 1e-6f);
    wind->Tick(0.21f);
    EXPECT_TRUE(wind->blowing);
    // Smoothening rises and falls at the ends of a gust; values above 0.5 are cut.
    script::LuaObject none;
    SFXSoftbodyForceWind smooth(&body);
    // An empty table leaves the default ranges.
    smooth.Read(none);
    EXPECT_EQ(smooth.durationRange, math::Vec2(0.1f, 1.0f));
    // Progress 0.25 over a rise of 0.5 gives half strength, so acceleration 1 for one second adds
    // 0.5.
    smooth.smoothening = 0.5f;
    smooth.timer = math::Counter(1.0f, 0.75f); // progress 0.25: half way up
    smooth.acceleration = 1.0f;
    std::vector<vfx::SFXSoftbody::Node> one(1);
    smooth.Apply(1.0f, one);
    EXPECT_NEAR(one[0].velocity.x, 0.5f, 1e-6f);

    auto* wave = dynamic_cast<SFXSoftbodyForceWave*>(body.GetForces()[1].get());
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->amplitude, 0.01f);
    std::vector<vfx::SFXSoftbody::Node> rows(2);
    rows[1].pinned = true;
    rows[0].layout = math::Vec2(0.25f, 0.0f);
    wave->Start();
    wave->Apply(0.0f, rows);
    // sin((0.25 * 1 + 0) * 2 pi) = 1: the free node rises by the amplitude (y grows downward: +0.01).
    EXPECT_NEAR(rows[0].position.y, 0.01f, 1e-5f);
    EXPECT_EQ(rows[1].position.y, 0.0f);
    // The phase has not moved, so the offset is the same as before. Adding it in full again would
    // give 0.02.
    wave->Apply(0.0f, rows);
    EXPECT_NEAR(rows[0].position.y, 0.01f, 1e-5f); // only the change is applied
}

TEST_F(Softbody, AGridIsDrawnAsAMeshOfTwoTrianglesPerCell) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    SFXSoftbody body(true);
    ASSERT_TRUE(Make(body, "Image = 'cloth', Width = 4, Height = 3"));
    body.origin = math::Vec2(0.25f, 0.5f);
    body.additive = true;
    // Drops whatever was drawn during setup, so that index 0 below is the body's own draw.
    graphics->draws.clear();
    body.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_EQ(graphics->draws.size(), 1u);
    EXPECT_EQ(graphics->draws[0].count, 12u);
    // 4 x 3 nodes enclose 3 x 2 cells, each with two triangles of three indices: 36.
    EXPECT_EQ(graphics->draws[0].indexCount, 3u * 2u * 6u);
    EXPECT_EQ(graphics->draws[0].destBlend, uint32_t(gfx::kBlendOne));
    // The additive blend holds for this draw only; the usual one is back afterwards.
    EXPECT_EQ(graphics->destBlend, uint32_t(gfx::kBlendInvSrcAlpha));
    // The first node sits on the origin; every triangle winds the same way on screen.
    EXPECT_NEAR(graphics->draws[0].vertices[0].x, 256.0f, 1e-3f);
    // The origin is a fraction of the screen: 0.25 * 1024 = 256 and 0.5 * 768 = 384.
    EXPECT_NEAR(graphics->draws[0].vertices[0].y, 384.0f, 1e-3f);
    const gfx::Vertex* v = gfx::ScratchVertices();
    const std::vector<uint16_t>& idx = graphics->lastIndices;
    // The sign of the cross product of two successive edges gives the winding. Zero is allowed, so
    // a flat triangle passes.
    for (size_t t = 0; t < idx.size(); t += 3) {
        const gfx::Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0.0f) << t;
    }
}

TEST_F(Softbody, OneColumnIsDrawnAsAStripWithoutATwistAtItsEnd) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    SFXSoftbody body(true);
    ASSERT_TRUE(Make(body, "Image = 'cloth', Width = 1, Height = 8"));
    graphics->draws.clear();
    body.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_EQ(graphics->draws.size(), 1u);
    EXPECT_EQ(graphics->draws[0].count, 16u);          // 8 pairs
    EXPECT_EQ(graphics->draws[0].indexCount, 7u * 6u); // 7 quads
    const gfx::Vertex* v = gfx::ScratchVertices();
    // Half the picture's height (a fraction of the screen, drawn across in screen widths) on each side of
    // the column, at every pair including the last.
    for (int i = 0; i < 8; ++i) {
        // 32 / 768 * 1024 is about 42.67 pixels between the two vertices of a pair.
        EXPECT_NEAR(v[2 * i + 1].x - v[2 * i].x, 32.0f / 768.0f * 1024.0f, 1e-3f) << i;
        // The left vertex comes first in each pair; a twist would swap the two.
        EXPECT_LT(v[2 * i].x, v[2 * i + 1].x) << i;
    }
    // The texture runs along the strip (u) and across it (v).
    EXPECT_EQ(v[0].v, 0.0f);
    EXPECT_EQ(v[1].v, 1.0f);
    // Vertex 14 opens the last pair, number 7. Dividing by the 8 nodes makes its u 7 / 8, not 1.
    EXPECT_NEAR(v[14].u, 7.0f / 8.0f, 1e-6f);
}

TEST_F(Softbody, AStartTimeSimulatesAhead) {
    SFXSoftbody still(true), ahead(true);
    ASSERT_TRUE(Make(still, "Image = 'cloth', Width = 3, Height = 3, Clamping = 'top'"));
    ASSERT_TRUE(
        Make(ahead, "Image = 'cloth', Width = 3, Height = 3, Clamping = 'top', StartTime = { 0.5, 0.5 }"));
    // Neither body is ticked here, so the one without a start time is still at rest and the other
    // was moved during Load.
    EXPECT_EQ(still.GetNode(1, 2)->position, still.GetNode(1, 2)->rest);
    EXPECT_GT(ahead.GetNode(1, 2)->position.y, ahead.GetNode(1, 2)->rest.y);
}

TEST_F(Softbody, TiltTurnsTheLayoutAboutThePicturesCentre) {
    SFXSoftbody body(true);
    ASSERT_TRUE(Make(body, "Image = 'cloth', Width = 2, Height = 2, Tilt = 90"));
    const math::Vec2 size = body.GetNaturalSize();
    // The top-left corner, turned a quarter about the centre, x scaled by H / W.
    const math::Vec2 p = body.NodePosition(0, 0);
    const float dx = -size.x / 2.0f, dy = -size.y / 2.0f;
    // The rounded degree factor matters: with the exact pi / 180 the expected x would differ by
    // about 7e-6, more than the tolerance.
    const float s = std::sin(90.0f * 0.01745f), k = std::cos(90.0f * 0.01745f);
    // With the 64 x 32 picture the corner lands near (0.0469, -0.0104). Only x gets the 768 / 1024
    // factor.
    EXPECT_NEAR(p.x, (dx * k - dy * s) * 0.75f + size.x / 2.0f, 1e-6f);
    EXPECT_NEAR(p.y, dy * k + dx * s + size.y / 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(body.GetTilt(), 90.0f);
}

} // namespace
