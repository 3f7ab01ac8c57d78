#include "hom/minigame/hom_minigame_col_oddone.h"

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_col_common.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMMinigameColOddOne::HOMMinigameColOddOne(HOMRoom* room) : HOMMinigameCollection(room) {}

HOMMinigameColOddOne::~HOMMinigameColOddOne() = default;

bool HOMMinigameColOddOne::NextRound(int /*round*/) {
    return false;
}

bool HOMMinigameColOddOne::IsRoundInRange(int min, int max) {
    return collection::IsPickInRange(*this, min, max);
}

int HOMMinigameColOddOne::GetSlotCount() {
    return collection::PickSetCount(*this, hintRemoved);
}

void HOMMinigameColOddOne::Deal(bool redeal) {
    std::vector<HOMLayoutWaypoint*> waypoints;
    if (!collection::BeginPickSet(*this, redeal, waypoints)) {
        return;
    }
    std::vector<const ItemListRow*> plain;
    std::vector<const ItemListRow*> statics;
    GatherEntries(&plain, &statics);
    const int count = GetSlotCount();

    std::string odd;
    if (record != nullptr && !record->RewardItem.empty() && neededCount == matchedCount + 1) {
        odd = record->RewardItem;
    } else if (const ItemListRow* entry = collection::TakeStaticThenPlain(statics, plain)) {
        odd = entry->Item;
    }
    if (!odd.empty()) {
        DealEntry(odd, -1, 1, waypoints, -1);
    }
    if (const ItemListRow* common = collection::TakeStaticThenPlain(statics, plain)) {
        if (int(waypoints.size()) < count - 1) {
            collection::LogInsufficientSlots(*this);
        }
        DealEntry(common->Item, 0, count - 1, waypoints, -1);
    }
    if (layout) {
        layout->PlaceItems();
    }
}

bool HOMMinigameColOddOne::IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    return first != nullptr && second == nullptr && first->tag == -1;
}

void HOMMinigameColOddOne::CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    hintRemoved = 0;
    HOMMinigameCollection::CollectItems(first, second);
}

int HOMMinigameColOddOne::Hint(int /*mode*/) {
    if (IsEnding() || IsBusy()) {
        return 0;
    }
    const std::vector<HOMCollectionSlot*> copies = collection::VisibleSlots(*this, false);
    if (copies.size() >= 2) {
        const int taken = collection::RemoveByHint(*this, copies);
        hintRemoved += taken;
        return taken > 0 ? 2 : 0;
    }
    for (HOMCollectionSlot* slot : collection::VisibleSlots(*this, true)) {
        if (room != nullptr) {
            room->HintItem(slot->item, 0);
        }
        break;
    }
    return 0;
}

} // namespace hom
