// The goal tracker: goal and group states worked out from the store's keywords, Rebuild then Update so
// that Reset fires only the rises, and the groups the goals tab collects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hom/actions/hom_goals.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_sound_data.h"
#include "hom_actions/test_actions_support.h"

namespace {

// Gives each test a real keyword store and a tracker whose four callbacks write to one list, so a
// test can set keywords, run the tracker and compare the events in order. Goals are written first,
// since WriteGoals resets the goal data.
class GoalTrackerTest : public actions_test::ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        GoalData::ResetForTests();
        std::filesystem::create_directories(folder / "save");
        store = std::make_unique<HOMGameRMS>((folder / "save").string() + "/", "g.sav");
        store->Load();
        store->AddProfile("ann", "english", "");
        GameRMS::SetInstance(store.get());
        Heard().clear();
        tracker.goalStarted = {
            [](GoalInfo* goal, void*) { Heard().push_back("goal started " + goal->Name); }};
        tracker.goalDone = {[](GoalInfo* goal, void*) { Heard().push_back("goal done " + goal->Name); }};
        tracker.groupStarted = {
            [](GoalGroup* group, void*) { Heard().push_back("group started " + group->Name); }};
        tracker.groupDone = {[](GoalGroup* group, void*) { Heard().push_back("group done " + group->Name); }};
    }
    void TearDown() override {
        // The instance is a bare pointer to the store, so it is cleared before the store is
        // destroyed.
        GameRMS::SetInstance(nullptr);
        store.reset();
        GoalData::ResetForTests();
        ActionsFixture::TearDown();
    }
    static void WriteGoals(const std::string& rows) {
        Write("infos/goals.lua", "Goals = {\n" + rows + "\n}\n");
        // Goal data read before the write would hide the new rows, so it is dropped here.
        GoalData::ResetForTests();
    }
    static GoalGroup* Group(const std::string& name) { return GoalData::Instance().Find(name); }
    static GoalInfo* Goal(const std::string& group, size_t index) {
        return Group(group)->Goals.at(index).get();
    }
    // The callbacks capture nothing, so they reach the list through this static. It outlives a
    // single test, which is why SetUp clears it.
    static std::vector<std::string>& Heard() {
        static std::vector<std::string> heard;
        return heard;
    }
    // Adds to the keywords already set: "e" set in a later call still meets the "f" of the first.
    void Set(const std::string& keywords) { store->SetKeywords(keywords, false, nullptr, false); }

    std::unique_ptr<HOMGameRMS> store;
    hom::HOMGoalTracker tracker;
};

// States run 0 left out, 1 listed, 2 started, 3 done. Rebuild and Update judge some cases
// differently, and the callbacks report only the rises between them: "mix" goes from 1 to 2 and is
// heard, while "early" and "gone" fall from 3 to 1 in silence.
TEST_F(GoalTrackerTest, ResetFiresOnlyWhatUpdateRaisesAboveRebuild) {
    WriteGoals(R"(
        { GroupName = "plain", Name = "look" },
        { GroupName = "mix", Name = "begun", IncludeKeywords = "a", ExcludeKeywords = "b" },
        { GroupName = "mix", Name = "later", IncludeKeywords = "c", ExcludeKeywords = "d" },
        { GroupName = "early", Name = "odd", IncludeKeywords = "e", ExcludeKeywords = "f" },
        { GroupName = "gone", Name = "skip", IncludeKeywords = "a" },
    )");
    Set("a,f");
    // Set by hand before Rebuild: 0 takes the goal out of the count, so "gone" has no goal left to
    // judge although its include "a" is set.
    Goal("gone", 0)->State = hom::HOMGoalTracker::kLeftOut;

    tracker.Rebuild();
    EXPECT_EQ(Goal("plain", 0)->State, 3) << "no keywords: done at once";
    EXPECT_EQ(Group("plain")->State, 3);
    EXPECT_EQ(Goal("mix", 0)->State, 2);
    EXPECT_EQ(Goal("mix", 1)->State, 1);
    EXPECT_EQ(Group("mix")->State, 1) << "not every goal started";
    EXPECT_EQ(Goal("early", 0)->State, 3) << "done wins over a missing include";
    EXPECT_EQ(Group("gone")->State, 3) << "no counted goals";

    tracker.Update();
    EXPECT_EQ(Group("mix")->State, 2);
    // Update wants the include too: "f" is set but "e" is not, so the goal falls back from done to
    // listed.
    EXPECT_EQ(Goal("early", 0)->State, 1);
    EXPECT_EQ(Group("early")->State, 1);
    EXPECT_EQ(Group("gone")->State, 1);
    EXPECT_EQ(Goal("gone", 0)->State, 0) << "left out stays out";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"group started mix"}));

    // Reset does the same from scratch: only the rise of "mix" is heard.
    Heard().clear();
    tracker.Reset();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"group started mix"}));
    // "plain" stands at 3 and "later" at 1, so neither counts as active; state 2 does.
    ASSERT_EQ(tracker.activeGroups.size(), 1u);
    EXPECT_EQ(tracker.activeGroups[0]->Name, "mix");
    ASSERT_EQ(tracker.activeGoals.size(), 1u);
    EXPECT_EQ(tracker.activeGoals[0]->Name, "begun");

    // The include of a done-looking goal arrives: started, then done, then its group both ways.
    Heard().clear();
    Set("e");
    tracker.Update();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"goal started odd", "goal done odd", "group started early",
                                                 "group done early"}));

    // A listed goal starts; its group had started already.
    Heard().clear();
    Set("c");
    tracker.Update();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"goal started later"}));
    EXPECT_FALSE(tracker.AllGoalsDone(Group("mix")));
    // Both goals of "mix" now have their include and exclude set, a with b and c with d, so each
    // rises from 2 to 3 and the group follows.
    Set("b,d");
    Heard().clear();
    tracker.Update();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"goal done begun", "goal done later", "group done mix"}));
    EXPECT_TRUE(tracker.AllGoalsDone(Group("mix")));

    // Keywords cleared lower the states without a word.
    store->GetKeywords().SetValue("a", true, 0, false);
    store->GetKeywords().SetValue("c", true, 0, false);
    Heard().clear();
    tracker.Update();
    EXPECT_EQ(Goal("mix", 0)->State, 1);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(GoalTrackerTest, CollectWalksTheGroupsFromTheHighestIndexDown) {
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "{ GroupName = 'g" + std::to_string(i) + "', Name = 'n" + std::to_string(i) + "' },\n";
    rows += "{ GroupName = 'g10', Name = 'n10', IncludeKeywords = 'never' },\n";
    WriteGoals(rows);
    tracker.Reset();
    std::vector<GoalGroup*> out;
    // Indexes follow the order of the rows from 0. The walk starts at g10, passes over it without
    // using up one of the 5 places, and fills them with 9 down to 5.
    tracker.Collect(out, false, 5);
    std::vector<int> indexes;
    for (GoalGroup* group : out)
        indexes.push_back(group->Index);
    EXPECT_EQ(indexes, (std::vector<int>{9, 8, 7, 6, 5})) << "g10 is only listed";
    out.clear();
    tracker.Collect(out, true, 100);
    EXPECT_EQ(out.size(), 10u);
    EXPECT_EQ(tracker.GroupAt(10)->Name, "g10");
    EXPECT_EQ(tracker.GroupAt(11), nullptr);
    EXPECT_EQ(tracker.GroupAt(-1), nullptr);
    EXPECT_FALSE(tracker.IncludeMet(nullptr));
    EXPECT_FALSE(tracker.DoneMet(nullptr));
}

} // namespace
