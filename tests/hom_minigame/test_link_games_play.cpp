// The van's link puzzles as a player meets them: each parcel clicked in the van and played by dragging
// with the mouse, reading where the knots and rods lie; the moves that do not count shown, and the
// parcel's keyword set when the puzzle closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "drag_play.h"
#include "game/morv_minigame_hints.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_links_pins.h"
#include "hom/minigame/hom_minigame_untangle.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_links_item.h"
#include "parcel_play.h"

namespace {

math::Vec2 Pixels(float x, float y) {
    return math::Vec2(x / 1024.0f, y / 768.0f);
}

class LinkGamesPlay : public gallery_play::ParcelPlay {
protected:
    // Into the van as a player, then a click on the parcel; its puzzle once it has opened.
    template <typename T> T* OpenParcel(const std::string& puzzle) {
        game = OpenParcelGame("rm049", puzzle);
        return dynamic_cast<T*>(game);
    }
    // Pressed at from, carried in steps to to, let go; then the puzzle settles.
    void Drag(const math::Vec2& from, const math::Vec2& to) {
        drag_play::Drag(hand, from, to);
        Settle();
    }
    void Settle() {
        harness->Frames(3);
        for (int i = 0; i < 180 && game->IsBusy(); ++i) {
            harness->Frames(1);
        }
    }

    hom::HOMMinigameBase* game = nullptr;
    drag_play::Hand hand = DragHand();
};

TEST_F(LinkGamesPlay, TheTangledStringIsUndoneInTwoRounds) {
    auto* knots = OpenParcel<hom::HOMMinigameUntangle>("lp34");
    ASSERT_NE(knots, nullptr);
    Settle();
    EXPECT_EQ(knots->roundCount, 2);
    ASSERT_EQ(knots->nodes.size(), 5u);
    ASSERT_EQ(knots->links.size(), 5u);
    EXPECT_FALSE(knots->IsUntangled());
    ASSERT_NE(knots->lineItem, nullptr);
    EXPECT_FLOAT_EQ(knots->lineItem->alpha, 1.0f);

    // A knot moved a little leaves the star crossed: the round goes on.
    hom::HOMLinkNode* first = drag_play::KnotOn(*knots, 1);
    ASSERT_NE(first, nullptr);
    const math::Vec2 start = hom::HOMMinigameLinksBase::NodePoint(*first);
    Drag(start, start + Pixels(30.0f, 0.0f));
    EXPECT_EQ(knots->round, 0);
    EXPECT_NEAR(hom::HOMMinigameLinksBase::NodePoint(*first).x, start.x + 30.0f / 1024.0f, 1.5f / 1024.0f);

    const size_t linkCounts[2] = {5u, 6u};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(knots->links.size(), linkCounts[round]);
        // The round's knots laid round a ring where no strings cross, half a step from their places.
        const std::map<int, math::Vec2> ring = drag_play::UntangleRing(*knots);
        ASSERT_EQ(ring.size(), 5u);
        for (const auto& [uid, target] : ring) {
            if (knots->round != round) {
                break;
            }
            hom::HOMLinkNode* node = drag_play::KnotOn(*knots, uid);
            ASSERT_NE(node, nullptr) << uid;
            Drag(hom::HOMMinigameLinksBase::NodePoint(*node), target);
        }
        EXPECT_EQ(knots->round, round + 1);
        if (round == 0) {
            // The second round's layout is up, its lines faded in.
            Settle();
            EXPECT_FALSE(knots->nextRoundPending);
            EXPECT_EQ(knots->round, 1);
            EXPECT_FALSE(knots->IsUntangled());
            EXPECT_FLOAT_EQ(knots->lineItem->alpha, 1.0f);
        }
    }
    ExpectClosedAndReturned("lp34");
}

