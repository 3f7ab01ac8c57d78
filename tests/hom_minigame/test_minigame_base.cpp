// The mini-game base: its play rectangle, the end delay and the fast solve, the win-round effect, rounds
// in range, keeping a dragged item in the play area, and when the player may leave.
#include <gtest/gtest.h>

#include "minigame_test_support.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace minigame_test {
namespace {

// Drives a bare TestGame step by step and reads its public fields after each call. SetUp writes a
// handful of records, Make loads one of them into a game for a room, and a test then wins, ends
// rounds, clamps or leaves. Time passes for a game through explicit Tick calls, so delays are
// checked just before and just after their limit. Winning starts a delay object on the game, and
// the game counts as ending until that delay has run out or been skipped. The last test leaves
// games aside and follows a panel from its factory to the UI manager.
class BaseTest : public MinigameFixture {
protected:
    // 'plain' is the baseline and the other records each add a setting to it, so a difference in
    // behaviour can be traced to that setting.
    void SetUp() override {
        MinigameFixture::SetUp();
        WriteGames({"Name = 'plain', Type = 'test_kind'",
                    "Name = 'timed', Type = 'test_kind', WinDelay = 0.5",
                    "Name = 'click', Type = 'test_kind', ClickContinue = true",
                    "Name = 'none', Type = 'test_kind', EndDelayFX = ''",
                    "Name = 'roundfx', Type = 'test_kind', WinRoundFX = 'sparkle'",
                    "Name = 'rounds', Type = 'test_kind', Rounds = 3"});
    }
    // The name must be one already passed to WriteGames, because the result of Find goes straight
    // into Load. The caller owns the game, and a local one is destroyed at the end of the test
    // body, before TearDown runs.
    std::unique_ptr<TestGame> Make(const std::string& name, hom::HOMRoom* room) {
        auto game = std::make_unique<TestGame>(room);
        game->Load(MinigameData::Instance().Find(name));
        return game;
    }
};

struct AreaCase {
    const char* name;
    // Each pair is a position and a size, not two corners: {0.5, 0.1} with {0.2, 0.1} ends at
    // (0.7, 0.2).
    std::vector<std::pair<math::Vec2, math::Vec2>> items;
    math::Vec2 min;
    math::Vec2 max;
    // Besides being the expected CoversScreen result, this picks the point that must lie inside
    // the play area.
    bool covers;
};

TEST_F(BaseTest, ThePlayRectangleSpansTheRoomsItems) {
    // The minimum is the smallest position on each axis and the maximum the largest position plus
    // size. In "a window" the first item gives x from 0.2 to 0.3 and y from 0.3 to 0.4, the second
    // x from 0.5 to 0.7 and y from 0.1 to 0.2, so the result runs from (0.2, 0.1) to (0.7, 0.4).
    // With no items the rectangle stays at zero but still counts as the whole screen.
    const AreaCase cases[] = {
        {"no items", {}, {0.0f, 0.0f}, {0.0f, 0.0f}, true},
        {"the whole screen",
         {{{0.0f, 0.0f}, {0.5f, 0.5f}}, {{0.5f, 0.5f}, {0.5f, 0.5f}}},
         {0.0f, 0.0f},
         {1.0f, 1.0f},
         true},
        {"just inside", {{{0.001f, 0.0f}, {0.999f, 1.0f}}}, {0.001f, 0.0f}, {1.0f, 1.0f}, false},
        {"a window",
         {{{0.2f, 0.3f}, {0.1f, 0.1f}}, {{0.5f, 0.1f}, {0.2f, 0.1f}}},
         {0.2f, 0.1f},
         {0.7f, 0.4f},
         false},
    };
    for (const AreaCase& c : cases) {
        hom::HOMRoom room;
        for (const auto& [pos, size] : c.items) {
            auto* item = new hom::HOMItem(&room);
            item->position = pos;
            item->size = size;
            room.items.Add(item);
        }
        // The room has to be filled before this line, since the rectangle is read right after
        // construction with no further call.
        TestGame game(&room);
        EXPECT_NEAR(game.playMin.x, c.min.x, 1e-6f) << c.name;
        EXPECT_NEAR(game.playMin.y, c.min.y, 1e-6f) << c.name;
        EXPECT_NEAR(game.playMax.x, c.max.x, 1e-6f) << c.name;
        EXPECT_NEAR(game.playMax.y, c.max.y, 1e-6f) << c.name;
        EXPECT_EQ(game.CoversScreen(), c.covers) << c.name;
        // The minimum corner itself belongs to the area. For a covering game a point far outside a
        // zero rectangle is accepted too, so the "no items" case takes input everywhere.
        EXPECT_TRUE(game.IsInPlayArea(c.covers ? math::Vec2(0.99f, 0.01f) : c.min)) << c.name;
        // This point lies left of both partial rectangles: 0.0005 is below 0.001 and below 0.2.
        EXPECT_EQ(game.IsInPlayArea(math::Vec2(0.0005f, 0.0005f)), c.covers) << c.name;
    }
}

struct DelayCase {
    const char* game;
    // Only 'timed' sets WinDelay, so the 2.0 of the other two is the length used when the record
    // gives none.
    float seconds;
    bool waitsForClick;
};

TEST_F(BaseTest, TheEndDelayRunsItsTimeOrWaitsForAClick) {
    const DelayCase cases[] = {{"timed", 0.5f, false}, {"plain", 2.0f, false}, {"click", 2.0f, true}};
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.game);
        // The cases share one room, so old messages are dropped to make the check after Win see
        // this case alone.
        home->messages.clear();
        auto game = Make(c.game, home.get());
        EXPECT_FALSE(game->IsEnding());
        EXPECT_TRUE(game->IsEndDelayDone()) << "no delay yet";
        game->Win(false);
        ASSERT_NE(game->endDelay, nullptr);
        EXPECT_TRUE(game->IsEnding());
        EXPECT_FALSE(game->IsEndDelayDone());
        EXPECT_FALSE(game->PassesInputToRoom());
        // Only the delay that waits for a click sends the room a message.
        EXPECT_EQ(home->messages.empty(), !c.waitsForClick);
        // Steps 0.05 short of the limit and then 0.05 past it, for example 0.45 and 0.55 for
        // 'timed', so rounding of the summed time cannot decide the result. For 'click' the
        // elapsed time alone never ends the delay.
        game->Tick(c.seconds - 0.05f);
        EXPECT_FALSE(game->IsEndDelayDone());
        game->Tick(0.1f);
        EXPECT_EQ(game->IsEndDelayDone(), !c.waitsForClick);
        // A click (an unforced skip) ends only a delay that waits for one.
        EXPECT_TRUE(game->SkipEndDelay(false));
        EXPECT_TRUE(game->IsEndDelayDone());
    }
    // Without an end-delay kind the game ends at once when only a configured delay is asked for.
    auto none = Make("none", home.get());
    none->Win(true);
    EXPECT_EQ(none->endDelay, nullptr);
    EXPECT_TRUE(none->IsEndDelayDone());
}

