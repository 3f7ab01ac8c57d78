// The story rooms' living scenery as a player meets it in the plain game: on the platform the bats, the
// mouse on the rails, the storm, the drifting clouds and the rain puddle; in the booking hall the
// magnifying glass over the ledger.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_harness.h"
#include "app/game_opening.h"
#include "foundation/console.h"
#include "game/morv_sys_opt.h"
#include "game/morv_game_state.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_room_water.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/kinds/hom_animsprite_item.h"
#include "hom/rooms/kinds/hom_critter_item.h"
#include "hom/rooms/kinds/hom_lightning_item.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "hom/rooms/kinds/hom_zoom_item.h"
#include "scene/vfx_lightning.h"
#include "scene/vfx_zoom.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class LivingSceneryInGame : public ::testing::Test {
protected:
    void SetUp() override {
        hooks = std::make_unique<MORVSysOpt>();
        hooks->Init();
    }
    void TearDown() override {
        harness.reset();
        hooks->Shutdown();
        hooks.reset();
        hom::HOMRoomPool::ResetForTests();
        hom::HOMPopupManager::ResetForTests();
        hom::HOMCursorManager::ResetForTests();
    }
    MORVGameState* Play() const {
        return dynamic_cast<MORVGameState*>(gameflow::GameFlowManager::Instance().current);
    }
    // Starts the game and enters the platform from the main menu.
    hom::HOMRoom* EnterPlatform() {
        if (!harness->Start() || !harness->AcceptFirstProfile())
            return nullptr;
        ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
        ui::UIWidget* start = menu ? menu->FindChild("start_bg") : nullptr;
        if (!start)
            return nullptr;
        harness->MoveMouse(start->GetPos().x + start->GetSize().x * 0.5f,
                           start->GetPos().y + start->GetSize().y * 0.5f);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        harness->Button(0, false);
        for (int i = 0; i < 300 && (!Play() || gameflow::GameFlowManager::Instance().transitions.IsRunning());
             ++i)
            harness->Frames(1);
        harness->Frames(2);
        harness::PassOpening(*harness);
        return Play() ? Play()->GetRoom() : nullptr;
    }
    template <typename T> T* Item(hom::HOMRoom* room, const std::string& name) {
        hom::HOMItem* item = room->items.FindByName(name);
        EXPECT_NE(item, nullptr) << name;
        T* typed = dynamic_cast<T*>(item);
        EXPECT_NE(typed, nullptr) << name;
        return typed;
    }
    void ClickAt(float x, float y) {
        harness->MoveMouse(x, y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        harness->Button(0, false);
        harness->Frames(1);
    }
    // A picture of the screen for a look by eye, when asked for.
    static void Snapshot(const std::string& name) {
        if (const char* folder = std::getenv("LIVING_SNAPSHOTS"))
            if (Graphics* g = Graphics::Instance())
                g->RequestScreenshot(std::string(folder) + "/" + name, false);
    }

    std::unique_ptr<MORVSysOpt> hooks;
    std::unique_ptr<harness::AppHarness> harness = std::make_unique<harness::AppHarness>();
};

