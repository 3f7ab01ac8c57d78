// The van's parcels whose hint shows the next move, played by following it: each hint pressed, its move
// made as the player makes it (a click on the rung postcard, a stroke from the rung dot, a dab on the rung
// blank), until the puzzle closes; the tangram's, the rods' and the card table's hints make their move
// themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drag_play.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_minigame_hints.h"
#include "hom/minigame/hom_minigame_untangle.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_progress.h"

namespace {

class ParcelHintsPlay : public gallery_play::ParcelPlay {
protected:
    template <typename T> T* Open(const std::string& puzzle) {
        game = OpenParcelGame("rm049", puzzle);
        Settle();
        return dynamic_cast<T*>(game);
    }
    void Settle() {
        harness->Frames(3);
        for (int i = 0; i < 240 && game != nullptr && game->IsBusy(); ++i) {
            harness->Frames(1);
        }
    }
    // The point the puzzle's hint rings now; false when it rings nothing.
    bool RungAt(math::Vec2& at) {
        if (Hinted(game).empty()) {
            return false;
        }
        at = MORVGameUI::Instance().GetHintController()->GetTarget()->position;
        return true;
    }
    // How many of the rods are linked at every joint.
    template <typename Rods> static int Linked(const Rods& rods) {
        int count = 0;
        for (const hom::HOMConstructorPiece* rod : rods) {
            bool all = true;
            for (const auto& joint : rod->links) {
                all = all && !joint->connections.empty();
            }
            count += all ? 1 : 0;
        }
        return count;
    }
    static float Distance(const math::Vec2& a, const math::Vec2& b) {
        const math::Vec2 d = a - b;
        return std::sqrt(d.x * d.x + d.y * d.y);
    }

