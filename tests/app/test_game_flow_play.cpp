// Game-flow keywords in the running sample game where they meet the play screen, the inventory and the
// mini-games: a hint on a UI widget lasts while the widget shows, three items added at once fly one by
// one, a mini-game started from a running one asks that one to leave, and one that refuses to be left
// stays open unless forced.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_game_actions.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_inventory.h"
#include "in_game_fixture.h"

namespace {

class GameFlowPlay : public harness::InGameTest {
protected:
    // One action of the keyword, made as the factory makes it, started in the room.
    template <typename Action>
    std::unique_ptr<hom::HOMAction> Start(hom::HOMRoom* room, const std::string& keyword,
                                          const std::string& var1, const std::string& var2 = "",
                                          const std::string& var3 = "") {
        row = std::make_unique<ActionInfo>();
        row->Name = "t";
        row->Action = keyword;
        row->Var1 = var1;
        row->Var2 = var2;
        row->Var3 = var3;
        auto action = std::make_unique<Action>(room, row.get(), nullptr);
        action->Start();
        return action;
    }
    static int InventoryCount(const std::string& item) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        const hom::HOMInventoryEntry* entry = inventory ? inventory->FindEntry(item) : nullptr;
        return entry ? entry->count - entry->pendingCount : 0;
    }

    std::unique_ptr<ActionInfo> row;
};

TEST_F(GameFlowPlay, AHintOnAWidgetLastsWhileTheWidgetShows) {
    hom::HOMRoom* room = EnterRoom("rm001");
    ASSERT_NE(room, nullptr);
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("game_screen");
    ASSERT_NE(panel, nullptr);
    hom::HOMEffectManager& effects = hom::HOMEffectManager::Instance();
    const size_t before = effects.GetEffects().size();
    // Ticked as the room ticks the actions it runs.
    auto frames = [&](hom::HOMAction& action, int n) {
        for (int i = 0; i < n && !action.IsFinished(); ++i) {
            harness->Frames(1);
            action.Tick(1.0f / 60.0f);
        }
    };

    auto hint = Start<hom::HOMActionHintWidget>(room, "HINT_WIDGET", "game_screen", "MenuBtn");
    frames(*hint, 60);
    ASSERT_FALSE(hint->IsFinished()) << "runs while the button shows";
    EXPECT_EQ(effects.GetEffects().size(), before + 1);
    panel->SetVisible(false);
    frames(*hint, 3);
    EXPECT_TRUE(hint->IsFinished()) << "ends once its panel is hidden";
    hint.reset();
    harness->Frames(1);
    EXPECT_EQ(effects.GetEffects().size(), before) << "and its effect goes with it";

    // Left alone, it ends with its effect (three seconds).
    panel->SetVisible(true);
    hint = Start<hom::HOMActionHintWidget>(room, "HINT_WIDGET", "game_screen", "MenuBtn");
    frames(*hint, 2);
    ASSERT_FALSE(hint->IsFinished());
    frames(*hint, 600);
    EXPECT_TRUE(hint->IsFinished());
    hint.reset();
    harness->Frames(1);
    EXPECT_EQ(effects.GetEffects().size(), before);
}

TEST_F(GameFlowPlay, ThreeItemsAddedAtOnceFlyOneByOne) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
    for (const char* name : {"gear", "wrench", "fuse"}) {
        auto* record = const_cast<ItemInfo*>(ItemData::Instance().Find(name));
        ASSERT_NE(record, nullptr);
        record->FlyInFX = "go_inv";
    }
    hom::HOMItemTransitionManager& flights = hom::HOMItemTransitionManager::Instance();
    const int before = flights.Count();
    auto action = Start<hom::HOMActionAddInventory>(room, "ADD_INVENTORY", "gear", "wrench", "fuse");
    EXPECT_EQ(flights.Count(), before + 3) << "one flight per name";
    EXPECT_EQ(InventoryCount("gear"), 0) << "the flights deliver them";
    for (int i = 0; i < 600 && flights.Count() > before; ++i)
        harness->Frames(1);
    EXPECT_EQ(InventoryCount("gear"), 1);
    EXPECT_EQ(InventoryCount("wrench"), 1);
    EXPECT_EQ(InventoryCount("fuse"), 1);
}

TEST_F(GameFlowPlay, AMiniGameStartedFromARunningOneAsksThatOneToLeave) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    hom::HOMMinigameOverlay* running = OpenMinigame("ho001a");
    ASSERT_NE(running, nullptr);
    ASSERT_NE(running->holder, nullptr);
    ASSERT_NE(running->holder->game, nullptr);
    ASSERT_FALSE(running->holder->game->exitRequested);

    auto action =
        Start<hom::HOMActionStartMinigame>(room, "START_MINIGAME", "ho002a", "from_counter", "back");
    EXPECT_EQ(running->holder->returnArgument, "back");
    EXPECT_TRUE(running->holder->game->exitRequested);
    harness->Frames(2);
    auto* opened = dynamic_cast<hom::HOMMinigameOverlay*>(
        hom::HOMPopupManager::Instance().FindOverlay(std::string(), hom::HOMOverlay::kTypeMinigame, running));
    ASSERT_NE(opened, nullptr) << "the new game is queued and opens";
    ASSERT_NE(opened->holder, nullptr);
    EXPECT_EQ(opened->holder->chainArgument, "from_counter");
    EXPECT_TRUE(opened->holder->returnArgument.empty());
}

TEST_F(GameFlowPlay, CloseMinigameLeavesAGameThatRefusesUnlessForced) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    // {the game is done (it refuses to be left), Var1, Var2, the overlay is asked to close}; an open
    // overlay bears its mini-game's name.
    struct Case {
        bool done;
        const char* name;
        const char* force;
        bool closes;
    };
    const Case cases[] = {{false, "", "", true},         {false, "HO001A", "", true},
                          {false, "ho002a", "1", false}, {true, "ho001a", "", false},
                          {true, "", "0", false},        {true, "ho001a", "1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.done ? "done" : "playing") + " name=" + c.name + " force=" + c.force);
        hom::HOMMinigameOverlay* overlay = OpenMinigame("ho001a");
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->holder, nullptr);
        hom::HOMMinigameBase* game = overlay->holder->game.get();
        ASSERT_NE(game, nullptr);
        game->done = c.done;
        auto action = Start<hom::HOMActionCloseMinigame>(room, "CLOSE_MINIGAME", c.name, c.force);
        EXPECT_EQ(overlay->closeRequested, c.closes);
        EXPECT_EQ(game->exitRequested, c.closes);
        // Out of the way for the next case.
        overlay->closeRequested = true;
        for (int i = 0; i < 300 && !hom::HOMPopupManager::Instance().GetEntries().empty(); ++i)
            harness->Frames(1);
        ASSERT_TRUE(hom::HOMPopupManager::Instance().GetEntries().empty());
    }
}

} // namespace
