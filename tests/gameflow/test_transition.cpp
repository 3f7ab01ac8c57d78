// Screen transitions frame by frame through the game loop, the cell rules of the grid kinds, bound
// buttons, and what each kind leaves on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <lua.hpp>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "flow_test_support.h"
#include "foundation/console.h"
#include "foundation/frame_timer.h"
#include "foundation/random.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/transition.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

using flow_test::LogCapture;
using flow_test::ProbeState;
using gameflow::GameTransition;
using gameflow::TransitionManager;

namespace {

// A step that adds up exactly in binary: 0.8 s of main time ends in the 52nd frame, the 0.1 s hold
// in the 58th.
constexpr float kStep = 1.0f / 64.0f;

// Stands for an active window that is not suspended, so the flow has no reason to zero the step
// and the frame counts below hold.
class NullApplication : public gameflow::FlowApplication {
public:
    bool IsWindowSuspended() const override { return false; }
    bool IsWindowActive() const override { return true; }
    bool IsFullscreen() const override { return false; }
    bool ResetDevice() override { return true; }
    bool IsAltDown() const override { return false; }
};

class TransitionFlow : public ::testing::Test {
public:
    void SetUp() override {
        util::FrameTimer::ResetForTests();
        flow().Reset();
        flow().application = &app;
        ui::UIManager::Instance().SetInputEnabled(true);
        from = new ProbeState(&journal);
        to = new ProbeState(&journal);
        flow().AddState("from", from);
        flow().AddState("to", to);
        flow().SwitchState(from);
        // Entering the first state has just written enter:from outside any frame; the tests expect
        // to start with an empty journal.
        journal.clear();
    }
    void TearDown() override {
        flow().Reset();
        // The input switch sits in the UI singleton and a running transition holds it off, so a
        // test that stops halfway must not leave it that way for the next.
        ui::UIManager::Instance().SetInputEnabled(true);
    }
    static gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }
    TransitionManager& transitions() { return flow().transitions; }

    // One frame; the journal notes input switching and every state change with the frame's number.
    void Frame(float dt = kStep) {
        ++frame;
        util::FrameTimer::Instance().dt = dt;
        // Input is sampled before and after the loop. Its entry therefore follows the others of
        // the same frame whatever the true order was, and a change undone within the frame leaves
        // no entry. The UI manager has a mouse and a keyboard listener with an enabled flag each,
        // hence the qualified name.
        const bool inputBefore = ui::UIManager::Instance().MouseListener::enabled;
        const size_t before = journal.size();
        flow().GameLoop();
        // Only entries written during this frame get its number; those made between frames, such
        // as a button's click, stay bare.
        for (size_t i = before; i < journal.size(); ++i)
            journal[i] = std::to_string(frame) + ":" + journal[i];
        const bool inputAfter = ui::UIManager::Instance().MouseListener::enabled;
        if (inputBefore != inputAfter)
            journal.push_back(std::to_string(frame) + (inputAfter ? ":input on" : ":input off"));
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Start takes a plain function and an untyped object, so the test passes itself along and is
    // cast back here. The entry is written inside GameLoop and gets its frame number afterwards.
    static void OnFinish(void* object, void* transition) {
        auto* self = static_cast<TransitionFlow*>(object);
        self->journal.push_back("finish");
        self->finishedWith = static_cast<GameTransition*>(transition);
    }

    NullApplication app;
    ProbeState* from = nullptr;
    ProbeState* to = nullptr;
    std::vector<std::string> journal;
    // Kept only to compare addresses, since the manager lets go of the out-half at the switch.
    GameTransition* finishedWith = nullptr;
    int frame = 0;
};

// The frames follow from main time plus hold, with the rest of a step carried from one into the
// other: 0.8 + 0.1 s is 57.6 steps of 1/64 s, so 58 frames; fadewhite's 0.3 + 0.1 s is 25.6 steps,
// so 26. The in-half takes as long again, which gives 116 and 52.
struct KindTiming {
    const char* kind;
    int coveredFrame; // the out-half's hold time ends and the state switches
    int uncoveredFrame;
};

// TransitionFlow has to stay the first base: the test passes itself to Start as an untyped pointer
// and OnFinish casts that to TransitionFlow, which needs both to share one address.
class TransitionKinds : public TransitionFlow, public ::testing::WithParamInterface<KindTiming> {};

TEST_P(TransitionKinds, CoverSwitchUncoverInTheirFrames) {
    const KindTiming timing = GetParam();
    ASSERT_TRUE(transitions().Start(timing.kind, "to", "", this, &OnFinish));
    // Two frames more than the transition takes, so that a late journal entry or a further update
    // would show.
    RunFrames(timing.uncoveredFrame + 2);
    const std::string covered = std::to_string(timing.coveredFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"1:input off", covered + ":finish", covered + ":exit:from",
                                                 covered + ":enter:to",
                                                 // The new screen's buttons take clicks as it is uncovered.
                                                 std::to_string(timing.coveredFrame + 1) + ":input on"}));
    EXPECT_FALSE(transitions().IsRunning());
    // The old state updated during the covering frames, the new one during the uncovering frames.
    EXPECT_EQ(from->transitionUpdates, timing.coveredFrame);
    // For fade this is 116 - 58 = 58: the frame of the switch still counts for the old state, and
    // the two extra frames add nothing.
    EXPECT_EQ(to->transitionUpdates, timing.uncoveredFrame - timing.coveredFrame);
}

