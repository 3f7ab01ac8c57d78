// Particle systems: the ".p2d" reader and writer, copies, the group's pool, emission, birth, update and
// drawing, the six forces, the two death behaviours, the editor's emitter and the cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "scene/part2d_force.h"
#include "scene/scene_test_support.h"

namespace {

using namespace part2d;
using scene_test::LogCapture;

// Runs particle systems from small table files written to a scratch folder, with a picture called
// dot registered so that groups can be drawn. Most tests build a system through OneGroup, set
// particle fields by hand to remove chance, and step a group directly. Drawing tests start a
// recording graphics object, which teardown destroys before it resets the scene. The cache tests
// at the end derive from the same fixture, and the cache is a single instance shared between them,
// so they give back what they acquire.
class Particles : public testing::Test {
protected:
    void SetUp() override {
        scene_test::ResetScene();
        scene_test::AddPicture("dot");
    }
    void TearDown() override {
        Graphics::DestroyInstance();
        scene_test::ResetScene();
    }
    // Gives an empty string when the file cannot be opened, so a search for an expected key then
    // fails.
    std::string Text(const std::string& path) {
        std::ifstream in(dir.root / path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A system of one group read from the given group table text.
    std::unique_ptr<ParticleSystem> OneGroup(const std::string& table) {
        // Each call overwrites the same file, so a test can build many systems in a loop. The
        // system's name is one.p2d every time.
        dir.Write("one.p2d", "Part2D = { " + table + " }");
        auto system = std::make_unique<ParticleSystem>();
        EXPECT_TRUE(system->Load("one.p2d"));
        // This must be EXPECT: the ASSERT macros return without a value, which does not compile in
        // a function that returns a pointer.
        EXPECT_EQ(system->GetGroupCount(), 1);
        return system;
    }

    scene_test::ScratchDir dir;
    LogCapture log;
};

TEST_F(Particles, FileGroupsTakeTheFileDefaultsAndAreNamedInOrder) {
    dir.Write("three.p2d",
              "Part2D = { { Image = 'dot' }, 'not a group', { MaxC = 7 }, { Color = { {1, 0, 0} } } }");
    ParticleSystem system;
    ASSERT_TRUE(system.Load("three.p2d"));
    EXPECT_EQ(system.GetName(), "three.p2d");
    ASSERT_EQ(system.GetGroupCount(), 3);
    // Loading appends and does not replace: the string entry is skipped, so each load adds three
    // groups and the numbering runs on to GROUP_6.
    ASSERT_TRUE(system.Load("three.p2d"));
    ASSERT_EQ(system.GetGroupCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(system.GetGroup(i)->GetName(), "GROUP_" + std::to_string(i + 1));

    const ParticleGroup& g = *system.GetGroup(0);
    EXPECT_EQ(g.maxC, 100);
    EXPECT_FALSE(g.lockRect);
    EXPECT_EQ(g.lifespan, math::Vec2(0.4f, 1.0f));
    EXPECT_EQ(g.sizeToMin, math::Vec2(0.1f, 0.01f));
    EXPECT_EQ(g.sizeToMax, math::Vec2(0.1f, 0.01f));
    EXPECT_EQ(g.maxSpeed, math::Vec2(0.1f, 0.01f));
    EXPECT_FLOAT_EQ(g.genRate, 1.0f / 60.0f);
    EXPECT_EQ(g.triggerIndex, -1);
    EXPECT_EQ(g.GetRamp()[0], 0xFFFFFFFFu);
    EXPECT_EQ(g.GetRamp()[255], 0xFFFFFFFFu);
    EXPECT_TRUE(g.IsDrawable());
    // Index 1 is the third entry of the table, because the string before it took no group number.
    EXPECT_EQ(system.GetGroup(1)->maxC, 7);
    // A colour key that is not four numbers is white.
    ASSERT_EQ(system.GetGroup(2)->colorKeys.size(), 1u);
    EXPECT_EQ(system.GetGroup(2)->colorKeys[0], math::Color(1, 1, 1, 1));
}

TEST_F(Particles, FilesWithoutATableLoadEmptyAndUnreadableFilesFail) {
    dir.Write("empty.p2d", "x = 1");
    ParticleSystem system;
    // A script that runs but defines no Part2D table counts as a successful load with no groups.
    EXPECT_TRUE(system.Load("empty.p2d"));
    EXPECT_EQ(system.GetGroupCount(), 0);
    EXPECT_FALSE(system.Update(0.1f));
    EXPECT_FALSE(system.Load("missing.p2d"));
    // The failed load leaves the name from the last successful one in place.
    EXPECT_EQ(system.GetName(), "empty.p2d");
    EXPECT_TRUE(log.Contains("\t Error loading Particle system object missing.p2d"));
    EXPECT_TRUE(log.Contains("part2d.cpp"));
}

TEST_F(Particles, AddedGroupsDifferFromFileGroupsAndTheSixthIsLogged) {
    ParticleSystem system;
    for (int i = 0; i < 7; ++i)
        system.AddGroup();
    EXPECT_EQ(system.GetGroupCount(), 7);
    // Seven additions give two log lines: the warning repeats for each group past the fifth, and
    // the groups are still added.
    EXPECT_EQ(log.Count("VERY VERY big particle system"), 2);
    const ParticleGroup& g = *system.GetGroup(0);
    // A group from a file has this flag off and a nonzero maximum speed by default, so the two
    // ways of making a group do not start out alike.
    EXPECT_TRUE(g.lockRect);
    EXPECT_EQ(g.maxSpeed, math::Vec2(0.0f, 0.0f));
    EXPECT_EQ(g.maxC, 100);
    EXPECT_FALSE(g.IsDrawable()); // no picture yet
    system.RemoveGroup(system.GetGroup(3));
    EXPECT_EQ(system.GetGroupCount(), 6);
    // Removing null is allowed and changes nothing.
    system.RemoveGroup(nullptr);
    EXPECT_EQ(system.GetGroupCount(), 6);
}

TEST_F(Particles, SavedFilesWriteEveryKeyAndReadBackTheSame) {
    ParticleSystem source;
    ParticleGroup* plain = source.AddGroup();
    plain->SetImage("dot");
    ParticleGroup* full = source.AddGroup();
    full->SetImage("dot");
    full->additive = true;
    full->lockSize = true;
    full->renderDebug = true;
    full->fuzzyBirth = math::Vec2(0.25f, 0.5f);
    full->lifespan = math::Vec2(1.5f, 2.5f);
    full->offset = math::Vec2(0.125f, -0.25f);
    full->stretchSpeed = 0.75f;
    full->genRate = 1.0f / 60.0f;
    full->isSecondary = true;
    full->triggerIndex = 0;
    full->colorKeys = {math::Color(1, 0, 0, 1), math::Color(0, 0, 1, 0.5f)};
    // The chance is held as a whole percentage but saved as a fraction, so 25 becomes 0.250000 in
    // the text and 25 again after loading.
    full->SetPartDie(std::make_unique<PartDieDirection>(&source, 0, 25));
    // The order is the order of the force kinds, so index k holds kind k. The casts below rely on
    // it: index 1 must be the attractor and index 4 the sphere.
    for (const char* type : {"linear", "attractor", "path", "killplane", "sphereex", "steer"})
        full->CreateForce(type);
    auto* attractor = static_cast<P2DForceAttractor*>(full->GetForces()[1].get());
    attractor->offset = math::Vec2(0.5f, 0.25f);
    attractor->magnitude = 2.0f;
    attractor->type = P2DForceAttractor::kInvSqr;
    static_cast<P2DForceSphereEx*>(full->GetForces()[4].get())->action = P2DForceSphereEx::kKill;
    ASSERT_TRUE(source.Save("saved.p2d"));

    const std::string text = Text("saved.p2d");
    EXPECT_NE(text.find("Additive = 1,"), std::string::npos);
    EXPECT_NE(text.find("GenRate = 0.016667,"), std::string::npos);
    EXPECT_NE(text.find("Probability = 0.250000,"), std::string::npos);
    EXPECT_NE(text.find("AttractorType = \"InvSqr\""), std::string::npos);
    // The debug flag was set on the group but is not saved, which is why the loaded copy has it
    // off.
    EXPECT_EQ(text.find("RenderDebug"), std::string::npos);
    // The plain group has no colour keys, death behaviour or forces: those tables appear once, for the other.
    for (const char* table : {"Color = ", "PartDie = ", "Forces = "}) {
        const size_t first = text.find(table);
        EXPECT_NE(first, std::string::npos) << table;
        // Searching again from one character past the first match shows that the table is written
        // only once.
        EXPECT_EQ(text.find(table, first + 1), std::string::npos) << table;
    }

    ParticleSystem copy;
    ASSERT_TRUE(copy.Load("saved.p2d"));
    ASSERT_EQ(copy.GetGroupCount(), 2);
    const ParticleGroup& g = *copy.GetGroup(1);
    EXPECT_TRUE(g.additive);
    EXPECT_TRUE(g.lockSize);
    EXPECT_FALSE(g.renderDebug);
    EXPECT_TRUE(g.isSecondary);
    EXPECT_EQ(g.triggerIndex, 0);
    EXPECT_EQ(g.fuzzyBirth, full->fuzzyBirth);
    EXPECT_EQ(g.offset, full->offset);
    EXPECT_FLOAT_EQ(g.stretchSpeed, 0.75f);
    ASSERT_EQ(g.colorKeys.size(), 2u);
    EXPECT_EQ(g.colorKeys[1], math::Color(0, 0, 1, 0.5f));
    ASSERT_NE(g.GetPartDie(), nullptr);
    EXPECT_STREQ(g.GetPartDie()->GetTypeName(), "part_direction");
    EXPECT_EQ(g.GetPartDie()->probability, 25);
    ASSERT_EQ(g.GetForces().size(), 6u);
    // Kind equal to index proves that the saved order survived, which the two static casts after
    // it need to be valid.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(g.GetForces()[size_t(k)]->kind, k);
    const auto* read = static_cast<const P2DForceAttractor*>(g.GetForces()[1].get());
    EXPECT_EQ(read->offset, attractor->offset);
    EXPECT_FLOAT_EQ(read->magnitude, 2.0f);
    EXPECT_EQ(read->type, P2DForceAttractor::kInvSqr);
    EXPECT_EQ(static_cast<const P2DForceSphereEx*>(g.GetForces()[4].get())->action, P2DForceSphereEx::kKill);
    EXPECT_TRUE(copy.GetGroup(0)->colorKeys.empty());
    EXPECT_FALSE(copy.GetGroup(0)->GetPartDie());
}

TEST_F(Particles, CloneReplacesTheTargetsGroupsButKeepsItsPlaceAndTint) {
    // The source sets the debug flag on purpose, to show that cloning turns it off.
    auto source = OneGroup("{ Image = 'dot', RenderDebug = true, MaxC = 5, Color = { {1, 0, 0, 1} }, "
                           "PartDie = { Group = 0 }, Forces = { { Type = 'steer' } } }");
    ParticleSystem target;
    target.AddGroup();
    target.AddGroup();
    target.position = math::Vec2(0.3f, 0.4f);
    target.SetColor(math::Color(1, 1, 1, 0.5f));
    // The target's own two groups are gone afterwards. Only its position and tint survive, while
    // its name becomes that of the source.
    ParticleSystem::Clone(*source, &target);
    ASSERT_EQ(target.GetGroupCount(), 1);
    EXPECT_EQ(target.GetName(), "one.p2d");
    EXPECT_EQ(target.position, math::Vec2(0.3f, 0.4f));
    EXPECT_FLOAT_EQ(target.GetTint().a, 0.5f);
    const ParticleGroup& g = *target.GetGroup(0);
    EXPECT_FALSE(g.renderDebug);
    EXPECT_EQ(g.maxC, 5);
    EXPECT_EQ(g.GetForces().size(), 1u);
    ASSERT_NE(g.GetPartDie(), nullptr);
    // A death behaviour names its group by index within its owner. If the copy still pointed to
    // the source, its deaths would act on the wrong system, or on one already destroyed.
    EXPECT_EQ(g.GetPartDie()->owner, &target);
    // The copy's ramp is built with the target's own tint: red at half alpha.
    EXPECT_EQ(g.GetRamp()[0], 0x7FFF0000u);
    // With no target, a new system is returned and the caller owns it. It starts at the origin
    // with an untinted ramp, so the red keeps its full alpha.
    std::unique_ptr<ParticleSystem> fresh(ParticleSystem::Clone(*source, nullptr));
    EXPECT_EQ(fresh->position, math::Vec2(0.0f, 0.0f));
    EXPECT_EQ(fresh->GetGroup(0)->GetRamp()[0], 0xFFFF0000u);
}

TEST_F(Particles, FreeRecordSearchResumesWhereItStoppedAndWrapsRound) {
    // The long lifespan makes sure that no record is freed by age during the test.
    auto system = OneGroup("{ Image = 'dot', MaxC = 3, Lifespan = {10, 10} }");
    ParticleGroup& g = *system->GetGroup(0);
    Particle* base = g.GetParticles();
    EXPECT_EQ(g.Spawn({0, 0}), base + 0);
    EXPECT_EQ(g.Spawn({0, 0}), base + 1);
    EXPECT_EQ(g.Spawn({0, 0}), base + 2);
    // A full pool refuses the birth and does not grow, so callers have to expect null.
    EXPECT_EQ(g.Spawn({0, 0}), nullptr);
    // Marking a particle is not enough to free its record: the update takes it off the live count.
    // A step of zero does this without ageing the others.
    base[1].dying = true;
    g.Update(0.0f);
    EXPECT_EQ(g.GetLiveCount(), 2);
    // The search starts at record 2 (the last one found), runs to the end, then from 0: record 1.
    EXPECT_EQ(g.Spawn({0, 0}), base + 1);
    // The search position stays on the record just handed out and does not move to the one after
    // it.
    EXPECT_EQ(g.GetNextSearch(), 1);
}

TEST_F(Particles, EmissionAccumulatorsCompareWithGreaterThan) {
    auto system = OneGroup("{ Image = 'dot', GenRate = 0.5 }");
    ParticleGroup& g = *system->GetGroup(0);
    // The time adds up to 0.2, 0.4 and then 0.6, which is above the rate of 0.5. One particle is
    // born and 0.1 is carried over.
    EXPECT_FALSE(g.EmitInRect(0.2f, {0, 0}, {1, 1}));
    EXPECT_FALSE(g.EmitInRect(0.2f, {0, 0}, {1, 1}));
    EXPECT_TRUE(g.EmitInRect(0.2f, {0, 0}, {1, 1}));
    EXPECT_EQ(g.GetLiveCount(), 1);
    EXPECT_NEAR(g.accumulator, 0.1f, 1e-6f);
    // Exactly the rate is not yet due.
    g.accumulator = 0.0f;
    EXPECT_FALSE(g.EmitInRect(0.5f, {0, 0}, {1, 1}));

    g.genRate = 0.1f;
    g.accumulator = 0.0f;
    // Each call hands out at most one birth, and further calls with a zero step drain the rest:
    // 0.35, 0.25 and 0.15 are each above 0.1, leaving 0.05 after three.
    int due = g.ConsumeEmission(0.35f) ? 1 : 0;
    while (g.ConsumeEmission(0.0f))
        ++due;
    EXPECT_EQ(due, 3);
    EXPECT_NEAR(g.accumulator, 0.05f, 1e-6f);
    // A rate of zero means no emission. Without that rule, a draining loop like the one above
    // would never end, since subtracting zero leaves the accumulator unchanged.
    g.genRate = 0.0f;
    EXPECT_FALSE(g.ConsumeEmission(1.0f));
    EXPECT_FALSE(g.EmitInRect(1.0f, {0, 0}, {1, 1}));
}

TEST_F(Particles, BirthTakesItsDrawsInOrderAndFixesStillParticles) {
    auto system =
        OneGroup("{ Image = 'dot', FuzzyBirth = {0.1, 0.2}, SizeFromMin = {0.01, 0.02}, "
                 "SizeFromMax = {0.03, 0.04}, SizeToMin = {0.05, 0.06}, SizeToMax = {0.07, 0.08}, "
                 "Lifespan = {1, 2}, MinSpeed = {0.1, 0.1}, MaxSpeed = {0.2, 0.3}, Offset = {0.5, 0.5} }");
    ParticleGroup& g = *system->GetGroup(0);
    // A second generator with the same seed predicts the draws of the shared one. The calls below
    // must keep the order fuzz, start size, end size, life, velocity, because an extra or swapped
    // draw shifts every value after it.
    util::Random expected;
    expected.Seed(77);
    util::Random::Instance().Seed(77);
    const Particle* p = g.Spawn({0.25f, 0.25f});
    ASSERT_NE(p, nullptr);
    const math::Vec2 fuzz = expected.Vec2InBox({-0.1f, -0.2f}, {0.1f, 0.2f});
    const math::Vec2 start = expected.Vec2InBox({0.01f, 0.02f}, {0.03f, 0.04f});
    const math::Vec2 end = expected.Vec2InBox({0.05f, 0.06f}, {0.07f, 0.08f});
    const float life = expected.Float(1.0f, 2.0f);
    const math::Vec2 v = expected.Vec2InBox({0.1f, 0.1f}, {0.2f, 0.3f});
    // The spawn point 0.25 plus the group's offset 0.5 gives 0.75, and the random fuzz is added to
    // that.
    EXPECT_EQ(p->position, math::Vec2(0.75f, 0.75f) + fuzz);
    EXPECT_EQ(p->startSize, start);
    // The record stores the difference and not the end size, so the size at a given age is the
    // start plus a share of this.
    EXPECT_EQ(p->sizeChange, end - start);
    EXPECT_FLOAT_EQ(p->life.duration, life);
    EXPECT_FLOAT_EQ(p->speed, v.Length());

    // A velocity of (0, 0) points at (0.6, 0.8); MinSpeedMag raises the speed only.
    struct Case {
        float minSpeedMag, speed;
    } cases[] = {{-1.0f, 0.0f}, {0.2f, 0.2f}};
    // A zero vector has no direction and cannot be normalised, so birth falls back on a fixed one
    // of unit length. With a minimum of 0.2 that direction gets a real speed; with -1 the speed
    // stays 0.
    for (const Case& c : cases) {
        auto still = OneGroup(
            "{ Image = 'dot', MaxSpeed = {0, 0}, MinSpeedMag = " + std::to_string(c.minSpeedMag) + " }");
        const Particle* q = still->GetGroup(0)->Spawn({0, 0});
        ASSERT_NE(q, nullptr);
        EXPECT_NEAR(q->direction.x, 0.6f, 1e-6f);
        EXPECT_NEAR(q->direction.y, 0.8f, 1e-6f);
        EXPECT_FLOAT_EQ(q->speed, c.speed);
    }
}

TEST_F(Particles, LockSizeKeepsTheStartSizeAndLockRectSquaresIt) {
    auto system = OneGroup("{ Image = 'dot', LockSize = true, LockRect = true, SizeFromMin = {0.02, 0.5}, "
                           "SizeFromMax = {0.04, 0.9}, SizeToMin = {0.3, 0.3}, SizeToMax = {0.4, 0.4} }");
    // Sizes are random, so twenty births make it unlikely that the rules hold by chance.
    for (int i = 0; i < 20; ++i) {
        const Particle* p = system->GetGroup(0)->Spawn({0, 0});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sizeChange, math::Vec2(0.0f, 0.0f));
        // The y range from 0.5 to 0.9 is ignored, because the x value is copied into y.
        EXPECT_EQ(p->startSize.y, p->startSize.x);
    }
    auto square =
        OneGroup("{ Image = 'dot', LockRect = true, SizeFromMin = {0.02, 0.5}, SizeFromMax = {0.04, 0.9}, "
                 "SizeToMin = {0.3, 0.1}, SizeToMax = {0.4, 0.2} }");
    const Particle* q = square->GetGroup(0)->Spawn({0, 0});
    // Without the lock, y would shrink: its end is at most 0.2 and its start at least 0.5.
    // Equality with the growing x shows that the end size is squared too.
    EXPECT_EQ(q->sizeChange.y, q->sizeChange.x);
    // The smallest possible growth is 0.3 - 0.04 = 0.26.
    EXPECT_GT(q->sizeChange.x, 0.2f);
}

TEST_F(Particles, AParticleDiesOnlyWhenItsLifeGoesBelowZero) {
    auto system = OneGroup("{ Image = 'dot', Lifespan = {0.5, 0.5}, MaxSpeed = {0, 0} }");
    ParticleGroup& g = *system->GetGroup(0);
    Particle* p = g.Spawn({0, 0});
    // The step uses up the lifespan exactly, leaving 0, which is not below zero. The particle is
    // still alive at its full life fraction, so a ramp lookup must cope with 1.0.
    g.Update(0.5f);
    EXPECT_TRUE(p->alive);
    EXPECT_FLOAT_EQ(p->LifeFraction(), 1.0f);
    g.Update(0.001f);
    EXPECT_FALSE(p->alive);
    EXPECT_EQ(g.GetLiveCount(), 0);
    // With no live particle left, the update reports false.
    EXPECT_FALSE(g.Update(0.1f));
}

TEST_F(Particles, TheColourRampBlendsKeysOverEqualSharesAndHoldsTheLast) {
    auto system = OneGroup("{ Image = 'dot', Color = { {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1} } }");
    const uint32_t* ramp = system->GetGroup(0)->GetRamp();
    // Three keys share 256 entries at 85 each, so the keys sit at 0, 85 and 170. The entries after
    // 170 have no further key to blend toward and keep the last colour.
    EXPECT_EQ(ramp[0], 0xFFFF0000u);
    EXPECT_EQ(ramp[85], 0xFF00FF00u);
    EXPECT_EQ(ramp[170], 0xFF0000FFu);
    EXPECT_EQ(ramp[255], 0xFF0000FFu);
    // Halfway through the first share.
    EXPECT_EQ(ramp[42], math::PackColor(1.0f - 42.0f / 85.0f, 42.0f / 85.0f, 0.0f, 1.0f));
    // The ramp is rebuilt in the same storage, so the pointer taken earlier sees the new values.
    // Half of 255 is 127.5, cut to 127, or 0x7F.
    system->SetColor(math::Color(1, 1, 1, 0.5f));
    for (int i : {0, 100, 255})
        EXPECT_EQ(ramp[i] >> 24, 0x7Fu) << i;
    // Values above 1 wrap in their byte.
    auto bright = OneGroup("{ Image = 'dot', Color = { {2, 0, 0, 1} } }");
    EXPECT_EQ(bright->GetGroup(0)->GetRamp()[10], math::PackColor(2.0f, 0.0f, 0.0f, 1.0f));
    // 2.0 times 255 is 510, or 0x1FE, and only the low byte 0xFE stays in the red channel.
    EXPECT_EQ(bright->GetGroup(0)->GetRamp()[10] & 0x00FF0000u, 0x00FE0000u);
}

TEST_F(Particles, AGroupWithoutAPictureNeitherAgesNorDraws) {
    auto system = OneGroup("{ Image = 'missing.png', Lifespan = {0.1, 0.1} }");
    ParticleGroup& g = *system->GetGroup(0);
    EXPECT_FALSE(g.IsDrawable());
    // Birth does not depend on the picture, but ageing, movement, drawing and timed emission do.
    Particle* p = g.Spawn({0.5f, 0.5f});
    ASSERT_NE(p, nullptr);
    const math::Vec2 at = p->position;
    EXPECT_FALSE(g.Update(1.0f));
    // The step of 1.0 is ten times the lifespan, so a group that aged would have lost this
    // particle.
    EXPECT_TRUE(p->alive);
    EXPECT_EQ(p->position, at);
    EXPECT_FALSE(g.Render({0, 0}, 1.0f));
    EXPECT_FALSE(g.EmitInRect(1.0f, {0, 0}, {1, 1}));
}

TEST_F(Particles, DeathRebirthsFirstThenTriggersTheNamedGroup) {
    dir.Write("chain.p2d", R"(Part2D = {
        { Image = 'dot', MaxC = 1, Lifespan = {0.1, 0.1}, MaxSpeed = {0, 0},
          PartDie = { Type = 'part_rebirth', Group = 1 }, TriggerIndex = 2 },
        { Image = 'dot', MaxC = 4, Lifespan = {9, 9}, MaxSpeed = {0, 0} },
        { Image = 'dot', MaxC = 4, Lifespan = {9, 9}, MaxSpeed = {0, 0} },
    })");
    ParticleSystem system;
    ASSERT_TRUE(system.Load("chain.p2d"));
    // The callbacks share one counter and each stores the count at its own call. A value of 0 at
    // the end would mean that the callback never ran.
    int order = 0, rebirth = 0, trigger = 0;
    struct Note {
        int* order;
        int* at;
    };
    auto note = [](Particle*, void* user) {
        Note* n = static_cast<Note*>(user);
        *n->at = ++*n->order;
    };
    // These notes are locals whose addresses the groups keep, so they must outlive each update
    // that can spawn.
    Note rebirthNote{&order, &rebirth}, triggerNote{&order, &trigger};
    system.GetGroup(1)->spawnCallback = note;
    system.GetGroup(1)->spawnUser = &rebirthNote;
    system.GetGroup(2)->spawnCallback = note;
    system.GetGroup(2)->spawnUser = &triggerNote;
    // The dying particle's place and direction are set by hand, so that what the triggered
    // particle takes over can be recognised.
    Particle* dying = system.GetGroup(0)->Spawn({0.3f, 0.4f});
    dying->direction = math::Vec2(0.0f, 1.0f);
    // The dying group alone: the system's update would move the new particles on in the same step.
    system.GetGroup(0)->Update(0.2f);
    // The rebirth goes to group 1 and the trigger to group 2, both from a single death after 0.2
    // seconds of a 0.1 second life.
    EXPECT_EQ(rebirth, 1);
    EXPECT_EQ(trigger, 2);
    const Particle& triggered = system.GetGroup(2)->GetParticles()[0];
    EXPECT_EQ(triggered.position, math::Vec2(0.3f, 0.4f));
    EXPECT_EQ(triggered.direction, math::Vec2(0.0f, 1.0f));
    // The triggered group has a MaxSpeed of zero, so this speed is set by the trigger and does not
    // come from the group's own birth range.
    EXPECT_FLOAT_EQ(triggered.speed, 1.0f);
}

TEST_F(Particles, DeathBehavioursActByTheRunTimesRandomNumbers) {
    // The probability is written as text into the table, and the percentage is cut and not
    // rounded: 0.999 becomes 99, not 100.
    struct Case {
        const char* probability;
        int percent;
    } cases[] = {{"1.0", 100}, {"0.25", 25}, {"0", 0}, {"0.999", 99}};
    for (const Case& c : cases) {
        auto system =
            OneGroup(std::string("{ Image = 'dot', MaxC = 1000, Lifespan = {0.1, 0.1}, MaxSpeed = {0, 0}, "
                                 "PartDie = { Group = 5, Probability = ") +
                     c.probability + " } }");
        PartDie* die = system->GetGroup(0)->GetPartDie();
        ASSERT_NE(die, nullptr);
        EXPECT_EQ(die->probability, c.percent);
        // Group 5 does not exist: the deaths do nothing, but each one draws (below 100 %).
        util::SeedRand(9);
        ParticleGroup& g = *system->GetGroup(0);
        for (int i = 0; i < 40; ++i)
            g.Spawn({0, 0});
        g.Update(0.2f);
        util::SeedRand(9);
        if (c.percent < 100)
            for (int i = 0; i < 40; ++i)
                util::Rand();
        const int next = util::Rand();
        util::SeedRand(9);
        for (int i = 0; i < (c.percent < 100 ? 40 : 0); ++i)
            util::Rand();
        EXPECT_EQ(util::Rand(), next) << c.probability;
    }
    // Acting exactly when the percent is greater than the draw modulo 100.
    dir.Write("pair.p2d", R"(Part2D = {
        { Image = 'dot', MaxC = 200, Lifespan = {0.1, 0.1}, MaxSpeed = {0, 0}, PartDie = { Group = 1, Probability = 0.25 } },
        { Image = 'dot', MaxC = 200, Lifespan = {9, 9} } })");
    ParticleSystem pair;
    ASSERT_TRUE(pair.Load("pair.p2d"));
    for (int i = 0; i < 200; ++i)
        pair.GetGroup(0)->Spawn({0, 0});
    // The seed is set after the births, so the prediction starts at the first death. Each death is
    // expected to take one number, and an extra draw during the update would break the match.
    util::SeedRand(3);
    int expected = 0;
    for (int i = 0; i < 200; ++i)
        expected += 25 > util::Rand() % 100;
    util::SeedRand(3);
    // All 200 particles pass their 0.1 second life in this one step. The second group has room for
    // 200 and a life of 9, so it refuses no birth and loses none before the count.
    pair.Update(0.2f);
    EXPECT_EQ(pair.GetGroup(1)->GetLiveCount(), expected);
    // About a quarter of 200 should act. This guards against a comparison of two numbers that are
    // both close to zero.
    EXPECT_GT(expected, 20);
}

TEST_F(Particles, TheDirectionKindSpawnsRelativeToTheDyingParticlesPath) {
    auto system =
        OneGroup("{ Image = 'dot', MaxC = 2, MinSpeed = {1, 2}, MaxSpeed = {1, 2}, Lifespan = {9, 9} }");
    // Equal minimum and maximum speeds leave nothing to chance: the birth velocity is exactly (1,
    // 2), with x used across the path and y along it.
    ParticleGroup& g = *system->GetGroup(0);
    // Built by hand outside the group, with 100 percent so that it acts for certain. It spawns
    // into group 0 of the system given here.
    PartDieDirection die(system.get(), 0, 100);
    Particle dying;
    dying.position = math::Vec2(0.5f, 0.5f);
    dying.direction = math::Vec2(1.0f, 0.0f);
    dying.speed = 0.5f;
    die.OnDeath(dying);
    ASSERT_EQ(g.GetLiveCount(), 1);
    // Across: (d.y, -d.x) * 1 * 0.5 = (0, -0.5); backwards: d * -2 * 0.5 = (-1, 0).
    const Particle& born = g.GetParticles()[0];
    // The two parts add up to the velocity (-1, -0.5), whose length is the square root of 1.25,
    // about 1.118. The record keeps that length as its speed and the normalised vector as its
    // direction.
    EXPECT_NEAR(born.speed, std::sqrt(1.25f), 1e-5f);
    EXPECT_NEAR(born.direction.x, -1.0f / std::sqrt(1.25f), 1e-5f);
    EXPECT_NEAR(born.direction.y, -0.5f / std::sqrt(1.25f), 1e-5f);
}

// One live particle at p moving along d at speed s, one force, one update of dt.
struct ForceCase {
    // A single entry of the Forces list, in the syntax of the file.
    const char* table;
    math::Vec2 p, d;
    float s, dt;
    // The system's position, which the force is measured from. An attractor with no offset has its
    // centre here.
    math::Vec2 origin;
    // expected after
    bool alive;
    math::Vec2 velocity; // direction * speed, before the move
};

TEST_F(Particles, ForcesChangeVelocitiesAsTheirKindSays) {
    const float third = 1.0f / 3.0f;
    // The attractor rows place the particle 0.5 below the centre's y value and use magnitude 0.3
    // for one second. Constant pull adds 0.3, Linear 0.3 * 0.5 = 0.15, InvLinear 0.3 / 0.5 = 0.6
    // and InvSqr 0.3 / 0.25 = 1.2. In the first row, 0.5 * 0.2 adds 0.1 downward. The killing
    // sphere has radius 0.1 and the particle is 0.02 from its centre. The path row has no speed of
    // its own, so its minimum of 0.25 applies.
    const ForceCase cases[] = {
        // No Type: linear, adding 0.5 * dt downward.
        {"{ Force = {0, 0.5} }", {0.5f, 0.5f}, {1, 0}, 0.1f, 0.2f, {}, true, {0.1f, 0.1f}},
        {"{ Type = 'attractor', Magnitude = 0.3 }",
         {0.5f, 0.0f},
         {1, 0},
         0.0f,
         1.0f,
         {0.5f, 0.5f},
         true,
         {0.0f, 0.3f}},
        {"{ Type = 'attractor', AttractorType = 'Linear', Magnitude = 0.3 }",
         {0.5f, 0.0f},
         {1, 0},
         0.0f,
         1.0f,
         {0.5f, 0.5f},
         true,
         {0.0f, 0.15f}},
        {"{ Type = 'attractor', AttractorType = 'InvLinear', Magnitude = 0.3 }",
         {0.5f, 0.0f},
         {1, 0},
         0.0f,
         1.0f,
         {0.5f, 0.5f},
         true,
         {0.0f, 0.6f}},
        {"{ Type = 'attractor', AttractorType = 'InvSqr', Magnitude = 0.3 }",
         {0.5f, 0.0f},
         {1, 0},
         0.0f,
         1.0f,
         {0.5f, 0.5f},
         true,
         {0.0f, 1.2f}},
        // A type that names no falloff stays constant.
        {"{ Type = 'attractor', AttractorType = 'cubic', Magnitude = 0.3 }",
         {0.5f, 0.0f},
         {1, 0},
         0.0f,
         1.0f,
         {0.5f, 0.5f},
         true,
         {0.0f, 0.3f}},
        // A particle on the attractor's centre stays as it was.
        {"{ Type = 'attractor' }", {0.5f, 0.5f}, {1, 0}, 0.2f, 1.0f, {0.5f, 0.5f}, true, {0.2f, 0.0f}},
        {"{ Type = 'killplane', Height = 0.9 }", {0.2f, 0.95f}, {1, 0}, 0.0f, 0.01f, {5, 5}, false, {}},
        {"{ Type = 'killplane', Height = 0.9 }",
         {0.2f, 0.85f},
         {1, 0},
         0.0f,
         0.01f,
         {5, 5},
         true,
         {0.0f, 0.0f}},
        {"{ Type = 'sphereex', Magnitude = 0.1, Action = 'KILL' }",
         {0.52f, 0.5f},
         {1, 0},
         0.0f,
         0.01f,
         {0.5f, 0.5f},
         false,
         {}},
        // Steering: the speed becomes MaxSpeed.
        {"{ Type = 'steer', MaxSpeed = 0.3, Destination = {0.9, 0.5} }",
         {0.5f, 0.5f},
         {0, 1},
         0.1f,
         0.01f,
         {},
         true,
         {0.0f, 0.0f}},
        {"{ Type = 'path', Speed = 0, MinSpeed = 0.25 }",
         {0.5f, 0.5f},
         {third * 3, 0},
         0.1f,
         0.01f,
         {},
         true,
         {0.25f, 0.0f}},
    };
    for (const ForceCase& c : cases) {
        auto system =
            OneGroup(std::string("{ Image = 'dot', Lifespan = {9, 9}, Forces = { ") + c.table + " } }");
        system->position = c.origin;
        ParticleGroup& g = *system->GetGroup(0);
        ASSERT_EQ(g.GetForces().size(), 1u) << c.table;
        Particle* p = g.Spawn({0, 0});
        // Birth draws random values, so the record is overwritten with the row's own before the
        // force acts.
        p->position = c.p;
        p->direction = c.d;
        p->speed = c.s;
        g.GetForces()[0]->Apply(system->position, g.GetParticles(), g.maxC, c.dt);
        // The step of zero lets the group remove a particle that the force marked as dying,
        // without ageing or moving the others.
        g.Update(0.0f);
        EXPECT_EQ(p->alive, c.alive) << c.table;
        // The velocity of a removed particle has no meaning, so those rows leave it empty.
        if (!c.alive)
            continue;
        // For steering only the resulting speed is checked; the velocity listed in that row is not
        // used.
        if (std::string(c.table).find("steer") != std::string::npos) {
            EXPECT_FLOAT_EQ(p->speed, 0.3f);
            continue;
        }
        const math::Vec2 v = p->direction * p->speed;
        EXPECT_NEAR(v.x, c.velocity.x, 1e-5f) << c.table;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-5f) << c.table;
    }
}

