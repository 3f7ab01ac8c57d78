// Cyclic particles and snow: the ring spawner's accumulator, the colour curves, flakes entering,
// falling and dying, the gusty wind, and the drawn quads on OpenGL.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/image_test_files.h"
#include "scene/vfx_cyclic.h"
#include "scene/vfx_snow.h"
#include "vfx_test_support.h"

using namespace vfx_test;

namespace {

// Each test starts from reset screen values and a generator seeded with 99, so random flakes and
// gusts repeat from run to run. TearDown resets the generator so that the seed does not carry over
// into other tests.
class CyclicParticles : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        util::Random::ResetForTests();
        util::Random::Instance().Seed(99);
    }
    void TearDown() override { util::Random::ResetForTests(); }
    LogCapture log; // the effects' pictures are missing here
};

// The context must point to an int. The one-second timer makes the particle live, so the tests can
// check the ring's live count as well as the number of calls.
void CountSpawn(vfx::CyclicFX::Particle& p, void* context) {
    ++*static_cast<int*>(context);
    p.timer = math::Counter(1.0f, 1.0f);
}

TEST_F(CyclicParticles, RingSpawnsAtAnEvenRateAndOverwritesInOrder) {
    vfx::CyclicFX ring(10);
    // 40 seconds shared among 10 particles make one spawn every 4 seconds.
    ring.cycle = 40.0f;
    int spawned = 0;
    ring.spawnFunction = &CountSpawn;
    ring.spawnContext = &spawned;
    ring.Spawn(4.0f); // not more than the interval of 4 seconds
    EXPECT_EQ(spawned, 0);
    ring.Spawn(4.0f);
    EXPECT_EQ(spawned, 1);
    EXPECT_FLOAT_EQ(ring.spawnAccumulator, 4.0f);
    EXPECT_EQ(ring.next, 1);
    // The 4 seconds kept plus 20 make 24. Each spawn takes 4 for as long as more than 4 is left,
    // so five follow and 4 stays behind again.
    ring.Spawn(20.0f);
    EXPECT_EQ(spawned, 6);
    EXPECT_EQ(ring.next, 6);
    // 4 + 28 = 32 gives seven spawns: slots 6 to 9, then 0 to 2 again, which leaves next at 3.
    ring.Spawn(28.0f); // round the ring
    EXPECT_EQ(spawned, 13);
    EXPECT_EQ(ring.next, 3);

    ring.gravity = 2.0f;
    ring.GetParticle(0).velocity = {0.1f, 0.0f};
    ring.Tick(0.5f);
    EXPECT_EQ(ring.GetLive(), 10);
    // Gravity adds 2.0 x 0.5 to the downward speed; x has no acceleration and moves 0.1 x 0.5.
    EXPECT_FLOAT_EQ(ring.GetParticle(0).velocity.y, 1.0f);
    EXPECT_FLOAT_EQ(ring.GetParticle(0).position.x, 0.05f);
    ring.Tick(0.6f); // every timer ran out in this tick: they still counted, then stay dead
    EXPECT_EQ(ring.GetLive(), 10);
    ring.Tick(0.1f);
    EXPECT_EQ(ring.GetLive(), 0);

    LogCapture quiet;
    vfx::CyclicFX none(0);
    EXPECT_TRUE(quiet.Contains("A particle ring of 0 particles spawns nothing"));
    none.spawnFunction = &CountSpawn;
    none.spawnContext = &spawned;
    none.Spawn(100.0f);
    none.Tick(1.0f);
    none.Render({0, 0}, 1.0f);
    EXPECT_EQ(spawned, 13);
}

TEST_F(CyclicParticles, SnowColourRampSamples) {
    vfx::VFXSnowPart layer(4);
    const std::pair<float, uint32_t> cases[] = {
        {-0.5f, 0xFFFFFFFFu}, {0.0f, 0xFFFFFFFFu}, {1.0f, 0x000000FFu}, {2.0f, 0x000000FFu}};
    for (const auto& [t, colour] : cases)
        EXPECT_EQ(layer.EvaluateColour(t), colour) << t;
    // Late in life red has halved while blue stays full and alpha has hardly dropped, so a flake
    // turns blue before it fades out.
    const uint32_t threeQuarters = layer.EvaluateColour(0.75f);
    EXPECT_NEAR(Red(threeQuarters), 127, 2);
    EXPECT_EQ(Blue(threeQuarters), 255);
    EXPECT_GT(Alpha(threeQuarters), 250);
    // A new ring is plain white all its life.
    vfx::CyclicFX plain(1);
    EXPECT_EQ(plain.EvaluateColour(0.5f), 0xFFFFFFFFu);
}

