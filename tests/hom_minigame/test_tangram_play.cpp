// The van's tangram (lp32) as a player meets it: the parcel clicked in the van, the four pieces found
// wherever the scattering left them and turned however it turned them (it uses rand, so the test reads
// both), each turned upright by clicks and dragged onto its place on the board; a piece turned wrong is
// refused where it belongs; the parcel's keyword is set when the puzzle closes.
#include <gtest/gtest.h>

#include <string>

#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"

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
    // Three pieces upright on their places.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        TurnUpright(pieces[i]);
        Drag(pieces[i], Place(pieces[i]));
        EXPECT_TRUE(pieces[i]->placed) << pieces[i]->name;
    }
    EXPECT_FALSE(tangram->IsBoardComplete());
    // The last one turned a quarter off is refused at its place and stays where it was let go.
    HOMTangramPiece* last = pieces.back();
    if (last->GetCurrentStep() == 0) {
        Turn(last);
    }
    Drag(last, Place(last));
    EXPECT_FALSE(last->placed);
    EXPECT_FALSE(tangram->IsBoardComplete());
    // Taken away from the board, turned upright and laid down again: the board is covered.
    Drag(last, math::Vec2(0.16f, 0.5f));
    TurnUpright(last);
    Drag(last, Place(last));
    EXPECT_TRUE(last->placed);
    ExpectClosedAndReturned("lp32");
}

} // namespace