TEST_F(Particles, SphereMovesOrBouncesParticlesOutOfItsCircle) {
    struct Case {
        const char* action;
        float bounce;
    } cases[] = {{"move", 0.5f}, {"spin", 0.5f}, {"bounce", 0.5f}};
    for (const Case& c : cases) {
        auto system =
            OneGroup(std::string("{ Image = 'dot', Lifespan = {9, 9}, Forces = { { Type = 'sphereex', "
                                 "Offset = {0.5, 0.5}, Magnitude = 0.1, BounceForce = ") +
                     std::to_string(c.bounce) + ", Action = '" + c.action + "' } } }");
        ParticleGroup& g = *system->GetGroup(0);
        Particle* p = g.Spawn({0, 0});
        // The particle is 0.05 to the left of the centre at 0.5 and heads toward it. With a radius
        // of 0.1 it must be put back on the near edge, at 0.5 - 0.1 = 0.4.
        p->position = math::Vec2(0.45f, 0.5f);
        p->direction = math::Vec2(1.0f, 0.0f);
        p->speed = 0.4f;
        // No update follows, so the position checked below is the one the force set, without a
        // step of ordinary motion on top.
        g.GetForces()[0]->Apply(system->position, g.GetParticles(), g.maxC, 0.01f);
        EXPECT_NEAR(p->position.x, 0.4f, 1e-6f) << c.action;
        EXPECT_NEAR(p->position.y, 0.5f, 1e-6f) << c.action;
        if (std::string(c.action) == "bounce") {
            // Mirrored direction, and a negative speed of half the old one: the motion is still away.
            EXPECT_NEAR(p->speed, -0.2f, 1e-6f);
            EXPECT_NEAR(p->direction.x, 1.0f, 1e-6f);
            EXPECT_LT((p->direction * p->speed).x, 0.0f);
        } else {
            // Moving and spinning change the place but not the speed; only a bounce applies
            // BounceForce.
            EXPECT_FLOAT_EQ(p->speed, 0.4f) << c.action;
        }
    }
}

