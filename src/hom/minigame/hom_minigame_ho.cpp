/*
 * Runs a scene in which listed things have to be found. Load either restores saved progress or
 * resets the room and has BuildItemSet turn the item list into entries: items for single things,
 * groups for a number of one kind. Start shows the chosen room items and removes unused ones.
 * ClickItem marks entries found, takes the item out of the scene and calls RefreshUI, which
 * rewrites the panel's lines from the entries. CheckDone reads the same found marks through
 * IsSolved to complete and win the game. Load has to come before Start, which works on the entries
 * that Load leaves behind.
 */
#include "hom/minigame/hom_minigame_ho.h"

#include <algorithm>

#include "cutscene/tutorial.h"
#include "foundation/color.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_difficulty.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_cheat_minigame_ho.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

bool ValidItemFilter(HOMItem* item, void* user) {
    // The cast is unchecked, so user has to be the HOMMinigameHO pointer that BuildItemSet passes
    // along with this filter. The call is virtual, so a derived kind's own test applies.
    return static_cast<HOMMinigameHO*>(user)->IsValidItem(item);
}

// The first group of the item's data names a group record.
GroupInfo* FirstGroupOf(const HOMItem* item) {
    // HasGroups is asked first because index 0 needs at least one group. Callers have to expect
    // null.
    if (!item || !item->HasGroups()) {
        return nullptr;
    }
    return GroupData::Instance().Find(item->GetGroupName(0));
}

} // namespace

HOMMinigameHO::HOMMinigameHO(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
    // The store keeps this object's address for the callback, so the destructor has to take the
    // listener out again; otherwise a later keyword change would reach a destroyed game.
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->AddKeywordListener(this, &HOMMinigameHO::OnKeywordsChanged, 0, false);
    }
}

HOMMinigameHO::~HOMMinigameHO() {
    if (HOMGameRMS* store = HOMGameRMS::Instance()) {
        store->RemoveKeywordListener(this);
    }
}

// Static because the store hands back a bare pointer, which is the one registered in the
// constructor. A keyword can change whether a room item is visible, and RefreshUI colours lines by
// that.
void HOMMinigameHO::OnKeywordsChanged(void* object, const std::string&, int) {
    auto* game = static_cast<HOMMinigameHO*>(object);
    if (!game->done && !game->locked) {
        game->RefreshUI();
    }
}

HOMItem* HOMMinigameHO::FindRoomItem(const std::string& name) const {
    return room ? room->items.FindByName(name) : nullptr;
}

void HOMMinigameHO::ReadParams() {
    // An option is on only for a value above zero, so the -1 fallback leaves it off.
    alwaysReset = GetParam("AlwaysReset", -1.0f) > 0.0f;
    multigroup = GetParam("Multigroup", -1.0f) > 0.0f;
}

void HOMMinigameHO::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (!data) {
        listEntries.clear();
        lineSources.clear();
        return;
    }
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        if (!itemList) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    // Cleared as a pair, because lineSources[i] tells what listEntries[i] holds. A stale source
    // would make RefreshUI skip the name and text of a new line.
    listEntries.clear();
    lineSources.clear();
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    // Restored progress takes the place of building a set, and firstStart goes off so that Start
    // keeps the found marks. With alwaysReset on, LoadState is not called at all.
    if (!alwaysReset && LoadState(*data)) {
        firstStart = false;
        return;
    }
    // The reset comes before the set is built because the group searches look at visible items, so
    // the state of the room at that moment decides what can be chosen.
    if (room) {
        for (int i = 0; i < room->items.Count(); ++i) {
            room->items.At(i)->Reset();
        }
    }
    BuildItemSet();
}

std::vector<HOMItem*> HOMMinigameHO::VisibleGroupItems(const std::string& group) {
    std::vector<HOMItem*> found;
    if (room) {
        room->FindItems(group, &found, true, !multigroup);
    }
    return found;
}

