/*
 * Saves and restores the progress of minigames, one record per kind, minigame name and profile. A
 * registry maps each kind name to the functions that create, read and write its records, so kinds
 * must be registered before a save is read or written. In play a record takes a game's state with
 * StoreFrom and gives it back with LoadInto, working by name rather than by pointer. Names that
 * the tables or the room cannot resolve on loading are carried over into the next store, provided
 * the game was restored from that same record. That link is a mark held by both the record and the
 * game.
 */
#include "hom/data/hom_minigame_save_data.h"

#include <algorithm>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/vfs.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_save_fields.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_item.h"

namespace hom {

namespace {

// The one registry, made at the first Instance call. ResetForTests destroys it, so references and
// record pointers taken before are then no longer valid.
std::unique_ptr<HOMMinigameSaveData> gSaveData;

// A flag byte; 1 to 127 reads as true.
bool ReadFlag(vfs::FileData& reader, bool& flag) {
    uint8_t value = 0;
    if (!ReadSaveU8(reader, value)) {
        return false;
    }
    flag = SaveFlagIsSet(value);
    return true;
}

bool WriteFlag(util::AbstractFile& file, bool flag) {
    return WriteSaveU8(file, flag ? 1 : 0);
}

// Puts the saved entries that lost passes back into the list that was filled afresh, each at the place
// it had among the saved ones, so that a list the game did not change comes back as it was.
template <typename Entry, typename Keep>
void PutBack(std::vector<Entry>& list, std::vector<Entry>& saved, Keep lost) {
    // Walking upwards matters: entries already put back shift the later ones to their old places.
    // With saved a, x, b and a fresh list a, b, where x is lost, x goes in at 1 and gives a, x, b.
    // A place beyond the end of a shorter list becomes its end.
    for (size_t place = 0; place < saved.size(); ++place) {
        if (lost(saved[place])) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(place, list.size())),
                        std::move(saved[place]));
        }
    }
}

