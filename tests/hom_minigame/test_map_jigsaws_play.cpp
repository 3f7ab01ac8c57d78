// The van's three map puzzles as a player meets them: each parcel clicked in the van, its pieces turned
// by clicks and dragged home from wherever the deal left them (the deal uses rand, so every test reads
// where the pieces lie), the refused drops shown, and the parcel's keyword set when the puzzle closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameflow/ui_popup.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_jigsaw.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_widget.h"
#include "parcel_play.h"

namespace {

using hom::HOMJigsawPiece;

class MapJigsawsPlay : public gallery_play::ParcelPlay {
protected:
    // Into the van as a player, then a click on the parcel; its puzzle once it has opened.
    template <typename T> T* OpenParcel(const std::string& puzzle) {
        game = ParcelPlay::OpenParcel<hom::HOMMinigameJigsaw>("rm049", puzzle);
        return dynamic_cast<T*>(game);
    }
    // Pressed on the piece's middle, carried in steps until its corner lies on the target, let go.
    void Drag(const HOMJigsawPiece* piece, const math::Vec2& target) {
        const math::Vec2 from = Middle(piece->item);
        const math::Vec2 to = target + piece->item->size * 0.5f;
        harness->MoveMouse(from.x, from.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(2);
        for (int step = 1; step <= 4; ++step) {
            const math::Vec2 at = from + (to - from) * (float(step) / 4.0f);
            harness->MoveMouse(at.x, at.y);
            harness->Frames(2);
        }
        harness->Button(0, false);
        Settle();
    }
    // A click without moving turns the piece one step back.
    void TurnHome(const HOMJigsawPiece* piece) {
        for (int i = 0; i < 4 && piece->orientation != 0; ++i) {
            Click(Middle(piece->item), 0, 3);
        }
        EXPECT_EQ(piece->orientation, 0) << piece->item->name;
        EXPECT_NEAR(piece->item->rotation, 0.0f, 1e-4f) << piece->item->name;
    }
    void Settle() {
        harness->Frames(3);
        for (int i = 0; i < 120 && game->IsBusy(); ++i) {
            harness->Frames(1);
        }
    }
    // Within a pixel: the pointer travels in whole client pixels.
    static bool AtHome(const HOMJigsawPiece* piece) {
        const math::Vec2 d = piece->item->position - piece->home;
        return std::fabs(d.x) < 1.5f / 1024.0f && std::fabs(d.y) < 1.5f / 768.0f;
    }
    HOMJigsawPiece* PieceNamed(const std::string& name) const {
        for (const auto& piece : game->pieces) {
            if (piece->item->name == name) {
                return piece.get();
            }
        }
        ADD_FAILURE() << "no piece " << name;
        return nullptr;
    }
    void PlaceHome(const HOMJigsawPiece* piece) {
        ASSERT_NE(piece, nullptr);
        Drag(piece, piece->home);
        EXPECT_TRUE(piece->placed) << piece->item->name;
        EXPECT_TRUE(AtHome(piece)) << piece->item->name;
    }

    hom::HOMMinigameJigsaw* game = nullptr;
};

TEST_F(MapJigsawsPlay, TheCountyMapsQuartersAreTurnedByClicksAndDraggedHome) {
    auto* map = OpenParcel<hom::HOMMinigameJigsaw>("lp29");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->pieces.size(), 4u);
    EXPECT_EQ(map->rotateAngles, 4);
    for (const auto& piece : map->pieces) {
        EXPECT_FALSE(piece->placed) << piece->item->name;
        EXPECT_NEAR(piece->item->rotation, float(piece->orientation) * 90.0f, 1e-4f) << piece->item->name;
    }
    // A quarter still turned is refused at home and goes back where it was picked up.
    for (const auto& owned : map->pieces) {
        HOMJigsawPiece* piece = owned.get();
        if (piece->orientation == 0) {
            continue;
        }
        const math::Vec2 start = piece->item->position;
        Drag(piece, piece->home);
        EXPECT_FALSE(piece->placed) << piece->item->name;
        EXPECT_NEAR(piece->item->position.x, start.x, 1e-5f);
        EXPECT_NEAR(piece->item->position.y, start.y, 1e-5f);
        break;
    }
    // Upright but dropped 30 pixels off: back again.
    HOMJigsawPiece* first = map->pieces[0].get();
    TurnHome(first);
    const math::Vec2 start = first->item->position;
    Drag(first, first->home + math::Vec2(30.0f / 1024.0f, 0.0f));
    EXPECT_FALSE(first->placed);
    EXPECT_NEAR(first->item->position.x, start.x, 1e-5f);
    for (const auto& piece : map->pieces) {
        TurnHome(piece.get());
        PlaceHome(piece.get());
    }
    ExpectClosedAndReturned("lp29");
}

TEST_F(MapJigsawsPlay, TheSeaChartsPiecesGoDownInOrder) {
    auto* chart = OpenParcel<hom::HOMMinigameOrderedJigsaw>("lp30");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->pieces.size(), 3u);
    HOMJigsawPiece* isle = PieceNamed("lp30_isle");
    ASSERT_NE(isle, nullptr);
    // The island before the chart: refused with the message box.
    const math::Vec2 start = isle->item->position;
    Drag(isle, isle->home);
    EXPECT_FALSE(isle->placed);
    EXPECT_NEAR(isle->item->position.x, start.x, 1e-5f);
    for (int i = 0; i < 60 && prompts.empty(); ++i) {
        if (!AnswerPrompt()) {
            harness->Frames(1);
        }
    }
    ASSERT_EQ(prompts.size(), 1u);
    // The box shows the text id or its text.
    EXPECT_TRUE(prompts[0] == "wrong_order" || prompts[0].find("cannot go down yet") != std::string::npos)
        << prompts[0];
    for (int i = 0; i < 120 && PromptShown(); ++i) {
        harness->Frames(1);
    }
    ASSERT_FALSE(PromptShown());
    PlaceHome(PieceNamed("lp30_chart"));
    PlaceHome(isle);
    PlaceHome(PieceNamed("lp30_compass"));
    EXPECT_EQ(prompts.size(), 1u);
    ExpectClosedAndReturned("lp30");
}