// Sorts the list rows by kind, works out how many places are left for the pool and then makes the
// entries. With ItemC 12, an external group of GroupC 3, two valid statics, one external item and
// a reward, remaining goes from 12 to 9 and then to 9 - (1 + 2 + 1) = 5, so five items are asked
// of the pool. Without a record, room or item list the entries stay as they were.
void HOMMinigameHO::BuildItemSet() {
    if (!record || !room || !itemList) {
        return;
    }
    HOMGameRMS* store = HOMGameRMS::Instance();
    const int difficulty = store ? store->GetDifficulty() : 0;
    groupCount = 0;
    listedGroupCount = 0;
    int remaining = record->ItemC;

    std::vector<HOMItem*> pool;
    std::vector<HOMItem*> statics;
    std::vector<HOMHOListRef> externals;
    std::vector<HOMHOListRef> plainGroups;
    std::vector<HOMHOListRef> externalGroups;
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (entry.IsExternal && entry.IsGroup) {
            if (entry.GroupC > 0) {
                externalGroups.push_back({entry.Item, &entry});
                // Counted here once: the count that remains is ItemC less each external group's GroupC.
                remaining -= entry.GroupC;
                ++groupCount;
                ++listedGroupCount;
            } else {
                ELOG(MSG_WARNING) << "Warning: Must specify GroupC for external group " << entry.Item
                                  << " !!!";
            }
        } else if (entry.IsExternal) {
            externals.push_back({entry.Item, &entry});
        } else if (entry.IsGroup && entry.HideIfUnused) {
            // Such a row puts actual room items into the choice: all visible ones of the group
            // when GroupC is below 1, else a random pick of GroupC. AddItems may gather them into
            // a group entry again.
            std::vector<HOMItem*> taken;
            if (entry.GroupC < 1) {
                room->FindItems(entry.Item, &taken, true, !multigroup);
            } else {
                room->PickRandomItems(entry.Item, taken, entry.GroupC, true, !multigroup);
            }
            // Statics are tested here because they use up places before the pick. Pool items are
            // tested later, through the filter given to PickItems.
            if (entry.IsStatic) {
                bool any = false;
                for (HOMItem* item : taken) {
                    if (IsValidItem(item)) {
                        statics.push_back(item);
                        any = true;
                    }
                }
                groupCount += any ? 1 : 0;
            } else {
                pool.insert(pool.end(), taken.begin(), taken.end());
                groupCount += taken.empty() ? 0 : 1;
            }
        } else if (entry.IsGroup) {
            // Kept as a reference and not as items: AddGroups decides later how many to ask for,
            // from the places still open.
            plainGroups.push_back({entry.Item, &entry});
            ++groupCount;
            ++listedGroupCount;
        } else {
            HOMItem* item = room->items.FindByName(entry.Item);
            if (entry.IsStatic) {
                if (item && IsValidItem(item)) {
                    statics.push_back(item);
                }
            } else if (item) {
                pool.push_back(item);
            }
        }
    }
    HOMItem* reward = record->RewardItem.empty() ? nullptr : room->items.FindByName(record->RewardItem);
    remaining -= (reward ? 1 : 0) + static_cast<int>(statics.size()) + static_cast<int>(externals.size());

    // The hook runs after the count and before the pick, so an override can still change the
    // lists, remaining and the reward through its references.
    AdjustItemSet(pool, statics, externals, plainGroups, externalGroups, remaining, reward);

    std::vector<HOMItem*> set;
    // At zero no pick is needed. Below zero the statics, externals, external groups and reward
    // alone exceed ItemC; they are still used after the warning.
    if (remaining > 0) {
        DifficultyData::Instance().PickItems(set, pool, remaining, difficulty, &ValidItemFilter, this);
    } else if (remaining < 0) {
        ELOG(MSG_WARNING) << "Warning: minigame " << record->Name
                          << " has more items to find than specified ItemC!";
    }
    set.insert(set.end(), statics.begin(), statics.end());
    if (reward) {
        set.push_back(reward);
    }
    // AddItems has to run first, as it empties items and groups while the other three append.
    // AddGroups comes after AddExternalItems because it works out the open places from
    // items.size().
    AddItems(set);
    AddExternalItems(externals);
    AddGroups(plainGroups);
    AddExternalGroups(externalGroups);
    if (items.empty() && groups.empty()) {
        ELOG(MSG_WARNING) << "Warning: No valid items or groups found for minigame " << record->Name
                          << " !!!";
    }
}