TEST_F(LivingSceneryInGame, ThePlatformLivesAndTheLedgerCanBeReadThroughTheGlass) {
    hom::HOMRoom* room = EnterPlatform();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm001");

    // Three bats at the lamp posts, drawn from the sprite set.
    auto* bats = Item<hom::HOMAnimSpriteItem>(room, "rm001_bats");
    ASSERT_NE(bats, nullptr);
    ASSERT_EQ(bats->GetObjects().size(), 3u);
    for (const auto& bat : bats->GetObjects())
        EXPECT_GT(bat->size.x, 0.0f) << "the bat's picture loaded";
    // The storm with its three bolts and its flash layer, hidden between strikes.
    auto* storm = Item<hom::HOMLightningItem>(room, "rm001_storm");
    ASSERT_NE(storm, nullptr);
    ASSERT_NE(storm->GetController(), nullptr);
    EXPECT_EQ(storm->GetController()->bolts.size(), 3u);
    hom::HOMItem* flash = room->items.FindByName("rm001_sky_flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(storm->GetController()->flashItem, flash);
    EXPECT_TRUE(flash->removed);
    // Both cloud layers drift from the moment the room is entered.
    for (const char* name : {"rm001_clouds_far", "rm001_clouds_near"}) {
        auto* clouds = Item<hom::HOMScrollItem>(room, name);
        ASSERT_NE(clouds, nullptr);
        ASSERT_NE(clouds->GetLayer(), nullptr) << name;
        EXPECT_TRUE(clouds->GetLayer()->IsRunning()) << name;
    }
    auto* mouse = Item<hom::HOMCritterItem>(room, "rm001_mouse");
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(mouse->GetInfo(), nullptr);
    hom::HOMItem* puddle = room->items.FindByName("rm001_puddle");
    ASSERT_NE(puddle, nullptr);
    auto* water = static_cast<hom::HOMWaterController*>(puddle->GetKindData());
    ASSERT_NE(water, nullptr);
    EXPECT_NE(water->water, nullptr);

    // A strike comes within twenty seconds (the longest pause); the sky flashes while its bolts live.
    bool flashed = false;
    for (int i = 0; i < 25 * 30 && !flashed; ++i) {
        harness->Frames(1, 1.0f / 30.0f);
        flashed = !storm->GetController()->effect->Bolts().empty() && !flash->removed;
    }
    EXPECT_TRUE(flashed);
    Snapshot("rm001_storm");

    // A bat resting at a lamp on the screen leaves when the pointer comes near.
    hom::HOMAnimObject* bat = nullptr;
    for (int i = 0; i < 1200 && !bat; ++i) {
        harness->Frames(1);
        for (const auto& object : bats->GetObjects()) {
            const float x = object->position.x - room->offset.x;
            if (object->idleTimer > 0.0f && x > 0.1f && x < 0.9f)
                bat = object.get();
        }
    }
    ASSERT_NE(bat, nullptr);
    bat->idleTimer = 100.0f;
    const math::Vec2 perch = bat->position;
    harness->MoveMouse(perch.x - room->offset.x, perch.y - room->offset.y);
    harness->Frames(30);
    EXPECT_GT((bat->position - perch).Length(), 0.001f) << "the bat flew off";

    // The mouse answers a click: it ducks out of sight and peeps out again.
    harness->MoveMouse(mouse->position.x + mouse->size.x * 0.5f - room->offset.x,
                       mouse->position.y + mouse->size.y * 0.5f - room->offset.y);
    harness->Frames(3);
    EXPECT_EQ(room->hoverItem, mouse) << (room->hoverItem ? room->hoverItem->name : std::string("none"));
    EXPECT_TRUE(mouse->HitTest(math::Vec2(mouse->position.x + mouse->size.x * 0.5f - room->offset.x,
                                          mouse->position.y + mouse->size.y * 0.5f - room->offset.y)));
    ClickAt(mouse->position.x + mouse->size.x * 0.5f - room->offset.x,
            mouse->position.y + mouse->size.y * 0.5f - room->offset.y);
    harness->Frames(30);
    EXPECT_FALSE(mouse->IsVisible());
    harness->Frames(240);
    EXPECT_TRUE(mouse->IsVisible());
    Snapshot("rm001_platform");

    // The booking hall: the glass shows the ledger magnified.
    console::Console::Instance().Execute("RequestRoomChange('rm002')");
    for (int i = 0;
         i < 400 && (Play()->GetRoom() == room || Play()->GetWaitMode() != HOMGameState::kWaitNone); ++i)
        harness->Frames(1);
    room = Play()->GetRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm002");
    auto* glass = Item<hom::HOMZoomItem>(room, "rm002_glass");
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(glass->GetRecord(), nullptr);
    auto* zoom = static_cast<vfx::VFXZoom*>(glass->GetKindData());
    ASSERT_NE(zoom, nullptr);
    EXPECT_NEAR(zoom->destSize.x, glass->size.x * 2.0f, 1e-5f);
    harness->Frames(5);
    Snapshot("rm002_glass");
    EXPECT_EQ(harness->Count(harness->LogText(), "Missing Sprite"), 0u);
    EXPECT_EQ(harness->Count(harness->LogText(), "Unable to find an action"), 0u);
}

} // namespace
