// The game's action keywords run in the sample game's platform as its scripts run them: the inventory bar
// on the first pickup, the chapter cards' texts, the mirror, the prompt with an icon, the visibility test,
// the goals drawer and the two endings with their profile integers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/file_test_support.h"
#include "game/morv_chapter_overlay.h"
#include "game/morv_credit_state.h"
#include "game/morv_game_actions.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "in_game_fixture.h"

namespace {

// Runs action keywords through the real factory and checks what they leave behind: overlays, panel
// slides, profile integers, keywords and log lines. SetUp puts the player in a room, Run wraps a
// keyword in a one-row list and starts the resulting action, and the test then advances frames or
// ticks the action itself. The room pointer and the list counter are the state the tests share
// with Run, so Run needs SetUp to have succeeded.
class GameActions : public harness::InGameTest {
protected:
    // The base SetUp comes first because entering a room needs the game it starts. A fatal failure
    // here makes gtest skip the test body, so tests use room without checking it.
    void SetUp() override {
        InGameTest::SetUp();
        room = EnterRoomAsPlayer("rm001");
        ASSERT_NE(room, nullptr);
    }

    // The action the factory makes for a one-row list of the keyword with Var1..Var3, started once.
    std::unique_ptr<hom::HOMAction> Run(const std::string& keyword, const std::string& var1 = "",
                                        const std::string& var2 = "", const std::string& var3 = "") {
        auto group = std::make_unique<ActionGroup>();
        // The counter is raised before use, so the first list of a test is test_list_1 and the
        // next test_list_2. A test can thus call Run repeatedly without two lists sharing a name.
        group->Name = "test_list_" + std::to_string(++lists);
        auto row = std::make_unique<ActionInfo>();
        row->Name = group->Name;
        row->Action = keyword;
        row->Var1 = var1;
        row->Var2 = var2;
        row->Var3 = var3;
        group->Rows.push_back(std::move(row));
        // Copied before Add, so the lookup below does not depend on group still holding the record
        // afterwards.
        const std::string name = group->Name;
        EXPECT_TRUE(ActionData::Instance().records.Add(name, group));
        std::vector<hom::HOMAction*> made;
        hom::HOMActionFactory::Instance().CreateActions(made, name, room, nullptr);
        EXPECT_EQ(made.size(), 1u);
        // ASSERT macros need a void function, so a wrong count is reported by EXPECT and handled
        // by hand: the raw pointers belong to this function and are freed, and the caller gets
        // null.
        if (made.size() != 1u) {
            for (hom::HOMAction* action : made)
                delete action;
            return nullptr;
        }
        // Ownership passes to the caller, who must keep the action alive for as long as its effect
        // is being watched. Some keywords finish inside Start; others need ticks.
        std::unique_ptr<hom::HOMAction> action(made[0]);
        action->Start();
        return action;
    }

    static int ProfileInt(int index) { return GameRMS::Instance()->GetProfileInt(index); }

    // Null when no such overlay is open, which the tests also use to confirm that a card has gone.
    static MORVChapterOverlay* Card() {
        return dynamic_cast<MORVChapterOverlay*>(hom::HOMPopupManager::Instance().FindOverlay(
            MORVChapterOverlay::kName, hom::HOMOverlay::kTypeStory, nullptr));
    }

    hom::HOMRoom* room = nullptr;
    // gtest builds a new fixture for each test, so numbering starts again from 1.
    int lists = 0;
};

TEST_F(GameActions, AreAllRegisteredAndTheFrameworkKeepsSetTooltip) {
    hom::HOMActionFactory& factory = hom::HOMActionFactory::Instance();
    for (const char* keyword :
         {"ACTIVATE_INVENTORY", "CHANGE_CHAPTER", "CHANGE_CHAPTER_EXIT", "MIRROR_BREAK", "SET_TOOLTIP",
          "SHOW_POPUP", "TEST_VISIBLE", "SHOW_GOALS", "END_GAME", "END_CE"})
        EXPECT_TRUE(factory.IsRegistered(keyword)) << keyword;
    // The framework's tooltip action, not the game's, is made for the keyword.
    std::unique_ptr<hom::HOMAction> tooltip = Run("SET_TOOLTIP", "LOCKED_SIGNALBOX");
    ASSERT_NE(tooltip, nullptr);
    // The pointer was just checked, so a null cast can only mean that the action has another type.
    EXPECT_EQ(dynamic_cast<MORVActionSetTooltip*>(tooltip.get()), nullptr);
    harness->Frames(1);
    EXPECT_EQ(Tooltip(), "LOCKED_SIGNALBOX");
}

// With 0 games started the flag stays 0 and the bar stays hidden. Counts 1 and 5 both store 1,
// which shows that the flag is not a copy of the count.
TEST_F(GameActions, ActivateInventoryOnlyOnceAGameWasStarted) {
    struct Case {
        int gamesStarted;
        int inventoryShown;
        bool slides;
    } cases[] = {{0, 0, false}, {1, 1, true}, {5, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamesStarted);
        GameRMS::Instance()->SetProfileInt(morv_profile::kGamesStarted, c.gamesStarted);
        // Flag and panel are both put back for each case; otherwise the case with 5 could pass on
        // what the case with 1 left.
        GameRMS::Instance()->SetProfileInt(morv_profile::kInventoryShown, 0);
        MORVGameUI::Instance().SnapPanel(MORVGameUI::kBottom, MORVPanelSlide::kHidden);
        std::unique_ptr<hom::HOMAction> action = Run("ACTIVATE_INVENTORY");
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->IsFinished());
        EXPECT_EQ(ProfileInt(morv_profile::kInventoryShown), c.inventoryShown);
        // Read before any frame runs, so a bar that was told to open is still sliding in.
        EXPECT_EQ(MORVGameUI::Instance().GetSlide(MORVGameUI::kBottom).state,
                  c.slides ? MORVPanelSlide::kSlidingIn : MORVPanelSlide::kHidden);
    }
}

