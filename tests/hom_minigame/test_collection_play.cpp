// The collection puzzles as a player meets them in the running sample game, opened from their parcels on
// the office shelves and played by mouse alone from where the pieces lie: the buttons matched to the odd
// one left over, the odd glove found three times after a wrong pick laid a new set out, the only pair of
// cards found twice, the memory cards turned up (a wrong pair turning back by itself) and the gloves and
// buttons collected group by group with the message box answered. Each closes with its keyword.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_col_allpair.h"
#include "hom/minigame/hom_minigame_col_grouppair.h"
#include "hom/minigame/hom_minigame_col_memory.h"
#include "hom/minigame/hom_minigame_col_oddone.h"
#include "hom/minigame/hom_minigame_col_onlypair.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class CollectionPlay : public gallery_play::ParcelPlay {
protected:
    // Until the pieces have landed, flights have ended and no new set is pending.
    void WaitIdle(hom::HOMMinigameCollection* game) {
        for (int i = 0; i < 600; ++i) {
            bool moving = game->IsBusy() || game->redealPending;
            for (const auto& slot : game->slots) {
                moving = moving || (slot->item != nullptr && game->IsItemAnimating(slot->item, false));
            }
            if (!moving) {
                break;
            }
            harness->Frames(1);
        }
        harness->Frames(2);
    }
    static std::vector<hom::HOMCollectionSlot*> Open(hom::HOMMinigameCollection* game, int32_t tag) {
        std::vector<hom::HOMCollectionSlot*> found;
        for (const auto& slot : game->slots) {
            if (slot->tag == tag && slot->item != nullptr && !slot->collected) {
                found.push_back(slot.get());
            }
        }
        return found;
    }
    // Frames until no message box is waiting, answering those that open.
    void AnswerPrompts() {
        for (int i = 0; i < 120; ++i) {
            if (!AnswerPrompt()) {
                harness->Frames(1);
            }
        }
    }
    void Pick(hom::HOMCollectionSlot* slot) {
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->item, nullptr);
        Click(Middle(slot->item));
    }
};

TEST_F(CollectionPlay, TheButtonsArePairedAndTheOddOneLeftOverEndsIt) {
    // A deal whose odd button could come out like one of the pairs.
    util::SeedRand(1);
    auto* game = OpenParcel<hom::HOMMinigameColAllPair>("rm048", "lp10");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->itemAnim, nullptr) << "the buttons fly in";
    WaitIdle(game);
    ASSERT_EQ(game->slots.size(), 7u);
    ASSERT_EQ(game->neededCount, 3);
    ASSERT_NE(game->oddSlot, nullptr);
    // Every button has exactly one like it, but the odd one, which has none.
    std::map<std::string, int> alike;
    for (const auto& slot : game->slots)
        ++alike[slot->item->GetImage()];
    for (const auto& slot : game->slots)
        EXPECT_EQ(alike[slot->item->GetImage()], slot.get() == game->oddSlot ? 1 : 2) << slot->item->name;

    // Two buttons of different pairs: the selection moves to the second.
    Pick(Open(game, 1)[0]);
    EXPECT_EQ(game->selected, Open(game, 1)[0]);
    Pick(Open(game, 2)[0]);
    EXPECT_EQ(game->selected, Open(game, 2)[0]);
    EXPECT_EQ(game->matchedCount, 0);

    for (int32_t pair = 1; pair <= 3; ++pair) {
        SCOPED_TRACE(pair);
        const std::vector<hom::HOMCollectionSlot*> halves = Open(game, pair);
        ASSERT_EQ(halves.size(), 2u);
        hom::HOMItem* flyer = halves[0]->item;
        Pick(halves[0]);
        Pick(halves[1]);
        EXPECT_EQ(game->matchedCount, pair);
        WaitIdle(game);
        // The first button landed in the tray as its small icon.
        EXPECT_EQ(flyer->GetImage().rfind("icon_", 0), 0u) << flyer->GetImage();
    }
    EXPECT_FALSE(game->done) << "the odd button is still to pick";
    EXPECT_TRUE(game->oddSlot->item->selected) << "it lights up by itself";
    Pick(game->oddSlot);
    ExpectClosedAndReturned("lp10");
}

