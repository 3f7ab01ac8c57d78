#pragma once
// Room-wide and item effects, and the effect manager of the frame's effects. The effect kinds come with
// the effects' own tables; until then the factory makes none and the manager has nothing to run.
#include <memory>
#include <string>

#include "foundation/vec2.h"

namespace hom {

class HOMRoom;

class HOMItemEffect {
public:
    HOMItemEffect(HOMRoom* room, const std::string& name, int kind) : room(room), name(name), kind(kind) {}
    virtual ~HOMItemEffect() = default;
    HOMItemEffect(const HOMItemEffect&) = delete;
    HOMItemEffect& operator=(const HOMItemEffect&) = delete;

    virtual void Start() { active = true; }
    virtual void Stop() { stopping = true; }
    virtual void StopNow() {
        active = false;
        stopping = true;
    }
    virtual void Tick(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    // Effects below keep running and showing.
    virtual bool LetsEffectsBelowRun() const { return true; }
    virtual bool ShowsItems() const { return true; }
    virtual bool PausesScene() const { return false; }
    // The object the effect hosts (a water controller, a lighting scene), or none.
    virtual void* GetContent() { return nullptr; }

    int GetKind() const { return kind; }
    const std::string& GetName() const { return name; }
    bool IsStopping() const { return stopping; }

    HOMRoom* room = nullptr;
    std::string name;
    int kind = 0;
    bool active = false;
    // Set to have the room remove the effect at its next update.
    bool finish = false;

protected:
    bool stopping = false;
};

class HOMItemEffectFactory {
public:
    // The effect of that name for the room, not started; none for an unknown kind.
    static std::unique_ptr<HOMItemEffect> Create(const std::string& name, HOMRoom* room);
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
