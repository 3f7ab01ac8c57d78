// The holder's frame: the start actions on the first real step, the panel's modal and blocking answers,
// rounds advanced while NextRound agrees, the trigger item, the player's wish to leave, and completion by
// round end or by keywords, each handed out once.
#include <gtest/gtest.h>

#include "hom/rooms/hom_cursor_manager.h"
#include "minigame_test_support.h"

namespace minigame_test {
namespace {

// Ticks a minigame holder by hand and checks what each frame makes the game, panel, event log and
// inventory record. A test writes its game definition, opens it through Run, queues the game's
// answers in doneAnswers, then ticks and compares the recorded calls. Each CheckDone takes the
// next queued answer, so the order of the list is the order of the frames that reach the check. An
// EventLog has to exist before the events it is to catch, and the holder has to go before the base
// fixture takes down the home it was built on.
class HolderTickTest : public MinigameFixture {
protected:
    // Opens and activates the game in the holder.
    TestGame* Run(const std::string& name) {
        holder = std::make_unique<hom::HOMMinigameHolder>(home.get());
        EXPECT_TRUE(holder->Open(name));
        holder->Activate();
        TestGame* game = Game(*holder);
        if (game) {
            // Drops the calls recorded while opening, Start among them, so later comparisons hold
            // only what the ticks cause.
            game->calls.clear();
        }
        return game;
    }
    void TearDown() override {
        holder.reset();
        MinigameFixture::TearDown();
    }
    std::unique_ptr<hom::HOMMinigameHolder> holder;
};

TEST_F(HolderTickTest, StartActionsRunOnTheFirstRealStepAndAStepOfZeroOnlyUpdatesTheRoom) {
    WriteGames({"Name = 'g', Type = 'test_kind', OnStart = 'intro'"});
    // Constructed before Run, because the start event is sent while the game is being opened.
    EventLog log;
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{"0:g,-"}) << "started, after the game's Start";
    EXPECT_TRUE(holder->active);
    holder->Tick(0.0f);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(game->calls.empty());
    EXPECT_FLOAT_EQ(game->elapsed, 0.0f);
    holder->Tick(0.1f);
    holder->Tick(0.1f);
    // Two real steps have passed but the action is listed once, so the second step must not run it
    // again.
    EXPECT_EQ(actions, std::vector<std::string>{"intro@-"});
    EXPECT_EQ(game->calls, (std::vector<std::string>{"CheckDone", "CheckDone"}));
    EXPECT_FLOAT_EQ(game->elapsed, 0.2f);
}

TEST_F(HolderTickTest, ThePanelCanHoldTheGameOrOnlyItsCompletion) {
    WriteGames({"Name = 'g', Type = 'test_kind', UIType = 'test_panel'"});
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    auto* panel = static_cast<TestPanel*>(holder->panel.get());
    // A single answer is enough: the three held frames below never ask for it, and it is still
    // there for the last one.
    game->doneAnswers = {true};

    panel->modal = true;
    holder->Tick(0.1f);
    EXPECT_FLOAT_EQ(game->elapsed, 0.0f) << "a modal panel ticks instead of the game";
    panel->modal = false;

    panel->blocking = true;
    holder->Tick(0.1f);
    panel->blocking = false;
    panel->delays = true;
    holder->Tick(0.1f);
    // The blocked and the delayed frame add 0.1 each and the modal frame adds nothing, so the
    // game's clock runs on even while its completion is held.
    EXPECT_FLOAT_EQ(game->elapsed, 0.2f);
    EXPECT_TRUE(game->calls.empty()) << "no completion check while blocked or delayed";

    panel->delays = false;
    holder->Tick(0.1f);
    EXPECT_EQ(game->calls, std::vector<std::string>{"CheckDone"});
    EXPECT_TRUE(holder->closeRequested);
}

TEST_F(HolderTickTest, RoundsAdvanceWhileTheGameAgreesAndTheLastOneFinishes) {
    WriteGames({"Name = 'g', Type = 'test_kind', Rounds = 3"});
    EventLog log;
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    // One answer a frame: true enters round 2, false leaves it running, true enters round 3, and
    // the last true finishes because no round is left.
    game->doneAnswers = {true, false, true, true};
    log.lines.clear();
    EXPECT_FALSE(holder->IsLastRound());
    for (int i = 0; i < 4; ++i) {
        holder->Tick(0.1f);
    }
    EXPECT_EQ(holder->round, 3);
    EXPECT_TRUE(holder->IsLastRound());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1:g,-", "1:g,-", "3:g,-"}));
    // NextRound gets one less than the round being entered: 1 on the way to round 2, 2 on the way
    // to round 3. Each agreed round is followed by a fresh Start, while the final CheckDone is
    // followed by neither call.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"CheckDone", "NextRound 1", "Start", "CheckDone",
                                                     "CheckDone", "NextRound 2", "Start", "CheckDone"}));
    EXPECT_TRUE(holder->closeRequested);
}

TEST_F(HolderTickTest, AGameThatRefusesTheNextRoundFinishesAtOnce) {
    WriteGames({"Name = 'g', Type = 'test_kind', Rounds = 3"});
    EventLog log;
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    game->acceptRounds = false;
    game->doneAnswers = {true};
    log.lines.clear();
    holder->Tick(0.1f);
    // A refused round sends no round event, just the finishing one, and the counter stays at 1
    // although three rounds were defined.
    EXPECT_EQ(log.lines, std::vector<std::string>{"3:g,-"});
    EXPECT_TRUE(holder->closeRequested);
    EXPECT_EQ(holder->round, 1);
}

