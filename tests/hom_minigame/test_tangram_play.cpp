// The van's tangram (lp32) as a player meets it: the parcel clicked in the van, the four pieces found
// wherever the scattering left them and turned however it turned them (it uses rand, so the test reads
// both), each turned upright by clicks and dragged onto its place on the board; a piece turned wrong, or let
// go over another or across the board's cells, goes back where it was taken and says why; no piece is
// scattered under a bar; the parcel's keyword is set when the puzzle closes.
#include <gtest/gtest.h>

#include <string>

#include "game/morv_minigame_hints.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMTangramPiece;

class TangramPlay : public gallery_play::ParcelPlay {
protected:
    // Where the piece's first element lies once the piece is upright on its place: the tangram file puts
    // every piece there, and the game remembers it as the piece's first position.
    static math::Vec2 Place(const HOMTangramPiece* piece) {
        return piece->initialPosition + piece->size * 0.5f + piece->GetElement(0)->offset;
    }
    static math::Vec2 First(const HOMTangramPiece* piece) { return piece->GetElement(0)->position; }
    // A click on the piece's first element without moving turns it one step.
    void Turn(const HOMTangramPiece* piece) {
        const int before = piece->GetCurrentStep();
        Click(First(piece), 0, 3);
        EXPECT_EQ(piece->GetCurrentStep(), (before + 1) % 4) << piece->name;
    }
    void TurnUpright(const HOMTangramPiece* piece) {
        for (int i = 0; i < 4 && piece->GetCurrentStep() != 0; ++i) {
            Turn(piece);
        }
        EXPECT_EQ(piece->GetCurrentStep(), 0) << piece->name;
    }
    // Pressed on the first element, carried in steps until that element lies on the target, let go.
    void Drag(const HOMTangramPiece* piece, const math::Vec2& target) {
        const math::Vec2 from = First(piece);
        harness->MoveMouse(from.x, from.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(2);
        for (int step = 1; step <= 4; ++step) {
            const math::Vec2 at = from + (target - from) * (float(step) / 4.0f);
            harness->MoveMouse(at.x, at.y);
            harness->Frames(2);
        }
        harness->Button(0, false);
        harness->Frames(3);
    }
};

TEST_F(TangramPlay, TheFourPiecesAreTurnedUprightByClicksAndDraggedOntoTheBoard) {
    hom::HOMMinigameTangram* tangram = OpenParcel<hom::HOMMinigameTangram>("rm049", "lp32");
    ASSERT_NE(tangram, nullptr);
    ASSERT_NE(tangram->GetBoard(), nullptr);
    EXPECT_EQ(tangram->GetBoard()->GetElementCount(), 12);
    const std::vector<HOMTangramPiece*> pieces = tangram->GetPieces();
    ASSERT_EQ(pieces.size(), 4u);
    for (const HOMTangramPiece* piece : pieces) {
        EXPECT_FALSE(piece->placed) << piece->name;
        EXPECT_EQ(piece->GetElementCount(), 3) << piece->name;
        EXPECT_FALSE(tangram->GetBoard()->HitTest(First(piece))) << piece->name << " was not scattered";
    }
    // Scattered where the player can take them: no element under a bar, once the bars have come in.
    harness->Frames(40);
    for (const HOMTangramPiece* piece : pieces) {
        for (const auto& element : piece->GetElements()) {
            EXPECT_FALSE(ui::UIManager::Instance().IsPointOverUI(element->position)) << piece->name;
        }
    }
    // Three pieces upright on their places.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        TurnUpright(pieces[i]);
        Drag(pieces[i], Place(pieces[i]));
        EXPECT_TRUE(pieces[i]->placed) << pieces[i]->name;
    }
    EXPECT_FALSE(tangram->IsBoardComplete());
    // The last one turned a quarter off is refused at its place and goes back where it was taken, with a
    // word.
    HOMTangramPiece* last = pieces.back();
    if (last->GetCurrentStep() == 0) {
        Turn(last);
    }
    const math::Vec2 taken = First(last);
    Drag(last, Place(last));
    EXPECT_FALSE(last->placed);
    EXPECT_NEAR(First(last).x, taken.x, 1e-4f);
    EXPECT_NEAR(First(last).y, taken.y, 1e-4f);
    EXPECT_EQ(Tooltip(), MORVMinigameTangram::kNoFitText);
    EXPECT_FALSE(tangram->IsBoardComplete());
    // Taken away from the board, turned upright and laid down again: the board is covered.
    Drag(last, math::Vec2(0.16f, 0.5f));
    TurnUpright(last);
    Drag(last, Place(last));
    EXPECT_TRUE(last->placed);
    ExpectClosedAndReturned("lp32");
}

// Let go half over a piece on the board, or across the board's cells, a piece goes back where it was taken
// and says why: nothing lies over anything else and the board keeps no hidden hole.
TEST_F(TangramPlay, APieceLetGoWhereItDoesNotFitGoesBack) {
    hom::HOMMinigameTangram* tangram = OpenParcel<hom::HOMMinigameTangram>("rm049", "lp32");
    ASSERT_NE(tangram, nullptr);
    const std::vector<HOMTangramPiece*> pieces = tangram->GetPieces();
    ASSERT_EQ(pieces.size(), 4u);
    harness->Frames(40);
    TurnUpright(pieces[0]);
    Drag(pieces[0], Place(pieces[0]));
    ASSERT_TRUE(pieces[0]->placed);
    HOMTangramPiece* moving = pieces[1];
    TurnUpright(moving);
    const float cell = pieces[0]->GetElement(1)->position.x - pieces[0]->GetElement(0)->position.x;
    ASSERT_GT(cell, 0.0f);
    // A third of a cell off the corner of the piece on the board, and hanging off the board's left edge.
    const math::Vec2 bottomLeft = tangram->GetBoard()->GetElement(8)->position;
    for (const math::Vec2 target : {Place(pieces[0]) + math::Vec2(cell * 0.3f, cell * 0.2f),
                                    bottomLeft - math::Vec2(cell * 0.7f, 0.0f)}) {
        SCOPED_TRACE(testing::Message() << "let go at " << target.x << ", " << target.y);
        harness->Frames(300); // the last line has gone
        const math::Vec2 taken = First(moving);
        Drag(moving, target);
        EXPECT_FALSE(moving->placed);
        EXPECT_NEAR(First(moving).x, taken.x, 1e-4f);
        EXPECT_NEAR(First(moving).y, taken.y, 1e-4f);
        EXPECT_FALSE(tangram->LiesInTheWay(*moving));
        EXPECT_EQ(Tooltip(), MORVMinigameTangram::kNoFitText);
    }
    EXPECT_TRUE(pieces[0]->placed);
}

} // namespace
