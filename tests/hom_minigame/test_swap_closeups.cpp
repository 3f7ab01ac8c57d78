// The booking hall's poster and parcel scale in the running sample game, and the track diagram's answer
// rule: a placed piece of the poster refuses clicks, a swap that puts both pieces in place marks both,
// the scale's beam follows the pans' weights at its own speed and the scale is won when they balance (the
// oil can under its parcel then shows in the hall), and
// the signal box's track diagram is won when its tokens stand on the waypoints its answer entry names
// ("0" for any).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/morv_minigame_swaps.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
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
    // Pressed at a and let go at b, the pointer moved there in a few steps.
    void Drag(const math::Vec2& a, const math::Vec2& b) {
        harness->MoveMouse(a.x, a.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(2);
        for (int step = 1; step <= 6; ++step) {
            const math::Vec2 at = a + (b - a) * (float(step) / 6.0f);
            harness->MoveMouse(at.x, at.y);
            harness->Frames(2);
        }
        harness->Button(0, false);
        harness->Frames(4);
    }
    MORVMinigameScaleSwap* OpenScale() {
        hom::HOMRoom* hall = EnterRoomAsPlayer("rm002");
        hom::HOMItem* scale = hall ? hall->items.FindByName("rm002_scale") : nullptr;
        if (!scale)
            return nullptr;
        Click(Middle(scale) - hall->offset, 0, 120);
        return Game<MORVMinigameScaleSwap>(dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay("mg005a", -1, nullptr)));
    }
    MORVMinigameLinkSlider* OpenDiagram() {
        hom::HOMRoom* signalBox = EnterRoomAsPlayer("rm003");
        hom::HOMItem* board = signalBox ? signalBox->items.FindByName("rm003_diagram") : nullptr;
        if (!board)
            return nullptr;
        Click(Middle(board) - signalBox->offset, 0, 120);
        return Game<MORVMinigameLinkSlider>(dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay("mg006a", -1, nullptr)));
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
        if (c.moves) {
            EXPECT_FLOAT_EQ(angle, c.angle) << c.first << " vs " << c.second;
        }
    }
}

TEST_F(SwapCloseups, TheScaleNeedleLeansTowardTheHeavierPanAndBalancedPansWin) {
    ASSERT_NE(EnterRoomAsPlayer("rm002"), nullptr);
    hom::HOMRoom* hall = Play()->GetRoom();
    hom::HOMItem* hallScale = hall->items.FindByName("rm002_scale");
    hom::HOMItem* oilcan = hall->items.FindByName("rm002_oilcan");
    ASSERT_TRUE(hallScale && oilcan);
    EXPECT_FALSE(oilcan->IsVisible()) << "under the parcel";
    const math::Vec2 scaleHome = hallScale->position;
    Click(Middle(hallScale) - hall->offset, 0, 120);
    auto* scale = Game<MORVMinigameScaleSwap>(dynamic_cast<hom::HOMMinigameOverlay*>(
        hom::HOMPopupManager::Instance().FindOverlay("mg005a", -1, nullptr)));
    ASSERT_NE(scale, nullptr) << "the hall's scale opens its close-up";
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
        if (before > 5.0f) {
            EXPECT_LT(scale->beamAngle.Distance(), before);
        }
        EXPECT_NEAR(std::remainder(scale->beam->rotation - scale->beamAngle.current, 360.0f), 0.0f, 0.01f);
        // The needle stands on its pivot and a positive angle turns it to the left on screen: it leans
        // toward the heavier pan.
        int64_t leftSum = 0, rightSum = 0;
        for (hom::HOMScaleGroup* group : scale->groupOrder)
            (group->name == "left" ? leftSum : rightSum) = group->sum;
        const float lean = std::remainder(scale->beamAngle.target, 360.0f);
        if (leftSum > rightSum) {
            EXPECT_GT(lean, 0.0f) << "left pan " << leftSum << ", right " << rightSum;
        }
        if (leftSum < rightSum) {
            EXPECT_LT(lean, 0.0f) << "left pan " << leftSum << ", right " << rightSum;
        }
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
    // Back in the hall the scale tips aside and is set back, and the oil can under the parcel shows.
    float furthest = 0.0f;
    for (int i = 0, after = 0; i < 900 && after < 90; ++i) {
        AnswerPrompt();
        harness->Frames(1);
        furthest = std::max(furthest, std::fabs(hallScale->position.x - scaleHome.x));
        after += IsOpen("mg005a") ? 0 : 1;
    }
    EXPECT_FALSE(IsOpen("mg005a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg005a_done"));
    EXPECT_GT(furthest, 0.005f) << "it tipped aside";
    EXPECT_EQ(hallScale->position, scaleHome);
    EXPECT_TRUE(oilcan->IsVisible());
    EXPECT_TRUE(oilcan->IsActive());
    Click(Middle(oilcan) - hall->offset, 0, 120);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    EXPECT_NE(inventory->FindEntry("oilcan"), nullptr) << "taken";
}

