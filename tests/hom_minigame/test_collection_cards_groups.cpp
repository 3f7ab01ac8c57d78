// The memory and group-pair collection games: the card pictures face up and face down, the turn-back
// after a second and on a third card, pairs deleted after their delay, the hint results; groups played
// one at a time with their texts, the final pair outside every group, and random group order.
#include <gtest/gtest.h>

#include <set>

#include "foundation/random.h"
#include "hom/minigame/hom_minigame_col_grouppair.h"
#include "hom/minigame/hom_minigame_col_memory.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "test_collection_kinds.h"

using namespace collection_test;

namespace {

// Keeps the messages in order as "text|title", so an entry ending in a bar, such as "COLLECT_F|",
// was shown without a title.
class MessagePanel : public hom::HOMMinigameUIBase {
public:
    explicit MessagePanel(hom::HOMRoom* room) : HOMMinigameUIBase(room, nullptr) {}
    void Init() override {}
    void Show() override {}
    bool HasMessageBox() override { return true; }
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(text + "|" + title);
    }
    std::vector<std::string> messages;
};

class CardsGroupsFixture : public KindsFixture {
protected:
    // Registers an "a" and a "b" picture for six item names, the form of image the final pair's
    // cards carry. The sprite set is shared, so deferredLoading is switched back off once the
    // names are in.
    void SetUp() override {
        KindsFixture::SetUp();
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        sprites.deferredLoading = true;
        for (const char* name : {"shella", "shellb", "stampa", "stampb", "coina", "coinb", "buttona",
                                 "buttonb", "keya", "keyb", "medala", "medalb"}) {
            sprites.AddSprite(name, "none.png", 1, 1, false, false, 0, 0, false, 0, false);
        }
        sprites.deferredLoading = false;
    }
    // The memory game over two entries (two pairs) with these parameters.
    hom::HOMMinigameColMemory* Memory(const std::string& parameters) {
        WriteKind("col_memory", "ItemC = 2, Parameters = '" + parameters + "'",
                  "{ Name = 'col_list', Item = 'shell' }, { Name = 'col_list', Item = 'stamp' },");
        auto* game = MakeKind<hom::HOMMinigameColMemory>();
        game->Start();
        return game;
    }
    // Lists the cards in the order they were turned up. It reads the item of each card's slot, so
    // it suits cards that are still on the board.
    static std::vector<std::string> FaceUp(const hom::HOMMinigameColMemory& game) {
        std::vector<std::string> names;
        for (const hom::HOMFaceUpCard& card : game.faceUp) {
            names.push_back(card.slot->item->name);
        }
        return names;
    }
};