// Splits the chosen items into single and group entries. Grouped items are collected in buckets,
// and a bucket of one whose group has no row in the item list turns back into a single entry.
// Three items of group A and one of an unlisted group B give a group entry with count 3 and one
// item entry.
void HOMMinigameHO::AddItems(const std::vector<HOMItem*>& chosen) {
    items.clear();
    groups.clear();
    // These pairs hold raw pointers to entries, which the two clears above destroy.
    chosenFirst.clear();
    chosenSecond.clear();
    externalItemCount = 0;
    // The entries one after another in memory: a click looks through them in order.
    items.reserve(chosen.size());
    struct Bucket {
        GroupInfo* group;
        std::vector<HOMItem*> members;
    };
    std::vector<Bucket> buckets;
    for (HOMItem* item : chosen) {
        if (!item) {
            continue;
        }
        // groupCount is zero when no list row contributed a group; then even items with groups
        // become single entries.
        if (groupCount > 0 && item->HasGroups()) {
            auto it = std::find_if(buckets.begin(), buckets.end(),
                                   [&](const Bucket& b) { return item->IsInGroup(b.group, !multigroup); });
            if (it != buckets.end()) {
                it->members.push_back(item);
                continue;
            }
            // No bucket fits, so the item's first group opens a new one. If that group has no
            // record, the item falls through to a single entry.
            if (GroupInfo* group = FirstGroupOf(item)) {
                buckets.push_back({group, {item}});
                continue;
            }
        }
        items.push_back(std::make_unique<HOMHOItemEntry>(HOMHOItemEntry{item, item->data, false, {}}));
    }
    for (Bucket& bucket : buckets) {
        const ItemListRow* listed = nullptr;
        if (bucket.members.size() < 2 && !FindListEntry(bucket.group->Name, &listed)) {
            HOMItem* item = bucket.members.front();
            items.push_back(std::make_unique<HOMHOItemEntry>(HOMHOItemEntry{item, item->data, false, {}}));
            continue;
        }
        auto entry = std::make_unique<HOMHOGroupEntry>();
        entry->group = bucket.group;
        // The size is read before the members are moved out of the bucket; after the move it could
        // not be relied on.
        entry->count = static_cast<int>(bucket.members.size());
        entry->roomCount = entry->count;
        entry->members = std::move(bucket.members);
        groups.push_back(std::move(entry));
    }
}

// These entries have no room item, so later lookups match them by their ItemInfo alone. A name
// without item data is skipped and not counted.
void HOMMinigameHO::AddExternalItems(const std::vector<HOMHOListRef>& refs) {
    for (const HOMHOListRef& ref : refs) {
        if (ItemInfo* info = ItemData::Instance().Find(ref.name)) {
            items.push_back(std::make_unique<HOMHOItemEntry>(HOMHOItemEntry{nullptr, info, false, {}}));
            ++externalItemCount;
        }
    }
}

// Gives the places that item entries leave open to the groups in list order. With ItemC 10 and 7
// item entries, 3 are open: a group with 5 visible items gets count 3 and roomCount 5, and the
// loop ends before the next group. Unknown groups and groups with nothing visible take no place.
void HOMMinigameHO::AddGroups(const std::vector<HOMHOListRef>& refs) {
    int open = (record ? record->ItemC : 0) - static_cast<int>(items.size());
    for (const HOMHOListRef& ref : refs) {
        if (open < 1) {
            break;
        }
        GroupInfo* group = GroupData::Instance().Find(ref.name);
        if (!group) {
            continue;
        }
        const int roomCount = static_cast<int>(VisibleGroupItems(group->Name).size());
        if (roomCount <= 0) {
            continue;
        }
        auto entry = std::make_unique<HOMHOGroupEntry>();
        entry->group = group;
        entry->roomCount = roomCount;
        entry->count = std::min(roomCount, open);
        open -= entry->count;
        groups.push_back(std::move(entry));
    }
}