TEST_F(GameActions, ChapterCardsTakeTheirTextsFromTheRow) {
    struct Case {
        const char* keyword;
        const char* var1;
        const char* var2;
        const char* var3;
        const char* title;
        const char* subtitle;
        const char* endActions;
        // Whether the missing-title warning is expected; the check compares both ways, so a titled
        // row that logs it fails too.
        bool logs;
    } cases[] = {
        {"CHANGE_CHAPTER", "CH1_TITLE", "CH1_SUB", "go_rm002", "CH1_TITLE", "CH1_SUB", "go_rm002", false},
        // Without a subtitle the end actions are dropped too.
        {"CHANGE_CHAPTER", "CH1_TITLE", "", "go_rm002", "CH1_TITLE", "", "", false},
        // Without a title the card still opens, empty, after the warning.
        {"CHANGE_CHAPTER_EXIT", "", "END_SUB", "go_rm002", "", "", "", true},
        {"CHANGE_CHAPTER_EXIT", "END_TITLE", "END_SUB", "", "END_TITLE", "END_SUB", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.var1 + "|" + c.var2 + "|" + c.var3);
        testsupport::LogCapture log;
        std::unique_ptr<hom::HOMAction> action = Run(c.keyword, c.var1, c.var2, c.var3);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->IsFinished());
        EXPECT_EQ(log.Contains("Chapter transition needs at least Var1 set!"), c.logs);
        // The action is already finished at this point, but the card is looked up only after
        // frames have run.
        harness->Frames(2);
        MORVChapterOverlay* card = Card();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->IsChapter(), std::string(c.keyword) == "CHANGE_CHAPTER");
        EXPECT_EQ(card->GetTitle(), c.title);
        EXPECT_EQ(card->GetSubtitle(), c.subtitle);
        EXPECT_EQ(card->GetEndActions(), c.endActions);
        // The card must be gone before the next case, or Card() could return the old one with the
        // old texts.
        card->closeRequested = true;
        harness->Frames(2);
        EXPECT_EQ(Card(), nullptr);
    }
}

TEST_F(GameActions, MirrorBreakRunsTheEffectOnTheMirrorAndLastsFourSecondsEitherWay) {
    std::unique_ptr<hom::HOMAction> action = Run("MIRROR_BREAK");
    ASSERT_NE(action, nullptr);
    ASSERT_NE(action->item, nullptr);
    EXPECT_EQ(action->item->GetName(), MORVBreakMirror::kMirror);
    bool effectFound = false;
    for (hom::HOMItem* item : room->items)
        effectFound = effectFound || (item && item->GetName() == MORVBreakMirror::kEffect);
    EXPECT_TRUE(effectFound);

    // Without the mirror nothing shows, and the action still runs out its four seconds.
    hom::HOMItem* mirror = room->items.FindByName(MORVBreakMirror::kMirror);
    // Asserted, because the second half proves nothing if the mirror is still in the room.
    ASSERT_TRUE(room->items.Remove(mirror, true));
    std::unique_ptr<hom::HOMAction> alone = Run("MIRROR_BREAK");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->item, nullptr);
    // Both actions are ticked by hand, with no frames in between. After 3.9 seconds they are short
    // of four and still running; another 0.2 makes 4.1 and ends them.
    for (std::unique_ptr<hom::HOMAction>* running : {&action, &alone}) {
        (*running)->Tick(3.9f);
        EXPECT_FALSE((*running)->IsFinished());
        (*running)->Tick(0.2f);
        EXPECT_TRUE((*running)->IsFinished());
    }
}

