#pragma once
// The delay between winning a mini-game and closing it, and the effect played when a round is won; both
// are made by name (a kind with optional arguments in square brackets) through one registry.
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/creator_set.h"
#include "foundation/vec2.h"
#include "scene/vfx_partgrid.h"

namespace hom {

class HOMMinigameBase;

// The "default" kind: a timed wait, or a wait for a click with the room's click-to-continue message.
class HOMMinigameEndDelay {
public:
    HOMMinigameEndDelay(HOMMinigameBase* game, const std::string& args);
    virtual ~HOMMinigameEndDelay() = default;
    HOMMinigameEndDelay(const HOMMinigameEndDelay&) = delete;
    HOMMinigameEndDelay& operator=(const HOMMinigameEndDelay&) = delete;

    // Starts the delay: WinDelay when above 0, else the hooks object's default; a record with
    // ClickContinue stops the counter until a click.
    virtual void Init();
    virtual void Reset();
    // True when the delay is over; a click (unforced) shortens only a click-to-continue delay.
    virtual bool Skip(bool force);
    // Returns the finished flag.
    virtual bool Tick(float dt);
    virtual void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderFront(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void UpdateMessage();
    virtual void OnFinished();

    bool WaitsForClick() const;

    HOMMinigameBase* game = nullptr;
    std::string args;
    math::Counter counter;
    bool ticks = true;
    bool started = false;
    bool finished = false;
};

// "graphfx[file]": a particle-grid show from "effects/<file>.lua"; a looping show ends on a click.
class HOMMinigameEndDelayGraphFX : public HOMMinigameEndDelay {
public:
    HOMMinigameEndDelayGraphFX(HOMMinigameBase* game, const std::string& args);
    void Init() override;
    void Reset() override;
    bool Skip(bool force) override;
    bool Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;

    vfx::VFXGridSet grids;
    bool done = false;
};

class HOMMinigameEndDelayFactory {
public:
    using Creator = HOMMinigameEndDelay* (*)(HOMMinigameBase* game, const std::string& args);

    static HOMMinigameEndDelayFactory& Instance();

    void Register(const std::string& name, Creator creator, bool replace);
    // An unregistered kind gives the "default" kind, without its arguments. Init is the caller's.
    HOMMinigameEndDelay* Create(const std::string& spec, HOMMinigameBase* game);

private:
    HOMMinigameEndDelayFactory();

    num::CreatorSet<Creator> creators;
};

} // namespace hom
