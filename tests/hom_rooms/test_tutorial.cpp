// The tutorial engine and its framework runner on small step tables: the step file's reading, the poll
// and repeat counters frame by frame, the runner's flow from step to step, the click lists, the reveal
// levels, the starter's answers and the step recorded for the save file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/tutorial.h"
#include "hom/rooms/tutorial_hom.h"
#include "hom/actions/hom_overlay.h"
#include "rooms_test_support.h"
#include "ui/step_reveal.h"

namespace {

using tutorial::Tutorial;
using tutorial::TutorialData;
using tutorial::TutorialEvent;
using tutorial::TutorialInfo;

// Conditions and an action the tests steer: "test_start" and "test_end" answer the flags and count
// their calls; "test_count" counts its runs with the data it was given.
struct Probe {
    // The answer test_start gives; PlayFrames sets it anew before each tick.
    bool start = false;
    bool end = false;
    int startTests = 0;
    int endTests = 0;
    // One entry for each run, as data@target in the order of the runs; an empty target leaves the
    // "@" at the end, as in "yes@".
    std::vector<std::string> actions;
};
// The registered functions are free functions that cannot reach the fixture, so their answers and
// counts live here. SetUp replaces the whole object, which keeps one test's counts out of the
// next.
Probe gProbe;

// The data and the event are ignored. Every call is counted, which lets a test tell a tick that
// polled from one that did not.
bool TestStart(const std::string&, TutorialEvent*) {
    ++gProbe.startTests;
    return gProbe.start;
}
bool TestEnd(const std::string&, TutorialEvent*) {
    ++gProbe.endTests;
    return gProbe.end;
}
void TestCount(const std::string& data, const std::string& target, TutorialEvent*) {
    gProbe.actions.push_back(data + "@" + target);
}

// Gives each test a fresh probe, an empty saved step and one runner that it owns. The usual order
// is WriteSteps, then Start, then Tick with the probe's flags set in between.
class TutorialTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        gProbe = Probe();
        // The registries are singletons that no reset here empties, so the names may still be
        // there from the test before; true replaces such an entry instead of refusing the new one.
        tutorial::TutorialConditionTester::Instance().Register("test_start", &TestStart, true);
        tutorial::TutorialConditionTester::Instance().Register("test_end", &TestEnd, true);
        tutorial::TutorialActionHandler::Instance().Register("test_count", &TestCount, true);
        ui::StepReveal::ResetForTests();
        hom::SavedTutorialStep().clear();
    }
    void TearDown() override {
        // The runner goes first, so that it never outlives the step table and the reveal list it
        // was working with.
        runner.reset();
        TutorialData::ResetForTests();
        ui::StepReveal::ResetForTests();
        hom::SavedTutorialStep().clear();
        RoomsFixture::TearDown();
    }
    // Wraps the rows in the Tutorial table and drops the loaded data, so that the next use of
    // TutorialData reads the new file. Without the reset an earlier table could stay in force.
    static void WriteSteps(const std::string& rows) {
        Write("infos/tutorial.lua", "Tutorial = {\n" + rows + "\n}\n");
        TutorialData::ResetForTests();
    }
    // An empty name begins at the table's first step. Each call replaces the runner, so a
    // reference returned by an earlier call is no longer valid.
    Tutorial& Start(const std::string& name = std::string()) {
        runner = std::make_unique<Tutorial>();
        runner->Start(name);
        return *runner;
    }
    // The placeholder lets a comparison fail with readable text, instead of a null access, when
    // the runner is idle or finished.
    std::string StepName() const {
        return runner && runner->GetStep() ? runner->GetStep()->Name : std::string("(none)");
    }

    std::unique_ptr<Tutorial> runner;
};