// The first net untangled stays drawn a moment, with a line that the next comes, before it is swapped.
TEST_F(LinkGamesPlay, TheFirstUntangledNetStaysUpWithALineBeforeTheNext) {
    auto* knots = OpenParcel<hom::HOMMinigameUntangle>("lp34");
    ASSERT_NE(knots, nullptr);
    Settle();
    for (const auto& [uid, target] : drag_play::UntangleRing(*knots)) {
        hom::HOMLinkNode* node = drag_play::KnotOn(*knots, uid);
        ASSERT_NE(node, nullptr) << uid;
        drag_play::Drag(hand, hom::HOMMinigameLinksBase::NodePoint(*node), target);
        harness->Frames(3);
        if (knots->round > 0) {
            break;
        }
        Settle();
    }
    ASSERT_EQ(knots->round, 1);
    harness->Frames(30);
    EXPECT_EQ(Tooltip(), MORVMinigameUntangle::kNextRoundText);
    EXPECT_EQ(knots->links.size(), 5u) << "the solved net, not the next";
    EXPECT_TRUE(knots->IsUntangled());
    ASSERT_NE(knots->lineItem, nullptr);
    EXPECT_FLOAT_EQ(knots->lineItem->alpha, 1.0f);
    Settle();
    EXPECT_EQ(knots->links.size(), 6u);
    EXPECT_FALSE(knots->IsUntangled());
}

TEST_F(LinkGamesPlay, TheRodsJoinTheStartPegToTheEndPeg) {
    auto* pegs = OpenParcel<hom::HOMMinigameLinksPins>("lp36");
    ASSERT_NE(pegs, nullptr);
    Settle();
    ASSERT_NE(pegs->startPin, nullptr);
    ASSERT_NE(pegs->endPin, nullptr);
    std::vector<hom::HOMLinksPinsPiece*> rods;
    std::vector<float> pegX;
    for (const auto& piece : pegs->pieces) {
        if (piece->item != nullptr) {
            rods.push_back(hom::HOMMinigameLinksPins::AsPiece(piece.get()));
        } else {
            pegX.push_back(piece->links[0]->GetWorldPos().x);
        }
    }
    ASSERT_EQ(rods.size(), 3u);
    ASSERT_EQ(pegX.size(), 4u);
    std::sort(pegX.begin(), pegX.end());
    const float pegY = pegs->startPin->links[0]->GetWorldPos().y;
    // Where a rod's middle goes to span the gap after the peg.
    auto gap = [&](size_t peg) { return math::Vec2((pegX[peg] + pegX[peg + 1]) * 0.5f, pegY); };
    auto linked = [](const hom::HOMLinksPinsPiece* rod) {
        for (const auto& joint : rod->links) {
            if (joint->connections.empty()) {
                return false;
            }
        }
        return !rod->links.empty();
    };
    auto lay = [&](hom::HOMLinksPinsPiece* rod, const math::Vec2& at) { Drag(Middle(rod->item), at); };

    // Laid across a peg instead of between two, the rod does not link and goes back.
    const math::Vec2 from = rods[0]->item->position;
    lay(rods[0], math::Vec2(pegX[1], pegY));
    EXPECT_FALSE(linked(rods[0]));
    EXPECT_NEAR(rods[0]->item->position.x, from.x, 1e-5f);
    EXPECT_NEAR(rods[0]->item->position.y, from.y, 1e-5f);
    EXPECT_EQ(Tooltip(), MORVMinigameLinksPins::kNoFitText);

    lay(rods[0], gap(0));
    EXPECT_TRUE(linked(rods[0]));
    EXPECT_EQ(rods[0]->groupId, pegs->startPin->groupId);
    // A second rod on the same two pegs would hide the first: it goes back, and says why.
    const math::Vec2 spare = rods[1]->item->position;
    lay(rods[1], gap(0));
    EXPECT_FALSE(linked(rods[1]));
    EXPECT_NEAR(rods[1]->item->position.x, spare.x, 1e-5f);
    EXPECT_NEAR(rods[1]->item->position.y, spare.y, 1e-5f);
    EXPECT_EQ(Tooltip(), MORVMinigameLinksPins::kPegsTakenText);
    lay(rods[1], gap(1));
    EXPECT_TRUE(linked(rods[1]));
    // Two rods from the start: the chain does not reach the end peg yet.
    EXPECT_FALSE(pegs->IsAssembled());
    EXPECT_FALSE(pegs->done);
    // The second peg already holds two rods: a third is refused there.
    const math::Vec2 before = rods[2]->item->position;
    lay(rods[2], gap(0));
    EXPECT_FALSE(linked(rods[2]));
    EXPECT_NEAR(rods[2]->item->position.x, before.x, 1e-5f);
    EXPECT_FALSE(pegs->done);

    lay(rods[2], gap(2));
    EXPECT_TRUE(linked(rods[2]));
    EXPECT_EQ(pegs->startPin->groupId, pegs->endPin->groupId);
    ExpectClosedAndReturned("lp36");
}

} // namespace
