/*
 * Keeps one registered game state current and runs it frame by frame. GameLoop updates that state,
 * or the running transition in its place, then renders, and only then carries out a state change
 * that is due. GoToState merely records the target and its delay, so a state can ask to be
 * replaced from inside its own Update. SwitchState does the actual hand-over, and RenderFrame
 * deals with frames that could not be drawn.
 */
#include "gameflow/game_flow_manager.h"

#include "audio/bass_audio.h"
#include "foundation/frame_timer.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/profiler.h"
#include "foundation/system_error.h"
#include "gameflow/ui_popup.h"
#include "platform/os/clock.h"
#include "ui/ui_manager.h"

namespace gameflow {

GameFlowManager& GameFlowManager::Instance() {
    static GameFlowManager manager;
    return manager;
}

GameFlowManager::GameFlowManager() : num::NamedSet<GameState>(true, true) {
    sleep = [](int ms) { os::SleepMs(ms); };
}

GameFlowManager::~GameFlowManager() = default;

// Unlike Shutdown, this drops the current state without calling its Exit.
void GameFlowManager::Reset() {
    current = previous = pending = nullptr;
    pendingDelay = 0.0f;
    Clear();
    transitions = TransitionManager();
    focusTime = -1000.0f;
    application = nullptr;
    sleep = [](int ms) { os::SleepMs(ms); };
}

// Takes over the state passed in: a duplicate name deletes it, so callers must go on with the
// returned pointer, which is null on failure.
GameState* GameFlowManager::AddState(const std::string& name, GameState* state) {
    if (!state)
        return nullptr;
    if (Find(name) == nullptr) {
        state->name = name;
        Add(name, state);
        return state;
    }
    ELOG(MSG_ERROR) << "Duplicating the same game name into the game flow manager: " << name;
    delete state;
    return nullptr;
}

void GameFlowManager::GoToState(const std::string& name, float delay) {
    GameState* state = Find(name);
    if (!state) {
        ELOG(MSG_FATAL) << "Unable to go to state " << name;
        return;
    }
    // A later request replaces one still waiting; an unknown name leaves the waiting one as it
    // was.
    pending = state;
    pendingDelay = delay;
}

void GameFlowManager::ChangeStateWithTransition(const std::string& kind, const std::string& target,
                                                const std::string& script, void* object,
                                                TransitionManager::Callback function) {
    transitions.Start(kind, target, script, object, function);
}

std::string GameFlowManager::GetCurrentStateName() const {
    return current ? current->name : "unknown";
}

void GameFlowManager::GameLoop() {
    util::FrameTimer& timer = util::FrameTimer::Instance();
    const float dt = timer.GetDt();
    const bool paused = (timer.GetTotalTime() - focusTime <= kFocusPause) ||
                        (application && application->IsWindowSuspended());
    // A pause stops only the state and the transition; popups, UI, mouse, audio and the pending
    // delay still get the real dt.
    const float step = paused ? 0.0f : dt;

    if (current) {
        util::SystemError::Instance().RetryPending();
        UIPopupManager::Instance().Update(dt);
        if (transitions.IsRunning()) {
            util::ProfileScope scope("GameLoop");
            transitions.Update(step);
            current->UpdateDuringTransition(step);
            ui::UIManager::Instance().Tick(dt);
        } else {
            util::ProfileScope scope("GameLoop");
            current->Update(step);
            input::Keyboard::Instance().Update();
            input::Mouse::Instance().Update(dt);
        }
        // The state draws the running transition inside its frame; drawing it again here would land
        // after the frame was presented.
        if (application) {
            util::ProfileScope scope("Render");
            RenderFrame();
        }
    }

    if (pending) {
        pendingDelay -= dt;
        // The delay must drop below zero: with delay 0 and dt 0.016 it becomes -0.016 and the
        // switch happens in this same pass, while a dt of 0 leaves it waiting.
        if (pendingDelay < 0.0f)
            SwitchState(pending);
    }

    audio::BassAudio::Instance().Update(dt);
}

void GameFlowManager::RenderFrame() {
    if (!current || !current->active)
        return;
    if (current->Render())
        return;
    if (sleep)
        sleep(kLostDeviceSleepMs);
    if (!application || application->IsWindowSuspended())
        return;
    // A fullscreen window that is inactive, or has Alt held down, is not reset; the next failed
    // frame tries again.
    if (application->IsFullscreen() && (!application->IsWindowActive() || application->IsAltDown()))
        return;
    application->ResetDevice();
}

void GameFlowManager::SwitchState(GameState* state) {
    if (!state) {
        ELOG(MSG_WARNING) << "Trying to enter an invalid state into game flow manager";
        return;
    }
    if (current)
        current->Exit();
    previous = current;
    current = state;
    // Cleared before Enter so that a GoToState made while entering survives; one made in the old
    // state's Exit is dropped.
    pending = nullptr;
    state->BeforeEnter();
    state->Enter();
    util::FrameTimer::Instance().Update();
    // The second update follows the first at once, so the time spent in Exit and Enter does not
    // reach the next frame as one large dt.
    util::FrameTimer::Instance().Update();
}

void GameFlowManager::Navigate(int dx, int dy, bool press) {
    if (current && !transitions.IsRunning())
        current->Navigate(dx, dy, press);
}

void GameFlowManager::Shutdown() {
    if (current)
        current->Exit();
    current = previous = pending = nullptr;
    Clear();
    // Bound buttons belong to panels that go with the UI next.
    transitions.bindings.clear();
}

} // namespace gameflow