// The count is the full GroupC even when the room shows fewer. With GroupC 4 and 2 visible items
// both count and roomCount are 4; with 6 visible, roomCount is 6 and count stays 4.
void HOMMinigameHO::AddExternalGroups(const std::vector<HOMHOListRef>& refs) {
    for (const HOMHOListRef& ref : refs) {
        GroupInfo* group = GroupData::Instance().Find(ref.name);
        if (!group) {
            ELOG(MSG_WARNING) << "Warning: Group " << ref.name << " does not exist!!!";
            continue;
        }
        const int groupC = ref.entry ? ref.entry->GroupC : 0;
        auto entry = std::make_unique<HOMHOGroupEntry>();
        entry->group = group;
        entry->count = groupC;
        entry->roomCount = std::max(groupC, static_cast<int>(VisibleGroupItems(group->Name).size()));
        groups.push_back(std::move(entry));
    }
}

bool HOMMinigameHO::IsValidItem(HOMItem* item) {
    if (!item) {
        return false;
    }
    if (!item->data) {
        ELOG(MSG_WARNING) << "Item " << item->name << " does not have data and will be ignored!!!";
        return false;
    }
    // A hidden item still passes when it has a visibility keyword, since it may appear during
    // play. An OnUse script rules out either sort.
    if (item->data->IsVisible || !item->data->Keyword_Visible.empty()) {
        if (!item->data->OnUse.empty()) {
            ELOG(MSG_WARNING) << "Item " << item->name << " has OnUse script and will be ignored!!!";
            return false;
        }
        return true;
    }
    ELOG(MSG_WARNING) << "Item " << item->name
                      << " is not visible and won't become visible via keyword, and will be ignored!!!";
    return false;
}

// Asked by both clicks and hints, so an override changes the two together. A null item passes,
// which is why callers test for null themselves.
bool HOMMinigameHO::CanFind(HOMItem* item) {
    return !item || !item->HasActiveEffect();
}

bool HOMMinigameHO::IsListedItem(HOMItem* item, bool unfoundOnly) const {
    if (!item) {
        return false;
    }
    return std::any_of(items.begin(), items.end(), [&](const auto& entry) {
        if (unfoundOnly && entry->found) {
            return false;
        }
        // Matching by data also covers entries made without a room item. The test for null data is
        // needed because an entry's info could be null too, and two nulls would compare equal.
        return entry->item == item || (item->data && entry->info == item->data);
    });
}

// Goes by the item's first group, even with multigroup on. The first entry of that group that is
// not skipped as complete decides: without fixed members any item of the group counts, else the
// item has to be among them.
bool HOMMinigameHO::IsListedGroupMember(HOMItem* item, bool incompleteOnly) const {
    GroupInfo* group = FirstGroupOf(item);
    if (!group) {
        return false;
    }
    for (const auto& entry : groups) {
        if (entry->group != group || (incompleteOnly && entry->IsComplete())) {
            continue;
        }
        if (entry->members.empty()) {
            return true;
        }
        return std::find(entry->members.begin(), entry->members.end(), item) != entry->members.end();
    }
    return false;
}

void HOMMinigameHO::ShowItem(HOMItem* item) {
    if (!item) {
        return;
    }
    if (item->data && !item->data->Keyword_Visible.empty()) {
        // The keyword condition decides.
        item->SetVisible(false);
        // Turned off before ApplyKeywords because CollectItem and HideFoundItem leave it on for
        // items found earlier. The item starts hidden, so it shows only if the keywords bring it
        // back.
        item->keywordsIgnored = false;
        item->ApplyKeywords();
    } else {
        item->keywordsIgnored = true;
        item->SetVisible(true);
    }
}

void HOMMinigameHO::HideFoundItem(HOMItem* item) {
    if (item) {
        item->SetVisible(false);
        item->keywordsIgnored = true;
    }
}