    hom::HOMMinigameBase* game = nullptr;
    drag_play::Hand hand = DragHand();
};

// Each card the hint rings, clicked, brings the views nearer together; the fewest clicks are few.
TEST_F(ParcelHintsPlay, ThePostcardsAreGroupedByClickingTheCardTheHintRings) {
    auto* cards = Open<MORVMinigameLayerGroup>("lp28");
    ASSERT_NE(cards, nullptr);
    int clicks = 0;
    for (; clicks < 6 && IsOpen("lp28") && !cards->done; ++clicks) {
        const std::string card = Hinted(cards);
        ASSERT_FALSE(card.empty()) << "after " << clicks << " clicks";
        hom::HOMItem* item = cards->room->items.FindByName(card);
        ASSERT_NE(item, nullptr) << card;
        Click(Middle(item));
        EXPECT_EQ(item->depth, cards->lowestLayer) << card;
        harness->Frames(2);
    }
    EXPECT_GT(clicks, 0);
    ExpectClosedAndReturned("lp28");
}

// Every press puts one more piece in its place, turned right, and rings it; four presses fill the board.
TEST_F(ParcelHintsPlay, EachTangramHintPutsAPieceInItsPlace) {
    auto* tangram = Open<MORVMinigameTangram>("lp32");
    ASSERT_NE(tangram, nullptr);
    ASSERT_EQ(tangram->GetPieces().size(), 4u);
    auto home = [&] {
        int count = 0;
        for (const hom::HOMTangramPiece* piece : tangram->GetPieces()) {
            count += MORVMinigameTangram::IsHome(*piece) ? 1 : 0;
        }
        return count;
    };
    ASSERT_LT(home(), 4);
    // A piece laid on the board at another's place is lifted off for the one whose place it is.
    hom::HOMTangramPiece* first = tangram->GetPieces()[0];
    hom::HOMTangramPiece* second = tangram->GetPieces()[1];
    ASSERT_FALSE(first->placed);
    bool laid = false;
    for (int step = 0; step < 4 && !laid; ++step) {
        second->SetRotation(step);
        second->SetPos(first->initialPosition, true);
        tangram->UpdatePlaced(second);
        laid = second->placed;
    }
    ASSERT_TRUE(laid);
    ASSERT_FALSE(MORVMinigameTangram::IsHome(*second));
    for (int pressed = home(); pressed < 4; ++pressed) {
        const std::string piece = Hinted(tangram);
        ASSERT_FALSE(piece.empty()) << "with " << home() << " pieces home";
        EXPECT_EQ(home(), pressed + 1) << piece;
    }
    harness->Frames(2);
    EXPECT_TRUE(!IsOpen("lp32") || tangram->IsBoardComplete());
    ExpectClosedAndReturned("lp32");
}

// The hint rings the piece the player moves next, in the puzzle's order; moved, the next one is rung.
TEST_F(ParcelHintsPlay, ThePhysicsPuzzlesHintRingsEachPieceInTurn) {
    auto* desk = Open<MORVMinigamePuzzle>("lp35");
    ASSERT_NE(desk, nullptr);
    ASSERT_EQ(desk->GetPuzzleItems().size(), 1u);
    puzzle::PuzzleSystem* system = hom::HOMMinigamePuzzleBase::SystemOf(desk->GetPuzzleItems()[0]);
    ASSERT_NE(system, nullptr);
    harness->Frames(40);
    int moves = 0;
    for (; moves < 12 && IsOpen("lp35"); ++moves) {
        puzzle::PuzzleObject* next = nullptr;
        for (puzzle::PuzzleObject* piece : system->objects) {
            if (next == nullptr && !piece->IsCorrect()) {
                next = piece;
            }
        }
        math::Vec2 at;
        if (next == nullptr) {
            EXPECT_FALSE(RungAt(at)) << "every piece is right";
            break;
        }
        ASSERT_TRUE(RungAt(at)) << "piece " << next->ID;
        EXPECT_LT(Distance(at, drag_play::OnScreen(*system, next->Pos)), 1e-4f) << "piece " << next->ID;
        ASSERT_TRUE(drag_play::MovePiece(hand, *system));
        harness->Frames(40);
    }
    EXPECT_GE(moves, 4);
    ExpectClosedAndReturned("lp35");
}

// Each press lays a rod between its pegs, linked, and rings it; three presses join the start to the end.
TEST_F(ParcelHintsPlay, EachRodTheHintLaysJoinsTheChain) {
    auto* pegs = Open<MORVMinigameLinksPins>("lp36");
    ASSERT_NE(pegs, nullptr);
    std::vector<const hom::HOMConstructorPiece*> rods;
    for (const auto& piece : pegs->pieces) {
        if (piece->item != nullptr) {
            rods.push_back(piece.get());
        }
    }
    ASSERT_EQ(rods.size(), 3u);
    auto linked = [&] { return Linked(rods); };
    ASSERT_EQ(linked(), 0);
    for (int pressed = 0; pressed < 3; ++pressed) {
        const std::string rod = Hinted(pegs);
        ASSERT_FALSE(rod.empty()) << "press " << pressed;
        EXPECT_EQ(linked(), pressed + 1) << rod;
        if (pressed < 2) {
            EXPECT_FALSE(pegs->IsAssembled());
            Settle();
        }
    }
    EXPECT_TRUE(pegs->IsAssembled());
    ExpectClosedAndReturned("lp36");
}

// A rod laid by hand on pegs meant for another, then the hint pressed as a player does and the rod it rings
// clicked: each press joins one more rod, a click undoes none of them, and a few presses join the chain.
TEST_F(ParcelHintsPlay, TheRodsHintGoesOnFromARodLaidOnAnotherRodsPegs) {
    auto* pegs = Open<MORVMinigameLinksPins>("lp36");
    ASSERT_NE(pegs, nullptr);
    std::vector<hom::HOMConstructorPiece*> rods;
    std::vector<float> pegX;
    for (const auto& piece : pegs->pieces) {
        if (piece->item != nullptr) {
            rods.push_back(piece.get());
        } else {
            pegX.push_back(piece->links[0]->GetWorldPos().x);
        }
    }
    ASSERT_EQ(rods.size(), 3u);
    ASSERT_EQ(pegX.size(), 4u);
    std::sort(pegX.begin(), pegX.end());
    const float pegY = pegs->startPin->links[0]->GetWorldPos().y;
    auto linked = [&] { return Linked(rods); };
    // The first rod across the middle pegs, where the chain wants the second.
    drag_play::Drag(hand, Middle(rods[0]->item), math::Vec2((pegX[1] + pegX[2]) * 0.5f, pegY));
    Settle();
    ASSERT_EQ(linked(), 1);
    MORVHintController* hint = MORVGameUI::Instance().GetHintController();
    int presses = 0;
    for (; presses < 4 && !pegs->IsAssembled(); ++presses) {
        const int before = linked();
        ASSERT_TRUE(PressHint()) << "press " << presses;
        Settle();
        ASSERT_NE(hint->GetTarget(), nullptr);
        hom::HOMItem* rung = hint->GetTarget()->item;
        ASSERT_NE(rung, nullptr) << "press " << presses;
        EXPECT_EQ(linked(), before + 1) << "press " << presses << " rang " << rung->name;
        if (pegs->IsAssembled()) {
            break;
        }
        // Clicked where it rings, the rod stays joined.
        Click(Middle(rung), 0, 10);
        Settle();
        EXPECT_EQ(linked(), before + 1) << "the click on " << rung->name;
    }
    EXPECT_TRUE(pegs->IsAssembled()) << "after " << presses << " presses";
    ExpectClosedAndReturned("lp36");
}

// The hint rings the start of the route; once a leg is traced it rings where the route goes on.
TEST_F(ParcelHintsPlay, TheRouteHintRingsTheFirstDotNotYetTraced) {
    auto* trace = Open<MORVMinigameTraceLine>("lp37");
    ASSERT_NE(trace, nullptr);
    ASSERT_FALSE(trace->dots.empty());
    const auto routes = drag_play::TraceRoutes(*trace);
    ASSERT_GE(routes.size(), 2u);
    math::Vec2 at;
    ASSERT_TRUE(RungAt(at));
    EXPECT_LT(Distance(at, trace->dots.front().position), 1e-4f);
    EXPECT_LT(Distance(at, routes.front().front()), 0.02f) << "the route's start";
    drag_play::Stroke(hand, routes.front());
    harness->Frames(3);
    ASSERT_TRUE(trace->dots.front().covered);
    math::Vec2 next;
    ASSERT_TRUE(RungAt(next));
    EXPECT_GT(Distance(next, at), 0.02f);
    for (const hom::HOMTraceDot& dot : trace->dots) {
        if (!dot.covered) {
            EXPECT_LT(Distance(next, dot.position), 1e-4f);
            break;
        }
    }
}

// A dab where the hint rings inks blank print there: the points left get fewer, the next ring is on a
// point still blank, and dabs where the hint rings ink the whole print.
TEST_F(ParcelHintsPlay, AStampDabWhereTheHintRingsInksBlankPrint) {
    auto* ink = Open<MORVMinigameInkBlot>("lp38");
    ASSERT_NE(ink, nullptr);
    ASSERT_GT(ink->gridPoints.size(), 100u);
    int dabs = 0;
    for (; dabs < 12 && IsOpen("lp38") && !ink->drawingDone; ++dabs) {
        const size_t before = ink->gridPoints.size();
        math::Vec2 at;
        ASSERT_TRUE(RungAt(at)) << "dab " << dabs;
        bool onBlank = false;
        for (const math::Vec2& point : ink->gridPoints) {
            onBlank = onBlank || Distance(point, at) < 1e-4f;
        }
        EXPECT_TRUE(onBlank) << "dab " << dabs;
        drag_play::Stroke(hand, {at, at + math::Vec2(0.002f, 0.0f)});
        // The blot grows; a second short dab there has it counted.
        harness->Frames(80);
        drag_play::Stroke(hand, {at, at + math::Vec2(0.002f, 0.0f)});
        if (IsOpen("lp38")) {
            EXPECT_LT(ink->gridPoints.size(), before) << "dab " << dabs;
        }
    }
    EXPECT_GT(dabs, 0);
    ExpectClosedAndReturned("lp38");
}

// The card table's hint plays a card as the framework's does and rings the pile it lands on; the table is
// busy while the card slides, and has a card fewer once it has landed.
TEST_F(ParcelHintsPlay, TheCardTablesHintRingsThePileItsCardLandsOn) {
    auto* cards = Open<MORVMinigameTripeaks>("lp33");
    ASSERT_NE(cards, nullptr);
    hom::HOMTripeaksTable* table = cards->GetTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->IsIdle());
    ASSERT_GT(table->GetPlayableCount(), 0);
    const int before = table->GetTableCards();
    math::Vec2 at;
    ASSERT_TRUE(RungAt(at));
    EXPECT_TRUE(cards->IsBusy()) << "the card slides";
    bool onPile = false;
    for (const hom::HOMTripeaksCard* pile : table->GetPiles()) {
        math::Vec2 middle;
        onPile = onPile ||
                 (MORVMinigameTripeaks::CardMiddle(*table, *pile, middle) && Distance(middle, at) < 1e-4f);
    }
    EXPECT_TRUE(onPile);
    Settle();
    EXPECT_FALSE(cards->IsBusy());
    EXPECT_EQ(table->GetTableCards(), before - 1);
}

