// Hidden-object pairs: the pairs built from the item list's CustomData, static pairs drawn first,
// selection with ToggleSelection and ResetOnWrong, the hint at the partner and a restored game.
#include <gtest/gtest.h>

#include <set>

#include "foundation/string_util.h"
#include "test_ho_fixture.h"

namespace {

using ho_test::ProbePair;
using ho_test::SceneFixture;

// Builds small pair games from written tables, clicks through them and reads back the remaining
// pairs, the selection and the log. The pairs are drawn while the game is built, so seeds and log
// captures have to be in place before that; Start then takes the listed items that were not drawn
// out of the scene. A found pair leaves the game's pair list, which makes the names still in it
// the measure of progress. In these tests a click returns 1 when the item is taken, 3 when it is
// wrong and 0 when the game does not use it.
const char* kPairItems = R"(
    { Name = "glove1", IsVisible = true }, { Name = "glove2", IsVisible = true },
    { Name = "boot1", IsVisible = true }, { Name = "boot2", IsVisible = true },
    { Name = "key1", IsVisible = true }, { Name = "key2", IsVisible = true },
    { Name = "badge1", IsVisible = true }, { Name = "badge2", IsVisible = true },
    { Name = "cap1", IsVisible = true }, { Name = "cap2", IsVisible = true },
    { Name = "pin1", IsVisible = true }, { Name = "pin2", IsVisible = true },
    { Name = "cup1", IsVisible = true }, { Name = "cup2", IsVisible = true },
    { Name = "lamp1", IsVisible = true }, { Name = "extra", IsVisible = true }, { Name = "loose", IsVisible = true },
)";

class PairTest : public SceneFixture {
protected:
    // Rows "item:pair" (a leading "!" makes the row static), the pairs to find and the record's extras.
    ProbePair* Game(const std::vector<std::string>& rows, int itemC, const std::string& fields = "") {
        std::string list;
        for (const std::string& row : rows) {
            // The row "!glove1:gloves" becomes Item = 'glove1', CustomData = 'gloves', IsStatic =
            // true. A row with nothing after its colon, or with no colon, gets an empty
            // CustomData.
            const bool isStatic = row[0] == '!';
            const std::string body = isStatic ? row.substr(1) : row;
            const size_t colon = body.find(':');
            list += "{ Name = 'p', Item = '" + body.substr(0, colon) + "', CustomData = '" +
                    (colon == std::string::npos ? std::string() : body.substr(colon + 1)) + "'" +
                    (isStatic ? ", IsStatic = true" : "") + " },\n";
        }
        WriteTables(kPairItems, list,
                    "{ Name = 'p', Type = 'ho_pair', ItemList = 'p', ItemC = " + std::to_string(itemC) +
                        (fields.empty() ? "" : ", " + fields) + " }");
        // Every item of the table goes into the room whatever the rows say, so a row can name a
        // missing item only by using a name outside this list, as "nowhere" does. The names must
        // stay in step with the table above.
        for (const char* name : {"glove1", "glove2", "boot1", "boot2", "key1", "key2", "badge1", "badge2",
                                 "cap1", "cap2", "pin1", "pin2", "cup1", "cup2", "lamp1", "extra", "loose"}) {
            AddItem(name);
        }
        return MakeGame<ProbePair>("p");
    }
    // The result is a set, so tests can compare it without depending on the order in which the
    // pairs were drawn.
    static std::set<std::string> PairNames(const hom::HOMMinigameHOPair& game) {
        std::set<std::string> names;
        for (const auto& pair : game.pairs) {
            names.insert(pair->name);
        }
        return names;
    }
};

// The two static pairs take two of the three places, and the five other pairs compete for the last
// one. Several fixed seeds vary that draw while keeping a failure repeatable.
TEST_F(PairTest, StaticPairsComeFirstAndTheOthersAreDrawnToItemC) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        util::SeedRand(uint32_t(seed));
        // The old game goes first, since its entries point at items of the room that is replaced
        // next.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        ProbePair* game = Game({"!glove1:gloves", "!glove2:gloves", "!boot1:boots", "!boot2:boots",
                                "key1:keys", "key2:keys", "badge1:badges", "badge2:badges", "cap1:caps",
                                "cap2:caps", "pin1:pins", "pin2:pins", "cup1:cups", "cup2:cups"},
                               3);
        const std::set<std::string> names = PairNames(*game);
        ASSERT_EQ(names.size(), 3u);
        EXPECT_TRUE(names.count("gloves"));
        EXPECT_TRUE(names.count("boots"));
        // Both items of each chosen pair are entries, in pair order.
        ASSERT_EQ(game->items.size(), 6u);
        // With three pairs, entries 0 and 1, 2 and 3, and 4 and 5 must each lead to the same pair.
        for (size_t i = 0; i < game->items.size(); i += 2) {
            EXPECT_EQ(game->FindPairOf(game->items[i]->item), game->FindPairOf(game->items[i + 1]->item));
        }
        EXPECT_TRUE(game->groups.empty());
    }
}

