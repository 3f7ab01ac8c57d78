// The solving steps: the click step feeds items to the game at its interval, retrying refusals a few
// times and repeating "try later" answers; the move step slides items to their targets over a time that
// grows with the distance, and a move of no length lands at once.
#include <gtest/gtest.h>

#include <cmath>

#include "hom/rooms/hom_cursor_manager.h"
#include "minigame_test_support.h"

namespace minigame_test {
namespace {

class AutoSolveTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        game = std::make_unique<TestGame>(home.get());
    }
    void TearDown() override {
        // The game was built on the home room, so it is released before the base TearDown deletes
        // that room.
        game.reset();
        MinigameFixture::TearDown();
    }
    std::unique_ptr<TestGame> game;
};

TEST_F(AutoSolveTest, RefusedItemsAreOfferedFourTimesAndTryLaterRepeatsWithoutCounting) {
    // Apple uses up the four 0 answers (refused) and is then given up. Pear gets 3 twice (try
    // later) and is taken with the 1.
    game->clickAnswers = {0, 0, 0, 0, 3, 3, 1};
    game->clickResult = 1;
    game->QueueAnimation(hom::HOMAutoClickStep::Create(game.get(), {Item("apple"), Item("pear")}, 0.0f));
    ASSERT_EQ(game->steps.size(), 1u);
    EXPECT_TRUE(game->steps.front()->started);
    EXPECT_TRUE(game->IsBusy());

    // The interval lies between 0.2 and 0.26 s: this tick falls short of it, and the 0.06 after it
    // carries the total past.
    game->Tick(0.2f);
    EXPECT_TRUE(game->calls.empty()) << "the first item waits one interval";
    game->Tick(0.06f);
    EXPECT_EQ(game->calls, std::vector<std::string>{"Click apple"});
    // From here each tick just longer than the interval delivers once.
    game->calls.clear();
    for (int i = 0; i < 3; ++i) {
        game->Tick(0.26f);
    }
    EXPECT_EQ(game->calls, std::vector<std::string>(3, "Click apple")) << "four offers in all";
    game->calls.clear();
    game->Tick(0.2f);
    EXPECT_TRUE(game->calls.empty()) << "the interval restarts after each offer";
    game->Tick(0.06f);
    game->Tick(0.26f);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"Click pear", "Click pear"}));
    game->calls.clear();
    game->Tick(0.26f);
    // The accepted last item ends the step in the same tick, so AnimationDone follows its click
    // directly.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"Click pear", "AnimationDone"}));
    EXPECT_TRUE(game->steps.empty());
    EXPECT_FALSE(game->IsBusy());
}

TEST_F(AutoSolveTest, TheStepIsNotBusyDuringItsOwnClickAndWaitsForTheMouseLock) {
    // Static because a member function of a local struct cannot use the test's ordinary locals. It
    // is set again below since the initialiser runs only once per process, and it starts as true
    // so that a click that never comes fails the final check.
    static bool busyDuringClick = true;
    busyDuringClick = true;
    struct Probe : TestGame {
        using TestGame::TestGame;
        int ClickItem(hom::HOMMinigameItem& item) override {
            busyDuringClick = IsBusy();
            return TestGame::ClickItem(item);
        }
    };
    auto probe = std::make_unique<Probe>(home.get());
    probe->QueueAnimation(hom::HOMAutoClickStep::Create(probe.get(), {Item("plum")}, 0.1f));
    hom::HOMCursorManager::Instance().Lock(hom::HOMCursorManager::kLockMouse);
    // Ten ticks make 0.5 s, well past the 0.1 s interval, so only the lock can be holding the
    // click back.
    for (int i = 0; i < 10; ++i) {
        probe->Tick(0.05f);
    }
    EXPECT_TRUE(probe->calls.empty()) << "held while the mouse is locked";
    // Reached even if the check above fails, because EXPECT does not end the test. Otherwise the
    // lock on the shared manager would carry over into later tests.
    hom::HOMCursorManager::Instance().Unlock(hom::HOMCursorManager::kLockMouse);
    for (int i = 0; i < 3; ++i) {
        probe->Tick(0.05f);
    }
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Click plum", "AnimationDone"}));
    EXPECT_FALSE(busyDuringClick);
}

