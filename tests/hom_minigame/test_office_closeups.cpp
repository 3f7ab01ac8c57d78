// The booking hall's copying press and the tea-room stove in the running sample game, and the press's
// step rule: the knobs step one shared setting inside the knob's range, the gauge follows, the lever copies
// only at 3 and otherwise shows the hint; the pot takes the ingredients in the recipe's order, with or
// without the card in hand, marks the step just done and starts over on a wrong one, and the flask is given
// once. The hint button rings what comes next: the knob toward 3 and then the lever, the recipe's next
// ingredient and then the pot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/morv_app.h"
#include "game/morv_minigame_office.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

TEST(PhotocopierStep, TheSettingStepsWithinTheButtonsRangeInItsDirection) {
    struct Case {
        bool reverse;
        bool alternateParam;
        bool alternate;
        int states;
        int from;
        std::vector<int> settings;
    };
    const Case cases[] = {
        // A five-state knob: 1, 2, 3, 4, then it stays at 4.
        {false, false, false, 5, 0, {1, 2, 3, 4, 4}},
        // ReverseDirection steps down; from 0 it changes nothing.
        {true, false, false, 5, 0, {0, 0}},
        {true, false, false, 5, 3, {2, 1, 0, 0}},
        // With AlternateDirection the second knob steps the other way; the first is unchanged.
        {false, true, true, 5, 3, {2, 1, 0, 0}},
        {false, true, false, 5, 3, {4, 4}},
        {true, true, true, 5, 0, {1, 2}},
        // The alternate flag means nothing without AlternateDirection.
        {false, false, true, 5, 0, {1}},
        // A knob of one state does nothing, nor takes the setting.
        {false, false, false, 1, 2, {2, 2}},
        // A knob with fewer states never takes the setting higher than its own top.
        {false, false, false, 3, 4, {4}},
    };
    for (const Case& c : cases) {
        MORVMinigamePhotocopier press;
        press.reverseDirection = c.reverse;
        press.alternateDirection = c.alternateParam;
        press.setting = c.from;
        hom::HOMCombiTrigger knob;
        knob.variations = c.states;
        std::vector<int> seen;
        for (size_t i = 0; i < c.settings.size(); ++i) {
            press.StepSetting(knob, c.alternate);
            seen.push_back(press.setting);
        }
        EXPECT_EQ(seen, c.settings) << "reverse " << c.reverse << " alternate " << c.alternateParam << "/"
                                    << c.alternate << " states " << c.states << " from " << c.from;
        if (c.states > 1) {
            EXPECT_EQ(knob.current, press.setting);
        }
    }
}

class OfficeCloseups : public gallery_play::ParcelPlay {
protected:
    void SetUp() override {
        ParcelPlay::SetUp();
        hom::HOMMinigameRegistry& registry = hom::HOMMinigameRegistry::Instance();
        registry.GetEvent(hom::HOMMinigameRegistry::kCompleted)
            .SubscribeFunction(kCompletedKey, &CountCompleted, &completions);
        registry.GetItemEvent(hom::HOMMinigameRegistry::kCorrectItem)
            .SubscribeFunction(kCompletedKey, &NoteCorrect, &verdicts);
        registry.GetItemEvent(hom::HOMMinigameRegistry::kWrongItem)
            .SubscribeFunction(kCompletedKey, &NoteWrong, &verdicts);
    }
    // The registry outlives the fixture: what it writes to goes with the fixture.
    void TearDown() override {
        hom::HOMMinigameRegistry& registry = hom::HOMMinigameRegistry::Instance();
        registry.GetEvent(hom::HOMMinigameRegistry::kCompleted).Unsubscribe(kCompletedKey);
        registry.GetItemEvent(hom::HOMMinigameRegistry::kCorrectItem).Unsubscribe(kCompletedKey);
        registry.GetItemEvent(hom::HOMMinigameRegistry::kWrongItem).Unsubscribe(kCompletedKey);
        ParcelPlay::TearDown();
    }

