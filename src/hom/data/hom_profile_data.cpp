/*
 * Holds up to seven player profiles in a packed array and turns them into one block of the save
 * file. Slots below the count are filled and the rest are null; the current profile is a plain
 * pointer into those slots, so code that replaces or frees a profile has to correct it as well.
 * Writing emits a magic, the count, then for each profile its name, its sub-games and its item
 * records. Reading takes the same fields in the same sequence, with no lengths to skip by, so a
 * change to one side needs the same change on the other.
 */
#include "hom/data/hom_profile_data.h"

#include <algorithm>
#include <cctype>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_save_fields.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

std::unique_ptr<HOMProfileData> gProfileData;

std::string MainSubGameName() {
    const hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    return hooks != nullptr ? hooks->GetMainSubGameName() : std::string("main");
}

} // namespace

namespace hom {

// The inventory is made unconditionally because saving and loading dereference it unchecked; the
// journal may stay null, so both of those create it when they need it.
HOMSubGame::HOMSubGame(const std::string& name)
    : name(name), journal(JournalEnabled ? CreateJournal() : nullptr),
      inventory(std::make_unique<HOMInventory>()) {}

// Defined here, where the journal and inventory types are complete: the header only
// forward-declares them, and unique_ptr needs the full type to delete. The same holds for the
// profile's item records.
HOMSubGame::~HOMSubGame() = default;

HOMProfile::HOMProfile(const std::string& name)
    : name(name), itemRecords(std::make_unique<HOMItemSaveData>()) {
    SelectSubGame(MainSubGameName());
}

HOMProfile::~HOMProfile() = default;

HOMSubGame* HOMProfile::SelectSubGame(const std::string& subGameName) {
    HOMSubGame* subGame = subGames.Find(subGameName);
    if (subGame == nullptr) {
        // The plain pointer is taken before Add is handed the owner. If Add refuses, the selection
        // stays as it was, which inside the profile's constructor means null.
        auto created = std::make_unique<HOMSubGame>(subGameName);
        subGame = created.get();
        if (!subGames.Add(subGameName, created)) {
            return currentSubGame;
        }
    }
    currentSubGame = subGame;
    return subGame;
}

void HOMProfile::SetCurrentRoom(const std::string& room, bool force) {
    if (currentSubGame == nullptr) {
        return;
    }
    if (!force && EqualNoCase(room, currentSubGame->currentRoom)) {
        return;
    }
    // The old room must be saved before it is overwritten: from "hall" to "attic" gives previous
    // "hall", current "attic". Forcing "hall" while in "hall" makes both "hall".
    currentSubGame->previousRoom = currentSubGame->currentRoom;
    currentSubGame->currentRoom = room;
}

} // namespace hom

HOMProfileData& HOMProfileData::Instance() {
    if (!gProfileData) {
        gProfileData = std::make_unique<HOMProfileData>();
    }
    return *gProfileData;
}

// References and profile pointers obtained earlier dangle after this.
void HOMProfileData::ResetForTests() {
    gProfileData.reset();
}

// A placeholder until the save store's first reset, which every load begins with.
HOMProfileData::HOMProfileData() {
    // The count is still 0, so this appends, and with no current profile yet the placeholder
    // becomes current.
    SetProfile(std::make_unique<hom::HOMProfile>(kPlaceholderName), 0);
}

HOMProfileData::~HOMProfileData() = default;

hom::HOMProfile* HOMProfileData::GetProfile(int index) const {
    return index >= 0 && index < count ? profiles[index].get() : nullptr;
}

int HOMProfileData::IndexOf(const hom::HOMProfile* profile) const {
    for (int i = 0; i < count; ++i) {
        if (profile != nullptr && profiles[i].get() == profile) {
            return i;
        }
    }
    return -1;
}

hom::HOMProfile* HOMProfileData::Select(int index) {
    if (index >= 0 && index < count) {
        current = profiles[index].get();
    }
    return current;
}

hom::HOMProfile* HOMProfileData::SetProfile(std::unique_ptr<hom::HOMProfile> profile, int index) {
    hom::HOMProfile* stored = profile.get();
    if (index >= 0 && index < count) {
        // Compared before the move below, which destroys the old profile.
        const bool wasCurrent = current == profiles[index].get();
        profiles[index] = std::move(profile);
        // The replaced profile is gone; its place keeps being the current one.
        if (wasCurrent) {
            current = stored;
        }
    } else if (count < kMaxProfiles) {
        // The index is not used as a position here: with two profiles held, index 5 (or -1) stores
        // into slot 2 and the count becomes 3.
        profiles[count++] = std::move(profile);
    } else {
        return current;
    }
    // Reached with no current profile after Clear or after the current first profile was deleted;
    // the next one stored takes the role.
    if (current == nullptr) {
        current = stored;
    }
    return stored;
}

void HOMProfileData::DeleteProfile(int index) {
    if (index < 0 || index >= count) {
        return;
    }
    // Done before the profile is freed. The selection falls to the preceding slot; deleting the
    // current slot 0 leaves none, even if later profiles remain.
    if (current == profiles[index].get()) {
        current = index > 0 ? profiles[index - 1].get() : nullptr;
    }
    // Closes the gap: with four profiles and index 1, slots 2 and 3 move to 1 and 2, and slot 3
    // ends null. Only the owners move, so pointers to the surviving profiles stay valid, but their
    // indexes drop by one.
    for (int i = index; i < count - 1; ++i) {
        profiles[i] = std::move(profiles[i + 1]);
    }
    profiles[--count].reset();
}

