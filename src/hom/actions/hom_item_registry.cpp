#include "hom/actions/hom_item_registry.h"

#include <algorithm>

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
    added.Fire(item);
}

void HOMItemRegistry::Unregister(HOMItem* item) {
    if (!item)
        return;
    Erase(selection, item);
    if (Erase(items, item))
        removed.Fire(item);
}

void HOMItemRegistry::NotifyReady(HOMItem* item) {
    if (item)
        ready.Fire(item);
}

bool HOMItemRegistry::IsSelected(const HOMItem* item) const {
    return item && std::find(selection.begin(), selection.end(), item) != selection.end();
}

void HOMItemRegistry::SetSelected(HOMItem* item, bool on) {
    if (!item)
        return;
    if (on) {
        if (IsSelected(item))
            return;
        selection.push_back(item);
        selected.Fire(item);
    } else if (Erase(selection, item)) {
        deselected.Fire(item);
    }
}

void HOMItemRegistry::DeselectRoom(const HOMRoom* room, bool notify) {
    std::vector<HOMItem*> dropped;
    for (size_t i = selection.size(); i-- > 0;) {
        HOMItem* item = selection[i];
        if (item && item->room == room) {
            selection.erase(selection.begin() + long(i));
            dropped.push_back(item);
        }
    }
    if (notify)
        for (HOMItem* item : dropped)
            deselected.Fire(item);
}

} // namespace hom
