// The van's three map puzzles as a player meets them: each parcel clicked in the van, its pieces turned
// by clicks and dragged home from wherever the deal left them (the deal uses rand, so every test reads
// where the pieces lie), the refused drops shown, and the parcel's keyword set when the puzzle closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameflow/ui_popup.h"
#include "graphics/image.h"
#include "graphics/surface.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_jigsaw.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"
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

    // Points of the upright piece's picture near its corners, near the middles of its edges and in its
    // middle, where the picture is solid three pixels round and no other piece lies over it; each from the
    // piece's corner.
    std::vector<math::Vec2> SolidPoints(const HOMJigsawPiece* piece) const {
        std::vector<math::Vec2> points;
        auto* sprite = dynamic_cast<hom::HOMSpriteItem*>(piece->item);
        Image* image = sprite ? sprite->GetSprite().GetImage() : nullptr;
        Surface* surface = image ? image->GetSurface() : nullptr;
        const std::vector<uint32_t> pixels = surface ? surface->CopyPixels() : std::vector<uint32_t>();
        if (pixels.empty()) {
            ADD_FAILURE() << piece->item->name << " has no pixels to read";
            return points;
        }
        const int w = surface->GetWidth(), h = surface->GetHeight();
        auto solid = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h || (pixels[size_t(py * w + px)] >> 24) < 128) {
                        return false;
                    }
                }
            }
            return true;
        };
        const hom::HOMItem* item = piece->item;
        // From the middle towards each corner and each edge, the outermost solid point.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (float in = 0.04f; in <= 0.5f; in += 0.02f) {
                    const float fx = 0.5f + float(dx) * (0.5f - in), fy = 0.5f + float(dy) * (0.5f - in);
                    if (!solid(int(fx * float(w)), int(fy * float(h)))) {
                        continue;
                    }
                    const math::Vec2 at = item->position + math::Vec2(item->size.x * fx, item->size.y * fy);
                    bool covered = false;
                    for (const auto& other : game->pieces) {
                        const hom::HOMItem* o = other->item;
                        covered = covered || (o != nullptr && o != item && o->IsVisible() &&
                                              o->position.x <= at.x && at.x <= o->position.x + o->size.x &&
                                              o->position.y <= at.y && at.y <= o->position.y + o->size.y);
                    }
                    if (!covered) {
                        points.push_back(at - item->position);
                    }
                    break;
                }
            }
        }
        return points;
    }
    // The gesture the puzzle's line asks for, at every solid point of every loose piece: pressed there and
    // carried 24 pixels, the piece goes with the pointer; let go, it is dropped.
    void ExpectEveryPointOfEveryPieceTakesAPress() {
        for (const auto& owned : game->pieces) {
            HOMJigsawPiece* piece = owned.get();
            if (piece->item == nullptr || piece->placed || !piece->item->IsVisible()) {
                continue;
            }
            const std::vector<math::Vec2> points = SolidPoints(piece);
            EXPECT_GE(points.size(), 5u) << piece->item->name;
            // Carried left and right in turn, so that it stays about where it was dealt.
            float way = 1.0f;
            for (const math::Vec2& offset : points) {
                const math::Vec2 start = piece->item->position;
                const math::Vec2 at = start + offset;
                const math::Vec2 step(way * 24.0f / 1024.0f, 0.0f);
                harness->MoveMouse(at.x, at.y);
                harness->Frames(2);
                harness->Button(0, true);
                harness->Frames(2);
                harness->MoveMouse(at.x + step.x * 0.5f, at.y);
                harness->Frames(2);
                harness->MoveMouse(at.x + step.x, at.y);
                harness->Frames(2);
                EXPECT_EQ(game->dragged, piece)
                    << piece->item->name << " pressed at " << (at.x - start.x) * 1024.0f << ","
                    << (at.y - start.y) * 768.0f;
                EXPECT_NEAR(piece->item->position.x, start.x + step.x, 1.5f / 1024.0f) << piece->item->name;
                harness->Button(0, false);
                Settle();
                way = -way;
            }
        }
    }
    // No loose piece lies over more than a quarter of another piece, and a loose piece is taken at its
    // middle.
    void ExpectEveryPieceInSightAndToHand(const std::string& when) {
        for (const auto& piece : game->pieces) {
            const hom::HOMItem* a = piece->item;
            if (a == nullptr || !a->IsVisible()) {
                continue;
            }
            for (const auto& other : game->pieces) {
                const hom::HOMItem* b = other->item;
                if (b == nullptr || b == a || !b->IsVisible() || other->placed) {
                    continue;
                }
                const float w = std::min(a->position.x + a->size.x, b->position.x + b->size.x) -
                                std::max(a->position.x, b->position.x);
                const float h = std::min(a->position.y + a->size.y, b->position.y + b->size.y) -
                                std::max(a->position.y, b->position.y);
                EXPECT_FALSE(w > 0.0f && h > 0.0f && w * h * 4.0f > a->size.x * a->size.y)
                    << when << ": " << b->name << " lies over " << a->name << " at "
                    << a->position.x * 1024.0f << "," << a->position.y * 768.0f
                    << (piece->placed ? ", placed" : ", loose");
            }
            if (!piece->placed) {
                EXPECT_EQ(game->room->items.FindAt(Middle(a), 0, -1), a) << when << ": " << a->name;
            }
        }
    }
    // The hint pressed until every piece is placed: each press places one more, and leaves every piece in
    // sight and to hand.
    void HintToTheEnd(const std::string& puzzle) {
        auto placedCount = [&] {
            int count = 0;
            for (const auto& piece : game->pieces) {
                count += piece->placed ? 1 : 0;
            }
            return count;
        };
        const int all = int(game->pieces.size());
        for (int press = 0; press < all && IsOpen(puzzle) && placedCount() < all; ++press) {
            const int before = placedCount();
            const std::string when = "press " + std::to_string(press);
            EXPECT_TRUE(PressHint()) << when;
            Settle();
            harness->Frames(30);
            if (!IsOpen(puzzle)) {
                break;
            }
            EXPECT_GT(placedCount(), before) << when;
            ExpectEveryPieceInSightAndToHand(when);
        }
        ExpectClosedAndReturned(puzzle);
    }

    hom::HOMMinigameJigsaw* game = nullptr;
};