// The hall's swap close-ups keep no arrangement of their own, while the room keeps where each piece was
// drawn: left and opened again, each piece must stand where the game thinks it does (on the home of the
// position it holds), so that the scale's needle reads the pans as drawn and balanced pans close it.
TEST_F(SwapCloseups, AReopenedSwapCloseUpDrawsItsPiecesWhereItsRulesHaveThem) {
    ASSERT_NE(EnterRoomAsPlayer("rm002"), nullptr);
    struct Case {
        const char* hallItem;
        const char* puzzle;
    };
    for (const Case& c : {Case{"rm002_scale", "mg005a"}, Case{"rm002_poster", "mg004a"}}) {
        SCOPED_TRACE(c.puzzle);
        hom::HOMItem* hallItem = Play()->GetRoom()->items.FindByName(c.hallItem);
        ASSERT_NE(hallItem, nullptr);
        for (int opening = 0; opening < 2; ++opening) {
            Press(hallItem);
            harness->Frames(120);
            auto* game = Game<hom::HOMMinigameSwapBase>(dynamic_cast<hom::HOMMinigameOverlay*>(
                hom::HOMPopupManager::Instance().FindOverlay(c.puzzle, -1, nullptr)));
            ASSERT_NE(game, nullptr) << "opening " << opening;
            for (const auto& piece : game->pieces) {
                ASSERT_GE(piece->slot, 0);
                ASSERT_LT(size_t(piece->slot), game->pieces.size());
                const hom::HOMItem* home = game->pieces[size_t(piece->slot)]->item;
                EXPECT_LT(std::fabs(piece->item->GetPos(true).x - home->initialPosition.x), 0.001f)
                    << piece->item->name << " on opening " << opening;
                EXPECT_LT(std::fabs(piece->item->GetPos(true).y - home->initialPosition.y), 0.001f)
                    << piece->item->name << " on opening " << opening;
            }
            if (auto* scale = dynamic_cast<MORVMinigameScaleSwap*>(game)) {
                // The pans as drawn: the needle heads toward the heavier one.
                int64_t drawnLeft = 0, drawnRight = 0;
                for (size_t i = 0; i < scale->pieces.size(); ++i)
                    (scale->pieces[i]->item->GetCenter(true).x < 0.5f ? drawnLeft : drawnRight) +=
                        scale->values[i];
                float angle = 0.0f;
                ASSERT_TRUE(
                    MORVMinigameScaleSwap::BeamAngleFor(double(drawnRight), double(drawnLeft), angle));
                EXPECT_NEAR(std::remainder(scale->beamAngle.target - angle, 360.0f), 0.0f, 0.01f)
                    << "left pan " << drawnLeft << ", right " << drawnRight;
            }
            hom::HOMItem* exit = game->room->items.FindByName(std::string(c.puzzle) + "_exit");
            ASSERT_NE(exit, nullptr);
            Press(exit);
            WaitClosedAnswering(c.puzzle);
            ASSERT_FALSE(IsOpen(c.puzzle));
        }
    }
}

