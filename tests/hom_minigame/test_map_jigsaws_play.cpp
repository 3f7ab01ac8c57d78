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
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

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

    // Every place a piece may be dealt to keeps each piece clear of the buttons and panels: no corner of
    // it lies under one.
    void ExpectPlacesClearOfButtons(const hom::HOMMinigameJigsaw* puzzle) {
        ASSERT_NE(puzzle->layout, nullptr);
        std::vector<hom::HOMLayoutWaypoint*> places;
        puzzle->layout->GetWaypoints(places, -1);
        EXPECT_GE(places.size(), puzzle->pieces.size());
        const math::Vec2 inset(2.0f / 1024.0f, 2.0f / 768.0f);
        for (const auto& piece : puzzle->pieces) {
            const math::Vec2 size = piece->item->size;
            for (const hom::HOMLayoutWaypoint* place : places) {
                const math::Vec2 low = place->GetTopLeft(size) + inset;
                const math::Vec2 high = place->GetTopLeft(size) + size - inset;
                for (const math::Vec2& corner :
                     {low, high, math::Vec2(low.x, high.y), math::Vec2(high.x, low.y)})
                    EXPECT_FALSE(ui::UIManager::Instance().IsPointOverUI(corner))
                        << piece->item->name << " on place " << place->UID
                        << " has a corner under a button or panel at " << corner.x * 1024.0f << ","
                        << corner.y * 768.0f;
            }
        }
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
    ExpectPlacesClearOfButtons(map);
    // A quick click, pressed and let go within one frame, turns a quarter as a longer one does.
    HOMJigsawPiece* quick = map->pieces[1].get();
    const int before = quick->orientation;
    harness->MoveMouse(Middle(quick->item).x, Middle(quick->item).y);
    harness->Frames(2);
    harness->Button(0, true);
    harness->Button(0, false);
    Settle();
    EXPECT_EQ(quick->orientation, (before + 3) % 4);
    // A quarter still turned is refused at home; it stays where it was dropped, to be turned there.
    HOMJigsawPiece* turned = nullptr;
    for (const auto& owned : map->pieces) {
        HOMJigsawPiece* piece = owned.get();
        if (piece->orientation == 0) {
            continue;
        }
        Drag(piece, piece->home);
        EXPECT_FALSE(piece->placed) << piece->item->name;
        EXPECT_TRUE(AtHome(piece)) << piece->item->name;
        turned = piece;
        break;
    }
    // Upright but dropped 30 pixels off: not placed, and left where it fell for a nudge.
    HOMJigsawPiece* first = map->pieces[turned == map->pieces[0].get() ? 2 : 0].get();
    TurnHome(first);
    Drag(first, first->home + math::Vec2(30.0f / 1024.0f, 0.0f));
    EXPECT_FALSE(first->placed);
    EXPECT_NEAR(first->item->position.x, first->home.x + 30.0f / 1024.0f, 1.5f / 1024.0f);
    // Dropped over the bottom panel: brought back above it.
    Drag(first, math::Vec2(first->home.x, 0.85f));
    EXPECT_FALSE(first->placed);
    EXPECT_LE(first->item->position.y + first->item->size.y, 0.79f) << first->item->position.y;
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
    ExpectPlacesClearOfButtons(chart);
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
    ASSERT_EQ(moor->FindPiece(moor->room->items.FindAt(Middle(skip), 0, -1)), half)
        << "the piece lies under the button";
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
    ExpectPlacesClearOfButtons(moor);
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
