// The sample's tutorial as a new player meets it on the platform: it starts by itself, asks first, lets
// only the listed items be clicked, greys out the inventory bar until its step reaches it (the hint button
// is there from the start), nudges toward the booking hall, is saved and resumed after a restart in the
// middle, and ends with Wren's own line in the signal box.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/in_game_fixture.h"
#include "cutscene/dialog_player.h"
#include "game/morv_game_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_room.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/actions/hom_overlay.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/tutorial_hom.h"
#include "ui/ui_progress.h"

namespace {

class TutorialPlay : public harness::InGameTest {
protected:
    void SetUp() override {
        harness::TutorialSteps() = true;
        InGameTest::SetUp();
    }
    void TearDown() override {
        InGameTest::TearDown();
        harness::TutorialSteps() = false;
    }

    // A new player on the platform, the way the main menu takes them there.
    void StartNewPlayer() {
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        EnterPlay();
    }

    static std::string StepName() {
        hom::HOMTutorial* running = hom::HOMTutorial::Current();
        const tutorial::TutorialInfo* step = running ? running->GetStep() : nullptr;
        return step ? step->Name : std::string();
    }
    template <typename Test> bool Until(Test&& test, int limit = 300, float step = 1.0f / 60.0f) {
        for (int i = 0; i < limit && !test(); ++i)
            harness->Frames(1, step);
        return test();
    }
    bool UntilStep(const std::string& name, int limit = 300) {
        return Until([&] { return StepName() == name; }, limit);
    }

    static ui::UIWidget* Widget(const std::string& panel, const std::string& name) {
        ui::UIWidget* root = ui::UIManager::Instance().FindPanel(panel);
        return root ? root->FindChild(name) : nullptr;
    }
    static bool Overlap(const ui::UIWidget* a, const ui::UIWidget* b) {
        if (!a || !b)
            return false;
        const math::Vec2 aEnd = a->GetPos() + a->GetSize();
        const math::Vec2 bEnd = b->GetPos() + b->GetSize();
        return a->GetPos().x < bEnd.x && b->GetPos().x < aEnd.x && a->GetPos().y < bEnd.y &&
               b->GetPos().y < aEnd.y;
    }
    static bool TutorialOverlayUp() {
        return hom::HOMPopupManager::Instance().FindOverlay("", hom::HOMOverlay::kTypeTutorial, nullptr) !=
               nullptr;
    }
    void ClickWidget(const std::string& panel, const std::string& name) {
        ui::UIWidget* widget = Widget(panel, name);
        ASSERT_NE(widget, nullptr) << panel << "/" << name;
        Click(widget->GetPos() + widget->GetSize() * 0.5f);
    }
    // A click on the middle of the item's upper half.
    void ClickItem(const std::string& name) {
        hom::HOMRoom* room = Play()->GetRoom();
        hom::HOMItem* item = room->items.FindByName(name);
        ASSERT_NE(item, nullptr) << name;
        // The platform is wider than the screen: bring the item into view, the view within the picture.
        math::Vec2 low, high;
        room->GetBounds(low, high);
        room->offset.x = std::clamp(item->position.x - 0.3f, 0.0f, std::max(0.0f, high.x - low.x - 1.0f));
        Click(item->position + math::Vec2(item->size.x * 0.5f, item->size.y * 0.25f) - room->offset);
    }
    void GoTo(const std::string& room) {
        console::Console::Instance().Execute("RequestRoomChange('" + room + "')");
        harness->Frames(2);
        for (int i = 0; i < 400 && Play()->GetWaitMode() != HOMGameState::kWaitNone; ++i)
            harness->Frames(1);
        ASSERT_NE(Play()->GetRoom(), nullptr);
    }

