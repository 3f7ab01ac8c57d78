// The gallery's hidden-object parcels as a player meets them in the running sample game, each opened from its
// parcel on the office shelf: the hatbox's things found, two of them in its dresser drawer, which opens from
// inside the hatbox as a scene of its own and is judged by it; the drawer's own parcel, played after the
// hatbox's; and the umbrella stand, where umbrellas and canes are taken by count.
#include <gtest/gtest.h>

#include <string>

#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_ho_extgroups.h"
#include "hom/minigame/hom_minigame_ho_slave.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"

namespace {

class HiddenParcelsPlay : public gallery_play::ParcelPlay {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        hom::HOMRoom* office = EnterRoomAsPlayer("rm048");
        ASSERT_NE(office, nullptr);
        ASSERT_EQ(office->name, "rm048");
    }
    // Clicks the item where it shows, which nothing in front of it and no panel covers.
    void ClickOn(hom::HOMItem* item, int after = 30) {
        ASSERT_NE(item, nullptr);
        const math::Vec2 p = item->position + item->size * 0.5f;
        ASSERT_EQ(item->room->items.FindAt(p, 0, -1), item) << item->name;
        ASSERT_FALSE(ui::UIManager::Instance().IsPointOverUI(p)) << item->name;
        Click(p, 0, after);
    }
    static bool Found(const hom::HOMMinigameHO& game, const std::string& name) {
        for (const auto& entry : game.items) {
            if (entry->info && entry->info->Name == name) {
                return entry->found;
            }
        }
        ADD_FAILURE() << "no entry " << name;
        return false;
    }
};

