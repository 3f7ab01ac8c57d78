// The effect kinds: particle timing, the hint ring, sprite sequences, videos, edges and text.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cutscene/video.h"
#include "cutscene/video_test_support.h"
#include "hom_actions/test_effects_support.h"

namespace {

using hom::HOMEffect;

// Starts effects by name through the manager, steps it with hand-picked times and watches when it
// lets them go. A record's type, file, items and duration decide how an effect behaves, and text
// in brackets after its name is its argument. The manager holds the effects and drops finished
// ones in Update, so a test has to ask Running before it touches an effect again.
class EffectKinds : public effects_test::EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // One group: a particle every 0.05 s, each living exactly 0.5 s.
        Write("fx.p2d", "Part2D = { { Image = 'dot', MaxC = 40, GenRate = 0.05, Lifespan = { 0.5, 0.5 },"
                        " MaxSpeed = { 0, 0 } } }");
        Write("ring.p2d", "Part2D = { { Image = 'dot', MaxC = 100, GenRate = 0.01, Lifespan = { 0.5, 0.5 },"
                          " MaxSpeed = { 0, 0 } } }");
        // No GenRate here: the trigger effect spawns these groups whole. The two lifespans differ,
        // so the longer one has to decide when the effect goes.
        Write("burst.p2d", "Part2D = { { Image = 'dot', MaxC = 5, Lifespan = { 0.25, 0.25 } },"
                           " { Image = 'dot', MaxC = 3, Lifespan = { 0.15, 0.15 } } }");
        // Some records cover edge cases: PART varies the case of a type name, endless has no
        // duration, broken names a file that is not written, and mute has no File and so no font.
        WriteEffects(R"(
            { Name = "timed", Type = "part", File = "fx.p2d", Duration = 2 },
            { Name = "long", Type = "PART", File = "fx.p2d", Duration = 4 },
            { Name = "endless", Type = "part_point", File = "fx.p2d" },
            { Name = "burst", Type = "part_trigger", File = "burst.p2d", Items = "pic_a" },
            { Name = "broken", Type = "part", File = "missing.p2d" },
            { Name = "vfx_hint", Type = "hint", File = "ring.p2d" },
            { Name = "once", Type = "sprite", File = "pic_f", Items = "pic_a, pic_b", Duration = 0 },
            { Name = "loop", Type = "sprite", File = "pic_f", Items = "pic_a, pic_b", Duration = 0.5 },
            { Name = "clip", Type = "video", File = "clip.avi" },
            { Name = "rim", Type = "edge_part", File = "fx.p2d", Duration = 1 },
            { Name = "label", Type = "text", File = "none", Duration = 0 },
            { Name = "mute", Type = "text" },
        )");
    }
    HOMEffect* Start(const std::string& spec, math::Vec2 pos = {0.2f, 0.2f}, math::Vec2 size = {0.1f, 0.1f},
                     void* owner = nullptr) {
        HOMEffect* effect = Manager().CreateEffect(spec, pos, size, true, 1, owner);
        // ASSERT_NE needs a function returning void, so a failed creation is only reported here
        // and the null goes back to the caller.
        EXPECT_NE(effect, nullptr) << spec;
        return effect;
    }
    // Counts the spawns of every group of the effect's system.
    static void CountSpawns(part2d::ParticleSystem* system, std::vector<math::Vec2>& out) {
        ASSERT_NE(system, nullptr);
        // The callback writes through the address of out, so the vector must outlive any further
        // ticks. Spawns from before this call are not in it.
        system->SetSpawnCallback(
            [](part2d::Particle* p, void* user) {
                static_cast<std::vector<math::Vec2>*>(user)->push_back(p->position);
            },
            &out);
    }
    // Compares addresses without following them, so it can be asked about an effect that has been
    // deleted.
    bool Running(const HOMEffect* effect) const {
        for (const auto& held : Manager().GetEffects())
            if (held.get() == effect)
                return true;
        return false;
    }
};

TEST_F(EffectKinds, TimedParticlesStopEmittingWhenTheirLastParticlesCouldOutliveTheEffect) {
    auto* effect = static_cast<hom::HOMEffectPart*>(Start("timed"));
    EXPECT_FLOAT_EQ(effect->GetLongestLifespan(), 0.5f);
    EXPECT_FLOAT_EQ(effect->timer.duration, 2.0f);
    std::vector<math::Vec2> spawns;
    CountSpawns(effect->GetSystem(), spawns);
    // 1/16 is exact in binary, so the sums have no rounding: 32 updates make exactly 2 s.
    const float dt = 0.0625f;
    int frame = 0;
    size_t spawnsAt15 = 0;
    for (; frame < 60 && Running(effect); ++frame) {
        Manager().Update(dt);
        // The 24th update ends at 1.5 s, which is 2 s less the 0.5 s lifespan. Particles born
        // later could outlive the effect, so the count taken here must be the final one.
        if (frame == 23) // 1.5 s
            spawnsAt15 = spawns.size();
    }
    EXPECT_GT(spawnsAt15, 20u);
    EXPECT_EQ(spawns.size(), spawnsAt15);
    // Finished in the frame that takes the timer past 2 s.
    EXPECT_EQ(frame, 33);
}