TEST_F(TutorialTest, TheStepFileIsReadKeyByKeyWithDefaultsForWhatIsMissingOrMistyped) {
    // The rows are a bare string and a table without a Name, both to be skipped, a step with every
    // key set, a step whose values have the wrong types, and 'ONE', which collides with 'one'
    // because names are compared without regard to case.
    WriteSteps("  'not a step',\n"
               "  { Type = 'wait' },\n"
               "  { Name = 'one', Type = 'wait', Next = 'two', Message = 'M', Image = 'pic', MessageX = 12,\n"
               "    MessageY = 30.5, CustomData = 'c', ConditionData = 'cd', ConditionType = 'ct',\n"
               "    EndConditionData = 'ed', EndConditionType = 'et', PollInterval = 2, Repeat = 'r',\n"
               "    RepeatInterval = 60, ActionData = 'ad', ActionType = 'at', ActionTarget = 'tg',\n"
               "    WhiteList = ' a , b;C /d|| ', BlackList = 'x', UILevel = 3, PauseGame = 1,\n"
               "    DisableGame = true, DisableUI = 0, BlockNavigation = true },\n"
               "  { Name = 'two', Type = 7, PauseGame = 'yes', MessageX = 'left', UILevel = {} },\n"
               "  { Name = 'ONE', Type = 'default' },\n");
    TutorialData& data = TutorialData::Instance();
    EXPECT_EQ(data.records.Count(), 2) << "unnamed and non-table entries are skipped, the first 'one' stays";
    ASSERT_NE(data.GetFirst(), nullptr);
    EXPECT_EQ(data.GetFirst()->Name, "one");
    // One step with a level is enough: 'one' has UILevel 3, while 'two' falls back to -1.
    EXPECT_TRUE(data.RevealsLevels());

    const TutorialInfo* one = data.Find("One");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Type, "wait");
    EXPECT_EQ(one->Next, "two");
    EXPECT_EQ(one->Message, "M");
    EXPECT_EQ(one->Image, "pic");
    EXPECT_FLOAT_EQ(one->MessageX, 12.0f);
    EXPECT_FLOAT_EQ(one->MessageY, 30.5f);
    EXPECT_EQ(one->CustomData, "c");
    EXPECT_EQ(one->ConditionData, "cd");
    EXPECT_EQ(one->ConditionType, "ct");
    EXPECT_EQ(one->EndConditionData, "ed");
    EXPECT_EQ(one->EndConditionType, "et");
    EXPECT_FLOAT_EQ(one->PollInterval, 2.0f);
    EXPECT_EQ(one->Repeat, "r");
    EXPECT_FLOAT_EQ(one->RepeatInterval, 60.0f);
    EXPECT_EQ(one->ActionData, "ad");
    EXPECT_EQ(one->ActionType, "at");
    EXPECT_EQ(one->ActionTarget, "tg");
    // Comma, semicolon, slash and bar all separate names. Blanks around a name are trimmed, the
    // empty pieces after the bars are dropped, and the case is kept as written.
    EXPECT_EQ(one->WhiteList, (std::vector<std::string>{"a", "b", "C", "d"}));
    EXPECT_EQ(one->BlackList, (std::vector<std::string>{"x"}));
    EXPECT_EQ(one->UILevel, 3);
    // The flags accept numbers as well as booleans: PauseGame = 1 reads as true and DisableUI = 0
    // as false. The string 'yes' in step 'two' is neither, so it leaves the default.
    EXPECT_TRUE(one->PauseGame);
    EXPECT_TRUE(one->DisableGame);
    EXPECT_FALSE(one->DisableUI);
    EXPECT_TRUE(one->BlockNavigation);

    const TutorialInfo* two = data.Find("two");
    ASSERT_NE(two, nullptr);
    // The number 7 is not turned into the text "7"; a value of the wrong type counts as missing.
    EXPECT_EQ(two->Type, "");
    EXPECT_FALSE(two->PauseGame);
    EXPECT_FLOAT_EQ(two->MessageX, -1.0f);
    EXPECT_EQ(two->UILevel, -1);
}

TEST_F(TutorialTest, AMissingOrBrokenFileLeavesAnIdleTutorialThatNeverFinishes) {
    // Four ways to get no table: an empty script, a Tutorial that is a number, a syntax error and
    // an error raised while the script runs.
    for (const char* text : {"", "Tutorial = 5", "Tutorial = {", "error('x')"}) {
        Write("infos/tutorial.lua", text);
        TutorialData::ResetForTests();
        Tutorial& running = Start();
        for (int i = 0; i < 3; ++i)
            running.Tick(0.25f);
        EXPECT_EQ(running.GetEvent(), nullptr) << text;
        // Idle and finished are different states: both have no event, but only a tutorial that has
        // run to an end reports itself finished.
        EXPECT_FALSE(running.IsFinished()) << text;
        EXPECT_FALSE(running.IsGamePaused());
        EXPECT_TRUE(running.IsTargetAllowed("anything"));
    }
}