// Returns the first match, letter case ignored. The pointer leads into the list and holds only
// until the list is changed.
template <typename Entry> Entry* FindNamed(std::vector<Entry>& list, const std::string& name) {
    for (Entry& entry : list) {
        if (EqualNoCase(entry.name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

bool ItemTableLacks(const std::string& name) {
    return ItemData::Instance().Find(name) == nullptr;
}

bool GroupTableLacks(const std::string& name) {
    return GroupData::Instance().Find(name) == nullptr;
}

} // namespace

// --- records ---

HOMMinigameSaveRecord::HOMMinigameSaveRecord(const std::string& kindName, MinigameRecordRead read,
                                             MinigameRecordWrite write)
    : kindName(kindName), read(read), write(write) {}

HOMMinigameSaveRecord::~HOMMinigameSaveRecord() = default;

// A kind that does not override this pair can still be kept in the registry but refuses to
// exchange state with a game.
bool HOMMinigameSaveRecord::LoadInto(HOMMinigameBase&) {
    return false;
}

bool HOMMinigameSaveRecord::StoreFrom(HOMMinigameBase&) {
    return false;
}

// Starts a new link between this record and a game: Restored holds once the game's restoredMark is
// given the returned value. The counter is shared by all records and raised before use, so the
// first mark is 1 and 0 can stand for no mark.
uint64_t HOMMinigameSaveRecord::MarkRestored() {
    // Never reused, so that a game made where an earlier one lay is not taken for it.
    static uint64_t lastMark = 0;
    restoreMark = ++lastMark;
    return restoreMark;
}

// The test for 0 keeps a record and a game that both have no mark from matching. An invalid record
// counts as not restored even if the marks agree, so the next StoreFrom carries nothing over from
// it.
bool HOMMinigameSaveRecord::Restored(const HOMMinigameBase& game) const {
    return !invalid && restoreMark != 0 && game.restoredMark == restoreMark;
}

std::string HOMMinigameSaveRecord::MakeKey(const std::string& kindName, const std::string& minigameName,
                                           int profileIndex) {
    // Odd but kept: the key counts profiles from 1 while the record's index counts from 0.
    return kindName + "_" + minigameName + "_" + std::to_string(static_cast<int64_t>(profileIndex) + 1);
}

// The caller owns the returned record; the registry wraps it in a unique_ptr at once. The read and
// write functions travel with the record, so that it can later be written without looking up its
// kind.
HOMMinigameSaveRecord* HOMMinigameSaveRecordHO::Create(const std::string& kindName, MinigameRecordRead read,
                                                       MinigameRecordWrite write) {
    return new HOMMinigameSaveRecordHO(kindName, read, write);
}

// The cast is unchecked: this must only be given records made by the Create registered beside it,
// or by a class derived from this one. The payload holds the items, the groups with their members,
// and then the counters, with each list led by its count. A failure leaves the lists partly
// filled, and the registry then discards the record.
bool HOMMinigameSaveRecordHO::ReadPayload(vfs::FileData& reader, HOMMinigameSaveRecord& base) {
    auto& record = static_cast<HOMMinigameSaveRecordHO&>(base);
    record.items.clear();
    record.groups.clear();
    uint32_t count = 0;
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    // Counts come from the file: entries are read one by one and reserve nothing.
    for (uint32_t i = 0; i < count; ++i) {
        ItemEntry entry;
        if (!ReadSaveText(reader, entry.name) || !ReadFlag(reader, entry.found) ||
            !ReadFlag(reader, entry.absent)) {
            return false;
        }
        record.items.push_back(std::move(entry));
    }
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        GroupEntry entry;
        uint32_t members = 0;
        if (!ReadSaveText(reader, entry.name) || !ReadSaveI32(reader, entry.found) ||
            !ReadSaveI32(reader, entry.toFind) || !ReadSaveI32(reader, entry.available) ||
            !util::ReadU32(reader, members)) {
            return false;
        }
        for (uint32_t m = 0; m < members; ++m) {
            std::string member;
            if (!ReadSaveText(reader, member)) {
                return false;
            }
            entry.members.push_back(std::move(member));
        }
        record.groups.push_back(std::move(entry));
    }
    for (int32_t& counter : record.counters) {
        if (!ReadSaveI32(reader, counter)) {
            return false;
        }
    }
    return true;
}

// Mirrors ReadPayload field by field. The payload carries no total length, so a field added or
// moved here has to be changed there as well, or everything after it is read from the wrong place.
bool HOMMinigameSaveRecordHO::WritePayload(util::AbstractFile& file, HOMMinigameSaveRecord& base) {
    auto& record = static_cast<HOMMinigameSaveRecordHO&>(base);
    if (!util::WriteU32(file, static_cast<uint32_t>(record.items.size()))) {
        return false;
    }
    for (const ItemEntry& entry : record.items) {
        SaveRecordBytes out;
        out.Text(entry.name);
        out.U8(entry.found ? 1 : 0);
        out.U8(entry.absent ? 1 : 0);
        if (!out.WriteTo(file)) {
            return false;
        }
    }
    if (!util::WriteU32(file, static_cast<uint32_t>(record.groups.size()))) {
        return false;
    }
    for (const GroupEntry& entry : record.groups) {
        if (!WriteSaveText(file, entry.name) || !WriteSaveI32(file, entry.found) ||
            !WriteSaveI32(file, entry.toFind) || !WriteSaveI32(file, entry.available) ||
            !util::WriteU32(file, static_cast<uint32_t>(entry.members.size()))) {
            return false;
        }
        for (const std::string& member : entry.members) {
            if (!WriteSaveText(file, member)) {
                return false;
            }
        }
    }
    for (int32_t counter : record.counters) {
        if (!WriteSaveI32(file, counter)) {
            return false;
        }
    }
    return true;
}

// Rebuilds the record from the live scene, and then merges in what the scene could not represent.
// A game of another type is refused before anything in the record changes.
bool HOMMinigameSaveRecordHO::StoreFrom(HOMMinigameBase& base) {
    auto* game = dynamic_cast<HOMMinigameHO*>(&base);
    if (game == nullptr) {
        return false;
    }
    // What the tables or the room could not name when the scene was restored from the record stays:
    // its items and groups the tables lack, the room items an entry had and the group members the room
    // lacks. A scene built afresh keeps nothing of an older progress.
    std::vector<ItemEntry> savedItems;
    std::vector<GroupEntry> savedGroups;
    // The old lists are moved out only for a game restored from this record. Otherwise they are
    // dropped by the clears below, and the look-ups in the empty saved lists find nothing.
    if (Restored(*game)) {
        savedItems = std::move(items);
        savedGroups = std::move(groups);
    }
    items.clear();
    groups.clear();
    for (const auto& entry : game->items) {
        // The name is the only way back to an entry on loading, so one without a table row or a
        // name is not saved.
        if (entry->info == nullptr || entry->info->Name.empty()) {
            continue;
        }
        const std::string& name = entry->info->Name;
        bool absent = entry->item == nullptr;
        // A null room item can mean two things: the entry never had one, or the room lacks it now.
        // If the room has no item of that name, the saved entry decides. A lamp saved with absent
        // false therefore keeps false while the room lacks it, and LoadInto links it again once
        // the room has it back. Without a saved entry it counts as absent.
        if (absent && game->FindRoomItem(name) == nullptr) {
            const ItemEntry* saved = FindNamed(savedItems, name);
            absent = saved == nullptr || saved->absent;
        }
        items.push_back({name, entry->found, absent});
    }
    for (const auto& entry : game->groups) {
        if (entry->group == nullptr || entry->group->Name.empty()) {
            continue;
        }
        GroupEntry saved{entry->group->Name, entry->found, entry->count, entry->roomCount, {}};
        for (const HOMItem* member : entry->members) {
            if (member != nullptr) {
                saved.members.push_back(member->name);
            }
        }
        if (GroupEntry* before = FindNamed(savedGroups, saved.name)) {
            // Members that LoadInto could not find in the room are missing from the live group, so
            // their names come from the saved one. Members the room does have are not put back, as
            // the live group already decides about those.
            PutBack(saved.members, before->members,
                    [&](const std::string& member) { return game->FindRoomItem(member) == nullptr; });
        }
        groups.push_back(std::move(saved));
    }
    // These run after the lists are rebuilt, since the saved places refer to the complete lists.
    // LoadInto skips such entries, so the game itself can no longer supply them.
    PutBack(items, savedItems, [](const ItemEntry& entry) { return ItemTableLacks(entry.name); });
    PutBack(groups, savedGroups, [](const GroupEntry& entry) { return GroupTableLacks(entry.name); });
    // LoadInto takes the counters back by position, so this order is part of the save format.
    counters = {game->kindCounter, game->externalItemCount, game->groupCount, game->listedGroupCount};
    return true;
}

// Both checks come before the clears, so a refused game keeps its present lists. The entries made
// here point into the tables and the room and own neither.
bool HOMMinigameSaveRecordHO::LoadInto(HOMMinigameBase& base) {
    auto* game = dynamic_cast<HOMMinigameHO*>(&base);
    if (game == nullptr || !game->HasRoom()) {
        return false;
    }
    game->items.clear();
    game->groups.clear();
    // Names from the file are looked up in the tables and the room; nothing else is done with them.
    for (const ItemEntry& saved : items) {
        HOMItem* roomItem = game->FindRoomItem(saved.name);
        // The room item is shown or hidden before the table look-up and whatever absent says, so
        // an item without a table row still appears as it was saved.
        if (roomItem != nullptr) {
            if (saved.found) {
                game->HideFoundItem(roomItem);
            } else {
                game->ShowItem(roomItem);
            }
        }
        ItemInfo* info = ItemData::Instance().Find(saved.name);
        if (info == nullptr) {
            continue;
        }
        auto entry = std::make_unique<HOMHOItemEntry>();
        // An entry saved as absent stays unlinked even if the room now has an item of that name.
        entry->item = saved.absent ? nullptr : roomItem;
        entry->info = info;
        entry->found = saved.found;
        game->items.push_back(std::move(entry));
    }
    for (const GroupEntry& saved : groups) {
        GroupInfo* group = GroupData::Instance().Find(saved.name);
        if (group == nullptr) {
            continue;
        }
        auto entry = std::make_unique<HOMHOGroupEntry>();
        entry->group = group;
        entry->found = saved.found;
        entry->count = saved.toFind;
        entry->roomCount = saved.available;
        // A member the room lacks is left out of the live group while the saved counts stay as
        // they are; StoreFrom later puts its name back.
        for (const std::string& member : saved.members) {
            if (HOMItem* item = game->FindRoomItem(member)) {
                entry->members.push_back(item);
            }
        }
        game->groups.push_back(std::move(entry));
    }
    game->kindCounter = counters[0];
    game->externalItemCount = counters[1];
    game->groupCount = counters[2];
    game->listedGroupCount = counters[3];
    return true;
}

HOMMinigameSaveRecord* HOMMinigameSaveRecordHOSubset::Create(const std::string& kindName,
                                                             MinigameRecordRead read,
                                                             MinigameRecordWrite write) {
    return new HOMMinigameSaveRecordHOSubset(kindName, read, write);
}

// Reads the item and group payload first and then the choices, in the order WritePayload uses. The
// old choices are cleared before either part is read, so they do not outlast a failed read.
bool HOMMinigameSaveRecordHOSubset::ReadPayload(vfs::FileData& reader, HOMMinigameSaveRecord& base) {
    auto& record = static_cast<HOMMinigameSaveRecordHOSubset&>(base);
    record.subset.clear();
    if (!HOMMinigameSaveRecordHO::ReadPayload(reader, base)) {
        return false;
    }
    uint32_t count = 0;
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        SubsetEntry entry;
        if (!ReadSaveText(reader, entry.name) || !ReadFlag(reader, entry.isGroup) ||
            !ReadFlag(reader, entry.secondList)) {
            return false;
        }
        record.subset.push_back(std::move(entry));
    }
    return true;
}

bool HOMMinigameSaveRecordHOSubset::WritePayload(util::AbstractFile& file, HOMMinigameSaveRecord& base) {
    auto& record = static_cast<HOMMinigameSaveRecordHOSubset&>(base);
    if (!HOMMinigameSaveRecordHO::WritePayload(file, base) ||
        !util::WriteU32(file, static_cast<uint32_t>(record.subset.size()))) {
        return false;
    }
    for (const SubsetEntry& entry : record.subset) {
        if (!WriteSaveText(file, entry.name) || !WriteFlag(file, entry.isGroup) ||
            !WriteFlag(file, entry.secondList)) {
            return false;
        }
    }
    return true;
}

bool HOMMinigameSaveRecordHOSubset::StoreFrom(HOMMinigameBase& base) {
    // The base call checks the game's type, which is what permits the plain cast below. It changes
    // neither mark, so Restored gives the same answer here as it did inside that call.
    if (!HOMMinigameSaveRecordHO::StoreFrom(base)) {
        return false;
    }
    auto& game = static_cast<HOMMinigameHO&>(base);
    // Choices of items or groups the tables lack stay, as the entries they name do.
    std::vector<SubsetEntry> saved;
    if (Restored(game)) {
        saved = std::move(subset);
    }
    subset.clear();
    // Both lists go into one vector, the first list's choices ahead of the second's, with
    // secondList telling them apart. A pair with neither a usable item nor a usable group is left
    // out.
    for (int list = 0; list < 2; ++list) {
        for (const HOMMinigameHO::ChosenPair& pair : list == 0 ? game.chosenFirst : game.chosenSecond) {
            if (pair.item != nullptr && pair.item->info != nullptr) {
                subset.push_back({pair.item->info->Name, false, list == 1});
            } else if (pair.group != nullptr && pair.group->group != nullptr) {
                subset.push_back({pair.group->group->Name, true, list == 1});
            }
        }
    }
    // Places count across the joined vector. If the saved choices were A and X of the first list
    // and B of the second, and the tables lack X, then X returns at place 1, between A and B.
    PutBack(subset, saved, [](const SubsetEntry& entry) {
        return entry.isGroup ? GroupTableLacks(entry.name) : ItemTableLacks(entry.name);
    });
    return true;
}

// The base must load first, because the pairs made here point at the entries it creates. The
// game's lists own those entries, so the pairs hold only until the lists are cleared.
bool HOMMinigameSaveRecordHOSubset::LoadInto(HOMMinigameBase& base) {
    if (!HOMMinigameSaveRecordHO::LoadInto(base)) {
        return false;
    }
    auto& game = static_cast<HOMMinigameHO&>(base);
    for (const SubsetEntry& saved : subset) {
        HOMMinigameHO::ChosenPair pair;
        if (saved.isGroup) {
            for (const auto& entry : game.groups) {
                // The group can be read without a null check, since the base load adds only
                // entries whose table row was found. The same holds for the items below.
                if (EqualNoCase(entry->group->Name, saved.name)) {
                    pair.group = entry.get();
                    break;
                }
            }
        } else {
            for (const auto& entry : game.items) {
                if (EqualNoCase(entry->info->Name, saved.name)) {
                    pair.item = entry.get();
                    break;
                }
            }
        }
        // A choice whose entry was not rebuilt is skipped in the game but stays in the record,
        // from where StoreFrom can put it back.
        if (pair.item == nullptr && pair.group == nullptr) {
            continue;
        }
        (saved.secondList ? game.chosenSecond : game.chosenFirst).push_back(pair);
    }
    return true;
}

HOMMinigameSaveRecord* HOMMinigameSaveRecordColorDrop::Create(const std::string& kindName,
                                                              MinigameRecordRead read,
                                                              MinigameRecordWrite write) {
    return new HOMMinigameSaveRecordColorDrop(kindName, read, write);
}

bool HOMMinigameSaveRecordColorDrop::ReadPayload(vfs::FileData& reader, HOMMinigameSaveRecord& base) {
    auto& record = static_cast<HOMMinigameSaveRecordColorDrop&>(base);
    record.colors.clear();
    uint32_t count = 0;
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        ColorEntry entry;
        if (!ReadSaveText(reader, entry.item) || !ReadSaveText(reader, entry.color)) {
            return false;
        }
        record.colors.push_back(std::move(entry));
    }
    return true;
}