TEST_F(PairTest, BadRowsAreLeftOutWithTheirWarnings) {
    rooms_test::LogCapture log;
    // The third gloves row is refused while the first two still make a pair. Two pairs are asked
    // for and only one can be completed, yet the game stays playable: it locks only when no pair
    // is left, as the next test shows.
    ProbePair* game =
        Game({"glove1:gloves", "glove2:gloves", "extra:gloves", "loose:", "lamp1:lamps", "nowhere:x"}, 2);
    EXPECT_EQ(log.Count("Warning: Item pair gloves has more than 2 items!!"), 1);
    EXPECT_EQ(log.Count("Warning: Itemlist item loose does not have any CustomData!!"), 1);
    EXPECT_EQ(log.Count("Warning: Could not find item nowhere in room!!"), 1);
    // The lamp has no partner: drawn, reported and not counted.
    EXPECT_EQ(log.Count("Warning!! Item pair lamps is incomplete!!"), 1);
    EXPECT_EQ(PairNames(*game), (std::set<std::string>{"gloves"}));
    EXPECT_FALSE(game->locked);
}

TEST_F(PairTest, GroupsAndExternalsAreRefusedAndNoPairLocksTheGame) {
    rooms_test::LogCapture log;
    // The tables are written by hand here because the row format of Game has no way to mark a row
    // as a group or an external.
    WriteTables(kPairItems,
                "{ Name = 'p', Item = 'glove1', CustomData = 'g', IsGroup = true },"
                "{ Name = 'p', Item = 'glove2', CustomData = 'g', IsExternal = true }",
                "{ Name = 'p', Type = 'ho_pair', ItemList = 'p', ItemC = 1 }");
    AddItem("glove1");
    AddItem("glove2");
    auto* game = MakeGame<ProbePair>("p");
    EXPECT_EQ(
        log.Count("Warning: HO Pairs minigame does not support IsExternal or IsGroup for item glove1 !!"), 1);
    EXPECT_EQ(log.Count("No suitable items found for HO Pair game p !!"), 1);
    EXPECT_TRUE(game->locked);
    game->Start();
    // A locked game ignores the click even after Start, although glove1 is in the room.
    EXPECT_EQ(Click(*game, Item("glove1")), 0);
}

TEST_F(PairTest, APairIsFoundByItsTwoItemsInEitherOrder) {
    ProbePair* game = Game({"glove1:gloves", "glove2:gloves", "boot1:boots", "boot2:boots"}, 2);
    game->Start();
    // The boots are clicked second item first. The found items are still reported in pair order,
    // boot1 before boot2, not in click order.
    EXPECT_EQ(Click(*game, Item("boot2")), 1);
    EXPECT_TRUE(Item("boot2")->IsSelected());
    ASSERT_NE(game->currentPair, nullptr);
    EXPECT_EQ(Click(*game, Item("boot1")), 1);
    EXPECT_EQ(game->currentPair, nullptr);
    EXPECT_EQ(game->correct, (std::vector<std::string>{"boot1", "boot2"}));
    EXPECT_FALSE(Item("boot1")->IsVisible());
    EXPECT_FALSE(Item("boot2")->IsVisible());
    EXPECT_EQ(PairNames(*game), (std::set<std::string>{"gloves"}));
    // Items outside the set are not used and report nothing.
    EXPECT_EQ(Click(*game, Item("lamp1")), 0);
    EXPECT_TRUE(game->wrong.empty());
    EXPECT_FALSE(game->IsSolved());
    EXPECT_EQ(Click(*game, Item("glove1")), 1);
    EXPECT_EQ(Click(*game, Item("glove2")), 1);
    EXPECT_TRUE(game->IsSolved());
}

TEST_F(PairTest, AWrongSecondItemAndAnEmptyClickDropTheSelectionOnlyWithResetOnWrong) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "ResetOnWrong" : "kept");
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        ProbePair* game = Game({"glove1:gloves", "glove2:gloves", "boot1:boots", "boot2:boots"}, 2,
                               reset ? "Param1 = 'ResetOnWrong', Value1 = 1" : "");
        game->Start();
        ASSERT_EQ(Click(*game, Item("glove1")), 1);
        // The wrong item is reported in both modes; ResetOnWrong decides only whether glove1 stays
        // selected afterwards.
        EXPECT_EQ(Click(*game, Item("boot1")), 3);
        EXPECT_EQ(game->wrong, (std::vector<std::string>{"boot1"}));
        EXPECT_EQ(Item("glove1")->IsSelected(), !reset);
        EXPECT_EQ(game->currentPair != nullptr, !reset);
        if (!reset) {
            game->OnClickEmpty();
            EXPECT_TRUE(Item("glove1")->IsSelected());
        } else {
            // The wrong click has already dropped the selection, so another item is selected first
            // to give the empty click something to drop.
            ASSERT_EQ(Click(*game, Item("glove2")), 1);
            game->OnClickEmpty();
            EXPECT_FALSE(Item("glove2")->IsSelected());
            EXPECT_EQ(game->currentPair, nullptr);
        }
    }
}