// One row per tick: the start condition's answer on that tick, then what is seen after it.
struct FrameRow {
    bool start;
    // The total of calls since SetUp, not the calls on this tick, so a number that repeats from
    // row to row means that the tick did not poll.
    int startTests;
    bool begun;
    bool shown;
    bool done;
};

// Sets the condition's answer, ticks once and compares, row by row. The event must exist before
// each tick; if it does not, the assertion leaves only this function and the calling test goes on.
void PlayFrames(Tutorial& running, const std::vector<FrameRow>& rows, float dt) {
    int frame = 0;
    for (const FrameRow& row : rows) {
        ++frame;
        gProbe.start = row.start;
        TutorialEvent* event = running.GetEvent();
        ASSERT_NE(event, nullptr) << "frame " << frame;
        running.Tick(dt);
        EXPECT_EQ(gProbe.startTests, row.startTests) << "frame " << frame;
        EXPECT_EQ(event->begun, row.begun) << "frame " << frame;
        EXPECT_EQ(event->shown, row.shown) << "frame " << frame;
        EXPECT_EQ(event->done, row.done) << "frame " << frame;
    }
}

TEST_F(TutorialTest, APollIntervalTestsTheConditionOnTheFirstTickThenAfterEachRunBelowZero) {
    WriteSteps(
        "{ Name = 'a', Type = 'wait', ConditionType = 'test_start', ConditionData = 'x', PollInterval = 1,"
        "  EndConditionType = 'test_end', EndConditionData = 'x' }");
    Tutorial& running = Start();
    ASSERT_NE(running.GetEvent(), nullptr);
    EXPECT_TRUE(running.GetEvent()->begun) << "begun by Start";
    // dt 0.25 against an interval of 1: the countdown runs 1, .75, .5, .25, 0, -.25 and polls after that.
    PlayFrames(running,
               {{false, 1, true, false, false},
                {false, 1, true, false, false},
                {false, 1, true, false, false},
                {false, 1, true, false, false},
                {false, 1, true, false, false},
                {false, 1, true, false, false},
                {true, 2, true, true, false},
                {true, 2, true, true, false}},
               0.25f);
    // The step is shown on the seventh tick and the eighth is the first to ask for its end, so
    // eight ticks make a single call.
    EXPECT_EQ(gProbe.endTests, 1) << "the tick that shows tests no end condition";
    gProbe.end = true;
    // The end condition is not held back by the poll interval of 1: it is asked again on the very
    // next tick, and the step ends and the tutorial finishes within that tick.
    running.Tick(0.25f);
    EXPECT_TRUE(running.IsFinished()) << "done on the end condition, and no Next";
}

TEST_F(TutorialTest, WithoutAPollIntervalTheConditionIsTestedOnEveryTick) {
    WriteSteps("{ Name = 'a', Type = 'wait', ConditionType = 'test_start', ConditionData = 'x' }");
    Tutorial& running = Start();
    // The total rises by one on each tick, where the test with an interval of 1 stays at 1 for six
    // ticks.
    PlayFrames(running,
               {{false, 1, true, false, false}, {false, 2, true, false, false}, {true, 3, true, true, false}},
               0.25f);
    for (int i = 0; i < 20; ++i)
        running.Tick(0.25f);
    EXPECT_FALSE(running.GetEvent()->done) << "a wait step without an end condition never ends";
}

struct RepeatCase {
    // Seconds between two polls of the start condition; 0 polls on every tick.
    float poll;
    // The number of ticks after which the runner has left step 'a'.
    int jumpTick;
};

