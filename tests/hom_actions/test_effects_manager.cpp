// The effect manager: specs, the two draw passes by layer, updates and removal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom_actions/test_effects_support.h"

namespace {

using effects_test::ProbeEffect;
using Lines = std::vector<std::string>;

// Drives the effect manager through probe effects that write their start, stop, render and delete
// calls into one shared list of lines. The fixture writes two records, one of the registered probe
// kind and one whose kind has no factory, and Create builds effects from specs naming them. The
// tests then compare the shared list with the exact lines expected, so they clear it after the
// setup calls whose lines do not matter. Ownership runs through all of it: a started effect is
// held by the manager, while an unstarted one belongs to the test.
class EffectManager : public effects_test::EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        WriteEffects(R"(
            { Name = "probe_fx", Type = "probe", OffsetX = 512, OffsetY = -192 },
            { Name = "odd_fx", Type = "no_such_kind" },
        )");
    }
    // With start false the manager does not keep the effect, so the caller must delete it. With
    // start true the returned pointer is a borrowed one that dangles once the manager deletes the
    // effect.
    hom::HOMEffect* Create(const std::string& spec, int layer, bool start = true) {
        return Manager().CreateEffect(spec, {0.1f, 0.2f}, {0.3f, 0.4f}, start, layer, nullptr);
    }
};

TEST_F(EffectManager, SpecsNameTheRecordAndCarryTheTextInBrackets) {
    struct Case {
        std::string spec;
        std::string arguments;
    };
    // The name matches in either letter case. The argument text runs from the first bracket to the
    // one that closes it, so nested brackets survive whole and the text after the closing one is
    // dropped.
    const std::vector<Case> cases = {
        {"probe_fx", ""},
        {"PROBE_FX[]", ""},
        {"probe_fx[type[radial];granularity[10]]", "type[radial];granularity[10]"},
        {"probe_fx[a]tail", "a"}};
    for (const Case& c : cases) {
        std::unique_ptr<hom::HOMEffect> effect(Create(c.spec, 3, false));
        ASSERT_NE(effect, nullptr) << c.spec;
        EXPECT_EQ(effect->arguments, c.arguments) << c.spec;
        // Unstarted: the caller's, with its layer untouched.
        EXPECT_EQ(effect->layer, -1);
        EXPECT_EQ(effect->pos, math::Vec2(0.1f, 0.2f));
        EXPECT_EQ(effect->size, math::Vec2(0.3f, 0.4f));
        // The record's offset in screen fractions of 1024 x 768.
        EXPECT_FLOAT_EQ(effect->recordOffset.x, 0.5f);
        EXPECT_FLOAT_EQ(effect->recordOffset.y, -0.25f);
    }
    EXPECT_TRUE(Manager().GetEffects().empty());
    // Four cases give four lines: the unique_ptr deletes its effect at the end of each pass, and a
    // start or stop would have added more.
    EXPECT_EQ(ProbeEffect::Lines().size(), cases.size()); // deletes only
}

TEST_F(EffectManager, UnknownNamesAndKindsGiveNothingUnlogged) {
    rooms_test::LogCapture log;
    EXPECT_EQ(Create("missing_fx", 1), nullptr);
    EXPECT_EQ(Create("odd_fx", 1), nullptr);
    EXPECT_EQ(Create("", 1), nullptr);
    EXPECT_EQ(Create("[probe_fx]", 1), nullptr);
    EXPECT_TRUE(Manager().GetEffects().empty());
    EXPECT_EQ(log.Count("[MSG_WARNING]") + log.Count("[MSG_ERROR]"), 0);
}

