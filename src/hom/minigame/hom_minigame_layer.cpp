/*
 * Runs a minigame in which clicking an item moves it to a target layer and shifts the items in
 * between by one place. Load either restores a saved state or builds the entries, and Start
 * shuffles them if nothing was restored. After that Tick keeps the highlight under the pointer,
 * ClickItem changes the order, and CheckDone takes the solved game through its win and end delay.
 * The entries own the per-item records but only point at the room's items, whose depth is the live
 * state of the puzzle. The hovered pointer refers into the entries, so it has to be cleared before
 * they are.
 */
#include "hom/minigame/hom_minigame_layer.h"

#include <algorithm>

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMMinigameLayerBase::HOMMinigameLayerBase(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameLayerBase::~HOMMinigameLayerBase() {
    hovered = nullptr;
    entries.clear();
}

// The end delay is prepared even when no item list was found, but restoring and building are both
// skipped then. The warning also appears for an empty list name if itemList is still null.
void HOMMinigameLayerBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
    }
    if (itemList == nullptr) {
        ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                          << data->Name << " !!!";
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    PrepareEndDelay(false);
    if (itemList == nullptr) {
        return;
    }
    // Clearing firstStart keeps Start from shuffling over the restored arrangement.
    if (LoadState(*data)) {
        firstStart = false;
        return;
    }
    BuildEntries();
}

// The returned pointer stays valid while more entries are added, because each entry is a separate
// heap object; it dies when the entries are cleared. Duplicates are not checked: adding a name
// twice gives two entries for one item, and FindEntry returns the first.
HOMLayerEntry* HOMMinigameLayerBase::AddLayerItem(const std::string& name, int value) {
    HOMItem* item = room != nullptr ? room->items.FindByName(name) : nullptr;
    if (item == nullptr) {
        ELOG(MSG_WARNING) << "Warning! Could not find item " << name << " for minigame "
                          << (record != nullptr ? record->Name : std::string()) << " !!!";
        return nullptr;
    }
    auto entry = std::make_unique<HOMLayerEntry>();
    entry->item = item;
    entry->value = value;
    // Keeps the depth the item had when it was added. MoveToLayer changes the item's depth and
    // leaves this value alone.
    entry->layer = item->depth;
    item->SetActive(true);
    entries.push_back(std::move(entry));
    return entries.back().get();
}

void HOMMinigameLayerBase::ComputeLayerRange() {
    // The limits start inverted so that the first item replaces both. With no items they stay at
    // 9999 and -9999, which the check below recognises and turns into 0 and 0.
    lowestLayer = 9999;
    highestLayer = -9999;
    for (const auto& entry : entries) {
        if (entry->item != nullptr) {
            lowestLayer = std::min(lowestLayer, entry->item->depth);
            highestLayer = std::max(highestLayer, entry->item->depth);
        }
    }
    if (highestLayer < lowestLayer) {
        ELOG(MSG_WARNING) << "Warning!!! No items or invalid layering of minigame "
                          << (record != nullptr ? record->Name : std::string()) << " !!!";
        lowestLayer = 0;
        highestLayer = 0;
    }
}

// Works by passing the vacated depth down the stack. With depths 5, 4, 3, 2, moving the item at 5
// to layer 2 turns 4 into 5, 3 into 4 and 2 into 3, then gives the moved item 2. A target above
// the old layer shifts nothing: the item just takes that depth.
void HOMMinigameLayerBase::MoveToLayer(HOMLayerEntry* entry, int layer) {
    if (entry == nullptr || entry->item == nullptr) {
        return;
    }
    const int from = entry->item->depth;
    std::vector<HOMLayerEntry*> order;
    for (const auto& other : entries) {
        if (other.get() != entry && other->item != nullptr) {
            order.push_back(other.get());
        }
    }
    // Descending order is what makes the single pass below work: each item can take the depth just
    // released above it, and the first one under the target ends the loop.
    std::stable_sort(order.begin(), order.end(), [](const HOMLayerEntry* a, const HOMLayerEntry* b) {
        return a->item->depth > b->item->depth;
    });
    // Each item between the old layer and the target takes the layer of the one above it.
    int carried = from;
    for (HOMLayerEntry* other : order) {
        const int current = other->item->depth;
        if (current > from) {
            continue;
        }
        if (current < layer) {
            break;
        }
        other->item->depth = carried;
        carried = current;
    }
    entry->item->depth = layer;
    // Sorting waits until the depths are all written, so the room never sorts a half-shifted
    // stack.
    if (room != nullptr) {
        room->SortItems(false);
    }
}