// Nodes keep their places and a slide exchanges what they hold: token i is what started on node i, and
// it stands where the node holding its home is. The table gives where tokens 0, 1 and 2 stand.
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
                          // Where they started: not solved, although node 2 sits on place 3.
                          Case{{"3", "0", "5"}, {1, 2, 3}, false},
                          // Fewer answers than tokens check only the first; none pass at once.
                          Case{{"3"}, {3, 1, 2}, true}, Case{{}, {1, 2, 4}, true}}) {
        MORVMinigameLinkSlider slider(nullptr);
        slider.answers = c.answers;
        std::vector<hom::HOMLayoutWaypoint*> homes(waypoints.size(), nullptr);
        for (size_t token = 0; token < c.standing.size(); ++token)
            homes[size_t(c.standing[token] - 1)] = waypoints[token].get();
        // The free places' homes go to the nodes left over, in order.
        size_t freeHome = c.standing.size();
        for (auto& home : homes)
            if (home == nullptr)
                home = waypoints[freeHome++].get();
        for (size_t i = 0; i < waypoints.size(); ++i) {
            slider.nodes.push_back(std::make_unique<hom::HOMLinkNode>());
            slider.nodes.back()->waypoint = waypoints[i].get();
            slider.nodes.back()->itemHome = homes[i];
        }
        EXPECT_EQ(slider.IsLinksSolved(), c.solved) << ::testing::PrintToString(c.standing);
        slider.Solve();
        EXPECT_TRUE(slider.IsLinksSolved());
        slider.nodes.clear();
    }
}

// The track diagram from the signal box's wall, played by dragging its tokens along the track: a token
// cannot go onto a taken place, each slide moves one token one link on, and the diagram is won when the
// engine stands at the mail platform (3) and the goods wagon in the yard (5), the van anywhere.
TEST_F(SwapCloseups, TheTrackDiagramIsWonByTokensSlidToTheirAnswer) {
    ASSERT_NE(EnterRoomAsPlayer("rm003"), nullptr);
    hom::HOMRoom* signalBox = Play()->GetRoom();
    hom::HOMItem* board = signalBox->items.FindByName("rm003_diagram");
    ASSERT_NE(board, nullptr);
    // The wall's board shows the trucks where the close-up starts them until the points are set.
    hom::HOMItem* setBoard = signalBox->items.FindByName("rm003_diagram_set");
    ASSERT_NE(setBoard, nullptr);
    EXPECT_FALSE(setBoard->IsVisible());
    Click(Middle(board) - signalBox->offset, 0, 120);
    auto* diagram = Game<MORVMinigameLinkSlider>(dynamic_cast<hom::HOMMinigameOverlay*>(
        hom::HOMPopupManager::Instance().FindOverlay("mg006a", -1, nullptr)));
    ASSERT_NE(diagram, nullptr) << "the board opens the diagram";
    EXPECT_EQ(diagram->answers, (std::vector<std::string>{"3", "0", "5"}));
    ASSERT_EQ(diagram->nodes.size(), 6u);
    ASSERT_EQ(diagram->links.size(), 6u);
    // Token i on place i; the answer entry is never put on the board.
    const char* tokens[] = {"mg006a_engine", "mg006a_van", "mg006a_wagon"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(diagram->nodes[i]->item, nullptr);
        EXPECT_EQ(diagram->nodes[i]->item->name, tokens[i]);
        EXPECT_EQ(diagram->StandingOf(i)->UID, int(i + 1));
    }
    for (size_t i = 3; i < 6; ++i)
        EXPECT_EQ(diagram->nodes[i]->item, nullptr) << "place " << i + 1 << " is free";
    EXPECT_FALSE(diagram->IsLinksSolved());

    auto place = [&](int uid) {
        for (const auto& node : diagram->nodes)
            if (node->waypoint->UID == uid)
                return node.get();
        return static_cast<hom::HOMLinkNode*>(nullptr);
    };
    // What stands on the place slides to the other, pressed on the token and let go over the place.
    auto slide = [&](int from, int to) {
        hom::HOMLinkNode* start = place(from);
        ASSERT_NE(start, nullptr);
        ASSERT_NE(start->item, nullptr) << "a token on " << from;
        Drag(hom::HOMMinigameLinksBase::NodePoint(*start), place(to)->waypoint->Pos);
    };
    auto where = [&](size_t token) { return diagram->StandingOf(token)->UID; };

    // The engine cannot pass the van: it stays on 1.
    slide(1, 2);
    EXPECT_EQ(where(0), 1);
    EXPECT_EQ(where(1), 2);
    // The wagon to the yard, the van into the siding, the engine up to the platform.
    const int moves[][2] = {{3, 4}, {4, 5}, {2, 6}, {1, 2}};
    for (const auto& move : moves) {
        slide(move[0], move[1]);
        ASSERT_FALSE(diagram->IsLinksSolved()) << "after " << move[0] << " to " << move[1];
    }
    EXPECT_EQ(where(0), 2);
    EXPECT_EQ(where(1), 6);
    EXPECT_EQ(where(2), 5);
    EXPECT_EQ(place(5)->item->name, "mg006a_wagon");
    slide(2, 3);
    EXPECT_EQ(where(0), 3);
    EXPECT_EQ(place(3)->item->name, "mg006a_engine");
    WaitClosedAnswering("mg006a");
    EXPECT_FALSE(IsOpen("mg006a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg006a_done"));
    // Back in the signal box, the wall's board shows them where the close-up left them, in front of the
    // old picture, and a click on it still reaches the board.
    harness->Frames(10);
    EXPECT_TRUE(setBoard->IsVisible());
    EXPECT_LT(setBoard->depth, board->depth);
    EXPECT_FALSE(setBoard->IsActive());
}

