#pragma once
// The stack of live mini-games in opening order, and the events through which other parts follow what the
// games do. Subscriptions made or dropped while an event fires take effect once it has finished.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct MinigameInfo;

namespace hom {

class HOMItem;
class HOMMinigameBase;

// Fired with (minigame, other); the item flavour with (minigame, room item).
template <typename Other> class HOMMinigameEventT {
public:
    // A key callback gets (minigame, key, context).
    using KeyCallback = void (*)(HOMMinigameBase* game, int32_t key, void* context);
    // A plain function gets (minigame, other, key, context).
    using Function = void (*)(HOMMinigameBase* game, Other* other, int32_t key, void* context);

    void Subscribe(int64_t key, KeyCallback callback, void* context);
    void SubscribeFunction(int64_t key, Function function, void* context);
    void Unsubscribe(int64_t key);
    void Fire(HOMMinigameBase* game, Other* other);

    bool IsSubscribed(int64_t key) const { return entries.count(key) != 0; }
    size_t GetCount() const { return entries.size(); }
    bool IsFiring() const { return firing > 0; }

private:
    struct Entry {
        KeyCallback callback = nullptr;
        Function function = nullptr;
        int64_t key = 0;
        void* context = nullptr;
    };

    void Add(const Entry& entry);

    std::map<int64_t, std::unique_ptr<Entry>> entries;
    std::vector<Entry> pendingAdds;
    std::vector<int64_t> pendingRemovals;
    // Depth of nested Fire calls.
    int firing = 0;
};

using HOMMinigameEvent = HOMMinigameEventT<HOMMinigameBase>;
using HOMMinigameItemEvent = HOMMinigameEventT<HOMItem>;

class HOMMinigameRegistry {
public:
    enum GameEvent : int {
        kStarted = 0,
        kRoundAdvanced = 1,
        kCompleted = 2,
        kFinished = 3,
        kClosed = 4,
        kNextGame = 5,
        kChildClosed = 6,
        kDestroyed = 7,
        kGameEventCount = 8,
    };
    enum ItemEvent : int {
        kCorrectItem = 0,
        kWrongItem = 1,
        kPickup = 2,
        kItemEventCount = 3,
    };

    static HOMMinigameRegistry& Instance();
    // Tests only: every subscription dropped and the stack emptied.
    static void ResetForTests();

    // Appends; the game that was the top before hears of its new child.
    void Push(HOMMinigameBase* game);
    void Remove(HOMMinigameBase* game);
    HOMMinigameBase* Top() const;
    // The entry directly below the game; none for the bottom entry or an absent game.
    HOMMinigameBase* Previous(const HOMMinigameBase* game) const;
    HOMMinigameBase* FindByData(const MinigameInfo* record) const;
    bool IsOpen(const MinigameInfo* record) const { return FindByData(record) != nullptr; }
    // From the top down when direction < 0, else from the bottom up.
    HOMMinigameBase* FindByKind(int kindCode, int direction, const HOMMinigameBase* exclude) const;
    bool Contains(const HOMMinigameBase* game) const;
    const std::vector<HOMMinigameBase*>& GetStack() const { return stack; }

    HOMMinigameEvent& GetEvent(int index) { return events[index]; }
    HOMMinigameItemEvent& GetItemEvent(int index) { return itemEvents[index]; }
    void Fire(int index, HOMMinigameBase* game, HOMMinigameBase* other) { events[index].Fire(game, other); }
    void FireItem(int index, HOMMinigameBase* game, HOMItem* item) { itemEvents[index].Fire(game, item); }

private:
    HOMMinigameRegistry() = default;

    std::vector<HOMMinigameBase*> stack;
    HOMMinigameEvent events[kGameEventCount];
    HOMMinigameItemEvent itemEvents[kItemEventCount];
};

} // namespace hom