TEST_F(PairTest, TheSelectedItemIsDeselectedByASecondClickOnlyWithToggleSelection) {
    for (const bool toggle : {false, true}) {
        SCOPED_TRACE(toggle ? "ToggleSelection" : "kept");
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        ProbePair* game = Game({"glove1:gloves", "glove2:gloves"}, 1,
                               toggle ? "Param1 = 'ToggleSelection', Value1 = 1" : "");
        game->Start();
        ASSERT_EQ(Click(*game, Item("glove1")), 1);
        // Without ToggleSelection the second click on the same item counts as a wrong one, and the
        // item stays selected because ResetOnWrong is not set either.
        EXPECT_EQ(Click(*game, Item("glove1")), toggle ? 1 : 3);
        EXPECT_EQ(Item("glove1")->IsSelected(), !toggle);
        EXPECT_EQ(game->currentPair == nullptr, toggle);
    }
}

TEST_F(PairTest, TheHintPointsAtThePartnerOfTheSelectedItem) {
    ProbePair* game = Game({"glove1:gloves", "glove2:gloves", "boot1:boots", "boot2:boots"}, 2);
    game->Start();
    ASSERT_EQ(Click(*game, Item("boot2")), 1);
    // Four items are still to be found, so a hint that ignored the selection could hit boot1 once
    // by luck; asking five times makes that unlikely.
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<hom::HOMGameItem> target;
        ASSERT_EQ(game->HintTarget(&target), 2);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->item, Item("boot1"));
    }
}

TEST_F(PairTest, AnUnlistedItemLeavesTheSceneAtStart) {
    ProbePair* game = Game({"glove1:gloves", "glove2:gloves", "boot1:boots", "boot2:boots"}, 1);
    game->Start();
    ASSERT_EQ(game->pairs.size(), 1u);
    // No seed is set, so either pair may have been drawn. The test reads which one it was and
    // expects both items of the other to be gone.
    const bool gloves = game->pairs[0]->name == "gloves";
    for (const char* name : {"glove1", "glove2"}) {
        EXPECT_EQ(Item(name)->removed, !gloves) << name;
    }
    for (const char* name : {"boot1", "boot2"}) {
        EXPECT_EQ(Item(name)->removed, gloves) << name;
    }
    // Only listed items that were not drawn are removed: extra has no row in the list, so it stays
    // as part of the scene.
    EXPECT_FALSE(Item("extra")->removed);
}

TEST_F(PairTest, SolveMarksEverythingFoundAndDropsTheSelection) {
    ProbePair* game = Game({"glove1:gloves", "glove2:gloves", "boot1:boots", "boot2:boots"}, 2);
    game->Start();
    // One glove is selected when the game is solved, so Solve has a half-made pair to clean up.
    ASSERT_EQ(Click(*game, Item("glove2")), 1);
    game->Solve();
    EXPECT_TRUE(game->IsSolved());
    EXPECT_FALSE(Item("glove2")->IsSelected());
}

TEST_F(PairTest, ARestoredGameRebuildsItsPairsOrStartsAgainWhenTheListChanged) {
    ProbePair* game = Game({"glove1:gloves", "glove2:gloves", "boot1:boots", "boot2:boots"}, 2);
    game->Start();
    ASSERT_EQ(Click(*game, Item("glove1")), 1);
    ASSERT_EQ(Click(*game, Item("glove2")), 1);
    ASSERT_EQ(Click(*game, Item("boot1")), 1);
    // The save holds the gloves as found and boot1 as selected. It goes into the game's own
    // record, from which the next game built under the same name is restored.
    ASSERT_TRUE(game->SaveState(*game->record));

    auto* again = MakeGame<ProbePair>("p");
    EXPECT_FALSE(again->firstStart);
    EXPECT_EQ(PairNames(*again), (std::set<std::string>{"boots"}));
    // The selection is not kept.
    EXPECT_EQ(again->currentPair, nullptr);
    // boot1 was selected when the game was saved. Had that been restored, this click would hit a
    // selected item and give 3, not 1.
    EXPECT_EQ(Click(*again, Item("boot1")), 1);
    EXPECT_EQ(Click(*again, Item("boot2")), 1);
    EXPECT_TRUE(again->IsSolved());

    // The list no longer gives the boots a pair name: the saved game is thrown away.
    rooms_test::LogCapture log;
    const MinigameInfo* record = game->record;
    Write("infos/itemlist.lua", "ItemList = { { Name = 'p', Item = 'glove1', CustomData = 'gloves' },"
                                "{ Name = 'p', Item = 'glove2', CustomData = 'gloves' },"
                                "{ Name = 'p', Item = 'boot1' }, { Name = 'p', Item = 'boot2' } }");
    // The loaded list has to be dropped so that the next game sees the rows just written.
    ItemListData::ResetForTests();
    auto* rebuilt = MakeGame<ProbePair>(record->Name);
    // The text matches boot1 as well as boot2, and a count of one means that only one of them is
    // reported before the saved game is given up.
    EXPECT_EQ(log.Count("Invalid item boot"), 1);
    EXPECT_TRUE(rebuilt->firstStart);
    // The gloves were already found in the saved game; their return shows that nothing of it was
    // kept.
    EXPECT_EQ(PairNames(*rebuilt), (std::set<std::string>{"gloves"}));
}

} // namespace