TEST_F(HiddenParcelsPlay, TheHatboxIsEmptiedWithTwoThingsFromItsDrawer) {
    auto* hatbox = ClickParcel<hom::HOMMinigameHO>("lp01");
    ASSERT_NE(hatbox, nullptr);
    ASSERT_EQ(hatbox->items.size(), 8u);
    hom::HOMRoom* box = hatbox->room;
    for (const char* name : {"lp01_glove", "lp01_comb"}) {
        ClickOn(box->items.FindByName(name));
        EXPECT_TRUE(Found(*hatbox, name)) << name;
    }

    // The drawer opens over the hatbox, offering only what the hatbox lacks.
    ClickOn(box->items.FindByName("lp01_drawer"), 90);
    ASSERT_TRUE(IsOpen("lp02"));
    auto* drawer = dynamic_cast<hom::HOMMinigameHOSlave*>(hom::HOMMinigameRegistry::Instance().Top());
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->parent, hatbox);
    ASSERT_EQ(drawer->items.size(), 2u);
    EXPECT_FALSE(drawer->CoversScreen());
    // A click on the drawer's bottom finds nothing.
    hom::HOMItem* bottom = drawer->room->items.FindByName("lp02_drawer");
    ASSERT_NE(bottom, nullptr);
    Click(bottom->position + math::Vec2(bottom->size.x * 0.1f, bottom->size.y * 0.5f), 0, 10);
    EXPECT_FALSE(drawer->items[0]->found || drawer->items[1]->found);
    // Each thing is found in both scenes; the drawer closes when it holds nothing more the hatbox needs.
    // It is part of the hatbox's parcel: the drawer's own parcel stays on the shelf.
    for (const char* name : {"lp01_key", "lp01_coin"}) {
        ClickOn(drawer->room->items.FindByName(name));
        EXPECT_TRUE(Found(*hatbox, name)) << name;
    }
    for (int i = 0; i < 300 && IsOpen("lp02"); ++i)
        harness->Frames(1);
    EXPECT_FALSE(IsOpen("lp02"));
    ASSERT_TRUE(IsOpen("lp01"));

    for (const char* name : {"lp01_brooch", "lp01_feather", "lp01_ribbon", "lp01_hatpin"}) {
        ClickOn(box->items.FindByName(name));
        EXPECT_TRUE(Found(*hatbox, name)) << name;
    }
    ExpectClosedAndReturned("lp01");
    EXPECT_FALSE(HOMGameRMS::Instance()->TestKeywords("lp_lp02_done"));

    // The drawer's parcel: the hatbox once more, wanting only the drawer's two things, which lie in it
    // again; found there, they return that parcel.
    auto* again = ClickParcel<hom::HOMMinigameHOSlave>("lp02");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(IsOpen("lp02_hatbox"));
    hom::HOMMinigameHO* wanting = again->parent;
    ASSERT_NE(wanting, nullptr);
    ASSERT_NE(wanting->record, nullptr);
    EXPECT_EQ(wanting->record->Name, "lp02_hatbox");
    ASSERT_EQ(again->items.size(), 2u);
    for (const char* name : {"lp01_key", "lp01_coin"}) {
        hom::HOMItem* thing = again->room->items.FindByName(name);
        ASSERT_NE(thing, nullptr);
        EXPECT_TRUE(thing->IsVisible()) << name;
        ClickOn(thing);
        EXPECT_TRUE(Found(*wanting, name)) << name;
    }
    for (int i = 0; i < 900 && IsOpen("lp02_hatbox"); ++i)
        harness->Frames(1);
    EXPECT_FALSE(IsOpen("lp02_hatbox"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp02_done"));
}

// The drawer's parcel with its drawer closed again: the hint points at the drawer, where the two things
// wait, rather than saying there is nothing to look for; opened, the hint rings one of them.
TEST_F(HiddenParcelsPlay, WithTheDrawerClosedTheHintPointsAtTheDrawer) {
    auto* drawer = ClickParcel<hom::HOMMinigameHOSlave>("lp02");
    ASSERT_NE(drawer, nullptr);
    hom::HOMMinigameHO* box = drawer->parent;
    ASSERT_NE(box, nullptr);
    Click(math::Vec2(60.0f / 1024.0f, 360.0f / 768.0f), 0, 10);
    for (int i = 0; i < 300 && IsOpen("lp02"); ++i)
        harness->Frames(1);
    ASSERT_FALSE(IsOpen("lp02")) << "a click beside the drawer closes it";
    ASSERT_TRUE(IsOpen("lp02_hatbox"));
    MORVHintController* hint = MORVGameUI::Instance().GetHintController();
    ASSERT_TRUE(PressHint());
    ASSERT_NE(hint->GetTarget(), nullptr);
    ASSERT_NE(hint->GetTarget()->item, nullptr);
    EXPECT_EQ(hint->GetTarget()->item->name, "lp01_drawer");
    ClickOn(box->room->items.FindByName("lp01_drawer"), 90);
    ASSERT_TRUE(IsOpen("lp02"));
    ASSERT_TRUE(PressHint());
    ASSERT_NE(hint->GetTarget(), nullptr);
    ASSERT_NE(hint->GetTarget()->item, nullptr);
    const std::string rung = hint->GetTarget()->item->name;
    EXPECT_TRUE(rung == "lp01_key" || rung == "lp01_coin") << rung;
}

TEST_F(HiddenParcelsPlay, TheUmbrellasAndCanesAreTakenByCount) {
    auto* stand = ClickParcel<hom::HOMMinigameHOExtGroups>("lp03");
    ASSERT_NE(stand, nullptr);
    ASSERT_EQ(stand->groups.size(), 2u);
    EXPECT_EQ(stand->groups[0]->count, 3);
    EXPECT_EQ(stand->groups[1]->count, 2);
    hom::HOMRoom* room = stand->room;
    for (int i = 1; i <= 3; ++i) {
        ClickOn(room->items.FindByName("lp03_umbrella" + std::to_string(i)));
        EXPECT_EQ(stand->groups[0]->found, i);
    }
    // The group is complete: a fourth umbrella is not taken.
    hom::HOMItem* fourth = room->items.FindByName("lp03_umbrella4");
    ClickOn(fourth);
    EXPECT_EQ(stand->groups[0]->found, 3);
    EXPECT_TRUE(fourth->IsVisible());
    for (int i = 1; i <= 2; ++i) {
        ClickOn(room->items.FindByName("lp03_cane" + std::to_string(i)));
        EXPECT_EQ(stand->groups[1]->found, i);
    }
    ExpectClosedAndReturned("lp03");
}

// Any umbrella and any cane counts while its group wants more: the last of each, clicked first, is taken.
TEST_F(HiddenParcelsPlay, TheLastUmbrellaAndTheLastCaneAreTakenWhileTheirGroupsWantMore) {
    auto* stand = ClickParcel<hom::HOMMinigameHOExtGroups>("lp03");
    ASSERT_NE(stand, nullptr);
    ASSERT_EQ(stand->groups.size(), 2u);
    hom::HOMRoom* room = stand->room;
    hom::HOMItem* umbrella = room->items.FindByName("lp03_umbrella4");
    hom::HOMItem* cane = room->items.FindByName("lp03_cane3");
    ClickOn(cane);
    EXPECT_EQ(stand->groups[1]->found, 1);
    EXPECT_FALSE(cane->IsVisible());
    ClickOn(umbrella);
    EXPECT_EQ(stand->groups[0]->found, 1);
    EXPECT_FALSE(umbrella->IsVisible());
}

} // namespace
