// The van's physics puzzle as a player meets it: the parcel clicked in the van, the dial turned round by
// dragging about its middle, the plates traded, the bead slid along its groove and the key dropped into
// the lock (once too far away, where it stays), all by the mouse, reading where the pieces lie, none of
// them under a bar; the parcel's keyword is set when the puzzle closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drag_play.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"

namespace {

class PhysicsPuzzlePlay : public gallery_play::ParcelPlay {
protected:
    puzzle::PuzzleObject* Piece(int id) const {
        for (puzzle::PuzzleObject* object : system->objects)
            if (object->ID == id)
                return object;
        ADD_FAILURE() << "no piece " << id;
        return nullptr;
    }
    void Press(const math::Vec2& at) {
        hand.moveTo(at);
        hand.button(true);
    }
    void Release() {
        hand.button(false);
        harness->Frames(38);
    }
    // Pressed at from, carried there in steps, let go; then the piece settles.
    void Drag(const math::Vec2& from, const math::Vec2& to) {
        drag_play::Drag(hand, from, to, 6);
        harness->Frames(38);
    }
    // Pressed at the angle from (0 is up, 90 left, -90 right) round the middle and carried round it by a
    // turn of degrees; then the piece settles.
    void Turn(const math::Vec2& middle, float degrees, float radius = 0.05f, float from = 0.0f) {
        drag_play::TurnAbout(hand, middle, degrees, radius, from);
        harness->Frames(38);
    }