TEST_F(Particles, AForceThatWouldLeaveNoVelocityLeavesTheParticleAsItWas) {
    auto system = OneGroup("{ Image = 'dot', Lifespan = {9, 9}, Forces = { { Force = {-1, 0} } } }");
    ParticleGroup& g = *system->GetGroup(0);
    Particle* p = g.Spawn({0, 0});
    p->direction = math::Vec2(1.0f, 0.0f);
    p->speed = 0.5f;
    // The velocity (0.5, 0) plus (-1, 0) * 0.5 is exactly zero. Normalising that would divide by
    // zero and put a NaN in the direction, which would then spread to the position.
    g.GetForces()[0]->Apply({}, g.GetParticles(), g.maxC, 0.5f);
    EXPECT_EQ(p->direction, math::Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_TRUE(std::isfinite(p->direction.x));
}

TEST_F(Particles, UnknownForcesAndDeathTypesGiveNothing) {
    auto system = OneGroup("{ Image = 'dot', Forces = { { Type = 'gravity' }, 'x', { Type = 'STEER' } }, "
                           "PartDie = { Type = 'explode' } }");
    const ParticleGroup& g = *system->GetGroup(0);
    // The unknown type and the plain string are dropped without a placeholder, so the steering
    // force moves up to index 0.
    ASSERT_EQ(g.GetForces().size(), 1u);
    // Type names are matched without regard to case.
    EXPECT_EQ(g.GetForces()[0]->kind, P2DForce::kSteer);
    EXPECT_EQ(g.GetPartDie(), nullptr);
    // Callers that create a force by name must check for null.
    EXPECT_EQ(system->GetGroup(0)->CreateForce("wind"), nullptr);
}

// Four corners a particle, drawn through one index list of two triangles a particle.
TEST_F(Particles, DrawingBatchesAtMost19996CornersWithAdditiveBlendingAround) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    auto system = OneGroup("{ Image = 'dot', MaxC = 5000, Additive = true, Lifespan = {9, 9} }");
    ParticleGroup& g = *system->GetGroup(0);
    for (int i = 0; i < 5000; ++i)
        ASSERT_NE(g.Spawn({0.5f, 0.5f}), nullptr);
    graphics->draws.clear();
    EXPECT_TRUE(system->Render({0, 0}, 1.0f, {0, 0}, {1, 1}));
    ASSERT_EQ(graphics->draws.size(), 2u);
    // 5000 particles make 20000 corners. The first batch takes 4999 of them, which is 19996
    // corners and 4999 * 6 = 29994 indices, and the second takes the one left over.
    EXPECT_EQ(graphics->draws[0].count, 19996u);
    EXPECT_EQ(graphics->draws[0].indexCount, 29994u);
    EXPECT_EQ(graphics->draws[1].count, 4u);
    EXPECT_EQ(graphics->draws[1].indexCount, 6u);
    // Indices start again from 0 in each batch, since they count from that batch's own first
    // corner.
    EXPECT_EQ(graphics->lastIndices, std::vector<uint16_t>({0, 1, 2, 0, 3, 1}));
    for (const auto& draw : graphics->draws)
        EXPECT_EQ(draw.destBlend, uint32_t(gfx::kBlendOne));
    // The blend mode is put back after the system is drawn, because otherwise whatever is drawn
    // next would be additive too.
    EXPECT_EQ(graphics->destBlend, uint32_t(gfx::kBlendInvSrcAlpha));
}

