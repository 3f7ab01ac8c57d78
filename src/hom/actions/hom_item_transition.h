#pragma once
// Item flights and other item transitions ("go_inv", "found_item" ...), run by one manager. The kinds
// come with the transitions' own tables; until then none is made and nothing flies.
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"

struct ItemInfo;

namespace hom {

class HOMItem;
class HOMRoom;

class HOMItemTransition {
public:
    virtual ~HOMItemTransition() = default;
    virtual void Tick(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void Finish() { finished = true; }
    virtual bool IsBlocking() const { return false; }

    HOMItem* item = nullptr;
    HOMRoom* room = nullptr;
    const ItemInfo* record = nullptr;
    bool finished = false;
};

class HOMItemTransitionManager {
public:
    static HOMItemTransitionManager& Instance();
    // Tests only: the next Instance() makes a fresh manager.
    static void ResetForTests();

    HOMItemTransitionManager() = default;
    virtual ~HOMItemTransitionManager();
    HOMItemTransitionManager(const HOMItemTransitionManager&) = delete;
    HOMItemTransitionManager& operator=(const HOMItemTransitionManager&) = delete;

    // The transition of that kind for a room item, or none.
    virtual HOMItemTransition* Create(const std::string& spec, HOMItem* item, HOMRoom* room, HOMItem* target);
    // The transition of that kind for an inventory record, or none.
    virtual HOMItemTransition* CreateForRecord(const std::string& spec, const ItemInfo* record, HOMRoom* room,
                                               bool flag);
    // Finishes at once every transition of the room and item (null: any).
    void Cancel(const HOMRoom* room, const HOMItem* item);
    bool IsBusy() const;
    bool IsBlocking() const;
    bool IsRecordFlying(const ItemInfo* record) const;
    void Tick(float dt);
    void RenderAll(const math::Vec2& offset, float zoom);

    // The manager owns the transition from here on.
    void Add(HOMItemTransition* transition);
    int Count() const { return int(transitions.size()); }

    // Cancel calls, counted for the tests.
    int cancelCount = 0;

private:
    std::vector<std::unique_ptr<HOMItemTransition>> transitions;
};

} // namespace hom