    drag_play::Hand hand = DragHand();
    puzzle::PuzzleSystem* system = nullptr;
};

// The room asks its hovered item every frame; the floor sounds its hover once for the piece under the
// pointer, not again while the piece is pressed, dragged about and let go, and again only after the pointer
// has hovered something else.
TEST_F(PhysicsPuzzlePlay, TheVanFloorSoundsItsHoverOnceWhileAPieceIsHeldAndDragged) {
    hom::HOMRoom* van = EnterRoomAsPlayer("rm049");
    ASSERT_NE(van, nullptr);
    auto* floor = dynamic_cast<hom::HOMPuzzleItem*>(van->items.FindByName("rm049_floor"));
    ASSERT_NE(floor, nullptr);
    system = floor->puzzle.get();
    ASSERT_NE(system, nullptr);
    puzzle::PuzzleObject* bead = Piece(1);
    ASSERT_NE(bead, nullptr);
    hom::HOMItem* parcel = van->items.FindByName("rm049_lp26");
    ASSERT_NE(parcel, nullptr);
    hom::HOMAudioManager& audio = hom::HOMAudioManager::Instance();
    auto ticks = [&] {
        int played = 0;
        for (const auto& call : audio.GetCalls())
            played += call.what == "PlaySound" && call.name == "tick_soft" ? 1 : 0;
        audio.ClearCalls();
        return played;
    };
    hand.moveTo(Middle(parcel));
    harness->Frames(10);
    audio.ClearCalls();

    hand.moveTo(bead->Pos);
    harness->Frames(30);
    EXPECT_EQ(ticks(), 1) << "the piece under the pointer";
    Press(bead->Pos);
    harness->Frames(20);
    hand.moveTo(math::Vec2(0.6f, 0.5f));
    harness->Frames(60);
    Release();
    harness->Frames(20);
    EXPECT_EQ(van->hoverItem, floor);
    EXPECT_EQ(ticks(), 0) << "held, dragged and let go: the same thing hovered all along";
    hand.moveTo(Middle(parcel));
    harness->Frames(10);
    hand.moveTo(bead->Pos);
    harness->Frames(10);
    EXPECT_EQ(ticks(), 1) << "hovered again after the parcel";
}

TEST_F(PhysicsPuzzlePlay, TheDeskPuzzleIsSolvedPieceByPiece) {
    auto* game = OpenParcel<hom::HOMMinigamePuzzleBase>("rm049", "lp35");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetPuzzleItems().size(), 1u);
    system = hom::HOMMinigamePuzzleBase::SystemOf(game->GetPuzzleItems()[0]);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->objects.size(), 5u);
    harness->Frames(40);
    // Every piece and the lock lie clear of the bars, which have come in by now.
    for (puzzle::PuzzleObject* piece : system->objects) {
        EXPECT_FALSE(ui::UIManager::Instance().IsPointOverUI(piece->Pos)) << piece->ID;
    }
    EXPECT_FALSE(ui::UIManager::Instance().IsPointOverUI(math::Vec2(0.78f, 0.60f))) << "the lock";
    auto* dial = dynamic_cast<puzzle::PivotObject*>(Piece(0));
    puzzle::PuzzleObject* plateI = Piece(1);
    puzzle::PuzzleObject* plateII = Piece(2);
    auto* bead = dynamic_cast<puzzle::SliderObject*>(Piece(3));
    puzzle::PuzzleObject* key = Piece(4);
    ASSERT_TRUE(dial && plateI && plateII && bead && key);
    for (puzzle::PuzzleObject* piece : system->objects) {
        EXPECT_FALSE(piece->IsCorrect()) << piece->ID;
        ASSERT_NE(piece->visual, nullptr) << piece->ID;
    }
    // The key is the room's item, moved with its piece.
    auto* keyItem = static_cast<puzzle::ItemVisual*>(key->visual.get())->item;
    ASSERT_NE(keyItem, nullptr);
    EXPECT_EQ(keyItem->name, "lp35/key.png");

    // A quarter turn leaves the dial pointing left: not yet right.
    Turn(dial->Pos, 90.0f);
    EXPECT_NEAR(dial->rotation.current, 90.0f, 0.01f);
    EXPECT_FALSE(dial->IsCorrect());
    Turn(dial->Pos, 90.0f);
    EXPECT_NEAR(dial->rotation.current, 180.0f, 0.01f);
    EXPECT_TRUE(dial->IsCorrect());

    // Plate I carried onto plate II's slot: they trade places.
    const math::Vec2 slotI = plateII->Pos;
    Drag(plateI->Pos, slotI);
    EXPECT_TRUE(plateI->IsCorrect());
    EXPECT_TRUE(plateII->IsCorrect());

    // The bead follows the pointer along its groove to the end.
    Press(bead->Pos);
    hand.moveTo(math::Vec2(0.6f, 0.62f));
    harness->Frames(90);
    Release();
    EXPECT_NEAR(bead->Pos.y, 0.60f, 0.002f);
    EXPECT_TRUE(bead->IsCorrect());

    // Dropped far from the lock the key stays where it fell; near it, it glides in.
    Drag(key->Pos, math::Vec2(0.5f, 0.72f));
    EXPECT_NEAR(key->Pos.x, 0.5f, 0.003f);
    EXPECT_NEAR(Middle(keyItem).x, key->Pos.x, 0.002f);
    EXPECT_FALSE(key->IsCorrect());
    EXPECT_TRUE(IsOpen("lp35"));
    Drag(key->Pos, math::Vec2(0.75f, 0.58f));
    EXPECT_NEAR(key->Pos.x, 0.78f, 0.002f);
    EXPECT_NEAR(Middle(keyItem).y, 0.60f, 0.002f);
    EXPECT_TRUE(key->IsCorrect());

    ExpectClosedAndReturned("lp35");
}

// The key dropped into the lock before the rest are right goes back where it lay, and a line says why;
// a piece come right says so.
TEST_F(PhysicsPuzzlePlay, TheDeskKeyGoesLastAndEachRightPieceSaysSo) {
    auto* game = OpenParcel<hom::HOMMinigamePuzzleBase>("rm049", "lp35");
    ASSERT_NE(game, nullptr);
    system = hom::HOMMinigamePuzzleBase::SystemOf(game->GetPuzzleItems()[0]);
    ASSERT_NE(system, nullptr);
    harness->Frames(40);
    puzzle::PuzzleObject* key = Piece(4);
    ASSERT_NE(key, nullptr);
    const math::Vec2 start = key->Pos;
    Drag(key->Pos, math::Vec2(0.75f, 0.58f));
    EXPECT_FALSE(key->IsCorrect());
    EXPECT_NEAR(key->Pos.x, start.x, 0.002f);
    EXPECT_NEAR(key->Pos.y, start.y, 0.002f);
    EXPECT_EQ(Tooltip(), "LP35_TOO_SOON");

    auto* dial = dynamic_cast<puzzle::PivotObject*>(Piece(0));
    ASSERT_NE(dial, nullptr);
    Turn(dial->Pos, 90.0f);
    EXPECT_NE(Tooltip(), "LP35_STEP_RIGHT") << "a quarter turn is not yet right";
    Turn(dial->Pos, 90.0f);
    ASSERT_TRUE(dial->IsCorrect());
    EXPECT_EQ(Tooltip(), "LP35_STEP_RIGHT");
}