// The kind becomes the last part of the test's name, so it has to be unique in this list and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, TransitionKinds,
                         ::testing::Values(KindTiming{"xwipe", 58, 116}, KindTiming{"circle", 58, 116},
                                           KindTiming{"grid", 58, 116}, KindTiming{"roll", 58, 116},
                                           KindTiming{"iris", 58, 116}, KindTiming{"fade", 58, 116},
                                           KindTiming{"fadewhite", 26, 52}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(TransitionFlow, FinishScriptAndCallbackRunOnceBeforeTheSwitchAndTheInHalfRunsNeither) {
    console::Console::Instance().Init("no_console_settings.lua");
    // The global needs a number first, as Lua can't add 1 to nil.
    console::Console::Instance().Execute("finished = 0");
    ASSERT_TRUE(transitions().Start("FADE", "to", "finished = finished + 1", this, &OnFinish)); // any case
    ASSERT_NE(transitions().outTransition, nullptr);
    GameTransition* in = transitions().inTransition;
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->reversed);
    EXPECT_FLOAT_EQ(in->Progress(), 1.0f); // the in-half starts on a covered screen
    EXPECT_FLOAT_EQ(transitions().outTransition->Progress(), 0.0f);
    // If the in-half carried the callback or the script as well, they would run a second time once
    // the screen is uncovered.
    EXPECT_EQ(in->finishFunction, nullptr);
    EXPECT_TRUE(in->finishScript.empty());
    // Taken before the frames run, because the manager's own pointer is empty after the switch.
    const GameTransition* out = transitions().outTransition;
    RunFrames(200);
    lua_State* state = console::Console::Instance().GetState();
    lua_getglobal(state, "finished");
    EXPECT_EQ(lua_tointeger(state, -1), 1);
    // The Lua state belongs to the console, so the value read is taken off its stack again.
    lua_pop(state, 1);
    EXPECT_EQ(finishedWith, out);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "58:finish"), 1);
    console::Console::Instance().Shutdown();
}

// 2 s is more than the 0.9 s of main time and hold, so the first frame both finishes and switches.
// What is left of the step is not spent on the in-half, which is still there afterwards and needs
// a frame of its own.
TEST_F(TransitionFlow, OneLargeStepEndsMainAndHoldTimeInOneCall) {
    ASSERT_TRUE(transitions().Start("fade", "to", "", this, &OnFinish));
    Frame(2.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"1:finish", "1:exit:from", "1:enter:to", "1:input off"}));
    EXPECT_EQ(transitions().outTransition, nullptr);
    ASSERT_NE(transitions().inTransition, nullptr);
    Frame(2.0f);
    EXPECT_FALSE(transitions().IsRunning());
    EXPECT_TRUE(ui::UIManager::Instance().MouseListener::enabled);
    EXPECT_TRUE(ui::UIManager::Instance().KeyboardListener::enabled);
}

