#pragma once
// Creators by kind name, the name compared without case: what a registry of kinds keeps. An empty name
// is not kept; a name already present takes a new creator only when asked to replace it.
#include <memory>
#include <string>

#include "foundation/named_set.h"

namespace num {

template <typename Creator> class CreatorSet {
public:
    void Register(const std::string& name, Creator creator, bool replace) {
        if (name.empty()) {
            return;
        }
        if (Entry* entry = entries.Find(name)) {
            if (replace) {
                entry->creator = creator;
            }
            return;
        }
        auto entry = std::make_unique<Entry>();
        entry->name = name;
        entry->creator = creator;
        entries.Add(name, entry);
    }

    // The name's creator; none for an unknown name.
    Creator Find(const std::string& name) const {
        const Entry* entry = entries.Find(name);
        return entry != nullptr ? entry->creator : nullptr;
    }

    bool IsRegistered(const std::string& name) const { return Find(name) != nullptr; }

private:
    struct Entry {
        std::string name;
        Creator creator = nullptr;
    };
    NamedSet<Entry> entries{true, true};
};

} // namespace num