// "Drag the quarters", "drag the chart, the island and the compass", "drag the halves": each loose piece
// of the three map puzzles goes with a press anywhere on its picture, near its edges and corners as well as
// in its middle (the county map's quarters turned upright first, as their line says a click does).
TEST_F(MapJigsawsPlay, EveryMapPieceIsTakenAnywhereOnItsPicture) {
    for (const char* puzzle : {"lp29", "lp30", "lp31"}) {
        SCOPED_TRACE(puzzle);
        game = puzzle == std::string("lp29") ? OpenParcel<hom::HOMMinigameJigsaw>(puzzle)
                                             : ParcelPlay::ClickParcel<hom::HOMMinigameJigsaw>(puzzle);
        ASSERT_NE(game, nullptr);
        Settle();
        if (game->rotateAngles > 1) {
            for (const auto& piece : game->pieces) {
                TurnHome(piece.get());
            }
        }
        ExpectEveryPointOfEveryPieceTakesAPress();
        game->Solve();
        ExpectClosedAndReturned(puzzle);
        game = nullptr;
    }
}

// From pieces a player laid on each other's places, upright and in the frame: every hint press places a
// piece without hiding one under another, until the map is whole.
TEST_F(MapJigsawsPlay, HintsFromPiecesOnEachOthersPlacesHideNoPiece) {
    auto* map = OpenParcel<hom::HOMMinigameJigsaw>("lp29");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->pieces.size(), 4u);
    for (const auto& piece : map->pieces) {
        TurnHome(piece.get());
    }
    HOMJigsawPiece* first = map->pieces[0].get();
    HOMJigsawPiece* second = map->pieces[1].get();
    Drag(first, second->home);
    Drag(second, first->home);
    ASSERT_FALSE(first->placed);
    ASSERT_FALSE(second->placed);
    ASSERT_FALSE(AtHome(first) || AtHome(second));
    PlaceHome(map->pieces[2].get());
    PlaceHome(map->pieces[3].get());
    ExpectEveryPieceInSightAndToHand("laid by hand");
    HintToTheEnd("lp29");
}

// The moor map's halves laid on each other's places, then hints through both rounds.
TEST_F(MapJigsawsPlay, TheMoorMapsHintsHideNoPiece) {
    auto* moor = OpenParcel<hom::HOMMinigameMultiRoundJigsaw>("lp31");
    ASSERT_NE(moor, nullptr);
    HOMJigsawPiece* half1 = PieceNamed("lp31_half1");
    HOMJigsawPiece* half2 = PieceNamed("lp31_half2");
    ASSERT_NE(half1, nullptr);
    ASSERT_NE(half2, nullptr);
    Drag(half1, half2->home);
    Drag(half2, half1->home);
    ASSERT_FALSE(half1->placed);
    ASSERT_FALSE(half2->placed);
    HintToTheEnd("lp31");
}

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

// A piece pressed near its edge and carried off it before the game's next frame (a quick drag, a slow
// frame) is taken where it was pressed, and goes with the pointer from there.
TEST_F(MapJigsawsPlay, APieceIsTakenWherePressedThoughThePointerLeftItInTheSameFrame) {
    game = OpenParcel<hom::HOMMinigameOrderedJigsaw>("lp30");
    ASSERT_NE(game, nullptr);
    Settle();
    HOMJigsawPiece* compass = PieceNamed("lp30_compass");
    ASSERT_NE(compass, nullptr);
    const math::Vec2 start = compass->item->position;
    const math::Vec2 at = Middle(compass->item) - math::Vec2(0.0f, 20.0f / 768.0f);
    const math::Vec2 away = at - math::Vec2(0.0f, 40.0f / 768.0f);
    ASSERT_FALSE(compass->item->HitTest(away)) << "the pointer leaves the compass";
    harness->MoveMouse(at.x, at.y);
    harness->Frames(2);
    harness->Button(0, true);
    harness->MoveMouse(away.x, away.y);
    harness->Frames(2);
    EXPECT_EQ(game->dragged, compass);
    EXPECT_NEAR(compass->item->position.y, start.y - 40.0f / 768.0f, 1.5f / 768.0f);
    EXPECT_NEAR(compass->item->position.x, start.x, 1.5f / 1024.0f);
    harness->Button(0, false);
    Settle();
    EXPECT_EQ(game->dragged, nullptr);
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
