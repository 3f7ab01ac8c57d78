// The main story's three selection close-ups in the running sample game: the platform's switch box
// (lamps one per switch thrown in order, all dark after a wrong one), the booking hall's safe (the keypad
// fills the display, the open key checks the code) and the signal box's telegraph (a lamp per round won,
// a plate struck right glows and one struck wrong goes red, the music ducked on the device only while it
// is open).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/bass_audio.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "game/morv_minigame_selection.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"

namespace {

class SelectionCloseups : public gallery_play::ParcelPlay {
protected:
    hom::HOMItem* Item(hom::HOMMinigameBase* game, const std::string& name) {
        hom::HOMItem* item = game && game->room ? game->room->items.FindByName(name) : nullptr;
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // A click on the close-up's item, answering any message box first.
    void Press(hom::HOMMinigameBase* game, const std::string& name) {
        while (AnswerPrompt()) {
        }
        if (hom::HOMItem* item = Item(game, name))
            Click(Middle(item), 0, 4);
    }
    // Frames, answering message boxes, until the game is out of its pause between rounds.
    void Settle(hom::HOMMinigameSelectionBase* game, int frames = 120) {
        for (int i = 0; i < frames && (game->roundOver || !game->message.empty()); ++i) {
            AnswerPrompt();
            harness->Frames(1);
        }
    }
};

TEST_F(SelectionCloseups, TheSwitchBoxLightsALampPerSwitchInOrderAndAWrongOnePutsThemOut) {
    ASSERT_NE(EnterRoomAsPlayer("rm001"), nullptr);
    auto* box = Game<MORVMinigameLightSwitch>(OpenMinigame("mg001a", 120));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->correctSet.size(), 4u);
    auto lit = [&] {
        int count = 0;
        for (const char* lamp : {"sw1_light", "sw2_light", "sw3_light", "sw4_light"})
            count += Item(box, lamp)->IsVisible() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(lit(), 0);
    // The note's order is 3, 1, 4, 2: a lamp per switch in turn; switch 2 out of turn restarts the round.
    struct Step {
        const char* name;
        int lamps;
    };
    for (const Step& step : {Step{"sw3", 1}, Step{"sw1", 2}, Step{"sw2", 0}, Step{"sw3", 1}, Step{"sw1", 2},
                             Step{"sw4", 3}}) {
        Press(box, step.name);
        Settle(box);
        EXPECT_EQ(lit(), step.lamps) << "after " << step.name;
    }
    // The lamps that burn are those of the switches thrown.
    EXPECT_TRUE(Item(box, "sw3_light")->IsVisible());
    EXPECT_TRUE(Item(box, "sw1_light")->IsVisible());
    EXPECT_TRUE(Item(box, "sw4_light")->IsVisible());
    Press(box, "sw2");
    EXPECT_EQ(lit(), 4);
    for (int i = 0; i < 900 && IsOpen("mg001a"); ++i) {
        AnswerPrompt();
        harness->Frames(1);
    }
    if (IsOpen("mg001a"))
        ADD_FAILURE() << "still open: done " << box->done << " won " << box->won << " ending " << box->IsEnding()
                      << " round " << box->round << " busy " << box->IsBusy() << " message " << box->message.size();
    EXPECT_FALSE(IsOpen("mg001a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg001a_done"));
}

TEST_F(SelectionCloseups, TheSafeShowsTheTypedCodeAndOpensOnlyOnTheRightOneWithTheOpenKey) {
    ASSERT_NE(EnterRoomAsPlayer("rm002"), nullptr);
    // The code card opens the way to the keypad.
    ASSERT_TRUE(hom::HOMInventory::Instance()->AddItem("codecard", true, 1));
    auto* safe = OpenFromRoom<MORVMinigameSafe>("rm002_safe", "mg002a");
    ASSERT_NE(safe, nullptr);
    EXPECT_TRUE(safe->hasSubmit);
    EXPECT_EQ(safe->displayPrefix, "safedisp_");
    auto display = [&] {
        std::vector<std::string> shown;
        for (const char* slot : {"safedisp_001", "safedisp_002", "safedisp_003", "safedisp_004"})
            shown.push_back(Item(safe, slot)->GetImage());
        return shown;
    };
    const std::string blank = "simonsays/blank.png";
    EXPECT_EQ(display(), (std::vector<std::string>{blank, blank, blank, blank}));

    // A display slot is no key: a click on it types nothing.
    Press(safe, "safedisp_002");
    EXPECT_TRUE(safe->selection.empty());
    EXPECT_EQ(display(), (std::vector<std::string>{blank, blank, blank, blank}));

    // Too short a code: the open key clears the display.
    Press(safe, "safe_7");
    Press(safe, "safedisp_001");
    Press(safe, "safe_2");
    EXPECT_EQ(display(), (std::vector<std::string>{"simonsays/safedisp_7.png", "simonsays/safedisp_2.png",
                                                   blank, blank}));
    Press(safe, "safe_submit");
    EXPECT_TRUE(safe->selection.empty());
    EXPECT_EQ(display(), (std::vector<std::string>{blank, blank, blank, blank}));

    // The same key twice fills two slots; a full display takes no more.
    for (const char* key : {"safe_7", "safe_7", "safe_9", "safe_5", "safe_3"})
        Press(safe, key);
    EXPECT_EQ(display(), (std::vector<std::string>{"simonsays/safedisp_7.png", "simonsays/safedisp_7.png",
                                                   "simonsays/safedisp_9.png", "simonsays/safedisp_5.png"}));
    // A wrong code is not opened without the key, nor with it.
    EXPECT_FALSE(safe->done);
    Press(safe, "safe_submit");
    EXPECT_FALSE(safe->done);
    EXPECT_EQ(display(), (std::vector<std::string>{blank, blank, blank, blank}));

    for (const char* key : {"safe_7", "safe_2", "safe_9", "safe_5", "safe_submit"})
        Press(safe, key);
    // The line says what the code did, not how to find it, for as long as the close-up stays.
    std::vector<std::string> lines;
    for (int i = 0; i < 900 && IsOpen("mg002a"); ++i) {
        const std::string line = util::ToNarrow(MORVGameUI::Instance().GetTooltip().text);
        if (!line.empty() && (lines.empty() || lines.back() != line))
            lines.push_back(line);
        AnswerPrompt();
        harness->Frames(1);
    }
    const auto opened = std::find(lines.begin(), lines.end(), MORVMinigameSafe::kOpenedText);
    ASSERT_NE(opened, lines.end()) << "no line says the safe opened";
    EXPECT_EQ(std::find(opened, lines.end(), "HINT_SAFE_CODE"), lines.end()) << "the clue came back";
    EXPECT_FALSE(IsOpen("mg002a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg002a_done"));
    // The single-line token was in the safe too.
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    EXPECT_NE(inventory->FindEntry("token"), nullptr);
}

TEST_F(SelectionCloseups, TheTelegraphLightsALampPerRoundAndDucksOnlyTheDevicesMusic) {
    ASSERT_NE(EnterRoomAsPlayer("rm003"), nullptr);
    HOMGameRMS* store = HOMGameRMS::Instance();
    store->header.musicVolume = 80.0f;
    audio::BassAudio::Instance().SetMusicVolume(80);
    auto* telegraph = OpenFromRoom<MORVMinigameSimonSays>("rm003_telegraph", "mg003a");
    ASSERT_NE(telegraph, nullptr);
    // The lamps take no part in the tune.
    EXPECT_EQ(telegraph->entries.size(), 4u);
    ASSERT_EQ(telegraph->indicators.size(), 3u);
    EXPECT_EQ(audio::BassAudio::Instance().GetMusicVolume(), 40);
    EXPECT_EQ(store->header.musicVolume, 80.0f);

    // Hints strike the next plate once the tune has been shown; after each round one more lamp burns.
    std::vector<int> lampsAtRoundStart;
    std::vector<size_t> lengths;
    int lastRound = -1;
    for (int i = 0; i < 6000 && IsOpen("mg003a") && !telegraph->done; ++i) {
        AnswerPrompt();
        if (telegraph->round != lastRound) {
            lastRound = telegraph->round;
            int lit = 0;
            for (hom::HOMItem* lamp : telegraph->indicators)
                lit += lamp->IsVisible() ? 1 : 0;
            lampsAtRoundStart.push_back(lit);
        }
        if (telegraph->pacing.remaining < 0.0f && !telegraph->IsDemoRunning() && !telegraph->demoPending &&
            !telegraph->roundOver && telegraph->message.empty() && telegraph->steps.empty() &&
            telegraph->selection.size() < telegraph->correctSet.size()) {
            if (telegraph->selection.empty())
                lengths.push_back(telegraph->correctSet.size());
            EXPECT_EQ(telegraph->Hint(0), 2);
        }
        // A volume set in the settings meanwhile is the one kept.
        if (i == 200)
            store->header.musicVolume = 60.0f;
        harness->Frames(1);
    }
    // Still open: the game closes a while after its win.
    ASSERT_TRUE(IsOpen("mg003a"));
    EXPECT_TRUE(telegraph->done);
    if (telegraph->round != lastRound) {
        int lit = 0;
        for (hom::HOMItem* lamp : telegraph->indicators)
            lit += lamp->IsVisible() ? 1 : 0;
        lampsAtRoundStart.push_back(lit);
    }
    EXPECT_EQ(lampsAtRoundStart, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(lengths, (std::vector<size_t>{2, 3, 4}));
    for (int i = 0; i < 900 && IsOpen("mg003a"); ++i) {
        AnswerPrompt();
        harness->Frames(1);
    }
    EXPECT_FALSE(IsOpen("mg003a"));
    EXPECT_TRUE(store->TestKeywords("mg003a_done"));
    EXPECT_EQ(audio::BassAudio::Instance().GetMusicVolume(), 60);
    EXPECT_EQ(store->header.musicVolume, 60.0f);
}

TEST_F(SelectionCloseups, TheTelegraphShowsAtEachStrikeWhetherItWasRight) {
    ASSERT_NE(EnterRoomAsPlayer("rm003"), nullptr);
    auto* telegraph = OpenFromRoom<MORVMinigameSimonSays>("rm003_telegraph", "mg003a");
    ASSERT_NE(telegraph, nullptr);
    auto ready = [&] {
        return telegraph->pacing.remaining < 0.0f && !telegraph->IsDemoRunning() && !telegraph->demoPending &&
               !telegraph->roundOver && telegraph->message.empty() && !telegraph->wrongShown;
    };
    for (int i = 0; i < 600 && !ready(); ++i)
        harness->Frames(1);
    ASSERT_TRUE(ready());
    ASSERT_GE(telegraph->correctSet.size(), 2u);
    hom::HOMItem* first = telegraph->correctSet[0]->item;
    hom::HOMItem* second = telegraph->correctSet[1]->item;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string plain = first->GetImage();

    // Right: the plate glows.
    Press(telegraph, first->name);
    EXPECT_EQ(telegraph->selection.size(), 1u);
    EXPECT_NE(first->GetImage(), plain) << "a right strike shows nothing";
    // Wrong: a plate that is not the next note goes red, apart from its glow.
    hom::HOMItem* wrong = nullptr;
    for (const auto& entry : telegraph->entries)
        if (entry->item && entry->item != second)
            wrong = entry->item;
    ASSERT_NE(wrong, nullptr);
    Click(Middle(wrong), 0, 1);
    EXPECT_EQ(wrong->GetImage(), wrong->name + "_wrong") << "a wrong strike shows nothing";
    // Then the plate is itself again and the tune is rung once more.
    for (int i = 0; i < 300 && !telegraph->IsDemoRunning(); ++i)
        harness->Frames(1);
    EXPECT_TRUE(telegraph->IsDemoRunning());
    EXPECT_NE(wrong->GetImage(), wrong->name + "_wrong");
}

} // namespace
