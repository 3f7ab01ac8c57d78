#pragma once
// A map from a 64-bit key (in practice an object's address) to a value pointer, walked in ascending key
// order; an owning map deletes its values when they are erased with delete, cleared or destroyed.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace num {

template <typename T> class KeyedMap {
public:
    using Key = int64_t;
    using ForEachFunction = void (*)(T* value, void* user);

    explicit KeyedMap(bool ownsValues) : ownsValues(ownsValues) {}
    ~KeyedMap() { Clear(); }
    KeyedMap(const KeyedMap&) = delete;
    KeyedMap& operator=(const KeyedMap&) = delete;

    // The key of an object: its address widened to 64 bits.
    static Key KeyOf(const void* object) { return static_cast<Key>(reinterpret_cast<intptr_t>(object)); }

    T* Find(Key key) const {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : it->second;
    }

    // False when the key is present; the value then stays with the caller.
    bool Insert(Key key, T* value) { return entries.emplace(key, value).second; }

    // False when the key is absent. The value is deleted only when asked and the map owns it.
    bool Erase(Key key, bool destroy) {
        auto it = entries.find(key);
        if (it == entries.end()) {
            return false;
        }
        T* value = it->second;
        entries.erase(it);
        if (destroy && ownsValues) {
            std::default_delete<T>()(value);
        }
        return true;
    }

    void ForEach(ForEachFunction function, void* user) const {
        if (function == nullptr) {
            return;
        }
        for (const auto& entry : entries) {
            function(entry.second, user);
        }
    }
    template <typename F> void ForEach(F&& function) const {
        for (const auto& entry : entries) {
            function(entry.first, entry.second);
        }
    }

    // The keys in ascending order, for walks whose calls may change the map.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        keys.reserve(entries.size());
        for (const auto& entry : entries) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    void Clear() {
        // Swapped out first, so that a value's destructor that looks into the map finds it empty.
        std::map<Key, T*> old;
        old.swap(entries);
        if (ownsValues) {
            for (auto& entry : old) {
                std::default_delete<T>()(entry.second);
            }
        }
    }

    int Count() const { return static_cast<int>(entries.size()); }
    bool Empty() const { return entries.empty(); }
    bool OwnsValues() const { return ownsValues; }

private:
    std::map<Key, T*> entries;
    bool ownsValues;
};

} // namespace num