TEST_F(EffectKinds, EndCutsTheTimeToTheLongestLifespanAndEndNowAlsoClearsTheParticles) {
    auto* effect = static_cast<hom::HOMEffectPart*>(Start("long"));
    for (int i = 0; i < 20; ++i)
        Manager().Update(0.05f); // 3 s left
    ASSERT_GT(effect->GetSystem()->GetLiveCount(), 0);
    effect->End();
    EXPECT_TRUE(effect->IsEnding());
    // End does not stop the effect at once: the 3 s left shrink to 0.5 s, enough for the youngest
    // particle to die out.
    EXPECT_FLOAT_EQ(effect->timer.remaining, 0.5f);
    std::vector<math::Vec2> spawns;
    CountSpawns(effect->GetSystem(), spawns);
    Manager().Update(0.05f);
    EXPECT_TRUE(spawns.empty());

    auto* endless = static_cast<hom::HOMEffectPart*>(Start("endless"));
    EXPECT_TRUE(endless->IsUntimed());
    for (int i = 0; i < 10; ++i)
        Manager().Update(0.05f);
    ASSERT_GT(endless->GetSystem()->GetLiveCount(), 0);
    endless->EndNow();
    EXPECT_EQ(endless->GetSystem()->GetLiveCount(), 0);
    // An untimed ending effect goes once no particle is left.
    Manager().Update(0.05f);
    EXPECT_FALSE(Running(endless));
}