TEST_F(BaseTest, SolveAndFinishSolvesOnceAndSkipsTheDelayWhenNothingIsBusy) {
    // The 'click' record would hold its delay open until a click, so a finished delay at the end
    // proves that it was skipped.
    auto game = Make("click", home.get());
    game->SolveAndFinish();
    // The second call finds the request still pending and must not solve again.
    game->SolveAndFinish();
    EXPECT_EQ(game->solves, 1);
    EXPECT_TRUE(game->solveRequested);
    // A queued step keeps it waiting.
    game->QueueAnimation(hom::HOMAutoClickStep::Create(game.get(), {Item("apple")}, 0.1f));
    // 0.05 is less than the 0.1 given to the step, so the queue is still busy and the request
    // stays open. The two later ticks bring the total to 0.2, by which time the step is over and
    // the request has been turned into a win.
    game->Tick(0.05f);
    EXPECT_TRUE(game->solveRequested);
    EXPECT_FALSE(game->IsEnding());
    game->Tick(0.1f);
    game->Tick(0.05f);
    EXPECT_FALSE(game->solveRequested);
    EXPECT_TRUE(game->IsEnding());
    EXPECT_TRUE(game->done && game->won) << "a skipped game is won";
    EXPECT_TRUE(game->IsEndDelayDone()) << "the click-to-continue delay was skipped";
    EXPECT_EQ(game->solves, 1);
}

