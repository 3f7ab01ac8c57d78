// Smoke puffs, lightning bolts and textured lines: texture picks, a puff's cycles and cross-fade, bolt
// depth, branches and flashes, the line's segment lengths in each mode, and their pictures on OpenGL.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/image_test_files.h"
#include "scene/vfx_lightning.h"
#include "scene/vfx_smoke.h"
#include "scene/vfx_texturedline.h"
#include "vfx_test_support.h"

using namespace vfx_test;

namespace {

class Strands : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        util::Random::ResetForTests();
        util::Random::Instance().Seed(5);
        util::SeedRand(3);
        ui::SpriteSet::ResetForTests();
    }
    void TearDown() override {
        ui::SpriteSet::ResetForTests();
        util::Random::ResetForTests();
    }
    LogCapture log; // pictures of the sets are missing here
};

struct Flashes {
    std::vector<int> repeats;
    static void Record(const math::Vec2&, const math::Vec2&, int repeatsDone, void* context) {
        static_cast<Flashes*>(context)->repeats.push_back(repeatsDone);
    }
};

TEST_F(Strands, SmokeNeverPicksTheSameTextureTwiceInARow) {
    const std::tuple<int, int, int, int> cases[] = {
        {2, 2, 4, 4}, {4, 4, 4, 2}, {3, 2, 4, 3}, {1, 1, 1, 1}, {5, 5, 5, 2}};
    for (const auto& [pick, last, count, expected] : cases)
        EXPECT_EQ(vfx::Smoke::NextTexture(pick, last, count), expected) << pick << " " << last;
    // Over many cycles of a puff the picture name changes every time.
    vfx::Smoke puff;
    puff.textureCount = 4;
    puff.SetTextureSet("mist");
    int previous = puff.lastTexture;
    for (int i = 0; i < 50; ++i) {
        puff.Restart();
        EXPECT_NE(puff.lastTexture, previous);
        EXPECT_GE(puff.lastTexture, 1);
        EXPECT_LE(puff.lastTexture, 4);
        previous = puff.lastTexture;
    }
    EXPECT_TRUE(log.Contains("effects/mist_"));
}

TEST_F(Strands, PuffRunsItsCyclesThenTheGeneratorDropsIt) {
    vfx::SmokeGenerator gen;
    gen.Setup(0.5f, 5, "mist", 4);
    gen.emitPosition = {0.5f, 0.9f};
    gen.Tick(0.6f);
    ASSERT_EQ(gen.puffs.size(), 1u);
    vfx::Smoke* puff = gen.puffs[0].get();
    EXPECT_EQ(puff->cyclesLeft, 4); // the first Restart used one
    EXPECT_EQ(puff->position.y, 0.9f);
    gen.emitTimer.remaining = 1e9f; // no more puffs
    int restarts = 1;
    while (!gen.puffs.empty() && restarts < 10) {
        const float left = puff->cycleTimer.remaining;
        gen.Tick(left + 0.001f);
        ++restarts;
        if (!gen.puffs.empty()) {
            EXPECT_GE(puff->cycleTimer.duration, 2.0f);
            EXPECT_LE(puff->cycleTimer.duration, 4.0f);
        }
    }
    EXPECT_EQ(restarts, 6); // created, then after each of its 5 cycles; removed in the 6th
    EXPECT_TRUE(gen.puffs.empty());

    vfx::Smoke endless;
    endless.SetTextureSet("mist");
    for (int i = 0; i < 20; ++i)
        endless.Tick(5.0f);
    EXPECT_FALSE(endless.finished);

    endless.SetSpin(0.0f);
    endless.cycleTimer.remaining = 10.0f;
    const float rotation = endless.currentRotation;
    endless.Tick(1.0f);
    EXPECT_FALSE(endless.spinning);
    EXPECT_EQ(endless.currentRotation, rotation);
}