// An additive particle whose colour has no alpha adds nothing to any pixel and is not drawn; a blended one
// is drawn whatever its colour.
TEST_F(Particles, AdditiveParticlesWithoutAlphaAreLeftOut) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    for (const bool additive : {true, false}) {
        // Three keys put full alpha at ramp entry 0 and zero alpha from entry 85 on, so a
        // particle's age decides whether it can be seen.
        auto system = OneGroup(
            std::string("{ Image = 'dot', Lifespan = {1, 1}, MaxSpeed = {0, 0}, Additive = ") +
            (additive ? "true" : "false") + ", Color = { {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0} } }");
        ParticleGroup& g = *system->GetGroup(0);
        ASSERT_NE(g.Spawn({0.5f, 0.5f}), nullptr);
        g.Update(0.6f); // past the ramp's first third: transparent
        // This one is born after the step, so it is at the start of the ramp and still opaque.
        ASSERT_NE(g.Spawn({0.5f, 0.5f}), nullptr);
        graphics->draws.clear();
        system->Render({0, 0}, 1.0f, {0, 0}, {1, 1});
        ASSERT_EQ(graphics->draws.size(), 1u);
        // Additive drawing keeps only the new particle, which is four corners. Blended drawing
        // keeps both, which is eight.
        EXPECT_EQ(graphics->draws[0].count, additive ? 4u : 8u) << additive;
    }
}