TEST_F(BaseTest, AWonRoundPlaysTheWinRoundEffectOnlyWhenTheRecordNamesOne) {
    auto plain = Make("plain", home.get());
    plain->EndRound(false, true);
    EXPECT_EQ(plain->winRoundFx, nullptr) << "EndDelayFX alone makes no win-round effect";
    auto game = Make("roundfx", home.get());
    // Neither of these two calls may make the effect: it needs the first argument false and the
    // second true, as in the call further down.
    game->EndRound(true, true);
    game->EndRound(false, false);
    EXPECT_EQ(game->winRoundFx, nullptr);
    // Cleared here so that the list holds just the sound of the next EndRound.
    hom::HOMAudioManager::Instance().ClearCalls();
    game->EndRound(false, true);
    ASSERT_NE(game->winRoundFx, nullptr);
    EXPECT_TRUE(game->winRoundFx->started);
    ASSERT_EQ(hom::HOMAudioManager::Instance().GetCalls().size(), 1u);
    EXPECT_EQ(hom::HOMAudioManager::Instance().GetCalls()[0].event, hom::kSoundOnEndRound);
    EXPECT_FALSE(game->IsEnding()) << "the win-round effect is not the end delay";
}

TEST_F(BaseTest, RoundsAreInRangeByTheHoldersRound) {
    hom::HOMMinigameHolder holder(home.get());
    auto game = Make("rounds", home.get());
    EXPECT_TRUE(game->IsRoundInRange(2, 3)) << "no holder";
    // The game keeps a plain pointer; the holder is declared first and therefore outlives it.
    game->holder = &holder;
    // The holder counts rounds from 0 and the range from 1. For the range 2 to 3, round 0 is
    // number 1 and outside, while rounds 1 and 2 are numbers 2 and 3 and inside.
    const bool expected[] = {false, true, true};
    for (int round = 0; round < 3; ++round) {
        holder.round = round;
        EXPECT_EQ(game->IsRoundInRange(2, 3), expected[round]) << round;
        // A range starting at 0 sets no limit: it holds even in round 2, which is number 3. The
        // reversed range 3 to 2 is likewise accepted in every round.
        EXPECT_TRUE(game->IsRoundInRange(0, 1)) << round;
        EXPECT_TRUE(game->IsRoundInRange(3, 2)) << round;
    }
    auto single = Make("plain", home.get());
    single->holder = &holder;
    EXPECT_TRUE(single->IsRoundInRange(2, 3));
}

TEST_F(BaseTest, ADraggedItemIsKeptInsideThePlayArea) {
    auto game = Make("plain", home.get());
    hom::HOMItem* apple = Item("apple");
    apple->position = math::Vec2(0.3f, 0.2f);
    EXPECT_FALSE(game->ClampItem(apple));
    EXPECT_FLOAT_EQ(apple->position.x, 0.3f);
    // Breaks two edges at once: x lies left of the area and the item's lower edge hangs below it.
    // The position is the top left corner, so the y limit is the area's maximum less the item's
    // height. The result tells whether the item was moved.
    apple->position = math::Vec2(0.0f, 0.5f);
    EXPECT_TRUE(game->ClampItem(apple));
    EXPECT_NEAR(apple->position.x, game->playMin.x, 1e-6f);
    EXPECT_NEAR(apple->position.y, game->playMax.y - apple->size.y, 1e-6f);
    EXPECT_FALSE(game->ClampItem(nullptr));
}

