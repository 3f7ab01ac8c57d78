// The sample game as a player meets its sounds and flights: hovering a gear sounds once, picking it up
// plays its pick-up sound, and the gear's slot shows it only when the flight has landed, with the
// inventory sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/in_game_fixture.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "game/morv_game_state.h"
#include "game/morv_sys_opt.h"
#include "gameflow/game_flow_manager.h"
#include "hom/actions/hom_audio.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class SoundsInGame : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        ASSERT_TRUE(harness->Start());
    }
    void Click(math::Vec2 at) { InGameTest::Click(at, 0, 1); }
    // The item's centre on screen, the wide platform scrolled to show it at x (left of the inventory bar
    // for a gear as low as the bar).
    math::Vec2 OnScreen(const std::string& name, float x) {
        hom::HOMRoom* room = Play()->GetRoom();
        hom::HOMItem* item = room->items.FindByName(name);
        EXPECT_NE(item, nullptr) << name;
        if (!item)
            return math::Vec2();
        const math::Vec2 centre = item->position + item->size * 0.5f;
        room->offset.x = centre.x - x;
        return centre - room->offset;
    }
    static int Played(const std::string& what, const std::string& name) {
        int n = 0;
        for (const auto& call : hom::HOMAudioManager::Instance().GetCalls())
            n += call.what == what && call.name == name;
        return n;
    }
    static int Shown(const std::string& name) {
        const hom::HOMInventoryEntry* entry = hom::HOMInventory::Instance()->FindEntry(name);
        return entry ? hom::HOMInventorySlot::ShownCount(*entry) : -1;
    }
};

TEST_F(SoundsInGame, TheSoundMapIsTheMusicSourceAndThePlatformsRainFadesIn) {
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();
    ASSERT_NE(sounds.GetSoundMap(), nullptr);
    EXPECT_TRUE(sounds.GenericSoundsOn());
    EXPECT_GT(sounds.GetSoundMap()->LoopCount(), 0);
    EXPECT_EQ(sounds.GetAmbientLoop(), "rain_loop");
    EXPECT_TRUE(sounds.IsAmbientLoop("rain_loop"));
}

TEST_F(SoundsInGame, HoverSoundsOnceAndAPickedGearLandsInItsSlotWithTheInventorySound) {
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();

    const math::Vec2 gearA = OnScreen("rm001_gear_a", 0.1f);
    harness->MoveMouse(gearA.x, gearA.y);
    sounds.ClearCalls();
    harness->Frames(10);
    EXPECT_EQ(Played("PlaySound", "tick_soft"), 1) << "hovering one item sounds once";

    sounds.ClearCalls();
    Click(gearA);
    EXPECT_EQ(Played("PlaySound", "gear_clank"), 1) << "its own pick-up sound";
    ASSERT_NE(hom::HOMInventory::Instance()->FindEntry("gear"), nullptr);
    EXPECT_EQ(hom::HOMInventory::Instance()->FindEntry("gear")->count, 1);
    EXPECT_EQ(Shown("gear"), 0) << "still flying";
    EXPECT_TRUE(hom::HOMItemTransitionManager::Instance().IsBusy());

    harness->Frames(90); // 0.7 s of pulse and 0.7 s of flight
    EXPECT_FALSE(hom::HOMItemTransitionManager::Instance().IsBusy());
    EXPECT_EQ(Shown("gear"), 1) << "landed";
    EXPECT_EQ(Played("PlaySound", "gear_clank"), 2) << "and the inventory sound of the gear";

    // A gear without a row of its own plays the generic pick-up sound.
    sounds.ClearCalls();
    Click(OnScreen("rm001_gear_b", 0.45f));
    EXPECT_EQ(Played("PlaySound", "pickup"), 1);
    harness->Frames(90);
    EXPECT_EQ(Shown("gear"), 2);
}

} // namespace
