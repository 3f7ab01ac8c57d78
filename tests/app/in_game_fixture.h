#pragma once
// The game running on the headless harness, for tests that play it as a player would: the
// framework's process-wide state reset around each test, the game's hooks, start-up, the way from the
// main menu into the platform, clicks, room changes, mini-games opened over the room and a restart on
// the same save folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_harness.h"
#include "app/game_opening.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "foundation/string_util.h"
#include "foundation/vec2.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_game_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_pause_panel.h"
#include "game/morv_strategy_ui.h"
#include "game/morv_sys_opt.h"
#include "gameflow/game_flow_manager.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_room_services.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace harness {

class InGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFramework();
        hooks = MakeHooks();
        hooks->Init();
        harness = std::make_unique<AppHarness>();
    }
    void TearDown() override {
        harness.reset();
        if (hooks) {
            hooks->Shutdown();
            hooks.reset();
        }
        ResetFramework();
    }

    // The game's hooks object; a test of the game's own classes gives one that makes them.
    virtual std::unique_ptr<MORVSysOpt> MakeHooks() { return std::make_unique<MORVSysOpt>(); }

    // Stops and starts again as a new process would, on the same save folder.
    void Restart(const AppHarness::Options& options = AppHarness::Options()) {
        harness->Stop();
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        hooks->Shutdown();
        hooks.reset();
        ResetFramework();
        hooks = MakeHooks();
        hooks->Init();
        ASSERT_TRUE(harness->Start(options));
    }

    static MORVGameState* Play() {
        return dynamic_cast<MORVGameState*>(gameflow::GameFlowManager::Instance().current);
    }

    // The text id the game screen's tooltip shows, or empty.
    static std::string Tooltip() { return util::ToNarrow(MORVGameUI::Instance().GetTooltip().text); }

    // Press and release with the frames a real click spans; `after` frames let the game answer it.
    void Click(float x, float y, int button = 0, int after = 2) {
        harness->MoveMouse(x, y);
        harness->Frames(2);
        harness->Button(button, true);
        harness->Frames(1);
        harness->Button(button, false);
        harness->Frames(after);
    }
    void Click(const math::Vec2& at, int button = 0, int after = 2) { Click(at.x, at.y, button, after); }

    static math::Vec2 Centre(const ui::UIWidget* widget) {
        return widget->GetPos() + widget->GetSize() * 0.5f;
    }

    // The item's centre on the screen, after scrolling it into view.
    static math::Vec2 OnScreen(const std::string& itemName) {
        hom::HOMRoom* room = Play() ? Play()->GetRoom() : nullptr;
        hom::HOMItem* item = room ? room->items.FindByName(itemName) : nullptr;
        EXPECT_NE(item, nullptr) << itemName;
        if (!item)
            return math::Vec2(0.5f, 0.5f);
        room->offset.x = std::max(0.0f, std::min(item->position.x - 0.3f, room->boundsMax.x - 1.0f));
        return item->position + item->size * 0.5f - room->offset;
    }

    // Into the inventory as the console's developer command puts it there.
    void Give(const std::string& item, int count = 1) {
        console::Console::Instance().Execute("Engine.AddInventoryItem('" + item + "', " +
                                             std::to_string(count) + ")");
        harness->Frames(2);
    }
    // The inventory bar's slot that shows the item, or none.
    static ui::UIWidget* SlotOf(const std::string& item) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        for (int i = 0; inventory && i < inventory->GetSlotCount(); ++i) {
            hom::HOMInventorySlot* slot = inventory->GetSlot(i);
            if (slot->entry && slot->entry->item && slot->entry->item->Name == item)
                return slot->slotWidget;
        }
        return nullptr;
    }

    // From the main menu into the platform, once the screen change has ended.
    void EnterPlay() {
        ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
        ASSERT_NE(menu, nullptr);
        ui::UIWidget* start = menu->FindChild("start_bg");
        ASSERT_NE(start, nullptr);
        // The button's own handler: it also closes the profile creation that the menu opens for a save
        // without profiles, which a click could not get past.
        start->FireEvent(ui::kEventLmbRelease);
        harness->Frames(2);
        harness->FramesUntil(
            [] { return Play() && !gameflow::GameFlowManager::Instance().transitions.IsRunning(); }, 300);
        harness->Frames(2);
        ASSERT_NE(Play(), nullptr);
        ASSERT_NE(Play()->GetRoom(), nullptr);
        PassOpening();
    }

    // A player's first entry to the platform opens the story's slideshow and the chapter's card: passed
    // as a player does (game_opening.h); `opening` lists what was passed.
    void PassOpening() { opening = harness::PassOpening(*harness); }

    // Starts the game, enters play and changes to the room as the console would; the room reached, or
    // none when any step failed.
    hom::HOMRoom* EnterRoom(const std::string& name) {
        if (!harness->Start())
            return nullptr;
        return EnterPlayAndRoom(name);
    }

    // As EnterRoom, for a player: a profile is made first, and with it the inventory and the journal.
    hom::HOMRoom* EnterRoomAsPlayer(const std::string& name, const std::string& player = "wren") {
        if (!harness->Start() || !HOMGameRMS::Instance() ||
            !HOMGameRMS::Instance()->AddProfile(player, "english", ""))
            return nullptr;
        return EnterPlayAndRoom(name);
    }

    // From the started game into play, then to the room once its change has ended.
    hom::HOMRoom* EnterPlayAndRoom(const std::string& name) {
        EnterPlay();
        if (::testing::Test::HasFatalFailure() || !Play())
            return nullptr;
        console::Console::Instance().Execute("RequestRoomChange('" + name + "')");
        harness->Frames(2);
        harness->FramesUntil([] { return Play() && Play()->GetWaitMode() == HOMGameState::kWaitNone; }, 400);
        // A chapter's first room shows its card on a player's first entry: passed as the player does.
        hom::HOMPopupManager& overlays = hom::HOMPopupManager::Instance();
        if (overlays.GetQueuedCount() > 0 || overlays.FindOverlay(MORVChapterOverlay::kName, -1, nullptr))
            for (const std::string& passed : harness::PassOpening(*harness))
                opening.push_back(passed);
        return Play() ? Play()->GetRoom() : nullptr;
    }

    // Opens the mini-game over the current room as START_MINIGAME does and lets its opening run; none
    // when it is refused.
    hom::HOMMinigameOverlay* OpenMinigame(const std::string& name, int frames = 90) {
        auto* overlay = new hom::HOMMinigameOverlay(Play()->GetRoom(), false);
        if (!overlay->Open(name, false)) {
            delete overlay;
            return nullptr;
        }
        hom::HOMPopupManager::Instance().QueueOverlay(overlay, true, "", "");
        harness->Frames(frames);
        return overlay;
    }

    // Whether an overlay of that name is up.
    static bool IsOpen(const std::string& name) {
        return hom::HOMPopupManager::Instance().FindOverlay(name, -1, nullptr) != nullptr;
    }
    // The game of a mini-game overlay as its kind; none without one.
    template <typename T> static T* Game(hom::HOMMinigameOverlay* overlay) {
        return overlay && overlay->GetHolder() ? dynamic_cast<T*>(overlay->GetHolder()->game.get()) : nullptr;
    }
    // Frames until the overlay of that name has closed; whether it did.
    bool WaitClosed(const std::string& name, int frames = 900) {
        for (int i = 0; i < frames && IsOpen(name); ++i)
            harness->Frames(1);
        return !IsOpen(name);
    }

    // The middle of the list's row, found as the list itself finds rows (clicks land on whole pixels).
    static bool RowPoint(ui::UIListWidget& list, int row, math::Vec2& out) {
        const math::Vec2 pos = list.GetPos();
        const math::Vec2 size = list.GetSize();
        float first = -1.0f;
        float last = -1.0f;
        for (float y = pos.y; y < pos.y + size.y; y += 0.001f) {
            ui::UIListWidget::Cell* cell = list.CellAtPoint(math::Vec2(pos.x + size.x * 0.3f, y), false);
            if (cell && cell->row && cell->row->first.data == row) {
                if (first < 0.0f)
                    first = y;
                last = y;
            }
        }
        if (first < 0.0f)
            return false;
        out = math::Vec2(pos.x + size.x * 0.3f, (first + last) * 0.5f);
        return true;
    }

    void ClickRow(ui::UIListWidget& list, int row) {
        // Rows are where the list lays them out once the panel stands still.
        for (int i = 0; i < 300 && list.GetRoot()->IsAnimating(); ++i)
            harness->Frames(1);
        math::Vec2 at;
        ASSERT_TRUE(RowPoint(list, row, at)) << "row " << row << " is not on screen";
        Click(at, 0, 3);
    }

    std::unique_ptr<MORVSysOpt> hooks;
    std::unique_ptr<AppHarness> harness;
    std::vector<std::string> opening;
};

} // namespace harness
