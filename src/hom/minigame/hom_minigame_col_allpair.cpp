/*
 * Deals a board of item pairs, plus a single odd item on the last round, and decides which slots
 * match and when the round may end. Deal fills the slots, sets neededCount and finds oddSlot;
 * Tick, Hint and Solve then read these together with matchedCount and selected. While pairs
 * remain, hints point at a pair, and afterwards at the odd item. Completion depends on the odd
 * slot being the selected one.
 */
#include "hom/minigame/hom_minigame_col_allpair.h"

#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_col_common.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

constexpr float kHintTextSeconds = 4.0f;

} // namespace

HOMMinigameColAllPair::HOMMinigameColAllPair(HOMRoom* room) : HOMMinigameCollection(room) {}

HOMMinigameColAllPair::~HOMMinigameColAllPair() = default;

void HOMMinigameColAllPair::Load(const MinigameInfo* data) {
    HOMMinigameCollection::Load(data);
    glowOddItem = GetParam("GlowOddItem", -1.0f) > 0.0f;
}

void HOMMinigameColAllPair::Stop() {
    HOMMinigameCollection::Stop();
    // A raw pointer into slots, which own the object, so it is dropped here and again at each deal
    // rather than left to dangle.
    oddSlot = nullptr;
}

void HOMMinigameColAllPair::Tick(float dt) {
    HOMMinigameCollection::Tick(dt);
    // The glow waits for the last pair, so the odd item isn't given away earlier.
    if (glowOddItem && oddSlot != nullptr && oddSlot->item != nullptr && matchedCount >= neededCount) {
        oddSlot->item->SetSelected(true, false, false);
        oddSlot->item->SetActive(true);
    }
    if (record != nullptr && !record->HintID.empty() && room != nullptr) {
        room->ShowHintText(record->HintID, kHintTextSeconds, nullptr, 0);
    }
}

void HOMMinigameColAllPair::Solve() {
    HOMMinigameCollection::Solve();
    // Selecting the odd slot is what makes CompletesWhenMatched true; one that is already selected
    // is left as it is.
    if (oddSlot != nullptr && selected != oddSlot) {
        selected = oddSlot;
        if (oddSlot->item != nullptr) {
            oddSlot->item->SetSelected(true, true, false);
        }
    }
}

int HOMMinigameColAllPair::Hint(int /*mode*/) {
    if (IsEnding() || room == nullptr) {
        return 0;
    }
    if (matchedCount < neededCount) {
        std::vector<HOMCollectionSlot*> candidates;
        for (HOMCollectionSlot* slot : collection::FreeSlots(*this)) {
            // Leaves out the odd slot, whose tag is -1 and which has no partner.
            if (slot->tag >= 0) {
                candidates.push_back(slot);
            }
        }
        if (candidates.size() < 2) {
            return 0;
        }
        HOMCollectionSlot* first = nullptr;
        // A slot the player has already selected is kept as the first half, so the hint shows its
        // partner; otherwise a random candidate starts the pair.
        for (HOMCollectionSlot* slot : candidates) {
            if (slot == selected) {
                first = slot;
            }
        }
        if (first == nullptr) {
            first = candidates[size_t(util::Rand()) % candidates.size()];
        }
        room->HintItem(first->item, 0);
        for (HOMCollectionSlot* slot : candidates) {
            if (slot != first && IsMatch(first, slot)) {
                room->HintItem(slot->item, 0);
                break;
            }
        }
        return 2;
    }
    if (oddSlot != nullptr && oddSlot->item != nullptr) {
        room->HintItem(oddSlot->item, 0);
        return 2;
    }
    return 0;
}

int HOMMinigameColAllPair::GetSlotCount() {
    if (record == nullptr) {
        collection::LogNoRecord();
        return 0;
    }
    // Only a reward adds a slot here: 3 scaled pairs give 7 slots with it on the last round and 6
    // without.
    const int odd = collection::IsLastRound(*this) && !record->RewardItem.empty() ? 1 : 0;
    return 2 * collection::ScaledPairs(*this, collection::CurrentRound(*this)) + odd;
}

void HOMMinigameColAllPair::Deal(bool /*redeal*/) {
    int count = GetSlotCount();
    std::vector<HOMLayoutWaypoint*> waypoints;
    GetSlotWaypoints(waypoints);
    matchedCount = 0;
    neededCount = 0;
    ResetItems();
    oddSlot = nullptr;
    std::vector<const ItemListRow*> plain;
    std::vector<const ItemListRow*> statics;
    GatherEntries(&plain, &statics);

    if (record != nullptr && collection::IsLastRound(*this)) {
        if (!waypoints.empty()) {
            if (!record->RewardItem.empty()) {
                // A reward without an item record is left out without a word.
                if (ItemData::Instance().Find(record->RewardItem) != nullptr) {
                    DealEntry(record->RewardItem, -1, 1, waypoints, -1);
                }
            } else if (!plain.empty()) {
                // The entry stays a candidate for the pairs.
                const ItemListRow* entry = plain[size_t(util::Rand()) % plain.size()];
                DealEntry(entry->Item, -1, 1, waypoints, -1);
            } else {
                collection::LogInsufficientSlots(*this);
            }
        }
        // Takes the odd item out of the count, whether or not one was placed. With 3 pairs and a
        // reward, 7 becomes 6 and the loops stop after three pairs; without a reward, 6 becomes 5,
        // which still allows three (5, 3, 1).
        --count;
    }

    // Ids start at 1 and grow with each pair, which keeps them apart from the -1 of the odd slot.
    int32_t pairId = 1;
    // Static entries go first, in list order; the plain ones fill what is left at random.
    for (const ItemListRow* entry : statics) {
        if (count <= 0) {
            break;
        }
        if (waypoints.size() < 2) {
            collection::LogInsufficientSlots(*this);
            break;
        }
        if (!collection::AddPair(*this, entry->Item, pairId, waypoints)) {
            break;
        }
        ++pairId;
        // Counts pairs really dealt, so a board cut short by too few waypoints asks for no more
        // matches than it holds.
        ++neededCount;
        count -= 2;
    }
    while (!plain.empty() && count > 0) {
        if (waypoints.size() < 2) {
            collection::LogInsufficientSlots(*this);
            break;
        }
        const size_t index = size_t(util::Rand()) % plain.size();
        if (!collection::AddPair(*this, plain[index]->Item, pairId, waypoints)) {
            break;
        }
        // Removing the entry keeps it from being drawn for a second pair.
        plain.erase(plain.begin() + long(index));
        ++pairId;
        ++neededCount;
        count -= 2;
    }
    // Without a slot tagged -1, oddSlot stays null from the reset above.
    for (const auto& slot : slots) {
        if (slot->tag == -1) {
            oddSlot = slot.get();
            break;
        }
    }
    if (layout) {
        layout->PlaceItems();
    }
}

bool HOMMinigameColAllPair::IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    // The identity test keeps a slot from matching itself, as its tag would equal its own.
    return first != nullptr && second != nullptr && first != second && first->tag == second->tag;
}

bool HOMMinigameColAllPair::CompletesWhenMatched() {
    // On rounds without an odd item both are none.
    return selected == oddSlot;
}

} // namespace hom