TEST_F(CollectionPlay, TheOddGloveIsFoundThreeTimesAfterAWrongPickLaysANewSetOut) {
    auto* game = OpenParcel<hom::HOMMinigameColOddOne>("rm048", "lp11");
    ASSERT_NE(game, nullptr);
    WaitIdle(game);
    ASSERT_EQ(Open(game, 0).size(), 3u);
    ASSERT_EQ(Open(game, -1).size(), 1u);

    // A copy is a wrong pick: a new set of four is laid out and no pick is counted.
    const std::vector<hom::HOMCollectionSlot*> before = Open(game, 0);
    Pick(before[0]);
    EXPECT_EQ(game->matchedCount, 0);
    WaitIdle(game);
    EXPECT_EQ(Open(game, 0).size(), 3u);
    EXPECT_EQ(Open(game, -1).size(), 1u);

    for (int pick = 1; pick <= 3; ++pick) {
        SCOPED_TRACE(pick);
        // Each set has one more glove than the last.
        EXPECT_EQ(Open(game, 0).size(), size_t(2 + pick));
        ASSERT_EQ(Open(game, -1).size(), 1u);
        Pick(Open(game, -1)[0]);
        // The last pick may close the game at once: it is not read after it.
        if (pick < 3) {
            EXPECT_EQ(game->matchedCount, pick);
            WaitIdle(game);
        }
    }
    ExpectClosedAndReturned("lp11");
}

TEST_F(CollectionPlay, TheOnlyPairOfCardsIsFoundTwice) {
    auto* game = OpenParcel<hom::HOMMinigameColOnlyPair>("rm048", "lp12");
    ASSERT_NE(game, nullptr);
    WaitIdle(game);
    for (int found = 1; found <= 2; ++found) {
        SCOPED_TRACE(found);
        const std::vector<hom::HOMCollectionSlot*> pair = Open(game, -1);
        ASSERT_EQ(pair.size(), 2u);
        // The two cards of the pair lie on the layout's pair places (types 2 and 3).
        EXPECT_EQ(pair[0]->waypoint->Type, 2);
        EXPECT_EQ(pair[1]->waypoint->Type, 3);
        EXPECT_EQ(pair[0]->item->GetImage(), pair[1]->item->GetImage());
        ASSERT_EQ(Open(game, 0).size() + Open(game, 1).size() + Open(game, 2).size(), 3u);
        // Two singles do not match: the selection moves to the second.
        Pick(Open(game, 0)[0]);
        Pick(Open(game, 1)[0]);
        EXPECT_EQ(game->selected, Open(game, 1)[0]);
        EXPECT_EQ(game->matchedCount, found - 1);
        Pick(pair[0]);
        Pick(pair[1]);
        if (found < 2) {
            EXPECT_EQ(game->matchedCount, found);
            WaitIdle(game);
        }
    }
    ExpectClosedAndReturned("lp12");
}

TEST_F(CollectionPlay, TheMemoryCardsAreTurnedUpInPairs) {
    auto* game = OpenParcel<hom::HOMMinigameColMemory>("rm048", "lp13");
    ASSERT_NE(game, nullptr);
    WaitIdle(game);
    ASSERT_EQ(game->slots.size(), 6u);
    ASSERT_EQ(game->neededCount, 3);
    // Face down, every card shows the one back.
    for (const auto& slot : game->slots) {
        EXPECT_NE(slot->item->GetImage().find("_back"), std::string::npos) << slot->item->GetImage();
    }

    // Two cards of different pairs turn back by themselves.
    Pick(Open(game, 1)[0]);
    Pick(Open(game, 2)[0]);
    EXPECT_EQ(game->faceUp.size(), 2u);
    // The first card of a pair shows the picture, not its word.
    EXPECT_EQ(Open(game, 1)[0]->item->GetImage(), game->FindCard(Open(game, 1)[0])->front);
    harness->Frames(90);
    EXPECT_TRUE(game->faceUp.empty());
    EXPECT_EQ(game->matchedCount, 0);
    WaitIdle(game);

    for (int32_t pair = 1; pair <= 3; ++pair) {
        SCOPED_TRACE(pair);
        const std::vector<hom::HOMCollectionSlot*> cards = Open(game, pair);
        ASSERT_EQ(cards.size(), 2u);
        ASSERT_NE(game->FindCard(cards[0]), nullptr);
        const std::string picture = game->FindCard(cards[0])->front;
        Pick(cards[0]);
        Pick(cards[1]);
        if (pair == 3) {
            // The last pair may close the game at once: it is not read after it.
            break;
        }
        EXPECT_EQ(game->matchedCount, pair);
        // The pair stays up: the picture and its word.
        EXPECT_EQ(picture.rfind("lp13_card", 0), 0u);
        EXPECT_EQ(cards[0]->item->GetImage(), picture);
        EXPECT_EQ(cards[1]->item->GetImage(), picture + "_pair");
        WaitIdle(game);
    }
    ExpectClosedAndReturned("lp13");
}