// Each entry is a pair of item name and colour text, and an empty colour is a valid value that
// LoadInto treats specially.
bool HOMMinigameSaveRecordColorDrop::WritePayload(util::AbstractFile& file, HOMMinigameSaveRecord& base) {
    auto& record = static_cast<HOMMinigameSaveRecordColorDrop&>(base);
    if (!util::WriteU32(file, static_cast<uint32_t>(record.colors.size()))) {
        return false;
    }
    for (const ColorEntry& entry : record.colors) {
        if (!WriteSaveText(file, entry.item) || !WriteSaveText(file, entry.color)) {
            return false;
        }
    }
    return true;
}

bool HOMMinigameSaveRecordColorDrop::StoreFrom(HOMMinigameBase& base) {
    auto* game = dynamic_cast<HOMMinigameDropBase*>(&base);
    if (game == nullptr) {
        return false;
    }
    // Colours of items the game restored from the record no longer has (its list or its room lost
    // them) stay.
    std::vector<ColorEntry> saved;
    if (Restored(*game)) {
        saved = std::move(colors);
    }
    colors.clear();
    for (const auto& entry : game->entries) {
        const std::string name = entry->item != nullptr ? entry->item->name : std::string();
        if (!name.empty()) {
            // Source entries are saved with an empty colour, so that loading leaves them as
            // BuildEntries made them. Entries without an item or a name cannot be found again and
            // are not saved.
            colors.push_back({name, entry->isSource ? std::string() : entry->current});
        }
    }
    // Being lost is judged by the game's entries here, not by a table, and the names must match in
    // letter case too, as they must in LoadInto.
    PutBack(colors, saved, [&](const ColorEntry& color) {
        return std::none_of(game->entries.begin(), game->entries.end(), [&](const auto& entry) {
            return entry->item != nullptr && entry->item->name == color.item;
        });
    });
    return true;
}