TEST_F(TransitionFlow, UnknownKindWarnsAndLeavesTheManagerIdle) {
    // The capture has to be made before Start, since it sees only what is logged while it lives.
    LogCapture log;
    EXPECT_FALSE(transitions().Start("sparkle", "to", "", this, &OnFinish));
    EXPECT_EQ(log.Count("Couldn't find transition sparkle"), 1);
    EXPECT_FALSE(transitions().IsRunning());
    RunFrames(100);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(flow().current, from);
}

TEST_F(TransitionFlow, KindsRegisterOnceAndTheFirstCreatorStays) {
    LogCapture log;
    EXPECT_EQ(transitions().CountKinds(), 7);
    // Kind names ignore case, so Fade collides with the fade already there. The refused creator
    // would make a roll, which the cast below would give away.
    EXPECT_FALSE(transitions().Register(
        "Fade", [](const std::string& n) -> GameTransition* { return new gameflow::GameTransitionRoll(n); }));
    EXPECT_EQ(log.Count("already created a transition Fade"), 1);
    GameTransition* out = nullptr;
    GameTransition* in = nullptr;
    // The halves point back to the manager as their owner, yet deleting a pair made this way is
    // left to the caller.
    ASSERT_TRUE(transitions().CreatePair("fade", out, in));
    EXPECT_NE(dynamic_cast<gameflow::GameTransitionFade*>(out), nullptr);
    EXPECT_EQ(out->name, "fade");
    EXPECT_EQ(out->owner, &transitions());
    EXPECT_EQ(out->red | out->green | out->blue, 0); // the manager's black, not the halves' own white
    delete out;
    delete in;
}

TEST_F(TransitionFlow, AnEmptyKindPicksAmongAllRegisteredKinds) {
    // The fixed seed makes the 200 draws repeat from run to run. With even draws a given kind
    // would be missed with a chance of (6/7)^200, about 4 in 10^14, so a missing kind is no bad
    // luck.
    util::SeedRand(7);
    std::set<std::string> kinds;
    for (int i = 0; i < 200; ++i) {
        GameTransition* out = nullptr;
        GameTransition* in = nullptr;
        ASSERT_TRUE(transitions().CreatePair("", out, in));
        kinds.insert(typeid(*out).name());
        // Both halves must come from one draw. The typeid of the object, not of the pointer, gives
        // its real class.
        EXPECT_EQ(typeid(*out), typeid(*in));
        delete out;
        delete in;
    }
    EXPECT_EQ(kinds.size(), 7u);
}

TEST_F(TransitionFlow, RestartingDropsTheOldPairWithoutItsScriptAndInputStaysOffUntilTheNewScreenShows) {
    ASSERT_TRUE(transitions().Start("fade", "to", "", this, &OnFinish));
    // Stops well short of frame 58, so the first pair is dropped before its finish and its switch.
    RunFrames(30);
    ASSERT_TRUE(transitions().Start("fadewhite", "to", "", nullptr, nullptr));
    RunFrames(200);
    // The first pair's finish never ran; the second switched after its own 26 frames.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"1:input off", "56:exit:from", "56:enter:to", "57:input on"}));
}

TEST_F(TransitionFlow, AFinishCallbackMayStartTheNextTransition) {
    struct Chain {
        // Runs while the first out-half is finishing, so the manager gets its pair replaced from
        // inside its own update.
        static void Next(void* object, void*) {
            static_cast<TransitionManager*>(object)->Start("fadewhite", "from", "", nullptr, nullptr);
        }
    };
    ASSERT_TRUE(transitions().Start("fade", "to", "", &transitions(), &Chain::Next));
    RunFrames(300);
    EXPECT_EQ(flow().current, from);
    EXPECT_FALSE(transitions().IsRunning());
    // The chained pair starts at frame 58 and needs 26 more, hence 84. The state "to" is never
    // entered: the new pair takes the place of the switch that was due, and "from" is left and
    // entered again.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"1:input off", "84:exit:from", "84:enter:from", "85:input on"}));
}

