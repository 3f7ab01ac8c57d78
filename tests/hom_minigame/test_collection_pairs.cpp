// The pair, odd-one-out and only-pair collection games: what a round lays out (pair ids, waypoint
// types, the odd item), the click results, completion, new sets per pick and hints that take items out.
#include <gtest/gtest.h>

#include <set>

#include "foundation/random.h"
#include "hom/minigame/hom_minigame_col_allpair.h"
#include "hom/minigame/hom_minigame_col_oddone.h"
#include "hom/minigame/hom_minigame_col_onlypair.h"
#include "test_collection_kinds.h"

using namespace collection_test;

namespace {

bool EndsWith(const std::string& text, char c) {
    return !text.empty() && text.back() == c;
}

} // namespace

TEST_F(KindsFixture, RoundsLayOutPairIdsOnTheirWaypointTypes) {
    struct Case {
        const char* kind;
        const char* fields;
        std::vector<int32_t> tags;
        // The types the two items of a pair stand on (-1: slot waypoints of type 0).
        int typeA;
        int typeB;
        const char* odd;
    };
    // A game without a holder is on its last round: the all-pairs game then has an odd item, a random
    // entry when there is no reward.
    const Case cases[] = {
        {"col_allpair", "ItemC = 3", {-1, 1, 1, 2, 2, 3, 3}, -1, -1, ""},
        {"col_allpair", "ItemC = 2, CustomData = '[3,4]'", {-1, 1, 1, 2, 2}, 2, 3, ""},
        {"col_allpair", "ItemC = 2, RewardItem = 'medal'", {-1, 1, 1, 2, 2}, -1, -1, "medal"},
        // A reward without an item record is left out.
        {"col_allpair", "ItemC = 2, RewardItem = 'nothing'", {1, 1, 2, 2}, -1, -1, ""},
        {"col_oddone", "ItemC = 5, Rounds = 2", {-1, 0, 0, 0, 0}, -1, -1, ""},
        {"col_oddone", "ItemC = 3, Rounds = 1, RewardItem = 'medal'", {-1, 0, 0}, -1, -1, "medal"},
        {"col_onlypair", "ItemC = 5, Rounds = 2", {-1, -1, 0, 1, 2}, -1, -1, ""},
        {"col_onlypair", "ItemC = 4, Rounds = 2, CustomData = '[3,4]'", {-1, -1, 0, 1}, 2, 3, ""},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.kind) + " " + c.fields + " seed " + std::to_string(seed));
            util::SeedRand(seed);
            WriteKind(c.kind, c.fields);
            hom::HOMMinigameCollection* game = MakeByName(c.kind);
            ASSERT_NE(game, nullptr);
            game->Start();
            EXPECT_EQ(Tags(*game), c.tags);
            std::set<hom::HOMLayoutWaypoint*> used;
            std::map<int32_t, int> seen;
            for (const auto& slot : game->slots) {
                ASSERT_NE(slot->item, nullptr);
                EXPECT_TRUE(used.insert(slot->waypoint).second);
                const bool pairItem = std::string(c.kind) == "col_onlypair" ? slot->tag == -1 : slot->tag > 0;
                if (!pairItem) {
                    EXPECT_NE(slot->waypoint->Type, 1) << "never on the found area";
                    continue;
                }
                const int index = seen[slot->tag]++;
                const int type = index == 0 ? c.typeA : c.typeB;
                EXPECT_EQ(slot->waypoint->Type, type < 0 ? 0 : type);
                if (std::string(c.kind) == "col_allpair") {
                    // Both show the entry's picture; the names tell the halves apart.
                    EXPECT_TRUE(EndsWith(slot->item->name, index == 0 ? 'a' : 'b')) << slot->item->name;
                    EXPECT_EQ(slot->item->name.substr(0, slot->item->name.size() - 1),
                              slot->item->GetImage());
                } else {
                    EXPECT_EQ(slot->item->name, slot->item->GetImage());
                }
            }
            if (std::string(c.odd) == "medal") {
                ASSERT_EQ(WithTag(*game, -1).size(), 1u);
                EXPECT_EQ(WithTag(*game, -1)[0]->item->name, "medal");
            }
            games.clear();
        }
    }
}