// The hint button at the scale rings a weight whose exchange balances the pans: with a weight picked up,
// its partner on the other pan; with none, one of a balancing pair, and then the other.
TEST_F(SwapCloseups, TheScalesHintRingsTheWeightsOfABalancingExchange) {
    MORVMinigameScaleSwap* scale = OpenScale();
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->pieces.size(), 4u);
    ASSERT_EQ(scale->groupOrder.size(), 2u);
    ASSERT_FALSE(scale->balanced);
    auto piece = [&](const std::string& name) -> hom::HOMSwapPiece* {
        for (auto& owned : scale->pieces)
            if (owned->item && owned->item->name == name)
                return owned.get();
        return nullptr;
    };
    // Exchanged, the two leave both pans at the same weight.
    auto balances = [&](hom::HOMSwapPiece* a, hom::HOMSwapPiece* b) {
        const int ia = scale->IndexOfItem(a);
        const int ib = scale->IndexOfItem(b);
        const hom::HOMScaleGroup* ga = scale->FindGroup(ia);
        const hom::HOMScaleGroup* gb = scale->FindGroup(ib);
        const int64_t moved = scale->values[size_t(ib)] - scale->values[size_t(ia)];
        return ga && gb && ga != gb && ga->sum + moved == gb->sum - moved;
    };
    for (auto& owned : scale->pieces) {
        hom::HOMSwapPiece* picked = owned.get();
        SCOPED_TRACE(picked->item->name);
        Press(picked->item);
        ASSERT_EQ(scale->selection, picked);
        hom::HOMSwapPiece* partner = piece(Hinted(scale));
        ASSERT_NE(partner, nullptr);
        EXPECT_TRUE(balances(picked, partner));
        // Put down again.
        Press(picked->item);
        ASSERT_EQ(scale->selection, nullptr);
    }
    hom::HOMSwapPiece* first = piece(Hinted(scale));
    ASSERT_NE(first, nullptr);
    Press(first->item);
    hom::HOMSwapPiece* second = piece(Hinted(scale));
    ASSERT_NE(second, nullptr);
    Press(second->item);
    EXPECT_TRUE(scale->balanced);
    EXPECT_EQ(Hinted(scale), "");
}

// The hint button at the track diagram rings the token whose slide starts the shortest way to the answer:
// slid on each time, the diagram is won in the five slides the walk-through takes.
TEST_F(SwapCloseups, FollowingTheTrackDiagramsHintWinsItInTheFewestSlides) {
    MORVMinigameLinkSlider* diagram = OpenDiagram();
    ASSERT_NE(diagram, nullptr);
    int slides = 0;
    for (; slides < 10 && !diagram->IsLinksSolved(); ++slides) {
        const hom::HOMLinkNode* from = nullptr;
        const hom::HOMLinkNode* to = nullptr;
        ASSERT_TRUE(diagram->NextSlide(from, to)) << "after " << slides << " slides";
        ASSERT_NE(from->item, nullptr);
        EXPECT_EQ(to->item, nullptr) << "onto a free place";
        EXPECT_EQ(Hinted(diagram), from->item->name);
        const int before = from->waypoint->UID;
        Drag(hom::HOMMinigameLinksBase::NodePoint(*from), to->waypoint->Pos);
        ASSERT_TRUE(to->item != nullptr && from->item == nullptr) << "the slide from " << before << " went";
    }
    EXPECT_TRUE(diagram->IsLinksSolved());
    EXPECT_EQ(slides, 5);
    EXPECT_EQ(Hinted(diagram), "");
}

} // namespace