// A fresh start wipes the found marks and shows the set again, while a resumed one keeps both as
// Load restored them. Unused list items are then removed in either case.
void HOMMinigameHO::Start() {
    const bool resetting = alwaysReset || firstStart;
    if (resetting) {
        kindCounter = 0;
        auto activate = [this](HOMItem* item) {
            ShowItem(item);
            if (itemAnim) {
                itemAnim->OnItemPlaced(item, 0, 0);
            }
        };
        for (auto& entry : items) {
            entry->found = false;
            if (entry->item) {
                activate(entry->item);
            }
        }
        for (auto& entry : groups) {
            entry->found = 0;
            // A group without fixed members activates whatever items of it are visible now; one
            // with members activates exactly those, visible or not.
            const std::vector<HOMItem*> members = entry->members.empty() && entry->group
                                                      ? VisibleGroupItems(entry->group->Name)
                                                      : entry->members;
            for (HOMItem* item : members) {
                activate(item);
            }
        }
    }
    if (room && itemList) {
        const bool hideAll = HidesUnlistedItems();
        auto removeItem = [](HOMItem* item) {
            // The test keeps ApplyState from running again for an item that several list rows lead
            // to.
            if (item && !item->removed) {
                item->removed = true;
                item->ApplyState();
            }
        };
        for (const auto& owned : itemList->Entries) {
            const ItemListRow& entry = *owned;
            if (!entry.HideIfUnused && !hideAll) {
                continue;
            }
            if (entry.IsGroup) {
                for (HOMItem* item : VisibleGroupItems(entry.Item)) {
                    // On a resumed start !resetting is true, so complete groups no longer protect
                    // their items and these are removed as well. On a fresh start any listed group
                    // does. IsListedItem below is asked in the same way.
                    if (!IsListedGroupMember(item, !resetting)) {
                        removeItem(item);
                    }
                }
            } else {
                HOMItem* item = room->items.FindByName(entry.Item);
                if (item && !IsListedItem(item, !resetting)) {
                    removeItem(item);
                }
            }
        }
    }
    PrepareEndDelay(!AlwaysEndDelay());
    HOMMinigameBase::Start();
}

void HOMMinigameHO::Stop() {
    items.clear();
    // The pairs can point at entries that were just destroyed, so they are emptied in the same
    // step.
    chosenFirst.clear();
    chosenSecond.clear();
    HOMMinigameBase::Stop();
}

// The order matters: a finished or locked game ignores the click, and an ending one spends it on
// cutting the delay short. After -1 the item and its data are both known to be non-null, and
// ClickItem relies on that.
int HOMMinigameHO::PrecheckClick(HOMItem* item) {
    if (done || locked || HOMCursorManager::Instance().IsLocked(6) || !item) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    if (!item->data) {
        OnWrongItem(ReportsWrongItems() ? item : nullptr);
        return kRetry;
    }
    return -1;
}

int HOMMinigameHO::ClickItem(HOMMinigameItem& gameItem) {
    HOMItem* item = gameItem.item;
    if (const int early = PrecheckClick(item); early >= 0) {
        return early;
    }
    // Single entries are tried before groups. An entry matches by room item or by shared data, so
    // two entries with the same ItemInfo are found by two clicks, one after the other.
    for (auto& entry : items) {
        if (entry->found || (entry->item != item && entry->info != item->data)) {
            continue;
        }
        // An item that can't be taken now, or whose line the panel does not have, gives kRetry:
        // nothing is marked and no wrong click is reported.
        if (!CanFind(item) || (panel && entry->info && !panel->HasItem(entry->info->Name))) {
            return kRetry;
        }
        OnCorrectItem(item, true);
        entry->found = true;
        CollectItem(item, nullptr);
        if (itemAnim) {
            itemAnim->HideItem(item, 0);
        }
        RefreshUI();
        return kUsed;
    }
    bool matched = false;
    for (auto& entry : groups) {
        if (entry->IsComplete() || !entry->group || !item->IsInGroup(entry->group, !multigroup)) {
            continue;
        }
        if (!CanFind(item) || (panel && !panel->HasItem(entry->group->Name))) {
            return kRetry;
        }
        OnCorrectItem(item, true);
        ++entry->found;
        CollectItem(item, entry.get());
        if (itemAnim) {
            itemAnim->HideItem(item, 0);
        }
        matched = true;
        // With multigroup one click counts for each open group the item is in, so an item in two
        // unfinished groups raises both found counts by one. Otherwise the first match ends the
        // search.
        if (!multigroup) {
            break;
        }
    }
    if (matched) {
        RefreshUI();
        return kUsed;
    }
    OnWrongItem(ReportsWrongItems() ? item : nullptr);
    return kNotUsed;
}