TEST_F(HolderTickTest, WithATriggerItemTheGameIsTestedOnlyAfterItsClick) {
    WriteGames({"Name = 'g', Type = 'test_kind', TriggerItem = 'lever'"});
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    // The first click uses up false and ends in TriggerFailed; the second uses up true and
    // finishes the game.
    game->doneAnswers = {false, true};
    holder->Tick(0.1f);
    holder->Tick(0.1f);
    EXPECT_TRUE(game->calls.empty());

    holder->OnRelease(At("lever"), 0);
    // The release only raises the flag. The next Tick does the check and lowers it again, which is
    // why the second of the two ticks below adds no calls.
    EXPECT_TRUE(holder->triggerClicked);
    holder->Tick(0.1f);
    holder->Tick(0.1f);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"CheckDone", "TriggerFailed lever"}))
        << "once per click";
    EXPECT_FALSE(holder->triggerClicked);

    holder->OnRelease(At("lever"), 0);
    holder->Tick(0.1f);
    EXPECT_TRUE(holder->closeRequested);
}

TEST_F(HolderTickTest, ThePlayersWishToLeaveClosesTheGame) {
    WriteGames({"Name = 'g', Type = 'test_kind'"});
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    holder->Tick(0.1f);
    EXPECT_FALSE(holder->closeRequested);
    // The holder looks at this wish during Tick, so the close follows on the next frame without
    // any completion being reported.
    game->exitRequested = true;
    holder->Tick(0.1f);
    EXPECT_TRUE(holder->closeRequested);
}

TEST_F(HolderTickTest, CompletionKeywordsFinishTheGameOnceWhenAllAreSet) {
    WriteGames({"Name = 'g', Type = 'test_kind', CompletionKeyword = 'a, b', CompletedKeyword = 'a, b', "
                "RewardItem = 'gear'"});
    EventLog log;
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    // One of the two listed keywords is not enough; the game goes on until b is set as well.
    store->SetKeywords("a", false, nullptr, true);
    holder->Tick(0.1f);
    EXPECT_FALSE(holder->closeRequested);
    store->SetKeywords("b", false, nullptr, true);
    holder->Tick(0.1f);
    holder->Tick(0.1f);
    EXPECT_TRUE(holder->closeRequested);
    // Counted rather than compared as a whole list, since the log still holds the start event. The
    // extra tick above would show up here as a second finish.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "3:g,-"), 1);
    ASSERT_NE(inventory->FindEntry("gear"), nullptr);
    EXPECT_EQ(inventory->FindEntry("gear")->count, 1);
}

TEST_F(HolderTickTest, AGameWonAtRoundEndIsRewardedOnceEvenWhenItsKeywordsMarkItComplete) {
    WriteGames({"Name = 'g', Type = 'test_kind', CompletionKeyword = 'g_done', CompletedKeyword = 'g_done', "
                "RewardItem = 'gear'"});
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    game->won = true;
    // The game keeps answering true on frames after the close was requested. From the first win
    // on, g_done is set too, so completion by keyword is also met, and both routes lead to the
    // same gear.
    game->doneAnswers = {true, true, true};
    for (int i = 0; i < 3; ++i) {
        holder->Tick(0.1f);
    }
    ASSERT_NE(inventory->FindEntry("gear"), nullptr);
    EXPECT_EQ(inventory->FindEntry("gear")->count, 1);
    EXPECT_TRUE(store->TestKeywords("g_done"));

    // Completed: the game does not open again.
    holder.reset();
    hom::HOMMinigameHolder again(home.get());
    EXPECT_FALSE(again.Open("g"));
}

TEST_F(HolderTickTest, ThePointerOutsideThePlayAreaShowsTheExitCursor) {
    WriteGames({"Name = 'g', Type = 'test_kind', ExitCursor = 'down'"});
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    hom::HOMCursorManager& cursors = hom::HOMCursorManager::Instance();
    struct Case {
        math::Vec2 mouse;
        bool covers;
        int cursor;
    };
    // The last two cases share one point outside the play area and differ only in covers, so the
    // change back to the normal cursor comes from the game covering the screen.
    const Case cases[] = {
        {At("apple"), false, hom::HOMCursorManager::kNormal},
        {math::Vec2(0.5f, 0.8f), false, hom::HOMCursorManager::kDown},
        {math::Vec2(0.5f, 0.8f), true, hom::HOMCursorManager::kNormal},
    };
    for (const Case& c : cases) {
        game->coversScreen = c.covers;
        MoveMouse(c.mouse.x, c.mouse.y);
        // Clears what the previous case asked for; otherwise its exit cursor could pass for this
        // case's result.
        cursors.RequestCursor(hom::HOMCursorManager::kNormal, false, false);
        holder->Tick(0.1f);
        cursors.Apply(true);
        EXPECT_EQ(cursors.GetCurrentId(), c.cursor)
            << c.mouse.x << "," << c.mouse.y << " covers " << c.covers;
    }
}

} // namespace
} // namespace minigame_test
