// The lost-property gallery as a player meets it: into a gallery room as a player, a click on a parcel,
// the puzzle that opens, its message boxes answered with their OK button, and the parcel's keyword once the
// puzzle has closed. The gallery play tests share it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "closeup_moves.h"
#include "drag_play.h"
#include "foundation/frame_timer.h"
#include "foundation/mouse.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_panels.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_progress.h"
#include "ui/ui_widget.h"

namespace gallery_play {

class ParcelPlay : public harness::InGameTest {
protected:
    static math::Vec2 Middle(const hom::HOMItem* item) { return item->position + item->size * 0.5f; }
    static math::Vec2 Middle(const ui::UIWidget* widget) {
        return widget->GetPos() + widget->GetSize() * 0.5f;
    }
    // Into the room as a player, then a click on the parcel (named room + "_" + puzzle); the puzzle's game
    // once it has opened, or null with a failure.
    hom::HOMMinigameBase* OpenParcelGame(const std::string& roomName, const std::string& puzzle) {
        hom::HOMRoom* room = EnterRoomAsPlayer(roomName);
        if (room == nullptr || room->name != roomName) {
            ADD_FAILURE() << "not in " << roomName;
            return nullptr;
        }
        return ClickParcelGame(puzzle);
    }
    // A click on the parcel of the current room (named room + "_" + puzzle); the puzzle's game once it has
    // opened, or null with a failure.
    hom::HOMMinigameBase* ClickParcelGame(const std::string& puzzle) {
        hom::HOMRoom* room = Play() ? Play()->GetRoom() : nullptr;
        hom::HOMItem* parcel = room ? room->items.FindByName(room->name + "_" + puzzle) : nullptr;
        if (parcel == nullptr) {
            ADD_FAILURE() << "no parcel for " << puzzle;
            return nullptr;
        }
        Click(Middle(parcel), 0, 90);
        auto* game = Game<hom::HOMMinigameBase>(dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay(puzzle, -1, nullptr)));
        if (game == nullptr)
            ADD_FAILURE() << puzzle << " did not open";
        return game;
    }
    // The hand for the puzzles played with the button held: the window's cursor goes with the pointer, as
    // on a real window (the headless one keeps them apart).
    drag_play::Hand DragHand() {
        return {[this](const math::Vec2& at) {
                    harness->MoveMouse(at.x, at.y);
                    input::Mouse::Instance().SetCursorPosition(at);
                    harness->Frames(2);
                },
                [this](bool down) {
                    harness->Button(0, down);
                    harness->Frames(2);
                },
                [this](int count) { harness->Frames(count); }};
    }
    template <typename T> T* ClickParcel(const std::string& puzzle) {
        return dynamic_cast<T*>(ClickParcelGame(puzzle));
    }
    template <typename T> T* OpenParcel(const std::string& roomName, const std::string& puzzle) {
        return dynamic_cast<T*>(OpenParcelGame(roomName, puzzle));
    }
    // Opens the room item's close-up with a click; its game as the kind, or null with a failure.
    template <typename T> T* OpenFromRoom(const std::string& roomItem, const std::string& puzzle) {
        hom::HOMRoom* room = Play() ? Play()->GetRoom() : nullptr;
        hom::HOMItem* item = room ? room->items.FindByName(roomItem) : nullptr;
        if (item == nullptr) {
            ADD_FAILURE() << "no " << roomItem;
            return nullptr;
        }
        Click(Middle(item), 0, 120);
        T* game = Game<T>(dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay(puzzle, -1, nullptr)));
        if (game == nullptr)
            ADD_FAILURE() << puzzle << " did not open as its kind";
        return game;
    }
    // The puzzle's skip button once its meter has filled, as a player waits for it, answering the puzzle's
    // message boxes on the way; the meter fills in game time, so the frames run at the frame timer's
    // largest step. Null with a failure when it does not come.
    ui::UIWidget* ChargedSkip(hom::HOMMinigameBase* game) {
        auto* panel = game ? dynamic_cast<hom::HOMGenUI*>(game->panel) : nullptr;
        ui::UIWidget* skip = panel ? panel->skipButton : nullptr;
        if (skip == nullptr) {
            ADD_FAILURE() << "the puzzle has no skip button";
            return nullptr;
        }
        EXPECT_FALSE(skip->IsShown()) << "the skip button came before its meter had filled";
        const auto charged = [&] {
            AnswerPrompt();
            return skip->IsShown() && skip->enabled;
        };
        if (!harness->FramesUntil(charged, kMeterFrames, util::FrameTimer::kMaxStep)) {
            ADD_FAILURE() << "the skip meter did not fill";
            return nullptr;
        }
        return skip;
    }
    // The meter's time (SKIP_RELOAD_TIME, 30 s) and some to spare, in frames of the largest step.
    static constexpr int kMeterFrames = 400;

    // The game's message box, when it shows: its text is noted and its OK button clicked.
    bool AnswerPrompt() {
        gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
        if (!prompt || !prompt->IsVisible() || !prompt->GetPanel() || prompt->GetPanel()->HasMovers()) {
            return false;
        }
        if (ui::UIWidget* text = prompt->FindWidget("messagebox")) {
            prompts.push_back(text->GetText());
        }
        ui::UIWidget* ok = prompt->FindWidget("btn_ok");
        EXPECT_NE(ok, nullptr);
        if (!ok) {
            return false;
        }
        Click(Middle(ok));
        harness->Frames(10);
        return true;
    }
    static bool PromptShown() {
        const gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
        return prompt != nullptr && prompt->IsVisible();
    }
    // A message box showed this text id or text.
    bool Seen(const std::string& id, const std::string& text) const {
        return std::find(prompts.begin(), prompts.end(), id) != prompts.end() ||
               std::find(prompts.begin(), prompts.end(), text) != prompts.end();
    }
    // Frames (answering message boxes) until the puzzle has closed; then its parcel's keyword is set.
    void ExpectClosedAndReturned(const std::string& puzzle) {
        for (int i = 0; i < 900 && IsOpen(puzzle); ++i) {
            AnswerPrompt();
            harness->Frames(1);
        }
        EXPECT_FALSE(IsOpen(puzzle));
        EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_" + puzzle + "_done"));
    }

    // The hand the shared close-up solvers play with: the harness's pointer and frames, items clicked at
    // their middles, message boxes answered.
    closeup_moves::Hand PlayerHand(std::function<bool()> open) {
        closeup_moves::Hand hand;
        hand.move = [this](const math::Vec2& at) {
            harness->MoveMouse(at.x, at.y);
            harness->Frames(2);
        };
        hand.button = [this](int which, bool down) { harness->Button(which, down); };
        hand.frame = [this] { return harness->Frames(1); };
        hand.pointOn = [](hom::HOMItem* item) { return Middle(item); };
        hand.answer = [this] {
            if (!PromptShown())
                return false;
            AnswerPrompt();
            return true;
        };
        hand.open = std::move(open);
        return hand;
    }

    // The thing the puzzle's hint sends the hint button's sparkles to now; empty when it names none. The
    // button's last hint goes first: a new one during its ring would be dropped.
    static std::string Hinted(hom::HOMMinigameBase* game) {
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        if (!hint || !game)
            return "(no hint button)";
        hint->Reset();
        if (game->Hint(0) < 1)
            return std::string();
        return hint->GetTarget() && hint->GetTarget()->item ? hint->GetTarget()->item->name : "(no thing)";
    }

    // The hint button pressed as a player presses it, its meter full, and frames until it answers: false
    // when it says there is nothing to look for (or does not answer at all).
    bool PressHint() {
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        if (!hint || !hint->GetProgress()) {
            ADD_FAILURE() << "no hint button";
            return false;
        }
        hint->Reset();
        hint->GetProgress()->SetProgress(1.0f);
        harness->Frames(1);
        if (!hint->IsCharged()) {
            ADD_FAILURE() << "the hint button did not charge";
            return false;
        }
        MORVGameUI::Instance().OnHintClicked();
        for (int i = 0; i < 300 && hint->IsCharged() && !hint->IsNothingToHint(); ++i) {
            harness->Frames(1);
        }
        return !hint->IsNothingToHint() && !hint->IsCharged();
    }

    std::vector<std::string> prompts;
};

} // namespace gallery_play
