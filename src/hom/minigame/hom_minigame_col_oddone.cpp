/*
 * Deals a board of equal copies plus one item tagged -1, and accepts a single click on that item
 * as the match, so IsMatch expects no second slot.
 */
#include "hom/minigame/hom_minigame_col_oddone.h"

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_col_common.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMMinigameColOddOne::HOMMinigameColOddOne(HOMRoom* room) : HOMMinigameColPickSet(room) {}

HOMMinigameColOddOne::~HOMMinigameColOddOne() = default;

void HOMMinigameColOddOne::Deal(bool redeal) {
    std::vector<HOMLayoutWaypoint*> waypoints;
    if (!collection::BeginPickSet(*this, redeal, waypoints)) {
        return;
    }
    std::vector<const ItemListRow*> plain;
    std::vector<const ItemListRow*> statics;
    GatherEntries(&plain, &statics);
    const int count = GetSlotCount();

    // The odd item is dealt before the copies, so it has first call on the waypoints when the
    // board is short. With a count of 6 it takes one and the copies get the other 5.
    const std::string odd = TakeSpecialEntry(statics, plain);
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
    // ClickItem passes a null second slot for a first click, so the tag alone decides: -1 for the
    // odd item, 0 for a copy.
    return first != nullptr && second == nullptr && first->tag == -1;
}

int HOMMinigameColOddOne::Hint(int /*mode*/) {
    if (IsEnding() || IsBusy()) {
        return 0;
    }
    // Copies go first; the odd item is shown once they are down to one.
    if (const int spared = RemoveSpares(); spared >= 0) {
        return spared;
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
