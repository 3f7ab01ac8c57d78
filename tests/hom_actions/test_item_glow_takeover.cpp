// How an item hands over between its normal and selected glows: Stop against StopNow, fading kinds that
// stay on, the float's and the bobbing's take-over answers.
#include <gtest/gtest.h>

#include "glow_test_support.h"

namespace glow_test {
namespace {

// An item with a normal and a selected glow is driven frame by frame, and the tests read which of
// the two is current and whether it is on. The records are written first, then the item is made
// from its record, and hover and selection are set before the frames run, because the hand-over
// happens during those frames. The bobbing glow is also tested alone, without an item, since its
// answers depend on its phase. Levels and phases follow from rate times seconds, which is why the
// frame length matters.
class GlowTakeOverTest : public GlowFixture {};

// The state is held for the given seconds, and the last two fields are checked after the final
// frame.
struct Step {
    bool hover;
    bool selected; // in the item registry
    float seconds;
    const char* current; // the current glow's kind after the step
    bool on;
};

// A null glowFX or selectedFX stands for a record without that entry, which gives the default
// pulse in its place.
struct TakeOverCase {
    const char* name;
    const char* glowFX;
    const char* selectedFX;
    // Frame length in seconds. A hand-over can take a frame, so the bobbing rows depend on it: at
    // 2 cycles per second, 0.025 s moves the phase by 0.05.
    float dt;
    std::vector<Step> steps;
};

TEST_F(GlowTakeOverTest, TheCurrentGlowChangesByTheGlowsOwnRules) {
    // The float sinks at 8 per second: after 0.1 s it is at 0.2 and still current, and one more
    // frame of 0.02 s leaves 0.04, below 0.05, so the outline takes over. The bobbing rows differ
    // by their first step: 0.25 s ends at phase 0.5, a rest point, while 0.2 s ends at 0.4, so
    // that glow must first go off and the outline comes a frame later.
    const TakeOverCase cases[] = {
        {"a highlight fades out after the mouse leaves",
         "highlight",
         nullptr,
         0.01f,
         {{true, false, 0.3f, "highlight", true},
          {false, false, 0.1f, "highlight", true},
          {false, false, 0.2f, "highlight", false}}},
        {"a highlight gives way to the selected glow at once and takes over again at once",
         "highlight",
         "outline",
         0.01f,
         {{true, false, 0.1f, "highlight", true},
          {true, true, 0.01f, "outline", true},
          {true, false, 0.01f, "highlight", true}}},
        {"the float hands over only once it has sunk below 0.05",
         "float",
         "outline",
         0.02f,
         {{true, false, 0.5f, "float", true},
          {true, true, 0.1f, "float", true},
          {true, true, 0.1f, "outline", true}}},
        {"leaving stops the selected glow and goes back to the normal one",
         "highlight",
         "outline",
         0.01f,
         {{true, true, 0.1f, "outline", true}, {false, true, 0.01f, "highlight", false}}},
        {"a bobbing glow at a rest point hands over in the same frame",
         "bobbing[4,2]",
         "outline",
         0.025f,
         {{true, false, 0.25f, "bobbing", true}, {true, true, 0.025f, "outline", true}}},
        {"a bobbing glow between rest points stops first and hands over a frame later",
         "bobbing[4,2]",
         "outline",
         0.025f,
         {{true, false, 0.2f, "bobbing", true},
          {true, true, 0.025f, "bobbing", false},
          {true, true, 0.025f, "outline", true}}},
        {"a record without SelectedFX gives a selected item the default pulse",
         "highlight",
         nullptr,
         0.01f,
         {{true, false, 0.1f, "highlight", true}, {true, true, 0.05f, "default", true}}},
    };
    std::vector<Record> records;
    // The records are named item0, item1 and so on in table order. The loop below counts in the
    // same order, so the two must stay in step.
    for (const TakeOverCase& c : cases)
        records.push_back({"item" + std::to_string(records.size()), c.glowFX, c.selectedFX});
    WriteRecords(records);
    int n = 0;
    for (const TakeOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawProbe* item = AddGlowing("item" + std::to_string(n++));
        ASSERT_NE(item->GetCurrentGlow(), nullptr);
        // A new item already has a current glow, but it is off until the item is hovered or
        // selected.
        EXPECT_FALSE(item->GetCurrentGlow()->IsOn());
        int index = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(index++));
            Hover(item, s.hover);
            item->SetRegistrySelected(s.selected);
            Frames(item, s.seconds, c.dt);
            ASSERT_NE(item->GetCurrentGlow(), nullptr);
            EXPECT_EQ(item->GetCurrentGlow()->kindName, s.current);
            EXPECT_EQ(item->GetCurrentGlow()->IsOn(), s.on);
        }
        // Releases hover and selection, so that the finished item does not disturb the next case.
        Hover(item, false);
        item->SetRegistrySelected(false);
    }
}