TEST_F(Strands, PuffCrossFadesOverACycle) {
    vfx::Smoke puff;
    puff.red = 0.5f;
    puff.alpha = 1.0f;
    puff.SetTextureSet("mist");
    puff.cycleTimer = math::Counter(2.0f, 2.0f);
    puff.Render({0, 0}, 1.0f); // start: the new picture invisible, the old one whole
    EXPECT_EQ(Alpha(puff.current.color), 0);
    EXPECT_EQ(Alpha(puff.previous.color), 255);
    EXPECT_EQ(Red(puff.current.color), 127);
    puff.cycleTimer.remaining = 0.0f;
    puff.Render({0, 0}, 1.0f);
    EXPECT_EQ(Alpha(puff.current.color), 255);
    EXPECT_EQ(Alpha(puff.previous.color), 0);
}

TEST_F(Strands, BoltDepthAndBranches) {
    const std::pair<float, int> depths[] = {{0.0f, 3},  {0.05f, 3}, {0.1f, 4},
                                            {0.39f, 5}, {0.4f, 6},  {2.0f, 6}};
    for (const auto& [length, depth] : depths)
        EXPECT_EQ(vfx::Lightning::DepthForLength(length), depth) << length;

    vfx::Lightning bolt(0);
    bolt.branchProbability = 0;
    EXPECT_EQ(bolt.CreateBolt({0.1f, 0.5f}, {0.15f, 0.5f})->segments.size(), 8u); // depth 3, no branches
    EXPECT_EQ(bolt.CreateBolt({0.1f, 0.5f}, {0.6f, 0.5f})->segments.size(), 64u);
    // A branch at every subdivision, one level shallower: three times as many segments per level.
    bolt.branchProbability = 100;
    const vfx::Lightning::Bolt* branched = bolt.CreateBolt({0.1f, 0.5f}, {0.15f, 0.5f});
    EXPECT_EQ(branched->segments.size(), 27u);
    EXPECT_TRUE(branched->branchQueue.empty());
    // Branch segments are fainter; the main line's are whole.
    int faint = 0;
    for (const auto& s : branched->segments) {
        faint += s.alpha < 1.0f;
        EXPECT_NEAR(s.normal.Length(), 1.0f, 1e-5);
    }
    EXPECT_EQ(faint, 19);
    // With no jitter the main line is straight and its segments join end to end.
    vfx::Lightning straight(0);
    straight.jitter = 0.0f;
    straight.branchProbability = 0;
    const auto* line = straight.CreateBolt({0.2f, 0.3f}, {0.7f, 0.3f});
    for (size_t i = 0; i < line->segments.size(); ++i) {
        EXPECT_FLOAT_EQ(line->segments[i].from.y, 0.3f);
        if (i > 0) {
            EXPECT_EQ(line->segments[i].from, line->segments[i - 1].to);
        }
    }
}

