/*
 * Keeps two lists of raw item pointers, the registered and the selected, and fires an event on
 * changes to them. An item is registered once, may then be selected, and is unregistered before it
 * is destroyed, since the lookups read through the stored pointers. Each list is changed before
 * its event fires, so a listener sees the new state.
 */
#include "hom/actions/hom_item_registry.h"

#include <algorithm>

#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"

namespace hom {

namespace {
std::unique_ptr<HOMItemRegistry>& Slot() {
    static std::unique_ptr<HOMItemRegistry> registry;
    return registry;
}

bool Erase(std::vector<HOMItem*>& list, const HOMItem* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Folds only a to z, so the result does not depend on the locale: "Key_a" equals "KEY_A", while
// bytes outside ASCII must match exactly.
bool SameAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

HOMItemRegistry& HOMItemRegistry::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMItemRegistry>();
    return *Slot();
}

void HOMItemRegistry::ResetForTests() {
    Slot().reset();
}

void HOMItemRegistry::Register(HOMItem* item) {
    if (!item)
        return;
    items.push_back(item);
    OnItemCreated.Fire(item);
}

void HOMItemRegistry::Unregister(HOMItem* item) {
    if (!item)
        return;
    // Makes SetSelected drop the item without its event, as listeners are about to hear that it is
    // destroyed.
    unregistering = true;
    SetSelected(item, false);
    Erase(items, item);
    OnItemDestroyed.Fire(item);
    unregistering = false;
}

void HOMItemRegistry::NotifyInitialised(HOMItem* item) {
    if (item)
        OnItemInitialised.Fire(item);
}

bool HOMItemRegistry::IsRegistered(const HOMItem* item) const {
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

HOMItem* HOMItemRegistry::FindByName(const std::string& name, bool byDataName) const {
    for (HOMItem* item : items) {
        const std::string& own = (byDataName && item->data) ? item->data->Name : item->name;
        if (SameAscii(own, name))
            return item;
    }
    return nullptr;
}

bool HOMItemRegistry::IsSelected(const HOMItem* item) const {
    return item && std::find(selected.begin(), selected.end(), item) != selected.end();
}

void HOMItemRegistry::SetSelected(HOMItem* item, bool on) {
    if (!item)
        return;
    if (on) {
        // Selecting twice must neither list the item twice nor repeat the event.
        if (IsSelected(item))
            return;
        selected.push_back(item);
        OnItemSelected.Fire(item);
    } else if (Erase(selected, item) && !unregistering) {
        OnItemDeselected.Fire(item);
    }
}

void HOMItemRegistry::ClearSelection(const HOMRoom* room, bool notify) {
    if (selected.empty())
        return;
    if (!room && !notify) {
        selected.clear();
        return;
    }
    // Walks down so that an erase shifts only entries already passed. If a listener empties a list
    // of three at index 2, indexes 1 and 0 fail the size check and are skipped.
    for (size_t i = selected.size(); i-- > 0;) {
        if (i >= selected.size())
            continue; // a listener dropped entries
        HOMItem* item = selected[i];
        if (room && item->room != room)
            continue;
        selected.erase(selected.begin() + long(i));
        if (notify)
            OnItemDeselected.Fire(item);
    }
}

} // namespace hom
