// The UI state: panels, scripts, listeners, its background scene, the frame it draws and its update
// while a screen transition runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <lua.hpp>

#include "foundation/abstract_camera.h"
#include "foundation/console.h"
#include "foundation/frame_timer.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_state.h"
#include "scene/bg_scene_editor.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace fs = std::filesystem;

namespace {

// The renderer as the camera sees it: notes the frame's calls; Begin fails while the device is lost.
class SceneProbe : public camera::SceneDevice {
public:
    // The call is noted before the result is decided, so a lost device still leaves one "begin" in
    // the list and the tests can see how far the frame got.
    bool BeginScene() override {
        calls.push_back("begin");
        return !lost;
    }
    void EndScene() override { calls.push_back("end"); }
    void Clear(uint32_t, float, uint32_t, bool, bool, bool) override { calls.push_back("clear"); }
    bool Present() override {
        calls.push_back("present");
        return true;
    }
    void SetTransform(uint32_t, const math::Matrix4&) override {}
    std::vector<std::string> calls;
    bool lost = false;
};

// Answers as an active, windowed application that is never suspended. ResetDevice only counts and
// reports success; it does not clear the probe's lost flag, so a test that sets the flag keeps it.
class FlowApp : public gameflow::FlowApplication {
public:
    bool IsWindowSuspended() const override { return false; }
    bool IsWindowActive() const override { return true; }
    bool IsFullscreen() const override { return false; }
    bool ResetDevice() override {
        ++resets;
        return true;
    }
    bool IsAltDown() const override { return false; }
    int resets = 0;
};

// A stand-in background editor that counts what its scene passes on.
class CountingEditor : public background::BGSceneEditor {
public:
    void Tick(float) override { ++ticks; }
    void Render(const math::Vec2&, float) override { ++renders; }
    // The six input methods share one counter, so a test sees how many events arrived but not
    // which ones.
    bool OnKeyDown(int) override {
        ++inputEvents;
        return false;
    }
    void ForwardKey(int) override { ++inputEvents; }
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override { ++inputEvents; }
    void OnMouseDown(int, const math::Vec2&) override { ++inputEvents; }
    void OnMouseUp(int, const math::Vec2&) override { ++inputEvents; }
    void OnMouseWheel(int, const math::Vec2&) override { ++inputEvents; }
    void CloseSubEditor() override {}
    bool WantsOverlays() const override { return false; }
    bool HidesForeground() const override { return false; }
    int ticks = 0;
    int renders = 0;
    int inputEvents = 0;
};

// The scene owns the editor after the move. The raw pointer is taken first because the unique_ptr
// is empty afterwards, and it is valid only until the scene drops or replaces its editor.
CountingEditor* AttachCountingEditor(background::BGScene& scene) {
    auto editor = std::make_unique<CountingEditor>();
    CountingEditor* counting = editor.get();
    scene.editor = std::move(editor);
    return counting;
}

// Records the step of each Update and returns true every time, so it never ends by itself: the
// test ends it by clearing the manager's pointer.
class FakeTransition : public gameflow::GameTransition {
public:
    bool Update(float dt) override {
        steps.push_back(dt);
        return true;
    }
    std::vector<float> steps;
};

class NotingState : public gameflow::UIState {
public:
    using UIState::UIState;
    // Only records the step, so a test can tell this call apart from the normal update, which
    // shows in updateCount.
    bool UpdateDuringTransition(float dt) override {
        transitionSteps.push_back(dt);
        return true;
    }
    std::vector<float> transitionSteps;
};

class UIStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder; a leftover with the same id is removed next.
        folder = fs::path(testing::TempDir()) / ("ui_state_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "ui");
        previous = fs::current_path();
        // Every path below is relative, so the working directory must change before the files are
        // written and loaded.
        fs::current_path(folder);
        // Each temporary stream closes at the end of its statement, so the file is complete before
        // anything reads it. Both panels have a child named Shared, which the lookup test relies
        // on.
        std::ofstream("ui/first.ui")
            << "Panel = { Name = 'first', Children = { { Name = 'Shared' }, { Name = 'A' } } }";
        std::ofstream("ui/second.ui") << "Panel = { Name = 'second', Children = { { Name = 'Shared' } } }";
        std::ofstream("ui/first.lua") << "BGScene = {}";
        // The states' scripts add 1 to these globals. Without the zeros, Lua would raise an error
        // for arithmetic on nil.
        std::ofstream("console.lua") << "entered = 0\nleft = 0\n";
        console::Console::Instance().Init("console.lua");
        console::Console::Instance().echo = false;
        // The console hooks the log when it is made; an earlier test in this process may have taken
        // the hook since.
        previousHook = util::Log::Instance().firstHook;
        util::Log::Instance().firstHook = &console::Console::OnLogLine;
        util::FrameTimer::ResetForTests();
        flow().Reset();
        // The manager is a singleton and keeps a plain pointer to a fixture member, so TearDown
        // has to reset it before the fixture is destroyed.
        flow().application = &app;
        flow().sleep = [](int) {};
        camera = std::make_unique<camera::FbCamera>(probe, math::Vec3(0, 0, 0), math::Vec3(0, 0, 1),
                                                    math::Vec3(0, 1, 0), 1.0f, 5000.0f, 60.0f, 1.0f);
    }
    // Runs while app, probe and camera still exist, since members are destroyed only after it
    // returns. The singletons outlive each test, so their pointers, the echo flag and the log hook
    // are put back here.
    void TearDown() override {
        flow().Reset();
        ui::UIManager::Instance().Clear();
        ui::UIManager::Instance().camera = nullptr;
        console::Console::Instance().Shutdown();
        console::Console::Instance().echo = true;
        util::Log::Instance().firstHook = previousHook;
        // The process leaves the folder before it is deleted; the saved path also gives later
        // tests their old working directory.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    static gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }
    // lua_tonumber gives 0 for a missing or non-numeric global, so a misspelt name reads as 0. The
    // pop keeps the shared Lua stack balanced.
    static double Global(const char* name) {
        lua_State* state = console::Console::Instance().GetState();
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
    // Sets the frame time by hand and runs one pass of the loop, so the steps a test expects do
    // not depend on the real clock.
    void Frame(float dt) {
        util::FrameTimer::Instance().dt = dt;
        flow().GameLoop();
    }

    fs::path folder;
    fs::path previous;
    util::LogTextHook previousHook = nullptr;
    FlowApp app;
    // Declared before the camera that is built on it: members are destroyed in reverse order, so
    // the camera goes first.
    SceneProbe probe;
    std::unique_ptr<camera::FbCamera> camera;
};

TEST_F(UIStateTest, EnterAndExitSwitchPanelsScriptsListenersAndTheCamera) {
    auto* state = new NotingState(camera.get(), "ui/first.ui", "entered = entered + 1", "left = left + 1");
    ASSERT_EQ(state->panels.size(), 1u);
    ui::UIWidget* panel = state->panels[0];
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(state->scene.GetFilePath(), "ui/first.lua");
    // Attached before the state is entered, so that the single warm-up step and draw are counted.
    CountingEditor* sceneProbe = AttachCountingEditor(state->scene);
    // Both listener bases have an enabled member, so the name must be qualified.
    EXPECT_FALSE(state->input::MouseListener::enabled);
    EXPECT_FALSE(state->input::KeyboardListener::enabled);
    ASSERT_EQ(flow().AddState("menu", state), state);

    flow().GoToState("menu", 0.0f);
    Frame(0.02f);
    ASSERT_EQ(flow().current, state);
    EXPECT_TRUE(state->active);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(Global("entered"), 1.0);
    EXPECT_TRUE(state->input::MouseListener::enabled);
    EXPECT_TRUE(state->input::KeyboardListener::enabled);
    EXPECT_EQ(ui::UIManager::Instance().camera, camera.get());
    // The camera was made with its eye at z = 0, so -20 shows that entering the state moved it.
    EXPECT_NEAR(camera->eye.z, -20.0f, 1e-6f);
    EXPECT_NEAR(camera->forward.z, 1.0f, 1e-6f);
    // Before entering, the scene was stepped and drawn once and the panels warmed up.
    EXPECT_EQ(sceneProbe->ticks, 1);
    EXPECT_EQ(sceneProbe->renders, 1);
    // Destroys the editor, so sceneProbe dangles from here on and must not be read again.
    state->scene.editor.reset();

    flow().SwitchState(nullptr); // refused: nothing changes
    EXPECT_EQ(flow().current, state);
    auto* other = new NotingState(camera.get(), "", "", "");
    flow().AddState("other", other);
    flow().SwitchState(other);
    EXPECT_FALSE(state->active);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(Global("left"), 1.0);
    EXPECT_FALSE(state->input::MouseListener::enabled);
    EXPECT_FALSE(state->input::KeyboardListener::enabled);
    EXPECT_EQ(flow().previous, state);
}

TEST_F(UIStateTest, AFrameIsOneBeginEndAndPresentAndALostOneIsSkippedAndReset) {
    auto* state = new NotingState(camera.get(), "", "", "");
    flow().AddState("s", state);
    flow().SwitchState(state);
    // Drops whatever calls the switch made, leaving only those of the next frame.
    probe.calls.clear();
    Frame(0.02f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"begin", "clear", "end", "present"}));
    EXPECT_EQ(state->updateCount, 1);
    probe.calls.clear();
    probe.lost = true;
    Frame(0.02f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(app.resets, 1);
}

TEST_F(UIStateTest, DuringATransitionTheStateAndUIUpdateButInputDoesNot) {
    auto* state = new NotingState(camera.get(), "", "", "");
    flow().AddState("s", state);
    flow().SwitchState(state);
    struct Held : input::KeyboardListener {
        void OnKeyHeld(const input::KeyState&) override { ++held; }
        int held = 0;
    } listener;
    // The key stays down through both frames, so the count of 0 in the first comes from the
    // transition and not from an idle keyboard.
    input::Keyboard::Instance().OnKeyDown('Q');
    FakeTransition transition;
    flow().transitions.outTransition = &transition;
    util::FrameTimer::Instance().totalTime = 5.0f;
    Frame(0.04f);
    // Cleared before the ASSERT lines: a failing one returns at once, and the manager would be
    // left pointing at a destroyed local.
    flow().transitions.outTransition = nullptr;
    ASSERT_EQ(transition.steps.size(), 1u);
    EXPECT_FLOAT_EQ(transition.steps[0], 0.04f);
    ASSERT_EQ(state->transitionSteps.size(), 1u);
    EXPECT_FLOAT_EQ(state->transitionSteps[0], 0.04f);
    EXPECT_EQ(state->updateCount, 0);
    EXPECT_EQ(listener.held, 0);
    Frame(0.04f);
    EXPECT_EQ(state->updateCount, 1);
    EXPECT_EQ(listener.held, 1);
    input::Keyboard::Instance().OnKeyUp('Q');
}

TEST_F(UIStateTest, WidgetLookupTakesTheFirstPanelAndMissingWidgetsAreLogged) {
    auto* state = new NotingState(camera.get(), "ui/first.ui", "", "");
    flow().AddState("s", state);
    ui::UIWidget* second = ui::UIManager::Instance().LoadPanel("ui/second.ui");
    ASSERT_NE(second, nullptr);
    state->panels.push_back(second);
    // Both panels hold a match, and the lower-case name must still find it; the parent check tells
    // which panel won.
    ui::UIWidget* shared = state->FindWidget("shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->parent, state->panels[0]);

    // Every log entry reaches the console's lines.
    const auto missing = [] {
        int count = 0;
        for (const std::string& line : console::Console::Instance().GetLines())
            count += line.find("No ui Widget Missing exists in the panel/state s") != std::string::npos;
        return count;
    };
    EXPECT_EQ(state->SetWidgetCallback("Missing", nullptr, nullptr, ui::kEventLmbRelease), nullptr);
    EXPECT_EQ(missing(), 1);
    state->BindTransitionButton("Missing", "s", "", nullptr, nullptr, nullptr);
    // The count is cumulative: one line from SetWidgetCallback, then two more from this single
    // call.
    EXPECT_EQ(missing(), 3);
}

TEST_F(UIStateTest, InputReachesTheBackgroundSceneOnlyWhileTheStateIsCurrent) {
    auto* state = new NotingState(camera.get(), "", "", "");
    flow().AddState("s", state);
    input::Mouse& mouse = input::Mouse::Instance();
    CountingEditor* sceneProbe = AttachCountingEditor(state->scene);
    // The state is added but not yet current, so this click must leave the counter at 0.
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    EXPECT_EQ(sceneProbe->ticks, 0);
    EXPECT_EQ(sceneProbe->inputEvents, 0);
    flow().SwitchState(state);
    mouse.OnMove(math::Vec2(0.4f, 0.4f));
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    mouse.OnWheel(120);
    input::Keyboard::Instance().OnKeyDown('K');
    input::Keyboard::Instance().Update();
    input::Keyboard::Instance().OnKeyUp('K');
    // The early click added nothing, so all six come from after the switch: the four mouse calls
    // and the key sequence together.
    EXPECT_EQ(sceneProbe->inputEvents, 6);
}

} // namespace
