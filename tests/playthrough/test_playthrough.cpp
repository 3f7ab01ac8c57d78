// The sample game from a new profile through its walk-through, played by clicks, drops and keys on the
// things the player sees, found by name as the game lays them out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "playthrough.h"

namespace {

using playthrough::Act;
using playthrough::Step;

// From the main menu of a fresh save to the platform with a new profile of the player's own.
const std::vector<Step> kNewProfile = {
    {Act::kWait, "", "popup:CreateProfile"},
    // Backspace over the offered name, then the player's own.
    {Act::kKey, "8x20", ""},
    {Act::kType, "Wren", ""},
    {Act::kWidget, "createprofile/OKWidget", "!popup:CreateProfile;profile:Wren"},
    {Act::kWidget, "main_menu/start_bg", "room:rm001"},
};

// The platform: the opening, the tutorial followed, the pickups, the mirror and the switch box, the cat.
const std::vector<Step> kPlatform = {
    {Act::kPending, "rm001's first entry starts no slideshow (slide_scene_001) in the sample yet",
     "slideshow"},
    {Act::kPending, "rm001's first entry shows no CHANGE_CHAPTER card (CH1_TITLE) in the sample yet",
     "chapter card"},
    {Act::kWait, "", "tutorial:tut_start;popup:YesNo"},
    {Act::kWidget, "YesNo/YesWidget", "tutorial:tut_take;message"},
    {Act::kClick, "rm001_note", "journal:open"},
    {Act::kWidget, "journal/right_arrow", ""},
    {Act::kWidget, "journal/close_btn", "journal:closed"},
    {Act::kClick, "rm001_umbrella", "inventory:umbrella;tutorial:tut_bar"},
    // The bar's note goes by itself once the umbrella has landed in the bar.
    {Act::kWait, "", "tutorial:tut_use"},
    {Act::kUse, "umbrella>rm001_it006_mirror", "keyword:rm001_mirror_broken;tutorial:tut_card"},
    // The umbrella serves again: it stays on the cursor until put back.
    {Act::kPutBack, "", "carried:-"},
    {Act::kClick, "rm001_codecard", "inventory:codecard;tutorial:tut_hint"},
    {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_wait"},
    {Act::kClick, "rm001_switchbox", "open:mg001a"},
    // The note's order.
    {Act::kClick, "sw3", ""},
    {Act::kClick, "sw1", ""},
    {Act::kClick, "sw4", ""},
    {Act::kClick, "sw2", "keyword:mg001a_done;!open:mg001a"},
    // The lamps bring the cat's cut-scene; the red lens lies on the platform once the cat sits.
    {Act::kWait, "", "keyword:rm001_ruvel_appear;keyword:rm001_cat_settled"},
    {Act::kClick, "rm001_lens_red", "inventory:lens"},
    {Act::kClick, "rm001_exit_left", "room:rm002;tutorial:tut_ho"},
};

class PlaythroughTest : public playthrough::Playthrough {
protected:
    void SetUp() override {
        harness::TutorialSteps() = true;
        Playthrough::SetUp();
    }
    void TearDown() override {
        Playthrough::TearDown();
        harness::TutorialSteps() = false;
    }
};

TEST_F(PlaythroughTest, TheFirstChapterFromANewProfile) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartGame());
    for (const auto& [name, table] :
         {std::pair{"the new profile", &kNewProfile}, std::pair{"the platform", &kPlatform}}) {
        const std::string failure = Run(name, *table);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    EXPECT_EQ(UnexpectedErrors(), "");
    PrintFigures("first chapter", start);
}

// A wrong entry in a solution stops the run at that step with what a developer needs to find it.
TEST_F(PlaythroughTest, AWrongSolutionStopsAtItsStepNamingTheRoomAndTheLog) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Run("the new profile", kNewProfile), "");
    const std::vector<Step> wrong = {
        {Act::kWait, "", "tutorial:tut_start;popup:YesNo"},
        {Act::kWidget, "YesNo/NoWidget", "tutorial:-"},
        {Act::kClick, "rm001_switchbox", "open:mg001a"},
        // Switch 2 out of turn puts the lamps out: the box stays shut.
        {Act::kClick, "sw2", "keyword:mg001a_done"},
    };
    // The box would not open in a minute and a half either; a few seconds show it.
    stepSeconds = 5.0f;
    const std::string failure = Run("the wrong switches", wrong);
    EXPECT_NE(failure.find("step 4 of the wrong switches (click sw2)"), std::string::npos) << failure;
    EXPECT_NE(failure.find("in room rm001 (close-up mg001a)"), std::string::npos) << failure;
    EXPECT_NE(failure.find("expected keyword:mg001a_done"), std::string::npos) << failure;
    EXPECT_NE(failure.find("last log lines:\n  | "), std::string::npos) << failure;
}

} // namespace