const std::string& HOMMinigameHO::GetFoundTransition() {
    // Static, so the returned reference stays valid after the call.
    static const std::string kFound = "found_item";
    return kFound;
}

void HOMMinigameHO::CollectItem(HOMItem* item, HOMHOGroupEntry* /*group*/) {
    if (!item) {
        return;
    }
    item->keywordsIgnored = true;
    if (item->room) {
        // With a transition the item is not hidden here, as the transition takes over from this
        // point. Without a room or a transition it disappears at once.
        if (HOMItemTransition* transition = item->room->CreateItemTransition(item, GetFoundTransition())) {
            OnFoundTransition(transition);
            return;
        }
    }
    item->SetVisible(false);
}

// With 3 left the text is Plural with "3" filled in, with 1 it is Singular, and zero or less gives
// Zero.
std::wstring HOMMinigameHO::GroupText(const HOMHOGroupEntry& entry, int left) {
    if (!entry.group) {
        return std::wstring();
    }
    if (left > 1) {
        return util::LocalizeParams(entry.group->Plural, {std::to_string(left)});
    }
    return util::ToWide(left == 1 ? entry.group->Singular : entry.group->Zero);
}

// Writes a line for each shown entry, items first and then groups, reusing lines in place. The
// vector grows here but does not shrink, so row and not its size tells the panel how many lines
// count.
void HOMMinigameHO::RefreshUI() {
    if (!panel || !panel->HasItemList()) {
        return;
    }
    const size_t needed = items.size() + groups.size();
    if (listEntries.size() < needed) {
        listEntries.resize(needed);
    }
    // Lines made or dropped elsewhere are written again whole.
    if (lineSources.size() != listEntries.size()) {
        lineSources.assign(listEntries.size(), nullptr);
    }
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    const math::Color highlight =
        hooks ? hooks->GetListHighlightColor() : math::Color(0.75f, 0.75f, 0.0f, 1.0f);
    int row = 0;
    for (const auto& entry : items) {
        if (!ShowsInList(entry.get(), nullptr)) {
            continue;
        }
        // Written over the line in place: the lines are made again on every find, and a line that last
        // showed the same record keeps its name and text.
        const size_t at = size_t(row++);
        HOMItemListEntry& line = listEntries[at];
        if (!entry->info) {
            line.name.clear();
            line.text.clear();
            lineSources[at] = nullptr;
        } else if (lineSources[at] != entry->info) {
            line.name = entry->info->Name;
            // The widened name is made on first use and kept in the entry, so later writes just
            // copy it.
            if (entry->listText.empty() && !line.name.empty()) {
                util::ToWide(line.name, entry->listText);
            }
            line.text = entry->listText;
            lineSources[at] = entry->info;
        }
        line.color = -1;
        line.found = entry->found;
        line.keepShown = false;
        line.value = 1;
        // An unfound entry whose item is hidden or not in the room gets the highlight colour; the
        // others keep -1.
        if (!entry->found && (!entry->item || !entry->item->IsVisible())) {
            line.color = static_cast<int32_t>(math::PackColor(highlight));
        }
    }
    for (const auto& entry : groups) {
        if (!ShowsInList(nullptr, entry.get())) {
            continue;
        }
        // A group line has no item record. Clearing the source makes an item entry that later
        // lands on this row write its name and text anew.
        lineSources[size_t(row)] = nullptr;
        HOMItemListEntry& line = listEntries[size_t(row++)];
        line = HOMItemListEntry();
        line.name = entry->group ? entry->group->Name : std::string();
        line.found = entry->IsComplete();
        const int left = entry->count - entry->found;
        line.value = left;
        line.text = GroupText(*entry, left);
    }
    // The row count goes in by reference, so an override can change how many lines the panel
    // receives.
    OnListBuilt(row);
    panel->SetItemList(listEntries, row, false);
}

int HOMMinigameHO::Hint(int /*mode*/) {
    return HintTarget(nullptr);
}