// Life is 40 / size, so a flake of size 0.5 lives 80 seconds. Fall speed times life is 4 to 6
// screen heights, so a flake starting at the top passes the bottom well before its timer ends.
TEST_F(CyclicParticles, FlakesLiveByTheirSizeAndEnterFromTheWindwardSide) {
    vfx::VFXSnowPart layer(1);
    vfx::VFXSnowWind calm;
    layer.ShareWind(&calm);
    int fromTop = 0;
    for (int i = 0; i < 500; ++i) {
        vfx::CyclicFX::Particle p;
        vfx::VFXSnowPart::SpawnFlake(p, &layer);
        EXPECT_NEAR(p.life * p.size, 40.0f, 1e-3);
        EXPECT_GE(p.velocity.y * p.life, 4.0f - 1e-4f);
        EXPECT_LE(p.velocity.y * p.life, 6.0f + 1e-4f);
        EXPECT_FLOAT_EQ(std::fabs(p.rotationSpeed), p.size * 90.0f);
        EXPECT_FLOAT_EQ(p.timer.remaining, p.life);
        fromTop += p.position.y == 0.0f;
    }
    EXPECT_EQ(fromTop, 500); // no wind: all from the top

    vfx::VFXSnowWind windy;
    windy.currentWind = {1.0f, 0.0f};
    layer.ShareWind(&windy);
    int fromLeft = 0;
    for (int i = 0; i < 2000; ++i) {
        vfx::CyclicFX::Particle p;
        vfx::VFXSnowPart::SpawnFlake(p, &layer);
        // Flakes that enter from the top can also have x at 0, so y must differ from 0 to count as
        // a side entry.
        if (p.position.x == 0.0f && p.position.y != 0.0f)
            ++fromLeft;
    }
    // With 2000 flakes the standard deviation of this share is about 0.009, so 0.04 leaves room
    // for more than four of them.
    EXPECT_NEAR(fromLeft / 2000.0, 0.8, 0.04);
}

TEST_F(CyclicParticles, FlakesDieAtTheBottomAndOnTheSideTheWindBlowsTo) {
    vfx::VFXSnowPart layer(3);
    vfx::VFXSnowWind wind;
    wind.currentWind = {0.5f, 0.0f};
    layer.ShareWind(&wind);
    // No picture is loaded in this test, so the flake's size on the screen is given by hand.
    layer.naturalSize = {0.02f, 0.02f};
    const math::Vec2 starts[] = {{-0.2f, 0.5f}, {1.2f, 0.5f}, {0.5f, 1.2f}};
    for (int i = 0; i < 3; ++i) {
        auto& p = layer.GetParticle(i);
        p.position = starts[i];
        p.size = 0.5f;
        p.timer = math::Counter(10.0f, 10.0f);
    }
    layer.Tick(0.1f);
    EXPECT_TRUE(layer.GetParticle(0).IsAlive()); // off the left edge, but the wind blows right
    EXPECT_FALSE(layer.GetParticle(1).IsAlive());
    EXPECT_FALSE(layer.GetParticle(2).IsAlive());
    // Flakes removed at an edge leave the live count in the same tick, unlike particles whose
    // timer runs out.
    EXPECT_EQ(layer.GetLive(), 1);
    // It drifted with the wind by size x dt.
    EXPECT_NEAR(layer.GetParticle(0).position.x, -0.2f + 0.5f * 0.5f * 0.1f, 2e-4);
    layer.Tick(0.0f); // no time: nothing happens
    EXPECT_EQ(layer.GetLive(), 1);
}

TEST_F(CyclicParticles, GustsRiseAndFallAroundTheWindDirection) {
    vfx::VFXSnowWind wind;
    // Without spread every gust blows exactly along the set direction, so the checks below need
    // only y.
    wind.spread = 0.0f;
    wind.SetDirection(0.0f, 2.0f);
    EXPECT_FLOAT_EQ(wind.meanStrength, 2.0f);
    EXPECT_FLOAT_EQ(wind.calmStrength, 1.0f);
    EXPECT_FLOAT_EQ(wind.strengthVariation, 0.4f);
    wind.Tick(0.1f); // a new gust starts; the wind itself waits
    EXPECT_EQ(wind.GetWind(), math::Vec2(0.0f, 0.0f));
    EXPECT_GE(wind.gustTimer.duration, 4.0f);
    EXPECT_LE(wind.gustTimer.duration, 16.0f);
    EXPECT_NEAR(wind.gustDirection.y, 1.0f, 1e-5);
    // Half way through the gust it blows at full gust strength; one hundredth in, mostly calm.
    wind.gustTimer.remaining = wind.gustTimer.duration * 0.5f;
    // A tick of no length works out the wind from the timer just set, without moving it on.
    wind.Tick(0.0f);
    EXPECT_NEAR(wind.GetWind().y, wind.gustStrength, 1e-4);
    wind.gustTimer.remaining = wind.gustTimer.duration * 0.99f;
    wind.Tick(0.0f);
    // The gust's share is already a tenth at one hundredth of its time; a straight rise to the
    // middle would give only 0.02. The 1.0 is calmStrength.
    EXPECT_NEAR(wind.GetWind().y, 0.9f * 1.0f + 0.1f * wind.gustStrength, 1e-3);

    // No direction: no wind in any gust.
    vfx::VFXSnowWind still;
    // A zero vector has no length to divide by, so the direction must stay zero and not become
    // NaN.
    still.SetDirection(0.0f, 0.0f);
    EXPECT_EQ(still.direction, math::Vec2(0.0f, 0.0f));
    for (int i = 0; i < 200; ++i) {
        still.Tick(0.5f);
        EXPECT_EQ(still.GetWind(), math::Vec2(0.0f, 0.0f));
    }
}

