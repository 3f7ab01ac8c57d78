#pragma once
// The game screen's hint button: a meter that refills over time, a trail of sparkles flying from the
// button to the hinted spot and a ring of sparkles circling it. The charge is kept per profile so that
// it survives leaving the game.
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "ui/ui_widget.h"

namespace part2d {
class ParticleSystem;
}
namespace ui {
class UIProgress;
}
namespace hom {
class HOMItem;
class HOMRoom;
} // namespace hom

class MORVHintController;

// A particle system copy of the particle cache, handed back to it when dropped.
struct MORVCachedSystemDeleter {
    void operator()(part2d::ParticleSystem* system) const;
};
using MORVCachedSystem = std::unique_ptr<part2d::ParticleSystem, MORVCachedSystemDeleter>;

// Where a hint points. The room makes it; the controller owns it once handed over and calls `arrived`
// when its flight reaches the spot.
struct MORVHintTarget {
    using Arrived = void (*)(MORVHintTarget& target);
    using Locate = math::Vec2 (*)(const MORVHintTarget& target);

    int kind = 1;
    math::Vec2 position;
    Arrived arrived = nullptr;
    hom::HOMItem* item = nullptr;
    // Where the hinted thing is on the screen now, for one that moves (a scrolling room); null when it
    // stays put. The spot and the ring move with it from `anchor`, the place it was last found at.
    Locate locate = nullptr;
    math::Vec2 anchor;
};

// The ring of six emitters circling a spot; remaining < 0 means it is not running.
struct MORVHintCircle {
    math::Counter counter{4.0f, -1.0f};
    math::Vec2 centre;
    float radius = 0.0f;
    float targetRadius = 0.0f;
    float angle = 0.0f;
    float wobble = 0.0f;

    bool IsRunning() const { return counter.remaining >= 0.0f; }
    void Tick(float dt, part2d::ParticleSystem* system);
};

// A child of the hint button that draws the controller's particles right after the button.
class UIHintHelper : public ui::UIWidget {
public:
    static constexpr const char* kName = "__UI_HINT_HELPER";

    explicit UIHintHelper(ui::UIWidget* parent);
    ~UIHintHelper() override;
    bool Render(bool force) override;

    MORVHintController* controller = nullptr;
};

class MORVHintController {
public:
    static constexpr int kIdle = 0;
    static constexpr int kFlying = 1;
    static constexpr int kArrived = 2;
    // Screen fractions per second.
    static constexpr float kFlightSpeed = 2.0f;
    static constexpr float kRingSeconds = 4.0f;
    // Profile integers: games started, hint charged, charge in percent.
    static constexpr int kProfileGamesStarted = 0;
    static constexpr int kProfileHintCharged = 1;
    static constexpr int kProfileHintPercent = 22;

    MORVHintController() = default;
    ~MORVHintController();
    MORVHintController(const MORVHintController&) = delete;
    MORVHintController& operator=(const MORVHintController&) = delete;

    void Init(ui::UIWidget* button);
    void Reset();
    void SyncFromProfile();
    void Tick(float dt);
    // Null stops a running hint.
    void ShowHint(std::unique_ptr<MORVHintTarget> target);
    // The room of the hinted thing is left: the flight, the ring and their sparks end at once, and nothing
    // follows the thing any more.
    void EndHint();
    // The thing the hint points at lies in the room; false without a target.
    bool PointsInto(const hom::HOMRoom* room) const;
    void MarkNothingToHint() { nothingToHint = true; }
    bool IsBusy() const { return state > kIdle; }
    void Spend();
    void StartCircle(const math::Vec2& position);
    void Render(const math::Vec2& offset, float zoom);
    // The helper widget is going away with the button's panel.
    void ForgetButton();

    int GetState() const { return state; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }
    bool IsCharged() const { return charged; }
    void SetCharged(bool on) { charged = on; }
    bool IsNothingToHint() const { return nothingToHint; }
    bool IsAnnouncing() const { return announce; }
    const math::Vec2& GetFlightPos() const { return flightPos; }
    const MORVHintTarget* GetTarget() const { return target.get(); }
    const MORVHintCircle& GetCircle() const { return circle; }
    ui::UIWidget* GetButton() const { return button; }
    ui::UIProgress* GetProgress() const { return progress; }
    part2d::ParticleSystem* GetTrail() const { return trail.get(); }
    part2d::ParticleSystem* GetRingSystem() const { return ringEmitter.get(); }
    part2d::ParticleSystem* GetRefill() const { return refill.get(); }

private:
    math::Vec2 ButtonCentre() const;
    // The spot, the flight's end and the ring follow the hinted thing when it moves on the screen.
    void FollowTarget();

    int state = kIdle;
    MORVCachedSystem trail;
    MORVCachedSystem ring;
    MORVCachedSystem ringEmitter;
    MORVCachedSystem refill;
    math::Vec2 flightPos;
    std::unique_ptr<MORVHintTarget> target;
    ui::UIWidget* button = nullptr;
    ui::UIProgress* progress = nullptr;
    UIHintHelper* helper = nullptr;
    MORVHintCircle circle;
    bool enabled = true;
    bool charged = false;
    bool nothingToHint = false;
    bool announce = false;
};