// Joins the tutorial fixture, for its step table and runner, with the parameter that TEST_P hands
// to each run.
class TutorialRepeat : public TutorialTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TutorialRepeat, TheRepeatCountdownRunsOnlyOnTicksThatPoll) {
    const RepeatCase& param = GetParam();
    // The probe's start flag stays false, so step 'a' is never shown and the repeat countdown is
    // the only way out of it. Next names a different step from Repeat, to show which of the two is
    // followed.
    WriteSteps(
        "{ Name = 'a', Type = 'wait', ConditionType = 'test_start', ConditionData = 'x', PollInterval = " +
        std::to_string(param.poll) +
        ", RepeatInterval = 1, Repeat = 'nudge', Next = 'after' },\n"
        "{ Name = 'nudge', Type = 'wait' },\n{ Name = 'after', Type = 'wait' }");
    Tutorial& running = Start();
    int tick = 0;
    // The bound keeps the loop from running for ever if the jump never comes; it is well above the
    // largest expected value, 25.
    while (StepName() == "a" && tick < 100) {
        running.Tick(0.25f);
        ++tick;
    }
    // The first poll takes the countdown from 1 to 0.75 and the fifth from 0 to -0.25, which is
    // the jump. With an interval of 1 the polls fall on ticks 1, 7, 13, 19 and 25; with 0 they are
    // ticks 1 to 5.
    EXPECT_EQ(tick, param.jumpTick);
    EXPECT_EQ(StepName(), "nudge") << "the Repeat step, not Next";
}

// Polling every tick, 1 s runs out on the fifth tick of 0.25 s; polling every 1 s (every sixth tick),
// the countdown loses one tick's 0.25 s per poll and runs out at the fifth poll.
INSTANTIATE_TEST_SUITE_P(Polls, TutorialRepeat, ::testing::Values(RepeatCase{0.0f, 5}, RepeatCase{1.0f, 25}));

TEST_F(TutorialTest, ARepeatWithoutAStepNameBeginsTheSameStepAgain) {
    WriteSteps("{ Name = 'a', Type = 'wait', ConditionType = 'test_start', ConditionData = 'x',"
               "  RepeatInterval = 0.5 }");
    Tutorial& running = Start();
    TutorialEvent* event = running.GetEvent();
    // Counting 0.5 down by 0.25 a tick passes below zero on the third tick, so six ticks are
    // enough to go past the end of the countdown.
    for (int i = 0; i < 6; ++i)
        running.Tick(0.25f);
    // The same event object goes on; the runner does not make a new one for the repeated step.
    EXPECT_EQ(running.GetEvent(), event);
    EXPECT_FALSE(event->done);
    EXPECT_GT(event->repeat.remaining, 0.0f) << "the countdown starts over";
    EXPECT_EQ(StepName(), "a");
}

TEST_F(TutorialTest, StepsFollowTheirNextAndTheTutorialEndsWhereTheChainEnds) {
    WriteSteps("{ Name = 'first', Type = 'default', ActionType = 'test_count', ActionData = 'go', "
               "ActionTarget = 't',"
               "  Next = 'second' },\n"
               "{ Name = 'second', Type = 'default', ActionType = 'test_count', Next = 'third' },\n"
               "{ Name = 'third', Type = 'default', ActionType = 'no_such_action', ActionData = 'd',"
               "  Next = 'fourth' },\n"
               "{ Name = 'fourth', Type = 'wait', Next = 'fifth', EndConditionType = 'test_end',"
               "  EndConditionData = 'x', PauseGame = true, BlockNavigation = true },\n"
               "{ Name = 'fifth', Type = 'no_such_kind' },\n");
    Tutorial& running = Start();
    EXPECT_EQ(StepName(), "first");
    // A default step is shown, runs its action and ends within one tick, and the runner moves on
    // in that same tick. The new step waits for the next one, so the chain advances by at most one
    // step per tick here.
    running.Tick(0.1f);
    EXPECT_EQ(gProbe.actions, (std::vector<std::string>{"go@t"}));
    EXPECT_EQ(StepName(), "second");
    running.Tick(0.1f);
    EXPECT_EQ(gProbe.actions.size(), 1u) << "no action without ActionData";
    EXPECT_EQ(StepName(), "third");
    running.Tick(0.1f);
    EXPECT_EQ(StepName(), "fourth") << "an unknown action runs nothing and the step still ends";
    // The flags are those of the current step and hold as soon as the runner reaches it, before
    // the step has had a tick of its own.
    EXPECT_TRUE(running.IsGamePaused());
    EXPECT_TRUE(running.IsNavigationBlocked());
    // This tick only shows the step, so the end condition can take effect on the next tick at the
    // earliest.
    running.Tick(0.1f);
    EXPECT_EQ(StepName(), "fourth");
    gProbe.end = true;
    running.Tick(0.1f);
    EXPECT_TRUE(running.IsFinished()) << "an unknown kind ends the tutorial";
    // Once finished, the runner holds no event and nothing of the last step's pause, navigation
    // block or target lists remains.
    EXPECT_EQ(running.GetEvent(), nullptr);
    EXPECT_FALSE(running.IsGamePaused());
    EXPECT_FALSE(running.IsNavigationBlocked());
    EXPECT_TRUE(running.IsTargetAllowed("x"));
}