TEST_F(CyclicParticles, SnowRunsOutAfterSpawningStops) {
    vfx::VFXSnow snow;
    snow.AddLayer("");
    EXPECT_TRUE(snow.layers.empty());
    // Set before the layers are added, because each layer's ring gets its size from it.
    snow.flakesPerLayer = 4;
    snow.AddLayer("img/snow.png");
    snow.AddLayer("flake.png");
    ASSERT_EQ(snow.layers.size(), 2u);
    EXPECT_EQ(snow.layers[0]->GetWindSource(), snow.wind.get());
    EXPECT_EQ(snow.layers[0]->GetCount(), 4);
    EXPECT_FLOAT_EQ(snow.layers[0]->cycle, 40.0f);
    // Four flakes in a 40-second cycle are 10 seconds apart, and the interval must be exceeded, so
    // spawns come on ticks 11 and 21.
    for (int i = 0; i < 25; ++i) // two flakes each, the second 4 seconds old
        snow.Tick(1.0f);
    EXPECT_GT(snow.layers[0]->GetLive(), 0);
    EXPECT_FALSE(snow.IsFinished());
    snow.spawning = false;
    EXPECT_FALSE(snow.IsFinished());
    // The limit of 400 ticks turns snow that never ends into a failed check, not a hang.
    for (int i = 0; i < 400 && !snow.IsFinished(); ++i)
        snow.Tick(1.0f);
    EXPECT_TRUE(snow.IsFinished());
}

TEST_F(CyclicParticles, ParticlesDrawAsTurnedQuadsInTheirCurveColours) {
    Dx8Graphics* g = GlGraphics();
    VFX_REQUIRE_GL(g);
    screen::SetScreenSize(1024, 768);
    ScratchDir dir;
    dir.WriteBytes("dot.png", imagetest::PngArgb(32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFFu)));
    res::ResMan::ResetForTests();
    Dx8Surface::ResetForTests();
    Dx8Surface::RegisterSurfaceTypes();
    {
        vfx::CyclicFX ring(2);
        ring.Load("dot.png");
        EXPECT_NEAR(ring.naturalSize.x, 32.0f / 1024, 1e-6);
        ring.ClearColours();
        // The last number is the point in life, 0 at birth and 1 at the end; the four before it
        // are red, green, blue and alpha.
        ring.AddColourKey(1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
        ring.AddColourKey(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        ring.BuildColours();
        // The origin is added to each position: (0.1 + 0.15) x 1024 = 256 and (0.1 + 0.65) x 1024
        // = 768.
        ring.origin = {0.1f, 0.0f};
        auto& young = ring.GetParticle(0);
        young.position = {0.15f, 0.25f};
        young.size = 2.0f;
        young.timer = math::Counter(10.0f, 10.0f);
        auto& old = ring.GetParticle(1);
        old.position = {0.65f, 0.75f};
        old.size = 1.0f;
        old.rotation = 45.0f;
        // Nothing remains of the 10 seconds, so the colour comes from the end of the curve; the
        // particle is still drawn.
        old.timer = math::Counter(10.0f, 0.0f);
        EXPECT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->Clear(0xFF000000u, 1.0f, 0, true, false, false);
        ring.Render({0.0f, 0.0f}, 1.0f);
        g->EndScene();
        const auto px = graphics_test::BackBufferPixels(g);
        const auto at = [&](int x, int y) { return px[size_t(y) * 1024 + size_t(x)]; };
        // The young particle: red, 64 pixels across about (256, 192).
        EXPECT_EQ(at(256, 192), 0xFFFF0000u);
        EXPECT_EQ(at(226, 164), 0xFFFF0000u);
        EXPECT_EQ(at(292, 192), 0xFF000000u);
        // The old one: blue, turned by 45 degrees about (768, 576): its corners are cut off.
        EXPECT_EQ(at(768, 576), 0xFF0000FFu);
        // 20 pixels up lies outside an unturned square (half side 16) but inside the turned one,
        // whose corner reaches 22.6. The next point is the reverse: 14 and 14 fit the unturned
        // square, but lie 19.8 out along a turned side's normal, past 16.
        EXPECT_EQ(at(768, 576 - 20), 0xFF0000FFu);
        EXPECT_EQ(at(768 - 14, 576 - 14), 0xFF000000u);
    }
    res::ResMan::ResetForTests();
    // TearDown does not restore the screen size, so the test does it here.
    screen::ResetScreenValues();
}

} // namespace
