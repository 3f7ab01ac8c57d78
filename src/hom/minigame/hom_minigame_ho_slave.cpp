/*
 * Finds its parent game in the registry while loading, makes entries for the room items that game
 * still lists, and then passes clicks, hovers and list refreshes to it while ticking off its own
 * entries. parent is a borrowed pointer: Load subscribes to the registry's closed event, and
 * OnParentClosed clears the pointer and asks for this scene to close. The subscription carries
 * this object's raw address, so it must be ended before the object is destroyed.
 */
#include "hom/minigame/hom_minigame_ho_slave.h"

#include <cstdint>

#include "foundation/log.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// The event calls a plain function, so the object comes back through the user pointer given to
// Subscribe.
void ParentClosedHandler(HOMMinigameBase* closed, int32_t /*key*/, void* slave) {
    static_cast<HOMMinigameHOSlave*>(slave)->OnParentClosed(closed);
}

// The address is unique among live objects and does not change, so the key used to subscribe also
// finds the subscription to remove.
int64_t KeyOf(const HOMMinigameHOSlave* slave) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(slave));
}

} // namespace

HOMMinigameHOSlave::HOMMinigameHOSlave(HOMRoom* room) : HOMMinigameHO(room) {}

HOMMinigameHOSlave::~HOMMinigameHOSlave() {
    Unsubscribe();
}

// Stop and the destructor both call this; the flag makes the second call do nothing.
void HOMMinigameHOSlave::Unsubscribe() {
    if (subscribed) {
        HOMMinigameRegistry::Instance().GetEvent(HOMMinigameRegistry::kClosed).Unsubscribe(KeyOf(this));
        subscribed = false;
    }
}

void HOMMinigameHOSlave::Load(const MinigameInfo* data) {
    // Goes straight to the base of all minigames and bypasses HOMMinigameHO::Load, because the
    // entries are picked further down by asking the parent.
    HOMMinigameBase::Load(data);
    if (data) {
        allowGroups = GetParam("AllowGroups", -1.0f) > 0.0f;
        showAllItems = GetParam("ShowAllItems", -1.0f) > 0.0f;
        dontCloseEmpty = GetParam("DontCloseEmpty", -1.0f) > 0.0f;
    }
    HOMMinigameRegistry& registry = HOMMinigameRegistry::Instance();
    parent = dynamic_cast<HOMMinigameHO*>(registry.FindByKind(HOMMinigameHO::kKindCode, -1, this));
    if (parent) {
        firstStart = alwaysReset || parent->alwaysReset;
        // Load can run more than once on the same object; the flag keeps it to one subscription.
        if (!subscribed) {
            registry.GetEvent(HOMMinigameRegistry::kClosed)
                .Subscribe(KeyOf(this), &ParentClosedHandler, this);
            subscribed = true;
        }
    } else {
        ELOG(MSG_WARNING) << "ho_slave minigame could not find a valid parent!!!";
    }
    if (alwaysReset && room) {
        for (int i = 0; i < room->items.Count(); ++i) {
            room->items.At(i)->Reset();
        }
    }
    if (!data) {
        return;
    }
    // parent has to be set by now, since IsValidItem asks it about each item and accepts none
    // without it.
    std::vector<HOMItem*> wanted;
    if (room) {
        for (int i = 0; i < room->items.Count(); ++i) {
            HOMItem* item = room->items.At(i);
            if (IsValidItem(item)) {
                wanted.push_back(item);
            }
        }
    }
    // With nothing to collect the game is locked, unless dontCloseEmpty lets an empty scene stay
    // open.
    if (wanted.empty() && !dontCloseEmpty) {
        const std::string parentName = parent && parent->record ? parent->record->Name : std::string();
        ELOG(MSG_COMMENT) << "Warning: ho_slave minigame " << data->Name
                          << " does not contain any items required by parent " << parentName << " !!!";
        locked = true;
        return;
    }
    AddItems(wanted);
    LoadState(*data);
}

// An item counts when the parent lists it by itself or, with allowGroups, when it belongs to a
// group the parent lists.
bool HOMMinigameHOSlave::IsValidItem(HOMItem* item) {
    if (!parent || !item) {
        return false;
    }
    if (parent->IsListedItem(item, true)) {
        return true;
    }
    return allowGroups && item->HasGroups() && parent->IsListedGroupMember(item, true);
}