TEST_F(KindsFixture, ClickResultsFollowTheGameState) {
    // Each step: the item clicked, the result, then the selection and the matches.
    WriteKind("col_allpair", "ItemC = 2, WinDelay = 1.0, RewardItem = 'nothing'");
    auto* game = MakeKind<hom::HOMMinigameColAllPair>();
    game->Start();
    hom::HOMItem* stranger = AddItem("stranger");
    hom::HOMCollectionSlot* a1 = WithTag(*game, 1)[0];
    hom::HOMCollectionSlot* b1 = WithTag(*game, 1)[1];
    hom::HOMCollectionSlot* a2 = WithTag(*game, 2)[0];
    hom::HOMCollectionSlot* b2 = WithTag(*game, 2)[1];
    struct Step {
        const char* what;
        hom::HOMItem* item;
        int result;
        hom::HOMCollectionSlot* selectedAfter;
        int matchedAfter;
    };
    const Step steps[] = {
        {"an item off the board", stranger, 0, nullptr, 0},
        {"a first pick", a1->item, 1, a1, 0},
        {"the same again deselects", a1->item, 1, nullptr, 0},
        {"a first pick again", a1->item, 1, a1, 0},
        {"a wrong second pick moves the selection", a2->item, 1, a2, 0},
        {"its partner matches", b2->item, 1, nullptr, 1},
        {"the last pair", a1->item, 1, a1, 1},
        {"", b1->item, 1, nullptr, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(Click(*game, step.item), step.result);
        EXPECT_EQ(game->selected, step.selectedAfter);
        EXPECT_EQ(game->matchedCount, step.matchedAfter);
    }
    EXPECT_FALSE(game->CheckDone()) << "the end delay starts";
    ASSERT_TRUE(game->IsEnding());
    EXPECT_EQ(Click(*game, stranger), 0) << "done";
    game->done = false;
    EXPECT_EQ(Click(*game, stranger), 3) << "ending: the click skips the end delay";

    // With DisableToggle a second click on the selection does nothing.
    WriteKind("col_allpair", "ItemC = 2, Parameters = 'DisableToggle[1]'");
    game = MakeKind<hom::HOMMinigameColAllPair>();
    game->Start();
    hom::HOMCollectionSlot* first = WithTag(*game, 1)[0];
    EXPECT_EQ(Click(*game, first->item), 1);
    EXPECT_EQ(Click(*game, first->item), 0);
    EXPECT_EQ(game->selected, first);
}

TEST_F(KindsFixture, AMatchedItemUnderThePointerLeavesTheRoomsHover) {
    WriteKind("col_allpair", "ItemC = 2");
    auto* game = MakeKind<hom::HOMMinigameColAllPair>();
    game->Start();
    hom::HOMCollectionSlot* first = WithTag(*game, 1)[0];
    hom::HOMCollectionSlot* second = WithTag(*game, 1)[1];
    Click(*game, first->item);
    // The partner is clicked, so it is the room's item under the pointer; the match deletes it.
    room->hoverItem = second->item;
    Click(*game, second->item);
    EXPECT_EQ(second->item, nullptr);
    EXPECT_EQ(room->hoverItem, nullptr);
    room->hoverItem = WithTag(*game, 2)[0]->item;
    game->Stop();
    EXPECT_EQ(room->hoverItem, nullptr);
}

TEST_F(KindsFixture, TheLastRoundEndsOnlyWithTheOddItemPicked) {
    WriteKind("col_allpair", "ItemC = 2, RewardItem = 'medal', Parameters = 'GlowOddItem[1]'");
    auto* game = MakeKind<hom::HOMMinigameColAllPair>();
    game->Start();
    ASSERT_EQ(game->slots.size(), 5u);
    ASSERT_NE(game->oddSlot, nullptr);
    hom::HOMItem* odd = game->oddSlot->item;
    // The odd item is picked early: it is selected but matches nothing.
    EXPECT_EQ(Click(*game, odd), 1);
    EXPECT_EQ(game->selected, game->oddSlot);
    EXPECT_EQ(Click(*game, WithTag(*game, 1)[0]->item), 1);
    EXPECT_EQ(game->matchedCount, 0);
    EXPECT_EQ(Click(*game, WithTag(*game, 1)[1]->item), 1);
    Click(*game, WithTag(*game, 2)[1]->item);
    Click(*game, WithTag(*game, 2)[0]->item);
    EXPECT_EQ(game->matchedCount, 2);
    EXPECT_FALSE(odd->selected);
    game->Tick(0.01f);
    EXPECT_TRUE(odd->selected) << "the odd item lights up by itself";
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done) << "all pairs are not enough";
    EXPECT_EQ(Click(*game, odd), 1);
    game->CheckDone();
    EXPECT_TRUE(game->done && game->won);

    // Without the reward (rounds before the last have no odd item) the last pair ends it.
    WriteKind("col_allpair", "ItemC = 2, Rounds = 3");
    game = MakeKind<hom::HOMMinigameColAllPair>();
    hom::HOMMinigameHolder holder(room.get());
    holder.record = game->record;
    game->holder = &holder;
    game->Start();
    EXPECT_EQ(game->oddSlot, nullptr);
    EXPECT_EQ(game->slots.size(), 4u);
    Click(*game, WithTag(*game, 1)[0]->item);
    Click(*game, WithTag(*game, 1)[1]->item);
    Click(*game, WithTag(*game, 2)[0]->item);
    Click(*game, WithTag(*game, 2)[1]->item);
    game->CheckDone();
    EXPECT_TRUE(game->done && game->won);
    game->holder = nullptr;
}