bool HOMMinigameSaveRecordColorDrop::LoadInto(HOMMinigameBase& base) {
    auto* game = dynamic_cast<HOMMinigameDropBase*>(&base);
    if (game == nullptr || !game->HasRoom()) {
        return false;
    }
    game->entries.clear();
    // The entries are built afresh from the game, and the record only lays colours over them. An
    // entry the record does not name therefore keeps the value it was built with.
    game->BuildEntries();
    for (const ColorEntry& saved : colors) {
        for (const auto& entry : game->entries) {
            if (entry->item == nullptr || entry->item->name != saved.item) {
                continue;
            }
            // An empty colour leaves the entry untouched. Otherwise the item is looked up in the
            // room again, and nothing is applied if the room does not have it.
            if (!saved.color.empty()) {
                if (HOMItem* item = game->FindRoomItem(saved.item)) {
                    entry->item = item;
                    game->ApplyValue(*entry, saved.color);
                }
            }
            break;
        }
    }
    return true;
}

// --- the registry ---

HOMMinigameSaveData& HOMMinigameSaveData::Instance() {
    if (!gSaveData) {
        gSaveData = std::make_unique<HOMMinigameSaveData>();
    }
    return *gSaveData;
}

void HOMMinigameSaveData::ResetForTests() {
    gSaveData.reset();
}