TEST_F(CardsGroupsFixture, CardPicturesFollowNonMatchingPairAndMatchingBacks) {
    struct Case {
        const char* parameters;
        // Face down and face up, of the first ("a") and the second ("b") card.
        const char* downA;
        const char* upA;
        const char* downB;
        const char* upB;
    };
    // NonMatchingPair gives the second card its own "_pair" face and back. MatchingBacks then
    // restores the common back, so the back no longer gives away which of the two a card is;
    // without NonMatchingPair it changes nothing.
    const Case cases[] = {
        {"", "shell_back", "shell", "shell_back", "shell"},
        {"NonMatchingPair[1]", "shell_back", "shell", "shell_back_pair", "shell_pair"},
        {"NonMatchingPair[1], MatchingBacks[1]", "shell_back", "shell", "shell_back", "shell_pair"},
        {"MatchingBacks[1]", "shell_back", "shell", "shell_back", "shell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        hom::HOMMinigameColMemory* game = Memory(c.parameters);
        EXPECT_TRUE(game->disableToggle);
        EXPECT_FALSE(game->shuffleIncorrect);
        std::vector<hom::HOMCollectionSlot*> shells;
        for (const auto& slot : game->slots) {
            // rfind with position 0 tests for a prefix, so it finds both shell cards whatever back
            // they show: "shell_back" and "shell_back_pair" both start with "shell".
            if (slot->item->GetImage().rfind("shell", 0) == 0) {
                shells.push_back(slot.get());
            }
        }
        ASSERT_EQ(shells.size(), 2u);
        EXPECT_EQ(shells[0]->item->name, "shella");
        EXPECT_EQ(shells[1]->item->name, "shellb");
        EXPECT_EQ(shells[0]->item->GetImage(), c.downA);
        EXPECT_EQ(shells[1]->item->GetImage(), c.downB);
        game->Flip(shells[0]);
        game->Flip(shells[1]);
        EXPECT_EQ(shells[0]->item->GetImage(), c.upA);
        EXPECT_EQ(shells[1]->item->GetImage(), c.upB);
        // Turning down must bring back the picture the card had at the start, "_pair" back
        // included, not one back shared by all cards.
        game->TurnAllDown();
        EXPECT_EQ(shells[0]->item->GetImage(), c.downA);
        EXPECT_EQ(shells[1]->item->GetImage(), c.downB);
        games.clear();
    }
}

// Two unmatched cards stay up for a second so the player can see them. The test follows both ways
// out of that state, the clock and a third click, and then plays the game to its end.
TEST_F(CardsGroupsFixture, UnmatchedCardsTurnBackAfterASecondOrOnAThirdCard) {
    hom::HOMMinigameColMemory* game = Memory("");
    ASSERT_EQ(game->slots.size(), 4u);
    ASSERT_EQ(game->neededCount, 2);
    hom::HOMCollectionSlot* shellA = Named(*game, "shella");
    hom::HOMCollectionSlot* shellB = Named(*game, "shellb");
    hom::HOMCollectionSlot* stampA = Named(*game, "stampa");
    hom::HOMCollectionSlot* stampB = Named(*game, "stampb");
    ASSERT_TRUE(shellA && shellB && stampA && stampB);

    EXPECT_EQ(Click(*game, shellA->item), 1);
    EXPECT_EQ(FaceUp(*game), std::vector<std::string>{"shella"});
    EXPECT_EQ(Click(*game, shellA->item), 0) << "no toggling off";
    EXPECT_EQ(Click(*game, stampA->item), 1);
    EXPECT_EQ(FaceUp(*game), (std::vector<std::string>{"shella", "stampa"}));
    EXPECT_EQ(game->selected, stampA) << "the wrong second card is the new selection";
    EXPECT_EQ(game->Hint(0), 3) << "no hint while two cards are up";
    // 0.95 seconds leaves both cards up, and 0.95 + 0.1 = 1.05 turns them down. The selection is
    // cleared with them, otherwise the next card would be compared with one that is face down.
    Ticks(*game, 0.95f);
    EXPECT_EQ(FaceUp(*game).size(), 2u);
    Ticks(*game, 0.1f);
    EXPECT_TRUE(FaceUp(*game).empty()) << "turned back a second after the second card";
    EXPECT_EQ(stampA->item->GetImage(), "stamp_back");
    EXPECT_EQ(game->selected, nullptr);

    // A third card turns the two down first and itself up.
    Click(*game, shellA->item);
    Click(*game, stampA->item);
    // The third click does two things: it turns the shown pair down without waiting, then turns
    // its own card up as the first pick of a new pair. The following click on the other stamp
    // therefore matches.
    EXPECT_EQ(Click(*game, stampB->item), 1);
    EXPECT_EQ(FaceUp(*game), std::vector<std::string>{"stampb"});
    EXPECT_EQ(shellA->item->GetImage(), "shell_back");
    EXPECT_EQ(Click(*game, stampA->item), 1);
    EXPECT_EQ(game->matchedCount, 1);
    // faceUp tracks cards that still have to be turned back. A match takes its two cards off that
    // list while their pictures stay up, which is why two more seconds change nothing.
    EXPECT_TRUE(FaceUp(*game).empty());
    // A matched pair stays face up on the board.
    EXPECT_EQ(stampA->item->GetImage(), "stamp");
    EXPECT_EQ(stampB->item->GetImage(), "stamp");
    Ticks(*game, 2.0f);
    EXPECT_EQ(stampA->item->GetImage(), "stamp");
    EXPECT_EQ(Click(*game, stampA->item), 0);

    // A hint shows a pair still down; the last pair ends the game.
    hintRoom->hinted.clear();
    EXPECT_EQ(game->Hint(0), 2);
    // The hint may name the two cards in either order, so the names are sorted before they are
    // compared.
    std::sort(hintRoom->hinted.begin(), hintRoom->hinted.end());
    EXPECT_EQ(hintRoom->hinted, (std::vector<std::string>{"shella", "shellb"}));
    Click(*game, shellB->item);
    Click(*game, shellA->item);
    EXPECT_EQ(game->matchedCount, 2);
    game->CheckDone();
    EXPECT_TRUE(game->done && game->won);
}

// Matching and deleting are separate steps: the pair counts at once, but its items stay in their
// slots until DeleteDelay has passed.
TEST_F(CardsGroupsFixture, MatchedPairsAreDeletedAfterTheirDelay) {
    hom::HOMMinigameColMemory* game = Memory("DeletePairs[1], DeleteDelay[0.5]");
    EXPECT_TRUE(game->deletePairs);
    hom::HOMCollectionSlot* shellA = Named(*game, "shella");
    hom::HOMCollectionSlot* shellB = Named(*game, "shellb");
    ASSERT_TRUE(shellA && shellB);
    hom::HOMItem* shell = shellA->item;
    Click(*game, shellA->item);
    Click(*game, shellB->item);
    EXPECT_EQ(game->matchedCount, 1);
    // The result is 3 here, unlike the 0 of a matched card that stays on the board.
    EXPECT_EQ(Click(*game, shell), 3) << "a pair waiting to go swallows the click";
    Ticks(*game, 0.4f);
    EXPECT_EQ(shellA->item, shell);
    // The clock reaches 0.4 + 0.2 = 0.6 seconds, past the delay of 0.5. Both slots lose their
    // items and the layout frees the place, so nothing points at a deleted item.
    Ticks(*game, 0.2f);
    EXPECT_EQ(shellA->item, nullptr);
    EXPECT_EQ(shellB->item, nullptr);
    EXPECT_EQ(game->layout->GetPlacedItem(shellA->waypoint), nullptr);
    EXPECT_TRUE(game->pendingDeletions.empty());

    // With EnableAnimation the pairs fly to the found area instead.
    games.clear();
    game = Memory("DeletePairs[1], EnableAnimation[1]");
    // EnableAnimation wins over DeletePairs when both are set, since a pair cannot both vanish in
    // place and fly to the found area.
    EXPECT_FALSE(game->deletePairs);
    EXPECT_TRUE(game->MovesToFoundArea());
}

// Group letters ignore case, so 'F' and 'f' form one group. Of the five entries key has no group
// and is left out with a warning, and the other four make the eight slots.
TEST_F(CardsGroupsFixture, GroupsArePlayedOneAtATimeWithTheirTexts) {
    rooms_test::LogCapture log;
    // F first in the list: its pairs match first; "key" has no group.
    WriteKind("col_grouppair", "ItemC = 4, Rounds = 2",
              "{ Name = 'col_list', Item = 'shell', CustomData = 'F' },"
              "{ Name = 'col_list', Item = 'coin', CustomData = 'T' },"
              "{ Name = 'col_list', Item = 'stamp', CustomData = 'f' },"
              "{ Name = 'col_list', Item = 'key' },"
              "{ Name = 'col_list', Item = 'button', CustomData = 'T' },");
    auto* game = MakeKind<hom::HOMMinigameColGroupPair>();
    // With a holder and Rounds = 2 this is not the last round, so no final pair is dealt. The
    // holder is a local object and is detached from the game at the end, as is the panel.
    hom::HOMMinigameHolder holder(room.get());
    holder.record = game->record;
    game->holder = &holder;
    MessagePanel panel(room.get());
    game->panel = &panel;
    game->Start();
    EXPECT_EQ(log.Count("Warning!!! Item key does not have a valid CustomData to use as group!!!"), 1);
    ASSERT_EQ(game->slots.size(), 8u);
    EXPECT_EQ(game->groupNames, (std::vector<std::string>{"F", "T"}));
    ASSERT_EQ(game->groups.size(), 2u);
    EXPECT_EQ(game->currentGroup, 0);
    for (const auto& slot : game->slots) {
        EXPECT_NE(slot->item->GetImage(), "key");
    }
    // Tags are given during the deal, so the test looks them up by picture. -99 is a value no
    // dealt slot carries here and marks a picture that was not found.
    auto groupOf = [&](const std::string& image) {
        for (const auto& slot : game->slots) {
            if (slot->item != nullptr && slot->item->GetImage() == image) {
                return slot->tag;
            }
        }
        return -99;
    };
    // A pair of T does not match while F is collected.
    const int32_t coin = groupOf("coin");
    // Picks outside the current group are accepted as selections, so both clicks return 1, but the
    // pair does not count. The coin left selected does no harm: the next click on a shell just
    // moves the selection.
    EXPECT_EQ(Click(*game, WithTag(*game, coin)[0]->item), 1);
    EXPECT_EQ(Click(*game, WithTag(*game, coin)[1]->item), 1);
    EXPECT_EQ(game->matchedCount, 0);
    EXPECT_EQ(panel.messages.back(), "COLLECT_F|");
    for (const char* image : {"shell", "stamp"}) {
        const int32_t tag = groupOf(image);
        Click(*game, WithTag(*game, tag)[0]->item);
        Click(*game, WithTag(*game, tag)[1]->item);
    }
    EXPECT_EQ(game->matchedCount, 2);
    // Matching shell and stamp empties group F, and the last of those clicks moves the game on to
    // T. The index becomes -1 once no group is left.
    EXPECT_EQ(game->currentGroup, 1);
    // Each group's text once, whatever the clicks in between.
    EXPECT_EQ(panel.messages, (std::vector<std::string>{"COLLECT_F|", "COLLECT_T|"}));
    // The hint shows a pair of the group being collected.
    hintRoom->hinted.clear();
    EXPECT_EQ(game->Hint(0), 2);
    ASSERT_EQ(hintRoom->hinted.size(), 2u);
    // The names of a pair differ in their last letter alone, so cutting it off leaves the same
    // text for both cards.
    EXPECT_EQ(hintRoom->hinted[0].substr(0, hintRoom->hinted[0].size() - 1),
              hintRoom->hinted[1].substr(0, hintRoom->hinted[1].size() - 1));
    for (const char* image : {"coin", "button"}) {
        const int32_t tag = groupOf(image);
        Click(*game, WithTag(*game, tag)[0]->item);
        Click(*game, WithTag(*game, tag)[1]->item);
    }
    EXPECT_EQ(game->matchedCount, 4);
    EXPECT_EQ(game->currentGroup, -1);
    game->CheckDone();
    EXPECT_TRUE(game->done && game->won);
    // The record sets no WinDelay, yet this kind creates an end delay all the same.
    EXPECT_NE(game->endDelay, nullptr) << "an end delay always";
    game->panel = nullptr;
    game->holder = nullptr;
}

TEST_F(CardsGroupsFixture, TheFinalPairStandsOutsideEveryGroup) {
    // No holder: the last round, with a final pair of a random entry, shown as its "a" and "b" pictures.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        util::SeedRand(seed);
        WriteKind("col_grouppair", "ItemC = 3",
                  "{ Name = 'col_list', Item = 'shell', CustomData = 'F' },"
                  "{ Name = 'col_list', Item = 'coin', CustomData = 'T' },"
                  "{ Name = 'col_list', Item = 'stamp', CustomData = 'F' },"
                  "{ Name = 'col_list', Item = 'button', CustomData = 'T' },");
        auto* game = MakeKind<hom::HOMMinigameColGroupPair>();
        game->Start();
        ASSERT_EQ(WithTag(*game, -1).size(), 2u);
        const std::string finalA = WithTag(*game, -1)[0]->item->GetImage();
        EXPECT_EQ(finalA.back(), 'a');
        EXPECT_EQ(WithTag(*game, -1)[1]->item->GetImage(), finalA.substr(0, finalA.size() - 1) + "b");
        // Two group pairs and the final pair make the three of ItemC. The final pair carries tag
        // -1, which is in no group's pairIds.
        EXPECT_EQ(game->neededCount, 3);
        // Group pairs are numbered from 1; every id in a group is carried by two slots, and -1 by none.
        std::set<int32_t> ids;
        for (const hom::HOMCollectGroup& group : game->groups) {
            EXPECT_FALSE(group.pairIds.empty());
            for (int32_t id : group.pairIds) {
                EXPECT_EQ(WithTag(*game, id).size(), 2u) << id;
                ids.insert(id);
            }
        }
        EXPECT_EQ(ids, (std::set<int32_t>{1, 2}));
        // The final pair matches only once the groups are done.
        EXPECT_EQ(Click(*game, WithTag(*game, -1)[0]->item), 1);
        EXPECT_EQ(Click(*game, WithTag(*game, -1)[1]->item), 1);
        EXPECT_EQ(game->matchedCount, 0);
        for (int32_t id : {1, 2}) {
            // Depending on the seed, pair 1 may belong to the later group. The loop then plays the
            // other pair first: with pair 2 in the current group, 2 is matched, the game moves on
            // and 1 follows. When the outer loop reaches 2 it is already collected and is skipped.
            while (game->currentGroup >= 0 && !game->IsInCurrentGroup(WithTag(*game, id)[0])) {
                const int32_t other = id == 1 ? 2 : 1;
                Click(*game, WithTag(*game, other)[0]->item);
                Click(*game, WithTag(*game, other)[1]->item);
            }
            if (!WithTag(*game, id)[0]->collected) {
                Click(*game, WithTag(*game, id)[0]->item);
                Click(*game, WithTag(*game, id)[1]->item);
            }
        }
        EXPECT_EQ(game->matchedCount, 2);
        EXPECT_EQ(game->currentGroup, -1);
        // The same two clicks that failed above now match, because currentGroup is -1 and no group
        // is left to be played first.
        Click(*game, WithTag(*game, -1)[0]->item);
        Click(*game, WithTag(*game, -1)[1]->item);
        EXPECT_EQ(game->matchedCount, 3);
        games.clear();
    }
}

