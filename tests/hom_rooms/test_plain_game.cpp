// The plain game as a player meets it: "start_bg" on the main menu, the platform with its tooltips and
// cursors, scrolling at the edge, a keyword that shows an item, and a change of room.
#include <gtest/gtest.h>

#include <string>

#include "app/app_harness.h"
#include "app/game_opening.h"
#include "foundation/console.h"
#include "game/morv_sys_opt.h"
#include "game/morv_game_state.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class PlainGame : public ::testing::Test {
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
    // Clicks the middle of a widget as the player would.
    void ClickWidget(ui::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        harness->MoveMouse(widget->GetPos().x + widget->GetSize().x * 0.5f,
                           widget->GetPos().y + widget->GetSize().y * 0.5f);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        harness->Button(0, false);
        harness->Frames(1);
    }
    // The middle of a room item on the screen, with the room's scroll.
    static void Middle(hom::HOMRoom* room, const std::string& name, float& x, float& y) {
        hom::HOMItem* item = room->items.FindByName(name);
        ASSERT_NE(item, nullptr) << name;
        x = item->position.x + item->size.x * 0.5f - room->offset.x;
        y = item->position.y + item->size.y * 0.5f - room->offset.y;
    }

    std::unique_ptr<MORVSysOpt> hooks;
    std::unique_ptr<harness::AppHarness> harness = std::make_unique<harness::AppHarness>();
};

TEST_F(PlainGame, StartHoverScrollShowAnItemAndChangeRoom) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(harness->AcceptFirstProfile());
    ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
    ASSERT_NE(menu, nullptr);
    ClickWidget(menu->FindChild("start_bg"));
    for (int i = 0; i < 300 && (!Play() || gameflow::GameFlowManager::Instance().transitions.IsRunning());
         ++i)
        harness->Frames(1);
    harness->Frames(2);
    harness::PassOpening(*harness);
    MORVGameState* play = Play();
    ASSERT_NE(play, nullptr) << "the start button enters the play screen";
    hom::HOMRoom* room = play->GetRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name, "rm001");
    EXPECT_EQ(room->widthPx, 1600);

    // Hover: the exit's cursor, the note's description on the tooltip.
    float x = 0.0f, y = 0.0f;
    Middle(room, "rm001_exit_left", x, y);
    harness->MoveMouse(x, y);
    harness->Frames(3);
    EXPECT_EQ(room->hoverItem, room->items.FindByName("rm001_exit_left"));
    EXPECT_EQ(hom::HOMCursorManager::Instance().GetCurrentId(), hom::HOMCursorManager::kLeft);
    Middle(room, "rm001_note", x, y);
    harness->MoveMouse(x, y);
    harness->Frames(3);
    EXPECT_EQ(util::ToNarrow(MORVGameUI::Instance().GetTooltip().text), "RM001_NOTE_DESC");
    EXPECT_EQ(hom::HOMCursorManager::Instance().GetCurrentId(), hom::HOMCursorManager::kNormal);

    // The wide platform scrolls while the pointer rests at the right edge.
    harness->MoveMouse(0.995f, 0.5f);
    harness->Frames(30);
    EXPECT_GT(room->offset.x, 0.01f);

    // A keyword from the console shows the hidden card at once.
    hom::HOMItem* card = room->items.FindByName("rm001_codecard");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->IsVisible());
    console::Console::Instance().Execute("Engine.SetKeywords('rm001_mirror_broken')");
    EXPECT_TRUE(card->IsVisible());

    // The console changes the room; the fade carries the player into the booking hall.
    console::Console::Instance().Execute("RequestRoomChange('rm002')");
    harness->Frames(2);
    EXPECT_EQ(play->GetWaitMode(), HOMGameState::kWaitHeld) << "the fade runs";
    for (int i = 0; i < 400 && play->GetWaitMode() != HOMGameState::kWaitNone; ++i)
        harness->Frames(1);
    room = play->GetRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name, "rm002");
    EXPECT_EQ(play->GetWaitMode(), HOMGameState::kWaitNone) << "arrived, the transition is over";
    EXPECT_EQ(harness->Count(harness->LogText(), "Unable to load room"), 0u);
}

} // namespace
