// The plain game's inventory as a player meets it: items given from the console show on the bar, an
// incomplete set stays put, the key rides the cursor to a jammed lockbox and flies home, opens it once
// the story allows, the door opens and shuts on clicks where it stands, and all of it is as left after a
// restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/in_game_fixture.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "game/morv_game_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_sys_opt.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class PlainInventory : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        ASSERT_TRUE(harness->Start());
    }
    void Click(float x, float y, int button = 0) { InGameTest::Click(x, y, button, 1); }
    void ClickWidget(const std::string& name) {
        ui::UIWidget* widget = nullptr;
        for (ui::UIWidget* panel : Play() ? Play()->panels : std::vector<ui::UIWidget*>())
            if ((widget = panel->FindChild(name)))
                break;
        if (!widget)
            widget = ui::UIManager::Instance().FindPanel("main_menu")->FindChild(name);
        ASSERT_NE(widget, nullptr) << name;
        Click(widget->GetPos().x + widget->GetSize().x * 0.5f,
              widget->GetPos().y + widget->GetSize().y * 0.5f);
    }
    void ClickItem(const std::string& name) {
        hom::HOMRoom* room = Play()->GetRoom();
        hom::HOMItem* item = room->items.FindByName(name);
        ASSERT_NE(item, nullptr) << name;
        // Bring it on screen first: the platform is wider than the screen.
        room->offset.x = std::max(0.0f, item->position.x - 0.3f);
        Click(item->position.x + item->size.x * 0.5f - room->offset.x,
              item->position.y + item->size.y * 0.5f - room->offset.y);
    }
    static hom::HOMInventory& Inventory() { return *hom::HOMInventory::Instance(); }
    const ItemInfo* Carried() const { return hom::HOMDragItem::Instance()->GetCarried(); }
};

TEST_F(PlainInventory, CarryCombineOpenTheDoorAndFindItAllAfterARestart) {
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    console::Console& console = console::Console::Instance();
    console.Execute("AddInventoryItem('gear', 2)");
    console.Execute("AddInventoryItem('brasskey')");
    console.Execute("AddInventoryItem('wrench')");
    harness->Frames(1);
    ASSERT_EQ(Inventory().GetSlotCount(), 7);
    EXPECT_EQ(Inventory().GetSlot(0)->quantityWidget->GetText(), "2/3");
    EXPECT_EQ(Inventory().GetSlot(1)->shownIcon, "icon_brasskey_sm");

    // Two gears of three: the set stays in the bar.
    ClickWidget("inv_slot1_icon");
    EXPECT_EQ(Carried(), nullptr);
    EXPECT_EQ(Tooltip().rfind("NEED_COMPLETE_SET_", 0), 0u) << Tooltip();

    // The key to the lockbox, which the points lever still holds: it says so and the key flies home.
    ClickWidget("inv_slot2_icon");
    ASSERT_EQ(Carried(), ItemData::Instance().Find("brasskey"));
    ClickItem("rm001_lockbox");
    EXPECT_EQ(Carried(), nullptr);
    EXPECT_EQ(Tooltip(), "LOCKBOX_JAMMED");
    // The refused key shakes (+30, -30, +30, 0 degrees at 500 degrees a second) before its 0.5 s flight.
    harness->Frames(90);
    EXPECT_FALSE(Inventory().FindEntry("brasskey")->carried);

    // Once the lever is pulled the key opens it: the key is used up and the fuse is found.
    console.Execute("SetKeywords('rm001_lever_pulled')");
    ClickWidget("inv_slot2_icon");
    ASSERT_EQ(Carried(), ItemData::Instance().Find("brasskey"));
    ClickItem("rm001_lockbox");
    EXPECT_EQ(Carried(), nullptr);
    EXPECT_FALSE(Inventory().HasItem("brasskey", true, false));
    EXPECT_TRUE(Inventory().HasItem("fuse", true, false));
    // The fuse flies to its slot; the find message comes with its landing.
    EXPECT_EQ(hom::HOMInventorySlot::ShownCount(*Inventory().FindEntry("fuse")), 0);
    harness->Frames(90);
    EXPECT_EQ(hom::HOMInventorySlot::ShownCount(*Inventory().FindEntry("fuse")), 1);
    EXPECT_EQ(Tooltip(), "FOUND_ALL_fuse");

    // A hint points at what the story needs next, the note or the umbrella, never at the gears still
    // lying about, which nothing needs.
    harness->Frames(300);
    ASSERT_TRUE(Play()->GetRoom()->ShowHint(0));
    const std::string hinted = Play()->GetRoom()->hintMemory["rm001"];
    EXPECT_TRUE(hinted == "rm001_note" || hinted == "rm001_umbrella") << hinted;
    // The view glides to the hinted thing; the door is clicked once it stands still.
    harness->Frames(60);

    // The door opens on a click where it stands, upright, and the next click on the same place shuts it.
    hom::HOMItem* door = Play()->GetRoom()->items.FindByName("rm001_door");
    ASSERT_NE(door, nullptr);
    const math::Vec2 closedAt = door->position;
    for (const char* state : {"door_open", "door_closed", "door_open"}) {
        ClickItem("rm001_door");
        harness->Frames(60);
        ASSERT_NE(door->GetStateMachine(), nullptr);
        EXPECT_EQ(door->GetStateMachine()->GetStateName(), state);
        EXPECT_NEAR(door->position.x, closedAt.x, 1e-5f) << state;
        EXPECT_NEAR(door->position.y, closedAt.y, 1e-5f) << state;
        EXPECT_NEAR(std::remainder(door->rotation, 360.0f), 0.0f, 1e-3f) << state;
    }
    EXPECT_EQ(door->GetImage(), "rm001/door_open.png");

    Restart();
    EnterPlay();
    EXPECT_EQ(Inventory().FindEntry("gear")->count, 2);
    EXPECT_TRUE(Inventory().HasItem("fuse", true, false));
    EXPECT_TRUE(Inventory().HasItem("wrench", true, false));
    EXPECT_FALSE(Inventory().HasItem("brasskey", true, false));
    door = Play()->GetRoom()->items.FindByName("rm001_door");
    ASSERT_NE(door, nullptr);
    harness->Frames(2);
    EXPECT_EQ(door->GetStateMachine()->GetStateName(), "door_open");
    EXPECT_NEAR(door->position.x, closedAt.x, 1e-5f);
}