// The corners and the index list make the same two triangles as the six vertices of a thick line.
TEST_F(Particles, AParticlesCornersMakeTheThickLinesTriangles) {
    // The two ends differ in colour and both texture coordinates, so a swapped corner cannot pass
    // unnoticed.
    const math::Vec2 from(0.2f, 0.3f), to(0.25f, 0.41f), uvA(0.01f, 0.02f), uvB(0.98f, 0.97f);
    gfx::Vertex six[6], corners[4];
    ASSERT_EQ(gfx::BuildThickLine(from, to, 0.01f, 0xFF102030u, 0x80405060u, uvA, uvB, six), 6);
    ASSERT_EQ(gfx::BuildThickLineCorners(from, to, 0.01f, 0xFF102030u, 0x80405060u, uvA, uvB, corners), 4);
    for (int i = 0; i < 6; ++i) {
        const gfx::Vertex& a = six[i];
        const gfx::Vertex& b = corners[gfx::kThickLineIndices[i]];
        // The comparison is by bytes, so both builders must arrive at bit for bit the same floats;
        // being merely close is not enough.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "vertex " << i;
    }
}

TEST_F(Particles, AParticlesQuadRunsAlongItsMotionStretchedByItsSpeed) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    struct Case {
        // The zoom scales the size but not the stretch, so the length is 0.1 * zoom + stretch *
        // speed. With speed 0.5 that gives 0.1, then 0.1 + 0.05 = 0.15, then 0.2 + 0.05 = 0.25.
        float stretch, zoom, length;
    } cases[] = {{0.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.15f}, {0.1f, 2.0f, 0.25f}};
    for (const Case& c : cases) {
        auto system = OneGroup(
            "{ Image = 'dot', LockSize = true, SizeFromMin = {0.02, 0.1}, SizeFromMax = {0.02, 0.1}, "
            "Lifespan = {9, 9}, StretchSpeed = " +
            std::to_string(c.stretch) + " }");
        Particle* p = system->GetGroup(0)->Spawn({0, 0});
        p->position = math::Vec2(0.5f, 0.5f);
        // Motion along x makes the quad's length a plain difference of x values.
        p->direction = math::Vec2(1.0f, 0.0f);
        p->speed = 0.5f;
        graphics->draws.clear();
        system->Render({0, 0}, c.zoom, {0, 0}, {1, 1});
        ASSERT_EQ(graphics->draws.size(), 1u);
        const std::vector<gfx::Vertex>& v = graphics->draws[0].vertices;
        // The quad runs from vertex 0 (start) to vertex 1 (end) along x, in pixels.
        EXPECT_NEAR((v[1].x - v[0].x) / 1024.0f, c.length, 1e-4f) << c.stretch << " " << c.zoom;
    }
}

