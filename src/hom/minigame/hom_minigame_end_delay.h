#pragma once
// The delay between winning a mini-game and closing it, and the effect played when a round is won; both
// are made by name (a kind with optional arguments in square brackets) through one registry.
#include <string>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"

namespace hom {

class HOMMinigameBase;

class HOMMinigameEndDelay {
public:
    HOMMinigameEndDelay(HOMMinigameBase* game, const std::string& args);
    virtual ~HOMMinigameEndDelay() = default;
    HOMMinigameEndDelay(const HOMMinigameEndDelay&) = delete;
    HOMMinigameEndDelay& operator=(const HOMMinigameEndDelay&) = delete;

    // Starts the delay: WinDelay when above 0, else the hooks object's default; waits for a click when
    // the record asks for ClickContinue.
    virtual void Init();
    // Clears started and finished and restarts the counter.
    virtual void Reset();
    // A forced or skippable delay runs out at once; true when it is over.
    virtual bool Skip(bool force);
    // Returns the finished flag.
    virtual bool Tick(float dt);
    virtual void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderFront(const math::Vec2& /*offset*/, float /*zoom*/) {}

    HOMMinigameBase* game = nullptr;
    std::string args;
    math::Counter timer{0.0f, -1.0f};
    bool waitsForClick = false;
    bool started = false;
    bool finished = false;
};

class HOMMinigameEndDelayFactory {
public:
    using Creator = HOMMinigameEndDelay* (*)(HOMMinigameBase* game, const std::string& args);

    static HOMMinigameEndDelayFactory& Instance();

    void Register(const std::string& name, Creator creator, bool replace);
    // An unregistered kind gives the "default" kind.
    HOMMinigameEndDelay* Create(const std::string& spec, HOMMinigameBase* game);

private:
    struct Entry {
        std::string name;
        Creator creator = nullptr;
    };

    HOMMinigameEndDelayFactory();

    num::NamedSet<Entry> entries{true, true};
};

} // namespace hom
