/*
 * Runs a pair game in which just one group of pairs can be matched at a time. Deal builds the
 * group names, the groups and the dealt pairs, linking a slot to its group through its tag, which
 * is the pair id. currentGroup then steers everything else: IsMatch and Hint accept only slots of
 * that group, CollectText names it, and CollectItems moves on through NextGroup once none of its
 * slots remain. A currentGroup of -1 stands for the final stage, where the pair tagged -1 is the
 * one that matches. Names must be registered before AddToGroup can use them, and empty groups must
 * be dropped before the first group is chosen.
 */
#include "hom/minigame/hom_minigame_col_grouppair.h"

#include <algorithm>

#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_col_common.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// Group names compare as script names do, without regard to case.
bool SameName(const std::string& a, const std::string& b) {
    return util::HashName(a.c_str(), true) == util::HashName(b.c_str(), true);
}

} // namespace

HOMMinigameColGroupPair::HOMMinigameColGroupPair(HOMRoom* room) : HOMMinigameCollection(room) {}

HOMMinigameColGroupPair::~HOMMinigameColGroupPair() = default;

void HOMMinigameColGroupPair::Load(const MinigameInfo* data) {
    HOMMinigameCollection::Load(data);
    // The fallback of -1 is not above 0, so groups go in list order unless the parameter asks for
    // random order.
    randomGroupOrder = GetParam("RandomGroupOrder", -1.0f) > 0.0f;
}

int HOMMinigameColGroupPair::GetSlotCount() {
    if (record == nullptr) {
        collection::LogNoRecord();
        return 0;
    }
    // The reward pair comes on top of the scaled pairs: 4 pairs on the last round need 8 slots, or
    // 10 with a reward item.
    const int reward = collection::IsLastRound(*this) && !record->RewardItem.empty() ? 2 : 0;
    return 2 * collection::ScaledPairs(*this, collection::CurrentRound(*this)) + reward;
}

int HOMMinigameColGroupPair::FindGroupName(const std::string& name) const {
    for (size_t i = 0; i < groupNames.size(); ++i) {
        if (SameName(groupNames[i], name)) {
            return int(i);
        }
    }
    return -1;
}

void HOMMinigameColGroupPair::OnEntryGathered(const ItemListRow* entry) {
    if (entry == nullptr) {
        return;
    }
    if (entry->CustomData.empty()) {
        ELOG(MSG_WARNING) << "Warning!!! Item " << entry->Item
                          << " does not have a valid CustomData to use as group!!!";
        return;
    }
    // Names differing only in case count as one group, and the first spelling met is kept for the
    // message text. AddToGroup ignores a name that is not in this list.
    if (FindGroupName(entry->CustomData) < 0) {
        groupNames.push_back(entry->CustomData);
    }
}

// A negative pairId creates the group without giving it a pair, which lets Deal fix the order of
// the groups before any pair is dealt. A later call with a real id finds the existing group and
// adds to it.
void HOMMinigameColGroupPair::AddToGroup(const std::string& groupName, int32_t pairId) {
    for (HOMCollectGroup& group : groups) {
        if (group.name >= 0 && size_t(group.name) < groupNames.size() &&
            SameName(groupNames[size_t(group.name)], groupName)) {
            if (pairId >= 0) {
                group.pairIds.push_back(pairId);
            }
            return;
        }
    }
    const int index = FindGroupName(groupName);
    if (index < 0) {
        return;
    }
    HOMCollectGroup group;
    group.name = index;
    if (pairId >= 0) {
        group.pairIds.push_back(pairId);
    }
    groups.push_back(group);
}