// A strip of frames: each particle's clock runs with the entry's looping step (back to 0 once it
// reaches the whole cycle) and picks its frame; a single frame draws the entry's rectangle whatever
// the clock, and a frame rate of 0 never ends the cycle.
TEST_F(Particles, ParticlesPlayTheirEntrysFramesInALoop) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    ui::SpriteInstance* strip = scene_test::AddPicture("strip", 64, 16);
    ASSERT_NE(strip, nullptr);
    // The u range of the drawn quad (vertex 0 takes the start's u, vertex 1 the end's).
    auto drawnU = [&](ParticleSystem& system) {
        graphics->draws.clear();
        system.Render({0, 0}, 1.0f, {0, 0}, {1, 1});
        EXPECT_EQ(graphics->draws.size(), 1u);
        const std::vector<gfx::Vertex>& v = graphics->draws[0].vertices;
        // The fallback lies outside the valid range, so a draw without vertices fails the
        // comparison and is not read past its end.
        return v.size() < 2 ? math::Vec2(-1.0f, -1.0f) : math::Vec2(v[0].u, v[1].u);
    };
    // A cycle lasts frames / rate, so four frames at 10 take 0.4 seconds. A clock of 0.2 is frame
    // 0.2 * 10 = 2, which covers u from 2/4 to 3/4. A single frame at 10 loops after 0.1 seconds,
    // so steps of 0.1 and 0.05 leave the clock at 0.05. On reaching the end the clock goes to 0
    // and drops any excess.
    struct Case {
        int frames, rate;
        float left, right;
        std::vector<float> steps;
        float clock, u0, u1;
    } cases[] = {
        {4, 10, 0.0f, 1.0f, {0.2f}, 0.2f, 0.5f, 0.75f},            // frame 2 of 4
        {4, 10, 0.0f, 1.0f, {0.2f, 0.2f}, 0.0f, 0.0f, 0.25f},      // the cycle (0.4 s) reached: back to 0
        {4, 10, 0.0f, 1.0f, {0.2f, 0.1f}, 0.3f, 0.75f, 1.0f},      // the last frame
        {1, 10, 0.25f, 0.75f, {0.05f}, 0.05f, 0.25f, 0.75f},       // one frame: its rectangle
        {1, 10, 0.25f, 0.75f, {0.1f, 0.05f}, 0.05f, 0.25f, 0.75f}, // one frame, after a loop
        {4, 0, 0.0f, 1.0f, {0.2f, 0.2f, 0.2f}, 0.6f, 0.0f, 0.25f}, // rate 0: the clock runs on
    };
    for (const Case& c : cases) {
        // The picture entry is shared and edited in place, so each case must set all four fields
        // or it would inherit values from the case before.
        strip->frameCount = c.frames;
        strip->frameRate = c.rate;
        strip->left = c.left;
        strip->right = c.right;
        auto system = OneGroup("{ Image = 'strip', Lifespan = {9, 9}, MaxSpeed = {0, 0} }");
        ParticleGroup& g = *system->GetGroup(0);
        Particle* p = g.Spawn({0.5f, 0.5f});
        ASSERT_NE(p, nullptr);
        p->direction = math::Vec2(1.0f, 0.0f);
        for (float step : c.steps)
            g.Update(step);
        EXPECT_FLOAT_EQ(p->animationClock, c.clock) << c.frames << " frames at " << c.rate;
        const math::Vec2 u = drawnU(*system);
        EXPECT_FLOAT_EQ(u.x, c.u0) << c.frames << " frames at " << c.rate << ", clock " << c.clock;
        EXPECT_FLOAT_EQ(u.y, c.u1) << c.frames << " frames at " << c.rate << ", clock " << c.clock;
    }
}

