// The van's physics puzzle as a player meets it: the parcel clicked in the van, the dial turned round by
// dragging about its middle, the plates traded, the bead slid along its groove and the key dropped into
// the lock (once too far away, where it stays), all by the mouse, reading where the pieces lie; the
// parcel's keyword is set when the puzzle closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/in_game_fixture.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"

namespace {

class PhysicsPuzzlePlay : public harness::InGameTest {
protected:
    static math::Vec2 Middle(const hom::HOMItem* item) { return item->position + item->size * 0.5f; }
    static bool IsOpen(const std::string& name) {
        return hom::HOMPopupManager::Instance().FindOverlay(name, -1, nullptr) != nullptr;
    }
    hom::HOMMinigamePuzzleBase* OpenParcel(const std::string& name) {
        hom::HOMRoom* van = EnterRoomAsPlayer("rm049");
        if (van == nullptr || van->name != "rm049") {
            ADD_FAILURE() << "not in the van";
            return nullptr;
        }
        hom::HOMItem* parcel = van->items.FindByName("rm049_" + name);
        if (parcel == nullptr) {
            ADD_FAILURE() << "no parcel for " << name;
            return nullptr;
        }
        Click(Middle(parcel), 0, 90);
        auto* overlay = dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay(name, -1, nullptr));
        if (overlay == nullptr || overlay->GetHolder() == nullptr) {
            ADD_FAILURE() << name << " did not open";
            return nullptr;
        }
        return dynamic_cast<hom::HOMMinigamePuzzleBase*>(overlay->GetHolder()->game.get());
    }
    puzzle::PuzzleObject* Piece(int id) const {
        for (puzzle::PuzzleObject* object : system->objects)
            if (object->ID == id)
                return object;
        ADD_FAILURE() << "no piece " << id;
        return nullptr;
    }
    void Press(const math::Vec2& at) {
        harness->MoveMouse(at.x, at.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(2);
    }
    void Release() {
        harness->Button(0, false);
        harness->Frames(40);
    }
    // Pressed at from, carried there in steps, let go.
    void Drag(const math::Vec2& from, const math::Vec2& to, int steps = 6) {
        Press(from);
        for (int step = 1; step <= steps; ++step) {
            const math::Vec2 at = from + (to - from) * (float(step) / float(steps));
            harness->MoveMouse(at.x, at.y);
            harness->Frames(2);
        }
        Release();
    }
    // Pressed above the middle and carried round it by a turn of degrees (0 is up, 90 left).
    void Turn(const math::Vec2& middle, float degrees) {
        const float radius = 0.05f;
        auto at = [&](float angle) {
            const float r = angle * 3.14159265f / 180.0f;
            return middle + math::Vec2(-std::sin(r), -std::cos(r)) * radius;
        };
        Press(at(0.0f));
        for (float angle = 10.0f; angle <= degrees + 0.5f; angle += 10.0f) {
            const math::Vec2 p = at(angle);
            harness->MoveMouse(p.x, p.y);
            harness->Frames(2);
        }
        Release();
    }

    puzzle::PuzzleSystem* system = nullptr;
};

} // namespace

TEST_F(PhysicsPuzzlePlay, TheDeskPuzzleIsSolvedPieceByPiece) {
    hom::HOMMinigamePuzzleBase* game = OpenParcel("lp35");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetPuzzleItems().size(), 1u);
    system = hom::HOMMinigamePuzzleBase::SystemOf(game->GetPuzzleItems()[0]);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->objects.size(), 5u);
    harness->Frames(30);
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
    harness->MoveMouse(0.6f, 0.62f);
    harness->Frames(90);
    Release();
    EXPECT_NEAR(bead->Pos.y, 0.60f, 0.002f);
    EXPECT_TRUE(bead->IsCorrect());

    // Dropped far from the lock the key stays where it fell; near it, it glides in.
    Drag(key->Pos, math::Vec2(0.5f, 0.85f));
    EXPECT_NEAR(key->Pos.x, 0.5f, 0.003f);
    EXPECT_NEAR(Middle(keyItem).x, key->Pos.x, 0.002f);
    EXPECT_FALSE(key->IsCorrect());
    EXPECT_TRUE(IsOpen("lp35"));
    Drag(key->Pos, math::Vec2(0.75f, 0.76f));
    EXPECT_NEAR(key->Pos.x, 0.78f, 0.002f);
    EXPECT_NEAR(Middle(keyItem).y, 0.78f, 0.002f);
    EXPECT_TRUE(key->IsCorrect());

    for (int i = 0; i < 900 && IsOpen("lp35"); ++i)
        harness->Frames(1);
    EXPECT_FALSE(IsOpen("lp35"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp35_done"));
}
