#pragma once
// An ordered list of objects with unique names: {object, name hash} entries in insertion order. Names
// are compared through their hash (upper-cased when the list ignores case). An owning list deletes its
// objects when cleared or destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/hash.h"

namespace num {

template <typename P> class NamedList {
    static_assert(std::is_pointer_v<P>, "a named list holds object pointers");
    using T = std::remove_pointer_t<P>;

public:
    struct Entry {
        P item;
        uint32_t hash;
    };

    NamedList(bool ownsItems, bool ignoreCase) : ownsItems(ownsItems), ignoreCase(ignoreCase) {}
    virtual ~NamedList() { DeleteAll(); }
    NamedList(const NamedList&) = delete;
    NamedList& operator=(const NamedList&) = delete;

    uint32_t Hash(const std::string& name) const { return util::HashName(name.c_str(), ignoreCase); }

    // Each add is refused (false, nothing stored, the caller keeps the object) when the name is present.
    bool AddTail(const std::string& name, P item) {
        if (item == nullptr || IndexOf(Hash(name)) >= 0)
            return false;
        entries.push_back({item, Hash(name)});
        return true;
    }
    bool AddHead(const std::string& name, P item) {
        if (item == nullptr || IndexOf(Hash(name)) >= 0)
            return false;
        entries.insert(entries.begin(), Entry{item, Hash(name)});
        return true;
    }
    // Before the entry named before; at the end when there is none of that name.
    bool AddBefore(const std::string& before, const std::string& name, P item) {
        if (item == nullptr || IndexOf(Hash(name)) >= 0)
            return false;
        const int at = IndexOf(Hash(before));
        if (at < 0)
            entries.push_back({item, Hash(name)});
        else
            entries.insert(entries.begin() + at, Entry{item, Hash(name)});
        return true;
    }

    P Find(const std::string& name) const {
        const int at = IndexOf(Hash(name));
        return at < 0 ? nullptr : entries[size_t(at)].item;
    }
    bool Has(const std::string& name) const { return IndexOf(Hash(name)) >= 0; }

    // Takes the object out without deleting it; false when it is not listed.
    bool Detach(const T* item) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].item == item) {
                entries.erase(entries.begin() + long(i));
                return true;
            }
        }
        return false;
    }

    // Empties the list, deleting the objects when it owns them.
    void DeleteAll() {
        std::vector<Entry> old;
        old.swap(entries);
        if (ownsItems)
            for (Entry& e : old)
                std::default_delete<T>()(e.item);
    }

    int Count() const { return int(entries.size()); }
    bool Empty() const { return entries.empty(); }
    P At(int index) const { return index < 0 || index >= Count() ? nullptr : entries[size_t(index)].item; }
    const std::vector<Entry>& Entries() const { return entries; }

private:
    int IndexOf(uint32_t hash) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].hash == hash)
                return int(i);
        return -1;
    }

    std::vector<Entry> entries;
    bool ownsItems;
    bool ignoreCase;
};

} // namespace num
