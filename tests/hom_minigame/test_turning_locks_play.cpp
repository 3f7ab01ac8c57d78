// The gallery's close-up and turning locks as a player meets them in the running sample game, each opened
// from its parcel on the office shelf: the claim label's ticket taken and the label left by a click beside
// it, the strongbox's dials clicked round (one turned back first), and the hatbox's dials dragged round (one
// dropped in the wrong place first), each dial showing its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_closeup.h"
#include "hom/minigame/hom_minigame_combi_rot.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"

namespace {

class TurningLocksPlay : public gallery_play::ParcelPlay {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        hom::HOMRoom* office = EnterRoomAsPlayer("rm048");
        ASSERT_NE(office, nullptr);
        ASSERT_EQ(office->name, "rm048");
    }
    // The item's middle, which nothing in front of it and no panel covers in these close-ups.
    static math::Vec2 Middle(hom::HOMItem* item) {
        const math::Vec2 p = item->position + item->size * 0.5f;
        EXPECT_EQ(item->room->items.FindAt(p, 0, -1), item) << item->name;
        EXPECT_FALSE(ui::UIManager::Instance().IsPointOverUI(p)) << item->name;
        return p;
    }
    // A dial shows its picture under the name the lock gives it, not nothing.
    static bool ShowsAPicture(hom::HOMItem* item) {
        auto* sprite = dynamic_cast<hom::HOMSpriteItem*>(item);
        return sprite && sprite->GetSprite().HasImage();
    }
    // Frames until no switch of the lock is turning.
    void Settle(hom::HOMMinigameCombiRotate& lock) {
        for (int i = 0; i < 600 && !lock.rotations.empty(); ++i) {
            harness->Frames(1);
        }
        ASSERT_TRUE(lock.rotations.empty());
    }
};

// The label is left by a click beside it while its ticket is still pinned there; once the ticket is taken
// it closes by itself, as every parcel does once its task is done.
TEST_F(TurningLocksPlay, TheLabelIsLeftByAClickBesideItAndClosesOnceItsTicketIsTaken) {
    auto* label = ClickParcel<hom::HOMMinigameCloseup>("lp04");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->CoversScreen());
    ASSERT_FALSE(ui::UIManager::Instance().IsPointOverUI(math::Vec2(0.05f, 0.5f)));
    Click(0.05f, 0.5f);
    EXPECT_TRUE(WaitClosed("lp04"));
    EXPECT_FALSE(HOMGameRMS::Instance()->TestKeywords("lp_lp04_done"));
    label = ClickParcel<hom::HOMMinigameCloseup>("lp04");
    ASSERT_NE(label, nullptr);
    hom::HOMItem* ticket = label->room->items.FindByName("lp04_ticket");
    ASSERT_NE(ticket, nullptr);
    // A click on the label itself does not leave.
    hom::HOMItem* card = label->room->items.FindByName("lp04_label");
    ASSERT_NE(card, nullptr);
    Click(card->position + math::Vec2(card->size.x * 0.8f, card->size.y * 0.15f), 0, 10);
    EXPECT_TRUE(IsOpen("lp04"));
    Click(Middle(ticket), 0, 10);
    EXPECT_TRUE(WaitClosed("lp04"));
    ASSERT_NE(hom::HOMInventory::Instance(), nullptr);
    EXPECT_NE(hom::HOMInventory::Instance()->FindEntry("claimticket"), nullptr);
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp04_done"));
}

TEST_F(TurningLocksPlay, TheStrongboxDialsAreClickedRound) {
    auto* box = ClickParcel<hom::HOMMinigameCombiRotate>("lp06");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->switches.size(), 3u);
    for (size_t i = 0; i < box->switches.size(); ++i) {
        hom::HOMCombiSwitch& dial = *box->switches[i];
        EXPECT_TRUE(ShowsAPicture(dial.item)) << dial.name;
        EXPECT_NE(dial.current, 0) << dial.name;
        EXPECT_FLOAT_EQ(dial.item->rotation, float(dial.current) * 60.0f);
        if (i == 0) {
            // A turn back first: a wrong place is shown darkened once the dial has got there.
            const int before = dial.current;
            Click(Middle(dial.item), 1);
            EXPECT_EQ(dial.current, before - 1);
            Settle(*box);
            EXPECT_FLOAT_EQ(dial.item->rotation, float(dial.current) * 60.0f);
            if (dial.current != 0) {
                EXPECT_FLOAT_EQ(dial.item->color.r, 0.5f);
            }
        }
        // The rest of the way at the player's fastest: the turns queue up.
        const int clicks = (6 - dial.current) % 6;
        for (int n = 0; n < clicks; ++n) {
            Click(Middle(dial.item), 0, 1);
        }
        EXPECT_EQ(dial.current, 0) << dial.name;
        if (clicks > 1) {
            EXPECT_FALSE(box->rotations.empty());
        }
        Settle(*box);
        EXPECT_NEAR(std::fmod(dial.item->rotation, 360.0f), 0.0f, 0.001f) << dial.name;
        EXPECT_FLOAT_EQ(dial.item->color.r, 1.0f);
    }
    EXPECT_TRUE(WaitClosed("lp06"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp06_done"));
}

TEST_F(TurningLocksPlay, TheHatboxDialsAreDraggedRound) {
    auto* lock = ClickParcel<hom::HOMMinigameCombiDragRotate>("lp07");
    ASSERT_NE(lock, nullptr);
    const closeup_moves::Hand hand = PlayerHand([] { return IsOpen("lp07"); });
    ASSERT_EQ(lock->switches.size(), 2u);
    for (size_t i = 0; i < lock->switches.size(); ++i) {
        hom::HOMCombiSwitch& dial = *lock->switches[i];
        EXPECT_TRUE(ShowsAPicture(dial.item)) << dial.name;
        ASSERT_NE(dial.current, 0) << dial.name;
        // A click does not turn a dial that can be dragged.
        const int before = dial.current;
        Click(Middle(dial.item));
        EXPECT_EQ(dial.current, before);
        if (i == 0) {
            // Dropped a little past the next place: it snaps there, wrong and darkened.
            closeup_moves::DragRound(hand, *dial.item, 100.0f);
            EXPECT_FALSE(lock->dragging);
            EXPECT_EQ(dial.current, (before + 1) % 4) << dial.name;
            EXPECT_FLOAT_EQ(dial.item->rotation, float(dial.current) * 90.0f);
            if (dial.current != 0) {
                EXPECT_FLOAT_EQ(dial.item->color.r, 0.5f);
            }
        }
        if (dial.current != 0) {
            // Back round to the top, stopping a little short: the snap finishes it.
            closeup_moves::DragRound(hand, *dial.item, closeup_moves::HomeTurn(dial));
        }
        EXPECT_EQ(dial.current, 0) << dial.name;
        EXPECT_FLOAT_EQ(std::fmod(dial.item->rotation, 360.0f), 0.0f);
        EXPECT_FLOAT_EQ(dial.item->color.r, 1.0f);
    }
    EXPECT_TRUE(WaitClosed("lp07"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp07_done"));
}

} // namespace
