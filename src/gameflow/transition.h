#pragma once
// Screen transitions between game states: the covering out-half, the state change, the in-half.
#include <string>

namespace ui {
class UIWidget;
}

namespace gameflow {

class GameTransition {
public:
    virtual ~GameTransition() = default;
    // Both the main counter and the hold counter have run out.
    bool IsFinished() const { return remaining < 0.0f && holdRemaining < 0.0f; }
    virtual bool Update(float dt);
    virtual bool Render() { return true; }

    float remaining = -1.0f;
    float holdRemaining = -1.0f;
};

class TransitionManager {
public:
    using Callback = void (*)(void* object, void* argument);

    // True while an out- or an in-transition runs.
    bool IsRunning() const { return outTransition != nullptr || inTransition != nullptr; }
    void Update(float dt);
    void Render();
    // Starts a transition of that kind toward the state; the kinds arrive with the transition set, so
    // until then the state change is queued at once.
    bool Start(const std::string& kind, const std::string& targetState, const std::string& script, void* object,
               Callback function);
    bool BindButton(ui::UIWidget* widget, const std::string& targetState, const std::string& kind, void* object,
                    Callback function, Callback finish);
    GameTransition* GetRunning() const { return outTransition ? outTransition : inTransition; }

    GameTransition* outTransition = nullptr;
    GameTransition* inTransition = nullptr;
};

} // namespace gameflow