HOMMinigameSaveData::~HOMMinigameSaveData() = default;

// Records are filed under this hash and not under the key text, so two keys with equal hashes
// count as the same record. Changing the hash also changes the order in which Write puts the
// records out.
uint32_t HOMMinigameSaveData::KeyHash(const std::string& key) {
    return util::HashName(key.c_str(), true);
}

// The names are written into the save, and Read fails on a kind it does not know, so a name
// dropped or altered here makes saves that hold it unreadable. Calling this again changes nothing,
// as replace is false. The four plain kinds share one record type and differ only by name.
void HOMMinigameSaveData::RegisterKinds() {
    Register("colordrop", &HOMMinigameSaveRecordColorDrop::Create,
             &HOMMinigameSaveRecordColorDrop::ReadPayload, &HOMMinigameSaveRecordColorDrop::WritePayload,
             false);
    for (const char* kind : {"ho_normal", "ho_extgroups", "ho_slave", "ho_pair"}) {
        Register(kind, &HOMMinigameSaveRecordHO::Create, &HOMMinigameSaveRecordHO::ReadPayload,
                 &HOMMinigameSaveRecordHO::WritePayload, false);
    }
    Register("ho_subset", &HOMMinigameSaveRecordHOSubset::Create, &HOMMinigameSaveRecordHOSubset::ReadPayload,
             &HOMMinigameSaveRecordHOSubset::WritePayload, false);
}