// A press while the cards are still being dealt does not say there is nothing to look for: it waits for
// the deal and then plays a card or rings the deck.
TEST_F(ParcelHintsPlay, AHintPressedDuringTheDealShowsAMoveOnceTheCardsLie) {
    auto* cards = dynamic_cast<MORVMinigameTripeaks*>(OpenParcelGame("rm049", "lp33"));
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(cards->IsBusy()) << "the deal runs";
    EXPECT_TRUE(PressHint());
    EXPECT_NE(util::ToNarrow(MORVGameUI::Instance().GetTooltip().text), "NO_HINTS_HERE");
    EXPECT_NE(MORVGameUI::Instance().GetHintController()->GetTarget(), nullptr);
}

// The knots' hint rings a knot on a crossing string and hands the press on to the room, as the framework's
// kind does; the room then leaves the ring standing and does not say there is nothing to look for.
TEST_F(ParcelHintsPlay, TheKnotsHintRingsAKnotWithoutSayingThereIsNothingHere) {
    auto* knots = Open<hom::HOMMinigameUntangle>("lp34");
    ASSERT_NE(knots, nullptr);
    ASSERT_FALSE(knots->IsUntangled());
    MORVHintController* hint = MORVGameUI::Instance().GetHintController();
    ASSERT_NE(hint, nullptr);
    hint->Reset();
    ASSERT_NE(hint->GetProgress(), nullptr);
    hint->GetProgress()->SetProgress(1.0f);
    harness->Frames(1);
    ASSERT_TRUE(hint->IsCharged());
    MORVGameUI::Instance().OnHintClicked();
    ASSERT_NE(hint->GetTarget(), nullptr);
    ASSERT_NE(hint->GetTarget()->item, nullptr);
    bool knot = false;
    for (const auto& node : knots->nodes) {
        knot = knot || node->item == hint->GetTarget()->item;
    }
    EXPECT_TRUE(knot) << hint->GetTarget()->item->name;
    EXPECT_FALSE(hint->IsNothingToHint());
    EXPECT_NE(util::ToNarrow(MORVGameUI::Instance().GetTooltip().text), "NO_HINTS_HERE");
    EXPECT_FALSE(hint->IsCharged()) << "a hint that rings spends its charge";
}

} // namespace