TEST_F(EffectManager, NegativeLayersDrawUnderTheUiAndEqualLayersKeepTheirOrder) {
    struct Case {
        const char* name;
        std::vector<int> layers; // effect i has the arguments "i"
        Lines under;
        Lines over;
    };
    // In the ties case the layers sort to -2, -1, -1 | 0, 1, 1, 1, which are effects 4, 1, 6 under
    // the UI and 3, 0, 2, 5 over it; effects of one layer stay in the order they were created.
    const std::vector<Case> cases = {
        {"both", {-1, 1}, {"render:0"}, {"render:1"}},
        {"only negative", {-1, -5}, {"render:1", "render:0"}, {}},
        {"zero is over", {0, -1}, {"render:1"}, {"render:0"}},
        {"ties",
         {1, -1, 1, 0, -2, 1, -1},
         {"render:4", "render:1", "render:6"},
         {"render:3", "render:0", "render:2", "render:5"}},
    };
    for (const Case& c : cases) {
        // Drops the effects of the case before, which would otherwise be drawn again in this one.
        hom::HOMEffectManager::ResetForTests();
        for (size_t i = 0; i < c.layers.size(); ++i)
            ASSERT_NE(Create("probe_fx[" + std::to_string(i) + "]", c.layers[i]), nullptr);
        ProbeEffect::Lines().clear();
        Manager().RenderUnderUI({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(ProbeEffect::Lines(), c.under) << c.name;
        ProbeEffect::Lines().clear();
        Manager().RenderOverUI({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(ProbeEffect::Lines(), c.over) << c.name;
    }
}

TEST_F(EffectManager, FinishedEffectsAreStoppedAndDeletedInTheUpdate) {
    hom::HOMEffect* a = Create("probe_fx[a]", 1);
    hom::HOMEffect* b = Create("probe_fx[b]", -1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ProbeEffect::Lines(), (Lines{"start:a", "start:b"}));
    EXPECT_EQ(a->layer, 1);
    ProbeEffect::Lines().clear();

    // The base timer: one second, then Stop from the effect and again from the manager.
    Manager().Update(0.6f);
    EXPECT_TRUE(ProbeEffect::Lines().empty());
    // Ends a at 0.7 of its second, while b runs on to 0.7 and then passes its limit at 1.2 with
    // the last update.
    a->End();
    Manager().Update(0.1f);
    EXPECT_EQ(ProbeEffect::Lines(), (Lines{"stop:a", "stop:a", "delete:a"}));
    ASSERT_EQ(Manager().GetEffects().size(), 1u);
    // The one effect left has layer -1, so no effect belongs to the pass over the UI and the index
    // is -1; with a single effect of layer 2 it is 0, as the removal test shows.
    EXPECT_EQ(Manager().GetSplitIndex(), -1);
    ProbeEffect::Lines().clear();
    Manager().Update(0.5f);
    EXPECT_EQ(ProbeEffect::Lines(), (Lines{"stop:b", "stop:b", "delete:b"}));
    EXPECT_TRUE(Manager().GetEffects().empty());
}

TEST_F(EffectManager, RemoveTakesOnlyHeldEffects) {
    hom::HOMEffect* held = Create("probe_fx[held]", 2);
    hom::HOMEffect* kept = Create("probe_fx[kept]", 2);
    // Never started, so it is not in the manager's list although its pointer is valid; removing it
    // must neither stop nor delete it, or the unique_ptr would delete it twice.
    std::unique_ptr<hom::HOMEffect> own(Create("probe_fx[own]", 2, false));
    ProbeEffect::Lines().clear();

    Manager().RemoveEffect(own.get(), true);
    EXPECT_TRUE(ProbeEffect::Lines().empty());
    EXPECT_EQ(Manager().GetEffects().size(), 2u);

    Manager().RemoveEffect(held, true);
    EXPECT_EQ(ProbeEffect::Lines(), (Lines{"stop:held", "delete:held"}));
    ASSERT_EQ(Manager().GetEffects().size(), 1u);
    EXPECT_EQ(Manager().GetSplitIndex(), 0);

    // Without deleting, the effect is the caller's again.
    ProbeEffect::Lines().clear();
    Manager().RemoveEffect(kept, false);
    EXPECT_TRUE(ProbeEffect::Lines().empty());
    EXPECT_TRUE(Manager().GetEffects().empty());
    delete kept;
}

} // namespace
