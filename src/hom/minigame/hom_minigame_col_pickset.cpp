/*
 * Keeps the state and rules shared by games that deal a new set after each match: which entries
 * fit, how many slots to fill and how many spares hints have removed.
 */
#include "hom/minigame/hom_minigame_col_pickset.h"

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_col_common.h"

namespace hom {

HOMMinigameColPickSet::HOMMinigameColPickSet(HOMRoom* room) : HOMMinigameCollection(room) {}

HOMMinigameColPickSet::~HOMMinigameColPickSet() = default;

bool HOMMinigameColPickSet::NextRound(int /*round*/) {
    return false;
}

bool HOMMinigameColPickSet::IsRoundInRange(int min, int max) {
    return collection::IsPickInRange(*this, min, max);
}

int HOMMinigameColPickSet::GetSlotCount() {
    return collection::PickSetCount(*this, hintRemoved);
}

void HOMMinigameColPickSet::CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    // MatchMade collects before the next Deal asks GetSlotCount, so the new set starts with no
    // removed items; a wrong pick does not come through here and keeps the count.
    hintRemoved = 0;
    HOMMinigameCollection::CollectItems(first, second);
}

std::string HOMMinigameColPickSet::TakeSpecialEntry(std::vector<const ItemListRow*>& statics,
                                                    std::vector<const ItemListRow*>& plain) {
    // With neededCount 5 the reward comes up at matchedCount 4, and the two lists stay untouched.
    if (record != nullptr && !record->RewardItem.empty() && neededCount == matchedCount + 1) {
        return record->RewardItem;
    }
    const ItemListRow* entry = collection::TakeStaticThenPlain(statics, plain);
    return entry != nullptr ? entry->Item : std::string();
}

int HOMMinigameColPickSet::RemoveSpares() {
    const std::vector<HOMCollectionSlot*> spares = collection::VisibleSlots(*this, false);
    if (spares.size() < 2) {
        return -1;
    }
    const int taken = collection::RemoveByHint(*this, spares);
    hintRemoved += taken;
    return taken > 0 ? 2 : 0;
}

} // namespace hom
