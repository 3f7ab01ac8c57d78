/*
 * Deals two items that share the tag -1 among singles with tags of their own, then lets the player
 * select one item and compares it by tag with the next one clicked.
 */
#include "hom/minigame/hom_minigame_col_onlypair.h"

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_col_common.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMMinigameColOnlyPair::HOMMinigameColOnlyPair(HOMRoom* room) : HOMMinigameColPickSet(room) {}

HOMMinigameColOnlyPair::~HOMMinigameColOnlyPair() = default;

void HOMMinigameColOnlyPair::Deal(bool redeal) {
    std::vector<HOMLayoutWaypoint*> waypoints;
    if (!collection::BeginPickSet(*this, redeal, waypoints)) {
        return;
    }
    std::vector<const ItemListRow*> plain;
    std::vector<const ItemListRow*> statics;
    GatherEntries(&plain, &statics);
    const int count = GetSlotCount();

    // With fewer than two waypoints the pair is left out as a whole, since one half could not be
    // matched.
    if (waypoints.size() >= 2) {
        const std::string pair = TakeSpecialEntry(statics, plain);
        if (!pair.empty()) {
            // Both copies keep the entry's name.
            DealEntry(pair, -1, 1, waypoints, customSlotType1);
            DealEntry(pair, -1, 1, waypoints, customSlotType2);
        }
    } else {
        collection::LogInsufficientSlots(*this);
    }
    // Tags count up from 0, so no single matches another single or the pair: a count of 5 gives
    // singles 0, 1 and 2. A null entry ends the loop early, with fewer singles.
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
    // A null second slot is no match, which makes ClickItem try to select the first item instead;
    // comparing the slots keeps one item from pairing with itself.
    return first != nullptr && second != nullptr && first != second && first->tag == second->tag;
}

int HOMMinigameColOnlyPair::Hint(int /*mode*/) {
    if (IsEnding() || IsBusy()) {
        return 0;
    }
    // Singles go first; the pair is shown once they are down to one.
    if (const int spared = RemoveSpares(); spared >= 0) {
        return spared;
    }
    const std::vector<HOMCollectionSlot*> pair = collection::VisibleSlots(*this, true);
    if (pair.size() == 2 && room != nullptr) {
        room->HintItems({pair[0]->item, pair[1]->item});
        return 2;
    }
    return 0;
}

} // namespace hom
