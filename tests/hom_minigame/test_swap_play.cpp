// The postcard puzzle as a player meets it in the running sample game: nine tiles dealt off their places
// and turned, the rotate button on the selected tile, an exchange by two clicks, then the hints solve it
// and the puzzle closes with its keyword; a second opening is skipped to its end.
#include <gtest/gtest.h>

#include <string>

#include "app/in_game_fixture.h"
#include "game/morv_game_state.h"
#include "game/morv_sys_opt.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_swapbase.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/kinds/hom_item_manipulator.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class SwapPlay : public harness::InGameTest {
protected:
    static hom::HOMMinigamePictureSwap* Game(hom::HOMMinigameOverlay* overlay) {
        return overlay && overlay->GetHolder()
                   ? dynamic_cast<hom::HOMMinigamePictureSwap*>(overlay->GetHolder()->game.get())
                   : nullptr;
    }
    static math::Vec2 Middle(hom::HOMItem* item) { return item->position + item->size * 0.5f; }
};

TEST_F(SwapPlay, ThePostcardIsPlayedWithTheRotateButtonAndSolvedByHints) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMMinigameOverlay* overlay = OpenMinigame("lp19");
    hom::HOMMinigamePictureSwap* game = Game(overlay);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->pieces.size(), 9u);
    EXPECT_EQ(game->rotateSteps, 4);
    for (const auto& piece : game->pieces) {
        EXPECT_FALSE(game->IsInPlace(piece.get(), -1, false)) << piece->item->name;
        EXPECT_EQ(piece->item->GetImage().empty(), false);
    }
    ASSERT_NE(game->rotator, nullptr);
    EXPECT_TRUE(game->rotator->removed);

    // The player picks a tile: the rotate button sits on it with its picture.
    hom::HOMSwapPiece* first = game->pieces[0].get();
    Click(Middle(first->item));
    ASSERT_EQ(game->selection, first);
    harness->Frames(2);
    EXPECT_FALSE(game->rotator->removed);
    EXPECT_EQ(game->rotator->GetTarget(), first->item);
    EXPECT_TRUE(game->rotator->offIcon.HasImage());
    // The button turns the tile a quarter.
    const int turned = first->rotation;
    Click(Middle(first->item));
    EXPECT_EQ(first->rotation, (turned + 1) % 4);
    // A second tile: the two exchange places.
    if (game->selection != first) {
        Click(Middle(first->item));
    }
    hom::HOMSwapPiece* second = game->pieces[1].get();
    const int firstSlot = first->slot;
    const int secondSlot = second->slot;
    const math::Vec2 secondPlace = second->item->position;
    Click(Middle(second->item));
    EXPECT_EQ(first->slot, secondSlot);
    EXPECT_EQ(second->slot, firstSlot);
    harness->Frames(10);
    EXPECT_NEAR(first->item->position.x, secondPlace.x, 1e-4f);

    // Hints solve the rest, each one clicking or turning for the player.
    for (int hint = 0; hint < 40 && !game->done; ++hint) {
        overlay->OnHintRequest(0);
        harness->Frames(20);
    }
    ASSERT_TRUE(game->done);
    EXPECT_TRUE(WaitClosed("lp19"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp19_done"));
}

TEST_F(SwapPlay, TheSkipSolvesThePostcardAStepAFrame) {
    ASSERT_TRUE(harness->Start());
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    EnterPlay();
    hom::HOMMinigameOverlay* overlay = OpenMinigame("lp19");
    hom::HOMMinigamePictureSwap* game = Game(overlay);
    ASSERT_NE(game, nullptr);
    game->SolveAndFinish();
    EXPECT_TRUE(game->solving);
    EXPECT_TRUE(WaitClosed("lp19"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp19_done"));
}

} // namespace