TEST_F(TransitionFlow, BoundButtonCallsItsClickFirstThenStartsTowardItsState) {
    LogCapture log;
    ui::UIWidget button;
    button.name = "go";
    struct Click {
        static void Note(void* object, void* argument) {
            auto* self = static_cast<TransitionFlow*>(object);
            self->journal.push_back(argument ? "click with argument" : "click");
            // Tells whether the transition had already begun when the click arrived; "idle" proves
            // that the button's own callback comes first.
            self->journal.push_back(self->transitions().IsRunning() ? "running" : "idle");
        }
    };
    ASSERT_TRUE(transitions().BindButton(&button, "to", "grid", this, &Click::Note, &OnFinish));
    // One button holds one binding: a second is refused even with another state and kind, and the
    // first stays in force, as the grid transition below shows.
    EXPECT_FALSE(transitions().BindButton(&button, "from", "fade", nullptr, nullptr, nullptr));
    EXPECT_EQ(log.Count("There's already a transition state registered for go"), 1);
    ASSERT_NE(button.callbacks[ui::kEventLmbRelease].function, nullptr);
    // The release runs the click and Start directly, without a frame, so both journal entries have
    // no number.
    button.FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(journal, (std::vector<std::string>{"click", "idle"}));
    ASSERT_TRUE(transitions().IsRunning());
    EXPECT_NE(dynamic_cast<gameflow::GameTransitionGrid*>(transitions().outTransition), nullptr);
    RunFrames(120);
    EXPECT_EQ(flow().current, to);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "58:finish"), 1);
    EXPECT_FALSE(transitions().BindButton(nullptr, "to", "", nullptr, nullptr, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Cell rules

// A transition of the kind at a given point of its main time.
template <typename Kind> std::unique_ptr<Kind> At(float t, bool reversed) {
    auto kind = std::make_unique<Kind>("k");
    // The counter runs down, so t = 0 leaves the full duration and t = 1 leaves nothing; at 0.5 a
    // main time of 0.8 s has 0.4 s to go. The time is set the same way for a reversed half, which
    // reads it backwards.
    kind->counter.remaining = kind->counter.duration * (1.0f - t);
    kind->reversed = reversed;
    return kind;
}

// Asks for each cell of the 60 by 40 grid, so full cover gives 2400.
template <typename Kind> int CountCovered(const std::unique_ptr<Kind>& kind) {
    int covered = 0;
    for (int column = 0; column < 60; ++column)
        for (int row = 0; row < 40; ++row)
            covered += kind->IsCellCovered(column, row);
    return covered;
}

TEST(TransitionCells, GridHalfwayCoversExactlyTheCellsUpToTheDiagonalFifty) {
    const auto grid = At<gameflow::GameTransitionGrid>(0.5f, false);
    for (int column = 0; column < 60; ++column)
        for (int row = 0; row < 40; ++row)
            EXPECT_EQ(grid->IsCellCovered(column, row), column + row <= 50) << column << "," << row;
    // The reversed half keeps the cells from the diagonal 50 on: 30 + 20 is still covered, 30 + 19
    // is already open. It therefore opens from the same corner where the out-half began.
    const auto back = At<gameflow::GameTransitionGrid>(0.5f, true);
    EXPECT_TRUE(back->IsCellCovered(30, 20));
    EXPECT_FALSE(back->IsCellCovered(30, 19));
}

TEST(TransitionCells, CircleAtTheEndCoversEveryCellCornersIncluded) {
    const auto circle = At<gameflow::GameTransitionCircle>(1.0f, false);
    EXPECT_TRUE(circle->IsCellCovered(0, 0));
    // The corners are the far ends of the circle's reach, so a final radius that is too small
    // would leave cells open there and lower the count.
    EXPECT_EQ(CountCovered(circle), 2400);
    const auto start = At<gameflow::GameTransitionCircle>(0.0f, false);
    EXPECT_EQ(CountCovered(start), 1); // only the centre cell, at distance 0
    const auto reversedStart = At<gameflow::GameTransitionCircle>(0.0f, true);
    EXPECT_EQ(CountCovered(reversedStart), 2400);
}

TEST(TransitionCells, XWipeBandsOfFourRowsSweepInTurns) {
    const auto wipe = At<gameflow::GameTransitionXWipe>(0.26f, false); // a sweep of 15.6 cells
    // Rows 0..3 come from the right (v = 60 - column), rows 4..7 from the left (v = column).
    EXPECT_TRUE(wipe->IsCellCovered(59, 0));
    EXPECT_TRUE(wipe->IsCellCovered(45, 3));
    EXPECT_FALSE(wipe->IsCellCovered(44, 3));
    EXPECT_TRUE(wipe->IsCellCovered(0, 4));
    EXPECT_TRUE(wipe->IsCellCovered(15, 7));
    EXPECT_FALSE(wipe->IsCellCovered(16, 7));
    EXPECT_FALSE(wipe->IsCellCovered(0, 3));
    EXPECT_FALSE(wipe->IsCellCovered(59, 39));
    // From the right, columns 45 to 59 have v from 15 down to 1, which makes 15 cells a row; from
    // the left, columns 0 to 15 make 16. The 40 rows hold five bands of each sort, four rows high:
    // 300 + 320 = 620 cells.
    EXPECT_EQ(CountCovered(wipe), 5 * 4 * 15 + 5 * 4 * 16);
    // Column 0 has v = 60 in the bands from the right, just the length of the full sweep, so the
    // cell rule has to include equality or 20 cells would stay open.
    EXPECT_EQ(CountCovered(At<gameflow::GameTransitionXWipe>(1.0f, false)), 2400);
}

TEST(TransitionCells, FadeWhiteIsShorterAndEveryKindStartsWithAFreshHold) {
    gameflow::GameTransitionFadeWhite quick("fadewhite");
    EXPECT_FLOAT_EQ(quick.counter.duration, 0.3f);
    EXPECT_FLOAT_EQ(quick.hold.duration, 0.1f);
    EXPECT_FALSE(quick.IsFinished());
    // Uses up the main time exactly and leaves the whole hold of 0.1 s, so the transition isn't
    // finished yet.
    quick.Update(0.3f);
    EXPECT_FALSE(quick.IsFinished());
    quick.speed = 2.0f; // the speed factor scales the step
    // Counts as 0.12 s at double speed, enough for the hold; at normal speed 0.04 s would be left.
    quick.Update(0.06f);
    EXPECT_TRUE(quick.IsFinished());
}

// ---------------------------------------------------------------------------------------------
// Pixels

class TransitionPixels : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        graphics = flow_test::InstallGlGraphics();
        if (!graphics) {
            // In CI a missing context is a failure, as a skip there would let the pixel tests drop
            // out unnoticed.
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL context here";
        }
    }
    void TearDown() override {
        // The Graphics instance owns the device object; the fixture's pointer only borrows it and
        // is of no use after this.
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
    }
    // Draws the transition through the manager over a white frame and reads the frame back.
    std::vector<uint32_t> DrawOverWhite(GameTransition* transition) {
        // A manager of its own keeps the game flow out of the picture. The callers hand the
        // transition over here and don't use it again, so each picture needs a new one.
        TransitionManager manager;
        manager.outTransition = transition;
        EXPECT_TRUE(graphics->BeginScene());
        // White under a black transition makes the result easy to read: 255 is open, 0 is covered,
        // and values between show how far a fade has come.
        graphics->Clear(0xFFFFFFFFu, 1.0f, 0, true, true, true);
        manager.Render();
        graphics->EndScene();
        return flow_test::ReadBackBuffer(*graphics);
    }
    // One channel is enough, because the tests draw black over white and the three channels stay
    // equal.
    static uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
    Dx8Graphics* graphics = nullptr;
};