// The platform's lever, drawer and jar move only when dragged: the pointer resting on one, a click on it
// and a thing tried on the lever say so, and a drag still works the lever.
TEST_F(PlainInventory, TheThingsOnlyADragMovesSaySo) {
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMRoom* room = Play()->GetRoom();
    for (const auto& [name, line] :
         {std::pair{"rm001_lever", "LEVER_DRAG_TXT"}, std::pair{"rm001_drawer", "DRAWER_DRAG_TXT"},
          std::pair{"rm001_jar", "JAR_DRAG_TXT"}}) {
        SCOPED_TRACE(name);
        hom::HOMItem* item = room->items.FindByName(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetDescription(), line);
        MORVGameUI::Instance().ShowTooltip(std::string(), 0.1f, 100);
        ClickItem(name);
        EXPECT_EQ(Tooltip(), line);
    }
    console::Console::Instance().Execute("AddInventoryItem('wrench')");
    harness->Frames(1);
    ClickWidget("inv_slot1_icon");
    ASSERT_EQ(Carried(), ItemData::Instance().Find("wrench"));
    ClickItem("rm001_lever");
    EXPECT_EQ(Tooltip(), "LEVER_BY_HAND_TXT");

    // Pressed, carried round its foot and let go: the lever is thrown.
    harness->Frames(90);
    hom::HOMItem* lever = room->items.FindByName("rm001_lever");
    const math::Vec2 grip =
        lever->position + math::Vec2(lever->size.x * 0.5f, lever->size.y * 0.2f) - room->offset;
    harness->MoveMouse(grip.x, grip.y);
    harness->Frames(2);
    harness->Button(0, true);
    for (int i = 1; i <= 10; ++i) {
        harness->MoveMouse(grip.x + 0.006f * float(i), grip.y + 0.004f * float(i));
        harness->Frames(1);
    }
    harness->Button(0, false);
    harness->Frames(3);
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("rm001_lever_pulled"));
}

} // namespace