void HOMProfileData::ResetProfile(int index) {
    if (index < 0 || index >= count) {
        return;
    }
    const bool wasCurrent = current == profiles[index].get();
    // The replacement is fully built from the old profile's name before the assignment frees the
    // old one.
    profiles[index] = std::make_unique<hom::HOMProfile>(profiles[index]->name);
    if (wasCurrent) {
        current = profiles[index].get();
    }
}

void HOMProfileData::Clear() {
    current = nullptr;
    for (auto& profile : profiles) {
        profile.reset();
    }
    count = 0;
}

hom::HOMItemSaveData* HOMProfileData::GetItemSaveData() const {
    return current != nullptr ? current->itemRecords.get() : nullptr;
}

bool HOMProfileData::WriteProfile(util::AbstractFile& file, hom::HOMProfile& profile) {
    if (!hom::WriteSaveText(file, profile.name) ||
        !util::WriteU32(file, static_cast<uint32_t>(profile.subGames.Count()))) {
        return false;
    }
    // In the order of the names: the same bytes each time the same profile is written.
    std::vector<hom::HOMSubGame*> subGames;
    for (const auto& item : profile.subGames) {
        subGames.push_back(item.second);
    }
    std::sort(subGames.begin(), subGames.end(),
              [](const hom::HOMSubGame* a, const hom::HOMSubGame* b) { return a->name < b->name; });
    for (hom::HOMSubGame* item : subGames) {
        hom::HOMSubGame& subGame = *item;
        hom::HOMInventory& players = subGame.heldAside ? *subGame.heldAside : *subGame.inventory;
        if (!hom::WriteSaveText(file, subGame.name) || !hom::WriteSaveText(file, subGame.previousRoom) ||
            !hom::WriteSaveText(file, subGame.currentRoom) || !players.Write(file)) {
            return false;
        }
        // The block does not record whether journals are in it, so it must be read with the same
        // JournalEnabled setting it was written with.
        if (hom::JournalEnabled) {
            // A sub-game made before the journal was enabled gets its (empty) journal now, so that
            // the block has the shape the reader expects.
            if (!subGame.journal) {
                subGame.journal = hom::CreateJournal();
            }
            if (!subGame.journal->Save(file)) {
                return false;
            }
        }
    }
    return profile.itemRecords->Write(file);
}

bool HOMProfileData::Write(util::AbstractFile& file) {
    if (!util::WriteU32(file, kMagic) || !util::WriteU32(file, static_cast<uint32_t>(count))) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!WriteProfile(file, *profiles[i])) {
            return false;
        }
    }
    return true;
}

bool HOMProfileData::ReadProfile(vfs::FileData& reader, hom::HOMProfile& profile) {
    uint32_t subGameCount = 0;
    if (!util::ReadU32(reader, subGameCount)) {
        return false;
    }
    // One by one: the count comes from the file and reserves nothing.
    for (uint32_t i = 0; i < subGameCount; ++i) {
        std::string name;
        if (!hom::ReadSaveText(reader, name)) {
            return false;
        }
        // Names read here are keys of the profile's own sets and are never used as paths.
        hom::HOMSubGame* subGame = profile.SelectSubGame(name);
        if (subGame == nullptr || !hom::ReadSaveText(reader, subGame->previousRoom) ||
            !hom::ReadSaveText(reader, subGame->currentRoom) || !subGame->inventory->Read(reader)) {
            return false;
        }
        if (hom::JournalEnabled) {
            if (!subGame->journal) {
                subGame->journal = hom::CreateJournal();
            }
            if (!subGame->journal->Load(reader)) {
                return false;
            }
        }
    }
    return profile.itemRecords->Read(reader);
}

bool HOMProfileData::Read(vfs::FileData& reader) {
    uint32_t magic = 0;
    if (!util::ReadU32(reader, magic) || magic != kMagic) {
        return false;
    }
    // Comes after the magic check, so a block with a wrong magic leaves the held profiles
    // untouched. Emptying first also makes each SetProfile below append, so profile i of the file
    // lands in slot i and the first becomes current.
    Clear();
    uint32_t fileCount = 0;
    if (!util::ReadU32(reader, fileCount)) {
        return false;
    }
    // At most seven profiles can be held; a file claiming more is damaged.
    if (fileCount > static_cast<uint32_t>(kMaxProfiles)) {
        return false;
    }
    for (uint32_t i = 0; i < fileCount; ++i) {
        std::string name;
        if (!hom::ReadSaveText(reader, name)) {
            return false;
        }
        hom::HOMProfile* profile = SetProfile(std::make_unique<hom::HOMProfile>(name), static_cast<int>(i));
        if (!ReadProfile(reader, *profile)) {
            return false;
        }
    }
    // Reading selects each sub-game in turn, so a profile with "main" and "side" would be left in
    // "side". This returns every profile to the main one, creating it if needed.
    const std::string main = MainSubGameName();
    for (int i = 0; i < count; ++i) {
        profiles[i]->SelectSubGame(main);
    }
    return true;
}
