/*
 * Builds a hidden-object set from group rows alone, each asking for GroupC items however many the
 * room holds. BuildItemSet replaces the base version and leaves items empty, so the inherited
 * click, hint and finish code works through groups. ColorListEntries goes over list lines already
 * written and uses FindGroupEntry to get from a line's name back to its entry.
 */
#include "hom/minigame/hom_minigame_ho_extgroups.h"

#include <algorithm>

#include "foundation/color.h"
#include "foundation/log.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

HOMMinigameHOExtGroups::HOMMinigameHOExtGroups(HOMRoom* room) : HOMMinigameHO(room) {}

HOMMinigameHOExtGroups::~HOMMinigameHOExtGroups() = default;

void HOMMinigameHOExtGroups::BuildItemSet() {
    if (!record || !room || !itemList) {
        return;
    }
    items.clear();
    groups.clear();
    // The pairs hold raw pointers to the entries just destroyed.
    chosenFirst.clear();
    chosenSecond.clear();
    // Counted afresh from this build: a rebuild must not carry the last build's counts into the save.
    kindCounter = 0;
    externalItemCount = 0;
    groupCount = 0;
    listedGroupCount = 0;
    int total = 0;
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (!entry.IsGroup) {
            ELOG(MSG_WARNING) << "Warning! Non-group entry " << entry.Item
                              << " found in itemlist for ho_extgroups variant!!! Ignoring...";
            continue;
        }
        GroupInfo* group = GroupData::Instance().Find(entry.Item);
        if (!group) {
            ELOG(MSG_WARNING) << "Warning: group " << entry.Item << " does not exist in groups data!!!";
            continue;
        }
        if (entry.GroupC <= 0) {
            ELOG(MSG_WARNING) << "Warning: must specify GroupC for group " << entry.Item << " !!!";
            continue;
        }
        auto made = std::make_unique<HOMHOGroupEntry>();
        made->group = group;
        made->count = entry.GroupC;
        // The third argument is false here but true in VisibleGroupItems, so hidden items count
        // too. With GroupC 4 a room holding 2 gives 4, and one holding 6 gives 6.
        made->roomCount = std::max(entry.GroupC, room->FindItems(entry.Item, nullptr, false, !multigroup));
        groups.push_back(std::move(made));
        total += entry.GroupC;
        ++groupCount;
        ++listedGroupCount;
        if (entry.HideIfUnused) {
            ELOG(MSG_COMMENT) << "Note: ho_extgroups ignores HideIfUnused for " << entry.Item
                              << " and assumes unbound groups.";
        }
    }
    // A mismatch is only logged: with ItemC 10 and groups of 4 and 5, the player has 9 to find.
    if (total != record->ItemC) {
        ELOG(MSG_COMMENT) << "Note: Minigame " << record->Name << " wants to find " << record->ItemC
                          << " items, but its ItemList provides " << total << " items";
    }
}

HOMHOGroupEntry* HOMMinigameHOExtGroups::FindGroupEntry(const std::string& name) const {
    const GroupInfo* group = GroupData::Instance().Find(name);
    if (!group) {
        return nullptr;
    }
    for (const auto& entry : groups) {
        // Records are compared by address, so both sides have to come from GroupData.
        if (entry->group == group) {
            return entry.get();
        }
    }
    return nullptr;
}

void HOMMinigameHOExtGroups::ColorListEntries(int count) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    const math::Color highlight =
        hooks ? hooks->GetListHighlightColor() : math::Color(0.75f, 0.75f, 0.0f, 1.0f);
    // A negative count becomes zero, and a large one is cut to the lines that exist.
    const size_t lines = std::min(listEntries.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < lines; ++i) {
        HOMItemListEntry& line = listEntries[i];
        const HOMHOGroupEntry* entry = FindGroupEntry(line.name);
        if (!entry) {
            continue;
        }
        const int visible = static_cast<int>(VisibleGroupItems(line.name).size());
        line.color =
            entry->count - entry->found > visible ? static_cast<int32_t>(math::PackColor(highlight)) : -1;
    }
}

} // namespace hom
