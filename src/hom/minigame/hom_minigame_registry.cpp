/*
 * Tracks which mini-games are open and tells subscribers what happens to them. Push and Remove
 * edit the stack and notify the game directly below, while each event keeps its subscribers in a
 * map and calls them in ascending key order. The stack and the subscriber contexts are bare
 * pointers that nothing here deletes, so a game has to leave through Remove before it goes away.
 * Changes asked for during a Fire wait in two pending lists until the outermost Fire applies them.
 */
#include "hom/minigame/hom_minigame_registry.h"

#include <algorithm>

#include "hom/actions/hom_audio_manager.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

// Holds one entry per key: subscribing again under a used key overwrites the old callback and
// context instead of adding a second call.
template <typename Other> void HOMMinigameEventT<Other>::Add(const Entry& entry) {
    auto& slot = entries[entry.key];
    if (!slot) {
        slot = std::make_unique<Entry>();
    }
    *slot = entry;
}

template <typename Other>
void HOMMinigameEventT<Other>::Subscribe(int64_t key, KeyCallback callback, void* context) {
    Entry entry;
    entry.callback = callback;
    entry.key = key;
    entry.context = context;
    if (firing > 0) {
        pendingAdds.push_back(entry);
        return;
    }
    Add(entry);
}

template <typename Other>
void HOMMinigameEventT<Other>::SubscribeFunction(int64_t key, Function function, void* context) {
    Entry entry;
    entry.function = function;
    entry.key = key;
    entry.context = context;
    if (firing > 0) {
        pendingAdds.push_back(entry);
        return;
    }
    Add(entry);
}

template <typename Other> void HOMMinigameEventT<Other>::Unsubscribe(int64_t key) {
    if (firing > 0) {
        pendingRemovals.push_back(key);
        return;
    }
    entries.erase(key);
}

template <typename Other> void HOMMinigameEventT<Other>::Fire(HOMMinigameBase* game, Other* other) {
    // A callback may fire the same event again: the entries change only once the outermost call is done.
    ++firing;
    for (const auto& [key, entry] : entries) {
        // Subscribers get only the low 32 bits of their key, so key 4294967301 arrives as 5,
        // though the map keeps the two apart.
        const int32_t lowKey = static_cast<int32_t>(key);
        if (entry->function != nullptr) {
            entry->function(game, other, lowKey, entry->context);
        } else if (entry->callback != nullptr) {
            entry->callback(game, lowKey, entry->context);
        }
    }
    // A nested Fire leaves here with the depth still above zero, because an outer loop is still
    // walking the map and an erase could invalidate its iterator.
    if (--firing > 0 || (pendingAdds.empty() && pendingRemovals.empty())) {
        return;
    }
    std::vector<Entry> adds;
    adds.swap(pendingAdds);
    // Additions go in before removals, so a key queued in both lists ends up unsubscribed.
    for (const Entry& entry : adds) {
        Add(entry);
    }
    std::vector<int64_t> removals;
    removals.swap(pendingRemovals);
    for (int64_t key : removals) {
        entries.erase(key);
    }
}

// The member bodies live in this source file, so other sources can link only against the event
// types instantiated here.
template class HOMMinigameEventT<HOMMinigameBase>;
template class HOMMinigameEventT<HOMItem>;

HOMMinigameRegistry& HOMMinigameRegistry::Instance() {
    static HOMMinigameRegistry registry;
    return registry;
}

void HOMMinigameRegistry::ResetForTests() {
    HOMMinigameRegistry& registry = Instance();
    registry.stack.clear();
    for (auto& event : registry.events) {
        event = HOMMinigameEvent();
    }
    for (auto& event : registry.itemEvents) {
        event = HOMMinigameItemEvent();
    }
}

void HOMMinigameRegistry::Push(HOMMinigameBase* game) {
    stack.push_back(game);
    if (stack.size() >= 2) {
        // The child is already on the stack at this point, so Top() returns it during the call.
        stack[stack.size() - 2]->OnChildOpened(game);
    }
}

void HOMMinigameRegistry::Remove(HOMMinigameBase* game) {
    HOMMinigameBase* predecessor = nullptr;
    // Only closing the top game hands control back: with A below B, removing B notifies A, but
    // removing A notifies neither. This is worked out before the erase shifts the stack.
    if (!stack.empty() && stack.back() == game && stack.size() >= 2) {
        predecessor = stack[stack.size() - 2];
    }
    auto it = std::find(stack.begin(), stack.end(), game);
    if (it != stack.end()) {
        stack.erase(it);
    }
    // Runs whether or not the game was found on the stack, and after the erase.
    Fire(kDestroyed, game, nullptr);
    if (predecessor != nullptr) {
        HOMAudioManager::Instance().PlayMinigameEvent(predecessor, kSoundOnActivate);
        predecessor->OnChildClosed(game);
        Fire(kChildClosed, predecessor, game);
    }
}

HOMMinigameBase* HOMMinigameRegistry::Top() const {
    return stack.empty() ? nullptr : stack.back();
}

HOMMinigameBase* HOMMinigameRegistry::Previous(const HOMMinigameBase* game) const {
    for (size_t i = 1; i < stack.size(); ++i) {
        if (stack[i] == game) {
            return stack[i - 1];
        }
    }
    return nullptr;
}

HOMMinigameBase* HOMMinigameRegistry::FindByData(const MinigameInfo* record) const {
    for (HOMMinigameBase* game : stack) {
        if (game->record == record) {
            return game;
        }
    }
    return nullptr;
}

HOMMinigameBase* HOMMinigameRegistry::FindByKind(int kindCode, int direction,
                                                 const HOMMinigameBase* exclude) const {
    if (direction < 0) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if ((*it)->kindCode == kindCode && *it != exclude) {
                return *it;
            }
        }
        return nullptr;
    }
    for (HOMMinigameBase* game : stack) {
        if (game->kindCode == kindCode && game != exclude) {
            return game;
        }
    }
    return nullptr;
}

bool HOMMinigameRegistry::Contains(const HOMMinigameBase* game) const {
    return std::find(stack.begin(), stack.end(), game) != stack.end();
}

} // namespace hom
