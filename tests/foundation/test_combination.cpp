/*
 * These tests turn numbered dials through target sequences and check the result code, position,
 * target index and done flag after each turn. A dial needs its sequence before a start position or
 * a turn has an effect, so the fixture's helper sets them in that order. Log output goes through a
 * hook into one static string, where tests look for warnings. The last test covers a set that
 * holds several dials and finds them by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/combination.h"
#include "foundation/log.h"
#include "foundation/random.h"

namespace {

class CombinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        util::Log::ResetForTests();
        // The text lives in a function-local static, so it would carry over from the previous test
        // without this.
        captured().clear();
        // The hook captures nothing, so it has to reach its buffer through a static function and
        // not through the fixture object.
        util::Log::Instance().firstHook = [](const char* text) { captured() += text; };
    }
    void TearDown() override { util::Log::ResetForTests(); }

    static std::string& captured() {
        static std::string text;
        return text;
    }
    static bool Logged(const std::string& piece) { return captured().find(piece) != std::string::npos; }

    static num::Combination MakeDial(std::vector<int> targets, int start, int count = 10) {
        num::Combination dial(count, "dial");
        dial.SetSequence(targets);
        // Reset must follow SetSequence, since a dial without a sequence ignores the start. A
        // start outside 0..count-1 gives a random position.
        dial.Reset(start);
        return dial;
    }
};

// Steps are signed, and the other fields are the state expected right after that turn. Steps of
// one case run on the same dial, so each starts from where the last one ended.
struct TurnStep {
    int steps;
    int result;
    int position;
    int index;
    bool done;
};

struct TurnCase {
    const char* title;
    std::vector<int> targets;
    int start;
    std::vector<TurnStep> steps;
};

// Reversing while on the current target moves on to the next one; reversing elsewhere resets the
// dial and drops the steps. With targets 3 and 7 from 0, +3 lands on 3, -4 gives -1, which wraps
// to 9 and selects the second target, and -2 reaches 7, so the dial is done. From 2, a turn of -1
// is a reversal off target, so the position stays 2.
TEST_F(CombinationTest, TurnsFollowTheSequence) {
    using C = num::Combination;
    // Starting on a target does not count as having turned to it: from 3, -4 just moves to 9 with
    // the index still 0. One turn can also advance and finish, as -6 from 3 gives -3, which wraps
    // to 7. A single target treats +1 followed by -1 as a reversal, but not -1 followed by +2.
    const TurnCase cases[] = {
        {"wraps forward", {5}, 8, {{5, C::kMoved, 3, 0, false}}},
        {"wraps backward many times", {5}, 3, {{-25, C::kMoved, 8, 0, false}}},
        {"reaches both targets",
         {3, 7},
         0,
         {{3, C::kOnTarget, 3, 0, false}, {-4, C::kAdvanced, 9, 1, false}, {-2, C::kDone, 7, 1, true}}},
        {"reversal off target resets in place",
         {3, 7},
         0,
         {{2, C::kMoved, 2, 0, false}, {-1, C::kReset, 2, 0, false}}},
        {"turning past the last target undoes done",
         {3, 7},
         3,
         {{-4, C::kMoved, 9, 0, false},
          {4, C::kReset, 9, 0, false},
          {4, C::kOnTarget, 3, 0, false},
          {-6, C::kDone, 7, 1, true},
          {-1, C::kMoved, 6, 1, false}}},
        {"single target: +1 to -1 always resets",
         {4},
         4,
         {{1, C::kMoved, 5, 0, false}, {-1, C::kReset, 5, 0, false}}},
        {"single target: -1 to +1 is not a reversal",
         {4},
         6,
         {{-1, C::kMoved, 5, 0, false}, {-1, C::kDone, 4, 0, true}, {2, C::kMoved, 6, 0, false}}},
        {"zero steps change nothing", {4}, 4, {{0, C::kMoved, 4, 0, false}}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.title);
        num::Combination dial = MakeDial(c.targets, c.start);
        for (const TurnStep& step : c.steps) {
            SCOPED_TRACE("turn " + std::to_string(step.steps));
            EXPECT_EQ(dial.Turn(step.steps), step.result);
            EXPECT_EQ(dial.GetPosition(), step.position);
            EXPECT_EQ(dial.GetIndex(), step.index);
            EXPECT_EQ(dial.IsDone(), step.done);
        }
    }
}

TEST_F(CombinationTest, ReversalResetClearsDirectionAndDone) {
    num::Combination dial = MakeDial({3, 7}, 0);
    dial.Turn(3);
    dial.Turn(-4);
    dial.Turn(-2);
    ASSERT_TRUE(dial.IsDone());
    // The last turn was negative, so +1 reverses with no further target to advance to. The step is
    // dropped, which is why the position below is 7 and not 8.
    EXPECT_EQ(dial.Turn(1), num::Combination::kReset) << "reversing on the last target resets";
    EXPECT_FALSE(dial.IsDone());
    EXPECT_EQ(dial.GetDirection(), 0);
    EXPECT_EQ(dial.GetIndex(), 0);
    EXPECT_EQ(dial.GetPosition(), 7);
}

TEST_F(CombinationTest, HugeTurnsWrapWithoutOverflow) {
    num::Combination dial = MakeDial({0}, 1, 7);
    dial.Turn(2147483647);
    // The sum 2147483648 does not fit an int, so the expected value is worked out in 64 bits; it
    // leaves 2 when divided by 7.
    EXPECT_EQ(dial.GetPosition(), static_cast<int>((1LL + 2147483647LL) % 7));
    num::Combination back = MakeDial({0}, 1, 7);
    // This spells the smallest int without a literal too large for int. The sum is -2147483647,
    // whose remainder is -1 in C++, and adding 7 gives position 6.
    back.Turn(-2147483647 - 1);
    EXPECT_EQ(back.GetPosition(), static_cast<int>(((1LL - 2147483648LL) % 7 + 7) % 7));
}

TEST_F(CombinationTest, WithoutSequenceNothingMoves) {
    num::Combination dial(10, "plain");
    EXPECT_EQ(dial.GetIndex(), -1);
    EXPECT_EQ(dial.GetCurrentTarget(), -1);
    EXPECT_EQ(dial.Turn(3), 0);
    EXPECT_EQ(dial.GetPosition(), 0);
    dial.Reset(5);
    EXPECT_EQ(dial.GetPosition(), 0) << "a start needs a sequence";
    EXPECT_EQ(dial.GetCurrentTarget(), -1);
}

TEST_F(CombinationTest, SequenceIsSetOnceAndNeverEmpty) {
    num::Combination dial(10, "d");
    EXPECT_FALSE(dial.SetSequence({}));
    EXPECT_TRUE(Logged("Empty combination set!!"));
    EXPECT_TRUE(Logged("[MSG_WARNING]"));
    EXPECT_FALSE(dial.HasSequence());
    // The refused empty list did not use up the single chance to set a sequence.
    EXPECT_TRUE(dial.SetSequence({1, 2}));
    EXPECT_EQ(dial.GetIndex(), 0);
    EXPECT_EQ(dial.GetCurrentTarget(), 1);
    EXPECT_FALSE(dial.SetSequence({5}));
    EXPECT_TRUE(Logged("Combination already init!!"));
    EXPECT_EQ(dial.GetSequence(), (std::vector<int>{1, 2}));
}

TEST_F(CombinationTest, ResetPicksRandomStartOutsideTheRange) {
    for (int start : {-1, 10, 1000}) {
        util::SeedRand(42);
        int expected = util::Rand() % 10;
        // Seeding again replays the same first number, so the match also shows that building the
        // dial draws no random number before the start is chosen.
        util::SeedRand(42);
        num::Combination dial = MakeDial({1}, start);
        EXPECT_EQ(dial.GetPosition(), expected) << "start " << start;
    }
    num::Combination dial = MakeDial({1}, 9);
    EXPECT_EQ(dial.GetPosition(), 9);
}

TEST_F(CombinationTest, PositionAndCountAreClamped) {
    num::Combination dial = MakeDial({2, 8}, 9);
    dial.SetPosition(-3);
    EXPECT_EQ(dial.GetPosition(), 0);
    dial.SetPosition(12);
    EXPECT_EQ(dial.GetPosition(), 9);
    // A count below two is ignored here and the old count stays, whereas the constructor raises it
    // to two.
    dial.SetPositionCount(1);
    EXPECT_EQ(dial.GetPositionCount(), 10);
    dial.SetPositionCount(5);
    EXPECT_EQ(dial.GetPositionCount(), 5);
    // Shrinking to 5 leaves 0..4 valid, so position 9 and target 8 both become 4. A target left at
    // 8 could never be reached.
    EXPECT_EQ(dial.GetPosition(), 4);
    EXPECT_EQ(dial.GetSequence(), (std::vector<int>{2, 4}));

    // A dial is never made with fewer than two positions, so turning cannot divide by zero.
    num::Combination tiny(0, "tiny");
    EXPECT_EQ(tiny.GetPositionCount(), 2);
    tiny.SetSequence({1});
    tiny.Reset(0);
    EXPECT_EQ(tiny.Turn(3), num::Combination::kDone);
}

TEST_F(CombinationTest, GeneratedNamesCountUp) {
    num::Combination a(4, "");
    num::Combination b(4, "");
    const std::string prefix = "combination_item_";
    ASSERT_EQ(a.GetName().rfind(prefix, 0), 0u);
    ASSERT_EQ(b.GetName().rfind(prefix, 0), 0u);
    int first = std::stoi(a.GetName().substr(prefix.size()));
    EXPECT_GE(first, 1);
    // The test relies on consecutive numbers and not on a fixed first one, since dials made
    // earlier in the process may have advanced the counter.
    EXPECT_EQ(b.GetName(), prefix + std::to_string(first + 1));
    EXPECT_EQ(num::Combination(4, "named").GetName(), "named");
}

TEST_F(CombinationTest, SetCreatesFindsAndKeepsDuplicateNames) {
    num::CombinationSet set;
    // Unlike the constructor, the set refuses a count below two and adds nothing.
    EXPECT_EQ(set.CreateCombination(1, "bad"), nullptr);
    num::Combination* first = set.CreateCombination(10, "Wheel");
    num::Combination* second = set.CreateCombination(6, "WHEEL");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Find("wheel"), first) << "the first dial of a name is the one found";
    EXPECT_EQ(set.GetAt(1), second) << "the later one stays in the list";
    EXPECT_EQ(set.GetAt(2), nullptr);

    first->SetSequence({3});
    second->SetSequence({2, 4});
    first->Reset(7);
    second->Reset(5);
    set.ResetAll(true);
    EXPECT_EQ(first->GetPosition(), 7);
    EXPECT_EQ(second->GetPosition(), 5);
    // Neither dial was turned to its targets, so this gives the next reset a done flag to clear.
    set.MarkAllDone();
    EXPECT_TRUE(first->IsDone() && second->IsDone());
    set.ResetAll(false);
    EXPECT_FALSE(first->IsDone() || second->IsDone());
    EXPECT_LT(second->GetPosition(), 6);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(set.Has("wheel"));
}

} // namespace
