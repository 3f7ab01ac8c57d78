// The parcel balance and the paint tins as a player meets them in the running sample game: the balance
// refuses an exchange within a pan and balances by one between the pans; the tins are painted from the
// pots, each painted its own colour saying so, left half done, found as they were after a restart, and
// finished. Both close with their keywords.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/in_game_fixture.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_scaleswap.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class BalancePaintPlay : public harness::InGameTest {
protected:
    static math::Vec2 Middle(hom::HOMItem* item) { return item->position + item->size * 0.5f; }
    void Start() {
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        EnterPlay();
    }
};

TEST_F(BalancePaintPlay, TheParcelsAreMovedBetweenThePansUntilTheyBalance) {
    Start();
    auto* game = Game<hom::HOMMinigameScaleSwap>(OpenMinigame("lp25"));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->pieces.size(), 6u);
    ASSERT_EQ(game->groupOrder.size(), 2u);
    // One exchange dealt: two parcels off their pans, the scales out of balance.
    std::vector<hom::HOMSwapPiece*> away;
    for (size_t i = 0; i < game->pieces.size(); ++i) {
        if (game->pieces[i]->slot != int(i)) {
            away.push_back(game->pieces[i].get());
        }
    }
    ASSERT_EQ(away.size(), 2u);
    EXPECT_FALSE(game->balanced);
    // The beam, a picture of its own, tips its heavier end down: a turn below zero (clockwise on the screen)
    // lowers the right end.
    hom::HOMItem* beam = game->room->items.FindByName("lp25_beam");
    ASSERT_NE(beam, nullptr);
    harness->Frames(60);
    const int left = game->groups.Find("left")->sum;
    const int right = game->groups.Find("right")->sum;
    ASSERT_NE(left, right);
    const float turn = beam->rotation > 180.0f ? beam->rotation - 360.0f : beam->rotation;
    EXPECT_GT(std::fabs(turn), 0.5f) << "the beam stays level out of balance";
    EXPECT_EQ(turn<0.0f, right> left) << "left " << left << " right " << right << " turn " << turn;

    // Two parcels on one pan do not change places: the second click only selects.
    hom::HOMSwapPiece* first = away[0];
    hom::HOMSwapPiece* samePan = nullptr;
    for (const auto& piece : game->pieces) {
        if (piece.get() != first &&
            game->FindGroup(game->IndexOfItem(piece.get())) == game->FindGroup(game->IndexOfItem(first))) {
            samePan = piece.get();
            break;
        }
    }
    ASSERT_NE(samePan, nullptr);
    const int firstSlot = first->slot;
    Click(Middle(first->item));
    Click(Middle(samePan->item));
    EXPECT_EQ(first->slot, firstSlot);
    EXPECT_EQ(game->selection, samePan);
    Click(Middle(samePan->item));
    EXPECT_EQ(game->selection, nullptr);

    // The two parcels dealt across change back: the pans weigh 12 kg each and the puzzle ends.
    Click(Middle(away[0]->item));
    Click(Middle(away[1]->item));
    EXPECT_TRUE(game->balanced);
    EXPECT_EQ(game->groups.Find("left")->sum, 12);
    EXPECT_EQ(game->groups.Find("right")->sum, 12);
    EXPECT_TRUE(WaitClosed("lp25"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp25_done"));
}

TEST_F(BalancePaintPlay, TheTinsArePaintedAcrossARestart) {
    Start();
    auto* game = Game<hom::HOMMinigameColorDropper>(OpenMinigame("lp39"));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->entries.size(), 7u);
    hom::HOMRoom* room = game->room;
    hom::HOMItem* tin1 = room->items.FindByName("lp39_tin1_red");
    hom::HOMItem* tin2 = room->items.FindByName("lp39_tin2_blue");
    ASSERT_NE(tin1, nullptr);
    ASSERT_NE(tin2, nullptr);
    // The shelf starts right under the banner; the darkened van shows behind the banner and below the shelf.
    hom::HOMItem* shelf = room->items.FindByName("lp39_shelf");
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel("game_screen");
    ui::UIWidget* banner = screen != nullptr ? screen->FindChild("panel_tooltip") : nullptr;
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(banner, nullptr);
    const float underBanner = banner->GetPos().y + banner->GetSize().y;
    EXPECT_GE(shelf->position.y, underBanner);
    EXPECT_LE(shelf->position.y, underBanner + 0.01f);
    EXPECT_LT(shelf->position.y + shelf->size.y, 1.0f);
    // Tin 2 starts yellow; no tin starts in its own colour.
    EXPECT_FLOAT_EQ(tin2->color.b, 0.0f);
    for (const auto& entry : game->entries) {
        EXPECT_FALSE(entry->done) << entry->item->name;
    }

    // Red from its pot onto tin 1; the pot's brush follows the pointer. Red on tin 2 is no step right;
    // on tin 1 it is, and the banner says so.
    Click(Middle(room->items.FindByName("lp39_pot_red")));
    ASSERT_NE(game->heldSource, nullptr);
    EXPECT_EQ(game->heldSource->value, "red");
    EXPECT_TRUE(game->cursorSprite.HasImage());
    Click(Middle(tin2));
    EXPECT_FALSE(game->FindEntry(tin2)->done);
    EXPECT_NE(Tooltip(), "LP39_STEP_RIGHT");
    Click(Middle(tin1));
    EXPECT_EQ(tin1->color.r, 1.0f);
    EXPECT_EQ(tin1->color.g, 0.0f);
    EXPECT_TRUE(game->FindEntry(tin1)->done);
    EXPECT_EQ(Tooltip(), "LP39_STEP_RIGHT");
    // Leaving half done.
    Click(Middle(room->items.FindByName("lp39_exit")), 0, 90);
    EXPECT_FALSE(IsOpen("lp39"));

    Restart();
    EnterPlay();
    game = Game<hom::HOMMinigameColorDropper>(OpenMinigame("lp39"));
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->firstStart);
    room = game->room;
    tin1 = room->items.FindByName("lp39_tin1_red");
    tin2 = room->items.FindByName("lp39_tin2_blue");
    EXPECT_TRUE(game->FindEntry(tin1)->done);
    EXPECT_EQ(tin1->color.g, 0.0f);
    EXPECT_EQ(game->FindEntry(tin2)->current, "red");

    // The rest: blue on tin 2, yellow on tin 3, red on tin 4.
    const std::pair<const char*, const char*> rest[] = {{"lp39_pot_blue", "lp39_tin2_blue"},
                                                        {"lp39_pot_yellow", "lp39_tin3_yellow"},
                                                        {"lp39_pot_red", "lp39_tin4_red"}};
    for (const auto& [pot, tin] : rest) {
        Click(Middle(room->items.FindByName(pot)));
        Click(Middle(room->items.FindByName(tin)));
    }
    for (const auto& entry : game->entries) {
        EXPECT_TRUE(entry->isSource || entry->done) << entry->item->name;
    }
    EXPECT_TRUE(WaitClosed("lp39"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp39_done"));
}

} // namespace