int32_t HOMMinigameColGroupPair::NextGroup(int32_t current, bool random) {
    if (random && current >= 0 && size_t(current) < groups.size()) {
        groups.erase(groups.begin() + current);
        // Groups behind the erased one shift down by one, so currentGroup follows them. If that
        // takes it to -1 while groups remain, it is set to 0, because -1 would mean the final
        // stage.
        if (currentGroup >= current) {
            --currentGroup;
        }
        if (currentGroup < 0 && !groups.empty()) {
            currentGroup = 0;
        }
    }
    if (groups.empty()) {
        return -1;
    }
    if (random) {
        return int32_t(size_t(util::Rand()) % groups.size());
    }
    // In list order finished groups stay in the vector and only the index advances: with two
    // groups the calls return 0, then 1, then -1.
    if (current + 1 >= 0 && size_t(current + 1) < groups.size()) {
        return current + 1;
    }
    // Clearing makes the final stage permanent. Otherwise the call made after the final pair is
    // collected would compute -1 + 1 = 0 and start the first group again.
    groups.clear();
    return -1;
}

void HOMMinigameColGroupPair::Deal(bool /*redeal*/) {
    const bool last = collection::IsLastRound(*this);
    int count = GetSlotCount();
    std::vector<HOMLayoutWaypoint*> waypoints;
    GetSlotWaypoints(waypoints);
    int32_t pairId = 1;
    matchedCount = 0;
    neededCount = 0;
    ResetItems();
    // These lists are emptied before GatherEntries and the grouping below, so that no name or pair
    // id from the previous round survives. Pair ids start again at 1 in each deal.
    groupNames.clear();
    groups.clear();
    currentGroup = -1;
    shownText.clear();
    std::vector<const ItemListRow*> plain;
    std::vector<const ItemListRow*> statics;
    GatherEntries(&plain, &statics);
    // Groups are created here in the order of the plain entries. A group found only among the
    // static entries is added later and so comes after them.
    for (const ItemListRow* entry : plain) {
        if (!entry->CustomData.empty()) {
            AddToGroup(entry->CustomData, -1);
        }
    }

    // The final pair stands outside every group with id -1, so that it matches only after the groups
    // and no group waits for it.
    if (record != nullptr && last && waypoints.size() >= 3) {
        if (!record->RewardItem.empty()) {
            // A reward that the item data does not know gets no final pair and leaves count as it
            // was, so its two places remain for group pairs.
            if (ItemData::Instance().Find(record->RewardItem) != nullptr) {
                const std::string& reward = record->RewardItem;
                if (DealEntry(reward + "a", -1, 1, waypoints, customSlotType1) &&
                    DealEntry(reward + "b", -1, 1, waypoints, customSlotType2)) {
                    ++neededCount;
                }
                count -= 2;
            }
        } else if (!plain.empty()) {
            // Without a reward item, a random plain entry serves as the final pair and takes its
            // two slots out of the normal count: of 8 slots, 6 remain for three group pairs. It
            // leaves the plain list so that it is not dealt again inside a group.
            const size_t index = size_t(util::Rand()) % plain.size();
            const std::string name = plain[index]->Item;
            if (DealEntry(name + "a", -1, 1, waypoints, customSlotType1) &&
                DealEntry(name + "b", -1, 1, waypoints, customSlotType2)) {
                plain.erase(plain.begin() + long(index));
                ++neededCount;
                count -= 2;
            }
        } else {
            collection::LogInsufficientSlots(*this);
        }
    }

    for (const ItemListRow* entry : statics) {
        // A pair without a group could never match, yet it would count towards neededCount, so the
        // round could not be completed.
        if (entry->CustomData.empty()) {
            continue;
        }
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
        AddToGroup(entry->CustomData, pairId);
        ++pairId;
        ++neededCount;
        count -= 2;
    }
    while (!plain.empty() && count > 0 && waypoints.size() >= 2) {
        const size_t index = size_t(util::Rand()) % plain.size();
        const ItemListRow* entry = plain[index];
        if (entry->CustomData.empty()) {
            // The ungrouped entry is removed, not just skipped, so that the list shrinks and the
            // loop ends.
            plain.erase(plain.begin() + long(index));
            continue;
        }
        if (!collection::AddPair(*this, entry->Item, pairId, waypoints)) {
            break;
        }
        plain.erase(plain.begin() + long(index));
        AddToGroup(entry->CustomData, pairId);
        ++neededCount;
        count -= 2;
        ++pairId;
    }
    // An empty group would block the game if it became current, because the group only advances
    // after a match. Groups end up empty when none of their entries was drawn.
    std::erase_if(groups, [](const HOMCollectGroup& group) { return group.pairIds.empty(); });
    if (layout) {
        layout->PlaceItems();
    }
    // Passing -1 asks for the first group without dropping one. With no groups at all the result
    // is -1, and the game begins at the final stage.
    currentGroup = NextGroup(-1, randomGroupOrder);
}

