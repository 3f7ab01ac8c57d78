#pragma once
// Screen transitions between game states: the out-half covers the old screen, the game-flow manager
// then enters the target state, and the in-half (the same kind played backwards) uncovers the new one.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/named_set.h"

namespace ui {
class UIWidget;
}

namespace gameflow {

class TransitionManager;

class GameTransition {
public:
    // Called with (object, argument); a transition's finish callback gets the transition itself.
    using Callback = void (*)(void* object, void* argument);

    static constexpr float kDuration = 0.8f;
    static constexpr float kHoldTime = 0.1f;

    explicit GameTransition(const std::string& name = std::string());
    virtual ~GameTransition();
    GameTransition(const GameTransition&) = delete;
    GameTransition& operator=(const GameTransition&) = delete;

    // Draws over the whole frame; the base draws nothing.
    virtual bool Render() { return true; }
    // Main time, then hold time; the finish script and callback run once, when the hold time ends.
    virtual bool Update(float dt);

    // 0 to 1 over the main time; 1 to 0 when reversed.
    float Progress() const;
    // Both the main counter and the hold counter have run out.
    bool IsFinished() const { return counter.IsDone() && hold.IsDone(); }

    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    math::Counter counter{kDuration};
    math::Counter hold{kHoldTime};
    void* finishObject = nullptr;
    Callback finishFunction = nullptr;
    std::string finishScript;
    std::string name;
    float speed = 1.0f;
    bool reversed = false;
    TransitionManager* owner = nullptr;

protected:
    // 0 to 1 over the main time, whatever the direction.
    float Elapsed() const;
    // The colour opaque, or with the given alpha, as 32-bit ARGB.
    uint32_t Argb(uint32_t alpha = 255) const;
};

// A 60 by 40 grid of cells; the kind decides which cells cover the screen.
class GameTransitionGrid : public GameTransition {
public:
    static constexpr int kColumns = 60;
    static constexpr int kRows = 40;
    // The shared vertex buffer is drawn early once this many vertices wait.
    static constexpr int kFlushAt = 19994;

    using GameTransition::GameTransition;
    bool Render() override;
    virtual bool IsCellCovered(int column, int row) const;
};

// Bands of four rows sweeping in alternating directions.
class GameTransitionXWipe : public GameTransitionGrid {
public:
    using GameTransitionGrid::GameTransitionGrid;
    bool IsCellCovered(int column, int row) const override;
};

// A disc growing from the centre of the grid.
class GameTransitionCircle : public GameTransitionGrid {
public:
    using GameTransitionGrid::GameTransitionGrid;
    bool IsCellCovered(int column, int row) const override;
};

// A band rolling in from the left edge and out to the right.
class GameTransitionRoll : public GameTransition {
public:
    using GameTransition::GameTransition;
    bool Render() override;
};

// A ring closing onto the centre of the screen.
class GameTransitionIris : public GameTransition {
public:
    static constexpr int kSegments = 32;
    static constexpr float kSegmentAngle = 0.20258065f;
    static constexpr float kOuterRadius = 1.7f;

    using GameTransition::GameTransition;
    bool Render() override;
};

// The screen darkens to the colour.
class GameTransitionFade : public GameTransition {
public:
    using GameTransition::GameTransition;
    bool Render() override;
};

// Drawn like the fade (in the manager's colour), only quicker.
class GameTransitionFadeWhite : public GameTransitionFade {
public:
    static constexpr float kShortDuration = 0.3f;
    explicit GameTransitionFadeWhite(const std::string& name = std::string());
};

class TransitionManager {
public:
    using Callback = GameTransition::Callback;
    using Creator = GameTransition* (*)(const std::string& name);

    struct TransitionCreator {
        std::string name;
        Creator create = nullptr;
    };

    struct ButtonBinding {
        std::string targetState;
        std::string kind;
        ui::UIWidget* widget = nullptr;
        void* object = nullptr;
        Callback click = nullptr;
        Callback finish = nullptr;
    };

    TransitionManager();
    ~TransitionManager();
    TransitionManager(const TransitionManager&) = delete;
    TransitionManager& operator=(const TransitionManager&) = delete;
    TransitionManager(TransitionManager&& other) noexcept;
    TransitionManager& operator=(TransitionManager&& other) noexcept;

    bool Register(const std::string& name, Creator creator);
    // Two new transitions of the kind (an empty name picks one at random); out and in stay untouched
    // when the kind is unknown.
    bool CreatePair(const std::string& name, GameTransition*& out, GameTransition*& in);
    // Replaces any running pair (without its script or callback) by a new pair toward the state. The
    // finish callback is called with (object, out-transition) when the covering half ends.
    bool Start(const std::string& kind, const std::string& targetState, const std::string& script,
               void* object, Callback finish);
    void Update(float dt);
    void Render();
    // True while an out- or an in-transition runs.
    bool IsRunning() const { return outTransition != nullptr || inTransition != nullptr; }
    // A click on the widget calls click(object, null) and then starts a transition of the kind.
    bool BindButton(ui::UIWidget* widget, const std::string& targetState, const std::string& kind,
                    void* object, Callback click, Callback finish);
    void OnBoundButton(ui::UIWidget* widget);
    GameTransition* GetRunning() const { return outTransition ? outTransition : inTransition; }
    int CountKinds() const { return creators.Count(); }

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    num::NamedSet<TransitionCreator> creators{true, true};
    // The running pair, owned by the manager.
    GameTransition* outTransition = nullptr;
    GameTransition* inTransition = nullptr;
    std::string targetState;
    std::vector<ButtonBinding> bindings;

private:
    void DropPair();
};

} // namespace gameflow
