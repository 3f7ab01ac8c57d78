// The framework game state: the frame's work, room changes in their phases, state changes, input
// routing and the developer keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/input_host.h"
#include "foundation/keyboard.h"
#include "gameflow/transition.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_overlay.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_layout.h"
#include "rooms_test_support.h"
#include "scene/bg_scene.h"
#include "scene/bg_scene_editor.h"

namespace {

using rooms_test::LogCapture;
using rooms_test::TestState;

// A room that writes down the input it gets.
class InputRoom : public hom::HOMRoom {
public:
    // The click is noted and still passed to the base room, so its own click handling runs. The
    // other handlers here only take notes.
    void OnClick(int button, const math::Vec2& pos) override {
        heard.push_back("click");
        HOMRoom::OnClick(button, pos);
    }
    void OnRelease(int, const math::Vec2&) override { heard.push_back("release"); }
    void OnReleaseOverUI(int, const math::Vec2&) override { heard.push_back("release_ui"); }
    void OnKeyDown(int key) override { heard.push_back("key:" + std::to_string(key)); }
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override { heard.push_back("move"); }
    void OnTransitionDone() override { heard.push_back("transition_done"); }
    void ShowMessage(const std::string& textId, float, int) override { messages.push_back(textId); }
    std::vector<std::string> heard;
    std::vector<std::string> messages;
};

// Makes the state build an InputRoom wherever it asks the hooks for a room.
class InputSysOpt : public rooms_test::TestSysOpt {
public:
    hom::HOMRoom* CreateRoom() override { return new InputRoom(); }
};

class GameStateTest : public rooms_test::RoomsFixture {
protected:
    // The old hooks are destroyed before the new ones are built; a plain assignment would have
    // both alive for a moment. The state comes last, so it finds the new hooks and the three room
    // scripts in place.
    void SetUp() override {
        RoomsFixture::SetUp();
        hooks.reset();
        hooks = std::make_unique<InputSysOpt>();
        WriteRooms({{"a", "Layers = { { Name = 'wall', Width = 1024, Height = 768 } }", ""},
                    {"b", "", ""},
                    {"c", "", ""}});
        state = std::make_unique<TestState>();
    }
    // The state goes first, while the fixture's hooks and managers that it uses still exist.
    void TearDown() override {
        state.reset();
        RoomsFixture::TearDown();
    }
    // The unchecked cast holds only because InputSysOpt creates the rooms. The pointer changes
    // with a room change, so fetch it again after one.
    InputRoom* Room() const { return static_cast<InputRoom*>(state->GetRoom()); }
    // Updates with the step until the test holds, at most the count; the number of updates run.
    template <typename Test> int RunUntil(Test&& test, int count = 200, float step = 0.05f) {
        // The update comes before the test, so at least one update runs even if the condition
        // already holds. The defaults allow 200 steps of 0.05, ten seconds of game time, and -1
        // means the condition was not met in that time.
        for (int i = 1; i <= count; ++i) {
            state->Update(step);
            if (test())
                return i;
        }
        return -1;
    }
    // The room is requested before Enter, so Enter loads it straight away and Room() is valid
    // without an update. The state is then still in kWaitEntered; tests that need it running call
    // Update once more.
    void EnterIn(const std::string& room) {
        state->RequestRoomChange(room, -1.0f, false);
        state->Enter();
    }

