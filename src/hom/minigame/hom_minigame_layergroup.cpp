/*
 * Deals a pile of overlapping items into a random layer order and decides when the items of each
 * group lie together again. BuildEntries gives each accepted item an index into the group names
 * and has to run before Shuffle, which trades depths at random until LooksGrouped finds that the
 * pile does not already read as solved. Moves come in through MoveToLayer, which raises the
 * changed flag, and AllCorrect spends that flag on one run of IsGrouped. An entry's layer is its
 * home; the item's depth is what moves.
 */
#include "hom/minigame/hom_minigame_layergroup.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// GroupOf returns a reference, so its answer for a bad entry has to outlive the call.
const std::string kNoGroup;

// Each item still on its home layer trades layers with a later one that is not on that layer.
void Deal(const std::vector<std::unique_ptr<HOMLayerEntry>>& entries) {
    // Depths only trade places, so the set of layers in use stays the same. With home layers 1, 2,
    // 3 the first item may trade with the third, giving 3, 2, 1; the second, still at home, then
    // trades with the third, giving 3, 1, 2. The last item has no later partner and can stay at
    // home, as in 2, 1, 3.
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        HOMLayerEntry* entry = entries[i].get();
        if (entry->item == nullptr || entry->item->depth != entry->layer) {
            continue;
        }
        std::vector<HOMLayerEntry*> candidates;
        for (size_t j = i + 1; j < entries.size(); ++j) {
            HOMLayerEntry* later = entries[j].get();
            if (later->item != nullptr && later->item->depth != entry->layer) {
                candidates.push_back(later);
            }
        }
        if (candidates.empty()) {
            continue;
        }
        HOMLayerEntry* other = candidates[size_t(util::Rand()) % candidates.size()];
        std::swap(entry->item->depth, other->item->depth);
    }
}

// Strict comparisons: items that only share an edge do not overlap. For two items 10 wide at x 0
// and 10, the second test is 10 < 10 and fails.
bool Overlap(const HOMItem& a, const HOMItem& b) {
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

} // namespace

void HOMMinigameLayerGroup::BuildEntries() {
    groups.clear();
    const std::string name = record != nullptr ? record->Name : std::string();
    ForEachListItem(
        this, itemList,
        [this, &name](const std::string& itemName, const ItemListRow& entry) {
            if (entry.CustomData.empty()) {
                ELOG(MSG_WARNING) << "Warning! layergroup minigame " << name << " requires item " << itemName
                                  << " to have CustomData!!!";
                return;
            }
            // The value is the index the group name is about to get. Pushing the name only once
            // the item exists keeps the indices in step when an item is refused.
            if (AddLayerItem(itemName, int(groups.size())) != nullptr) {
                groups.push_back(entry.CustomData);
            }
        },
        kListGroups | kListExpandGroups | kListRoundFilter);
    ComputeLayerRange();
}

const std::string& HOMMinigameLayerGroup::GroupOf(const HOMLayerEntry* entry) const {
    if (entry == nullptr || entry->value < 0 || entry->value >= int(groups.size())) {
        return kNoGroup;
    }
    return groups[size_t(entry->value)];
}

// Tells whether the item is back on its home layer. AllCorrect does not ask this: a win needs the
// groups together, in whatever order.
bool HOMMinigameLayerGroup::IsEntryCorrect(HOMLayerEntry* entry) {
    return entry != nullptr && entry->item != nullptr && entry->item->depth == entry->layer;
}

void HOMMinigameLayerGroup::Shuffle() {
    // A deal that reads as won would be won by the first click that changes nothing to be seen, so such a
    // deal is made again from the home layers.
    std::vector<int> fallback;
    // The first attempt deals from the depths as they stand. Later ones go home first, because
    // Deal starts a trade only from an item on its home layer.
    for (int attempt = 0; attempt < kDealTries; ++attempt) {
        if (attempt > 0) {
            for (const auto& entry : entries) {
                if (entry->item != nullptr) {
                    entry->item->depth = entry->layer;
                }
            }
        }
        Deal(entries);
        if (!LooksGrouped()) {
            return;
        }
        // Keeps the first deal that is unsolved by its layers though it looks solved, in case no
        // better one turns up.
        if (fallback.empty() && !IsGrouped()) {
            for (const auto& entry : entries) {
                fallback.push_back(entry->item != nullptr ? entry->item->depth : 0);
            }
        }
    }
    // Reached when each deal was grouped outright, as with a single group; the last deal then
    // stays.
    if (fallback.empty()) {
        ELOG(MSG_WARNING) << "Warning! layergroup minigame "
                          << (record != nullptr ? record->Name : std::string())
                          << " lies grouped whatever the deal!";
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->item != nullptr) {
            entries[i]->item->depth = fallback[i];
        }
    }
}

