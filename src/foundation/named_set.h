#pragma once
// A registry keyed by the name hash alone: two names with one hash are one key. The first entry of a
// name wins. An owning set deletes its items when cleared or destroyed.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/hash.h"

namespace num {

template <typename T> class NamedSet {
public:
    using Map = std::unordered_map<uint32_t, T*>;
    using ForEachFunction = void (*)(T* item, void* user);

    NamedSet(bool ownsItems, bool ignoreCase) : ownsItems(ownsItems), ignoreCase(ignoreCase) {}
    virtual ~NamedSet() { Clear(); }

    NamedSet(const NamedSet&) = delete;
    NamedSet& operator=(const NamedSet&) = delete;
    NamedSet(NamedSet&& other) noexcept
        : map(std::move(other.map)), ownsItems(other.ownsItems), ignoreCase(other.ignoreCase) {
        other.map.clear();
    }
    NamedSet& operator=(NamedSet&& other) noexcept {
        if (this != &other) {
            Clear();
            map = std::move(other.map);
            other.map.clear();
            ownsItems = other.ownsItems;
            ignoreCase = other.ignoreCase;
        }
        return *this;
    }

    uint32_t Hash(const char* name) const { return util::HashName(name, ignoreCase); }
    uint32_t Hash(const std::string& name) const { return util::HashName(name.c_str(), ignoreCase); }
    // The hash of a name made of parts, carried on from the hash of those before.
    uint32_t HashOn(uint32_t hash, const char* more) const {
        return util::HashNameOn(hash, more, ignoreCase);
    }

    // False, storing nothing, when the name already holds an item; the caller then keeps the item.
    bool Add(const std::string& name, T* item) { return AddHashed(Hash(name), item); }
    bool AddRecord(const std::string& name, T* item) { return Add(name, item); }
    // Ownership moves to the set only on success; on failure the pointer stays with the caller.
    bool Add(const std::string& name, std::unique_ptr<T>& item) {
        if (!Add(name, item.get())) {
            return false;
        }
        if (ownsItems) {
            item.release();
        }
        return true;
    }

    bool AddHashed(uint32_t key, T* item) {
        auto it = map.find(key);
        if (it != map.end()) {
            if (it->second != nullptr) {
                return false;
            }
            it->second = item;
            return true;
        }
        map.emplace(key, item);
        return true;
    }

    T* Find(const std::string& name) const { return FindHashed(Hash(name)); }
    T* Find(const char* name) const { return FindHashed(Hash(name)); }
    T* FindHashed(uint32_t key) const {
        auto it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    }
    bool Has(const std::string& name) const { return Find(name) != nullptr; }

    // Takes the entry out of the set; deletes the item when the set owns it.
    bool Remove(const std::string& name) { return RemoveHashed(Hash(name)); }
    bool RemoveHashed(uint32_t key) {
        auto it = map.find(key);
        if (it == map.end()) {
            return false;
        }
        T* item = it->second;
        map.erase(it);
        if (ownsItems) {
            Destroy(item);
        }
        return true;
    }
    int Count() const { return static_cast<int>(map.size()); }
    bool Empty() const { return map.empty(); }

    // Position in the map's own order, which callers must treat as arbitrary.
    T* GetAt(int index) const {
        if (index < 0 || index >= Count()) {
            return nullptr;
        }
        auto it = map.begin();
        std::advance(it, index);
        return it->second;
    }

    void ForEach(ForEachFunction function, void* user) const {
        if (function == nullptr) {
            return;
        }
        for (const auto& entry : map) {
            function(entry.second, user);
        }
    }
    template <typename F> void ForEach(F&& function) const {
        for (const auto& entry : map) {
            function(entry.second);
        }
    }

    void Clear() {
        // Swap out first so that an item's destructor that looks into the set sees it empty.
        Map old;
        old.swap(map);
        if (ownsItems) {
            for (auto& entry : old) {
                Destroy(entry.second);
            }
        }
    }
    void DeleteAll() { Clear(); }

    bool OwnsItems() const { return ownsItems; }
    bool IgnoresCase() const { return ignoreCase; }

    typename Map::const_iterator begin() const { return map.begin(); }
    typename Map::const_iterator end() const { return map.end(); }

private:
    static void Destroy(T* item) { std::default_delete<T>()(item); }

    Map map;
    bool ownsItems;
    bool ignoreCase;
};

} // namespace num

namespace util {

template <typename T> bool PointerVectorContains(const std::vector<T*>& items, const T* item) {
    for (const T* p : items) {
        if (p == item) {
            return true;
        }
    }
    return false;
}

} // namespace util
