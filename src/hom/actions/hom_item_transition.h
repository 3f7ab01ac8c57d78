#pragma once
// Item transitions: short animations that carry a room item (or an items-table record) somewhere and
// change the game at their start and end. "go_inv" (and "default") pulse the picture in place, then fly
// it to its inventory slot; "found_item" pops a found item in place; "go_waypoint" glides an item to a
// layout waypoint. A factory makes them by kind name; one manager ticks, draws, cancels and deletes them.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

struct ItemInfo;

namespace hom {

class HOMItem;
class HOMRoom;
struct HOMLayoutWaypoint;

class HOMItemTransition {
public:
    HOMItemTransition(HOMItem* item, HOMRoom* room, const ItemInfo* itemData);
    virtual ~HOMItemTransition() = default;
    HOMItemTransition(const HOMItemTransition&) = delete;
    HOMItemTransition& operator=(const HOMItemTransition&) = delete;

    // Advances the main clock; once it has run out: Finish, then done.
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& /*cameraOffset*/, float /*zoom*/) {}
    virtual void Start() {}
    virtual void Finish() {}
    virtual bool BlocksInput() const { return true; }

    // Without gaps, the small fields last where a subclass's flags fit: every find makes a transition.
    HOMItem* item = nullptr;
    HOMRoom* room = nullptr;
    const ItemInfo* itemData = nullptr;
    std::string args;
    math::Vec2 from;
    math::Vec2 to;
    math::Counter counter{1.0f, 1.0f};
    const HOMLayoutWaypoint* target = nullptr;
    int count = 1;
    bool done = false;
    // The reward popup's flights go on while it is open.
    bool runsOverPopups = false;
};

// A picture that pulses in place for the delay, then flies in a line while it pulses once more.
class HOMItemTransitionFly : public HOMItemTransition {
public:
    using HOMItemTransition::HOMItemTransition;

    void Tick(float dt) override;
    void Render(const math::Vec2& cameraOffset, float zoom) override;
    virtual float GetPulseAmplitude() const { return 0.6f; }
    virtual float GetArcHeight() const { return 0.0f; }
    virtual int GetSpinCount() const { return 0; }
    virtual bool FitsItemSize() const = 0;
    virtual bool KeepsOnScreen() const { return true; }

    // A delay or duration of 0 or less leaves out the pulse or the flight.
    void Setup(const std::string& image, const math::Vec2& fromPoint, const math::Vec2& toPoint, float delay,
               float duration);
    // Setup with a picture another sprite has loaded; false, with nothing set up, when it cannot be shared.
    bool SetupFrom(const ui::UISprite& picture, const math::Vec2& fromPoint, const math::Vec2& toPoint,
                   float delay, float duration);

    // In the room the base leaves at its end, not after the sprite: a found item's pop in four cache lines.
    bool hasDelay = true;
    bool flies = false;
    ui::UISprite sprite;
    math::Counter delayCounter{0.7f, 0.7f};

private:
    void SetClocks(const math::Vec2& fromPoint, const math::Vec2& toPoint, float delay, float duration);
    // Fits the picture set up to the item and keeps the end point on the screen.
    void FitPicture();
};

// "default" and "go_inv": to the inventory slot that shows the item; the slot shows the unit on landing.
class HOMItemTransitionInventory : public HOMItemTransitionFly {
public:
    HOMItemTransitionInventory(HOMItem* item, HOMRoom* room, const ItemInfo* itemData);

    void Start() override;
    void Finish() override;
    bool BlocksInput() const override { return blocksInput; }
    bool FitsItemSize() const override { return fitsItemSize; }

    std::string itemName;
    bool blocksInput = false;
    bool fitsItemSize = false;
    // The inventory took the unit at the start (and holds it back until the landing).
    bool added = false;
};

// "found_item": the item vanishes and its picture pops in place; nothing flies.
class HOMItemTransitionFound : public HOMItemTransitionFly {
public:
    using HOMItemTransitionFly::HOMItemTransitionFly;

    void Start() override;
    bool BlocksInput() const override { return false; }
    bool FitsItemSize() const override { return true; }
};

// "go_waypoint": the item glides, turns and changes layer toward a waypoint of the room's layout.
class HOMItemTransitionWaypoint : public HOMItemTransition {
public:
    HOMItemTransitionWaypoint(HOMItem* item, HOMRoom* room);

    void Tick(float dt) override;
    void Start() override;
    void Finish() override;

    int startLayer = 0;
    int endLayer = 0;
    float startRotation = 0.0f;
    float endRotation = 0.0f;
};

