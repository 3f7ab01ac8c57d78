/*
 * Runs the game flow singleton frame by frame on a made-up clock. Each test adds probe states and
 * queues or makes a switch; Frame then writes the step into the frame timer and lets GameLoop pick
 * it up, while the lost-frame test calls RenderFrame alone. The probes note their entry and exit
 * calls in one list shared by the file and keep their steps and draws to themselves. Timer, flow
 * and list outlive a test, so SetUp has to reset them before anything is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/frame_timer.h"
#include "gameflow/game_flow_manager.h"

namespace {

std::vector<std::string> g_calls;

// Enter, Exit and Update must go on to the base class: the probe itself never touches the active
// flag that the delay test checks. Nor does it set its name, which comes from AddState.
class ProbeState : public gameflow::GameState {
public:
    bool BeforeEnter() override {
        g_calls.push_back("before:" + name);
        return true;
    }
    bool Enter() override {
        g_calls.push_back("enter:" + name);
        return GameState::Enter();
    }
    bool Exit() override {
        g_calls.push_back("exit:" + name);
        return GameState::Exit();
    }
    bool Update(float dt) override {
        steps.push_back(dt);
        return GameState::Update(dt);
    }
    bool Render() override {
        ++renders;
        return renderResult;
    }
    std::vector<float> steps;
    int renders = 0;
    bool renderResult = true;
};

class FakeApplication : public gameflow::FlowApplication {
public:
    bool IsWindowSuspended() const override { return suspended; }
    bool IsWindowActive() const override { return active; }
    bool IsFullscreen() const override { return fullscreen; }
    bool ResetDevice() override {
        ++resets;
        return true;
    }
    bool IsAltDown() const override { return alt; }
    bool suspended = false, active = true, fullscreen = false, alt = false;
    int resets = 0;
};

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        util::FrameTimer::ResetForTests();
        flow().Reset();
        // Adds up the waiting time instead of serving it, so that a lost frame costs the test
        // nothing.
        flow().sleep = [this](int ms) { slept += ms; };
        g_calls.clear();
    }
    void TearDown() override { flow().Reset(); }
    static gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }
    // One frame with a fixed step.
    void Frame(float dt) {
        util::FrameTimer::Instance().dt = dt;
        flow().GameLoop();
    }
    int slept = 0;
};

TEST_F(GameFlowTest, QueuedStateEntersInFirstFrameWithPositiveStep) {
    auto* loading = new ProbeState;
    ASSERT_EQ(flow().AddState("loading", loading), loading);
    flow().GoToState("loading", 0.0f);
    EXPECT_EQ(flow().GetCurrentStateName(), "unknown");
    Frame(0.0f); // 0 - 0 is not below 0
    EXPECT_EQ(flow().current, nullptr);
    Frame(0.05f);
    ASSERT_EQ(flow().current, loading);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"before:loading", "enter:loading"}));
    EXPECT_TRUE(loading->steps.empty()); // updates start with the next frame
    Frame(0.05f);
    EXPECT_EQ(loading->steps.size(), 1u);
}

TEST_F(GameFlowTest, DelayIsServedInFrameTime) {
    auto* a = new ProbeState;
    auto* b = new ProbeState;
    flow().AddState("a", a);
    flow().AddState("b", b);
    flow().SwitchState(a);
    // SwitchState enters the state at once, without a frame, so its entries are dropped here.
    g_calls.clear();
    flow().GoToState("B", 0.25f); // names ignore case
    // 0.25 s less 0.1 a frame leaves 0.15, 0.05 and then -0.05, so the switch comes in the third
    // frame.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(flow().current, a);
    Frame(0.1f);
    EXPECT_EQ(flow().current, b);
    EXPECT_EQ(flow().previous, a);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"exit:a", "before:b", "enter:b"}));
    EXPECT_FALSE(a->active);
    EXPECT_TRUE(b->active);
}

TEST_F(GameFlowTest, DuplicateNameAndUnknownStateAreRefused) {
    auto* first = new ProbeState;
    EXPECT_EQ(flow().AddState("MainMenu", first), first);
    EXPECT_EQ(flow().AddState("mainmenu", new ProbeState), nullptr);
    EXPECT_EQ(flow().Find("MainMenu"), first);
    flow().GoToState("nowhere", 0.0f);
    EXPECT_EQ(flow().pending, nullptr);
    flow().SwitchState(nullptr);
    EXPECT_EQ(flow().current, nullptr);
}

TEST_F(GameFlowTest, FocusAndSuspensionGiveZeroStep) {
    FakeApplication app;
    flow().application = &app;
    auto* state = new ProbeState;
    flow().AddState("s", state);
    flow().SwitchState(state);
    util::FrameTimer::Instance().totalTime = 10.0f;
    flow().focusTime = 9.9f; // regained focus 0.1 s ago
    Frame(0.1f);
    app.suspended = true;
    // Puts the focus 10 s into the past, so that only the suspension can zero the second step and
    // nothing zeroes the third.
    flow().focusTime = 0.0f;
    Frame(0.1f);
    app.suspended = false;
    Frame(0.1f);
    ASSERT_EQ(state->steps.size(), 3u);
    EXPECT_EQ(state->steps[0], 0.0f);
    EXPECT_EQ(state->steps[1], 0.0f);
    EXPECT_FLOAT_EQ(state->steps[2], 0.1f);
    EXPECT_EQ(state->renders, 3);
}

// A false from Render marks the frame as lost. Each case then waits 100 ms, even where no reset
// follows. The active window without fullscreen gets its reset, the suspended one doesn't; in
// fullscreen the window must be active and Alt up.
TEST_F(GameFlowTest, LostFrameSleepsAndResetsOnlyWhenAllowed) {
    FakeApplication app;
    flow().application = &app;
    auto* state = new ProbeState;
    state->renderResult = false;
    flow().AddState("s", state);
    flow().SwitchState(state);
    struct Case {
        bool suspended, fullscreen, active, alt;
        int resets;
    } cases[] = {{false, false, true, false, 1}, {true, false, true, false, 0}, {false, true, false, false, 0},
                 {false, true, true, true, 0},   {false, true, true, false, 1}};
    for (const Case& c : cases) {
        app.suspended = c.suspended;
        app.fullscreen = c.fullscreen;
        app.active = c.active;
        app.alt = c.alt;
        app.resets = 0;
        slept = 0;
        flow().RenderFrame();
        EXPECT_EQ(slept, 100);
        EXPECT_EQ(app.resets, c.resets) << c.suspended << c.fullscreen << c.active << c.alt;
    }
}

} // namespace