void HOMMinigameSaveData::Register(const std::string& kindName, MinigameRecordCreate create,
                                   MinigameRecordRead read, MinigameRecordWrite write, bool replace) {
    // With replace, only records created later get the new functions; existing ones keep the read
    // and write they were made with.
    if (Kind* existing = kinds.Find(kindName)) {
        if (replace) {
            existing->create = create;
            existing->read = read;
            existing->write = write;
        }
        return;
    }
    auto kind = std::make_unique<Kind>();
    kind->name = kindName;
    kind->create = create;
    kind->read = read;
    kind->write = write;
    kinds.Add(kindName, kind);
}

HOMMinigameSaveRecord* HOMMinigameSaveData::FindRecord(const std::string& key) const {
    auto it = records.find(KeyHash(key));
    return it == records.end() ? nullptr : it->second.get();
}

// The registry keeps ownership, so the pointers end with Reset, Read, or the removal of their
// record. Invalid records are included, and the order is simply that of the map.
std::vector<HOMMinigameSaveRecord*> HOMMinigameSaveData::GetRecords() const {
    std::vector<HOMMinigameSaveRecord*> all;
    all.reserve(records.size());
    for (const auto& entry : records) {
        all.push_back(entry.second.get());
    }
    return all;
}

bool HOMMinigameSaveData::AddRecord(std::unique_ptr<HOMMinigameSaveRecord> record) {
    // std::move is only a cast here, so the key is still read from a live record before emplace
    // takes it. If the key is taken, the earlier record stays and the new one is freed.
    return records.emplace(KeyHash(record->GetKey()), std::move(record)).second;
}

