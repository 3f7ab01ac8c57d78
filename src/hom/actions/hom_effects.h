#pragma once
// Room-wide and item effects, and the effects by name with the manager of the frame's effects.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"

struct EffectInfo;

namespace hom {

class HOMRoom;

// A full-scene effect a room runs over its own items (water, blur, lighting, page flip, snow). The room
// ticks its effects from the last to the first and lets them decide whether its items are drawn.
class HOMItemEffect {
public:
    explicit HOMItemEffect(HOMRoom* room) : room(room) {}
    virtual ~HOMItemEffect() = default;
    HOMItemEffect(const HOMItemEffect&) = delete;
    HOMItemEffect& operator=(const HOMItemEffect&) = delete;

    virtual void Start() {}
    virtual void OnRemoved() {}
    // A graceful end; kinds that fade or run out finish later.
    virtual void End() { finished = true; }
    virtual void Tick(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    // False: the effects before this one in the room's list are neither ticked nor drawn.
    virtual bool PassesBelow() const { return true; }
    // False: the room does not draw its items itself.
    virtual bool ShowsRoom() const { return true; }
    // True: the room skips the rest of its own update.
    virtual bool PausesRoom() const { return false; }
    // The engine object the kind drives, by which rooms find and stop it.
    virtual void* GetEffectObject() { return nullptr; }

    const std::string& GetKindName() const { return kindName; }

    HOMRoom* room = nullptr;
    std::string kindName;
    std::string arguments;
    bool active = true;
    // The room deletes a finished effect at its next update.
    bool finished = false;
};

class HOMItemEffectFactory : public num::MetaFactory1<HOMItemEffect, HOMRoom*> {
public:
    static HOMItemEffectFactory& Instance();

    // "kind" or "kind[arguments]"; the effect is not started. None for an empty spec or an unknown kind.
    std::unique_ptr<HOMItemEffect> Create(const std::string& spec, HOMRoom* room) const;

private:
    HOMItemEffectFactory();
};

// A short-lived visual on a rectangle of the screen, described by a record of the effects table.
// The kinds are in hom_effect_kinds.h.
class HOMEffect {
public:
    explicit HOMEffect(const EffectInfo* record) : record(record) {}
    virtual ~HOMEffect() = default;
    HOMEffect(const HOMEffect&) = delete;
    HOMEffect& operator=(const HOMEffect&) = delete;

    // Plays the record's OnActivate and, when PlaysActiveLoop, ActiveLoop sound events.
    virtual void Start();
    // Plays OnDeactivate, which also releases the active loop.
    virtual void Stop();
    virtual void ResetTimer() { timer.remaining = timer.duration; }
    // The next Tick finishes the effect.
    virtual void End() { timer.remaining = -1.0f; }
    virtual void EndNow() { End(); }
    virtual bool IsUntimed() const { return false; }
    virtual bool PlaysActiveLoop() const { return true; }
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float zoom) = 0;
    bool IsFinished() const { return finished; }

    const EffectInfo* record = nullptr;
    // A room item for the edge kinds; opaque to the others.
    void* owner = nullptr;
    math::Counter timer{1.0f, 1.0f};
    math::Vec2 pos;
    math::Vec2 recordOffset;
    math::Vec2 size;
    int layer = -1;
    std::string arguments;
    bool finished = false;

protected:
    // Counts the timer down unless untimed; when it runs out, stops and finishes. False when finished.
    bool TickTimer(float dt);
};

using HOMEffectFactory = num::MetaFactory1<HOMEffect, const EffectInfo*>;

class HOMEffectManager {
public:
    static HOMEffectManager& Instance();
    // Tests only: the next Instance() makes a fresh manager.
    static void ResetForTests();
    // Kind name to creator, names without regard to case.
    static HOMEffectFactory& Factory();

    HOMEffectManager();
    virtual ~HOMEffectManager();
    HOMEffectManager(const HOMEffectManager&) = delete;
    HOMEffectManager& operator=(const HOMEffectManager&) = delete;

    // spec: a record name, optionally followed by arguments in square brackets. With start the
    // manager starts and owns the effect; without, the caller owns, ticks and deletes it. Null for an
    // unknown name or kind.
    HOMEffect* CreateEffect(const std::string& spec, const math::Vec2& pos, const math::Vec2& size,
                            bool start, int layer, void* owner);
    // An effect the manager does not hold is left alone.
    void RemoveEffect(HOMEffect* effect, bool stopAndDelete);
    virtual void Update(float dt);
    // Effects of negative layers.
    virtual void RenderUnderUI(const math::Vec2& offset, float zoom);
    // Effects of layer 0 and above.
    virtual void RenderOverUI(const math::Vec2& offset, float zoom);

    const std::vector<std::unique_ptr<HOMEffect>>& GetEffects() const { return effects; }
    int GetSplitIndex() const { return splitIndex; }

    // Updates, counted for the tests.
    int updates = 0;

private:
    void Sort();

    std::vector<std::unique_ptr<HOMEffect>> effects;
    int splitIndex = -1;
};

} // namespace hom