void HOMMinigameLayerGroup::MoveToLayer(HOMLayerEntry* entry, int layer) {
    HOMMinigameLayerBase::MoveToLayer(entry, layer);
    changed = true;
}

bool HOMMinigameLayerGroup::AllCorrect() {
    // One change buys one test: a second call with no move in between returns false even if the
    // pile is grouped.
    if (!changed) {
        return false;
    }
    changed = false;
    return IsGrouped();
}

bool HOMMinigameLayerGroup::IsGrouped() const {
    std::vector<const HOMLayerEntry*> stack;
    for (const auto& entry : entries) {
        if (entry->item != nullptr) {
            stack.push_back(entry.get());
        }
    }
    // Only the order counts, so gaps between depths do not matter; equal depths keep the order of
    // entries.
    std::stable_sort(stack.begin(), stack.end(), [](const HOMLayerEntry* a, const HOMLayerEntry* b) {
        return a->item->depth > b->item->depth;
    });
    std::set<std::string> closed;
    bool open = false;
    std::string current;
    for (const HOMLayerEntry* entry : stack) {
        const std::string group = util::ToLower(GroupOf(entry));
        if (!open) {
            current = group;
            open = true;
            continue;
        }
        if (group == current) {
            continue;
        }
        // A group is closed once another follows it. A, A, B passes; in A, B, A the second A finds
        // its name closed and fails.
        closed.insert(current);
        if (closed.count(group) > 0) {
            return false;
        }
        current = group;
    }
    return true;
}

bool HOMMinigameLayerGroup::LooksGrouped() const {
    // Groups as nodes, an edge from a group to another where one of its items overlaps one of the other's
    // and lies behind it. The groups can be stacked one after another, each item still in front of or
    // behind the items it overlaps, exactly when no way along the edges leads back to where it started.
    std::vector<std::string> names;
    std::vector<std::pair<const HOMLayerEntry*, size_t>> live;
    for (const auto& entry : entries) {
        if (entry->item == nullptr) {
            continue;
        }
        const std::string group = util::ToLower(GroupOf(entry.get()));
        size_t index = size_t(std::find(names.begin(), names.end(), group) - names.begin());
        if (index == names.size()) {
            names.push_back(group);
        }
        live.emplace_back(entry.get(), index);
    }
    const size_t count = names.size();
    std::vector<std::vector<bool>> behind(count, std::vector<bool>(count, false));
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = 0; j < live.size(); ++j) {
            const HOMItem& a = *live[i].first->item;
            const HOMItem& b = *live[j].first->item;
            // With A at depths 3 and 1 and B at 2, IsGrouped fails. This test still passes if B
            // overlaps neither, but fails if B overlaps both, since edges then run both ways.
            if (live[i].second != live[j].second && a.depth > b.depth && Overlap(a, b)) {
                behind[live[i].second][live[j].second] = true;
            }
        }
    }
    // Groups with nothing behind them left go first, one after another, until none is left.
    std::vector<bool> placed(count, false);
    for (size_t round = 0; round < count; ++round) {
        size_t next = count;
        for (size_t g = 0; g < count && next == count; ++g) {
            if (placed[g]) {
                continue;
            }
            bool free = true;
            for (size_t h = 0; h < count && free; ++h) {
                free = placed[h] || !behind[g][h];
            }
            if (free) {
                next = g;
            }
        }
        // Each group left has an edge to another one left, so the edges form a loop and no order
        // of whole groups fits.
        if (next == count) {
            return false;
        }
        placed[next] = true;
    }
    return true;
}

void HOMMinigameLayerGroup::Solve() {
    for (const auto& entry : entries) {
        if (entry->item != nullptr) {
            entry->item->depth = entry->layer;
        }
    }
    if (room != nullptr) {
        room->SortItems(false);
    }
    // The depths were set without MoveToLayer, so the flag is raised here, or AllCorrect would not
    // test the new pile.
    changed = true;
}

} // namespace hom
