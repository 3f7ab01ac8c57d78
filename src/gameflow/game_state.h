#pragma once
// One screen of the game: entered, updated and drawn while current, left on the next switch.
#include <string>

namespace gameflow {

class GameState {
public:
    GameState();
    virtual ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual bool Enter();
    virtual bool Exit();
    virtual bool Update(float dt);
    virtual bool UpdateDuringTransition(float dt);
    // False when the frame was not drawn (device lost).
    virtual bool Render() = 0;
    virtual bool BeforeEnter() = 0;
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual const char* GetTypeName() const { return "state"; }
    virtual void Navigate(int dx, int dy, bool press);

    const std::string& GetName() const { return name; }
    bool IsActive() const { return active; }

    std::string name = "Base State";
    float activationTime = 0.0f;
    bool active = false;
    int updateCount = 0;
};

} // namespace gameflow