// The centre pixel of a grid cell.
int CellX(int column) {
    // A column is about 17.07 pixels wide, so column 25 gives 25.5 * 17.07 = 435. The centre keeps
    // the sample away from the cell's edges.
    return int((column + 0.5f) * 1024.0f / 60.0f);
}
int CellY(int row) {
    return int((row + 0.5f) * 768.0f / 40.0f);
}

TEST_F(TransitionPixels, FadeDarkensByItsProgress) {
    auto* fade = new gameflow::GameTransitionFade("fade");
    // A half made without the manager's pair has its own white, which would not show on the white
    // frame.
    fade->red = fade->green = fade->blue = 0;
    // Half of the 0.8 s is left, so black covers at half strength: 255 * 0.5 is 127.5, with 2
    // allowed for rounding. The corners and the centre are sampled to show that the fade reaches
    // the whole screen.
    fade->counter.remaining = 0.4f;
    const auto pixels = DrawOverWhite(fade);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{512, 384}, std::pair{1023, 767}})
        EXPECT_NEAR(int(Red(flow_test::Pixel(pixels, x, y))), 128, 2) << x << "," << y;
}

TEST_F(TransitionPixels, GridHalfwayCoversTheTopLeftTriangleWithoutSeams) {
    auto* grid = new gameflow::GameTransitionGrid("grid");
    grid->red = grid->green = grid->blue = 0;
    grid->counter.remaining = 0.4f;
    const auto pixels = DrawOverWhite(grid);
    // At half time the limit is the diagonal 50: 25 + 25 is the last covered sum and 26 + 25 the
    // first open one. The row of pixels checked below, y = 100, lies in grid row 5 and crosses
    // columns 0 to 11, all well inside the covered part.
    EXPECT_EQ(Red(flow_test::Pixel(pixels, CellX(25), CellY(25))), 0u);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, CellX(26), CellY(25))), 255u);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, CellX(59), CellY(39))), 255u);
    // The seams between covered cells are covered too.
    for (int x = 0; x < 200; ++x)
        ASSERT_EQ(Red(flow_test::Pixel(pixels, x, 100)), 0u) << x;
}

