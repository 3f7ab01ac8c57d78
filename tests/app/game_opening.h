#pragma once
// A player's first entry to the platform opens the story: the slideshow, then the first chapter's card.
// Tests that enter the game pass it as a player in a hurry does: the slideshow's skip button, then a
// click on the card once it takes clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/app_harness.h"
#include "game/morv_chapter_overlay.h"
#include "game/morv_game_state.h"
#include "gameflow/game_flow_manager.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_story.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace harness {

// Passes the slideshow and the card when they are up or on their way; nothing otherwise. The answer
// lists what was passed: the story's name and the card's title.
inline std::vector<std::string> PassOpening(AppHarness& harness) {
    std::vector<std::string> passed;
    hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
    auto click = [&](const math::Vec2& at) {
        harness.MoveMouse(at.x, at.y);
        harness.Frames(2);
        harness.Button(0, true);
        harness.Frames(1);
        harness.Button(0, false);
        harness.Frames(2);
    };
    std::string seen;
    int quiet = 0;
    // Past its frames the wait goes on with short pauses, for a machine that starves the game's loaders.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0;; ++i) {
        hom::HOMOverlay* shown = popups.FindOverlay(std::string(), hom::HOMOverlay::kTypeStory, nullptr);
        // The room's first actions start the slideshow; the card is queued as the slideshow ends and
        // opens at the next frame.
        auto* play = dynamic_cast<MORVGameState*>(gameflow::GameFlowManager::Instance().current);
        if (!play)
            return passed;
        hom::HOMRoom* room = play->GetRoom();
        const bool starting = (!room || room->HasPendingActions()) && passed.empty() && i < 120;
        if (!shown && popups.GetQueuedCount() == 0 && !starting) {
            // After the card the game takes its first-room turn (the tutorial's start) before it
            // answers the player.
            for (int k = 0; k < 120 && !passed.empty() && !play->IsInputAllowed(); ++k)
                harness.Frames(1);
            return passed;
        }
        if (i >= 900) {
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (shown && shown->open && !shown->animating && !shown->closed && quiet <= 0) {
            auto* card = dynamic_cast<MORVChapterOverlay*>(shown);
            if (shown->GetName() != seen) {
                seen = shown->GetName();
                passed.push_back(card ? card->GetTitle() : hom::HOMStoryPlayer::Instance().GetStoryName());
            }
            if (card) {
                if (card->IsShowing() && card->GetHold() >= MORVChapterOverlay::kClickHold) {
                    click(math::Vec2(0.5f, 0.5f));
                    quiet = 10;
                }
            } else if (hom::HOMStoryPlayer::Instance().IsPlaying()) {
                ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("story");
                ui::UIWidget* skip = panel ? panel->FindChild("btn_skip") : nullptr;
                if (skip && skip->IsShown()) {
                    click(skip->GetPos() + skip->GetSize() * 0.5f);
                    // The story ends at its next tick; the button is not pressed twice.
                    quiet = 10;
                }
            }
        }
        --quiet;
        if (!harness.Frames(1))
            break;
    }
    hom::HOMStoryPlayer& story = hom::HOMStoryPlayer::Instance();
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("story");
    ui::UIWidget* skip = panel ? panel->FindChild("btn_skip") : nullptr;
    auto* play = dynamic_cast<MORVGameState*>(gameflow::GameFlowManager::Instance().current);
    ADD_FAILURE() << "the opening's slideshow or chapter card did not end (story " << story.GetStoryName()
                  << (story.IsPlaying() ? " playing" : " not playing") << ", skip button "
                  << (skip ? (skip->IsShown() ? "shown" : "hidden") : "missing") << ", overlays queued "
                  << popups.GetQueuedCount() << ", room wait " << (play ? play->GetWaitMode() : -1) << ")";
    return passed;
}

} // namespace harness
