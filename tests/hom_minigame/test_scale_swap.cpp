// The balance puzzle: pieces grouped and weighed by their CustomData, exchanges only between groups, the
// sums after each exchange, the shuffle (bounded when no exchange is possible), the automatic solution
// and the hint left to the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_scaleswap.h"
#include "test_swap_fixture.h"

namespace {

using hom::HOMMinigameScaleSwap;
using hom::HOMSwapPiece;

// The fixture writes a room and a record, builds the game from them, and gives lookups by item
// name and by group name, so the tests need not rely on the order in which pieces are stored.
class ScaleSwapTest : public swap_test::SwapFixture {
protected:
    // One piece w1..wN per CustomData text, laid out as the swap tests' grid.
    HOMMinigameScaleSwap* Scale(const std::vector<std::string>& customData, const std::string& fields = "") {
        // The name 'sc' links the grid, the record's Name and ItemList, and the lookup in
        // MakeGame, so these change together. Extra fields get their own leading comma, and an
        // empty text adds nothing.
        WriteGrid("w", "sc", customData,
                  "{ Name = 'sc', Type = 'scaleswap', ItemList = 'sc'" +
                      (fields.empty() ? "" : ", " + fields) + " }");
        return MakeGame<HOMMinigameScaleSwap>("sc");
    }
    // Gives nullptr when no piece carries the name, which is how a test sees that an entry was
    // left out. The game keeps ownership, so the pointer must not be used once the game is gone.
    static HOMSwapPiece* Piece(HOMMinigameScaleSwap& game, const std::string& name) {
        for (const auto& piece : game.pieces) {
            if (piece->item != nullptr && piece->item->name == name) {
                return piece.get();
            }
        }
        return nullptr;
    }
    static std::string GroupOf(HOMMinigameScaleSwap& game, const std::string& name) {
        const hom::HOMScaleGroup* group = game.FindGroup(game.IndexOfItem(Piece(game, name)));
        return group != nullptr ? group->name : std::string("-");
    }
    // A missing group gives -999, which no test expects as a sum, so it fails the comparison
    // instead of passing for an empty group's 0.
    static int64_t Sum(HOMMinigameScaleSwap& game, const std::string& group) {
        const hom::HOMScaleGroup* found = game.groups.Find(group);
        return found != nullptr ? found->sum : -999;
    }
};

TEST_F(ScaleSwapTest, TheFactoryMakesTheKind) {
    // Called for the record it writes; the game it returns is not used. The factory then makes a
    // second game from that record, owned by the test itself.
    Scale({"left|1", "right|1"});
    const MinigameInfo* record = MinigameData::Instance().Find("sc");
    std::unique_ptr<hom::HOMMinigameBase> game(
        hom::HOMMinigameFactory::Instance().Create("ScaleSwap", record, room.get(), nullptr));
    EXPECT_NE(dynamic_cast<HOMMinigameScaleSwap*>(game.get()), nullptr);
}

TEST_F(ScaleSwapTest, CustomDataGivesGroupsAndValuesOrAWarning) {
    struct Case {
        const char* customData;
        // "-" for no group; "none" when the entry gives no piece.
        const char* group;
        int value;
        const char* warning;
    };
    // The position of a row gives its item name: row 1 is w1, and the warnings name w4 to w9. A
    // row put in between shifts the names, so the later warnings must be renumbered. The good rows
    // show spaces trimmed, case folded, an empty field skipped and a sign accepted. The number of
    // w8 is above 2147483647, too large for a 32-bit int.
    const Case cases[] = {
        {"left|3", "left", 3, nullptr},
        {" LEFT | -2 ", "left", -2, nullptr},
        {"right||+4", "right", 4, nullptr},
        {"left", "-", 0, "Warning: List item w4 does not contain proper CustomData for scaleswap."},
        {"|5", "-", 0, "Warning: List item w5 does not contain proper CustomData for scaleswap."},
        {"left|x", "-", 0, "Warning: List item w6 does not contain proper CustomData for scaleswap."},
        {"left|3kg", "-", 0, "Warning: List item w7 does not contain proper CustomData for scaleswap."},
        {"left|99999999999", "-", 0,
         "Warning: List item w8 does not contain proper CustomData for scaleswap."},
        {"", "none", 0, "Warning: List item w9 does not contain CustomData; excluding from groupswap game!"},
    };
    std::vector<std::string> data;
    for (const Case& c : cases) {
        data.push_back(c.customData);
    }
    // Must stand before Scale, because the warnings are logged while the game is being made.
    rooms_test::LogCapture log;
    HOMMinigameScaleSwap* game = Scale(data);
    // Of nine entries only the empty w9 gives no piece. The five with unusable text stay as pieces
    // with value 0 and no group, so values still has one number per piece.
    ASSERT_EQ(game->pieces.size(), 8u);
    ASSERT_EQ(game->values.size(), 8u);
    EXPECT_EQ(game->groupOrder.size(), 2u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.customData);
        const std::string name = "w" + std::to_string(i + 1);
        if (std::string(c.group) == "none") {
            EXPECT_EQ(Piece(*game, name), nullptr);
        } else {
            ASSERT_NE(Piece(*game, name), nullptr);
            EXPECT_EQ(GroupOf(*game, name), c.group);
            EXPECT_EQ(game->values[size_t(game->IndexOfItem(Piece(*game, name)))], c.value);
        }
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1);
        }
    }
    // Left holds 3 - 2 = 1 and right holds 4.
    EXPECT_FALSE(game->balanced);
}

