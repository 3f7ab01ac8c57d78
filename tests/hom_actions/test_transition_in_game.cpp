// The sample game as a player meets its sounds and flights: hovering a gear sounds once, picking it up
// plays its pick-up sound, and the gear's slot shows it only when the flight has landed, with the
// inventory sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/app_harness.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "game/plain_game_state.h"
#include "game/plain_sys_opt.h"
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

void ResetFramework() {
    hom::ResetDataTablesForTests();
    HOMProfileData::ResetForTests();
    hom::HOMRoomPool::ResetForTests();
    hom::HOMPopupManager::ResetForTests();
    hom::HOMCursorManager::ResetForTests();
    hom::HOMDragItem::ResetForTests();
    hom::HOMItemTransitionManager::ResetForTests();
    hom::HOMAudioManager::ResetForTests();
}

class SoundsInGame : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFramework();
        hooks = std::make_unique<PlainSysOpt>();
        hooks->Init();
        harness = std::make_unique<harness::AppHarness>();
        ASSERT_TRUE(harness->Start());
    }
    void TearDown() override {
        harness.reset();
        if (hooks) {
            hooks->Shutdown();
            hooks.reset();
        }
        ResetFramework();
    }
    PlainGameState* Play() const {
        return dynamic_cast<PlainGameState*>(gameflow::GameFlowManager::Instance().current);
    }
    void EnterPlay() {
        ui::UIWidget* start = ui::UIManager::Instance().FindPanel("main_menu")->FindChild("start_bg");
        ASSERT_NE(start, nullptr);
        Click(start->GetPos() + start->GetSize() * 0.5f);
        for (int i = 0; i < 300 && (!Play() || gameflow::GameFlowManager::Instance().transitions.IsRunning());
             ++i)
            harness->Frames(1);
        harness->Frames(2);
        ASSERT_NE(Play(), nullptr);
        ASSERT_NE(Play()->GetRoom(), nullptr);
    }
    // The item's centre on screen, the wide platform scrolled to show it at x (the gears lie as low as
    // the inventory bar: x is a gap between its slots).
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
    void Click(math::Vec2 at) {
        harness->MoveMouse(at.x, at.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        harness->Button(0, false);
        harness->Frames(1);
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

    std::unique_ptr<PlainSysOpt> hooks;
    std::unique_ptr<harness::AppHarness> harness;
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
