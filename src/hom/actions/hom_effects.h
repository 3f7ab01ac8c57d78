#pragma once
// Room-wide and item effects, and the effect manager of the frame's effects. The effect kinds come with
// the effects' own tables; until then the factory makes none and the manager has nothing to run.
#include <memory>
#include <string>

#include "foundation/meta_factory.h"
#include "foundation/vec2.h"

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

class HOMEffectManager {
public:
    static HOMEffectManager& Instance();
    // Tests only: the next Instance() makes a fresh manager.
    static void ResetForTests();

    HOMEffectManager() = default;
    virtual ~HOMEffectManager() = default;
    HOMEffectManager(const HOMEffectManager&) = delete;
    HOMEffectManager& operator=(const HOMEffectManager&) = delete;

    virtual void Update(float /*dt*/) { ++updates; }
    virtual void RenderUnderUI(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderOverUI(const math::Vec2& /*offset*/, float /*zoom*/) {}

    // Updates, counted for the tests.
    int updates = 0;
};

} // namespace hom