TEST_F(GlowTakeOverTest, AHighlightFadesInAndOutOverAQuarterSecond) {
    WriteRecords({{"lamp", "highlight", nullptr}});
    DrawProbe* item = AddGlowing("lamp");
    Hover(item, true);
    // Twelve frames of 0.01 s at 4 per second give 0.48. One frame is worth 0.04, so the tolerance
    // is half a frame.
    Frames(item, 0.12f, 0.01f);
    auto* glow = dynamic_cast<hom::HOMItemGlowHighlight*>(item->GetCurrentGlow());
    ASSERT_NE(glow, nullptr);
    EXPECT_NEAR(glow->level, 0.48f, 0.02f);
    Frames(item, 0.2f, 0.01f);
    EXPECT_FLOAT_EQ(glow->level, 1.0f);
    Hover(item, false);
    // Takes 0.8 off the level and leaves about 0.2, so the glow is still on. The 0.06 s that
    // follow would take 0.24, and the level is held at 0.
    Frames(item, 0.2f, 0.01f);
    EXPECT_TRUE(glow->IsOn()) << "still fading";
    Frames(item, 0.06f, 0.01f);
    EXPECT_FALSE(glow->IsOn());
    EXPECT_FLOAT_EQ(glow->level, 0.0f);
}

TEST_F(GlowTakeOverTest, TheDefaultPulseRisesWhileHighlightedAndGoesOffSoonAfter) {
    WriteRecords({{"cup", nullptr, nullptr}});
    DrawProbe* item = AddGlowing("cup");
    // The pointer is used through the whole test, which works because the item is never selected
    // in the registry and so keeps this glow as its current one.
    auto* pulse = dynamic_cast<hom::HOMItemGlowPulse*>(item->GetCurrentGlow());
    ASSERT_NE(pulse, nullptr) << "no GlowFX gives the default pulse";
    EXPECT_EQ(pulse->kindName, "default");
    Hover(item, true);
    Frames(item, 0.2f, 0.01f);
    EXPECT_TRUE(pulse->IsOn());
    EXPECT_GT(pulse->level, 0.8f);
    Hover(item, false);
    Frames(item, 0.2f, 0.01f);
    EXPECT_FALSE(pulse->IsOn());
    // The forced-glow flag keeps it on without the mouse.
    item->selected = true;
    Frames(item, 0.3f, 0.01f);
    EXPECT_TRUE(pulse->IsOn());
}

struct RestCase {
    float phase;
    bool atRest;
    float offsetPixels; // GetBobOffset in screen pixels
};

TEST_F(GlowTakeOverTest, BobbingRestsAtTheEndsAndTheMiddleOfItsCycle) {
    // The null item is fine here: Start, Tick and the rest and offset answers work from the
    // arguments and the phase. With no factory involved, args is filled in by hand and parsed by
    // Start.
    hom::HOMItemGlowBobbing glow(nullptr);
    glow.args = "4,2";
    glow.Start();
    EXPECT_FLOAT_EQ(glow.amplitude, 4.0f);
    EXPECT_FLOAT_EQ(glow.speed, 2.0f);
    // The offset is 4 * sin(2 * pi * phase) pixels: phase 0.02 gives 4 * 0.125 = 0.50. The rest
    // window is wider at the ends of the cycle, where 0.005 still counts, than in the middle,
    // where 0.4985 does not but 0.5008 does.
    const RestCase cases[] = {{0.0f, true, 0.0f},      {0.005f, true, 0.126f},  {0.02f, false, 0.50f},
                              {0.25f, false, 4.0f},    {0.4985f, false, 0.04f}, {0.5f, true, 0.0f},
                              {0.5008f, true, -0.02f}, {0.75f, false, -4.0f},   {0.995f, true, -0.126f}};
    const float pixel = screen::values.inverseHeight;
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.phase);
        glow.phase = c.phase;
        EXPECT_EQ(glow.IsAtRest(), c.atRest);
        // Both take-over answers equal the rest state, whatever the other glow is; null will do.
        EXPECT_EQ(glow.CanSwitchTo(nullptr), c.atRest);
        EXPECT_EQ(glow.CanTakeOverFrom(nullptr), c.atRest);
        EXPECT_NEAR(glow.GetBobOffset() / pixel, c.offsetPixels, 0.01f);
    }
    // Two cycles a second: a quarter second is half a cycle, and the phase wraps past 1.
    glow.phase = 0.0f;
    glow.Tick(0.25f);
    EXPECT_NEAR(glow.phase, 0.5f, 1e-5f);
    // 0.5 + 0.3 * 2 = 1.1, which wraps to 0.1.
    glow.Tick(0.3f);
    EXPECT_NEAR(glow.phase, 0.1f, 1e-5f);
    // At this size a float no longer changes when 1 is subtracted, so wrapping by repeated
    // subtraction would never end.
    glow.Tick(1e30f);
    EXPECT_LE(glow.phase, 1.0f) << "a huge step still ends inside the cycle";
}

} // namespace
} // namespace glow_test