// A press on the skip button over a piece lying under it is the button's: the piece is not picked up,
// which would lock the button pressed, and the map is skipped.
TEST_F(MapJigsawsPlay, APieceUnderTheSkipButtonLeavesThePressToTheButton) {
    auto* moor = OpenParcel<hom::HOMMinigameMultiRoundJigsaw>("lp31");
    ASSERT_NE(moor, nullptr);
    ui::UIWidget* skip = ChargedSkip(moor);
    ASSERT_NE(skip, nullptr);
    HOMJigsawPiece* half = PieceNamed("lp31_half1");
    ASSERT_NE(half, nullptr);
    // Any other piece dealt there goes aside; this first-round one goes under the button.
    for (const auto& piece : moor->pieces)
        if (piece.get() != half && piece->item && piece->item->HitTest(Middle(skip)))
            piece->item->SetPos(math::Vec2(0.4f, 0.3f), true);
    half->item->SetPos(Middle(skip) - half->item->size * 0.5f, true);
    harness->Frames(2);
    ASSERT_EQ(moor->FindPiece(moor->room->items.FindAt(Middle(skip), 0, -1)), half) << "the piece lies under the button";
    harness->MoveMouse(Middle(skip).x, Middle(skip).y);
    harness->Frames(2);
    harness->Button(0, true);
    harness->Frames(2);
    EXPECT_EQ(moor->dragged, nullptr) << "the press picked up the piece under the button";
    harness->Button(0, false);
    harness->Frames(3);
    ExpectClosedAndReturned("lp31");
}

TEST_F(MapJigsawsPlay, TheMoorMapIsLaidInTwoRounds) {
    auto* moor = OpenParcel<hom::HOMMinigameMultiRoundJigsaw>("lp31");
    ASSERT_NE(moor, nullptr);
    ASSERT_EQ(moor->pieces.size(), 4u);
    hom::HOMItem* outline1 = moor->room->items.FindByName("lp31_outline1");
    hom::HOMItem* outline2 = moor->room->items.FindByName("lp31_outline2");
    ASSERT_NE(outline1, nullptr);
    ASSERT_NE(outline2, nullptr);
    EXPECT_TRUE(outline1->IsVisible());
    EXPECT_FALSE(outline2->IsVisible());
    // The road belongs to the second round: refused at home in the first.
    HOMJigsawPiece* road = PieceNamed("lp31_road");
    ASSERT_NE(road, nullptr);
    Drag(road, road->home);
    EXPECT_FALSE(road->placed);
    PlaceHome(PieceNamed("lp31_half1"));
    EXPECT_EQ(moor->currentRound, 1);
    PlaceHome(PieceNamed("lp31_half2"));
    EXPECT_EQ(moor->currentRound, 2);
    harness->Frames(60);
    EXPECT_FALSE(outline1->IsVisible());
    EXPECT_TRUE(outline2->IsVisible());
    PlaceHome(road);
    PlaceHome(PieceNamed("lp31_rail"));
    ExpectClosedAndReturned("lp31");
}

} // namespace
