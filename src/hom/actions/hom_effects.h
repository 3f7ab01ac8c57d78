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
