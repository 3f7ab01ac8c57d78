/*
 * Checks the frame timer, the profiler, the system error reporter and the thread wrapper. The
 * first three are reached through a process-wide Instance(), so their fixtures reset it before and
 * after each test to keep figures, groups, handlers and pending codes from leaking. Most timer
 * tests set the last reading and feed times into UpdateAt, which gives known steps without
 * waiting. The thread tests run a real entry function and judge by its counter and result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "file_test_support.h"
#include "foundation/frame_timer.h"
#include "foundation/profiler.h"
#include "foundation/system_error.h"
#include "foundation/vtl_thread.h"

namespace {

using testsupport::LogCapture;

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override { util::FrameTimer::ResetForTests(); }
    void TearDown() override { util::FrameTimer::ResetForTests(); }
    // Bound when the fixture is built, before SetUp, so the tests rely on the reset working on
    // this same object.
    util::FrameTimer& timer = util::FrameTimer::Instance();
};

TEST_F(FrameTimerTest, LongPauseCountsAsTheMaximumStepAndIsSmoothed) {
    timer.lastReading = 100.0;
    timer.UpdateAt(102.0);
    // The 2 s gap is capped first and then smoothed: one tenth of a 0.1 s cap on top of a previous
    // step of 0 gives 0.01.
    EXPECT_FLOAT_EQ(timer.dt, 0.01f);
    EXPECT_EQ(timer.totalUpdates, 1);
    EXPECT_FLOAT_EQ(timer.totalTime, 0.01f);
}

TEST_F(FrameTimerTest, ReadingGoingBackwardsCountsAsZero) {
    timer.lastReading = 100.0;
    timer.dt = 0.05f;
    timer.UpdateAt(99.0);
    // Smoothing keeps nine tenths of the old step and takes one tenth of the new one: 0.9 * 0.05 +
    // 0.1 * 0 = 0.045.
    EXPECT_FLOAT_EQ(timer.dt, 0.045f);
    // The earlier reading is still stored, so the next step is measured from 99.
    EXPECT_DOUBLE_EQ(timer.lastReading, 99.0);
}

TEST_F(FrameTimerTest, StepKeepsMillisecondsAfterDaysOfUptime) {
    // Eleven days after boot a float reading only resolves about 60 ms.
    double now = 1.0e6;
    timer.lastReading = now;
    for (int i = 0; i < 200; ++i) {
        now += 0.016;
        timer.UpdateAt(now);
    }
    // Each update leaves nine tenths of the old step, so after 200 of them the starting value no
    // longer counts.
    EXPECT_NEAR(timer.dt, 0.016f, 1e-4f);
}

TEST_F(FrameTimerTest, TotalTimeKeepsGrowingAfterDaysOfPlay) {
    // About twelve days of frames: a float sum would no longer move by a 60 Hz step.
    timer.totalTimeSum = 1.0e6;
    double now = 10.0;
    timer.lastReading = now;
    // Starting at the steady step avoids a run-in by the smoothing, so 600 frames add 10 s.
    timer.dt = 1.0f / 60.0f;
    for (int i = 0; i < 600; ++i) {
        now += 1.0 / 60.0;
        timer.UpdateAt(now);
    }
    // Near one million a float moves in steps of 0.0625, which the tolerance of 0.1 has to cover.
    EXPECT_NEAR(timer.GetTotalTime() - 1.0e6f, 10.0f, 0.1f);
}

TEST_F(FrameTimerTest, FramesPerSecondAfterOneSecondOfSteps) {
    double now = 50.0;
    timer.lastReading = now;
    timer.dt = 0.05f;
    int frames = 0;
    while (timer.fps == 0.0f && frames < 100) {
        now += 0.05;
        timer.UpdateAt(now);
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_NEAR(timer.fps, 20.0f, 0.1f);
    // Only the part beyond the full second is carried over, less than one step, and the frame
    // count starts again.
    EXPECT_LT(timer.secondAccumulator, 0.05f);
    EXPECT_EQ(timer.framesThisSecond, 0);
}

TEST_F(FrameTimerTest, UpdateReadsTheMonotonicClock) {
    const double before = util::FrameTimer::Now();
    timer.Update();
    EXPECT_GE(timer.lastReading, before);
    EXPECT_GE(timer.dt, 0.0f);
    EXPECT_LE(timer.dt, util::FrameTimer::kMaxStep);
}

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override { util::Profiler::ResetForTests(); }
    void TearDown() override { util::Profiler::ResetForTests(); }
    util::Profiler& profiler = util::Profiler::Instance();
};

TEST_F(ProfilerTest, DefaultGroupsAndCaseInsensitiveSamples) {
    EXPECT_EQ(profiler.GetGroupCount(), 4);
    for (const char* name : {"Rendering", "Network", "Scripts", "UI"}) {
        EXPECT_NE(profiler.GetGroup(name), nullptr) << name;
    }
    // Names are matched without case, so both samples land in Rendering and no group is added:
    // 0.25 + 0.5 = 0.75.
    profiler.AddSample("rendering", 0.25f);
    profiler.AddSample("RENDERING", 0.5f);
    EXPECT_EQ(profiler.GetGroupCount(), 4);
    EXPECT_FLOAT_EQ(profiler.GetGroup("Rendering")->thisFrame, 0.75f);
    // An unknown name makes a new group that keeps the spelling of its first sample.
    profiler.AddSample("GameLoop", 0.1f);
    EXPECT_EQ(profiler.GetGroupCount(), 5);
    EXPECT_EQ(profiler.GetGroup("gameloop")->name, "GameLoop");
}

TEST_F(ProfilerTest, FramesMoveFiguresOnlyWhenEnabled) {
    profiler.AddSample("UI", 0.2f);
    // While the profiler is disabled, BeginFrame leaves the sums alone.
    profiler.BeginFrame();
    EXPECT_FLOAT_EQ(profiler.GetGroup("UI")->thisFrame, 0.2f);
    profiler.enabled = true;
    profiler.EndFrame();
    EXPECT_FLOAT_EQ(profiler.GetGroup("UI")->lastFrame, 0.2f);
    EXPECT_FLOAT_EQ(profiler.GetGroup("UI")->thisFrame, 0.0f);
    profiler.AddSample("UI", 0.3f);
    // BeginFrame clears the running sum, so the 0.3 added after EndFrame is gone.
    profiler.BeginFrame();
    EXPECT_FLOAT_EQ(profiler.GetGroup("UI")->thisFrame, 0.0f);
    EXPECT_GE(profiler.GetFrameLength(), 0.0f);
}

TEST_F(ProfilerTest, ScopeAddsItsDuration) {
    {
        // The scope adds its sample when it is destroyed, so the inner block has to end before the
        // group is looked up.
        util::ProfileScope scope("UIListWidget_Tick");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const util::ProfilingGroup* group = profiler.GetGroup("UIListWidget_Tick");
    ASSERT_NE(group, nullptr);
    EXPECT_GE(group->thisFrame, 0.004f);
    // The upper limit catches a wrong unit: 5 ms counted in milliseconds would give 5.
    EXPECT_LT(group->thisFrame, 1.0f);
}

struct HandlerCall {
    int calls = 0;
    int code = -1;
    std::string name;
    int severity = -1;
    bool reenter = false;
    bool answer = false;
};

bool RecordingHandler(int code, const char* name, int severity, void* user) {
    auto* call = static_cast<HandlerCall*>(user);
    ++call->calls;
    call->code = code;
    call->name = name;
    call->severity = severity;
    if (call->reenter) {
        // A report from within the handler is ignored.
        EXPECT_TRUE(util::SystemError::Instance().Report(3));
    }
    return call->answer;
}

class SystemErrorTest : public ::testing::Test {
protected:
    void SetUp() override { util::SystemError::ResetForTests(); }
    void TearDown() override { util::SystemError::ResetForTests(); }
    LogCapture capture;
    util::SystemError& errors = util::SystemError::Instance();
};

TEST_F(SystemErrorTest, TableOfNamesAndSeverities) {
    const struct {
        int code;
        const char* name;
        int severity;
    } cases[] = {{0, "DISC_NO_DISC", 2},
                 {3, "DISC_FATAL_ERROR", 3},
                 {4, "WIIMOTE_ERROR", 0},
                 {8, "WIISAVE_INSUFFICIENT_SPACE", 1},
                 {12, "WIISAVE_MEMORY_CORRUPT", 4},
                 {13, "WIISAVE_ERROR_UNKNOWN", 3},
                 {17, "ONLINE_NO_SERVER", 0},
                 {18, "unknown", 0},
                 {-1, "unknown", 0},
                 {19, "unknown", 0}};
    for (const auto& c : cases) {
        EXPECT_STREQ(util::SystemError::Name(c.code), c.name) << c.code;
        EXPECT_EQ(util::SystemError::Severity(c.code), c.severity) << c.code;
    }
}

TEST_F(SystemErrorTest, HandlerGetsCodeNameSeverityAndDecides) {
    HandlerCall call;
    errors.SetHandler(&RecordingHandler, &call);
    call.reenter = true;
    // The handler's answer is what Report returns, and false leaves nothing pending.
    EXPECT_FALSE(errors.Report(4));
    EXPECT_EQ(call.calls, 1);
    EXPECT_EQ(call.code, 4);
    EXPECT_EQ(call.name, "WIIMOTE_ERROR");
    EXPECT_EQ(call.severity, 0);
    EXPECT_EQ(capture.Count("Error encountered : (4) WIIMOTE_ERROR  [MSG_FATAL]"), 1);
    EXPECT_EQ(capture.Count("Error encountered : (3)"), 0);
    EXPECT_EQ(errors.GetPending(), util::SystemError::kNone);
}

TEST_F(SystemErrorTest, UnhandledCodeStaysPendingAndIsReportedAgain) {
    EXPECT_TRUE(errors.RetryPending());
    EXPECT_TRUE(capture.Entries().empty());
    // With no handler installed, Report returns true and keeps the code. A retry logs it again
    // without clearing it, so one report and two retries make three lines.
    EXPECT_TRUE(errors.Report(1));
    EXPECT_EQ(errors.GetPending(), 1);
    EXPECT_TRUE(errors.RetryPending());
    EXPECT_TRUE(errors.RetryPending());
    EXPECT_EQ(capture.Count("Error encountered : (1) DISC_WRONG_DISC"), 3);
    EXPECT_EQ(errors.GetPending(), 1);
}

// The counter arrives as the owner pointer given to the constructor. The sleep comes before the
// count, so a Join or Stop that returned early would find 0.
int CountingEntry(util::Thread& thread) {
    auto* counter = static_cast<std::atomic<int>*>(thread.owner);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    counter->fetch_add(1);
    return 7;
}

TEST(ThreadTest, StartJoinStopRunsTheEntryOnce) {
    // Declared before the thread so that it is destroyed after it; the entry writes through a
    // plain pointer.
    std::atomic<int> counter{0};
    util::Thread thread(&CountingEntry, &counter);
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.GetState(), util::Thread::kStarted);
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(counter.load(), 1);
    EXPECT_EQ(thread.GetResult(), 7);
    EXPECT_TRUE(thread.Stop());
    EXPECT_FALSE(thread.HasHandle());
}

TEST(ThreadTest, StopWaitsForTheEntryInsteadOfKillingIt) {
    std::atomic<int> counter{0};
    util::Thread thread(&CountingEntry, &counter);
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(counter.load(), 1);
}

TEST(ThreadTest, RecordIsNotReusedAndJoinWithoutStartDoesNotWait) {
    LogCapture capture;
    std::atomic<int> counter{0};
    util::Thread never(&CountingEntry, &counter);
    EXPECT_FALSE(never.Join());
    EXPECT_FALSE(never.Stop());

    util::Thread thread(&CountingEntry, &counter);
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    EXPECT_TRUE(capture.Contains("Thread is in an invalid state for starting!  [MSG_ERROR]"));
    EXPECT_TRUE(thread.Join());
    // Both records share the counter, so 1 also shows that neither the refused second Start nor
    // the record never started ran the entry.
    EXPECT_EQ(counter.load(), 1);
}

} // namespace
