// Item-list entries that the game's kinds read in their own way (the scale's beam, the copying press's
// copy button, the safe's display slots and open key) are not reported as faults by the framework's
// bases; the entries that are faulty still are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/morv_minigame_office.h"
#include "game/morv_minigame_selection.h"
#include "game/morv_minigame_swaps.h"
#include "test_combi_support.h"
#include "test_selection_fixture.h"
#include "test_swap_fixture.h"

namespace {

// Each test builds one game from a short item list while a log capture is already running, because
// the warnings come out during the build. It then checks two things: the entry that the kind reads
// in its own way drew no warning, and a faulty entry beside it was still reported. The log is
// checked by counting message text, so the exact wording of the warnings is part of what these
// tests hold fixed.
class ScaleEntries : public swap_test::SwapFixture {
protected:
    // One room item w1..wN per CustomData text.
    MORVMinigameScaleSwap* Scale(const std::vector<std::string>& customData) {
        WriteGrid("w", "sc", customData, "{ Name = 'sc', Type = 'morv_scaleswap', ItemList = 'sc' }");
        return MakeGame<MORVMinigameScaleSwap>("sc");
    }
};

// Of w1 to w4, w2 and w4 have no CustomData. The first of them becomes the beam, w1 and w3 are the
// two pieces, and w4 draws two warnings, one as a groupswap item and one as a second beam.
TEST_F(ScaleEntries, TheBeamIsNoExcludedPieceButASecondEntryWithoutCustomDataIs) {
    rooms_test::LogCapture log;
    MORVMinigameScaleSwap* game = Scale({"left|1", "", "right|1", ""});
    ASSERT_NE(game->beam, nullptr);
    EXPECT_EQ(game->beam->name, "w2");
    EXPECT_EQ(game->pieces.size(), 2u);
    // The space after w2 ends the name, so a longer name that starts the same would not be
    // counted.
    EXPECT_EQ(log.Count("List item w2 "), 0) << log.Find("w2");
    EXPECT_EQ(log.Count("Warning: List item w4 does not contain CustomData; excluding from groupswap game!"),
              1);
    EXPECT_EQ(log.Count("Warning: List item w4 does not contain CustomData; only one such item can be in wy6 "
                        "scaleswap!"),
              1);
}

class PressEntries : public combi_test::CombiFixture {};

TEST_F(PressEntries, TheCopyButtonNeedsNoVariationsButAButtonDoes) {
    rooms_test::LogCapture log;
    auto* press = Make<MORVMinigamePhotocopier>("photocopier",
                                                {"Item = 'up', VariationC = 5, CustomData = 'up[gauge]'",
                                                 "Item = 'gauge', VariationC = 5, CustomData = 'gauge'",
                                                 "Item = 'flat', CustomData = 'gauge'",
                                                 "Item = 'lever', CustomData = 'SUBMIT'"},
                                                "", {"up_001", "gauge_001", "lever"});
    EXPECT_EQ(press->copyButton, Item("lever"));
    // Only up is a trigger and only gauge a switch: flat also names the gauge, but it has no
    // VariationC and is left out with the warning counted below.
    EXPECT_EQ(press->triggers.size(), 1u);
    EXPECT_EQ(press->switches.size(), 1u);
    EXPECT_EQ(log.Count("Item lever "), 0) << log.Find("Item lever ");
    EXPECT_EQ(log.Count("Item flat does not have enough variations for combination minigame!!!"), 1);
}

class SafeEntries : public selection_test::SelectionFixture {};

TEST_F(SafeEntries, DisplaySlotsAndTheOpenKeyAreNoBadCodeValuesButABadValueIs) {
    rooms_test::LogCapture log;
    auto* safe = Make<MORVMinigameSafe>(
        "safe",
        {"Item = 's1', CustomData = '1:1', IsStatic = true",
         "Item = 's2', CustomData = '1:2, x', IsStatic = true", "Item = 's3', CustomData = '_display[blank]'",
         "Item = 's4', CustomData = '_display'", "Item = 's5', CustomData = '_submit'"},
        "ItemC = 2, Rounds = 1");
    EXPECT_TRUE(safe->hasSubmit);
    safe->Start();
    // The first count takes in every item and the second only s2, so together they show that s3,
    // s4 and s5 were not reported.
    EXPECT_EQ(log.Count("has a bad value"), 1);
    EXPECT_EQ(log.Count("Warning! CustomData 1:2, x of item s2 has a bad value x; it is ignored"), 1);
    // The code is still the two keys, in their order.
    ASSERT_EQ(safe->correctSet.size(), 2u);
    // The bad x costs s2 only that value: its 1:2 still counts, which keeps it second in the code.
    EXPECT_EQ(safe->correctSet[0]->item, Item("s1"));
    EXPECT_EQ(safe->correctSet[1]->item, Item("s2"));
}

} // namespace