TEST_F(ScaleSwapTest, ExchangesOnlyBetweenGroupsAndTheSumsFollow) {
    // left 1+4 vs right 2+3 balances; the content's own arrangement is left 1+2, right 3+4.
    HOMMinigameScaleSwap* game = Scale({"left|1", "left|2", "right|3", "right|4"});
    HOMSwapPiece* w1 = Piece(*game, "w1");
    HOMSwapPiece* w2 = Piece(*game, "w2");
    HOMSwapPiece* w3 = Piece(*game, "w3");
    HOMSwapPiece* w4 = Piece(*game, "w4");
    EXPECT_FALSE(game->CanSwap(w1, w2));
    EXPECT_TRUE(game->CanSwap(w1, w3));

    // The sums are those expected after the exchange. Steps build on each other: the third undoes
    // only the second, so w2 and w4 are still exchanged after the loop.
    struct Step {
        HOMSwapPiece* a;
        HOMSwapPiece* b;
        int64_t left;
        int64_t right;
        bool balanced;
    };
    // w2 <-> w4: left 1+4, right 3+2; then w1 <-> w3 (now left 3+4 = 7, right 1+2 = 3); then back.
    for (const Step& step : {Step{w2, w4, 5, 5, true}, Step{w1, w3, 7, 3, false}, Step{w3, w1, 5, 5, true}}) {
        game->SwapEntries(step.a, step.b);
        EXPECT_EQ(Sum(*game, "left"), step.left);
        // Group names are found whatever their case.
        EXPECT_EQ(Sum(*game, "LEFT"), step.left);
        EXPECT_EQ(Sum(*game, "right"), step.right);
        EXPECT_EQ(game->balanced, step.balanced);
        // Every piece gives the same answer: the balance.
        for (const auto& piece : game->pieces) {
            EXPECT_EQ(game->IsCorrect(piece.get(), -1), step.balanced);
        }
    }
    // After w2 and w4 changed places, w2 counts on the right.
    EXPECT_EQ(GroupOf(*game, "w2"), "right");
    EXPECT_EQ(GroupOf(*game, "w4"), "left");
    // The last step left the game balanced, so a false answer here can only come from the piece
    // not belonging to the game.
    HOMSwapPiece stranger;
    EXPECT_FALSE(game->IsCorrect(&stranger, -1));
}