TEST_F(TutorialTest, StartTakesTheNamedStepAndIdlesOnANameItLacks) {
    WriteSteps("{ Name = 'first', Type = 'wait', Next = 'missing' },\n{ Name = 'Second', Type = 'default' }");
    // The table spells the name 'Second'; Start finds it without regard to case.
    Start("second");
    EXPECT_EQ(StepName(), "Second");
    runner->Tick(0.1f);
    EXPECT_TRUE(runner->IsFinished()) << "done with an empty Next";

    Start("nowhere");
    EXPECT_EQ(runner->GetEvent(), nullptr);
    runner->Tick(0.1f);
    EXPECT_FALSE(runner->IsFinished());

    Start("missing_kind_is_no_step");
    // A missing name ends the tutorial here but only idles it in Start: a chain that breaks off is
    // over, while a tutorial that found no first step never began.
    runner->SetNextStep("missing");
    runner->Advance();
    EXPECT_TRUE(runner->IsFinished()) << "a Next that names no step ends it";
}

TEST_F(TutorialTest, WhiteAndBlackListsDecideWhichTargetsTheStepAllows) {
    WriteSteps("{ Name = 'a', Type = 'wait', WhiteList = ' key , Lamp;door ', BlackList = 'door' },\n"
               "{ Name = 'b', Type = 'wait', BlackList = 'lamp' }");
    Tutorial& running = Start("a");
    // The black list wins over the white one, so 'door', which is on both, is refused. With a
    // white list present, a name it lacks is refused too, and so is the empty name. Case does not
    // matter.
    for (const auto& [name, allowed] : std::vector<std::pair<std::string, bool>>{
             {"KEY", true}, {"lamp", true}, {"door", false}, {"chair", false}, {"", false}})
        EXPECT_EQ(running.IsTargetAllowed(name), allowed) << name;
    // Without a white list everything is allowed except the names on the black list. Start has
    // replaced the runner, so the reference named running must not be used from here on.
    Start("b");
    EXPECT_TRUE(runner->IsTargetAllowed("chair"));
    EXPECT_FALSE(runner->IsTargetAllowed("LAMP"));
}

