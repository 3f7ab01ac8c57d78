#include "gameflow/transition.h"

#include "foundation/console.h"
#include "foundation/log.h"
#include "gameflow/game_flow_manager.h"

namespace gameflow {

bool GameTransition::Update(float dt) {
    remaining -= dt;
    if (remaining < 0.0f)
        holdRemaining -= dt;
    return true;
}

void TransitionManager::Update(float dt) {
    if (GameTransition* running = GetRunning())
        running->Update(dt);
}

void TransitionManager::Render() {
    if (GameTransition* running = GetRunning())
        running->Render();
}

bool TransitionManager::Start(const std::string& kind, const std::string& targetState, const std::string& script,
                              void* object, Callback function) {
    ELOG(MSG_COMMENT) << "Transition " << (kind.empty() ? std::string("(random)") : kind) << " to " << targetState
                      << " goes straight to the state";
    if (function)
        function(object, nullptr);
    if (!script.empty())
        console::Console::Instance().Execute(script);
    GameFlowManager::Instance().GoToState(targetState, 0.0f);
    return true;
}

bool TransitionManager::BindButton(ui::UIWidget* widget, const std::string& targetState, const std::string& kind,
                                   void*, Callback, Callback) {
    if (!widget)
        return false;
    ELOG(MSG_COMMENT) << "Transition button bound toward " << targetState << " ("
                      << (kind.empty() ? std::string("random") : kind) << ")";
    return true;
}

} // namespace gameflow
