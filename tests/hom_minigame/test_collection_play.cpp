// The collection puzzles as a player meets them in the running sample game, played by mouse alone from
// where the pieces lie: the buttons matched to the odd one left over, the odd glove found three times
// after a wrong pick laid a new set out, and the only pair of cards found twice. Each closes with its
// keyword.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_col_allpair.h"
#include "hom/minigame/hom_minigame_col_oddone.h"
#include "hom/minigame/hom_minigame_col_onlypair.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"

namespace {

class CollectionPlay : public harness::InGameTest {
protected:
    template <typename T> static T* Game(hom::HOMMinigameOverlay* overlay) {
        return overlay && overlay->GetHolder() ? dynamic_cast<T*>(overlay->GetHolder()->game.get()) : nullptr;
    }
    static math::Vec2 Middle(const hom::HOMItem* item) { return item->position + item->size * 0.5f; }
    static bool IsOpen(const std::string& name) {
        return hom::HOMPopupManager::Instance().FindOverlay(name, -1, nullptr) != nullptr;
    }
    void Start() {
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        EnterPlay();
    }
    void WaitClosed(const std::string& name) {
        for (int i = 0; i < 900 && IsOpen(name); ++i) {
            harness->Frames(1);
        }
    }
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
    void Pick(hom::HOMCollectionSlot* slot) {
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->item, nullptr);
        Click(Middle(slot->item));
    }
};

TEST_F(CollectionPlay, TheButtonsArePairedAndTheOddOneLeftOverEndsIt) {
    Start();
    auto* game = Game<hom::HOMMinigameColAllPair>(OpenMinigame("lp10"));
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->itemAnim, nullptr) << "the buttons fly in";
    WaitIdle(game);
    ASSERT_EQ(game->slots.size(), 7u);
    ASSERT_EQ(game->neededCount, 3);
    ASSERT_NE(game->oddSlot, nullptr);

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
    WaitClosed("lp10");
    EXPECT_FALSE(IsOpen("lp10"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp10_done"));
}

TEST_F(CollectionPlay, TheOddGloveIsFoundThreeTimesAfterAWrongPickLaysANewSetOut) {
    Start();
    auto* game = Game<hom::HOMMinigameColOddOne>(OpenMinigame("lp11"));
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
        EXPECT_EQ(game->matchedCount, pick);
        if (pick < 3) {
            WaitIdle(game);
        }
    }
    WaitClosed("lp11");
    EXPECT_FALSE(IsOpen("lp11"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp11_done"));
}

TEST_F(CollectionPlay, TheOnlyPairOfCardsIsFoundTwice) {
    Start();
    auto* game = Game<hom::HOMMinigameColOnlyPair>(OpenMinigame("lp12"));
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
        EXPECT_EQ(game->matchedCount, found);
        if (found < 2) {
            WaitIdle(game);
        }
    }
    WaitClosed("lp12");
    EXPECT_FALSE(IsOpen("lp12"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp12_done"));
}

} // namespace