void HOMMinigameHOSlave::Start() {
    HOMMinigameHO::Start();
    if (!showAllItems && room) {
        for (int i = 0; i < room->items.Count(); ++i) {
            HOMItem* item = room->items.At(i);
            // Items with an OnUse action stay visible even if the parent does not need them, so
            // that the action remains within reach.
            if (item->data && item->data->OnUse.empty() && !item->removed && !IsValidItem(item)) {
                // Stays removed after the game: the parent no longer needs it here.
                item->removed = true;
                item->ApplyState();
            }
        }
    }
    if (parent) {
        parent->RefreshUI();
    }
}

void HOMMinigameHOSlave::Stop() {
    // The registry is asked first because parent may already be gone; Contains takes just the
    // pointer, while RefreshUI would use the object.
    if (parent && HOMMinigameRegistry::Instance().Contains(parent)) {
        parent->RefreshUI();
    }
    HOMMinigameHO::Stop();
    Unsubscribe();
    parent = nullptr;
}

// The event reports every game that closes, so others are ignored. The holder's Tick turns
// exitRequested into a close request.
void HOMMinigameHOSlave::OnParentClosed(HOMMinigameBase* closed) {
    if (closed && closed == parent) {
        parent = nullptr;
        exitRequested = true;
    }
}

void HOMMinigameHOSlave::Tick(float dt) {
    HOMMinigameBase::Tick(dt);
    // Without a panel of its own this scene keeps the parent's panel running.
    if (!panel && parent && parent->panel) {
        parent->panel->Tick(dt);
    }
}

// With dontCloseEmpty the scene does not finish by its entries; it ends by an exit request or its
// completion keyword.
bool HOMMinigameHOSlave::CheckDone() {
    return dontCloseEmpty ? false : HOMMinigameHO::CheckDone();
}

void HOMMinigameHOSlave::RefreshUI() {
    if (parent) {
        parent->RefreshUI();
    }
}

void HOMMinigameHOSlave::Solve() {
    HOMMinigameHO::Solve();
    if (parent) {
        parent->Solve();
    }
}

bool HOMMinigameHOSlave::SaveState(const MinigameInfo& data) {
    const bool saved = HOMMinigameHO::SaveState(data);
    // From save level 2 up the parent's progress is written too, and a failure there fails the
    // whole save.
    if (HOMGameRMS::GetSaveLevel() >= 2 && parent && parent->record) {
        if (!parent->SaveState(*parent->record)) {
            return false;
        }
    }
    return saved;
}

int HOMMinigameHOSlave::ClickItem(HOMMinigameItem& gameItem) {
    if (!parent) {
        return HOMMinigameHO::ClickItem(gameItem);
    }
    const int result = parent->ClickItem(gameItem);
    // Only a click the parent accepted goes on to tick off the entries here.
    if (result < kUsed || result == kRetry) {
        return result;
    }
    HOMItem* item = gameItem.item;
    // A single entry for the item takes the click before any group is considered.
    for (auto& entry : items) {
        if (!entry->found && entry->item == item) {
            entry->found = true;
            return result;
        }
    }
    if (allowGroups && item) {
        for (auto& entry : groups) {
            // With multigroup off, an item that fits two open groups adds 1 to the first and the
            // loop stops; with it on, both gain 1.
            if (entry->IsComplete() || !entry->group || !item->IsInGroup(entry->group, !multigroup)) {
                continue;
            }
            ++entry->found;
            if (!multigroup) {
                break;
            }
        }
    }
    return result;
}

int HOMMinigameHOSlave::UseItemOn(HOMMinigameItem& item, const ItemInfo* held) {
    return parent ? parent->UseItemOn(item, held) : kNotUsed;
}

int HOMMinigameHOSlave::HoverItem(HOMMinigameItem& item, const ItemInfo* held) {
    return parent ? parent->HoverItem(item, held) : kNotUsed;
}

bool HOMMinigameHOSlave::CanFind(HOMItem* item) {
    return parent ? parent->CanFind(item) : true;
}

bool HOMMinigameHOSlave::ReportsWrongItems() {
    return parent ? parent->ReportsWrongItems() : false;
}

// Brings the parent's panel back once a child that had a panel of its own has closed.
void HOMMinigameHOSlave::OnChildClosed(HOMMinigameBase* child) {
    if (!child || !child->panel || !parent) {
        return;
    }
    if (parent->panel) {
        parent->panel->Show();
    }
    parent->RefreshUI();
}

} // namespace hom