TEST_F(CardsGroupsFixture, RandomGroupOrderNeverRepeatsAFinishedGroup) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        util::SeedRand(seed);
        WriteKind("col_grouppair", "ItemC = 4, Rounds = 2, Parameters = 'RandomGroupOrder[1]'",
                  "{ Name = 'col_list', Item = 'shell', CustomData = 'A' },"
                  "{ Name = 'col_list', Item = 'coin', CustomData = 'B' },"
                  "{ Name = 'col_list', Item = 'stamp', CustomData = 'C' },"
                  "{ Name = 'col_list', Item = 'button', CustomData = 'D' },");
        auto* game = MakeKind<hom::HOMMinigameColGroupPair>();
        hom::HOMMinigameHolder holder(room.get());
        holder.record = game->record;
        game->holder = &holder;
        game->Start();
        std::vector<std::string> order;
        // Each group has a single pair, so one match finishes it and the loop should run four
        // times. The limit of 8 keeps a group that does not advance from looping forever.
        while (game->currentGroup >= 0 && order.size() < 8) {
            // The text is read before the clicks, since the second click finishes the group and
            // changes the current one. Four texts in a set of four prove that no group came twice.
            const std::string text = game->CollectText();
            order.push_back(text);
            const int32_t id = game->groups[size_t(game->currentGroup)].pairIds[0];
            Click(*game, WithTag(*game, id)[0]->item);
            Click(*game, WithTag(*game, id)[1]->item);
        }
        EXPECT_EQ(order.size(), 4u);
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 4u);
        EXPECT_EQ(game->matchedCount, 4);
        // The holder ends with this pass of the loop, so the game lets go of it before it is
        // destroyed.
        game->holder = nullptr;
        games.clear();
    }
}

} // namespace