HOMMinigameSaveRecord* HOMMinigameSaveData::GetRecord(const MinigameInfo& data) {
    return GetRecord(data.Type, data.Name);
}

// Finds the current profile's record or makes one. The result is null without a store, for an
// unregistered kind, or if the new record cannot be made or added.
HOMMinigameSaveRecord* HOMMinigameSaveData::GetRecord(const std::string& type, const std::string& name) {
    const HOMGameRMS* store = HOMGameRMS::Instance();
    if (store == nullptr) {
        return nullptr;
    }
    const int profile = store->header.currentProfile;
    if (HOMMinigameSaveRecord* record = FindRecord(HOMMinigameSaveRecord::MakeKey(type, name, profile))) {
        return record;
    }
    const Kind* kind = kinds.Find(type);
    if (kind == nullptr || kind->create == nullptr) {
        return nullptr;
    }
    std::unique_ptr<HOMMinigameSaveRecord> record(kind->create(type, kind->read, kind->write));
    if (!record) {
        return nullptr;
    }
    record->minigameName = name;
    record->profileIndex = profile;
    // A new record holds no progress yet. Being invalid keeps it out of Write until the flag is
    // cleared.
    record->invalid = true;
    // The plain pointer is taken before ownership moves; the record itself does not move, so the
    // pointer holds afterwards.
    HOMMinigameSaveRecord* result = record.get();
    return AddRecord(std::move(record)) ? result : nullptr;
}

void HOMMinigameSaveData::DropRecord(const MinigameInfo& data, bool remove) {
    DropRecord(data.Type, data.Name, remove);
}

// With remove, the record is freed and pointers to it end. Without it, the record stays in place
// for those who hold it, but is no longer written and no longer counts as restored.
void HOMMinigameSaveData::DropRecord(const std::string& type, const std::string& name, bool remove) {
    const HOMGameRMS* store = HOMGameRMS::Instance();
    if (store == nullptr) {
        return;
    }
    const uint32_t hash = KeyHash(HOMMinigameSaveRecord::MakeKey(type, name, store->header.currentProfile));
    auto it = records.find(hash);
    if (it == records.end()) {
        return;
    }
    if (remove) {
        records.erase(it);
    } else {
        it->second->invalid = true;
    }
}

