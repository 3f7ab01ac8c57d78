#pragma once
// Every live room item, the selection, and the item events that mini-games and the tutorial listen to.
#include <memory>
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
    // Drops the item from the selection without the deselected event.
    void Unregister(HOMItem* item);
    void NotifyReady(HOMItem* item);
    bool IsSelected(const HOMItem* item) const;
    void SetSelected(HOMItem* item, bool on);
    // Deselects every selected item of the room, firing deselected when notify is set.
    void DeselectRoom(const HOMRoom* room, bool notify);
    void NotifyClicked(HOMItem* item) { clicked.Fire(item); }

    int Count() const { return int(items.size()); }
    const std::vector<HOMItem*>& GetSelection() const { return selection; }

    Event added;
    Event removed;
    Event ready;
    Event clicked;
    Event selected;
    Event deselected;
    Event dragStarted;
    Event dragEnded;

private:
    std::vector<HOMItem*> items;
    std::vector<HOMItem*> selection;
};

} // namespace hom
