// The counter's hidden-object scene as a player meets it in the running sample game: the list over the
// close-up, two finds, leaving and a restart of the game, the scene continued where it was left, played to
// its reward, and the finished scene refused afterwards.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/app_harness.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "game/plain_game_state.h"
#include "game/plain_sys_opt.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_panels.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_listwidget.h"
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
    hom::HOMMinigameSaveData::ResetForTests();
}

class HOPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFramework();
        hooks = std::make_unique<PlainSysOpt>();
        hooks->Init();
        harness = std::make_unique<harness::AppHarness>();
    }
    void TearDown() override {
        harness.reset();
        hooks->Shutdown();
        hooks.reset();
        ResetFramework();
    }
    // Stops and starts again as a new process would, on the same save folder.
    void Restart() {
        harness->Stop();
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        hooks->Shutdown();
        hooks.reset();
        ResetFramework();
        hooks = std::make_unique<PlainSysOpt>();
        hooks->Init();
        ASSERT_TRUE(harness->Start());
    }
    static PlainGameState* Play() {
        return dynamic_cast<PlainGameState*>(gameflow::GameFlowManager::Instance().current);
    }
    void Click(float x, float y) {
        harness->MoveMouse(x, y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        harness->Button(0, false);
        harness->Frames(2);
    }
    // From the main menu into the platform.
    void EnterPlay() {
        ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
        ASSERT_NE(menu, nullptr);
        ui::UIWidget* start = menu->FindChild("start_bg");
        ASSERT_NE(start, nullptr);
        Click(start->GetPos().x + start->GetSize().x * 0.5f, start->GetPos().y + start->GetSize().y * 0.5f);
        for (int i = 0; i < 300 && (!Play() || gameflow::GameFlowManager::Instance().transitions.IsRunning());
             ++i)
            harness->Frames(1);
        harness->Frames(2);
        ASSERT_NE(Play(), nullptr);
        ASSERT_NE(Play()->GetRoom(), nullptr);
    }
    // Opens the scene over the current room as START_MINIGAME will; none when it is refused.
    hom::HOMMinigameOverlay* Open(const std::string& name) {
        auto* overlay = new hom::HOMMinigameOverlay(Play()->GetRoom(), false);
        if (!overlay->Open(name, false)) {
            delete overlay;
            return nullptr;
        }
        hom::HOMPopupManager::Instance().QueueOverlay(overlay, true, "", "");
        harness->Frames(90);
        return overlay;
    }
    static hom::HOMMinigameHO* Scene(hom::HOMMinigameOverlay* overlay) {
        return overlay && overlay->GetHolder()
                   ? dynamic_cast<hom::HOMMinigameHO*>(overlay->GetHolder()->game.get())
                   : nullptr;
    }
    // A point of the item's picture that no item in front of it covers.
    static bool PointOn(hom::HOMRoom* room, hom::HOMItem* item, math::Vec2& point) {
        for (int gy = 0; gy < 9; ++gy)
            for (int gx = 0; gx < 9; ++gx) {
                const math::Vec2 p = item->position + math::Vec2(item->size.x * (float(gx) + 0.5f) / 9.0f,
                                                                 item->size.y * (float(gy) + 0.5f) / 9.0f);
                if (room->items.FindAt(p, 0, -1) == item) {
                    point = p;
                    return true;
                }
            }
        return false;
    }
    void ClickItem(hom::HOMMinigameHO* game, hom::HOMItem* item) {
        math::Vec2 p;
        ASSERT_TRUE(PointOn(game->room, item, p)) << item->name;
        Click(p.x, p.y);
    }
    void Leave(hom::HOMMinigameHO* game) {
        hom::HOMItem* exit = game->room->items.FindByName("ho001a_exit");
        ASSERT_NE(exit, nullptr);
        // A click outside is ignored while a found item still pops (0.7 s).
        for (int i = 0; i < 120 && hom::HOMItemTransitionManager::Instance().IsBusy(); ++i)
            harness->Frames(1);
        ClickItem(game, exit);
        harness->Frames(90);
    }
    static bool IsOpen(const std::string& name) {
        return hom::HOMPopupManager::Instance().FindOverlay(name, -1, nullptr) != nullptr;
    }

    std::unique_ptr<PlainSysOpt> hooks;
    std::unique_ptr<harness::AppHarness> harness;
};

TEST_F(HOPlay, TheCounterIsFoundAcrossARestartAndGivesTheKey) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMMinigameOverlay* overlay = Open("ho001a");
    hom::HOMMinigameHO* game = Scene(overlay);
    ASSERT_NE(game, nullptr);
    // Ten things to find: seven objects, the bell among them, and the three tickets as one group line.
    ASSERT_EQ(game->items.size(), 7u);
    ASSERT_EQ(game->groups.size(), 1u);
    EXPECT_EQ(game->groups[0]->count, 3);
    std::set<std::string> listed;
    for (const auto& entry : game->items)
        listed.insert(entry->info->Name);
    EXPECT_TRUE(listed.count("ho001a_bell"));
    auto* panel = dynamic_cast<hom::HOMHOUI*>(game->panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->list, nullptr);
    EXPECT_TRUE(panel->panel->visible);
    EXPECT_EQ(panel->list->GetColumnCount(), 3);
    EXPECT_TRUE(panel->HasItem("tickets"));

    // Two finds, a wrong click on the clutter, and away.
    std::vector<std::string> found;
    for (const auto& entry : game->items) {
        if (found.size() == 2)
            break;
        ClickItem(game, entry->item);
        EXPECT_TRUE(entry->found) << entry->info->Name;
        EXPECT_FALSE(entry->item->IsVisible());
        found.push_back(entry->info->Name);
    }
    ClickItem(game, game->room->items.FindByName("ho001a_parcel"));
    EXPECT_FALSE(panel->HasItem(found[0]));
    Leave(game);
    EXPECT_FALSE(IsOpen("ho001a"));

    // A new run of the game: the scene goes on where it was left.
    Restart();
    EnterPlay();
    overlay = Open("ho001a");
    game = Scene(overlay);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->firstStart);
    std::set<std::string> again;
    for (const auto& entry : game->items) {
        again.insert(entry->info->Name);
        const bool earlier = entry->info->Name == found[0] || entry->info->Name == found[1];
        EXPECT_EQ(entry->found, earlier) << entry->info->Name;
        EXPECT_EQ(entry->item->IsVisible(), !earlier) << entry->info->Name;
    }
    EXPECT_EQ(again, listed);

    // Everything else, the tickets too: the key goes to the inventory and the scene closes.
    for (const auto& entry : game->items)
        if (!entry->found)
            ClickItem(game, entry->item);
    for (const char* ticket : {"ho001a_ticket001", "ho001a_ticket002", "ho001a_ticket003"})
        ClickItem(game, game->room->items.FindByName(ticket));
    for (const auto& entry : game->items)
        EXPECT_TRUE(entry->found) << entry->info->Name;
    EXPECT_EQ(game->groups[0]->found, 3);
    EXPECT_TRUE(game->IsSolved());
    for (int i = 0; i < 600 && IsOpen("ho001a"); ++i)
        harness->Frames(1);
    EXPECT_FALSE(IsOpen("ho001a"));
    ASSERT_NE(hom::HOMInventory::Instance(), nullptr);
    EXPECT_NE(hom::HOMInventory::Instance()->FindEntry("rm003_key"), nullptr);
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("ho001a_done"));
    // A finished scene does not open again.
    EXPECT_EQ(Open("ho001a"), nullptr);
}

} // namespace