class HOMItemTransitionFactory {
public:
    using ItemCreator = HOMItemTransition* (*)(HOMItem* item, HOMRoom* room);
    using DataCreator = HOMItemTransition* (*)(const ItemInfo* itemData, HOMRoom* room);
    struct Creators {
        std::string name;
        ItemCreator itemCreator = nullptr;
        DataCreator dataCreator = nullptr;
    };

    static HOMItemTransitionFactory& Instance();

    HOMItemTransitionFactory();
    HOMItemTransitionFactory(const HOMItemTransitionFactory&) = delete;
    HOMItemTransitionFactory& operator=(const HOMItemTransitionFactory&) = delete;

    // A name already present keeps its creators unless replace is set.
    void Register(const std::string& name, ItemCreator itemCreator, DataCreator dataCreator, bool replace);
    // An unknown kind makes "default".
    HOMItemTransition* CreateForItem(const std::string& kind, HOMItem* item, HOMRoom* room);
    HOMItemTransition* CreateForData(const std::string& kind, const ItemInfo* itemData, HOMRoom* room);

private:
    const Creators* Lookup(const std::string& kind) const;

    num::NamedSet<Creators> creators{true, true};
    // The last kind asked for and what it found: a hidden-object scene asks for the same kind on each find.
    mutable std::string lastKind;
    mutable const Creators* lastFound = nullptr;
};

class HOMItemTransitionManager {
public:
    static HOMItemTransitionManager& Instance();
    // Tests only: the next Instance() makes a fresh manager.
    static void ResetForTests();
    // Tests only: this manager (a recording one) answers Instance() until the next reset.
    static void SetInstanceForTests(std::unique_ptr<HOMItemTransitionManager> manager);

    HOMItemTransitionManager();
    virtual ~HOMItemTransitionManager();
    HOMItemTransitionManager(const HOMItemTransitionManager&) = delete;
    HOMItemTransitionManager& operator=(const HOMItemTransitionManager&) = delete;

    // spec is kind or kind[args]; the transition starts at once and is the manager's. None on failure.
    virtual HOMItemTransition* Create(const std::string& spec, HOMItem* item, HOMRoom* room,
                                      const HOMLayoutWaypoint* target);
    virtual HOMItemTransition* CreateForData(const std::string& spec, const ItemInfo* itemData, HOMRoom* room,
                                             const HOMLayoutWaypoint* target, int count);
    // The rooms' form: one unit, no target.
    virtual HOMItemTransition* CreateForRecord(const std::string& spec, const ItemInfo* record, HOMRoom* room,
                                               bool flag);

    // Finishes and deletes every transition of the room and item (null: any); no other end effect.
    void Cancel(const HOMRoom* room, const HOMItem* item);
    bool IsBusy() const { return !transitions.empty(); }
    bool IsBlocking() const;
    bool Contains(const HOMItemTransition* transition) const;
    bool HasTransitionFor(const HOMItem* item, const ItemInfo* itemData) const;
    bool IsRecordFlying(const ItemInfo* record) const { return HasTransitionFor(nullptr, record); }
    // While a popup is open only the transitions that run over popups tick and draw.
    void Tick(float dt);
    void RenderAll(const math::Vec2& cameraOffset, float zoom);
    void Purge();
    void Remove(HOMItemTransition* transition, bool destroy);
    void Clear();

    // The manager owns the transition from here on.
    void Add(HOMItemTransition* transition);
    int Count() const { return int(transitions.size()); }
    const std::vector<HOMItemTransition*>& GetTransitions() const { return transitions; }

    // The storage of a finished "found_item" transition to make the next one in; none when there is none.
    // Its taker owns it.
    void* TakeSpareFound();

    // Cancel calls, counted for the tests.
    int cancelCount = 0;

private:
    struct PendingRemoval {
        HOMItemTransition* transition = nullptr;
        bool destroy = false;
    };
    void BeginIteration() { iterating = true; }
    void EndIteration();
    void RemoveNow(HOMItemTransition* transition, bool destroy);
    bool PopupOpen() const;
    // Deletes the transition, or keeps a found item's pop's storage for the next one.
    void Destroy(HOMItemTransition* transition);

    std::vector<HOMItemTransition*> transitions;
    std::vector<HOMItemTransition*> pendingAdds;
    std::vector<PendingRemoval> pendingRemovals;
    bool iterating = false;
    std::vector<void*> spareFound;
    // The most transitions alive at once.
    size_t peakCount = 0;
};

} // namespace hom
