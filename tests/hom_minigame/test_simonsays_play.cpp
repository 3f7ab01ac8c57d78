// The gallery's two repeat-the-tune close-ups in the running sample game, opened the way the showcase's
// puzzle page opens them: the bells (lp17) played to the end by hints through their messages and
// rounds, on the game's panel as every close-up, the switches (lp18) solved by the panel's skip button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/morv_game_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_minigame_ui.h"
#include "game/morv_sys_opt.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_panels.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class SimonSaysPlay : public gallery_play::ParcelPlay {
protected:
    void SetUp() override {
        ParcelPlay::SetUp();
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    }
    // Opens the close-up from the main menu as the showcase's row does; its game once it runs.
    hom::HOMMinigameSimonSays* Open(const std::string& name) {
        EXPECT_TRUE(MORVGameState::OpenMinigameOnPlayScreen(name));
        for (int i = 0; i < 400 && !Overlay(name); ++i) {
            harness->Frames(1);
        }
        harness->Frames(30);
        hom::HOMMinigameOverlay* overlay = Overlay(name);
        return overlay && overlay->GetHolder()
                   ? dynamic_cast<hom::HOMMinigameSimonSays*>(overlay->GetHolder()->game.get())
                   : nullptr;
    }
    static hom::HOMMinigameOverlay* Overlay(const std::string& name) {
        return dynamic_cast<hom::HOMMinigameOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay(name, -1, nullptr));
    }
};

TEST_F(SimonSaysPlay, TheBellsAreRungBackByHintsAndTheSwitchesSkipped) {
    hom::HOMMinigameSimonSays* bells = Open("lp17");
    ASSERT_NE(bells, nullptr);
    // The game's panel, as every other close-up: its skip in the corner, no strip along the top, and the
    // inventory bar away.
    ASSERT_NE(dynamic_cast<MORVSimonsaysUI*>(bells->panel), nullptr);
    const ui::UIWidget* strip = ui::UIManager::Instance().FindPanel("minigame_panel");
    EXPECT_TRUE(strip == nullptr || !strip->IsVisibleInTree());
    EXPECT_NE(MORVGameUI::Instance().GetSlide(MORVGameUI::kBottom).state, MORVPanelSlide::kShown);
    EXPECT_EQ(MORVGameUI::Instance().GetSlide(MORVGameUI::kMinigame).state, MORVPanelSlide::kShown);
    ASSERT_EQ(bells->entries.size(), 4u);
    // Hints click the next bell for the player once the tune has been shown; rounds of 2, 3, 4 bells.
    std::vector<size_t> lengths;
    bool demoSeen = false;
    bool litSeen = false;
    for (int i = 0; i < 4000 && Overlay("lp17"); ++i) {
        if (AnswerPrompt()) {
            continue;
        }
        demoSeen = demoSeen || bells->IsDemoRunning();
        for (const auto& entry : bells->entries) {
            litSeen = litSeen || entry->item->GetImage() == entry->item->name + "_lit";
        }
        if (!bells->done && !bells->IsDemoRunning() && !bells->demoPending && !bells->roundOver &&
            bells->message.empty() && bells->steps.empty() &&
            bells->selection.size() < bells->correctSet.size()) {
            if (bells->selection.empty()) {
                lengths.push_back(bells->correctSet.size());
            }
            EXPECT_EQ(bells->Hint(0), 2);
        }
        harness->Frames(1);
    }
    // The win message outlasts the close-up.
    AnswerPrompt();
    EXPECT_EQ(Overlay("lp17"), nullptr);
    EXPECT_TRUE(demoSeen);
    EXPECT_TRUE(litSeen);
    EXPECT_EQ(lengths, (std::vector<size_t>{2, 3, 4}));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp17_done"));
    EXPECT_TRUE(Seen("SIMONSAYS_START_MSG",
                     "Watch the tune light up, then play it back. The ring-arrow button shows it again."));
    EXPECT_TRUE(Seen("SIMONSAYS_CORRECT_MSG", "Well played! Watch again."));
    EXPECT_TRUE(Seen("SIMONSAYS_WIN_MSG", "The tune is right!"));

    const size_t saidBefore = prompts.size();
    hom::HOMMinigameSimonSays* switches = Open("lp18");
    ASSERT_NE(switches, nullptr);
    EXPECT_TRUE(switches->TogglesSelection());
    ui::UIWidget* skip = ChargedSkip(switches);
    ASSERT_NE(skip, nullptr);
    // The start message's box may still be opening over the panel: the skip is clicked once it is
    // answered.
    int skips = 0;
    for (int i = 0; i < 600 && Overlay("lp18"); ++i) {
        if (AnswerPrompt()) {
            continue;
        }
        if (!switches->solveRequested && !switches->done && skips < 5 && i % 30 == 0) {
            Click(Middle(skip));
            ++skips;
        }
        harness->Frames(1);
    }
    EXPECT_GE(skips, 1);
    AnswerPrompt();
    if (Overlay("lp18")) {
        ADD_FAILURE() << "lp18 still open: done " << switches->done << " won " << switches->won << " ending "
                      << switches->IsEnding() << " demo " << switches->demoIndex << " message "
                      << switches->message.size() << " solve " << switches->solveRequested;
    }
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp18_done"));
    // The switches speak of switches and their order, not of a tune.
    const std::vector<std::string> said(prompts.begin() + long(saidBefore), prompts.end());
    EXPECT_TRUE(Seen("SWITCHES_START_MSG",
                     "Watch the switches flip up in turn, then flip them up in the same "
                     "order. The ring-arrow button shows the order again."));
    ASSERT_FALSE(said.empty());
    for (const std::string& line : said)
        EXPECT_EQ(line.find("tune"), std::string::npos) << line;
}

} // namespace
