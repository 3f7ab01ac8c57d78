/*
 * Turns a game's record, round and slots into the numbers and lists that its deals and hints work
 * from. The counting functions decide how many items a round or pick gets, the Take functions and
 * AddPair draw entries and deal them in halves, and BeginPickSet readies the board for a new set.
 * FreeSlots and VisibleSlots read the slots a deal has filled, and RemoveByHint marks some of them
 * as taken. No state is kept here: all of it lives in the game passed in, and the slot pointers
 * handed out last only until its slot list is cleared.
 */
#include "hom/minigame/hom_minigame_col_common.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom::collection {

void LogInsufficientSlots(const HOMMinigameCollection& game) {
    const MinigameInfo* record = game.record;
    ELOG(MSG_FATAL) << (record ? record->Name : std::string()) << " has insufficient slots in layout "
                    << (record ? record->Layout : std::string());
}

void LogNoRecord() {
    ELOG(MSG_FATAL) << "--- PROGRAMMER ASSERT!!! ---";
}

int CurrentRound(const HOMMinigameCollection& game) {
    return game.holder != nullptr ? game.holder->round : 0;
}

bool IsLastRound(const HOMMinigameCollection& game) {
    if (game.holder != nullptr) {
        return game.holder->IsLastRound();
    }
    return game.record == nullptr || game.record->Rounds <= 1;
}

// The drawn entry is erased, so the same element cannot come up twice in one deal. The empty check
// has to come first because the index is taken modulo the list size.
const ItemListRow* TakeRandom(std::vector<const ItemListRow*>& list) {
    if (list.empty()) {
        return nullptr;
    }
    const size_t index = size_t(util::Rand()) % list.size();
    const ItemListRow* entry = list[index];
    list.erase(list.begin() + long(index));
    return entry;
}

const ItemListRow* TakeStaticThenPlain(std::vector<const ItemListRow*>& statics,
                                       std::vector<const ItemListRow*>& plain) {
    return !statics.empty() ? TakeRandom(statics) : TakeRandom(plain);
}

bool AddPair(HOMMinigameCollection& game, const std::string& entry, int32_t pairId,
             std::vector<HOMLayoutWaypoint*>& waypoints) {
    // The && stops after a failed first half, so the "b" item is never dealt without its "a" item.
    return game.DealEntryAs(entry, entry + "a", pairId, 1, waypoints, game.customSlotType1) &&
           game.DealEntryAs(entry, entry + "b", pairId, 1, waypoints, game.customSlotType2);
}

int ScaledPairs(const HOMMinigameCollection& game, int round) {
    if (game.record == nullptr) {
        return 0;
    }
    // 64-bit so that huge numbers cannot overflow before the cap; a round holds far fewer items than
    // the cap anyway, as the layout runs out of waypoints first.
    constexpr long long kMostPairs = 1 << 20;
    // With ItemC 3, roundScaling 2 and maxScaling 6, round 1 gives 5 pairs, while round 2 gives 7
    // and is cut to 6. A negative result becomes 0.
    const long long wanted = (long long)game.record->ItemC + (long long)round * game.roundScaling;
    return int(std::clamp<long long>(std::min<long long>(wanted, game.maxScaling), 0, kMostPairs));
}

std::vector<HOMCollectionSlot*> FreeSlots(HOMMinigameCollection& game) {
    std::vector<HOMCollectionSlot*> found;
    for (const auto& slot : game.slots) {
        // The item test comes first, so callers can use slot->item of a returned slot without
        // testing it again.
        if (slot->item != nullptr && !slot->collected && !game.IsItemAnimating(slot->item, false)) {
            found.push_back(slot.get());
        }
    }
    return found;
}

bool IsPickInRange(const HOMMinigameCollection& game, int min, int max) {
    // The pick being made is one past those already matched: after 2 matches it is pick 3, which a
    // range of 2 to 4 admits and 4 to 6 does not. A min of 0 or less, or a max below min, means no
    // restriction.
    const int pick = game.matchedCount + 1;
    return min <= 0 || max < min || (min <= pick && pick <= max);
}