TEST_F(EffectKinds, TriggersSpawnEveryGroupAtOnceAndGoWithTheirLastParticle) {
    auto* effect = static_cast<hom::HOMEffectPart*>(Start("burst", {0.5f, 0.5f}, {0.2f, 0.1f}));
    ASSERT_NE(effect->GetSystem(), nullptr);
    // The groups are full right after creation, before any update, and Items has replaced the
    // image dot in the first group.
    EXPECT_EQ(effect->GetSystem()->GetGroup(0)->GetLiveCount(), 5);
    EXPECT_EQ(effect->GetSystem()->GetGroup(1)->GetLiveCount(), 3);
    EXPECT_EQ(effect->GetSystem()->GetGroup(0)->GetImage(), "pic_a");
    EXPECT_TRUE(effect->IsUntimed());
    EXPECT_FALSE(effect->PlaysActiveLoop());
    int frames = 0;
    while (Running(effect) && frames < 100) {
        Manager().Update(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 3); // the 0.25 s particles are gone in the third frame
}

TEST_F(EffectKinds, UnloadableParticleFilesAreLoggedAndTheEffectGoes) {
    rooms_test::LogCapture log;
    // A file that cannot be loaded still yields an effect, already finished; the manager drops it
    // on the next update.
    HOMEffect* effect = Start("broken");
    EXPECT_TRUE(effect->finished);
    EXPECT_EQ(log.Count("Unable to load part2d effect missing.p2d !!!"), 1);
    Manager().Update(0.01f);
    EXPECT_TRUE(Manager().GetEffects().empty());
}

TEST_F(EffectKinds, TheHintRingClosesInOnItsTarget) {
    struct Case {
        math::Vec2 size;
        float target;
    };
    // Both targets are 0.45 times the height: 0.2 gives 0.09 and 0.4 gives 0.18. The height is
    // also the longer side in both cases.
    for (const Case& c : {Case{{0.1f, 0.2f}, 0.09f}, Case{{0.3f, 0.4f}, 0.18f}}) {
        auto* hint = static_cast<hom::HOMEffectHint*>(Start("vfx_hint", {0.3f, 0.3f}, c.size));
        EXPECT_FLOAT_EQ(hint->targetRadius, c.target);
        EXPECT_FLOAT_EQ(hint->radius, 1.0f);
        Manager().RemoveEffect(hint, true);
    }

    const math::Vec2 pos{0.3f, 0.3f}, size{0.1f, 0.2f};
    auto* hint = static_cast<hom::HOMEffectHint*>(Start("vfx_hint", pos, size));
    std::vector<math::Vec2> spawns;
    CountSpawns(hint->GetSystem(), spawns);
    const float dt = 0.1f;
    // One step of 0.1 s shows the speeds: the radius shrinks by 1 a second, the angle grows by 4
    // and the wobble by 3.
    Manager().Update(dt);
    EXPECT_NEAR(hint->radius, 0.9f, 1e-5f);
    EXPECT_NEAR(hint->angle, 0.4f, 1e-5f);
    EXPECT_NEAR(hint->wobble, 0.3f, 1e-5f);
    EXPECT_TRUE(hint->fast);
    // Six emitters, 60 degrees apart, on the ring round the rectangle's centre.
    const math::Vec2 centre = pos + size * 0.5f;
    // Spawns are measured against the ring after the step, 0.9 and not 1, so the ring moves first
    // and emits afterwards. The wobble shifts it by at most 0.01.
    const float ring = 0.9f + 0.01f * std::sin(0.3f);
    ASSERT_FALSE(spawns.empty());
    for (const math::Vec2& p : spawns)
        EXPECT_NEAR((p - centre).Length(), ring, 1e-4f);
    EXPECT_NEAR(spawns[0].x - centre.x, std::sin(0.4f) * ring, 1e-4f);
    EXPECT_NEAR(spawns[0].y - centre.y, std::cos(0.4f) * ring, 1e-4f);

    // Down to the target in the tenth frame, then slower.
    for (int i = 0; i < 9; ++i)
        Manager().Update(dt);
    // Nine steps in all leave a radius of 0.1; the tenth would reach 0 and is held at the target
    // of 0.09. That also ends the fast phase, and turning drops from 4 to 2.5 a second.
    EXPECT_FLOAT_EQ(hint->radius, 0.09f);
    EXPECT_FALSE(hint->fast);
    const float angle = hint->angle;
    Manager().Update(dt);
    EXPECT_NEAR(hint->angle - angle, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(hint->radius, 0.09f);
    // Ending opens the ring without limit.
    hint->End();
    Manager().Update(dt);
    EXPECT_NEAR(hint->radius, 0.19f, 1e-5f);
}

TEST_F(EffectKinds, SpritesShowFileThenItemsOnceOrUntilTheirTimeRunsOut) {
    auto names = [&](HOMEffect* effect, int frames) {
        std::vector<std::string> shown;
        auto* sprite = static_cast<hom::HOMEffectSprite*>(effect);
        for (int i = 0; i < frames && Running(effect); ++i) {
            // Notes a name when the picture changes. The loop asks Running first, since Update may
            // have dropped the effect.
            if (shown.empty() || shown.back() != sprite->GetSprite().GetName())
                shown.push_back(sprite->GetSprite().GetName());
            Manager().Update(0.0625f); // each picture runs 0.1 s: two frames
        }
        return shown;
    };
    HOMEffect* once = Start("once");
    EXPECT_TRUE(once->IsUntimed());
    EXPECT_EQ(names(once, 100), (std::vector<std::string>{"pic_f", "pic_a", "pic_b"}));
    EXPECT_FALSE(Running(once));

    HOMEffect* loop = Start("loop");
    EXPECT_FALSE(loop->IsUntimed());
    // At two frames per picture, eight frames make 0.5 s and show pic_f, pic_a, pic_b and pic_f.
    // The ninth frame begins with pic_a, the fifth name, and its update takes the timer past the
    // limit.
    EXPECT_EQ(names(loop, 100), (std::vector<std::string>{"pic_f", "pic_a", "pic_b", "pic_f", "pic_a"}));
    EXPECT_FALSE(Running(loop));
}

class CountedVideo : public cutscene::Video {
public:
    explicit CountedVideo(const std::string& path) : Video(path) {}
    // Reads no file and gives the video six frames, so clip.avi need not exist.
    bool Load() override {
        videotest::SpanFrames(*this, 6);
        return true;
    }
};

TEST_F(EffectKinds, VideosRunToTheirLastFrameAndEndAtOnce) {
    cutscene::VideoCache::Instance().SetFactory(
        [](const std::string& path) { return std::make_unique<CountedVideo>(path); });
    auto* video = static_cast<hom::HOMEffectVideo*>(Start("clip"));
    ASSERT_NE(video->GetVideo(), nullptr);
    int frames = 0;
    while (Running(video) && frames < 100) {
        Manager().Update(0.0625f);
        ++frames;
    }
    // The three updates reach frames 1.875, 3.75 and 5.625, rounded up to 2, 4 and 6, the last
    // one.
    EXPECT_EQ(frames, 3); // 30 frames a second, the frame shown rounded up: frame 6 from 0.1875 s

    video = static_cast<hom::HOMEffectVideo*>(Start("clip"));
    Manager().Update(0.0625f);
    video->End();
    EXPECT_TRUE(video->finished);
    Manager().Update(0.0f);
    EXPECT_TRUE(Manager().GetEffects().empty());
    EXPECT_EQ(cutscene::VideoCache::Instance().GetFreeCount(), 1);
}

TEST_F(EffectKinds, EdgeArgumentsReadKeysInAnyCase) {
    struct Case {
        std::string text;
        float granularity;
        float offset;
        bool interpolate;
        int type;
    };
    // Defaults are granularity 4, offset 0, interpolation on and a line. The third row mixes | and
    // , as separators and falls back to a line for the unknown type circle; the fourth skips an
    // unknown key, an empty value and a value without a key.
    const std::vector<Case> cases = {
        {"", 4.0f, 0.0f, true, hom::HOMEdgeShape::kLine},
        {"type[RADIAL];granularity[10]", 10.0f, 0.0f, true, hom::HOMEdgeShape::kRadial},
        {"TYPE[circle]|offset[2.5],interpolate[0]", 4.0f, 2.5f, false, hom::HOMEdgeShape::kLine},
        {"type[outline];colour[red];granularity[];[5]", 4.0f, 0.0f, true, hom::HOMEdgeShape::kOutline},
    };
    for (const Case& c : cases) {
        const hom::HOMEffectEdge::Args args = hom::HOMEffectEdge::ParseArgs(c.text);
        EXPECT_FLOAT_EQ(args.granularity, c.granularity) << c.text;
        EXPECT_FLOAT_EQ(args.offset, c.offset) << c.text;
        EXPECT_EQ(args.interpolate, c.interpolate) << c.text;
        EXPECT_EQ(args.type, c.type) << c.text;
    }
}

TEST_F(EffectKinds, EdgesOfNoLiveItemTraceTheirRectangleAndEmitOnIt) {
    int notAnItem = 0;
    const math::Vec2 pos{0.25f, 0.5f}, size{0.125f, 0.0625f};
    // The owner is the address of a plain int, so the effect must not treat it as an item and has
    // to fall back to the rectangle. The type edge gives the same points as kOutline built with
    // the default granularity, offset and interpolation.
    auto* edge = static_cast<hom::HOMEffectEdge*>(Start("rim[type[edge]]", pos, size, &notAnItem));
    hom::HOMEdgeShape outline;
    outline.BuildForRect(pos, size, 4.0f, 0.0f, true, hom::HOMEdgeShape::kOutline);
    EXPECT_EQ(edge->GetShape().GetPoints(), outline.GetPoints());
    std::vector<math::Vec2> spawns;
    CountSpawns(edge->GetSystem(), spawns);
    for (int i = 0; i < 10; ++i)
        Manager().Update(0.05f);
    ASSERT_FALSE(spawns.empty());
    for (const math::Vec2& p : spawns) {
        const bool onSide = std::fabs(p.x - pos.x) < 1e-5f || std::fabs(p.x - pos.x - size.x) < 1e-5f ||
                            std::fabs(p.y - pos.y) < 1e-5f || std::fabs(p.y - pos.y - size.y) < 1e-5f;
        EXPECT_TRUE(onSide) << p.x << ", " << p.y;
    }
}

TEST_F(EffectKinds, TextLastsItsDurationOrOneSecondAndNeedsFontAndText) {
    HOMEffect* text = Start("label[Hello]");
    EXPECT_FLOAT_EQ(text->timer.duration, 1.0f);
    EXPECT_NE(static_cast<hom::HOMEffectText*>(text)->GetText(), nullptr);
    // The record's duration of 0 became one second. Two steps of 0.5 reach exactly 1 and the text
    // still runs; it goes once the timer has passed 1.
    Manager().Update(0.5f);
    Manager().Update(0.5f);
    EXPECT_TRUE(Running(text));
    Manager().Update(0.0625f);
    EXPECT_FALSE(Running(text));

    rooms_test::LogCapture log;
    // label has a font but gets no text, mute gets text but has no font. Both come back already
    // finished instead of null.
    EXPECT_TRUE(Start("label")->finished);
    EXPECT_TRUE(Start("mute[Hello]")->finished);
    EXPECT_EQ(log.Count("Effect label does not have any text to show!!"), 1);
    EXPECT_EQ(log.Count("Effect mute needs to have valid font!!"), 1);
}

} // namespace
