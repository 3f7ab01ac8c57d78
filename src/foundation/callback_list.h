#pragma once
// Keyed listeners fired with one argument, in ascending key order. A listener may add or remove
// listeners, itself included, from inside its call: such changes wait until the outermost firing pass
// has ended, so the walk never skips or repeats a listener.
#include <cstdint>
#include <vector>

#include "foundation/keyed_map.h"

namespace num {

template <typename Arg> class CallbackList {
public:
    using Key = int64_t;
    using Function = void (*)(Arg argument, Key key, intptr_t value);

    struct Listener {
        Function callback = nullptr;
        Key key = 0;
        intptr_t value = 0;
    };

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    static Key KeyOf(const void* object) { return KeyedMap<Listener>::KeyOf(object); }

    // Registers the listener of the key, or gives an existing one the new callback and value.
    void Add(Key key, Function callback, intptr_t value) {
        if (firing > 0) {
            pendingAdds.push_back(Listener{callback, key, value});
            return;
        }
        if (Listener* present = entries.Find(key)) {
            present->callback = callback;
            present->value = value;
            return;
        }
        entries.Insert(key, new Listener{callback, key, value});
    }

    void Remove(Key key) {
        if (firing > 0) {
            pendingRemovals.push_back(key);
            return;
        }
        entries.Erase(key, true);
    }

    // Every listener is called as callback(argument, key, value).
    void Fire(Arg argument) {
        ++firing;
        for (Key key : entries.Keys()) {
            Listener* listener = entries.Find(key);
            if (listener != nullptr && listener->callback != nullptr) {
                listener->callback(argument, listener->key, listener->value);
            }
        }
        if (--firing > 0) {
            return;
        }
        if (clearRequested) {
            clearRequested = false;
            pendingAdds.clear();
            pendingRemovals.clear();
            entries.Clear();
            return;
        }
        std::vector<Listener> adds;
        adds.swap(pendingAdds);
        std::vector<Key> removals;
        removals.swap(pendingRemovals);
        for (const Listener& add : adds) {
            Add(add.key, add.callback, add.value);
        }
        for (Key key : removals) {
            entries.Erase(key, true);
        }
    }

    // While firing, the list empties once the pass has ended.
    void Clear() {
        if (firing > 0) {
            clearRequested = true;
            return;
        }
        pendingAdds.clear();
        pendingRemovals.clear();
        entries.Clear();
    }

    bool Has(Key key) const { return entries.Find(key) != nullptr; }
    const Listener* Find(Key key) const { return entries.Find(key); }
    int Count() const { return entries.Count(); }
    bool IsFiring() const { return firing > 0; }

private:
    KeyedMap<Listener> entries{true};
    int firing = 0;
    bool clearRequested = false;
    std::vector<Listener> pendingAdds;
    std::vector<Key> pendingRemovals;
};

} // namespace num