    // The hint button pressed with its meter full while the tutorial's word is up: the sparkles land on a
    // thing of the room, the word still up and its step unchanged; the thing's name, empty when the press
    // showed nothing. The ring is then ended, as the player's next click would.
    std::string PressHintWhileTheWordIsUp() {
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        // As a player would: once the question has gone, the side bar stands still and a thing just taken
        // has landed in the bar (while it flies, the bar does not hold it yet and the hint looks elsewhere).
        EXPECT_TRUE(Until(
            [&] {
                return !hint->IsBusy() && gameflow::UIPopupManager::Instance().CountOpenPopups(true) == 0 &&
                       MORVGameUI::Instance().GetSlide(MORVGameUI::kRightBar).state ==
                           MORVPanelSlide::kShown &&
                       !hom::HOMItemTransitionManager::Instance().IsBusy();
            },
            400, 0.1f));
        hint->GetProgress()->SetProgress(1.0f);
        harness->Frames(2);
        EXPECT_TRUE(hint->IsCharged());
        const std::string step = StepName();
        EXPECT_TRUE(TutorialOverlayUp());
        ClickWidget("game_screen", "HintBtn");
        std::string pointed;
        if (Until([&] { return hint->GetState() == MORVHintController::kArrived; }, 120)) {
            pointed = hint->GetTarget() && hint->GetTarget()->item ? hint->GetTarget()->item->name : "?";
            // A held thing rung in the bar: "bar:" and its name.
            if (const MORVHintTarget* target = hint->GetTarget();
                target && target->kind == MORVRoom::kBarTarget)
                if (const hom::HOMInventoryEntry* entry =
                        hom::HOMInventory::Instance()->GetEntryAt(target->position);
                    entry && entry->item)
                    pointed = "bar:" + entry->item->Name;
            EXPECT_TRUE(hint->GetCircle().IsRunning()) << pointed;
            EXPECT_FALSE(hint->IsCharged()) << "a hint that shows spends the charge";
            hint->ShowHint(nullptr);
        }
        EXPECT_EQ(StepName(), step);
        EXPECT_TRUE(TutorialOverlayUp());
        return pointed;
    }

public:
    // What the reveal has done to the play screen: whether the inventory bar takes clicks and whether
    // the hint button shows.
    struct Screen {
        bool barActive;
        bool hintShown;
        bool operator==(const Screen&) const = default;
    };
    static Screen Revealed() {
        ui::UIWidget* bar = Widget("game_screen", "panel_bottom");
        ui::UIWidget* hint = Widget("game_screen", "HintBtn");
        return Screen{bar && bar->enabled, hint && hint->visible};
    }
};

std::ostream& operator<<(std::ostream& out, const TutorialPlay::Screen& screen) {
    return out << "{bar " << (screen.barActive ? "active" : "greyed") << ", hint button "
               << (screen.hintShown ? "shown" : "kept back") << "}";
}

TEST_F(TutorialPlay, ANewPlayerIsTakenFromTheQuestionToWrensLastLineAcrossARestart) {
    StartNewPlayer();
    ASSERT_FALSE(HasFatalFailure());

    // The first frame on the platform decides, the next one starts; once per profile.
    ASSERT_TRUE(UntilStep("tut_start", 10));
    EXPECT_EQ(HOMGameRMS::Instance()->GetProfileInt(MORVGameState::kTutorialStarted), 1);
    EXPECT_EQ(hom::SavedTutorialStep(), "") << "the first step is not recorded";
    EXPECT_EQ(Revealed(), (Screen{false, true})) << "the hint button is there from the start";

    ASSERT_TRUE(harness->AnswerYesNo(true));
    harness->Frames(2);
    // First the note: only it answers, and nobody leaves the platform.
    ASSERT_TRUE(UntilStep("tut_note"));
    EXPECT_EQ(hom::SavedTutorialStep(), "tut_note");
    ASSERT_TRUE(Until([] { return TutorialOverlayUp(); }));
    hom::HOMTutorial* running = hom::HOMTutorial::Current();
    EXPECT_TRUE(running->IsNavigationBlocked());
    EXPECT_FALSE(running->IsGamePaused());
    EXPECT_TRUE(running->IsTargetAllowed("rm001_note"));
    EXPECT_FALSE(running->IsTargetAllowed("rm001_umbrella"));
    EXPECT_EQ(Revealed(), (Screen{false, true})) << "level 0 keeps the bar greyed";

    // Leaving the platform is refused while the step blocks navigation.
    console::Console::Instance().Execute("RequestRoomChange('rm002')");
    harness->Frames(30);
    EXPECT_EQ(Play()->GetRoom()->info->Name, "rm001");

    // The note opens the journal, whose step shows in front of it; closed, the goals drawer's step.
    ClickItem("rm001_note");
    ASSERT_TRUE(UntilStep("tut_journal", 600));
    ASSERT_TRUE(Until([] { return Widget("tutorial_over", "main_panel")->IsShown(); }));
    // The word leaves the goals list it speaks of in sight.
    EXPECT_FALSE(Overlap(Widget("tutorial_over", "main_panel"), Widget("journal", "goal_list")));
    hom::HOMJournalUI::Instance()->Close();
    ASSERT_TRUE(UntilStep("tut_goals"));
    ASSERT_TRUE(Until([] { return Widget("tutorial_over", "main_panel")->IsShown(); }));
    // The word on the goals drawer leaves the drawer, slid out by the note, and its arrow in sight.
    EXPECT_EQ(MORVGameUI::Instance().GetSlide(MORVGameUI::kGoals).state, MORVPanelSlide::kShown);
    for (const char* part : {"panel_goals", "goal_arrow"})
        EXPECT_FALSE(Overlap(Widget("tutorial_over", "main_panel"), Widget("game_screen", part))) << part;
    // The drawer's own arrow closes it while the step stands, and opens it again.
    for (const int state : {MORVPanelSlide::kHidden, MORVPanelSlide::kShown}) {
        ClickWidget("game_screen", "goal_arrow");
        EXPECT_TRUE(Until([&] { return MORVGameUI::Instance().GetSlide(MORVGameUI::kGoals).state == state; }))
            << "drawer state " << MORVGameUI::Instance().GetSlide(MORVGameUI::kGoals).state;
        EXPECT_EQ(StepName(), "tut_goals");
    }
    ClickWidget("tutorial_over", "main_panel");

    ASSERT_TRUE(UntilStep("tut_take"));
    EXPECT_EQ(hom::SavedTutorialStep(), "tut_take");
    ASSERT_TRUE(Until([] { return TutorialOverlayUp(); }));
    running = hom::HOMTutorial::Current();
    EXPECT_TRUE(running->IsNavigationBlocked());
    EXPECT_TRUE(running->IsTargetAllowed("RM001_UMBRELLA"));
    EXPECT_FALSE(running->IsTargetAllowed("rm001_switchbox"));
    EXPECT_NE(Widget("tutorial", "TextBubble")->GetText().find("umbrella"), std::string::npos);

    ClickItem("rm001_umbrella");
    ASSERT_TRUE(UntilStep("tut_bar", 600));
    EXPECT_EQ(Revealed(), (Screen{true, true})) << "the bar lights up with its step";
    ASSERT_TRUE(Until([] { return Widget("tutorial_over", "main_panel")->IsShown(); }));
    // The umbrella is in view at the platform's left end, the mirror is not.
    hom::HOMRoom* platform = Play()->GetRoom();
    const hom::HOMItem* mirror = platform->items.FindByName("rm001_it006_mirror");
    ASSERT_NE(mirror, nullptr);
    platform->offset.x = 0.0f;
    auto mirrorInView = [&] {
        const float left = mirror->position.x - platform->offset.x;
        return left >= 0.0f && left + mirror->size.x <= 1.0f;
    };
    ASSERT_FALSE(mirrorInView());
    ClickWidget("tutorial_over", "main_panel");
    ASSERT_TRUE(UntilStep("tut_use"));
    EXPECT_FALSE(hom::HOMTutorial::Current()->IsTargetAllowed("rm001_switchbox"));
    EXPECT_TRUE(hom::HOMTutorial::Current()->IsTargetAllowed("rm001_it006_mirror"));
    // Its word names "that mirror": the platform turns to it while the word shows.
    EXPECT_TRUE(Until([&] { return mirrorInView() && TutorialOverlayUp(); }, 120));

    // The mirror breaks: the code card shows, and only once it is taken does the hint step begin.
    Play()->GetRoom()->RunActions("set_keyword[rm001_mirror_broken]", false, std::string());
    ASSERT_TRUE(UntilStep("tut_card"));
    harness->Frames(30);
    EXPECT_EQ(StepName(), "tut_card") << "the code card still lies there";
    EXPECT_FALSE(hom::HOMTutorial::Current()->IsGamePaused());
    // The mirror's message stays up until a click closes it.
    ASSERT_TRUE(TutorialOverlayUp());
    ClickWidget("tutorial", "main_panel");
    EXPECT_FALSE(TutorialOverlayUp());
    // A click takes the card: it flies into the inventory bar and leaves the platform.
    ClickItem("rm001_codecard");
    ASSERT_TRUE(UntilStep("tut_hint", 600));
    EXPECT_TRUE(hom::HOMInventory::Instance()->HasItem("codecard", true, false));
    EXPECT_TRUE(hom::HOMTutorial::Current()->IsGamePaused());
    EXPECT_EQ(Revealed(), (Screen{true, true}));
    ASSERT_TRUE(Until([] { return Widget("tutorial_over", "main_panel")->IsShown(); }))
        << "a step that pauses the game still shows its message";
    // It calls the hint button by the word on the button.
    const std::string label = Widget("game_screen", "HintBtn")->GetDisplayText();
    ASSERT_FALSE(label.empty());
    EXPECT_NE(Widget("tutorial_over", "TextBubble")->GetDisplayText().find(label), std::string::npos)
        << Widget("tutorial_over", "TextBubble")->GetDisplayText();
    ClickWidget("tutorial_over", "main_panel");
    ASSERT_TRUE(UntilStep("tut_wait"));

    // A minute on the platform brings the nudge, then the step waits again. A frame counts at most a
    // tenth of a second.
    bool nudged = false;
    ASSERT_TRUE(Until(
        [&] {
            nudged = nudged || Tooltip() == "TUT_NUDGE";
            return nudged && StepName() == "tut_wait";
        },
        700, 0.1f));
    EXPECT_EQ(hom::SavedTutorialStep(), "tut_wait");

    // Quit in the middle; the next start resumes at the saved step with the screen revealed as far.
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(hom::SavedTutorialStep(), "tut_wait") << "read back from the save file";
    EnterPlay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(UntilStep("tut_wait", 10));
    EXPECT_EQ(Revealed(), (Screen{true, true}));

    GoTo("rm002");
    ASSERT_TRUE(UntilStep("tut_ho"));
    hom::HOMMinigameOverlay* game = OpenMinigame("ho001a");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Until([] { return Widget("tutorial", "main_panel")->IsShown(); }));
    ClickWidget("tutorial", "main_panel");
    ASSERT_TRUE(UntilStep("tut_sel"));