TEST_F(Particles, TheEditorsEmitterFeedsEveryGroupIgnoringTheirRates) {
    // Group 0 has two reasons to be left out of ordinary emission, a rate of zero and the
    // secondary flag. The emitter has to ignore both.
    dir.Write("two.p2d", "Part2D = { { Image = 'dot', MaxC = 5, GenRate = 0, IsSecondary = true }, "
                         "{ Image = 'dot', MaxC = 8 } }");
    ParticleSystem system;
    ASSERT_TRUE(system.Load("two.p2d"));
    Part2DEmitter emitter;
    emitter.system = &system;
    emitter.mode = 1;
    emitter.Tick(0.02f);
    // Mode 1 fills each pool to its MaxC in one tick, however short.
    EXPECT_EQ(system.GetGroup(0)->GetLiveCount(), 5);
    EXPECT_EQ(system.GetGroup(1)->GetLiveCount(), 8);
    system.Reset();
    emitter.mode = 2;
    emitter.accumulator = 0.0f;
    emitter.Tick(0.035f);
    // Mode 2 gives each group three births for 0.035 seconds, which fits one for every 0.01
    // seconds, with the rest left over.
    EXPECT_EQ(system.GetGroup(0)->GetLiveCount(), 3);
    EXPECT_EQ(system.GetGroup(1)->GetLiveCount(), 3);
    // The rectangle emission skips the secondary group.
    system.Reset();
    // With a working rate, the secondary flag is the only thing left that can keep this group
    // empty.
    system.GetGroup(0)->genRate = 0.01f;
    EXPECT_TRUE(system.EmitInRect(0.02f, {0, 0}, {1, 1}));
    EXPECT_EQ(system.GetGroup(0)->GetLiveCount(), 0);
    // The default rate is 1/60, about 0.0167, so 0.02 seconds is enough for one birth.
    EXPECT_EQ(system.GetGroup(1)->GetLiveCount(), 1);
}