// Var2 names the list for a visible item and Var3 the one for a hidden item. The upper-case name
// finds nothing, so lookup is case-sensitive: the action logs, finishes and runs neither list. An
// empty name logs and leaves the action unfinished.
TEST_F(GameActions, TestVisibleRunsTheListOfTheItemsVisibility) {
    hom::HOMItem* note = room->items.FindByName("rm001_note");
    ASSERT_NE(note, nullptr);
    HOMGameRMS& store = *HOMGameRMS::Instance();
    struct Case {
        const char* name;
        bool visible;
        const char* keyword; // set by the list that ran, or none
        bool finished;
        const char* log;
    } cases[] = {
        {"rm001_note", true, "seen_visible", true, nullptr},
        {"rm001_note", false, "seen_hidden", true, nullptr},
        {"RM001_NOTE", true, nullptr, true, "test visibility couldn't find item to test!"},
        {"", true, nullptr, false, "test visibility needs a var1"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.visible ? " visible" : " hidden"));
        note->SetVisible(c.visible);
        // Keywords set by one case stay in the store, so each round uses its own. Round 1 sets
        // seen_visible1; round 2 can then expect seen_visible2 to be unset while seen_hidden2 is
        // set.
        const std::string suffix = std::to_string(++round);
        testsupport::LogCapture log;
        std::unique_ptr<hom::HOMAction> action =
            Run("TEST_VISIBLE", c.name, "SET_KEYWORD[seen_visible" + suffix + "]",
                "SET_KEYWORD[seen_hidden" + suffix + "]");
        ASSERT_NE(action, nullptr);
        // Gives the chosen list time to run and set its keyword.
        harness->Frames(2);
        EXPECT_EQ(action->finished, c.finished);
        EXPECT_EQ(store.TestKeyword("seen_visible" + suffix),
                  c.keyword && std::string(c.keyword) == "seen_visible");
        EXPECT_EQ(store.TestKeyword("seen_hidden" + suffix),
                  c.keyword && std::string(c.keyword) == "seen_hidden");
        // Cases without an expected message do not check the log at all.
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

TEST_F(GameActions, ShowPopupAndShowGoals) {
    {
        // The block ends the capture and the incomplete action before the valid popup starts.
        testsupport::LogCapture log;
        std::unique_ptr<hom::HOMAction> broken = Run("SHOW_POPUP", "KEY_FOUND_TXT");
        EXPECT_TRUE(log.Contains("Popup need at least Var1 and Var2 set!"));
        ASSERT_NE(MORVPromptIcon::Instance().GetPanel(), nullptr);
        EXPECT_FALSE(MORVPromptIcon::Instance().GetPanel()->IsShown());
    }
    // Held in a variable so that the action outlives the frames in which the prompt appears.
    std::unique_ptr<hom::HOMAction> popup = Run("SHOW_POPUP", "KEY_FOUND_TXT", "rm003_key");
    harness->Frames(30);
    EXPECT_TRUE(MORVPromptIcon::Instance().GetPanel()->IsShown());

    // Starting from hidden makes the sliding state below attributable to the action.
    MORVGameUI::Instance().SnapPanel(MORVGameUI::kGoals, MORVPanelSlide::kHidden);
    std::unique_ptr<hom::HOMAction> goals = Run("SHOW_GOALS");
    EXPECT_TRUE(goals->IsFinished());
    EXPECT_EQ(MORVGameUI::Instance().GetSlide(MORVGameUI::kGoals).state, MORVPanelSlide::kSlidingIn);
}

TEST_F(GameActions, TheEndingsChangeStateAndMarkTheProfile) {
    auto* credits = dynamic_cast<MORVCreditState*>(gameflow::GameFlowManager::Instance().Find("credits"));
    ASSERT_NE(credits, nullptr);
    // Cleared first, so that finding it true afterwards shows END_GAME set it.
    credits->returnToMenu = false;
    std::unique_ptr<hom::HOMAction> end = Run("END_GAME");
    EXPECT_TRUE(end->IsFinished());
    EXPECT_TRUE(credits->returnToMenu);
    EXPECT_EQ(ProfileInt(morv_profile::kStoryDone), 1);
    // Still 0 here, so the 1 read after END_CE comes from that second ending.
    EXPECT_EQ(ProfileInt(morv_profile::kBonusDone), 0);
    // The state change takes a number of frames that is not fixed here. The loop stops on arrival
    // or after 300 frames, and the check below then fails if the state was never reached.
    for (int i = 0; i < 300 && gameflow::GameFlowManager::Instance().GetCurrentStateName() != "credits"; ++i)
        harness->Frames(1);
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "credits");

    // Started while the credits state is current, so reaching the main menu is a second change of
    // state.
    std::unique_ptr<hom::HOMAction> bonus = Run("END_CE");
    EXPECT_EQ(ProfileInt(morv_profile::kBonusDone), 1);
    for (int i = 0; i < 300 && gameflow::GameFlowManager::Instance().GetCurrentStateName() != "MainMenu"; ++i)
        harness->Frames(1);
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "MainMenu");
}

} // namespace
