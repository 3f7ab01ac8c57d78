#pragma once
// A scripted action of a room or an item, and the factory that makes the actions of a named group. The
// action kinds come with the actions' own tables; until then the factory makes none.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"

struct ActionInfo;

namespace hom {

class HOMRoom;
class HOMItem;

class HOMAction {
public:
    HOMAction(HOMRoom* room, const ActionInfo* record, HOMItem* item);
    virtual ~HOMAction() = default;
    HOMAction(const HOMAction&) = delete;
    HOMAction& operator=(const HOMAction&) = delete;

    // Marks the action fired and runs it.
    void Start();
    virtual void Execute() {}
    virtual void Finish() { finished = true; }
    virtual void Tick(float dt);
    virtual bool IsBlocking() const { return true; }
    virtual bool IsFinished() const;
    virtual bool AffectsAlpha() const { return false; }
    virtual float GetAlpha() const { return 1.0f; }
    virtual bool AffectsScale() const { return false; }
    virtual float GetScale() const { return 1.0f; }
    virtual bool AffectsGlow() const { return false; }

    // The start delay runs while its remaining time is 0 or more.
    bool HasPendingDelay() const { return delay.remaining >= 0.0f; }
    // Neither fired nor finished, and no start delay pending.
    bool IsReadyToStart() const { return !started && !finished && !HasPendingDelay(); }

    HOMRoom* room = nullptr;
    const ActionInfo* record = nullptr;
    HOMItem* item = nullptr;
    bool started = false;
    bool finished = false;
    math::Counter delay{0.0f, -1.0f};
    // Running time after the start; a duration of 0 or less means no time limit.
    math::Counter duration{0.0f, -1.0f};
};

class HOMActionFactory {
public:
    static HOMActionFactory& Instance();
    // Tests: installs a factory of their own (the manager takes it); null puts the plain one back.
    static void SetInstance(std::unique_ptr<HOMActionFactory> factory);

    HOMActionFactory() = default;
    virtual ~HOMActionFactory() = default;
    HOMActionFactory(const HOMActionFactory&) = delete;
    HOMActionFactory& operator=(const HOMActionFactory&) = delete;

    // Appends the actions of the named group, or the one inline action, for the room and item.
    virtual void CreateActions(std::vector<HOMAction*>& out, const std::string& name, HOMRoom* room,
                               HOMItem* item);
};

} // namespace hom