    std::unique_ptr<TestState> state;
    static constexpr float kStep = 0.05f;
};

TEST_F(GameStateTest, ARoomChangeFadesOutLoadsUnderCoverAndFadesIn) {
    EnterIn("a");
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(state->GetWaitMode(), HOMGameState::kWaitEntered);
    // The first update leaves the entered phase and does a full frame's work in the same call, so
    // the HUD and the effects have both counted one update.
    state->Update(kStep);
    EXPECT_EQ(state->GetWaitMode(), HOMGameState::kWaitNone);
    EXPECT_EQ(state->hudUpdates, 1);
    EXPECT_EQ(hom::HOMEffectManager::Instance().updates, 1);

    state->RequestRoomChange("b", -1.0f, false);
    state->Update(kStep);
    ASSERT_NE(state->GetRoomTransition(), nullptr) << "the pair comes from the fade";
    ASSERT_NE(state->GetScreenTransition(), nullptr);
    EXPECT_EQ(state->GetWaitMode(), HOMGameState::kWaitHeld);

    // While the outgoing half runs the old room only gets zero steps and the HUD waits.
    hom::HOMRoom* old = state->GetRoom();
    // The count starts after the update that began the fade. At least 16 further steps of 0.05
    // means the outgoing half covers 0.8 seconds or more.
    const int frames = RunUntil([&] { return state->GetRoomTransition() == nullptr; });
    EXPECT_GE(frames, 16);
    // The outgoing half is over but the old room is still there: the load takes place in the next
    // update, when the screen is already covered.
    EXPECT_EQ(state->GetRoom(), old);
    EXPECT_EQ(state->hudUpdates, 1);
    EXPECT_TRUE(old->updatedThisFrame) << "held rooms get their zero step";

    state->Update(kStep);
    EXPECT_EQ(state->loads, (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(state->GetScreenTransition(), nullptr) << "the incoming half plays over the new room";
    EXPECT_EQ(state->GetPendingRoom(), "");

    // The new room hears of the end of the transition exactly once, and nothing else reaches it
    // during the fade.
    RunUntil([&] { return state->GetScreenTransition() == nullptr; });
    EXPECT_EQ(Room()->heard, (std::vector<std::string>{"transition_done"}));
    // One more update is needed after the transition ends before the wait mode clears. The HUD
    // count moves from 1 to 2 here, which shows it stood still for the whole change.
    state->Update(kStep);
    EXPECT_EQ(state->GetWaitMode(), HOMGameState::kWaitNone);
    EXPECT_EQ(state->hudUpdates, 2);
}

TEST_F(GameStateTest, WithoutARoomTheFirstRoomLoadsAtOnce) {
    // Entering with no room requested is allowed and leaves the state without one. With nothing to
    // fade out, the later request loads within a single update and creates neither transition.
    state->Enter();
    EXPECT_EQ(state->GetRoom(), nullptr);
    state->RequestRoomChange("c", -1.0f, false);
    state->Update(kStep);
    EXPECT_EQ(state->loads, (std::vector<std::string>{"c"}));
    EXPECT_EQ(state->GetRoomTransition(), nullptr);
    EXPECT_EQ(state->GetScreenTransition(), nullptr);
}

// The room adds "_explicit" to a hint the player asked for; the global hint added it as well, and the
// player saw the raw id "GH_A_explicit_explicit".
TEST_F(GameStateTest, AnExplicitGlobalHintShowsItsExplicitTextOnce) {
    Write("infos/globalhints.lua", "GlobalHints = { { Hint = 'GH_A' } }");
    // The hint table is a singleton that may already hold other rows, so it is dropped to have the
    // new script read. The reset at the end keeps this row away from later tests.
    GlobalHintData::ResetForTests();
    state->Enter();
    state->RequestRoomChange("c", -1.0f, false);
    state->Update(kStep);
    ASSERT_NE(Room(), nullptr);
    // The table has a single row and both calls succeed, so showing a hint does not use it up. The
    // argument 1 asks for the explicit text and 0 for the plain one.
    ASSERT_TRUE(state->ShowGlobalHint(1));
    ASSERT_TRUE(state->ShowGlobalHint(0));
    EXPECT_EQ(Room()->messages, (std::vector<std::string>{"GH_A_explicit", "GH_A"}));
    GlobalHintData::ResetForTests();
}

TEST_F(GameStateTest, AStateChangeWinsOverARoomChangeAndWaitsForItsDelay) {
    EnterIn("a");
    state->Update(kStep);
    state->RequestRoomChange("b", -1.0f, false);
    // The delay is 0.08 and a step is 0.05. After one update 0.05 has passed and nothing runs;
    // after the second 0.10 has passed and the state transition starts. Room "b" is requested
    // first and yet neither fades nor loads.
    state->RequestStateChange("elsewhere", 0.08f, false);
    state->Update(kStep);
    EXPECT_EQ(state->GetRoomTransition(), nullptr);
    EXPECT_FALSE(gameflow::GameFlowManager::Instance().transitions.IsRunning());
    state->Update(kStep);
    EXPECT_TRUE(gameflow::GameFlowManager::Instance().transitions.IsRunning());
    EXPECT_EQ(gameflow::GameFlowManager::Instance().transitions.targetState, "elsewhere");
    EXPECT_EQ(state->loads, (std::vector<std::string>{"a"}));
}

TEST_F(GameStateTest, AnOverlayThatPausesTheGameIsClosedForAPendingStateChange) {
    EnterIn("a");
    state->Update(kStep);
    hom::HOMPopupManager::Instance().QueueOverlay(new hom::HOMOverlay("pausing", nullptr), false, "", "");
    state->Update(kStep);
    EXPECT_EQ(state->GetWaitMode(), HOMGameState::kWaitHeld);
    const int hud = state->hudUpdates;
    // The change takes two updates. The first closes the overlay and does no HUD work, the second
    // starts the transition. Starting both in one update would break the expectation that the
    // transition is not yet running.
    state->RequestStateChange("elsewhere", -1.0f, false);
    state->Update(kStep);
    EXPECT_TRUE(hom::HOMPopupManager::Instance().GetEntries().empty());
    EXPECT_FALSE(gameflow::GameFlowManager::Instance().transitions.IsRunning())
        << "it waits for the next update";
    EXPECT_EQ(state->hudUpdates, hud);
    state->Update(kStep);
    EXPECT_TRUE(gameflow::GameFlowManager::Instance().transitions.IsRunning());
}

// An overlay whose scene a developer edits in place.
class EditedSceneOverlay : public hom::HOMOverlay {
public:
    // An editor that does nothing and neither wants overlays nor hides the foreground. It only has
    // to be attached to the scene for the state to see an edit in progress.
    class Editor : public background::BGSceneEditor {
    public:
        void Tick(float) override {}
        void Render(const math::Vec2&, float) override {}
        bool OnKeyDown(int) override { return true; }
        void ForwardKey(int) override {}
        void OnMouseMove(const math::Vec2&, const math::Vec2&) override {}
        void OnMouseDown(int, const math::Vec2&) override {}
        void OnMouseUp(int, const math::Vec2&) override {}
        void OnMouseWheel(int, const math::Vec2&) override {}
        void CloseSubEditor() override {}
        bool WantsOverlays() const override { return false; }
        bool HidesForeground() const override { return false; }
    };
    // The scene is a member and already built when the constructor body runs, so the editor can be
    // attached here. The scene owns it and frees it with the overlay.
    EditedSceneOverlay() : HOMOverlay("edited", nullptr) { scene.editor = std::make_unique<Editor>(); }
    // Handing out the scene is what leads from the popup manager's input target to the attached
    // editor.
    background::BGScene* GetInputTarget() override { return &scene; }
    background::BGScene scene;
};

// A menu state keeps the sound events playing when it is left with exit mode 2, and an overlay's edited
// scene does not hold it; other states stop the sounds and are held.
TEST_F(GameStateTest, AMenuStateKeepsItsSoundsOnExitAndIsNotHeldByAnOverlaysEditor) {
    EnterIn("a");
    state->Update(kStep);
    hom::HOMPopupManager::Instance().QueueOverlay(new EditedSceneOverlay(), false, "", "");
    // A queued overlay need not be the input target right after the next update, so up to ten
    // updates are allowed. The assertion after the loop tells a slow opening from one that did not
    // happen.
    for (int i = 0; i < 10 && !hom::HOMPopupManager::Instance().GetInputTarget(); ++i)
        state->Update(kStep);
    ASSERT_NE(hom::HOMPopupManager::Instance().GetInputTarget(), nullptr);
    EXPECT_TRUE(state->IsBlocked());
    // The overlay and its editor stay as they are and only the menu flag changes, so the two
    // IsBlocked results differ because of the flag alone.
    state->menuFlag = true;
    EXPECT_FALSE(state->IsBlocked());

    // Counts the "stopall" calls and empties the log, so a result covers only what happened since
    // the previous call. The comparison adds 1 or 0 to the sum.
    auto stops = [] {
        int n = 0;
        for (const auto& call : hom::HOMAudioManager::Instance().GetCalls())
            n += call.what == "stopall";
        hom::HOMAudioManager::Instance().ClearCalls();
        return n;
    };
    // Throws away the calls logged while the room was entered, so the next count belongs to Exit
    // alone.
    stops();
    state->exitMode = HOMGameState::kKeepSounds;
    state->Exit();
    EXPECT_EQ(stops(), 0);
    // Exit uses the mode up and sets it back to 0. The second Enter and Exit therefore stop the
    // sounds once, although the menu flag is still set.
    EXPECT_EQ(state->exitMode, 0);
    state->Enter();
    state->Exit();
    EXPECT_EQ(stops(), 1);
}

TEST_F(GameStateTest, TheRoomGetsInputOnlyWhenNothingHoldsIt) {
    EnterIn("a");
    state->Update(kStep);
    const input::MouseButton left;
    const math::Vec2 point(0.5f, 0.5f);
    state->OnClick(left, point);
    state->OnRelease(left, point);
    state->OnKeyDown(input::KeyState{65, true, true, 0.0f});
    state->OnMouseMove(point, math::Vec2(0.6f, 0.6f));
    EXPECT_EQ(Room()->heard, (std::vector<std::string>{"click", "release", "key:65", "move"}));
    Room()->heard.clear();

    // While the mouse lock is held the click and the release are both dropped, but the key still
    // arrives. The lock is released before the check so that the shared count is even again.
    hom::HOMCursorManager::Instance().Lock(hom::HOMCursorManager::kLockMouse);
    state->OnClick(left, point);
    state->OnRelease(left, point);
    state->OnKeyDown(input::KeyState{66, true, true, 0.0f});
    hom::HOMCursorManager::Instance().Unlock(hom::HOMCursorManager::kLockMouse);
    EXPECT_EQ(Room()->heard, (std::vector<std::string>{"key:66"}))
        << "the mouse lock holds mouse events only";
    Room()->heard.clear();

    hom::HOMPopupManager::Instance().QueueOverlay(new hom::HOMOverlay("overlay", nullptr), false, "", "");
    // The overlay is only queued until an update runs, and that update also puts the state into
    // waiting. Without it the room would still be open to input.
    state->Update(kStep);
    state->OnClick(left, point);
    state->OnRelease(left, point);
    state->OnKeyDown(input::KeyState{67, true, true, 0.0f});
    EXPECT_TRUE(Room()->heard.empty()) << "the overlay takes the release and the state waits";
    hom::HOMPopupManager::Instance().CloseAll(false);
    state->Update(kStep);
    state->RequestRoomChange("b", -1.0f, false);
    // This update starts the change to "b", but room "a" is still current, so Room() points at the
    // old room. Its notes are cleared here so that only input sent during the change could show
    // up.
    state->Update(kStep);
    Room()->heard.clear();
    state->OnClick(left, point);
    state->OnKeyDown(input::KeyState{68, true, true, 0.0f});
    EXPECT_TRUE(Room()->heard.empty()) << "a room change is under way";
}

// The live key states, as the window reports them.
class HeldKeys : public input::InputHost {
public:
    bool IsActive() const override { return true; }
    bool IsSuspended() const override { return false; }
    bool GetCursorClientPosition(int&, int&) override { return false; }
    math::Vec2 ClientToNormalised(int, int) override { return math::Vec2(); }
    void MoveCursorToNormalised(const math::Vec2&) override {}
    // OnKeyDown is told only about the key just pressed. Whether the modifiers are held is asked
    // here, so a test chooses them by filling the list.
    bool IsKeyPressed(int virtualKey) override {
        for (int key : down)
            if (key == virtualKey)
                return true;
        return false;
    }
    std::vector<int> down;
};

TEST_F(GameStateTest, CtrlAltDigitsSetTheSaveLevel) {
    EnterIn("a");
    state->Update(kStep);
    HeldKeys keys;
    input::SetInputHost(&keys);
    // The save level is static and outlives the state, so the old value is kept and put back at
    // the end.
    const int before = HOMGameRMS::GetSaveLevel();
    LogCapture log;
    struct KeyCase {
        std::vector<int> held;
        int key;
        int level;
        const char* text;
    };
    // A digit sets the level one below it, so '3' gives 2 and '6' gives 5. Either pair of
    // modifiers works, 162 with 164 or 163 with 165. The last two rows keep the 0 set by '1': '7'
    // has no level, and '4' comes with one modifier only, otherwise the level would be 3.
    const std::vector<KeyCase> cases = {
        {{162, 164}, '3', 2, "Save level set to per room load"},
        {{163, 165}, '6', 5, "Save level set to paranoid mode"},
        {{162, 164}, '1', 0, "Save level set to default"},
        {{162, 164}, '7', 0, nullptr},
        {{164}, '4', 0, nullptr},
    };
    for (const KeyCase& c : cases) {
        keys.down = c.held;
        Room()->heard.clear();
        state->OnKeyDown(input::KeyState{c.key, true, true, 0.0f});
        EXPECT_EQ(HOMGameRMS::GetSaveLevel(), c.level) << char(c.key);
        if (c.text) {
            // The log is not cleared between rows. A count of 1 still works because no two rows
            // expect the same text.
            EXPECT_EQ(log.Count(c.text), 1) << c.text;
            EXPECT_TRUE(Room()->heard.empty()) << "taken";
        } else {
            EXPECT_EQ(Room()->heard.size(), 1u) << "not taken: the room gets it";
        }
    }
    // The host is a local of this test and must be unhooked before it goes out of scope, or later
    // key checks would use a dead object.
    input::SetInputHost(nullptr);
    HOMGameRMS::SetSaveLevel(before);
}

TEST_F(GameStateTest, TheRoomEditorKeyOpensTheLayoutAndClosesItAgain) {
    Write("layouts/a.lua", "Waypoints = {}");
    EnterIn("a");
    state->Update(kStep);
    const input::KeyState f1{112, true, true, 0.0f};
    // The same key is sent first with editors off, which must create no layout at all, and then
    // with them on.
    state->OnKeyDown(f1);
    EXPECT_EQ(state->GetEditedLayout(), nullptr) << "editors are off";
    hooks->editors = true;
    state->OnKeyDown(f1);
    ASSERT_NE(state->GetEditedLayout(), nullptr);
    EXPECT_NE(state->GetEditedLayout()->GetEditor(), nullptr);
    EXPECT_TRUE(state->IsBlocked());
    state->Update(kStep);
    EXPECT_EQ(state->GetWaitMode(), HOMGameState::kWaitHeld);
    // The second press removes only the editor. The layout object lives on until the next update
    // deletes it, so code running in between may still see a layout without an editor.
    state->OnKeyDown(f1);
    EXPECT_EQ(state->GetEditedLayout()->GetEditor(), nullptr);
    state->Update(kStep);
    EXPECT_EQ(state->GetEditedLayout(), nullptr) << "deleted on the update after its editor closed";
    // The one room still held is the state's own. A count of 2 would mean that the editor had kept
    // its room.
    EXPECT_EQ(hom::HOMRoomPool::Instance().GetHeldCount(), 1) << "the editor's room went back to the pool";
}

// A room with no layout file yet: the editor starts an empty layout for the author, with no error.
TEST_F(GameStateTest, TheRoomEditorKeyStartsAnEmptyLayoutWhereTheRoomHasNone) {
    EnterIn("a");
    state->Update(kStep);
    hooks->editors = true;
    LogCapture log;
    // Unlike in the previous test, no layout script is written for the room. The missing file must
    // lead to an empty waypoint list and not to a script error in the log.
    state->OnKeyDown(input::KeyState{112, true, true, 0.0f});
    ASSERT_NE(state->GetEditedLayout(), nullptr);
    EXPECT_NE(state->GetEditedLayout()->GetEditor(), nullptr);
    EXPECT_TRUE(state->GetEditedLayout()->GetWaypointList().empty());
    EXPECT_EQ(log.Count("Unable to load script"), 0) << log.Find("Unable to load script");
}

TEST_F(GameStateTest, PointsTurnIntoRoomSpaceThroughTheCurrentView) {
    EnterIn("a");
    state->GetView().offset = math::Vec2(0.25f, 0.0f);
    // The point is divided by the third argument, then the view offset and the second argument are
    // added. For x that is 0.5 / 2 + 0.25 + 0.1 = 0.6, and for y it is 0.5 / 2 = 0.25.
    const math::Vec2 p = HOMGameState::ToViewPosition(math::Vec2(0.5f, 0.5f), math::Vec2(0.1f, 0.0f), 2.0f);
    EXPECT_NEAR(p.x, 0.25f + 0.25f + 0.1f, 1e-6f);
    EXPECT_NEAR(p.y, 0.25f, 1e-6f);
    // After Exit there is no current state and so no view. The point must come back unchanged,
    // even with a scale of 0 that could not be divided by.
    state->Exit();
    EXPECT_EQ(HOMGameState::GetCurrent(), nullptr);
    EXPECT_EQ(HOMGameState::ToViewPosition(math::Vec2(0.5f, 0.5f), math::Vec2(), 0.0f),
              math::Vec2(0.5f, 0.5f));
}

} // namespace
