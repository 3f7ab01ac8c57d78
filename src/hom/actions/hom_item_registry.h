#pragma once
// Every live room item, the selection, and the item events that mini-games, effects and the tutorial
// listen to.
#include <memory>
#include <string>
#include <vector>

#include "foundation/callback_list.h"

namespace hom {

class HOMItem;
class HOMRoom;

class HOMItemRegistry {
public:
    using Event = num::CallbackList<HOMItem*>;

    static HOMItemRegistry& Instance();
    // Tests only: the next Instance() makes a fresh registry.
    static void ResetForTests();

    HOMItemRegistry() = default;
    HOMItemRegistry(const HOMItemRegistry&) = delete;
    HOMItemRegistry& operator=(const HOMItemRegistry&) = delete;

    void Register(HOMItem* item);
    // Drops the item from the selection without the deselected event, then fires destroyed.
    void Unregister(HOMItem* item);
    void NotifyInitialised(HOMItem* item);
    void NotifyClicked(HOMItem* item) {
        if (item)
            OnItemClicked.Fire(item);
    }
    bool IsRegistered(const HOMItem* item) const;
    // The first registered item of that name (letter case aside); with byDataName an item with an
    // items-table record is compared by the record's Name.
    HOMItem* FindByName(const std::string& name, bool byDataName) const;
    bool IsSelected(const HOMItem* item) const;
    void SetSelected(HOMItem* item, bool on);
    // Deselects the room's selected items (every item for none), last selected first; without a room
    // and without notify the selection is dropped silently.
    void ClearSelection(const HOMRoom* room, bool notify);

    int Count() const { return int(items.size()); }
    const std::vector<HOMItem*>& GetItems() const { return items; }
    const std::vector<HOMItem*>& GetSelection() const { return selected; }

    Event OnItemCreated;
    Event OnItemDestroyed;
    Event OnItemInitialised;
    Event OnItemSelected;
    Event OnItemDeselected;
    Event OnItemClicked;
    Event OnItemDragged;
    Event OnItemDragEnded;

private:
    bool unregistering = false;
    std::vector<HOMItem*> items;
    std::vector<HOMItem*> selected;
};

} // namespace hom
