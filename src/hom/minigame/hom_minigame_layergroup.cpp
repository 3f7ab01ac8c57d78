#include "hom/minigame/hom_minigame_layergroup.h"

#include <algorithm>
#include <set>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

const std::string kNoGroup;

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

bool HOMMinigameLayerGroup::IsEntryCorrect(HOMLayerEntry* entry) {
    return entry != nullptr && entry->item != nullptr && entry->item->depth == entry->layer;
}

void HOMMinigameLayerGroup::Shuffle() {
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

void HOMMinigameLayerGroup::MoveToLayer(HOMLayerEntry* entry, int layer) {
    HOMMinigameLayerBase::MoveToLayer(entry, layer);
    changed = true;
}

bool HOMMinigameLayerGroup::AllCorrect() {
    if (!changed) {
        return false;
    }
    changed = false;
    std::vector<const HOMLayerEntry*> stack;
    for (const auto& entry : entries) {
        if (entry->item != nullptr) {
            stack.push_back(entry.get());
        }
    }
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
        closed.insert(current);
        if (closed.count(group) > 0) {
            return false;
        }
        current = group;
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
    changed = true;
}

} // namespace hom
