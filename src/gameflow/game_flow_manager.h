#pragma once
// The game's named screens: the current, previous and pending one, the switch between them and one
// frame of the game per application tick.
#include <functional>
#include <string>

#include "foundation/named_set.h"
#include "gameflow/game_state.h"
#include "gameflow/transition.h"

namespace gameflow {

// What the game flow reads of the running application, which sits above it. The application installs
// its own; without one there is no application: nothing is drawn and nothing is reset.
class FlowApplication {
public:
    virtual ~FlowApplication() = default;
    virtual bool IsWindowSuspended() const = 0;
    virtual bool IsWindowActive() const = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool ResetDevice() = 0;
    // The live state of either Alt key.
    virtual bool IsAltDown() const = 0;
    // The window handler's overlay over a finished frame.
    virtual bool DrawOverlay() { return true; }
};

class GameFlowManager : public num::NamedSet<GameState> {
public:
    static constexpr float kFocusPause = 0.3f;
    static constexpr int kLostDeviceSleepMs = 100;

    static GameFlowManager& Instance();
    // Tests and shutdown: every state deleted, every field back to its start value.
    void Reset();

    GameFlowManager();
    ~GameFlowManager() override;

    GameState* AddState(const std::string& name, GameState* state);
    void GoToState(const std::string& name, float delay);
    void ChangeStateWithTransition(const std::string& kind, const std::string& target, const std::string& script,
                                   void* object, TransitionManager::Callback function);
    std::string GetCurrentStateName() const;
    void GameLoop();
    void RenderFrame();
    void SwitchState(GameState* state);
    virtual void Navigate(int dx, int dy, bool press);
    // The current state exits, every state is deleted and the bound buttons are forgotten.
    void Shutdown();

    GameState* current = nullptr;
    GameState* previous = nullptr;
    GameState* pending = nullptr;
    float pendingDelay = 0.0f;
    TransitionManager transitions;
    float focusTime = -1000.0f;

    FlowApplication* application = nullptr;
    // How the loop waits after a lost frame; tests replace it.
    std::function<void(int milliseconds)> sleep;
};

} // namespace gameflow