HOMLayerEntry* HOMMinigameLayerBase::FindEntry(const HOMItem* item) const {
    // Without this test a null argument would match an entry whose item is null.
    if (item == nullptr) {
        return nullptr;
    }
    for (const auto& entry : entries) {
        if (entry->item == item) {
            return entry.get();
        }
    }
    return nullptr;
}

void HOMMinigameLayerBase::ClearHover() {
    if (hovered != nullptr && hovered->item != nullptr) {
        hovered->item->SetSelected(false, false, false);
    }
    hovered = nullptr;
}

int HOMMinigameLayerBase::ClickItem(HOMMinigameItem& handle) {
    HOMItem* item = handle.item;
    if (done || locked || HOMCursorManager::Instance().IsLocked(HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    HOMLayerEntry* entry = FindEntry(item);
    if (entry == nullptr || !CanSelect(entry)) {
        return kNotUsed;
    }
    // The highlight is dropped even if the item turns out to be at the target already; the next
    // Tick restores it if the pointer is still over a selectable item.
    ClearHover();
    const int target = GetTargetLayer();
    if (item->depth == target) {
        return kNotUsed;
    }
    MoveToLayer(entry, target);
    return kUsed;
}

void HOMMinigameLayerBase::Start() {
    PrepareEndDelay(false);
    if (firstStart) {
        Shuffle();
        if (room != nullptr) {
            room->SortItems(false);
        }
        firstStart = false;
    }
    HOMMinigameBase::Start();
}

void HOMMinigameLayerBase::Stop() {
    // Must come before the entries are cleared, since it deselects the item through the hovered
    // entry.
    ClearHover();
    entries.clear();
    HOMMinigameBase::Stop();
}

// Only the one item FindFirstHit returns can be highlighted, so a selectable entry behind some
// other item gets no highlight. SetSelected is called on a change of entry, not on each tick.
void HOMMinigameLayerBase::Tick(float dt) {
    if (IsEnding()) {
        ClearHover();
    } else {
        HOMLayerEntry* under = nullptr;
        const math::Vec2 pointer = input::Mouse::Instance().GetPosition();
        if (room != nullptr) {
            if (HOMItem* top = room->items.FindFirstHit(pointer, -1)) {
                for (const auto& entry : entries) {
                    if (entry->item == top && CanSelect(entry.get())) {
                        under = entry.get();
                        break;
                    }
                }
            }
        }
        if (under != hovered) {
            ClearHover();
            hovered = under;
            if (hovered != nullptr) {
                hovered->item->SetSelected(true, false, false);
            }
        }
    }
    HOMMinigameBase::Tick(dt);
}

// Called repeatedly, and true only once the end delay has run out. If the game is busy when it is
// solved, Win waits for a later call, and even the call that runs Win returns false.
bool HOMMinigameLayerBase::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (!done && AllCorrect()) {
        Complete();
    }
    if (!done || IsBusy()) {
        return false;
    }
    Win(false);
    if (itemAnim) {
        for (const auto& entry : entries) {
            if (entry->item != nullptr) {
                itemAnim->OnItemRemoved(entry->item, 1, 0);
            }
        }
    }
    if (record != nullptr && record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), 4.0f, 0);
    }
    return false;
}

// A click outside during the end delay shortens it and does not request an exit. Otherwise it asks
// to leave, unless a current tutorial blocks navigation.
void HOMMinigameLayerBase::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (tutorial != nullptr && tutorial->IsNavigationBlocked()) {
        return;
    }
    exitRequested = true;
}

void HOMMinigameLayerBase::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (!panel->HasItemList()) {
        panel->OnRefresh();
        return;
    }
    // The list only grows, so its slots are reused between refreshes. With five entries of which
    // one has no data, four lines are filled and the count of 4 keeps the stale fifth from being
    // shown.
    if (listEntries.size() < entries.size()) {
        listEntries.resize(entries.size());
    }
    int count = 0;
    for (const auto& entry : entries) {
        if (entry->item == nullptr || entry->item->data == nullptr) {
            continue;
        }
        HOMItemListEntry& line = listEntries[size_t(count++)];
        // Resets the reused slot so no field from the previous refresh survives.
        line = HOMItemListEntry();
        line.text = util::ToWide(entry->item->name);
        line.name = entry->item->data->Name;
        line.found = IsEntryCorrect(entry.get());
    }
    panel->SetItemList(listEntries, count, false);
}

} // namespace hom
