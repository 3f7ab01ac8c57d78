// The van's two drawing puzzles as a player meets them: each parcel clicked in the van, the routes traced
// with the mouse along the legs the round's layout lays out (a scribble away from the route wiped first),
// the stamp inked by rows of dabs until its print is covered, and the parcel's keyword set at the close.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drag_play.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "game/morv_minigame_hints.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_inkblot.h"
#include "hom/minigame/hom_minigame_traceline.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class DrawingPlay : public gallery_play::ParcelPlay {
protected:
    void Stroke(const std::vector<math::Vec2>& corners) {
        drag_play::Stroke(hand, corners);
        harness->Frames(3);
    }
    static math::Vec2 Px(float x, float y) { return math::Vec2(x / 1024.0f, y / 768.0f); }

    drag_play::Hand hand = DragHand();
};

TEST_F(DrawingPlay, BothRoutesAreTracedAlongTheirLegs) {
    auto* trace = dynamic_cast<hom::HOMMinigameTraceLine*>(OpenParcelGame("rm049", "lp37"));
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->targets.size(), 2u);
    hom::HOMItem* map1 = trace->targets[0]->item;
    hom::HOMItem* map2 = trace->targets[1]->item;
    EXPECT_TRUE(map1->IsVisible());
    EXPECT_FALSE(map2->IsVisible());
    // A scribble in the corner, away from every dot: wiped.
    Stroke({Px(100.0f, 100.0f), Px(100.0f, 300.0f)});
    EXPECT_TRUE(trace->points.empty());
    EXPECT_FALSE(trace->drawingDone);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(trace->round, round);
        ASSERT_NE(trace->layout, nullptr);
        const auto routes = drag_play::TraceRoutes(*trace);
        ASSERT_EQ(routes.size(), 3u) << "round " << round;
        EXPECT_GT(trace->dots.size(), 20u);
        for (const auto& route : routes) {
            ASSERT_EQ(route.size(), 2u);
            Stroke(route);
        }
        if (round == 0) {
            // The next map shows after the round's second.
            EXPECT_TRUE(trace->IsRoundDelayRunning());
            harness->Frames(75);
            EXPECT_FALSE(map1->IsVisible());
            EXPECT_TRUE(map2->IsVisible());
        }
    }
    // Read only while the overlay is open: the game goes with it.
    if (IsOpen("lp37")) {
        EXPECT_TRUE(trace->drawingDone);
    }
    ExpectClosedAndReturned("lp37");
}

// A scribble off the route after a leg is traced is wiped alone, the leg kept; the first map's last leg
// says that the next map comes while the traced map is still shown.
TEST_F(DrawingPlay, AScribbleAfterATracedLegIsWipedAloneAndTheFirstMapSaysTheNextComes) {
    auto* trace = dynamic_cast<hom::HOMMinigameTraceLine*>(OpenParcelGame("rm049", "lp37"));
    ASSERT_NE(trace, nullptr);
    const auto routes = drag_play::TraceRoutes(*trace);
    ASSERT_EQ(routes.size(), 3u);
    Stroke(routes[0]);
    const size_t kept = trace->points.size();
    ASSERT_GT(kept, 0u);
    Stroke({Px(100.0f, 100.0f), Px(100.0f, 300.0f)});
    EXPECT_EQ(trace->points.size(), kept) << "the scribble wiped, the traced leg kept";
    Stroke(routes[1]);
    Stroke(routes[2]);
    ASSERT_TRUE(trace->IsRoundDelayRunning());
    EXPECT_EQ(util::ToNarrow(MORVGameUI::Instance().GetTooltip().text),
              MORVMinigameTraceLine::kNextRoundText);
    EXPECT_TRUE(trace->targets[0]->item->IsVisible());
}

// Both routes traced, the player presses again where the stamp's parcel lies behind the map and holds the
// button while the map closes: the release, after the close, opens nothing; a fresh click there does.
TEST_F(DrawingPlay, APressHeldWhileTheMapClosesOpensNothingBehindIt) {
    auto* trace = dynamic_cast<hom::HOMMinigameTraceLine*>(OpenParcelGame("rm049", "lp37"));
    ASSERT_NE(trace, nullptr);
    hom::HOMRoom* van = Play()->GetRoom();
    hom::HOMItem* stamp = van ? van->items.FindByName("rm049_lp38") : nullptr;
    ASSERT_NE(stamp, nullptr);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(trace->round, round);
        for (const auto& route : drag_play::TraceRoutes(*trace))
            Stroke(route);
        if (round == 0)
            harness->Frames(75);
    }
    ASSERT_TRUE(IsOpen("lp37"));
    harness->MoveMouse(Middle(stamp).x, Middle(stamp).y);
    harness->Button(0, true);
    for (int i = 0; i < 600 && IsOpen("lp37"); ++i)
        harness->Frames(1);
    ASSERT_FALSE(IsOpen("lp37"));
    harness->Frames(2);
    harness->Button(0, false);
    harness->Frames(30);
    EXPECT_FALSE(IsOpen("lp38")) << "the press begun in the map opened the parcel behind it";
    Click(Middle(stamp), 0, 90);
    EXPECT_TRUE(IsOpen("lp38"));
}

TEST_F(DrawingPlay, TheStampIsInkedUntilItsPrintIsCovered) {
    auto* ink = dynamic_cast<hom::HOMMinigameInkBlot*>(OpenParcelGame("rm049", "lp38"));
    ASSERT_NE(ink, nullptr);
    ASSERT_NE(ink->splashItem, nullptr);
    EXPECT_EQ(ink->splashItem->GetKindName(), "mg_inkblot_vx");
    hom::HOMItem* blank = ink->room->items.FindByName("lp38_blank");
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->removed) << "the splash shows the blank print now";
    ASSERT_GT(ink->initialGridCount, 100);
    const size_t before = ink->gridPoints.size();
    // Dabs outside the print leave no ink.
    Stroke({Px(150.0f, 150.0f), Px(300.0f, 150.0f)});
    harness->Frames(60);
    EXPECT_TRUE(ink->points.empty());
    // Rows of dabs across what is left of the print, a short one after each pass to have the grown blots
    // counted. The game is gone once its overlay has closed: it is read only while the overlay is open.
    const auto open = [] { return IsOpen("lp38"); };
    bool done = false;
    for (int pass = 0; pass < 6 && !done; ++pass) {
        drag_play::InkPass(hand, *ink, pass, open);
        if (!IsOpen("lp38")) {
            done = true;
            break;
        }
        EXPECT_LT(ink->gridPoints.size(), before) << "pass " << pass;
        done = ink->drawingDone;
    }
    EXPECT_TRUE(done);
    ExpectClosedAndReturned("lp38");
}

namespace {

// The skip button lies over the close-up: pressing it skips the puzzle and draws nothing.
TEST_F(DrawingPlay, TheSkipButtonOverTheMapSkipsTheRoutesAndDrawsNothing) {
    auto* trace = dynamic_cast<hom::HOMMinigameTraceLine*>(OpenParcelGame("rm049", "lp37"));
    ASSERT_NE(trace, nullptr);
    ui::UIWidget* skip = ChargedSkip(trace);
    ASSERT_NE(skip, nullptr);
    hand.moveTo(Middle(skip));
    hand.button(true);
    EXPECT_TRUE(trace->points.empty()) << "the press began a stroke";
    harness->Button(0, false);
    harness->Frames(3);
    ExpectClosedAndReturned("lp37");
}

} // namespace

} // namespace
