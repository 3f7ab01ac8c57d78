#pragma once
// The shared base of the collection games: items of the item list are dealt onto layout waypoints
// ("slots"); the player picks a slot that matches by itself or two that match as a pair; matched items
// leave their slots and fly, turning once, to the free waypoints of a found area. The kinds supply the
// deal, the match rule and the slot count and tune the flow through yes/no hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

struct HOMLayoutWaypoint;
class HOMMinigameCollection;

// One dealt item.
struct HOMCollectionSlot {
    // The kind's value for the deal (pairs share one).
    int32_t tag = 0;
    // None once the item has left the slot.
    HOMItem* item = nullptr;
    HOMLayoutWaypoint* waypoint = nullptr;
    bool collected = false;
    // Cleared away by the hint: its item may still be flying off, but it is out of play.
    bool takenByHint = false;
};

struct HOMCollectPath {
    // Never attached: the flights leave their effects where they were spawned.
    void* follow = nullptr;
    math::Vec2 from{0.0f, 0.0f};
    math::Vec2 to{0.0f, 0.0f};
    float rotationFrom = 0.0f;
    float rotationTo = 0.0f;
    // 0: the two picks meet; 1: the flight to the found area.
    uint8_t phase = 0;
};

// The flight of one collected item: a pair first meets in the middle, pauses, then flies on.
class HOMCollectAnim {
public:
    static constexpr float kFlightSeconds = 0.7f;
    static constexpr float kMeetSeconds = 0.3f;
    static constexpr float kPauseSeconds = 0.4f;

    HOMCollectAnim(HOMMinigameCollection* owner, HOMItem* item, HOMLayoutWaypoint* target,
                   HOMLayoutWaypoint* origin, HOMLayoutWaypoint* partner);
    virtual ~HOMCollectAnim();
    HOMCollectAnim(const HOMCollectAnim&) = delete;
    HOMCollectAnim& operator=(const HOMCollectAnim&) = delete;

    virtual void Start();
    virtual void Finish();
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float zoom);
    // The effect named the game's Name + suffix, at position.
    void SpawnFX(const std::string& suffix, const math::Vec2& position);
    bool IsFlightDone() const { return flight.remaining < 0.0f; }

    HOMMinigameCollection* owner = nullptr;
    HOMItem* item = nullptr;
    HOMLayoutWaypoint* target = nullptr;
    HOMLayoutWaypoint* origin = nullptr;
    HOMLayoutWaypoint* partner = nullptr;
    math::Counter flight{kFlightSeconds};
    math::Counter meet{kMeetSeconds};
    math::Counter pause{kPauseSeconds};
    int32_t spinTurns = 1;
    // No found waypoint was free: the item goes with the flight.
    bool ownsItem = false;
    bool enableFX = false;
    std::vector<HOMCollectPath> paths;
};

class HOMMinigameCollection : public HOMMinigameBase {
public:
    // Pick results: ignored, used, swallowed.
    static constexpr int kIgnored = 0;
    static constexpr int kSwallowed = 3;
    static constexpr int kCursorLock = 7;
    static constexpr int kClickLock = 6;

    explicit HOMMinigameCollection(HOMRoom* room);
    ~HOMMinigameCollection() override;

    bool CanCheatSolve() override { return !IsBusy(); }
    void Load(const MinigameInfo* data) override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    int ClickItem(HOMMinigameItem& item) override;
    void OnClickOutside() override;
    void EndRound(bool skip, bool won) override;
    bool IsBusy() override;
    // Between a round's last pick and the next deal nothing is left to point at.
    bool HintWaits() override { return redealPending || IsBusy(); }
    void ValidateContent() override;

    // What the kinds tune.
    virtual bool UsesSelection() { return true; }
    virtual bool EndsRoundOnMatch() { return false; }
    virtual bool MovesToFoundArea() { return true; }
    virtual bool FreesSlotOnCollect() { return true; }
    virtual bool HoldsCursorLock() { return true; }
    virtual bool AlwaysEndDelay() { return false; }
    virtual int GetSlotCount() = 0;
    virtual void Deal(bool redeal) = 0;
    // second is none when one slot is tested on its own.
    virtual bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) = 0;
    virtual bool CanSelect(HOMCollectionSlot* /*slot*/) { return true; }
    virtual bool WinsWhenDone() { return true; }
    virtual bool CompletesWhenMatched() { return true; }
    virtual void OnEntryGathered(const ItemListRow* /*entry*/) {}
    // The item list's entries of this round, statics apart; either list may be none.
    virtual void GatherEntries(std::vector<const ItemListRow*>* regular,
                               std::vector<const ItemListRow*>* statics);
    // Deals count copies of the entry onto waypoints taken out of the list (type -1: any); true when every
    // copy was made.
    virtual bool DealEntryAs(const std::string& name, const std::string& text, int32_t tag, int count,
                             std::vector<HOMLayoutWaypoint*>& waypoints, int type);
    virtual bool DealEntry(const std::string& name, int32_t tag, int count,
                           std::vector<HOMLayoutWaypoint*>& waypoints, int type);
    virtual void OnSlotDealt(HOMCollectionSlot* /*slot*/) {}
    // second may be none.
    virtual void CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second);
    virtual HOMLayoutWaypoint* FindFreeFoundWaypoint();
    virtual void GetSlotWaypoints(std::vector<HOMLayoutWaypoint*>& out);

    bool HoldsLock() const { return lockHeld; }
    // Takes every laid-out item off the board (the item animation lets go of each first) and forgets
    // the slots, the selection and the flights: a new round starts from an empty board.
    void ResetItems();

    std::vector<HOMLayoutWaypoint*> slotWaypoints;
    std::vector<HOMLayoutWaypoint*> foundWaypoints;
    std::vector<std::unique_ptr<HOMCollectionSlot>> slots;
    HOMCollectionSlot* selected = nullptr;
    HOMCollectionSlot* hovered = nullptr;
    int32_t matchedCount = 0;
    int32_t neededCount = 1;
    int32_t roundScaling = 0;
    int32_t maxScaling = 0;
    bool useFoundIcon = false;
    bool enableAnimation = false;
    bool shuffleIncorrect = false;
    bool disableToggle = false;
    bool enableFX = false;
    bool limitedSlots = false;
    int32_t customSlotType1 = -1;
    int32_t customSlotType2 = -1;
    HOMCollectionSlot* justDeselected = nullptr;
    std::vector<std::unique_ptr<HOMCollectAnim>> flights;
    bool redealPending = false;

private:
    void ReadCustomSlotTypes(const std::string& customData);
    void Highlight(HOMCollectionSlot* slot, bool on, bool notify);
    void MatchMade(HOMCollectionSlot* first, HOMCollectionSlot* second, HOMItem* item);
    void WrongPick(HOMItem* item);
    void TrackHover();
    void ClearBoard();

    // Start and Restart both start the game; the lock is raised once and lowered once.
    bool lockHeld = false;
    // Collected items that had no found waypoint and no flight to take them.
    std::vector<std::unique_ptr<HOMItem>> strayItems;
};

} // namespace hom