// Collects unfound items that are visible, can be found and have a line in the panel, if there is
// a panel, then picks one at random. A caller that passes target becomes the owner of the new
// handle.
int HOMMinigameHO::HintTarget(std::unique_ptr<HOMGameItem>* target) {
    if (IsEnding() || HOMCursorManager::Instance().IsLocked(5)) {
        return 0;
    }
    std::vector<HOMItem*> candidates;
    auto findable = [this](HOMItem* item) { return item && item->IsVisible() && CanFind(item); };
    for (const auto& entry : items) {
        if (entry->found || !findable(entry->item)) {
            continue;
        }
        if (!panel || (entry->info && panel->HasItem(entry->info->Name))) {
            candidates.push_back(entry->item);
        }
    }
    for (const auto& entry : groups) {
        if (entry->IsComplete() || !entry->group || (panel && !panel->HasItem(entry->group->Name))) {
            continue;
        }
        const std::vector<HOMItem*> members =
            entry->members.empty() ? VisibleGroupItems(entry->group->Name) : entry->members;
        for (HOMItem* item : members) {
            if (findable(item)) {
                candidates.push_back(item);
            }
        }
    }
    FilterHintCandidates(candidates);
    if (candidates.empty()) {
        return 0;
    }
    // The empty test above also keeps the modulo from dividing by zero. An item that came in
    // through two group entries stands in the list twice and is twice as likely.
    HOMItem* chosen = candidates[size_t(util::Rand()) % candidates.size()];
    if (target) {
        *target = std::make_unique<HOMGameItem>(chosen);
    } else if (room) {
        room->HintItem(chosen, 0);
    }
    return 2;
}

void HOMMinigameHO::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    // Each click is made through ClickItem so that every check of a click applies; an entry list that
    // a click changes is walked again by index.
    std::vector<HOMItem*> toClick;
    for (const auto& entry : items) {
        if (!entry->found && entry->item) {
            toClick.push_back(entry->item);
        }
    }
    for (HOMItem* item : toClick) {
        HOMGameItem handle(item);
        ClickItem(handle);
    }
    // Groups are marked complete directly, without clicks on their room items. The list therefore
    // needs the refresh below.
    for (auto& entry : groups) {
        entry->found = entry->count;
    }
    RefreshUI();
}

bool HOMMinigameHO::IsSolved() {
    // all_of is true for an empty vector, so a set without entries counts as solved.
    return std::all_of(items.begin(), items.end(), [](const auto& e) { return e->found; }) &&
           std::all_of(groups.begin(), groups.end(), [](const auto& e) { return e->IsComplete(); });
}

// Moves through its stages over repeated calls: unsolved, completed but still busy, won, then the
// end delay if there is one. False means that the scene has to stay open.
bool HOMMinigameHO::CheckDone() {
    if (!record) {
        return true;
    }
    if (IsEnding()) {
        // A skip starts the end delay before this test has seen the scene solved; without this the
        // skipped scene would close unwon, with no reward or keyword.
        if (!done && IsSolved()) {
            Complete();
        }
        return IsEndDelayDone();
    }
    if (!IsSolved()) {
        return false;
    }
    // Once: while something is still busy this runs every frame, and each completion fires again.
    if (!done) {
        Complete();
    }
    if (IsBusy()) {
        return false;
    }
    Win(!AlwaysEndDelay());
    // If Win started an end delay this is false, and later calls go through the IsEnding branch
    // above until the delay is over.
    return !IsEnding();
}

// During the end delay a click outside cuts it short. Otherwise it asks to leave the scene, unless
// an item transition is still running or a tutorial blocks navigation.
void HOMMinigameHO::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    if (HOMItemTransitionManager::Instance().IsBusy()) {
        return;
    }
    tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (!tutorial || !tutorial->IsNavigationBlocked()) {
        exitRequested = true;
    }
}

bool HOMMinigameHO::OnKey(int key) {
    if (!HOMCheatMinigameHO::IsCheatKey(key)) {
        return false;
    }
    HOMCheatMinigameHO::Instance().Open(this);
    return true;
}

} // namespace hom
