// The counter's hidden-object scene as a player meets it in the running sample game: the list over the
// close-up, two finds, leaving and a restart of the game, the scene continued where it was left, played to
// its reward, and the finished scene refused afterwards.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/in_game_fixture.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "game/morv_game_state.h"
#include "game/morv_pause_panel.h"
#include "game/morv_sys_opt.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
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

class HOPlay : public harness::InGameTest {
protected:
    static hom::HOMMinigameHO* Scene(hom::HOMMinigameOverlay* overlay) {
        return overlay && overlay->GetHolder()
                   ? dynamic_cast<hom::HOMMinigameHO*>(overlay->GetHolder()->game.get())
                   : nullptr;
    }
    // The point of the item's picture nearest its middle that no item in front of it and no panel covers
    // (edge pixels are left to the hit tests' rounding).
    static bool PointOn(hom::HOMRoom* room, hom::HOMItem* item, math::Vec2& point) {
        float best = 2.0f;
        for (int gy = 0; gy < 9; ++gy)
            for (int gx = 0; gx < 9; ++gx) {
                const float fx = (float(gx) + 0.5f) / 9.0f, fy = (float(gy) + 0.5f) / 9.0f;
                const math::Vec2 p = item->position + math::Vec2(item->size.x * fx, item->size.y * fy);
                const float away = (fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f);
                if (away < best && room->items.FindAt(p, 0, -1) == item &&
                    !ui::UIManager::Instance().IsPointOverUI(p)) {
                    point = p;
                    best = away;
                }
            }
        return best < 2.0f;
    }
    void ClickItem(hom::HOMMinigameHO* game, hom::HOMItem* item) {
        math::Vec2 p;
        ASSERT_TRUE(PointOn(game->room, item, p)) << item->name;
        Click(p.x, p.y);
    }
    // Frames until the scene has closed, answering the reward popup that hands over the key (and a closing prompt, should one come).
    bool WaitWon(const std::string& name) {
        bool rewarded = false;
        for (int i = 0; i < 900 && (IsOpen(name) || hom::HOMRewardPopup::Instance().IsShowing()); ++i) {
            ui::UIWidget* panel = MORVPromptIcon::Instance().GetPanel();
            ui::UIWidget* ok = panel ? panel->FindChild("PromptOK") : nullptr;
            hom::HOMRewardPopup& reward = hom::HOMRewardPopup::Instance();
            if (ok && panel->IsShown() && !panel->HasMovers()) {
                Click(ok->GetPos() + ok->GetSize() * 0.5f);
            } else if (reward.IsShowing() && reward.okButton && reward.panel && reward.panel->IsShown() &&
                       !reward.panel->HasMovers()) {
                Click(reward.okButton->GetPos() + reward.okButton->GetSize() * 0.5f);
                rewarded = true;
            }
            harness->Frames(1);
        }
        EXPECT_TRUE(rewarded) << "the key's popup showed";
        return !IsOpen(name);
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
};

TEST_F(HOPlay, TheCounterIsFoundAcrossARestartAndGivesTheKey) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMMinigameOverlay* overlay = OpenMinigame("ho001a");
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
    overlay = OpenMinigame("ho001a");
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
    EXPECT_TRUE(WaitWon("ho001a"));
    ASSERT_NE(hom::HOMInventory::Instance(), nullptr);
    EXPECT_NE(hom::HOMInventory::Instance()->FindEntry("rm003_key"), nullptr);
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("ho001a_done"));
    // A finished scene does not open again.
    EXPECT_EQ(OpenMinigame("ho001a"), nullptr);
}

// The skip button's way: everything found at once counts as a win, with its reward and keyword.
TEST_F(HOPlay, ASkippedSceneIsWon) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMMinigameHO* game = Scene(OpenMinigame("ho001a"));
    ASSERT_NE(game, nullptr);
    game->SolveAndFinish();
    EXPECT_TRUE(WaitWon("ho001a"));
    EXPECT_NE(hom::HOMInventory::Instance()->FindEntry("rm003_key"), nullptr);
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("ho001a_done"));
}

TEST_F(HOPlay, TheDrawerShowsAPictureRowAndTheLockerIsPlayedInPairs) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();

    // The drawer: four of its five objects, the first four unfound ones shown as icons.
    hom::HOMMinigameOverlay* overlay = OpenMinigame("ho001b");
    hom::HOMMinigameHO* drawer = Scene(overlay);
    ASSERT_NE(drawer, nullptr);
    ASSERT_EQ(drawer->items.size(), 4u);
    auto* row = dynamic_cast<hom::HOMHOSpriteUI*>(drawer->panel);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->list, nullptr);
    ASSERT_EQ(row->list->GetColumnCount(), 4);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(row->list->CellAt(0, column)->imageName,
                  "icon_" + drawer->items[size_t(column)]->info->Name + "_sm");
    ClickItem(drawer, drawer->items[0]->item);
    EXPECT_TRUE(drawer->items[0]->found);
    EXPECT_EQ(row->list->CellAt(0, 0)->imageName, "icon_" + drawer->items[1]->info->Name + "_sm");
    EXPECT_TRUE(row->list->CellAt(0, 3)->imageName.empty());
    drawer->exitRequested = true;
    harness->Frames(90);
    EXPECT_FALSE(IsOpen("ho001b"));

    // The locker: four pairs; a wrong second item drops the selection (ResetOnWrong).
    overlay = OpenMinigame("ho002a");
    auto* locker = dynamic_cast<hom::HOMMinigameHOPair*>(Scene(overlay));
    ASSERT_NE(locker, nullptr);
    ASSERT_EQ(locker->pairs.size(), 4u);
    hom::HOMRoom* room = locker->room;
    hom::HOMItem* glove = room->items.FindByName("ho002a_glove001");
    ClickItem(locker, glove);
    EXPECT_TRUE(glove->IsSelected());
    ClickItem(locker, room->items.FindByName("ho002a_boot001"));
    EXPECT_FALSE(glove->IsSelected());
    for (const char* shape : {"glove", "boot", "key", "badge"}) {
        ClickItem(locker, room->items.FindByName(std::string("ho002a_") + shape + "001"));
        ClickItem(locker, room->items.FindByName(std::string("ho002a_") + shape + "002"));
    }
    EXPECT_TRUE(locker->IsSolved());
    EXPECT_TRUE(WaitClosed("ho002a"));
    EXPECT_NE(hom::HOMInventory::Instance()->FindEntry("lens"), nullptr);
}

} // namespace