int PickSetCount(const HOMMinigameCollection& game, int hintRemoved) {
    if (game.record == nullptr) {
        LogNoRecord();
        return 0;
    }
    constexpr long long kMostItems = 1 << 20;
    // Picks made so far take the place of the round number here. With ItemC 4, roundScaling 1, two
    // picks made and one item removed by hints, the set has 4 + 2 - 1 = 5 items, if maxScaling
    // allows.
    const long long wanted = (long long)game.record->ItemC +
                             (long long)game.matchedCount * game.roundScaling - (long long)hintRemoved;
    return int(std::clamp<long long>(std::min<long long>(wanted, game.maxScaling), 0, kMostItems));
}

bool BeginPickSet(HOMMinigameCollection& game, bool redeal, std::vector<HOMLayoutWaypoint*>& waypoints) {
    game.GetSlotWaypoints(waypoints);
    if (waypoints.empty()) {
        LogInsufficientSlots(game);
        return false;
    }
    if (!redeal) {
        game.matchedCount = 0;
        game.neededCount = game.record != nullptr ? game.record->Rounds : 0;
        game.ResetItems();
    } else if (game.layout) {
        // The pick counters are left alone on this path, so progress carries over from one set to
        // the next.
        for (HOMLayoutWaypoint* waypoint : game.slotWaypoints) {
            HOMItem* item = game.layout->GetPlacedItem(waypoint);
            if (item == nullptr) {
                continue;
            }
            if (game.itemAnim) {
                game.itemAnim->ResetItem(item, false);
            }
            game.layout->RemovePlacement(waypoint, true);
        }
    }
    // selected and hovered point at slots owned by this list, so they must be cleared along with
    // it or they would dangle.
    game.slots.clear();
    game.selected = nullptr;
    game.hovered = nullptr;
    game.justDeselected = nullptr;
    return true;
}

int RemoveByHint(HOMMinigameCollection& game, const std::vector<HOMCollectionSlot*>& candidates) {
    HOMGameRMS* store = HOMGameRMS::Instance();
    const int n = int(candidates.size());
    if (store == nullptr || n < 2) {
        return 0;
    }
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    const float share = hooks != nullptr ? hooks->GetDifficultyFactor(store->GetDifficulty()) : 0.5f;
    // The share is rounded down and then bounded: 0.5 of 5 candidates takes 2, and 0.1 of 5 would
    // give 0 but takes 1. The early return for fewer than two candidates keeps the upper bound n -
    // 1 from falling below 1.
    const int taken = std::clamp(int(share * float(n)), 1, n - 1);
    // Drawing from a copy keeps the caller's list intact and stops a slot from being drawn twice.
    std::vector<HOMCollectionSlot*> pool = candidates;
    std::vector<HOMItem*> removed;
    for (int i = 0; i < taken; ++i) {
        const size_t index = size_t(util::Rand()) % pool.size();
        HOMItem* item = pool[index]->item;
        pool[index]->takenByHint = true;
        pool.erase(pool.begin() + long(index));
        // When there is no animation, or it declines the item, the item is marked removed
        // directly.
        if (!game.itemAnim || !game.itemAnim->HideItem(item, 0)) {
            item->removed = true;
            item->ApplyState();
        }
        removed.push_back(item);
    }
    if (game.room != nullptr) {
        game.room->HintItems(removed);
    }
    return taken;
}

std::vector<HOMCollectionSlot*> VisibleSlots(HOMMinigameCollection& game, bool negative) {
    std::vector<HOMCollectionSlot*> found;
    for (const auto& slot : game.slots) {
        // Unlike FreeSlots, this leaves out slots taken by a hint and does not ask whether an item
        // is animating.
        if (slot->item != nullptr && !slot->collected && !slot->takenByHint && (slot->tag < 0) == negative &&
            slot->item->IsVisible()) {
            found.push_back(slot.get());
        }
    }
    return found;
}

} // namespace hom::collection