TEST_F(TransitionPixels, IrisLeavesTheCentreOpenUntilItCloses) {
    auto* iris = new gameflow::GameTransitionIris("iris");
    iris->red = iris->green = iris->blue = 0;
    iris->counter.remaining = 0.4f; // inner radius 0.85 of the half screen
    auto pixels = DrawOverWhite(iris);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 512, 384)), 255u);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 2, 2)), 0u);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 1020, 765)), 0u);
    auto* closed = new gameflow::GameTransitionIris("iris");
    closed->red = closed->green = closed->blue = 0;
    // Just past the end of the main time, where the hold runs: the iris has to stay shut there and
    // not open again from the overshoot.
    closed->counter.remaining = -0.01f;
    pixels = DrawOverWhite(closed);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 530, 400)), 0u);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 100, 700)), 0u);
}

TEST_F(TransitionPixels, RollGrowsFromTheLeftAndLeavesToTheRight) {
    auto* roll = new gameflow::GameTransitionRoll("roll");
    roll->red = roll->green = roll->blue = 0;
    // 0.6 of 0.8 s is left, so the edge stands at a quarter of 1024, x = 256; the samples at 250
    // and 260 lie on either side.
    roll->counter.remaining = 0.6f; // a quarter of the way
    auto pixels = DrawOverWhite(roll);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 250, 300)), 0u);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 260, 300)), 255u);
    auto* back = new gameflow::GameTransitionRoll("roll");
    back->red = back->green = back->blue = 0;
    // Reversed, the same edge at 256 bounds the open part: the left quarter is uncovered and the
    // other three quarters still are covered.
    back->reversed = true;
    back->counter.remaining = 0.6f;
    pixels = DrawOverWhite(back);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 250, 300)), 255u);
    EXPECT_EQ(Red(flow_test::Pixel(pixels, 260, 300)), 0u);
}

// The switch that draws every frame of a play-through takes the usual words for off.
TEST(KeptFrames, DrawAllFramesOnlyWhenTheSwitchSaysOn) {
    // Kept is pure virtual in the base, so it needs a body before a renderer can be made; nothing
    // is drawn here.
    struct Renderer : flow_test::KeptFramesGraphics {
        bool Kept() const override { return false; }
    };
    const std::pair<const char*, bool> cases[] = {{"1", true},    {"yes", true}, {"0", false},
                                                  {"no", false},  {"NO", false}, {"false", false},
                                                  {"off", false}, {"", false}};
    for (const auto& [value, on] : cases) {
        ::setenv("PLAYTHROUGH_DRAW_ALL", value, 1);
        // The switch is read from the environment while the object is built, so each value needs a
        // new Renderer made after setenv.
        EXPECT_EQ(Renderer().drawAll, on) << "PLAYTHROUGH_DRAW_ALL=" << value;
    }
    ::unsetenv("PLAYTHROUGH_DRAW_ALL");
    // With the variable gone, getenv gives null, a case apart from the empty string above; both
    // mean off.
    EXPECT_FALSE(Renderer().drawAll);
}

} // namespace