    hom::HOMPopupManager::Instance().CloseAll(false);
    harness->Frames(30);

    // The safe's close-up brings the keypad's prompt; its OK goes on.
    ASSERT_NE(OpenMinigame("mg002a"), nullptr);
    const gameflow::UIPopup* prompt = nullptr;
    ASSERT_TRUE(Until([&] {
        prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
        return prompt && prompt->IsVisible() && !prompt->GetPanel()->HasMovers();
    }));
    EXPECT_EQ(StepName(), "tut_sel");
    ASSERT_NE(prompt->FindWidget("btn_ok"), nullptr);
    prompt->FindWidget("btn_ok")->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(UntilStep("tut_end"));
    hom::HOMPopupManager::Instance().CloseAll(false);
    harness->Frames(30);

    GoTo("rm003");
    hom::HOMDialogOverlay* dialog = nullptr;
    ASSERT_TRUE(Until([&] {
        dialog = dynamic_cast<hom::HOMDialogOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay("", hom::HOMOverlay::kTypeDialog, nullptr));
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->GetScene(), "dlg_tut_end");
    ASSERT_NE(dialog->GetPlayer(), nullptr);
    // Wren's single answer, her own words to herself rather than a goodbye, once she stands in her slot:
    // answers are ignored while anyone moves.
    ASSERT_TRUE(Until([&] {
        for (const auto& slot : dialog->GetPlayer()->GetSlots())
            if (!slot->hidden && slot->animation)
                return false;
        return !dialog->GetPlayer()->GetSlots().empty();
    }));
    ASSERT_NE(Widget("dialog", "option1"), nullptr);
    EXPECT_EQ(Widget("dialog", "option1")->GetText(), "DLG_TUT_END_ANSWER");
    ClickWidget("dialog", "option1");
    // The answer itself had the pointer: the panel also answers a one-answer scene anywhere.
    EXPECT_TRUE(Widget("dialog", "option1")->mouseInside);
    // The dialog plays once: the room change that brought the step does not start it again.
    ASSERT_TRUE(Until([] { return hom::HOMTutorial::Current() == nullptr; }, 600));
    EXPECT_EQ(hom::SavedTutorialStep(), "") << "a finished tutorial leaves nothing to resume";
    EXPECT_EQ(Revealed(), (Screen{true, true}));
}

// The hint button is there from the first word on: pressed while a word of the tutorial is up, it points
// at once at what the step asks for, and the word stays.
TEST_F(TutorialPlay, AHintPressedWhileTheTutorialSpeaksPointsAtWhatItsStepAsksFor) {
    StartNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(UntilStep("tut_start", 10));
    ASSERT_TRUE(harness->AnswerYesNo(true));
    harness->Frames(2);
    ASSERT_TRUE(UntilStep("tut_note"));
    ASSERT_TRUE(Until([] { return TutorialOverlayUp(); }));
    EXPECT_EQ(PressHintWhileTheWordIsUp(), "rm001_note") << "the first word's white list";

    ClickItem("rm001_note");
    ASSERT_TRUE(UntilStep("tut_journal", 600));
    hom::HOMJournalUI::Instance()->Close();
    ASSERT_TRUE(UntilStep("tut_goals"));
    ASSERT_TRUE(Until([] { return TutorialOverlayUp(); }));
    EXPECT_EQ(PressHintWhileTheWordIsUp(), "rm001_umbrella") << "the usual hint, with no white list";
    ClickWidget("tutorial_over", "main_panel");

    ASSERT_TRUE(UntilStep("tut_take"));
    ASSERT_TRUE(Until([] { return TutorialOverlayUp(); }));
    EXPECT_EQ(PressHintWhileTheWordIsUp(), "rm001_umbrella");
    ClickItem("rm001_umbrella");
    ASSERT_TRUE(UntilStep("tut_bar", 600));
    ASSERT_TRUE(Until([] { return TutorialOverlayUp(); }));
    // No white list here: the usual hint, which draws between the things of equal weight (the switch box
    // answers too until the next word black-lists it). The mirror's step takes the umbrella the player
    // holds: the umbrella is rung in the bar.
    const std::string atTheBar = PressHintWhileTheWordIsUp();
    EXPECT_TRUE(atTheBar == "bar:umbrella" || atTheBar == "rm001_switchbox") << atTheBar;

    // With nothing to point at, the hint would only speak, and the word silences the room: the press keeps
    // its charge and is answered once the word is clicked away.
    MORVHintController* hint = MORVGameUI::Instance().GetHintController();
    for (hom::HOMItem* item : Play()->GetRoom()->items)
        item->hint = false;
    ASSERT_TRUE(Until([&] { return !hint->IsBusy(); }, 400, 0.1f));
    hint->GetProgress()->SetProgress(1.0f);
    harness->Frames(2);
    MORVGameUI::Instance().ShowTooltip(std::string(), 0.1f, 100);
    harness->Frames(10);
    ClickWidget("game_screen", "HintBtn");
    harness->Frames(10);
    EXPECT_TRUE(hint->IsCharged());
    EXPECT_EQ(Tooltip(), "");
    ClickWidget("tutorial_over", "main_panel");
    EXPECT_TRUE(Until([] { return !Tooltip().empty(); }, 120)) << "the kept press answered";
    EXPECT_TRUE(hint->IsCharged()) << "a line alone spends nothing";
}

TEST_F(TutorialPlay, DecliningTheTutorialGivesBackTheWholeScreenForGood) {
    StartNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(UntilStep("tut_start", 10));
    ASSERT_EQ(Revealed(), (Screen{false, true}));
    ASSERT_TRUE(harness->AnswerYesNo(false));
    harness->Frames(2);
    ASSERT_TRUE(Until([] { return hom::HOMTutorial::Current() == nullptr; }));
    EXPECT_EQ(Revealed(), (Screen{true, true}));

    // Once per profile: another start on the same profile does not ask again.
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EnterPlay();
    ASSERT_FALSE(HasFatalFailure());
    harness->Frames(10);
    EXPECT_EQ(hom::HOMTutorial::Current(), nullptr);
    EXPECT_EQ(Revealed(), (Screen{true, true}));
}

} // namespace