TEST_F(Strands, StrikeFlashesRepeatAndEnd) {
    vfx::Lightning lightning(0);
    Flashes flashes;
    EXPECT_EQ(lightning.AddStrike({0.5f, 0.5f}, {0.5f, 0.5f}, &Flashes::Record, &flashes), nullptr);
    EXPECT_TRUE(log.Contains("Lightning strike of no length ignored"));
    EXPECT_TRUE(lightning.Bolts().empty());

    const vfx::Lightning::Bolt* second =
        lightning.AddStrike({0.5f, 0.1f}, {0.5f, 0.9f}, &Flashes::Record, &flashes);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(lightning.Bolts().size(), 2u);
    EXPECT_TRUE(lightning.Bolts()[0]->main);
    EXPECT_TRUE(lightning.Bolts()[0]->wait.IsDone());
    EXPECT_FALSE(second->main);
    EXPECT_FLOAT_EQ(second->wait.remaining, 0.05f);
    float time = 0.0f;
    while (!lightning.Bolts().empty() && time < 2.0f) {
        lightning.Tick(0.01f);
        time += 0.01f;
    }
    // Three flashes of the main bolt, each reported; about 0.35 seconds in all.
    EXPECT_EQ(flashes.repeats, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(time, 0.4f, 0.05f);

    vfx::Lightning once(0);
    once.repeatCount = 1;
    Flashes single;
    once.AddStrike({0.1f, 0.1f}, {0.2f, 0.2f}, &Flashes::Record, &single);
    once.Bolts()[0]->fade.remaining = -0.5f; // the main bolt's only flash has faded
    once.Bolts()[1]->wait.remaining = 1.0f;
    once.Tick(0.01f);
    EXPECT_EQ(single.repeats, (std::vector<int>{1}));
    EXPECT_EQ(once.Bolts().size(), 1u); // deleted in the same tick
}

namespace {

// A sprite-set entry of a size in pixels, with no picture file behind it.
void Entry(const std::string& name, int w, int h) {
    ui::SpriteSet::Instance().deferredLoading = true;
    ASSERT_NE(ui_test::AddEntry(name, w, h), nullptr);
}

std::vector<float> Lengths(vfx::VFXTexturedLine& line) {
    std::vector<vfx::VFXTexturedLine::Segment> segs;
    line.BuildSegments(segs, {0, 0}, 1.0f);
    std::vector<float> out;
    for (const auto& s : segs)
        out.push_back(std::round(s.size.y * 768.0f * 10.0f) / 10.0f);
    return out;
}

} // namespace

TEST_F(Strands, TexturedLineSegmentsInEachMode) {
    Entry("rope", 10, 30);
    vfx::VFXTexturedLine line;
    ASSERT_TRUE(line.Load("rope", 0, 0.0f));
    EXPECT_NEAR(line.width, 5.0f / 1024, 1e-7);                   // half the picture's width
    line.SetEnds({0.125f, 0.5f}, {0.125f + 100.0f / 1024, 0.5f}); // 100 pixels, exact in floats
    EXPECT_EQ(Lengths(line), (std::vector<float>{33.3f, 33.3f, 33.3f}));
    line.mode = 1;
    EXPECT_EQ(Lengths(line), (std::vector<float>{40.0f, 30.0f, 30.0f}));
    line.mode = 2;
    EXPECT_EQ(Lengths(line), (std::vector<float>{30.0f, 30.0f, 40.0f}));
    // Segments follow the line from its start, each turned along it.
    std::vector<vfx::VFXTexturedLine::Segment> segs;
    line.BuildSegments(segs, {0, 0}, 1.0f);
    EXPECT_NEAR(segs[0].centre.x * 1024, 128.0f + 15.0f, 1e-3);
    EXPECT_NEAR(segs[2].centre.x * 1024, 128.0f + 80.0f, 1e-3);
    EXPECT_NEAR(segs[0].rotation, 270.0f, 1e-3);
    EXPECT_NEAR(segs[0].size.x, 2 * line.width, 1e-7);
    // Shorter than one tile: a single segment over the whole length, whatever the mode.
    line.SetEnds({0.125f, 0.5f}, {0.125f + 20.0f / 1024, 0.5f});
    EXPECT_EQ(Lengths(line), (std::vector<float>{20.0f}));
    // Overlap: tiles step by the tile length minus the width and reach one width further.
    line.mode = 0;
    line.overlap = true;
    line.SetEnds({0.125f, 0.5f}, {0.125f + 100.0f / 1024, 0.5f});
    EXPECT_EQ(Lengths(line), (std::vector<float>{30.0f, 30.0f, 30.0f, 30.0f}));
}

TEST_F(Strands, TexturedLineDrawsNothingWhenTooShortOrTilesTooSmall) {
    Entry("rope", 10, 30);
    Entry("speck", 4, 1);
    vfx::VFXTexturedLine line;
    ASSERT_TRUE(line.Load("rope", 0, 20.0f / 1024));
    line.SetEnds({0.1f, 0.5f}, {0.1f + 9.0f / 1024, 0.5f}); // shorter than half the width
    EXPECT_TRUE(Lengths(line).empty());
    line.SetEnds({0.3f, 0.3f}, {0.3f, 0.3f});
    EXPECT_TRUE(log.Contains("Textured line of no length: nothing is drawn"));
    EXPECT_TRUE(Lengths(line).empty());
    ASSERT_TRUE(line.Load("speck", 2, 0.0f)); // a tile of 1 pixel
    line.SetEnds({0.1f, 0.5f}, {0.6f, 0.5f});
    EXPECT_TRUE(Lengths(line).empty());
    // A picture that cannot be loaded keeps the mode and width.
    EXPECT_FALSE(line.Load("missing.png", 3, 0.5f));
    EXPECT_EQ(line.mode, 2);
    EXPECT_NEAR(line.width, 2.0f / 1024, 1e-7);
}

namespace {

class StrandPixels : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!g)
            return;
        dir = std::make_unique<ScratchDir>();
        dir->WriteBytes("effects/lightning.png",
                        imagetest::PngArgb(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
        std::vector<uint32_t> rope(16 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                rope[size_t(y * 16 + x)] = y < 16 ? 0xFFFF0000u : 0xFF00FF00u;
        dir->WriteBytes("rope.png", imagetest::PngArgb(16, 32, rope));
    }
    void TearDown() override {
        dir.reset();
        GlTest::TearDown();
    }
    std::unique_ptr<ScratchDir> dir;
};

} // namespace

TEST_F(StrandPixels, LightningDrawsAFadingRayAlongTheStrike) {
    VFX_REQUIRE_GL(g);
    vfx::Lightning lightning(0);
    lightning.jitter = 0.0f;
    lightning.branchProbability = 0;
    lightning.rayWidth = 3.0f;
    lightning.AddStrike({0.2f, 0.5f}, {0.8f, 0.5f}, nullptr, nullptr);
    auto lit = [&](const std::vector<uint32_t>& px, int x) {
        int brightest = 0;
        for (int y = 376; y <= 392; ++y)
            brightest = std::max(brightest, Red(At(px, x, y)));
        return brightest;
    };
    auto px = Frame([&] { lightning.Render({0, 0}, 1.0f); });
    EXPECT_EQ(lit(px, 512), 255);
    EXPECT_EQ(lit(px, 300), 255);
    EXPECT_EQ(lit(px, 100), 0);
    EXPECT_EQ(At(px, 512, 300), 0xFF000000u);
    lightning.Tick(0.05f); // half faded
    px = Frame([&] { lightning.Render({0, 0}, 1.0f); });
    EXPECT_NEAR(lit(px, 512), 128, 3);
}

TEST_F(StrandPixels, TexturedLineTilesAndSingleQuad) {
    VFX_REQUIRE_GL(g);
    vfx::VFXTexturedLine line;
    ASSERT_TRUE(line.Load("rope.png", 2, 0.0f));
    // A vertical rope downward from (512, 100): tiles of 32 pixels, each turned half round, so the
    // picture's bottom half (green) comes first.
    line.SetEnds({0.5f, 100.0f / 768}, {0.5f, 228.0f / 768});
    auto px = Frame([&] { line.Render({0, 0}, 1.0f); });
    EXPECT_EQ(At(px, 512, 108), 0xFF00FF00u);
    EXPECT_EQ(At(px, 512, 124), 0xFFFF0000u);
    EXPECT_EQ(At(px, 512, 140), 0xFF00FF00u);
    EXPECT_EQ(At(px, 512, 220), 0xFFFF0000u);
    EXPECT_EQ(At(px, 512, 240), 0xFF000000u);
    EXPECT_EQ(At(px, 530, 150), 0xFF000000u); // 16 pixels wide

    line.mode = vfx::VFXTexturedLine::kSingleQuad;
    line.SetEnds({0.25f, 0.75f}, {0.75f, 0.75f});
    px = Frame([&] { line.Render({0, 0}, 1.0f); });
    EXPECT_NE(At(px, 512, 576), 0xFF000000u);
    EXPECT_NE(At(px, 300, 576), 0xFF000000u);
    EXPECT_EQ(At(px, 512, 600), 0xFF000000u);
}

} // namespace