bool HOMMinigameColGroupPair::IsInCurrentGroup(const HOMCollectionSlot* slot) const {
    if (slot == nullptr) {
        return false;
    }
    if (currentGroup == -1) {
        return slot->tag == -1;
    }
    if (currentGroup < 0 || size_t(currentGroup) >= groups.size()) {
        return false;
    }
    // Group pairs have ids from 1 upwards, so the final pair's tag of -1 cannot be found here.
    const std::vector<int32_t>& ids = groups[size_t(currentGroup)].pairIds;
    return std::find(ids.begin(), ids.end(), slot->tag) != ids.end();
}

bool HOMMinigameColGroupPair::IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    // Testing the first slot's group is enough, since both slots have the same tag by then.
    return first != nullptr && second != nullptr && first != second && first->tag == second->tag &&
           IsInCurrentGroup(first);
}

void HOMMinigameColGroupPair::CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    HOMMinigameCollection::CollectItems(first, second);
    // The base call comes first so that this scan sees the slots as the collection left them. One
    // uncollected slot of the group that still has an item keeps the group current.
    for (const auto& slot : slots) {
        if (!slot->collected && slot->item != nullptr && IsInCurrentGroup(slot.get())) {
            return;
        }
    }
    currentGroup = NextGroup(currentGroup, randomGroupOrder);
}

std::string HOMMinigameColGroupPair::CollectText() const {
    if (currentGroup == -1) {
        // The final stage has a text only when a reward item is set; a randomly chosen final pair
        // is not announced.
        return record != nullptr && !record->RewardItem.empty() ? "COLLECT_" + record->RewardItem
                                                                : std::string();
    }
    if (currentGroup < 0 || size_t(currentGroup) >= groups.size()) {
        return std::string();
    }
    const int32_t name = groups[size_t(currentGroup)].name;
    return name >= 0 && size_t(name) < groupNames.size() ? "COLLECT_" + groupNames[size_t(name)]
                                                         : std::string();
}

void HOMMinigameColGroupPair::RefreshUI() {
    HOMMinigameCollection::RefreshUI();
    if (panel == nullptr || !panel->HasMessageBox()) {
        return;
    }
    const std::string text = CollectText();
    if (!text.empty() && text != shownText) {
        panel->ShowMessage(text, std::string());
    }
    // An empty text is stored too, so the same message can be shown again if it returns after a
    // silent stage.
    shownText = text;
}

int HOMMinigameColGroupPair::Hint(int /*mode*/) {
    if (IsEnding() || matchedCount >= neededCount || room == nullptr) {
        return 0;
    }
    std::vector<HOMCollectionSlot*> candidates;
    for (HOMCollectionSlot* slot : collection::FreeSlots(*this)) {
        if (IsInCurrentGroup(slot)) {
            candidates.push_back(slot);
        }
    }
    if (candidates.size() < 2) {
        return 0;
    }
    HOMCollectionSlot* first = nullptr;
    // A selected group item is kept as the first hinted one, so the hint points to its partner.
    // For the final pair the random choice serves as well, as both of its items belong to the
    // hint.
    if (selected != nullptr && selected->tag >= 0 && IsInCurrentGroup(selected) &&
        std::find(candidates.begin(), candidates.end(), selected) != candidates.end()) {
        first = selected;
    } else {
        first = candidates[size_t(util::Rand()) % candidates.size()];
    }
    room->HintItem(first->item, 0);
    for (HOMCollectionSlot* slot : candidates) {
        if (slot != first && slot->tag == first->tag) {
            room->HintItem(slot->item, 0);
            break;
        }
    }
    return 2;
}

} // namespace hom