TEST_F(TutorialTest, RevealLevelsHideTheUIAtStartShowEachStepsLevelAndEverythingAtTheEnd) {
    WriteSteps(
        "{ Name = 'a', Type = 'wait', UILevel = 1, EndConditionType = 'test_end', EndConditionData = 'x',"
        "  Next = 'b' },\n"
        "{ Name = 'b', Type = 'wait', EndConditionType = 'test_end', EndConditionData = 'x' }");
    ui::StepReveal& reveal = ui::StepReveal::Instance();
    // One entry for each of the levels 0, 1 and 2; steps of the table reach only level 1, which
    // leaves the last entry for the end of the tutorial.
    for (int level : {0, 1, 2}) {
        ui::StepReveal::Entry entry;
        entry.step = level;
        reveal.Add(entry);
    }
    // Reads the list anew on each call, in the order in which the entries were added.
    auto shown = [&] {
        std::vector<bool> flags;
        for (const auto& entry : reveal.GetEntries())
            flags.push_back(entry.shown);
        return flags;
    };
    Tutorial& running = Start();
    // Start applies the first step's level before any tick: entries up to level 1 show and level 2
    // is hidden.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    gProbe.end = true;
    running.Tick(0.1f); // shown
    running.Tick(0.1f); // done: on to b, which keeps the level
    EXPECT_EQ(StepName(), "b");
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    // Step 'b' also needs one tick to be shown and one to end; finishing then reveals the level 2
    // entry that no step asked for.
    running.Tick(0.1f);
    running.Tick(0.1f);
    EXPECT_TRUE(running.IsFinished());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

TEST_F(TutorialTest, WithoutRevealLevelsTheRevealListIsNeverTouched) {
    WriteSteps("{ Name = 'a', Type = 'default' }");
    ui::StepReveal& reveal = ui::StepReveal::Instance();
    ui::StepReveal::Entry entry;
    entry.step = 3;
    reveal.Add(entry);
    Tutorial& running = Start();
    running.Tick(0.1f);
    EXPECT_TRUE(running.IsFinished());
    // Even the end of the tutorial, which shows every entry when the table uses levels, leaves
    // this one hidden.
    EXPECT_FALSE(reveal.GetEntries()[0].shown);
}

TEST_F(TutorialTest, TheStarterRunsItsActionOnlyOnYesAndNoStopsTheTutorial) {
    WriteSteps("{ Name = 'ask', Type = 'starter', Message = 'TUTORIAL_ASK', ActionType = 'test_count',"
               "  ActionData = 'yes', Next = 'next' },\n"
               "{ Name = 'next', Type = 'wait' }\n");
    for (bool yes : {true, false}) {
        // The probe lasts for the whole test, so the first round's action has to be cleared before
        // the second round.
        gProbe.actions.clear();
        Tutorial& running = Start();
        // With no start condition, the first tick already shows the question; from then on the
        // step waits for OnYes or OnNo.
        running.Tick(0.1f);
        auto* starter = dynamic_cast<tutorial::TutorialStarter*>(running.GetEvent());
        ASSERT_NE(starter, nullptr);
        EXPECT_TRUE(starter->shown);
        EXPECT_TRUE(gProbe.actions.empty()) << "the action waits for the answer";
        running.Tick(0.1f);
        EXPECT_EQ(StepName(), "ask") << "still asking";
        if (yes)
            starter->OnYes();
        else
            starter->OnNo();
        // The outcome is looked at after one more tick, which is what carries the runner on from
        // the answered question.
        running.Tick(0.1f);
        if (yes) {
            EXPECT_EQ(gProbe.actions, (std::vector<std::string>{"yes@"}));
            EXPECT_EQ(StepName(), "next");
            EXPECT_FALSE(running.IsFinished());
        } else {
            EXPECT_TRUE(gProbe.actions.empty());
            // A "no" ends the whole tutorial although the step has a Next.
            EXPECT_TRUE(running.IsFinished());
        }
    }
}

TEST_F(TutorialTest, PromptsAndStartersWithoutAMessageAreDoneAtOnce) {
    WriteSteps("{ Name = 'p', Type = 'prompt', ActionType = 'test_count', ActionData = 'p', Next = 's' },\n"
               "{ Name = 's', Type = 'starter', ActionType = 'test_count', ActionData = 's' }\n");
    Tutorial& running = Start();
    // With no message there is nothing to wait for, so each of the two steps takes one tick. The
    // prompt still runs its action; the starter's action depends on a "yes" that nobody gave.
    running.Tick(0.1f);
    EXPECT_EQ(StepName(), "s");
    running.Tick(0.1f);
    EXPECT_TRUE(running.IsFinished());
    EXPECT_EQ(gProbe.actions, (std::vector<std::string>{"p@"})) << "a starter without question runs nothing";
}

TEST_F(TutorialTest, RegistriesKeepTheFirstEntryUnlessToldToReplaceIt) {
    tutorial::TutorialConditionTester& tester = tutorial::TutorialConditionTester::Instance();
    EXPECT_FALSE(tester.Register("test_start", &TestEnd, false));
    EXPECT_FALSE(tester.Register("", &TestEnd, true));
    // The two flags differ so that the result tells which function ran: had TestEnd replaced
    // TestStart, the first Test below would give false.
    gProbe.start = true;
    gProbe.end = false;
    EXPECT_TRUE(tester.Test("x", "TEST_START", nullptr, false));
    EXPECT_FALSE(tester.Test("", "test_start", nullptr, false)) << "empty data gives the default";
    // The last argument is the default, returned as it is when the type is not registered.
    EXPECT_TRUE(tester.Test("x", "unknown", nullptr, true));
    EXPECT_FALSE(tester.Test("x", "unknown", nullptr, false));
    // Of the four Test calls only the first reached the function; empty data and unknown types are
    // answered without it.
    EXPECT_EQ(gProbe.startTests, 1);
    EXPECT_FALSE(tutorial::TutorialEventFactory::Instance().Register("wait", nullptr, false));
}

// --- the framework's runner ---

class HOMTutorialTest : public TutorialTest {
protected:
    // The base registers the probe's functions first, then the framework adds its own events and
    // conditions. TearDown does not take them out of the registries again.
    void SetUp() override {
        TutorialTest::SetUp();
        hom::RegisterTutorialEvents();
        hom::RegisterTutorialConditions();
    }
};

TEST_F(HOMTutorialTest, OnlyAdvancingRecordsTheStepInProgress) {
    WriteSteps("{ Name = 'one', Type = 'default', Next = 'two' },\n"
               "{ Name = 'two', Type = 'wait', EndConditionType = 'test_end', EndConditionData = 'x' }");
    // A value that no step here is called, so that an untouched record can be told from one that
    // Start has written.
    hom::SavedTutorialStep() = "from_the_file";
    // The runner works without a game state here; the null stands in place of the state that other
    // tests pass.
    hom::HOMTutorial running(nullptr);
    EXPECT_EQ(hom::HOMTutorial::Current(), &running);
    running.Start(std::string());
    EXPECT_EQ(hom::SavedTutorialStep(), "from_the_file") << "Start records nothing";
    running.Tick(0.1f);
    // The tick that ended 'one' also advanced, and advancing writes down the name of the step it
    // goes to.
    EXPECT_EQ(hom::SavedTutorialStep(), "two");
    gProbe.end = true;
    running.Tick(0.1f);
    running.Tick(0.1f);
    EXPECT_TRUE(running.IsFinished());
    EXPECT_EQ(hom::SavedTutorialStep(), "") << "ending through an empty Next";
}

// A next step the data cannot run (one the table lacks, one of a kind the engine lacks) ends the
// tutorial but stays the step in progress, so that a save goes on from it once the data is mended.
TEST_F(HOMTutorialTest, ANextStepTheDataCannotRunStaysTheStepInProgress) {
    const std::string first = "{ Name = 'one', Type = 'default', Next = 'two' },\n";
    // The first round has no step 'two' at all, the second has one of an unknown kind.
    for (const std::string second : {"", "{ Name = 'two', Type = 'no_such_kind' }"}) {
        WriteSteps(first + second);
        hom::SavedTutorialStep() = "one";
        hom::HOMTutorial running(nullptr);
        running.Start("one");
        running.Tick(0.1f);
        EXPECT_TRUE(running.IsFinished()) << second;
        // This is where a broken chain differs from a finished one: an empty Next clears the
        // record, while a step that cannot be run keeps its name there.
        EXPECT_EQ(hom::SavedTutorialStep(), "two") << second;
    }
    // The table is now complete, and WriteSteps drops the loaded data, so the new runner sees the
    // mended step. It starts from the recorded name and has to land on 'two', not on the first
    // step.
    WriteSteps(first +
               "{ Name = 'two', Type = 'wait', EndConditionType = 'test_end', EndConditionData = 'x' }");
    hom::HOMTutorial resumed(nullptr);
    resumed.Start(hom::SavedTutorialStep());
    ASSERT_NE(resumed.GetStep(), nullptr);
    EXPECT_EQ(resumed.GetStep()->Name, "two");
}

TEST_F(HOMTutorialTest, StoppingOnTheStarterKeepsTheRecordedStep) {
    WriteSteps(
        "{ Name = 'ask', Type = 'starter', Message = 'Q', Next = 'two' },\n{ Name = 'two', Type = 'wait' }");
    hom::SavedTutorialStep() = "kept";
    hom::HOMTutorial running(nullptr);
    running.Start(std::string());
    running.Tick(0.1f);
    // The tick before has shown the question and left it waiting, so the current event is the
    // starter and the cast holds.
    static_cast<tutorial::TutorialStarter*>(running.GetEvent())->OnNo();
    running.Tick(0.1f);
    EXPECT_TRUE(running.IsFinished());
    // A "no" stops the runner without moving to 'two', so nothing is written over the earlier
    // record.
    EXPECT_EQ(hom::SavedTutorialStep(), "kept");
}

TEST_F(HOMTutorialTest, TheRunnerHoldsStillWhileTheRoomIsChanging) {
    WriteSteps("{ Name = 'one', Type = 'default', Next = 'two' },\n{ Name = 'two', Type = 'wait' }");
    rooms_test::TestState state;
    // The state is never updated in this test, so the requested change stays pending through all
    // the ticks.
    state.RequestRoomChange("rm002", -1.0f, false);
    ASSERT_EQ(state.GetPendingRoom(), "rm002");
    hom::HOMTutorial running(&state);
    running.Start(std::string());
    // A default step would be over after a single tick; still standing on 'one', not shown, after
    // three proves that the ticks were held back.
    for (int i = 0; i < 3; ++i)
        running.Tick(0.1f);
    EXPECT_EQ(running.GetStep()->Name, "one");
    EXPECT_FALSE(running.GetEvent()->shown);
}

TEST_F(HOMTutorialTest, AMessageThatPausesTheGameWaitsForItsOverlayAndEndsWhenItCloses) {
    WriteRooms({{"a", "Layers = { { Name = 'wall', Width = 1024, Height = 768 } }", ""}});
    Write("ui/tutorial.ui", "Panel = { Name = 'tutorial', Size = { 1, 1 }, Children = {\n"
                            "  { Name = 'main_panel', Pos = { 0.2, 0.6 }, Size = { 0.6, 0.2 } } } }");
    WriteSteps("{ Name = 'halt', Type = 'message', Message = 'M', PauseGame = true, Next = 'after' },\n"
               "{ Name = 'after', Type = 'wait' }");
    rooms_test::TestState state;
    // The change has to be carried out before the tutorial starts, since a pending one holds the
    // runner still.
    state.RequestRoomChange("a", -1.0f, false);
    state.Enter();
    state.Update(0.05f);
    ASSERT_NE(state.GetRoom(), nullptr);
    state.StartTutorial(std::string());
    ASSERT_NE(state.GetTutorial(), nullptr);
    // Looks the overlay up afresh each time, because it is gone once closed and a kept pointer
    // would no longer be valid.
    auto overlay = [] {
        return hom::HOMPopupManager::Instance().FindOverlay(std::string(), hom::HOMOverlay::kTypeTutorial,
                                                            nullptr);
    };
    // Ten updates give the message time to open. The pause must not stop the runner itself: if it
    // did, the step that pauses the game could neither open its message nor end.
    for (int i = 0; i < 10; ++i)
        state.Update(0.05f);
    ASSERT_NE(overlay(), nullptr) << "the message opens while the game holds still";
    EXPECT_EQ(state.GetTutorial()->GetStep()->Name, "halt");
    EXPECT_EQ(state.GetWaitMode(), HOMGameState::kWaitPaused);

    // Takes the place of the player's click; the overlay goes away in the updates that follow, and
    // its closing is what ends the step.
    overlay()->closeRequested = true;
    for (int i = 0; i < 10 && state.GetTutorial()->GetStep()->Name == "halt"; ++i)
        state.Update(0.05f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(state.GetTutorial()->GetStep()->Name, "after");
    EXPECT_EQ(hom::SavedTutorialStep(), "after");
    // One more update lets the state work out its wait mode again, now from a step that does not
    // pause.
    state.Update(0.05f);
    EXPECT_NE(state.GetWaitMode(), HOMGameState::kWaitPaused) << "the game runs again";
}

} // namespace
