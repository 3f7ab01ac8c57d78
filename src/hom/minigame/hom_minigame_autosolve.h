#pragma once
// Steps a mini-game queues to act as the player would: the skip button, the solve key and hints. The
// game plays its queue one step at a time from the front.
#include <memory>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"

namespace hom {

class HOMItem;
class HOMMinigameBase;

class HOMMinigameStep {
public:
    explicit HOMMinigameStep(HOMMinigameBase* game) : game(game) {}
    virtual ~HOMMinigameStep() = default;
    HOMMinigameStep(const HOMMinigameStep&) = delete;
    HOMMinigameStep& operator=(const HOMMinigameStep&) = delete;

    virtual void Start() { started = true; }
    virtual void Stop() {}
    virtual void Tick(float /*dt*/) {}
    virtual void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderFront(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual bool IsBusy() = 0;
    virtual bool IsMovingItem(HOMItem* /*item*/) { return false; }

    HOMMinigameBase* game = nullptr;
    bool started = false;
    // Set by the step when it is done; the game then removes and deletes it.
    bool finished = false;
};

// Hands room items to the game's ClickItem one at a time, retrying the ones it refuses.
class HOMAutoClickStep : public HOMMinigameStep {
public:
    static constexpr float kDefaultInterval = 0.25f;
    static constexpr int kMaxRetries = 3;

    // A positive interval replaces the default.
    static HOMAutoClickStep* Create(HOMMinigameBase* game, const std::vector<HOMItem*>& items,
                                    float interval);

    void Tick(float dt) override;
    bool IsBusy() override { return !delivering; }

    std::vector<HOMItem*> items;
    math::Counter interval{kDefaultInterval, kDefaultInterval};
    int retries = 0;
    int maxRetries = kMaxRetries;
    bool delivering = false;

protected:
    using HOMMinigameStep::HOMMinigameStep;
};

struct HOMAutoMove {
    HOMItem* item = nullptr;
    math::Vec2 start;
    math::Vec2 target;
    math::Counter timer{0.0f, 0.0f};
};

// Slides items linearly to their targets.
class HOMAutoMoveStep : public HOMMinigameStep {
public:
    static constexpr float kMaxDuration = 3.0f;

    // The step owns the records from then on.
    static HOMAutoMoveStep* Create(HOMMinigameBase* game, std::vector<std::unique_ptr<HOMAutoMove>> moves);

    // Duration = the squared distance in screen fractions, 3 s at most.
    void AddMove(std::unique_ptr<HOMAutoMove> move);
    void Tick(float dt) override;
    bool IsBusy() override { return true; }
    bool IsMovingItem(HOMItem* item) override;

    std::vector<std::unique_ptr<HOMAutoMove>> moves;

protected:
    using HOMMinigameStep::HOMMinigameStep;
};

} // namespace hom
