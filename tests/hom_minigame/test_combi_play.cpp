// The lock close-ups as a player meets them in the running sample game: the arrow tiles clicked and
// right-clicked round, the luggage lock's wheels turned to each number and back as its tag says, the music
// box solved by hints, and the turning rings skipped.
#include <gtest/gtest.h>

#include <string>

#include "foundation/combination.h"
#include "game/morv_game_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_minigame_office.h"
#include "game/morv_sys_opt.h"
#include "game/morv_win_fx.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_combi.h"
#include "hom/minigame/hom_minigame_combi_switch.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class CombiPlay : public gallery_play::ParcelPlay {
protected:
    void SetUp() override {
        ParcelPlay::SetUp();
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        EnterPlay();
    }
    template <typename T = hom::HOMMinigameCombi> T* Open(const std::string& name) {
        overlay = OpenMinigame(name);
        return Game<T>(overlay);
    }
    // The item's middle, which no item in front of it and no panel covers in these close-ups.
    void ClickItem(hom::HOMItem* item, int button = 0) {
        ASSERT_NE(item, nullptr);
        const math::Vec2 p = item->position + item->size * 0.5f;
        ASSERT_EQ(item->room->items.FindAt(p, 0, -1), item) << item->name;
        ASSERT_FALSE(ui::UIManager::Instance().IsPointOverUI(p)) << item->name;
        Click(p, button);
    }

    // Each wheel on to the tag's first number, then back to its second.
    void TurnLuggageLockOpen(hom::HOMMinigameCombi& lock) {
        const int numbers[3][2] = {{3, 1}, {4, 2}, {2, 5}};
        for (size_t i = 0; i < 3; ++i) {
            hom::HOMCombiSwitch& wheel = *lock.switches[i];
            ClickItem(wheel.item);
            for (int n = 0; n < 6 && wheel.current != numbers[i][0]; ++n)
                ClickItem(wheel.item);
            for (int n = 0; n < 6 && wheel.current != numbers[i][1]; ++n)
                ClickItem(wheel.item, 1);
            EXPECT_EQ(wheel.item->image,
                      "lp05_wheel" + std::to_string(i + 1) + "_00" + std::to_string(numbers[i][1] + 1));
            EXPECT_TRUE(lock.FindDial(wheel.item)->IsDone()) << wheel.name;
        }
    }

    hom::HOMMinigameOverlay* overlay = nullptr;
};

TEST_F(CombiPlay, TheArrowTilesAndTheLuggageLockAreTurnedOpen) {
    // The signal board: every tile clicked on (the odd ones right-clicked back) until its arrow is up.
    hom::HOMMinigameCombi* board = Open("lp05b");
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->switches.size(), 4u);
    EXPECT_EQ(board->switches[3]->images.size(), 4u);
    for (size_t i = 0; i < board->switches.size(); ++i) {
        hom::HOMCombiSwitch& tile = *board->switches[i];
        EXPECT_NE(tile.current, 0);
        for (int n = 0; n < 4 && tile.current != 0; ++n)
            ClickItem(tile.item, int(i % 2));
        EXPECT_EQ(tile.current, 0) << tile.name;
        // Correct tiles are locked.
        ClickItem(tile.item);
        EXPECT_EQ(tile.current, 0) << tile.name;
    }
    EXPECT_EQ(board->switches[3]->item->image, "lp05b_tile4");
    ExpectClosedAndReturned("lp05b");

    // The luggage lock: each wheel on to its first number, then back to its second.
    hom::HOMMinigameCombi* lock = Open("lp05");
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(lock->combinations, nullptr);
    ASSERT_EQ(lock->switches.size(), 3u);
    TurnLuggageLockOpen(*lock);
    ExpectClosedAndReturned("lp05");
}

// The opened lock stays up for its end delay, so the player sees it open, and then closes by itself.
TEST_F(CombiPlay, TheOpenedLuggageLockStaysUpAMomentBeforeItCloses) {
    hom::HOMMinigameCombi* lock = Open("lp05");
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->switches.size(), 3u);
    TurnLuggageLockOpen(*lock);
    ASSERT_TRUE(lock->done);
    harness->Frames(30);
    EXPECT_TRUE(IsOpen("lp05"));
    ASSERT_TRUE(lock->IsEnding());
    const auto* show = dynamic_cast<const MORVMinigameWinFX*>(lock->endDelay.get());
    ASSERT_NE(show, nullptr) << "the close-ups' win show over the opened wheels";
    EXPECT_TRUE(show->started);
    EXPECT_FALSE(show->finished);
    ExpectClosedAndReturned("lp05");
}

