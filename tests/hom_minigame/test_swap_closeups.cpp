// The booking hall's poster and parcel scale in the running sample game, and the track diagram's answer
// rule: a placed piece of the poster refuses clicks, a swap that puts both pieces in place marks both,
// the scale's beam follows the pans' weights at its own speed and the scale is won when they balance, and
// the diagram's tokens must stand on the waypoints its answer entry names ("0" for any).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/morv_minigame_swaps.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"

namespace {

class SwapCloseups : public gallery_play::ParcelPlay {
protected:
    void Press(hom::HOMItem* item) {
        while (AnswerPrompt()) {
        }
        Click(Middle(item), 0, 4);
    }
    void WaitClosedAnswering(const std::string& name) {
        for (int i = 0; i < 900 && IsOpen(name); ++i) {
            AnswerPrompt();
            harness->Frames(1);
        }
    }
};

TEST_F(SwapCloseups, APlacedPosterPieceRefusesClicksAndASwapIntoPlaceMarksBothPieces) {
    ASSERT_NE(EnterRoomAsPlayer("rm002"), nullptr);
    auto* poster = Game<MORVMinigamePictureSwap>(OpenMinigame("mg004a", 120));
    ASSERT_NE(poster, nullptr);
    ASSERT_EQ(poster->pieces.size(), 9u);
    // Pieces 0 and 1 trade places, piece 2 stands home; the rest are put home too, out of the way.
    for (size_t home = 0; home < poster->pieces.size(); ++home) {
        for (auto& piece : poster->pieces) {
            if (piece->slot == int(home) && poster->pieces[home].get() != piece.get()) {
                poster->SwapEntries(piece.get(), poster->pieces[home].get());
                poster->ApplyRotation(piece.get());
                poster->ApplyRotation(poster->pieces[home].get());
                break;
            }
        }
    }
    hom::HOMSwapPiece* a = poster->pieces[0].get();
    hom::HOMSwapPiece* b = poster->pieces[1].get();
    poster->SwapEntries(a, b);
    poster->ApplyRotation(a);
    poster->ApplyRotation(b);
    harness->Frames(2);
    ASSERT_FALSE(poster->IsCorrect(a, -1));
    ASSERT_TRUE(poster->IsCorrect(poster->pieces[2].get(), -1));

    // LockCorrect: a placed piece is not selected.
    hom::HOMGameItem placed(poster->pieces[2]->item);
    EXPECT_EQ(poster->ClickItem(placed), hom::HOMMinigameBase::kNotUsed);
    EXPECT_EQ(poster->selection, nullptr);

    Press(a->item);
    EXPECT_EQ(poster->selection, a);
    EXPECT_TRUE(a->item->IsSelected());
    Press(b->item);
    EXPECT_EQ(poster->selection, nullptr);
    EXPECT_TRUE(poster->IsCorrect(a, -1));
    EXPECT_TRUE(poster->IsCorrect(b, -1));
    EXPECT_FALSE(a->item->IsSelected());
    // Each landed piece is reported: a locked piece stops taking clicks.
    EXPECT_FALSE(a->item->IsActive());
    EXPECT_FALSE(b->item->IsActive());
    WaitClosedAnswering("mg004a");
    EXPECT_FALSE(IsOpen("mg004a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg004a_done"));
}

TEST(ScaleBeam, TheAngleIsNinetyTimesTheTiltTowardTheHeavierPan) {
    struct Case {
        double first, second;
        bool moves;
        float angle;
    };
    for (const Case& c : {Case{2, 4, true, 45.0f}, Case{4, 2, true, -45.0f}, Case{3, 3, true, 0.0f},
                          Case{1, 4, true, 67.5f}, Case{0, 4, false, 0.0f}, Case{4, 0.5, false, 0.0f}}) {
        float angle = 0.0f;
        EXPECT_EQ(MORVMinigameScaleSwap::BeamAngleFor(c.first, c.second, angle), c.moves)
            << c.first << " vs " << c.second;
        if (c.moves)
            EXPECT_FLOAT_EQ(angle, c.angle) << c.first << " vs " << c.second;
    }
}

TEST_F(SwapCloseups, TheScaleBeamTurnsTowardTheHeavierPanAndBalancedPansWin) {
    ASSERT_NE(EnterRoomAsPlayer("rm002"), nullptr);
    auto* scale = Game<MORVMinigameScaleSwap>(OpenMinigame("mg005a", 120));
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(scale->beam, nullptr);
    EXPECT_EQ(scale->beam->name, "mg005a_beam");
    ASSERT_EQ(scale->pieces.size(), 4u);
    ASSERT_EQ(scale->groupOrder.size(), 2u);

    auto expected = [&] {
        float angle = 0.0f;
        scale->BeamAngleFor(double(scale->groupOrder[0]->sum), double(scale->groupOrder[1]->sum), angle);
        return angle;
    };
    auto onSide = [&](const std::string& side) {
        std::vector<hom::HOMSwapPiece*> found;
        for (auto& piece : scale->pieces) {
            hom::HOMScaleGroup* group = scale->FindGroup(scale->IndexOfItem(piece.get()));
            if (group && group->name == side)
                found.push_back(piece.get());
        }
        return found;
    };
    // The game closes a while after its win: what it showed is kept here, not read after.
    bool balanced = false;
    auto swap = [&](hom::HOMSwapPiece* a, hom::HOMSwapPiece* b) {
        Press(a->item);
        Press(b->item);
        // The beam heads for the pans' new tilt at 45 degrees a second, and shows where it is.
        EXPECT_NEAR(std::remainder(scale->beamAngle.target - expected(), 360.0f), 0.0f, 0.01f);
        const float before = scale->beamAngle.Distance();
        harness->Frames(6);
        if (before > 5.0f)
            EXPECT_LT(scale->beamAngle.Distance(), before);
        EXPECT_NEAR(std::remainder(scale->beam->rotation - scale->beamAngle.current, 360.0f), 0.0f, 0.01f);
        balanced = scale->balanced;
        if (balanced) {
            EXPECT_NEAR(std::remainder(scale->beamAngle.target, 360.0f), 0.0f, 0.01f);
            return;
        }
        harness->Frames(120);
    };
    // One exchange between the pans always balances 1 + 4 against 2 + 3; a wrong one is taken back.
    for (int round = 0; round < 4 && !balanced; ++round) {
        const auto left = onSide("left");
        const auto right = onSide("right");
        ASSERT_EQ(left.size(), 2u);
        ASSERT_EQ(right.size(), 2u);
        hom::HOMSwapPiece* a = left[size_t(round % 2)];
        hom::HOMSwapPiece* b = right[size_t(round / 2)];
        swap(a, b);
        if (!balanced)
            swap(a, b);
    }
    EXPECT_TRUE(balanced);
    WaitClosedAnswering("mg005a");
    EXPECT_FALSE(IsOpen("mg005a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg005a_done"));
}

TEST(LinkSliderAnswers, TokensMustStandOnTheNamedWaypointsAndZeroTakesAny) {
    std::vector<std::unique_ptr<hom::HOMLayoutWaypoint>> waypoints;
    for (int uid = 1; uid <= 6; ++uid) {
        waypoints.push_back(std::make_unique<hom::HOMLayoutWaypoint>());
        waypoints.back()->UID = uid;
    }
    struct Case {
        std::vector<std::string> answers;
        std::vector<int> standing;
        bool solved;
    };
    for (const Case& c : {Case{{"3", "0", "5"}, {3, 1, 5}, true}, Case{{"3", "0", "5"}, {3, 6, 5}, true},
                          Case{{"3", "0", "5"}, {4, 1, 5}, false}, Case{{"3", "0", "5"}, {3, 1, 2}, false},
                          // Fewer answers than tokens check only the first; none pass at once.
                          Case{{"3"}, {3, 1, 2}, true}, Case{{}, {1, 2, 4}, true}}) {
        MORVMinigameLinkSlider slider(nullptr);
        slider.answers = c.answers;
        for (int uid : c.standing) {
            slider.nodes.push_back(std::make_unique<hom::HOMLinkNode>());
            slider.nodes.back()->waypoint = waypoints[size_t(uid - 1)].get();
        }
        EXPECT_EQ(slider.IsLinksSolved(), c.solved) << ::testing::PrintToString(c.standing);
        slider.Solve();
        EXPECT_TRUE(slider.IsLinksSolved());
        slider.nodes.clear();
    }
}

} // namespace