// The key contains the profile number, so a changed index needs a new place in the map; that is
// why everything is taken out and added again. Deleting profile 1 frees its records and moves
// those of profile 2 to index 1, so their keys end in _2 instead of _3. With deleted false,
// profile 1 only loses its records and the others keep their index.
void HOMMinigameSaveData::ResetProfile(int index, bool deleted) {
    if (!HasKinds()) {
        return;
    }
    std::vector<std::unique_ptr<HOMMinigameSaveRecord>> taken;
    taken.reserve(records.size());
    for (auto& entry : records) {
        taken.push_back(std::move(entry.second));
    }
    records.clear();
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        std::unique_ptr<HOMMinigameSaveRecord>& record = *it;
        if (record->profileIndex == index) {
            continue; // freed with the list
        }
        if (deleted && record->profileIndex > index) {
            --record->profileIndex;
        }
        AddRecord(std::move(record));
    }
}

void HOMMinigameSaveData::Reset() {
    records.clear();
}

bool HOMMinigameSaveData::Write(util::AbstractFile& file) {
    // Without kinds not even the magic is written, and this counts as success. Read makes the same
    // test, so both sides must have registered their kinds alike.
    if (!HasKinds()) {
        return true;
    }
    // In the order of the keys: the same bytes each time the same records are written.
    std::vector<std::pair<uint32_t, HOMMinigameSaveRecord*>> keyed;
    for (const auto& entry : records) {
        // Records are filtered before the count is written, so the count matches what follows.
        if (entry.second->write != nullptr && !entry.second->invalid) {
            keyed.emplace_back(entry.first, entry.second.get());
        }
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HOMMinigameSaveRecord*> written;
    for (const auto& entry : keyed) {
        written.push_back(entry.second);
    }
    if (!util::WriteU32(file, kMagic) || !util::WriteU32(file, static_cast<uint32_t>(written.size()))) {
        return false;
    }
    for (HOMMinigameSaveRecord* record : written) {
        // The end marker after each payload lets Read notice when the reading and writing of a
        // kind disagree.
        if (!WriteSaveText(file, record->kindName) || !WriteSaveText(file, record->minigameName) ||
            !WriteSaveI32(file, record->profileIndex) || !record->write(file, *record) ||
            !util::WriteU32(file, kEndMarker)) {
            return false;
        }
    }
    return true;
}

bool HOMMinigameSaveData::Read(vfs::FileData& reader) {
    // The old records go before the stream is even looked at, so a failed read never leaves them
    // behind. Records read before a failure stay.
    Reset();
    if (!HasKinds()) {
        return true;
    }
    uint32_t magic = 0;
    uint32_t count = 0;
    if (!util::ReadU32(reader, magic) || magic != kMagic || !util::ReadU32(reader, count)) {
        return false;
    }
    // Record by record: the count comes from the file and reserves nothing.
    for (uint32_t i = 0; i < count; ++i) {
        std::string kindName;
        std::string minigameName;
        int32_t profile = 0;
        if (!ReadSaveText(reader, kindName) || !ReadSaveText(reader, minigameName) ||
            !ReadSaveI32(reader, profile)) {
            return false;
        }
        const Kind* kind = kinds.Find(kindName);
        // A payload does not state its length, so an unknown kind cannot be skipped and the whole
        // read ends here.
        if (kind == nullptr || kind->create == nullptr) {
            return false;
        }
        std::unique_ptr<HOMMinigameSaveRecord> record(kind->create(kindName, kind->read, kind->write));
        if (!record) {
            return false;
        }
        record->minigameName = minigameName;
        record->profileIndex = profile;
        // Only valid records are written, so one that comes from a save is valid and will be
        // written again.
        record->invalid = false;
        if (record->read != nullptr && !record->read(reader, *record)) {
            return false;
        }
        AddRecord(std::move(record)); // the first record of a key stays
        uint32_t end = 0;
        // A wrong marker means the payload was not read to its true end, and every later field
        // would be taken from the wrong place.
        if (!util::ReadU32(reader, end) || end != kEndMarker) {
            return false;
        }
    }
    return true;
}

} // namespace hom