TEST_F(ScaleSwapTest, ClicksExchangeAcrossPansAndOnlyReselectWithinOne) {
    HOMMinigameScaleSwap* game = Scale({"left|1", "left|2", "right|3", "right|4"});
    game->firstStart = false; // no shuffle: the content's own arrangement
    game->Start();
    HOMSwapPiece* w1 = Piece(*game, "w1");
    HOMSwapPiece* w2 = Piece(*game, "w2");
    HOMSwapPiece* w4 = Piece(*game, "w4");
    EXPECT_EQ(Click(*game, w1->item), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(Click(*game, w2->item), hom::HOMMinigameBase::kUsed);
    // The second click in the same pan moves the selection from w1 to w2, and both keep their
    // slots.
    EXPECT_EQ(game->selection, w2);
    EXPECT_EQ(w1->slot, 0);
    EXPECT_EQ(w2->slot, 1);
    EXPECT_EQ(Click(*game, w4->item), hom::HOMMinigameBase::kUsed);
    // w2 and w4 trade slots 1 and 3, which gives left 1+4 = 5 and right 3+2 = 5.
    EXPECT_EQ(w2->slot, 3);
    EXPECT_EQ(w4->slot, 1);
    EXPECT_TRUE(game->balanced);
    // The balance finishes the game; the hint never moves a piece.
    EXPECT_EQ(game->Hint(0), 0);
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(ScaleSwapTest, ShuffleMakesAQuarterOfTheExchangesBetweenGroups) {
    for (const uint32_t seed : {1u, 5u, 77u, 2024u}) {
        SCOPED_TRACE(seed);
        // The old games go before the room is replaced, since a game is made with a plain pointer
        // to its room.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        // Seeded before the game is made and started, so that each seed deals the same shuffle on
        // every run.
        util::SeedRand(seed);
        HOMMinigameScaleSwap* game = Scale({"a|1", "a|2", "a|3", "a|4", "b|1", "b|2", "b|3", "b|4"});
        game->Start();
        int away = 0;
        for (size_t i = 0; i < game->pieces.size(); ++i) {
            const HOMSwapPiece* piece = game->pieces[i].get();
            if (piece->slot != int(i)) {
                ++away;
                // Moved to the other group's positions.
                EXPECT_NE(piece->slot < 4, i < 4) << piece->item->name;
            }
        }
        // Eight pieces give 8 / 4 = 2 exchanges, and each moves two pieces. Four away means that
        // no piece was drawn twice.
        EXPECT_EQ(away, 4);
        // Members always cover each position once.
        EXPECT_EQ(game->groups.Find("a")->members.size() + game->groups.Find("b")->members.size(), 8u);
    }
}

TEST_F(ScaleSwapTest, ShuffleStopsWithAWarningWhenNoExchangeIsPossible) {
    struct Case {
        std::vector<std::string> data;
        const char* warning;
    };
    // Eight pieces are due two exchanges. With seven against one, the first uses up w8, and the
    // piece that took its place is not drawn again, so the second finds no partner.
    const Case cases[] = {
        // One group only: no two pieces may ever change places.
        {{"a|1", "a|2", "a|3", "a|4", "a|5", "a|6", "a|7", "a|8"}, "could make only 0 of 2 exchanges"},
        // Two exchanges due, one partner on the other side.
        {{"a|1", "a|2", "a|3", "a|4", "a|5", "a|6", "a|7", "b|8"}, "could make only 1 of 2 exchanges"},
        {{"a|1"}, "too few items for scaleswap to shuffle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        rooms_test::LogCapture log;
        HOMMinigameScaleSwap* game = Scale(c.data);
        game->Start();
        EXPECT_EQ(log.Count(c.warning), 1);
        // The shuffle has to end even when it falls short; a flag left set would mean it is still
        // trying.
        EXPECT_FALSE(game->shuffling);
    }
}

TEST_F(ScaleSwapTest, SolveBringsEveryPieceHomeAndBalances) {
    util::SeedRand(11);
    // Both sides add up to 10 at home (4+1+3+2 and 2+3+1+4), so bringing every piece home also
    // balances the game.
    HOMMinigameScaleSwap* game = Scale({"l|4", "l|1", "l|3", "l|2", "r|2", "r|3", "r|1", "r|4"});
    game->Start();
    int away = 0;
    for (size_t i = 0; i < game->pieces.size(); ++i) {
        away += game->pieces[i]->slot != int(i) ? 1 : 0;
    }
    // Without pieces out of place, the checks after Solve would pass even if it did nothing.
    ASSERT_EQ(away, 4);
    game->Solve();
    // At most 20 ticks of 0.1, so a solution that never ends fails the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 20 && game->solving; ++frame) {
        game->Tick(0.1f);
    }
    EXPECT_FALSE(game->solving);
    // Balance alone would not prove this: with w2 and w7 exchanged, both worth 1, the sums would
    // still be 10 and 10.
    for (size_t i = 0; i < game->pieces.size(); ++i) {
        EXPECT_EQ(game->pieces[i]->slot, int(i));
    }
    EXPECT_TRUE(game->balanced);
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

} // namespace