    static void CountCompleted(hom::HOMMinigameBase*, hom::HOMMinigameBase*, int32_t, void* count) {
        ++*static_cast<int*>(count);
    }
    // "+" for each correct item, "-" for each wrong one, in the order they came.
    static void NoteCorrect(hom::HOMMinigameBase*, hom::HOMItem*, int32_t, void* seen) {
        *static_cast<std::string*>(seen) += '+';
    }
    static void NoteWrong(hom::HOMMinigameBase*, hom::HOMItem*, int32_t, void* seen) {
        *static_cast<std::string*>(seen) += '-';
    }
    hom::HOMItem* Item(hom::HOMMinigameBase* game, const std::string& name) {
        hom::HOMItem* item = game && game->room ? game->room->items.FindByName(name) : nullptr;
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    void Press(hom::HOMMinigameBase* game, const std::string& name) {
        if (hom::HOMItem* item = Item(game, name))
            Click(Middle(item), 0, 4);
    }
    static int Held(const std::string& name) {
        const hom::HOMInventoryEntry* entry = hom::HOMInventory::Instance()->FindEntry(name);
        // Pending units (still flying to the bar) are part of the count.
        return entry ? entry->count : 0;
    }

    static constexpr int64_t kCompletedKey = 0x0ff1ce;
    int completions = 0;
    std::string verdicts;
};

TEST_F(OfficeCloseups, ThePressCopiesOnlyAtThreeShowsItsHintOtherwiseAndGivesTheForm) {
    ASSERT_NE(EnterRoomAsPlayer("rm002"), nullptr);
    auto* press = OpenFromRoom<MORVMinigamePhotocopier>("rm002_press", "mg007a");
    ASSERT_NE(press, nullptr);
    ASSERT_EQ(press->triggers.size(), 2u);
    ASSERT_EQ(press->switches.size(), 1u);
    ASSERT_NE(press->copyButton, nullptr);
    EXPECT_EQ(press->copyButton->name, "cp_lever");
    hom::HOMItem* gauge = Item(press, "cp_gauge_001");
    ASSERT_NE(gauge, nullptr);

    // The lever too light or too dark: it sounds its miss, the line says why nothing copied (not the
    // banner's own line again), and the press stays open.
    hom::HOMAudioManager& audio = hom::HOMAudioManager::Instance();
    const auto missed = [&] {
        int count = 0;
        for (const auto& call : audio.GetCalls())
            count +=
                call.what == "item" && call.object == press->copyButton && call.event == hom::kSoundOnWrong;
        audio.ClearCalls();
        return count;
    };
    audio.ClearCalls();
    Press(press, "cp_lever");
    EXPECT_EQ(Tooltip(), "MG007A_HINT_TOO_LIGHT");
    EXPECT_EQ(missed(), 1);
    EXPECT_EQ(verdicts, "-");
    harness->Frames(30);
    EXPECT_TRUE(IsOpen("mg007a"));
    EXPECT_FALSE(press->IsEnding());

    struct Step {
        const char* knob;
        int setting;
        // What the hint button rings then: the knob toward 3, at 3 the lever.
        const char* hinted;
        // The line of the lever pulled then; none: not pulled.
        const char* pulled;
    };
    EXPECT_EQ(Hinted(press), "cp_up_001");
    // Darker to the top and past it, then lighter (the second knob) down to 3.
    for (const Step& step :
         {Step{"cp_up_001", 1, "cp_up_001", "MG007A_HINT_TOO_LIGHT"},
          Step{"cp_up_001", 2, "cp_up_001", nullptr}, Step{"cp_up_001", 3, "cp_lever", nullptr},
          Step{"cp_up_001", 4, "cp_down_001", "MG007A_HINT_TOO_DARK"},
          Step{"cp_up_001", 4, "cp_down_001", nullptr}, Step{"cp_down_001", 3, "cp_lever", nullptr}}) {
        Press(press, step.knob);
        EXPECT_EQ(press->setting, step.setting) << step.knob;
        EXPECT_EQ(gauge->GetImage(), "cp_gauge_00" + std::to_string(step.setting + 1)) << step.knob;
        EXPECT_EQ(Hinted(press), step.hinted) << "at " << step.setting;
        if (step.pulled != nullptr) {
            Press(press, "cp_lever");
            EXPECT_EQ(Tooltip(), step.pulled) << "at " << step.setting;
            EXPECT_EQ(missed(), 1) << "at " << step.setting;
            EXPECT_FALSE(press->IsEnding());
        }
    }
    // The hint only points: the switch base's would turn a knob toward state 0 and off the copy setting.
    harness->Frames(30);
    EXPECT_EQ(press->setting, 3);

    Press(press, "cp_lever");
    EXPECT_TRUE(press->IsEnding());
    EXPECT_TRUE(WaitClosed("mg007a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg007a_done"));
    EXPECT_EQ(Held("form"), 1);
    // Announced at the copy, not again when the press closes.
    EXPECT_EQ(completions, 1);
}

TEST_F(OfficeCloseups, TheTeapotFollowsTheRecipeWithItsCardStartsOverOnAWrongStepAndGivesTheFlaskOnce) {
    ASSERT_NE(EnterRoomAsPlayer("rm004"), nullptr);
    hom::HOMItem* stove = Play()->GetRoom()->items.FindByName("rm004_stove");
    ASSERT_NE(stove, nullptr);
    // The stove opens once Ivy has asked for a brew.
    HOMGameRMS::Instance()->SetKeywords("rm004_need_tea", false, nullptr, true);
    harness->Frames(4);
    ASSERT_TRUE(stove->IsActive());
    auto* pot = OpenFromRoom<MORVMinigameTeapot>("rm004_stove", "mg008a");
    ASSERT_NE(pot, nullptr);
    ASSERT_EQ(pot->sequence, (std::vector<std::string>{"blue", "brown", "yellow", "pink"}));
    ASSERT_NE(pot->recipe, nullptr);
    ASSERT_NE(pot->receiverTarget, nullptr);
    EXPECT_EQ(pot->receiverTarget->name, "teapot");
    ASSERT_EQ(pot->guides.size(), 4u);
    auto shownGuide = [&] {
        int shown = -1;
        for (size_t i = 0; i < pot->guides.size(); ++i)
            if (pot->guides[i] && pot->guides[i]->IsVisible())
                shown = shown < 0 ? int(i) : 99;
        return shown;
    };
    EXPECT_EQ(shownGuide(), -1);

    // No ingredient waits for the card: the kettle is taken at once, and the card put it back.
    Press(pot, "kettle");
    ASSERT_NE(pot->heldSource, nullptr);
    EXPECT_EQ(pot->heldSource->value, "blue");
    // The card shows its icon at the cursor until an ingredient is taken.
    Press(pot, "rm004_recipe");
    EXPECT_EQ(pot->pickedRecipe, pot->recipe.get());
    harness->Frames(2);
    EXPECT_TRUE(pot->recipeIcon.HasImage());
    EXPECT_EQ(pot->shownIcon, "icon_rm004_recipe_sm");
    Press(pot, "kettle");
    EXPECT_EQ(pot->pickedRecipe, nullptr);
    ASSERT_NE(pot->heldSource, nullptr);
    EXPECT_EQ(pot->heldSource->value, "blue");
    Press(pot, "teapot");
    EXPECT_EQ(pot->heldSource, nullptr);
    EXPECT_EQ(verdicts, "+") << "the recipe's first step is a right drop";

    struct Step {
        const char* ingredient;
        int progress;
        int guide;
        char verdict;
        // What the hint button rings with the ingredient in hand (the pot, or the one the recipe wants),
        // and after the pour.
        const char* hintedHeld;
        const char* hintedAfter;
    };
    EXPECT_EQ(Hinted(pot), "caddy");
    // Water was the first step; milk now is wrong and starts over; then the whole recipe. The pot takes
    // the next step as a correct item and any other as a wrong one.
    for (const Step& step :
         {Step{"milkjug", 0, -1, '-', "caddy", "kettle"}, Step{"kettle", 1, 0, '+', "teapot", "caddy"},
          Step{"caddy", 2, 1, '+', "teapot", "milkjug"}, Step{"milkjug", 3, 2, '+', "teapot", "sugar"}}) {
        verdicts.clear();
        Press(pot, "rm004_recipe");
        Press(pot, step.ingredient);
        EXPECT_EQ(Hinted(pot), step.hintedHeld) << step.ingredient;
        Press(pot, "teapot");
        EXPECT_EQ(pot->progress, step.progress) << step.ingredient;
        EXPECT_EQ(shownGuide(), step.guide) << step.ingredient;
        EXPECT_EQ(verdicts, std::string(1, step.verdict)) << step.ingredient;
        EXPECT_EQ(Hinted(pot), step.hintedAfter) << step.ingredient;
    }
    EXPECT_FALSE(pot->IsEnding());
    verdicts.clear();
    Press(pot, "rm004_recipe");
    Press(pot, "sugar");
    Press(pot, "teapot");
    EXPECT_EQ(verdicts, "+");
    EXPECT_TRUE(WaitClosed("mg008a"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("mg008a_done"));
    EXPECT_EQ(Held("flask"), 1);
    EXPECT_EQ(completions, 1);

    // The stove does not open again: no second flask.
    Click(Middle(stove), 0, 120);
    EXPECT_FALSE(IsOpen("mg008a"));
    EXPECT_EQ(Held("flask"), 1);
}

struct SkipCase {
    const char* room;
    const char* opener;
    const char* puzzle;
    const char* reward;
};

class OfficeSkip : public OfficeCloseups, public ::testing::WithParamInterface<SkipCase> {};

// A developer profile has the skip button at once; it solves the close-up, which then closes won.
TEST_P(OfficeSkip, TheSkipButtonSolvesTheCloseUpAndItsRewardFollows) {
    const SkipCase& c = GetParam();
    ASSERT_NE(EnterRoomAsPlayer(c.room, MORVApp::kCheatProfile), nullptr);
    HOMGameRMS::Instance()->SetKeywords("rm004_need_tea", false, nullptr, true);
    harness->Frames(4);
    hom::HOMMinigameBase* game = OpenFromRoom<hom::HOMMinigameBase>(c.opener, c.puzzle);
    ASSERT_NE(game, nullptr);
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel("game_screen");
    ASSERT_NE(screen, nullptr);
    ui::UIWidget* skip = screen->FindChild("minigame_skip");
    ASSERT_NE(skip, nullptr);
    harness->Frames(2);
    ASSERT_TRUE(skip->visible);
    Click(Middle(skip), 0, 4);
    EXPECT_TRUE(WaitClosed(c.puzzle));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords(std::string(c.puzzle) + "_done"));
    EXPECT_EQ(Held(c.reward), 1);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(CloseUps, OfficeSkip,
                         ::testing::Values(SkipCase{"rm002", "rm002_press", "mg007a", "form"},
                                           SkipCase{"rm004", "rm004_stove", "mg008a", "flask"}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             return std::string(info.param.puzzle);
                         });

} // namespace
