#include "hom/minigame/hom_minigame_col_onlypair.h"

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_col_common.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMMinigameColOnlyPair::HOMMinigameColOnlyPair(HOMRoom* room) : HOMMinigameCollection(room) {}

HOMMinigameColOnlyPair::~HOMMinigameColOnlyPair() = default;

bool HOMMinigameColOnlyPair::NextRound(int /*round*/) {
    return false;
}

bool HOMMinigameColOnlyPair::IsRoundInRange(int min, int max) {
    return collection::IsPickInRange(*this, min, max);
}

int HOMMinigameColOnlyPair::GetSlotCount() {
    return collection::PickSetCount(*this, hintRemoved);
}

void HOMMinigameColOnlyPair::Deal(bool redeal) {
    std::vector<HOMLayoutWaypoint*> waypoints;
    if (!collection::BeginPickSet(*this, redeal, waypoints)) {
        return;
    }
    std::vector<const ItemListRow*> plain;
    std::vector<const ItemListRow*> statics;
    GatherEntries(&plain, &statics);
    const int count = GetSlotCount();

    if (waypoints.size() >= 2) {
        std::string pair;
        if (record != nullptr && !record->RewardItem.empty() && neededCount == matchedCount + 1) {
            pair = record->RewardItem;
        } else if (const ItemListRow* entry = collection::TakeStaticThenPlain(statics, plain)) {
            pair = entry->Item;
        }
        if (!pair.empty()) {
            // Both copies keep the entry's name.
            DealEntry(pair, -1, 1, waypoints, customSlotType1);
            DealEntry(pair, -1, 1, waypoints, customSlotType2);
        }
    } else {
        collection::LogInsufficientSlots(*this);
    }
    for (int i = 0; i < count - 2; ++i) {
        if (waypoints.empty()) {
            collection::LogInsufficientSlots(*this);
            break;
        }
        const ItemListRow* single = collection::TakeStaticThenPlain(statics, plain);
        if (single == nullptr) {
            break;
        }
        DealEntry(single->Item, i, 1, waypoints, -1);
    }
    if (layout) {
        layout->PlaceItems();
    }
}

bool HOMMinigameColOnlyPair::IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    return first != nullptr && second != nullptr && first != second && first->tag == second->tag;
}

void HOMMinigameColOnlyPair::CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    hintRemoved = 0;
    HOMMinigameCollection::CollectItems(first, second);
}

int HOMMinigameColOnlyPair::Hint(int /*mode*/) {
    if (IsEnding() || IsBusy()) {
        return 0;
    }
    const std::vector<HOMCollectionSlot*> singles = collection::VisibleSlots(*this, false);
    if (singles.size() >= 2) {
        const int taken = collection::RemoveByHint(*this, singles);
        hintRemoved += taken;
        return taken > 0 ? 2 : 0;
    }
    const std::vector<HOMCollectionSlot*> pair = collection::VisibleSlots(*this, true);
    if (pair.size() == 2 && room != nullptr) {
        room->HintItems({pair[0]->item, pair[1]->item});
        return 2;
    }
    return 0;
}

} // namespace hom