TEST_F(CombiPlay, TheLuggageLockTakesSteadyClicksAndSaysWhyItStaysShut) {
    hom::HOMMinigameCombi* lock = Open("lp05");
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->switches.size(), 3u);
    // Clicks a third of a second apart: every one turns its wheel.
    const auto clicks = [&](size_t wheel, int count, int button) {
        hom::HOMItem* item = lock->switches[wheel]->item;
        for (int n = 0; n < count; ++n)
            Click(item->position + item->size * 0.5f, button, 18);
    };
    // The tag's last numbers set the short way, straight on (once round at least): the lock stays shut and
    // says why.
    const int shortWay[3] = {1, 2, 5};
    for (size_t i = 0; i < 3; ++i) {
        const int from = lock->switches[i]->current;
        clicks(i, 6 + (shortWay[i] - from + 6) % 6, 0);
        EXPECT_EQ(lock->switches[i]->current, shortWay[i]) << lock->switches[i]->name << " from " << from;
    }
    EXPECT_FALSE(lock->done);
    EXPECT_EQ(Tooltip(), MORVMinigameLuggageLock::kShutText);
    // Turned back off its number, the wheel starts again, and says so.
    clicks(0, 1, 1);
    EXPECT_EQ(Tooltip(), MORVMinigameLuggageLock::kRestartText);
    // The hint says the wheel's next move, on and then back.
    const auto hint = [&] {
        overlay->GetHolder()->OnHint(0);
        harness->Frames(2);
        return Tooltip();
    };
    EXPECT_EQ(hint(), MORVMinigameLuggageLock::kHintOnText);
    clicks(0, 3, 0);
    EXPECT_EQ(lock->switches[0]->current, 3);
    EXPECT_EQ(hint(), MORVMinigameLuggageLock::kHintBackText);
    clicks(0, 2, 1);
    EXPECT_TRUE(lock->FindDial(lock->switches[0]->item)->IsDone());
    // The next wheel's turn on, with that wheel rung.
    EXPECT_EQ(hint(), MORVMinigameLuggageLock::kHintOnText);
    const MORVHintController* rung = MORVGameUI::Instance().GetHintController();
    ASSERT_TRUE(rung != nullptr && rung->GetTarget() != nullptr);
    EXPECT_EQ(rung->GetTarget()->item, lock->switches[1]->item);
}

TEST_F(CombiPlay, TheMusicBoxIsSolvedByHintsAndTheRingsAreSkipped) {
    auto* box = Open<hom::HOMMinigameCombiSwitch>("lp08");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->triggers.size(), 2u);
    ASSERT_EQ(box->switches.size(), 3u);
    for (int i = 0; i < 4 && IsOpen("lp08") && !box->done; ++i) {
        overlay->GetHolder()->OnHint(0);
        for (int f = 0; f < 300 && !box->steps.empty(); ++f)
            harness->Frames(1);
        harness->Frames(5);
    }
    ExpectClosedAndReturned("lp08");

    auto* rings = Open<hom::HOMMinigameCombiSwitchRot>("lp09");
    ASSERT_NE(rings, nullptr);
    ASSERT_EQ(rings->switches.size(), 3u);
    // A button turns two rings at their speed.
    hom::HOMItem* ring = rings->switches[0]->item;
    const int before = rings->switches[0]->current;
    ClickItem(rings->room->items.FindByName("lp09_button1_001"));
    harness->Frames(2);
    EXPECT_EQ(rings->switches[0]->current, (before + 1) % 4);
    harness->Frames(120);
    EXPECT_FLOAT_EQ(ring->rotation, float(rings->switches[0]->current) * 90.0f);
    ui::UIWidget* skip = ChargedSkip(rings);
    ASSERT_NE(skip, nullptr);
    Click(skip->GetPos() + skip->GetSize() * 0.5f);
    ExpectClosedAndReturned("lp09");
}

} // namespace