TEST_F(CollectionPlay, TheGlovesThenTheButtonsThenTheFramedPairAreCollected) {
    auto* game = OpenParcel<hom::HOMMinigameColGroupPair>("rm048", "lp14");
    ASSERT_NE(game, nullptr);
    AnswerPrompts();
    WaitIdle(game);
    ASSERT_EQ(game->slots.size(), 8u);
    ASSERT_EQ(game->neededCount, 4);
    ASSERT_EQ(game->groupNames, (std::vector<std::string>{"glove", "button"}));
    ASSERT_EQ(Open(game, -1).size(), 2u) << "the framed pair";
    // Its frame is a line round the piece: between the two the counter shows, and a click there reaches
    // nothing of it.
    for (hom::HOMCollectionSlot* framed : Open(game, -1)) {
        hom::HOMItem* piece = framed->item;
        EXPECT_TRUE(piece->HitTest(Middle(piece))) << piece->name;
        EXPECT_FALSE(piece->HitTest(piece->position + piece->size * 0.12f)) << piece->name;
    }

    // A pair outside the group being collected does not match.
    hom::HOMCollectionSlot* outside = nullptr;
    for (const auto& slot : game->slots) {
        if (slot->tag > 0 && !game->IsInCurrentGroup(slot.get())) {
            outside = slot.get();
            break;
        }
    }
    ASSERT_NE(outside, nullptr);
    const std::vector<hom::HOMCollectionSlot*> both = Open(game, outside->tag);
    Pick(both[0]);
    Pick(both[1]);
    EXPECT_EQ(game->matchedCount, 0);

    std::vector<int32_t> stages;
    bool last = false;
    for (int i = 0; i < 8 && !last; ++i) {
        AnswerPrompts();
        stages.push_back(game->currentGroup);
        hom::HOMCollectionSlot* first = nullptr;
        for (const auto& slot : game->slots) {
            if (!slot->collected && slot->item != nullptr && game->IsInCurrentGroup(slot.get())) {
                first = slot.get();
                break;
            }
        }
        ASSERT_NE(first, nullptr);
        const std::vector<hom::HOMCollectionSlot*> pair = Open(game, first->tag);
        ASSERT_EQ(pair.size(), 2u);
        // The last pair may close the game at once: it is not read after it.
        last = game->matchedCount + 1 >= game->neededCount;
        Pick(pair[0]);
        Pick(pair[1]);
        if (!last) {
            WaitIdle(game);
        }
    }
    EXPECT_EQ(stages.back(), -1) << "the framed pair last";
    for (size_t i = 1; i < stages.size(); ++i) {
        EXPECT_LE(stages[i - 1] == -1 ? 99 : stages[i - 1], stages[i] == -1 ? 99 : stages[i]) << "in order";
    }
    ExpectClosedAndReturned("lp14");
    // The message box named the gloves, then the buttons (by text id, or by its text).
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_TRUE(prompts[0] == "COLLECT_glove" || prompts[0] == "Collect the pairs of gloves.") << prompts[0];
    EXPECT_TRUE(prompts[1] == "COLLECT_button" || prompts[1] == "Collect the pairs of buttons.")
        << prompts[1];
}

} // namespace

namespace {

// The skip button of each collection puzzle, pressed round after round once the pieces are dealt, wins
// it: the puzzle closes with its parcel's keyword, as a solved one does.
class CollectionSkip : public CollectionPlay, public ::testing::WithParamInterface<const char*> {};

TEST_P(CollectionSkip, TheSkipButtonWinsEveryRoundAndReturnsTheParcel) {
    const std::string name = GetParam();
    auto* game = OpenParcel<hom::HOMMinigameCollection>("rm048", name);
    ASSERT_NE(game, nullptr);
    ui::UIWidget* skip = ChargedSkip(game);
    ASSERT_NE(skip, nullptr);
    for (int round = 0; round < 6 && IsOpen(name); ++round) {
        AnswerPrompts();
        if (!IsOpen(name)) {
            break;
        }
        WaitIdle(game);
        Click(Middle(skip), 0, 30);
    }
    ExpectClosedAndReturned(name);
}

INSTANTIATE_TEST_SUITE_P(Parcels, CollectionSkip, ::testing::Values("lp10", "lp11", "lp12", "lp13", "lp14"));

} // namespace