TEST_F(AutoSolveTest, AnEmptyClickStepFinishesOnItsFirstTickAndTheNextStepStarts) {
    game->QueueAnimation(hom::HOMAutoClickStep::Create(game.get(), {}, 0.0f));
    game->QueueAnimation(hom::HOMAutoClickStep::Create(game.get(), {Item("pear")}, 0.0f));
    // A null step is ignored, which is why the queue holds two steps and not three.
    game->QueueAnimation(nullptr);
    ASSERT_EQ(game->steps.size(), 2u);
    EXPECT_FALSE(game->steps[1]->started);
    // Far shorter than the click interval, so the empty step must finish without waiting for it.
    game->Tick(0.01f);
    EXPECT_EQ(game->calls, std::vector<std::string>{"AnimationDone"});
    ASSERT_EQ(game->steps.size(), 1u);
    EXPECT_TRUE(game->steps.front()->started);
    game->ClearAnimations(true);
    EXPECT_TRUE(game->steps.empty());
}

// The duration is the expected result in seconds, not an input to the move.
struct MoveCase {
    math::Vec2 start;
    math::Vec2 target;
    float duration;
};

TEST_F(AutoSolveTest, AMoveLastsItsSquaredDistanceUpToThreeSeconds) {
    // The time is dx² + dy², capped at 3: (1, 1) gives 2, (0.5, 0) gives 0.25, (1.5, 1) gives 3.25
    // and is cut to 3, and (2, 1) gives 5 and is cut as well.
    const MoveCase cases[] = {
        {{0.0f, 0.0f}, {1.0f, 1.0f}, 2.0f}, {{0.0f, 0.0f}, {0.5f, 0.0f}, 0.25f},
        {{0.0f, 0.0f}, {1.5f, 1.0f}, 3.0f}, {{-1.0f, 0.0f}, {1.0f, 1.0f}, 3.0f},
        {{0.3f, 0.3f}, {0.3f, 0.3f}, 0.0f},
    };
    for (const MoveCase& c : cases) {
        // No item is set, since only the timers filled in by Create are checked and the step is
        // never ticked.
        auto move = std::make_unique<hom::HOMAutoMove>();
        move->start = c.start;
        move->target = c.target;
        std::vector<std::unique_ptr<hom::HOMAutoMove>> moves;
        moves.push_back(std::move(move));
        // Owned by the test because it is never queued on the game.
        std::unique_ptr<hom::HOMAutoMoveStep> step(
            hom::HOMAutoMoveStep::Create(game.get(), std::move(moves)));
        ASSERT_EQ(step->moves.size(), 1u);
        EXPECT_FLOAT_EQ(step->moves[0]->timer.duration, c.duration);
        EXPECT_FLOAT_EQ(step->moves[0]->timer.remaining, c.duration);
    }
}

TEST_F(AutoSolveTest, ItemsSlideLinearlyAndAMoveOfNoLengthLandsAtOnce) {
    hom::HOMItem* apple = Item("apple");
    hom::HOMItem* pear = Item("pear");
    const math::Vec2 pearAt = pear->position;
    std::vector<std::unique_ptr<hom::HOMAutoMove>> moves;
    auto slide = std::make_unique<hom::HOMAutoMove>();
    slide->item = apple;
    slide->start = math::Vec2(0.0f, 0.0f);
    slide->target = math::Vec2(0.5f, 0.0f);
    moves.push_back(std::move(slide));
    auto still = std::make_unique<hom::HOMAutoMove>();
    still->item = pear;
    still->start = still->target = pearAt;
    moves.push_back(std::move(still));
    hom::HOMAutoMoveStep* step = hom::HOMAutoMoveStep::Create(game.get(), std::move(moves));

    step->Tick(0.1f);
    // Apple is still at its place in the row, x 0.1, and not at the slide's start of 0.0.
    EXPECT_FLOAT_EQ(apple->position.x, 0.1f + 0.15f * 0.0f) << "nothing moves before Start";
    game->QueueAnimation(step);
    // A tick of no time is enough to land the zero-length move. Dividing its elapsed time by its
    // duration would be 0/0, hence the NaN check below.
    game->Tick(0.0f);
    EXPECT_EQ(pear->position.x, pearAt.x);
    EXPECT_FALSE(std::isnan(pear->position.x));
    EXPECT_FALSE(step->IsMovingItem(pear)) << "the move of no length is over";
    EXPECT_TRUE(step->IsMovingItem(apple));
    EXPECT_TRUE(game->IsItemAnimating(apple, 0));

    // 0.125 of 0.25 s is half the way from 0.0 to 0.5, so x is 0.25.
    game->Tick(0.125f);
    EXPECT_NEAR(apple->position.x, 0.25f, 1e-4f) << "half of the 0.25 s";
    // Longer than the 0.125 s left, so the item must stop exactly on its target without
    // overshooting. The step leaves the queue here, and its pointer is not used again.
    game->Tick(0.2f);
    EXPECT_TRUE(game->steps.empty());
    EXPECT_FLOAT_EQ(apple->position.x, 0.5f);
    EXPECT_EQ(game->calls, std::vector<std::string>{"AnimationDone"});
}

} // namespace
} // namespace minigame_test
