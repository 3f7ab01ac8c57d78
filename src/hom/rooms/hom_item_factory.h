#pragma once
// Rooms, layouts and the room editor never construct items directly: they hand a layer or placement
// name ("name", "$scene", "#sprite" or "name[kind:extra]") to the factory, which derives the item's kind,
// name and extra text and calls the creator registered for the kind. An unregistered kind makes a
// sprite item.
#include <memory>
#include <string>

#include "foundation/named_set.h"

namespace hom {

class HOMItem;
class HOMRoom;

class HOMItemFactory {
public:
    using Creator = HOMItem* (*)(HOMRoom* room);

    struct Entry {
        std::string kind;
        Creator creator = nullptr;
    };

    static HOMItemFactory& Instance();
    // Tests only: the next Instance() makes a fresh factory with the framework's kinds.
    static void ResetForTests();

    HOMItemFactory();
    HOMItemFactory(const HOMItemFactory&) = delete;
    HOMItemFactory& operator=(const HOMItemFactory&) = delete;

    // An empty kind, a missing creator or a kind already registered is ignored.
    void Register(const std::string& kind, Creator creator);
    bool IsRegistered(const std::string& kind) const { return kinds.Find(kind) != nullptr; }
    // A new item, not yet initialised: the caller calls Init with the name and extra that came out.
    std::unique_ptr<HOMItem> CreateItem(const std::string& spec, HOMRoom* room, std::string& name,
                                        std::string& kind, std::string& extra) const;
    // The name, kind and extra of a spec, without making anything.
    static void ParseSpec(const std::string& spec, std::string& name, std::string& kind, std::string& extra);

private:
    num::NamedSet<Entry> kinds{true, true};
};

} // namespace hom