TEST_F(PhysicsPuzzlePlay, TheVanFloorPuzzleIsPlayedInTheRoomAndSoundsItsStateOnEachRelease) {
    hom::HOMRoom* van = EnterRoomAsPlayer("rm049");
    ASSERT_NE(van, nullptr);
    auto* floor = dynamic_cast<hom::HOMPuzzleItem*>(van->items.FindByName("rm049_floor"));
    ASSERT_NE(floor, nullptr);
    system = floor->puzzle.get();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->objects.size(), 2u);
    auto* spanner = dynamic_cast<puzzle::PivotObject*>(Piece(0));
    puzzle::PuzzleObject* bead = Piece(1);
    ASSERT_TRUE(spanner && bead);
    EXPECT_FALSE(floor->IsSolved());
    // The parcels around it still open as before: the floor takes only clicks on its pieces.
    EXPECT_FALSE(floor->HitTest(Middle(van->items.FindByName("rm049_lp35"))));
    hom::HOMAudioManager& audio = hom::HOMAudioManager::Instance();
    // The state sounds of the floor's releases, in order (hover and other events left out).
    auto released = [&] {
        std::vector<int> events;
        for (const auto& call : audio.GetCalls())
            if (call.what == "item" && call.object == floor &&
                (call.event == hom::kSoundOnCorrect || call.event == hom::kSoundOnWrong))
                events.push_back(call.event);
        audio.ClearCalls();
        return events;
    };

    // The spanner, held by its right end, turned up a quarter: upright.
    audio.ClearCalls();
    Turn(spanner->Pos, 90.0f, 0.03f, -90.0f);
    EXPECT_NEAR(spanner->rotation.current, 90.0f, 0.01f);
    EXPECT_TRUE(spanner->IsCorrect());
    EXPECT_FALSE(floor->IsSolved());
    EXPECT_EQ(released(), std::vector<int>{hom::kSoundOnWrong}) << "one piece is not enough";

    // The bead carried to its socket glides in: solved.
    Drag(bead->Pos, math::Vec2(0.42f, 0.58f));
    EXPECT_TRUE(bead->IsCorrect());
    EXPECT_TRUE(floor->IsSolved());
    EXPECT_FALSE(floor->IsHolding());
    EXPECT_EQ(released(), std::vector<int>{hom::kSoundOnCorrect});
}

// The key turned: kept over a quit and a resume. The bead dropped in too: a line says the floor is done, and
// both stay in their places over the next quit and resume.
TEST_F(PhysicsPuzzlePlay, TheVanFloorSaysWhenItIsDoneAndKeepsItsPiecesOverAQuit) {
    hom::HOMRoom* van = EnterRoomAsPlayer("rm049");
    ASSERT_NE(van, nullptr);
    auto floorOf = [](hom::HOMRoom* room) {
        return dynamic_cast<hom::HOMPuzzleItem*>(room->items.FindByName("rm049_floor"));
    };
    hom::HOMPuzzleItem* floor = floorOf(van);
    ASSERT_NE(floor, nullptr);
    system = floor->puzzle.get();
    Turn(Piece(0)->Pos, 90.0f, 0.03f, -90.0f);
    ASSERT_TRUE(Piece(0)->IsCorrect());
    EXPECT_NE(Tooltip(), "VAN_FLOOR_DONE") << "one piece is not done";

    Restart();
    van = EnterPlayAndRoom("rm049");
    ASSERT_NE(van, nullptr);
    floor = floorOf(van);
    ASSERT_NE(floor, nullptr);
    system = floor->puzzle.get();
    EXPECT_TRUE(Piece(0)->IsCorrect()) << "the key turned before the quit";
    EXPECT_FALSE(Piece(1)->IsCorrect());
    Drag(Piece(1)->Pos, math::Vec2(0.42f, 0.58f));
    ASSERT_TRUE(floor->IsSolved());
    EXPECT_EQ(Tooltip(), "VAN_FLOOR_DONE");

    Restart();
    van = EnterPlayAndRoom("rm049");
    ASSERT_NE(van, nullptr);
    floor = floorOf(van);
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->IsSolved()) << "the key and the bead as they were left";
}

} // namespace