TEST_F(KindsFixture, EachOddPickLaysOutALargerSetUntilTheLastPick) {
    WriteKind("col_oddone", "ItemC = 3, Rounds = 3, RewardItem = 'medal', "
                            "Parameters = 'RoundScaling[1], MaxScaling[9]'");
    auto* game = MakeKind<hom::HOMMinigameColOddOne>();
    ASSERT_FALSE(game->NextRound(1)) << "the holder does not count the picks";
    game->Start();
    EXPECT_EQ(game->neededCount, 3);
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        EXPECT_EQ(OnBoard(*game), 3 + pick);
        ASSERT_EQ(WithTag(*game, -1).size(), 1u);
        hom::HOMCollectionSlot* odd = WithTag(*game, -1)[0];
        EXPECT_EQ(odd->item->name == "medal", pick == 2) << "the last set's odd item is the reward";
        // A copy does nothing (no ShuffleIncorrect).
        EXPECT_EQ(Click(*game, WithTag(*game, 0)[0]->item), 1);
        EXPECT_EQ(game->matchedCount, pick);
        EXPECT_EQ(game->selected, nullptr);
        EXPECT_EQ(Click(*game, odd->item), 1);
        EXPECT_EQ(game->matchedCount, pick + 1);
        EXPECT_EQ(game->redealPending, pick < 2);
        game->CheckDone();
        EXPECT_EQ(game->done, pick == 2);
        Settle(*game);
    }
    EXPECT_TRUE(game->won);
}

TEST_F(KindsFixture, HintsTakeCopiesOutByTheDifficultyShare) {
    // The store's difficulty is 0: a share of 0.5.
    WriteKind("col_oddone", "ItemC = 8, Rounds = 2, Parameters = 'ShuffleIncorrect[1]'");
    auto* game = MakeKind<hom::HOMMinigameColOddOne>();
    game->Start();
    ASSERT_EQ(WithTag(*game, 0).size(), 7u);
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_EQ(game->hintRemoved, 3);
    EXPECT_EQ(hintRoom->hinted.size(), 3u);
    EXPECT_EQ(VisibleCopies(*game), 4);
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_EQ(game->hintRemoved, 5) << "half of the four left";
    EXPECT_EQ(VisibleCopies(*game), 2);
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_EQ(game->hintRemoved, 6) << "at least one, never the last";
    EXPECT_EQ(VisibleCopies(*game), 1);
    hintRoom->hinted.clear();
    EXPECT_EQ(game->Hint(0), 0) << "one copy left: the room hints";
    ASSERT_EQ(hintRoom->hinted.size(), 1u);
    EXPECT_EQ(hintRoom->hinted[0], WithTag(*game, -1)[0]->item->name);

    // A wrong pick lays a new set out with as many fewer items as hints took.
    hom::HOMCollectionSlot* copy = nullptr;
    for (hom::HOMCollectionSlot* slot : WithTag(*game, 0)) {
        if (slot->item->IsVisible()) {
            copy = slot;
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Click(*game, copy->item), 1);
    EXPECT_TRUE(game->redealPending);
    Settle(*game);
    EXPECT_EQ(OnBoard(*game), 8 - 6);
    // After the odd item is found the next set is whole again.
    EXPECT_EQ(Click(*game, WithTag(*game, -1)[0]->item), 1);
    EXPECT_EQ(game->hintRemoved, 0);
    Settle(*game);
    EXPECT_EQ(OnBoard(*game), 8);
}