TEST_F(Particles, HostileFilesCannotAskForHugePools) {
    auto system =
        OneGroup("{ Image = 'dot', MaxC = 2000000000, Lifespan = {0/0, 1/0}, Color = { {0/0, 1, 1, 1} }, "
                 "PartDie = { Probability = 1/0 } }");
    ParticleGroup& g = *system->GetGroup(0);
    // The limit is 1048576 records; two billion would otherwise be allocated as soon as the file
    // is loaded.
    EXPECT_LE(g.maxC, 1 << 20);
    EXPECT_TRUE(log.Contains("asks for 2000000000 particles"));
    // From here on the test only requires that birth, ageing and drawing get through with the odd
    // values, not that they give a particular result.
    ASSERT_NE(g.Spawn({0, 0}), nullptr);
    g.Update(0.1f);
    g.Render({0, 0}, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The cache

class Cache : public Particles {};

TEST_F(Cache, AcquireRefillsToPreallocAndReusesCopiesInTheOrderGivenBack) {
    dir.Write("fx.p2d", "Part2D = { { Image = 'dot', RenderDebug = true } }");
    Part2DCache& cache = Part2DCache::Instance();
    // A preallocation of 0 still produces the one copy that was asked for, and that copy is not in
    // the free list while it is out.
    ParticleSystem* first = cache.Acquire("fx.p2d", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.FindEntry("fx.p2d")->freeList.size(), 0u);
    // The file turns the flag on, but a cached copy has it off.
    EXPECT_FALSE(first->GetGroup(0)->renderDebug);
    cache.Release(first);
    // The path is matched without regard to case, and the returned copy is reused in place of a
    // new one.
    EXPECT_EQ(cache.Acquire("FX.P2D", 0), first);

    std::vector<ParticleSystem*> held;
    // The first call refills the empty list to five and takes one, and the next four calls empty
    // it again.
    for (int i = 0; i < 5; ++i)
        held.push_back(cache.Acquire("fx.p2d", 5));
    EXPECT_EQ(cache.FindEntry("fx.p2d")->freeList.size(), 0u);
    // The call asks for 0, yet the refill uses the five requested earlier, so the entry remembers
    // its preallocation.
    held.push_back(cache.Acquire("fx.p2d", 0));
    // The empty list was refilled to five and the first handed out.
    EXPECT_EQ(cache.FindEntry("fx.p2d")->freeList.size(), 4u);
    cache.Release(held[2]);
    cache.Release(held[0]);
    EXPECT_EQ(cache.FindEntry("fx.p2d")->freeList.size(), 6u);
    // Returned copies go to the back of the list, behind the four already there, in the order of
    // their release.
    EXPECT_EQ(cache.FindEntry("fx.p2d")->freeList[4].get(), held[2]);
    EXPECT_EQ(cache.FindEntry("fx.p2d")->freeList[5].get(), held[0]);
    cache.Release(first);
    // Entries 0 and 2 were given back above. Releasing one again would put the same system in the
    // list twice, with two owners.
    for (size_t i = 0; i < held.size(); ++i)
        if (i != 0 && i != 2)
            cache.Release(held[i]);
}

TEST_F(Cache, ReleasedSystemsComeBackPlacedButEmpty) {
    dir.Write("fx.p2d", "Part2D = { { Image = 'dot', GenRate = 0.5 } }");
    Part2DCache& cache = Part2DCache::Instance();
    ParticleSystem* system = cache.Acquire("fx.p2d", 1);
    system->position = math::Vec2(0.3f, 0.4f);
    system->GetGroup(0)->Spawn({0, 0});
    system->GetGroup(0)->accumulator = 0.25f;
    cache.Release(system);
    ParticleSystem* again = cache.Acquire("fx.p2d", 0);
    ASSERT_EQ(again, system);
    // The position is not reset, so whoever acquires a copy must place it before use.
    EXPECT_EQ(again->position, math::Vec2(0.3f, 0.4f));
    EXPECT_EQ(again->GetLiveCount(), 0);
    // A leftover accumulator would make the next user's first particle appear too early.
    EXPECT_EQ(again->GetGroup(0)->accumulator, 0.0f);
    cache.Release(again);
}

// The user pointer must point to an int that lives as long as the callback is set.
void CountSpawn(Particle*, void* user) {
    ++*static_cast<int*>(user);
}

// A copy given back used to keep its user's spawn callback and tint: the next user of the same file
// called into the old one (gone by then) and drew in its colour.
TEST_F(Cache, AReleasedSystemCarriesNoCallbackOrTintOfItsLastUser) {
    dir.Write("fx.p2d", "Part2D = { { Image = 'dot' }, { Image = 'dot' } }");
    Part2DCache& cache = Part2DCache::Instance();
    ParticleSystem* system = cache.Acquire("fx.p2d", 0);
    ASSERT_NE(system, nullptr);
    int spawned = 0;
    // The callback is set through the system but kept by each group, so the test uses two groups
    // and spawns from the second.
    system->SetSpawnCallback(&CountSpawn, &spawned);
    system->SetColor(math::Color(1.0f, 0.0f, 0.0f, 0.5f));
    ASSERT_NE(system->GetGroup(1)->Spawn({0, 0}), nullptr);
    ASSERT_EQ(spawned, 1);
    cache.Release(system);

    ParticleSystem* again = cache.Acquire("fx.p2d", 0);
    ASSERT_EQ(again, system);
    for (int i = 0; i < again->GetGroupCount(); ++i) {
        EXPECT_EQ(again->GetGroup(i)->spawnCallback, nullptr) << i;
        EXPECT_EQ(again->GetGroup(i)->spawnUser, nullptr) << i;
        // A birth in each group shows that the old callback is really gone: the counter below has
        // to stay at 1.
        ASSERT_NE(again->GetGroup(i)->Spawn({0, 0}), nullptr);
    }
    EXPECT_EQ(spawned, 1);
    // White with full alpha is the neutral tint.
    EXPECT_EQ(again->GetTint(), math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    cache.Release(again);
}

TEST_F(Cache, MissingFilesAreReportedOnceAndForeignSystemsDestroyed) {
    Part2DCache& cache = Part2DCache::Instance();
    EXPECT_EQ(cache.Acquire("gone.p2d", 3), nullptr);
    EXPECT_EQ(cache.Acquire("gone.p2d", 3), nullptr);
    // Two requests give one line, so the failure is remembered and the file is not reported again.
    EXPECT_EQ(log.Count("Attempt to cache invalid part2d file gone.p2d ! "), 1);
    EXPECT_TRUE(log.Contains("part2d_cache.cpp"));

    dir.Write("fx.p2d", "Part2D = { { Image = 'dot' } }");
    dir.Write("other.p2d", "Part2D = { { Image = 'dot' } }");
    // Acquiring and releasing at once leaves an entry for this path with one free copy.
    cache.Release(cache.Acquire("fx.p2d", 0));
    // Made with the constructor from a cached path: it joins that entry's list.
    auto* own = new ParticleSystem();
    own->Load("fx.p2d");
    // Release finds the entry by the system's name, which is the path it was loaded from. The
    // cache takes ownership, so the test must not delete the system.
    cache.Release(own);
    EXPECT_EQ(cache.FindEntry("fx.p2d")->freeList.size(), 2u);
    // From a path the cache never saw: destroyed (the leak check would notice otherwise).
    auto* foreign = new ParticleSystem();
    foreign->Load("other.p2d");
    // The pointer is invalid after this call, because no entry exists for the path and none is
    // created for it.
    cache.Release(foreign);
    EXPECT_EQ(cache.FindEntry("other.p2d"), nullptr);
    // Null is accepted, so the result of a failed Acquire can be passed straight back.
    cache.Release(nullptr);
}

} // namespace