TEST_F(BaseTest, ThePlayerMayLeaveUnlessTheGameIsEndingOverOrLeftAlready) {
    auto game = Make("plain", home.get());
    EXPECT_TRUE(game->CanExit(false));
    game->locked = true;
    EXPECT_TRUE(game->CanExit(false)) << "a locked game can still be left";
    game->exitRequested = true;
    EXPECT_FALSE(game->CanExit(false));
    game->exitRequested = false;
    // Complete sets both flags at once, with no Tick in between; Restart then clears them so the
    // ending state can be tried on the same game.
    game->Complete();
    EXPECT_TRUE(game->done && game->won);
    EXPECT_FALSE(game->CanExit(false));
    game->Restart();
    EXPECT_FALSE(game->done || game->won);
    EXPECT_TRUE(game->firstStart);
    game->Win(false);
    // With true the query has a side effect: it still answers no, but it also ends the running
    // delay.
    EXPECT_FALSE(game->CanExit(true));
    EXPECT_TRUE(game->IsEndDelayDone()) << "asking to leave while ending skips the delay";
    // Abort finishes the game without a win, even though Win had already begun the ending.
    game->Abort();
    EXPECT_TRUE(game->done);
    EXPECT_FALSE(game->won);
}

TEST_F(BaseTest, ParametersComeFromTheRecordWithTheCallersDefault) {
    // Two notations feed the same lookup: a name with its value in brackets, and a numbered name
    // and value pair.
    WriteGames(
        {"Name = 'p', Type = 'test_kind', Parameters = 'ColumnC[2]', Param1 = 'AlwaysReset', Value1 = 1"});
    auto game = Make("p", home.get());
    EXPECT_FLOAT_EQ(game->GetParam("ColumnC", -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(game->GetParam("AlwaysReset", -1.0f), 1.0f);
    // A name the record lacks gives the caller's default, and so does the game below, which was
    // never loaded with a record.
    EXPECT_FLOAT_EQ(game->GetParam("ShowFound", -1.0f), -1.0f);
    TestGame bare(home.get());
    EXPECT_FLOAT_EQ(bare.GetParam("ColumnC", 5.0f), 5.0f);
}

TEST_F(BaseTest, PanelTypesAreMadeByNameAndSubPanelsGoBackToTheUIManagerHidden) {
    hom::HOMMinigameUIFactory& factory = hom::HOMMinigameUIFactory::Instance();
    EXPECT_EQ(factory.Create("no_such_panel", home.get(), nullptr), nullptr);
    // The factory hands over a raw pointer, so the caller has to take ownership. Init has already
    // run by the time Create returns.
    std::unique_ptr<hom::HOMMinigameUIBase> made(factory.Create("Test_Panel", home.get(), nullptr));
    ASSERT_NE(made, nullptr);
    auto* panel = static_cast<TestPanel*>(made.get());
    EXPECT_EQ(panel->typeName, "Test_Panel");
    EXPECT_EQ(panel->calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(panel->room, home.get());
    math::Vec2 min;
    math::Vec2 max;
    panel->GetPlayArea(min, max);
    EXPECT_FLOAT_EQ(max.x, 1.0f);

    ui::UIManager& manager = ui::UIManager::Instance();
    auto* taken = new ui::UIWidget(nullptr, "sub_a");
    auto* other = new ui::UIWidget(nullptr, "sub_b");
    panel->subPanels = {taken, other};
    panel->CloseSubPanel(nullptr);
    EXPECT_EQ(panel->subPanels.size(), 2u) << "a panel not in the list is ignored";
    // Closing takes the widget off the panel's list and gives it to the manager hidden and
    // disabled, not deleted, which is why the pointer can still be read below.
    panel->CloseSubPanel(taken);
    EXPECT_EQ(panel->subPanels, std::vector<ui::UIWidget*>{other});
    EXPECT_TRUE(manager.HasPanel(taken));
    EXPECT_FALSE(taken->visible || taken->enabled);
    // Hide does the same for whatever is left in the list.
    panel->Hide();
    EXPECT_TRUE(panel->subPanels.empty());
    EXPECT_TRUE(manager.HasPanel(other));
    EXPECT_FALSE(other->visible || other->enabled);
}

} // namespace
} // namespace minigame_test
